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
#include "relations/Frm_RelationDialogs.h"
#include <cstring>
#include "relations/Frm_WizRelatie.h"
#include "relations/Frm_RelationTools.h"
#include "ui/un_Translate.h"
#include "platform/vcl/Graphics.h"
#include "platform/rtl/FileUtils.h"
#include "platform/vcl/ToolEdit.h"
#include "reports/docs/Frm_EtiketFormaat.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_CLASS(TFrmRelation, TfrmQuorvanelHoofdModule)
TL_IMPLEMENT_FORM(TFrmAllRelation, TFrmRelation)
TL_FORM_RESOURCE(TFrmAllRelation, Frm_AllRelation)

TL_PUBLISHED(TFrmAllRelation) {
  P.Method<TNotifyEvent>("actProjectAanmakenExecute", &TFrmAllRelation::actProjectAanmakenExecute);
  P.Method<TNotifyEvent>("actProspect2DebiteurExecute", &TFrmAllRelation::actProspect2DebiteurExecute);
  P.Method<TNotifyEvent>("actFilterRelatiesoortExecute", &TFrmAllRelation::actFilterRelatiesoortExecute);
  P.Method<TNotifyEvent>("actZoekenExecute", &TFrmAllRelation::actZoekenExecute);
  P.Method<TNotifyEvent>("actAfhankelijkheidExecute", &TFrmAllRelation::actAfhankelijkheidExecute);
  P.Method<TNotifyEvent>("actClearSelectionExecute", &TFrmAllRelation::actClearSelectionExecute);
  P.Method<TNotifyEvent>("actContractenExecute", &TFrmAllRelation::actContractenExecute);
}

// ---------------------------------------------------------------- the hub

void TFrmRelation::BindComponents() {
  TfrmQuorvanelHoofdModule::BindComponents();
  Bind(dxDBGRelaties, "dxDBGRelaties");
  Bind(cmbSearchFilterType, "cmbSearchFilterType");
  Bind(edtSearch, "edtSearch");
  Bind(ActNieuw, "ActNieuw");
  Bind(ActWijzigen, "ActWijzigen");
  Bind(actVerwijderen, "actVerwijderen");
  Bind(actZoeken, "actZoeken");
  Bind(actEtiketten, "actEtiketten");
  Bind(actExportExcel, "actExportExcel");
  Bind(actExportHtml, "actExportHtml");
  actEtiketten->OnExecute = [this](TObject *s) { actEtikettenExecute(s); };
  Bind(actAdrestype, "actAdrestype");
  Bind(actVervallenRelatiesTonen, "actVervallenRelatiesTonen");
  Bind(actVerversen, "actVerversen");
  actAdrestype->OnExecute = [this](TObject *) { RelationsModule->ChooseAddressKind(); };
  actVervallenRelatiesTonen->OnExecute = [this](TObject *s) { actVervallenRelatiesTonenExecute(s); };
  actVerversen->OnExecute = [this](TObject *) { RelationsModule->ReloadList(); };
  Bind(ActQuickSearch, "ActQuickSearch");
  Bind(actVerwijderDubbeleRelaties, "actVerwijderDubbeleRelaties");
  Bind(actGroepeerPaneel, "actGroepeerPaneel");
  actVerwijderDubbeleRelaties->OnExecute = [this](TObject *s) { actVerwijderDubbeleRelatiesExecute(s); };
  actGroepeerPaneel->OnExecute = [this](TObject *) {
    TcxGridTableView *view = GridOfList()->View();
    view->SetGroupByBox(!view->GroupByBox());
    actGroepeerPaneel->SetChecked(view->GroupByBox());
  };
  ActQuickSearch->OnExecute = [this](TObject *s) { ActQuickSearchExecute(s); };
  actExportExcel->OnExecute = [this](TObject *) { ExportList(false); };
  actExportHtml->OnExecute = [this](TObject *) { ExportList(true); };
}

void TFrmRelation::FormCreate(TObject *Sender) {
  TfrmQuorvanelHoofdModule::FormCreate(Sender);
  ModuleName = TranslateText("Relatiebeheer");
  Action("actOpslaan")->SetEnabled(false);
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
  dxDBGRelaties->SetSelectedStringField("REL_ID");
  dxDBGRelaties->View()->SetMultiSelect(true);
  // The columns as the user left them.
  dxDBGRelaties->View()->RestoreFromRegistry(LayoutKey);
  cmbSearchFilterType->SetItemIndex(0);
  cmbSearchFilterType->OnChange = [this](TObject *s) { edtSearchChange(s); };
  edtSearch->OnChange = [this](TObject *s) { edtSearchChange(s); };
}

void TFrmRelation::FormClose(TObject *Sender, TCloseAction &Action) {
  try {
    dxDBGRelaties->View()->StoreToRegistry(LayoutKey);
  } catch (const std::exception &) {
    // a registry that cannot be written costs the layout, never the closing of the window
  }
  TfrmQuorvanelHoofdModule::FormClose(Sender, Action);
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
  TvizDBGrid *grid = GridOfList();
  TDataSet *q = grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
  if (!q || !q->Active() || q->IsEmpty())
    return "";
  const std::string chosen = grid->GetSelectedValues();
  return chosen.empty() ? q->FieldByName("REL_ID")->AsString() : chosen;
}

bool TFrmRelation::ActQuickSearchExecute(TObject *) {
  TcxGridTableView *view = GridOfList()->View();
  const int rows = view->RowCount();
  const std::string text = UpperCase(Trim(edtSearch->Text()));
  if (rows == 0)
    return false;
  std::vector<TcxGridColumn *> columns = view->VisibleColumns();
  if (columns.empty())
    return false;
  int startRow = view->FocusedRowIndex();
  if (startRow < 0 || startRow >= rows) {
    startRow = 0;
    view->SetFocusedRowIndex(0);
  }
  int startColumn = 0;
  for (size_t c = 0; c < columns.size(); ++c)
    if (columns[c] == view->FocusedColumn())
      startColumn = static_cast<int>(c);
  const auto matches = [&](int row, int column) {
    if (text.empty())
      return false;
    const TcxGridRowInfo info = view->Rows(row);
    // A group row is searched in its first column only.
    if (!info.IsData)
      return column == 0 && UpperCase(info.GroupText).find(text) != std::string::npos;
    return UpperCase(view->DisplayTexts(info.RecordIndex, columns[column])).find(text) != std::string::npos;
  };
  const int cells = rows * static_cast<int>(columns.size());
  const int start = startRow * static_cast<int>(columns.size()) + startColumn;
  for (int step = 1; step < cells; ++step) {
    const int cell = (start + step) % cells;
    const int row = cell / static_cast<int>(columns.size()), column = cell % static_cast<int>(columns.size());
    if (!matches(row, column))
      continue;
    view->SetFocusedRowIndex(row);
    view->ClearSelection();
    if (view->Rows(row).IsData)
      view->SelectRecord(view->Rows(row).RecordIndex);
    view->SetFocusedColumn(columns[column]);
    if (GridOfList()->CanFocus())
      GridOfList()->SetFocus();
    return true;
  }
  view->ClearSelection();
  if (view->Rows(startRow).IsData)
    view->SelectRecord(view->Rows(startRow).RecordIndex);
  if (GridOfList()->CanFocus())
    GridOfList()->SetFocus();
  return false;
}

void TFrmRelation::actVerwijderDubbeleRelatiesExecute(TObject *) {
  const std::string question =
      Format(TranslateText("Deze optie controleert of er dubbele relaties aanwezig zijn. Wanneer dit het geval is worden "
                           "deze relaties verwijderd. %s"),
             {TranslateText("Weet u zeker dat u door wilt gaan?")});
  if (MessageDlgTitled(TranslateText("Relaties"), question, mtConfirmation, mbYesNo, mbYes) != mrYes)
    return;
  try {
    RelationsModule->RemoveDuplicates();
  } catch (const Exception &e) {
    MessageDlgTitled(TranslateText("Relaties"), TranslateText(e.what()), mtWarning, mbOK, mbOK);
  }
  RelationsModule->ReloadList();
}

void TFrmRelation::actVervallenRelatiesTonenExecute(TObject *) {
  actVervallenRelatiesTonen->SetChecked(!actVervallenRelatiesTonen->Checked());
  ShowExpiredChanged();
  actVervallenRelatiesTonen->SetCaption(TranslateText(actVervallenRelatiesTonen->Checked() ? "Vervallen relaties verbergen"
                                                                                         : "Vervallen relaties tonen"));
}

void TFrmRelation::actEtikettenExecute(TObject *) {
  auto *dlg = TForm::Create<TFrm_EtiketFormaat>(this);
  TFont font;
  font.SetName("Arial");
  font.SetHeight(-13);
  font.SetStyle(TFontStyles{fsBold});
  dlg->SetFont(&font);
  if (dlg->ShowModal() != mrOk) {
    dlg->Free();
    return;
  }
  dlg->ApplyEdits();
  auto labels = std::make_unique<TQRLabels>(this);
  LayoutLabels(labels.get(), *dlg->FormatRecord, *dlg->LabelFont, Session() && Session()->HasActivity(21731));
  std::vector<std::pair<std::string, Variant>> params;
  labels->qryetiketten->SQL()->SetText(RelationsModule->LabelsSQL(
      dlg->rbprintselectie->Checked() ? SelectedIds() : std::string(), dlg->rdbSorteerNummer->Checked(), params));
  for (const auto &[name, value] : params)
    labels->qryetiketten->ParamByName(name)->SetValue(value);
  labels->ReportTitle = TranslateText("Relation labels");
  labels->qryetiketten->Open();
  labels->QRNAAM->DataSet = labels->qryetiketten;
  labels->Preview();
  labels->qryetiketten->Close();
  dlg->Free();
}

void TFrmRelation::ExportList(bool html) {
  TvizDBGrid *grid = GridOfList();
  const bool all = MessageDlgTitled(TranslateText("Relaties"), TranslateText("Wilt u alle relaties exporteren?"),
                                    mtConfirmation, mbYesNo, mbYes) == mrYes;
  auto *save = new TSaveDialog(this);
  save->SetFilter(html ? "HTML (*.html)|*.html" : "Excel (*.xlsx)|*.xlsx");
  save->SetDefaultExt(html ? "html" : "xlsx");
  const bool chosen = save->Execute();
  std::string file = save->FileName();
  delete save;
  if (!chosen || file.empty())
    return;
  const std::string ending = html ? ".html" : ".xlsx";
  if (!SameText(ExtractFileExt(file), ending))
    file += ending;
  // Only the chosen rows: the list is narrowed to them while it is written.
  const std::string ids = SelectedIds();
  TcxGridTableView *view = grid->View();
  TcxDataFilterCriteria *filter = view->Filter();
  std::vector<TcxFilterItem> kept;
  for (int i = 0; i < filter->Count(); ++i)
    kept.push_back(filter->Items(i));
  const bool wasActive = filter->Active();
  const TcxFilterBoolOperatorKind wasKind = filter->BoolOperatorKind();
  if (!all) {
    filter->BeginUpdate();
    filter->Clear();
    filter->SetBoolOperatorKind(fboOr);
    for (const std::string &id : SplitString(ids, ","))
      if (!Trim(id).empty())
        filter->AddItem(view->GetColumnByFieldName("REL_ID"), foEqual, Variant(std::atoi(Trim(id).c_str())));
    filter->SetActive(true);
    filter->EndUpdate();
  }
  const auto restore = [&] {
    if (all)
      return;
    filter->BeginUpdate();
    filter->Clear();
    filter->SetBoolOperatorKind(wasKind);
    for (const TcxFilterItem &item : kept)
      filter->AddItem(item.Column, item.Operator, item.Value, item.DisplayValue);
    filter->SetActive(wasActive);
    filter->EndUpdate();
  };
  try {
    if (html)
      ExportGridToHTML(file, view);
    else
      ExportGridToXLSX(file, view);
  } catch (...) {
    restore();
    throw;
  }
  restore();
  if (!tl::ShellOpen(file, "", "open"))
    MessageDlgTitled(TranslateText("Relaties"),
                     Format(TranslateText("Er is op deze computer geen programma ingesteld om \"%s\" mee te openen."),
                            {file}),
                     mtInformation, mbOK, mbOK);
}

void TFrmRelation::Insertrecord() { RelationsModule->NewRelation(); }

namespace {
// Employees are kept in the staff registration; the relation windows only show them.
bool RefuseEmployee(TDataSet *list, const char *text) {
  if (!list || !list->Active() || list->IsEmpty() || list->FieldByName("REL_KIND_ID")->AsInteger() != 13)
    return false;
  MessageDlgTitled(TranslateText("Relaties"), TranslateText(text), mtInformation, mbOK, mbOK);
  return true;
}
} // namespace

void TFrmRelation::Editrecord() {
  if (RefuseEmployee(RelationsModule->QryNewRelation, "Hier kan geen werknemer gewijzigd worden. Een werknemer kan "
                                                      "gewijzigd worden in de personeelsregistratie."))
    return;
  RelationsModule->EditRelation();
}

void TFrmRelation::Deleterecord() {
  if (RefuseEmployee(RelationsModule->QryNewRelation, "Hier kan geen werknemer verwijderd worden. Een werknemer kan "
                                                      "verwijderd worden in de personeelsregistratie."))
    return;
  const std::string ids = SelectedIds();
  if (ids.empty()) {
    MessageDlgTitled(TranslateText("Relaties"), TranslateText("Er is niets geselecteerd. Er kan dus niets verwijderd worden."),
                     mtInformation, mbOK, mbOK);
    return;
  }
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
                      {&tabAlle, "tabAlle"}, {&tabContacts, "tabContacts"}, {&tabEmployees, "tabEmployees"},
                      {&tabSelection, "tabSelection"}})
    Bind(*m, n);
  Bind(Panel1, "Panel1");
  Bind(pnlEmployees, "pnlEmployees");
  Bind(dbgContactpersonen, "dbgContactpersonen");
  Bind(dbgEmployees, "dbgEmployees");
  Bind(actClearSelection, "actClearSelection");
  Bind(actSetRelationExpireDate, "actSetRelationExpireDate");
  actSetRelationExpireDate->OnExecute = [this](TObject *s) { actSetRelationExpireDateExecute(s); };
  Bind(actProjectAanmaken, "actProjectAanmaken");
  Bind(actProspect2Debiteur, "actProspect2Debiteur");
  Bind(actFilterRelatiesoort, "actFilterRelatiesoort");
  Bind(actAfhankelijkheid, "actAfhankelijkheid");
  actZoeken->OnExecute = [this](TObject *s) { actZoekenExecute(s); };
  Bind(actContracten, "actContracten");
}

void TFrmAllRelation::FormCreate(TObject *Sender) {
  TFrmRelation::FormCreate(Sender);
  const TQVSession *s = Session();
  struct TabRule {
    TTabSheet *Tab;
    int Activity;
  } rules[] = {{TabDebiteuren, 1005}, {TabCrediteuren, 1006}, {tabProjecten, 1007}, {tabProspects, 1008},
               {TabOverigen, 1009},   {tabAlle, 1010},        {tabContacts, 1011},  {tabEmployees, 1012}};
  for (const TabRule &r : rules)
    r.Tab->SetTabVisible(!s || s->HasActivity(r.Activity));
  tabSelection->SetTabVisible(RelationsModule->HasRelationSelection(s ? s->UserCode() : 0));
  ActiveGrid = dxDBGRelaties;
  SetupContactGrid();
  SetupEmployeeGrid();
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
  tl::relations::AddRelationTools(this);
}

void TFrmAllRelation::FormClose(TObject *Sender, TCloseAction &Action) {
  try {
    dbgContactpersonen->View()->StoreToRegistry("Software\\Quorvanel\\FrmRelationContacts");
    dbgEmployees->View()->StoreToRegistry("Software\\Quorvanel\\FrmRelationEmployees");
  } catch (const std::exception &) {
    // a registry that cannot be written costs the layout, never the closing of the window
  }
  TFrmRelation::FormClose(Sender, Action);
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
  if (tab == tabContacts) return &LastContactId;
  if (tab == tabEmployees) return &LastEmployeeId;
  return &LastAllId;
}

TDataSet *TFrmAllRelation::ShownList() const {
  TTabSheet *tab = pgcRelatieType->ActivePage();
  if (tab == tabContacts) return RelationsModule->qryContactpersonen;
  if (tab == tabEmployees) return RelationsModule->DsEmployees->DataSet();
  if (tab == tabSelection) return RelationsModule->qrySelection;
  return RelationsModule->QryNewRelation;
}

namespace {
void TranslateShown(TvizDBGrid *grid, const char *field) {
  grid->ColumnByFieldName(field)->OnGetDisplayText = [](TcxGridColumn *, int, std::string &t) {
    if (!t.empty())
      t = TranslateText(t);
  };
}
} // namespace

void TFrmAllRelation::SetupContactGrid() {
  dbgContactpersonen->SetDataSource(RelationsModule->dsContactpersonen);
  dbgContactpersonen->SetKeyField("REL_ID");
  tl::relations::AddGridColumns(dbgContactpersonen,
                 {{"CN_MORE_ID", "Nummer"}, {"PE_INITIALEN", "Initialen"}, {"PE_VOORNAAM", "Voornaam"},
                  {"PE_VOORVOEGSELS", "Voorvoegsel"}, {"PE_NAAM", "Achternaam"}, {"CN_SEARCHNAME", "Zoeknaam"},
                  {"PE_GEBOORTEDATUM", "Geboortedatum"}, {"Geslacht", "Geslacht"}, {"BurgelijkeStaat", "Burgerlijke staat"},
                  {"FunctieContactpersoon", "Functie"}, {"FormeelAanspreken", "Formeel aanspreken?"},
                  {"PE_COM_NUMBER", "Telefoon"}, {"REL_NUMBER", "Relatienummer"}, {"REL_FIRSTNAME", "Extra naam relatie"},
                  {"REL_LASTNAME", "Naam relatie"}, {"REL_SEARCHNAME", "Zoeknaam relatie"},
                  {"REL_KIND_DESCRIPTION", "Relatietype"}, {"AW_STREET", "Straat"}, {"AW_HOUSENUMBER", "Huisnummer"},
                  {"AW_HOUSE_NUMBER_SUFFIX", "Toevoeging"}, {"AW_ZIPCODE", "Postcode"}, {"AW_CITY", "Plaats"},
                  {"AW_COUNTRY_NAME", "Land"}});
  for (const char *field : {"Geslacht", "FormeelAanspreken", "BurgelijkeStaat", "FunctieContactpersoon",
                            "REL_KIND_DESCRIPTION", "AW_COUNTRY_NAME"})
    TranslateShown(dbgContactpersonen, field);
  dbgContactpersonen->View()->RestoreFromRegistry("Software\\Quorvanel\\FrmRelationContacts");
  dbgContactpersonen->OnDblClick = [this](TObject *) { Editrecord(); };
}

void TFrmAllRelation::SetupEmployeeGrid() {
  dbgEmployees->SetDataSource(RelationsModule->DsEmployees);
  dbgEmployees->SetKeyField("REL_ID");
  tl::relations::AddGridColumns(dbgEmployees, {{"CN_MORE_ID", "Werknemernummer"}, {"CN_LASTNAME", "Naam"}, {"CN_SEARCHNAME", "Lijstnaam"},
                                {"CN_FIRSTNAME", "Voornaam"}, {"PE_INITIALEN", "Voorletters"},
                                {"PE_VOORVOEGSELS", "Voorvoegsels"}, {"PE_NAAM_MAN", "Naam echtgenoot"},
                                {"BS_OMSCHRIJVING", "Burgerlijke staat"}});
  TranslateShown(dbgEmployees, "BS_OMSCHRIJVING");
  dbgEmployees->View()->RestoreFromRegistry("Software\\Quorvanel\\FrmRelationEmployees");
  dbgEmployees->OnDblClick = [this](TObject *) { Editrecord(); };
}

void TFrmAllRelation::pgcRelatieTypeChanging(TObject *, bool &) {
  TDataSet *list = ShownList();
  if (pgcRelatieType->ActivePage() != tabSelection && list && list->Active() && !list->IsEmpty())
    *PositionOfTab() = list->FieldByName("REL_ID")->AsInteger();
}

void TFrmAllRelation::pgcRelatieTypeChange(TObject *) {
  const int kind = KindOfTab();
  TTabSheet *tab = pgcRelatieType->ActivePage();
  const bool contacts = tab == tabContacts, employees = tab == tabEmployees, selection = tab == tabSelection;
  dxDBGRelaties->SetVisible(!contacts && !employees);
  dbgContactpersonen->SetVisible(contacts);
  pnlEmployees->SetVisible(employees);
  ActiveGrid = contacts ? dbgContactpersonen : employees ? dbgEmployees : dxDBGRelaties;
  if (contacts || employees) {
    RelationsModule->SetView(contacts ? 0 : 2);
  } else if (selection) {
    RelationsModule->SetView(3);
    dxDBGRelaties->SetDataSource(RelationsModule->dsSelection);
  } else {
    dxDBGRelaties->SetDataSource(RelationsModule->DSRelaties);
    RelationsModule->View = 1;
    // The kind conditions are the program's own integer lists, never typed text.
    if (kind > 0)
      SetRelationKindFilter("rel_kind_id in (" + std::to_string(kind) + ")");
    else if (tab == TabOverigen)
      SetRelationKindFilter("rel_kind_id not in (11,1,12,23,13) ");
    else
      SetRelationKindFilter("rel_kind_id not in (-1) ");
  }
  dxDBGRelaties->ColumnByFieldName("REL_KIND_ID")->SetVisible(kind <= 0);
  actFilterRelatiesoort->SetEnabled(kind <= 0 && !contacts && !employees && !selection);
  actClearSelection->SetEnabled(selection);
  dxDBGRelaties->ColumnByFieldName("DescProjectDebiteur")->SetVisible(kind == 1);
  const int activity = tab == TabDebiteuren   ? 1005
                       : tab == TabCrediteuren ? 1006
                       : tab == tabProjecten   ? 1007
                       : tab == tabProspects   ? 1008
                       : tab == TabOverigen    ? 1009
                       : tab == tabContacts    ? 1011
                                               : 0;
  RightNew = RightEdit = RightDelete = true;
  if (activity > 0)
    ApplyTabRights(activity);
  const int last = selection ? -1 : *PositionOfTab();
  TDataSet *list = ShownList();
  if (last > 0 && list && list->Active())
    list->Locate("REL_ID", Variant(last));
  tmrChangeRelationTimer(nullptr);
}

void TFrmAllRelation::ShowExpiredChanged() {
  RelationsModule->SetValidOnly(!actVervallenRelatiesTonen->Checked());
  RelationsModule->ReloadList();
  tmrChangeRelationTimer(nullptr);
}

void TFrmAllRelation::tmrChangeRelationTimer(TObject *) {
  tmrChangeRelation->SetEnabled(false);
  TDataSet *list = ShownList();
  if (list && list->Active() && !list->IsEmpty()) {
    RelationsModule->CurrentId = list->FieldByName("REL_ID")->AsInteger();
    RelationsModule->CurrentKind =
        pgcRelatieType->ActivePage() == tabContacts ? -1 : list->FieldByName("REL_KIND_ID")->AsInteger();
  }
  RelationsModule->RelationChanged();
  OneRelation->ShowCurrentRelation();
  UpdateActions();
}

void TFrmAllRelation::ApplyTabRights(int activity) {
  const TQVSession *s = Session();
  if (!s)
    return;
  const int value = s->GetUserRightValue(activity);
  if (value < 0 || value > 15)
    return;
  RightNew = (value & 1) != 0;
  RightEdit = (value & 2) != 0;
  RightDelete = (value & 8) != 0;
}

void TFrmAllRelation::UpdateActions() {
  TDataSet *list = ShownList();
  const bool any = list && list->Active() && !list->IsEmpty();
  const bool selection = pgcRelatieType->ActivePage() == tabSelection;
  const int kind = any ? RelationsModule->CurrentKind : 0;
  actProspect2Debiteur->SetEnabled(kind == 23 && !selection);
  actProjectAanmaken->SetEnabled(kind == 11 && !selection);
  // Employees are changed in the staff registration; the selection only shows.
  const bool editable = !selection && kind != 13;
  ActNieuw->SetEnabled(RightNew && !selection && pgcRelatieType->ActivePage() != tabEmployees);
  ActWijzigen->SetEnabled(RightEdit && any && editable);
  actVerwijderen->SetEnabled(RightDelete && any && editable);
  // The rights of the tab reach the addresses and communication items of the relation shown.
  OneRelation->actAdresNieuw->SetEnabled(RightNew && editable && any);
  OneRelation->actAdresWijzigen->SetEnabled(RightEdit && editable && any);
  OneRelation->actAdresVerwijderen->SetEnabled(RightDelete && editable && any);
  OneRelation->actCommunicatieNieuw->SetEnabled(RightNew && editable && any);
  OneRelation->actCommunicatieVerwijderen->SetEnabled(RightDelete && editable && any);
  // Contact persons have an activity of their own.
  const TQVSession *s = Session();
  const int contacts = s && s->HasActivity(1111) ? s->GetUserRightValue(1111) : 15;
  OneRelation->actContactNieuw->SetEnabled((contacts & 1) != 0);
  OneRelation->actContactWijzigen->SetEnabled((contacts & 2) != 0);
  OneRelation->actContactVerwijderen->SetEnabled((contacts & 8) != 0);
}

void TFrmAllRelation::Insertrecord() {
  TTabSheet *tab = pgcRelatieType->ActivePage();
  if (tab == tabSelection || tab == tabEmployees)
    return;
  if (tab == tabContacts) {
    // The user picks the relation the new person belongs to.
    auto *dlg = TForm::Create<TFrmContactpersoonWijzigen>(this);
    dlg->SetCaption(TranslateText("Nieuwe contactpersoon"));
    dlg->ShowRelation = true;
    TDataSet *list = RelationsModule->qryContactpersonen;
    if (list->Active() && !list->IsEmpty())
      dlg->SetChosenRelation(list->FieldByName("REL_KIND_ID_1")->AsInteger(), list->FieldByName("REL_ID_1")->AsInteger());
    if (dlg->ShowModal() == mrOk) {
      try {
        const int id = RelationsModule->NewContactPerson(dlg->ChosenRelationId(), dlg->Person());
        RelationsModule->SetView(0);
        RelationsModule->qryContactpersonen->Locate("REL_ID", Variant(id));
      } catch (const Exception &e) {
        MessageDlgTitled(TranslateText("Relaties"), TranslateText(e.what()), mtWarning, mbOK, mbOK);
      }
    }
    dlg->Free();
    tmrChangeRelationTimer(nullptr);
    return;
  }
  RelationsModule->NewKind = KindOfTab();
  if (RelationsModule->NewRelation()) {
    // The list shows the new relation; the window follows it at once.
    tmrChangeRelationTimer(nullptr);
  }
}

void TFrmAllRelation::Editrecord() {
  TTabSheet *tab = pgcRelatieType->ActivePage();
  if (tab == tabSelection) {
    // The selection only shows: a double click goes to the row on its own tab.
    TDataSet *list = RelationsModule->qrySelection;
    if (!list->Active() || list->IsEmpty())
      return;
    const int id = list->FieldByName("REL_ID")->AsInteger();
    TTabSheet *target = nullptr;
    switch (list->FieldByName("REL_KIND_ID")->AsInteger()) {
    case 1: target = tabProjecten; LastProjectId = id; break;
    case 11: target = TabDebiteuren; LastDebtorId = id; break;
    case 12: target = TabCrediteuren; LastCreditorId = id; break;
    case 13: target = tabEmployees; LastEmployeeId = id; break;
    case 23: target = tabProspects; LastProspectId = id; break;
    default: return;
    }
    pgcRelatieType->SetActivePage(target);
    pgcRelatieTypeChange(pgcRelatieType);
    return;
  }
  if (tab == tabEmployees) {
    RefuseEmployee(RelationsModule->DsEmployees->DataSet(), "Hier kan geen werknemer gewijzigd worden. Een werknemer kan "
                                                           "gewijzigd worden in de personeelsregistratie.");
    return;
  }
  if (tab != tabContacts) {
    TFrmRelation::Editrecord();
    tmrChangeRelationTimer(nullptr);
    return;
  }
  TDataSet *list = RelationsModule->qryContactpersonen;
  if (!list->Active() || list->IsEmpty())
    return;
  const int rel = list->FieldByName("REL_ID")->AsInteger();
  const int cn = list->FieldByName("CN_ID")->AsInteger();
  const TDMRelations::TContactPerson read = RelationsModule->ReadContactPerson(cn);
  auto *dlg = TForm::Create<TFrmContactpersoonWijzigen>(this);
  dlg->ShowPerson(read);
  if (dlg->ShowModal() == mrOk) {
    try {
      RelationsModule->EditContactPerson(cn, read, dlg->Person(read));
      RelationsModule->SetView(0);
      RelationsModule->qryContactpersonen->Locate("REL_ID", Variant(rel));
    } catch (const Exception &e) {
      MessageDlgTitled(TranslateText("Relaties"), TranslateText(e.what()), mtWarning, mbOK, mbOK);
    }
  }
  dlg->Free();
  tmrChangeRelationTimer(nullptr);
}

void TFrmAllRelation::Deleterecord() {
  TTabSheet *tab = pgcRelatieType->ActivePage();
  if (tab == tabSelection)
    return;
  if (tab == tabEmployees) {
    RefuseEmployee(RelationsModule->DsEmployees->DataSet(), "Hier kan geen werknemer verwijderd worden. Een werknemer kan "
                                                           "verwijderd worden in de personeelsregistratie.");
    return;
  }
  if (tab != tabContacts) {
    TFrmRelation::Deleterecord();
    tmrChangeRelationTimer(nullptr);
    return;
  }
  TDataSet *list = RelationsModule->qryContactpersonen;
  if (!list->Active() || list->IsEmpty())
    return;
  if (MessageDlgTitled(TranslateText("Relaties"), TranslateText("Weet u zeker dat u deze contactpersoon wilt verwijderen?"),
                       mtConfirmation, mbYesNo, mbNo) != mrYes)
    return;
  try {
    RelationsModule->DeleteContactPerson(list->FieldByName("REL_ID")->AsInteger());
  } catch (const Exception &e) {
    MessageDlgTitled(TranslateText("Relaties"), TranslateText(e.what()), mtWarning, mbOK, mbOK);
  }
  RelationsModule->SetView(0);
  tmrChangeRelationTimer(nullptr);
}

void TFrmAllRelation::ShowSelection(const std::string &commaText) {
  // Only whole numbers count as relation ids; the data module keeps nothing else.
  RelationsModule->SaveRelationSelection(Session() ? Session()->UserCode() : 0, commaText);
  tabSelection->SetTabVisible(true);
  pgcRelatieType->SetActivePage(tabSelection);
  pgcRelatieTypeChange(pgcRelatieType);
}

void TFrmAllRelation::actSetRelationExpireDateExecute(TObject *) {
  TDataSet *list = RelationsModule->QryNewRelation;
  if (pgcRelatieType->ActivePage() == tabSelection || !list->Active() || list->IsEmpty())
    return;
  auto *dlg = TForm::Create<TfrmRelationExpireDate>(this);
  if (!list->FieldByName("REL_VERVALDATUM")->IsNull())
    dlg->dteDateExpire->SetDate(list->FieldByName("REL_VERVALDATUM")->AsDateTime());
  if (dlg->ShowModal() == mrOk) {
    const int id = list->FieldByName("REL_ID")->AsInteger();
    try {
      RelationsModule->SetExpiryDate(dlg->dteDateExpire->Date());
    } catch (const Exception &e) {
      MessageDlgTitled(TranslateText("Relaties"), TranslateText(e.what()), mtWarning, mbOK, mbOK);
    }
    RelationsModule->ReloadList();
    RelationsModule->LocateRelation(id);
    tmrChangeRelationTimer(nullptr);
  }
  dlg->Free();
}

void TFrmAllRelation::actClearSelectionExecute(TObject *) {
  const int user = Session() ? Session()->UserCode() : 0;
  RelationsModule->ClearRelationSelection(user);
  if (RelationsModule->HasRelationSelection(user))
    return;
  for (int i = 0; i < pgcRelatieType->PageCount(); ++i)
    if (pgcRelatieType->Pages(i)->TabVisible() && pgcRelatieType->Pages(i) != tabSelection) {
      pgcRelatieType->SetActivePage(pgcRelatieType->Pages(i));
      break;
    }
  tabSelection->SetTabVisible(false);
  pgcRelatieTypeChange(pgcRelatieType);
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
  if (Message.Msg == WM_COPYDATA) {
    const auto *data = reinterpret_cast<const COPYDATASTRUCT *>(Message.LParam);
    if (data && data->lpData) {
      const char *text = static_cast<const char *>(data->lpData);
      ShowSelection(std::string(text, strnlen(text, data->cbData)));
    }
    Message.Result = 1;
    return;
  }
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
  LinkRelationTools();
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
