#pragma once
// The program's main block: everything between the process start and the main window's message
// loop, and between the end of that loop and the process exit.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TFrm_MainTamberlode;
class TBitmap;

namespace tl::app {

// The warning of the regional check, empty when the format settings are as the program needs
// them (short date dd-MM-yyyy in any case, decimal ",", thousands ".").
std::string RegionalSettingsWarning(const std::string &shortDateFormat, char decimalSeparator,
                                    char thousandSeparator, const std::string &currencySymbol);
// The screen-size check: at least 1024 x 768 unless switched off.
bool ScreenSizeAccepted(int width, int height, bool ignoreResolution);
// The message of a screen that is too small.
std::string ScreenSizeMessage(int width, int height);
// The language of what the start says before any translation is read: the language value of the
// user's own program key, else the machine's, as far as either can be read; 0 (Dutch) without one.
int StartupLanguage();
// A text the start shows before the translation files are read (the machine configuration cannot
// be read, it names no administration), given in Dutch, in the language's words: English for
// language 2, French for 5, Dutch for 0, 8 and any language it has no words of.
std::string StartupText(const std::string &dutch, int language);
// The two start-up failure texts, English and Dutch, filled with the error's class and message.
std::string StartupErrorText(const std::string &className, const std::string &message);

// What the main block can be told from outside (tests): the screen it sees.
struct TStartupEnvironment {
  std::function<int()> ScreenWidth;
  std::function<int()> ScreenHeight;
};

// The start up to the main window (created, not yet shown); nullptr when the start ended.
TFrm_MainTamberlode *StartTamberlode(const std::vector<std::string> &commandLine, const TStartupEnvironment &env = {});
// The exit code of a start that ended before the main window (0 when it did not): 2 for a
// machine configuration that cannot be read or names no administration, 1 for the others.
int StartupExitCode();
// The program's own icon, the one every window shows.
std::unique_ptr<TBitmap> ProgramIcon();

// The end after the message loop: the application settings saved; returns the exit code.
int FinishTamberlode();

// Runs the whole program with the command line (without the program's name); returns the
// process exit code.
int RunTamberlode(const std::vector<std::string> &commandLine, const TStartupEnvironment &env = {});

// The busy cursor while a database call runs.
void InstallWaitCursor();

} // namespace tl::app
