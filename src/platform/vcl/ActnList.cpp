#include "platform/vcl/ActnList.h"

#include <algorithm>

#include "platform/vcl/Forms.h"

TL_IMPLEMENT_CLASS(TBasicAction, TComponent)
TL_IMPLEMENT_CLASS(TContainedAction, TBasicAction)
TL_IMPLEMENT_COMPONENT(TCustomAction, TContainedAction)
TL_IMPLEMENT_COMPONENT(TAction, TCustomAction)
TL_IMPLEMENT_CLASS(TCustomActionList, TComponent)
TL_IMPLEMENT_COMPONENT(TActionList, TCustomActionList)

TBasicAction::TBasicAction(TComponent *AOwner) : TComponent(AOwner) {}
TBasicAction::~TBasicAction() {
  for (auto *c : std::vector<TComponent *>(FClients)) {
    if (auto *ctl = dynamic_cast<TControl *>(c); ctl && ctl->Action() == this) ctl->SetAction(nullptr);
    else if (auto *mi = dynamic_cast<TMenuItem *>(c); mi && mi->Action() == this) mi->SetAction(nullptr);
  }
}
bool TBasicAction::Execute() {
  if (OnExecute) {
    OnExecute(this);
    return true;
  }
  return false;
}
bool TBasicAction::Update() {
  if (OnUpdate) {
    OnUpdate(this);
    return true;
  }
  return false;
}
void TBasicAction::RegisterClient(TComponent *client) {
  if (std::find(FClients.begin(), FClients.end(), client) == FClients.end()) FClients.push_back(client);
}
void TBasicAction::UnRegisterClient(TComponent *client) {
  FClients.erase(std::remove(FClients.begin(), FClients.end(), client), FClients.end());
}
bool TBasicAction::Relink(TBasicAction *&slot, TBasicAction *to, TComponent *client) {
  if (to == slot) return false;
  if (slot) {
    slot->UnRegisterClient(client);
    slot->RemoveFreeNotification(client);
  }
  slot = to;
  if (!to) return false;
  to->RegisterClient(client);
  to->FreeNotification(client);
  return true;
}
void TBasicAction::Change() {
  for (auto *c : std::vector<TComponent *>(FClients)) {
    if (auto *ctl = dynamic_cast<TControl *>(c)) ctl->ActionChanged();
    else if (auto *mi = dynamic_cast<TMenuItem *>(c)) mi->ActionChanged();
  }
}

TContainedAction::TContainedAction(TComponent *AOwner) : TBasicAction(AOwner) {}
TContainedAction::~TContainedAction() {
  if (FActionList) FActionList->RemoveAction(this);
}
void TContainedAction::SetActionList(TCustomActionList *list) {
  if (list == FActionList) return;
  if (FActionList) FActionList->RemoveAction(this);
  if (list) list->AddAction(this);
}
int TContainedAction::Index() const {
  if (!FActionList) return -1;
  for (int i = 0; i < FActionList->ActionCount(); ++i)
    if (FActionList->Actions(i) == this) return i;
  return -1;
}
bool TContainedAction::Execute() {
  if (FActionList) {
    if (FActionList->State() != asNormal) return false;
    bool handled = false;
    if (FActionList->OnExecute) FActionList->OnExecute(this, handled);
    if (handled) return true;
  }
  return TBasicAction::Execute();
}
bool TContainedAction::Update() {
  if (FActionList) {
    if (FActionList->State() == asSuspended) return false;
    bool handled = false;
    if (FActionList->OnUpdate) FActionList->OnUpdate(this, handled);
    if (handled) return true;
  }
  return TBasicAction::Update();
}

TCustomAction::TCustomAction(TComponent *AOwner) : TContainedAction(AOwner) {}
void TCustomAction::SetCaption(const std::string &c) {
  if (c == FCaption) return;
  FCaption = c;
  Change();
}
void TCustomAction::SetHint(const std::string &h) {
  if (h == FHint) return;
  FHint = h;
  Change();
}
void TCustomAction::SetShortCut(TShortCut s) {
  if (s == FShortCut) return;
  FShortCut = s;
  Change();
}
void TCustomAction::SetEnabled(bool v) {
  if (v == FEnabled) return;
  FEnabled = v;
  Change();
}
void TCustomAction::SetVisible(bool v) {
  if (v == FVisible) return;
  FVisible = v;
  Change();
}
void TCustomAction::SetChecked(bool v) {
  if (v == FChecked) return;
  FChecked = v;
  // Actions of one group in one list exclude each other.
  if (v && FGroupIndex > 0 && FActionList)
    for (int i = 0; i < FActionList->ActionCount(); ++i)
      if (auto *a = dynamic_cast<TCustomAction *>(FActionList->Actions(i)); a && a != this && a->FGroupIndex == FGroupIndex)
        a->SetChecked(false);
  Change();
}
void TCustomAction::SetImageIndex(int i) {
  if (i == FImageIndex) return;
  FImageIndex = i;
  Change();
}
bool TCustomAction::Execute() {
  if (!FEnabled) return false;
  if (FAutoCheck) SetChecked(FGroupIndex > 0 ? true : !FChecked);
  return TContainedAction::Execute();
}
bool TCustomAction::HandlesShortCut(TShortCut sc) const {
  if (sc == 0) return false;
  if (FShortCut == sc) return true;
  return std::find(FSecondary.begin(), FSecondary.end(), sc) != FSecondary.end();
}

TCustomActionList::TCustomActionList(TComponent *AOwner) : TComponent(AOwner) {}
TCustomActionList::~TCustomActionList() {
  for (auto *a : std::vector<TContainedAction *>(FActions)) a->FActionList = nullptr;
}

TContainedAction *TCustomActionList::Actions(int index) const {
  if (index < 0 || index >= ActionCount()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return FActions[static_cast<size_t>(index)];
}
void TCustomActionList::AddAction(TContainedAction *a) {
  if (a->FActionList == this) return;
  if (a->FActionList) a->FActionList->RemoveAction(a);
  FActions.push_back(a);
  a->FActionList = this;
}
void TCustomActionList::RemoveAction(TContainedAction *a) {
  auto it = std::find(FActions.begin(), FActions.end(), a);
  if (it == FActions.end()) return;
  FActions.erase(it);
  a->FActionList = nullptr;
}
bool TCustomActionList::IsShortCut(WORD key, TShiftState shift) {
  if (FState != asNormal) return false;
  TShortCut sc = ShortCut(key, shift);
  for (auto *ca : std::vector<TContainedAction *>(FActions)) {
    auto *a = dynamic_cast<TCustomAction *>(ca);
    if (!a || !a->HandlesShortCut(sc)) continue;
    a->Update();
    if (!a->Enabled() || !a->Visible()) continue;
    a->Execute();
    return true;
  }
  return false;
}
void TCustomActionList::UpdateActions() {
  if (FState == asSuspended) return;
  for (auto *a : std::vector<TContainedAction *>(FActions)) {
    bool handled = false;
    if (Application && Application->OnActionUpdate) Application->OnActionUpdate(a, handled);
    if (!handled) a->Update();
  }
}
