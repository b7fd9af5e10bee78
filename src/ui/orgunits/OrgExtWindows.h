#pragma once
// The windows of this folder that are opened by class name (the main window's actions, the
// wizard items). The program refers to this list so that their registrations are linked in.

#include <vector>

#include "platform/rtl/Classes.h"

std::vector<const TMetaClass *> OrgExtWindowClasses();
