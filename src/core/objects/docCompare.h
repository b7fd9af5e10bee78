#pragma once
// Three-way comparisons for the CompareTo of ordered items: 0 less, 1 equal, 2 greater.
// CompareString answers the other way round (1 equal, 0 when S1 sorts after S2): the order
// of the payroll model's sets of texts depends on that sense, so it stays.

#include <cstdint>
#include <string_view>

class TdocCustomPeriod;

class TCompare {
public:
  TCompare() = delete;
  static uint8_t CompareInteger(int32_t a, int32_t b);
  static uint8_t CompareFloat(long double a, long double b); // exact, no tolerance
  static uint8_t CompareCardinal(uint32_t a, uint32_t b);
  static uint8_t CompareString(std::string_view s1, std::string_view s2); // byte order, case-sensitive
  // Overlapping periods count as equal; periods that only touch are before or after.
  static uint8_t ComparePeriods(const TdocCustomPeriod *p1, const TdocCustomPeriod *p2);
};
