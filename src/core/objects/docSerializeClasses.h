#pragma once
// The framework's own serialisable classes, in the order the serialization unit registers
// them with the class registry at start-up (and unregisters them at the end).

#include <vector>

#include "platform/rtl/TypInfo.h"

std::vector<const TMetaClass *> FrameworkSerializableClasses();
