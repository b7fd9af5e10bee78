#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/session/un_ApplicationSettings.h"
#include "core/session/un_SelectionRegistry.h"
#include "ListWindowTestKit.h"
#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"
#include "platform/grid/GridTestKit.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/Dm_WizExportParamsDesc.h"
#include "ui/Frm_WizExportParamsDesc.h"
#include "ui/vizDBGrid.h"
#include "ui/vizWizard.h"
#include "ui/vizWizardForms.h"

namespace {

const char *kEmpty = "[Header]\r\nVersion=1.0.2\r\nCompression=None\r\nLanguages=en_US\r\nBaseLanguage=en_US\r\n[Sentences]\r\n";

class ParamsDescExport : public tl::test::TListWindowFixture {
public:
  static void SetUpTestSuite() {
    TListWindowFixture::SetUpTestSuite();
    Exec("delete from TBL_WERKGEVER_NAW");
    Exec("insert into TBL_WERKGEVER_NAW (WG_KODE, WG_NAAM, WG_KODE_LAND, WG_LANGUAGE_CODE) values (1, 'Demo', 'nl', 0)");
    Exec("delete from TBL_DESCRIPTIONS where DS_GROUP in ('RS', 'ST')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9301, 'RS', 12, 'Klant')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9302, 'RS', 13, 'Leverancier')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9303, 'RS', 14, '')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9304, 'RS', 15, "
         "'Regel een' || ascii_char(10) || 'Regel twee')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9305, 'ST', 1, 'Actief')");
    Exec("create view TST_RS (DS_VALUE, DS_DESCRIPTION) as select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'RS'");
    Exec("create view TST_ST (DS_VALUE, DS_DESCRIPTION) as select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'ST'");
    Exec("insert into TBL_SELECTIONS (SEL_ID, SEL_TYPE, SEL_REFERENCE, SEL_VALUE, SEL_DESCRIPTION, SEL_TABLE, SEL_TRANSLATABLE) "
         "values (9001, 0, 'RELSOORT', 'DS_VALUE', 'DS_DESCRIPTION', 'TST_RS', 'T')");
    Exec("insert into TBL_SELECTIONS (SEL_ID, SEL_TYPE, SEL_REFERENCE, SEL_VALUE, SEL_DESCRIPTION, SEL_TABLE, SEL_TRANSLATABLE) "
         "values (9002, 0, 'STATUS', 'DS_VALUE', 'DS_DESCRIPTION', 'TST_ST', 'F')");
  }

protected:
  void SetUp() override {
    TListWindowFixture::SetUp();
    folder = tl::test::TempDir() + "/paramsdesc";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    savedPath = GetApplicationSettings().PathSettings.G11nPath;
    GetApplicationSettings().PathSettings.G11nPath = folder;
    SelectionRegistry().Clear();
    SelectionRegistry().LoadSelections(DefaultDatabaseName, true, nullptr);
  }
  void TearDown() override {
    SelectionRegistry().Clear();
    GetApplicationSettings().PathSettings.G11nPath = savedPath;
    TListWindowFixture::TearDown();
  }
  void WriteFile(const std::string &body) { std::ofstream(folder + "/paramsdesc.tdb", std::ios::binary) << body; }
  std::string File() {
    std::ifstream f(folder + "/paramsdesc.tdb", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  static std::vector<std::string> Keys(TkbmMemTable *t) {
    std::vector<std::string> keys;
    for (t->First(); !t->Eof(); t->Next()) keys.push_back(t->FieldByName("Key")->AsString());
    return keys;
  }
  std::string folder, savedPath;
  tl::test::ScriptedMessages messages;
  tl::test::ScriptedDialogs dialogs;
};

TFrmWizExportParamsDesc20 *SecondPage(TCustomForm *f) {
  return dynamic_cast<TFrmWizExportParamsDesc20 *>(static_cast<TfrmvizWizardCustomMainForm *>(f)->Page());
}

TEST_F(ParamsDescExport, AFileWithoutSentencesGetsEveryDescriptionAsNew) {
  WriteFile(kEmpty);
  auto dm = TDMQuorvanel::Make<TDmWizExportParamsDesc>();
  dialogs.OnModal([&](TCustomForm *f) {
    auto *main = static_cast<TfrmvizWizardCustomMainForm *>(f);
    tl::test::Click(main->btnNext);
    TFrmWizExportParamsDesc20 *page = SecondPage(f);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(tl::test::ShownRowCount(page->grdNew), 3) << "the empty description is not collected";
    EXPECT_EQ(tl::test::ShownRowCount(page->grdModified), 0);
    tl::test::ClickCell(page->grdNew, 1, 0); // Leverancier stays out
    tl::test::Click(main->btnFinish);
  });
  EXPECT_TRUE(dm->Execute());
  EXPECT_TRUE(dm->KeyRegionCreated());
  EXPECT_TRUE(dm->DatabaseRegionCreated());
  EXPECT_EQ(Keys(dm->kbmNewDescriptions), (std::vector<std::string>{"TST_RS_RELSOORT_12", "TST_RS_RELSOORT_13",
                                                                     "TST_RS_RELSOORT_15"}));
  const std::string file = File();
  EXPECT_NE(file.find("Languages=kc_KC,en_US,nl_NL"), std::string::npos) << file;
  EXPECT_NE(file.find("'TST_RS_RELSOORT_12','Final','','','Klant','Final';"), std::string::npos) << file;
  EXPECT_NE(file.find("'Regel een\\nRegel twee','Final'"), std::string::npos) << "a line break as \\n";
  EXPECT_EQ(file.find("Leverancier"), std::string::npos) << "unchecked";
  EXPECT_EQ(file.find("Actief"), std::string::npos) << "not a translatable selection";
  EXPECT_EQ(messages.LastText(), "Patameters descriptions succesfully exported!");
}

TEST_F(ParamsDescExport, OnlyNewAndChangedDescriptionsAreOffered) {
  WriteFile("[Header]\r\nVersion=1.0.2\r\nCompression=None\r\nLanguages=kc_KC,nl_NL,en_US\r\nBaseLanguage=kc_KC\r\n"
            "[Sentences]\r\n'TST_RS_RELSOORT_12','Final','Klant','Final','Customer','Final';\r\n"
            "'TST_RS_RELSOORT_13','Final','Leveranciers','Final','Suppliers','Final';\r\n");
  auto dm = TDMQuorvanel::Make<TDmWizExportParamsDesc>();
  ASSERT_TRUE(dm->Analyse());
  EXPECT_FALSE(dm->KeyRegionCreated());
  EXPECT_EQ(Keys(dm->kbmNewDescriptions), std::vector<std::string>{"TST_RS_RELSOORT_15"});
  EXPECT_EQ(Keys(dm->kbmModifiedDescriptions), std::vector<std::string>{"TST_RS_RELSOORT_13"});
  EXPECT_TRUE(dm->Analyse()) << "a second Next keeps the first analysis";
  EXPECT_EQ(dm->kbmNewDescriptions->RecordCount(), 1);
  ASSERT_TRUE(dm->Export());
  const std::string file = File();
  EXPECT_NE(file.find("'TST_RS_RELSOORT_13','Final','Leverancier','Final','Suppliers','Final';"), std::string::npos)
      << file;
  EXPECT_NE(file.find("'TST_RS_RELSOORT_15','Final','Regel een\\nRegel twee','Final','','';"), std::string::npos) << file;
}

TEST_F(ParamsDescExport, AMissingOrInconsistentFileStopsTheFirstPage) {
  auto dm = TDMQuorvanel::Make<TDmWizExportParamsDesc>();
  EXPECT_FALSE(dm->Analyse());
  EXPECT_EQ(messages.LastText(), "Translation database file not found!\nPlease contact Quorvanel support!");
  WriteFile("[Header]\r\nVersion=1.0.2\r\nCompression=None\r\nLanguages=en_US\r\nBaseLanguage=en_US\r\n"
            "[Sentences]\r\n'Klant','Final';\r\n");
  const std::string before = File();
  dialogs.OnModal([&](TCustomForm *f) {
    auto *main = static_cast<TfrmvizWizardCustomMainForm *>(f);
    tl::test::Click(main->btnNext);
    EXPECT_EQ(SecondPage(f), nullptr) << "the first page stays";
    EXPECT_NE(messages.LastText().find("It has sentences but the key language is not created!"), std::string::npos);
    dialogs.AnswerMessage(mrYes);
    tl::test::Click(main->btnCancel);
  });
  auto run = TDMQuorvanel::Make<TDmWizExportParamsDesc>();
  EXPECT_FALSE(run->Execute());
  EXPECT_EQ(File(), before);
}

} // namespace
