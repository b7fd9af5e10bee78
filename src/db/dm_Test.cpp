#include "db/dm_Test.h"

#include "db/DBUtils.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_COMPONENT(TDMTest, TDMQuorvanel)

TDMTest::TDMTest(TComponent *owner) : TDMQuorvanel(owner) {
  UniTables = new TUniMetaData(this);
  UniTables->SetName("UniTables");
  UniTables->SetMetaDataKind("Tables");
  HisUniTables = new TUniMetaData(this);
  HisUniTables->SetName("HisUniTables");
  HisUniTables->SetMetaDataKind("Tables");
  UniFields = new TUniMetaData(this);
  UniFields->SetName("UniFields");
  UniFields->SetMetaDataKind("Columns");
  HisUniFields = new TUniMetaData(this);
  HisUniFields->SetName("HisUniFields");
  HisUniFields->SetMetaDataKind("Columns");
  UniScript = new TUniQvScript(this);
  UniScript->SetName("UniScript");
  UniScript->SetDelimiter("^");
}

std::string TDMTest::HistoryBaseName(const std::string &tableName) {
  std::string up = UpperCase(tableName);
  size_t p = up.find("TBL_");
  return p == std::string::npos ? up : up.substr(p + 4);
}

std::string TDMTest::HistoryTableName(const std::string &tableName) { return "HIS_" + HistoryBaseName(tableName); }

std::string TDMTest::TriggerBaseName(const std::string &tableName) { return HistoryBaseName(tableName).substr(0, 27); }

std::string TDMTest::HistoryColumnType(int dataType, int length, int subType) {
  switch (dataType) {
  case 1: case 14: case 37:
    return " varchar(" + IntToStr(length) + ")";
  case 7: case 8:
    return " integer";
  case 27:
    return " double precision";
  case 35:
    return " date";
  case 261:
    return " BLOB SUB_TYPE " + IntToStr(subType);
  default:
    return "";
  }
}

void TDMTest::Bind() {
  TUniQvConnection *c = FindConnection(DefaultDatabaseName);
  for (TUniMetaData *m : {UniTables, HisUniTables, UniFields, HisUniFields}) {
    m->Close();
    m->SetConnection(c);
  }
  UniScript->SetConnection(c);
}

std::vector<TDMTest::Column> TDMTest::ColumnsOf(TUniMetaData *meta, const std::string &table) {
  meta->Close();
  meta->Restrictions().Clear();
  meta->Restrictions().Add("TABLE_NAME=" + UpperCase(table));
  meta->Open();
  std::vector<Column> cols;
  for (meta->First(); !meta->Eof(); meta->Next()) {
    std::string type = HistoryColumnType(meta->FieldByName("DATA_TYPE")->AsInteger(),
                                         meta->FieldByName("DATA_LENGTH")->AsInteger(),
                                         meta->FieldByName("SUB_TYPE")->AsInteger());
    cols.push_back({Trim(meta->FieldByName("COLUMN_NAME")->AsString()), type});
  }
  meta->Close();
  return cols;
}

void TDMTest::Run(const std::vector<std::string> &lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i)
    text += (i ? "\n" : "") + lines[i];
  UniScript->SQL()->SetText(text);
  UniScript->Execute();
}

void TDMTest::CreateHistoryTable(const std::string &tableName, bool active, bool remove, bool noCreate,
                                 bool syncColumns) {
  if (StartsStr("HIS_", tableName))
    return;
  Bind();
  const std::string h = HistoryTableName(tableName);
  const std::string t = TriggerBaseName(tableName);
  const std::string table = UpperCase(tableName);

  if (!TableExists(h) && !remove && !noCreate) {
    std::string defs;
    for (const Column &c : ColumnsOf(UniFields, table))
      if (!c.Type.empty())
        defs += (defs.empty() ? "" : ",") + c.Name + c.Type;
    Run({"create table " + h, "(", defs, ")"});
    Run({"alter table " + h, " ADD CHANGE_DATE DATE,", " ADD CHANGE_USER VARCHAR(50),", " ADD CHANGE_CONNECTION INTEGER,",
         " ADD CHANGE_TRANSACTION INTEGER,", " ADD CHANGE_ACTION VARCHAR(50)"});
  }

  if (TableExists(h) && syncColumns) {
    std::vector<Column> his = ColumnsOf(HisUniFields, h);
    std::vector<Column> own = ColumnsOf(UniFields, table);
    auto has = [](const std::vector<Column> &cols, const std::string &name) {
      for (const Column &c : cols)
        if (c.Name == name)
          return true;
      return false;
    };
    std::string adds;
    for (const Column &c : own)
      if (!has(his, c.Name) && !c.Type.empty())
        adds += (adds.empty() ? "" : ",") + std::string("add ") + c.Name + c.Type;
    if (!adds.empty())
      Run({"alter table " + h + " ", adds});
    std::string drops;
    for (const Column &c : his)
      if (!has(own, c.Name) && c.Name.find("CHANGE_") == std::string::npos)
        drops += (drops.empty() ? "" : ",") + std::string("drop ") + c.Name;
    if (!drops.empty())
      Run({"alter table " + h + " ", drops});
  }

  if (TableExists(h)) {
    std::vector<std::string> cols;
    for (const Column &c : ColumnsOf(HisUniFields, h))
      if (!StartsStr("CHANGE_", c.Name))
        cols.push_back(c.Name);
    struct Kind {
      const char *Suffix, *Event, *Prefix, *Action;
    };
    static const Kind kinds[] = {{"_H_I", "INSERT", "new.", "insert"},
                                 {"_H_U", "UPDATE", "old.", "update"},
                                 {"_H_D", "DELETE", "old.", "delete"}};
    for (const Kind &k : kinds) {
      std::string names, values;
      for (size_t i = 0; i < cols.size(); ++i) {
        names += (i ? "," : "") + cols[i];
        values += (i ? "," : "") + std::string(k.Prefix) + cols[i];
      }
      Run({"CREATE OR ALTER TRIGGER " + t + k.Suffix + " FOR " + table,
           std::string(active ? "ACTIVE" : "INACTIVE") + " AFTER " + k.Event + " POSITION 256 AS", "BEGIN",
           "insert into " + h, "(", names, ",CHANGE_DATE, CHANGE_USER, CHANGE_CONNECTION, CHANGE_TRANSACTION, CHANGE_ACTION",
           ")", " values ", "(", values,
           std::string(", \"now\", current_user, current_connection, current_transaction, \"") + k.Action + "\"", ");",
           "END"});
    }
  }

  if (remove && TableExists(h)) {
    Run({"drop trigger " + t + "_H_D"});
    Run({"drop trigger " + t + "_H_I"});
    Run({"drop trigger " + t + "_H_U"});
    Run({"drop table " + h});
  }
}

void TDMTest::UpdateAllHistoryTables() {
  Bind();
  std::vector<std::string> histories;
  HisUniTables->Restrictions().Clear();
  HisUniTables->Restrictions().Add("TABLE_TYPE=TABLE");
  HisUniTables->Open();
  for (HisUniTables->First(); !HisUniTables->Eof(); HisUniTables->Next()) {
    std::string name = Trim(HisUniTables->FieldByName("TABLE_NAME")->AsString());
    if (StartsText("HIS_", name))
      histories.push_back(name);
  }
  HisUniTables->Close();
  for (const std::string &his : histories) {
    std::string base = UpperCase(his.substr(4));
    if (TableExists("TBL_" + base))
      CreateHistoryTable("TBL_" + base, true, false, false, true);
    else if (TableExists(base))
      CreateHistoryTable(base, true, false, false, true);
  }
  UniTables->Close();
}
