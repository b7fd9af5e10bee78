#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "db/testing/AdministrationFixture.h"
#include "platform/print/Printers.h"
#include "platform/unidac/Uni.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/QvRichtextPropertyForm.h"

namespace {

const char *kStart = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Eerste alinea\\par Tweede alinea}";

class RichTextField : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table TST_RTF (ID integer not null, MEMO blob sub_type 1)");
  }
  void SetUp() override {
    Exec("delete from TST_RTF");
    q = std::make_unique<TUniQuery>(nullptr);
    q->SetConnection(&Connection());
    q->SQL()->SetText("insert into TST_RTF (ID, MEMO) values (1, :MEMO)");
    q->ParamByName("MEMO")->SetAsString(kStart);
    q->ExecSQL();
    q->SQL()->SetText("select ID, MEMO from TST_RTF");
    q->Open();
  }
  std::string Stored() { return Scalar("select MEMO from TST_RTF where ID = 1").AsString(); }

  // A rich memo with the stored text, to read its formatting back.
  TRichEdit *ReadBack() {
    back = std::unique_ptr<TForm>(TForm::Create<TForm>(nullptr));
    auto *re = new TRichEdit(back.get());
    re->SetParent(back.get());
    re->SetRichText(Stored());
    return re;
  }

  tl::test::ScriptedDialogs dialogs;
  std::unique_ptr<TUniQuery> q;
  std::unique_ptr<TForm> back;
};

TEST_F(RichTextField, OkStoresBoldTextAndIndentsAndPosts) {
  dialogs.OnModal([](TCustomForm *f) {
    auto *frm = dynamic_cast<TQvRichtextPropertyForm *>(f);
    ASSERT_NE(frm, nullptr);
    EXPECT_EQ(frm->Caption(), "Richtext");
    TRichEdit *re = frm->RichEdit1;
    ASSERT_EQ(re->Lines()->Count(), 2);
    // "Eerste" made bold with the tool bar.
    re->SetSelStart(0);
    re->SetSelLength(6);
    tl::test::Click(frm->BoldButton);
    EXPECT_TRUE(frm->BoldButton->Down());
    // In the second paragraph the left mark is dragged 48 pixels right: 36 points.
    re->SetSelStart(16);
    re->SetSelLength(0);
    frm->SelectionChange(re);
    EXPECT_FALSE(frm->BoldButton->Down());
    int from = frm->LeftInd->Left();
    EXPECT_EQ(from, 2);
    frm->LeftInd->MouseDown(mbLeft, 0, 5, 4);
    frm->LeftInd->MouseMove(0, 5 + 48, 4);
    frm->LeftInd->MouseUp(mbLeft, 0, 5 + 48, 4);
    EXPECT_EQ(re->Paragraph()->LeftIndent(), 36);
    // And the first-line mark of the same paragraph 24 pixels: 18 points, the other lines keep
    // their place.
    frm->FirstInd->MouseDown(mbLeft, 0, 5, 4);
    frm->FirstInd->MouseMove(0, 5 + 24, 4);
    frm->FirstInd->MouseUp(mbLeft, 0, 5 + 24, 4);
    EXPECT_EQ(re->Paragraph()->FirstIndent(), 18);
    EXPECT_EQ(re->Paragraph()->LeftIndent(), 18);
    EXPECT_EQ(frm->FirstInd->Left(), 26);
    EXPECT_EQ(frm->LeftInd->Left(), 50);
    tl::test::Click(frm->CenterAlign);
    tl::test::Click(frm->OKButton);
  });
  EXPECT_TRUE(EditRichTextField(nullptr, q->FieldByName("MEMO")));
  EXPECT_EQ(q->State(), dsBrowse);
  TRichEdit *re = ReadBack();
  EXPECT_EQ(re->Lines()->Strings(0), "Eerste alinea");
  EXPECT_EQ(re->Lines()->Strings(1), "Tweede alinea");
  re->SetSelStart(0);
  re->SetSelLength(6);
  EXPECT_EQ(re->SelAttributes()->Style() & fsBold, fsBold);
  EXPECT_EQ(re->SelAttributes()->Name(), "Arial");
  EXPECT_EQ(re->SelAttributes()->Size(), 10);
  re->SetSelStart(7);
  re->SetSelLength(6);
  EXPECT_EQ(re->SelAttributes()->Style() & fsBold, 0u);
  EXPECT_EQ(re->Paragraph()->FirstIndent(), 0);
  re->SetSelStart(16);
  re->SetSelLength(0);
  EXPECT_EQ(re->Paragraph()->FirstIndent(), 18);
  EXPECT_EQ(re->Paragraph()->LeftIndent(), 18);
  EXPECT_EQ(re->Paragraph()->Alignment(), taCenter);
}

TEST_F(RichTextField, CancelLeavesTheFieldAndTheRecord) {
  dialogs.OnModal([](TCustomForm *f) {
    auto *frm = dynamic_cast<TQvRichtextPropertyForm *>(f);
    frm->RichEdit1->SelectAll();
    frm->RichEdit1->SetSelText("weg");
    tl::test::Click(frm->CancelButton);
  });
  EXPECT_FALSE(EditRichTextField(nullptr, q->FieldByName("MEMO")));
  EXPECT_EQ(q->State(), dsBrowse);
  EXPECT_EQ(q->FieldByName("MEMO")->AsString(), kStart);
  EXPECT_EQ(Stored(), kStart);
}

TEST_F(RichTextField, ExitCommandSavesLikeOkAndTypingTakesTheStyleOfTheButtons) {
  dialogs.OnModal([](TCustomForm *f) {
    auto *frm = dynamic_cast<TQvRichtextPropertyForm *>(f);
    TRichEdit *re = frm->RichEdit1;
    re->SetSelStart(13);
    re->SetSelLength(0);
    // Nothing selected: the buttons set the style of what is typed next.
    tl::test::Click(frm->ItalicButton);
    re->SetSelText(" nieuw");
    // A size of 0 changes nothing.
    frm->FontSize->SetText("0");
    tl::test::ClickMenu(frm->FileExitItem);
  });
  EXPECT_TRUE(EditRichTextField(nullptr, q->FieldByName("MEMO")));
  TRichEdit *re = ReadBack();
  EXPECT_EQ(re->Lines()->Strings(0), "Eerste alinea nieuw");
  re->SetSelStart(14);
  re->SetSelLength(5);
  EXPECT_EQ(re->SelAttributes()->Style(), fsItalic);
  EXPECT_EQ(re->SelAttributes()->Size(), 10);
  re->SetSelStart(0);
  re->SetSelLength(5);
  EXPECT_EQ(re->SelAttributes()->Style(), 0u);
}

TEST_F(RichTextField, FilesAskBeforeTheyOverwriteOrDropChanges) {
  std::string file = tl::test::TempDir() + "/richtext_form.rtf";
  std::remove(file.c_str());
  dialogs.OnModal([&](TCustomForm *f) {
    auto *frm = dynamic_cast<TQvRichtextPropertyForm *>(f);
    EXPECT_EQ(frm->FileName(), "Untitled");
    // Saving an untitled text asks for a name.
    dialogs.AnswerFile(file);
    tl::test::ClickMenu(frm->FileSaveItem);
    EXPECT_EQ(frm->FileName(), file);
    // Saving under an existing name asks first; No keeps the file.
    frm->RichEdit1->SetSelStart(0);
    frm->RichEdit1->SetSelText("X");
    dialogs.AnswerFile(file);
    dialogs.AnswerMessage(mrNo);
    tl::test::ClickMenu(frm->FileSaveAsItem);
    EXPECT_NE(dialogs.Last().Text.find("OK to overwrite"), std::string::npos);
    // Opening with a changed text: Cancel stops the command.
    dialogs.AnswerMessage(mrCancel);
    tl::test::ClickMenu(frm->FileOpenItem);
    EXPECT_NE(dialogs.Last().Text.find("Save changes to"), std::string::npos);
    EXPECT_EQ(frm->RichEdit1->Lines()->Strings(0), "XEerste alinea");
    // New: empty and untitled.
    tl::test::ClickMenu(frm->FileNewItem);
    EXPECT_EQ(frm->RichEdit1->Lines()->Text(), "");
    // Open the saved file again.
    dialogs.AnswerFile(file);
    tl::test::ClickMenu(frm->FileOpenItem);
    EXPECT_EQ(frm->RichEdit1->Lines()->Strings(0), "Eerste alinea");
    tl::test::Click(frm->CancelButton);
  });
  EXPECT_FALSE(EditRichTextField(nullptr, q->FieldByName("MEMO")));
  std::ifstream in(file, std::ios::binary);
  std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(saved.rfind("{\\rtf1", 0), 0u);
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST_F(RichTextField, RemoveLineMarkerAndClipboard) {
  dialogs.OnModal([](TCustomForm *f) {
    auto *frm = dynamic_cast<TQvRichtextPropertyForm *>(f);
    TRichEdit *re = frm->RichEdit1;
    re->SetSelStart(20);
    tl::test::Click(frm->RemoveLineButton);
    EXPECT_EQ(re->Lines()->Strings(1), "%DELTweede alinea");
    EXPECT_EQ(TRichEdit::ClipboardText(), "%DEL");
    re->SetSelStart(0);
    re->SetSelLength(6);
    tl::test::ClickMenu(frm->Addexpression1);
    EXPECT_EQ(TRichEdit::ClipboardText(), "Eerste");
    tl::test::Click(frm->CancelButton);
  });
  EXPECT_FALSE(EditRichTextField(nullptr, q->FieldByName("MEMO")));
}

// The text of a PDF file as pdftotext reads it.
std::string PdfText(const std::string &pdf) {
  std::string out;
  std::string cmd = "pdftotext '" + pdf + "' -";
  FILE *p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

// Swaps in a printer that writes a PDF file for the length of a test.
struct PdfPrinter {
  explicit PdfPrinter(const std::string &file) {
    std::remove(file.c_str());
    auto p = std::make_unique<TPrinter>();
    p->SetOutput(pouPdf);
    p->SetFileName(file);
    printer = p.get();
    previous = SetPrinter(std::move(p));
  }
  ~PdfPrinter() { SetPrinter(std::move(previous)); }
  TPrinter *printer;
  std::unique_ptr<TPrinter> previous;
};

TEST_F(RichTextField, PrintingSendsTheTextToThePrinterAfterThePrintDialog) {
  std::string pdf = tl::test::TempDir() + "/richtext_print.pdf";
  PdfPrinter out(pdf);
  dialogs.OnModal([&](TCustomForm *f) {
    auto *frm = dynamic_cast<TQvRichtextPropertyForm *>(f);
    // Cancelling the print dialog prints nothing.
    dialogs.AnswerPrint(false);
    tl::test::Click(frm->PrintButton);
    EXPECT_EQ(out.printer->PageCount(), 0);
    EXPECT_FALSE(std::ifstream(pdf).good());
    // The tool bar button prints with the copies chosen, the file name as the job's title.
    dialogs.AnswerPrint(true, 2);
    tl::test::Click(frm->PrintButton);
    EXPECT_EQ(out.printer->PageCount(), 1);
    EXPECT_EQ(out.printer->Copies(), 2);
    EXPECT_EQ(out.printer->Title(), "Untitled");
    std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Eerste alinea"), std::string::npos) << text;
    EXPECT_NE(text.find("Tweede alinea"), std::string::npos) << text;
    // A text longer than a page goes on as many pages as it needs, through the menu too.
    std::string longText;
    for (int i = 1; i <= 150; ++i) longText += "Regel " + std::to_string(i) + "\n";
    frm->RichEdit1->SelectAll();
    frm->RichEdit1->SetSelText(longText);
    std::remove(pdf.c_str());
    dialogs.AnswerPrint(true);
    tl::test::ClickMenu(frm->FilePrintItem);
    EXPECT_GE(out.printer->PageCount(), 2);
    text = PdfText(pdf);
    for (const char *line : {"Regel 1\n", "Regel 75", "Regel 150"})
      EXPECT_NE(text.find(line), std::string::npos) << line;
    tl::test::Click(frm->CancelButton);
  });
  EXPECT_FALSE(EditRichTextField(nullptr, q->FieldByName("MEMO")));
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST_F(RichTextField, TheSizeUpDownStepsTheFontSizeOfTheSelection) {
  dialogs.OnModal([](TCustomForm *f) {
    auto *frm = dynamic_cast<TQvRichtextPropertyForm *>(f);
    TRichEdit *re = frm->RichEdit1;
    ASSERT_NE(frm->FontSizeUpDown, nullptr);
    EXPECT_EQ(frm->FontSizeUpDown->Associate(), frm->FontSize);
    re->SetSelStart(0);
    re->SetSelLength(6);
    EXPECT_EQ(frm->FontSize->Text(), "10");
    frm->FontSizeUpDown->Click(btNext);
    frm->FontSizeUpDown->Click(btNext);
    EXPECT_EQ(frm->FontSize->Text(), "12");
    EXPECT_EQ(re->SelAttributes()->Size(), 12);
    // A size typed in the box is where the next step starts.
    re->SetSelStart(7);
    re->SetSelLength(6);
    frm->FontSize->UserTyped("20");
    frm->FontSizeUpDown->Click(btPrev);
    EXPECT_EQ(frm->FontSize->Text(), "19");
    EXPECT_EQ(re->SelAttributes()->Size(), 19);
    // Down to the minimum 0, which changes nothing.
    frm->FontSize->UserTyped("1");
    frm->FontSizeUpDown->Click(btPrev);
    frm->FontSizeUpDown->Click(btPrev);
    EXPECT_EQ(frm->FontSize->Text(), "0");
    EXPECT_EQ(re->SelAttributes()->Size(), 1);
    tl::test::Click(frm->OKButton);
  });
  EXPECT_TRUE(EditRichTextField(nullptr, q->FieldByName("MEMO")));
  TRichEdit *re = ReadBack();
  re->SetSelStart(0);
  re->SetSelLength(6);
  EXPECT_EQ(re->SelAttributes()->Size(), 12);
  re->SetSelStart(7);
  re->SetSelLength(6);
  EXPECT_EQ(re->SelAttributes()->Size(), 1);
  re->SetSelStart(14);
  re->SetSelLength(6);
  EXPECT_EQ(re->SelAttributes()->Size(), 10);
}

} // namespace
