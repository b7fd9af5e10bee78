#include <gtest/gtest.h>

#include "core/objects/docUserMessaging.h"
#include "platform/win/Messages.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/session/U_Inlog.h"
#include "core/session/un_ApplicationSettings.h"
#include "db/DBHooks.h"
#include "platform/vcl/Controls.h"
#include "ui/docTranslate.h"
#include "ui/un_Translate.h"

namespace fs = std::filesystem;

namespace {

// Keeps the application-data folder of the settings out of the user's own folders.
struct TempHome {
  TempHome() {
    std::string t = (fs::temp_directory_path() / "tl-ui-XXXXXX").string();
    if (::mkdtemp(t.data()))
      Folder = t;
    ::setenv("XDG_CONFIG_HOME", Folder.c_str(), 1);
    ::setenv("XDG_DATA_HOME", Folder.c_str(), 1);
    ::setenv("HOME", Folder.c_str(), 1);
  }
  ~TempHome() {
    std::error_code ec;
    fs::remove_all(Folder, ec);
  }
  std::string Folder;
} gHome;

const std::string kG11n = TL_G11N_DIR;

std::string Rdb() { return kG11n + "/Quorvanel2005.rdb"; }

std::string WriteTdb(const std::string &name, const std::string &body) {
  std::string path = gHome.Folder + "/" + name;
  std::ofstream f(path, std::ios::binary);
  f << body;
  return path;
}

// Collects the translators' report numbers.
struct Sink : IdocMessageSink {
  std::vector<int> Numbers;
  void LogMessage(TdocMessage *m) override { Numbers.push_back(m->Number()); }
  bool Has(int n) const { return std::find(Numbers.begin(), Numbers.end(), n) != Numbers.end(); }
};

void UseLanguage(int number, const std::string &machineLanguage) {
  GetApplicationSettings().G11nSettings = {"nl", "NL", "en", "US"};
  GetApplicationSettings().SetLanguage(number);
  MachineLanguage = machineLanguage;
  ReloadTranslationLanguages();
}

} // namespace

TEST(TranslationFiles, EveryShippedFileReadsWithoutErrors) {
  for (const char *f : {"Dutch.tdb", "English.tdb", "French.tdb", "vizexpression.tdb", "QuorvanelDocVRNO.tdb",
                        "dxquantumgrid.tdb", "dxbars.tdb"}) {
    Sink sink;
    TdocTranslationDB *db = nullptr;
    EXPECT_NO_THROW(db = new TdocTranslationDB(kG11n + "/" + f, &sink)) << f;
    if (!db)
      continue;
    db->AddRef();
    EXPECT_GT(db->Sentences()->GetCount(), 0) << f;
    TdocItem::FreeOrRelease(db);
  }
  Sink sink;
  TdocRegionDB *rdb = nullptr;
  ASSERT_NO_THROW(rdb = new TdocRegionDB(Rdb(), &sink));
  rdb->AddRef();
  EXPECT_NE(rdb->FindRegion("fr", "FR"), nullptr);
  EXPECT_NE(rdb->FindRegion("en", "US"), nullptr);
  EXPECT_EQ(rdb->FindRegion("xx", "YY"), nullptr);
  TdocItem::FreeOrRelease(rdb);
}

TEST(TextTranslators, LookupRegionsFallbackAndEscapes) {
  const std::string db = WriteTdb("t1.tdb", "[Header]\r\nVersion=1.0.2\r\nCompression=None\r\nLanguages=nl_NL,en_US,fr_FR\r\n"
                                            "BaseLanguage=nl_NL\r\n[Sentences]\r\n"
                                            "'Opslaan','Final','Save','Final','Enregistrer','Final';\r\n"
                                            "'Regel 1\\nRegel 2','Final','Line 1\\nLine 2','Final','','';\r\n"
                                            "'Concept','Final','Draft','Draft','Brouillon','Draft';\r\n"
                                            "'Alleen Engels','Final','Only English','Final','','';\r\n");
  TdocTranslate t(nullptr, Rdb(), db);
  t.LoadFallbackRegion("en", "US");
  t.LoadRegion("fr", "FR");
  struct Case {
    std::string In, Out;
  } cases[] = {{"Opslaan", "Enregistrer"},
               {"opslaan", "opslaan"},
               {"Onbekend", "Onbekend"},
               {"Alleen Engels", "Only English"},
               {"Regel 1\nRegel 2", "Line 1\nLine 2"},
               {"", ""}};
  for (const auto &c : cases)
    EXPECT_EQ(t.Translated(c.In), c.Out) << c.In;
  t.SetOnlyTranslateStatus("Final");
  t.SetMarkFallback(true);
  EXPECT_EQ(t.Translated("Concept"), "Concept") << "neither region's status is Final";
  t.SetMarkUnfound(true);
  EXPECT_EQ(t.Translated("Onbekend"), "# Onbekend");
  EXPECT_EQ(t.Translated("Alleen Engels"), "! Only English");
  t.LoadRegion("nl", "NL");
  EXPECT_EQ(t.Translated("Onbekend"), "Onbekend") << "the base region returns at once, without marks";
}

TEST(TextTranslators, AmpersandsAndMultipleDatabases) {
  const std::string a = WriteTdb("a.tdb", "[Header]\r\nVersion=1.0.2\r\nCompression=None\r\nLanguages=nl_NL,en_US\r\n"
                                          "BaseLanguage=nl_NL\r\n[Sentences]\r\n'Opslaan','Final','Save','Final';\r\n"
                                          "'Leeg','Final','','';\r\n");
  const std::string b = WriteTdb("b.tdb", "[Header]\r\nVersion=1.0.0\r\nCompression=None\r\nLanguages=nl_NL,en_US\r\n"
                                          "BaseLanguage=nl_NL\r\n[Sentences]\r\n'Opslaan','Store';\r\n'Leeg','Empty';\r\n");
  Sink sink;
  TdocMultiTranslate t(&sink, Rdb(), {a, b});
  t.AddTranslationDB(a);
  EXPECT_TRUE(sink.Has(999908));
  EXPECT_EQ(t.DatabaseCount(), 2);
  t.LoadRegion("en", "US");
  t.SetIgnoreAmpersand(true);
  EXPECT_EQ(t.Translated("&Opslaan"), "Save") << "first database wins";
  EXPECT_EQ(t.Translated("Leeg"), "Empty") << "a database without a translation is passed over";
  EXPECT_EQ(t.Translated("&Nieuw"), "Nieuw");
  EXPECT_EQ(t.Translated("A&&B"), "A&&B");
  t.SetMarkTranslationDBNr(true);
  EXPECT_EQ(t.Translated("Leeg"), "[1]Empty");
  t.SetKeyRegion("en", "US");
  t.SetMarkTranslationDBNr(false);
  t.LoadRegion("nl", "NL");
  EXPECT_EQ(t.Translated("Save"), "Opslaan") << "English texts are now the keys";
}

// What a translation monitor window receives, one notification per recorded item.
struct MonitorRecord {
  std::vector<WPARAM> Items;
  std::vector<LPARAM> Values;
  std::string Key, Result;
  bool Found = false;
  TdocTranslationDB *Db = nullptr;
};

TEST(TranslationMonitor, ReceivesFoundAndMissingKeysButNotHandedOutTranslations) {
  const std::string a = WriteTdb("m.tdb", "[Header]\r\nVersion=1.0.2\r\nCompression=None\r\nLanguages=nl_NL,en_US\r\n"
                                          "BaseLanguage=nl_NL\r\n[Sentences]\r\n'Opslaan','Final','Save','Final';\r\n");
  TdocMultiTranslate t(nullptr, Rdb(), {a});
  t.LoadRegion("en", "US");
  std::vector<MonitorRecord> records;
  MonitorRecord current;
  HWND monitor = tl::AllocateHWnd([&](UINT msg, WPARAM w, LPARAM l) -> LRESULT {
    if (msg != WM_TRANSLATION_NOTIFY)
      return 0;
    current.Items.push_back(w);
    current.Values.push_back(l);
    if (w == 0)
      current.Found = l == 1;
    if (w == 1)
      current.Key = reinterpret_cast<const char *>(l);
    if (w == 2 && l)
      current.Result = reinterpret_cast<const char *>(l);
    if (w == 3)
      current.Db = reinterpret_cast<TdocTranslationDB *>(l);
    if (w == 6) {
      records.push_back(current);
      current = MonitorRecord();
    }
    return 0;
  });
  EXPECT_EQ(t.Translated("Opslaan"), "Save");
  EXPECT_TRUE(records.empty()) << "no monitor open";

  TranslationMonitorWindow = monitor;
  t.SetMarkUnfound(true);
  EXPECT_EQ(t.Translated("Opslaan"), "Save");
  EXPECT_EQ(t.Translated("Onbekend"), "# Onbekend");
  EXPECT_EQ(t.Translated("Save"), "# Save"); // a translation handed out: not reported as missing
  t.LoadRegion("nl", "NL");
  EXPECT_EQ(t.Translated("Anders"), "Anders"); // the base region returns at once
  TranslationMonitorWindow = 0;
  tl::DeallocateHWnd(monitor);

  ASSERT_EQ(records.size(), 2u);
  const std::vector<WPARAM> order = {0, 2, 3, 4, 5, 1, 6};
  EXPECT_EQ(records[0].Items, order);
  EXPECT_TRUE(records[0].Found);
  EXPECT_EQ(records[0].Key, "Opslaan");
  EXPECT_EQ(records[0].Result, "Save");
  ASSERT_NE(records[0].Db, nullptr);
  EXPECT_NE(records[0].Values[3], 0); // entry and sentence
  EXPECT_NE(records[0].Values[4], 0);
  EXPECT_EQ(records[1].Items, order);
  EXPECT_FALSE(records[1].Found);
  EXPECT_EQ(records[1].Key, "Onbekend");
  EXPECT_EQ(records[1].Values[1], 0); // no result
  EXPECT_EQ(records[1].Values[2], 0);
  EXPECT_EQ(records[1].Values[3], 0);
  EXPECT_EQ(records[1].Values[4], 0);
}

class RunTimeTranslator : public ::testing::Test {
protected:
  void SetUp() override {
    GetApplicationSettings().PathSettings.G11nPath = kG11n;
    GetApplicationSettings().G11nSettings = {"nl", "NL", "en", "US"};
    MachineLanguage = "0";
    ASSERT_TRUE(InitTranslations());
  }
  void TearDown() override {
    DoneTranslations();
    MachineLanguage = "0";
  }
};

TEST_F(RunTimeTranslator, TextsFollowTheLanguageNumber) {
  struct Case {
    int Number;
    std::string Language, Expected;
  } cases[] = {{0, "0", "U moet een gebruikersnaam invullen."},
               {2, "2", "You must enter a user name."},
               {5, "5", "Vous devez saisir un nom d'utilisateur."},
               {9, "9", "Vous devez saisir un nom d'utilisateur."},
               {10, "10", "You must enter a user name."}};
  for (const auto &c : cases) {
    UseLanguage(c.Number, c.Language);
    EXPECT_EQ(TranslateText("U moet een gebruikersnaam invullen."), c.Expected) << c.Number;
  }
  UseLanguage(5, "5");
  EXPECT_EQ(TranslateText("Maart"), "Mars");
  EXPECT_EQ(TranslateText("Niet vertaald"), "Niet vertaald");
}

TEST_F(RunTimeTranslator, UserMessagesTranslateWhateverTheMachineLanguage) {
  DoneTranslations();
  GetApplicationSettings().SetLanguage(5); // a French machine at start-up
  MachineLanguage = "0";
  ASSERT_TRUE(InitTranslations());
  EXPECT_EQ(TranslateText("Maart"), "Maart") << "language 0 leaves the interface texts alone";
  EXPECT_EQ(TranslateUserMessage("Start transaction failed"), "Le démarrage de la transaction a échoué");
  std::string fr;
  TranslateUserMessageFr("Wrong setting for local number!", fr);
  EXPECT_EQ(fr, "Paramètre incorrect pour le numéro local !");
  EXPECT_EQ(tl::db::TranslateUserMessageVia("Error"), "Erreur");
  EXPECT_EQ(GetTranslator().GetModuleTranslate(miWage), TextTranslator);
  TdocCustomTranslate *first = GetTranslator().GetModuleTranslate(miMsgEng);
  try {
    GetTranslator().AddModule(miMsgEng, nullptr);
    ADD_FAILURE() << "no error";
  } catch (const EG11nException &e) {
    EXPECT_EQ(std::string(e.what()), "A translator already exists for module UserMessagesEng");
  }
  EXPECT_EQ(GetTranslator().GetModuleTranslate(miMsgEng), first) << "the first translator stays";
  // A module without translation files gets a message and no translator.
  struct Catch : IdocUserMessagePresenter {
    std::vector<std::string> Texts;
    void Present(TdocMessage *m, const TdocMessageTypeConfig *, IdocTranslator *, uint8_t, bool) override {
      Texts.push_back(m->Text());
    }
  } shown;
  IdocUserMessagePresenter *before = GetUserMessagePresenter();
  SetUserMessagePresenter(&shown);
  GetTranslator().AddModule(miWage, nullptr);
  SetUserMessagePresenter(before);
  EXPECT_FALSE(GetTranslator().HasModule(miWage));
  EXPECT_EQ(shown.Texts, std::vector<std::string>{"No translator available for module Wage"});
}

TEST_F(RunTimeTranslator, HooksCarryTranslationsToTheOtherLayers) {
  UseLanguage(2, "2");
  EXPECT_EQ(tl::db::TranslateTextVia("Beginbalans"), "Opening balance");
  EXPECT_EQ(tl::TranslateCaption("Annuleren"), "Cancel");
  TLogonEngine e;
  std::string shown;
  e.OnMessage = [&](const std::string &m) { shown = m; };
  e.Username = " ";
  EXPECT_FALSE(e.OkPressed());
  EXPECT_EQ(shown, "You must enter a user name.");
  UseLanguage(5, "5");
  EXPECT_EQ(tl::db::TranslateTextVia("De gebruiker SYSDBA kan niet verwijderd worden."),
            "L'utilisateur SYSDBA ne peut pas être supprimé.");
  // Data modules pass their components to the text translator.
  std::vector<TComponent *> seen;
  TextTranslator->ComponentCallback = [&](TComponent *c, IdocTranslator *, IdocMessageSink *, bool &) {
    seen.push_back(c);
    return true;
  };
  TComponent module;
  tl::db::TranslateComponentVia(&module);
  EXPECT_EQ(seen, std::vector<TComponent *>{&module});
  DoneTranslations();
  tl::db::TranslateComponentVia(&module); // no translator: nothing happens
  EXPECT_EQ(seen.size(), 1u);
  ASSERT_TRUE(InitTranslations());
}

TEST(TranslationStartUp, AMissingFileStopsItAndNamesTheFile) {
  const std::string folder = gHome.Folder + "/g11n-copy";
  fs::create_directories(folder);
  for (const auto &e : fs::directory_iterator(kG11n))
    fs::copy_file(e.path(), folder + "/" + e.path().filename().string(), fs::copy_options::overwrite_existing);
  fs::remove(folder + "/vizexpression.tdb");
  GetApplicationSettings().PathSettings.G11nPath = folder;
  try {
    InitTranslations();
    FAIL() << "no error";
  } catch (const EG11nException &e) {
    const std::string m = e.what();
    EXPECT_EQ(m.rfind("Quorvanel has failed to complete its initialization", 0), 0u);
    EXPECT_NE(m.find("vizexpression.tdb"), std::string::npos);
  }
  DoneTranslations();
  EXPECT_EQ(TranslateText("Maart"), "Maart") << "without translators texts pass unchanged";
}
