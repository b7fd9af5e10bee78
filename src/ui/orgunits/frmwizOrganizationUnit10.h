#pragma once
// The one page of the organisation-unit wizards: the unit's element, number, name, parent and
// linked relation, and its invoice, credit-invoice, work-order and print numbering.

#include "core/session/Dm_wizOrganizationUnits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/Frm_QuorvanelDialogs.h"

class TvizWizard;

class TfrmwizOrganizationUnit10 : public TfrmVRNOWizardForm {
  TL_CLASS(TfrmwizOrganizationUnit10, TfrmVRNOWizardForm)
public:
  explicit TfrmwizOrganizationUnit10(TComponent *AOwner) : TfrmVRNOWizardForm(AOwner) {}

  TEdit *edtType = nullptr, *edtNummer = nullptr, *edtNaam = nullptr, *edtBehoortTot = nullptr,
        *edtRelatielink = nullptr, *edtFactuurnummer = nullptr, *edtCreditfactuurnummer = nullptr,
        *edtWerkbonStart = nullptr, *edtWerkbonStartVolgend = nullptr, *edtPrintStart = nullptr,
        *edtPrintStartVolgend = nullptr;
  TLabel *lblFactuurnummer = nullptr, *lblCreditfactuurnummer = nullptr, *lblWerkbonStart = nullptr,
         *lblWerkbonStartVolgend = nullptr;
  TButton *btnType = nullptr, *btnBehoortTot = nullptr;
  TCheckBox *chkFacturen = nullptr, *chkCredit = nullptr, *chkWerkbon = nullptr, *chkPrintnummer = nullptr;
  TGroupBox *gbWerkbonnummers = nullptr;
  TPanel *pnlPrintnummer = nullptr;

  // The wizard's shared record (the data module that owns the wizard).
  Tdm_wizOrganizationUnits *Data() const;

  void btnTypeClick(TObject *Sender);
  void btnBehoortTotClick(TObject *Sender);
  void chkFacturenClick(TObject *Sender);
  void chkCreditClick(TObject *Sender);
  void chkWerkbonClick(TObject *Sender);
  void chkPrintnummerClick(TObject *Sender);
  void edtInvoiceNumberChange(TObject *Sender);

protected:
  void BindComponents() override;

private:
  void frmWizardFormLoadInformation(TfrmWizardForm *Form);
  void frmWizardFormSaveInformation(TfrmWizardForm *Form);
  void frmWizardFormCheckNext(TfrmWizardForm *Form, bool &Allow);
  bool FChanging = false;
};

// The add wizard (wizOrgUnit) and the edit wizard (wizedtOrgUnit) of the data module; true when
// the user finished and the unit was stored. A refused parent is shown and the page stays.
bool RunOrgUnitWizard(Tdm_wizOrganizationUnits *dm, bool existing);
