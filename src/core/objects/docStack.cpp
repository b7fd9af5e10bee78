#include "core/objects/docStack.h"

TL_IMPLEMENT_CREATABLE(TdocStack, TdocList)
TL_IMPLEMENT_CREATABLE(TdocQueue, TdocStack)

void TdocStack::Push(TObject *item) { Add(item); }

TObject *TdocStack::Pop() {
  if (IsEmpty()) throw EOverflow("Stack is empty");
  TObject *item = GetItemAt(GetCount() - 1);
  AddRefItem(item);
  Delete(GetCount() - 1);
  return item;
}

TObject *TdocQueue::Pop() {
  if (IsEmpty()) throw EOverflow("Queue is empty");
  TObject *item = GetItemAt(0);
  AddRefItem(item);
  Delete(0);
  return item;
}
