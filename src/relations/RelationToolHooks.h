#pragma once
// What the relation tools' data modules ask of the windows layer, installed by it: a data module
// includes no window code.

#include <functional>
#include <string>

namespace tl::relations {
// A file to read (save false) or to write (save true), starting in the folder; empty when the
// user cancels.
extern std::function<std::string(bool save, const std::string &folder, const std::string &defaultName)>
    ChooseRelationFile;
} // namespace tl::relations
