#pragma once
// TFrmBanknummers ("Banknummers"): the bank accounts of the current relation, embedded in the
// single-relation window; TFrmBanknummerWijzigen ("Bankrekening wijzigen"): the dialog in which
// one account is added or changed, with the national account checks before it saves.

#include <string>

#include "relations/AccountChecks.h"
#include "relations/DM_Banknummers.h"
#include "ui/Frm_Quorvanel.h"
#include "ui/Frm_QuorvanelDialogs.h"

class TAction;
class TCheckBox;
class TComboBox;
class TDateEdit;
class TEdit;
class TLabel;
class TvizDBGrid;

class TFrmBanknummerWijzigen : public TFrmQuorvanelOkCancel {
  TL_CLASS(TFrmBanknummerWijzigen, TFrmQuorvanelOkCancel)
public:
  explicit TFrmBanknummerWijzigen(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TComboBox *cmbTypeRekening = nullptr, *cmbBank = nullptr;
  TEdit *edtRekeningNummer1 = nullptr, *edtRekeningNummer2 = nullptr, *edtRekeningNummer = nullptr,
        *edtRekeningNummer3 = nullptr, *edtOmschrijving = nullptr, *edtOmschrijvingtenaamStelling = nullptr,
        *edtPlaatsBegunstigde = nullptr, *edtDomiciliation = nullptr, *edtIBAN = nullptr, *edtBic = nullptr;
  TDateEdit *edtVervalDatum = nullptr;
  TCheckBox *chkStandaard = nullptr;

  TDMBanknummers *Module = nullptr;
  int RelationKind = -1;
  bool StoredDefault = false;
  std::string Country;
  bool Sepa = false, DebtorIbanCheck = false;
  // Kinds and banks as listed: the DS_VALUE and BK_KODE_BANK of each item.
  std::vector<int> KindValues, BankValues;

  void Load(TDMBanknummers *module, int relationKind, bool inserting);
  tl::relations::TAccountInput Input() const;
  void FormCreate(TObject *Sender) override;
  void btnOkClick(TObject *Sender);
  void edtRekeningNummerExit(TObject *Sender);

protected:
  void BindComponents() override;
};

class TFrmBanknummers : public TFrmQuorvanel {
  TL_CLASS(TFrmBanknummers, TFrmQuorvanel)
public:
  explicit TFrmBanknummers(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TvizDBGrid *dxDBBank = nullptr;
  TAction *mnuNieuw = nullptr, *mnuEdit = nullptr, *mnuVerwijderen = nullptr;
  TDMBanknummers *DMBanknummers = nullptr;
  int RelationKind = -1;

  void ShowRelation(int relationId, int relationKind);
  void Insertrecord() override;
  void Editrecord() override;
  void Deleterecord() override;
  void FormCreate(TObject *Sender) override;
  void mnuNieuwClick(TObject *Sender) { Insertrecord(); }
  void mnuEditClick(TObject *Sender) { Editrecord(); }
  void mnuVerwijderenClick(TObject *Sender) { Deleterecord(); }

protected:
  void BindComponents() override;

private:
  void RunDialog(bool inserting);
  bool FSepa = false;
};
