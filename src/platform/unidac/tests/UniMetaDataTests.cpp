// The metadata reader against a schema made for it.

#include <gtest/gtest.h>

#include <map>

#include "UniTestSupport.h"
#include "platform/unidac/UniScript.h"

using tl::test::NewTestConnection;

namespace {

class UniMetaDataTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    auto c = NewTestConnection();
    TUniScript s;
    s.SetConnection(c.get());
    s.SQL()->SetText("create table UM_HEAD (ID integer not null, CODE varchar(12) not null, "
                     "  PRICE numeric(15,2), QTY numeric(4,2) default 1, NOTE blob sub_type 1, "
                     "  constraint PK_UM_HEAD primary key (ID));\n"
                     "create table UM_LINE (ID integer not null primary key, HEAD_ID integer, "
                     "  constraint FK_UM_LINE_HEAD foreign key (HEAD_ID) references UM_HEAD (ID) on delete cascade);\n"
                     "create unique descending index IX_UM_HEAD_CODE on UM_HEAD (CODE);\n"
                     "create index IX_UM_HEAD_MULTI on UM_HEAD (CODE, PRICE);\n"
                     "create view UM_VIEW (ID, CODE) as select ID, CODE from UM_HEAD;\n"
                     "create generator GN_UM_HEAD;\n"
                     "set term ^ ;\n"
                     "create trigger UM_HEAD_BI for UM_HEAD active before insert or update position 5 as\n"
                     "begin if (new.ID is null) then new.ID = gen_id(GN_UM_HEAD, 1); end^\n"
                     "create procedure UM_PROC (A integer, B varchar(20)) returns (C double precision) as\n"
                     "begin C = A; suspend; end^\n"
                     "set term ; ^\n");
    s.Execute();
  }

  std::unique_ptr<TUniMetaData> Read(const std::string &kind, const std::vector<std::string> &restrictions) {
    auto m = std::make_unique<TUniMetaData>();
    m->SetConnection(FConn.get());
    m->SetMetaDataKind(kind);
    for (const auto &r : restrictions)
      m->Restrictions().Add(r);
    m->Open();
    return m;
  }

  std::unique_ptr<TUniConnection> FConn = NewTestConnection();
};

std::vector<std::string> Column(TDataSet &ds, const std::string &field) {
  std::vector<std::string> out;
  for (ds.First(); !ds.Eof(); ds.Next())
    out.push_back(ds.FieldByName(field)->AsString());
  return out;
}

} // namespace

TEST_F(UniMetaDataTest, TablesAndViewsByType) {
  auto tables = Read("Tables", {"TABLE_TYPE=TABLE"});
  auto names = Column(*tables, "TABLE_NAME");
  EXPECT_NE(std::find(names.begin(), names.end(), "UM_HEAD"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "UM_VIEW"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "RDB$RELATIONS"), names.end());
  auto views = Read("Tables", {"TABLE_TYPE=VIEW", "TABLE_NAME=um_view"});
  ASSERT_EQ(views->RecordCount(), 1);
  EXPECT_EQ(views->FieldByName("TABLE_TYPE")->AsString(), "VIEW");
  EXPECT_NE(views->FieldByName("VIEW_SOURCE")->AsString().find("from UM_HEAD"), std::string::npos);
  auto system = Read("Tables", {"TABLE_TYPE=SYSTEM TABLE", "TABLE_NAME=RDB$RELATIONS"});
  EXPECT_EQ(system->RecordCount(), 1);
}

TEST_F(UniMetaDataTest, ColumnsWithTypeLengthScaleAndNullability) {
  auto cols = Read("Columns", {"TABLE_NAME=UM_HEAD"});
  ASSERT_EQ(cols->RecordCount(), 5);
  struct Expect {
    const char *name;
    int type, length, scale, nullable;
  } expected[] = {{"ID", 8, 4, 0, 0},
                  {"CODE", 37, 12, 0, 0},
                  {"PRICE", 27, 8, 2, 1}, // dialect 1 keeps numeric(15,2) as double precision
                  {"QTY", 7, 2, 2, 1},
                  {"NOTE", 261, 8, 0, 1}};
  int i = 0;
  for (cols->First(); !cols->Eof(); cols->Next(), ++i) {
    const Expect &e = expected[i];
    EXPECT_EQ(cols->FieldByName("COLUMN_NAME")->AsString(), e.name);
    EXPECT_EQ(cols->FieldByName("POSITION")->AsInteger(), i + 1);
    EXPECT_EQ(cols->FieldByName("DATA_TYPE")->AsInteger(), e.type) << e.name;
    EXPECT_EQ(cols->FieldByName("DATA_LENGTH")->AsInteger(), e.length) << e.name;
    EXPECT_EQ(cols->FieldByName("DATA_SCALE")->AsInteger(), e.scale) << e.name;
    EXPECT_EQ(cols->FieldByName("NULLABLE")->AsInteger(), e.nullable) << e.name;
  }
  ASSERT_TRUE(cols->Locate("COLUMN_NAME", "NOTE"));
  EXPECT_EQ(cols->FieldByName("SUB_TYPE")->AsInteger(), 1);
  ASSERT_TRUE(cols->Locate("COLUMN_NAME", "QTY"));
  EXPECT_EQ(cols->FieldByName("DEFAULT_VALUE")->AsString(), "1");
}

TEST_F(UniMetaDataTest, IndexesAndTheirColumns) {
  auto idx = Read("Indexes", {"TABLE_NAME=UM_HEAD"});
  std::map<std::string, std::pair<int, int>> flags; // unique, descending
  for (idx->First(); !idx->Eof(); idx->Next())
    flags[idx->FieldByName("INDEX_NAME")->AsString()] = {idx->FieldByName("UNIQUE")->AsInteger(),
                                                         idx->FieldByName("DESCENDING")->AsInteger()};
  ASSERT_EQ(flags.size(), 3u) << "primary key index and the two made";
  EXPECT_EQ(flags["IX_UM_HEAD_CODE"], std::make_pair(1, 1));
  EXPECT_EQ(flags["IX_UM_HEAD_MULTI"], std::make_pair(0, 0));
  auto cols = Read("IndexColumns", {"INDEX_NAME=IX_UM_HEAD_MULTI"});
  EXPECT_EQ(Column(*cols, "COLUMN_NAME"), (std::vector<std::string>{"CODE", "PRICE"}));
  EXPECT_EQ(Column(*cols, "COLUMN_POSITION"), (std::vector<std::string>{"1", "2"}));
}

TEST_F(UniMetaDataTest, ConstraintsWithKeysAndReferences) {
  auto head = Read("Constraints", {"TABLE_NAME=UM_HEAD", "CONSTRAINT_NAME=PK_UM_HEAD"});
  ASSERT_EQ(head->RecordCount(), 1);
  EXPECT_EQ(head->FieldByName("CONSTRAINT_TYPE")->AsString(), "PRIMARY KEY");
  auto fk = Read("Constraints", {"CONSTRAINT_NAME=FK_UM_LINE_HEAD"});
  ASSERT_EQ(fk->RecordCount(), 1);
  EXPECT_EQ(fk->FieldByName("CONSTRAINT_TYPE")->AsString(), "FOREIGN KEY");
  EXPECT_EQ(fk->FieldByName("REFERENCED_TABLE")->AsString(), "UM_HEAD");
  EXPECT_EQ(fk->FieldByName("DELETE_RULE")->AsString(), "CASCADE");
  auto cols = Read("ConstraintColumns", {"CONSTRAINT_NAME=FK_UM_LINE_HEAD"});
  EXPECT_EQ(Column(*cols, "COLUMN_NAME"), (std::vector<std::string>{"HEAD_ID"}));
}

TEST_F(UniMetaDataTest, ProceduresAndParameters) {
  auto procs = Read("Procedures", {"PROCEDURE_NAME=UM_PROC"});
  ASSERT_EQ(procs->RecordCount(), 1);
  EXPECT_EQ(procs->FieldByName("IN_PARAMETERS")->AsInteger(), 2);
  EXPECT_EQ(procs->FieldByName("OUT_PARAMETERS")->AsInteger(), 1);
  EXPECT_NE(procs->FieldByName("PROCEDURE_SOURCE")->AsString().find("suspend"), std::string::npos);
  auto params = Read("ProcedureParameters", {"PROCEDURE_NAME=UM_PROC"});
  EXPECT_EQ(Column(*params, "PARAMETER_NAME"), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Column(*params, "DIRECTION"), (std::vector<std::string>{"IN", "IN", "OUT"}));
  EXPECT_EQ(Column(*params, "DATA_TYPE"), (std::vector<std::string>{"8", "37", "27"}));
  ASSERT_TRUE(params->Locate("PARAMETER_NAME", "B"));
  EXPECT_EQ(params->FieldByName("DATA_LENGTH")->AsInteger(), 20);
}

TEST_F(UniMetaDataTest, GeneratorsAndTriggers) {
  auto gens = Read("Generators", {"GENERATOR_NAME=GN_UM_HEAD"});
  EXPECT_EQ(gens->RecordCount(), 1);
  auto all = Read("Generators", {});
  auto names = Column(*all, "GENERATOR_NAME");
  EXPECT_EQ(std::find_if(names.begin(), names.end(), [](const std::string &n) { return n.rfind("RDB$", 0) == 0; }),
            names.end());
  auto trig = Read("Triggers", {"TABLE_NAME=UM_HEAD"});
  ASSERT_EQ(trig->RecordCount(), 1);
  EXPECT_EQ(trig->FieldByName("TRIGGER_NAME")->AsString(), "UM_HEAD_BI");
  EXPECT_EQ(trig->FieldByName("TRIGGER_EVENT")->AsString(), "BEFORE INSERT OR UPDATE");
  EXPECT_EQ(trig->FieldByName("TRIGGER_SEQUENCE")->AsInteger(), 5);
  EXPECT_EQ(trig->FieldByName("TRIGGER_INACTIVE")->AsInteger(), 0);
  EXPECT_NE(trig->FieldByName("TRIGGER_SOURCE")->AsString().find("gen_id"), std::string::npos);
  // the foreign key's own system triggers are not listed
  EXPECT_TRUE(Read("Triggers", {"TABLE_NAME=UM_LINE"})->IsEmpty());
}

TEST_F(UniMetaDataTest, UnknownKindIsRefused) {
  TUniMetaData m;
  m.SetConnection(FConn.get());
  m.SetMetaDataKind("Sequences of dreams");
  EXPECT_THROW(m.Open(), EDAError);
  EXPECT_FALSE(m.Active());
}
