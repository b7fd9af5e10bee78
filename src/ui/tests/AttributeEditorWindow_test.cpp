#include <gtest/gtest.h>
#include <fstream>

#include "core/session/dm_AttributeEditor.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/grid/GridTestKit.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/Frm_AttributeEditor.h"
#include "ui/vizDBGrid.h"

// The attribute editor as a user works it: groups and their values made, changed and removed.
namespace {

class AttributeEditorWindow : public tl::test::TAdministrationFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_DESCRIPTIONS");
    Exec("delete from TBL_STRING_DESCRIPTIONS");
    Exec("delete from TBL_DESC_GROUP");
    Exec("insert into TBL_DESC_GROUP (DG_ID, DG_IDENT, DG_GROUP_NAME, DG_TYPE) values (1, 'KLEUR', 'Kleuren', -2)");
    Exec("insert into TBL_DESC_GROUP (DG_ID, DG_IDENT, DG_GROUP_NAME, DG_TYPE) values (2, 'TEKST', 'Teksten', -3)");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (1, 'KLEUR', '1', 'Rood')");
    Exec("insert into TBL_STRING_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values "
         "(4, 'TEKST', 'A', 'Alfa')");
    w = dynamic_cast<TFrmAttributeEditor *>(CreateFormByClassName("TFrmAttributeEditor", Application));
    ASSERT_NE(w, nullptr);
    w->Show();
  }
  void TearDown() override {
    if (w) w->Free();
  }
  static int RowOf(TcxGrid *grid, const std::string &text) {
    for (int r = 0; r < tl::test::ShownRowCount(grid); ++r)
      if (tl::test::ShownCellText(grid, r, 0) == text) return r;
    return -1;
  }
  static void Type(TDBEdit *edit, const std::string &text) {
    edit->SetText("");
    tl::test::TypeText(edit, text);
  }
  TFrmAttributeEditor *w = nullptr;
};

TEST_F(AttributeEditorWindow, AGroupWithValuesIsMadeAndChanged) {
  EXPECT_EQ(w->Caption(), "Attribute Editor");
  tl::test::Click(w->btnAddGroup);
  Type(w->edtGroupIdent, "MAAT");
  Type(w->edtGroupName, "Maten");
  tl::test::Click(w->btnAddItem);
  Type(w->edtValue, "S");
  Type(w->edtDescription, "Klein");
  tl::test::Click(w->btnAddItem);
  Type(w->edtValue, "L");
  Type(w->edtDescription, "Groot");
  // Moving to another group writes what was typed.
  tl::test::ClickCell(w->grdGroups, RowOf(w->grdGroups, "KLEUR"), 0);
  EXPECT_EQ(tl::test::ShownCellText(w->grdItems, 0, 1), "Rood");
  EXPECT_EQ(Scalar("select DG_GROUP_NAME from TBL_DESC_GROUP where DG_IDENT = 'MAAT'").AsString(), "Maten");
  EXPECT_EQ(Scalar("select DG_TYPE from TBL_DESC_GROUP where DG_IDENT = 'MAAT'").AsInteger(), -3);
  EXPECT_EQ(Scalar("select list(DS_VALUE || '=' || DS_DESCRIPTION) from (select DS_VALUE, DS_DESCRIPTION from "
                   "TBL_STRING_DESCRIPTIONS where DS_GROUP = 'MAAT' order by DS_VALUE)")
                .AsString(),
            "L=Groot,S=Klein");

  // Back on the new group, a value is changed and another removed.
  tl::test::ClickCell(w->grdGroups, RowOf(w->grdGroups, "MAAT"), 0);
  ASSERT_EQ(tl::test::ShownRowCount(w->grdItems), 2);
  tl::test::ClickCell(w->grdItems, RowOf(w->grdItems, "S"), 1);
  Type(w->edtDescription, "Smal");
  tl::test::ClickCell(w->grdItems, RowOf(w->grdItems, "L"), 1);
  tl::test::Click(w->btnDelItem);
  EXPECT_EQ(tl::test::ShownRowCount(w->grdItems), 1);
  w->Free();
  w = nullptr;
  EXPECT_EQ(Scalar("select list(DS_VALUE || '=' || DS_DESCRIPTION) from TBL_STRING_DESCRIPTIONS where DS_GROUP = "
                   "'MAAT'")
                .AsString(),
            "S=Smal");
}

TEST_F(AttributeEditorWindow, ATextGroupShowsItsOwnValuesAndGoesWithThem) {
  tl::test::ClickCell(w->grdGroups, RowOf(w->grdGroups, "TEKST"), 0);
  ASSERT_EQ(tl::test::ShownRowCount(w->grdItems), 1);
  EXPECT_EQ(tl::test::ShownCellText(w->grdItems, 0, 1), "Alfa");
  EXPECT_EQ(w->edtDescription->Text(), "Alfa");
  tl::test::Click(w->btnDelGroup);
  EXPECT_EQ(RowOf(w->grdGroups, "TEKST"), -1);
  EXPECT_EQ(Scalar("select count(*) from TBL_STRING_DESCRIPTIONS").AsInteger(), 0);
  EXPECT_EQ(Scalar("select count(*) from TBL_DESCRIPTIONS").AsInteger(), 1);
}

TEST_F(AttributeEditorWindow, ALoadedPictureIsStoredAndShown) {
  tl::test::ClickCell(w->grdGroups, RowOf(w->grdGroups, "KLEUR"), 0);
  EXPECT_FALSE(w->imgPicture->Visible());
  const std::string file = tl::test::TempDir() + "/plaatje.bin";
  {
    std::ofstream out(file, std::ios::binary);
    out << "PICTURE-BYTES";
  }
  tl::test::ScriptedDialogs dialogs;
  dialogs.AnswerFile(file);
  tl::test::Click(w->btnLoad);
  EXPECT_TRUE(w->imgPicture->Visible());
  EXPECT_EQ(Scalar("select DS_IMAGE from TBL_DESCRIPTIONS where DS_ID = 1").AsString(), "PICTURE-BYTES");
}

} // namespace
