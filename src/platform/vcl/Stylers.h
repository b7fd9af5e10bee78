#pragma once
// Stylers: one object that gives the same looks to several tool-bar docks or menus. The program
// sets a styler's colours once (a data module holds them); every dock or menu attached to it
// takes them at once and again whenever they change.

#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/vcl/Graphics.h"

class TControl;
class TMenu;

enum TToolBarStyle { bsWindowsClassic, bsFlat };

class TToolBarStyler : public TComponent {
  TL_CLASS(TToolBarStyler, TComponent)
public:
  explicit TToolBarStyler(TComponent *AOwner) : TComponent(AOwner) {}
  ~TToolBarStyler() override;

  TToolBarStyle Style = bsWindowsClassic;
  bool ShowGrip = true;
  // The dock: its colour, and the end colour of its gradient (clNone: no gradient).
  TColor DockColor = clBtnFace;
  TColor DockColorTo = clNone;
  // The buttons: under the mouse, pressed, and their captions.
  TColor ButtonHotColor = clNone;
  TColor ButtonDownColor = clNone;
  TColor CaptionTextColor = clBtnText;
  int CaptionFontSize = 0; // 0: the dock's own

  // Gives the looks to the dock (its colour and caption font) now and after each Changed.
  void Attach(TControl *Dock);
  void Detach(TControl *Dock);
  const std::vector<TControl *> &Docks() const { return FDocks; }
  // Call after changing the colours.
  void Changed();

protected:
  void Notification(TComponent *component, TOperation operation) override;

private:
  void Apply(TControl *Dock);
  std::vector<TControl *> FDocks;
};

class TMenuStyler : public TComponent {
  TL_CLASS(TMenuStyler, TComponent)
public:
  explicit TMenuStyler(TComponent *AOwner) : TComponent(AOwner) {}
  ~TMenuStyler() override;

  TToolBarStyle Style = bsWindowsClassic;
  TColor BackgroundColor = clNone;
  TColor BackgroundColorTo = clNone;
  TColor IconBarColor = clNone;
  TColor SelectedItemColor = clNone;

  void Attach(TMenu *Menu);
  void Detach(TMenu *Menu);
  const std::vector<TMenu *> &Menus() const { return FMenus; }
  void Changed();

protected:
  void Notification(TComponent *component, TOperation operation) override;

private:
  void Apply(TMenu *Menu);
  std::vector<TMenu *> FMenus;
};
