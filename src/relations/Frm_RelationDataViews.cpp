#include "relations/Frm_RelationDataViews.h"

#include "db/DBUtils.h"
#include "db/DM_Quorvanel.h"
#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "relations/DM_Relations.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_CLASS(TFrmRelationRowView, TFrmQuorvanel)
TL_IMPLEMENT_FORM(TFrmfactuurgegevens, TFrmRelationRowView)
TL_FORM_RESOURCE(TFrmfactuurgegevens, Frm_factuurgegevens)
TL_IMPLEMENT_FORM(TFrmAdvancedCrediteur, TFrmRelationRowView)
TL_FORM_RESOURCE(TFrmAdvancedCrediteur, Frm_AdvancedCrediteur)

TL_PUBLISHED(TFrmAdvancedCrediteur) {
  P.Method<TNotifyEvent>("chkGebruikBetaalAdvieslijstClick", &TFrmAdvancedCrediteur::chkGebruikBetaalAdvieslijstClick);
}

void TFrmRelationRowView::CreateQuery(const std::string &sql) {
  QryFactuurgegevens = new TUniQvQuery(this);
  QryFactuurgegevens->SetName("QryFactuurgegevens");
  QryFactuurgegevens->SetDatabaseName(DefaultDatabaseName);
  QryFactuurgegevens->SQL()->SetText(sql);
  QryFactuurgegevens->SetRequestLive(true);
  DataSource1 = new TDataSource(this);
  DataSource1->SetName("DataSource1");
  DataSource1->SetDataSet(QryFactuurgegevens);
  // A change is kept before the row goes: another user's change in between is reported in the
  // data layer's words and the typed values stay.
  QryFactuurgegevens->BeforeClose = [](TDataSet *ds) {
    if (ds->IsEditing())
      ds->Post();
  };
}

bool TFrmRelationRowView::ShowRelation(int relationId) {
  try {
    QryFactuurgegevens->Close();
  } catch (const Exception &e) {
    MessageDlgTitled(Application->Title(), TranslateText(e.what()), mtWarning, mbOK, mbOK);
    return true;
  }
  QryFactuurgegevens->ParamByName("REL_ID")->SetValue(relationId);
  QryFactuurgegevens->Open();
  return !QryFactuurgegevens->IsEmpty();
}

void TFrmRelationRowView::CloseData() {
  if (!QryFactuurgegevens)
    return;
  try {
    QryFactuurgegevens->Close();
  } catch (const Exception &e) {
    MessageDlgTitled(Application->Title(), TranslateText(e.what()), mtWarning, mbOK, mbOK);
  }
}

void TFrmRelationRowView::FormClose(TObject *Sender, TCloseAction &Action) {
  CloseData();
  TFrmQuorvanel::FormClose(Sender, Action);
}

void TFrmfactuurgegevens::BindComponents() {
  TFrmRelationRowView::BindComponents();
  for (auto [m, n] : {std::pair{&DBEPercGRekomzet, "DBEPercGRekomzet"}, {&DBEPercnaarGRek, "DBEPercnaarGRek"},
                      {&edtAantalKopieen, "edtAantalKopieen"}, {&edtServicesDiscount, "edtServicesDiscount"},
                      {&edtMaterialsDiscount, "edtMaterialsDiscount"}, {&edtSiret, "edtSiret"}})
    Bind(*m, n);
  for (auto [m, n] : {std::pair{&chkInvByEmail, "chkInvByEmail"}, {&chkRemByEmail, "chkRemByEmail"},
                      {&chkGroupMaterials, "chkGroupMaterials"}, {&chkWorkorderStartConf, "chkWorkorderStartConf"},
                      {&chkInvoiceConf, "chkInvoiceConf"}})
    Bind(*m, n);
}

void TFrmfactuurgegevens::FormCreate(TObject *Sender) {
  TFrmRelationRowView::FormCreate(Sender);
  CreateQuery("SELECT * FROM TBL_DEBITEUR_FACTUUR WHERE DF_RELATION_ID = :REL_ID");
  for (TDBEdit *e : {DBEPercGRekomzet, DBEPercnaarGRek, edtAantalKopieen, edtServicesDiscount, edtMaterialsDiscount, edtSiret})
    e->SetDataSource(DataSource1);
  for (TDBCheckBox *c : {chkInvByEmail, chkRemByEmail}) {
    c->SetValueChecked("1");
    c->SetValueUnchecked("0");
  }
  for (TDBCheckBox *c : {chkGroupMaterials, chkWorkorderStartConf, chkInvoiceConf}) {
    c->SetValueChecked("T");
    c->SetValueUnchecked("F");
  }
  for (TDBCheckBox *c : {chkInvByEmail, chkRemByEmail, chkGroupMaterials, chkWorkorderStartConf, chkInvoiceConf}) {
    c->SetDataSource(DataSource1);
    c->SetCaption(TranslateText(c->Caption()));
  }
  // In France and Brazil the G-account does not exist.
  const std::string country = TDMRelations::CountryCode();
  for (const char *name : {"lbl_Grekening", "lblPercOmzet", "lblPercGRek", "DBEPercGRekomzet", "DBEPercnaarGRek"})
    Find<TControl>(name)->SetVisible(country != "FR" && country != "BR");
}

void TFrmAdvancedCrediteur::BindComponents() {
  TFrmRelationRowView::BindComponents();
  Bind(chkGebruikBetaalAdvieslijst, "chkGebruikBetaalAdvieslijst");
  Bind(cxDBChBInvByEmail, "cxDBChBInvByEmail");
  Bind(edtDagenBetAdvLijst, "edtDagenBetAdvLijst");
  Bind(DBEPercGRekomzet, "DBEPercGRekomzet");
  Bind(DBEPercnaarGRek, "DBEPercnaarGRek");
}

void TFrmAdvancedCrediteur::FormCreate(TObject *Sender) {
  TFrmRelationRowView::FormCreate(Sender);
  CreateQuery("SELECT * FROM TBL_CREDITEUR_FACTUUR WHERE CF_RELATION_ID = :REL_ID");
  for (TDBEdit *e : {edtDagenBetAdvLijst, DBEPercGRekomzet, DBEPercnaarGRek})
    e->SetDataSource(DataSource1);
  chkGebruikBetaalAdvieslijst->SetValueChecked("T");
  chkGebruikBetaalAdvieslijst->SetValueUnchecked("F");
  cxDBChBInvByEmail->SetValueChecked("1");
  cxDBChBInvByEmail->SetValueUnchecked("0");
  chkGebruikBetaalAdvieslijst->SetDataSource(DataSource1);
  cxDBChBInvByEmail->SetDataSource(DataSource1);
  const std::string country = TDMRelations::CountryCode();
  for (const char *name : {"lbl_Grekening", "lblPercOmzet", "lblPercGRek", "DBEPercGRekomzet", "DBEPercnaarGRek"})
    Find<TControl>(name)->SetVisible(country != "FR" && country != "BR");
  // The e-mail settings of creditors belong to activity 5110.
  cxDBChBInvByEmail->SetVisible(Session() && Session()->HasActivity(5110));
}

void TFrmAdvancedCrediteur::chkGebruikBetaalAdvieslijstClick(TObject *) {
  edtDagenBetAdvLijst->SetEnabled(chkGebruikBetaalAdvieslijst->Checked());
}
