#pragma once
// Ini files: sections of Name=Value lines. Files are cp1252 on disk unless opened as UTF-8 (a
// UTF-8 byte order mark is honoured); sections and keys are case-insensitive; comments and
// blank lines survive a rewrite; a rewrite goes through a temporary file and a rename.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/rtl/DateUtils.h"

class TCustomIniFile : public TObject {
public:
  explicit TCustomIniFile(std::string fileName) : FFileName(std::move(fileName)) {}
  const std::string &FileName() const { return FFileName; }

  virtual std::string ReadString(const std::string &section, const std::string &ident,
                                 const std::string &def) = 0;
  virtual void WriteString(const std::string &section, const std::string &ident, const std::string &value) = 0;
  virtual void ReadSection(const std::string &section, TStrings &strings) = 0;
  virtual void ReadSections(TStrings &strings) = 0;
  virtual void ReadSectionValues(const std::string &section, TStrings &strings) = 0;
  virtual void EraseSection(const std::string &section) = 0;
  virtual void DeleteKey(const std::string &section, const std::string &ident) = 0;
  virtual void UpdateFile() = 0;

  // Integers accept "0x" hexadecimal; booleans are written "1"/"0" and read from a number or
  // True/False/Yes/No; floats and dates are written in FormatSettings and read in
  // FormatSettings or, failing that, with a "." decimal point and ISO dates. Unreadable
  // values give the default.
  int ReadInteger(const std::string &section, const std::string &ident, int def);
  void WriteInteger(const std::string &section, const std::string &ident, int value);
  int64_t ReadInt64(const std::string &section, const std::string &ident, int64_t def);
  void WriteInt64(const std::string &section, const std::string &ident, int64_t value);
  bool ReadBool(const std::string &section, const std::string &ident, bool def);
  void WriteBool(const std::string &section, const std::string &ident, bool value);
  double ReadFloat(const std::string &section, const std::string &ident, double def);
  void WriteFloat(const std::string &section, const std::string &ident, double value);
  TDateTime ReadDate(const std::string &section, const std::string &ident, TDateTime def);
  void WriteDate(const std::string &section, const std::string &ident, TDateTime value);
  TDateTime ReadDateTime(const std::string &section, const std::string &ident, TDateTime def);
  void WriteDateTime(const std::string &section, const std::string &ident, TDateTime value);
  TDateTime ReadTime(const std::string &section, const std::string &ident, TDateTime def);
  void WriteTime(const std::string &section, const std::string &ident, TDateTime value);

  bool SectionExists(const std::string &section);
  virtual bool ValueExists(const std::string &section, const std::string &ident);

protected:
  std::string FFileName;
};

// The whole file in memory; changes reach the disk with UpdateFile.
class TMemIniFile : public TCustomIniFile {
public:
  // A missing file is an empty ini; an unreadable one raises EFOpenError.
  explicit TMemIniFile(const std::string &fileName, bool utf8 = false);
  ~TMemIniFile() override;

  std::string ReadString(const std::string &section, const std::string &ident, const std::string &def) override;
  void WriteString(const std::string &section, const std::string &ident, const std::string &value) override;
  void ReadSection(const std::string &section, TStrings &strings) override;
  void ReadSections(TStrings &strings) override;
  void ReadSectionValues(const std::string &section, TStrings &strings) override;
  void EraseSection(const std::string &section) override;
  void DeleteKey(const std::string &section, const std::string &ident) override;
  bool ValueExists(const std::string &section, const std::string &ident) override;
  void UpdateFile() override;

  void Clear();
  // The file's text as lines, and back.
  void GetStrings(TStrings &list);
  void SetStrings(const TStrings &list);
  bool Modified() const { return FModified; }
  bool Utf8() const { return FUtf8; }
  void SetUtf8(bool b) { FUtf8 = b; }

protected:
  struct Line {
    std::string Key;   // empty for comments and blank lines
    std::string Value; // the value, or the whole text of a comment line
  };
  struct Section {
    std::string Name;
    std::vector<Line> Lines;
  };
  void Parse(const std::string &text);
  std::string Render() const;
  void LoadFromDisk();
  Section *FindSection(const std::string &name);
  Line *FindLine(Section &s, const std::string &ident);
  void Changed() { FModified = true; }
  virtual bool StripQuotes() const { return false; }

  std::vector<Line> FPreamble; // lines before the first section
  std::vector<Section> FSections;
  bool FUtf8 = false;
  bool FModified = false;
  int64_t FDiskStamp = -1; // modification time in ns of what we read, -1 when there was no file
  int64_t FDiskSize = -1;
};

// Changes reach the disk at once, and reads see changes others made to the file, as the
// platform's ini routines behave. Values in matching quotes are given without them. A change
// that cannot be written raises EIniFileException "Unable to write to %s".
class TIniFile : public TMemIniFile {
public:
  explicit TIniFile(const std::string &fileName, bool utf8 = false);

  std::string ReadString(const std::string &section, const std::string &ident, const std::string &def) override;
  void WriteString(const std::string &section, const std::string &ident, const std::string &value) override;
  void ReadSection(const std::string &section, TStrings &strings) override;
  void ReadSections(TStrings &strings) override;
  void ReadSectionValues(const std::string &section, TStrings &strings) override;
  void EraseSection(const std::string &section) override;
  void DeleteKey(const std::string &section, const std::string &ident) override;
  bool ValueExists(const std::string &section, const std::string &ident) override;

protected:
  bool StripQuotes() const override { return true; }

private:
  void Refresh();
  void Flush(); // EIniFileException "Unable to write to %s"
};
