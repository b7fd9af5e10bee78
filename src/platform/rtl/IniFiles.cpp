#include "platform/rtl/IniFiles.h"

#include <sys/stat.h>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/FileUtils.h"

namespace {

bool DiskStamp(const std::string &fileName, int64_t &stamp, int64_t &size) {
  struct stat st;
  if (::stat(fileName.c_str(), &st) != 0) {
    stamp = -1;
    size = -1;
    return false;
  }
  stamp = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  size = static_cast<int64_t>(st.st_size);
  return true;
}

std::string Unquote(const std::string &v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

} // namespace

// ---------------------------------------------------------------- TCustomIniFile

int TCustomIniFile::ReadInteger(const std::string &section, const std::string &ident, int def) {
  std::string s = Trim(ReadString(section, ident, ""));
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s = "$" + s.substr(2);
  return StrToIntDef(s, def);
}

void TCustomIniFile::WriteInteger(const std::string &section, const std::string &ident, int value) {
  WriteString(section, ident, IntToStr(value));
}

int64_t TCustomIniFile::ReadInt64(const std::string &section, const std::string &ident, int64_t def) {
  std::string s = Trim(ReadString(section, ident, ""));
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s = "$" + s.substr(2);
  return StrToInt64Def(s, def);
}

void TCustomIniFile::WriteInt64(const std::string &section, const std::string &ident, int64_t value) {
  WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(const std::string &section, const std::string &ident, bool def) {
  std::string s = Trim(ReadString(section, ident, ""));
  if (SameText(s, "True") || SameText(s, "Yes")) return true;
  if (SameText(s, "False") || SameText(s, "No")) return false;
  int v;
  if (TryStrToInt(s, v)) return v != 0;
  return def;
}

void TCustomIniFile::WriteBool(const std::string &section, const std::string &ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(const std::string &section, const std::string &ident, double def) {
  std::string s = Trim(ReadString(section, ident, ""));
  double d;
  if (TryStrToFloat(s, d)) return d;
  TFormatSettings fs = FormatSettings;
  fs.DecimalSeparator = '.';
  if (TryStrToFloat(s, d, fs)) return d;
  return def;
}

void TCustomIniFile::WriteFloat(const std::string &section, const std::string &ident, double value) {
  WriteString(section, ident, FloatToStr(value));
}

namespace {
bool ReadIsoDateTime(const std::string &s, TDateTime &dt) {
  TFormatSettings fs = FormatSettings;
  fs.ShortDateFormat = "yyyy-MM-dd";
  fs.DateSeparator = '-';
  return TryStrToDateTime(s, dt, fs);
}
} // namespace

TDateTime TCustomIniFile::ReadDate(const std::string &section, const std::string &ident, TDateTime def) {
  std::string s = Trim(ReadString(section, ident, ""));
  TDateTime d;
  if (TryStrToDate(s, d) || ReadIsoDateTime(s, d)) return d;
  return def;
}

void TCustomIniFile::WriteDate(const std::string &section, const std::string &ident, TDateTime value) {
  WriteString(section, ident, DateToStr(value));
}

TDateTime TCustomIniFile::ReadDateTime(const std::string &section, const std::string &ident, TDateTime def) {
  std::string s = Trim(ReadString(section, ident, ""));
  TDateTime d;
  if (TryStrToDateTime(s, d) || ReadIsoDateTime(s, d)) return d;
  return def;
}

void TCustomIniFile::WriteDateTime(const std::string &section, const std::string &ident, TDateTime value) {
  WriteString(section, ident, DateTimeToStr(value));
}

TDateTime TCustomIniFile::ReadTime(const std::string &section, const std::string &ident, TDateTime def) {
  std::string s = Trim(ReadString(section, ident, ""));
  TDateTime d;
  if (TryStrToTime(s, d)) return d;
  return def;
}

void TCustomIniFile::WriteTime(const std::string &section, const std::string &ident, TDateTime value) {
  WriteString(section, ident, TimeToStr(value));
}

bool TCustomIniFile::SectionExists(const std::string &section) {
  TStringList l;
  ReadSections(l);
  return l.IndexOf(section) >= 0;
}

bool TCustomIniFile::ValueExists(const std::string &section, const std::string &ident) {
  TStringList l;
  ReadSection(section, l);
  return l.IndexOf(ident) >= 0;
}

// ---------------------------------------------------------------- TMemIniFile

TMemIniFile::TMemIniFile(const std::string &fileName, bool utf8) : TCustomIniFile(fileName), FUtf8(utf8) {
  LoadFromDisk();
}

TMemIniFile::~TMemIniFile() = default;

void TMemIniFile::LoadFromDisk() {
  FPreamble.clear();
  FSections.clear();
  FModified = false;
  if (FFileName.empty() || !DiskStamp(FFileName, FDiskStamp, FDiskSize)) return;
  std::string bytes = tl::ReadFileBytes(FFileName);
  std::string text;
  if (tl::HasUtf8Bom(bytes)) text = bytes.substr(3);
  else text = FUtf8 ? bytes : tl::Cp1252ToUtf8(bytes);
  Parse(text);
}

void TMemIniFile::Parse(const std::string &text) {
  FPreamble.clear();
  FSections.clear();
  std::vector<Line> *target = &FPreamble;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    std::string raw = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (end == std::string::npos) {
      start = text.size() + 1;
      if (raw.empty()) break;
    } else {
      start = end + 1;
      if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    std::string s = Trim(raw);
    if (!s.empty() && s.front() == '[' && s.back() == ']') {
      FSections.push_back(Section{Trim(s.substr(1, s.size() - 2)), {}});
      target = &FSections.back().Lines;
      continue;
    }
    size_t eq = s.find('=');
    if (s.empty() || s[0] == ';' || s[0] == '#' || eq == std::string::npos || eq == 0) {
      target->push_back(Line{"", raw});
      continue;
    }
    target->push_back(Line{Trim(s.substr(0, eq)), Trim(s.substr(eq + 1))});
  }
  // Blank lines at the end of a section are spacing, put back on rendering.
  for (Section &sec : FSections)
    while (!sec.Lines.empty() && sec.Lines.back().Key.empty() && Trim(sec.Lines.back().Value).empty())
      sec.Lines.pop_back();
}

std::string TMemIniFile::Render() const {
  std::string r;
  for (const Line &l : FPreamble) r += (l.Key.empty() ? l.Value : l.Key + "=" + l.Value) + "\r\n";
  for (size_t i = 0; i < FSections.size(); ++i) {
    if (i > 0) r += "\r\n";
    r += "[" + FSections[i].Name + "]\r\n";
    for (const Line &l : FSections[i].Lines) r += (l.Key.empty() ? l.Value : l.Key + "=" + l.Value) + "\r\n";
  }
  return r;
}

TMemIniFile::Section *TMemIniFile::FindSection(const std::string &name) {
  for (Section &s : FSections)
    if (AnsiCompareText(s.Name, name) == 0) return &s;
  return nullptr;
}

TMemIniFile::Line *TMemIniFile::FindLine(Section &s, const std::string &ident) {
  for (Line &l : s.Lines)
    if (!l.Key.empty() && AnsiCompareText(l.Key, ident) == 0) return &l;
  return nullptr;
}

std::string TMemIniFile::ReadString(const std::string &section, const std::string &ident, const std::string &def) {
  Section *s = FindSection(section);
  if (!s) return def;
  Line *l = FindLine(*s, ident);
  if (!l) return def;
  return StripQuotes() ? Unquote(l->Value) : l->Value;
}

void TMemIniFile::WriteString(const std::string &section, const std::string &ident, const std::string &value) {
  // A line break in a value would split it into two lines on reading.
  std::string v = StringReplace(StringReplace(value, "\r", " "), "\n", " ");
  Section *s = FindSection(section);
  if (!s) {
    FSections.push_back(Section{section, {}});
    s = &FSections.back();
  }
  Line *l = FindLine(*s, ident);
  if (l) {
    if (l->Value == v) return;
    l->Value = v;
  } else {
    s->Lines.push_back(Line{ident, v});
  }
  Changed();
}

void TMemIniFile::ReadSection(const std::string &section, TStrings &strings) {
  strings.BeginUpdate();
  strings.Clear();
  if (Section *s = FindSection(section))
    for (const Line &l : s->Lines)
      if (!l.Key.empty()) strings.Add(l.Key);
  strings.EndUpdate();
}

void TMemIniFile::ReadSections(TStrings &strings) {
  strings.BeginUpdate();
  strings.Clear();
  for (const Section &s : FSections) strings.Add(s.Name);
  strings.EndUpdate();
}

void TMemIniFile::ReadSectionValues(const std::string &section, TStrings &strings) {
  strings.BeginUpdate();
  strings.Clear();
  if (Section *s = FindSection(section))
    for (const Line &l : s->Lines)
      if (!l.Key.empty()) strings.Add(l.Key + "=" + (StripQuotes() ? Unquote(l.Value) : l.Value));
  strings.EndUpdate();
}

void TMemIniFile::EraseSection(const std::string &section) {
  for (auto it = FSections.begin(); it != FSections.end(); ++it)
    if (AnsiCompareText(it->Name, section) == 0) {
      FSections.erase(it);
      Changed();
      return;
    }
}

void TMemIniFile::DeleteKey(const std::string &section, const std::string &ident) {
  Section *s = FindSection(section);
  if (!s) return;
  for (auto it = s->Lines.begin(); it != s->Lines.end(); ++it)
    if (!it->Key.empty() && AnsiCompareText(it->Key, ident) == 0) {
      s->Lines.erase(it);
      Changed();
      return;
    }
}

bool TMemIniFile::ValueExists(const std::string &section, const std::string &ident) {
  Section *s = FindSection(section);
  return s && FindLine(*s, ident);
}

void TMemIniFile::UpdateFile() {
  if (FFileName.empty()) return;
  std::string text = Render();
  tl::WriteFileAtomic(FFileName, FUtf8 ? text : tl::Utf8ToCp1252(text));
  DiskStamp(FFileName, FDiskStamp, FDiskSize);
  FModified = false;
}

void TMemIniFile::Clear() {
  FPreamble.clear();
  FSections.clear();
  Changed();
}

void TMemIniFile::GetStrings(TStrings &list) {
  list.SetText(Render());
}

void TMemIniFile::SetStrings(const TStrings &list) {
  Parse(list.Text());
  Changed();
}

// ---------------------------------------------------------------- TIniFile

TIniFile::TIniFile(const std::string &fileName, bool utf8) : TMemIniFile(fileName, utf8) {}

void TIniFile::Flush() {
  try {
    UpdateFile();
  } catch (const EStreamError &) {
    // What could not be written is not kept either: the next read shows the file as it is.
    LoadFromDisk();
    throw EIniFileException("Unable to write to " + FFileName);
  }
}

void TIniFile::Refresh() {
  int64_t stamp, size;
  DiskStamp(FFileName, stamp, size);
  if (stamp != FDiskStamp || size != FDiskSize) LoadFromDisk();
}

std::string TIniFile::ReadString(const std::string &section, const std::string &ident, const std::string &def) {
  Refresh();
  return TMemIniFile::ReadString(section, ident, def);
}

void TIniFile::WriteString(const std::string &section, const std::string &ident, const std::string &value) {
  Refresh();
  TMemIniFile::WriteString(section, ident, value);
  if (FModified) Flush();
}

void TIniFile::ReadSection(const std::string &section, TStrings &strings) {
  Refresh();
  TMemIniFile::ReadSection(section, strings);
}

void TIniFile::ReadSections(TStrings &strings) {
  Refresh();
  TMemIniFile::ReadSections(strings);
}

void TIniFile::ReadSectionValues(const std::string &section, TStrings &strings) {
  Refresh();
  TMemIniFile::ReadSectionValues(section, strings);
}

void TIniFile::EraseSection(const std::string &section) {
  Refresh();
  TMemIniFile::EraseSection(section);
  if (FModified) Flush();
}

void TIniFile::DeleteKey(const std::string &section, const std::string &ident) {
  Refresh();
  TMemIniFile::DeleteKey(section, ident);
  if (FModified) Flush();
}

bool TIniFile::ValueExists(const std::string &section, const std::string &ident) {
  Refresh();
  return TMemIniFile::ValueExists(section, ident);
}
