#pragma once
// The pictures of the program's tool bars and menus: one free icon set, Debian's
// adwaita-icon-theme, numbered once. An action's ImageIndex is a number of this set wherever its
// tool bar brings no image list of its own, so the resources name pictures the way the
// platform's image lists did.

#include <string>

class TGraphic;

namespace tl::vcl {

// The icon's name in the set for a picture number; empty when the number names none.
std::string StandardIconName(int index);
// The file of the icon for pictures of the given pixel size (the nearest size the set has at
// or above it); empty when missing.
std::string StandardIconFile(int index, int size);
// The program's own icon, given by the program at its start to every window that has none of
// its own.
void SetProgramIcon(const TGraphic *picture);

} // namespace tl::vcl
