#pragma once
// The invoicing sub-views of the single-relation window: TFrmfactuurgegevens ("Factuurgegevens")
// edits the debtor's invoicing row, TFrmAdvancedCrediteur ("Crediteurgegevens") the creditor's.
// Each works on the one row of the current relation; its tab shows only when the row exists.

#include <string>
#include <vector>

#include "ui/Frm_Quorvanel.h"

class TButton;
class TDBCheckBox;
class TEdit;
class TDBEdit;
class TDataSource;
class TTabSheet;
class TUniQvQuery;

class TFrmRelationRowView : public TFrmQuorvanel {
  TL_CLASS(TFrmRelationRowView, TFrmQuorvanel)
public:
  explicit TFrmRelationRowView(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TUniQvQuery *QryFactuurgegevens = nullptr;
  TDataSource *DataSource1 = nullptr;
  // Loads the row of the relation; false when it has none (the tab is then hidden).
  bool ShowRelation(int relationId);
  // Posts a pending change and closes.
  void CloseData();
  void FormClose(TObject *Sender, TCloseAction &Action) override;

  // The e-mail addresses documents go to: one of the relation's e-mail items, and one for a copy.
  TEdit *CmbInvEmail = nullptr, *CmbInvCCEmail = nullptr;
  TButton *btnInvEmail = nullptr, *btnInvCCEmail = nullptr, *btnClearCC = nullptr;
  int RelationId = -1;
  // Lets the user choose the address (or the copy address) among the relation's e-mail items;
  // without ForceChoice an address already chosen stays. False when nothing was chosen.
  bool ChooseEmail(bool ForceChoice, bool ForCopy);
  void btnClearCCClick(TObject *Sender);
  void WndProc(TMessage &Message) override;

protected:
  void BindComponents() override;
  void CreateQuery(const std::string &sql);
  // The view's columns of the two addresses, and what a relation without e-mail items is told.
  void SetEmailColumns(const char *address, const char *copy, const char *noAddressText);
  // The boxes that need an address; cleared when the relation has none.
  std::vector<TDBCheckBox *> EmailBoxes;
  void ShowEmails();
  // A box's click comes before the box has written its field: what follows the click waits
  // until the box is done.
  void AfterEmailBoxClick(TObject *Sender);
  virtual void EmailBoxChanged(TDBCheckBox *box) {}

private:
  std::string FAddressColumn, FCopyColumn, FNoAddressText;
};

class TFrmfactuurgegevens : public TFrmRelationRowView {
  TL_CLASS(TFrmfactuurgegevens, TFrmRelationRowView)
public:
  explicit TFrmfactuurgegevens(TComponent *AOwner) : TFrmRelationRowView(AOwner) {}
  TDBEdit *DBEPercGRekomzet = nullptr, *DBEPercnaarGRek = nullptr, *edtAantalKopieen = nullptr,
          *edtServicesDiscount = nullptr, *edtMaterialsDiscount = nullptr, *edtSiret = nullptr;
  TDBCheckBox *chkInvByEmail = nullptr, *chkRemByEmail = nullptr, *chkGroupMaterials = nullptr,
              *chkWorkorderStartConf = nullptr, *chkInvoiceConf = nullptr;
  void FormCreate(TObject *Sender) override;

protected:
  void EmailBoxChanged(TDBCheckBox *box) override;

protected:
  void BindComponents() override;
};

class TFrmAdvancedCrediteur : public TFrmRelationRowView {
  TL_CLASS(TFrmAdvancedCrediteur, TFrmRelationRowView)
public:
  explicit TFrmAdvancedCrediteur(TComponent *AOwner) : TFrmRelationRowView(AOwner) {}
  TDBCheckBox *chkGebruikBetaalAdvieslijst = nullptr, *cxDBChBInvByEmail = nullptr;
  TDBEdit *edtDagenBetAdvLijst = nullptr, *DBEPercGRekomzet = nullptr, *DBEPercnaarGRek = nullptr;
  void FormCreate(TObject *Sender) override;
  void chkGebruikBetaalAdvieslijstClick(TObject *Sender);

protected:
  void EmailBoxChanged(TDBCheckBox *box) override;

protected:
  void BindComponents() override;
};
