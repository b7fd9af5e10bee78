#include "relations/Frm_Banknummers.h"

#include "core/session/Dm_Instellingen.h"
#include "db/AlgDb.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "relations/DM_Relations.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_FORM(TFrmBanknummerWijzigen, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TFrmBanknummerWijzigen, Frm_BanknummerWijzigen)
TL_IMPLEMENT_FORM(TFrmBanknummers, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmBanknummers, Frm_Banknummers)

TL_PUBLISHED(TFrmBanknummers) {
  P.Method<TNotifyEvent>("mnuNieuwClick", &TFrmBanknummers::mnuNieuwClick);
  P.Method<TNotifyEvent>("mnuEditClick", &TFrmBanknummers::mnuEditClick);
  P.Method<TNotifyEvent>("mnuVerwijderenClick", &TFrmBanknummers::mnuVerwijderenClick);
}

namespace {
std::string Setting(const char *key, const char *fallback, int module) {
  try {
    return GetSetting(key, fallback, module, 0);
  } catch (const std::exception &) {
    return fallback;
  }
}
std::string WithoutDots(const std::string &s) { return StringReplace(s, ".", "", rfReplaceAll); }
} // namespace

// ---------------------------------------------------------------- the dialog

void TFrmBanknummerWijzigen::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(cmbTypeRekening, "cmbTypeRekening");
  Bind(cmbBank, "cmbBank");
  for (auto [m, n] : {std::pair{&edtRekeningNummer1, "edtRekeningNummer1"}, {&edtRekeningNummer2, "edtRekeningNummer2"},
                      {&edtRekeningNummer, "edtRekeningNummer"}, {&edtRekeningNummer3, "edtRekeningNummer3"},
                      {&edtOmschrijving, "edtOmschrijving"}, {&edtOmschrijvingtenaamStelling, "edtOmschrijvingtenaamStelling"},
                      {&edtPlaatsBegunstigde, "edtPlaatsBegunstigde"}, {&edtDomiciliation, "edtDomiciliation"},
                      {&edtIBAN, "edtIBAN"}, {&edtBic, "edtBic"}})
    Bind(*m, n);
  Bind(edtVervalDatum, "edtVervalDatum");
  Bind(chkStandaard, "chkStandaard");
}

void TFrmBanknummerWijzigen::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  SetHeader(TranslateText("Bankgegevens"), TranslateText("De gegevens van de bankrekening."));
  btnOk->SetModalResult(mrNone);
  btnOk->OnClick = [this](TObject *s) { btnOkClick(s); };
  edtRekeningNummer->OnExit = [this](TObject *s) { edtRekeningNummerExit(s); };
  edtIBAN->SetCharCase(ecUpperCase);
  edtBic->SetCharCase(ecUpperCase);
}

void TFrmBanknummerWijzigen::Load(TDMBanknummers *module, int relationKind, bool inserting) {
  Module = module;
  RelationKind = relationKind;
  Country = TDMRelations::CountryCode();
  Sepa = Setting("PaymentFileExportSEPA", "F", 7) == "T";
  DebtorIbanCheck = Setting("DEBITEUR_IBAN_CHECK", "F", 1) == "T";
  KindValues.clear();
  BankValues.clear();
  cmbTypeRekening->Items()->Clear();
  cmbBank->Items()->Clear();
  auto q = NewQuery();
  q->SQL()->SetText("select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'BN' order by DS_VALUE");
  q->Open();
  for (; !q->Eof(); q->Next()) {
    KindValues.push_back(q->Fields()[0]->AsInteger());
    cmbTypeRekening->Items()->Add(TranslateText(q->Fields()[1]->AsString()));
  }
  q->Close();
  q->SQL()->SetText("select BK_KODE_BANK, BK_BANKNAAM from TBL_ALGEMEEN_KODE_BANK order by BK_KODE_BANK");
  q->Open();
  for (; !q->Eof(); q->Next()) {
    BankValues.push_back(q->Fields()[0]->AsInteger());
    cmbBank->Items()->Add(TranslateText(q->Fields()[1]->AsString()));
  }
  const bool fr = Country == "FR";
  for (TControl *c : std::initializer_list<TControl *>{edtRekeningNummer1, edtRekeningNummer2, edtRekeningNummer3})
    c->SetVisible(fr && !Sepa);
  edtDomiciliation->SetVisible(fr);
  Find<TLabel>("lblDomiciliation")->SetVisible(fr);
  if (fr) {
    edtRekeningNummer->SetLeft(edtRekeningNummer2->Left() + edtRekeningNummer2->Width() + 6);
    edtRekeningNummer->SetWidth(110);
    edtRekeningNummer3->SetLeft(edtRekeningNummer->Left() + edtRekeningNummer->Width() + 6);
  }
  if (Country == "BE")
    edtRekeningNummer->SetMaxLength(14);
  TDataSet *b = module->QryBanknummers;
  if (inserting) {
    cmbTypeRekening->SetItemIndex(0);
    StoredDefault = false;
    return;
  }
  auto indexOf = [](const std::vector<int> &v, int x) {
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i] == x)
        return static_cast<int>(i);
    return -1;
  };
  cmbTypeRekening->SetItemIndex(indexOf(KindValues, b->FieldByName("BN_KIND_ID")->AsInteger()));
  cmbBank->SetItemIndex(indexOf(BankValues, b->FieldByName("BN_BANK_ID")->AsInteger()));
  edtRekeningNummer->SetText(b->FieldByName("BN_NUMBER")->AsString());
  edtRekeningNummer1->SetText(b->FieldByName("BN_CODE1")->AsString());
  edtRekeningNummer2->SetText(b->FieldByName("BN_CODE2")->AsString());
  edtRekeningNummer3->SetText(b->FieldByName("BN_CODE3")->AsString());
  if (!b->FieldByName("BN_EXPIRE_DATE")->IsNull())
    edtVervalDatum->SetDate(b->FieldByName("BN_EXPIRE_DATE")->AsDateTime());
  edtOmschrijving->SetText(b->FieldByName("BN_DESCRIPTION")->AsString());
  edtOmschrijvingtenaamStelling->SetText(b->FieldByName("BN_TENAAMSTELLINGOMSCHR")->AsString());
  edtPlaatsBegunstigde->SetText(b->FieldByName("BN_PLAATSBEGUNSTIGDE")->AsString());
  edtDomiciliation->SetText(b->FieldByName("BN_PLAATSBEGUNSTIGDE")->AsString());
  edtIBAN->SetText(Trim(b->FieldByName("BN_IBAN")->AsString()));
  edtBic->SetText(Trim(b->FieldByName("BN_BIC")->AsString()));
  StoredDefault = b->FieldByName("BN_STANDAARD")->AsString() == "T";
  chkStandaard->SetChecked(StoredDefault);
}

tl::relations::TAccountInput TFrmBanknummerWijzigen::Input() const {
  tl::relations::TAccountInput in;
  in.Country = Country;
  in.RelationKind = RelationKind;
  in.Sepa = Sepa;
  in.DebtorIbanCheck = DebtorIbanCheck;
  in.KindChosen = cmbTypeRekening->ItemIndex() >= 0;
  in.KindVisible = cmbTypeRekening->Visible();
  const int bank = cmbBank->ItemIndex();
  in.BankCode = bank >= 0 && bank < static_cast<int>(BankValues.size()) ? BankValues[bank] : 0;
  in.BankVisible = cmbBank->Visible();
  in.Number = WithoutDots(edtRekeningNummer->Text());
  in.BankCodeField = Trim(edtRekeningNummer1->Text());
  in.BranchCode = Trim(edtRekeningNummer2->Text());
  in.Key = Trim(edtRekeningNummer3->Text());
  in.NumberVisible = edtRekeningNummer->Visible();
  in.FrenchPartsVisible = edtRekeningNummer1->Visible();
  in.Iban = StringReplace(Trim(edtIBAN->Text()), " ", "", rfReplaceAll);
  in.Bic = StringReplace(Trim(edtBic->Text()), " ", "", rfReplaceAll);
  in.StoredDefault = StoredDefault;
  in.DefaultVisible = chkStandaard->Visible();
  in.DefaultChecked = chkStandaard->Checked();
  return in;
}

void TFrmBanknummerWijzigen::btnOkClick(TObject *) {
  const auto verdict = tl::relations::CheckAccountForSave(Input());
  if (!verdict.Ok) {
    // The French texts of the RIB and IBAN checks are shown as they stand.
    const bool french = verdict.Message.rfind("Le", 0) == 0 || verdict.Message.rfind("La", 0) == 0;
    MessageDlgTitled(Application->Title(), french ? verdict.Message : TranslateText(verdict.Message), mtInformation,
                     mbOK, mbOK);
    if (auto *c = Find<TWinControl>(verdict.Field); c && c->CanFocus())
      c->SetFocus();
    if (verdict.Field == "chkStandaard")
      chkStandaard->SetChecked(true);
    return;
  }
  if (!verdict.Warning.empty())
    MessageDlgTitled(Application->Title(), verdict.Warning, mtWarning, mbOK, mbOK);
  SetModalResult(mrOk);
}

void TFrmBanknummerWijzigen::edtRekeningNummerExit(TObject *) {
  if (Country == "BE" && chkStandaard->Visible() && !CheckMod97Number(12, edtRekeningNummer->Text(), 0)) {
    MessageDlgTitled(Application->Title(),
                     TranslateText("Dit is geen juist bankrekening nummer. Wanneer u een ander bankreknr wilt invoeren ."),
                     mtWarning, mbOK, mbOK);
    if (chkStandaard->CanFocus())
      chkStandaard->SetFocus();
  }
}

// ---------------------------------------------------------------- the list

void TFrmBanknummers::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(dxDBBank, "dxDBBank");
  Bind(mnuNieuw, "mnuNieuw");
  Bind(mnuEdit, "mnuEdit");
  Bind(mnuVerwijderen, "mnuVerwijderen");
}

void TFrmBanknummers::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  DMBanknummers = TDMQuorvanel::Create<TDMBanknummers>(this);
  FSepa = Setting("PaymentFileExportSEPA", "F", 7) == "T";
  const bool fr = DMBanknummers->French();
  dxDBBank->SetDataSource(DMBanknummers->DSBanknummers);
  dxDBBank->SetKeyField("BN_ID");
  struct Column {
    const char *Field, *Caption;
    bool Visible;
  } columns[] = {{"BN_KIND_ID", "Type rekening", true},
                 {"BN_CODE1", "Bankcode", fr && !FSepa},
                 {"BN_CODE2", "Filiaal", fr && !FSepa},
                 {"BN_NUMBER", "Banknummer", !(fr && FSepa)},
                 {"BN_CODE3", "Controle", fr && !FSepa},
                 {"BN_BANK_ID", "Bank", true},
                 {"BN_DESCRIPTION", "Afwijkende tenaamstelling", true},
                 {"BN_TENAAMSTELLINGOMSCHR", "Omschrijving bij tenaamstelling", !fr},
                 {"BN_PLAATSBEGUNSTIGDE", "Plaats begunstigde", !fr},
                 {"BN_STANDAARD", "Standaard", true},
                 {"BN_IBAN", "IBAN", true},
                 {"BN_BIC", "BIC", true}};
  for (const Column &c : columns) {
    TcxGridColumn *column = dxDBBank->CreateColumn();
    column->SetFieldName(c.Field);
    column->SetCaption(TranslateText(c.Caption));
    column->SetVisible(c.Visible);
    column->SetEditing(false);
  }
  dxDBBank->ColumnByFieldName("BN_KIND_ID")->OnGetDisplayText = [this](TcxGridColumn *, int, std::string &t) {
    if (!t.empty())
      t = TranslateText(SelectSingleValue("select DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'BN' and DS_VALUE = :V",
                                          {{"V", t}})
                            .AsString());
  };
  dxDBBank->ColumnByFieldName("BN_BANK_ID")->OnGetDisplayText = [](TcxGridColumn *, int, std::string &t) {
    if (!t.empty())
      t = TranslateText(SelectSingleValue("select BK_BANKNAAM from TBL_ALGEMEEN_KODE_BANK where BK_KODE_BANK = :V",
                                          {{"V", std::atoi(t.c_str())}})
                            .AsString());
  };
  dxDBBank->ColumnByFieldName("BN_STANDAARD")->OnGetDisplayText = [](TcxGridColumn *, int, std::string &t) {
    t = t == "T" ? "✓" : "";
  };
  dxDBBank->View()->SetEditing(false);
  dxDBBank->View()->SetGroupByBox(false);
  dxDBBank->OnDblClick = [this](TObject *) { Editrecord(); };
}

void TFrmBanknummers::ShowRelation(int relationId, int relationKind) {
  RelationKind = relationKind;
  DMBanknummers->ShowRelationAccounts(relationId);
}

void TFrmBanknummers::RunDialog(bool inserting) {
  TDataSet *q = DMBanknummers->QryBanknummers;
  if (!q->Active() || DMBanknummers->RelationId <= 0)
    return;
  auto *dlg = TForm::Create<TFrmBanknummerWijzigen>(this);
  dlg->Load(DMBanknummers, RelationKind, inserting);
  if (dlg->ShowModal() == mrOk) {
    const auto in = dlg->Input();
    const bool first = q->IsEmpty();
    try {
      tl::db::TTransactionScope tx;
      if (inserting) {
        q->Append();
        q->FieldByName("BN_ID")->SetAsInteger(NextMaxId(DefaultDatabaseName, "tbl_banknummers", "bn_id"));
        q->FieldByName("BN_REL_ID")->SetAsInteger(DMBanknummers->RelationId);
      } else {
        q->Edit();
      }
      const int kind = dlg->cmbTypeRekening->ItemIndex();
      q->FieldByName("BN_KIND_ID")->SetAsInteger(kind >= 0 ? dlg->KindValues[kind] : 1);
      q->FieldByName("BN_BANK_ID")->SetAsInteger(in.BankCode);
      dlg->edtRekeningNummer->SetText(in.Number);
      q->FieldByName("BN_NUMBER")->SetAsString(in.Number);
      if (dlg->edtVervalDatum->Empty())
        q->FieldByName("BN_EXPIRE_DATE")->Clear();
      else
        q->FieldByName("BN_EXPIRE_DATE")->SetValue(Variant::FromDate(dlg->edtVervalDatum->Date()));
      q->FieldByName("BN_DESCRIPTION")->SetAsString(dlg->edtOmschrijving->Text());
      q->FieldByName("BN_TENAAMSTELLINGOMSCHR")->SetAsString(dlg->edtOmschrijvingtenaamStelling->Text());
      q->FieldByName("BN_PLAATSBEGUNSTIGDE")
          ->SetAsString(DMBanknummers->French() ? dlg->edtDomiciliation->Text() : dlg->edtPlaatsBegunstigde->Text());
      if (DMBanknummers->French()) {
        q->FieldByName("BN_CODE1")->SetAsString(in.BankCodeField);
        q->FieldByName("BN_CODE2")->SetAsString(in.BranchCode);
        q->FieldByName("BN_CODE3")->SetAsString(in.Key);
      }
      // Outside France the IBAN and BIC are kept as well once checked: payment files need them.
      q->FieldByName("BN_IBAN")->SetAsString(in.Iban);
      q->FieldByName("BN_BIC")->SetAsString(in.Bic);
      const bool makeDefault = dlg->chkStandaard->Checked() || first;
      q->FieldByName("BN_STANDAARD")->SetAsString(makeDefault ? "T" : "F");
      const int id = q->FieldByName("BN_ID")->AsInteger();
      q->Post();
      if (dlg->chkStandaard->Checked())
        DMBanknummers->MakeDefault(id, DMBanknummers->RelationId);
      DMBanknummers->FillPaymentBankNumbers(in.Number, DMBanknummers->RelationId);
      tx.Commit();
    } catch (const Exception &e) {
      if (q->IsEditing())
        q->Cancel();
      MessageDlgTitled(Application->Title(), TranslateText(e.what()), mtWarning, mbOK, mbOK);
    }
  }
  dlg->Free();
  DMBanknummers->ShowRelationAccounts(DMBanknummers->RelationId);
}

void TFrmBanknummers::Insertrecord() { RunDialog(true); }

void TFrmBanknummers::Editrecord() {
  if (DMBanknummers->QryBanknummers->Active() && !DMBanknummers->QryBanknummers->IsEmpty())
    RunDialog(false);
}

void TFrmBanknummers::Deleterecord() {
  TDataSet *q = DMBanknummers->QryBanknummers;
  if (!q->Active() || q->IsEmpty())
    return;
  if (q->RecordCount() == 1) {
    MessageDlgTitled(Application->Title(),
                     TranslateText("Het is niet mogelijk om deze bankrekening te verwijderen. Iedere werknemer heeft in "
                                   "ieder geval 1 bankrekening nodig."),
                     mtInformation, mbOK, mbOK);
    return;
  }
  if (q->FieldByName("BN_STANDAARD")->AsString() == "T") {
    MessageDlgTitled(Application->Title(),
                     TranslateText("Voor u deze standaard bankrekening kunt verwijderen, moet u eerst een andere standaard "
                                   "maken."),
                     mtInformation, mbOK, mbOK);
    return;
  }
  if (MessageDlgTitled(Application->Title(), TranslateText("Weet u zeker dat u deze bankrekening gegevens wilt verwijderen?"),
                       mtConfirmation, mbYesNo, mbNo) == mrYes) {
    try {
      q->Delete();
    } catch (const Exception &e) {
      MessageDlgTitled(Application->Title(), TranslateText(e.what()), mtWarning, mbOK, mbOK);
    }
    DMBanknummers->ShowRelationAccounts(DMBanknummers->RelationId);
  }
}
