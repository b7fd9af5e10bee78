// The table viewer shows a table's rows and columns and edits a row once the access code is
// given; its SQL tool runs what the user types in a transaction of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DbToolsFixture.h"
#include "app/dbtools/TableView.h"
#include "core/objects/AlgFiles.h"
#include "db/MachineConfig.h"
#include "platform/grid/GridTestKit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/win/Messages.h"

using namespace tl::test;

namespace {

class TableViewer : public TViewerFixture {
protected:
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
                      "(1,\"Schoonmaak \"\"De Ster\"\"\",125.50,\"3/15/2024 10:30:00\");"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("(2,\"Glazenwasserij Noord\",80.00,\"1/2/2024\");"), std::string::npos) << text;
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
                                       "KL_DATUM=\"1/2/2024\" Where KL_ID=2;"),
            std::string::npos)
      << Clipboard()->AsText();
}

// Memos: one with a double quote goes between single quotes (its single quote doubled), one
// without between double quotes, an empty one as null; run back, each reads as it was.
TEST_F(TableViewer, MemosAreExportedInTheQuotesTheirTextAllows) {
  Exec("update TBL_DBT_KLANT set KL_MEMO = 'Zeg \"ja\" tegen ''t werk' where KL_ID = 1");
  Exec("update TBL_DBT_KLANT set KL_MEMO = 'gewoon' where KL_ID = 2");
  Exec("update TBL_DBT_KLANT set KL_MEMO = '' where KL_ID = 3");
  TFrm_Viewer *v = OpenViewer();
  Run(v, "select KL_ID, KL_MEMO from TBL_DBT_KLANT order by KL_ID");
  FDialogs.AnswerInput(true, "2");
  Answer("btnOK");
  v->Actexportalsinsertstatements->Execute();
  const std::string text = Clipboard()->AsText();
  EXPECT_NE(text.find("(1,'Zeg \"ja\" tegen ''t werk');"), std::string::npos) << text;
  EXPECT_NE(text.find("(2,\"gewoon\");"), std::string::npos) << text;
  EXPECT_NE(text.find("(3,null);"), std::string::npos) << text;
  Exec("delete from TBL_DBT_KLANT");
  std::string line;
  std::istringstream lines(text);
  while (std::getline(lines, line))
    if (!Trim(line).empty())
      Exec(Trim(line).substr(0, Trim(line).size() - 1));
  EXPECT_EQ(Scalar("select KL_MEMO from TBL_DBT_KLANT where KL_ID = 1").AsString(), "Zeg \"ja\" tegen 't werk");
  EXPECT_EQ(Scalar("select KL_MEMO from TBL_DBT_KLANT where KL_ID = 2").AsString(), "gewoon");
  EXPECT_TRUE(Scalar("select KL_MEMO from TBL_DBT_KLANT where KL_ID = 3").IsNull());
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

namespace {

class ViewerProcedures : public TableViewer {};

TEST_F(ViewerProcedures, AProcedureIsShownWithItsParametersAndRecompiledFromItsEditedSource) {
  Exec("create or alter procedure SP_DBT_DUBBEL (A integer, T varchar(10)) returns (B integer) as "
       "begin B = A * 2; suspend; end");
  TFrm_Viewer *v = OpenViewer();
  v->DataPage->UserSelectTab(TFrm_Viewer::pgProcedures);
  ASSERT_TRUE(v->UniProcedures->Locate("PROCEDURE_NAME", Variant("SP_DBT_DUBBEL"), 0));
  EXPECT_EQ(v->CurrentProcedure(), "SP_DBT_DUBBEL");
  EXPECT_NE(v->SynProcedure->Text().find("B = A * 2"), std::string::npos);
  const std::vector<std::string> ddl = v->ProcedureDDL("SP_DBT_DUBBEL", "begin B = A * 3; suspend; end");
  EXPECT_EQ(ddl, (std::vector<std::string>{"set term ^ ;", "create or alter procedure SP_DBT_DUBBEL", "(A integer,",
                                           "T varchar(10))", "returns", "(B integer)", "as",
                                           "begin B = A * 3; suspend; end", "^", "set term ; ^"}));

  v->SynProcedure->SetText("begin B = A * 3; suspend; end");
  Click(v->SpeedButton1);
  EXPECT_EQ(Scalar("select B from SP_DBT_DUBBEL(2, 'x')").AsInteger(), 6);
  EXPECT_NE(v->SynProcedure->Text().find("create or alter procedure SP_DBT_DUBBEL"), std::string::npos);

  // A source that does not compile is reported and the procedure stays as it was.
  v->UniProcedures->Locate("PROCEDURE_NAME", Variant("SP_DBT_DUBBEL"), 0);
  v->SynProcedure->SetText("begin B = ONBEKEND; suspend; end");
  FDialogs.AnswerMessage(mrOk);
  Click(v->SpeedButton1);
  EXPECT_EQ(FDialogs.Last().Text.rfind("Fout bij compileren procedure ", 0), 0u);
  EXPECT_EQ(Scalar("select B from SP_DBT_DUBBEL(2, 'x')").AsInteger(), 6);
}

TEST_F(ViewerProcedures, ProceduresAreExportedAsScriptsAndInUpdateFormat) {
  Exec("create or alter procedure SP_DBT_EEN returns (X integer) as begin X = 1; suspend; end");
  Exec("create or alter procedure SP_DBT_TWEE returns (X integer) as begin X = 2; suspend; end");
  TFrm_Viewer *v = OpenViewer();
  EXPECT_EQ(TFrm_Viewer::UpdateFormat({"set term ^ ;", "as#$D#$Abegin"}),
            (std::vector<std::string>{"qryScript:= CreateScript(Quorvanel); ", "qryScript.sql.text :=",
                                      "'set term ^ ;'+", "'as'+ #13#10 +begin'+", "qryScript.execute;",
                                      "qryScript.free;"}));
  const std::string folder = TestFolder() + "/procedures";
  std::filesystem::create_directories(folder);
  FDialogs.AnswerFolder(folder);
  v->actExportAllStoredProcs->Execute();
  std::ifstream in(folder + "/SP_DBT_TWEE.ddl");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("create or alter procedure SP_DBT_TWEE"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("X = 2"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(folder + "/SP_DBT_EEN.ddl"));
}

TEST_F(ViewerProcedures, LeavingAChangedTriggerOffersToCompileIt) {
  Exec("create or alter trigger TR_DBT_ORDER_A for TBL_DBT_ORDER active before insert position 0 as "
       "begin new.OR_OMSCHRIJVING = upper(new.OR_OMSCHRIJVING); end");
  Exec("create or alter trigger TR_DBT_ORDER_B for TBL_DBT_ORDER active before update position 1 as "
       "begin end");
  TFrm_Viewer *v = OpenViewer();
  ChooseRow(v->cxTables, v->cxTables->Items()->IndexOf("TBL_DBT_ORDER"));
  v->DataPage->UserSelectTab(TFrm_Viewer::pgTriggers);
  ASSERT_EQ(v->Triggers->RecordCount(), 2);
  v->Triggers->First();
  EXPECT_NE(v->SynTrigger->Text().find("upper"), std::string::npos);
  v->SynTrigger->SetText("begin new.OR_OMSCHRIJVING = lower(new.OR_OMSCHRIJVING); end");
  Answer("btnOK");
  v->Triggers->Next();
  ASSERT_EQ(FMessages.size(), 1u);
  EXPECT_EQ(FMessages[0], "Trigger has changed do you want to save it ?");
  Exec("insert into TBL_DBT_ORDER values (30, 1, 'Ramen')");
  EXPECT_EQ(Scalar("select OR_OMSCHRIJVING from TBL_DBT_ORDER where OR_ID = 30").AsString(), "ramen");
}

TEST_F(ViewerProcedures, AViewsSourceIsShownAndRunAgainWhenChanged) {
  Exec("create or alter view V_DBT_NAMEN (NAAM) as select KL_NAAM from TBL_DBT_KLANT");
  TFrm_Viewer *v = OpenViewer();
  v->pgTableType->UserSelectTab(1);
  ASSERT_EQ(v->TableKind(), "VIEW");
  ASSERT_GE(v->cxTables->Items()->IndexOf("V_DBT_NAMEN"), 0);
  ChooseRow(v->cxTables, v->cxTables->Items()->IndexOf("V_DBT_NAMEN"));
  EXPECT_TRUE(v->DataPage->Pages(TFrm_Viewer::pgSource)->TabVisible());
  EXPECT_EQ(v->edtSource->Text().rfind("create or alter view V_DBT_NAMEN as\r\nselect KL_NAAM from TBL_DBT_KLANT", 0),
            0u)
      << v->edtSource->Text();
  v->DataPage->UserSelectTab(v->DataPage->Pages(TFrm_Viewer::pgSource)->TabIndex());
  v->edtSource->SetText("create or alter view V_DBT_NAMEN (NAAM) as select KL_NAAM from TBL_DBT_KLANT where KL_ID = 1");
  Click(v->SpeedButton1);
  EXPECT_EQ(Scalar("select count(*) from V_DBT_NAMEN").AsInteger(), 1);
}

TEST(TriggerHeaders, ActivityTimeEventsAndPosition) {
  EXPECT_EQ(TFrm_Viewer::TriggerHeader(1, false, 0), "active before insert position 0");
  EXPECT_EQ(TFrm_Viewer::TriggerHeader(4, true, 5), "inactive after update position 5");
  EXPECT_EQ(TFrm_Viewer::TriggerHeader(5, false, 1), "active before delete position 1");
  EXPECT_EQ(TFrm_Viewer::TriggerHeader(17, false, 0), "active before insert or update position 0");
  EXPECT_EQ(TFrm_Viewer::TriggerHeader(114, false, 0), "active after insert or update or delete position 0");
}

} // namespace

namespace {

class ViewerBlobFiles : public TableViewer {};

TEST_F(ViewerBlobFiles, BlobFileMarkersBindTheFilesInOrder) {
  const std::string home = TestFolder() + "/qvhome";
  std::filesystem::create_directories(home);
  std::ofstream(home + "/een.txt") << "inhoud een";
  std::ofstream(home + "/twee.txt") << "inhoud twee";
  MachineConfiguration().FilesFolder = home;
  TFrm_Viewer *v = OpenViewer();
  Run(v, "update TBL_DBT_KLANT set KL_MEMO = :BLOBFILE['$QV_HOME/een.txt'], KL_NAAM = "
         "substring(:BLOBFILE['" + home + "/twee.txt'] from 1 for 11) where KL_ID = 3");
  Click(v->btnCommit);
  EXPECT_EQ(Scalar("select KL_MEMO from TBL_DBT_KLANT where KL_ID = 3").AsString(), "inhoud een");
  EXPECT_EQ(Name(3), "inhoud twee");
  // A file that is not there: nothing is changed and the user is told.
  FDialogs.AnswerMessage(mrOk);
  Run(v, "update TBL_DBT_KLANT set KL_MEMO = :BLOBFILE['$QV_HOME/weg.txt'] where KL_ID = 3");
  EXPECT_NE(FDialogs.Last().Text.find("weg.txt"), std::string::npos);
  EXPECT_FALSE(v->QueryTransactionActive());
  EXPECT_EQ(Scalar("select KL_MEMO from TBL_DBT_KLANT where KL_ID = 3").AsString(), "inhoud een");
}

TEST_F(ViewerBlobFiles, TheClipboardGetsTheRowsTabSeparated) {
  TFrm_Viewer *v = OpenViewer();
  Run(v, "select KL_ID, KL_NAAM, KL_MEMO from TBL_DBT_KLANT where KL_ID < 3 order by KL_ID");
  v->ActExportToClipboard->Execute();
  EXPECT_EQ(Clipboard()->AsText(),
            "KL_ID\tKL_NAAM\tKL_MEMO\t\r\n1\tSchoonmaak \"De Ster\"\teerste regel\t\r\n2\tGlazenwasserij Noord\t\t\r\n");
}

} // namespace

namespace {

class ViewerDates : public TableViewer {};

TEST_F(ViewerDates, DateNumbersAndDateTextsConvertBothWays) {
  TFrm_Viewer *v = OpenViewer();
  struct Case {
    TAction *action;
    std::string typed, told;
  } cases[] = {
      {v->actStringToDate, "01/31/2007", "De integer waarde van de datum 01/31/2007 is: 39113"},
      {v->actStringToDate, "31/01/2007", "Het ingevoerde is geen geldige datum."},
      {v->actDateToStr, "39113", "De datum is: " + DateToStr(39113)},
      {v->actDateToStr, "twee", "Het ingevoerde is geen geldige integer."},
  };
  for (const Case &c : cases) {
    FDialogs.AnswerInput(true, c.typed);
    Answer("btnOK");
    c.action->Execute();
    ASSERT_FALSE(FMessages.empty());
    EXPECT_EQ(FMessages.back(), c.told) << c.typed;
  }
  EXPECT_EQ(FDialogs.Pending(), 0);
}

} // namespace
