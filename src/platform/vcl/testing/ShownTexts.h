#pragma once
// What a person reads on a window, as the screen shows it: the title, the texts of labels,
// buttons, check boxes, group boxes, tabs, column headers, menus and tool buttons, and the month
// and day names of calendars. The window need not be on screen; hidden controls are left out.

#include <string>
#include <vector>

class TControl;
class TMenuItem;

namespace tl::test {

struct ShownText {
  std::string Where; // the object names from the window down, joined by "."
  std::string Text;  // accelerator marks removed, rich text as plain text
  bool OfCalendar = false; // a month or day name a calendar takes from its locale
};

std::vector<ShownText> ShownTexts(TControl *window);
// The captions of a menu and its items; hidden items left out unless asked for (a user with other
// rights sees them).
std::vector<ShownText> ShownMenuTexts(TMenuItem *menu, bool withHidden = false);
// The month and day names a calendar of the region ("fr_FR") shows.
std::vector<std::string> CalendarNames(const std::string &region);

} // namespace tl::test
