#pragma once
// Stack and queue over the ordered list; the tree walks and the serializers' counters use them.

#include "core/objects/docList.h"

class TdocStack : public TdocList {
  TL_CLASS(TdocStack, TdocList)
public:
  using TdocList::TdocList;
  virtual void Push(TObject *item);
  // Takes the last item; the caller owns the reference it answers and drops it with
  // TdocItem::FreeOrRelease. EOverflow "Stack is empty" on an empty stack.
  virtual TObject *Pop();
};

class TdocQueue : public TdocStack {
  TL_CLASS(TdocQueue, TdocStack)
public:
  using TdocStack::TdocStack;
  // Takes the first item; EOverflow "Queue is empty" on an empty queue.
  TObject *Pop() override;
  void Enqueue(TObject *item) { Push(item); }
};
