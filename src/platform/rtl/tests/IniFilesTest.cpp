#include <gtest/gtest.h>

#include "platform/rtl/tests/RtlTestSupport.h"

#include "platform/rtl/FileUtils.h"
#include "platform/rtl/IniFiles.h"

namespace {
using TempDir = tl::test::TempDirectory;
using SettingsGuard = tl::test::FormatSettingsGuard;
} // namespace

TEST(IniReading, CaseInsensitiveKeysAndTypedValues) {
  TempDir d;
  std::string f = d.File("zezirid.ini");
  tl::WriteFileBytes(f, "; administraties\r\n[Algemeen]\r\nNaam = Caf\xE9 Noord \r\nAantal=12\r\nHex=0x1F\r\n"
                        "Actief=1\r\nOud=True\r\nBedrag=12,5\r\nPunt=7.25\r\nDatum=31-12-2024\r\nQuoted=\"a b\"\r\n"
                        "Fout=abc\r\n\r\n[Leeg]\r\n");
  TIniFile ini(f);
  EXPECT_EQ(ini.ReadString("algemeen", "NAAM", ""), "Caf\xC3\xA9 Noord");
  EXPECT_EQ(ini.ReadString("Algemeen", "Missing", "def"), "def");
  EXPECT_EQ(ini.ReadInteger("Algemeen", "Aantal", 0), 12);
  EXPECT_EQ(ini.ReadInteger("Algemeen", "Hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger("Algemeen", "Fout", -1), -1);
  EXPECT_TRUE(ini.ReadBool("Algemeen", "Actief", false));
  EXPECT_TRUE(ini.ReadBool("Algemeen", "Oud", false));
  EXPECT_TRUE(ini.ReadBool("Algemeen", "Fout", true));
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Algemeen", "Bedrag", 0), 12.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Algemeen", "Punt", 0), 7.25); // a point is read in Dutch settings too
  EXPECT_DOUBLE_EQ(ini.ReadDate("Algemeen", "Datum", 0), EncodeDate(2024, 12, 31));
  EXPECT_DOUBLE_EQ(ini.ReadDate("Algemeen", "Fout", 3), 3);
  EXPECT_EQ(ini.ReadString("Algemeen", "Quoted", ""), "a b");
  TMemIniFile mem(f);
  EXPECT_EQ(mem.ReadString("Algemeen", "Quoted", ""), "\"a b\"");
  EXPECT_TRUE(ini.SectionExists("LEEG"));
  EXPECT_FALSE(ini.SectionExists("Nope"));
  EXPECT_TRUE(ini.ValueExists("Algemeen", "aantal"));
  EXPECT_FALSE(ini.ValueExists("Leeg", "aantal"));
  TStringList keys, sections, values;
  ini.ReadSection("Algemeen", keys);
  EXPECT_EQ(keys.Count(), 10);
  EXPECT_EQ(keys[0], "Naam");
  ini.ReadSections(sections);
  EXPECT_EQ(sections.ToVector(), (std::vector<std::string>{"Algemeen", "Leeg"}));
  ini.ReadSectionValues("Algemeen", values);
  EXPECT_EQ(values.Values("Aantal"), "12");
}

TEST(IniWriting, ImmediateAtomicAndCommentsKept) {
  SettingsGuard guard;
  FormatSettings = TFormatSettings::Dutch();
  TempDir d;
  std::string f = d.File("qvlogon.ini");
  tl::WriteFileBytes(f, "; niet wijzigen\r\n[DB]\r\nServer=localhost\r\n; poort\r\nPort=3050\r\n");
  {
    TIniFile ini(f);
    ini.WriteString("db", "PORT", "3051");
    ini.WriteString("DB", "Pad", "/data/\xC3\xA9.fdb");
    ini.WriteInteger("Nieuw", "Getal", -5);
    ini.WriteBool("Nieuw", "Aan", true);
    ini.WriteFloat("Nieuw", "Factor", 1.5);
    ini.WriteDate("Nieuw", "Datum", EncodeDate(2024, 2, 29));
    ini.WriteString("Nieuw", "Regels", "a\r\nb");
  }
  EXPECT_EQ(tl::ReadFileBytes(f), "; niet wijzigen\r\n[DB]\r\nServer=localhost\r\n; poort\r\nPort=3051\r\n"
                                  "Pad=/data/\xE9.fdb\r\n\r\n[Nieuw]\r\nGetal=-5\r\nAan=1\r\nFactor=1,5\r\n"
                                  "Datum=29-02-2024\r\nRegels=a  b\r\n");
  TIniFile ini(f);
  ini.DeleteKey("Nieuw", "Aan");
  ini.EraseSection("DB");
  TMemIniFile check(f);
  EXPECT_FALSE(check.SectionExists("DB"));
  EXPECT_FALSE(check.ValueExists("Nieuw", "Aan"));
  EXPECT_EQ(check.ReadInteger("Nieuw", "Getal", 0), -5);
}

TEST(IniWriting, MemIniWritesOnlyOnUpdate) {
  TempDir d;
  std::string f = d.File("mem.ini");
  TMemIniFile ini(f);
  ini.WriteString("A", "k", "v");
  EXPECT_TRUE(ini.Modified());
  EXPECT_FALSE(FileExists(f));
  ini.UpdateFile();
  EXPECT_EQ(tl::ReadFileBytes(f), "[A]\r\nk=v\r\n");
  EXPECT_FALSE(ini.Modified());
  TStringList lines;
  ini.GetStrings(lines);
  EXPECT_EQ(lines.ToVector(), (std::vector<std::string>{"[A]", "k=v"}));
}

TEST(IniReading, SeesChangesOthersMade) {
  TempDir d;
  std::string f = d.File("shared.ini");
  TIniFile reader(f);
  EXPECT_EQ(reader.ReadString("S", "k", "none"), "none");
  TIniFile writer(f);
  writer.WriteString("S", "k", "set");
  EXPECT_EQ(reader.ReadString("S", "k", "none"), "set");
}

TEST(IniReading, Utf8WithByteOrderMark) {
  TempDir d;
  std::string f = d.File("utf.ini");
  tl::WriteFileBytes(f, "\xEF\xBB\xBF[S]\nk=\xE2\x82\xAC\n");
  TMemIniFile ini(f);
  EXPECT_EQ(ini.ReadString("S", "k", ""), "\xE2\x82\xAC");
  TIniFile unreadable(d.Path + "/missing.ini");
  EXPECT_EQ(unreadable.ReadString("S", "k", "d"), "d");
}

TEST(IniWriting, UnwritableFileRaisesIniError) {
  TempDir d;
  std::string f = d.File("no/such/folder/x.ini");
  TIniFile ini(f);
  try {
    ini.WriteString("S", "k", "v");
    FAIL();
  } catch (const EIniFileException &e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + f);
  }
  EXPECT_EQ(ini.ReadString("S", "k", "none"), "none");
}
