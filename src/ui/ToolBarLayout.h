#pragma once
// The layout of the tool bars in a dock panel, kept per user: which bars show and in which order
// they stand. It is written to the user's registry under the window's control-state key, section
// "AdvToolBars", and read back when the window is made again.

class TWinControl;

// Writes the order and visibility of every tool bar directly in the dock. Raises the registry's
// error.
void SaveToolBarLayout(TWinControl *dock);
// Puts the tool bars of the dock back as they were saved; a bar without a saved value, or with a
// damaged one, stays as designed.
void LoadToolBarLayout(TWinControl *dock);
