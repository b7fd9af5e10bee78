#include "reports/docs/QvQrPreview.h"

#include <any>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

TComponent *CurrentPrintModule = nullptr;

TL_IMPLEMENT_CLASS(TFrmQvQrPreview, TFrmQuorvanel)

TFrmQvQrPreview::TFrmQvQrPreview(TComponent *AOwner, tl::report::TReport *Report)
    : TFrmQuorvanel(AOwner), FReport(Report) {}

void TFrmQvQrPreview::CreateComponents() {
  TFrmQuorvanel::CreateComponents();
  SetCaption(FReport->Title);
  SetBounds(0, 0, 1000, 760);
  StandardPreview = tl::report::NewReportPreviewForm(this, FReport);
  StandardPreview->SetBorderStyle(bsNone);
  StandardPreview->SetParent(this);
  StandardPreview->SetAlign(alClient);
  StandardPreview->SetVisible(true);
  PrintButton = dynamic_cast<TButton *>(StandardPreview->FindComponent("btnPrint"));
  if (PrintButton) {
    FStandardPrint = PrintButton->OnClick;
    PrintButton->OnClick = [this](TObject *s) { PrintClick(s); };
  }
  if (auto *close = dynamic_cast<TButton *>(StandardPreview->FindComponent("btnClose")))
    close->OnClick = [this](TObject *) {
      if (Modal())
        SetModalResult(mrOk);
      else
        Close();
    };
}

void TFrmQvQrPreview::PrintClick(TObject *Sender) {
  if (PrintNotify) PrintNotify(Sender);
  if (FStandardPrint) FStandardPrint(Sender);
}

TFrmQvQrPreview *TQVPreviewInterface::Make(tl::report::TReport *Report) {
  Report->EnsurePrepared();
  auto *f = TCustomForm::Create<TFrmQvQrPreview>(Application, Report);
  if (CurrentPrintModule)
    if (const TMethodInfo *m = CurrentPrintModule->ClassType()->FindMethod("ResetDatasets"))
      f->PrintNotify = std::any_cast<TNotifyEvent>(m->Bind(CurrentPrintModule));
  return f;
}

TFrmQvQrPreview *TQVPreviewInterface::Show(tl::report::TReport *Report) {
  TFrmQvQrPreview *f = Make(Report);
  f->Show();
  return f;
}

TFrmQvQrPreview *TQVPreviewInterface::ShowModal(tl::report::TReport *Report) {
  TFrmQvQrPreview *f = Make(Report);
  f->ShowModal();
  return f;
}
