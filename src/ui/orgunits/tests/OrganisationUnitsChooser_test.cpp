#include <gtest/gtest.h>

#include "core/session/tests/SessionFixture.h"
#include "platform/grid/GridTestKit.h"
#include "platform/grid/Grids.h"
#include "platform/vcl/TestKit.h"
#include "ui/orgunits/Frm_OrganisationUnits.h"

namespace {

// Company 1 (element 1) with region 2 (element 2) and team 3 (element 3) below it; the user
// holds the region and the team but not the company. Unit 4 numbers work orders.
class OrganisationUnitsChooser : public tl::test::TSessionFixture {
protected:
  void SetUp() override {
    for (const char *t : {"TBL_ORGUNIT_UNITS", "TBL_ORGUNIT_ELEMENT", "TBL_ROWFILTER", "TBL_USER_ORGUNIT"})
      Exec(std::string("delete from ") + t);
    for (int e = 1; e <= 3; ++e)
      Exec("insert into TBL_ORGUNIT_ELEMENT (OE_ID, OE_NAME) values (" + std::to_string(e) + ", 'E" +
           std::to_string(e) + "')");
    Exec("insert into TBL_ORGUNIT_UNITS (OU_ID, OU_PARENT_ID, OU_OE_ID, OU_EXTID, OU_NAME) values (1, null, 1, 1, 'Bedrijf')");
    Exec("insert into TBL_ORGUNIT_UNITS (OU_ID, OU_PARENT_ID, OU_OE_ID, OU_EXTID, OU_NAME) values (2, 1, 2, 1, 'Noord')");
    Exec("insert into TBL_ORGUNIT_UNITS (OU_ID, OU_PARENT_ID, OU_OE_ID, OU_EXTID, OU_NAME) values (3, 2, 3, 1, 'Team A')");
    Exec("insert into TBL_ORGUNIT_UNITS (OU_ID, OU_PARENT_ID, OU_OE_ID, OU_EXTID, OU_NAME, OU_GENWORKORDER) values "
         "(4, 2, 3, 2, 'Team B', 'T')");
    for (int u : {2, 3, 4})
      Exec("insert into TBL_USER_ORGUNIT (UO_USER_ID, UO_OU_ID) values (7, " + std::to_string(u) + ")");
    LogOnSession(1);
  }
  TFrmOrganisationUnits *Open() {
    auto *w = TForm::Create<TFrmOrganisationUnits>(Application);
    w->UserCode = 7;
    w->Show();
    return w;
  }
  static int Index(TFrmOrganisationUnits *w, const std::string &name) {
    for (size_t i = 0; i < w->Rows().size(); ++i)
      if (w->Rows()[i].Description == name)
        return static_cast<int>(i);
    return -1;
  }
  static std::string Filters(int record) {
    return Scalar("select coalesce(list(RF_OU_ID), '') from (select RF_OU_ID from TBL_ROWFILTER where RF_RD_ID = 1 and RF_ROW_ID = " +
                  std::to_string(record) + " order by RF_OU_ID)")
        .AsString();
  }
};

TEST_F(OrganisationUnitsChooser, TicksOfARecordAreWrittenWhenTheOwnerMovesOn) {
  Exec("insert into TBL_ROWFILTER (RF_ROW_ID, RF_RD_ID, RF_OU_ID) values (50, 1, 4)");
  auto *w = Open();
  w->ApplyMarks = false;
  w->SetRowId(50);
  w->ApplyMarks = true;
  w->SetRowDefinition(1);
  ASSERT_EQ(w->Rows().size(), 3u) << "only the user's units";
  EXPECT_TRUE(w->Rows()[Index(w, "Team B")].Selected);
  EXPECT_FALSE(w->Rows()[Index(w, "Team A")].Selected);

  // the user ticks team A in the grid: its region comes along, the company is not in the list
  tl::test::ClickCell(w->grdUnits, 2, Index(w, "Team A") + 1);
  tl::test::ClickCell(w->grdUnits, 0, Index(w, "Team A") + 1);
  EXPECT_TRUE(w->Rows()[Index(w, "Team A")].Selected);
  EXPECT_TRUE(w->Rows()[Index(w, "Noord")].Selected);
  w->SetTick(Index(w, "Team B"), false);
  EXPECT_EQ(Filters(50), "4") << "nothing is written before the owner moves on";
  w->SetRowId(51);
  EXPECT_EQ(Filters(50), "2,3");
  EXPECT_FALSE(w->Rows()[Index(w, "Team A")].Selected) << "record 51 has no units yet";

  // a tick taken back before the list is reloaded removes what was written
  w->SetTick(Index(w, "Noord"), true);
  w->SaveChanges();
  EXPECT_EQ(Filters(51), "2");
  w->SetTick(Index(w, "Noord"), false);
  w->SaveChanges();
  EXPECT_EQ(Filters(51), "");
  w->Free();
}

TEST_F(OrganisationUnitsChooser, TheWorkOrderPickerOffersOnlyNumberingUnits) {
  auto *w = Open();
  w->LoadWithoutRow = true;
  w->SetRowDefinition(1002);
  w->SetRowId(-1);
  w->ShowOnlyWorkOrderUnits();
  ASSERT_EQ(w->Rows().size(), 1u);
  EXPECT_EQ(w->Rows()[0].Description, "Team B");
  EXPECT_TRUE(w->pnlOkCancel->Visible());
  w->grdUnits->SetRow(1);
  ASSERT_NE(w->Focused(), nullptr);
  EXPECT_EQ(w->Focused()->Number, 4);
  EXPECT_EQ(w->Focused()->orgkind, 3);
  w->Free();
}

} // namespace
