#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/session/un_ApplicationSettings.h"
#include "ListWindowTestKit.h"
#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"
#include "platform/grid/GridTestKit.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/Frm_Translated.h"
#include "ui/docTranslate.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

namespace {

std::string Write(const std::string &name, const std::string &body) {
  const std::string dir = tl::test::TempDir() + "/monitor";
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/" + name;
  std::ofstream(path, std::ios::binary) << body;
  return path;
}

std::string Read(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

const char *kHeader = "[Header]\r\nVersion=1.0.2\r\nCompression=None\r\nLanguages=nl_NL,en_US\r\nBaseLanguage=nl_NL\r\n[Sentences]\r\n";

// The translation monitor over a translator of two translation files, as the program's text
// translator reports to it.
class TranslationsWindow : public ::testing::Test {
protected:
  void SetUp() override {
    a = Write("a.tdb", std::string(kHeader) + "'Opslaan','Final','Save','Final';\r\n'Annuleren','Final','Cancel','Draft';\r\n"
                                              "'Status','Final','Status','Final';\r\n");
    b = Write("b.tdb", std::string(kHeader) + "'Sluiten','Final','Close','Final';\r\n");
    translator = std::make_unique<TdocMultiTranslate>(nullptr, std::string(TL_G11N_DIR) + "/Quorvanel2005.rdb",
                                                      std::vector<std::string>{a, b});
    translator->LoadRegion("en", "US");
    w = dynamic_cast<TFrmTranslated *>(CreateFormByClassName("TFrmTranslated", nullptr));
    w->Show();
    TranslationMonitorWindow = w->Handle();
  }
  void TearDown() override {
    TranslationMonitorWindow = 0;
    w->Free();
  }
  // The row of a source text; false when it is not listed.
  bool At(const std::string &text) { return w->kbmTranslated->Locate("BaseLanguage", Variant(text)); }
  std::string Field(const char *name) { return w->kbmTranslated->FieldByName(name)->AsString(); }
  void TypeNew(const std::string &source, const std::string &text) {
    ASSERT_TRUE(At(source));
    w->kbmTranslated->Edit();
    w->kbmTranslated->FieldByName("NewTranslation")->SetAsString(text);
    w->kbmTranslated->Post();
  }
  std::string a, b;
  std::unique_ptr<TdocMultiTranslate> translator;
  TFrmTranslated *w = nullptr;
  tl::test::ScriptedMessages messages;
  tl::test::ScriptedDialogs dialogs;
};

TEST_F(TranslationsWindow, ListsEachTranslatedTextOnce) {
  EXPECT_EQ(w->Caption(), "Translations");
  EXPECT_EQ(translator->Translated("Opslaan"), "Save");
  EXPECT_EQ(translator->Translated("Opslaan"), "Save");
  EXPECT_EQ(translator->Translated("Status"), "Status");
  EXPECT_EQ(translator->Translated("Onvertaald"), "Onvertaald");
  EXPECT_EQ(w->ReportNumber, 4);
  EXPECT_EQ(w->kbmTranslated->RecordCount(), 3) << "the same text twice gives one row";
  EXPECT_EQ(tl::test::ShownRowCount(w->vizDBGTranslation), 3);

  ASSERT_TRUE(At("Opslaan"));
  EXPECT_EQ(Field("Translated"), "Save");
  EXPECT_EQ(Field("ModuleFile"), a);
  EXPECT_EQ(Field("Status"), "Final");
  EXPECT_EQ(w->kbmTranslated->FieldByName("id")->AsInteger(), 1);
  EXPECT_FALSE(w->kbmTranslated->FieldByName("SentenceItem")->IsNull());
  ASSERT_TRUE(At("Status"));
  EXPECT_EQ(Field("Translated"), "") << "translated to itself";
  EXPECT_EQ(Field("ModuleFile"), "");
  ASSERT_TRUE(At("Onvertaald"));
  EXPECT_EQ(Field("Translated"), "");
  EXPECT_TRUE(w->kbmTranslated->FieldByName("TranslationDB")->IsNull()) << "a text not found has no handles";

  // "Leegmaken" answered with no keeps the list; with yes it empties it.
  messages.Answer(awNo);
  w->actLeegmaken->Execute();
  EXPECT_EQ(messages.Shown.back().Text, "Weet u zeker dat u de lijst leeg wilt maken ?");
  EXPECT_EQ(w->kbmTranslated->RecordCount(), 3);
  messages.Answer(awYes);
  tl::test::Click(w->btnLeegmaken);
  EXPECT_EQ(w->kbmTranslated->RecordCount(), 0);

  // Closed, the window hears nothing more and keeps its list for the next opening.
  translator->Translated("Sluiten");
  w->Close();
  EXPECT_FALSE(w->Visible());
  EXPECT_EQ(TranslationMonitorWindow, 0u);
  translator->Translated("Annuleren");
  EXPECT_EQ(w->kbmTranslated->RecordCount(), 1);
}

TEST_F(TranslationsWindow, NewTranslationsAreTriedThenWrittenToTheirFiles) {
  translator->Translated("Opslaan");
  translator->Translated("Annuleren");
  translator->Translated("Onvertaald");
  TypeNew("Opslaan", "Store");
  TypeNew("Annuleren", "Stop");
  ASSERT_TRUE(At("Annuleren"));
  w->kbmTranslated->Edit();
  w->kbmTranslated->FieldByName("Status")->SetAsString("Final");
  w->kbmTranslated->Post();
  TypeNew("Onvertaald", "Untranslated");
  const std::string before = Read(a);
  tl::test::Click(w->btnTestAanpassing);
  EXPECT_EQ(translator->Translated("Opslaan"), "Store") << "tried at once in the running program";
  EXPECT_EQ(translator->Translated("Annuleren"), "Stop");
  EXPECT_EQ(translator->Translated("Onvertaald"), "Onvertaald") << "a text without a sentence is skipped";
  EXPECT_EQ(Read(a), before) << "nothing written yet";

  const std::string untouched = Read(b);
  tl::test::Click(w->btnDoorvoeren);
  const std::string saved = Read(a);
  EXPECT_NE(saved.find("'Store','Final'"), std::string::npos) << saved;
  EXPECT_NE(saved.find("'Stop','Final'"), std::string::npos) << saved;
  EXPECT_EQ(Read(b), untouched) << "a file without new translations is not written";
}

TEST_F(TranslationsWindow, ASentenceRemovedFromItsDatabaseIsNotReachedAgain) {
  translator->Translated("Sluiten");
  translator->Translated("Onvertaald");
  ASSERT_TRUE(At("Onvertaald"));
  w->actVerwijderUitDatabase->Execute(); // no database: nothing happens
  ASSERT_TRUE(At("Sluiten"));
  w->actVerwijderUitDatabase->Execute();
  EXPECT_TRUE(w->kbmTranslated->FieldByName("SentenceItem")->IsNull());
  EXPECT_EQ(translator->Translated("Sluiten"), "Sluiten") << "the sentence is gone from the loaded database";
  w->actVerwijderUitDatabase->Execute(); // a second removal finds nothing to remove
  TypeNew("Sluiten", "Shut");
  w->actTestAanpassing->Execute();
  EXPECT_EQ(translator->Translated("Sluiten"), "Sluiten");
}

TEST_F(TranslationsWindow, RowsOfDatabasesNoLongerLoadedAreLeftAlone) {
  translator->Translated("Opslaan");
  TypeNew("Opslaan", "Store");
  const std::string before = Read(a);
  // The program's translations were loaded anew: the listed database is not one of them.
  TdocMultiTranslate other(nullptr, std::string(TL_G11N_DIR) + "/Quorvanel2005.rdb", std::vector<std::string>{b});
  TdocMultiTranslate *previous = TextTranslator;
  TextTranslator = &other;
  w->actTestAanpassing->Execute();
  w->actAanpassingDoorvoeren->Execute();
  ASSERT_TRUE(At("Opslaan"));
  w->actVerwijderUitDatabase->Execute();
  TextTranslator = previous;
  EXPECT_EQ(translator->Translated("Opslaan"), "Save");
  EXPECT_EQ(Read(a), before);
  // Back with the database loaded, the row works again.
  TextTranslator = translator.get();
  w->actTestAanpassing->Execute();
  TextTranslator = previous;
  EXPECT_EQ(translator->Translated("Opslaan"), "Store");
}

TEST_F(TranslationsWindow, LanguageButtonsSwitchTheProgramsRegion) {
  TdocMultiTranslate *previous = TextTranslator;
  TextTranslator = translator.get();
  TG11nSettings &g = GetApplicationSettings().G11nSettings;
  const TG11nSettings saved = g;
  g = {"nl", "NL", "", ""};
  translator->LoadRegion("nl", "NL");
  EXPECT_EQ(translator->Translated("Opslaan"), "Opslaan");
  tl::test::Click(w->tbEnglisch);
  EXPECT_EQ(g.LanguageStr, "en");
  EXPECT_EQ(g.CountryStr, "US");
  EXPECT_EQ(translator->Translated("Opslaan"), "Save");
  tl::test::Click(w->tbIntercompany);
  EXPECT_EQ(g.LanguageStr, "en") << "the current language is loaded again";
  tl::test::Click(w->tbFrancais);
  EXPECT_EQ(g.LanguageStr + "_" + g.CountryStr, "fr_FR");
  EXPECT_EQ(g.FallbackLanguageStr, "");
  tl::test::Click(w->tbDutch);
  EXPECT_EQ(g.LanguageStr + "_" + g.CountryStr + "/" + g.FallbackLanguageStr + "_" + g.FallbackCountryStr, "nl_NL/en_US");
  g = saved;
  TextTranslator = previous;
}

} // namespace
