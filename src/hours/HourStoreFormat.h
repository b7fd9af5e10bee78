#pragma once
// The stored form of the hour store's objects (the DATA blob of TYDDATA, ROOSTERTYD, GEBOUWDATA
// and ROOSTERGEBOUW). The layout is described in src/hours/README.md. Reading never trusts the
// bytes: a damaged, truncated or foreign blob is refused with the reason, never read past.

#include <string>
#include <vector>

#include "hours/DagData.h"

namespace tl::hours {

constexpr int StoreFormatVersion = 1;
constexpr unsigned char KindDayData = 1, KindBuildingData = 2;

std::string EncodeDagdata(const dagdata &d);
// The same from its parts (the writer encodes a merged picture without copying the object).
std::string EncodeDays(int Employee, int WindowStart, int CycleLength, const std::vector<TDag> &Days);
// False with the reason when the bytes are not day data of a layout this program reads; d is
// then left as it was.
bool DecodeDagdata(const std::string &bytes, dagdata &d, std::string &why);

struct TBuildingRecord {
  int Building = 0;
  std::vector<int> Employees;
  int EarliestStart = 1440;
};
std::string EncodeBuilding(const TBuildingRecord &b);
bool DecodeBuilding(const std::string &bytes, TBuildingRecord &b, std::string &why);

} // namespace tl::hours
