#include <gtest/gtest.h>

#include "core/session/un_ApplicationSettings.h"
#include "db/QVSession.h"
#include "db/testing/AdministrationFixture.h"
#include "ui/tests/TranslatedFixture.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/Frm_BaseInstellingen.h"
#include "ui/Frm_Styl.h"
#include "ui/un_Translate.h"

// The windows of the check wizard, progress, styles and settings speak English and French.
namespace {

class WindowTexts : public tl::test::TTranslatedAdministrationFixture {};

TEST_F(WindowTexts, TheSettingsWindowIsTranslatedWhenCreated) {
  struct Case {
    int Language;
    const char *Caption, *System, *User, *SaveGrids, *Cancel;
  } cases[] = {
      {2, "Settings", "System settings", "User-specific settings", "Save grid settings", "Cancel"},
      {5, "Paramètres", "Paramètres système", "Paramètres propres à l'utilisateur",
       "Enregistrer les paramètres des grilles", "Annuler"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Language);
    Use(c.Language);
    auto *w = dynamic_cast<TFrmBaseInstellingen *>(CreateFormByClassName("TFrmBaseInstellingen", nullptr));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), c.Caption);
    EXPECT_EQ(w->tabSysteem->Caption(), c.System);
    EXPECT_EQ(w->tabGebruiker->Caption(), c.User);
    EXPECT_EQ(w->chkSaveGrids->Caption(), c.SaveGrids);
    EXPECT_EQ(w->btnCancel->Caption(), c.Cancel);
    w->Free();
  }
}

TEST_F(WindowTexts, TheTextsOfTheOtherWindowsHaveTheirTranslations) {
  const char *texts[] = {"Volgende &>", "&< Vorige", "&Voltooien", "Weet u zeker dat u wilt annuleren?",
                         "Open verslag na voltooien", "Controle %s bevat fouten", "Repareer", "Samenvatting",
                         "Fouten zijn gerepareerd", "Progressie", "Print resultaat",
                         "Bezig met laden van de benodigde data", "Selecteer een style",
                         "Toets (gedeeltelijke) %s in en druk op enter", "Het filter is actief.",
                         "Fout bij uitvoeren van de query: %s (in module un_BaseWizAddEdit)"};
  for (int language : {2, 5}) {
    Use(language);
    for (const char *t : texts) EXPECT_NE(TranslateText(t), t) << language << ": " << t;
  }
  Use(2);
  EXPECT_EQ(TranslateText("Controle %s bevat fouten"), "Check %s contains errors");
  Use(5);
  EXPECT_EQ(TranslateText("Repareer"), "Réparer");
}

} // namespace
