#include "app/un_Startup.h"

#include "ui/Dm_Skins.h"

#include <cxxabi.h>

#include <cstdlib>
#include <iostream>
#include <typeinfo>

#include "app/Frm_MainTamberlode.h"
#include "app/frm_QuorvanelSplashScreen.h"
#include "app/home/HomeWindows.h"
#include "core/objects/AlgUtils.h"
#include "core/objects/docLogger.h"
#include "ui/session/ProgramEnd.h"
#include "ui/freefields/FreeFieldWindows.h"
#include "hours/Frm_TydReg.h"
#include "relations/Frm_AllRelation.h"
#include "staff/Frm_PersoneelsRegistratie.h"
#include "ui/session/RightsWindows.h"
#include "core/session/un_ApplicationSettings.h"
#include "db/DBUtils.h"
#include "db/DBHooks.h"
#include "db/MachineConfig.h"
#include "db/QVSession.h"
#include "db/un_DataList.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/unidac/UniConnection.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Icons.h"
#include "platform/web/Chromium.h"
#include "platform/win/Folders.h"
#include "platform/win/Registry.h"
#include "reports/un_PreviewTexts.h"
#include "ui/ObjectFrameworkWindows.h"
#include "ui/un_Translate.h"

namespace tl::app {

namespace {
const char *const kMachineKey = "\\SOFTWARE\\Quorvanel";

// The values of the machine key that the start reads itself (never the current user's).
struct TMachineSwitches {
  bool SkipBrowser = false;
  bool IgnoreResolution = false;
};

TMachineSwitches ReadMachineSwitches() {
  TMachineSwitches s;
  TRegistry reg(KEY_READ);
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  if (reg.OpenKeyReadOnly(kMachineKey)) {
    s.SkipBrowser = reg.ValueExists("SkipDCEF4");
    s.IgnoreResolution = reg.ValueExists("IgnoreResolution") && reg.ReadString("IgnoreResolution") == "Y";
  }
  reg.CloseKey();
  return s;
}

std::string ExceptionClassName(const std::exception &e) {
  int status = 0;
  char *name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
  std::string result = status == 0 && name ? name : typeid(e).name();
  std::free(name);
  return result;
}

// Why the start ended before the main window, as the process's exit code (0: it did not).
int gStartupExitCode = 0;

// A start that cannot go on says why, on the screen and on the terminal it was started from.
void StopStart(const std::string &text, int exitCode) {
  std::cerr << text << std::endl;
  try {
    MessageDlgTitled(Application->Title().empty() ? std::string("Tamberlode") : Application->Title(), text, mtError, mbOK, mbOK);
  } catch (const std::exception &e) {
    std::cerr << e.what() << std::endl;
  }
  gStartupExitCode = exitCode;
}

void Debug(const std::string &text) {
  if (TLogger *logger = GetLogger())
    logger->LogDebug(miGlobals, "Quorvanel", text);
}
} // namespace

std::string RegionalSettingsWarning(const std::string &shortDateFormat, char decimalSeparator, char thousandSeparator,
                                    const std::string &currencySymbol) {
  const std::string shortDate = shortDateFormat.empty() ? "m/d/yy" : shortDateFormat;
  if (UpperCase(shortDate) == "DD-MM-YYYY" && decimalSeparator == ',' && thousandSeparator == '.')
    return {};
  const std::string text = TranslateText("Uw landinstellingen zijn niet correct.") + "\r\n" +
                           TranslateText("Stel bij Instellingen | Configuratiescherm | Landinstellingen") + "\r\n" +
                           TranslateText("de waarden in zoals hieronder aangegeven en start de applicatie opnieuw") +
                           "\r\n" + TranslateText("korte datumnotatie: ") + "\"%s\"\r\n" +
                           TranslateText("decimaalteken: ") + "\"%s\"\r\n" +
                           TranslateText("cijfergroeperingssymbool: ") + "\"%s\"\r\n" +
                           TranslateText("valutasymbool: ") + "\"%s\"";
  return Format(text, {std::string("dd-MM-yyyy"), std::string(","), std::string("."), currencySymbol});
}

bool ScreenSizeAccepted(int width, int height, bool ignoreResolution) {
  return ignoreResolution || (height >= 768 && width >= 1024);
}

std::string ScreenSizeMessage(int width, int height) {
  return Format(TranslateText("Om deze applicatie te gebruiken, is een minimale resolutie van %d * %d vereist. Uw "
                              "huidige resolutie is %d * %d.%sU dient uw resolutie aan te passen en de applicatie "
                              "vervolgens opnieuw te starten."),
                {1024, 768, width, height, std::string("\r\n\r\n")});
}

std::string StartupErrorText(const std::string &className, const std::string &message) {
  const std::string en = Format(
      "An %s error has occured while initializing the application. A possible cause of this can be that the "
      "application is not installed properly. Please contact your network administrator or see the support website "
      "for details.\r\n\r\nError message: %s",
      {className, message});
  const std::string nl = Format(
      "Er is een %s error opgetreden tijdens het initialiseren van de applicatie. Een mogelijk oorzaak hiervoor kan "
      "zijn dat de applicatie niet volledig is geinstalleerd. Neem contact op met uw netwerkbeheerder of kijk op de "
      "support website for meer informatie.\r\n\r\nError melding: %s",
      {className, message});
  return en + "\r\n\r\n" + nl;
}

void InstallWaitCursor() {
  tl::uni::SetWaitHooks([] { Screen->SetCursor(crSQLWait); }, [] { Screen->SetCursor(crDefault); });
  tl::uni::SetChangeCursor(true);
}

TFrm_MainTamberlode *StartTamberlode(const std::vector<std::string> &commandLine, const TStartupEnvironment &env) {
  tl::session::ResetHalt();
  gStartupExitCode = 0;
  tl::ui::session::LinkRightsWindows();
  tl::ui::freefields::LinkFreeFieldWindows();
  tl::relations::LinkRelationWindows();
  tl::hours::LinkHourWindows();
  tl::staff::LinkStaffWindows();
  tl::vcl::SetProgramIcon(ProgramIcon().get());
  // The machine configuration with the administrations file; without that file the program
  // has nothing to open and ends before any window, saying why.
  try {
    ConfigLoad();
  } catch (const EMachineConfigFileDamaged &e) {
    StopStart(Format("De machineconfiguratie kan niet gelezen worden.\r\n\r\n%s\r\n\r\n(%s)",
                     {std::string(e.what()), tl::RegistryFileName(HKEY_LOCAL_MACHINE)}),
              2);
    return nullptr;
  } catch (const std::exception &e) {
    // Without an administrations file no window is shown at all; the terminal still hears why.
    std::cerr << e.what() << std::endl;
    gStartupExitCode = 2;
    return nullptr;
  }
  if (MachineConfiguration().AdministrationList.Count() == 0) {
    std::cerr << Format("Er staan geen administraties in %s.",
                        {IncludeTrailingPathDelimiter(GetDataFilesFolder()) + MachineConfiguration().AdministrationsFileName})
              << std::endl;
    gStartupExitCode = 2;
    return nullptr;
  }
  // The language in force until a user of another language logs on.
  MachineLanguage = Trim(MachineConfiguration().LanguageNumber).empty() ? "0" : Trim(MachineConfiguration().LanguageNumber);
  // The embedded browser, unless the machine says to skip it. Its helper processes are the
  // runtime's own programs, so this process always goes on.
  tl::app::home::LinkHomeWindows();
  if (!ReadMachineSwitches().SkipBrowser)
    StartBrowserRuntime(GetTempPath() + "Tamberlodecache");

  Application->SetTitle("Quorvanel");
  tl::db::SetApplicationTitle("Quorvanel");
  ShowSplash();
  UpdateSplash();
  Application->ProcessMessages();
  tl::ui::InstallObjectFrameworkWindows();
  tl::db::InstallDataItemGenerator();

  try {
    InitApplicationSettings();
    ConfigureLogger("Unknown user", 0, llErrors);
    Debug("Starting application initialization");
    if (!InitTranslations()) {
      CloseSplash();
      gStartupExitCode = 1;
      return nullptr;
    }
    // The report preview's own texts are English; the English messages' translator gives them.
    TranslatePreviewTexts(GetTranslator().GetModuleTranslate(miMsgEng));
  } catch (const std::exception &e) {
    MessageDlgTitled(Application->Title(), StartupErrorText(ExceptionClassName(e), e.what()), mtError, mbOK, mbOK);
    CloseSplash();
    gStartupExitCode = 1;
    return nullptr;
  }
  tl::db::SetProgramVersion(GetApplicationSettings().VersionInfo.Version);

  const std::string warning = RegionalSettingsWarning(FormatSettings.ShortDateFormat, FormatSettings.DecimalSeparator,
                                                      FormatSettings.ThousandSeparator, FormatSettings.CurrencyString);
  if (!warning.empty())
    MessageDlgTitled(Application->Title(), warning, mtWarning, mbOK, mbOK);

  const int width = env.ScreenWidth ? env.ScreenWidth() : Screen->Width();
  const int height = env.ScreenHeight ? env.ScreenHeight() : Screen->Height();
  if (!ScreenSizeAccepted(width, height, ReadMachineSwitches().IgnoreResolution)) {
    MessageDlgTitled(Application->Title(), ScreenSizeMessage(width, height), mtInformation, mbOK, mbOK);
    CloseSplash();
    gStartupExitCode = 1;
    return nullptr;
  }
  InstallWaitCursor();
  // The program writes and reads numbers and dates in the Dutch manner whatever the machine's
  // locale says, with month and day names in the machine's language.
  SetRegionalSettings(StrToIntDef(MachineLanguage, 0));
  SetShortDayNames(StrToIntDef(MachineLanguage, 0));

  if (!DmSkins()) SetDmSkins(new TDmSkins(Application));
  auto *main = Application->CreateForm<TFrm_MainTamberlode>();
  main->CommandLine = commandLine;
  CloseSplash();
  Debug("Application initialization finished. Starting GUI...");
  return main;
}

int FinishTamberlode() {
  try {
    GetApplicationSettings().SaveToFile();
    Debug("Terminated succesfully.");
  } catch (const std::exception &e) {
    // The program is ending: the log is the one place left to say the settings were not saved.
    tl::db::LogError("FinishTamberlode", std::string("settings not saved: ") + e.what());
  }
  // The translators report to the logger: they go first.
  DoneTranslations();
  FreeLogger();
  FreeBrowserRuntime();
  return tl::session::HaltRequested() ? tl::session::HaltExitCode() : 0;
}

int StartupExitCode() { return gStartupExitCode; }

std::unique_ptr<TBitmap> ProgramIcon() {
  auto icon = std::make_unique<TBitmap>();
  LoadProgramPicture(*icon, "MAINICON");
  return icon;
}

int RunTamberlode(const std::vector<std::string> &commandLine, const TStartupEnvironment &env) {
  // Stopped from outside (the session ends, a service manager stops it): the message loop ends
  // and the program ends as after "Afsluiten", without a question. Without a display the
  // sessions close their databases before the process goes.
  Application->EndOnSignals();
  Application->OnDisplayLost = [] {
    if (GetSessionList())
      SetSessionList(nullptr);
  };
  if (!StartTamberlode(commandLine, env))
    return StartupExitCode();
  if (!tl::session::HaltRequested())
    Application->Run();
  return FinishTamberlode();
}

} // namespace tl::app
