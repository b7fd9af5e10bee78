#include "app/dbtools/DbfTable.h"

#include <iconv.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/FileUtils.h"
#include "ui/un_Translate.h"

namespace tl::dbtools {

namespace {

// The sizes of the format: a 32-byte header, 32 bytes per field descriptor, the descriptors'
// end mark 0x0D, one deletion mark per record.
constexpr size_t kHeaderSize = 32;
constexpr size_t kDescriptorSize = 32;
constexpr size_t kMemoBlock = 512;

[[noreturn]] void Damaged(const std::string &name, const std::string &why) {
  throw EDbfError(Format(TranslateText("Het dBase-bestand %s is beschadigd: %s"), {name, why}));
}

unsigned U16(const std::string &b, size_t at) {
  return static_cast<uint8_t>(b[at]) | (static_cast<unsigned>(static_cast<uint8_t>(b[at + 1])) << 8);
}

uint32_t U32(const std::string &b, size_t at) { return U16(b, at) | (static_cast<uint32_t>(U16(b, at + 2)) << 16); }

std::string ReadFile(const std::string &fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in)
    throw EDbfError(Format(TranslateText("Het bestand %s kan niet worden gelezen."), {fileName}));
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// Text of the file's code page as UTF-8.
std::string ToUtf8(const std::string &text, int codePage) {
  if (codePage == 1252)
    return Cp1252ToUtf8(text);
  const std::string from = "CP" + std::to_string(codePage);
  iconv_t cd = iconv_open("UTF-8", from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1))
    return Cp1252ToUtf8(text);
  std::string out(text.size() * 4 + 4, '\0');
  char *in = const_cast<char *>(text.data());
  size_t inLeft = text.size();
  char *o = out.data();
  size_t outLeft = out.size();
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) {
      if (errno != EILSEQ && errno != EINVAL)
        break;
      // A byte the code page does not define becomes a question mark.
      *o++ = '?';
      --outLeft;
      ++in;
      --inLeft;
    }
  }
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
    s.pop_back();
  return s;
}

std::string TrimBoth(const std::string &s) {
  size_t a = 0;
  while (a < s.size() && (s[a] == ' ' || s[a] == '\0'))
    ++a;
  return TrimRight(s.substr(a));
}

bool ValidName(const std::string &name) {
  if (name.empty() || !((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
    return false;
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == '_'))
      return false;
  return true;
}

} // namespace

int DbfCodePage(uint8_t mark) {
  switch (mark) {
  case 0x01:
    return 437;
  case 0x02:
  case 0x37:
    return 850;
  case 0x03:
  case 0x57:
  case 0x58:
  case 0x59:
    return 1252;
  case 0x64:
    return 852;
  case 0x65:
    return 866;
  case 0x66:
    return 865;
  case 0x67:
    return 861;
  case 0x6A:
    return 737;
  case 0x6B:
    return 857;
  case 0xC8:
    return 1250;
  case 0xC9:
    return 1251;
  case 0xCA:
    return 1254;
  case 0xCB:
    return 1253;
  default:
    return 0;
  }
}

TDbfTable TDbfTable::Load(const std::string &fileName) {
  const std::string dbf = ReadFile(fileName);
  std::string memo;
  bool hasMemo = false;
  for (const char *ext : {".dbt", ".DBT"}) {
    const std::string memoName = ChangeFileExt(fileName, ext);
    if (FileExists(memoName)) {
      memo = ReadFile(memoName);
      hasMemo = true;
      break;
    }
  }
  return Parse(ExtractFileName(fileName), dbf, memo, hasMemo);
}

TDbfTable TDbfTable::Parse(const std::string &name, const std::string &dbf, const std::string &dbt, bool hasMemoFile) {
  // dBase III (3), dBase IV (4) and dBase V (5), with or without memo (high bits).
  if (dbf.size() < kHeaderSize + 1 || ((dbf[0] & 0x07) != 3 && (dbf[0] & 0x07) != 4 && (dbf[0] & 0x07) != 5) ||
      (static_cast<uint8_t>(dbf[0]) & 0x70) != 0)
    throw EDbfError(Format(TranslateText("Het bestand %s is geen dBase-bestand."), {name}));
  // dBase IV keeps its memos in blocks with a length (bit 3 of the version byte marks its memo).
  const bool dBase4 = (dbf[0] & 0x08) != 0 || (dbf[0] & 0x07) != 3;
  const uint32_t records = U32(dbf, 4);
  const size_t headerLength = U16(dbf, 8);
  const size_t recordLength = U16(dbf, 10);
  if (headerLength < kHeaderSize + kDescriptorSize + 1 || headerLength > dbf.size())
    Damaged(name, TranslateText("de kop is onvolledig"));

  TDbfTable t;
  const int codePage = DbfCodePage(static_cast<uint8_t>(dbf[29]));
  t.FCodePage = codePage ? codePage : 1252;

  size_t at = kHeaderSize;
  size_t width = 1;
  for (;; at += kDescriptorSize) {
    if (at >= headerLength)
      Damaged(name, TranslateText("de velden zijn onvolledig beschreven"));
    if (dbf[at] == '\x0D')
      break;
    if (at + kDescriptorSize > headerLength)
      Damaged(name, TranslateText("de velden zijn onvolledig beschreven"));
    TDbfField f;
    const std::string raw = dbf.substr(at, 11);
    f.Name = UpperCase(raw.substr(0, raw.find('\0')));
    f.Type = static_cast<char>(std::toupper(static_cast<unsigned char>(dbf[at + 11])));
    f.Length = static_cast<uint8_t>(dbf[at + 16]);
    f.Decimals = static_cast<uint8_t>(dbf[at + 17]);
    if (!ValidName(f.Name))
      Damaged(name, Format(TranslateText("de veldnaam %s is niet geldig"), {f.Name}));
    if (std::string("CNFDLM").find(f.Type) == std::string::npos)
      Damaged(name, Format(TranslateText("veld %s heeft een onbekend type %s"), {f.Name, std::string(1, f.Type)}));
    if (f.Length == 0 || (f.Type == 'D' && f.Length != 8) || (f.Type == 'L' && f.Length != 1) ||
        (f.Type == 'M' && f.Length != 10) || ((f.Type == 'N' || f.Type == 'F') && f.Length > 20))
      Damaged(name, Format(TranslateText("veld %s heeft een ongeldige lengte"), {f.Name}));
    if (f.Type == 'C' && f.Decimals > 0) // the high byte of a long text field's length
      f.Length += f.Decimals * 256, f.Decimals = 0;
    width += f.Length;
    t.FFields.push_back(f);
  }
  if (t.FFields.empty())
    Damaged(name, TranslateText("de velden zijn onvolledig beschreven"));
  if (width != recordLength)
    Damaged(name, TranslateText("de recordlengte klopt niet met de velden"));
  if (headerLength + static_cast<uint64_t>(records) * recordLength > dbf.size())
    Damaged(name, TranslateText("er ontbreken records"));
  bool memoFields = false;
  for (const TDbfField &f : t.FFields)
    memoFields = memoFields || f.Type == 'M';
  if (memoFields && !hasMemoFile)
    Damaged(name, TranslateText("het memobestand ontbreekt"));
  size_t memoBlock = kMemoBlock;
  if (memoFields && dBase4 && dbt.size() >= 22 && U16(dbt, 20) >= 64)
    memoBlock = U16(dbt, 20);

  for (uint32_t r = 0; r < records; ++r) {
    const size_t start = headerLength + static_cast<size_t>(r) * recordLength;
    if (dbf[start] == '*') {
      ++t.FDeleted;
      continue;
    }
    if (dbf[start] != ' ')
      Damaged(name, Format(TranslateText("record %d heeft geen geldig begin"), {static_cast<int64_t>(r) + 1}));
    std::vector<Variant> row;
    size_t pos = start + 1;
    for (const TDbfField &f : t.FFields) {
      const std::string raw = dbf.substr(pos, f.Length);
      pos += f.Length;
      const std::string value = TrimBoth(raw);
      auto bad = [&]() {
        Damaged(name, Format(TranslateText("record %d, veld %s: ongeldige waarde \"%s\""),
                             {static_cast<int64_t>(r) + 1, f.Name, ToUtf8(value, t.FCodePage)}));
      };
      switch (f.Type) {
      case 'C':
        row.push_back(TrimRight(raw).empty() ? Variant::Null() : Variant(ToUtf8(TrimRight(raw), t.FCodePage)));
        break;
      case 'N':
      case 'F': {
        // An overflowing number is written as asterisks: it has no value.
        if (value.empty() || value.find_first_not_of('*') == std::string::npos) {
          row.push_back(Variant::Null());
          break;
        }
        const std::string digits = value[0] == '+' ? value.substr(1) : value;
        if (f.Decimals == 0 && f.Length <= 9) {
          int64_t n = 0;
          auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
          if (ec != std::errc() || p != digits.data() + digits.size())
            bad();
          row.push_back(Variant(static_cast<int>(n)));
        } else {
          double d = 0;
          auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), d);
          if (ec != std::errc() || p != digits.data() + digits.size() || digits.find_first_of("eEnN") != std::string::npos)
            bad();
          row.push_back(Variant(d));
        }
        break;
      }
      case 'D': {
        if (value.empty() || value == "00000000") {
          row.push_back(Variant::Null());
          break;
        }
        int y = 0, m = 0, d = 0;
        TDateTime date = 0;
        if (value.size() != 8 || value.find_first_not_of("0123456789") != std::string::npos)
          bad();
        std::from_chars(value.data(), value.data() + 4, y);
        std::from_chars(value.data() + 4, value.data() + 6, m);
        std::from_chars(value.data() + 6, value.data() + 8, d);
        if (!TryEncodeDate(y, m, d, date))
          bad();
        row.push_back(VarToDateTimeVariant(date));
        break;
      }
      case 'L': {
        const char c = raw[0];
        if (c == 'T' || c == 't' || c == 'Y' || c == 'y')
          row.push_back(Variant(std::string("T")));
        else if (c == 'F' || c == 'f' || c == 'N' || c == 'n')
          row.push_back(Variant(std::string("F")));
        else if (c == '?' || c == ' ')
          row.push_back(Variant::Null());
        else
          bad();
        break;
      }
      case 'M': {
        if (value.empty()) {
          row.push_back(Variant::Null());
          break;
        }
        uint64_t block = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), block);
        if (ec != std::errc() || p != value.data() + value.size())
          bad();
        if (block == 0) {
          row.push_back(Variant::Null());
          break;
        }
        const uint64_t offset = block * memoBlock;
        if (offset >= dbt.size())
          Damaged(name, Format(TranslateText("record %d, veld %s: de memo ontbreekt in het memobestand"),
                               {static_cast<int64_t>(r) + 1, f.Name}));
        std::string text;
        if (dBase4 && dbt.compare(offset, 4, std::string("\xFF\xFF\x08\x00", 4)) == 0) {
          const uint64_t length = offset + 8 <= dbt.size() ? U32(dbt, offset + 4) : 0;
          if (length < 8 || offset + length > dbt.size())
            Damaged(name, Format(TranslateText("record %d, veld %s: de memo ontbreekt in het memobestand"),
                                 {static_cast<int64_t>(r) + 1, f.Name}));
          text = dbt.substr(offset + 8, length - 8);
        } else {
          const size_t end = dbt.find('\x1A', offset);
          if (end == std::string::npos)
            Damaged(name, Format(TranslateText("record %d, veld %s: de memo ontbreekt in het memobestand"),
                                 {static_cast<int64_t>(r) + 1, f.Name}));
          text = dbt.substr(offset, end - offset);
        }
        row.push_back(text.empty() ? Variant::Null() : Variant(ToUtf8(text, t.FCodePage)));
        break;
      }
      }
    }
    t.FRows.push_back(std::move(row));
  }
  return t;
}

std::string TDbfTable::SqlType(const TDbfField &f) {
  switch (f.Type) {
  case 'C':
    return "varchar(" + std::to_string(f.Length) + ")";
  case 'N':
  case 'F':
    // Dialect 1 keeps numbers of more than nine digits as floating numbers anyway.
    return f.Decimals == 0 && f.Length <= 9 ? "integer" : "double precision";
  case 'D':
    return "date";
  case 'L':
    return "char(1)";
  default:
    return "blob sub_type 1";
  }
}

} // namespace tl::dbtools
