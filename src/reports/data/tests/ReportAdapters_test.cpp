#include <gtest/gtest.h>

#include "db/ScriptConnection.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/db/DB.h"
#include "reports/data/frxBDEComponents.h"

using namespace tl::report;

namespace {

class ReportAdapters : public tl::test::TAdministrationFixture {
public:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table TST_SALES (S_ID integer not null primary key, S_REGION varchar(20), S_NAME varchar(40), "
         "S_AMOUNT double precision)");
    const char *regions[] = {"Noord", "Oost", "Zuid"};
    for (int i = 1; i <= 9; ++i)
      Exec("insert into TST_SALES values (" + std::to_string(i) + ", \"" + regions[(i - 1) / 3] + "\", \"Klant " +
           std::to_string(i) + "\", " + std::to_string(i * 10) + ".5)");
  }
};

// A list of the sales over whatever data set is named "Sales".
void BuildList(TReport &r) {
  r.Title = "Verkopen";
  auto &data = r.AddBand(bkMasterData, "Data", 6);
  data.DataSet = r.DataSets.at("Sales");
  data.AddText(0, 0, 30, 5, "[Sales.S_REGION]");
  data.AddText(30, 0, 60, 5, "[Sales.S_NAME]");
  data.AddText(100, 0, 30, 5, "[Sales.S_AMOUNT]").DisplayFormat = "0.00";
  auto &sum = r.AddBand(bkSummary, "Summary", 6);
  sum.AddText(100, 0, 30, 5, "[SUM(Sales.S_AMOUNT, Data)]").DisplayFormat = "0.00";
}

TfrxBDEQuery &AddSalesQuery(TReport &r, const std::string &name) {
  auto q = std::make_unique<TfrxBDEQuery>();
  q->SetName(name);
  q->SetDatabaseName("quorvanel");
  q->SQL()->SetText("select S_REGION, S_NAME, S_AMOUNT from TST_SALES order by S_ID");
  return static_cast<TfrxBDEQuery &>(r.AddDataComponent(std::move(q)));
}

std::vector<std::string> AllLines(TReport &r) {
  std::vector<std::string> out;
  for (auto &p : r.Pages())
    for (auto &l : p.TextLines()) out.push_back(l);
  return out;
}

} // namespace

TEST_F(ReportAdapters, MemoryTableAndQueryShowTheSameFieldsAndRows) {
  TReport fromQuery;
  auto &q = AddSalesQuery(fromQuery, "Sales");
  BuildList(fromQuery);
  fromQuery.Prepare();

  TReport fromMemory;
  auto mem = std::make_unique<TfrxBDEkbmMemTable>();
  mem->SetName("Sales");
  ASSERT_NE(mem->CreateField("S_REGION", ftString, 20, 0, ""), nullptr);
  ASSERT_NE(mem->CreateField("S_NAME", ftString, 40, 0, ""), nullptr);
  ASSERT_NE(mem->CreateField("S_AMOUNT", ftFloat, 0, 0, "0.000"), nullptr);
  TkbmMemTable *table = mem->kbmMemTable();
  fromMemory.AddDataComponent(std::move(mem));
  table->Open();
  table->LoadFromDataSet(q.Query());
  BuildList(fromMemory);
  fromMemory.Prepare();

  std::vector<std::string> names;
  for (int i = 0; i < q.Query()->Fields().Count(); ++i) {
    EXPECT_EQ(table->Fields()[i]->FieldName(), q.Query()->Fields()[i]->FieldName());
    names.push_back(table->Fields()[i]->FieldName());
  }
  EXPECT_EQ(table->RecordCount(), 9);
  const auto lines = AllLines(fromQuery);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines.front(), "Noord Klant 1 10,50");
  EXPECT_EQ(lines.back(), "454,50");
  EXPECT_EQ(AllLines(fromMemory), lines);
  // The memory table's float field keeps its own format whatever mask the script gave.
  EXPECT_EQ(table->FieldByName("S_AMOUNT")->DisplayFormat(), "#,##0.00;-#,##0.00;0.00");
}

TEST_F(ReportAdapters, StoredDefinitionBindsToTheOpenAdministration) {
  TfrxBDEComponents components;
  components.SetDefaultDatabase("quorvanel");
  TReport r;
  auto &q = AddSalesQuery(r, "Sales");
  q.SetDatabaseName("QUORVANEL"); // letter case does not matter
  auto mem = std::make_unique<TfrxBDEkbmMemTable>();
  mem->SetName("Extra");
  auto *f = mem->frxFields()->Add();
  f->Name = "CODE";
  f->DataType = ftInteger;
  auto *g = mem->frxFields()->Add();
  g->Name = "TEKST";
  g->DataType = ftString;
  g->Size = 30;
  r.AddDataComponent(std::move(mem));
  BuildList(r);
  const std::string xml = r.SaveToXml();

  TReport back;
  back.LoadFromXml(xml);
  EXPECT_EQ(back.SaveToXml(), xml);
  auto *bq = dynamic_cast<TfrxBDEQuery *>(back.FindDataComponent("Sales"));
  ASSERT_NE(bq, nullptr);
  // A definition's statements run as the scripts' user on the open administration.
  EXPECT_EQ(bq->Query()->Connection(), &tl::db::ScriptConnection());
  EXPECT_EQ(tl::db::ScriptConnection().Database(), Connection().Database());
  EXPECT_EQ(bq->SQL()->Text(), q.SQL()->Text());
  auto *bm = dynamic_cast<TfrxBDEkbmMemTable *>(back.FindDataComponent("Extra"));
  ASSERT_NE(bm, nullptr);
  ASSERT_EQ(bm->kbmMemTable()->Fields().Count(), 2);
  EXPECT_EQ(bm->kbmMemTable()->Fields()[1]->FieldName(), "TEKST");
  EXPECT_EQ(bm->kbmMemTable()->Fields()[1]->Size(), 30);
  back.Prepare();
  EXPECT_EQ(AllLines(back).size(), 10u);
}

TEST_F(ReportAdapters, NewComponentsTakeTheCurrentBridgesDatabase) {
  {
    TfrxBDEQuery loose;
    EXPECT_EQ(loose.DatabaseName(), "");
    EXPECT_EQ(loose.Query()->Connection(), nullptr);
  }
  TfrxBDEComponents outer;
  outer.SetDefaultDatabase("quorvanel");
  {
    TfrxBDEComponents inner;
    inner.SetDefaultDatabase("elders");
    EXPECT_EQ(TfrxBDEComponents::Current(), &inner);
    TfrxBDEQuery q;
    EXPECT_EQ(q.DatabaseName(), "elders");
    EXPECT_EQ(q.SessionName(), "Default");
  }
  EXPECT_EQ(TfrxBDEComponents::Current(), &outer);
  TfrxBDETable t;
  EXPECT_EQ(t.DatabaseName(), "quorvanel");
  EXPECT_EQ(t.Table()->Connection(), &tl::db::ScriptConnection());
}

TEST_F(ReportAdapters, CreateFieldByScriptType) {
  TfrxBDEkbmMemTable m;
  m.SetName("mem");
  TField *memo = m.CreateField("OPM", 16, 0, 1, "");
  ASSERT_NE(memo, nullptr);
  EXPECT_NE(dynamic_cast<TMemoField *>(memo), nullptr);
  EXPECT_EQ(memo->Name(), "mem_OPM");
  EXPECT_NE(dynamic_cast<TBlobField *>(m.CreateField("BLB", 16, 0, 2, "")), nullptr);
  const int before = m.kbmMemTable()->Fields().Count();
  EXPECT_EQ(m.CreateField("NIETS", 16, 0, 5, ""), nullptr);
  EXPECT_EQ(m.kbmMemTable()->Fields().Count(), before);
  EXPECT_THROW(m.CreateField("JANEE", 5, 0, 0, ""), EDatabaseError);
  TField *d = m.CreateField("DATUM", 11, 0, 0, "");
  EXPECT_EQ(d->DisplayFormat(), "DD-MM-YYYY HH:NN:SS");
}

TEST_F(ReportAdapters, SyncFieldsKeepsOwnFieldsAndAddsTheRest) {
  TfrxBDEkbmMemTable m;
  m.SetName("mem");
  m.CreateField("A", ftString, 10, 0, "");
  m.CreateField("B", ftInteger, 0, 0, "");
  auto *da = m.frxFields()->Add();
  da->Name = "a";
  da->DataType = ftString;
  da->Size = 25;
  da->FieldKind = frxfkCalculated;
  auto *db = m.frxFields()->Add();
  db->Name = "X";
  db->DataType = ftInteger;
  auto *dc = m.frxFields()->Add();
  dc->Name = "C";
  dc->DataType = ftFloat;
  dc->FieldKind = frxfkCalculated;
  m.ApplyFieldDefinitions();
  TFields &fs = m.kbmMemTable()->Fields();
  ASSERT_EQ(fs.Count(), 3);
  EXPECT_EQ(fs[0]->Size(), 25);
  EXPECT_EQ(fs[0]->FieldKind(), fkCalculated);
  EXPECT_EQ(fs[1]->FieldKind(), fkData); // no definition named B
  EXPECT_EQ(fs[2]->FieldName(), "C");
  EXPECT_EQ(fs[2]->FieldKind(), fkData); // the kind is not applied to added fields
  auto *bad = m.frxFields()->Add();
  bad->Name = "J";
  bad->DataType = ftBoolean;
  EXPECT_THROW(m.ApplyFieldDefinitions(), EDatabaseError);
}

TEST_F(ReportAdapters, QueryBuilderListsTablesAndFields) {
  TfrxBDEQuery q;
  q.SetDatabaseName("Quorvanel");
  auto engine = q.QBEngine();
  TStringList tables;
  engine->GetTblList(&tables);
  EXPECT_GE(tables.IndexOf("TST_SALES"), 0);
  EXPECT_LT(tables.IndexOf("RDB$RELATIONS"), 0);
  std::vector<TfrxFieldListItem> fields;
  engine->GetFieldList("TST_SALES", fields);
  ASSERT_EQ(fields.size(), 5u);
  EXPECT_EQ(fields[0].Name, "*");
  EXPECT_EQ(fields[2].Name, "S_REGION");
  engine->GetFieldList("GEEN_TABEL", fields);
  EXPECT_EQ(fields.size(), 1u); // only "*" before the error
}

TEST_F(ReportAdapters, ReportsOwnConnectionServesItsQueries) {
  const std::string other = tl::test::CopyTemplateAdministration("andere");
  {
    TUniQvConnection c;
    c.SetDatabase(other);
    c.SetUsername("SYSDBA");
    c.Connect();
    c.ExecSQL("insert into TBL_WERKGEVER_NAW (WG_KODE, WG_NAAM) values (1, 'Andere BV')");
  }
  std::string xml;
  {
    TReport r;
    auto q = std::make_unique<TfrxBDEQuery>();
    q->SetName("qryAndere");
    q->SetDatabaseName("andere"); // its connection comes later in the definition
    q->SQL()->SetText("select WG_NAAM from TBL_WERKGEVER_NAW");
    r.AddDataComponent(std::move(q));
    auto db = std::make_unique<TfrxBDEDatabase>();
    db->SetName("dbAndere");
    db->SetDatabaseName("andere");
    TStringList params;
    params.Add("SERVER NAME=" + other);
    params.Add("USER NAME=SYSDBA");
    params.Add("PASSWORD=geheim");
    db->SetParams(&params);
    r.AddDataComponent(std::move(db));
    auto &d = r.AddBand(bkMasterData, "Data", 6);
    d.DataSet = r.DataSets.at("qryAndere");
    d.AddText(0, 0, 60, 5, "[qryAndere.WG_NAAM]");
    xml = r.SaveToXml();
  }
  // The report connects when it is loaded.
  const std::string off = "<property name=\"Connected\">False";
  std::string connecting = xml;
  ASSERT_NE(connecting.find(off), std::string::npos);
  connecting.replace(connecting.find(off), off.size(), "<property name=\"Connected\">True");
  EXPECT_EQ(xml.find("geheim"), std::string::npos); // a password never goes into a definition
  TReport back;
  back.LoadFromXml(connecting);
  auto *db = dynamic_cast<TfrxBDEDatabase *>(back.FindDataComponent("dbAndere"));
  ASSERT_NE(db, nullptr);
  EXPECT_TRUE(db->Connected());
  auto *q = dynamic_cast<TfrxBDEQuery *>(back.FindDataComponent("qryAndere"));
  EXPECT_EQ(q->Query()->Connection(), db->Database());
  back.Prepare();
  EXPECT_EQ(back.Pages()[0].TextLines(), std::vector<std::string>{"Andere BV"});
}
