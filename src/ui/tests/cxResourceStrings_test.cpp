#include <gtest/gtest.h>

#include "core/session/un_ApplicationSettings.h"
#include "platform/grid/GridTestKit.h"
#include "platform/grid/dxDBGrid.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestKit.h"
#include "ui/cxResourceStrings.h"
#include "ui/un_Translate.h"

namespace {
class PackTexts : public ::testing::Test {
protected:
  void SetUp() override {
    GetApplicationSettings().PathSettings.G11nPath = TL_G11N_DIR;
    GetApplicationSettings().G11nSettings = {"nl", "NL", "en", "US"};
    GetApplicationSettings().SetLanguage(0);
    MachineLanguage = "0";
    ASSERT_TRUE(InitTranslations());
  }
  void TearDown() override { DoneTranslations(); }
};
} // namespace

TEST_F(PackTexts, StartUpInstallsEveryRowInTheUsersLanguage) {
  EXPECT_EQ(302, GridResourceStringCount());
  EXPECT_EQ(152, BarResourceStringCount());
  struct Case {
    bool Grid;
    const char *PackText, *Shown;
  } cases[] = {
      {true, "Sort Ascending", "Oplopend sorteren"},
      {true, "&Copy", "&Kopiëren"}, // looked up with its ampersand
      {true, "Click here to show/hide/move columns", "Click here to select visible columns"},
      {true, "Invalid Date", "Invalid Date"}, // no translation: the key itself
      {false, "&Add or Remove Buttons", "&Knoppen toevoegen of verwijderen"},
      {false, "TdxBarManager should have TWinControl as its Owner",
       "TdxBarManager should have as its Owner - TForm (TCustomForm)"},
      {true, "Not a text of the pack", "Not a text of the pack"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.Shown, c.Grid ? GridResourceString(c.PackText) : BarResourceString(c.PackText)) << c.PackText;
}

TEST_F(PackTexts, TheGridShowsItsOwnTextsFromTheTable) {
  TForm *form = TCustomForm::Create<TForm>(nullptr);
  auto *grid = new TdxDBGrid(form);
  grid->SetParent(form);
  form->Show();
  tl::test::Realize(form);
  EXPECT_EQ(tl::test::ShownGroupBoxText(grid), "Sleep een kolomkop hierheen om op die kolom te groeperen");
  form->Free();
  // Once the translations are gone the grid speaks its own English again.
  DoneTranslations();
  form = TCustomForm::Create<TForm>(nullptr);
  grid = new TdxDBGrid(form);
  grid->SetParent(form);
  form->Show();
  tl::test::Realize(form);
  EXPECT_EQ(tl::test::ShownGroupBoxText(grid), "Drag a column header here to group by that column");
  form->Free();
}
