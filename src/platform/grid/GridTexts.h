#pragma once
// The grid pack's built-in texts (header menu, group-by box, filter dialog, filter text) are
// shown through one replaceable function: given the pack's own English text it answers the text
// to show. The program installs its table of translated pack texts at start-up; without one
// the English text stands.

#include <functional>
#include <string>

namespace tl::grid {

using GridTextFunction = std::function<std::string(const std::string &packText)>;

// nullptr puts the English texts back.
void SetGridTextHook(GridTextFunction hook);
std::string GridText(const std::string &packText);

} // namespace tl::grid
