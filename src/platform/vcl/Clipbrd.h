#pragma once
// The system clipboard (text only) and the state of the keyboard's shift keys and the mouse
// buttons at this moment, for controls that decide by them.

#include <string>

#include "platform/win/VirtualKeys.h"

class TClipboard {
public:
  std::string AsText() const;
  void SetAsText(const std::string &text);
  bool HasText() const;
  void Clear();
};

// The program's one clipboard.
TClipboard *Clipboard();

// Shift, Ctrl and Alt held now, and the mouse buttons pressed now (ssLeft, ssRight, ssMiddle).
TShiftState CurrentShiftState();
