#pragma once
// The invoicing sub-views of the single-relation window: TFrmfactuurgegevens ("Factuurgegevens")
// edits the debtor's invoicing row, TFrmAdvancedCrediteur ("Crediteurgegevens") the creditor's.
// Each works on the one row of the current relation; its tab shows only when the row exists.

#include "ui/Frm_Quorvanel.h"

class TDBCheckBox;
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

protected:
  void CreateQuery(const std::string &sql);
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
  void BindComponents() override;
};
