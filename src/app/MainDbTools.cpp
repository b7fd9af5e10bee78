#include "app/MainDbTools.h"

#include <thread>

#include "app/FormHostingExports.h"
#include "app/Frm_MainTamberlode.h"
#include "app/dbtools/ConnectionDefinitions.h"
#include "app/dbtools/Frm_DataBaseServersInfo.h"
#include "app/dbtools/Frm_Datapump.h"
#include "app/dbtools/SQLManager.h"
#include "app/dbtools/Scramble.h"
#include "app/dbtools/TableView.h"
#include "app/dbtools/DM_OpenDBImportFile.h"
#include "app/dbtools/RepairTools.h"
#include "app/dbtools/SqlTool.h"
#include "app/dbtools/YearStatistics.h"
#include "app/un_OpenForms.h"
#include "core/objects/AlgUtils.h"
#include "core/objects/docLogger.h"
#include "core/session/DM_ProgramSecurity.h"
#include "core/session/Dm_Instellingen.h"
#include "platform/rtl/ScopeGuard.h"
#include "ui/session/Frm_Bedrijven.h"
#include "core/session/un_ApplicationSettings.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbLog.h"
#include "db/DbTransaction.h"
#include "db/MachineConfig.h"
#include "db/QVSession.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Registry.h"
#include "platform/win/Shell.h"
#include "ui/un_Translate.h"

namespace {

// Windows the action table opens only by class name: named here so that they are linked into the
// program and registered.
[[maybe_unused]] const TMetaClass *const kDbToolWindows[] = {TFrmDataBaseServersInfo::StaticClass()};

TFrmSqlMonitor *GMonitor = nullptr;
TfrmSQLManager *GManager = nullptr;
std::string GLastScript;

void Inform(const std::string &text) { tl::db::Tell(Application->Title(), text, 2); }

// Forgets the window when it goes, so that a freed window is never handed out.
template <class W> void Track(W *&slot, W *window) {
  slot = window;
  TNotifyEvent previous = window->OnDestroy;
  window->OnDestroy = [&slot, window, previous](TObject *sender) {
    if (previous)
      previous(sender);
    if (slot == window)
      slot = nullptr;
  };
}

TCustomForm *OpenTableViewer() {
  TCustomForm *v = CreateFormByClassName("TFrm_Viewer", false);
  const char *name = "quorvanel";
  SendMessage(v->Handle(), WM_APP + 0x64, 0, reinterpret_cast<LPARAM>(name));
  SendMessage(v->Handle(), WM_APP + 0x65, 0, 0);
  v->Show();
  return v;
}

void ToggleMonitor(TAction *action) {
  if (!GMonitor) {
    Track(GMonitor, TCustomForm::Create<TFrmSqlMonitor>(Application));
    GMonitor->OnClosed = [action](TObject *) { action->SetChecked(false); };
  }
  action->SetChecked(!action->Checked());
  GMonitor->SetTracing(action->Checked());
  GMonitor->SetVisible(action->Checked());
}

void ToggleManager(TAction *action) {
  if (!GManager) {
    Track(GManager, TCustomForm::Create<TfrmSQLManager>(Application));
    GManager->OnClosed = [action](TObject *) { action->SetChecked(false); };
  }
  action->SetChecked(!action->Checked());
  GManager->SetVisible(action->Checked());
  GManager->SetTracing(action->Checked());
}

// Runs a script file on the open administration in one transaction; a failure leaves nothing of
// the script behind and is told.
void RunScriptFile(TFrm_MainTamberlode *main, bool procedures) {
  TOpenDialog dlg(main);
  dlg.SetInitialDir(GetApplicationSettings().PathSettings.InstallPath);
  dlg.SetFilter("Sql bestanden (*.sql)|*.sql|Alle bestanden (*.*)|*.*");
  if (!dlg.Execute())
    return;
  GLastScript = dlg.FileName();
  if (!procedures)
    WriteDbLog(0, TranslateText("Start van uitvoeren van het SQL script.") + " " + GLastScript);
  LogUserEvent("Scripts", std::string(procedures ? "Procedure script " : "SQL script ") + GLastScript + " run");
  try {
    auto script = NewScript(DefaultDatabaseName);
    script->SetConnection(FindConnection(DefaultDatabaseName));
    if (procedures)
      script->SetDelimiter("!");
    TStringList lines;
    lines.LoadFromFile(GLastScript);
    script->SQL()->Assign(&lines);
    tl::db::TTransactionScope tx;
    script->Execute();
    tx.Commit();
  } catch (const std::exception &e) {
    tl::db::Tell(Application->Title(),
                 TranslateText("Fout tijdens uitvoeren van het Sql script.") + "\r\n\r\n" + e.what(), 0);
    return;
  }
  const std::string done = TranslateText("Het sql script is goed uitgevoerd.") + " " + GLastScript;
  WriteDbLog(0, done);
  Inform(done);
}

void InsertActivity(TFrm_MainTamberlode *main) {
  std::string typed;
  if (!InputQuery(Application->Title(), TranslateText("Activity:"), typed))
    return;
  const int user = main->ProgramSecurity() ? main->ProgramSecurity()->UserId : main->UserCode;
  tl::dbtools::TActivityOutcome out = tl::dbtools::InsertActivities(typed, user, DefaultDatabaseName);
  for (const std::string &m : out.Messages)
    Inform(m);
  if (TDMProgramSecurity *security = main->ProgramSecurity()) {
    security->LoadRights();
    security->RefreshActivityNames();
  }
  main->ApplyRights();
}

// The folder of the outside programs: the network files folder of the machine configuration.
bool ProgramsFolder(std::string &folder) {
  folder = MachineConfiguration().FilesFolder;
  if (Trim(folder).empty()) {
    Inform(TranslateText("Er is geen map voor de netwerkbestanden ingesteld in de machineconfiguratie. Het programma "
                         "voor hulp op afstand kan niet worden gestart."));
    return false;
  }
  folder = IncludeTrailingPathDelimiter(folder);
  return true;
}

// Starts an outside support program hidden; false (after saying so) when it is not there.
bool StartSupportProgram(const std::string &program, const std::vector<std::string> &args, bool hidden) {
  if (!FileExists(program)) {
    Inform(Format(TranslateText("Het uitvoeringsbestand %s kon niet gevonden worden."), {program}));
    return false;
  }
  int error = 0;
  return tl::ShellService().StartProcess(program, args, "", hidden, &error) != 0;
}

// Asks OK (result 1) or Cancel with the given default.
bool Confirmed(const std::string &text, TMsgDlgBtn defaultButton) {
  return MessageDlgTitled(Application->Title(), text, mtConfirmation, mbOKCancel, defaultButton) == mrOk;
}

void StartVnc() {
  std::string net;
  if (!ProgramsFolder(net))
    return;
  if (!EnsureRemoteSupportInstalled(net))
    return;
  const std::string program = net + "Winvnc/Winvnc4.exe";
  if (!FileExists(program)) {
    Inform(Format(TranslateText("Het uitvoeringsbestand %s kon niet gevonden worden."), {program}));
    return;
  }
  std::string answer;
  InputQuery(TranslateText("Contact maken met Quorvanel."), TranslateText("Geef nummer op:"), answer);
  answer = Trim(answer);
  const bool digits = !answer.empty() && answer.find_first_not_of("0123456789") == std::string::npos;
  if (!digits || answer.size() > 9) {
    Inform(TranslateText("Er is een verkeerd nummer opgegeven."));
    return;
  }
  if (answer.size() != 5) {
    Inform(TranslateText("Het aantal karakters in het poortnummer die u opgegeven heeft klopt niet. Voer het "
                         "opgegeven poortnummer in."));
    return;
  }
  const int port = std::stoi(answer);
  if (port < 55000 || port > 55999) {
    Inform(TranslateText("Er is een niet bestaand poortnummer ingevoerd. Voer het opgegeven poortnummer in."));
    return;
  }
  std::string host;
  try {
    host = GetSetting("SupportVNCHost", "", 0, -1);
  } catch (const std::exception &) {
    // no settings (no administration open): the default host is used
  }
  if (Trim(host).empty()) {
    Inform(TranslateText("Er is geen adres van de helpdesk ingesteld (instelling SupportVNCHost)."));
    return;
  }
  for (const char *step : {"-stop", "-register", "-start"})
    StartSupportProgram(program, {step}, true);
  if (!StartSupportProgram(program, {"-connect", host + ":" + answer}, false))
    Inform(TranslateText("Hulp op afstand kan niet bereikt worden."));
}

std::string Delimiter() {
  return std::string(1, MachineConfiguration().NetworkMode ? ServerPathDelimiter() : PathDelim);
}

std::string DatabaseSetting(const char *first, const char *second) {
  std::string name = GetSetting(first, "", 0, 0);
  if (name.empty())
    name = GetSetting(second, "", 0, 0);
  return name;
}

void StartSecondProgram(TFrm_MainTamberlode *main, const std::string &program, const std::string &reference,
                        const std::string &secondReference) {
  const std::string user = main->Session() ? main->Session()->Username() : std::string();
  int error = 0;
  if (tl::ShellService().StartProcess(program, SecondProgramArguments(reference, secondReference, GetDatabaseFolder(), user),
                                      "", false, &error) != 0)
    return;
  std::string text;
  if (error == SE_ERR_FNF || error == SE_ERR_PNF)
    text = Format(TranslateText("Bestand %s niet gevonden!"), {program});
  else if (error == ERROR_BAD_FORMAT)
    text = TranslateText("Bestand in verkeerd formaat! (.exe, .com, .bat)");
  else
    text = TranslateText("Opstarten om een onbekende reden mislukt!");
  MessageDlgTitled("ERROR!", text, mtError, mbOK, mbOK);
}

void OpenOtherAdministration(TFrm_MainTamberlode *main) {
  auto *list = TCustomForm::Create<TFrmBedrijven>(nullptr);
  tl::ScopeExit free([list] { list->Free(); });
  list->ChooseOnly = true;
  list->StartUpMode = false;
  list->FilterYear = main->AdministrationYear;
  list->SetFormStyle(fsStayOnTop);
  list->Btn_Ok->SetModalResult(mrOk);
  list->ListAdministrationsOfYear();
  if (list->ShowModal() != mrOk)
    return;
  std::string line = list->SelectedLine();
  const size_t blank = line.find(' ');
  if (line.empty() || blank == std::string::npos)
    return;
  const std::string reference = GetDatabaseFolder() + Delimiter() + Trim(line.substr(blank + 1));
  StartSecondProgram(main, Application->ExeName(), reference, reference);
}

// The article of the support site on what changed in this version.
const char *const kWhatsNewArticle = "/fr/support/solutions/articles/6000161490-evolutions-pexa-erp";

// The support site: its address is the installation's setting "SupportSiteAddress"; a path is
// added to it. Opened in the user's browser.
void OpenSupportSite(const std::string &path) {
  std::string host;
  try {
    host = Trim(GetSetting("SupportSiteAddress", "", 0, -1));
  } catch (const std::exception &) {
    // Settings that cannot be read leave the address empty: the site's own default is used below.
  }
  if (host.empty()) {
    Inform(TranslateText("Er is geen adres van de supportsite ingesteld (instelling SupportSiteAddress)."));
    return;
  }
  while (!host.empty() && host.back() == '/')
    host.pop_back();
  tl::ShellOpen(host + path);
}

// A second copy of the program. An edition named after its year ("TB2024...") starts the
// program of the same name without the year from the installation folder, which opens any year.
void StartExtraProgram(TFrm_MainTamberlode *main) {
  const std::string running = Application->ExeName();
  std::string name = ExtractFileName(running);
  std::string program = running;
  const std::string year = main->AdministrationYear > 0 ? IntToStr(main->AdministrationYear) : std::string();
  if (!year.empty() && UpperCase(name).find("TB" + year) != std::string::npos)
    program = IncludeTrailingPathDelimiter(GetApplicationSettings().PathSettings.InstallPath) +
              StringReplace(name, year, "", rfReplaceAll);
  if (!FileExists(program)) {
    Inform(Format(TranslateText("Het uitvoeringsbestand %s kon niet gevonden worden."), {program}));
    return;
  }
  int error = 0;
  tl::ShellService().StartProcess(program, {}, "", false, &error);
}

// The code tables as insert statements, in a file the user chooses.
void ExportDefinitions(TFrm_MainTamberlode *main) {
  const std::vector<std::string> statements = tl::dbtools::DefinitionStatements(DefaultDatabaseName);
  TSaveDialog dlg(main);
  dlg.SetFilter("Sql bestanden (*.sql)|*.sql|Alle bestanden (*.*)|*.*");
  dlg.SetDefaultExt("sql");
  dlg.SetFileName("definities.sql");
  if (!dlg.Execute())
    return;
  TStringList lines;
  for (const std::string &s : statements)
    lines.Add(s);
  lines.SaveToFile(dlg.FileName());
}

// Timestamps before the first day a date can have are cleared once per administration: the
// action's activity goes afterwards, also when the catalogue could not be read.
void UpdateDateTimeFields(TFrm_MainTamberlode *main, TAction *action) {
  bool completed = false;
  try {
    tl::dbtools::ClearImpossibleTimestamps(DefaultDatabaseName, [](const std::string &error) { ShowMessage(error); });
    completed = true;
  } catch (const std::exception &e) {
    ShowMessage(e.what());
  }
  if (TDMProgramSecurity *security = main->ProgramSecurity())
    security->EnableActivity(19, false);
  if (!completed)
    return;
  if (action) {
    action->SetVisible(false);
    action->SetEnabled(false);
  }
  ShowMessage(TranslateText("Date fields with bad data updated."));
}

} // namespace

// The delivered files of the remote-support server carry an altered extension so that they are
// inert on the share; the first use copies each to its working name and removes the delivered
// copy, after the user agreed to the licence.
bool EnsureRemoteSupportInstalled(const std::string &networkFolder) {
  const std::string folder = IncludeTrailingPathDelimiter(networkFolder) + "Winvnc" + PathDelim;
  if (FileExists(folder + "Winvnc4.exe"))
    return true;
  try {
    if (!Confirmed(Format(TranslateText("Om hulp op afstand te kunnen gebruiken moet RealVNC eenmalig geinstalleerd "
                                        "worden op de server.%sWilt u verdergaan?"),
                          {std::string("\r\n\r\n")}),
                   mbOK))
      return false;
    if (Confirmed(Format(TranslateText("Voor de installatie moet u akkoord gaan met de Licentie Overeenkomst voor het "
                                       "gebruik van Open Source Software.%sWilt u deze overeenkomst eerst lezen?"),
                         {std::string("\r\n\r\n")}),
                  mbCancel))
      tl::ShellOpen(folder + "GNULicenseAgreement.txt");
    if (!Confirmed(TranslateText("Gaat u akkoord met de voorwaarden zoals deze genoemd zijn in de licentie "
                                 "overeenkomst?"),
                   mbCancel))
      return false;
    const std::string noRights = TranslateText("Het is niet mogelijk om de installatie van de bestanden uit te voeren. "
                                               "Waarschijnlijk heeft u geen rechten om in de Quorvanel directory "
                                               "bestanden weg te schrijven.");
    const std::pair<const char *, const char *> files[] = {{"wm_hooks._dll", "wm_hooks.dll"},
                                                           {"logmessages._dll", "logmessages.dll"},
                                                           {"vncconfig._exe", "vncconfig.exe"},
                                                           {"vncviewer._exe", "vncviewer.exe"},
                                                           {"winvnc4._exe", "Winvnc4.exe"}};
    for (const auto &[delivered, working] : files)
      if (!CopyFile(folder + delivered, folder + working, false)) {
        Inform(noRights);
        return false;
      }
    bool removed = true;
    for (const auto &[delivered, working] : files)
      removed = DeleteFile(folder + delivered) && removed;
    if (!removed)
      Inform(noRights);
    Inform(TranslateText("VNC is geinstalleerd en kan gebruikt worden."));
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

std::vector<std::string> SecondProgramArguments(const std::string &reference, const std::string &secondReference,
                                                const std::string &folder, const std::string &user) {
  return {"/ao", reference, secondReference, folder, user, " "};
}

std::string NextYearProgram(const std::string &runningProgram, int year, const std::string &networkFolder) {
  const std::string oldYear = IntToStr(year), newYear = IntToStr(year + 1);
  const std::string folder = ExtractFilePath(runningProgram), file = ExtractFileName(runningProgram);
  const std::string candidate = StringReplace(folder, oldYear, newYear, rfReplaceAll) +
                                StringReplace(file, oldYear, newYear, rfReplaceAll);
  if (FileExists(candidate))
    return candidate;
  return IncludeTrailingPathDelimiter(networkFolder) + StringReplace(file, oldYear, "", rfReplaceAll);
}

bool RunMainDbMenu(TFrm_MainTamberlode *main, const std::string &handler) {
  if (handler == "mniPexaSupportClick") {
    OpenSupportSite("");
    return true;
  }
  const int year = main->AdministrationYear;
  // The database file as the administrations list names it.
  const std::string current = ExtractFileName(MachineConfiguration().DatabaseFileName);
  if (handler == "mniOpenSameAdministrationClick") {
    StartSecondProgram(main, Application->ExeName(), current, GetDatabaseFolder() + Delimiter() + current);
  } else if (handler == "mniExportYearStatisticsClick") {
    tl::dbtools::ExportYearStatistics(year);
  } else if (handler == "mniOtherAdministrationSameYearClick") {
    OpenOtherAdministration(main);
  } else if (handler == "mniPreviousAdministrationClick") {
    const std::string program = IncludeTrailingPathDelimiter(ExtractFilePath(Application->ExeName())) + "tb" +
                                IntToStr(year - 1) + PathDelim + "Tamberlode" + IntToStr(year - 1);
    const std::string reference =
        GetDatabaseFolder() + Delimiter() + DatabaseSetting("DataBaseNamePreviousYearSocial", "DatabaseNamePreviousYear");
    StartSecondProgram(main, program, reference, reference);
  } else if (handler == "mniNextAdministrationClick") {
    const std::string name = DatabaseSetting("DataBaseNameNextYearSocial", "DatabaseNameNextYear");
    const std::string reference = name.empty()
                                      ? StringReplace(current, IntToStr(year), IntToStr(year + 1), rfReplaceAll)
                                      : GetDatabaseFolder() + Delimiter() + name;
    StartSecondProgram(main, NextYearProgram(Application->ExeName(), year, MachineConfiguration().FilesFolder),
                       reference, reference);
  } else
    return false;
  return true;
}

void OpenTableViewerWith(TFrm_MainTamberlode *main, bool fromFile, const char *text) {
  // The message may come from anywhere: the tool opens only for a user who may use it.
  if (!main->ProgramSecurity() || !main->ProgramSecurity()->HasRight(7))
    return;
  TCustomForm *v = OpenTableViewer();
  if (text && *text)
    SendMessage(v->Handle(), fromFile ? WM_APP + 0x69 : WM_APP + 0x6A, 0, reinterpret_cast<LPARAM>(text));
}

void LoadSessionConnectionDefinitions(const std::vector<std::string> &commandLine) {
  try {
    LoadConnectionDefinitions(commandLine, MachineConfiguration().ServerName);
  } catch (const std::exception &e) {
    tl::db::Tell(Application->Title(),
                 Format(TranslateText("Het bestand met verbindingsdefinities kan niet worden gelezen: %s"),
                        {std::string(e.what())}),
                 0);
  }
  if (TQVSessionList *list = GetSessionList())
    list->UseConnectionDialog = ConnectionDefinitions().UseConnectionDialog;
  // Without the dialog the current definition is the one in use.
  if (!ConnectionDefinitions().UseConnectionDialog)
    TellDialUpUnsupported(ConnectionDefinitions().Current());
}

TCustomForm *SqlMonitorWindow() { return GMonitor; }
TCustomForm *SqlManagerWindow() { return GManager; }

bool RunMainDbTool(TFrm_MainTamberlode *main, const std::string &name, TAction *action) {
  // The exports for an outside host stay in the program with this file.
  [[maybe_unused]] static const TExportedFunction *const exports = kFormHostingExports;
  if (name == "ActTableViewer")
    OpenTableViewer();
  else if (name == "Actdatapump")
    CreateFormByClassName("TFrmDatapump", true);
  else if (name == "Actsqlmonitor")
    ToggleMonitor(action);
  else if (name == "Actsqlmanager")
    ToggleManager(action);
  else if (name == "Actprofiling") {
    auto *item = main->Find<TMenuItem>("Profiling1");
    const bool on = item ? !item->Checked() : !ProfilingDefault();
    if (item)
      item->SetChecked(on);
    SetProfilingForAllForms(on);
  } else if (name == "Actfloatus")
    SetEnglishSeparators();
  else if (name == "actfloatdutch")
    SetDutchSeparators();
  else if (name == "actRecompNDXSelectivity")
    RecomputeIndexStatistics([](int, int, const std::string &) {});
  else if (name == "ActExecScript")
    RunScriptFile(main, false);
  else if (name == "ActExecProcScript")
    RunScriptFile(main, true);
  else if (name == "ActScrambleDatabase")
    tl::dbtools::ScrambleAfterQuestion(DefaultDatabaseName,
                                       main->AdministrationName.empty() ? MachineConfiguration().DatabaseFileName
                                                                        : main->AdministrationName);
  else if (name == "AcInsertActivity")
    InsertActivity(main);
  else if (name == "actVNCOpstarten")
    StartVnc();
  else if (name == "actWaykNow") {
    std::string net;
    if (ProgramsFolder(net) && StartSupportProgram(net + "teamviewer/WaykNow.exe", {}, true))
      Inform(TranslateText("Team Viewer Quick Support is opening!"));
  } else if (name == "actTeamViewerQS") {
    const std::string program =
        IncludeTrailingPathDelimiter(GetApplicationSettings().PathSettings.InstallPath) + "teamviewer/TeamViewerQS.exe";
    if (StartSupportProgram(program, {}, true))
      Inform(TranslateText("Team Viewer Quick Support is opening!"));
  } else if (name == "actVNCServiceStoppen" || name == "actVNCServerUserMode") {
    std::string net;
    if (!ProgramsFolder(net) || !EnsureRemoteSupportInstalled(net))
      return true;
    const std::string program = net + "Winvnc/Winvnc4.exe";
    if (name == "actVNCServiceStoppen") {
      if (StartSupportProgram(program, {"-stop"}, true) && StartSupportProgram(program, {"-unregister"}, true))
        Inform(TranslateText("De VNC service is gestopt."));
    } else if (FileExists(program) && !StartSupportProgram(program, {}, true)) {
      Inform(TranslateText("Hulp op afstand kan niet gestart worden."));
    } else if (!FileExists(program)) {
      Inform(Format(TranslateText("Het uitvoeringsbestand %s kon niet gevonden worden."), {program}));
    }
  } else if (name == "actStartNTRSupport" || name == "actStartNTRSupportVista") {
    std::string net;
    if (!ProgramsFolder(net))
      return true;
    const std::string program =
        net + (name == "actStartNTRSupport" ? "Winvnc/NTRSupport.exe" : "Winvnc/NTRSupportVista.exe");
    if (FileExists(program) && !StartSupportProgram(program, {}, false))
      Inform(TranslateText("Hulp op afstand kan niet gestart worden."));
    else if (!FileExists(program))
      Inform(Format(TranslateText("Het uitvoeringsbestand %s kon niet gevonden worden."), {program}));
  } else if (name == "actClearRegistrySettings") {
    try {
      TRegistry reg;
      reg.SetRootKey(HKEY_CURRENT_USER);
      std::string program = ExtractFileName(Application->ExeName());
      if (program.size() > 4 && program[program.size() - 4] == '.')
        program = program.substr(0, program.size() - 4);
      reg.DeleteKey(Format("\\Software\\%s\\%s", {program, std::string("ControlState")}));
      reg.DeleteKey("Software\\Quorvanel");
    } catch (const std::exception &) {
      MessageDlgTitled(Application->Title(), TranslateText("Register instellingen leegmaken niet gelukt."), mtError, mbOK,
                       mbOK);
    }
  } else if (name == "actimportdbfile") {
    TDMOpenDBImportFile import;
    try {
      import.ImportFile();
    } catch (const std::exception &e) {
      tl::db::Tell(Application->Title(), e.what(), 0);
    }
  } else if (name == "ActUpdategenerators") {
    tl::dbtools::SyncAllGenerators(DefaultDatabaseName);
  } else if (name == "ActExportDefinities") {
    ExportDefinitions(main);
  } else if (name == "actUpdateDateTimefields") {
    UpdateDateTimeFields(main, action);
  } else if (name == "ActShowWhatsNew") {
    OpenSupportSite(kWhatsNewArticle);
  } else if (name == "ActAdminopenen") {
    StartExtraProgram(main);
  } else if (name == "actUniDacqueryMonitor") {
    std::string net;
    if (!ProgramsFolder(net))
      return true;
    const std::string program = net + "DBMonitor.exe";
    if (!tl::IsProcessRunning(ExtractFileName(program))) {
      int error = 0;
      if (!FileExists(program) || tl::ShellService().StartProcess(program, {}, "", false, &error) == 0) {
        tl::db::Tell(Application->Title(), TranslateText("DBMonitor.exe was not found or could not be run."), 0);
        return true;
      }
    }
    if (auto *monitor = main->Action("Actsqlmonitor"); monitor && !monitor->Checked())
      ToggleMonitor(monitor);
  } else
    return false;
  return true;
}
