#include <gtest/gtest.h>

#include <cmath>

#include "core/objects/docCompare.h"
#include "core/objects/docDateTime.h"
#include "platform/rtl/DateUtils.h"

TEST(CompareFunctions, NumbersAnswerLessEqualGreater) {
  EXPECT_EQ(TCompare::CompareInteger(-1, 1), 0);
  EXPECT_EQ(TCompare::CompareInteger(4, 4), 1);
  EXPECT_EQ(TCompare::CompareInteger(5, 4), 2);
  EXPECT_EQ(TCompare::CompareCardinal(4294967295u, 1), 2);
  EXPECT_EQ(TCompare::CompareCardinal(1, 4294967295u), 0);
  const double a = 0.3;
  const double b = std::nextafter(a, 1.0);
  EXPECT_EQ(TCompare::CompareFloat(a, b), 0);
  EXPECT_EQ(TCompare::CompareFloat(b, a), 2);
  EXPECT_EQ(TCompare::CompareFloat(a, a), 1);
}

TEST(CompareFunctions, StringsAnswerTheOtherWayRound) {
  EXPECT_EQ(TCompare::CompareString("abc", "abd"), 2);
  EXPECT_EQ(TCompare::CompareString("abd", "abc"), 0);
  EXPECT_EQ(TCompare::CompareString("B", "a"), 2);
  EXPECT_EQ(TCompare::CompareString("x", "x"), 1);
}

TEST(CompareFunctions, PeriodsThatTouchAreOrderedAndOverlapsEqual) {
  auto period = [](int d1, int d2) {
    return new TdocDateTimePeriod(new TdocDateTime(nullptr, EncodeDate(2024, 1, d1)), new TdocDateTime(nullptr, EncodeDate(2024, 1, d2)));
  };
  TdocDateTimePeriod *jan1to10 = period(1, 10), *jan10to20 = period(10, 20), *jan1to15 = period(1, 15),
                     *jan21to25 = period(21, 25);
  EXPECT_EQ(TCompare::ComparePeriods(jan1to10, jan10to20), 0);
  EXPECT_EQ(TCompare::ComparePeriods(jan10to20, jan1to10), 2);
  EXPECT_EQ(TCompare::ComparePeriods(jan1to15, jan10to20), 1);
  EXPECT_EQ(TCompare::ComparePeriods(jan1to10, jan21to25), 0);
  EXPECT_EQ(TCompare::ComparePeriods(jan21to25, jan1to10), 2);
  for (auto *p : {jan1to10, jan10to20, jan1to15, jan21to25}) TdocItem::FreeOrRelease(p);
}
