#pragma once
// TQrpstringReport: prints a list of text lines, one per row, under a page header with the
// system's name and the printing date and time, and the page number in the footer.

#include <memory>
#include <string>

#include "platform/report/QuickRpt.h"
#include "ui/Frm_Quorvanel.h"

class TOpenDialog;
class TStrings;

class TQrpstringReport : public TFrmQuorvanel {
  TL_CLASS(TQrpstringReport, TFrmQuorvanel)
public:
  explicit TQrpstringReport(TComponent *AOwner);
  ~TQrpstringReport() override;

  TQuickRep *QuickRep1 = nullptr;
  TQRBand *PageHeaderBand1 = nullptr, *data = nullptr, *PageFooterBand1 = nullptr;
  TQRLabel *QRLabel1 = nullptr, *QRLabel2 = nullptr;
  TQRSysData *QRSysData1 = nullptr, *QRSysData2 = nullptr;
  TQRExpr *QRExpr1 = nullptr;
  TOpenDialog *OpenDialog1 = nullptr;
  std::string Text;

  // The lines to print; the form keeps the list and frees it when it is destroyed.
  TStrings *Lines() const { return FLines.get(); }
  void SetLines(std::unique_ptr<TStrings> Lines) { FLines = std::move(Lines); }

  void FormCreate(TObject *Sender) override;
  void FormDestroy(TObject *Sender) override;

protected:
  void CreateComponents() override;

private:
  std::unique_ptr<TStrings> FLines;
  int FLine = 0;
};
