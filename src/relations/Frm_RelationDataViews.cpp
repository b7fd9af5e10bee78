#include "relations/Frm_RelationDataViews.h"

#include "db/DBUtils.h"
#include "db/DM_Quorvanel.h"
#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Messages.h"
#include "relations/DM_Relations.h"
#include "ui/Frm_DescriptionSelection.h"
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

void TFrmRelationRowView::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(CmbInvEmail, "CmbInvEmail");
  Bind(CmbInvCCEmail, "CmbInvCCEmail");
  Bind(btnInvEmail, "btnInvEmail");
  Bind(btnInvCCEmail, "btnInvCCEmail");
  Bind(btnClearCC, "btnClearCC");
  btnInvEmail->OnClick = [this](TObject *) { ChooseEmail(true, false); };
  btnInvCCEmail->OnClick = [this](TObject *) { ChooseEmail(true, true); };
  btnClearCC->OnClick = [this](TObject *s) { btnClearCCClick(s); };
}

void TFrmRelationRowView::SetEmailColumns(const char *address, const char *copy, const char *noAddressText) {
  FAddressColumn = address;
  FCopyColumn = copy;
  FNoAddressText = noAddressText;
}

void TFrmRelationRowView::ShowEmails() {
  const auto numberOf = [this](const std::string &column) {
    if (!QryFactuurgegevens->Active() || QryFactuurgegevens->IsEmpty())
      return std::string();
    const int id = QryFactuurgegevens->FieldByName(column)->AsInteger();
    return id > 0 ? SelectSingleValue("select COM_NUMBER from TBL_COMMUNICATIE where COM_ID = :ID", {{"ID", id}}).AsString()
                  : std::string();
  };
  CmbInvEmail->SetText(numberOf(FAddressColumn));
  CmbInvCCEmail->SetText(numberOf(FCopyColumn));
}

bool TFrmRelationRowView::ChooseEmail(bool ForceChoice, bool ForCopy) {
  TDataSet *row = QryFactuurgegevens;
  if (!row->Active() || row->IsEmpty())
    return false;
  if (!ForceChoice && row->FieldByName(FAddressColumn)->AsInteger() > 0) {
    if (row->IsEditing())
      row->Post();
    return false;
  }
  const int count = SelectSingleValue("select count(*) from VW_REL_COMMUNICATION where REL_ID = :REL and COM_KIND_ID = 4",
                                      {{"REL", RelationId}})
                        .AsInteger();
  if (count == 0) {
    MessageDlgTitled(Application->Title(), TranslateText(FNoAddressText), mtWarning, mbOK, mbOK);
    for (TDBCheckBox *box : EmailBoxes)
      if (box->Visible() && box->Checked()) {
        if (!row->IsEditing())
          row->Edit();
        row->FieldByName(box->DataField())->SetAsString(box->ValueUnchecked());
      }
    if (row->IsEditing())
      row->Post();
    return false;
  }
  // The relation id is the program's own integer.
  std::string value, description;
  if (row->IsEditing())
    row->Post();
  if (!SelectFromQuery("select COM_ID as DS_VALUE, COM_NUMBER as DS_DESCRIPTION from VW_REL_COMMUNICATION where REL_ID = " +
                           std::to_string(RelationId) + " and COM_KIND_ID = 4 order by COM_ID",
                       TranslateText("Selecteer email"), true, "", value, description) ||
      value.empty())
    return false;
  if (!row->IsEditing())
    row->Edit();
  row->FieldByName(ForCopy ? FCopyColumn : FAddressColumn)->SetAsInteger(std::atoi(value.c_str()));
  row->Post();
  ShowEmails();
  return true;
}

namespace {
constexpr UINT WM_EMAILBOXCLICKED = WM_USER + 0x2E1;
} // namespace

void TFrmRelationRowView::AfterEmailBoxClick(TObject *Sender) {
  for (size_t i = 0; i < EmailBoxes.size(); ++i)
    if (EmailBoxes[i] == Sender)
      PostMessage(Handle(), WM_EMAILBOXCLICKED, i, 0);
}

void TFrmRelationRowView::WndProc(TMessage &Message) {
  if (Message.Msg == WM_EMAILBOXCLICKED) {
    if (Message.WParam < EmailBoxes.size())
      EmailBoxChanged(EmailBoxes[Message.WParam]);
    return;
  }
  TFrmQuorvanel::WndProc(Message);
}

void TFrmRelationRowView::btnClearCCClick(TObject *) {
  TDataSet *row = QryFactuurgegevens;
  if (!row->Active() || row->IsEmpty())
    return;
  if (!row->IsEditing())
    row->Edit();
  row->FieldByName(FCopyColumn)->SetAsInteger(-1);
  row->Post();
  ShowEmails();
}

bool TFrmRelationRowView::ShowRelation(int relationId) {
  RelationId = relationId;
  try {
    QryFactuurgegevens->Close();
  } catch (const Exception &e) {
    MessageDlgTitled(Application->Title(), TranslateText(e.what()), mtWarning, mbOK, mbOK);
    return true;
  }
  QryFactuurgegevens->ParamByName("REL_ID")->SetValue(relationId);
  QryFactuurgegevens->Open();
  ShowEmails();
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
  SetEmailColumns("DF_COMM_ID", "DF_CC_COMM_ID",
                  "Voor deze debiteur is nog geen email adres aanwezig. U kunt deze toevoegen in de module Relatie als "
                  "Communicatie item.");
  EmailBoxes = {chkInvByEmail, chkRemByEmail};
  for (TDBCheckBox *c : EmailBoxes)
    c->OnClick = [this](TObject *s) { AfterEmailBoxClick(s); };
  const TQVSession *session = Session();
  const bool invoices = !session || session->HasActivity(4017), reminders = !session || session->HasActivity(4009);
  chkInvByEmail->SetVisible(invoices);
  chkRemByEmail->SetVisible(reminders);
  Find<TControl>("pnlEmailSelection")->SetVisible(invoices || reminders);
  for (const char *name : {"lblInvCCEmail", "CmbInvCCEmail", "btnInvCCEmail", "btnClearCC"})
    Find<TControl>(name)->SetVisible(invoices);
}

void TFrmfactuurgegevens::EmailBoxChanged(TDBCheckBox *box) {
  // Ticking a box needs an address; clearing it keeps the one stored.
  if (box->Checked())
    ChooseEmail(false, false);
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
  const bool mail = Session() && Session()->HasActivity(5110);
  cxDBChBInvByEmail->SetVisible(mail);
  Find<TControl>("pnlEmailSelection")->SetVisible(mail);
  if (mail)
    cxDBChBInvByEmail->SetCaption(TranslateText("Ontvang bestelling per email"));
  SetEmailColumns("CF_COMM_ID", "CF_CC_COMM_ID",
                  "Voor deze crediteur is nog geen email adres aanwezig. U kunt deze toevoegen in de module Relatie als "
                  "Communicatie item.");
  EmailBoxes = {cxDBChBInvByEmail};
  cxDBChBInvByEmail->OnClick = [this](TObject *s) { AfterEmailBoxClick(s); };
}

void TFrmAdvancedCrediteur::EmailBoxChanged(TDBCheckBox *) {
  if (cxDBChBInvByEmail->Checked()) {
    ChooseEmail(false, false);
    return;
  }
  // A creditor that no longer receives orders by e-mail has no address for them.
  TDataSet *row = QryFactuurgegevens;
  if (!row->Active() || row->IsEmpty())
    return;
  if (!row->IsEditing())
    row->Edit();
  row->FieldByName("CF_COMM_ID")->SetAsInteger(0);
  row->Post();
  ShowEmails();
}

void TFrmAdvancedCrediteur::chkGebruikBetaalAdvieslijstClick(TObject *) {
  edtDagenBetAdvLijst->SetEnabled(chkGebruikBetaalAdvieslijst->Checked());
}
