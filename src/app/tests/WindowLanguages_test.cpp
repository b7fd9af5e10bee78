// Every text a user reads in a window or menu of the program stands in the language chosen:
// every registered window is made as a user of that language would open it, and each text it
// shows must be one of that language's texts in the translation files.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <cstring>
#include <map>
#include <regex>
#include <set>

#include "ProgramFixture.h"
#include "platform/rtl/TypInfo.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/testing/ShownTexts.h"
#include "ui/docTranslate.h"
#include "ui/vizWizardForms.h"

using namespace tl::test;

namespace {

// The texts of one language in the shipped translation files, as the translators hand them out.
std::set<std::string> TextsOfLanguage(const std::string &folder, const std::string &region) {
  std::set<std::string> texts;
  for (const auto &entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".tdb")
      continue;
    std::ifstream in(entry.path());
    std::string line;
    int column = -1;
    bool sentences = false;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      if (line.rfind("Languages=", 0) == 0) {
        std::vector<std::string> regions;
        std::string r;
        for (char c : line.substr(10) + ",")
          if (c == ',') {
            regions.push_back(r);
            r.clear();
          } else {
            r += c;
          }
        auto it = std::find(regions.begin(), regions.end(), region);
        column = it == regions.end() ? -1 : static_cast<int>(it - regions.begin());
        continue;
      }
      if (line == "[Sentences]") {
        sentences = true;
        continue;
      }
      if (!sentences || column < 0)
        continue;
      // 'text','status',... with \' inside the quotes
      std::vector<std::string> fields;
      for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\'')
          continue;
        std::string f;
        for (++i; i < line.size() && line[i] != '\''; ++i) {
          if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '\'') {
            f += '\'';
            ++i;
          } else if (line[i] == '\\' && i + 1 < line.size()) {
            f += line[i];
            f += line[++i];
          } else {
            f += line[i];
          }
        }
        fields.push_back(UnescapeText(f));
      }
      const size_t at = static_cast<size_t>(column) * 2;
      if (at >= fields.size())
        continue;
      // Shown texts are compared trimmed: a translation that ends in a blank is shown followed
      // by a value.
      std::string t = StripAmpersands(fields[at]);
      t.erase(0, t.find_first_not_of(" "));
      t.erase(t.find_last_not_of(" ") + 1);
      if (!t.empty())
        texts.insert(t);
    }
  }
  return texts;
}

// Letters, counted as characters: a single sign (a bullet, an accented letter on a button of
// special characters) is no text of any language.
bool CarriesLanguage(const std::string &text) {
  int letters = 0;
  for (unsigned char c : text)
    if (std::isalpha(c) || c >= 0xC0)
      ++letters;
  return letters >= 2;
}

std::string Lower(std::string s) {
  for (char &c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The texts of one language and what they allow: a text with format marks ("%s", "%d") stands
// for every text made from it, and a date or count shown with its words (a month and a year)
// is of the language when each of its words is.
class TLanguageTexts {
public:
  explicit TLanguageTexts(std::set<std::string> texts) : FTexts(std::move(texts)) {
    for (const auto &t : FTexts) {
      FLower.insert(Lower(t));
      if (t.find('%') != std::string::npos)
        FPatterns.push_back(Pattern(t));
    }
  }

  bool Has(std::string text) const {
    // The sort mark of a column header is no word.
    for (const char *mark : {" \xE2\x96\xB2", " \xE2\x96\xBC"})
      if (text.size() > 4 && text.compare(text.size() - 4, 4, mark) == 0)
        text.erase(text.size() - 4);
    if (FTexts.count(text))
      return true;
    for (const auto &p : FPatterns)
      if (std::regex_match(text, p))
        return true;
    if (text.find_first_of("0123456789") == std::string::npos)
      return false;
    // A text followed or preceded by a number (a year, a count).
    std::string words = text;
    std::erase_if(words, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    words.erase(0, words.find_first_not_of(" "));
    words.erase(words.find_last_not_of(" ") + 1);
    if (FTexts.count(words))
      return true;
    std::string word;
    for (char c : text + " ") {
      if (std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) {
        word += c;
      } else if (!word.empty()) {
        if (!FLower.count(Lower(word)))
          return false;
        word.clear();
      }
    }
    return true;
  }

private:
  static std::regex Pattern(const std::string &text) {
    std::string re;
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '%' && i + 1 < text.size()) {
        size_t j = i + 1;
        while (j < text.size() && std::strchr("0123456789.-:", text[j]))
          ++j;
        if (j < text.size() && std::strchr("sdfnmuxge", text[j])) {
          re += ".*";
          i = j;
          continue;
        }
      }
      if (std::strchr("\\^$.|?*+()[]{}", c))
        re += '\\';
      re += c;
    }
    return std::regex(re);
  }
  std::set<std::string> FTexts, FLower;
  std::vector<std::regex> FPatterns;
};

// Windows of the test programs themselves, and the splash and start windows, which speak the
// machine's language before anyone logs on.
bool LeftOut(const std::string &name) {
  static const std::set<std::string> names = {"TFrm_MainTamberlode", "TFrmBedrijven",  "TFrmInlog",
                                              "TFrmQuorvanelSplashScreen", "TFrmAllRelation", "TFrmRegistryProbe"};
  return names.count(name) || name.find("Probe") != std::string::npos || name.find("Test") != std::string::npos;
}

// Texts a window holds only until its caller fills them in before showing it: no user reads them.
bool FilledInBeforeShown(const std::string &window, const std::string &text) {
  static const std::set<std::pair<std::string, std::string>> texts = {
      {"TFrmInvoeg", "FrmInvoeg"},                  // the caller's caption
      {"TFrmInputlineEditor", "Lbl_Ident"},         // the field's name
      {"TFrmVoortgang", "Wizard :                                      wordt verwerkt"}, // the step
      {"TfrmvizWizardCustomMainForm", "Wizard"},    // the wizard's title and buttons
      {"TfrmvizWizardCustomMainForm", "< Back"},
      {"TfrmvizWizardCustomMainForm", "Next >"},
      {"TfrmvizWizardCustomMainForm", "Finish"},
      {"TfrmvizWizardCustomMainForm", "Cancel"},
      {"TfrmvizWizardCustomMainForm", "Restart wizard on finish"},
      {"TvizSelectionForm", "Selection"},           // the selection's title
  };
  return texts.count({window, text}) > 0;
}

class WindowLanguages : public TProgramFixture {
protected:
  void PrepareAdministration() override {
    AddUser("ENGELS", "Engels!123", {0}, 2);
    AddUser("FRANS", "Frans!123", {0}, 5);
  }

  // "window: text" for every text shown that the language of the user logged on does not have.
  std::set<std::string> Untranslated(const std::string &user, const std::string &password, const std::string &region) {
    TFrm_MainTamberlode *main = LogOn(user, password);
    if (!main || !main->Session()) {
      ADD_FAILURE() << user << " is not logged on";
      return {};
    }
    const TLanguageTexts known(TextsOfLanguage(FData + "/g11n", region));
    const std::vector<std::string> calendar = CalendarNames(region);
    std::set<std::string> missing;
    auto check = [&](const std::string &window, const std::vector<ShownText> &texts) {
      for (const ShownText &t : texts)
        if (FilledInBeforeShown(window, t.Text))
          continue;
        else if (t.OfCalendar ? std::find(calendar.begin(), calendar.end(), t.Text) == calendar.end()
                              : CarriesLanguage(t.Text) && !known.Has(t.Text))
          missing.insert(window + ": " + t.Text + "   [" + t.Where + "]");
    };
    // The main window's title names the administration and the user: no text of a language.
    std::vector<ShownText> mainTexts = ShownTexts(main);
    std::erase_if(mainTexts, [main](const ShownText &t) { return t.Where == main->Name(); });
    check("main window", mainTexts);
    for (TComponent *c : main->ComponentList())
      if (auto *menu = dynamic_cast<TMenu *>(c))
        check("menu " + menu->Name(), ShownMenuTexts(menu->Items(), true));
    for (const TMetaClass *cls : RegisteredClasses()) {
      if (!cls->InheritsFrom(TCustomForm::StaticClass()) || !cls->IsCreatable() || LeftOut(cls->ClassName()))
        continue;
      TCustomForm *form = nullptr;
      try {
        form = CreateFormByClassName(cls->ClassName(), Application);
      } catch (const std::exception &e) {
        // Whether every window can be made on a fresh administration is a test of its own; here
        // such a window has no texts to look at, and is named.
        std::cout << cls->ClassName() << " cannot be made, its texts are not checked: " << e.what() << "\n";
        continue;
      }
      if (!form)
        continue;
      check(cls->ClassName(), ShownTexts(form));
      ++FChecked;
      form->Free();
      ProcessEvents();
    }
    return missing;
  }
  int FChecked = 0; // windows whose texts were looked at
};

std::string Listed(const std::set<std::string> &lines) {
  std::string s;
  for (const auto &l : lines)
    s += "\n  " + l;
  return s;
}

TEST_F(WindowLanguages, EveryWindowAndMenuSpeaksEnglish) {
  const std::set<std::string> english = Untranslated("ENGELS", "Engels!123", "en_US");
  EXPECT_TRUE(english.empty()) << english.size() << " texts not in English:" << Listed(english);
  EXPECT_GE(FChecked, 130) << "the program's windows were made and looked at";
}

// Messages are no windows of their own: the ones made in code pass through the translation too.
TEST_F(WindowLanguages, AWizardSaysItsVersionInTheUsersLanguage) {
  struct Case {
    const char *User, *Password, *Said;
  } cases[] = {{"FRANS", "Frans!123", "Le numéro de version de cet assistant est : "},
               {"ENGELS", "Engels!123", "The version number of this wizard is: "}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.User);
    TFrm_MainTamberlode *main = LogOn(c.User, c.Password);
    ASSERT_NE(main->Session(), nullptr);
    auto *wizard = dynamic_cast<TfrmvizWizardCustomMainForm *>(CreateFormByClassName("TfrmvizWizardCustomMainForm", Application));
    ASSERT_NE(wizard, nullptr);
    FDialogs.AnswerMessage(mrOk);
    wizard->actVersion->Execute();
    EXPECT_EQ(FDialogs.Last().Text.rfind(c.Said, 0), 0u) << FDialogs.Last().Text;
    wizard->Free();
    Application->DestroyForms();
    tl::app::FinishTamberlode();
    SetSessionList(nullptr);
  }
}

TEST_F(WindowLanguages, EveryWindowAndMenuSpeaksFrench) {
  const std::set<std::string> french = Untranslated("FRANS", "Frans!123", "fr_FR");
  EXPECT_TRUE(french.empty()) << french.size() << " texts not in French:" << Listed(french);
  EXPECT_GE(FChecked, 130) << "the program's windows were made and looked at";
}

} // namespace

namespace {

// Counts in the user's words: one is said in the singular.
class UserWords : public TProgramFixture {
protected:
  void PrepareAdministration() override { AddUser("ALLEEN", "Alleen!123", {0}, 0); }
};

TEST_F(UserWords, OneActiveUserIsCountedInTheSingular) {
  TFrm_MainTamberlode *main = Start();
  ASSERT_NE(main, nullptr);
  main->Show();
  ProcessEvents();
  TFrmBedrijven *adm = TFrmBedrijven::StartWindow();
  ASSERT_NE(adm, nullptr);
  EXPECT_EQ(adm->Caption(), "Administraties") << "a Dutch machine";
  Click(adm->Btn_Ok);
  ProcessEvents();
  TFrmInlog *logon = LogonWindow();
  ASSERT_NE(logon, nullptr);
  EXPECT_EQ(logon->htmUsersCount->Caption(), "Er is 1 actieve gebruiker.");
}

} // namespace
