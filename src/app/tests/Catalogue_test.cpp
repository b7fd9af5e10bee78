// The main window's action catalogue as its resource gives it, before anyone logs on.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/Frm_MainTamberlode.h"
#include "platform/vcl/TestKit.h"

namespace {

struct Catalogue : ::testing::Test {
  TFrm_MainTamberlode *frm = TForm::Create<TFrm_MainTamberlode>(Application);
  ~Catalogue() override { frm->Free(); }
};

TEST_F(Catalogue, EveryActionWithCaptionCategoryShortCutAndActivity) {
  ASSERT_EQ(frm->AclMain->ActionCount(), 308);
  struct Row {
    const char *Name, *Caption, *Category, *ShortCut;
    int Tag;
  } rows[] = {
      {"ActRelationEdit", "Relaties", "Modules", "", 1001},
      {"ActUrenInvoerLonen", "Uren", "Modules", "Ctrl+Alt+U", 24100},
      {"ActFinancieelPrinten", "Lonen", "Modules", "Ctrl+Alt+L", 25050},
      {"actAfsluiten", "Afsluiten", "Modules", "", 0},
      {"ActTimeSheet", "Uren", "Uren", "Ctrl+Alt+U", 3310},
      {"ActTableViewer", "Data-manager", "Instellingen", "Shift+Ctrl+F8", 7},
      {"actHelpAlgemeenHtml", "Help", "Help", "F1", 100},
      {"actInnet", "Import Innet", "Instellingen", "Ctrl+2", 535},
      {"ActNew", "Nieuw record", "Overig", "", 0},
      {"ActPreview", "Schermvoorbeeld", "Overig", "", 0},
      {"actPersoneelsRegistratie", "Personeel", "Overig", "Shift+Ctrl+F4", 0},
      {"actWageCalculation", "Loonberekening", "Overig", "Ctrl+1", 23000},
      {"actMainStock", "Voorraad", "Voorraad", "Ctrl+Alt+A", 5010},
      {"ActScrambleDatabase", "Scramble database (demo purpose)", "Instellingen", "", 709},
  };
  for (const auto &r : rows) {
    TAction *a = frm->Action(r.Name);
    ASSERT_NE(a, nullptr) << r.Name;
    EXPECT_EQ(a->Caption(), r.Caption) << r.Name;
    EXPECT_EQ(a->Category(), r.Category) << r.Name;
    EXPECT_EQ(ShortCutToText(a->ShortCut()), r.ShortCut) << r.Name;
    EXPECT_EQ(a->Tag(), r.Tag) << r.Name;
    EXPECT_FALSE(a->Enabled()) << "before log-on nothing is available: " << r.Name;
    EXPECT_TRUE(static_cast<bool>(a->OnExecute)) << r.Name;
  }
}

TEST_F(Catalogue, ActivitiesSharedByActionsAndShortCutsGivenTwice) {
  std::map<intptr_t, std::set<std::string>> byTag;
  std::map<TShortCut, std::set<std::string>> byKey;
  for (int i = 0; i < frm->AclMain->ActionCount(); ++i) {
    auto *a = static_cast<TAction *>(frm->AclMain->Actions(i));
    byTag[a->Tag()].insert(a->Name());
    if (a->ShortCut())
      byKey[a->ShortCut()].insert(a->Name());
  }
  EXPECT_EQ(byTag[707], (std::set<std::string>{"Actsqlmonitor", "Actsqlmanager", "actUniDacqueryMonitor"}));
  EXPECT_EQ(byTag[704], (std::set<std::string>{"Actfloatus", "actcreatedimensions"}));
  EXPECT_EQ(byKey[TextToShortCut("Ctrl+Alt+A")], (std::set<std::string>{"ActArtikelen", "actMainStock", "actModuleVoorraad"}));
  EXPECT_EQ(byKey[TextToShortCut("Ctrl+Alt+Z")], (std::set<std::string>{"ActZiekteregistratie", "actZiekteRegistratieNieuw"}));
  EXPECT_EQ(byKey[TextToShortCut("Ctrl+Alt+W")], (std::set<std::string>{"ActWerknemerLonen", "actVidarizuroProbleemOplossen"}));
}

TEST_F(Catalogue, ToolBarButtonsCarryTheirActionsAndMenus) {
  EXPECT_EQ(frm->tbMain->ButtonCount(), 29);
  struct Row {
    const char *Button, *Action, *Menu;
  } rows[] = {{"btnHome", "actHome", nullptr},
              {"btnUren", "ActUrenInvoerLonen", "MnuMod_Uren"},
              {"btnLonen", "ActFinancieelPrinten", "MnuMod_Loonadmin"},
              {"btnInstellingen", nullptr, "MnuMod_Instellingen"},
              {"btnAfsluiten", "actAfsluiten", nullptr}};
  for (const auto &r : rows) {
    TToolButton *b = frm->ToolButton(r.Button);
    ASSERT_NE(b, nullptr) << r.Button;
    EXPECT_EQ(b->Action(), r.Action ? frm->Action(r.Action) : nullptr) << r.Button;
    EXPECT_EQ(b->DropdownMenu(), r.Menu ? frm->Find<TPopupMenu>(r.Menu) : nullptr) << r.Button;
  }
  EXPECT_FALSE(frm->ToolButton("btnMateriaal")->Visible());
  // A menu entry shows its action's caption unless it has its own.
  EXPECT_EQ(frm->MenuItem("UrenInvoeren")->Caption(), "Uren");
  EXPECT_EQ(frm->MenuItem("Jaarwerk1")->Count(), 4);
}

// Items that lead nowhere are hidden; a hidden item is never shown again by the pruning.
TEST_F(Catalogue, EmptyMenusArePruned) {
  TMenuItem *root = frm->MenuItem("mniMaintenance");
  ASSERT_NE(root, nullptr);
  for (int i = 0; i < frm->AclMain->ActionCount(); ++i)
    static_cast<TAction *>(frm->AclMain->Actions(i))->SetEnabled(false);
  frm->HideEmptyMenus(root);
  EXPECT_FALSE(root->Visible()) << "only disabled items below";
  frm->Action("ActExecScript")->SetEnabled(true);
  frm->HideEmptyMenus(root);
  EXPECT_FALSE(root->Visible()) << "a hidden item stays hidden";
  root->SetVisible(true);
  frm->HideEmptyMenus(root);
  EXPECT_TRUE(root->Visible());
  TMenuItem *noHandler = frm->MenuItem("Versienummer");
  frm->HideEmptyMenus(noHandler);
  EXPECT_FALSE(noHandler->Visible()) << "a leaf without a click handler";
}

} // namespace
