#pragma once
// How the program runs stored scripts (form scripts, report scripts, the scripts of the script
// window): every run stops at the step and memory limits of the administration's settings
// ScriptMaxSteps and ScriptMaxMemoryMB; a run that goes on for a while shows the busy cursor and
// a small window whose "Stoppen" ends it; and each run is one transaction on the scripts'
// connection, rolled back when the run failed or was stopped.

#include <cstdint>
#include <string>

class TForm;

namespace tl::ui {

inline constexpr const char *kScriptMaxStepsSetting = "ScriptMaxSteps";
inline constexpr const char *kScriptMaxMemorySetting = "ScriptMaxMemoryMB";
inline constexpr uint64_t kDefaultScriptMaxSteps = 100000000;
inline constexpr uint64_t kDefaultScriptMaxMemoryMB = 512;

// Reads the limits from the settings of the open administration (the defaults when none is
// open) and makes this the policy of every script run. Called when an administration is opened.
void InstallScriptRunPolicy();
// The window of a long run while it shows (nullptr otherwise): name "frmScriptBusy", its button
// "btnStop".
TForm *ScriptBusyWindow();
// How long a run goes before the busy cursor and the window show.
void SetScriptBusyDelay(int Milliseconds);

} // namespace tl::ui
