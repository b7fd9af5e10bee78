#pragma once
// The schedule of update steps: one block per program year, each an ordered list of entries. An
// entry either opens a week (the triple moves to year.week.0 without work) or adds a build of the
// week, running an exported step or no step at all ("EmptyUpdate").

#include <string>
#include <vector>

namespace tl::dbupdate {

struct TScheduleEntry {
  bool WeekOpening = false;
  int Year = 0;
  int Week = 0;
  int Build = 0;           // 0 for a week opening
  std::string StepName;    // the exported step, or "EmptyUpdate"
};

inline const std::string EmptyUpdate = "EmptyUpdate";

// The block of a program year, in the order the version manager offers it; empty for a year
// without a block (only 2009 to 2024 have one).
const std::vector<TScheduleEntry> &ScheduleBlock(int programYear);

// A block written week by week: "1: E1-2, 3; 2: -; 3: 1-4, 5=Update20220101". Week lists are
// separated by ";"; after the week number the builds in entry order: N or N-M run the steps
// spelled by their own triples, a leading E makes them empty builds, N=Name runs Name, "-" is a
// week without builds and "O" a further opening entry of the week. Every week after the first
// begins with its opening entry. Raises on a malformed text.
std::vector<TScheduleEntry> ParseScheduleBlock(int year, const std::string &text);

// "Update" + four digits of the year, two of the week and two of the build.
std::string StepNameOf(int year, int week, int build);

} // namespace tl::dbupdate
