#include "core/objects/docIterator.h"

TL_IMPLEMENT_CLASS(TdocIterator, TObject)
TL_IMPLEMENT_CLASS(TdocReverseIterator, TdocIterator)

TObject *TdocIterator::Next() {
  if (!HasNext()) return nullptr;
  return FItems[FIndex++];
}

TObject *TdocReverseIterator::Next() {
  if (!HasNext()) return nullptr;
  return FItems[FItems.size() - 1 - FIndex++];
}
