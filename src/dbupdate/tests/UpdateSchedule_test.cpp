#include <gtest/gtest.h>

#include "db/SchemaRegistry.h"
#include "dbupdate/UpdateSchedule.h"

using tl::dbupdate::ParseScheduleBlock;
using tl::dbupdate::ScheduleBlock;
using tl::dbupdate::TScheduleEntry;

namespace {
struct Counts {
  int Entries = 0, Openings = 0, Builds = 0, Named = 0, Empty = 0;
};
Counts CountOf(const std::vector<TScheduleEntry> &block) {
  Counts c;
  for (const TScheduleEntry &e : block) {
    ++c.Entries;
    if (e.WeekOpening)
      ++c.Openings;
    else if (e.StepName == tl::dbupdate::EmptyUpdate)
      ++c.Builds, ++c.Empty;
    else
      ++c.Builds, ++c.Named;
  }
  return c;
}
} // namespace

// The released schedule: every block has the size it was released with and ends at the year's
// last triple, which is also where a new administration of that program year starts.
TEST(UpdateSchedule, BlocksHaveTheirReleasedSizeAndEndAtTheLastTriple) {
  struct Case {
    int Year, Entries, Openings, Builds, Named, Empty;
  } cases[] = {
      {2009, 439, 49, 390, 350, 40}, {2010, 327, 47, 280, 267, 13}, {2011, 90, 51, 39, 28, 11},
      {2012, 85, 51, 34, 18, 16},    {2013, 93, 51, 42, 23, 19},    {2014, 105, 52, 53, 34, 19},
      {2015, 129, 52, 77, 69, 8},    {2016, 99, 51, 48, 44, 4},     {2017, 117, 49, 68, 33, 35},
      {2018, 92, 52, 40, 31, 9},     {2019, 125, 51, 74, 64, 10},   {2020, 147, 51, 96, 92, 4},
      {2021, 158, 51, 107, 99, 8},   {2022, 137, 51, 86, 80, 6},    {2023, 128, 51, 77, 63, 14},
      {2024, 50, 25, 25, 24, 1},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.Year);
    const auto &block = ScheduleBlock(k.Year);
    Counts c = CountOf(block);
    EXPECT_EQ(c.Entries, k.Entries);
    EXPECT_EQ(c.Openings, k.Openings);
    EXPECT_EQ(c.Builds, k.Builds);
    EXPECT_EQ(c.Named, k.Named);
    EXPECT_EQ(c.Empty, k.Empty);
    if (k.Year >= 2011) {
      ASSERT_FALSE(block.empty());
      const TScheduleEntry &last = block.back();
      EXPECT_EQ((tl::db::TDatabaseVersion{last.Year, last.Week, last.Build}), tl::db::LastProgrammedVersion(k.Year));
    }
  }
  EXPECT_TRUE(ScheduleBlock(2008).empty());
  EXPECT_EQ(tl::db::LastProgrammedVersion(2008).Text(), "0.0.0");
  EXPECT_EQ(tl::db::CurrentDatabaseVersion(), tl::db::LastProgrammedVersion(tl::db::ProgramYear));
}

TEST(UpdateSchedule, NotationGivesEntriesInOrder) {
  auto block = ParseScheduleBlock(2030, "1: E1, 2; 2: -; 3: 1=Update20291201, 2-3, O, 1");
  std::vector<std::string> seen;
  for (const TScheduleEntry &e : block)
    seen.push_back(e.WeekOpening ? "open " + std::to_string(e.Week)
                                 : std::to_string(e.Week) + "." + std::to_string(e.Build) + " " + e.StepName);
  EXPECT_EQ(seen, (std::vector<std::string>{"1.1 EmptyUpdate", "1.2 Update20300102", "open 2", "open 3",
                                            "3.1 Update20291201", "3.2 Update20300302", "3.3 Update20300303",
                                            "open 3", "3.1 Update20300301"}));
  EXPECT_THROW(ParseScheduleBlock(2030, "1 E1"), std::invalid_argument);
  EXPECT_THROW(ParseScheduleBlock(2030, "1: 5-2"), std::invalid_argument);
}

TEST(UpdateSchedule, TheProgramYearRunsTheStepsOfItsOwnBlock) {
  const auto &block = ScheduleBlock(2023);
  std::vector<std::string> named;
  for (const TScheduleEntry &e : block)
    if (!e.WeekOpening && e.StepName != tl::dbupdate::EmptyUpdate)
      named.push_back(e.StepName);
  ASSERT_GE(named.size(), 3u);
  EXPECT_EQ(named.front(), "Update20230102");
  EXPECT_EQ(named[10], "Update20230112");
  EXPECT_EQ(named[11], "Update20230301");
  EXPECT_EQ(named.back(), "Update20235202");
}
