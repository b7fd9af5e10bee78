#include "ui/orgunits/frmwizOrganizationUnit10.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "platform/vcl/Dialogs.h"
#include "ui/un_Translate.h"
#include "ui/vizSelection.h"
#include "ui/vizWizard.h"

TL_IMPLEMENT_FORM(TfrmwizOrganizationUnit10, TfrmVRNOWizardForm)
TL_FORM_RESOURCE(TfrmwizOrganizationUnit10, frmwizOrganizationUnit10)

TL_PUBLISHED(TfrmwizOrganizationUnit10) {
  P.Method<TNotifyEvent>("btnTypeClick", &TfrmwizOrganizationUnit10::btnTypeClick);
  P.Method<TNotifyEvent>("btnBehoortTotClick", &TfrmwizOrganizationUnit10::btnBehoortTotClick);
  P.Method<TNotifyEvent>("chkFacturenClick", &TfrmwizOrganizationUnit10::chkFacturenClick);
  P.Method<TNotifyEvent>("chkCreditClick", &TfrmwizOrganizationUnit10::chkCreditClick);
  P.Method<TNotifyEvent>("chkWerkbonClick", &TfrmwizOrganizationUnit10::chkWerkbonClick);
  P.Method<TNotifyEvent>("chkPrintnummerClick", &TfrmwizOrganizationUnit10::chkPrintnummerClick);
  P.Method<TNotifyEvent>("edtInvoiceNumberChange", &TfrmwizOrganizationUnit10::edtInvoiceNumberChange);
}

namespace {

bool IsWholeNumber64(const std::string &t) {
  if (t.empty())
    return true;
  errno = 0;
  char *end = nullptr;
  std::strtoll(t.c_str(), &end, 10);
  return errno == 0 && *end == '\0' && t.find_first_of(" +\t") == std::string::npos;
}

long long ToInt64(const std::string &t) { return std::strtoll(Trim(t).c_str(), nullptr, 10); }

void Inform(const std::string &text) {
  ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(), text, 2, 0, awNone);
}

// A selection on a fixed statement with a key column and shown columns; the chosen key, or 0.
int Choose(const std::string &title, const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params,
           const std::vector<std::pair<std::string, std::string>> &columns, int current) {
  TvizSelection sel(nullptr);
  sel.Title = title;
  sel.Query()->SetDatabaseName(DefaultDatabaseName);
  sel.Query()->SQL()->SetText(sql);
  for (const auto &[name, value] : params)
    sel.Query()->ParamByName(name)->SetValue(value);
  sel.ShowRecordsOnEmptyFilter = true;
  for (size_t i = 0; i < columns.size(); ++i) {
    auto *c = sel.Columns()->AddColumn();
    c->ColumnName = columns[i].first;
    c->Caption = TranslateText(columns[i].second);
    c->SelectionColumn = true;
    if (i == 0)
      c->SetKeyField(true);
  }
  if (current != 0)
    sel.SetValue(columns[0].first, std::to_string(current));
  // A user who asks for the list sees it, also when it holds one row.
  if (sel.Execute(true) != mrOk)
    return 0;
  return StrToIntDef(sel.GetValue(columns[0].first), 0);
}

} // namespace

void TfrmwizOrganizationUnit10::BindComponents() {
  TfrmVRNOWizardForm::BindComponents();
  for (auto [m, n] : std::initializer_list<std::pair<TEdit **, const char *>>{
           {&edtType, "edtType"},
           {&edtNummer, "edtNummer"},
           {&edtNaam, "edtNaam"},
           {&edtBehoortTot, "edtBehoortTot"},
           {&edtRelatielink, "edtRelatielink"},
           {&edtFactuurnummer, "edtFactuurnummer"},
           {&edtCreditfactuurnummer, "edtCreditfactuurnummer"},
           {&edtWerkbonStart, "edtWerkbonStart"},
           {&edtWerkbonStartVolgend, "edtWerkbonStartVolgend"},
           {&edtPrintStart, "edtPrintStart"},
           {&edtPrintStartVolgend, "edtPrintStartVolgend"}})
    Bind(*m, n);
  Bind(lblFactuurnummer, "lblFactuurnummer");
  Bind(lblCreditfactuurnummer, "lblCreditfactuurnummer");
  Bind(lblWerkbonStart, "lblWerkbonStart");
  Bind(lblWerkbonStartVolgend, "lblWerkbonStartVolgend");
  Bind(btnType, "btnType");
  Bind(btnBehoortTot, "btnBehoortTot");
  Bind(chkFacturen, "chkFacturen");
  Bind(chkCredit, "chkCredit");
  Bind(chkWerkbon, "chkWerkbon");
  Bind(chkPrintnummer, "chkPrintnummer");
  Bind(gbWerkbonnummers, "gbWerkbonnummers");
  Bind(pnlPrintnummer, "pnlPrintnummer");
  OnLoadInformation = [this](TfrmWizardForm *f) { frmWizardFormLoadInformation(f); };
  OnSaveInformation = [this](TfrmWizardForm *f) { frmWizardFormSaveInformation(f); };
  OnCheckNext = [this](TfrmWizardForm *f, bool &allow) { frmWizardFormCheckNext(f, allow); };
}

Tdm_wizOrganizationUnits *TfrmwizOrganizationUnit10::Data() const {
  TvizWizard *w = Wizard();
  return w ? dynamic_cast<Tdm_wizOrganizationUnits *>(w->Owner()) : nullptr;
}

void TfrmwizOrganizationUnit10::frmWizardFormLoadInformation(TfrmWizardForm *) {
  Tdm_wizOrganizationUnits *d = Data();
  if (!d)
    return;
  FChanging = true;
  edtType->SetText(d->ElementName());
  edtNummer->SetText(d->Number != 0 ? std::to_string(d->Number) : "");
  edtNaam->SetText(d->Name);
  edtBehoortTot->SetText(d->ParentName());
  edtRelatielink->SetText(d->RelationId != 0 ? std::to_string(d->RelationNumber) : "");
  chkFacturen->SetChecked(d->GenInvoices);
  edtFactuurnummer->SetText(d->InvoiceStart);
  chkCredit->SetChecked(d->UseCreditNumbers);
  edtCreditfactuurnummer->SetText(d->CreditStart == "-1" ? "0" : d->CreditStart);
  edtCreditfactuurnummer->SetEnabled(d->OrgUnitId == 0 || !d->CreditCounterInUse());
  chkWerkbon->SetChecked(d->GenWorkOrders);
  edtWerkbonStart->SetText(std::to_string(d->WorkOrderStart));
  edtWerkbonStartVolgend->SetText(std::to_string(d->WorkOrderStartNextYear));
  chkPrintnummer->SetChecked(d->GenPrintNumbers);
  edtPrintStart->SetText(std::to_string(d->PrintStart));
  edtPrintStartVolgend->SetText(std::to_string(d->PrintStartNextYear));
  FChanging = false;
  chkFacturenClick(nullptr);
  chkCreditClick(nullptr);
  chkWerkbonClick(nullptr);
  chkPrintnummerClick(nullptr);
}

void TfrmwizOrganizationUnit10::frmWizardFormSaveInformation(TfrmWizardForm *) {
  Tdm_wizOrganizationUnits *d = Data();
  if (!d)
    return;
  d->Name = edtNaam->Text();
  d->GenInvoices = chkFacturen->Checked();
  if (d->GenInvoices)
    d->InvoiceStart = Trim(edtFactuurnummer->Text());
  d->UseCreditNumbers = chkCredit->Checked();
  d->CreditStart = d->UseCreditNumbers ? Trim(edtCreditfactuurnummer->Text()) : "-1";
  d->GenWorkOrders = chkWerkbon->Checked();
  d->GenPrintNumbers = chkPrintnummer->Checked();
  d->WorkOrderStart = ToInt64(edtWerkbonStart->Text());
  d->WorkOrderStartNextYear = ToInt64(edtWerkbonStartVolgend->Text());
  d->PrintStart = ToInt64(edtPrintStart->Text());
  d->PrintStartNextYear = ToInt64(edtPrintStartVolgend->Text());
}

void TfrmwizOrganizationUnit10::frmWizardFormCheckNext(TfrmWizardForm *, bool &Allow) {
  const std::string refusal = Tdm_wizOrganizationUnits::CheckInvoiceNumbers(
      chkFacturen->Checked(), chkCredit->Checked(), edtFactuurnummer->Text(), edtCreditfactuurnummer->Text());
  if (!refusal.empty()) {
    ShowMessage(refusal);
    Allow = false;
  }
}

void TfrmwizOrganizationUnit10::chkFacturenClick(TObject *) {
  edtFactuurnummer->SetVisible(chkFacturen->Checked());
  lblFactuurnummer->SetVisible(chkFacturen->Checked());
}

void TfrmwizOrganizationUnit10::chkCreditClick(TObject *) {
  edtCreditfactuurnummer->SetVisible(chkCredit->Checked());
  lblCreditfactuurnummer->SetVisible(chkCredit->Checked());
}

void TfrmwizOrganizationUnit10::chkWerkbonClick(TObject *) {
  for (TControl *c : std::initializer_list<TControl *>{edtWerkbonStart, edtWerkbonStartVolgend, lblWerkbonStart,
                                                       lblWerkbonStartVolgend})
    c->SetVisible(chkWerkbon->Checked());
}

void TfrmwizOrganizationUnit10::chkPrintnummerClick(TObject *) { pnlPrintnummer->SetVisible(chkPrintnummer->Checked()); }

void TfrmwizOrganizationUnit10::edtInvoiceNumberChange(TObject *Sender) {
  auto *edit = dynamic_cast<TEdit *>(Sender);
  if (!edit || FChanging)
    return;
  std::string t = edit->Text();
  const std::string before = t;
  int caret = edit->SelStart();
  if (t.size() > 11)
    t = t.substr(0, 11);
  if (!IsWholeNumber64(t))
    t.pop_back();
  if (t != before) {
    FChanging = true;
    edit->SetText(t);
    edit->SetSelStart(std::min<int>(caret, static_cast<int>(t.size())));
    FChanging = false;
  }
  edit->SetSelLength(0);
}

void TfrmwizOrganizationUnit10::btnTypeClick(TObject *) {
  Tdm_wizOrganizationUnits *d = Data();
  int chosen = Choose(TranslateText("Type"), "select OE_ID, OE_NAME from TBL_ORGUNIT_ELEMENT order by OE_ID", {},
                      {{"OE_ID", "Nummer"}, {"OE_NAME", "Naam"}}, d->ElementId);
  if (chosen == 0)
    return;
  d->ElementId = chosen;
  edtType->SetText(d->ElementName());
}

void TfrmwizOrganizationUnit10::btnBehoortTotClick(TObject *) {
  Tdm_wizOrganizationUnits *d = Data();
  int chosen = Choose(TranslateText("Behoort tot"),
                      "select u.OU_ID, u.OU_EXTID, u.OU_NAME, e.OE_NAME from TBL_ORGUNIT_UNITS u left join "
                      "TBL_ORGUNIT_ELEMENT e on (e.OE_ID = u.OU_OE_ID) where coalesce(u.OU_OE_ID, 0) <> :OE order by "
                      "e.OE_NAME, u.OU_EXTID",
                      {{"OE", d->ElementId}},
                      {{"OU_ID", "Id"}, {"OU_EXTID", "Nummer"}, {"OU_NAME", "Omschrijving"}, {"OE_NAME", "elementgroep"}},
                      d->ParentId);
  if (chosen == 0)
    return;
  // The tree walks assume a forest: a unit never comes to hang below itself.
  if (d->OrgUnitId != 0) {
    std::vector<int> up = OrgUnits::Ancestors(chosen);
    if (chosen == d->OrgUnitId || std::find(up.begin(), up.end(), d->OrgUnitId) != up.end()) {
      Inform(TranslateUserMessage(
          "Deze bovenliggende eenheid is niet toegestaan: de eenheid zou onder zichzelf komen te hangen."));
      return;
    }
  }
  d->ParentId = chosen;
  edtBehoortTot->SetText(d->ParentName());
}

bool RunOrgUnitWizard(Tdm_wizOrganizationUnits *dm, bool existing) {
  auto owned = std::make_unique<TvizWizard>(dm);
  TvizWizard *wiz = owned.get();
  wiz->SetName(existing ? "wizedtOrgUnit" : "wizOrgUnit");
  wiz->Title = TranslateText("Toevoegen Organisatie eenheid");
  wiz->ConfirmCancel = true;
  wiz->ConfirmCancelText = TranslateUserMessage("Weet u zeker dat u wilt annuleren?");
  TvizWizardItem *item = wiz->Items()->AddItem();
  item->SetName(TranslateText("Organisatie eenheid"));
  item->SetForm("TfrmwizOrganizationUnit10");
  if (existing)
    dm->LoadOrgUnit();
  else
    dm->ClearForNewUnit();
  bool stored = false;
  wiz->BeforeFinish = [&](TvizWizard *w, bool, bool &allow) {
    // The page's fields are stored before the wizard closes, so that a refused unit keeps the
    // wizard open with what the user typed.
    if (TfrmWizardForm *page = w->CurrentPage(); page && page->OnSaveInformation)
      page->OnSaveInformation(page);
    try {
      if (existing)
        dm->UpdateOrgUnit();
      else
        dm->InsertOrgUnit();
      stored = true;
    } catch (const EOrgUnitError &e) {
      Inform(e.what());
      allow = false;
    }
  };
  wiz->Execute();

  return stored;
}
