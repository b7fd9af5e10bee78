#include "core/objects/docSets.h"

#include "platform/rtl/ScopeGuard.h"

TL_IMPLEMENT_CREATABLE(TdocSet, TdocBag)
TL_IMPLEMENT_CREATABLE(TdocOrderedSet, TdocOrderedBag)
TL_IMPLEMENT_CREATABLE(TdocNameOrderedSet, TdocOrderedSet)

bool TdocSet::Add(TObject *item) {
  if (Contains(item)) return false;
  return TdocBag::Add(item);
}

bool TdocOrderedSet::Add(TObject *item) {
  TSearchResult r = BinarySearch(item);
  if (r.Found) return false;
  InsertAt(r.Index, item);
  return true;
}

std::string TdocOrderedSet::NamesText() const {
  std::string s;
  for (int i = 0; i < FCount; ++i) {
    if (i > 0) s += ", ";
    s += NameOrderedItemIntf(FItems[i])->GetName();
  }
  return s;
}

TObject *TdocNameOrderedSet::FindByName(const std::string &name) {
  auto *probe = new TdocStringItem(name);
  auto drop = tl::ScopeExit([&] { TdocItem::FreeOrRelease(probe); });
  return BinarySearch(probe).Item;
}

TSetLog::TSetLog() {
  // The performance counter here counts nanoseconds.
  FFrequency = 1000000000;
}

void TSetLog::Show() {
  if (ShowHandler) ShowHandler(FLines);
  FLines.clear();
}

TSetLog &SetLog() {
  static TSetLog log;
  return log;
}
