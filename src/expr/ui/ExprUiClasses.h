#pragma once
// The expression editor and tree controls and their dialogs, by class. No window of the program
// opens them yet; the program refers to this list so that they are linked in and registered by
// name, ready for the windows that embed them.

#include <vector>

#include "platform/rtl/Classes.h"

std::vector<const TMetaClass *> ExprUiClasses();
