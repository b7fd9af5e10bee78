// The checks of the start: regional settings (a warning), screen size, the start-up failure text.

#include <gtest/gtest.h>

#include "app/un_Startup.h"

using namespace tl::app;

TEST(StartupChecks, RegionalSettingsWarnOnTheFirstDifference) {
  struct Case {
    const char *ShortDate;
    char Decimal, Thousands;
    bool Warns;
  } cases[] = {{"dd-MM-yyyy", ',', '.', false}, {"DD-MM-YYYY", ',', '.', false}, {"d-M-yyyy", ',', '.', true},
               {"dd/MM/yyyy", ',', '.', true},  {"dd-MM-yyyy", '.', ',', true},  {"dd-MM-yyyy", ',', ' ', true},
               {"", ',', '.', true}};
  for (const auto &c : cases)
    EXPECT_EQ(!RegionalSettingsWarning(c.ShortDate, c.Decimal, c.Thousands, "EUR").empty(), c.Warns) << c.ShortDate;
  const std::string w = RegionalSettingsWarning("MM/dd/yyyy", '.', ',', "$");
  EXPECT_EQ(w, "Uw landinstellingen zijn niet correct.\r\nStel bij Instellingen | Configuratiescherm | "
               "Landinstellingen\r\nde waarden in zoals hieronder aangegeven en start de applicatie opnieuw\r\nkorte "
               "datumnotatie: \"dd-MM-yyyy\"\r\ndecimaalteken: \",\"\r\ncijfergroeperingssymbool: \".\"\r\n"
               "valutasymbool: \"$\"");
}

TEST(StartupChecks, ScreenOfAtLeast1024By768UnlessSwitchedOff) {
  struct Case {
    int W, H;
    bool Ignore, Accepted;
  } cases[] = {{1024, 768, false, true}, {1024, 767, false, false}, {1023, 768, false, false},
               {1920, 1080, false, true}, {800, 600, true, true}};
  for (const auto &c : cases)
    EXPECT_EQ(ScreenSizeAccepted(c.W, c.H, c.Ignore), c.Accepted) << c.W << "x" << c.H;
  EXPECT_EQ(ScreenSizeMessage(800, 600),
            "Om deze applicatie te gebruiken, is een minimale resolutie van 1024 * 768 vereist. Uw huidige resolutie "
            "is 800 * 600.\r\n\r\nU dient uw resolutie aan te passen en de applicatie vervolgens opnieuw te starten.");
}

TEST(StartupChecks, FailureTextInEnglishThenDutch) {
  const std::string t = StartupErrorText("ESettingsException", "No valid installation folder can be read");
  EXPECT_EQ(t.find("An ESettingsException error has occured while initializing the application."), 0u);
  const auto nl = t.find("\r\n\r\nEr is een ESettingsException error opgetreden");
  ASSERT_NE(nl, std::string::npos);
  EXPECT_NE(t.find("Error message: No valid installation folder can be read\r\n\r\n"), std::string::npos);
  EXPECT_EQ(t.substr(t.size() - 55), "Error melding: No valid installation folder can be read");
}

#include "app/Frm_MainTamberlode.h"

TEST(GridExport, TheEndingIsAddedUnlessTheNameHoldsIt) {
  EXPECT_EQ(ExportFileName("/tmp/lijst", ".xls"), "/tmp/lijst.xls");
  EXPECT_EQ(ExportFileName("/tmp/lijst.xls", ".xls"), "/tmp/lijst.xls");
  EXPECT_EQ(ExportFileName("/tmp/a.xls.bak", ".xls"), "/tmp/a.xls.bak");
  EXPECT_EQ(ExportFileName("/tmp/pagina", ".html"), "/tmp/pagina.html");
}
