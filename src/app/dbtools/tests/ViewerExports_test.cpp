// The table viewer's script exports: a table's DDL that builds it again elsewhere, master-detail
// insert scripts that give the same rows in an empty copy, the remote data sets' registration
// calls, a blob saved to a file and memo texts on the clipboard with their rich-text options.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "DbToolsFixture.h"
#include "app/dbtools/SqlExports.h"
#include "app/dbtools/SqlTool.h"
#include "app/dbtools/TableView.h"
#include "db/DBUtils.h"
#include "platform/grid/GridTestKit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/win/Messages.h"

using namespace tl::test;

namespace {

// A database of its own, empty but for what the test creates, registered under a name.
struct TOwnDatabase {
  explicit TOwnDatabase(const std::string &logicalName) {
    static int count = 0;
    const std::string path = TestFolder() + "/exports-" + std::to_string(++count) + ".fdb";
    {
      TUniConnection c;
      c.SetDatabase(path);
      c.SetUsername("SYSDBA");
      c.CreateDatabase();
      c.Disconnect();
    }
    Connection.SetDatabase(path);
    Connection.SetUsername("SYSDBA");
    Connection.SetLoginPrompt(false);
    Connection.Connect();
    Connection.SetDatabaseName(logicalName);
  }
  ~TOwnDatabase() {
    Connection.SetDatabaseName("");
    Connection.Disconnect();
  }
  void Run(const std::string &script) {
    TUniQvScript s;
    s.SetConnection(&Connection);
    s.SQL()->SetText(script);
    s.Execute();
    Connection.InvalidateMetadata();
  }
  // Every row of the statement as "a|b|c".
  std::vector<std::string> Rows(const std::string &sql) {
    auto q = NewQuery(Connection.DatabaseName());
    tl::db::OpenWith(*q, sql);
    std::vector<std::string> rows;
    for (; !q->Eof(); q->Next()) {
      std::string row;
      for (int i = 0; i < q->FieldCount(); ++i)
        row += (i ? "|" : "") + (q->Fields()[i]->IsNull() ? std::string("<null>") : Trim(q->Fields()[i]->AsString()));
      rows.push_back(row);
    }
    return rows;
  }
  TUniQvConnection Connection;
};

class ViewerExports : public TViewerFixture {
protected:
  // The columns of a table as the database describes them.
  static std::vector<std::string> Columns(TOwnDatabase &db, const std::string &table) {
    return db.Rows("select rf.rdb$field_name, f.rdb$field_type, f.rdb$field_sub_type, f.rdb$field_length, "
                   "f.rdb$field_scale, coalesce(rf.rdb$null_flag, 0), rf.rdb$default_source "
                   "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                   "where rf.rdb$relation_name = '" + table + "' order by rf.rdb$field_position");
  }
};

const char *kDdlTables = R"(
create table TBL_DBT_PLAN (PL_ID integer not null, PL_NAAM varchar(30) default "nieuw" not null,
  PL_BEDRAG numeric(15,2), PL_DATUM timestamp, PL_TEKST blob sub_type 1, PL_BEELD blob sub_type 0,
  PL_AANTAL smallint default 0, PL_CODE char(3),
  constraint PK_DBT_PLAN primary key (PL_ID), constraint UQ_DBT_PLAN unique (PL_CODE));
create table TBL_DBT_REGEL (RG_ID integer not null primary key, RG_PLAN integer, RG_OMSCHRIJVING varchar(60));
alter table TBL_DBT_REGEL add constraint FK_DBT_REGEL foreign key (RG_PLAN) references TBL_DBT_PLAN (PL_ID)
  on delete cascade;
create descending index IX_DBT_PLAN_DATUM on TBL_DBT_PLAN (PL_DATUM, PL_NAAM);
set term ^ ;
create trigger TR_DBT_PLAN for TBL_DBT_PLAN active before insert or update position 3
as
begin
  new.PL_NAAM = upper(new.PL_NAAM);
end^
set term ; ^
)";

TEST_F(ViewerExports, TheDdlDumpRecreatesTheTablesInAnEmptyDatabase) {
  TOwnDatabase source("DDLSOURCE");
  source.Run(kDdlTables);
  TOwnDatabase target("DDLTARGET");
  TFrm_Viewer *v = OpenViewer("DDLSOURCE");
  std::string script;
  for (const char *table : {"TBL_DBT_PLAN", "TBL_DBT_REGEL"}) {
    ChooseRow(v->cxTables, v->cxTables->Items()->IndexOf(table));
    v->actDDL->Execute();
    EXPECT_EQ(v->DataPage->ActivePageIndex(), TFrm_Viewer::pgQuery);
    script += v->Qry_Memo->Text() + "\r\n";
  }
  EXPECT_NE(script.find("create table TBL_DBT_PLAN ("), std::string::npos) << script;
  target.Run(script);

  for (const char *table : {"TBL_DBT_PLAN", "TBL_DBT_REGEL"})
    EXPECT_EQ(Columns(source, table), Columns(target, table)) << table << "\n" << script;
  const std::string constraints = "select rdb$constraint_name, rdb$constraint_type from rdb$relation_constraints "
                                  "where rdb$relation_name starting with 'TBL_DBT' and rdb$constraint_type <> 'NOT NULL' "
                                  "and rdb$constraint_name not starting with 'INTEG' order by 1";
  EXPECT_EQ(source.Rows(constraints), target.Rows(constraints));
  const std::string indexes = "select rdb$index_name, rdb$unique_flag, rdb$index_type from rdb$indices "
                              "where rdb$index_name starting with 'IX_DBT' order by 1";
  EXPECT_EQ(target.Rows(indexes), source.Rows(indexes));
  EXPECT_EQ(target.Rows(indexes).size(), 1u);
  // The defaults, the trigger and the foreign key act in the new database as in the old.
  target.Run("insert into TBL_DBT_PLAN (PL_ID) values (1);\r\ninsert into TBL_DBT_REGEL values (5, 1, \"x\");\r\n"
             "delete from TBL_DBT_PLAN;");
  EXPECT_TRUE(target.Rows("select * from TBL_DBT_REGEL").empty());
  target.Run("insert into TBL_DBT_PLAN (PL_ID, PL_CODE) values (2, \"abc\");");
  EXPECT_EQ(target.Rows("select PL_NAAM, PL_AANTAL from TBL_DBT_PLAN"), (std::vector<std::string>{"NIEUW|0"}));
  EXPECT_THROW(target.Run("insert into TBL_DBT_PLAN (PL_ID, PL_CODE) values (3, \"abc\");"), std::exception);
  // A name that is no plain table name never reaches a statement.
  EXPECT_THROW(tl::dbtools::TableDDL("DDLSOURCE", "TBL_DBT_PLAN; drop table X"), EDatabaseError);
}

const char *kVoucherTables = R"(
create table TBL_BOEKSTUK (BS_ID integer not null primary key, BS_NUMBER integer, BS_DAGBOEK_REF integer,
  BS_OMSCHRIJVING varchar(40), BS_DATUM timestamp, BS_DATE_INSERTED timestamp, BS_BEDRAG double precision);
create table TBL_BOEKSTUKSUB (BR_ID integer not null primary key, BR_BOEKSTUK_REF integer, BR_BEDRAG double precision,
  BR_MEMO blob sub_type 1);
create table TBL_BOEKSTUKSUB_DIMENSIE (BD_ID integer not null primary key, BD_BOEKSTUKSUB_ID integer,
  BD_CODE varchar(10));
create generator GN_BOEKSTUK;
create generator GN_BOEKSTUKREG;
create generator GN_BOEKSTUKSUB_DIMENSIE;
create generator GN_BOEKNR_7;
create generator GN_BOEKNR_8;
)";

TEST_F(ViewerExports, AVoucherScriptRunOnAnEmptyCopyGivesTheSameRows) {
  TOwnDatabase source("MDSOURCE");
  source.Run(kVoucherTables);
  source.Run(R"(
insert into TBL_BOEKSTUK values (40, 900, 7, "Huur ""maart""", "03/01/2024 00:00:00", "01/01/2020", 1250.5);
insert into TBL_BOEKSTUK values (41, 901, 8, "Schoonmaakmiddel", "03/02/2024 14:15:00", null, null);
insert into TBL_BOEKSTUK values (42, 902, 7, "Niet getoond", null, null, null);
insert into TBL_BOEKSTUKSUB values (100, 40, 1000, "regel een");
insert into TBL_BOEKSTUKSUB values (101, 40, 250.5, null);
insert into TBL_BOEKSTUKSUB values (102, 41, 12.25, "zeep");
insert into TBL_BOEKSTUKSUB_DIMENSIE values (500, 100, "KPL1");
insert into TBL_BOEKSTUKSUB_DIMENSIE values (501, 100, "KPL2");
insert into TBL_BOEKSTUKSUB_DIMENSIE values (502, 102, "KPL3");
)");
  TOwnDatabase target("MDTARGET");
  target.Run(kVoucherTables);

  TFrm_Viewer *v = OpenViewer("MDSOURCE");
  Click(v->chkLogTiming); // the query log lives in the administration, not in this database
  Run(v, "select * from TBL_BOEKSTUK where BS_ID < 42 order by BS_ID");
  Answer("btnOK");
  v->Actexportboekstuk->Execute();
  ASSERT_EQ(FMessages.size(), 1u);
  EXPECT_EQ(FMessages[0], "De gegevens zijn opgeslagen in het clipboard.");
  const std::string script = Clipboard()->AsText();
  EXPECT_NE(script.find("insert into TBL_BOEKSTUK (BS_ID,BS_NUMBER,BS_DAGBOEK_REF,BS_OMSCHRIJVING,BS_DATUM,"
                        "BS_DATE_INSERTED,BS_BEDRAG) values (gen_id(GN_BOEKSTUK,1),gen_id(GN_BOEKNR_7,1),7,"
                        "\"Huur \"\"maart\"\"\",\"03/01/2024 00:00:00\",\"NOW\",1250.50);"),
            std::string::npos)
      << script;
  EXPECT_NE(script.find("values (gen_id(GN_BOEKSTUKREG,1),gen_id(GN_BOEKSTUK,0),1000.00,\"regel een\");"),
            std::string::npos)
      << script;
  target.Run(script);

  // The same vouchers with the same lines and dimensions, under new keys and numbers.
  const std::string tree = "select b.BS_OMSCHRIJVING, b.BS_DAGBOEK_REF, b.BS_DATUM, b.BS_BEDRAG, r.BR_BEDRAG, "
                           "r.BR_MEMO, d.BD_CODE from TBL_BOEKSTUK b "
                           "left join TBL_BOEKSTUKSUB r on r.BR_BOEKSTUK_REF = b.BS_ID "
                           "left join TBL_BOEKSTUKSUB_DIMENSIE d on d.BD_BOEKSTUKSUB_ID = r.BR_ID "
                           "where b.BS_OMSCHRIJVING <> 'Niet getoond' order by 1, 5, 7";
  EXPECT_EQ(target.Rows(tree), source.Rows(tree));
  EXPECT_EQ(target.Rows(tree).size(), 4u);
  EXPECT_EQ(target.Rows("select BS_ID, BS_NUMBER from TBL_BOEKSTUK order by BS_ID"),
            (std::vector<std::string>{"1|1", "2|1"}));
  EXPECT_EQ(target.Rows("select count(*) from TBL_BOEKSTUK where BS_DATE_INSERTED is null"),
            (std::vector<std::string>{"0"}));
}

TEST_F(ViewerExports, ADescriptionProfileDrawsItsGroupValues) {
  const tl::dbtools::TMasterDetailLevel &profile = tl::dbtools::MasterDetailExport("actExportDAZProfiel");
  EXPECT_TRUE(profile.Descriptions);
  ASSERT_EQ(profile.Details.size(), 1u);
  EXPECT_EQ(profile.Details[0].LinkExpression,
            "coalesce((select max(ds_value) from tbl_descriptions where ds_group=\"PROJ_TYPE\"),1)");
  TOwnDatabase db("DAZSOURCE");
  db.Run("create table TBL_DESCRIPTIONS (DS_ID integer, DS_GROUP varchar(20), DS_VALUE integer, DS_TEXT varchar(40));"
         "create table TBL_RUIMTESOORT (RS_ID integer, RS_PROJECTTYPE_ID integer, RS_NAAM varchar(30));"
         "create table TBL_DAZ_DEFINITION (THD_ID integer, THD_GROUP_ID integer, THD_TEKST varchar(30));"
         "insert into TBL_DESCRIPTIONS values (1, \"PROJ_TYPE\", 4, \"Kantoor\");"
         "insert into TBL_RUIMTESOORT values (9, 4, \"Toilet\");"
         "insert into TBL_DAZ_DEFINITION values (70, 9, \"Dagelijks\");");
  auto q = NewQuery("DAZSOURCE");
  tl::db::OpenWith(*q, "select * from TBL_DESCRIPTIONS");
  const std::vector<std::string> script = tl::dbtools::MasterDetailScript(q.get(), profile, "DAZSOURCE");
  ASSERT_EQ(script.size(), 3u);
  EXPECT_EQ(script[0], "insert into TBL_DESCRIPTIONS (DS_ID,DS_GROUP,DS_VALUE,DS_TEXT) values "
                       "(gen_id(gn_descriptoins,1),\"PROJ_TYPE\",coalesce((select max(ds_value)+1 from tbl_descriptions "
                       "where ds_group=\"PROJ_TYPE\"),1),\"Kantoor\");");
  EXPECT_EQ(script[1], "insert into TBL_RUIMTESOORT (RS_ID,RS_PROJECTTYPE_ID,RS_NAAM) values (gen_id(GN_RUIMTESOORT,1),"
                       "coalesce((select max(ds_value) from tbl_descriptions where ds_group=\"PROJ_TYPE\"),1),\"Toilet\");");
  EXPECT_EQ(script[2], "insert into TBL_DAZ_DEFINITION (THD_ID,THD_GROUP_ID,THD_TEKST) values "
                       "(gen_id(GN_DAZ_DEFINITION,1),gen_id(GN_RUIMTESOORT,0),\"Dagelijks\");");
}

TEST_F(ViewerExports, RemoteDataSetsBecomeRegistrationCalls) {
  Exec("recreate table TBL_DBT_RMD (rmd_appname varchar(20), rmd_dsname varchar(20), rmd_query varchar(200), "
       "rmd_role varchar(5), rmd_crud integer, rmd_kind integer, rmd_treefield varchar(20), "
       "rmd_parent_field varchar(20), rmd_child_field varchar(20))");
  Connection().InvalidateMetadata();
  tl::db::ExecWith(DefaultDatabaseName,
                   "insert into TBL_DBT_RMD values ('app', 'klanten', :Q, null, 0, 3, 'boom', 'ouder', 'kind')",
                   {{"Q", Variant(std::string("select *\r\nfrom klant where naam = 'x'"))}});
  Exec("insert into TBL_DBT_RMD values ('app', 'orders', 'select 1 from rdb$database', '2', 7, 0, '', '', '')");
  TFrm_Viewer *v = OpenViewer();
  v->chkBewerken->SetChecked(false);
  Run(v, "select * from TBL_DBT_RMD order by rmd_dsname");
  Answer("btnOK");
  v->actExportRemoteDatasets->Execute();
  EXPECT_EQ(Clipboard()->AsText(),
            "InsertRemoteDataset('app','klanten','select *'+#13#10+\r\n"
            "'from klant where naam = \"x\"',0,null,3,'boom','ouder','kind');\r\n"
            "InsertRemoteDataset('app','orders','select 1 from rdb$database',2,7,null,'','','');\r\n");
}

TEST_F(ViewerExports, ABlobFieldIsSavedToTheFileTheUserChooses) {
  Exec("recreate table TBL_DBT_BLOB (BL_ID integer, BL_DATA blob sub_type 0)");
  Connection().InvalidateMetadata();
  const std::string bytes("\x00\x01\xff\xfe{\\rtf zip\r\n\x00", 14);
  {
    auto q = NewQuery();
    q->SQL()->SetText("insert into TBL_DBT_BLOB values (1, :B)");
    q->ParamByName("B")->SetAsBlob(bytes);
    q->ExecSQL();
  }
  TFrm_Viewer *v = OpenViewer();
  Run(v, "select BL_ID, BL_DATA from TBL_DBT_BLOB");
  v->DBGrid1->SetSelectedIndex(0);
  Answer("btnOK");
  v->actExportData->Execute();
  ASSERT_EQ(FMessages.size(), 1u);
  EXPECT_EQ(FMessages[0], "Alleen BLOB velden kunnen worden geëxporteerd.");

  const std::string file = TestFolder() + "/blob.bin";
  v->DBGrid1->SetSelectedIndex(1);
  FDialogs.AnswerFile(file);
  v->actExportData->Execute();
  std::ifstream in(file, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_EQ(all.str(), bytes);
}

TEST_F(ViewerExports, MemoTextsReachTheClipboardAsTheRichTextOptionsSay) {
  const std::string rtf = "{\\rtf1\\ansi Eerste\\tab regel\\par Tweede regel}";
  const std::string longText(30, 'a');
  const std::string longRtf = "{\\rtf1\\ansi " + longText + " " + longText + " " + longText + "}";
  struct Case {
    std::string text;
    bool convert, nowrap;
    std::string shown;
  } cases[] = {
      {rtf, true, true, "Eerste\\tregel\\nTweede regel"},
      {longRtf, true, true, longText + " " + longText + " " + longText},
      {longRtf, true, false, longText + " " + longText + "\\n" + longText},
      {"gewone\r\ntekst", true, true, "gewone\r\ntekst"},
      {rtf, false, true, rtf},
      {std::string("twee\r\nregels\0", 13), false, true, "twee\\nregels"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(tl::dbtools::ClipboardMemoText(c.text, {c.convert, c.nowrap}), c.shown) << c.text;

  // The viewer's boxes decide.
  tl::db::ExecWith(DefaultDatabaseName, "update TBL_DBT_KLANT set KL_MEMO = :M where KL_ID = 2", {{"M", Variant(rtf)}});
  TFrm_Viewer *v = OpenViewer();
  Run(v, "select KL_ID, KL_MEMO from TBL_DBT_KLANT where KL_ID = 2");
  v->ActExportToClipboard->Execute();
  EXPECT_EQ(Clipboard()->AsText(), "KL_ID\tKL_MEMO\t\r\n2\tEerste\\tregel\\nTweede regel\t\r\n");
  Click(v->chkRtfToText);
  v->ActExportToClipboard->Execute();
  EXPECT_EQ(Clipboard()->AsText(), "KL_ID\tKL_MEMO\t\r\n2\t" + rtf + "\t\r\n");
}

} // namespace
