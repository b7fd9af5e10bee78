// The employer's colour scheme laid over the stylers, and what the stylers give their docks and
// menus.

#include <gtest/gtest.h>

#include "db/testing/AdministrationFixture.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "ui/Dm_Skins.h"

namespace {

class EmployerColours : public tl::test::TAdministrationFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_WERKGEVER_NAW");
    Exec("delete from TBL_INSTELLINGEN");
    skins = std::make_unique<TDmSkins>(nullptr);
    dock = std::make_unique<TPanel>(nullptr);
    menu = std::make_unique<TPopupMenu>(nullptr);
    skins->stModuleBarStyler->DockColor = clSilver;
    skins->stModuleBarStyler->Attach(dock.get());
    skins->stModuleBarDropDownMenuStyler->Attach(menu.get());
  }
  void Setting(const char *key, const char *value) {
    Exec(std::string("insert into TBL_INSTELLINGEN (INS_ID, INS_DESCRIPTION, INS_VALUE, INS_MODULE) values (") +
         std::to_string(++id) + ", '" + key + "', '" + value + "', 0)");
  }
  std::unique_ptr<TDmSkins> skins;
  std::unique_ptr<TPanel> dock;
  std::unique_ptr<TPopupMenu> menu;
  int id = 0;
};

} // namespace

TEST_F(EmployerColours, TheEmployersColumnsThatAreSetReachTheModuleBar) {
  struct Case {
    const char *Values; // colour, gradient, font colour, font size
    TColor Dock, DockTo, Caption;
    int Size;
  } cases[] = {
      {"255, 65280, 16711680, 11", 255, 65280, 16711680, 11},
      // Null columns leave the designed looks.
      {"null, null, null, null", clSilver, clNone, clBtnText, 0},
  };
  for (const Case &c : cases) {
    Exec("delete from TBL_WERKGEVER_NAW");
    Exec(std::string("insert into TBL_WERKGEVER_NAW (WG_KODE, WG_COLOR_ADMINISTRATION, WG_COLOR_ADMINISTRATION_GRAD, "
                     "WG_COLOR_ADMINISTRATION_FONT, WG_SIZE_ADMINISTRATION_FONT) values (1, ") +
         c.Values + ")");
    TDmSkins fresh(nullptr);
    fresh.stModuleBarStyler->DockColor = clSilver;
    TPanel bar(nullptr);
    fresh.stModuleBarStyler->Attach(&bar);
    ApplyEmployerColours(&fresh);
    const TToolBarStyler *s = fresh.stModuleBarStyler;
    EXPECT_EQ(c.Dock, s->DockColor) << c.Values;
    EXPECT_EQ(c.DockTo, s->DockColorTo) << c.Values;
    EXPECT_EQ(c.Caption, s->CaptionTextColor) << c.Values;
    EXPECT_EQ(c.Size, s->CaptionFontSize) << c.Values;
    EXPECT_EQ(c.Dock, bar.Color()) << "the dock takes its styler's colour";
    if (c.Size) {
      EXPECT_EQ(c.Dock, s->ButtonHotColor);
      EXPECT_EQ(c.Dock, s->ButtonDownColor);
      EXPECT_EQ(c.Size, bar.Font()->Size());
      EXPECT_EQ(c.Caption, bar.Font()->Color());
    }
  }
}

TEST_F(EmployerColours, MenuColoursComeFromSettingsFoundExactlyOnce) {
  Setting("MenuBackgroundColor", "255");
  Setting("MenuBackgroundColorTo", "65280");
  Setting("MenuIconbarColor", "12345");
  Setting("MenuSelectedItemColor", "111");
  Setting("MenuSelectedItemColor", "222"); // twice: not applied
  ApplyEmployerColours(skins.get());
  for (TMenuStyler *m :
       {skins->stMainMenuStyler, skins->stPopupMenuStyler, skins->stModuleBarDropDownMenuStyler}) {
    EXPECT_EQ(255, m->BackgroundColor);
    EXPECT_EQ(65280, m->BackgroundColorTo) << "the second colour is overridden by its own key";
    EXPECT_EQ(12345, m->IconBarColor);
    EXPECT_EQ(clNone, m->SelectedItemColor);
  }
  EXPECT_EQ(255, menu->Look().BackgroundColor);
  EXPECT_EQ(65280, menu->Look().BackgroundColorTo);
  EXPECT_EQ(clSilver, dock->Color()) << "no employer record: the designed colour";

  // Only the first colour: the gradient runs from it to itself.
  Exec("delete from TBL_INSTELLINGEN");
  Setting("MenuBackgroundColor", "4210752");
  TDmSkins fresh(nullptr);
  ApplyEmployerColours(&fresh);
  EXPECT_EQ(4210752, fresh.stPopupMenuStyler->BackgroundColor);
  EXPECT_EQ(4210752, fresh.stPopupMenuStyler->BackgroundColorTo);
}

TEST(Stylers, ForgetDocksAndMenusThatAreFreed) {
  TToolBarStyler bars(nullptr);
  TMenuStyler menus(nullptr);
  {
    TPanel dock(nullptr);
    TMainMenu menu(nullptr);
    bars.Attach(&dock);
    menus.Attach(&menu);
    bars.DockColor = clRed;
    bars.Changed();
    EXPECT_EQ(clRed, dock.Color());
  }
  EXPECT_TRUE(bars.Docks().empty());
  EXPECT_TRUE(menus.Menus().empty());
  bars.Changed();
  menus.Changed();
}
