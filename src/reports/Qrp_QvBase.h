#pragma once
// TQrp_QvBase: the base of the current report forms. An invisible form that owns a report with
// the common page header (employer name, report title, printing date and time, book year, user)
// and footer (page number of the total, maker's name, version line), and the queries that feed
// them. Descendants add their own bands and queries; the form is never shown, its report is
// previewed or printed through PrintRecord.

#include <memory>
#include <string>

#include "platform/report/QuickRpt.h"
#include "ui/Frm_Quorvanel.h"

class TUniQvQuery;
class TDataSource;
class TObject;

class TQrp_QvBase : public TFrmQuorvanel {
  TL_CLASS(TQrp_QvBase, TFrmQuorvanel)
public:
  explicit TQrp_QvBase(TComponent *AOwner);
  ~TQrp_QvBase() override;

  // Set by the report overview before it asks for output; nil when a module prints directly.
  TFrmQuorvanel *OverviewForm = nullptr;
  TObject *ReportItem = nullptr;
  bool ModalPreview = false;

  TQuickRep *QrpQuorvanel = nullptr;
  TQRBand *QRPageHeader = nullptr;
  TQRShape *QRShape1 = nullptr;
  TQRDBText *QRDBName = nullptr;
  TQRSysData *QrReportname = nullptr;
  TQRLabel *QRLabelAfgedruktOp = nullptr;
  TQRSysData *QRSysData2 = nullptr;
  TQRLabel *QRLabelBoekjaar = nullptr;
  TQRDBText *QRDBTextJaar = nullptr;
  TQRLabel *lblGebruikerNaamStatic = nullptr;
  TQRLabel *lblAfgedruktDoor = nullptr;
  TQRBand *QRPageFooter = nullptr;
  TQRShape *QRShape2 = nullptr;
  TQRSysData *QRSysData1 = nullptr;
  TQRLabel *LblVanTotaal = nullptr;
  TQRLabel *QRLabelQuorvanel = nullptr;
  TQRLabel *LblVersie = nullptr;
  TUniQvQuery *QryWerkgeverNaw = nullptr;
  TUniQvQuery *QryBoekjaar = nullptr;
  TUniQvQuery *QryVersion = nullptr;
  TDataSource *DsWerkgeverNaw = nullptr;
  TDataSource *DsBoekjaar = nullptr;

  void FormCreate(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  void FormShow(TObject *Sender) override;
  virtual void QrpQuorvanelBeforePrint(TObject *Sender, bool &PrintReport);
  virtual void lblGebruikerNaamStaticPrint(TObject *Sender, std::string &Value);
  // False previews, true prints.
  void PrintRecord(bool Print) override;
  virtual void SetPageTotalCaption();
  bool ShowDisplayName();
  bool HasSeveralUsers();

protected:
  void CreateComponents() override;
};
