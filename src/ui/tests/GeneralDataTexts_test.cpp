#include <gtest/gtest.h>

#include "core/session/un_ApplicationSettings.h"
#include "db/QVSession.h"
#include "db/testing/AdministrationFixture.h"
#include "ui/tests/TranslatedFixture.h"
#include "db/un_SharedRoutinesDb.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/Frm_AanpassenPeriodeIndeling.h"
#include "ui/Frm_AttributeEditor.h"
#include "ui/Frm_DescriptionSelection.h"
#include "ui/U_MdAlgemeen.h"
#include "ui/un_Translate.h"

// The picker, period, attribute and general data windows speak English and French.
namespace {

class GeneralDataTexts : public tl::test::TTranslatedAdministrationFixture {
protected:
  void SetUp() override {
    TTranslatedAdministrationFixture::SetUp();
    GetSessionList()->CurrentSession()->SetAppDbName(DefaultDatabaseName);
    tl::db::SetAdministrationYearSource([] { return 2025; });
  }
  void TearDown() override {
    tl::db::SetAdministrationYearSource(nullptr);
    TTranslatedAdministrationFixture::TearDown();
  }
  template <class T> static T *Make(const char *name) {
    auto *w = dynamic_cast<T *>(CreateFormByClassName(name, nullptr));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
};

TEST_F(GeneralDataTexts, TheWindowsAreTranslatedWhenCreated) {
  struct Case {
    int Language;
    const char *Picker, *Cancel, *Editor, *AddGroup, *Periods, *FirstDay, *Month, *General, *News;
  } cases[] = {
      {2, "Select value", "Cancel", "Attribute editor", "Add group", "Adjust period division",
       "First day of the wage year 2025", "Month", "General data", "Show news messages"},
      {5, "Sélectionner une valeur", "Annuler", "Éditeur d'attributs", "Ajouter un groupe",
       "Modifier la répartition des périodes", "Premier jour de l'année de paie 2025", "Mois", "Données générales",
       "Afficher les actualités"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Language);
    Use(c.Language);
    auto *picker = Make<TFrm_DescriptionSelection>("TFrm_DescriptionSelection");
    EXPECT_EQ(picker->Caption(), c.Picker);
    EXPECT_EQ(picker->Btn_Cancel->Caption(), c.Cancel);
    picker->Free();
    auto *editor = Make<TFrmAttributeEditor>("TFrmAttributeEditor");
    EXPECT_EQ(editor->Caption(), c.Editor);
    EXPECT_EQ(editor->btnAddGroup->Caption(), c.AddGroup);
    editor->Free();
    auto *periods = Make<TFrmAanpassenPeriodeIndeling>("TFrmAanpassenPeriodeIndeling");
    EXPECT_EQ(periods->Caption(), c.Periods);
    EXPECT_EQ(periods->LblEersteDag->Caption(), c.FirstDay);
    EXPECT_EQ(periods->RgPeriodeType->Items()->Strings(0), c.Month);
    periods->Free();
    auto *general = Make<TMardeluneAlgemeen>("TMardeluneAlgemeen");
    EXPECT_EQ(general->Caption(), c.General);
    EXPECT_EQ(general->chkNieuwsberichten->Caption(), c.News);
    general->Free();
  }
}

} // namespace
