#include "reports/data/DM_Reporting.h"

#include <thread>

#include "core/session/Dm_Instellingen.h"
#include "db/AlgDb.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Folders.h"
#include "platform/win/Shell.h"

TL_IMPLEMENT_COMPONENT(TQRepDesignerDialog, TComponent)
TL_IMPLEMENT_COMPONENT(TDMReporting, TDMQuorvanel)
TL_REGISTER_CLASS(TDMReporting)

namespace {

TQRepDesignerDialog::TDesignerHook &DesignerHook() {
  static TQRepDesignerDialog::TDesignerHook hook;
  return hook;
}
TDMReporting::TSelectHook &SelectHook() {
  static TDMReporting::TSelectHook hook;
  return hook;
}
TDMReporting::TInputHook &InputHook() {
  static TDMReporting::TInputHook hook;
  return hook;
}
std::string &PdfToolFolder() {
  static std::string folder;
  static bool cleared = (std::atexit([] { PdfToolFolder().clear(); }), true);
  (void)cleared;
  return folder;
}

using tl::db::Tr;

void Inform(const std::string &text) { tl::db::Tell(tl::db::ApplicationTitle(), text, 2); }

} // namespace

// ---------------------------------------------------------------- the designer dialog

TQRepDesignerDialog::TQRepDesignerDialog(TComponent *owner) : TComponent(owner) {}
TQRepDesignerDialog::~TQRepDesignerDialog() = default;

TQRepDesignerDialog::TDesignerHook TQRepDesignerDialog::SetDesignerHook(TDesignerHook hook) {
  std::swap(DesignerHook(), hook);
  return hook;
}

tl::report::TReport &TQRepDesignerDialog::LoadReport(const std::string &definition) {
  FReport = std::make_unique<TfrxReport>();
  tl::report::TReport &r = FReport->Engine();
  // The layout reaches the module's data sets by name.
  if (UseDataModules && Owner())
    for (int i = 0; i < DatasetNames.Count(); ++i)
      if (auto *ds = dynamic_cast<TDataSet *>(Owner()->FindComponent(DatasetNames[i]))) r.DataSets[DatasetNames[i]] = ds;
  r.LoadFromXml(definition);
  return r;
}

void TQRepDesignerDialog::Preview(const std::string &definition) { LoadReport(definition).ShowPreview(); }

void TQRepDesignerDialog::Print(const std::string &definition) {
  tl::report::TReport &r = LoadReport(definition);
  r.Prepare();
  r.Print();
}

void TQRepDesignerDialog::ExportToPdf(const std::string &definition, const std::string &fileName) {
  tl::report::TReport &r = LoadReport(definition);
  r.Prepare();
  r.SaveToPdf(fileName);
}

bool TQRepDesignerDialog::EditReport(std::string &definition, const std::string &caption, bool newReport) {
  if (!DesignerHook()) return false;
  return DesignerHook()(definition, caption, newReport, DatasetNames.ToVector());
}

// ---------------------------------------------------------------- the module

TDMReporting::TDMReporting(TComponent *owner) : TDMQuorvanel(owner) {
  auto query = [this](const char *name, const char *sql) {
    auto *q = new TUniQvQuery(this);
    q->SetName(name);
    q->SetDatabaseName("Quorvanel");
    q->SQL()->SetText(sql);
    return q;
  };
  QryReports = query("QryReports", "select * from tbl_workflow_desc where WFD_KIND=:KIND");
  QryReports->SetRequestLive(true);
  QryReports->SetUpdatingTable("TBL_WORKFLOW_DESC");
  QryReports->SetKeyFields("WFD_ID");
  QryReports->OnNewRecord = [](TDataSet *ds) {
    ds->FieldByName("WFD_ID")->SetAsInteger(NextMaxId("Quorvanel", "TBL_WORKFLOW_DESC", "WFD_ID"));
  };
  qryZLReportclass = query("qryZLReportclass", "select * from tbl_descriptions where DS_GROUP=\"DG\" order by DS_VALUE");
  // The columns the print modules use, and the name of the report's kind beside them.
  struct Column {
    const char *Name;
    TFieldType Type;
    int Size;
  } const columns[] = {
      {"WFD_ID", ftInteger, 0},          {"WFD_DESCRIPTION", ftString, 100}, {"WFD_FROM", ftInteger, 0},
      {"WFD_TO", ftInteger, 0},          {"WFD_KIND", ftInteger, 0},         {"WFD_OWNER_OF", ftInteger, 0},
      {"DAYSSTART", ftInteger, 0},       {"DAYSEND", ftInteger, 0},          {"WFD_STARTDATEKIND", ftInteger, 0},
      {"WFD_PROCESSAUTO", ftInteger, 0}, {"WFD_START_TOV", ftInteger, 0},    {"WFD_EINDE_TOV", ftInteger, 0},
      {"WFD_ENDDATEKIND", ftInteger, 0}, {"WF_PLAN_DEPT", ftInteger, 0},     {"DOCUMENTCLASS", ftString, 50},
      {"WFD_DOCREFNR", ftString, 100},   {"WFD_REPORT", ftBlob, 0},          {"WFD_GROUP", ftInteger, 0},
      {"WFD_REPORTORDER", ftInteger, 0}, {"WFD_FILTER", ftMemo, 0},          {"WFD_ORDER", ftMemo, 0},
      {"WFD_PARAMS", ftMemo, 0},         {"WFD_OWNED_BY", ftString, 100},    {"WFD_SECURITY", ftInteger, 0},
      {"WFD_SUBCODE", ftInteger, 0},     {"WFD_SYSTEM", ftInteger, 0},       {"WFD_NAME", ftString, 250},
      {"WFD_DATE_INSERTED", ftDateTime, 0}, {"WFD_DATE_MODIFIED", ftDateTime, 0},
  };
  for (auto &c : columns) {
    TField *f = CreateFieldOfType(c.Type, this);
    f->SetFieldName(c.Name);
    if (c.Size) f->SetSize(c.Size);
    f->SetDataSet(QryReports);
  }
  auto *group = new TStringField(this);
  group->SetName("QryReportsDocumentGroup");
  group->SetFieldName("DocumentGroup");
  group->SetSize(100);
  group->SetFieldKind(fkLookup);
  group->SetKeyFields("WFD_KIND");
  group->SetLookupDataSet(qryZLReportclass);
  group->SetLookupKeyFields("DS_VALUE");
  group->SetLookupResultField("DS_DESCRIPTION");
  group->SetDataSet(QryReports);
  QryReports->BeforeOpen = [this](TDataSet *) {
    if (!qryZLReportclass->Active()) qryZLReportclass->Open();
  };
  QryReports->AfterClose = [this](TDataSet *) { qryZLReportclass->Close(); };
  QrySource = query("QrySource", "select * from tbl_workflow_desc");
  Qry = query("Qry", "");
  Bedrijfsgegevens = query("Bedrijfsgegevens", "select * from tbl_werkgever_Naw");
  DsBedrijfs = new TDataSource(this);
  DsBedrijfs->SetName("DsBedrijfs");
  DsBedrijfs->SetDataSet(Bedrijfsgegevens);
  ReportDesignerDia = new TQRepDesignerDialog(this);
  ReportDesignerDia->SetName("ReportDesignerDia");
}

TDMReporting::~TDMReporting() = default;

void TDMReporting::AfterConstruction() {
  DataModuleCreate();
  if (OnCreate) OnCreate(this);
}

void TDMReporting::DataModuleCreate() {
  TDMQuorvanel::DataModuleCreate();
  SuppressOutput = false;
  ReminderMode = false;
}

TDMReporting::TSelectHook TDMReporting::SetSelectHook(TSelectHook hook) {
  std::swap(SelectHook(), hook);
  return hook;
}

TDMReporting::TInputHook TDMReporting::SetInputHook(TInputHook hook) {
  std::swap(InputHook(), hook);
  return hook;
}

void TDMReporting::SetLastError(const std::string &text) {
  FLastError = text;
  if (!text.empty()) NotifyError();
}

void TDMReporting::SetReportKind(int Kind) {
  QryReports->Close();
  QryReports->ParamByName("KIND")->SetAsInteger(Kind);
  ReportKind = Kind;
}

bool TDMReporting::LocateReport(int id) {
  QryReports->Open();
  return QryReports->Locate("WFD_ID", Variant(id));
}

void TDMReporting::ReportMissing(int id, int kind) {
  (void)kind;
  Inform(Format(Tr("Rapport (%s nummer %s) is niet in de database aanwezig. Bel Quorvanel."),
                {ClassName(), std::to_string(id)}));
}

void TDMReporting::RunReport(bool Preview, int Id) {
  try {
    ReportId = Id;
    if (!LocateReport(Id)) {
      ReportMissing(Id, 0);
    } else {
      ReportDesignerDia->UseDataModules = true;
      ReportDesignerDia->DatasetNames.Clear();
      ReportDesignerDia->PrinterSettings = true;
      bool cancel = false;
      if (OnBeforePrintReport) OnBeforePrintReport(Id, "", 0, ReportDesignerDia, cancel);
      if (!cancel && !SuppressOutput) {
        try {
          const std::string definition = QryReports->FieldByName("WFD_REPORT")->AsString();
          if (Preview) ReportDesignerDia->Preview(definition);
          else ReportDesignerDia->Print(definition);
        } catch (const Exception &e) {
          Inform(Tr("Fout report printing failed: ") + e.Message());
        }
      }
      try {
        if (OnAfterPrintReport) OnAfterPrintReport(QryReports->FieldByName("WFD_KIND")->AsInteger(), "", 0, ReportDesignerDia);
      } catch (const Exception &e) {
        Inform(Tr("Fout tijdens after print event: ") + e.Message());
      }
    }
    QryReports->Close();
  } catch (const Exception &e) {
    QryReports->Close();
    Inform(tl::db::TranslateUserMessageVia("Error printing report: ") + e.Message());
    throw;
  }
}

void TDMReporting::ExportReportToPdf(int Id) {
  try {
    ReportId = Id;
    if (!LocateReport(Id)) {
      ReportMissing(Id, 0);
    } else {
      ReportDesignerDia->UseDataModules = true;
      ReportDesignerDia->DatasetNames.Clear();
      bool cancel = false;
      if (OnBeforePrintReport) OnBeforePrintReport(Id, "", 0, ReportDesignerDia, cancel);
      PdfExported = false;
      if (!cancel && !SuppressOutput) {
        try {
          ReportDesignerDia->ExportToPdf(QryReports->FieldByName("WFD_REPORT")->AsString(),
                                         IncludeTrailingPathDelimiter(PdfFolder) + PdfFileName);
          PdfExported = true;
        } catch (const Exception &) {
          // PdfExported stays false; the caller reports it.
        }
      }
      try {
        if (OnAfterPrintReport) OnAfterPrintReport(QryReports->FieldByName("WFD_KIND")->AsInteger(), "", 0, ReportDesignerDia);
      } catch (const Exception &e) {
        Inform(Tr("Fout tijdens after print event: ") + e.Message());
      }
    }
    QryReports->Close();
  } catch (const Exception &e) {
    QryReports->Close();
    Inform(tl::db::TranslateUserMessageVia("Error printing report: ") + e.Message());
    throw;
  }
}

int TDMReporting::ChooseReport(const std::string &SelectionName) {
  std::string value, description;
  if (!SelectHook() || !SelectHook()(SelectionName, value, description)) return -1;
  return StrToIntDef(value, -1);
}

void TDMReporting::ChooseAndPreviewReport(int, const std::string &SelectionName, bool Choose, int) {
  if (!Choose) return;
  const int id = ChooseReport(SelectionName);
  if (id >= 0) RunReport(true, id);
}

void TDMReporting::NewReport(int Kind, const std::string &) {
  QryReports->Close();
  QryReports->SQL()->SetText("select * from tbl_workflow_desc where wfd_kind=:KIND");
  QryReports->ParamByName("KIND")->SetAsInteger(Kind);
  QryReports->Open();
  QryReports->Append();
  // The new layout belongs to the kind it was made for, so that the module lists it.
  QryReports->FieldByName("WFD_KIND")->SetAsInteger(Kind);
  QryReports->FieldByName("WFD_DATE_INSERTED")->SetAsDateTime(Date());
  ReportDesignerDia->UseDataModules = true;
  ReportDesignerDia->DatasetNames.Clear();
  if (OnBeforeNewReport) OnBeforeNewReport(Kind, "", 0, ReportDesignerDia);
  std::string definition;
  std::string name;
  if (ReportDesignerDia->EditReport(definition, "Rapport editor", true)) {
    if (InputHook() && InputHook()(Tr("Nieuwe rapport"), Tr("Naam van rapport"), name)) {
      QryReports->FieldByName("WFD_REPORT")->SetAsString(definition);
      QryReports->FieldByName("WFD_DESCRIPTION")->SetAsString(name);
      QryReports->Post();
    } else {
      QryReports->Cancel();
    }
  } else {
    QryReports->Cancel();
  }
  if (OnAfterNewReport) OnAfterNewReport(Kind, name, 0, ReportDesignerDia);
  QryReports->Close();
}

void TDMReporting::EditReport(int Kind, const std::string &SelectionName, bool Choose, int Id) {
  std::string chosenText;
  if (Choose) {
    std::string value;
    if (!SelectHook() || !SelectHook()(SelectionName, value, chosenText)) return;
    Id = StrToIntDef(value, -1);
  }
  QryReports->Close();
  QryReports->SQL()->SetText("select * from tbl_workflow_desc where wfd_kind=:KIND");
  QryReports->ParamByName("KIND")->SetAsInteger(Kind);
  QryReports->Open();
  if (!QryReports->Locate("WFD_ID", Variant(Id))) {
    const int kind = QryReports->IsEmpty() ? 0 : QryReports->FieldByName("WFD_KIND")->AsInteger();
    QryReports->Close();
    ReportMissing(Id, kind);
    return;
  }
  ReportDesignerDia->DatasetNames.Clear();
  if (OnBeforeEditReport) OnBeforeEditReport(Kind, chosenText, 0, ReportDesignerDia);
  QryReports->Edit();
  std::string definition = QryReports->FieldByName("WFD_REPORT")->AsString();
  if (ReportDesignerDia->EditReport(definition, "Quorvanel Rapport Editor", false)) {
    QryReports->FieldByName("WFD_REPORT")->SetAsString(definition);
    QryReports->FieldByName("WFD_DATE_MODIFIED")->SetAsDateTime(Date());
    if (QryReports->State() == dsEdit) QryReports->Post();
  } else {
    QryReports->Cancel();
  }
  if (OnAfterEditReport) OnAfterEditReport(Kind, "", 0, ReportDesignerDia);
  QryReports->Close();
}

int TDMReporting::CopyReport(const std::string &Description, int SourceId) {
  // The copy takes its number from the generator and keeps it: reading the highest number
  // afterwards could give another user's copy. The copy itself is one statement.
  {
    int newId = 0;
    for (;;) {
      newId = static_cast<int>(NextGeneratorValue(dbkFirebird, "Quorvanel", "GN_WORKFLOW_DESC", 1));
      Qry->Close();
      Qry->SQL()->SetText("select count(*) from tbl_workflow_desc where wfd_id = :ID");
      Qry->ParamByName("ID")->SetAsInteger(newId);
      Qry->Open();
      const bool taken = Qry->Fields()[0]->AsInteger() > 0;
      Qry->Close();
      if (!taken) break;
    }
    Qry->SQL()->SetText(
        "insert into tbl_workflow_desc (WFD_ID, WFD_DESCRIPTION, WFD_FROM, WFD_TO, WFD_KIND, WFD_OWNER_OF, DAYSSTART, "
        "DAYSEND, WFD_STARTDATEKIND, WFD_PROCESSAUTO, WFD_START_TOV, WFD_EINDE_TOV, WFD_ENDDATEKIND, WF_PLAN_DEPT, "
        "DOCUMENTCLASS, WFD_DOCREFNR, WFD_REPORT, WFD_GROUP, WFD_REPORTORDER, WFD_FILTER, WFD_ORDER, WFD_PARAMS, "
        "WFD_OWNED_BY, WFD_SECURITY, WFD_SUBCODE, WFD_SYSTEM, WFD_NAME, WFD_DATE_INSERTED) "
        "select :NEWID, :DESCRIPTION, WFD_FROM, WFD_TO, :KIND, WFD_OWNER_OF, DAYSSTART, DAYSEND, WFD_STARTDATEKIND, "
        "WFD_PROCESSAUTO, WFD_START_TOV, WFD_EINDE_TOV, WFD_ENDDATEKIND, WF_PLAN_DEPT, DOCUMENTCLASS, WFD_DOCREFNR, "
        "WFD_REPORT, WFD_GROUP, WFD_REPORTORDER, WFD_FILTER, WFD_ORDER, WFD_PARAMS, WFD_OWNED_BY, WFD_SECURITY, "
        "WFD_SUBCODE, 0, WFD_NAME, current_timestamp from tbl_workflow_desc where wfd_id = :SOURCEID");
    Qry->ParamByName("NEWID")->SetAsInteger(newId);
    Qry->ParamByName("DESCRIPTION")->SetAsString(Description);
    Qry->ParamByName("KIND")->SetAsInteger(ReportKind);
    Qry->ParamByName("SOURCEID")->SetAsInteger(SourceId);
    Qry->ExecSQL();
    return Qry->RowsAffected() > 0 ? newId : -1;
  }
}

bool TDMReporting::PostProcessPdf(int SettingsModule, const std::string &FileName, bool Watermark,
                                  const TStrings *Attachments) {
  SetLastError("");
  if (ReminderMode) SettingsModule = 4;
  TQVSession *s = Session();
  if (s && s->HasActivity(4453) && Watermark) return RunPdfTool(SettingsModule, FileName, pmWatermark, Attachments);
  if (s && s->HasActivity(4456)) return RunPdfTool(SettingsModule, FileName, pmAppend, Attachments);
  return true;
}

bool TDMReporting::RunPdfTool(int SettingsModule, const std::string &FileName, TPdfMode Mode,
                              const TStrings *Attachments) {
  const std::string folder = tl::reportdata::PreparePdfTool();
  SetLastError("");
  auto fail = [this](const std::string &text) {
    SetLastError(text);
    return false;
  };
  std::vector<std::string> args;
  const std::string merged = ChangeFileExt(FileName, "") + "_merged.pdf";
  if (Mode == pmWatermark) {
    std::string watermark = Trim(GetSetting("InvoiceWatermark", "", SettingsModule, 0));
    if (ReminderMode && Session() && Session()->HasActivity(4455))
      watermark = Trim(GetSetting("AanmaningWatermark", "", SettingsModule, 0));
    if (!watermark.empty() && !FileExists(watermark))
      return fail(Format(Tr("De PDF voor het watermerk (%s) is niet gevonden."), {watermark}));
    args = {FileName, "multibackground", watermark, "output", merged, "dont_ask"};
  } else {
    args.push_back(FileName);
    if (Attachments)
      for (int i = 0; i < Attachments->Count(); ++i) {
        if (!FileExists(Attachments->Strings(i)))
          return fail(Format(Tr("De PDF (%s) is niet gevonden."), {Attachments->Strings(i)}));
        args.push_back(Attachments->Strings(i));
      }
    args.insert(args.end(), {"cat", "output", merged, "dont_ask"});
  }
  const std::string program = folder.empty() ? std::string("pdftk") : IncludeTrailingPathDelimiter(folder) + "pdftk";
  int error = 0;
  const int pid = tl::ShellService().StartProcess(program, args, folder, true, &error);
  if (pid == 0) return fail(Tr("Fout bij het starten van pdftk.exe."));
  int exitCode = 0;
  tl::ShellService().WaitForProcess(pid, -1, &exitCode);
  if (exitCode != 0) return fail(SysErrorMessage(exitCode));
  if (!FileExists(merged) || !DeleteFile(FileName) || !RenameFile(merged, FileName))
    return fail(Tr("Het samenvoegen is mislukt."));
  return true;
}

namespace tl::reportdata {

std::string PreparePdfTool() {
  std::string &folder = PdfToolFolder();
  if (!folder.empty()) return folder;
  const std::string own = IncludeTrailingPathDelimiter(tl::GetProgramFolder()) + "pdftk";
  // The tool kept with the program is used where it is; otherwise the one the system has.
  if (FileExists(IncludeTrailingPathDelimiter(own) + "pdftk")) folder = own;
  return folder;
}

void ClearPdfTool() { PdfToolFolder().clear(); }

} // namespace tl::reportdata
