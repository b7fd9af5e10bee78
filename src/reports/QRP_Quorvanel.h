#pragma once
// TQRP_Quorvanel: the base of the older report forms, on the early edition: a page header with
// the company block, report title, free description line, printing date and time, page number,
// module name and report-group bar, and an empty detail band. TQRPA4L lays it out for A4
// landscape lists, TQRPALGA4P for the A4 portrait code lists of the general tables.

#include <string>

#include "platform/report/QuickRpt.h"
#include "ui/Frm_Quorvanel.h"

class TDataSource;

// The payroll year of the process, printed in the copyright line of the older lists.
extern int PayrollYear;

class TQRP_Quorvanel : public TFrmQuorvanel {
  TL_CLASS(TQRP_Quorvanel, TFrmQuorvanel)
public:
  explicit TQRP_Quorvanel(TComponent *AOwner);

  TQVQuickReport *QRP_Quorvanel = nullptr;
  TQVQRBand *QRBand1 = nullptr;
  TQVQRShape *QRSkaderbedrijfsnaam = nullptr;
  TQVQRDBText *QRDBBedrijfsnaam = nullptr;
  TQVQRSysData *QrSysRapportTitel = nullptr;
  TQVQRLabel *QRL_Omschrijving = nullptr;
  TQVQRLabel *QRLdatumprint = nullptr;
  TQVQRSysData *QRSysDatum = nullptr;
  TQVQRLabel *QRLdatumtijdscheiding = nullptr;
  TQVQRSysData *QRSysTijd = nullptr;
  TQVQRLabel *QRLpagina = nullptr;
  TQVQRSysData *QRSysPaginanummer = nullptr;
  TQVQRLabel *QRLcopyright = nullptr;
  TQVQRLabel *QRLmodulenaam = nullptr;
  TQVQRShape *QRSrapportgroeplijnen = nullptr;
  TQVQRLabel *QRLrapportgroep = nullptr;
  TQVQRShape *QRSkolomuitleglijn = nullptr;
  TQVQRBand *QRB_Detail = nullptr;

  std::string ProgramVersion, ProgramRelease, ProgramBuild, ProgramVersionText;

  // The employer's data the company block prints (the employer data module's data source).
  void SetEmployerSource(TDataSource *Source);

  void FormCreate(TObject *Sender) override;
  virtual void QRBand1BeforePrint(TObject *Sender, bool &PrintBand);

protected:
  void CreateComponents() override;
};

class TQRPA4L : public TQRP_Quorvanel {
  TL_CLASS(TQRPA4L, TQRP_Quorvanel)
public:
  explicit TQRPA4L(TComponent *AOwner) : TQRP_Quorvanel(AOwner) {}
  TQVQRLabel *qrl_a4l = nullptr;
  void QRBand1BeforePrint(TObject *Sender, bool &PrintBand) override;

protected:
  void CreateComponents() override;
};

class TQRPALGA4P : public TQRP_Quorvanel {
  TL_CLASS(TQRPALGA4P, TQRP_Quorvanel)
public:
  explicit TQRPALGA4P(TComponent *AOwner) : TQRP_Quorvanel(AOwner) {}
  TQVQRLabel *QRLKode = nullptr, *QRLOmschrijving = nullptr;
  TQVQRDBText *QRDBKode = nullptr, *QRDBOmschrijving = nullptr;
  void QRBand1BeforePrint(TObject *Sender, bool &PrintBand) override;

protected:
  void CreateComponents() override;
};
