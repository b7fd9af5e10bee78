// The table viewer shows a table's rows and columns and edits a row once the access code is
// given; its SQL tool runs what the user types in a transaction of its own.

#include <gtest/gtest.h>

#include "DbToolsFixture.h"
#include "app/dbtools/TableView.h"
#include "core/objects/AlgFiles.h"
#include "platform/grid/GridTestKit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/win/Messages.h"

using namespace tl::test;

namespace {

class TableViewer : public TDbToolsFixture {
protected:
  TFrm_Viewer *OpenViewer() {
    auto *v = TCustomForm::Create<TFrm_Viewer>(Application);
    const char *name = "quorvanel";
    v->Perform(WM_APP + 0x64, 0, reinterpret_cast<LPARAM>(name));
    v->Perform(WM_APP + 0x65, 0, 0);
    v->Show();
    Realize(v);
    return v;
  }
  // Types a statement into the query page and runs it as the button does.
  static void Run(TFrm_Viewer *v, const std::string &sql) {
    v->DataPage->SetActivePageIndex(TFrm_Viewer::pgQuery);
    v->Qry_Memo->SetText(sql);
    Click(v->SpeedButton1);
  }
  static std::string Name(int id) {
    return Scalar("select KL_NAAM from TBL_DBT_KLANT where KL_ID = " + std::to_string(id)).AsString();
  }
};

TEST_F(TableViewer, ShowsAFixtureTablesColumnsAndEditsARowWithTheAccessCode) {
  TFrm_Viewer *v = OpenViewer();
  ASSERT_GE(v->cxTables->Items()->IndexOf("TBL_DBT_KLANT"), 0);
  EXPECT_LT(v->cxTables->Items()->IndexOf("RDB$RELATIONS"), 0);
  ChooseRow(v->cxTables, v->cxTables->Items()->IndexOf("TBL_DBT_KLANT"));
  EXPECT_EQ(ShownRowCount(v->DBGrid2), 3);
  EXPECT_EQ(ShownHeaderText(v->DBGrid2, 1), "KL_NAAM");
  EXPECT_EQ(v->Lbl_RecordCount->Caption(), "Aantal records 3");

  v->DataPage->UserSelectTab(TFrm_Viewer::pgFields);
  std::vector<std::string> columns;
  for (v->Velden->First(); !v->Velden->Eof(); v->Velden->Next())
    columns.push_back(Trim(v->Velden->FieldByName("COLUMN_NAME")->AsString()));
  EXPECT_EQ(columns, (std::vector<std::string>{"KL_ID", "KL_NAAM", "KL_BEDRAG", "KL_DATUM", "KL_MEMO"}));
  v->DataPage->UserSelectTab(TFrm_Viewer::pgData);

  // A wrong code leaves the rows read-only.
  FDialogs.AnswerInput(true, std::to_string(TimeBasedCode() + 1));
  Answer("btnOK");
  Click(v->chkBewerken);
  EXPECT_FALSE(v->chkBewerken->Checked());
  EXPECT_TRUE(v->TableViewer->ReadOnly());
  ASSERT_EQ(FMessages.size(), 1u);
  EXPECT_NE(FMessages[0].find("verkeerde wachtwoord"), std::string::npos);

  FDialogs.AnswerInput(true, std::to_string(TimeBasedCode()));
  Click(v->chkBewerken);
  ASSERT_TRUE(v->chkBewerken->Checked());
  EXPECT_FALSE(v->TableViewer->ReadOnly());
  EditCell(v->DBGrid2, 1, 1, "Glazenwasserij Zuid");
  v->TableViewer->CheckBrowseMode();
  EXPECT_EQ(Name(2), "Glazenwasserij Zuid");
  EXPECT_EQ(Scalar("select count(*) from TBL_LOG where LOG_TEXT = 'Bewerken in Data-Manager aangezet.'").AsInteger(), 1);
  EXPECT_EQ(FDialogs.Pending(), 0);
}

TEST_F(TableViewer, TheSqlToolRunsASelectAndAnUpdateAndARollbackLeavesTheTableAsItWas) {
  TFrm_Viewer *v = OpenViewer();
  Run(v, "select KL_ID, KL_NAAM from TBL_DBT_KLANT order by KL_ID");
  EXPECT_EQ(ShownRowCount(v->DBGrid1), 3);
  EXPECT_EQ(ShownCellText(v->DBGrid1, 0, 1), "Schoonmaak \"De Ster\"");
  EXPECT_EQ(v->lblNoOfRecords->Caption(), "Aantal records: 3");
  EXPECT_EQ(v->lblTiming->Caption().size(), 12u); // hh:nn:ss:zzz

  Run(v, "update TBL_DBT_KLANT set KL_NAAM = 'Gewijzigd' where KL_ID = 1");
  EXPECT_TRUE(v->QueryTransactionActive());
  EXPECT_TRUE(v->btnRollback->Enabled());
  // Inside its own transaction the tool sees its change; the administration does not yet.
  Run(v, "select KL_NAAM from TBL_DBT_KLANT where KL_ID = 1");
  EXPECT_EQ(ShownCellText(v->DBGrid1, 0, 0), "Gewijzigd");
  EXPECT_EQ(Name(1), "Schoonmaak \"De Ster\"");

  Click(v->btnRollback);
  EXPECT_FALSE(v->QueryTransactionActive());
  EXPECT_EQ(Name(1), "Schoonmaak \"De Ster\"");
  Run(v, "select KL_NAAM from TBL_DBT_KLANT where KL_ID = 1");
  EXPECT_EQ(ShownCellText(v->DBGrid1, 0, 0), "Schoonmaak \"De Ster\"");

  // Committed, the change is there for everyone.
  Run(v, "update TBL_DBT_KLANT set KL_NAAM = 'Vastgelegd' where KL_ID = 3");
  Click(v->btnCommit);
  EXPECT_FALSE(v->QueryTransactionActive());
  EXPECT_EQ(Name(3), "Vastgelegd");
  // The timing of every run is logged.
  EXPECT_GE(Scalar("select count(*) from TBL_QUERY_LOG").AsInteger(), 5);
}

TEST_F(TableViewer, AFailingStatementRollsBackAndSaysSo) {
  TFrm_Viewer *v = OpenViewer();
  Run(v, "update TBL_DBT_KLANT set KL_NAAM = 'Eerst' where KL_ID = 2");
  FDialogs.AnswerMessage(mrOk);
  Run(v, "update TBL_DBT_KLANT set KL_ONBEKEND = 1");
  EXPECT_FALSE(v->QueryTransactionActive());
  EXPECT_NE(FDialogs.Last().Text.find("KL_ONBEKEND"), std::string::npos);
  EXPECT_NE(FDialogs.Last().Text.find("teruggedraaid"), std::string::npos);
  EXPECT_EQ(Name(2), "Glazenwasserij Noord");
}

TEST_F(TableViewer, ProtectedTablesAreRefusedWhileEditingIsOffAndHistoryKeepsEveryRun) {
  TFrm_Viewer *v = OpenViewer();
  Run(v, "select count(*) from TBL_DBT_ORDER");
  Run(v, "select count(*) from TBL_DBT_ORDER");
  EXPECT_EQ(v->History().size(), 2u);
  FDialogs.AnswerMessage(mrOk);
  Run(v, "select * from tbl_users");
  EXPECT_EQ(v->History().size(), 2u);
  EXPECT_NE(FDialogs.Last().Text.find("TBL_USERS"), std::string::npos);
  Click(v->btnHistoryFirst);
  EXPECT_EQ(v->Qry_Memo->Text(), "select count(*) from TBL_DBT_ORDER");
}

TEST_F(TableViewer, ExportsRowsAsStatementsWithCorrectLiterals) {
  TFrm_Viewer *v = OpenViewer();
  Run(v, "select KL_ID, KL_NAAM, KL_BEDRAG, KL_DATUM from TBL_DBT_KLANT order by KL_ID");
  FDialogs.AnswerInput(true, "2");
  Answer("btnOK");
  v->Actexportalsinsertstatements->Execute();
  const std::string text = Clipboard()->AsText();
  EXPECT_NE(text.find("insert into TBL_DBT_KLANT (KL_ID,KL_NAAM,KL_BEDRAG,KL_DATUM) values "
                      "(1,\"Schoonmaak \"\"De Ster\"\"\",125.50,\"03/15/2024 10:30:00\");"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("(2,\"Glazenwasserij Noord\",80.00,\"01/02/2024\");"), std::string::npos) << text;
  EXPECT_NE(text.find("(3,null,null,null);"), std::string::npos) << text;

  // The exported statements, run back, give the same rows.
  Exec("delete from TBL_DBT_KLANT");
  std::string line;
  std::istringstream lines(text);
  while (std::getline(lines, line))
    if (!Trim(line).empty())
      Exec(StringReplace(Trim(line), ";", "", rfReplaceAll));
  EXPECT_EQ(Name(1), "Schoonmaak \"De Ster\"");
  EXPECT_EQ(Scalar("select KL_BEDRAG from TBL_DBT_KLANT where KL_ID = 1").AsFloat(), 125.5);

  FDialogs.AnswerInput(true, "2");
  Answer("btnOK");
  v->actExportAlsUpdateStatement->Execute();
  EXPECT_NE(Clipboard()->AsText().find("update TBL_DBT_KLANT set KL_NAAM=\"Glazenwasserij Noord\",KL_BEDRAG=80.00,"
                                       "KL_DATUM=\"01/02/2024\" Where KL_ID=2;"),
            std::string::npos)
      << Clipboard()->AsText();
}

} // namespace

namespace {

class ViewerHistory : public TableViewer {};

TEST_F(ViewerHistory, TheTableListSwitchesATablesChangeHistory) {
  TFrm_Viewer *v = OpenViewer();
  ChooseRow(v->cxTables, v->cxTables->Items()->IndexOf("TBL_DBT_ORDER"));
  v->actCreateHistory->Execute();
  EXPECT_GE(v->cxTables->Items()->IndexOf("HIS_DBT_ORDER"), 0);
  EXPECT_EQ(v->SelectedTable(), "TBL_DBT_ORDER");
  Exec("update TBL_DBT_ORDER set OR_OMSCHRIJVING = 'Glas' where OR_ID = 10");
  const int written = Scalar("select count(*) from HIS_DBT_ORDER").AsInteger();
  EXPECT_GE(written, 1);

  v->actDisableHistory->Execute();
  Exec("update TBL_DBT_ORDER set OR_OMSCHRIJVING = 'Deur' where OR_ID = 10");
  EXPECT_EQ(Scalar("select count(*) from HIS_DBT_ORDER").AsInteger(), written);

  v->actremoveHistory->Execute();
  EXPECT_LT(v->cxTables->Items()->IndexOf("HIS_DBT_ORDER"), 0);
  EXPECT_EQ(Scalar("select count(*) from rdb$relations where rdb$relation_name = 'HIS_DBT_ORDER'").AsInteger(), 0);
}

} // namespace
