#include <gtest/gtest.h>

#include "core/session/un_ApplicationSettings.h"
#include "ListWindowTestKit.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/Frm_BaseOverzichten.h"
#include "ui/Frm_History.h"
#include "ui/Frm_InvoerList.h"
#include "ui/Frm_Translated.h"
#include "ui/Frm_Zoeken.h"
#include "ui/un_Translate.h"

// The list, search, overview, history and translation windows speak English and French.
namespace {

class ListWindowTexts : public tl::test::TListWindowFixture {
protected:
  void SetUp() override {
    TListWindowFixture::SetUp();
    GetApplicationSettings().PathSettings.G11nPath = TL_G11N_DIR;
    GetApplicationSettings().G11nSettings = {"nl", "NL", "en", "US"};
    MachineLanguage = "0";
    ASSERT_TRUE(InitTranslations());
  }
  void TearDown() override {
    DoneTranslations();
    GetApplicationSettings().SetLanguage(0);
    MachineLanguage = "0";
    TListWindowFixture::TearDown();
  }
  static void Use(int number) {
    GetApplicationSettings().SetLanguage(number);
    MachineLanguage = std::to_string(number);
    ReloadTranslationLanguages();
  }
  template <class T> static T *Make(const char *name) { return dynamic_cast<T *>(CreateFormByClassName(name, nullptr)); }
};

TEST_F(ListWindowTexts, TheWindowsAreTranslatedWhenCreated) {
  struct Case {
    int Language;
    const char *Search, *Next, *WholeWord, *Input, *Add, *Overviews, *Invert, *History, *Clear;
  } cases[] = {
      {2, "Search", "Next >", "Whole word", "Input lists", "New", "Overviews", "&Invert selection", "History", "Clear"},
      {5, "Rechercher", "Suivant >", "Mot entier", "Listes de saisie", "Nouveau", "Aperçus", "&Inverser la sélection",
       "Historique", "Vider"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Language);
    Use(c.Language);
    auto *search = Make<TFrmZoeken>("TFrmZoeken");
    EXPECT_EQ(search->Caption(), c.Search);
    EXPECT_EQ(search->BtnNext->Caption(), c.Next);
    EXPECT_EQ(search->RdBttnWoord->Caption(), c.WholeWord);
    search->Free();
    auto *input = Make<TFrmInvoerList>("TFrmInvoerList");
    EXPECT_EQ(input->Caption(), c.Input);
    EXPECT_EQ(input->Actadditem->Caption(), c.Add);
    input->Free();
    auto *overview = Make<TFrmBaseOverzichten>("TFrmBaseOverzichten");
    EXPECT_EQ(overview->Caption(), c.Overviews);
    EXPECT_EQ(overview->ActnSelectieOmdraaien->Caption(), c.Invert);
    overview->Free();
    auto *history = Make<TFrmHistory>("TFrmHistory");
    EXPECT_EQ(history->Caption(), c.History);
    history->Free();
    auto *monitor = Make<TFrmTranslated>("TFrmTranslated");
    EXPECT_EQ(monitor->actLeegmaken->Caption(), c.Clear);
    monitor->Free();
  }
}

TEST_F(ListWindowTexts, TheMessagesHaveTheirTranslations) {
  const char *texts[] = {"Het door u ingevoerde nummer bestaat al, voer een andere in",
                         "U kunt niet meer dan %d items invoeren.",
                         "Weet u zeker dat u het geselecteerde item wilt verwijderen?",
                         "U heeft geen zoektekst ingevuld. Er kan dus niet gezocht worden.",
                         "U heeft geen enkele zoekmogelijkheid aangevinkt. Er kan dus niet gezocht worden.",
                         "U bent bij het eerste zoekresultaat.", "U bent bij het laatste zoekresultaat.",
                         "Er zijn geen zoekresulaten gevonden.", "U bevindt zich op item %d van %d",
                         "U moet een nummer invullen.", "Selectie aangepast", "Geen debiteur",
                         "Weet u zeker dat u de lijst leeg wilt maken ?",
                         "Wilt u alle vertalingen exporteren of alleen de selectie?"};
  for (int language : {2, 5}) {
    Use(language);
    for (const char *t : texts) EXPECT_NE(TranslateText(t), t) << language << ": " << t;
  }
  Use(2);
  EXPECT_EQ(TranslateText("U kunt niet meer dan %d items invoeren."), "You cannot enter more than %d items.");
  Use(5);
  EXPECT_EQ(TranslateText("Fout bij zoeken."), "Erreur lors de la recherche.");
}

} // namespace
