#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/objects/docRegionDB.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct Sink : IdocMessageSink {
  std::vector<int> Numbers;
  void LogMessage(TdocMessage *m) override { Numbers.push_back(m->Number()); }
  bool Has(int n) const { return std::find(Numbers.begin(), Numbers.end(), n) != Numbers.end(); }
};

struct TempFiles : tl::test::TempFolder {
  TempFiles() : TempFolder("objA_rdb_") {}
};

const std::string Header = "[Header]\nVersion=1.0.0\nCompression=None\n";

const std::string Good = Header +
                         "Regions=nl_NL, fr_BE\n"
                         "TimeZones=Europe/Amsterdam, Europe/Brussels, UTC\n"
                         "[nl_NL]\n"
                         "Description=Nederland\n"
                         "DecimalSymbol=','\nDigitGroupingSymbol='.'\nDateSeparator='-'\nTimeSeparator=':'\n"
                         "CurrencySymbol='EUR'\nShortDateFormat='dd-MM-yyyy'\nLongDateFormat='d MMMM yyyy'\n"
                         "ShortTimeFormat='H:mm'\nLongTimeFormat='HH:mm:ss'\n"
                         "TimeZones=Europe/Amsterdam\nTimeZone=Europe/Amsterdam\n"
                         "DecimalSymbol=','\n"
                         "[fr_BE]\nTimeZones=Europe/Brussels, UTC\n"
                         "[Europe/Amsterdam]\nGMTDiff=3600000\n"
                         "DSTChanges=(63847299600000,63865443600000),(63879354000000,63896893200000,1800000)\n"
                         "[Europe/Brussels]\nGMTDiff=3600000\n"
                         "[UTC]\n";

} // namespace

TEST(RegionDatabase, ReadsRegionsZonesAndPeriods) {
  TempFiles files;
  Sink sink;
  TdocRegionDB db(files.Write("regions.rdb", Good), &sink);
  TdocRegion *nl = db.FindRegion("nl", "NL");
  ASSERT_NE(nl, nullptr);
  EXPECT_EQ(nl->GetName(), "nl_NL");
  EXPECT_EQ(nl->Description, "Nederland");
  EXPECT_EQ(nl->DecimalSymbol, ",");
  EXPECT_EQ(nl->ShortDateFormat, "dd-MM-yyyy");
  EXPECT_EQ(nl->LongTimeFormat, "HH:mm:ss");
  ASSERT_NE(nl->TimeZone(), nullptr);
  EXPECT_EQ(nl->TimeZone()->GetName(), "Europe/Amsterdam");
  EXPECT_EQ(db.FindRegion("de", "DE"), nullptr);
  EXPECT_EQ(db.FindRegion("fr", "BE")->TimeZones()->NamesText(), "Europe/Brussels, UTC");
  TdocTimeZone *ams = db.FindZone("Europe/Amsterdam");
  ASSERT_NE(ams, nullptr);
  EXPECT_EQ(ams->GMTDiff(), 3600000);
  ASSERT_EQ(ams->DSTChanges()->GetCount(), 2);
  auto *first = static_cast<TdocDSTPeriod *>(ams->DSTChanges()->PeriodAt(0));
  EXPECT_EQ(first->LowerBound()->DateTimeRepr(), 63847299600000LL);
  EXPECT_EQ(first->DSTDiff(), 3600000);
  EXPECT_EQ(static_cast<TdocDSTPeriod *>(ams->DSTChanges()->PeriodAt(1))->DSTDiff(), 1800000);
  EXPECT_TRUE(db.FindZone("UTC")->DSTChanges()->IsEmpty());
  EXPECT_EQ(db.FindZone("UTC")->GMTDiff(), 0);
  EXPECT_TRUE(sink.Has(999939));
  // A date-time in a loaded zone reads its local time through the zone.
  TdocDateTime dt(ams, EncodeDate(2024, 7, 1) + EncodeTime(12, 0, 0, 0));
  EXPECT_EQ(dt.GetHour(), 12);
}

TEST(RegionDatabase, DamagedFilesAreRefused) {
  struct Case {
    const char *what;
    std::string content;
    int message;
  } cases[] = {
      {"zone of a region not in the header", Header + "Regions=nl_NL\nTimeZones=UTC\n[nl_NL]\nTimeZones=Mars\n", 999932},
      {"default zone not in the header", Header + "Regions=nl_NL\nTimeZones=UTC\n[nl_NL]\nTimeZone=Mars\n", 999932},
      {"zone twice", Header + "Regions=nl_NL\nTimeZones=UTC,UTC\n", 999931},
      {"region section not in the header", Header + "Regions=nl_NL\nTimeZones=UTC\n[de_DE]\nDecimalSymbol=','\n",
       999933},
      {"zone section not in the header", Header + "Regions=nl_NL\nTimeZones=UTC\n[CET]\nGMTDiff=1\n", 999932},
      {"malformed section", Header + "Regions=nl_NL\nTimeZones=UTC\n[nl.NL]\n", 999934},
      {"old version", "[Header]\nVersion=0.1.0\nCompression=None\nRegions=nl_NL\nTimeZones=UTC\n", 999930},
      {"compression", "[Header]\nVersion=1.0.0\nCompression=lzw\nRegions=nl_NL\nTimeZones=UTC\n", 999923},
      {"broken period", Header + "Regions=nl_NL\nTimeZones=UTC\n[UTC]\nDSTChanges=(1;2)\n", 999920},
  };
  TempFiles files;
  for (auto &c : cases) {
    Sink sink;
    try {
      TdocRegionDB db(files.Write("bad.rdb", c.content), &sink);
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const EdocI18nDBError &e) {
      EXPECT_STREQ(e.what(), "Error reading region database.") << c.what;
    }
    EXPECT_TRUE(sink.Has(c.message)) << c.what;
  }
}

TEST(RegionDatabase, SaveAndReadBack) {
  TempFiles files;
  std::string f = files.Write("regions.rdb", Good);
  TdocRegionDB db(f, nullptr);
  std::string saved = (files.path / "saved.rdb").string();
  db.Save(saved);
  TdocRegionDB back(saved, nullptr);
  EXPECT_EQ(back.Regions()->NamesText(), "fr_BE, nl_NL");
  EXPECT_EQ(back.Zones()->NamesText(), "Europe/Amsterdam, Europe/Brussels, UTC");
  TdocRegion *nl = back.FindRegion("nl", "NL");
  EXPECT_EQ(nl->Description, ""); // not saved
  EXPECT_EQ(nl->CurrencySymbol, "EUR");
  EXPECT_EQ(nl->TimeZone()->GetName(), "Europe/Amsterdam");
  EXPECT_EQ(nl->TimeZones()->NamesText(), "Europe/Amsterdam");
  TdocTimeZone *ams = back.FindZone("Europe/Amsterdam");
  ASSERT_EQ(ams->DSTChanges()->GetCount(), 2);
  EXPECT_EQ(static_cast<TdocDSTPeriod *>(ams->DSTChanges()->PeriodAt(1))->UpperBound()->DateTimeRepr(),
            63896893200000LL);
  EXPECT_EQ(static_cast<TdocDSTPeriod *>(ams->DSTChanges()->PeriodAt(1))->DSTDiff(), 1800000);
  EXPECT_EQ(back.FindZone("UTC")->GMTDiff(), 0);
  std::ifstream in(saved, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("[UTC]\r\nGMTDiff"), std::string::npos);
  EXPECT_NE(text.find("[Header]\r\nVersion=1.0.0\r\nCompression=None\r\nRegions=fr_BE,nl_NL\r\n"
                      "TimeZones=Europe/Amsterdam,Europe/Brussels,UTC\r\n"),
            std::string::npos)
      << text;
}
