#include <gtest/gtest.h>

#include "core/session/un_ApplicationSettings.h"
#include "db/QVSession.h"
#include "db/testing/AdministrationFixture.h"
#include "expr/lisp/ui/Frm_Inputlineeditor.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/un_Translate.h"

// The input-line editor speaks English and French.
namespace {

class LispTexts : public tl::test::TAdministrationFixture {
protected:
  void SetUp() override {
    GetApplicationSettings().PathSettings.G11nPath = TL_G11N_DIR;
    GetApplicationSettings().G11nSettings = {"nl", "NL", "en", "US"};
    MachineLanguage = "0";
    ASSERT_TRUE(InitTranslations());
    SetSessionList(std::make_unique<TQVSessionList>());
    GetSessionList()->AddSession("AutoCreate", GetSessionList()->CreateSession(nullptr, nullptr, nullptr));
  }
  void TearDown() override {
    SetSessionList(nullptr);
    DoneTranslations();
    GetApplicationSettings().SetLanguage(0);
    MachineLanguage = "0";
  }
  static void Use(int number) {
    GetApplicationSettings().SetLanguage(number);
    MachineLanguage = std::to_string(number);
    ReloadTranslationLanguages();
  }
};

TEST_F(LispTexts, TheInputLineEditorIsTranslatedWhenCreated) {
  struct {
    int Language;
    const char *Caption, *Ok, *Cancel;
  } cases[] = {{2, "Edit value", "OK", "Cancel"}, {5, "Modifier la valeur", "OK", "Annuler"}};
  for (const auto &c : cases) {
    Use(c.Language);
    auto *editor = TCustomForm::Create<TFrmInputlineEditor>(Application);
    EXPECT_EQ(editor->Caption(), c.Caption);
    EXPECT_EQ(editor->Btn_Ok->Caption(), c.Ok);
    EXPECT_EQ(editor->Btn_Cancel->Caption(), c.Cancel);
    editor->Free();
  }
  EXPECT_EQ(TranslateText("DataSet viewer"), "Visionneuse de données");
}

} // namespace
