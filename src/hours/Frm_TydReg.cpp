#include "hours/Frm_TydReg.h"

#include <algorithm>

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/UniQv.h"
#include "hours/Frm_PeriodeInstelling.h"
#include "hours/HourPeriods.h"
#include "hours/TydData.h"
#include "hours/TydRegGrid.h"
#include "platform/grid/cxGrid.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "ui/FormResources.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_FORM(TFrm_TydReg, TfrmQuorvanelHoofdModule)
TL_FORM_RESOURCE(TFrm_TydReg, Frm_TydReg)

TL_PUBLISHED(TFrm_TydReg) {
  P.Method<TNotifyEvent>("Spn_PeriodeChange", &TFrm_TydReg::Spn_PeriodeChange);
  P.Method<TNotifyEvent>("Spn_InvoerChange", &TFrm_TydReg::Spn_InvoerChange);
  P.Method<TNotifyEvent>("btnInvoereenheidClick", &TFrm_TydReg::btnInvoereenheidClick);
  P.Method<TNotifyEvent>("btnPeriodeEenheidClick", &TFrm_TydReg::btnPeriodeEenheidClick);
  P.Method<TNotifyEvent>("btnSnelVullenClick", &TFrm_TydReg::btnSnelVullenClick);
  P.Method<TNotifyEvent>("KindLabelClick", &TFrm_TydReg::KindLabelClick);
  P.Method<TNotifyEvent>("KindFilterClick", &TFrm_TydReg::KindFilterClick);
  P.Method<TNotifyEvent>("SurchargeClick", &TFrm_TydReg::SurchargeClick);
  P.Method<TNotifyEvent>("actPerWerknemerExecute", &TFrm_TydReg::actPerWerknemerExecute);
  P.Method<TNotifyEvent>("actPerProjectExecute", &TFrm_TydReg::actPerProjectExecute);
  P.Method<TNotifyEvent>("actBlokkerenExecute", &TFrm_TydReg::actBlokkerenExecute);
  P.Method<TNotifyEvent>("actDeblokkerenExecute", &TFrm_TydReg::actDeblokkerenExecute);
  P.Method<TNotifyEvent>("actProjectToevoegenExecute", &TFrm_TydReg::actProjectToevoegenExecute);
  P.Method<TNotifyEvent>("actWerknemerToevoegenExecute", &TFrm_TydReg::actWerknemerToevoegenExecute);
  P.Method<TNotifyEvent>("actLeegPeriodeExecute", &TFrm_TydReg::actLeegPeriodeExecute);
  P.Method<TNotifyEvent>("actPeriodeAfsluitenExecute", &TFrm_TydReg::actPeriodeAfsluitenExecute);
  P.Method<TNotifyEvent>("actAfsluitingOngedaanExecute", &TFrm_TydReg::actAfsluitingOngedaanExecute);
}

using tl::db::Tr;

// Worked, overtime, surcharge, special leave, sick, holiday, surcharge over overtime, saving, extra
// worked, travel, unpaid.
const int TFrm_TydReg::Kinds[TFrm_TydReg::KindCount] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 13};

namespace {
const char *const KindNames[TFrm_TydReg::KindCount][3] = {
    {"SelLabWerk", "cbxGewerkt", "Edt_Gewoon"},          {"SelOverUren", "cbxOveruren", "Edt_Overuren"},
    {"SelToeslag", "cbxToeslag", "Edt_Toeslag"},         {"SelBijzVerlof", "cbxVerlof", "Edt_Verlof"},
    {"SelZiek", "cbxZiek", "Edt_Ziek"},                  {"SelVakantie", "cbxVakantie", "Edt_Snipper"},
    {"SelectLabel1", "cbxToeslagOver", "Edt_Toeslagover"}, {"SelSpaar", "cbxSpaar", "Edt_spaar"},
    {"SelGewerktExtra", "cbxGewerktExtra", "Edt_GewerktExtra"}, {"SelReisuren", "cbxReisuren", "Edt_Reisuren"},
    {"SelNietBetVerlof", "cbxNietBetaald", "Edt_NietBetaaldVerlof"}};
// The grid's filter index (worked, holiday, sick, special leave, overtime, saving, surcharge,
// surcharge over overtime, unpaid, extra, travel) of each kind of the panel.
const int FilterIndex[TFrm_TydReg::KindCount] = {0, 4, 6, 3, 2, 1, 7, 5, 9, 10, 8};
const char *const UnitNames[9] = {"", "Jaar", "Halfjaar", "Kwartaal", "Maand", "4 Weken", "2 Weken", "Week", "Dag"};
} // namespace

TFrm_TydReg::TFrm_TydReg(TComponent *AOwner) : TfrmQuorvanelHoofdModule(AOwner) {
  // The classes the form resource names, linked in with the window.
  RegisterClass(TSpinEdit::StaticClass());
  RegisterClass(TvizDBGrid::StaticClass());
}

TFrm_TydReg::~TFrm_TydReg() = default;

void TFrm_TydReg::BindComponents() {
  TfrmQuorvanelHoofdModule::BindComponents();
  Bind(Panel2, "Panel2");
  Bind(Panel1, "Panel1");
  Bind(pnlControl, "pnlControl");
  Bind(Panel9, "Panel9");
  Bind(Panel12, "Panel12");
  Bind(Pnl_TypeWerk, "Pnl_TypeWerk");
  Bind(dxDBGWerknemers, "dxDBGWerknemers");
  Bind(dxDBProjecten, "dxDBProjecten");
  Bind(dxDBGSoortwerk, "dxDBGSoortwerk");
  Bind(Spn_Invoer, "Spn_Invoer");
  Bind(Spn_Periode, "Spn_Periode");
  Bind(lblPeriode, "lblPeriode");
  Bind(lblInvoer, "lblInvoer");
  Bind(Status, "Status");
  Bind(lblDetail, "lblDetail");
  Bind(Cbx_dezeperiodeactief, "Cbx_dezeperiodeactief");
  Bind(btnInvoereenheid, "btnInvoereenheid");
  Bind(btnPeriodeEenheid, "btnPeriodeEenheid");
  Bind(btnBlokkeren, "btnBlokkeren");
  Bind(btnDeblokkeren, "btnDeblokkeren");
  Bind(btnSnelVullen, "btnSnelVullen");
  Bind(rbGeen, "rbGeen");
  Bind(rbPermanent, "rbPermanent");
  Bind(rbIncidenteel, "rbIncidenteel");
  Bind(rbToeslag, "rbToeslag");
  Bind(rbToeslagOver, "rbToeslagOver");
  for (int i = 0; i < KindCount; ++i) {
    Bind(KindLabels[i], KindNames[i][0]);
    Bind(KindFilters[i], KindNames[i][1]);
    Bind(KindTotals[i], KindNames[i][2]);
  }
  Bind(Edt_Subtotaal, "Edt_Subtotaal");
  Bind(Edt_Totaal, "Edt_Totaal");
  Bind(actPerWerknemer, "actPerWerknemer");
  Bind(actPerProject, "actPerProject");
  Bind(actBlokkeren, "actBlokkeren");
  Bind(actDeblokkeren, "actDeblokkeren");
  Bind(actProjectToevoegen, "actProjectToevoegen");
  Bind(actWerknemerToevoegen, "actWerknemerToevoegen");
  Bind(actLeegPeriode, "actLeegPeriode");
  Bind(actPeriodeAfsluiten, "actPeriodeAfsluiten");
  Bind(actAfsluitingOngedaan, "actAfsluitingOngedaan");
}

TydRegGrid *TFrm_TydReg::CurrentGrid() const {
  if (PersonGrid) return PersonGrid;
  return BuildingGrid;
}

void TFrm_TydReg::FormCreate(TObject *Sender) {
  FCreating = true;
  TfrmQuorvanelHoofdModule::FormCreate(Sender);
  ModuleName = "Ureninvoer";
  SetHourStoreEntryMode(1);
  // Day data read from now on carry this window's hook (it does nothing of its own).
  SetHourStoreChangeHook([](dagdata *) {});
  TimeData = new TTydData(this, DefaultDatabaseName);
  tl::hours::EnsureGlobalPeriods();

  auto makeList = [this](TUniQvQuery *&q, TDataSource *&ds, TvizDBGrid *grid, const std::string &sql,
                         const std::vector<std::pair<const char *, const char *>> &columns, const char *key,
                         const char *band) {
    q = new TUniQvQuery(this);
    q->SetDatabaseName(DefaultDatabaseName);
    q->SQL()->SetText(sql);
    ds = new TDataSource(this);
    ds->SetDataSet(q);
    grid->SetDataSource(ds);
    grid->SetKeyField(key);
    for (const auto &[field, caption] : columns) {
      TcxGridColumn *c = grid->CreateColumn();
      c->SetFieldName(field);
      c->SetCaption(Tr(caption));
      c->SetEditing(false);
      c->SetWidth(std::string(field).find("NAAM") != std::string::npos || std::string(field) == "OMSCHRIJVING" ? 170 : 70);
    }
    grid->View()->SetEditing(false);
    grid->View()->SetGroupByBox(false);
    (void)band;
  };
  makeList(Qry_wknmlijst, DsWerknemers, dxDBGWerknemers,
           "select PE_WERKNEMERNUMMER, PE_NAAM, PE_INITIALEN from TBL_WERKNEMER_NAW order by PE_WERKNEMERNUMMER",
           {{"PE_WERKNEMERNUMMER", "Nummer"}, {"PE_NAAM", "Naam"}, {"PE_INITIALEN", "Init"}}, "PE_WERKNEMERNUMMER",
           "Personeel");
  makeList(Qry_Projecten, DsProjecten, dxDBProjecten,
           "select GB_GEBOUWNUMMER, GB_NAAM from TBL_GEBOUW_NAW order by GB_GEBOUWNUMMER",
           {{"GB_GEBOUWNUMMER", "Nummer"}, {"GB_NAAM", "Project"}}, "GB_GEBOUWNUMMER", "Projecten");
  makeList(Qry_SrtWerk, DsSoortwerk, dxDBGSoortwerk,
           "SELECT OMSCHRIJVING,KODE_SOORT_WERK FROM TBL_ALGEMEEN_SOORT_WERK ORDER BY KODE_GROEP_WERK, KODE_SOORT_WERK",
           {{"KODE_SOORT_WERK", "Nummer"}, {"OMSCHRIJVING", "Soort werk"}}, "KODE_SOORT_WERK", "Werksoort");
  for (TUniQvQuery *q : {Qry_wknmlijst, Qry_Projecten, Qry_SrtWerk}) {
    try {
      q->Open();
    } catch (const Exception &e) {
      // A list that cannot be read stays empty; the window still opens.
      tl::db::LogError("TFrm_TydReg", e.Message());
    }
  }
  Qry_wknmlijst->AfterScroll = [this](TDataSet *) { EmployeeScrolled(); };
  Qry_Projecten->AfterScroll = [this](TDataSet *) { ProjectScrolled(); };
  Qry_SrtWerk->AfterScroll = [this](TDataSet *q) {
    if (TydRegGrid *g = CurrentGrid()) g->CurrentWorkType = q->Eof() && q->Bof() ? 1 : q->FieldByName("KODE_SOORT_WERK")->AsInteger();
  };

  // The actions of the window on its own tool bar.
  for (TAction *a : {actPerWerknemer, actPerProject, actProjectToevoegen, actWerknemerToevoegen, actPeriodeAfsluiten,
                     actAfsluitingOngedaan, actLeegPeriode}) {
    auto *b = new TToolButton(this);
    b->SetParent(tbHoofdModuleSpecifiek);
    b->SetAction(a);
  }
  // "Leeg Periode" is for support only; the program has no support mode yet.
  actLeegPeriode->SetVisible(false);
  btnBlokkeren->SetVisible(BlockingInUse && MayBlock);
  btnDeblokkeren->SetVisible(BlockingInUse && MayUnblock);

  Spn_Invoer->SetMinValue(1);
  Spn_Invoer->SetMaxValue(1440);
  Spn_Invoer->SetValue(15);
  Spn_Periode->OnChange = nullptr;
  SetPeriodRange();
  Spn_Periode->SetValue(GetPeriodNumber(PeriodUnit(), Date()));
  Spn_Periode->OnChange = [this](TObject *s) { Spn_PeriodeChange(s); };
  BuildGrid(true);
  ShowPeriodUnit();
  SelectHourKind(1);
  FCreating = false;
}

void TFrm_TydReg::FormClose(TObject *Sender, TCloseAction &Action) {
  if (TydRegGrid *g = CurrentGrid()) g->Save();
  TfrmQuorvanelHoofdModule::FormClose(Sender, Action);
}

void TFrm_TydReg::WireGrid(TydRegGrid *g) {
  g->SetParent(Panel9);
  g->SetAlign(alClient);
  g->TimeData = TimeData;
  g->BlockingInUse = BlockingInUse;
  g->MayBlock = MayBlock;
  g->MayUnblock = MayUnblock;
  g->StepMinutes = Spn_Invoer->Value();
  g->CurrentHourKind = CurrentHourKind;
  g->PeriodKind = PeriodUnit();
  g->PeriodIndex = Spn_Periode->Value();
  g->CurrentWorkType = Qry_SrtWerk->Active() && !Qry_SrtWerk->IsEmpty() ? Qry_SrtWerk->FieldByName("KODE_SOORT_WERK")->AsInteger() : 1;
  g->OnMessage = [](const std::string &m) { tl::db::Tell(Tr("Uren"), m, 2); };
  // Yes and OK both go on.
  g->OnQuestion = [](const std::string &m, bool okCancel) {
    const int answer = tl::db::Tell(Tr("Uren"), m, 3, okCancel);
    return answer == 1 || answer == 3 ? 1 : 2;
  };
  g->OnShowInfo = [this](const std::string &a, const std::string &b, const std::string &c) { ShowStatus(a, b, c); };
  g->OnTotalsChanged = [this] { UpdateTotalPanels(); };
  g->OnDataLoaded = [this](TydRegGrid *) { UpdateTotalPanels(); };
  g->OnDateChanged = [this](TDateTime d) { lblDetail->SetCaption(Tr("Datum") + " " + FormatDateTime("dd-mm-yyyy", d)); };
  for (int i = 0; i < KindCount; ++i) g->Filters[FilterIndex[i]] = KindFilters[i]->Checked();
  g->ChangeZoom(0);
}

void TFrm_TydReg::BuildGrid(bool PerEmployee) {
  if (TydRegGrid *old = CurrentGrid()) {
    old->Save();
    old->Free();
  }
  PersonGrid = nullptr;
  BuildingGrid = nullptr;
  if (PerEmployee) {
    PersonGrid = new TydRegGridPersoon(this);
    PersonGrid->ProjectName = [this](int p) {
      Variant v = SelectSingleValue("select GB_NAAM from TBL_GEBOUW_NAW where GB_GEBOUWNUMMER = :N", {{"N", p}});
      return v.IsNullOrEmpty() ? std::string() : v.AsString();
    };
    PersonGrid->OnLineSelected = [this](int p) { Qry_Projecten->Locate("GB_GEBOUWNUMMER", p); };
    WireGrid(PersonGrid);
    if (SelectedEmployee() > 0) PersonGrid->LoadEmployee(SelectedEmployee());
  } else {
    BuildingGrid = new TydRegGridGebouw(this);
    BuildingGrid->EmployeeName = [](int e) {
      Variant v = SelectSingleValue("select PE_NAAM from TBL_WERKNEMER_NAW where PE_WERKNEMERNUMMER = :N", {{"N", e}});
      return v.IsNullOrEmpty() ? std::string() : v.AsString();
    };
    WireGrid(BuildingGrid);
    if (SelectedProject() > 0) BuildingGrid->LoadProject(SelectedProject());
  }
  SetHourStoreEntryMode(PerEmployee ? 1 : 2);
  actProjectToevoegen->SetEnabled(PerEmployee);
  actWerknemerToevoegen->SetEnabled(!PerEmployee);
  // The list that drives the grid shows it by the colour of its header.
  dxDBGWerknemers->SetColor(PerEmployee ? static_cast<TColor>(6730751) : static_cast<TColor>(14340034));
  dxDBProjecten->SetColor(PerEmployee ? static_cast<TColor>(14340034) : static_cast<TColor>(6730751));
  UpdateTotalPanels();
}

void TFrm_TydReg::SwitchToPerEmployee() {
  if (!PersonGrid) BuildGrid(true);
}

void TFrm_TydReg::SwitchToPerProject() {
  if (!BuildingGrid) BuildGrid(false);
}

int TFrm_TydReg::SelectedEmployee() const {
  if (!Qry_wknmlijst->Active() || Qry_wknmlijst->IsEmpty()) return 0;
  return Qry_wknmlijst->FieldByName("PE_WERKNEMERNUMMER")->AsInteger();
}

int TFrm_TydReg::SelectedProject() const {
  if (!Qry_Projecten->Active() || Qry_Projecten->IsEmpty()) return 0;
  return Qry_Projecten->FieldByName("GB_GEBOUWNUMMER")->AsInteger();
}

void TFrm_TydReg::EmployeeScrolled() {
  if (!PersonGrid || FCreating) return;
  const int e = SelectedEmployee();
  if (e > 0 && e != PersonGrid->EmployeeNumber) {
    PersonGrid->SaveEmployee();
    PersonGrid->LoadEmployee(e);
  }
}

void TFrm_TydReg::ProjectScrolled() {
  if (!BuildingGrid || FCreating) return;
  const int p = SelectedProject();
  if (p > 0 && p != BuildingGrid->BuildingNumber) {
    BuildingGrid->SaveProject();
    BuildingGrid->LoadProject(p);
  }
}

void TFrm_TydReg::SetPeriodRange() {
  Spn_Periode->SetMinValue(1);
  Spn_Periode->SetMaxValue(std::max(1, PeriodCountOfUnit(PeriodUnit())));
}

void TFrm_TydReg::ShowPeriodUnit() {
  const int unit = PeriodUnit();
  lblPeriode->SetCaption(Tr(UnitNames[std::clamp(unit, 1, 8)]));
  if (TydRegGrid *g = CurrentGrid()) {
    int first = g->FirstDay, end = g->EndDay;
    SetCaption(Format(Tr("Zeziridistratie | Uren wijzigen - %s %s (%s - %s)"),
                      {Tr(UnitNames[std::clamp(unit, 1, 8)]), std::to_string(Spn_Periode->Value()),
                       FormatDateTime("dd-mm-yyyy", DayNumberToDate(first)),
                       FormatDateTime("dd-mm-yyyy", DayNumberToDate(end - 1))}));
  }
}

void TFrm_TydReg::Spn_PeriodeChange(TObject *) {
  if (TydRegGrid *g = CurrentGrid()) {
    g->SetPeriod(PeriodUnit(), Spn_Periode->Value());
    UpdateTotalPanels();
  }
  ShowPeriodUnit();
}

void TFrm_TydReg::Spn_InvoerChange(TObject *) {
  if (TydRegGrid *g = CurrentGrid()) g->StepMinutes = std::max(1, Spn_Invoer->Value());
}

void TFrm_TydReg::btnInvoereenheidClick(TObject *) {
  Spn_Invoer->SetValue(ChooseInputUnit(this, Spn_Invoer->Value()));
  if (TydRegGrid *g = CurrentGrid()) {
    g->StepMinutes = std::max(1, Spn_Invoer->Value());
    g->InsertionPoint = g->StartTime;
  }
}

void TFrm_TydReg::btnPeriodeEenheidClick(TObject *) {
  if (!ChoosePeriodUnit()) return;
  SetPeriodRange();
  Spn_Periode->SetValue(std::clamp(GetPeriodNumber(PeriodUnit(), Date()), 1, Spn_Periode->MaxValue()));
  Spn_PeriodeChange(nullptr);
}

void TFrm_TydReg::btnSnelVullenClick(TObject *) {
  TydRegGrid *g = CurrentGrid();
  int days = 0, start = 0;
  double hours = 0;
  if (!g || !AskQuickFill(this, days, hours, start)) return;
  g->QuickFill(days, hours, start);
  UpdateTotalPanels();
}

void TFrm_TydReg::SelectHourKind(int Kind) {
  CurrentHourKind = Kind;
  for (int i = 0; i < KindCount; ++i) {
    TFont f;
    f.Assign(KindLabels[i]->Font());
    f.SetStyle(Kinds[i] == Kind ? fsBold | fsUnderline : 0);
    KindLabels[i]->Font()->Assign(&f);
  }
  if (TydRegGrid *g = CurrentGrid()) g->SetHourKind(Kind);
}

void TFrm_TydReg::KindLabelClick(TObject *Sender) {
  if (auto *l = dynamic_cast<TLabel *>(Sender)) SelectHourKind(Kinds[std::clamp<int>(l->Tag(), 0, KindCount - 1)]);
}

void TFrm_TydReg::ApplyKindFilters() {
  if (TydRegGrid *g = CurrentGrid()) {
    for (int i = 0; i < KindCount; ++i) g->Filters[FilterIndex[i]] = KindFilters[i]->Checked();
    g->RefreshLines();
    g->Redraw();
  }
  UpdateTotalPanels();
}

void TFrm_TydReg::KindFilterClick(TObject *) { ApplyKindFilters(); }

void TFrm_TydReg::SurchargeClick(TObject *) {
  if (TydRegGrid *g = CurrentGrid()) {
    g->OvertimeMode = rbPermanent->Checked() ? 1 : rbIncidenteel->Checked() ? 2 : 0;
    g->SurchargeMode = rbToeslagOver->Checked() ? 2 : 1;
  }
}

void TFrm_TydReg::UpdateTotalPanels() {
  TydRegGrid *g = CurrentGrid();
  int sub = 0, total = 0;
  for (int i = 0; i < KindCount; ++i) {
    int minutes = g ? g->KindTotal(Kinds[i]) : 0;
    if (Kinds[i] == 13 && g) minutes += g->KindTotal(14);
    KindTotals[i]->SetText(minutes ? TydRegGrid::MinutesText(minutes, true) : "");
    if (Kinds[i] == 1 || Kinds[i] == 2 || Kinds[i] == 3 || Kinds[i] == 7 || Kinds[i] == 10) sub += minutes;
    total += minutes;
  }
  Edt_Subtotaal->SetText(TydRegGrid::MinutesText(sub, true));
  Edt_Totaal->SetText(TydRegGrid::MinutesText(total, true));
}

void TFrm_TydReg::ShowStatus(const std::string &a, const std::string &b, const std::string &c) {
  Status->SetCaption(a + "  " + b + "  " + c);
}

void TFrm_TydReg::actBlokkerenExecute(TObject *) {
  if (TydRegGrid *g = CurrentGrid()) g->SignOff(true);
}

void TFrm_TydReg::actDeblokkerenExecute(TObject *) {
  if (TydRegGrid *g = CurrentGrid()) g->UndoSignOff(true);
}

void TFrm_TydReg::actProjectToevoegenExecute(TObject *) {
  if (PersonGrid && SelectedProject() > 0) PersonGrid->OpenLine(SelectedProject());
}

void TFrm_TydReg::actWerknemerToevoegenExecute(TObject *) {
  if (BuildingGrid && SelectedEmployee() > 0) BuildingGrid->OpenLine(SelectedEmployee());
}

void TFrm_TydReg::actLeegPeriodeExecute(TObject *) {
  if (!PersonGrid || !PersonGrid->Data()) return;
  PersonGrid->Data()->ClearDays(PersonGrid->FirstDay + 1, PersonGrid->EndDay);
  PersonGrid->Changed = true;
  PersonGrid->SaveEmployee();
  UpdateTotalPanels();
  PersonGrid->Redraw();
}

void TFrm_TydReg::actPeriodeAfsluitenExecute(TObject *) {
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select first 1 PI_PERIODENUMMER, PI_OMSCHRIJVING from TBL_BEREKENING_PERIODE_INDELING where "
                       "PI_BEREKEND = 'F' order by PI_PERIODENUMMER");
  if (q->Eof()) {
    tl::db::Tell(Tr("Uren"), Tr("Alle periodes zijn al afgesloten."), 2);
    return;
  }
  const int number = q->Fields()[0]->AsInteger();
  std::string question = Tr("Weet u zeker dat u de periode %s wilt afsluiten?");
  question.replace(question.find("%s"), 2, q->Fields()[1]->AsString());
  if (tl::db::Tell(Tr("Uren"), question, 3) != 1) return;
  tl::db::ExecWith(DefaultDatabaseName,
                   "update TBL_BEREKENING_PERIODE_INDELING set PI_BEREKEND = 'T' where PI_PERIODENUMMER = :N",
                   {{"N", number}});
  if (GlobalPeriods)
    if (const TPeriode *p = GlobalPeriods->FindNumber(number)) const_cast<TPeriode *>(p)->Calculated = true;
  if (TydRegGrid *g = CurrentGrid()) g->Redraw();
}

void TFrm_TydReg::actAfsluitingOngedaanExecute(TObject *) {
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select first 1 PI_PERIODENUMMER, PI_OMSCHRIJVING from TBL_BEREKENING_PERIODE_INDELING where "
                       "PI_BEREKEND = 'T' order by PI_PERIODENUMMER desc");
  if (q->Eof()) {
    tl::db::Tell(Tr("Uren"), Tr("Er is nog geen periode afgesloten."), 2);
    return;
  }
  const int number = q->Fields()[0]->AsInteger();
  std::string question = Tr("Weet u zeker dat u de afsluiting van periode %s  ongedaan wilt maken?");
  question.replace(question.find("%s"), 2, q->Fields()[1]->AsString());
  if (tl::db::Tell(Tr("Uren"), question, 3) != 1) return;
  tl::db::ExecWith(DefaultDatabaseName,
                   "update TBL_BEREKENING_PERIODE_INDELING set PI_BEREKEND = 'F' where PI_PERIODENUMMER = :N",
                   {{"N", number}});
  if (GlobalPeriods)
    if (const TPeriode *p = GlobalPeriods->FindNumber(number)) const_cast<TPeriode *>(p)->Calculated = false;
  if (TydRegGrid *g = CurrentGrid()) g->Redraw();
}

void TFrm_TydReg::WndProc(TMessage &Message) {
  switch (Message.Msg) {
  case 0x83E8: SwitchToPerProject(); return;
  case 0x83E9: SwitchToPerEmployee(); return;
  case 0x83EA:
    SwitchToPerProject();
    Qry_Projecten->Locate("GB_GEBOUWNUMMER", static_cast<int>(Message.LParam));
    return;
  default: break;
  }
  TfrmQuorvanelHoofdModule::WndProc(Message);
}

namespace tl::hours {
void LinkHourWindows() {
  (void)TFrm_TydReg::StaticClass();
  (void)TPeriodeInstelling::StaticClass();
  (void)TFrm_TijdeenheidSel::StaticClass();
  (void)TFrm_AutomatischVullen::StaticClass();
}
} // namespace tl::hours
