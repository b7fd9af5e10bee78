#pragma once
// The pages of the new-employee and edit wizards. Each page reads the wizard values of the
// staff data module when it is shown, writes them back when it is left, and refuses Next or
// Finish until its checks pass.

#include <string>
#include <vector>

#include "ui/Frm_QuorvanelDialogs.h"

class TCheckBox;
class TComboBox;
class TDateEdit;
class TEdit;
class TLabel;
class TRadioButton;
class TdmPersoneelsRegistratie;

// A combo box of codes: the texts shown, the codes kept beside them.
struct TCodeList {
  std::vector<std::string> Codes;
  void Fill(TComboBox *combo, const std::string &sql, bool withNone = false);
  std::string Selected(const TComboBox *combo) const;
  int SelectedInt(const TComboBox *combo, int none = -1) const;
  void Select(TComboBox *combo, const std::string &code) const;
};

class TfrmwizPersoneelBase : public TfrmVRNOWizardForm {
  TL_CLASS(TfrmwizPersoneelBase, TfrmVRNOWizardForm)
public:
  explicit TfrmwizPersoneelBase(TComponent *AOwner) : TfrmVRNOWizardForm(AOwner) {}
  // The wizard values: the staff data module of the run.
  TdmPersoneelsRegistratie *Data() const;

protected:
  void BindComponents() override;
  // Shows the refusal, puts the focus on the field and refuses the step.
  void Refuse(bool &Allow, const std::string &text, TWinControl *focus);
  virtual void LoadInformation(TdmPersoneelsRegistratie *) {}
  virtual void SaveInformation(TdmPersoneelsRegistratie *) {}
  virtual void CheckNext(TdmPersoneelsRegistratie *, bool &) {}
};

class TfrmwizPersoneel10 : public TfrmwizPersoneelBase {
  TL_CLASS(TfrmwizPersoneel10, TfrmwizPersoneelBase)
public:
  explicit TfrmwizPersoneel10(TComponent *AOwner) : TfrmwizPersoneelBase(AOwner) {}
  TEdit *edtNummer = nullptr, *edtSofinummer = nullptr, *edtNTT = nullptr, *edtRoepnaam = nullptr,
        *edtVoorletters = nullptr, *edtVoorvoegsels = nullptr, *edtAchternaam = nullptr, *edtLijstnaam = nullptr,
        *edtNaamEchtgenoot = nullptr, *edtRijksRegisterNumber = nullptr;
  TLabel *lblSofinummer = nullptr, *lblRijksRegisterNumber = nullptr, *lblVoorletters = nullptr,
         *lblVoorvoegsels = nullptr;
  TRadioButton *rdbVrouw = nullptr, *rdbMan = nullptr, *rdbOnbekend = nullptr;
  TDateEdit *edtBirthDate = nullptr;
  TComboBox *cmbBurgerlijkeStaat = nullptr;
  TCodeList CivilStates;
  void edtAchternaamExit(TObject *Sender);

protected:
  void BindComponents() override;
  void LoadInformation(TdmPersoneelsRegistratie *d) override;
  void SaveInformation(TdmPersoneelsRegistratie *d) override;
  void CheckNext(TdmPersoneelsRegistratie *d, bool &Allow) override;

private:
  std::string FComposedListName;
  int Gender() const;
};

class TfrmwizPersoneel20 : public TfrmwizPersoneelBase {
  TL_CLASS(TfrmwizPersoneel20, TfrmwizPersoneelBase)
public:
  explicit TfrmwizPersoneel20(TComponent *AOwner) : TfrmwizPersoneelBase(AOwner) {}
  TEdit *edtGeboorteplaats = nullptr;
  TComboBox *cmbLandHerkomst = nullptr, *cmbNationaliteit = nullptr, *cmbTaal = nullptr;
  TCodeList Countries, Nationalities, Languages;

protected:
  void BindComponents() override;
  void LoadInformation(TdmPersoneelsRegistratie *d) override;
  void SaveInformation(TdmPersoneelsRegistratie *d) override;
};

class TfrmwizPersoneel30 : public TfrmwizPersoneelBase {
  TL_CLASS(TfrmwizPersoneel30, TfrmwizPersoneelBase)
public:
  explicit TfrmwizPersoneel30(TComponent *AOwner) : TfrmwizPersoneelBase(AOwner) {}
  TEdit *edtStraat = nullptr, *edtHuisnummer = nullptr, *edtToevoeging = nullptr, *edtPostcode = nullptr,
        *edtPlaats = nullptr, *edtTelefoon = nullptr, *edtMobiel = nullptr, *edtEmail = nullptr;

protected:
  void BindComponents() override;
  void LoadInformation(TdmPersoneelsRegistratie *d) override;
  void SaveInformation(TdmPersoneelsRegistratie *d) override;
};

class TfrmwizPersoneel40 : public TfrmwizPersoneelBase {
  TL_CLASS(TfrmwizPersoneel40, TfrmwizPersoneelBase)
public:
  explicit TfrmwizPersoneel40(TComponent *AOwner) : TfrmwizPersoneelBase(AOwner) {}
  TComboBox *cmbSoortRegistratie = nullptr;
  TEdit *edtRegistratieCode = nullptr;
  TDateEdit *edtGeldigTot = nullptr;
  TCodeList Kinds;

protected:
  void BindComponents() override;
  void LoadInformation(TdmPersoneelsRegistratie *d) override;
  void SaveInformation(TdmPersoneelsRegistratie *d) override;
};

class TfrmwizPersoneel45 : public TfrmwizPersoneelBase {
  TL_CLASS(TfrmwizPersoneel45, TfrmwizPersoneelBase)
public:
  explicit TfrmwizPersoneel45(TComponent *AOwner) : TfrmwizPersoneelBase(AOwner) {}
  TEdit *edtFrequentie = nullptr;

protected:
  void BindComponents() override;
  void LoadInformation(TdmPersoneelsRegistratie *d) override;
  void SaveInformation(TdmPersoneelsRegistratie *) override {}
};

class TfrmwizPersoneel50 : public TfrmwizPersoneelBase {
  TL_CLASS(TfrmwizPersoneel50, TfrmwizPersoneelBase)
public:
  explicit TfrmwizPersoneel50(TComponent *AOwner) : TfrmwizPersoneelBase(AOwner) {}
  TComboBox *cmbBank = nullptr, *cmbZiekenfonds = nullptr;
  TEdit *edtIban = nullptr, *edtBic = nullptr, *edtNummerZiekenfonds = nullptr;
  TCodeList Banks, HealthFunds;

protected:
  void BindComponents() override;
  void LoadInformation(TdmPersoneelsRegistratie *d) override;
  void SaveInformation(TdmPersoneelsRegistratie *d) override;
};

class TfrmwizPersoneel60 : public TfrmwizPersoneelBase {
  TL_CLASS(TfrmwizPersoneel60, TfrmwizPersoneelBase)
public:
  explicit TfrmwizPersoneel60(TComponent *AOwner) : TfrmwizPersoneelBase(AOwner) {}
  TComboBox *cmbRayon = nullptr, *cmbAfdeling = nullptr;
  TCodeList Rayons, Departments;

protected:
  void BindComponents() override;
  void LoadInformation(TdmPersoneelsRegistratie *d) override;
  void SaveInformation(TdmPersoneelsRegistratie *d) override;
};

class TfrmwizPersoneel70 : public TfrmwizPersoneelBase {
  TL_CLASS(TfrmwizPersoneel70, TfrmwizPersoneelBase)
public:
  explicit TfrmwizPersoneel70(TComponent *AOwner) : TfrmwizPersoneelBase(AOwner) {}
  TComboBox *cmbFunctie = nullptr, *cmbLoongroep = nullptr, *cmbSoortLoner = nullptr, *cmbArbeidsverhouding = nullptr;
  TEdit *edtUurloon = nullptr;
  TDateEdit *edtDatumInDienst = nullptr;
  TCheckBox *chkDPAE = nullptr;
  TCodeList Functions, WageGroups, WageEarnerKinds, EmploymentRelations;

protected:
  void BindComponents() override;
  void LoadInformation(TdmPersoneelsRegistratie *d) override;
  void SaveInformation(TdmPersoneelsRegistratie *d) override;
  void CheckNext(TdmPersoneelsRegistratie *d, bool &Allow) override;
};

class TfrmWizPersoneel71 : public TfrmwizPersoneelBase {
  TL_CLASS(TfrmWizPersoneel71, TfrmwizPersoneelBase)
public:
  explicit TfrmWizPersoneel71(TComponent *AOwner) : TfrmwizPersoneelBase(AOwner) {}
  TCheckBox *chkPartnerTenLaste = nullptr;
  TEdit *edtKinderenTenLaste = nullptr, *edtAnderenTenLaste = nullptr;

protected:
  void BindComponents() override;
  void LoadInformation(TdmPersoneelsRegistratie *d) override;
  void SaveInformation(TdmPersoneelsRegistratie *d) override;
};

class TfrmwizPersoneel80 : public TfrmwizPersoneelBase {
  TL_CLASS(TfrmwizPersoneel80, TfrmwizPersoneelBase)
public:
  explicit TfrmwizPersoneel80(TComponent *AOwner) : TfrmwizPersoneelBase(AOwner) {}
  TComboBox *cmbSoortLoner = nullptr, *cmbArbeidsverhouding = nullptr;
  TDateEdit *edtDatumInDienst = nullptr;
  TCodeList WageEarnerKinds, EmploymentRelations;

protected:
  void BindComponents() override;
  void LoadInformation(TdmPersoneelsRegistratie *d) override;
  void SaveInformation(TdmPersoneelsRegistratie *d) override;
};

class TfrmwizPersoneel90 : public TfrmwizPersoneelBase {
  TL_CLASS(TfrmwizPersoneel90, TfrmwizPersoneelBase)
public:
  explicit TfrmwizPersoneel90(TComponent *AOwner) : TfrmwizPersoneelBase(AOwner) {}
  TComboBox *cmbContractType = nullptr;
  TDateEdit *edtStartdatum = nullptr, *edtEinddatum = nullptr, *edtProeftijdTot = nullptr;
  TEdit *edtUrenPerWeek = nullptr;
  TCheckBox *chkFullTime = nullptr;
  TCodeList ContractTypes;

protected:
  void BindComponents() override;
  void LoadInformation(TdmPersoneelsRegistratie *d) override;
  void SaveInformation(TdmPersoneelsRegistratie *d) override;
  void CheckNext(TdmPersoneelsRegistratie *d, bool &Allow) override;
};
