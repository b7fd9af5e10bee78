#pragma once
// The preview window the invoice printing switches in while it prints a batch:
// TFrmQvQrPreview is the standard report preview with one addition, PrintNotify, called before
// the preview prints (the printing module resets its data sets there). TQVPreviewInterface
// makes these previews for prepared reports; while CurrentPrintModule is set, the notification
// goes to that module's published ResetDatasets.

#include "platform/report/Report.h"
#include "ui/Frm_Quorvanel.h"

class TButton;

// The report data module that is printing a batch, or none.
extern TComponent *CurrentPrintModule;

class TFrmQvQrPreview : public TFrmQuorvanel {
  TL_CLASS(TFrmQvQrPreview, TFrmQuorvanel)
public:
  explicit TFrmQvQrPreview(TComponent *AOwner, tl::report::TReport *Report);
  TNotifyEvent PrintNotify;
  // The standard preview shown inside this window.
  TCustomForm *StandardPreview = nullptr;
  TButton *PrintButton = nullptr;
  void PrintClick(TObject *Sender);

protected:
  void CreateComponents() override;

private:
  tl::report::TReport *FReport;
  TNotifyEvent FStandardPrint;
};

class TQVPreviewInterface {
public:
  // Both take the prepared report and return the preview (owned by the application).
  static TFrmQvQrPreview *Show(tl::report::TReport *Report);
  static TFrmQvQrPreview *ShowModal(tl::report::TReport *Report);

private:
  static TFrmQvQrPreview *Make(tl::report::TReport *Report);
};
