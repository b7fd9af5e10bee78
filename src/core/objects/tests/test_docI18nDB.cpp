#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/objects/docI18nDB.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Collects the messages a database reports.
struct Sink : IdocMessageSink {
  std::vector<std::pair<int, std::string>> Messages;
  void LogMessage(TdocMessage *m) override { Messages.emplace_back(m->Number(), m->Text()); }
  bool Has(int number) const {
    for (auto &m : Messages)
      if (m.first == number) return true;
    return false;
  }
  std::string TextOf(int number) const {
    for (auto &m : Messages)
      if (m.first == number) return m.second;
    return "";
  }
};

struct TempFiles : tl::test::TempFolder {
  TempFiles() : TempFolder("objA_tdb_") {}
};

std::string Read(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const char *const TwoLanguages =
    "[Header]\r\n"
    "Version=1.0.2\r\n"
    "Compression=None\r\n"
    "Languages=en_GB,nl_NL\r\n"
    "BaseLanguage=nl_NL\r\n"
    "[Sentences]\r\n"
    "'Save','Final','Opslaan','Final';\r\n"
    "'It\\'s late','','Het is laat','';\r\n"
    "'Close','Draft','Sluiten','Final';\r\n";

} // namespace

TEST(TranslationDatabase, BaseLanguageBecomesTheFirstColumn) {
  TempFiles files;
  Sink sink;
  TdocTranslationDB db(files.Write("app.tdb", TwoLanguages), &sink);
  ASSERT_NE(db.Regions()->BaseRegion(), nullptr);
  EXPECT_EQ(db.Regions()->BaseRegion()->GetName(), "nl_NL");
  EXPECT_EQ(db.GetRegionIndex(TdocRegionItem("en", "GB")), 1);
  EXPECT_EQ(db.GetRegionIndex(TdocRegionItem("fr", "FR")), -1);
  TdocSentencesItem *rec = db.FindSentences("Opslaan");
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->Translation(0)->Text(), "Opslaan");
  EXPECT_EQ(rec->Translation(1)->Text(), "Save");
  EXPECT_EQ(rec->Translation(1)->Status(), "Final");
  EXPECT_EQ(db.FindSentences("Save"), nullptr);
  EXPECT_EQ(db.FindSentences("opslaan"), nullptr);
  ASSERT_NE(db.FindSentences("Het is laat"), nullptr);
  EXPECT_EQ(db.FindSentences("Het is laat")->Translation(1)->Text(), "It's late");
  // Sorted by the base-language text.
  EXPECT_EQ(db.Sentences()->NamesText(), "Het is laat, Opslaan, Sluiten");
  EXPECT_TRUE(sink.Has(999949));
  EXPECT_EQ(sink.TextOf(999949), "Translation database " + db.FileName() +
                                     ", version 1.0.2, successfully loaded: 2 regions (en_GB, nl_NL), base region "
                                     "nl_NL, 3 translations.");
}

TEST(TranslationDatabase, OldVersionHasNoStatusAndOldEscapes) {
  TempFiles files;
  std::string f = files.Write("old.tdb", "[Header]\nVersion=1.0.0\nCompression=None\nLanguages=nl_NL,en_GB\n"
                                         "BaseLanguage=nl_NL\n[Sentences]\n'Regel\\\\nTwee','Line\\\\nTwo';\n"
                                         "'Tab\\tEen','Tab\\tOne';\n");
  TdocTranslationDB db(f, nullptr);
  TdocSentencesItem *rec = db.FindSentences("Regel\\nTwee");
  ASSERT_NE(rec, nullptr) << db.Sentences()->NamesText();
  EXPECT_EQ(rec->Translation(1)->Text(), "Line\\nTwo");
  EXPECT_EQ(rec->Translation(1)->Status(), "");
  ASSERT_NE(db.FindSentences("Tab\\tEen"), nullptr);
}

TEST(TranslationDatabase, DamagedFilesAreRefusedWithTheirMessages) {
  struct Case {
    const char *what;
    std::string content;
    int message;
  } cases[] = {
      {"one translation too few",
       "[Header]\nVersion=1.0.2\nCompression=None\nLanguages=nl_NL,en_GB\nBaseLanguage=nl_NL\n[Sentences]\n"
       "'Opslaan','Final';\n",
       999941},
      {"compression", "[Header]\nVersion=1.0.2\nCompression=zip\nLanguages=nl_NL\nBaseLanguage=nl_NL\n[Sentences]\n",
       999923},
      {"unterminated string",
       "[Header]\nVersion=1.0.2\nCompression=None\nLanguages=nl_NL\nBaseLanguage=nl_NL\n[Sentences]\n'Opslaan,'';\n",
       999912},
      {"bad escape",
       "[Header]\nVersion=1.0.2\nCompression=None\nLanguages=nl_NL\nBaseLanguage=nl_NL\n[Sentences]\n'a\\qb','';\n",
       999910},
      {"language code", "[Header]\nVersion=1.0.2\nCompression=None\nLanguages=nld_NL\nBaseLanguage=nl_NL\n[Sentences]\n",
       999921},
      {"missing equals", "[Header]\nVersion 1.0.2\nCompression=None\nLanguages=nl_NL\nBaseLanguage=nl_NL\n[Sentences]\n",
       999920},
      {"old version", "[Header]\nVersion=0.9.0\nCompression=None\nLanguages=nl_NL\nBaseLanguage=nl_NL\n[Sentences]\n",
       999940},
      {"number too large",
       "[Header]\nVersion=99999999999999999999.0.2\nCompression=None\nLanguages=nl_NL\nBaseLanguage=nl_NL\n[Sentences]\n",
       999911},
      {"garbage after the records",
       "[Header]\nVersion=1.0.2\nCompression=None\nLanguages=nl_NL\nBaseLanguage=nl_NL\n[Sentences]\n'a','';\nxyz;\n",
       999920},
      {"truncated header", "[Header]\nVersion=1.0", 999920},
  };
  TempFiles files;
  for (auto &c : cases) {
    Sink sink;
    std::string f = files.Write("bad.tdb", c.content);
    try {
      TdocTranslationDB db(f, &sink);
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const EdocI18nDBError &e) {
      EXPECT_EQ(std::string(e.what()), "Error reading translation database: " + f) << c.what;
    }
    EXPECT_TRUE(sink.Has(c.message)) << c.what;
    EXPECT_FALSE(sink.Has(999949)) << c.what;
  }
  Sink sink;
  std::string f = files.Write("bad.tdb", cases[0].content);
  EXPECT_THROW(TdocTranslationDB(f, &sink), EdocI18nDBError);
  EXPECT_NE(sink.TextOf(999941).find("bad.tdb(7): Incorrect number of translations in data part."), std::string::npos)
      << sink.TextOf(999941);
  EXPECT_THROW(TdocTranslationDB((files.path / "missing.tdb").string(), nullptr), EFOpenError);
}

TEST(TranslationDatabase, FailedReloadKeepsWhatWasLoaded) {
  TempFiles files;
  std::string f = files.Write("app.tdb", TwoLanguages);
  TdocTranslationDB db(f, nullptr);
  files.Write("app.tdb", "[Header]\nVersion=1.0.2\nCompression=zip\n");
  EXPECT_THROW(db.Parse(), EdocI18nDBError);
  EXPECT_EQ(db.Sentences()->GetCount(), 3);
  EXPECT_EQ(db.Version().VersionText(), "1.0.2");
}

TEST(TranslationDatabase, SaveAndReadBackGiveTheSameDatabase) {
  TempFiles files;
  TdocTranslationDB db(files.Write("app.tdb", TwoLanguages), nullptr);
  db.Regions()->AddRegion("fr", "FR");
  EXPECT_EQ(db.Regions()->AddRegion("fr", "FR"), nullptr);
  auto *rec = new TdocSentencesItem();
  rec->Translations()->Add(new TdocSentenceItem("Annuleren", "Final"));
  rec->Translations()->Add(new TdocSentenceItem("Cancel", ""));
  rec->Translations()->Add(new TdocSentenceItem("Annuler", "Draft"));
  db.Sentences()->Add(rec);
  for (int i = 0; i < db.Sentences()->GetCount(); ++i) {
    auto *r = static_cast<TdocSentencesItem *>(db.Sentences()->GetItemAt(i));
    while (r->Translations()->GetCount() < 3) r->Translations()->Add(new TdocSentenceItem("", ""));
  }
  std::string saved = (files.path / "saved.tdb").string();
  db.Save(saved);
  std::string text = Read(saved);
  EXPECT_EQ(text.substr(0, text.find("[Sentences]")),
            "[Header]\r\nVersion=1.0.2\r\nCompression=None\r\nLanguages=nl_NL,en_GB,fr_FR\r\n"
            "BaseLanguage=nl_NL\r\n");
  EXPECT_NE(text.find("'Het is laat','','It\\'s late','','','';\r\n"), std::string::npos) << text;

  TdocTranslationDB back(saved, nullptr);
  EXPECT_EQ(back.Regions()->NamesText(), "en_GB, fr_FR, nl_NL");
  EXPECT_EQ(back.GetRegionIndex(TdocRegionItem("fr", "FR")), 2);
  EXPECT_EQ(back.Sentences()->NamesText(), db.Sentences()->NamesText());
  TdocSentencesItem *a = back.FindSentences("Annuleren");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Translation(2)->Text(), "Annuler");
  EXPECT_EQ(a->Translation(2)->Status(), "Draft");
  EXPECT_EQ(back.FindSentences("Het is laat")->Translation(1)->Text(), "It's late");
}

TEST(TranslationDatabase, MovingAColumnToTheFrontResortsTheRecords) {
  TempFiles files;
  TdocTranslationDB db(files.Write("app.tdb", TwoLanguages), nullptr);
  int en = db.GetRegionIndex(TdocRegionItem("en", "GB"));
  db.Regions()->SwapRegionIndex(en);
  db.Sentences()->ReorderColumns(en);
  EXPECT_EQ(db.Regions()->BaseRegion()->GetName(), "en_GB");
  EXPECT_EQ(db.Sentences()->NamesText(), "Close, It's late, Save");
  EXPECT_EQ(db.FindSentences("Save")->Translation(1)->Text(), "Opslaan");
}

TEST(TranslationDatabase, CodePage1252FilesAreReadAndWrittenAsSuch) {
  TempFiles files;
  std::string f = files.Write("cp.tdb", "[Header]\r\nVersion=1.0.2\r\nCompression=None\r\nLanguages=nl_NL,fr_FR\r\n"
                                        "BaseLanguage=nl_NL\r\n[Sentences]\r\n'Re\xEB" "el','Final','R\xE9" "el','Final';\r\n");
  TdocTranslationDB db(f, nullptr);
  TdocSentencesItem *rec = db.FindSentences("Re\xC3\xAB" "el");
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->Translation(1)->Text(), "R\xC3\xA9" "el");
  db.Save();
  EXPECT_EQ(Read(f).find("\xC3"), std::string::npos);
  EXPECT_NE(Read(f).find("'R\xE9" "el'"), std::string::npos);
}

TEST(TranslationMessages, CatalogueAndUnknownNumbers) {
  auto m = GetI18nMessage(999920, "TdocTranslationDB.Check", {"a.tdb", 3, "Number"});
  EXPECT_EQ(GetMessageType(m.get()), 5);
  EXPECT_EQ(m->Text(), "a.tdb(3): Number expected.");
  EXPECT_EQ(m->Source(), "TdocTranslationDB.Check()");
  EXPECT_EQ(m->Title(), "I18n database error");
  auto info = GetI18nMessage(999980, "TdocTranslate.SetRegion", {"nl_NL"});
  EXPECT_EQ(GetMessageType(info.get()), 2);
  EXPECT_EQ(info->Title(), "docTranslaten");
  EXPECT_EQ(GetMessageType(GetI18nMessage(999961, "x", {"nl_NL"}).get()), 3);
  EXPECT_EQ(GetMessageType(GetI18nMessage(999957, "x").get()), 4);
  auto missing = GetI18nMessage(999905, "TdocTranslate.Load");
  EXPECT_EQ(missing->Number(), 999998);
  EXPECT_EQ(missing->Source(), "GetMessage()");
  EXPECT_EQ(missing->Text(), "Message 999905 not found, not able to service caller TdocTranslate.Load().");
  EXPECT_EQ(TdocI18nDB::QuoteString("it's"), "'it\\'s'");
}
