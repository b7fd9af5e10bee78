#pragma once
// The process-wide list of open module windows, by class name (or a caller's key). Every
// module window is opened through here: a window that is already open is brought forward
// instead of being opened twice, and a new one becomes an MDI child (or, in the normal form
// style, a child control) of the main window.

#include <string>

#include "platform/vcl/Forms.h"
#include "ui/Frm_Quorvanel.h"

// The window listed under the name (keys ignore case), or nullptr.
TCustomForm *FindOpenForm(const std::string &name);
// OpenFormByClassName (the listed window of the class, or a new one listed under the class
// name; EClassNotFound for a class that is not registered, and nothing is listed then) and
// UnregisterOpenForm are the base window's entries (ui/Frm_Quorvanel.h); this list serves them
// once installed, which the first use of any entry here does.
void InstallOpenForms();
TCustomForm *OpenTopLevelFormByClassName(const std::string &className, bool show);
// Two windows of one class side by side, each under its own key; a listed one is always shown.
TCustomForm *OpenFormByClassNameAs(const std::string &className, bool show, const std::string &key);
// A new window, not listed.
TCustomForm *CreateFormByClassName(const std::string &className, bool show);
// Modal: shown modally and freed, returns nullptr. Otherwise the new form, neither shown nor
// listed; the caller shows and frees it.
TCustomForm *ShowModalFormByClassName(const std::string &className, bool modal);
// Closes every listed window; one that cannot be closed is reported and dropped.
void CloseAllOpenForms();
void PostMessageToOpenForms(unsigned msg);
void SetProfilingForAllForms(bool value);
bool ProfilingDefault();
// The number of listed windows.
int OpenFormCount();
// The profiling switch of a window made here (the base window's switch once it has one).
bool FormProfiling(const TCustomForm *form);
