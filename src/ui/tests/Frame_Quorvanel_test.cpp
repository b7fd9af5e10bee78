// The filter frame as the planning windows build it: a query on key and description of a
// table, two columns, several rows picked.

#include <gtest/gtest.h>

#include "db/UniQv.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/grid/GridTestKit.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/Frame_Quorvanel.h"
#include "ui/controls/DBSearchGrid.h"

namespace {

class FilterFrame : public tl::test::TAdministrationFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_AFDELING");
    Exec("insert into TBL_AFDELING (AFD_NUMMER, AFD_NAAM) values (30, 'Glasbewassing')");
    Exec("insert into TBL_AFDELING (AFD_NUMMER, AFD_NAAM) values (10, 'Kantoren')");
    Exec("insert into TBL_AFDELING (AFD_NUMMER, AFD_NAAM) values (20, 'Scholen')");
  }
};

} // namespace

TEST_F(FilterFrame, ShowsTheTablesKeysAndDescriptionsAndCollectsThePicks) {
  TForm *host = TCustomForm::Create<TForm>(Application);
  host->SetBounds(0, 0, 600, 300);
  auto *frame = dynamic_cast<TFrame_Quorvanel *>(CreateFormByClassName("TFrame_Quorvanel", host));
  ASSERT_NE(nullptr, frame);
  EXPECT_EQ("Afdeling", frame->Cbx_Filter->Caption());
  EXPECT_TRUE(frame->Cbx_Filter->Checked());
  EXPECT_TRUE(frame->Cbx_AllFilter->Checked());
  EXPECT_EQ(taLeftJustify, frame->Cbx_AllFilter->Alignment());
  EXPECT_EQ(1000, frame->DBS_Filter->TimerInterval());
  EXPECT_TRUE(frame->DBS_Filter->Options() & dgMultiSelect);

  frame->SetName("Frame0");
  frame->Cbx_Filter->SetCaption("Afdeling");
  frame->CreateFilterQuery(DefaultDatabaseName, "default", "SELECT AFD_NUMMER,AFD_NAAM FROM TBL_AFDELING");
  frame->AddFilterSQL("ORDER BY AFD_NUMMER");
  frame->AddFilterColumn("Nummer", "AFD_NUMMER", 50);
  frame->AddFilterColumn("Afdeling", "AFD_NAAM", 165);
  EXPECT_EQ("default", frame->FilterQuery->SessionName());
  frame->FilterQuery->Open();
  frame->SetParent(host);
  host->Show();
  frame->Show();
  tl::test::Realize(host);

  ASSERT_EQ(3, tl::test::ShownRowCount(frame->DBS_Filter));
  EXPECT_EQ("Nummer", tl::test::ShownHeaderText(frame->DBS_Filter, 0));
  EXPECT_EQ("10", tl::test::ShownCellText(frame->DBS_Filter, 0, 0));
  EXPECT_EQ("Glasbewassing", tl::test::ShownCellText(frame->DBS_Filter, 2, 1));
  EXPECT_EQ(50, frame->DBS_Filter->Columns()->Items(0)->Width());

  tl::test::ClickCell(frame->DBS_Filter, 0, 0, ssCtrl);
  tl::test::ClickCell(frame->DBS_Filter, 2, 0, ssCtrl);
  EXPECT_EQ(2, frame->DBS_Filter->SelectedRows()->Count());

  // A second query replaces the first, and the grid follows it.
  frame->CreateFilterQuery(DefaultDatabaseName, "default", "SELECT AFD_NUMMER,AFD_NAAM FROM TBL_AFDELING");
  frame->AddFilterSQL("WHERE AFD_NUMMER > 15 ORDER BY AFD_NUMMER");
  frame->FilterQuery->Open();
  tl::test::Realize(host);
  EXPECT_EQ(2, tl::test::ShownRowCount(frame->DBS_Filter));
  EXPECT_EQ("Scholen", tl::test::ShownCellText(frame->DBS_Filter, 0, 1));
  host->Free();
}
