#include "core/objects/docCompare.h"

#include "core/objects/docCustomDateTime.h"

uint8_t TCompare::CompareInteger(int32_t a, int32_t b) { return a < b ? 0 : (a == b ? 1 : 2); }

uint8_t TCompare::CompareFloat(long double a, long double b) { return a < b ? 0 : (a == b ? 1 : 2); }

uint8_t TCompare::CompareCardinal(uint32_t a, uint32_t b) {
  return CompareFloat(static_cast<long double>(a), static_cast<long double>(b));
}

uint8_t TCompare::CompareString(std::string_view s1, std::string_view s2) {
  const int c = s1.compare(s2);
  return CompareInteger(0, c < 0 ? -1 : (c > 0 ? 1 : 0));
}

uint8_t TCompare::ComparePeriods(const TdocCustomPeriod *p1, const TdocCustomPeriod *p2) {
  const TdocPeriodRelation rel = p1->GetRelation(const_cast<TdocCustomPeriod *>(p2));
  const TdocCustomDateTime *lo1 = p1->GetLowerBound(), *hi1 = p1->GetUpperBound();
  const TdocCustomDateTime *lo2 = p2->GetLowerBound(), *hi2 = p2->GetUpperBound();
  auto same = [](const TdocCustomDateTime *a, const TdocCustomDateTime *b) {
    return a && b && a->DateTimeRepr() == b->DateTimeRepr();
  };
  if (rel == prBefore || (rel == prOverlapsStart && same(hi1, lo2))) return 0;
  if (rel == prAfter || (rel == prOverlapsEnd && same(lo1, hi2))) return 2;
  return 1;
}
