#include <gtest/gtest.h>

#include "core/session/tests/SessionFixture.h"
#include "platform/db/DB.h"
#include "platform/script/fsScript.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestKit.h"
#include "reports/data/frxBDEComponents.h"

using namespace tl::script;

namespace {

class DataScripts : public tl::test::TSessionFixture {
public:
  static void SetUpTestSuite() {
    TSessionFixture::SetUpTestSuite();
    Exec("create table TST_KLANT (K_ID integer not null primary key, K_NAAM varchar(40), K_PLAATS varchar(40))");
    const char *rows[][2] = {{"Jansen", "Gent"}, {"Peeters", "Brugge"}, {"De Vries", "Utrecht"}, {"Maes", "Gent"}};
    int id = 0;
    for (auto &r : rows)
      Exec("insert into TST_KLANT values (" + std::to_string(++id) + ", '" + r[0] + "', '" + r[1] + "')");
  }

protected:
  // Runs a script under the global unit with the given objects; what it leaves in Uit is returned.
  std::string Run(const std::string &text, const std::vector<std::pair<std::string, TObject *>> &objects) {
    TfsScript s;
    s.SetParent(&fsGlobalUnit());
    for (auto &[name, obj] : objects) s.AddObject(name, obj);
    s.AddVariable("Uit", "String", TfsValue::Str(""));
    s.SetLines(text);
    EXPECT_TRUE(s.Compile()) << s.ErrorPos() << " " << s.ErrorMsg();
    s.Execute();
    return s.GetVariable("Uit").AsString();
  }
};

} // namespace

TEST_F(DataScripts, AReportQueryReadsItsRowsWithItsParametersFromAScript) {
  TfrxBDEQuery q;
  q.SetDatabaseName("QUORVANEL"); // bound by name whatever the letter case
  std::string out = Run("begin\n"
                        "  Rapport.Query.SQL.Text := 'select K_NAAM from TST_KLANT where K_PLAATS = :plaats order by K_ID';\n"
                        "  Rapport.Query.ParamByName('plaats').Value := 'Gent';\n"
                        "  Rapport.Query.Open;\n"
                        "  while not Rapport.Query.Eof do begin\n"
                        "    Uit := Uit + Rapport.Query.FieldByName('K_NAAM').AsString + ';';\n"
                        "    Rapport.Query.Next;\n"
                        "  end;\n"
                        "end.",
                        {{"Rapport", &q}});
  EXPECT_EQ("Jansen;Maes;", out);

  // A value that looks like SQL stays a value.
  q.Query()->Close();
  out = Run("begin\n"
            "  Rapport.Query.ParamByName('plaats').Value := 'x'' or ''1''=''1';\n"
            "  Rapport.Query.Open;\n"
            "  Uit := IntToStr(Rapport.Query.RecordCount);\n"
            "end.",
            {{"Rapport", &q}});
  EXPECT_EQ("0", out);
}

TEST_F(DataScripts, AReportQueryRunsAStatementFromAScript) {
  TfrxBDEQuery q;
  q.SetDatabaseName("quorvanel");
  Run("begin\n"
      "  Rapport.Query.SQL.Text := 'update TST_KLANT set K_PLAATS = :p where K_ID = 3';\n"
      "  Rapport.Query.ParamByName('p').Value := 'Amersfoort';\n"
      "  Rapport.ExecSQL;\n"
      "end.",
      {{"Rapport", &q}});
  auto check = NewQuery();
  check->SQL()->SetText("select K_PLAATS from TST_KLANT where K_ID = 3");
  check->Open();
  EXPECT_EQ("Amersfoort", check->FieldByName("K_PLAATS")->AsString());
  Exec("update TST_KLANT set K_PLAATS = 'Utrecht' where K_ID = 3");
}

TEST_F(DataScripts, AReportTableFindsKeysAndTellsItsState) {
  TfrxBDETable t;
  t.SetDatabaseName("quorvanel");
  t.SetTableName("TST_KLANT");
  t.SetIndexFieldNames("K_ID");
  std::string out = Run("begin\n"
                        "  Tabel.Table.Open;\n"
                        "  Uit := IntToStr(Tabel.Table.State);\n"
                        "  if Tabel.Table.FindKey([2]) then Uit := Uit + ' ' + Tabel.Table.FieldByName('K_NAAM').AsString;\n"
                        "  if not Tabel.Table.FindKey([99]) then Uit := Uit + ' geen 99';\n"
                        "  Tabel.Table.Edit;\n"
                        "  Uit := Uit + ' ' + IntToStr(Tabel.Table.State);\n"
                        "  Tabel.Table.Cancel;\n"
                        "  Tabel.Table.Close;\n"
                        "  Uit := Uit + ' ' + IntToStr(Tabel.Table.State);\n"
                        "end.",
                        {{"Tabel", &t}});
  EXPECT_EQ("2 Peeters geen 99 4 1", out);
}

TEST_F(DataScripts, AReportMemoryTableGetsFieldsAndRowsFromAScript) {
  TfrxBDEQuery q;
  q.SetDatabaseName("quorvanel");
  q.SQL()->SetText("select K_NAAM, K_PLAATS from TST_KLANT order by K_ID");
  TfrxBDEkbmMemTable m;
  m.SetName("Geheugen");
  std::string out = Run("begin\n"
                        "  Geheugen.CreateField('K_NAAM', 1, 40, 0, '');\n"
                        "  Geheugen.CreateField('K_PLAATS', 1, 40, 0, '');\n"
                        "  Geheugen.kbmMemTable.Open;\n"
                        "  Rapport.Query.Open;\n"
                        "  Geheugen.kbmMemTable.LoadFromDataSet(Rapport.Query, 0);\n"
                        "  Geheugen.kbmMemTable.Last;\n"
                        "  Uit := IntToStr(Geheugen.kbmMemTable.RecordCount) + ' ' +\n"
                        "         Geheugen.kbmMemTable.FieldByName('K_NAAM').AsString;\n"
                        "end.",
                        {{"Rapport", &q}, {"Geheugen", &m}});
  EXPECT_EQ("4 Maes", out);
}

TEST_F(DataScripts, AScriptBindsAnEditOfAFormToADataSourceAndTheEditShowsTheField) {
  auto *form = new TForm(Application);
  auto *edt = new TDBEdit(form);
  edt->SetName("edtNaam");
  edt->SetParent(form);
  auto query = NewQuery();
  query->SQL()->SetText("select K_ID, K_NAAM from TST_KLANT order by K_ID");
  TDataSource source(nullptr);
  source.SetDataSet(query.get());
  query->Open();
  Run("begin\n"
      "  Self.edtNaam.DataSource := Bron;\n"
      "  Self.edtNaam.DataField := 'K_NAAM';\n"
      "  Uit := Self.edtNaam.DataField;\n"
      "end.",
      {{"Self", form}, {"Bron", &source}});
  EXPECT_EQ("Jansen", edt->Text());
  EXPECT_EQ(&source, edt->DataSource());
  query->Next();
  EXPECT_EQ("Peeters", edt->Text()) << "the edit follows the row";
  delete form;
}

TEST_F(DataScripts, AScriptCreatesMemoryTableFieldsByTypeAndSubType) {
  struct Case {
    int Type, SubType;
    int Fields;        // fields of the memory table afterwards
    TFieldType Made;   // type of the field made
    bool Fails;
  } cases[] = {
      {1, 0, 1, ftString, false},  {3, 0, 1, ftInteger, false}, {16, 1, 1, ftMemo, false},
      {16, 0, 1, ftBlob, false},   {16, 5, 0, ftUnknown, false}, {5, 0, 0, ftUnknown, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.Type) + "/" + std::to_string(c.SubType));
    TfrxBDEkbmMemTable m;
    m.SetName("Geheugen");
    bool failed = false;
    try {
      Run("begin Geheugen.CreateField('VELD', " + std::to_string(c.Type) + ", 20, " + std::to_string(c.SubType) +
              ", '0.000') end.",
          {{"Geheugen", &m}});
    } catch (const std::exception &e) {
      failed = true;
      EXPECT_NE(std::string(e.what()).find("not supported"), std::string::npos) << e.what();
    }
    EXPECT_EQ(c.Fails, failed);
    ASSERT_EQ(c.Fields, m.kbmMemTable()->Fields().Count());
    if (c.Fields) EXPECT_EQ(c.Made, m.kbmMemTable()->Fields()[0]->DataType());
  }
}
