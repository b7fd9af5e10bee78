#include <gtest/gtest.h>

#include "core/session/un_ApplicationSettings.h"
#include "db/QVSession.h"
#include "db/testing/AdministrationFixture.h"
#include "ui/tests/TranslatedFixture.h"
#include "expr/lisp/ui/Frm_Inputlineeditor.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/un_Translate.h"

// The input-line editor speaks English and French.
namespace {

class LispTexts : public tl::test::TTranslatedAdministrationFixture {};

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
