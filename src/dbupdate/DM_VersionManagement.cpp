#include "dbupdate/DM_VersionManagement.h"

#include <chrono>
#include <thread>

#include "core/objects/docUserMessaging.h"
#include "core/session/Frm_Bedrijven.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/MachineConfig.h"
#include "dbupdate/UpdateSchedule.h"
#include "dbupdate/un_UpdateHelpers.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Exports.h"
#include "platform/win/Folders.h"
#include "platform/win/Shell.h"
#include "ui/Frm_LoadData.h"
#include "ui/session/ProgramEnd.h"

TL_IMPLEMENT_COMPONENT(TDM_VersionManagement, TComponent)

TDM_VersionManagement *DM_VersionManagement = nullptr;

// The version manager finds these by name like the update steps; the reference keeps them in
// every program that links the manager.
[[gnu::used]] static void (*const kExportedScriptRunners[])(const char *) = {&ExecSQLScript, &ExecUpdateSQLScript};

namespace {

using tl::db::Tr;

const std::string kCrLf = "\r\n";

std::string NormaliseLineBreaks(const std::string &text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += kCrLf;
      ++i;
    } else if (text[i] == '\n' || text[i] == '\r') {
      out += kCrLf;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string Triple(int v, int s, int b) { return tl::db::TDatabaseVersion{v, s, b}.Text(); }

} // namespace

TDM_VersionManagement::TDM_VersionManagement(TComponent *owner) : TComponent(owner) {
  UniQuorvanel = new TUniQvConnection(this);
  UniQuorvanel->SetName("UniQuorvanel");
  UniQuorvanel->SetDriverName(DriverName);
  UniQuorvanel->SetLoginPrompt(false);
}

TDM_VersionManagement::~TDM_VersionManagement() {
  if (FProgressShown)
    CloseLoadDataForm();
  if (DM_VersionManagement == this)
    DM_VersionManagement = nullptr;
}

std::string TDM_VersionManagement::Version() const {
  return Triple(CurrentVersion, CurrentSubVersion, CurrentBuild);
}

TUniQvConnection *TDM_VersionManagement::AdministrationConnection() const {
  return FindConnection(DataBaseName.empty() ? DefaultDatabaseName : DataBaseName);
}

void TDM_VersionManagement::Inform(const std::string &text, bool refusal) {
  if (refusal && Refusing) {
    RefusalText += (RefusalText.empty() ? "" : kCrLf + kCrLf) + NormaliseLineBreaks(text);
    return;
  }
  ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(), NormaliseLineBreaks(text), 2, AnswerBit(awOK),
                  awOK);
}

void TDM_VersionManagement::RequestTerminate(int exitCode) {
  if (Refusing)
    Refused = true;
  else
    tl::session::HaltProgram(exitCode);
}

void CheckOpenedAdministration(TUniQvConnection &connection) {
  if (!DM_VersionManagement)
    DM_VersionManagement = new TDM_VersionManagement(nullptr);
  TDM_VersionManagement *vm = DM_VersionManagement;
  vm->DataBaseName = connection.DatabaseName().empty() ? DefaultDatabaseName : connection.DatabaseName();
  vm->Refusing = true;
  vm->Refused = false;
  vm->RefusalText.clear();
  vm->LastUpdateError.clear();
  auto restore = tl::ScopeExit([vm] { vm->Refusing = false; });
  try {
    vm->CheckDatabaseVersion();
  } catch (const std::exception &e) {
    throw EAdministrationOpenError(vm->RefusalText.empty() ? std::string(e.what()) : vm->RefusalText);
  }
  if (vm->Refused)
    throw EAdministrationOpenError(vm->RefusalText);
}

// ---- connecting

void TDM_VersionManagement::ConnectAdministration(const std::string &databasePath, const std::string &databaseName,
                                                  const std::string &userName, const std::string &password) {
  DataBaseName = databaseName;
  if (UniQuorvanel->Connected())
    UniQuorvanel->Disconnect();
  UniQuorvanel->SetDatabaseName("");
  UniQuorvanel->SetDriverName(DriverName);
  UniQuorvanel->SetServer("");
  UniQuorvanel->SetDatabase(databasePath);
  UniQuorvanel->SetUsername(userName);
  UniQuorvanel->SetPassword(password);
  // Registered only once connected, so a failing connect leaves no name pointing at it.
  UniQuorvanel->Connect();
  UniQuorvanel->SetDatabaseName(databaseName);
  DatabaseLocation = databasePath;
  if (Jaarovergang)
    return;
  CheckProgramYear();
  if (tl::session::HaltRequested())
    return;
  CheckDatabaseVersion();
}

void TDM_VersionManagement::ConnectAdministration(const std::string &text1, const std::string &text2,
                                                  const std::string &database, const std::string &logicalName,
                                                  const std::string &user, const std::string &password, int mode) {
  FText1 = text1;
  FText2 = text2;
  FMode = mode;
  const bool transition = Jaarovergang;
  // The configuration start connects only: it is the maintenance road into a database that may
  // not open the normal way.
  Jaarovergang = true;
  try {
    ConnectAdministration(database, logicalName, user, password);
  } catch (...) {
    Jaarovergang = transition;
    throw;
  }
  Jaarovergang = transition;
}

void TDM_VersionManagement::Close() {
  if (UniQuorvanel->Connected())
    UniQuorvanel->Disconnect();
  UniQuorvanel->SetDatabaseName("");
}

void TDM_VersionManagement::CloseAdministration() {
  Close();
  if (DM_VersionManagement == this)
    DM_VersionManagement = nullptr;
  delete this;
}

// ---- the year check

void TDM_VersionManagement::CheckProgramYear() {
  const int programYear = tl::db::ProgramYear;
  try {
    {
      auto q = NewQuery(DataBaseName);
      q->SQL()->SetText("select * from zzz_bijsluittabel");
      q->Open();
      AdminYear = q->FieldByName("jaartal")->AsInteger();
    }
    const int y = AdminYear < 2003 ? 2003 : AdminYear;
    std::string file = ExtractFileName(tl::GetProgramFileName());
    std::string dir = IncludeTrailingPathDelimiter(ExtractFileDir(tl::GetProgramFileName()));
    if (SameText(file, Format("tamberlode%d", {programYear}))) {
      // This program is itself a year edition: the current edition lives one folder up.
      dir += "../";
      file = "tamberlode";
    } else if (y < programYear) {
      dir = Format("%stb%d/", {dir, y});
      file = Format("tamberlode%d", {y});
    }
    if (y == programYear)
      return;
    if (y < programYear) {
      std::string first = AdministrationDatabaseName;
      std::string option = "/ao";
      if (y <= 2022) {
        option = "/s";
        if (!Path.empty())
          first = StringReplace(first, Path, "", {rfReplaceAll});
      }
      const std::string params = option + " \"" + first + "\" \"" + Servername + "\" \"" + Path + "\" \"" +
                                 RememberedUserName + "\" \"\"";
      StartProgram(dir + file, params);
      Application->ProcessMessages();
      RequestTerminate(0);
      return;
    }
    Application->MessageBox(
        Format(Tr("Il n'est pas possible d'ouvrir une base %d avec une application %d. L'application va se fermer."),
               {programYear + 1, programYear}),
        tl::db::ApplicationTitle(), 0);
    Application->ProcessMessages();
    RequestTerminate(0);
  } catch (const std::exception &e) {
    AdminYear = programYear;
    Inform(Format(Tr("Problemen met uitvoeren checkversion:%s Admin jaar wordt gezet op %d. "),
                  {kCrLf + kCrLf + e.what() + kCrLf + kCrLf, programYear}));
  }
}

void TDM_VersionManagement::StartProgram(const std::string &fileName, const std::string &parameters) {
  intptr_t result = 0;
  try {
    result = ShellExecute(0, "open", fileName, parameters, "", SW_SHOWNORMAL);
  } catch (const std::exception &) {
    result = -1;
  }
  if (result > 32)
    return;
  std::string text;
  if (result == SE_ERR_FNF)
    text = Format(Tr("Bestand %s niet gevonden!"), {fileName});
  else if (result == ERROR_BAD_FORMAT)
    text = Tr("Bestand in verkeerd formaat! (.exe, .com, .bat)");
  else
    text = Tr("Opstarten om een onbekende reden mislukt!");
  Application->MessageBox(text, "ERROR!", 0);
}

// ---- the version check

void TDM_VersionManagement::CheckDatabaseVersion() {
  if (Jaarovergang)
    return;
  {
    auto q = NewQuery(DataBaseName);
    q->SQL()->SetText("select VER_VERSION, VER_SUBVERSION, VER_BUILD from TBL_VERSION "
                      "order by VER_VERSION, VER_SUBVERSION, VER_BUILD");
    q->Open();
    CurrentVersion = CurrentSubVersion = CurrentBuild = 0;
    if (!q->IsEmpty()) {
      q->Last();
      CurrentVersion = q->Fields()[0]->AsInteger();
      CurrentSubVersion = q->Fields()[1]->AsInteger();
      CurrentBuild = q->Fields()[2]->AsInteger();
    }
  }
  const std::string databaseVersion = Version();
  const tl::db::TDatabaseVersion last = ScheduleEnd();
  LastProgrammedVersion = last.Text();
  if (CurrentVersion >= last.Version && CurrentSubVersion >= last.SubVersion && CurrentBuild > last.Build) {
    Inform(Format(Tr("U werkt met programmaversie %s maar de administratie is aangepast voor versie %s.%sMogelijk "
                     "start u het verkeerde programma, of dient u een update op te halen."),
                  {LastProgrammedVersion, databaseVersion, kCrLf + kCrLf}),
           true);
    RequestTerminate(0);
  }
  int v = CurrentVersion, s = CurrentSubVersion, b = CurrentBuild;
  std::string reached;
  std::exception_ptr failure;
  try {
    RegisterUpdateSteps(v, s, b, reached);
  } catch (...) {
    failure = std::current_exception();
  }
  if (FProgressShown) {
    CloseLoadDataForm();
    FProgressShown = false;
  }
  if (reached != LastProgrammedVersion) {
    std::string text = GetLastUpdateError();
    if (text.empty())
      text = Format(Tr("De administratie kan om onbekende reden niet worden aangepast.%sMogelijk is uw administratie "
                       "aangepast voor een hogere versie. De huidige versie is %s, de versie van uw administratie is "
                       "%s."),
                    {kCrLf + kCrLf, LastProgrammedVersion, databaseVersion});
    Inform(Tr(text), true);
    // A failed update is a failure: the program does not end as if all went well.
    RequestTerminate(failure ? 1 : 0);
  }
  if (failure)
    std::rethrow_exception(failure);
  for (int activity : RetiredActivities())
    if (!ActivitiesInUse().count(activity))
      DeleteActivity(std::to_string(activity));
  if (YearConversionDone() && UseMessage)
    Inform(Melding);
}

tl::db::TDatabaseVersion TDM_VersionManagement::ScheduleEnd() const {
  return tl::db::LastProgrammedVersion(tl::db::ProgramYear);
}

void TDM_VersionManagement::RegisterUpdateSteps(int &version, int &subVersion, int &build,
                                                std::string &reachedVersion) {
  for (const tl::dbupdate::TScheduleEntry &e : tl::dbupdate::ScheduleBlock(tl::db::ProgramYear)) {
    if (e.WeekOpening)
      RunSubVersionStep(subVersion, e.Week, e.Year, e.StepName, build);
    else
      RunBuildStep(build, e.Build, e.Week, e.Year, e.StepName);
  }
  reachedVersion = Triple(version, subVersion, build);
}

int TDM_VersionManagement::RunSubVersionStep(int &subVersion, int newSubVersion, int year,
                                             const std::string &stepName, int &build) {
  return OpenWeek(subVersion, newSubVersion, year, stepName, build, false);
}

int TDM_VersionManagement::OpenWeek(int &subVersion, int newSubVersion, int year, const std::string &name, int &build,
                                    bool script) {
  if (subVersion != newSubVersion - 1 || CurrentVersion != year)
    return newSubVersion;
  ShowUpdateProgress(Triple(CurrentVersion, newSubVersion, 0), true);
  const bool done = script ? RunScriptStep(newSubVersion, name, skSubVersion)
                           : RunProcedureStep(newSubVersion, name, skSubVersion);
  if (!done)
    return newSubVersion;
  AddVersionRow(CurrentVersion, newSubVersion, 0);
  build = 0;
  subVersion = newSubVersion;
  return newSubVersion;
}

int TDM_VersionManagement::RunBuildStep(int &build, int newBuild, int week, int year, const std::string &stepName) {
  if (build != newBuild - 1 || CurrentSubVersion != week || CurrentVersion != year)
    return newBuild;
  ShowUpdateProgress(Triple(CurrentVersion, CurrentSubVersion, newBuild), false);
  if (!RunProcedureStep(newBuild, stepName, skBuild))
    return newBuild;
  AddVersionRow(CurrentVersion, CurrentSubVersion, newBuild);
  build = newBuild;
  if (ReconnectAfterStep) {
    if (TUniQvConnection *c = AdministrationConnection()) {
      c->Disconnect();
      std::this_thread::sleep_for(std::chrono::milliseconds(ReconnectPause));
      c->Connect();
    }
  }
  return newBuild;
}

int TDM_VersionManagement::RunVersionScriptStep(int &version, int newVersion, const std::string &scriptName,
                                                int &subVersion, int &build) {
  if (version != newVersion - 1)
    return newVersion;
  ShowUpdateProgress(Triple(newVersion, 0, 0), true);
  if (!RunScriptStep(newVersion, scriptName, skVersion))
    return newVersion;
  AddVersionRow(newVersion, 0, 0);
  subVersion = 0;
  build = 0;
  version = newVersion;
  return newVersion;
}

int TDM_VersionManagement::RunSubVersionScriptStep(int &subVersion, int newSubVersion, int year,
                                                   const std::string &scriptName, int &build) {
  return OpenWeek(subVersion, newSubVersion, year, scriptName, build, true);
}

int TDM_VersionManagement::RunBuildScriptStep(int &build, int newBuild, int week, int year,
                                              const std::string &scriptName) {
  if (build != newBuild - 1 || CurrentSubVersion != week || CurrentVersion != year)
    return newBuild;
  ShowUpdateProgress(Triple(CurrentVersion, CurrentSubVersion, newBuild), false);
  if (!RunScriptStep(newBuild, scriptName, skBuild))
    return newBuild;
  AddVersionRow(CurrentVersion, CurrentSubVersion, newBuild);
  build = newBuild;
  return newBuild;
}

void TDM_VersionManagement::ShowUpdateProgress(const std::string &tripleText, bool restartClock) {
  TFrmLoadData *form = ShowLoadDataForm(Format(Tr("Database aanpassen voor %s"), {LastProgrammedVersion}),
                                        Format(Tr("Data update %s uitvoeren..."), {tripleText}));
  FProgressShown = true;
  if (!form)
    return;
  if (restartClock)
    form->ResetClock();
  else
    form->StepIt(1);
}

std::string TDM_VersionManagement::StepFailureText(int number, TStepKind kind, bool committing,
                                                   const std::string &message) const {
  std::string step;
  if (committing)
    step = Format(Tr("Commit na update %d.%d.%d"), {CurrentVersion, CurrentSubVersion, number});
  else if (kind == skVersion)
    step = Format(Tr("Versie update %d.0.0"), {number});
  else if (kind == skSubVersion)
    step = Format(Tr("Sub versie update %d.%d.0"), {CurrentVersion, number});
  else
    step = Format(Tr("Build update %d.%d.%d"), {CurrentVersion, CurrentSubVersion, number});
  return NormaliseLineBreaks(Format(Tr("%s is afgebroken met error:%sNeem contact op met Quorvanel."),
                                    {step, kCrLf + kCrLf + message + kCrLf + kCrLf}));
}

bool TDM_VersionManagement::RunProcedureStep(int number, const std::string &stepName, TStepKind kind) {
  TUniQvConnection *c = AdministrationConnection();
  if (!c)
    return false;
  c->StartTransaction();
  StepFailed = false;
  bool committing = false;
  try {
    const bool done = RunUpdateStep(stepName);
    ReconnectAfterStep = !done;
    committing = true;
    c->Commit();
    return true;
  } catch (const std::exception &e) {
    StepFailed = true;
    if (c->InTransaction())
      c->Rollback();
    LastUpdateError = StepFailureText(number, kind, committing, e.what());
    throw;
  }
}

bool TDM_VersionManagement::RunScriptStep(int number, const std::string &scriptName, TStepKind kind) {
  TUniQvConnection *c = AdministrationConnection();
  if (!c)
    return false;
  c->StartTransaction();
  StepFailed = false;
  try {
    ExecuteUpdateScript(scriptName);
  } catch (const std::exception &e) {
    StepFailed = true;
    if (c->InTransaction())
      c->Rollback();
    LastUpdateError = StepFailureText(number, kind, false, e.what());
    throw;
  }
  if (!StepFailed)
    c->Commit();
  return true;
}

bool TDM_VersionManagement::RunUpdateStep(const std::string &stepName) {
  if (stepName == tl::dbupdate::EmptyUpdate)
    return true;
  auto *step = tl::FindExportedFunction<bool()>(stepName.c_str());
  if (!step)
    throw Exception(Format("Update method %s is not found", {stepName}));
  return step();
}

void TDM_VersionManagement::ExecuteUpdateScript(const std::string &scriptName) {
  auto *run = tl::FindExportedFunction<void(const char *)>("ExecUpdateSQLScript");
  if (!run)
    throw Exception("Method call to \"ExecUpdateSQLScript\" failed.");
  run(scriptName.c_str());
}

void TDM_VersionManagement::AddVersionRow(int version, int subVersion, int build) {
  CurrentVersion = version;
  CurrentSubVersion = subVersion;
  CurrentBuild = build;
  auto q = NewQuery(DataBaseName);
  q->SQL()->SetText("insert into TBL_VERSION (VER_VERSION, VER_SUBVERSION, VER_BUILD, VER_UPDATEDATE, VER_USER) "
                    "values (:VER_VERSION, :VER_SUBVERSION, :VER_BUILD, :VER_UPDATEDATE, :VER_USER)");
  q->ParamByName("VER_VERSION")->SetAsInteger(version);
  q->ParamByName("VER_SUBVERSION")->SetAsInteger(subVersion);
  q->ParamByName("VER_BUILD")->SetAsInteger(build);
  q->ParamByName("VER_UPDATEDATE")->SetAsDateTime(Now());
  q->ParamByName("VER_USER")->SetAsString(RememberedUserName);
  q->ExecSQL();
}

bool TDM_VersionManagement::YearConversionDone() {
  // An administration made before the year conversion existed has no such table: not converted.
  if (!TableExists("TBL_QUORVANEL") || !FieldExists("TBL_QUORVANEL", "QV_JAARCONVERSIE_UITGEVOERD"))
    return false;
  auto q = NewQuery(DataBaseName);
  q->SQL()->SetText("select QV_JAARCONVERSIE_UITGEVOERD from TBL_QUORVANEL");
  q->Open();
  if (q->IsEmpty() || q->Fields()[0]->IsNull())
    return false;
  Melding = Tr("Let op: U heeft de conversie uitgevoerd.\r\nWijzigingen die u in deze administratie aanbrengt, worden "
               "niet doorgevoerd in de geconverteerde administratie.\r\n\r\nWijzigingen in de boekhouding kunt u in "
               "de administratie van volgend jaar opnieuw importeren. Zie hiervoor de help van de boekhouding.");
  return true;
}

bool TDM_VersionManagement::ConfirmDelete(const std::string &recordKind) {
  return ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(),
                         Format(Tr("Weet u zeker dat u dit %s record wilt verwijderen?"), {recordKind}), 3,
                         AnswerBit(awYes) | AnswerBit(awNo), awNo) == awYes;
}

// ---- program activities

const std::vector<int> &TDM_VersionManagement::RetiredActivities() {
  static const std::vector<int> retired = {4102,  3402,  4202,  21510, 5102,  3406,  5202,  5302,  16105,
                                           26050, 26051, 27600, 21140, 21150, 21160, 21170, 21180, 10110,
                                           25370, 25373, 23112, 25374, 21751, 21752, 21723, 24170, 29362};
  return retired;
}

std::set<int> &TDM_VersionManagement::ActivitiesInUse() {
  static std::set<int> inUse;
  return inUse;
}

void TDM_VersionManagement::DeleteActivity(const std::string &activityId) {
  const std::string id = Trim(activityId);
  if (id.empty())
    return;
  int activity = 0;
  if (!TryStrToInt(id, activity))
    throw EConvertError(Format("'%s' is not a valid integer value", {id}));
  auto q = NewQuery(DataBaseName);
  q->SQL()->SetText("delete from tbl_activities where act_id = :ID");
  q->ParamByName("ID")->SetAsInteger(activity);
  q->ExecSQL();
  q->SQL()->SetText("delete from TBL_PROGRAM_RIGHTS where PRG_ACT_ID = :ID");
  q->ParamByName("ID")->SetAsInteger(activity);
  q->ExecSQL();
}

namespace {

struct TStandardActivity {
  int Id;
  const char *Name;
  const char *Level;
};

const TStandardActivity kStandardActivities[] = {
#include "dbupdate/StandardActivities.inc"
};

} // namespace

void TDM_VersionManagement::InsertStandardActivities() {
  auto q = NewQuery(DataBaseName);
  q->SQL()->SetText("insert into tbl_activities (act_id, act_name, Formclass) values (:ID, :NAME, :LEVEL)");
  for (const TStandardActivity &a : kStandardActivities) {
    if (a.Id == 3408 || a.Id == 9000)
      DeleteActivity(std::to_string(a.Id));
    q->ParamByName("ID")->SetAsInteger(a.Id);
    q->ParamByName("NAME")->SetAsString(a.Name);
    q->ParamByName("LEVEL")->SetAsString(a.Level);
    q->ExecSQL();
  }
}

namespace {

const std::vector<int> kGeneral = {19000, 19100, 19101, 19102, 19103, 19104, 19105, 19106, 19107, 19108, 19109, 19110};
const std::vector<int> kEmployer = {20000, 20100, 20200, 20210, 20220, 20230, 20240, 20250, 20260, 20300,
                                    20310, 20320, 20330, 20340, 20400, 20410, 20420, 20430, 20440, 20450,
                                    20460, 20470, 20480, 20481, 20482, 20483, 20484, 20485, 20486, 20487,
                                    20488, 20489, 20490, 20500};
const std::vector<int> kEmployee = {21000, 21100, 21110, 21111, 21112, 21200, 21210, 21220, 21230, 21240,
                                    21250, 21300, 21310, 21320, 21400, 21410, 21420, 21421, 21422, 21423,
                                    21424, 21425, 21426, 21427, 21428, 21429, 21430, 21440, 21450, 21460, 21470};
const std::vector<int> kEmployeeOverviews = {21500};
const std::vector<int> kDirectorsPayroll = {21480};
const std::vector<int> kRelations = {1005, 1006, 1007, 1009, 1010};
const std::vector<int> kHours = {23000, 23100, 23200, 24100, 24200, 24210, 24220, 24230};
const std::vector<int> kBlockHours = {24101};
const std::vector<int> kUnblockHours = {24102};
const std::vector<int> kPayroll = {25000, 25050, 25100, 25110, 25120, 25130, 25140, 25150, 25160, 25170, 25180,
                                   25190, 25200, 25300, 25400, 25500, 25550, 25600, 25700, 25800, 25900};
const std::vector<int> kNotifications = {26000, 26100, 26200, 26300, 26400};
const std::vector<int> kAbsence = {27000, 27100, 27200, 27300};
const std::vector<int> kProjectCosts = {3408};
const std::vector<int> kNetToGross = {29100};
const std::vector<int> kPayrollOptions = {29200, 29210, 29211, 29212, 29213, 29214, 29215, 29220};

// Bit 2^i of a mask withholds the activity at index i - 1.
const std::vector<int> kEmployeeMask = {21210, 21220, 21230, 21240, 21250, 21310, 21320, 21410,
                                        21420, 21430, 21440, 21450, 21460, 21470, 21500};
const std::vector<int> kHoursMask = {23100, 23200, 24100, 24200, 24101, 24102};
const std::vector<int> kPayrollMask = {21480, 25100, 25300, 25400, 26200, 26300};

bool BitSet(int mask, int i) { return (mask & (1 << i)) != 0; }

} // namespace

void TDM_VersionManagement::ConvertOldSecurity() {
  auto grant = NewQuery(DataBaseName);
  grant->SQL()->SetText("insert into TBL_PROGRAM_RIGHTS (Prg_Id, Prg_Act_Id, Prg_Res_Id, Prg_Resource, Prg_Value) "
                        "values (gen_id(gn_program_rights, 1), :ACT, 1, :RES, 15)");
  auto revoke = NewQuery(DataBaseName);
  revoke->SQL()->SetText("delete from TBL_PROGRAM_RIGHTS where Prg_Resource = :RES and Prg_Act_Id = :ACT");
  int user = 0;
  auto grantAll = [&](const std::vector<int> &group) {
    for (int act : group) {
      grant->ParamByName("ACT")->SetAsInteger(act);
      grant->ParamByName("RES")->SetAsInteger(user);
      grant->ExecSQL();
    }
  };
  auto revokeOne = [&](int act) {
    revoke->ParamByName("ACT")->SetAsInteger(act);
    revoke->ParamByName("RES")->SetAsInteger(user);
    revoke->ExecSQL();
  };

  int nextId = SelectSingleValue("Select max(us_id) id from tbl_users").AsInteger();
  auto old = NewQuery(DataBaseName);
  old->SQL()->SetText("Select * from Tbl_QvSecurity");
  old->Open();
  auto find = NewQuery(DataBaseName);
  find->SQL()->SetText("select us_id from tbl_users where us_ident = :IDENT");
  auto add = NewQuery(DataBaseName);
  add->SQL()->SetText("insert into tbl_users (us_id, us_ident, us_password) values (:ID, :IDENT, :PASSWORD)");
  for (old->First(); !old->Eof(); old->Next()) {
    const std::string ident = old->FieldByName("UserName")->AsString().substr(0, 12);
    find->Close();
    find->ParamByName("IDENT")->SetAsString(ident);
    find->Open();
    if (!find->IsEmpty()) {
      user = find->Fields()[0]->AsInteger();
    } else {
      ++nextId;
      add->ParamByName("ID")->SetAsInteger(nextId);
      add->ParamByName("IDENT")->SetAsString(ident);
      add->ParamByName("PASSWORD")->SetAsString(old->FieldByName("Qv_Password")->AsString());
      add->ExecSQL();
      user = nextId;
    }
    if (old->FieldByName("Algemeen")->AsBoolean())
      grantAll(kGeneral);
    if (old->FieldByName("Werkgever")->AsBoolean())
      grantAll(kEmployer);
    if (old->FieldByName("Werknemer")->AsBoolean()) {
      grantAll(kEmployee);
      grantAll(kEmployeeOverviews);
      const int mask = old->FieldByName("Qv_Werknemer_1_R")->AsInteger();
      for (int i = 1; i <= 15; ++i)
        if (BitSet(mask, i))
          revokeOne(kEmployeeMask[i - 1]);
    }
    if (old->FieldByName("Brovidant")->AsBoolean()) {
      grantAll(kHours);
      grantAll(kBlockHours);
      grantAll(kUnblockHours);
      const int mask = old->FieldByName("Qv_Brovidant_1_R")->AsInteger();
      for (int i = 1; i <= 6; ++i)
        if (BitSet(mask, i))
          revokeOne(kHoursMask[i - 1]);
    }
    const bool buildings = old->FieldByName("Gebouwen")->AsBoolean();
    if (old->FieldByName("Solmerak")->AsBoolean()) {
      grantAll(kPayroll);
      grantAll(kDirectorsPayroll);
      const int mask = old->FieldByName("Qv_Solmerak_1_R")->AsInteger();
      if (mask != 0) {
        for (int i = 1; i <= 9; ++i) {
          if (BitSet(mask, i)) {
            if (i <= 6)
              revokeOne(kPayrollMask[i - 1]);
          } else if (i == 7) {
            grantAll(kAbsence);
          } else if (i == 8) {
            grantAll(kNotifications);
          } else if (i == 9 && buildings) {
            grantAll(kRelations);
          }
        }
      } else {
        grantAll(kAbsence);
        grantAll(kNotifications);
        if (buildings)
          grantAll(kRelations);
      }
    }
    grantAll(kProjectCosts);
    grantAll(kNetToGross);
    grantAll(kPayrollOptions);
  }
}
