#include <gtest/gtest.h>

#include "db/UniQv.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/db/DB.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/TestKit.h"
#include "platform/vcl/Menus.h"
#include "platform/print/Printers.h"
#include "ui/controls/ScaledPanel.h"
#include "reports/docs/QvDocument.h"
#include "MessageRecorder.h"

namespace {

// A lines document as the modules declare one: its line set is the published field Regels.
TIfBasicDoc *NewLinesDocument(int lines) {
  auto *doc = TCustomForm::Create<TIfBasicDoc>(nullptr);
  auto *regels = new TQvDxMemData(doc);
  regels->SetName("Regels");
  regels->FieldDefs().Add("OMSCHRIJVING", ftString, 40);
  regels->FieldDefs().Add("UREN", ftFloat);
  regels->CreateTable();
  for (int i = 1; i <= lines; ++i) regels->AppendRecord({Variant("regel " + std::to_string(i)), Variant(i * 0.5)});
  doc->DataSets.push_back(regels);
  doc->Regels = regels;
  return doc;
}

class DocumentBlob : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table TST_WORKFLOW (WF_ID integer not null primary key, WF_DOCUMENT blob sub_type 0, "
         "WF_HANDMATIG integer)");
    Exec("insert into TST_WORKFLOW (WF_ID) values (1)");
    Exec("insert into TST_WORKFLOW (WF_ID) values (2)");
  }
};

TEST_F(DocumentBlob, LinesTextsAndPicturesComeBackFromTheWorkflowRow) {
  tl::test::ScriptedDialogs dialogs;
  tl::test::FormPtr<TIfBasicDoc> doc(NewLinesDocument(3));
  doc->Tekstinvoegen1Click(nullptr);
  auto *text = (*doc->Texts)[0];
  text->SetText("Werkzaamheden in week 12");
  text->SetSelStart(0);
  text->SetSelLength(12);
  text->SetSelBold(true);
  text->SetBounds(10, 90, 400, 120);
  TBitmap bmp(30, 20);
  bmp.Canvas()->Brush()->SetColor(clRed);
  bmp.Canvas()->FillRect(Rect(0, 0, 30, 20));
  auto *img = new TImage(doc.get());
  img->Picture()->SetGraphic(&bmp);
  img->SetParent(doc->PnlMain);
  img->SetBounds(100, 300, 30, 20);
  doc->EnsureImages();
  doc->Images->push_back(img);
  EXPECT_TRUE(doc->Modified);

  auto row = NewQuery();
  row->SQL()->SetText("select * from TST_WORKFLOW where WF_ID = 1");
  row->Open();
  doc->WorkflowRow = row.get();
  doc->SaveDocument();
  EXPECT_EQ(Scalar("select WF_HANDMATIG from TST_WORKFLOW where WF_ID = 1").AsInteger(), 1);

  // A fresh document reads the row back.
  auto again = NewQuery();
  again->SQL()->SetText("select * from TST_WORKFLOW where WF_ID = 1");
  again->Open();
  tl::test::FormPtr<TIfBasicDoc> copy(TCustomForm::Create<TIfBasicDoc>(nullptr));
  copy->WorkflowRow = again.get();
  copy->LoadDocument();
  ASSERT_NE(copy->Regels, nullptr);
  ASSERT_EQ(copy->Regels->RecordCount(), 3);
  copy->Regels->Last();
  EXPECT_EQ(copy->Regels->FieldByName("OMSCHRIJVING")->AsString(), "regel 3");
  EXPECT_DOUBLE_EQ(copy->Regels->FieldByName("UREN")->AsFloat(), 1.5);
  ASSERT_TRUE(copy->Texts);
  ASSERT_EQ(copy->Texts->size(), 1u);
  auto *t2 = (*copy->Texts)[0];
  EXPECT_EQ(t2->Text(), "Werkzaamheden in week 12");
  EXPECT_EQ(t2->Left(), 10);
  EXPECT_EQ(t2->Top(), 90);
  EXPECT_NE(t2->RichText().find("\\b"), std::string::npos);
  EXPECT_EQ(t2->Parent(), static_cast<TWinControl *>(copy->PnlMain));
  ASSERT_TRUE(copy->Images);
  ASSERT_EQ(copy->Images->size(), 1u);
  auto *i2 = (*copy->Images)[0];
  EXPECT_EQ(i2->Left(), 100);
  EXPECT_EQ(i2->Picture()->Width(), 30);
  EXPECT_EQ(i2->Picture()->Graphic()->Pixel(5, 5), clRed);
  EXPECT_FALSE(copy->Modified);
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Message), 0);
}

TEST_F(DocumentBlob, APastedPictureLandsInTheDocumentAndIsKeptWithIt) {
  tl::test::ScriptedDialogs dialogs;
  tl::test::FormPtr<TIfBasicDoc> doc(NewLinesDocument(1));
  tl::test::Realize(doc.get());

  // Text on the clipboard: "Plakken" adds nothing.
  Clipboard()->SetAsText("geen plaatje");
  doc->Modified = false;
  tl::test::ClickMenu(doc->Plakken1);
  EXPECT_TRUE(!doc->Images || doc->Images->empty());
  EXPECT_FALSE(doc->Modified);

  TBitmap bmp(40, 24);
  bmp.Canvas()->Brush()->SetColor(clGreen);
  bmp.Canvas()->FillRect(Rect(0, 0, 40, 24));
  bmp.Canvas()->Brush()->SetColor(clYellow);
  bmp.Canvas()->FillRect(Rect(30, 0, 40, 24));
  Clipboard()->Assign(&bmp);
  tl::test::ClickMenu(doc->Plakken1);
  ASSERT_TRUE(doc->Images);
  ASSERT_EQ(doc->Images->size(), 1u);
  TImage *pasted = (*doc->Images)[0];
  EXPECT_TRUE(doc->Modified);
  EXPECT_EQ(pasted->Parent(), static_cast<TWinControl *>(doc->PnlMain));
  EXPECT_EQ(pasted->Width(), 40);
  EXPECT_EQ(pasted->Height(), 24);
  // Centred horizontally and in the space below the content.
  EXPECT_EQ(pasted->Left(), (doc->PnlMain->Width() - 40) / 2);
  const int content = doc->ContentHeight();
  EXPECT_EQ(pasted->Top(), content + (doc->PnlMain->Height() - content) / 2 - 12);
  EXPECT_EQ(pasted->Picture()->Graphic()->Pixel(35, 10), clYellow);
  const int left = pasted->Left(), top = pasted->Top();

  auto row = NewQuery();
  row->SQL()->SetText("select * from TST_WORKFLOW where WF_ID = 2");
  row->Open();
  doc->WorkflowRow = row.get();
  doc->SaveDocument();

  auto again = NewQuery();
  again->SQL()->SetText("select * from TST_WORKFLOW where WF_ID = 2");
  again->Open();
  tl::test::FormPtr<TIfBasicDoc> copy(TCustomForm::Create<TIfBasicDoc>(nullptr));
  copy->WorkflowRow = again.get();
  copy->LoadDocument();
  ASSERT_TRUE(copy->Images);
  ASSERT_EQ(copy->Images->size(), 1u);
  TImage *kept = (*copy->Images)[0];
  EXPECT_EQ(kept->Left(), left);
  EXPECT_EQ(kept->Top(), top);
  EXPECT_EQ(kept->Picture()->Width(), 40);
  EXPECT_EQ(kept->Picture()->Graphic()->Pixel(5, 5), clGreen);
  EXPECT_EQ(kept->Picture()->Graphic()->Pixel(35, 10), clYellow);
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Message), 0);
}

TEST(DocumentBlobFormat, EmptyPartsAndLongNames) {
  tl::test::ScriptedDialogs dialogs;
  tl::test::FormPtr<TIfBasicDoc> doc(TCustomForm::Create<TIfBasicDoc>(nullptr));
  // No data sets and no texts: both counts are 0.
  std::string bytes = doc->SaveToBytes();
  EXPECT_EQ(bytes, std::string(12, '\0'));

  auto *ds = new TQvDxMemData(doc.get());
  ds->SetName(std::string(300, 'N'));
  ds->FieldDefs().Add("A", ftInteger);
  ds->CreateTable();
  ds->AppendRecord({Variant(7)});
  doc->DataSets.push_back(ds);
  bytes = doc->SaveToBytes();
  ASSERT_GT(bytes.size(), 9u);
  EXPECT_EQ(static_cast<uint8_t>(bytes[4]), 12); // the long-name tag
  EXPECT_EQ(static_cast<uint8_t>(bytes[5]), 300 % 256);
  EXPECT_EQ(static_cast<uint8_t>(bytes[6]), 300 / 256);

  tl::test::FormPtr<TIfBasicDoc> copy(TCustomForm::Create<TIfBasicDoc>(nullptr));
  copy->LoadFromBytes(bytes);
  ASSERT_EQ(copy->DataSets.size(), 1u);
  EXPECT_EQ(copy->DataSets[0]->Name(), std::string(300, 'N'));
  EXPECT_EQ(copy->DataSets[0]->FieldByName("A")->AsInteger(), 7);

  // A blob of one byte is an empty document; a cut-off blob keeps what was read.
  copy->LoadFromBytes("x");
  EXPECT_TRUE(copy->DataSets.empty());
  copy->LoadFromBytes(bytes.substr(0, bytes.size() - 3));
  EXPECT_EQ(copy->DataSets.size(), 1u);
}

TEST(DocumentBlobFormat, AnUnknownNameTagIsReported) {
  tl::test::MessageRecorder messages;
  tl::test::FormPtr<TIfBasicDoc> doc(TCustomForm::Create<TIfBasicDoc>(nullptr));
  std::string bytes("\x01\x00\x00\x00\x07", 5);
  bytes += std::string(4, '\0'); // empty content
  bytes += std::string(8, '\0');
  doc->LoadFromBytes(bytes);
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_EQ(messages.Texts[0], "Error reading stream");
  EXPECT_EQ(doc->DataSets.size(), 1u);
}

TEST(DocumentPaging, PagesAndRowsOnTheLastPage) {
  struct Case {
    int lines, pages, onLast;
  } cases[] = {{45, 3, 5}, {40, 2, 20}, {0, 0, 0}, {1, 1, 1}};
  for (auto c : cases) {
    tl::test::FormPtr<TIfBasicDoc> doc(NewLinesDocument(c.lines));
    doc->RowsPerPage = 20;
    doc->BindLines();
    doc->OpenData();
    EXPECT_EQ(doc->GetPageCount(), c.pages) << c.lines;
    EXPECT_EQ(doc->RowsOnLastPage, c.onLast) << c.lines;
  }
}

TEST(DocumentPaging, GoingToAPageShowsItsLines) {
  const int kLines = 100;
  tl::test::FormPtr<TIfBasicDoc> doc(NewLinesDocument(kLines));
  const int perPage = doc->RowsPerPage;
  ASSERT_GT(perPage, 5);
  // The page's rows fit the page: the grid is a whole number of rows high.
  EXPECT_EQ((doc->GridHeight - doc->HeaderHeight) % doc->RowHeight, 0);
  doc->BindLines();
  doc->SetDocumentInfo(1, 2012, "Urenspecificatie");
  const int pages = (kLines + perPage - 1) / perPage;
  EXPECT_EQ(doc->GetPageCount(), pages);
  EXPECT_EQ(doc->CurrentPage, 0);
  ASSERT_NE(doc->LineCopy, nullptr);
  EXPECT_EQ(doc->LineCopy->RecordCount(), perPage);
  EXPECT_EQ(doc->LineCopy->FieldByName("OMSCHRIJVING")->AsString(), "regel 1");

  doc->NextPage();
  EXPECT_EQ(doc->CurrentPage, 1);
  EXPECT_EQ(doc->FirstVisibleRecord, perPage);
  doc->LineCopy->First();
  EXPECT_EQ(doc->LineCopy->FieldByName("OMSCHRIJVING")->AsString(), "regel " + std::to_string(perPage + 1));

  // Beyond the last page: the last page, with the rows that are left.
  doc->GoToPage(99);
  EXPECT_EQ(doc->CurrentPage, pages - 1);
  EXPECT_EQ(doc->LineCopy->RecordCount(), kLines - (pages - 1) * perPage);
  EXPECT_EQ(doc->GridHeight, (doc->RowHeight + 1) * doc->RowsOnLastPage + doc->HeaderHeight);
  doc->PreviousPage();
  EXPECT_EQ(doc->CurrentPage, pages - 2);
  // The line set itself did not move.
  EXPECT_EQ(doc->Regels->RecNo(), kLines);
}

TEST(DocumentPaging, OrientationSetsThePageSize) {
  tl::test::FormPtr<TIfBasicDoc> doc(TCustomForm::Create<TIfBasicDoc>(nullptr));
  EXPECT_EQ(doc->DocWidth(), 850);
  EXPECT_EQ(doc->DocHeight(), 1220);
  const int portraitRows = doc->RowsPerPage;
  doc->SetOrientation(1);
  EXPECT_EQ(doc->DocWidth(), 1220);
  EXPECT_EQ(doc->DocHeight(), 850);
  EXPECT_LT(doc->RowsPerPage, portraitRows);
  doc->ZoomIn();
  EXPECT_EQ(doc->DocWidth(), 1464);
}

TEST(DocumentEditing, DeletingThroughThePopupRemovesTheBlock) {
  tl::test::FormPtr<TIfBasicDoc> doc(NewLinesDocument(2));
  doc->Tekstinvoegen1Click(nullptr);
  ASSERT_EQ(doc->Texts->size(), 1u);
  doc->Modified = false;
  // On something that is neither a picture nor a text: only marked modified.
  doc->ImageTextPopUp->SetPopupComponent(doc->DocTitle);
  doc->Delete1Click(nullptr);
  EXPECT_TRUE(doc->Modified);
  EXPECT_EQ(doc->Texts->size(), 1u);
  doc->ImageTextPopUp->SetPopupComponent((*doc->Texts)[0]);
  doc->Delete1Click(nullptr);
  EXPECT_TRUE(doc->Texts->empty());
  EXPECT_EQ(doc->ActiveTextBlock, nullptr);
}

TEST(DocumentPrinting, EveryPageGoesToThePrinter) {
  std::unique_ptr<TPrinter> previous = SetPrinter(std::make_unique<TPrinter>());
  Printer()->SetOutput(pouPdf);
  Printer()->SetFileName(tl::test::TempDir() + "/doc.pdf");
  tl::test::FormPtr<TIfBasicDoc> doc(NewLinesDocument(45));
  doc->BindLines();
  doc->SetDocumentInfo(1, 1, "Lijst");
  int printed = 0;
  doc->OnPagePrinted = [&](TIfProjectDoc *) { ++printed; };
  doc->PrintDocument();
  EXPECT_EQ(printed, doc->GetPageCount());
  EXPECT_EQ(Printer()->PageCount(), doc->GetPageCount());
  EXPECT_FALSE(doc->Printing);
  SetPrinter(std::move(previous));
}

} // namespace
