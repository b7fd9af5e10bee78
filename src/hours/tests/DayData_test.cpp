// The operations of one employee's day data: entering hours (overlaps, midnight, calculated
// periods, work types of a contract, functions, surcharge blocks), clearing and repairing days,
// counting per kind and per key layout.

#include <gtest/gtest.h>

#include "HourStoreFixture.h"
#include "hours/HourStoreFormat.h"

using namespace tl::test;
using Block = TStoreUnderTest::Block;

namespace {


TEST(HourStoreDays, DaysSlotsAndMinutesOfTheYear) {
  UseYear2024();
  EXPECT_EQ(DayNumberOfDate(EncodeDate(2024, 1, 1)), 1);
  EXPECT_EQ(DayNumberToDate(366), EncodeDate(2024, 12, 31));
  EXPECT_EQ(dagdata::SlotOfDay(1), 2);
  dagdata d(1);
  ASSERT_EQ(static_cast<int>(d.Days.size()), 403);
  EXPECT_TRUE(d.IsConsistent());
  EXPECT_EQ(d.WindowStart, 360);
  int first, end, count;
  const struct {
    int unit, period, first, end;
  } ranges[] = {{1, 1, 1, 367},    {2, 2, 183, 367}, {3, 1, 1, 92},  {4, 2, 32, 61}, // February of a leap year
                {5, 12, 336, 367}, {6, 2, 15, 29},   {7, 1, 1, 8},   {8, 45, 45, 46}};
  for (const auto &r : ranges) {
    tl::hours::PeriodDayRange(r.unit, r.period, first, end, count);
    EXPECT_EQ(first, r.first) << r.unit;
    EXPECT_EQ(end, r.end) << r.unit;
    EXPECT_EQ(count, r.end - r.first) << r.unit;
  }
  tl::hours::PeriodDayRange(8, 45, first, end, count);
  EXPECT_EQ(first, 45);
  EXPECT_EQ(count, 1);
}

TEST(HourStoreDays, CalendarUnitsFollowTheWageYear) {
  // The administration's version year may run ahead of its wage periods (a layout of 2023 in a
  // program year 2024): a month is a month of the wage year.
  ResetPeriodState(pkMonth);
  AdministrationYear = 2024;
  GlobalPeriodKind = pkMonth;
  YearEndPeriodNumber = 12;
  auto months = std::make_unique<TPeriodes>();
  for (int m = 1; m <= 12; ++m)
    months->Add(std::make_unique<TPeriode>(m, EncodeDate(2023, m, 1), EncodeDate(2023, m, DaysInAMonth(2023, m)), false));
  GlobalPeriods = std::move(months);
  EXPECT_EQ(DayNumberOfDate(EncodeDate(2023, 1, 1)), 1);
  int first, end, count;
  tl::hours::PeriodDayRange(4, 1, first, end, count);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(end, 32);
  tl::hours::PeriodDayRange(1, 1, first, end, count);
  EXPECT_EQ(end, 366);
  UseYear2024();
}

TEST(HourStoreDays, HourCodesMapToTheirKinds) {
  const struct {
    int code, kind;
  } cases[] = {{100, 1}, {101, 10}, {102, 11}, {250, 2}, {301, 3}, {400, 4}, {401, 13}, {402, 14}, {403, 4},
               {505, 5}, {600, 6},  {725, 7},  {800, 8}, {999, 9}, {1000, 12}, {55555, 0}, {0, 0}};
  for (const auto &c : cases) EXPECT_EQ(HourCodeKind(c.code), c.kind) << c.code;
  EXPECT_EQ(EffectiveCode(1100), 100);
  EXPECT_EQ(CodeOfHourKind(2, 25), 225);
}

struct AddCase {
  const char *name;
  std::vector<Block> before; // blocks already on the Monday
  int from, to, building;
  bool stored;
  const char *message; // part of the message shown, "" for none
  std::vector<Block> after;
};

TEST(HourStoreEntry, AddHoursFollowsTheRulesOfTheDay) {
  const AddCase cases[] = {
      {"a free stretch", {}, 480, 720, 101, true, "", {{480, 240, 100, 101}}},
      {"the last hour of the day", {}, 1380, 1440, 101, true, "", {{1380, 60, 100, 101}}},
      {"an end past midnight stops at midnight", {}, 1380, 1500, 101, true, "", {{1380, 60, 100, 101}}},
      {"an empty stretch", {}, 600, 600, 101, false, "", {}},
      {"over hours of another building", {{600, 120, 100, 202}}, 480, 660, 101, false,
       "zijn op gebouw 202, deze mogen niet overschreven worden", {{600, 120, 100, 202}}},
      {"touching hours of another building", {{600, 120, 100, 202}}, 480, 600, 101, true, "",
       {{480, 120, 100, 101}, {600, 120, 100, 202}}},
      {"over own hours of the same building", {{600, 120, 500, 101}}, 540, 660, 101, true, "",
       {{540, 120, 100, 101}, {660, 60, 500, 101}}},
      {"next to own hours joins them", {{480, 60, 100, 101}}, 540, 600, 101, true, "", {{480, 120, 100, 101}}},
  };
  UseYear2024();
  for (const AddCase &c : cases) {
    TStoreUnderTest s;
    for (const Block &b : c.before)
      ASSERT_TRUE(s.Data.AddHours(Monday, b.Start, b.Start + b.Minutes, b.Building, 1, b.Code, 0, 0, 7, 1)) << c.name;
    EXPECT_EQ(s.Data.AddHours(Monday, c.from, c.to, c.building, 1, 100, 0, 0, 7, 1), c.stored) << c.name;
    EXPECT_EQ(s.Blocks(Monday), c.after) << c.name;
    if (*c.message) {
      ASSERT_EQ(s.Messages.size(), 1u) << c.name;
      EXPECT_NE(s.Messages[0].find(c.message), std::string::npos) << c.name << ": " << s.Messages[0];
    } else
      EXPECT_TRUE(s.Messages.empty()) << c.name;
    EXPECT_TRUE(s.Data.IsConsistent()) << c.name;
  }
}

TEST(HourStoreEntry, ACalculatedPeriodRefusesEveryChange) {
  UseYear2024({1});
  TStoreUnderTest s;
  s.Data.Put(Monday, 480, 600, TDagItem{1, 101, 1, 100, 0, 7, 0, 0});
  EXPECT_FALSE(s.Data.AddHours(Monday, 600, 700, 101, 1, 100, 0, 0, 7, 1));
  EXPECT_FALSE(s.Data.ClearBlock(Monday, 500, 101, true));
  EXPECT_FALSE(s.Data.ChangeBlockAt(Monday, 500, 1, 0, 0, 6, 0, false, 1, 0));
  ASSERT_EQ(s.Messages.size(), 3u);
  for (const std::string &m : s.Messages) EXPECT_EQ(m, "Periode is berekend. Er kunnen geen mutaties meer worden uitgevoerd ");
  EXPECT_EQ(s.Blocks(Monday), (std::vector<Block>{{480, 120, 100, 101}}));
  // A day of the second period is still open.
  EXPECT_TRUE(s.Data.AddHours(dagdata::SlotOfDay(32), 600, 700, 101, 1, 100, 0, 0, 7, 1));
  EXPECT_EQ(GetPeriodNumber(5, EncodeDate(2024, 6, 1)), 2); // the screens open on the first open period
  UseYear2024();
}

TEST(HourStoreEntry, AWorkTypeOutsideTheContractIsRefused) {
  UseYear2024();
  TStoreUnderTest s;
  s.Data.ContractCheck = true;
  s.Data.ContractWorkTypes = {{5, 11}, {5, 12}};
  EXPECT_FALSE(s.Data.AddHours(Monday, 480, 540, 101, 13, 100, 5, 0, 7, 1));
  ASSERT_EQ(s.Messages.size(), 1u);
  EXPECT_EQ(s.Messages[0], "Er wordt een blok uren ingevoerd met een niet bij het contract horend werksoort (13). Neem "
                           "contact op met Quorvanel.");
  EXPECT_TRUE(s.Data.AddHours(Monday, 480, 540, 101, 12, 100, 5, 0, 7, 1));
  EXPECT_TRUE(s.Data.AddHours(Monday, 540, 600, 101, 13, 100, 6, 0, 7, 1)); // a contract without a list
}

TEST(HourStoreEntry, ABlockNeedsAFunctionOfTheEmployee) {
  UseYear2024();
  TStoreUnderTest s;
  s.Data.EmployeeFunctions.clear();
  EXPECT_FALSE(s.Data.AddBlock(Monday, 480, 600, 101, 1, 1, 0, 0, 0, 1, 0));
  ASSERT_EQ(s.Messages.size(), 1u);
  EXPECT_EQ(s.Messages[0], "Er is geen functie toegekend aan de werknemer\r\ner kan dus nog geen invoer plaats vinden");
  EXPECT_TRUE(s.Blocks(Monday).empty());
  s.Data.ProjectFunctions[101] = 9; // a standard function on the building is enough
  EXPECT_TRUE(s.Data.AddBlock(Monday, 480, 600, 101, 1, 1, 0, 0, 0, 1, 0));
  EXPECT_EQ(s.Data.Days[Monday][1].Function, 9);
}

TEST(HourStoreEntry, SurchargeHoursSplitAtTheSurchargeBlocks) {
  UseYear2024();
  TStoreUnderTest s;
  // Mondays: before 06:00 sub-code 1, after 20:00 sub-code 2.
  s.Data.SurchargeBlocks = {{1, 0, 360, 1}, {1, 1200, 1440, 2}, {2, 0, 480, 3}};
  EXPECT_TRUE(s.Data.AddBlock(Monday, 300, 1260, 101, 1, 3, 0, 0, 0, 1, 0));
  EXPECT_EQ(s.Blocks(Monday), (std::vector<Block>{{300, 60, 301, 101}, {360, 840, 300, 101}, {1200, 60, 302, 101}}));
  // Other kinds are not split; overtime carries its percentage id.
  EXPECT_TRUE(s.Data.AddBlock(Monday + 1, 300, 600, 101, 1, 2, 0, 0, 1, 1, 50));
  EXPECT_EQ(s.Blocks(Monday + 1), (std::vector<Block>{{300, 300, 250, 101}}));
  // Surcharge plus overtime keeps the mark 25.
  EXPECT_TRUE(s.Data.AddBlock(Monday + 2, 0, 60, 101, 1, 7, 0, 0, 0, 2, 0));
  EXPECT_EQ(s.Data.Days[Monday + 2][0].Percentage, 25);
  EXPECT_EQ(s.Data.Days[Monday + 2][0].Code, 700);
}

TEST(HourStoreEntry, ClearingDaysKeepsTheOtherDays) {
  UseYear2024();
  TStoreUnderTest s;
  for (int slot = 10; slot <= 20; ++slot) s.Data.AddHours(slot, 480, 540, 101, 1, 100, 0, 0, 7, 1);
  s.Data.ClearDays(12, 14);
  for (int slot = 10; slot <= 20; ++slot)
    EXPECT_EQ(s.Blocks(slot).empty(), slot >= 12 && slot <= 14) << slot;
  s.Data.ClearDays(19, 500); // a last slot beyond the year: every slot from the first on
  EXPECT_FALSE(s.Blocks(18).empty());
  EXPECT_TRUE(s.Blocks(19).empty());
  EXPECT_TRUE(s.Blocks(20).empty());
}

TEST(HourStoreEntry, BlocksAreClearedChangedShrunkAndExtended) {
  UseYear2024();
  TStoreUnderTest s;
  s.Data.AddHours(Monday, 480, 600, 101, 1, 100, 0, 0, 7, 1);
  s.Data.AddHours(Monday, 600, 660, 202, 1, 100, 0, 0, 7, 1);
  EXPECT_FALSE(s.Data.ClearBlock(Monday, 620, 101, true)); // not this project's block
  EXPECT_TRUE(s.Data.ChangeBlockAt(Monday, 500, 4, 0, 0, 6, 0, false, 1, 0));
  EXPECT_EQ(s.Data.Days[Monday][1].Code, 600);
  SelDagItem item;
  item.Slot = Monday;
  item.Start = 600;
  EXPECT_TRUE(s.Data.ShrinkBlock(item, 15));
  EXPECT_TRUE(s.Data.ExtendBlock(item, 900)); // only the free time up to midnight
  EXPECT_EQ(s.Blocks(Monday), (std::vector<Block>{{480, 120, 600, 101}, {600, 840, 100, 202}}));
  item.Start = 480;
  EXPECT_FALSE(s.Data.ExtendBlock(item, 10)); // another block follows
  EXPECT_TRUE(s.Data.ClearBlock(Monday, 700, 0, false));
  EXPECT_EQ(s.Blocks(Monday), (std::vector<Block>{{480, 120, 600, 101}}));
}

TEST(HourStoreEntry, RepairRebuildsDaysThatRunPastMidnight) {
  TStoreUnderTest s;
  s.Data.Days[5] = {TDagItem{600, 0}, TDagItem{600, 101, 1, 100}, TDagItem{600, 0}};
  s.Data.Days[6] = {TDagItem{0, 101, 1, 100}, TDagItem{1440, 0}};
  EXPECT_TRUE(s.Data.RepairDays());
  EXPECT_TRUE(s.Data.IsConsistent());
  EXPECT_EQ(s.Blocks(5), (std::vector<Block>{{600, 600, 100, 101}}));
  EXPECT_FALSE(s.Data.RepairDays());
}

TEST(HourStoreCounting, MinutesPerKindAndPerLine) {
  UseYear2024();
  TStoreUnderTest s;
  s.Data.AddHours(Monday, 480, 720, 101, 1, 100, 0, 0, 7, 1);      // 4 h worked
  s.Data.AddHours(Monday, 720, 780, 202, 1, 600, 0, 0, 7, 1);      // 1 h holiday
  s.Data.AddHours(Monday + 1, 480, 510, 101, 1, 1100, 0, 0, 7, 1); // 30 min worked, coded + 1000
  s.Data.AddHours(Monday + 1, 600, 610, 101, 1, 55555, 0, 0, 7, 1);
  EXPECT_EQ(s.Data.MinutesOfKind(1, Monday, Monday + 1, {}), 270);
  EXPECT_EQ(s.Data.MinutesOfKind(1, Monday, Monday + 1, {202}), 0);
  EXPECT_EQ(s.Data.DayTotal(Monday, Monday + 1, {}), 330);
  bool onlyHoliday[11] = {false, true};
  EXPECT_EQ(s.Data.DayTotalFiltered(Monday, Monday, onlyHoliday, {}), 60);
  EXPECT_EQ(s.Data.MinutesOfKindOnBuilding(1, 1, 3, 101), 270);
  EXPECT_EQ(s.Data.MinutesOfKindRange(1, 2, 1, 5), 270);
  EXPECT_EQ(s.Data.MinutesOfKindRange(3, 2, 1, 14), 0);
  EXPECT_EQ(s.Data.EarliestStart(Monday, Monday + 1), 480);
  EXPECT_EQ(s.Data.ProjectsWithItems(4, 6, 1, 3, 0, false, true), (std::vector<int>{202}));
  TPeriodTotals t;
  s.Data.CountPeriodHours(2, 366, 1, 366, t);
  EXPECT_TRUE(t.HoursBeforeFirstDay);
  EXPECT_DOUBLE_EQ(t.Hours[1], 0.5);
}

TEST(HourStoreCounting, KeysFollowTheKeyLayout) {
  UseYear2024();
  TStoreUnderTest s(42);
  s.Data.AddHours(Monday, 480, 720, 101, 3, 100, 0, 0, 7, 1);
  s.Data.AddHours(Monday + 1, 480, 600, 101, 3, 100, 0, 0, 7, 1);
  s.Data.AddHours(Monday + 1, 600, 630, 101, 3, 302, 0, 0, 7, 2);
  const struct {
    std::vector<std::pair<int, int>> layout; // (dimension, width)
    bool percentages;
    std::map<std::string, int> keys;
  } cases[] = {
      {{{0, 5}, {1, 4}, {3, 3}}, false, {{"000420101100000", 360}, {"000420101302025", 30}}},
      {{{11, 3}, {3, 3}}, false, {{"001100000", 240}, {"002100000", 120}, {"002302025", 30}}},
      {{{3, 0}, {5, 2}}, true, {{"1010000007", 360}, {"3010000007", 30}}},
      {{{9, 0}, {6, 0}}, false, {{"28800432000240", 240}, {"28800360000120", 120}, {"36000378000030", 30}}},
  };
  for (const auto &c : cases) {
    Time_Col layout;
    for (size_t i = 0; i < c.layout.size(); ++i) {
      layout.Dimension[i] = c.layout[i].first;
      layout.Width[i] = c.layout[i].second;
    }
    std::map<std::string, int> keys;
    s.Data.CountHours(1, 1, 2, keys, layout, {}, nullptr, nullptr,
                      c.percentages ? dagdata::TPercentageSource([](int sub) { return sub * 50; }) : nullptr);
    EXPECT_EQ(keys, c.keys);
  }
}

TEST(HourStoreFormat, DayDataSurvivesItsStoredForm) {
  UseYear2024();
  TStoreUnderTest s(77);
  s.Data.AddHours(Monday, 480, 720, 101, 3, 100, 5, 9, 7, 2);
  s.Data.AddHours(400, 0, 1440, 202, 3, 600, 0, 0, 7, 1);
  s.Data.WindowStart = 420;
  const std::string bytes = tl::hours::EncodeDagdata(s.Data);
  EXPECT_LT(bytes.size(), 200u); // a year with two blocks packs small
  dagdata back(0);
  std::string why;
  ASSERT_TRUE(tl::hours::DecodeDagdata(bytes, back, why)) << why;
  EXPECT_EQ(back.Employee, 77);
  EXPECT_EQ(back.WindowStart, 420);
  EXPECT_EQ(back.Days, s.Data.Days);
}

TEST(HourStoreFormat, DamagedOrTruncatedBytesAreRefusedWithoutReadingPastThem) {
  UseYear2024();
  TStoreUnderTest s(77);
  for (int slot = 2; slot < 300; slot += 3) s.Data.AddHours(slot, 480, 600 + slot, 101, 3, 100, 0, 0, 7, 1);
  const std::string good = tl::hours::EncodeDagdata(s.Data);
  std::vector<std::string> damaged = {"", "TLHS", std::string(40, '\0'), good.substr(0, good.size() / 2),
                                      good.substr(0, 14), good + "x"};
  std::string newer = good;
  newer[4] = 9; // a layout of a later program
  damaged.push_back(newer);
  for (size_t i = 14; i < good.size(); i += 7) {
    std::string flipped = good;
    flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    damaged.push_back(flipped);
  }
  for (size_t i = 0; i < good.size(); i += 11) damaged.push_back(good.substr(0, i));
  for (const std::string &bytes : damaged) {
    dagdata d(5);
    std::string why;
    if (tl::hours::DecodeDagdata(bytes, d, why)) {
      // Only a flip in bits the compression does not use (the padding of its last byte) reads
      // back, and then as exactly what was written.
      EXPECT_EQ(d.Days, s.Data.Days) << bytes.size();
      continue;
    }
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(d.IsConsistent());
    EXPECT_EQ(d.Employee, 5);
  }
}

} // namespace
