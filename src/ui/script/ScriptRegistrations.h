#pragma once
// What the program registers with the script engine's global unit: the controls and forms a
// script reaches (their captions, texts, positions, clicks and click events), the dataset event
// kinds, and the general functions of the stored scripts. The units register themselves when
// the program starts; ScriptWindowClasses links them in.

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/Classes.h"

class TDataSet;

// Six data-set notification handlers that a script sets and the program calls: what a script
// hooks onto the events of a data set it does not own.
class TQvDatasetNotifyEvents : public TPersistent {
  TL_CLASS(TQvDatasetNotifyEvents, TPersistent)
public:
  std::function<void(TDataSet *)> OnBeforeOpen, OnAfterOpen, OnBeforeScroll, OnAfterScroll, OnBeforClose, OnAfterClose;
};

// The windows of this folder that are opened by class name.
std::vector<const TMetaClass *> ScriptWindowClasses();


// The main window's "Run Script": compiles and runs the stored script of the module (the first
// row of TBL_SCRIPTING with that SCC_NAME) on the main window's engine under the global unit.
// Failures are shown as warnings titled "Scripting".
void RunStoredScript(const std::string &ModuleName);
