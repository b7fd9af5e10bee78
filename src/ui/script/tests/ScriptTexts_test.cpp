#include <gtest/gtest.h>

#include "core/session/un_ApplicationSettings.h"
#include "core/session/tests/SessionFixture.h"
#include "platform/grid/DBGrids.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "ui/script/Frm_ScriptIDE.h"
#include "ui/un_Translate.h"

// The script editor speaks English and French.
namespace {

class ScriptTexts : public tl::test::TSessionFixture {
protected:
  void SetUp() override {
    GetApplicationSettings().PathSettings.G11nPath = TL_G11N_DIR;
    GetApplicationSettings().G11nSettings = {"nl", "NL", "en", "US"};
    MachineLanguage = "0";
    ASSERT_TRUE(InitTranslations());
    LogOnSession(1);
    FMain = TCustomForm::Create<TForm>(Application);
    FMain->SetFormStyle(fsMDIForm);
    FPreviousMain = Application->MainForm();
    Application->SetMainForm(FMain);
  }
  void TearDown() override {
    Application->SetMainForm(FPreviousMain);
    FMain->Free();
    DoneTranslations();
    GetApplicationSettings().SetLanguage(0);
    MachineLanguage = "0";
    TSessionFixture::TearDown();
  }
  static void Use(int number) {
    GetApplicationSettings().SetLanguage(number);
    MachineLanguage = std::to_string(number);
    ReloadTranslationLanguages();
  }
  TForm *FMain = nullptr;
  TCustomForm *FPreviousMain = nullptr;
};

TEST_F(ScriptTexts, TheEditorIsTranslatedWhenCreated) {
  struct Case {
    int Language;
    const char *Breakpoint, *Watch, *Module, *Start;
  } cases[] = {
      {2, "Add Breakpoint", "Add Variable", "Module name", "Load at start"},
      {5, "Ajouter un point d'arrêt", "Ajouter une variable", "Nom du module", "Charger au démarrage"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Language);
    Use(c.Language);
    auto *ide = TForm::Create<TfrmScriptIDE>(Application);
    EXPECT_EQ(c.Breakpoint, ide->actAddBreakpoint->Caption());
    EXPECT_EQ(c.Watch, ide->actAddVariabele->Caption());
    EXPECT_EQ(c.Module, ide->vizDBSCripts->Columns()->Items(0)->Title()->Caption());
    EXPECT_EQ(c.Start, ide->vizDBSCripts->Columns()->Items(2)->Title()->Caption());
    ide->Free();
  }
}

} // namespace
