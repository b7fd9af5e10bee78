#include "core/objects/docI18nDB.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/ScopeGuard.h"

TL_IMPLEMENT_CREATABLE(TdocRegionItem, TdocNameOrderedItem)
TL_IMPLEMENT_CREATABLE(TdocSupportedRegion, TdocRegionItem)
TL_IMPLEMENT_CREATABLE(TdocSupportedRegionSet, TdocNameOrderedSet)
TL_IMPLEMENT_CREATABLE(TdocSentenceItem, TdocNameOrderedItem)
TL_IMPLEMENT_CREATABLE(TdocSentencesItem, TdocNameOrderedItem)
TL_IMPLEMENT_CREATABLE(TdocSentencesSet, TdocNameOrderedSet)
TL_IMPLEMENT_CLASS(TdocI18nDB, TdocNameOrderedItem)
TL_IMPLEMENT_CLASS(TdocTranslationDB, TdocI18nDB)

TL_PUBLISHED(TdocRegionItem) {
  P.String("Language", &TdocRegionItem::Language, &TdocRegionItem::SetLanguage);
  P.String("Country", &TdocRegionItem::Country, &TdocRegionItem::SetCountry);
}
TL_PUBLISHED(TdocSupportedRegion) { P.Integer("Index", &TdocSupportedRegion::Index, &TdocSupportedRegion::SetIndex); }
TL_PUBLISHED(TdocSentenceItem) {
  P.String("Text", &TdocSentenceItem::Text, &TdocSentenceItem::SetText);
  P.String("Status", &TdocSentenceItem::Status, &TdocSentenceItem::SetStatus);
}

// ---------------------------------------------------------------- catalogue

namespace {

struct TI18nEntry {
  int Number;
  uint8_t Kind;
  const char *Title;
  const char *Text;
};

constexpr uint8_t kInfo = 2, kDebug = 3, kWarning = 4, kError = 5;

const TI18nEntry kI18nCatalogue[] = {
    {999901, kError, "docTranslate error", "Error translating sentence: No region selected to translate sentence into."},
    {999902, kError, "docTranslate error", "Error translating sentence: No translation database loaded."},
    {999903, kError, "docTranslate error", "Cannot load region: No region database loaded."},
    {999904, kError, "docTranslate error", "Cannot load region: No such region %s in region database."},
    {999907, kInfo, "docTranslate",
     "Translations will %sbe marked with the number of the containing translation database."},
    {999908, kError, "docTranslate error", "Cannot add translation database: Translation database %s already loaded."},
    {999909, kError, "docTranslate error", "Cannot remove translation database: Translation database %s not loaded."},
    {999910, kError, "I18n database error", "%s(%d): Unknown escape sequence %s."},
    {999911, kError, "I18n database error", "%s(%d): Number too large, truncated. Maximum value %d."},
    {999912, kError, "I18n database error", "%s(%d): String not terminated."},
    {999920, kError, "I18n database error", "%s(%d): %s expected."},
    {999921, kError, "I18n database error", "%s(%d): Language code must be two characters."},
    {999922, kError, "I18n database error", "%s(%d): Country code must be two characters."},
    {999923, kError, "I18n database error", "%s(%d): Unsupported compression type."},
    {999930, kError, "Region database error", "%s(%d): Region database version %s not supported."},
    {999931, kError, "Region database error", "%s(%d): Duplicate timezone %s in header part."},
    {999932, kError, "Region database error", "%s(%d): Time zone %s not found in header part."},
    {999933, kError, "Region database error", "%s(%d): Region %s not found in header part."},
    {999934, kError, "Region database error", "%s(%d): Malformed region or timezone ideintifier."},
    {999939, kInfo, "Region database loaded",
     "Region database %s, version %s, successfully loaded: %d regions (%s), %d time zones (%s)."},
    {999940, kError, "Translation database error", "%s(%d): Translation database version %s not supported."},
    {999941, kError, "Translation database error", "%s(%d): Incorrect number of translations in data part."},
    {999949, kInfo, "Translation database loaded",
     "Translation database %s, version %s, successfully loaded: %d regions (%s), base region %s, %d translations."},
    {999950, kDebug, "docTranslate", "Selected region %s is base region for translation database %s."},
    {999951, kDebug, "docTranslate", "Falling back to region %s."},
    {999957, kWarning, "docTranslate", "Component not assgined."},
    {999958, kWarning, "docTranslate", "No functionality to translate component %s class %s."},
    {999959, kWarning, "docTranslate", "%s region %s not supported by translation database %s."},
    {999960, kWarning, "docTranslate", "Sentence not translated: No such sentence '%s' in translation database."},
    {999961, kDebug, "docTranslate", "Sentence not translated: Region %s not supported."},
    {999962, kDebug, "docTranslate",
     "Sentence not translated: No translation in region %s for sentence '%s' in translation database."},
    {999963, kDebug, "docTranslate",
     "Sentence not translated: Translation status in region %s for sentence '%s' not '%s'."},
    {999969, kDebug, "docTranslate",
     "Sentence translated: Located translation '%s' in region %s for sentence '%s'."},
    {999970, kWarning, "docTranslate",
     "Sentence not translated: No such sentence '%s' in any of the translation databases supporting region %s."},
    {999971, kDebug, "docTranslate",
     "Sentence not translated: Region %s not supported by any of the translation databases."},
    {999972, kDebug, "docTranslate", "No translation in region %s for sentence '%s' in translation database %s."},
    {999973, kDebug, "docTranslate",
     "Translation status in region %s for sentence '%s' not '%s' in translation database %s"},
    {999974, kDebug, "docTranslate",
     "Sentence not translated: None of the translation databases contains a translation in region %s for "
     "sentence '%s'."},
    {999975, kDebug, "docTranslate",
     "Sentence not translated: None of the translation databases contains a translation in region %s for "
     "sentence '%s' with status '%s'."},
    {999978, kDebug, "docTranslate",
     "Sentence translated: Located translation '%s' in region %s for sentence '%s' in translation database %s."},
    {999979, kInfo, "docTranslate", "%s region %s supported by translation database %s."},
    {999980, kInfo, "docTranslaten", "Selected region %s."},
    {999981, kInfo, "docTranslaten", "Fallback region %s."},
    {999982, kInfo, "docTranslate", "Component string translation %s."},
    {999983, kInfo, "docTranslate", "Only translate sentences with status '%s'."},
    {999984, kInfo, "docTranslate", "Unfound sentences will %sbe marked."},
    {999985, kInfo, "docTranslate", "Untranslated sentences will %sbe marked."},
    {999986, kInfo, "docTranslate", "Fallback translations will %sbe marked."},
    {999987, kInfo, "docTranslate", "Ampersand (&) will %sbe ignored."},
    {999988, kInfo, "docTranslate", "Suffix '%s' added to list of suffixes to ignore."},
    {999989, kError, "docTranslate error",
     "Cannot add ignore suffix: List of suffixes to ignore already contains '%s'."},
    {999990, kError, "docTranslate error",
     "Cannot remove ignore suffix: List of suffixes to ignore does not contain '%s'."},
};

struct TKeyword {
  const char *Text;
  uint8_t Kind;
};

const TKeyword kKeywords[] = {
    {"Header", itkHeader},
    {"Version", itkVersion},
    {"Compression", itkCompression},
    {"Languages", itkLanguages},
    {"BaseLanguage", itkBaseLanguage},
    {"TimeZones", itkTimeZones},
    {"TimeZone", itkTimeZone},
    {"Sentences", itkSentences},
    {"DecimalSymbol", itkDecimalSymbol},
    {"Regions", itkRegions},
    {"DigitGroupingSymbol", itkDigitGroupingSymbol},
    {"DateSeparator", itkDateSeparator},
    {"TimeSeparator", itkTimeSeparator},
    {"CurrencySymbol", itkCurrencySymbol},
    {"ShortDateFormat", itkShortDateFormat},
    {"LongDateFormat", itkLongDateFormat},
    {"ShortTimeFormat", itkShortTimeFormat},
    {"LongTimeFormat", itkLongTimeFormat},
    {"GMTDiff", itkGMTDiff},
    {"DSTChanges", itkDSTChanges},
    {"Description", itkDescription},
};


} // namespace

std::unique_ptr<TdocMessage> GetI18nMessage(int number, const std::string &caller, const std::vector<TVarRec> &args) {
  const std::string source = caller + "()";
  for (const auto &e : kI18nCatalogue) {
    if (e.Number != number) continue;
    std::string text;
    try {
      text = Format(e.Text, args);
    } catch (const EConvertError &) {
      text = e.Text;
    }
    return CreateMessageOfType(e.Kind, source, number, text, e.Title);
  }
  return std::make_unique<TdocERMessage>(
      "GetMessage()", 999998, Format("Message %.6d not found, not able to service caller %s.", {number, source}),
      "No such message");
}

// ---------------------------------------------------------------- regions and sentences

TdocSupportedRegion *TdocSupportedRegionSet::FindRegionByIndex(int index) const {
  for (int i = 0; i < GetCount(); ++i) {
    auto *r = static_cast<TdocSupportedRegion *>(GetItemAt(i));
    if (r->Index() == index) return r;
  }
  return nullptr;
}

TdocSupportedRegion *TdocSupportedRegionSet::AddRegion(const std::string &language, const std::string &country) {
  auto *r = new TdocSupportedRegion(language, country, GetCount());
  if (Add(r)) return r;
  TdocItem::FreeOrRelease(r);
  return nullptr;
}

void TdocSupportedRegionSet::SwapRegionIndex(int index) {
  TdocSupportedRegion *first = FindRegionByIndex(0), *other = FindRegionByIndex(index);
  if (!first || !other) return;
  first->SetIndex(index);
  other->SetIndex(0);
}

TdocSentencesItem::TdocSentencesItem() : TdocSentencesItem(0, 10) {}

TdocSentencesItem::TdocSentencesItem(int capacity, int growStep) {
  FTranslations = new TdocList(capacity, growStep, true);
  FTranslations->AddRef();
}

TdocSentencesItem::~TdocSentencesItem() { TdocItem::FreeOrRelease(FTranslations); }

std::string TdocSentencesItem::GetName() const {
  if (!FTranslations || FTranslations->IsEmpty()) return "";
  return Translation(0)->Text();
}

void TdocSentencesItem::SwapWithFirst(int index) {
  if (index > 0 && index < FTranslations->GetCount()) FTranslations->Exchange(0, index);
}

void TdocSentencesSet::ReorderColumns(int index) {
  TItemArray records = Snapshot();
  for (TObject *o : records) {
    AddRefItem(o);
    static_cast<TdocSentencesItem *>(o)->SwapWithFirst(index);
  }
  Clear();
  for (TObject *o : records) {
    Add(o);
    ReleaseItem(o);
  }
}

// ---------------------------------------------------------------- scanner

TdocI18nScanner::TdocI18nScanner(const std::string &fileName, IdocMessageSink *log) : FFileName(fileName), FLog(log) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw EFOpenError("Cannot open file \"" + fileName + "\". No such file or directory");
  std::stringstream ss;
  ss << in.rdbuf();
  std::string raw = ss.str();
  if (tl::HasUtf8Bom(raw)) raw.erase(0, 3);
  FUtf8 = tl::IsValidUtf8(raw);
  FData = FUtf8 ? raw : tl::Cp1252ToUtf8(raw);
  ReadChar();
}

void TdocI18nScanner::ReadChar() {
  FChar = FPos < FData.size() ? FData[FPos++] : '\0';
  // Counted at the line feed, so that files with either line end number their lines.
  if (FChar == '\n') ++FLine;
}

void TdocI18nScanner::LogMessage(int number, const std::string &operation, std::vector<TVarRec> args) {
  args.insert(args.begin(), {TVarRec(FFileName), TVarRec(FLine)});
  auto msg = GetI18nMessage(number, "TdocI18nScanner." + operation, args);
  if (GetMessageType(msg.get()) == 5) FHasErrors = true;
  if (FLog) FLog->LogMessage(msg.get());
}

std::string TdocI18nScanner::KindText(uint8_t kind) {
  switch (kind) {
  case itkSemicolon: return "';'";
  case itkComma: return "','";
  case itkEquals: return "'='";
  case itkIdentifier: return "Identifier";
  case itkString: return "String";
  case itkNumber: return "Number";
  case itkOpenParen: return "'('";
  case itkCloseParen: return "')'";
  case itkDot: return "'.'";
  case itkUnderscore: return "'_'";
  case itkOpenBracket: return "'['";
  case itkCloseBracket: return "']'";
  default:
    for (const auto &k : kKeywords)
      if (k.Kind == kind) return k.Text;
    return "";
  }
}

TI18nToken TdocI18nScanner::NextToken() {
  TI18nToken t;
  while (FChar != '\0' && static_cast<unsigned char>(FChar) < '!') ReadChar();
  FTokenLine = FLine;
  if (FChar == '\0') {
    t.Kind = itkEOF;
    return t;
  }
  if (IsAsciiDigit(FChar) || FChar == '-') {
    t.Kind = itkNumber;
    bool negative = false;
    if (FChar == '-') {
      negative = true;
      t.Text += FChar;
      ReadChar();
    }
    while (IsAsciiDigit(FChar) || FChar == '-') {
      int d = FChar - '0';
      if (IsAsciiDigit(FChar) && (LLONG_MAX - d) / 10 >= t.Value) {
        t.Value = t.Value * 10 + d;
        t.Text += FChar;
        ReadChar();
      } else {
        LogMessage(999911, "GetNumber", {static_cast<int64_t>(LLONG_MAX)});
        while (IsAsciiDigit(FChar) || FChar == '-') ReadChar();
      }
    }
    if (negative) t.Value = -t.Value;
    return t;
  }
  if (IsAsciiLetter(FChar) || FChar == '+' || FChar == '/') {
    t.Kind = itkIdentifier;
    while (IsAsciiLetter(FChar) || IsAsciiDigit(FChar) || FChar == '+' || FChar == '-' || FChar == '/') {
      t.Text += FChar;
      ReadChar();
    }
    for (const auto &k : kKeywords)
      if (t.Text == k.Text) t.Kind = k.Kind;
    return t;
  }
  if (FChar == '\'') {
    t.Kind = itkString;
    ReadChar();
    for (;;) {
      if (FChar == '\0') {
        LogMessage(999912, "GetString", {});
        break;
      }
      if (FChar == '\'') {
        ReadChar();
        break;
      }
      if (FChar == '\\') {
        ReadChar();
        if (FChar == '\'') {
          t.Text += '\'';
          ReadChar();
        } else if (FChar == '\\' || FChar == 'n' || FChar == 'r' || FChar == 't') {
          t.Text += '\\';
          t.Text += FChar;
          ReadChar();
        } else {
          LogMessage(999910, "GetString", {std::string("\\") + (FChar ? std::string(1, FChar) : std::string())});
          // The character after the backslash is read as an ordinary one.
        }
        continue;
      }
      t.Text += FChar;
      ReadChar();
    }
    return t;
  }
  switch (FChar) {
  case '(': t.Kind = itkOpenParen; break;
  case ')': t.Kind = itkCloseParen; break;
  case ',': t.Kind = itkComma; break;
  case '.': t.Kind = itkDot; break;
  case ';': t.Kind = itkSemicolon; break;
  case '=': t.Kind = itkEquals; break;
  case '[': t.Kind = itkOpenBracket; break;
  case ']': t.Kind = itkCloseBracket; break;
  case '_': t.Kind = itkUnderscore; break;
  default: t.Kind = itkUnknown; break;
  }
  t.Text = std::string(1, FChar);
  ReadChar();
  return t;
}

// ---------------------------------------------------------------- database base

TdocI18nDB::TdocI18nDB(const std::string &fileName, IdocMessageSink *log)
    : FFileName(fileName), FLog(log), FVersion(std::make_unique<TdocVersion>()) {}

TdocI18nDB::~TdocI18nDB() = default;

std::string TdocI18nDB::QuoteString(const std::string &text) {
  std::string r = "'";
  for (char c : text) {
    if (c == '\'') r += "\\'";
    else r += c;
  }
  return r + "'";
}

void TdocI18nDB::LogMessage(int number, const std::string &operation, const std::vector<TVarRec> &args) {
  auto msg = GetI18nMessage(number, ClassName() + "." + operation, args);
  if (GetMessageType(msg.get()) == 5) FHasErrors = true;
  if (FLog) FLog->LogMessage(msg.get());
}

void TdocI18nDB::Check(uint8_t kind) {
  if (FToken.Kind != kind)
    LogMessage(999920, "Check", {FFileName, FScanner->TokenLine(), TdocI18nScanner::KindText(kind)});
}

void TdocI18nDB::Expect(uint8_t kind) {
  Check(kind);
  Next();
}

void TdocI18nDB::ParseHeader(int oldVersionMessage) {
  FHasErrors = false;
  FScanner = std::make_unique<TdocI18nScanner>(FFileName, FLog);
  FUtf8File = FScanner->WasUtf8();
  Next();
  Expect(itkOpenBracket);
  Expect(itkHeader);
  Expect(itkCloseBracket);
  ParseVersion();
  if (!FVersion->NotOlderThan(1, 0, 0, 0))
    LogMessage(oldVersionMessage, "Parse", {FFileName, FScanner->TokenLine(), FVersion->VersionText()});
  Expect(itkCompression);
  Expect(itkEquals);
  Check(itkIdentifier);
  if (FToken.Text != "None") LogMessage(999923, "Parse", {FFileName, FScanner->TokenLine()});
  Next();
}

void TdocI18nDB::ParseVersion() {
  Expect(itkVersion);
  Expect(itkEquals);
  Check(itkNumber);
  FVersion->SetMajor(static_cast<int32_t>(FToken.Value));
  Next();
  Expect(itkDot);
  Check(itkNumber);
  FVersion->SetMinor(static_cast<int32_t>(FToken.Value));
  Next();
  Expect(itkDot);
  Check(itkNumber);
  FVersion->SetRelease(static_cast<int32_t>(FToken.Value));
  FVersion->SetDeployment(0);
  Next();
}

std::string TdocI18nDB::ParseLanguageCode() {
  std::string code = FToken.Text;
  if (FToken.Kind != itkIdentifier || code.size() != 2)
    LogMessage(999921, "ParseLanguageCode", {FFileName, FScanner->TokenLine()});
  Next();
  return code;
}

std::string TdocI18nDB::ParseCountryCode() {
  std::string code = FToken.Text;
  if (FToken.Kind != itkIdentifier || code.size() != 2)
    LogMessage(999922, "ParseCountryCode", {FFileName, FScanner->TokenLine()});
  Next();
  return code;
}

void TdocI18nDB::ParseRegion(std::string &language, std::string &country) {
  language = ParseLanguageCode();
  Expect(itkUnderscore);
  country = ParseCountryCode();
}

void TdocI18nDB::WriteLines(const std::string &fileName, const std::vector<std::string> &lines) const {
  std::string text;
  for (const auto &l : lines) text += l + "\r\n";
  if (!FUtf8File) text = tl::Utf8ToCp1252(text);
  // Written beside the file first, so that a failed write leaves the old file as it was.
  std::string temp = fileName + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw EFCreateError("Cannot create file \"" + fileName + "\".");
    out << text;
    out.flush();
    if (!out) throw EWriteError("Cannot write file \"" + fileName + "\".");
  }
  if (std::rename(temp.c_str(), fileName.c_str()) != 0) {
    std::remove(temp.c_str());
    throw EFCreateError("Cannot create file \"" + fileName + "\".");
  }
}

// ---------------------------------------------------------------- translation database

TdocTranslationDB::TdocTranslationDB(const std::string &fileName, IdocMessageSink *log) : TdocI18nDB(fileName, log) {
  FRegions = new TdocSupportedRegionSet();
  FRegions->AddRef();
  FSentences = new TdocSentencesSet();
  FSentences->AddRef();
  if (!fileName.empty()) {
    // A constructor that fails runs no destructor: the sets go here.
    auto drop = tl::ScopeExit([&] {
      TdocItem::FreeOrRelease(FRegions);
      TdocItem::FreeOrRelease(FSentences);
    });
    Parse();
    drop.Dismiss();
  }
}

TdocTranslationDB::~TdocTranslationDB() {
  TdocItem::FreeOrRelease(FRegions);
  TdocItem::FreeOrRelease(FSentences);
}

namespace {
// Held references that are dropped unless handed over.
template <class T> struct HeldSet {
  T *Set;
  HeldSet() : Set(new T()) { Set->AddRef(); }
  ~HeldSet() {
    if (Set) TdocItem::FreeOrRelease(Set);
  }
  T *Take() {
    T *s = Set;
    Set = nullptr;
    return s;
  }
};
} // namespace

void TdocTranslationDB::Parse() {
  HeldSet<TdocSupportedRegionSet> regions;
  HeldSet<TdocSentencesSet> sentences;
  const int32_t oldVersion[4] = {FVersion->Major(), FVersion->Minor(), FVersion->Release(), FVersion->Deployment()};
  FLastRecordSize = 0;
  ParseHeader(999940);
  Expect(itkLanguages);
  Expect(itkEquals);
  for (;;) {
    std::string language, country;
    ParseRegion(language, country);
    regions.Set->AddRegion(language, country);
    if (FToken.Kind != itkComma) break;
    Next();
  }
  Expect(itkBaseLanguage);
  Expect(itkEquals);
  std::string baseLanguage, baseCountry;
  ParseRegion(baseLanguage, baseCountry);
  int baseIndex = 0;
  if (auto *base = static_cast<TdocSupportedRegion *>(regions.Set->FindByName(baseLanguage + "_" + baseCountry)))
    baseIndex = base->Index();
  Expect(itkOpenBracket);
  Expect(itkSentences);
  Expect(itkCloseBracket);
  const bool hasStatus = FVersion->NotOlderThan(1, 0, 1, 0);
  const bool oldEscapes = FVersion->NotNewerThan(1, 0, 1, 0);
  auto unescape = [&](std::string s) {
    if (!oldEscapes) return s;
    for (const char *e : {"r", "n", "t"}) s = StringReplace(s, std::string("\\\\") + e, std::string("\\") + e);
    return s;
  };
  while (FToken.Kind == itkString) {
    auto *record = FLastRecordSize ? new TdocSentencesItem(FLastRecordSize, FLastRecordSize) : new TdocSentencesItem();
    FLastRecordSize = 0;
    for (;;) {
      Check(itkString);
      std::string text = FToken.Text, status;
      Next();
      if (hasStatus) {
        Expect(itkComma);
        Check(itkString);
        status = FToken.Text;
        Next();
      }
      record->Translations()->Add(new TdocSentenceItem(unescape(text), unescape(status)));
      ++FLastRecordSize;
      if (FToken.Kind != itkComma) break;
      Next();
    }
    int count = record->Translations()->GetCount();
    if (!sentences.Set->Add(record)) TdocItem::FreeOrRelease(record);
    if (count != regions.Set->GetCount())
      LogMessage(999941, "ParseSentences", {FFileName, FScanner->TokenLine()});
    Expect(itkSemicolon);
  }
  // Anything after the last record is damage, not the end of the data.
  if (FToken.Kind != itkEOF) Check(itkString);
  if (baseIndex != 0) {
    regions.Set->SwapRegionIndex(baseIndex);
    sentences.Set->ReorderColumns(baseIndex);
  }
  bool failed = FHasErrors || FScanner->HasErrors();
  FScanner.reset();
  if (failed) {
    FHasErrors = true;
    RestoreVersion(oldVersion);
    throw EdocI18nDBError("Error reading translation database: " + FFileName);
  }
  TdocItem::FreeOrRelease(FRegions);
  TdocItem::FreeOrRelease(FSentences);
  FRegions = regions.Take();
  FSentences = sentences.Take();
  std::string names;
  for (int i = 0; i < FRegions->GetCount(); ++i)
    names += (i ? ", " : "") + NameOrderedItemIntf(FRegions->GetItemAt(i))->GetName();
  TdocSupportedRegion *base = FRegions->BaseRegion();
  LogMessage(999949, "Parse",
             {FFileName, FVersion->VersionText(), FRegions->GetCount(), names, base ? base->GetName() : std::string(),
              FSentences->GetCount()});
}

void TdocTranslationDB::Save(const std::string &fileName) {
  std::vector<std::string> lines = {"[Header]", "Version=1.0.2", "Compression=None"};
  std::string languages;
  for (int i = 0; i < FRegions->GetCount(); ++i) {
    TdocSupportedRegion *r = FRegions->FindRegionByIndex(i);
    if (r) languages += (languages.empty() ? "" : ",") + r->GetName();
  }
  lines.push_back("Languages=" + languages);
  TdocSupportedRegion *base = FRegions->BaseRegion();
  lines.push_back("BaseLanguage=" + (base ? base->GetName() : std::string()));
  lines.push_back("[Sentences]");
  for (int i = 0; i < FSentences->GetCount(); ++i) {
    auto *record = static_cast<TdocSentencesItem *>(FSentences->GetItemAt(i));
    std::string line;
    for (int c = 0; c < record->Translations()->GetCount(); ++c) {
      TdocSentenceItem *s = record->Translation(c);
      line += (c ? "," : "") + QuoteString(s->Text()) + "," + QuoteString(s->Status());
    }
    lines.push_back(line + ";");
  }
  WriteLines(fileName.empty() ? FFileName : fileName, lines);
}

int TdocTranslationDB::GetRegionIndex(const TdocRegionItem &region) const {
  auto *r = static_cast<TdocSupportedRegion *>(FRegions->FindByName(region.GetName()));
  return r ? r->Index() : -1;
}

TdocSentencesItem *TdocTranslationDB::FindSentences(const std::string &baseText) const {
  return static_cast<TdocSentencesItem *>(FSentences->FindByName(baseText));
}
