#include "platform/vcl/Stylers.h"

#include <algorithm>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Menus.h"

TL_IMPLEMENT_COMPONENT(TToolBarStyler, TComponent)
TL_IMPLEMENT_COMPONENT(TMenuStyler, TComponent)

namespace {
template <class T> void Forget(std::vector<T *> &list, TComponent *c) {
  list.erase(std::remove_if(list.begin(), list.end(), [c](T *x) { return static_cast<TComponent *>(x) == c; }),
             list.end());
}
} // namespace

TToolBarStyler::~TToolBarStyler() {
  for (TControl *d : FDocks) d->RemoveFreeNotification(this);
}

void TToolBarStyler::Attach(TControl *Dock) {
  if (!Dock) return;
  if (std::find(FDocks.begin(), FDocks.end(), Dock) == FDocks.end()) {
    FDocks.push_back(Dock);
    Dock->FreeNotification(this);
  }
  Apply(Dock);
}

void TToolBarStyler::Detach(TControl *Dock) {
  if (!Dock) return;
  Dock->RemoveFreeNotification(this);
  Forget(FDocks, Dock);
}

void TToolBarStyler::Changed() {
  for (TControl *d : FDocks) Apply(d);
}

void TToolBarStyler::Apply(TControl *Dock) {
  Dock->SetColor(DockColor);
  Dock->Font()->SetColor(CaptionTextColor);
  if (CaptionFontSize > 0) Dock->Font()->SetSize(CaptionFontSize);
}

void TToolBarStyler::Notification(TComponent *component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove) Forget(FDocks, component);
}

TMenuStyler::~TMenuStyler() {
  for (TMenu *m : FMenus) m->RemoveFreeNotification(this);
}

void TMenuStyler::Attach(TMenu *Menu) {
  if (!Menu) return;
  if (std::find(FMenus.begin(), FMenus.end(), Menu) == FMenus.end()) {
    FMenus.push_back(Menu);
    Menu->FreeNotification(this);
  }
  Apply(Menu);
}

void TMenuStyler::Detach(TMenu *Menu) {
  if (!Menu) return;
  Menu->RemoveFreeNotification(this);
  Forget(FMenus, Menu);
}

void TMenuStyler::Changed() {
  for (TMenu *m : FMenus) Apply(m);
}

void TMenuStyler::Apply(TMenu *Menu) {
  TMenuLook look;
  look.BackgroundColor = BackgroundColor;
  look.BackgroundColorTo = BackgroundColorTo;
  look.IconBarColor = IconBarColor;
  look.SelectedItemColor = SelectedItemColor;
  Menu->SetLook(look);
}

void TMenuStyler::Notification(TComponent *component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove) Forget(FMenus, component);
}
