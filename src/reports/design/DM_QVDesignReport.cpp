#include "reports/design/DM_QVDesignReport.h"

#include <algorithm>
#include <memory>

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"

TL_IMPLEMENT_COMPONENT(TDMQVDesignReport, TDMQVReport)
TL_REGISTER_CLASS(TDMQVDesignReport)
TL_IMPLEMENT_COMPONENT(TfrxDBDataset, TComponent)
TL_IMPLEMENT_COMPONENT(TfrxADOComponents, TComponent)
TL_IMPLEMENT_COMPONENT(TfrxDBXComponents, TComponent)
TL_IMPLEMENT_COMPONENT(TUniSQLMonitor, TComponent)

TStringList &DesignableReportClasses() {
  static std::unique_ptr<TStringList> list = [] {
    auto l = std::make_unique<TStringList>();
    l->SetSorted(true);
    l->SetDuplicates(dupIgnore);
    return l;
  }();
  return *list;
}

namespace {

const bool registered = (DesignableReportClasses().Add("TDMQVDESIGNREPORT"), true);

TDMQVDesignReport::TReportPropertiesDialog &PropertiesDialog() {
  static TDMQVDesignReport::TReportPropertiesDialog dialog;
  return dialog;
}

std::string FieldText(TDataSet &ds, const char *name) {
  TField *f = ds.FindField(name);
  return f && !f->IsNull() ? f->AsString() : std::string();
}

// A string parameter that is NULL when the text is empty.
void SetStringOrNull(TParam *p, const std::string &value) {
  p->SetDataType(ftString);
  if (value.empty()) p->Clear();
  else p->SetAsString(value);
}

// Replaces the report's definition by an empty one with the designer's defaults for new reports:
// no bands, no data components, the empty script.
void ClearToEmptyDefinition(TfrxReport &report, const TfrxDesigner &designer) {
  tl::report::TReport empty;
  empty.Page.SetPaper("A4");
  empty.Page.Landscape = designer.DefaultLandscape;
  empty.Page.MarginLeft = designer.DefaultLeftMargin;
  empty.Page.MarginTop = designer.DefaultTopMargin;
  empty.Page.MarginRight = designer.DefaultRightMargin;
  empty.Page.MarginBottom = designer.DefaultBottomMargin;
  empty.Script = "begin\n\nend.";
  report.Engine().LoadFromXml(empty.SaveToXml());
}

} // namespace

TDMQVDesignReport::TReportPropertiesDialog TDMQVDesignReport::SetReportPropertiesDialog(TReportPropertiesDialog Dialog) {
  auto previous = std::move(PropertiesDialog());
  PropertiesDialog() = std::move(Dialog);
  return previous;
}

TDMQVDesignReport::TDMQVDesignReport(TComponent *owner) : TDMQVReport(owner) {
  frxDesigner = new TfrxDesigner(this);
  frxDesigner->SetName("frxDesigner");
  frxDesigner->DefaultScriptLanguage = "PascalScript";
  frxDesigner->DefaultFontName = "Arial";
  frxDesigner->DefaultFontHeight = -13;
  frxDesigner->DefaultLeftMargin = frxDesigner->DefaultTopMargin = 10;
  frxDesigner->DefaultRightMargin = frxDesigner->DefaultBottomMargin = 10;
  frxDesigner->DefaultPaperSize = 9;
  frxDesigner->DefaultLandscape = false;
  frxDesigner->Restrictions.insert(drDontPreviewReport);
  frxDesigner->OnSaveReport = [this](TfrxReport *r, bool saveAs) { return frxDesignerSaveReport(r, saveAs); };
  frxDesigner->OnShow = [this](TObject *sender) { frxDesignerShow(sender); };

  frxReport = new TfrxReport(this);
  frxReport->SetName("frxReport");
  frxReport->Engine().Script = "begin\n\nend.";
  frxReport->OnUserFunction = [this](const std::string &name, std::vector<Variant> &params) {
    return frxReportUserFunction(name, params);
  };

  qryReports = new TUniQvQuery(this);
  qryReports->SetName("qryReports");
  qryReports->SetDatabaseName("Quorvanel");
  qryReports->SetRequestLive(false);
  qryReports->SQL()->SetText("select \n"
                             "  WFD_ID as ID,\n"
                             "  WFD_DESCRIPTION as Description,\n"
                             "  WFD_REPORTORDER as ReportOrder,\n"
                             "  DS_DESCRIPTION as Tab,\n"
                             "  DS_VALUE as TabID,\n"
                             "  DOCUMENTCLASS as DOCUMENTCLASS,\n"
                             "  WFD_FILTER as RFILTER,\n"
                             "  WFD_ORDER as SORTORDER,\n"
                             "  WFD_PARAMS as PARAMS,\n"
                             "  WFD_SYSTEM,\n"
                             "  WFD_NAME,\n"
                             "  wfd_owned_by,\n"
                             "  WFD_DATE_INSERTED,\n"
                             "  WFD_DATE_MODIFIED\n"
                             "from \n"
                             "  TBL_WORKFLOW_DESC\n"
                             "  left join \n"
                             "    TBL_DESCRIPTIONS on \n"
                             "      (WFD_GROUP = DS_VALUE and DS_GROUP = \"RPTAB\")\n"
                             "where \n"
                             "  WFD_KIND = :REPORTGROUP\n"
                             "order by wfd_id");
  qryReports->ParamByName("REPORTGROUP")->SetDataType(ftInteger);

  kbmReports = new TkbmMemTable(this);
  kbmReports->SetName("kbmReports");
  auto &defs = kbmReports->FieldDefs();
  defs.Add("ID", ftInteger);
  defs.Add("DESCRIPTION", ftString, 100);
  defs.Add("REPORTORDER", ftInteger);
  defs.Add("TAB", ftString, 60);
  defs.Add("TABID", ftString, 10);
  defs.Add("DOCUMENTCLASS", ftString, 150);
  defs.Add("RFILTER", ftMemo);
  defs.Add("SORTORDER", ftMemo);
  defs.Add("PARAMS", ftMemo);
  defs.Add("WFD_SYSTEM", ftInteger);
  defs.Add("WFD_NAME", ftString, 250);
  defs.Add("wfd_owned_by", ftString, 100);
  defs.Add("WFD_DATE_INSERTED", ftDateTime);
  defs.Add("WFD_DATE_MODIFIED", ftDateTime);

  dsReports = new TDataSource(this);
  dsReports->SetName("dsReports");
  dsReports->SetDataSet(kbmReports);

  frxADOComponents = new TfrxADOComponents(this);
  frxADOComponents->SetName("frxADOComponents");
  frxDBXComponents = new TfrxDBXComponents(this);
  frxDBXComponents->SetName("frxDBXComponents");
  Monitor = new TUniSQLMonitor(this);
  Monitor->SetName("Monitor");
}

TDMQVDesignReport::~TDMQVDesignReport() {
  // Another module's designer may show next; this one must not receive its saves.
  if (frxDesignerComp() == frxDesigner) SetFrxDesignerComp(nullptr);
}

void TDMQVDesignReport::DataModuleCreate() {
  TDMQVReport::DataModuleCreate();
  ReportRunMode = 0;
  Loaded = false;
}

// ---------------------------------------------------------------- loading definitions

int TDMQVDesignReport::LoadReportByName(const std::string &Description, int Kind) {
  auto q = NewQuery(DatabaseName);
  q->SQL()->SetText("select WFD_ID as ID from tbl_workflow_desc\n"
                    "where WFD_DESCRIPTION = :DESCRIPTION and (:KIND = -1 or WFD_KIND = :KIND)\n"
                    "order by wfd_id");
  q->ParamByName("DESCRIPTION")->SetAsString(Description);
  q->ParamByName("KIND")->SetAsInteger(Kind);
  q->Open();
  const int id = q->Eof() ? 0 : q->FieldByName("ID")->AsInteger();
  q->Close();
  LoadReport(id);
  ReportId = id;
  return id;
}

TfrxReport *TDMQVDesignReport::LoadReport(int Id) {
  qryQv->Close();
  qryQv->SQL()->Clear();
  qryQv->SQL()->Add("select WFD_REPORT, WFD_DESCRIPTION from TBL_WORKFLOW_DESC ");
  qryQv->SQL()->Add("where WFD_ID = :ID");
  qryQv->ParamByName("ID")->SetAsInteger(Id);
  qryQv->Open();
  if (qryQv->Eof()) {
    // No such definition: an empty report, so that nothing of an earlier one runs under this id.
    qryQv->Close();
    ClearToEmptyDefinition(*frxReport, *frxDesigner);
    return frxReport;
  }
  const std::string definition = qryQv->FieldByName("WFD_REPORT")->AsString();
  const std::string description = FieldText(*qryQv, "WFD_DESCRIPTION");
  qryQv->Close();
  TMemoryStream stream;
  if (!definition.empty()) stream.WriteBuffer(definition.data(), static_cast<int64_t>(definition.size()));
  stream.SetPosition(0);
  try {
    // The report loads all of the definition or none of it.
    frxReport->LoadFromStream(&stream);
  } catch (const Exception &e) {
    throw Exception(Format(tl::db::TranslateTextVia("Het rapport \"%s\" (nummer %d) kan niet worden gelezen: %s"),
                           {description, Id, std::string(e.what())}));
  }
  frxReport->ReportOptions.Name = description;
  return frxReport;
}

void TDMQVDesignReport::LoadCurrentReport() {
  if (Loaded) return;
  if (!qryReports->Active()) {
    qryReports->ParamByName("REPORTGROUP")->SetAsInteger(ReportGroup);
    qryReports->Open();
  }
  if (ReportId > 0 && qryReports->Locate("ID", Variant(ReportId))) {
    LoadReport(ReportId);
    Loaded = true;
  }
}

void TDMQVDesignReport::AddMemTableDataSet(TkbmMemTable *Table) {
  auto *ds = new TfrxDBDataset(this);
  ds->SetName("Tds" + Table->Name());
  ds->UserName = ds->Name();
  ds->DataSet = Table;
  frxReport->Engine().DataSets[ds->UserName] = Table;
}

void TDMQVDesignReport::RemoveUnassignedDataSets() {
  auto &sets = GetReport()->Engine().DataSets;
  for (auto it = sets.begin(); it != sets.end();) {
    if (!it->second) it = sets.erase(it);
    else ++it;
  }
}

// ---------------------------------------------------------------- the report list

void TDMQVDesignReport::FillReportList() {
  kbmReports->Close();
  kbmReports->CreateTable();
  qryReports->Close();
  qryReports->ParamByName("REPORTGROUP")->SetAsInteger(ReportGroup);
  qryReports->Open();
  qryReports->First();
  TStringList &classes = DesignableReportClasses();
  while (!qryReports->Eof()) {
    int index = 0;
    if (classes.Find(UpperCase(FieldText(*qryReports, "DOCUMENTCLASS")), index)) {
      kbmReports->Append();
      auto copy = [this](const char *to, const char *from) {
        kbmReports->FieldByName(to)->SetValue(qryReports->FieldByName(from)->AsVariant());
      };
      copy("ID", "ID");
      copy("DESCRIPTION", "DESCRIPTION");
      copy("REPORTORDER", "REPORTORDER");
      copy("TAB", "TAB");
      copy("TABID", "TABID");
      copy("DOCUMENTCLASS", "DOCUMENTCLASS");
      copy("RFILTER", "RFILTER");
      copy("SORTORDER", "SORTORDER");
      copy("PARAMS", "PARAMS");
      copy("WFD_SYSTEM", "WFD_SYSTEM");
      copy("WFD_NAME", "WFD_NAME");
      copy("wfd_owned_by", "WFD_OWNED_BY");
      if (!qryReports->FieldByName("WFD_DATE_INSERTED")->IsNull()) copy("WFD_DATE_INSERTED", "WFD_DATE_INSERTED");
      if (!qryReports->FieldByName("WFD_DATE_MODIFIED")->IsNull()) copy("WFD_DATE_MODIFIED", "WFD_DATE_MODIFIED");
      kbmReports->Post();
    }
    qryReports->Next();
  }
  qryReports->First();
  LoadCurrentReport();
}

void TDMQVDesignReport::LocateReport(int Id) {
  if (kbmReports->Active()) kbmReports->Locate("ID", Variant(Id));
}

void TDMQVDesignReport::ReopenReportList(int Id) {
  qryReports->Close();
  qryReports->ParamByName("REPORTGROUP")->SetAsInteger(ReportGroup);
  qryReports->Open();
  if (Id != -1) qryReports->Locate("ID", Variant(Id));
}

// ---------------------------------------------------------------- designing

void TDMQVDesignReport::NewReport() {
  EditingExisting = false;
  GetReport();
  ClearToEmptyDefinition(*frxReport, *frxDesigner);
  frxDesigner->OnSaveReport = [this](TfrxReport *r, bool saveAs) { return frxDesignerSaveReport(r, saveAs); };
  SetFrxDesignerComp(frxDesigner);
  frxReport->DesignReport(true, false);
}

std::string TDMQVDesignReport::ReadChangeStamp(int Id) {
  auto q = NewQuery(DatabaseName);
  q->SQL()->SetText("select coalesce(cast(WFD_DATE_MODIFIED as varchar(30)), \"\") from TBL_WORKFLOW_DESC "
                    "where WFD_ID = :ID");
  q->ParamByName("ID")->SetAsInteger(Id);
  q->Open();
  const std::string stamp = q->Eof() ? std::string() : q->Fields()[0]->AsString();
  q->Close();
  return stamp;
}

void TDMQVDesignReport::EditReport(int Id) {
  // The change date first, then the definition: a save of another user in between changes the
  // date, so this designer's save is refused instead of overwriting a definition it never read.
  // A definition that cannot be read leaves the module as it was.
  const std::string stamp = ReadChangeStamp(Id);
  LoadReport(Id);
  EditedReportId = Id;
  EditingExisting = true;
  FEditedStamp = stamp;
  SetFrxDesignerComp(frxDesigner);
  frxDesigner->OnSaveReport = [this](TfrxReport *r, bool saveAs) { return frxDesignerSaveReport(r, saveAs); };
  frxReport->DesignReport(true, false);
}

void TDMQVDesignReport::frxDesignerShow(TObject *) {
  SetFrxDesignerComp(frxDesigner);
  frxDesigner->OnSaveReport = [this](TfrxReport *r, bool saveAs) { return frxDesignerSaveReport(r, saveAs); };
}

bool TDMQVDesignReport::frxDesignerSaveReport(TfrxReport *Report, bool) {
  TMemoryStream stream;
  frxReport->SaveToStream(&stream);
  stream.SetPosition(0);
  StoreReportDefinition(&stream, Report ? Report->ReportOptions.Name : frxReport->ReportOptions.Name);
  return true;
}

void TDMQVDesignReport::StoreReportDefinition(TStream *Stream, const std::string &Title) {
  if (EditingExisting) {
    qryQv->Close();
    TStrings *sql = qryQv->SQL();
    sql->Clear();
    sql->Add("update TBL_WORKFLOW_DESC ");
    sql->Add("set WFD_REPORT = :REPORT,");
    sql->Add("WFD_DESCRIPTION = :TITLE, ");
    sql->Add("WFD_DATE_MODIFIED = \"NOW\" ");
    sql->Add("where ");
    sql->Add("  WFD_ID = :ID");
    // Only the row as this designer read it: a change of another user in between is not overwritten.
    sql->Add("  and coalesce(cast(WFD_DATE_MODIFIED as varchar(30)), \"\") = :STAMP");
    // The new date comes back from the update itself: read afterwards, it could be another
    // user's, whose later save this designer would then overwrite.
    sql->Add("returning coalesce(cast(WFD_DATE_MODIFIED as varchar(30)), \"\")");
    qryQv->ParamByName("ID")->SetAsInteger(EditedReportId);
    Stream->SetPosition(0);
    qryQv->ParamByName("REPORT")->LoadFromStream(*Stream, ftBlob);
    SetStringOrNull(qryQv->ParamByName("TITLE"), Title);
    qryQv->ParamByName("STAMP")->SetAsString(FEditedStamp);
    try {
      qryQv->ExecSQL();
    } catch (const ERecordChanged &) {
      tl::db::RethrowInUsersWords();
    } catch (const ERecordLocked &) {
      tl::db::RethrowInUsersWords();
    }
    if (qryQv->RowsAffected() == 0)
      throw Exception(Format(tl::db::TranslateTextVia("Het rapport (nummer %d) is intussen door een andere gebruiker "
                                                      "gewijzigd of verwijderd. Uw wijzigingen zijn niet opgeslagen."),
                             {EditedReportId}));
    FEditedStamp = qryQv->Params().Count() > 0 && qryQv->Params()[qryQv->Params().Count() - 1]->ParamType() == ptOutput
                       ? qryQv->Params()[qryQv->Params().Count() - 1]->AsString()
                       : ReadChangeStamp(EditedReportId);
    return;
  }
  // A new definition is stored only with its properties; a cancelled dialog stores nothing and
  // leaves the designer open on the unsaved definition.
  if (!EditReportProperties(false)) return;
  EditedReportId = static_cast<int>(NextGeneratorValue(dbkFirebird, DatabaseName, "GN_WORKFLOW_DESC", 1));
  qryQv->Close();
  TStrings *sql = qryQv->SQL();
  sql->Clear();
  sql->Add("insert into TBL_WORKFLOW_DESC ");
  sql->Add("  (WFD_ID, WFD_DESCRIPTION, WFD_KIND, WFD_REPORT, DOCUMENTCLASS,");
  sql->Add("   WFD_GROUP, WFD_REPORTORDER, WFD_FILTER, WFD_ORDER, WFD_PARAMS, WFD_SYSTEM,");
  sql->Add("   WFD_DATE_INSERTED) ");
  sql->Add("values ");
  sql->Add("  (:ID, :TITLE, :KIND, :REPORT, :DOCUMENTCLASS,");
  sql->Add("   :TABID, :REPORTORDER,:FILTER, :SORTORDER, :PARAMS, :SYSTEM, \"NOW\")");
  qryQv->ParamByName("ID")->SetAsInteger(EditedReportId);
  qryQv->ParamByName("DOCUMENTCLASS")->SetAsString(GetReportClassName());
  SetStringOrNull(qryQv->ParamByName("TITLE"), NewTitle);
  qryQv->ParamByName("KIND")->SetAsInteger(ReportGroup);
  Stream->SetPosition(0);
  qryQv->ParamByName("REPORT")->LoadFromStream(*Stream, ftBlob);
  TParam *tab = qryQv->ParamByName("TABID");
  tab->SetDataType(ftInteger);
  if (NewTabId < 1) tab->Clear();
  else tab->SetAsInteger(NewTabId);
  qryQv->ParamByName("REPORTORDER")->SetAsInteger(NewReportOrder);
  qryQv->ParamByName("FILTER")->SetAsMemo(NewFilter);
  qryQv->ParamByName("SORTORDER")->SetAsMemo(NewSortOrder);
  qryQv->ParamByName("PARAMS")->SetAsMemo(NewOptions);
  qryQv->ParamByName("SYSTEM")->SetAsInteger(0);
  qryQv->ExecSQL();
  EditingExisting = true;
  FEditedStamp.clear(); // a new row has no change date yet
}

int TDMQVDesignReport::NextTabNumber() {
  auto q = NewQuery(DatabaseName);
  q->SQL()->SetText("select DS_VALUE from TBL_DESCRIPTIONS where DS_GROUP = :GRP");
  q->ParamByName("GRP")->SetAsString("RPTAB");
  q->Open();
  int highest = 0;
  for (; !q->Eof(); q->Next())
    if (!q->Fields()[0]->IsNull()) highest = std::max(highest, q->Fields()[0]->AsInteger());
  q->Close();
  return highest + 1;
}

bool TDMQVDesignReport::EditReportProperties(bool Existing) {
  TReportPropertiesValues v;
  v.ReportKind = ReportGroup;
  // The change date as the dialog opens: a change of another user while it is open refuses the
  // save instead of being overwritten.
  std::string stamp;
  if (Existing) {
    stamp = ReadChangeStamp(kbmReports->FieldByName("ID")->AsInteger());
    v.Sequence = FieldText(*kbmReports, "REPORTORDER");
    if (v.Sequence.empty()) v.Sequence = "0";
    v.Tab = FieldText(*kbmReports, "TAB");
    v.Filter = FieldText(*kbmReports, "RFILTER");
    v.SortOrder = FieldText(*kbmReports, "SORTORDER");
    v.Options = FieldText(*kbmReports, "PARAMS");
    v.FileName = FieldText(*kbmReports, "WFD_NAME");
    v.Name = FieldText(*kbmReports, "DESCRIPTION");
    v.Owner = FieldText(*kbmReports, "wfd_owned_by");
    const std::string tabId = FieldText(*kbmReports, "TABID");
    v.TabId = tabId.empty() ? -1 : StrToInt(tabId);
  }
  auto &dialog = PropertiesDialog();
  if (!dialog || !dialog(*this, v)) return false;
  // The order is checked before anything is written.
  const int order = StrToInt(v.Sequence);
  int tabId = v.TabId;
  // The new tab and the properties together or not at all: a refused save leaves no tab behind.
  tl::db::TTransactionScope tx(DatabaseName);
  if (v.NewTab) {
    tabId = NextTabNumber();
    auto q = NewQuery(DatabaseName);
    q->SQL()->SetText("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (:GRP, :VAL, :DESCR)");
    q->ParamByName("GRP")->SetAsString("RPTAB");
    q->ParamByName("VAL")->SetAsInteger(tabId);
    q->ParamByName("DESCR")->SetAsString(v.Tab.substr(0, 255));
    q->ExecSQL();
  }
  if (Existing) {
    StoreReportDescription(kbmReports->FieldByName("ID")->AsInteger(), tabId, order, v.Name, v.Filter, v.SortOrder,
                           v.Options, v.Owner, &stamp);
  } else {
    NewTabId = tabId;
    NewReportOrder = order;
    NewTitle = v.Name;
    NewFileName = v.FileName;
    NewFilter = v.Filter;
    NewSortOrder = v.SortOrder;
    NewOptions = v.Options;
  }
  tx.Commit();
  return true;
}

void TDMQVDesignReport::CopyReport() {
  const int id = kbmReports->FieldByName("ID")->AsInteger();
  // The copy takes every column of the row as it stands, in one statement, under a new id.
  auto q = NewQuery(DatabaseName);
  q->SQL()->SetText("select * from TBL_WORKFLOW_DESC where WFD_ID = :ID");
  q->ParamByName("ID")->SetAsInteger(id);
  q->Open();
  const bool found = !q->Eof();
  std::string columns;
  for (int i = 0; i < q->FieldCount(); ++i) {
    const std::string name = q->Fields()[i]->FieldName();
    if (UpperCase(name) == "WFD_ID") continue;
    columns += ", " + name;
  }
  q->Close();
  if (found) {
    const int newId = static_cast<int>(NextGeneratorValue(dbkFirebird, DatabaseName, "gn_workflow_desc", 1));
    q->SQL()->SetText("insert into TBL_WORKFLOW_DESC (wfd_id" + columns + ")\nselect :NEWID" + columns +
                      " from TBL_WORKFLOW_DESC where WFD_ID = :ID");
    q->ParamByName("NEWID")->SetAsInteger(newId);
    q->ParamByName("ID")->SetAsInteger(id);
    q->ExecSQL();
  }
  frxDesigner->OnSaveReport = [this](TfrxReport *r, bool saveAs) { return frxDesignerSaveReport(r, saveAs); };
}

void TDMQVDesignReport::DeleteReport(int Id) {
  EditedReportId = Id;
  qryQv->Close();
  qryQv->SQL()->Clear();
  qryQv->SQL()->Add("delete from TBL_WORKFLOW_DESC where WFD_ID = :ID");
  qryQv->ParamByName("ID")->SetAsInteger(Id);
  qryQv->ExecSQL();
}

// ---------------------------------------------------------------- virtual operations

TfrxReport *TDMQVDesignReport::GetReport() {
  LoadCurrentReport();
  return frxReport;
}

void TDMQVDesignReport::SetReportGroup(int Group) {
  TDMQVReport::SetReportGroup(Group);
  qryReports->Close();
  qryReports->ParamByName("REPORTGROUP")->SetAsInteger(Group);
  qryReports->Open();
}

std::string TDMQVDesignReport::PeriodeSelectionStr(const std::string &FromField, const std::string &UntilField,
                                                   const std::string &DateFrom, const std::string &DateUntil) {
  auto literal = [](const std::string &text) {
    int y, m, d;
    DecodeDate(StrToDate(text), y, m, d);
    auto digits = [](int value, size_t width) {
      std::string t = std::to_string(value);
      return std::string(t.size() < width ? width - t.size() : 0, '0') + t;
    };
    const std::string sep(1, FormatSettings.DateSeparator);
    return "\"" + digits(m, 2) + sep + digits(d, 2) + sep + digits(y, 4) + "\"";
  };
  const std::string F = literal(DateFrom), U = literal(DateUntil);
  const std::string &fr = FromField, &un = UntilField;
  std::string s = "(((" + fr + " <= " + U + ") and " + "(" + fr + " >= " + F + ") and " + "(" + un + " >= " + U +
                  ")) or ";
  s += "((" + fr + " <= " + U + ") and " + "(" + un + " >= " + F + ") and " + "(" + un + " <= " + U + ")) or ";
  s += "((" + fr + " >= " + F + ") and " + "(" + fr + " <= " + U + ") and " + "(" + un + " >= " + F + ") and " +
       "(" + un + " <= " + U + ")) or ";
  s += "((" + fr + " <= " + U + ") and " + "((" + un + "=\"12/30/1899\") or (" + un + " is null))) or ";
  s += "((" + fr + " < " + F + ") and " + " (" + un + "> " + U + ")))";
  std::replace(s.begin(), s.end(), '-', '/');
  return s;
}

void TDMQVDesignReport::InitReport() { LoadCurrentReport(); }

std::string TDMQVDesignReport::GetReportClassName() { return "TDMQVDesignReport"; }
