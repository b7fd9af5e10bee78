#pragma once
// The translation database files of the run-time translator: a small text format with a
// header naming the file's languages and its base language, then one record per sentence with
// the sentence and its translation status in every language. The reader (scanner and database
// base) is shared with the region database; the catalogue holds the translation messages.

#include <memory>
#include <string>
#include <vector>

#include "core/objects/docList.h"
#include "core/objects/docMessage.h"
#include "core/objects/docSerializeBase.h"
#include "core/objects/docSets.h"

// A database file that could not be read: the messages went to the log sink before.
TL_DECLARE_EXCEPTION(EdocI18nDBError, Exception)

// The translation messages 999901..999990; an unknown number gives message 999998.
std::unique_ptr<TdocMessage> GetI18nMessage(int number, const std::string &caller,
                                            const std::vector<TVarRec> &args = {});

// ---------------------------------------------------------------- regions and sentences

class TdocRegionItem : public TdocNameOrderedItem {
  TL_CLASS(TdocRegionItem, TdocNameOrderedItem)
public:
  TdocRegionItem() = default;
  TdocRegionItem(const std::string &language, const std::string &country) : FLanguage(language), FCountry(country) {}
  // Language "_" Country, as nl_NL.
  std::string GetName() const override { return FLanguage + "_" + FCountry; }
  const std::string &Language() const { return FLanguage; }
  void SetLanguage(const std::string &v) { FLanguage = v; }
  const std::string &Country() const { return FCountry; }
  void SetCountry(const std::string &v) { FCountry = v; }

private:
  std::string FLanguage, FCountry;
};

class TdocSupportedRegion : public TdocRegionItem {
  TL_CLASS(TdocSupportedRegion, TdocRegionItem)
public:
  TdocSupportedRegion() = default;
  TdocSupportedRegion(const std::string &language, const std::string &country, int index)
      : TdocRegionItem(language, country), FIndex(index) {}
  // The position of this language's column in every sentence record.
  int Index() const { return FIndex; }
  void SetIndex(int v) { FIndex = v; }

private:
  int FIndex = 0;
};

class TdocSupportedRegionSet : public TdocNameOrderedSet {
  TL_CLASS(TdocSupportedRegionSet, TdocNameOrderedSet)
public:
  using TdocNameOrderedSet::TdocNameOrderedSet;
  TdocSupportedRegion *FindRegionByIndex(int index) const;
  TdocSupportedRegion *BaseRegion() const { return FindRegionByIndex(0); }
  // Adds a region whose index is the number of regions before it; nil when it is there already.
  TdocSupportedRegion *AddRegion(const std::string &language, const std::string &country);
  // The region of index 0 and the region of index i exchange their indexes.
  void SwapRegionIndex(int index);
};

class TdocSentenceItem : public TdocNameOrderedItem {
  TL_CLASS(TdocSentenceItem, TdocNameOrderedItem)
public:
  TdocSentenceItem() = default;
  TdocSentenceItem(const std::string &text, const std::string &status) : FText(text), FStatus(status) {}
  std::string GetName() const override { return FText; }
  const std::string &Text() const { return FText; }
  void SetText(const std::string &v) { FText = v; }
  const std::string &Status() const { return FStatus; }
  void SetStatus(const std::string &v) { FStatus = v; }

private:
  std::string FText, FStatus;
};

// One sentence in every language of the database, in column order; named by its first text.
class TdocSentencesItem : public TdocNameOrderedItem {
  TL_CLASS(TdocSentencesItem, TdocNameOrderedItem)
public:
  TdocSentencesItem();
  TdocSentencesItem(int capacity, int growStep);
  ~TdocSentencesItem() override;
  std::string GetName() const override;
  TdocList *Translations() const { return FTranslations; }
  TdocSentenceItem *Translation(int column) const {
    return static_cast<TdocSentenceItem *>(FTranslations->GetItemAt(column));
  }
  void SwapWithFirst(int index);

private:
  TdocList *FTranslations = nullptr;
};

class TdocSentencesSet : public TdocNameOrderedSet {
  TL_CLASS(TdocSentencesSet, TdocNameOrderedSet)
public:
  using TdocNameOrderedSet::TdocNameOrderedSet;
  // Every record moves column i to the front; the set is sorted again by the new first column.
  void ReorderColumns(int index);
};

// ---------------------------------------------------------------- reader

enum TdocI18nTokenKind : uint8_t {
  itkUnknown = 0, itkSemicolon = 1, itkComma = 2, itkEquals = 3, itkHeader = 4, itkVersion = 5, itkCompression = 6,
  itkLanguages = 7, itkBaseLanguage = 8, itkTimeZones = 9, itkTimeZone = 10, itkSentences = 11, itkIdentifier = 12,
  itkString = 13, itkNumber = 14, itkEOF = 15, itkDecimalSymbol = 16, itkRegions = 17, itkDigitGroupingSymbol = 18,
  itkDateSeparator = 19, itkTimeSeparator = 20, itkCurrencySymbol = 21, itkShortDateFormat = 22,
  itkLongDateFormat = 23, itkShortTimeFormat = 24, itkLongTimeFormat = 25, itkGMTDiff = 26, itkDSTChanges = 27,
  itkOpenParen = 28, itkCloseParen = 29, itkDot = 30, itkUnderscore = 31, itkOpenBracket = 32,
  itkCloseBracket = 33, itkDescription = 34
};

// The token of the database reader (the date-time patterns have a token class of their own).
class TI18nToken {
public:
  uint8_t Kind = itkUnknown;
  std::string Text;
  int64_t Value = 0;
};

class TdocI18nScanner {
public:
  // Reads the whole file; a file that cannot be opened raises EFOpenError.
  TdocI18nScanner(const std::string &fileName, IdocMessageSink *log);
  TI18nToken NextToken();
  static std::string KindText(uint8_t kind);
  int Line() const { return FLine; }
  // The line on which the last token handed out began.
  int TokenLine() const { return FTokenLine; }
  bool HasErrors() const { return FHasErrors; }
  const std::string &FileName() const { return FFileName; }
  // Whether the file was UTF-8 (else it was read as code page 1252).
  bool WasUtf8() const { return FUtf8; }

private:
  void ReadChar();
  void LogMessage(int number, const std::string &operation, std::vector<TVarRec> args);

  std::string FFileName;
  IdocMessageSink *FLog;
  std::string FData;
  size_t FPos = 0;
  char FChar = 0;
  int FLine = 1;
  int FTokenLine = 1;
  bool FHasErrors = false;
  bool FUtf8 = true;
};

class TdocI18nDB : public TdocNameOrderedItem {
  TL_CLASS(TdocI18nDB, TdocNameOrderedItem)
public:
  TdocI18nDB(const std::string &fileName, IdocMessageSink *log);
  ~TdocI18nDB() override;
  std::string GetName() const override { return FFileName; }
  const std::string &FileName() const { return FFileName; }
  IdocMessageSink *Log() const { return FLog; }
  void SetLog(IdocMessageSink *log) { FLog = log; }
  bool HasErrors() const { return FHasErrors; }
  TdocVersion &Version() { return *FVersion; }
  virtual void Save(const std::string &fileName = "") = 0;

  // "'" + the text with every "'" written as "\'" + "'".
  static std::string QuoteString(const std::string &text);

protected:
  void LogMessage(int number, const std::string &operation, const std::vector<TVarRec> &args);
  void Next() { FToken = FScanner->NextToken(); }
  void Check(uint8_t kind);
  void Expect(uint8_t kind);
  // Opens the scanner on the file and reads its header up to the data; oldVersionMessage is
  // logged for a file written before the first released version.
  void ParseHeader(int oldVersionMessage);
  void ParseVersion();
  std::string ParseLanguageCode();
  std::string ParseCountryCode();
  void ParseRegion(std::string &language, std::string &country);
  // Writes lines with CR LF in the encoding the file was read in (code page 1252 by default).
  void WriteLines(const std::string &fileName, const std::vector<std::string> &lines) const;
  void RestoreVersion(const int32_t v[4]) {
    FVersion->SetMajor(v[0]);
    FVersion->SetMinor(v[1]);
    FVersion->SetRelease(v[2]);
    FVersion->SetDeployment(v[3]);
  }

  std::string FFileName;
  IdocMessageSink *FLog = nullptr;
  std::unique_ptr<TdocI18nScanner> FScanner;
  TI18nToken FToken;
  bool FHasErrors = false;
  bool FUtf8File = false;
  std::unique_ptr<TdocVersion> FVersion;
};

class TdocTranslationDB : public TdocI18nDB {
  TL_CLASS(TdocTranslationDB, TdocI18nDB)
public:
  // Reads the file when a name is given; a damaged file raises EdocI18nDBError.
  TdocTranslationDB(const std::string &fileName, IdocMessageSink *log);
  ~TdocTranslationDB() override;

  // Reads the database's file; on failure the database keeps what it held.
  void Parse();
  void Save(const std::string &fileName = "") override;
  TdocSupportedRegionSet *Regions() const { return FRegions; }
  TdocSentencesSet *Sentences() const { return FSentences; }
  int GetRegionIndex(const TdocRegionItem &region) const;
  TdocSentencesItem *FindSentences(const std::string &baseText) const;

private:
  TdocSupportedRegionSet *FRegions = nullptr;
  TdocSentencesSet *FSentences = nullptr;
  int FLastRecordSize = 0;
};
