#include <gtest/gtest.h>

#include "ListWindowTestKit.h"
#include "platform/db/DB.h"
#include "platform/grid/GridTestKit.h"
#include "platform/rtl/DateUtils.h"
#include "platform/vcl/TestKit.h"
#include "platform/vcl/ToolEdit.h"
#include "platform/win/VirtualKeys.h"
#include "ui/Dm_History.h"
#include "ui/Frm_History.h"
#include "ui/vizDBGrid.h"

namespace {

// The change-history tables as the database versioning makes them, and quotations whose
// changes a trigger writes into them, one row per changed field, as the database layer does.
class HistoryViewer : public tl::test::TListWindowFixture {
public:
  static void SetUpTestSuite() {
    TListWindowFixture::SetUpTestSuite();
    if (!Scalar("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'TBL_HISTORY'").AsInteger()) {
      Exec("create table TBL_HISTORY (HIS_ID integer not null primary key, HIS_REL_ID integer not null, "
           "HIS_REL_TYPE integer, HIS_USER_NAME varchar(50) not null, HIS_DATE timestamp, HIS_FIELD varchar(50), "
           "HIS_DESCRIPTION varchar(100), HIS_OLD_VALUE varchar(255), HIS_NEW_VALUE varchar(255))");
      Exec("create table TBL_HISTORY_RELATIONS (HR_ID integer not null, HR_DESCRIPTION varchar(50) not null, "
           "HR_TABLE_NAME varchar(50), HR_OBS varchar(100))");
      Exec("create generator GN_HISTORY");
    }
    Exec("insert into TBL_HISTORY_RELATIONS (HR_ID, HR_DESCRIPTION) values (8, 'Offertes')");
    Exec("insert into TBL_HISTORY_RELATIONS (HR_ID, HR_DESCRIPTION) values (540, 'App bezoekrapport')");
    Exec("create table TST_OFFERTES (OF_ID integer not null primary key, OF_OMSCHRIJVING varchar(50), "
         "OF_STATUS integer)");
    Exec("create trigger TST_OFFERTES_AU_HISTORY for TST_OFFERTES active after update position 10 as\n"
         "begin\n"
         "  if (new.OF_OMSCHRIJVING is distinct from old.OF_OMSCHRIJVING) then\n"
         "    insert into TBL_HISTORY values (gen_id(GN_HISTORY, 1), new.OF_ID, 8, current_user, current_timestamp,\n"
         "      'OF_OMSCHRIJVING', 'Omschrijving', old.OF_OMSCHRIJVING, new.OF_OMSCHRIJVING);\n"
         "  if (new.OF_STATUS is distinct from old.OF_STATUS) then\n"
         "    insert into TBL_HISTORY values (gen_id(GN_HISTORY, 1), new.OF_ID, 8, current_user, current_timestamp,\n"
         "      'OF_STATUS', 'Status', old.OF_STATUS, new.OF_STATUS);\n"
         "end");
    Exec("insert into TST_OFFERTES values (1, 'Glasbewassing', 1)");
    Exec("insert into TST_OFFERTES values (2, 'Vloeronderhoud', 1)");
  }

protected:
  void SetUp() override {
    TListWindowFixture::SetUp();
    w = dynamic_cast<TFrmHistory *>(CreateFormByClassName("TFrmHistory", nullptr));
    w->SetOrigins("8");
    w->Show();
    tl::test::ProcessEvents();
  }
  void TearDown() override {
    w->Free();
    TListWindowFixture::TearDown();
  }
  // A history row written at a moment of our choosing.
  static void AddChange(int id, int kind, int record, TDateTime when, const std::string &field) {
    Exec("insert into TBL_HISTORY values (" + std::to_string(id) + ", " + std::to_string(record) + ", " +
         std::to_string(kind) + ", 'PLANNER', '" + FormatDateTime("yyyy-mm-dd hh:nn:ss", when) + "', '" + field +
         "', '" + field + "', 'a', 'b')");
  }
  std::vector<std::string> Column(const char *field) {
    std::vector<std::string> texts;
    TcxGridColumn *c = w->grdHistory->ColumnByFieldName(field);
    for (int r = 0; r < tl::test::ShownRowCount(w->grdHistory); ++r)
      texts.push_back(tl::test::ShownCellText(w->grdHistory, r, c->VisibleIndex()));
    return texts;
  }
  static void TypeDate(TDateEdit *edit, TDateTime date) {
    edit->SetFocus();
    tl::test::PressKey(edit, VK_END);
    for (int i = 0; i < 12; ++i) tl::test::PressKey(edit, VK_BACK);
    tl::test::TypeText(edit, FormatDateTime("dd-mm-yyyy", date));
  }
  TFrmHistory *w = nullptr;
};

TEST_F(HistoryViewer, ShowsTheChangesOfTheRecordNewestFirst) {
  EXPECT_EQ(tl::test::ShownRowCount(w->grdHistory), 0) << "no record yet";
  EXPECT_EQ(w->dxDBDateFrom->Date(), IncMonth(Date(), -3));
  EXPECT_EQ(w->dxDBDateUntil->Date(), Date());
  Exec("update TST_OFFERTES set OF_OMSCHRIJVING = 'Glasbewassing binnen' where OF_ID = 1");
  Exec("update TST_OFFERTES set OF_STATUS = 3 where OF_ID = 1");
  Exec("update TST_OFFERTES set OF_STATUS = 2 where OF_ID = 2");
  w->SetMaster(1);
  ASSERT_EQ(tl::test::ShownRowCount(w->grdHistory), 2);
  EXPECT_EQ(Column("HIS_DESCRIPTION"), (std::vector<std::string>{"Status", "Omschrijving"})) << "newest first";
  EXPECT_EQ(Column("HIS_OLD_VALUE")[1], "Glasbewassing");
  EXPECT_EQ(Column("HIS_NEW_VALUE")[1], "Glasbewassing binnen");
  EXPECT_EQ(Column("HR_DESCRIPTION")[0], "Offertes");
  EXPECT_FALSE(Column("HIS_USER_NAME")[0].empty());
  EXPECT_EQ(tl::test::ShownHeaderText(w->grdHistory, 0), "Gebruiker");
  EXPECT_EQ(w->grdHistory->View()->VisibleColumns().size(), 6u) << "keys and table names are hidden";

  w->SetMaster(2);
  EXPECT_EQ(Column("HIS_NEW_VALUE"), std::vector<std::string>{"2"});
  w->SetMaster(-1);
  EXPECT_EQ(tl::test::ShownRowCount(w->grdHistory), 0);

  // The list is read only.
  EXPECT_FALSE(w->grdHistory->View()->Editing());
  EXPECT_FALSE(w->DMHistory->qryHistory->CanModify());
}

TEST_F(HistoryViewer, ThePeriodIncludesTheWholeLastDay) {
  Exec("delete from TBL_HISTORY");
  AddChange(9001, 8, 5, Date() + EncodeTime(23, 59, 0, 0), "LAAT");
  AddChange(9002, 8, 5, IncMonth(Date(), -4), "OUD");
  AddChange(9003, 540, 5, Date() + EncodeTime(8, 0, 0, 0), "APP");
  w->SetMaster(5);
  EXPECT_EQ(Column("HIS_DESCRIPTION"), std::vector<std::string>{"LAAT"}) << "23:59 today is within 'Datum tot' today";

  TypeDate(w->dxDBDateFrom, IncMonth(Date(), -5));
  EXPECT_EQ(Column("HIS_DESCRIPTION"), (std::vector<std::string>{"LAAT", "OUD"})) << "the older change once the period starts earlier";

  w->SetOrigins("8,540");
  EXPECT_EQ(Column("HIS_DESCRIPTION"), (std::vector<std::string>{"LAAT", "APP", "OUD"}));
  TypeDate(w->dxDBDateUntil, Date() - 1);
  EXPECT_EQ(Column("HIS_DESCRIPTION"), std::vector<std::string>{"OUD"});
}

TEST_F(HistoryViewer, TheOriginListHoldsOnlyNumbers) {
  Exec("delete from TBL_HISTORY");
  AddChange(9101, 8, 6, Date(), "EIGEN");
  AddChange(9102, 540, 6, Date(), "ANDER");
  w->SetMaster(6);
  w->SetOrigins("8,540) or (1=1");
  EXPECT_EQ(w->DMHistory->Origins(), "8");
  EXPECT_EQ(Column("HIS_DESCRIPTION"), std::vector<std::string>{"EIGEN"});
  w->SetOrigins(" 540 , x");
  EXPECT_EQ(Column("HIS_DESCRIPTION"), std::vector<std::string>{"ANDER"});
  w->SetOrigins("");
  EXPECT_EQ(tl::test::ShownRowCount(w->grdHistory), 0);
}

} // namespace
