#include <gtest/gtest.h>

#include "../../docs/tests/MessageRecorder.h"

#include <cstdlib>

#include "db/QVSession.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/print/Printers.h"
#include "platform/rtl/FileUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "reports/overview/U_MdAlgemeenPrinten.h"

namespace {

// The general code tables with a few rows each, as the payroll settings keep them.
class GeneralDataLists : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    // The administration's bank table holds its fixed rows; this list shows the test's own.
    if (TableExists("TBL_ALGEMEEN_KODE_BANK"))
      Exec("DELETE FROM TBL_ALGEMEEN_KODE_BANK");
    else
      Exec("CREATE TABLE TBL_ALGEMEEN_KODE_BANK (BK_KODE_BANK INTEGER, BK_BANKNAAM VARCHAR(40))");
    // The payroll's general code tables stand in the administration; the lists show the test's rows.
    auto table = [](const std::string &name, const std::string &columns) {
      if (TableExists(name))
        Exec("DELETE FROM " + name);
      else
        Exec("CREATE TABLE " + name + " (" + columns + ")");
    };
    table("TBL_ALGEMEEN_KODE_ZIEKENFONDS", "ZF_KODE_ZIEKENFONDS INTEGER, ZF_NAAM_ZIEKENFONDS VARCHAR(40), "
                                           "ZF_ADRES VARCHAR(40), ZF_POSTCODE VARCHAR(10), ZF_PLAATS VARCHAR(40)");
    table("TBL_ALGEMEEN_KODE_LAND", "LD_KODE_LAND VARCHAR(3), LD_LANDNAAM VARCHAR(40)");
    table("TBL_ALGEMEEN_KODE_NATIONALITEIT", "KN_KODE_NATIONALITEIT INTEGER, KN_NATIONALITEITNAAM VARCHAR(40)");
    table("TBL_ALGEMEEN_KODE_TAAL", "TA_KODE_TAAL INTEGER, TA_TAALNAAM VARCHAR(40)");
    // The holidays table stands in the administration; the list also shows its number and country.
    if (!FieldExists("TBL_ALGEMEEN_BIJZONDERE_DAGEN", "BD_KODE_LAND"))
      Exec("ALTER TABLE TBL_ALGEMEEN_BIJZONDERE_DAGEN ADD ID INTEGER, ADD BD_KODE_LAND VARCHAR(3)");
    table("TBL_ALGEMEEN_KODE_REGISTRATIE", "SR_KODE_SOORT_REGISTRATIE INTEGER, SR_OMSCHRIJVING VARCHAR(40), "
                                           "SR_OFFICEEL CHAR(1)");
    Exec("INSERT INTO TBL_ALGEMEEN_KODE_BANK (BK_KODE_BANK, BK_BANKNAAM) VALUES (1, 'Rabobank')");
    Exec("INSERT INTO TBL_ALGEMEEN_KODE_BANK (BK_KODE_BANK, BK_BANKNAAM) VALUES (2, 'ING Bank')");
    Exec("INSERT INTO Tbl_Algemeen_Kode_Land (LD_KODE_LAND, LD_LANDNAAM) VALUES ('NL', 'Nederland')");
    Exec("INSERT INTO Tbl_Algemeen_Kode_Land (LD_KODE_LAND, LD_LANDNAAM) VALUES ('BE', 'Belgie')");
    Exec("DELETE FROM TBL_ALGEMEEN_BIJZONDERE_DAGEN");
    Exec("INSERT INTO TBL_ALGEMEEN_BIJZONDERE_DAGEN (ID, BD_OMSCHRIJVING, BD_KODE_LAND, BD_DATUM, BD_NATIONALE_FEESTDAG) "
         "VALUES (1, 'Koningsdag', 'NL', '27-APR-2026', 'T')");
    Exec("INSERT INTO TBL_ALGEMEEN_BIJZONDERE_DAGEN (ID, BD_OMSCHRIJVING, BD_KODE_LAND, BD_DATUM, BD_NATIONALE_FEESTDAG) "
         "VALUES (2, 'Carnaval', 'BE', '16-FEB-2026', 'F')");
    Exec("INSERT INTO TBL_ALGEMEEN_KODE_REGISTRATIE (SR_KODE_SOORT_REGISTRATIE, SR_OMSCHRIJVING, SR_OFFICEEL) "
         "VALUES (1, 'Paspoort', 'T')");
  }
  void SetUp() override {
    previous = SetPrinter(std::make_unique<TPrinter>());
    Printer()->SetOutput(pouPdf);
    Printer()->SetFileName(tl::test::TempDir() + "/general.pdf");
  }
  void TearDown() override { SetPrinter(std::move(previous)); }
  std::unique_ptr<TPrinter> previous;
};

// The text of the pages a list shows in the preview, read when the preview comes up.
std::string PreviewedText(TMardeluneAlgemeenPrinten *w) {
  std::string text;
  for (auto &p : w->LastReport->Report().Pages())
    for (auto &l : p.TextLines()) text += l + "\n";
  return text;
}

TEST_F(GeneralDataLists, BanksArePreviewedAndCountriesPrinted) {
  tl::test::ScriptedDialogs dialogs;
  tl::test::FormPtr<TMardeluneAlgemeenPrinten> w(TCustomForm::Create<TMardeluneAlgemeenPrinten>(nullptr));
  EXPECT_TRUE(w->sbSelektie->Down());
  EXPECT_FALSE(w->chkBanken->Checked());
  w->chkBanken->SetChecked(true);
  w->chkLanden->SetChecked(true);
  std::string banks;
  dialogs.OnModal([&](TCustomForm *) { banks = PreviewedText(w.get()); });
  tl::test::Click(w->btnAfdrukken);
  EXPECT_NE(banks.find("Overzicht van aanwezige banken"), std::string::npos) << banks;
  EXPECT_NE(banks.find("Rabobank"), std::string::npos);
  EXPECT_NE(banks.find("ING Bank"), std::string::npos);
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Modal), 1);
  // The countries went to the printer.
  ASSERT_GE(Printer()->PageCount(), 1);
  const std::string pdf = tl::test::TempDir() + "/general.pdf";
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + pdf + ".txt'").c_str()), 0);
  const std::string printed = tl::ReadFileBytes(pdf + ".txt");
  EXPECT_NE(printed.find("Nederland"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Belgie"), std::string::npos);
}

TEST_F(GeneralDataLists, HolidaysShowTheCountryNameAndTheNationalMark) {
  tl::test::ScriptedDialogs dialogs;
  tl::test::FormPtr<TMardeluneAlgemeenPrinten> w(TCustomForm::Create<TMardeluneAlgemeenPrinten>(nullptr));
  tl::test::Click(w->sbAlleOverzichten);
  for (TCheckBox *c : {w->chkBanken, w->chkZiekenfondsen, w->chkLanden, w->chkNationaliteiten, w->chkTalen,
                       w->chkRegistratiebewijzen})
    EXPECT_TRUE(c->Checked());
  tl::test::Click(w->sbSelektie);
  EXPECT_FALSE(w->chkBanken->Checked());
  w->chkFeestdagen->SetChecked(true);
  std::vector<bool> marks;
  std::string text;
  dialogs.OnModal([&](TCustomForm *) {
    text = PreviewedText(w.get());
    for (auto &p : w->LastReport->Report().Pages())
      for (auto &it : p.Items)
        if (it.Kind == tl::report::okCheckBox) marks.push_back(it.Checked);
  });
  w->actAfdrukvoorbeeld->Execute();
  EXPECT_NE(text.find("Koningsdag"), std::string::npos) << text;
  EXPECT_NE(text.find("Nederland"), std::string::npos);
  EXPECT_EQ(text.find(" NL "), std::string::npos);
  // In date order: Carnaval (not national) before Koningsdag (national).
  EXPECT_EQ(marks, (std::vector<bool>{false, true}));
}

TEST_F(GeneralDataLists, HolidaysWithoutNumberAndCountryStillPrint) {
  tl::test::ScriptedDialogs dialogs;
  Exec("ALTER TABLE TBL_ALGEMEEN_BIJZONDERE_DAGEN DROP ID, DROP BD_KODE_LAND");
  tl::test::FormPtr<TMardeluneAlgemeenPrinten> w(TCustomForm::Create<TMardeluneAlgemeenPrinten>(nullptr));
  w->chkFeestdagen->SetChecked(true);
  std::string text;
  dialogs.OnModal([&](TCustomForm *) { text = PreviewedText(w.get()); });
  w->actAfdrukvoorbeeld->Execute();
  EXPECT_NE(text.find("Koningsdag"), std::string::npos) << text;
  EXPECT_NE(text.find("Carnaval"), std::string::npos);
  Exec("ALTER TABLE TBL_ALGEMEEN_BIJZONDERE_DAGEN ADD ID INTEGER, ADD BD_KODE_LAND VARCHAR(3)");
  Exec("UPDATE TBL_ALGEMEEN_BIJZONDERE_DAGEN SET ID = 1, BD_KODE_LAND = 'NL' WHERE BD_OMSCHRIJVING = 'Koningsdag'");
  Exec("UPDATE TBL_ALGEMEEN_BIJZONDERE_DAGEN SET ID = 2, BD_KODE_LAND = 'BE' WHERE BD_OMSCHRIJVING = 'Carnaval'");
}

TEST_F(GeneralDataLists, PreviewOfAllListsRunsThemInOrder) {
  tl::test::ScriptedDialogs dialogs;
  tl::test::FormPtr<TMardeluneAlgemeenPrinten> w(TCustomForm::Create<TMardeluneAlgemeenPrinten>(nullptr));
  tl::test::Click(w->sbAlleOverzichten);
  std::vector<std::string> titles;
  for (int i = 0; i < 7; ++i)
    dialogs.OnModal([&](TCustomForm *) { titles.push_back(w->LastReport->Owner()->ClassType()->ClassName()); });
  w->actAfdrukvoorbeeld->Execute();
  EXPECT_EQ(titles, (std::vector<std::string>{"TQRPALGBANK", "TQRPALGZIEKENFONDS", "TQRPALGFEESTDAGEN",
                                              "TQRPALGLANDNAMEN", "TQRPALGNATIONALITEIT", "TQRPALGTALEN",
                                              "TQRPALGREGISTRATIE"}));
}

} // namespace
