#include <gtest/gtest.h>

#include "platform/grid/DBGrids.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "ui/script/Frm_ScriptIDE.h"
#include "ui/tests/TranslatedFixture.h"
#include "ui/un_Translate.h"

// The script editor speaks English and French.
namespace {

class ScriptTexts : public tl::test::TTranslatedSessionFixture {
protected:
  void SetUp() override {
    TTranslatedSessionFixture::SetUp();
    UseMdiMainForm();
  }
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
