#include <gtest/gtest.h>

#include "MessageRecorder.h"
#include "platform/db/DB.h"
#include "platform/print/Printers.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/VirtualKeys.h"
#include "reports/docs/Frm_Preview.h"
#include "reports/docs/QvDocument.h"
#include "ui/controls/QvFlowElement.h"
#include "ui/controls/ScaledPanel.h"

namespace {

// An hours statement as the invoice run hands it to the preview: a lines document whose
// line source is a memory table of the caller's.
struct PreviewWithLines {
  explicit PreviewWithLines(int lines) {
    source = std::make_unique<TkbmMemTable>(nullptr);
    source->FieldDefs().Add("OMSCHRIJVING", ftString, 40);
    source->CreateTable();
    for (int i = 1; i <= lines; ++i) source->AppendRecord({Variant("regel " + std::to_string(i))});
    ds = std::make_unique<TDataSource>(nullptr);
    ds->SetDataSet(source.get());
    preview = TCustomForm::Create<TFrmPreview>(nullptr);
    doc = TCustomForm::Create<TIfBasicDoc>(nullptr);
    doc->SetLinesSource(ds.get());
    doc->SetDocumentInfo(1, 2012, "Uren");
    preview->ShowDocument(doc);
    preview->Show();
  }
  ~PreviewWithLines() {
    if (preview) preview->Free();
  }
  void Enter(const std::string &page) {
    preview->MskPagenum->SetText(page);
    tl::test::PressKey(preview->MskPagenum, VK_RETURN);
  }
  std::unique_ptr<TkbmMemTable> source;
  std::unique_ptr<TDataSource> ds;
  TFrmPreview *preview = nullptr;
  TIfBasicDoc *doc = nullptr;
};

TEST(DocumentPreview, PagesThroughTheDocument) {
  tl::test::MessageRecorder messages;
  PreviewWithLines p(100);
  const int pages = p.doc->GetPageCount();
  ASSERT_GE(pages, 3);
  EXPECT_EQ(p.preview->MskPagenum->Text(), "1");
  tl::test::Click(p.preview->ToolButton6);
  EXPECT_EQ(p.doc->CurrentPage, 1);
  EXPECT_EQ(p.preview->MskPagenum->Text(), "2");
  p.doc->LineCopy->First();
  EXPECT_EQ(p.doc->LineCopy->FieldByName("OMSCHRIJVING")->AsString(),
            "regel " + std::to_string(p.doc->RowsPerPage + 1));
  tl::test::Click(p.preview->ToolButton7);
  EXPECT_EQ(p.doc->CurrentPage, 0);

  struct Case {
    const char *typed;
    int page;
  } cases[] = {{"3", 2}, {"0", 0}, {"-4", 0}, {"99", pages - 1}};
  for (auto c : cases) {
    p.Enter(c.typed);
    EXPECT_EQ(p.doc->CurrentPage, c.page) << c.typed;
  }
  EXPECT_TRUE(messages.Texts.empty());
  p.Enter("x");
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_EQ(messages.Texts[0], "niet een geldige pagina");
  EXPECT_EQ(p.doc->CurrentPage, pages - 1);
}

TEST(DocumentPreview, HeldPageButtonsRepeat) {
  tl::test::ManualClock clock;
  PreviewWithLines p(200);
  ASSERT_GE(p.doc->GetPageCount(), 4);
  p.preview->ToolButton6MouseDown(p.preview->ToolButton6, mbLeft, 0, 1, 1);
  clock.Advance(1000);
  EXPECT_EQ(p.doc->CurrentPage, 2);
  p.preview->ToolButton6MouseUp(p.preview->ToolButton6, mbLeft, 0, 1, 1);
  clock.Advance(2000);
  EXPECT_EQ(p.doc->CurrentPage, 2);
}

TEST(DocumentPreview, ZoomsInAndOut) {
  PreviewWithLines p(10);
  TQVPreviewControl *c = p.preview->PreviewControl;
  EXPECT_EQ(c->Width(), 850);
  EXPECT_EQ(c->Height(), 1220);
  const int docWidth = p.doc->Width();
  p.preview->ActScaleUp->Execute();
  EXPECT_DOUBLE_EQ(c->Scale, 1.2);
  EXPECT_EQ(c->Width(), 935);
  EXPECT_EQ(c->Height(), 1342);
  EXPECT_EQ(c->Left(), 10);
  EXPECT_EQ(p.doc->Width(), docWidth * 110 / 100);
  p.preview->ActScaleDown->Execute();
  EXPECT_DOUBLE_EQ(c->Scale, 1.0);
  EXPECT_EQ(c->Width(), 935 - 94);
}

TEST(DocumentPreview, WithoutDocumentTheButtonsDoNothing) {
  tl::test::MessageRecorder messages;
  tl::test::FormPtr<TFrmPreview> preview(TCustomForm::Create<TFrmPreview>(nullptr));
  preview->ActNextPage->Execute();
  preview->ActScaleUp->Execute();
  preview->MskPagenum->SetText("x");
  tl::test::PressKey(preview->MskPagenum, VK_RETURN);
  EXPECT_DOUBLE_EQ(preview->PreviewControl->Scale, 1.0);
  EXPECT_TRUE(messages.Texts.empty());
  EXPECT_EQ(preview->PreviewControl->CurrentPage(), 0);
}

TEST(DocumentPreview, UnderlineAddsAndRemovesOnlyUnderline) {
  PreviewWithLines p(2);
  p.doc->Tekstinvoegen1Click(nullptr);
  auto *re = dynamic_cast<TRichEdit *>(p.doc->ActiveTextBlock);
  ASSERT_NE(re, nullptr);
  re->SetText("Opmerking bij de uren");
  re->SetSelStart(0);
  re->SetSelLength(9);
  re->SetSelBold(true);
  tl::test::Click(p.preview->UnderlineButton);
  EXPECT_EQ(re->SelAttributes()->Style(), static_cast<TFontStyles>(fsBold | fsUnderline));
  tl::test::Click(p.preview->UnderlineButton);
  EXPECT_EQ(re->SelAttributes()->Style(), static_cast<TFontStyles>(fsBold));
}

TEST(DocumentPreview, ClosingAsksToSaveOnlyAChangedDocument) {
  tl::test::MessageRecorder messages;
  {
    PreviewWithLines p(3);
    p.preview->Close();
    p.preview = nullptr; // freed on close, with its document
  }
  EXPECT_TRUE(messages.Texts.empty());

  // A changed document: the answer yes stores it in its workflow row.
  TkbmMemTable row(nullptr);
  row.FieldDefs().Add("WF_DOCUMENT", ftBlob);
  row.FieldDefs().Add("WF_HANDMATIG", ftInteger);
  row.CreateTable();
  row.Append();
  row.Post();
  {
    PreviewWithLines p(3);
    p.doc->WorkflowRow = &row;
    p.doc->Tekstinvoegen1Click(nullptr);
    messages.Answers.push_back(awYes);
    p.preview->Close();
    p.preview = nullptr;
  }
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_EQ(messages.Texts[0], "Document is aangepast wilt U het opslaan");
  EXPECT_EQ(row.FieldByName("WF_HANDMATIG")->AsInteger(), 1);
  EXPECT_FALSE(row.FieldByName("WF_DOCUMENT")->IsNull());
}

TEST(DocumentPreview, PrintsThroughACopyAndKeepsTheShownDocument) {
  std::unique_ptr<TPrinter> previous = SetPrinter(std::make_unique<TPrinter>());
  Printer()->SetOutput(pouPdf);
  Printer()->SetFileName(tl::test::TempDir() + "/preview.pdf");
  PreviewWithLines p(100);
  p.preview->ActNextPage->Execute();
  p.source->First();
  p.source->MoveBy(6);
  const int shownPage = p.doc->CurrentPage;
  p.preview->ActPrintCurrent->Execute();
  EXPECT_EQ(Printer()->PageCount(), p.doc->GetPageCount());
  EXPECT_EQ(p.doc->CurrentPage, shownPage);
  EXPECT_EQ(p.source->RecNo(), 7);
  EXPECT_FALSE(p.source->ControlsDisabled());
  for (int i = 0; i < p.preview->ComponentCount(); ++i)
    EXPECT_EQ(dynamic_cast<TIfProjectDoc *>(p.preview->Components(i)), nullptr);
  SetPrinter(std::move(previous));
}

TEST(DocumentToolset, DropsControlsOnTheMainArea) {
  PreviewWithLines p(2);
  tl::test::Click(p.preview->ToolButton18);
  ASSERT_NE(p.preview->Toolset, nullptr);
  EXPECT_FALSE(p.doc->PnlMain->PickUpMode());
  const int before = p.doc->PnlMain->ControlCount();
  tl::test::Click(p.preview->Toolset->Button1);
  tl::test::Click(p.preview->Toolset->Button5);
  ASSERT_EQ(p.doc->PnlMain->ControlCount(), before + 2);
  auto *label = dynamic_cast<TLabel *>(p.doc->FindComponent("Qv" + std::to_string(before + 1)));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Caption(), "Dit is een label");
  EXPECT_EQ(label->Owner(), p.doc);
  auto *shape = dynamic_cast<TQvFlowElement *>(p.doc->FindComponent("Qv" + std::to_string(before + 2)));
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->Shape(), TQvFlowType::stRuit);
}

} // namespace

namespace {

TEST(DocumentPreview, TheCallersLinesGetTheirInsertHandlerBack) {
  std::unique_ptr<TPrinter> previous = SetPrinter(std::make_unique<TPrinter>());
  Printer()->SetOutput(pouPdf);
  Printer()->SetFileName(tl::test::TempDir() + "/handler.pdf");
  int inserted = 0;
  auto p = std::make_unique<PreviewWithLines>(0);
  p->preview->Free();
  p->preview = nullptr;
  // The caller's own handler, then a preview with its print copy, then the window goes.
  p->source->AfterInsert = [&](TDataSet *) { ++inserted; };
  p->preview = TCustomForm::Create<TFrmPreview>(nullptr);
  p->doc = TCustomForm::Create<TIfBasicDoc>(nullptr);
  p->doc->SetLinesSource(p->ds.get());
  p->doc->SetDocumentInfo(1, 1, "Uren");
  p->preview->ShowDocument(p->doc);
  p->preview->ActPrintCurrent->Execute();
  p->preview->Free();
  p->preview = nullptr;
  p->source->AppendRecord({Variant("na het sluiten")});
  EXPECT_EQ(inserted, 1);
  SetPrinter(std::move(previous));
}

} // namespace
