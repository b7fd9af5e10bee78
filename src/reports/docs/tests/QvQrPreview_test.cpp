#include <gtest/gtest.h>

#include "platform/print/Printers.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "reports/docs/QvQrPreview.h"

namespace {

// A printing module as the invoice run has one: it resets its data sets before a print.
class TPrintModuleForTest : public TComponent {
  TL_CLASS(TPrintModuleForTest, TComponent)
public:
  using TComponent::TComponent;
  int Resets = 0;
  void ResetDatasets(TObject *) { ++Resets; }
};
TL_IMPLEMENT_COMPONENT(TPrintModuleForTest, TComponent)
TL_PUBLISHED(TPrintModuleForTest) { P.Method<TNotifyEvent>("ResetDatasets", &TPrintModuleForTest::ResetDatasets); }

void TwoPageReport(tl::report::TReport &r) {
  r.Title = "Facturen";
  auto &band = r.AddBand(tl::report::bkMasterData, "Data", 200);
  int n = 0;
  band.OnNeedData = [n]() mutable { return ++n <= 2; };
  band.AddText(0, 0, 50, 6, "Factuur [LINE]");
}

TEST(QrPreview, PrintNotifiesThePrintingModuleFirst) {
  std::unique_ptr<TPrinter> previous = SetPrinter(std::make_unique<TPrinter>());
  Printer()->SetOutput(pouPdf);
  Printer()->SetFileName(tl::test::TempDir() + "/qrpreview.pdf");
  tl::test::ScriptedDialogs dialogs;
  tl::report::TReport r;
  TwoPageReport(r);
  TPrintModuleForTest module(nullptr);

  CurrentPrintModule = &module;
  TFrmQvQrPreview *f = TQVPreviewInterface::Show(&r);
  ASSERT_NE(f->PrintButton, nullptr);
  dialogs.AnswerPrint(true);
  tl::test::Click(f->PrintButton);
  EXPECT_EQ(module.Resets, 1);
  EXPECT_EQ(Printer()->PageCount(), 2);
  f->Free();

  // Without a printing module the preview prints without a notification.
  CurrentPrintModule = nullptr;
  f = TQVPreviewInterface::Show(&r);
  EXPECT_FALSE(f->PrintNotify);
  dialogs.AnswerPrint(true);
  tl::test::Click(f->PrintButton);
  EXPECT_EQ(module.Resets, 1);
  f->Free();
  SetPrinter(std::move(previous));
}

TEST(QrPreview, ModalPreviewEndsWithItsCloseButton) {
  tl::test::ScriptedDialogs dialogs;
  tl::report::TReport r;
  TwoPageReport(r);
  bool shown = false;
  dialogs.OnModal([&](TCustomForm *form) {
    shown = true;
    auto *close = dynamic_cast<TButton *>(static_cast<TFrmQvQrPreview *>(form)->StandardPreview->FindComponent("btnClose"));
    ASSERT_NE(close, nullptr);
    tl::test::Click(close);
  });
  TFrmQvQrPreview *f = TQVPreviewInterface::ShowModal(&r);
  EXPECT_TRUE(shown);
  EXPECT_EQ(f->ModalResult(), mrOk);
  f->Free();
}

} // namespace
