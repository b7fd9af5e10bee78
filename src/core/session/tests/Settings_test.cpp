#include <functional>
#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "core/session/Dm_Instellingen.h"
#include "core/session/Dm_Opties.h"

using namespace tl::test;

class Settings : public TSessionFixture {
protected:
  void SetUp() override { Exec("delete from TBL_INSTELLINGEN"); }
};

TEST_F(Settings, RoundTripPerUserAndModule) {
  struct Case {
    const char *Key, *Value;
    int Module, User;
  } cases[] = {{"SpeedLog", "T", 0, 5}, {"SpeedLog", "F", 0, 6}, {"SpeedLog", "X", 3, 5}, {"SpeedLog", "A", 0, 0}};
  for (const auto &c : cases)
    SetSetting(c.Key, c.Value, c.Module, c.User);
  for (const auto &c : cases)
    EXPECT_EQ(GetSetting(c.Key, "default", c.Module, c.User), c.Value) << c.Module << "/" << c.User;
  EXPECT_EQ(GetSetting("SpeedLog", "default", 0, 7), "default") << "a user's read does not fall back";
  SetSetting("SpeedLog", "T2", 0, 5);
  EXPECT_EQ(GetSetting("SpeedLog", "", 0, 5), "T2");
  EXPECT_EQ(Scalar("select count(*) from TBL_INSTELLINGEN where INS_USER = 5 and INS_MODULE = 0").AsInteger(), 1);
}

TEST_F(Settings, NullValueReadsEmptyAndAdministrationRowsWithNullOrZeroUser) {
  Exec("insert into TBL_INSTELLINGEN (INS_DESCRIPTION, INS_VALUE, INS_MODULE, INS_USER) values ('K1', null, 0, null)");
  EXPECT_EQ(GetSetting("K1", "def", 0, 0), "");
  Exec("insert into TBL_INSTELLINGEN (INS_DESCRIPTION, INS_VALUE, INS_MODULE, INS_USER) values ('K2', 'nul', 0, 0)");
  EXPECT_EQ(GetSetting("K2", "def", 0, 0), "nul");
}

TEST_F(Settings, DuplicateRowsReadAsDefaultUntilTheNextSaveFoldsThem) {
  Exec("insert into TBL_INSTELLINGEN (INS_DESCRIPTION, INS_VALUE, INS_MODULE, INS_USER) values ('Dup', 'a', 2, null)");
  Exec("insert into TBL_INSTELLINGEN (INS_DESCRIPTION, INS_VALUE, INS_MODULE, INS_USER) values ('Dup', 'b', 2, 0)");
  EXPECT_EQ(GetSetting("Dup", "def", 2, 0), "def");
  SetSetting("Dup", "c", 2, 0);
  EXPECT_EQ(GetSetting("Dup", "def", 2, 0), "c");
  EXPECT_EQ(Scalar("select count(*) from TBL_INSTELLINGEN where INS_DESCRIPTION = 'Dup'").AsInteger(), 1);
}

TEST_F(Settings, FailedSaveIsReportedAndStoresNothing) {
  const std::string longKey(300, 'k'); // wider than INS_DESCRIPTION
  EXPECT_THROW(SetSetting(longKey, "v", 0, 0), ESettingsException);
  EXPECT_EQ(Scalar("select count(*) from TBL_INSTELLINGEN").AsInteger(), 0);
  SetSetting("Quote'\"Key", "va'lue\"", 0, 0);
  EXPECT_EQ(GetSetting("Quote'\"Key", "", 0, 0), "va'lue\"") << "values travel as parameters";
}

TEST_F(Settings, ConsolidationNumbersOutsideTheirRangeAreRefused) {
  struct Case {
    const char *Use, *Digits, *Local;
    int Digits_, Local_;
  } cases[] = {{"F", "3", "20", -1, -1}, {"T", "6", "99", -1, 99}, {"T", "1", "10", -1, 10},
               {"T", "5", "100", 5, -1}, {"T", "-1", "9", -1, -1}, {"T", "abc", "50", -1, 50}};
  for (const auto &c : cases) {
    SetSetting("use_consolidation", c.Use);
    SetSetting("max_relation_digits", c.Digits);
    SetSetting("local_db_number", c.Local);
    TdmGlobalDBSettings s;
    EXPECT_EQ(s.MaxRelationDigits, c.Digits_) << c.Digits;
    EXPECT_EQ(s.LocalDbNumber, c.Local_) << c.Local;
  }
}

TEST_F(Settings, OptionsWriteBackOnlyWhatWasChanged) {
  {
    TDmOpties a;
    TDmOpties b;
    b.SetPayslipModel(7);
    a.SetTelebankPad("/bank");
  } // both destroyed: each writes its own change only
  EXPECT_EQ(Scalar("select QV_LNSTRK_MODEL from TBL_QUORVANEL").AsInteger(), 7);
  EXPECT_EQ(Scalar("select QV_TELEBANK_PAD from TBL_QUORVANEL").AsString(), "/bank");
}

TEST_F(Settings, PayslipFlagsAreWrittenBitByBitAndUnusedBitsStayOff) {
  Exec("update TBL_QUORVANEL set QV_LNSTRK_OPTIES = " + IntToStr((1 << 0) | (1 << 15) | (1 << 3)));
  {
    TDmOpties a;
    TDmOpties b;
    EXPECT_FALSE(a.PayslipFlag(0));
    EXPECT_FALSE(a.PayslipFlag(15));
    EXPECT_TRUE(a.PayslipFlag(3));
    a.SetPayslipFlag(22, true);
    a.SetPayslipFlag(15, true); // not a flag: ignored
    b.SetPayslipFlag(3, false);
    EXPECT_FALSE(b.PayslipFlag(3));
  } // each writes only the flag it changed
  EXPECT_EQ(Scalar("select QV_LNSTRK_OPTIES from TBL_QUORVANEL").AsInteger(), (1 << 0) | (1 << 15) | (1 << 22));
  TDmOpties c;
  EXPECT_TRUE(c.PayslipFlag(22));
  EXPECT_FALSE(c.PayslipFlag(3));
  EXPECT_FALSE(c.PayslipFlag(15));
}

TEST_F(Settings, OptionsFileNameAndGuilderAmountsAreWrittenOnRelease) {
  {
    TDmOpties a;
    a.SetTelebankFile("clieop.txt");
    a.SetEuroAmounts(false);
    EXPECT_EQ(TDmOpties::CurrencyString(), "fl ");
  }
  EXPECT_EQ(Scalar("select QV_TELEBANK_BESTANDSNAAM from TBL_QUORVANEL").AsString(), "clieop.txt");
  EXPECT_EQ(Scalar("select QV_EURO_BESTAND from TBL_QUORVANEL").AsString(), "F");
  {
    TDmOpties b;
    EXPECT_FALSE(b.EuroAmounts());
    EXPECT_EQ(b.GetTelebankFile(), "clieop.txt");
    b.SetEuroAmounts(true);
    EXPECT_EQ(TDmOpties::CurrencyString(), "\xE2\x82\xAC ");
  }
  EXPECT_EQ(Scalar("select QV_EURO_BESTAND from TBL_QUORVANEL").AsString(), "T");
}

TEST_F(Settings, HourKindOptionsGoStraightToTheirOwnColumn) {
  struct Kind {
    const char *column;
    std::function<int(TDmOpties &)> get;
    std::function<void(TDmOpties &, int)> set;
  } kinds[] = {
      {"QV_BONUSUREN_OPTIES", &TDmOpties::GetBonusHourOptions, &TDmOpties::SetBonusHourOptions},
      {"QV_VSUREN_OPTIES", &TDmOpties::GetHolidayHourOptions, &TDmOpties::SetHolidayHourOptions},
      {"QV_LHSUBUREN_OPTIES", &TDmOpties::GetSubsidisedHourOptions, &TDmOpties::SetSubsidisedHourOptions},
      {"QV_SPAARUREN_OPTIES", &TDmOpties::GetSavingHourOptions, &TDmOpties::SetSavingHourOptions},
      {"QV_SPECIFICATIE_UREN_OPTIES", &TDmOpties::GetHourSpecificationOptions,
       &TDmOpties::SetHourSpecificationOptions},
      {"QV_WG_OPTIES_1", &TDmOpties::GetEmployerOptions1, &TDmOpties::SetEmployerOptions1},
      {"QV_GEWDAGUREN_OPTIES", &TDmOpties::GetWeightedDayHourOptions, &TDmOpties::SetWeightedDayHourOptions},
  };
  Exec("update TBL_QUORVANEL set QV_BONUSUREN_OPTIES = null, QV_VSUREN_OPTIES = null, QV_LHSUBUREN_OPTIES = null, "
       "QV_SPAARUREN_OPTIES = null, QV_SPECIFICATIE_UREN_OPTIES = null, QV_WG_OPTIES_1 = null, "
       "QV_GEWDAGUREN_OPTIES = null, QV_PREMIEUREN_OPTIES = 9");
  TDmOpties o;
  EXPECT_EQ(o.GetPremiumHourOptions(), 9);
  int value = 3;
  for (const Kind &k : kinds) {
    SCOPED_TRACE(k.column);
    EXPECT_EQ(k.get(o), 0); // not yet set
    k.set(o, value);
    EXPECT_EQ(Scalar(std::string("select ") + k.column + " from TBL_QUORVANEL").AsInteger(), value);
    EXPECT_EQ(k.get(o), value);
    value *= 2;
  }
  // Each writer touched its own column only.
  value = 3;
  for (const Kind &k : kinds) {
    EXPECT_EQ(k.get(o), value) << k.column;
    value *= 2;
  }
}

TEST_F(Settings, LastPeriodCalculatedReadsTheHighestCalculationPeriod) {
  Exec("delete from TBL_BEREKENING_PERIODE_INDELING");
  TDmOpties o;
  EXPECT_FALSE(o.LastPeriodCalculated());
  EXPECT_TRUE(o.LastPeriodChecked());
  Exec("insert into TBL_BEREKENING_PERIODE_INDELING (PI_PERIODENUMMER, PI_BEREKEND) values (1, 'T')");
  Exec("insert into TBL_BEREKENING_PERIODE_INDELING (PI_PERIODENUMMER, PI_BEREKEND) values (12, 'F')");
  EXPECT_FALSE(o.LastPeriodCalculated());
  Exec("update TBL_BEREKENING_PERIODE_INDELING set PI_BEREKEND = 'T' where PI_PERIODENUMMER = 12");
  EXPECT_TRUE(o.LastPeriodCalculated());
  Exec("delete from TBL_BEREKENING_PERIODE_INDELING");
}

TEST(NewYearWindow, FifteenNovemberToFifteenFebruary) {
  struct Case {
    int Y, M, D;
    bool In;
    int FromYear;
  } cases[] = {{2025, 2, 15, true, 2024}, {2025, 2, 16, false, 2025}, {2025, 11, 14, false, 2025},
               {2025, 11, 15, true, 2025}, {2026, 1, 1, true, 2025}};
  for (const auto &c : cases) {
    TDateTime today = EncodeDate(c.Y, c.M, c.D), from, until;
    TDmInstellingen::GetNewYearWindow(from, until, today);
    EXPECT_EQ(TDmInstellingen::InNewYearWindow(today), c.In) << c.Y << "-" << c.M << "-" << c.D;
    EXPECT_EQ(YearOf(from), c.FromYear);
    EXPECT_EQ(MonthOf(from), 11);
  }
}

TEST_F(Settings, DescriptionOfAGroupValueNeedsExactlyOneRow) {
  TDmInstellingen dm;
  EXPECT_EQ(dm.GetDescription("PDM", 3), "Maart");
  EXPECT_EQ(dm.GetDescription("PDM", 13), "");
  Exec("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values ('PDM', 4, 'Nog een april')");
  EXPECT_EQ(dm.GetDescription("PDM", 4), "");
  Exec("delete from TBL_DESCRIPTIONS where DS_DESCRIPTION = 'Nog een april'");
}

TEST_F(Settings, ASettingChangedSinceItWasReadIsRefusedAndOneLeftAsReadIsNotWrittenBack) {
  TDmInstellingen shown;
  SetSetting("Kleur", "blauw", 4, 0);
  EXPECT_EQ(shown.GetSetting("Kleur", "", 4, 0), "blauw");
  EXPECT_EQ(shown.GetSetting("Vorm", "rond", 4, 0), "rond"); // not stored yet
  Exec("update TBL_INSTELLINGEN set INS_VALUE = 'groen' where INS_DESCRIPTION = 'Kleur'"); // another user
  shown.SetSetting("Kleur", "blauw", 4, 0);  // left as shown
  EXPECT_EQ(GetSetting("Kleur", "", 4, 0), "groen");
  EXPECT_THROW(shown.SetSetting("Kleur", "rood", 4, 0), ESettingsException);
  EXPECT_EQ(GetSetting("Kleur", "", 4, 0), "groen");
  SetSetting("Vorm", "vierkant", 4, 0); // another user stores the one read as absent
  EXPECT_THROW(shown.SetSetting("Vorm", "driehoek", 4, 0), ESettingsException);
  EXPECT_EQ(GetSetting("Vorm", "", 4, 0), "vierkant");
  EXPECT_EQ(Scalar("select count(*) from TBL_INSTELLINGEN where INS_DESCRIPTION = 'Vorm'").AsInteger(), 1);
  // read again, both go in; the next change starts from what was stored
  shown.GetSetting("Kleur", "", 4, 0);
  shown.SetSetting("Kleur", "rood", 4, 0);
  shown.SetSetting("Kleur", "paars", 4, 0);
  EXPECT_EQ(GetSetting("Kleur", "", 4, 0), "paars");
}
