#include "hours/HourStoreFormat.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "hours/DagData.h"

namespace tl::hours {

namespace {

constexpr char Magic[4] = {'T', 'L', 'H', 'S'};
constexpr size_t HeaderSize = 14;
// A year of the busiest day data stays far below this; anything larger is not ours.
constexpr uint32_t MaxPayload = 8u << 20;

void PutVar(std::string &out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}
void PutInt(std::string &out, int64_t v) { PutVar(out, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }

void Put32(std::string &out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
uint32_t Get32(const std::string &b, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}

class Reader {
public:
  explicit Reader(const std::string &b) : FBytes(b) {}
  bool Var(uint64_t &v) {
    v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (FAt >= FBytes.size()) return false;
      const unsigned char c = static_cast<unsigned char>(FBytes[FAt++]);
      v |= static_cast<uint64_t>(c & 0x7F) << shift;
      if (!(c & 0x80)) return true;
    }
    return false;
  }
  bool Int(int &v) {
    uint64_t u;
    if (!Var(u)) return false;
    const int64_t s = static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
    if (s < INT32_MIN || s > INT32_MAX) return false;
    v = static_cast<int>(s);
    return true;
  }
  bool AtEnd() const { return FAt == FBytes.size(); }

private:
  const std::string &FBytes;
  size_t FAt = 0;
};

std::string Wrap(unsigned char kind, const std::string &payload) {
  uLongf size = compressBound(payload.size());
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef *>(packed.data()), &size, reinterpret_cast<const Bytef *>(payload.data()),
                payload.size(), 6) != Z_OK)
    throw std::runtime_error("De urenopslag kon niet gecomprimeerd worden");
  packed.resize(size);
  std::string out(Magic, 4);
  out.push_back(static_cast<char>(StoreFormatVersion));
  out.push_back(static_cast<char>(kind));
  Put32(out, static_cast<uint32_t>(payload.size()));
  Put32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(payload.data()), payload.size())));
  out += packed;
  return out;
}

bool Unwrap(const std::string &bytes, unsigned char kind, std::string &payload, std::string &why) {
  if (bytes.size() < HeaderSize) return why = "korter dan de kop", false;
  if (std::memcmp(bytes.data(), Magic, 4) != 0) return why = "onbekend formaat", false;
  const int version = static_cast<unsigned char>(bytes[4]);
  if (version < 1 || version > StoreFormatVersion) return why = "onbekende versie " + std::to_string(version), false;
  if (static_cast<unsigned char>(bytes[5]) != kind) return why = "verkeerde soort", false;
  const uint32_t size = Get32(bytes, 6), crc = Get32(bytes, 10);
  if (size > MaxPayload) return why = "te groot", false;
  payload.assign(size, '\0');
  uLongf got = size;
  const int rc = uncompress(reinterpret_cast<Bytef *>(payload.data()), &got,
                            reinterpret_cast<const Bytef *>(bytes.data() + HeaderSize), bytes.size() - HeaderSize);
  if (rc != Z_OK || got != size) return why = "beschadigde compressie", false;
  if (crc32(0, reinterpret_cast<const Bytef *>(payload.data()), size) != crc) return why = "controlegetal klopt niet", false;
  return true;
}

bool Fail(std::string &why, const char *text) {
  why = text;
  return false;
}

} // namespace

std::string EncodeDagdata(const dagdata &d) { return EncodeDays(d.Employee, d.WindowStart, d.CycleLength, d.Days); }

std::string EncodeDays(int Employee, int WindowStart, int CycleLength, const std::vector<TDag> &Days) {
  std::string p;
  p.reserve(Days.size() * 4);
  PutInt(p, Employee);
  PutInt(p, WindowStart);
  PutInt(p, CycleLength);
  PutVar(p, Days.size());
  for (const TDag &day : Days) {
    PutVar(p, day.size());
    for (const TDagItem &s : day) {
      PutVar(p, static_cast<uint64_t>(s.Minutes));
      PutInt(p, s.Code);
      if (s.Code == 0) continue;
      PutInt(p, s.Building);
      PutInt(p, s.WorkType);
      PutInt(p, s.WorkOrder);
      PutInt(p, s.Function);
      PutInt(p, s.Percentage);
      PutInt(p, s.Contract);
    }
  }
  return Wrap(KindDayData, p);
}

bool DecodeDagdata(const std::string &bytes, dagdata &d, std::string &why) {
  std::string payload;
  if (!Unwrap(bytes, KindDayData, payload, why)) return false;
  Reader r(payload);
  int employee, window, cycle;
  uint64_t slots;
  if (!r.Int(employee) || !r.Int(window) || !r.Int(cycle) || !r.Var(slots)) return Fail(why, "kop afgebroken");
  if (slots != static_cast<uint64_t>(dagdata::SlotCount)) return Fail(why, "onjuist aantal dagen");
  if (window < 0 || window > dagdata::MinutesPerDay || cycle < 0 || cycle > dagdata::SlotCount)
    return Fail(why, "onjuiste kopgegevens");
  std::vector<TDag> days(dagdata::SlotCount);
  for (TDag &day : days) {
    uint64_t n;
    if (!r.Var(n) || n < 1 || n > static_cast<uint64_t>(dagdata::MinutesPerDay)) return Fail(why, "onjuiste dag");
    int sum = 0;
    day.reserve(n);
    for (uint64_t i = 0; i < n; ++i) {
      TDagItem s;
      uint64_t minutes;
      if (!r.Var(minutes) || minutes < 1 || minutes > static_cast<uint64_t>(dagdata::MinutesPerDay))
        return Fail(why, "onjuiste lengte");
      s.Minutes = static_cast<int>(minutes);
      if (!r.Int(s.Code)) return Fail(why, "afgebroken blok");
      if (s.Code != 0 && !(r.Int(s.Building) && r.Int(s.WorkType) && r.Int(s.WorkOrder) && r.Int(s.Function) &&
                           r.Int(s.Percentage) && r.Int(s.Contract)))
        return Fail(why, "afgebroken blok");
      sum += s.Minutes;
      if (sum > dagdata::MinutesPerDay) return Fail(why, "dag langer dan 24 uur");
      day.push_back(s);
    }
    if (sum != dagdata::MinutesPerDay) return Fail(why, "dag korter dan 24 uur");
  }
  if (!r.AtEnd()) return Fail(why, "gegevens na het einde");
  d.Employee = employee;
  d.WindowStart = window;
  d.CycleLength = cycle;
  d.Days.swap(days);
  return true;
}

std::string EncodeBuilding(const TBuildingRecord &b) {
  std::string p;
  PutInt(p, b.Building);
  PutInt(p, b.EarliestStart);
  PutVar(p, b.Employees.size());
  for (int e : b.Employees) PutInt(p, e);
  return Wrap(KindBuildingData, p);
}

bool DecodeBuilding(const std::string &bytes, TBuildingRecord &b, std::string &why) {
  std::string payload;
  if (!Unwrap(bytes, KindBuildingData, payload, why)) return false;
  Reader r(payload);
  TBuildingRecord out;
  uint64_t n;
  if (!r.Int(out.Building) || !r.Int(out.EarliestStart) || !r.Var(n) || n > payload.size())
    return Fail(why, "kop afgebroken");
  for (uint64_t i = 0; i < n; ++i) {
    int e;
    if (!r.Int(e)) return Fail(why, "afgebroken lijst");
    out.Employees.push_back(e);
  }
  if (!r.AtEnd()) return Fail(why, "gegevens na het einde");
  b = out;
  return true;
}

} // namespace tl::hours
