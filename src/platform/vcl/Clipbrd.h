#pragma once
// The system clipboard (text and pictures) and the state of the keyboard's shift keys and the mouse
// buttons at this moment, for controls that decide by them.

#include <string>

#include "platform/rtl/Classes.h"
#include "platform/win/VirtualKeys.h"

// The clipboard formats a caller asks HasFormat about.
enum : unsigned { CF_TEXT = 1, CF_BITMAP = 2, CF_UNICODETEXT = 13 };

class TClipboard : public TPersistent {
  TL_CLASS(TClipboard, TPersistent)
public:
  std::string AsText() const;
  void SetAsText(const std::string &text);
  bool HasText() const;
  void Clear();
  // True when the clipboard holds something in the format (CF_TEXT, CF_UNICODETEXT, CF_BITMAP).
  bool HasFormat(unsigned format) const;
  // Puts a picture (TGraphic or TPicture) on the clipboard; an empty one clears it.
  void Assign(const TPersistent *source) override;

protected:
  // Graphic->Assign(Clipboard()) / Picture->Assign(Clipboard()) takes the clipboard's picture;
  // EConvertError when the clipboard holds none.
  void AssignTo(TPersistent *dest) const override;
};

// The program's one clipboard.
TClipboard *Clipboard();

// Shift, Ctrl and Alt held now, and the mouse buttons pressed now (ssLeft, ssRight, ssMiddle).
TShiftState CurrentShiftState();
