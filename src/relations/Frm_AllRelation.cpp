#include "relations/Frm_AllRelation.h"

#include "crm/Frm_Aantekeningen.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "relations/DM_Relations.h"
#include "relations/DM_Filter.h"
#include "relations/Dm_WizRelation.h"
#include "relations/Frm_Filter.h"
#include "relations/Frm_RelatieZoeken.h"
#include "relations/Frm_RelatieAfhankelijkheid.h"
#include "relations/Frm_OneRelatie.h"
#include "relations/Frm_WizRelatie.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_CLASS(TFrmRelation, TFrmQuorvanel)
TL_IMPLEMENT_FORM(TFrmAllRelation, TFrmRelation)
TL_FORM_RESOURCE(TFrmAllRelation, Frm_AllRelation)

TL_PUBLISHED(TFrmAllRelation) {
  P.Method<TNotifyEvent>("ActNieuwExecute", &TFrmAllRelation::ActNieuwExecute);
  P.Method<TNotifyEvent>("ActWijzigenExecute", &TFrmAllRelation::ActWijzigenExecute);
  P.Method<TNotifyEvent>("actVerwijderenExecute", &TFrmAllRelation::actVerwijderenExecute);
  P.Method<TNotifyEvent>("actProjectAanmakenExecute", &TFrmAllRelation::actProjectAanmakenExecute);
  P.Method<TNotifyEvent>("actProspect2DebiteurExecute", &TFrmAllRelation::actProspect2DebiteurExecute);
  P.Method<TNotifyEvent>("actFilterRelatiesoortExecute", &TFrmAllRelation::actFilterRelatiesoortExecute);
  P.Method<TNotifyEvent>("actZoekenExecute", &TFrmAllRelation::actZoekenExecute);
  P.Method<TNotifyEvent>("actAfhankelijkheidExecute", &TFrmAllRelation::actAfhankelijkheidExecute);
  P.Method<TNotifyEvent>("actContractenExecute", &TFrmAllRelation::actContractenExecute);
}

// ---------------------------------------------------------------- the hub

void TFrmRelation::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(dxDBGRelaties, "dxDBGRelaties");
  Bind(cmbSearchFilterType, "cmbSearchFilterType");
  Bind(edtSearch, "edtSearch");
  Bind(ActNieuw, "ActNieuw");
  Bind(ActWijzigen, "ActWijzigen");
  Bind(actVerwijderen, "actVerwijderen");
}

void TFrmRelation::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  if (DataModuleClassName.empty())
    DataModuleClassName = "TDMRelations";
  RelationsModule = TDMQuorvanel::Create<TDMRelations>(this);
  dxDBGRelaties->SetDataSource(RelationsModule->DSRelaties);
  dxDBGRelaties->SetKeyField("REL_ID");
  struct Column {
    const char *Field, *Caption;
    bool Visible;
    int Width;
  } columns[] = {{"CN_SEARCHNAME", "Zoeknaam", true, 110},   {"CN_MORE_ID", "Nummer", true, 70},
                 {"REL_ID", "Relatie ID", false, 70},      {"REL_KIND_ID", "Relatietype", true, 100},
                 {"CN_LASTNAME", "Naam", true, 220},       {"CN_FIRSTNAME", "Extra naam", false, 120},
                 {"AW_STREET", "Straat", true, 160},       {"AW_HOUSENUMBER", "Huisnummer", true, 70},
                 {"AW_HOUSE_NUMBER_SUFFIX", "Toevoeging", true, 60}, {"AW_ZIPCODE", "Postcode", true, 70},
                 {"AW_CITY", "Plaats", true, 120},         {"DS_DESCRIPTION", "Land", false, 90},
                 {"COMM_NUMBER", "Telefoon", true, 110},   {"EMAIL", "E-mail", true, 170},
                 {"DescProjectDebiteur", "Debiteur", false, 160}, {"BTW_NUMMER", "BTW nummer", false, 110}};
  for (const Column &c : columns) {
    TcxGridColumn *column = dxDBGRelaties->CreateColumn();
    column->SetFieldName(c.Field);
    column->SetCaption(TranslateText(c.Caption));
    column->SetVisible(c.Visible);
    column->SetWidth(c.Width);
    column->SetEditing(false);
  }
  dxDBGRelaties->ColumnByFieldName("REL_KIND_ID")->OnGetDisplayText = [this](TcxGridColumn *, int, std::string &t) {
    if (!t.empty())
      t = TranslateText(RelationsModule->GetDescription("RS", std::atoi(t.c_str())));
  };
  dxDBGRelaties->View()->SetEditing(false);
  dxDBGRelaties->View()->SetGroupByBox(false);
  dxDBGRelaties->View()->SetHeaderColor(0xDACFC2);
  dxDBGRelaties->View()->SetContentColor(0xF9F9F9);
  dxDBGRelaties->OnDblClick = [this](TObject *) { Editrecord(); };
  cmbSearchFilterType->Items()->Clear();
  for (const char *item : {"Naam", "Zoeknaam", "Nummer"})
    cmbSearchFilterType->Items()->Add(TranslateText(item));
  cmbSearchFilterType->SetItemIndex(0);
  cmbSearchFilterType->OnChange = [this](TObject *s) { edtSearchChange(s); };
  edtSearch->OnChange = [this](TObject *s) { edtSearchChange(s); };
}

void TFrmRelation::FormClose(TObject *Sender, TCloseAction &Action) {
  TFrmQuorvanel::FormClose(Sender, Action);
  Action = caFree;
}

void TFrmRelation::SetRelationKindFilter(const std::string &Value) {
  RelationsModule->SetExtraWhere(Value);
  RelationsModule->RefreshAll();
}

void TFrmRelation::edtSearchChange(TObject *) {
  // The typed text travels as a parameter of the list's statement.
  RelationsModule->SetSearch(std::max(0, cmbSearchFilterType->ItemIndex()), edtSearch->Text());
  RelationsModule->ReloadList();
  RelationsModule->RelationChanged();
}

std::string TFrmRelation::SelectedIds() {
  TDataSet *q = RelationsModule->QryNewRelation;
  return q->Active() && !q->IsEmpty() ? q->FieldByName("REL_ID")->AsString() : std::string();
}

void TFrmRelation::Insertrecord() { RelationsModule->NewRelation(); }
void TFrmRelation::Editrecord() { RelationsModule->EditRelation(); }

void TFrmRelation::Deleterecord() {
  const std::string ids = SelectedIds();
  if (ids.empty())
    return;
  if (MessageDlgTitled(TranslateText("Relaties"), TranslateText("Weet u zeker dat u deze relatie wilt verwijderen?"),
                       mtConfirmation, mbYesNo, mbNo) != mrYes)
    return;
  try {
    RelationsModule->DeleteRelations(ids);
  } catch (const Exception &e) {
    MessageDlgTitled(TranslateText("Relaties"), TranslateText(e.what()), mtWarning, mbOK, mbOK);
  }
}

// ---------------------------------------------------------------- the relations module window

void TFrmAllRelation::BindComponents() {
  TFrmRelation::BindComponents();
  Bind(pgcRelatieType, "pgcRelatieType");
  for (auto [m, n] : {std::pair{&TabDebiteuren, "TabDebiteuren"}, {&TabCrediteuren, "TabCrediteuren"},
                      {&tabProjecten, "tabProjecten"}, {&tabProspects, "tabProspects"}, {&TabOverigen, "TabOverigen"},
                      {&tabAlle, "tabAlle"}})
    Bind(*m, n);
  Bind(Panel1, "Panel1");
  Bind(actProjectAanmaken, "actProjectAanmaken");
  Bind(actProspect2Debiteur, "actProspect2Debiteur");
  Bind(actFilterRelatiesoort, "actFilterRelatiesoort");
  Bind(actZoeken, "actZoeken");
  Bind(actAfhankelijkheid, "actAfhankelijkheid");
  Bind(actContracten, "actContracten");
}

void TFrmAllRelation::FormCreate(TObject *Sender) {
  TFrmRelation::FormCreate(Sender);
  const TQVSession *s = Session();
  struct TabRule {
    TTabSheet *Tab;
    int Activity;
  } rules[] = {{TabDebiteuren, 1005}, {TabCrediteuren, 1006}, {tabProjecten, 1007},
               {tabProspects, 1008},  {TabOverigen, 1009},    {tabAlle, 1010}};
  for (const TabRule &r : rules)
    r.Tab->SetTabVisible(!s || s->HasActivity(r.Activity));
  for (const TabRule &r : rules)
    if (r.Tab->TabVisible()) {
      pgcRelatieType->SetActivePage(r.Tab);
      break;
    }
  pgcRelatieType->OnChange = [this](TObject *sender) { pgcRelatieTypeChange(sender); };
  pgcRelatieType->OnChanging = [this](TObject *sender, bool &allow) { pgcRelatieTypeChanging(sender, allow); };
  tmrChangeRelation = new TTimer(this);
  tmrChangeRelation->SetName("tmrChangeRelation");
  tmrChangeRelation->SetEnabled(false);
  tmrChangeRelation->SetInterval(500);
  tmrChangeRelation->OnTimer = [this](TObject *s) { tmrChangeRelationTimer(s); };
  OneRelation = TForm::Create<TFrmOneRelatie>(this);
  OneRelation->SetBorderStyle(bsNone);
  OneRelation->SetParent(Panel1);
  OneRelation->SetAlign(alClient);
  OneRelation->SetRelationsModule(RelationsModule);
  OneRelation->Show();
  // The single-relation window follows the list once the user stops moving through it.
  RelationsModule->OnRelationScrolled = [this] {
    tmrChangeRelation->SetEnabled(false);
    tmrChangeRelation->SetEnabled(true);
    UpdateActions();
  };
}

void TFrmAllRelation::FormShow(TObject *Sender) {
  TFrmRelation::FormShow(Sender);
  pgcRelatieTypeChange(pgcRelatieType);
}

int TFrmAllRelation::KindOfTab() const {
  TTabSheet *tab = pgcRelatieType->ActivePage();
  if (tab == TabDebiteuren) return 11;
  if (tab == TabCrediteuren) return 12;
  if (tab == tabProjecten) return 1;
  if (tab == tabProspects) return 23;
  return -99;
}

int *TFrmAllRelation::PositionOfTab() {
  TTabSheet *tab = pgcRelatieType->ActivePage();
  if (tab == TabDebiteuren) return &LastDebtorId;
  if (tab == TabCrediteuren) return &LastCreditorId;
  if (tab == tabProjecten) return &LastProjectId;
  if (tab == tabProspects) return &LastProspectId;
  if (tab == TabOverigen) return &LastOtherId;
  return &LastAllId;
}

void TFrmAllRelation::pgcRelatieTypeChanging(TObject *, bool &) {
  if (RelationsModule->QryNewRelation->Active() && !RelationsModule->QryNewRelation->IsEmpty())
    *PositionOfTab() = RelationsModule->QryNewRelation->FieldByName("REL_ID")->AsInteger();
}

void TFrmAllRelation::pgcRelatieTypeChange(TObject *) {
  const int kind = KindOfTab();
  TTabSheet *tab = pgcRelatieType->ActivePage();
  // The kind conditions are the program's own integer lists, never typed text.
  if (kind > 0)
    SetRelationKindFilter("rel_kind_id in (" + std::to_string(kind) + ")");
  else if (tab == TabOverigen)
    SetRelationKindFilter("rel_kind_id not in (11,1,12,23,13) ");
  else
    SetRelationKindFilter("rel_kind_id not in (-1) ");
  dxDBGRelaties->ColumnByFieldName("REL_KIND_ID")->SetVisible(kind <= 0);
  actFilterRelatiesoort->SetEnabled(kind <= 0);
  dxDBGRelaties->ColumnByFieldName("DescProjectDebiteur")->SetVisible(kind == 1);
  const int last = *PositionOfTab();
  if (last > 0)
    RelationsModule->LocateRelation(last);
  tmrChangeRelationTimer(nullptr);
}

void TFrmAllRelation::tmrChangeRelationTimer(TObject *) {
  tmrChangeRelation->SetEnabled(false);
  RelationsModule->RelationChanged();
  OneRelation->ShowCurrentRelation();
  UpdateActions();
}

void TFrmAllRelation::UpdateActions() {
  const bool any = RelationsModule->QryNewRelation->Active() && !RelationsModule->QryNewRelation->IsEmpty();
  const int kind = any ? RelationsModule->QryNewRelation->FieldByName("REL_KIND_ID")->AsInteger() : 0;
  actProspect2Debiteur->SetEnabled(kind == 23);
  actProjectAanmaken->SetEnabled(kind == 11);
  ActWijzigen->SetEnabled(any);
  actVerwijderen->SetEnabled(any);
}

void TFrmAllRelation::Insertrecord() {
  RelationsModule->NewKind = KindOfTab();
  if (RelationsModule->NewRelation()) {
    // The list shows the new relation; the window follows it at once.
    tmrChangeRelationTimer(nullptr);
  }
}

void TFrmAllRelation::actProjectAanmakenExecute(TObject *) {
  if (RelationsModule->NewProjectForCurrentDebtor())
    tmrChangeRelationTimer(nullptr);
}

void TFrmAllRelation::actProspect2DebiteurExecute(TObject *) {
  TDataSet *q = RelationsModule->QryNewRelation;
  if (!q->Active() || q->IsEmpty() || q->FieldByName("REL_KIND_ID")->AsInteger() != 23)
    return;
  const int id = q->FieldByName("REL_ID")->AsInteger();
  try {
    RelationsModule->ConvertProspectToDebtor(id);
  } catch (const Exception &e) {
    MessageDlgTitled(TranslateText("Relaties"), TranslateText(e.what()), mtWarning, mbOK, mbOK);
    return;
  }
  LastDebtorId = id;
  pgcRelatieType->SetActivePage(TabDebiteuren);
  pgcRelatieTypeChange(pgcRelatieType);
  // The new debtor is offered a project of its own.
  RelationsModule->NewProjectForCurrentDebtor();
  tmrChangeRelationTimer(nullptr);
}

void TFrmAllRelation::actFilterRelatiesoortExecute(TObject *) {
  if (KindOfTab() > 0)
    return;
  if (RelationsModule->ChooseRelationKinds())
    tmrChangeRelationTimer(nullptr);
}

void TFrmAllRelation::actZoekenExecute(TObject *) {
  if (!SearchWindow) {
    SearchWindow = TForm::Create<TFrmRelatieZoeken>(this);
    SearchWindow->ResultWindow = Handle();
  }
  // Only relations of the list shown are found.
  SearchWindow->ListCondition = RelationsModule->ExtraWhere;
  SearchWindow->Show();
}

void TFrmAllRelation::ShowRelation(int relId) {
  RelationsModule->LocateRelation(relId);
  if (RelationsModule->CurrentId != relId) {
    pgcRelatieType->SetActivePage(tabAlle);
    pgcRelatieTypeChange(pgcRelatieType);
    RelationsModule->LocateRelation(relId);
  }
  tmrChangeRelationTimer(nullptr);
}

void TFrmAllRelation::actAfhankelijkheidExecute(TObject *) {
  if (!DependencyWindow) {
    DependencyWindow = TForm::Create<TfrmRelatieAfhankelijkheid>(this);
    DependencyWindow->OnChoose = [this](int relId) { ShowRelation(relId); };
  }
  DependencyWindow->Show();
}

void TFrmAllRelation::actContractenExecute(TObject *) {
  TDataSet *q = RelationsModule->QryNewRelation;
  const int id = q->Active() && !q->IsEmpty() ? q->FieldByName("REL_ID")->AsInteger() : -1;
  if (TCustomForm *hub = OpenFormByClassName("TFrmProjectContract", true))
    SendMessage(hub->Handle(), 0x806A, 0, id); // show that project's contracts
}

void TFrmAllRelation::WndProc(TMessage &Message) {
  if (Message.Msg == WM_SEARCHRESULT) {
    RelationsModule->LocateRelation(static_cast<int>(Message.LParam));
    tmrChangeRelationTimer(nullptr);
    return;
  }
  if (Message.Msg == 0x87D0) {
    RelationsModule->NewRelationOfKind(static_cast<int>(Message.LParam));
    tmrChangeRelationTimer(nullptr);
    return;
  }
  if (Message.Msg == 0x83E8) {
    if (Message.WParam == 1 || Message.WParam == 2)
      RelationsModule->LocateRelation(static_cast<int>(Message.LParam));
    tmrChangeRelationTimer(nullptr);
    return;
  }
  TFrmRelation::WndProc(Message);
}

// ---------------------------------------------------------------- linking

namespace tl::relations {

void LinkRelationWindows() {
  (void)TFrmAllRelation::StaticClass();
  (void)TFrmOneRelatie::StaticClass();
  (void)TFrmWizRelatie::StaticClass();
  (void)TDMRelations::StaticClass();
  tl::crm::LinkNotesWindows();
  TDMFilter::ShowWindow = [](TDMFilter *filter) {
    auto *w = TForm::Create<TFrmFilter>(Application);
    w->Filter = filter;
    w->Fill();
    const bool ok = w->ShowModal() == mrOk;
    w->Free();
    return ok;
  };
  TDmWizRelation::ShowPages = [](TDmWizRelation *wizard, TDmWizRelation::TWizardKind kind) {
    auto *w = TForm::Create<TFrmWizRelatie>(Application);
    w->Prepare(wizard, kind);
    const bool finished = w->ShowModal() == mrOk;
    w->Free();
    return finished;
  };
}

} // namespace tl::relations
