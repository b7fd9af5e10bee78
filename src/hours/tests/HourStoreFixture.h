#pragma once
// Day data in a known year: twelve monthly wage periods of 2024, so that day 1 is Monday 1
// January; a period can be marked calculated. Messages of the store are kept.

#include <string>
#include <vector>

#include "hours/DagData.h"
#include "hours/HourPeriods.h"

namespace tl::test {

// The slot of Monday 1 January 2024, the first day of the year.
constexpr int Monday = dagdata::SlotOfDay(1);

inline void UseYear2024(std::vector<int> calculatedPeriods = {}) {
  tl::hours::BuildMonthPeriods(2024, calculatedPeriods);
}

// Day data of an employee with a function, whose messages land in Messages.
struct TStoreUnderTest {
  explicit TStoreUnderTest(int employee = 1001) : Data(employee) {
    Data.EmployeeFunctions = {7};
    Data.OnMessage = [this](const std::string &m) { Messages.push_back(m); };
  }
  dagdata Data;
  std::vector<std::string> Messages;
  // The slot as (start, length, code, building) of every block.
  struct Block {
    int Start, Minutes, Code, Building;
    bool operator==(const Block &o) const {
      return Start == o.Start && Minutes == o.Minutes && Code == o.Code && Building == o.Building;
    }
  };
  std::vector<Block> Blocks(int slot) const {
    std::vector<Block> out;
    int at = 0;
    for (const TDagItem &s : Data.Days[slot]) {
      if (!s.IsFree()) out.push_back({at, s.Minutes, s.Code, s.Building});
      at += s.Minutes;
    }
    return out;
  }
};

inline std::ostream &operator<<(std::ostream &os, const TStoreUnderTest::Block &b) {
  return os << "{" << b.Start << "+" << b.Minutes << " code " << b.Code << " gebouw " << b.Building << "}";
}

} // namespace tl::test
