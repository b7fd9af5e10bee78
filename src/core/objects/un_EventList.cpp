#include "core/objects/un_EventList.h"

#include "core/objects/docStack.h"

TL_IMPLEMENT_CREATABLE(TEventItem, TdocNameOrderedItem)
TL_IMPLEMENT_CREATABLE(TEventList, TdocList)

TL_PUBLISHED(TEventItem) {
  P.String("Name", &TEventItem::Name, &TEventItem::SetName);
  P.Boolean("active", &TEventItem::Active, &TEventItem::SetActive);
}

void TEventItem::Fire() {
  if (OnFire) OnFire(this);
}

void TEventList::FireAll() {
  TdocStack stack;
  for (TObject *o : Snapshot()) stack.Push(o);
  while (!stack.IsEmpty()) {
    TObject *o = stack.Pop();
    if (auto *e = dynamic_cast<TEventItem *>(o); e && e->Active()) e->Fire();
    ReleaseItem(o);
  }
}

void TEventList::SetActive(const std::string &name, bool active) {
  TdocStack stack;
  for (TObject *o : Snapshot()) stack.Push(o);
  while (!stack.IsEmpty()) {
    TObject *o = stack.Pop();
    if (auto *e = dynamic_cast<TEventItem *>(o); e && e->Name() == name) e->SetActive(active);
    ReleaseItem(o);
  }
}
