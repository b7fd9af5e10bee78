#include <gtest/gtest.h>

#include "db/testing/AdministrationFixture.h"
#include "platform/grid/GridTestKit.h"
#include "platform/vcl/TestKit.h"
#include "ui/Frm_Quorvanel.h"
#include "ui/vizDBGrid.h"
#include "ui/vizSelection.h"
#include "ui/vizSelectionForm.h"

// A window that declares its pick list in its resource, as the program's windows do.
class TFrmTestPlaatsen : public TFrmQuorvanel {
  TL_CLASS(TFrmTestPlaatsen, TFrmQuorvanel)
public:
  explicit TFrmTestPlaatsen(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TvizSelection *selPlaats = nullptr;
  int Changes = 0;
  void selPlaatsSelectionChanged(TvizSelection *) { ++Changes; }

protected:
  void BindComponents() override { Bind(selPlaats, "selPlaats"); }
};

TL_IMPLEMENT_FORM(TFrmTestPlaatsen, TFrmQuorvanel)
TL_PUBLISHED(TFrmTestPlaatsen) {
  P.Method<TOnSelectionChangedEvent>("selPlaatsSelectionChanged", &TFrmTestPlaatsen::selPlaatsSelectionChanged);
}

namespace {

const char *const kPlaatsen = R"(inherited FrmTestPlaatsen: TFrmTestPlaatsen
  Caption = 'Plaatsen'
  object selPlaats: TvizSelection
    Query.SQL.Strings = (
      'select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS'
      'where DS_GROUP = ''RES'''
      'order by DS_VALUE')
    Title = 'Kies een plaats'
    Columns = <
      item
        ColumnName = 'DS_VALUE'
        Caption = 'Nummer'
        KeyField = True
        SelectionColumn = True
      end
      item
        ColumnName = 'DS_DESCRIPTION'
        Caption = 'Plaats'
        SelectionColumn = True
      end>
    FilterGroups = <
      item
        GroupName = 'Regio'
        FilterType = ftRadio
      end>
    Filter = <
      item
        DisplayName = 'Noord'
        WhereClause = 'DS_VALUE >= 20'
        FilterGroup = 'Regio'
        Visible = True
      end
      item
        DisplayName = 'Zuid'
        WhereClause = 'DS_VALUE < 20'
        FilterGroup = 'Regio'
        TurnedOn = False
        Visible = True
      end>
    FormSettings.Width = 420
    OnSelectionChanged = selPlaatsSelectionChanged
  end
end
)";
const bool kRegistered = tl::ui::RegisterFormResource("TFrmTestPlaatsen", kPlaatsen, "Frm_TestPlaatsen.form");

class SelectionResource : public tl::test::TAdministrationFixture {
public:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9101, 'RES', 12, 'Utrecht')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9102, 'RES', 15, 'Breda')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9103, 'RES', 20, 'Zwolle')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9104, 'RES', 21, 'Assen')");
  }
};

TEST_F(SelectionResource, AWindowsSelectionFromItsResourceFiltersAndReturnsKeys) {
  ASSERT_TRUE(kRegistered);
  tl::test::ScriptedDialogs dialogs;
  auto *w = dynamic_cast<TFrmTestPlaatsen *>(CreateFormByClassName("TFrmTestPlaatsen", nullptr));
  ASSERT_NE(w, nullptr);
  TvizSelection *sel = w->selPlaats;
  ASSERT_NE(sel, nullptr);
  ASSERT_EQ(sel->Columns()->Count(), 2);
  EXPECT_TRUE(sel->Columns()->GetColumn(0)->KeyField());
  EXPECT_EQ(sel->FilterGroups()->GetGroup(0)->FilterType(), ftRadio);
  EXPECT_EQ(sel->FormSettings()->Width, 420);
  dialogs.OnModal([](TCustomForm *f) {
    auto *form = static_cast<TvizSelectionForm *>(f);
    EXPECT_EQ(form->Caption(), "Kies een plaats");
    // "Noord" is on: 20 and 21.
    EXPECT_EQ(tl::test::ShownRowCount(form->grdSelectionGrid), 2);
    tl::test::ClickCell(form->grdSelectionGrid, 1, 0);
    tl::test::Click(form->btnOk);
  });
  EXPECT_EQ(sel->Execute(true), mrOk);
  EXPECT_EQ(sel->GetValue("DS_VALUE"), "21");
  EXPECT_EQ(sel->GetValue("DS_DESCRIPTION"), "Assen");
  EXPECT_GT(w->Changes, 0) << "the window's handler is bound from the resource";

  // The other filter of the radio group: the statement runs again with it.
  sel->Filter()->FindByDisplayName("Zuid")->SetTurnedOn(true);
  EXPECT_FALSE(sel->Filter()->FindByDisplayName("Noord")->TurnedOn());
  dialogs.OnModal([](TCustomForm *f) {
    auto *form = static_cast<TvizSelectionForm *>(f);
    EXPECT_EQ(tl::test::ShownRowCount(form->grdSelectionGrid), 2);
    tl::test::ClickCell(form->grdSelectionGrid, 0, 0);
    tl::test::ClickCell(form->grdSelectionGrid, 1, 0, ssCtrl);
    tl::test::Click(form->btnOk);
  });
  EXPECT_EQ(sel->Execute(true), mrOk);
  EXPECT_EQ(sel->GetValue("DS_VALUE"), "12,15");
  w->Free();
}

} // namespace
