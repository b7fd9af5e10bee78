#pragma once
// Private: native widgets and input plumbing shared by the .cpp files of this folder.

#include "platform/vcl/ControlImpl.h"

namespace tl::vcl {

// A widget that paints through its control's Paint (custom and graphic controls, forms).
QWidget *NewPaintWidget(QWidget *parent, TControl *control);

// Key input of a windowed control, in the platform's order: the form's key preview, the
// control's OnKeyDown, the shortcuts of the active form (and of the MDI main window), then
// Enter/Esc for the default and cancel buttons and Tab for the focus order. True when used up.
bool DispatchKeyDown(TWinControl *target, WORD &key, TShiftState shift);
bool DispatchKeyUp(TWinControl *target, WORD &key, TShiftState shift);
// The character of a key: key preview, then OnKeyPress. key may be changed or cleared.
bool DispatchKeyPress(TWinControl *target, char &key);

// The native focus moved to the control (a click or the native tab order).
void NativeFocusIn(TWinControl *control);

// While one lives, focus moves made by the native side (a focused widget hidden or deleted)
// are not taken for the user's.
struct NativeFocusGuard {
  NativeFocusGuard();
  ~NativeFocusGuard();
  static bool Active();
};

// Forgets the key press in flight (the test kit calls it before sending keys of its own).
void ResetKeyTracking();

// Native keyboard modifiers and mouse buttons (as their numbers) to the shift state.
TShiftState ShiftFromQt(int mods, int buttons = 0);

} // namespace tl::vcl

namespace tl::vcl {
// The drag between controls that a mouse press started, if any; FinishDrag drops it on the
// control under the given point (DragOver asks first) and ends it.
TControl *CurrentDragSource();
void FinishDrag(TControl *target, int x, int y);
// Runs the form's Paint on its canvas (the form's client widget paints through it).
void PaintForm(TCustomForm *form, QPainter *painter);
// A form's client widget: paints the form and is where its controls live.
QWidget *NewClientWidget(QWidget *parent, TCustomForm *form);
} // namespace tl::vcl
