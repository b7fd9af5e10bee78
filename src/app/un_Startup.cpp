#include "app/un_Startup.h"

#include "ui/Dm_Skins.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "app/Frm_MainTamberlode.h"
#include "app/frm_QuorvanelSplashScreen.h"
#include "app/home/HomeWindows.h"
#include "core/objects/docLogger.h"
#include "ui/session/ProgramEnd.h"
#include "ui/freefields/FreeFieldWindows.h"
#include "ui/session/RightsWindows.h"
#include "core/session/un_ApplicationSettings.h"
#include "db/DBHooks.h"
#include "db/MachineConfig.h"
#include "db/un_DataList.h"
#include "platform/rtl/SysUtils.h"
#include "platform/unidac/UniConnection.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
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
  tl::ui::session::LinkRightsWindows();
  tl::ui::freefields::LinkFreeFieldWindows();
  // The machine configuration with the administrations file; without that file the program
  // has nothing to open and ends before any window.
  try {
    ConfigLoad();
  } catch (const std::exception &) {
    return nullptr;
  }
  if (MachineConfiguration().AdministrationList.Count() == 0)
    return nullptr;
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
      return nullptr;
    }
    // The report preview's own texts are English; the English messages' translator gives them.
    TranslatePreviewTexts(GetTranslator().GetModuleTranslate(miMsgEng));
  } catch (const std::exception &e) {
    MessageDlgTitled(Application->Title(), StartupErrorText(ExceptionClassName(e), e.what()), mtError, mbOK, mbOK);
    CloseSplash();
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
    return nullptr;
  }
  InstallWaitCursor();

  if (!DmSkins()) SetDmSkins(new TDmSkins(Application));
  auto *main = Application->CreateForm<TFrm_MainTamberlode>();
  main->CommandLine = commandLine;
  CloseSplash();
  Debug("Application initialization finished. Starting GUI...");
  return main;
}

int FinishTamberlode() {
  TFrm_MainTamberlode::NoteLogOff();
  try {
    GetApplicationSettings().SaveToFile();
    Debug("Terminated succesfully.");
  } catch (...) {
  }
  // The translators report to the logger: they go first.
  DoneTranslations();
  FreeLogger();
  FreeBrowserRuntime();
  return tl::session::HaltRequested() ? tl::session::HaltExitCode() : 0;
}

int RunTamberlode(const std::vector<std::string> &commandLine, const TStartupEnvironment &env) {
  if (!StartTamberlode(commandLine, env))
    return 0;
  if (!tl::session::HaltRequested())
    Application->Run();
  return FinishTamberlode();
}

} // namespace tl::app
