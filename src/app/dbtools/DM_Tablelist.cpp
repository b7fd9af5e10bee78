#include "app/dbtools/DM_Tablelist.h"

#include "app/dbtools/SqlTool.h"
#include "core/objects/docMessage.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "db/MachineConfig.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_CLASS(TDMTablelist, TComponent)

namespace {

void Inform(const std::string &text) { tl::db::Tell(tl::db::ApplicationTitle(), text, 2); }

std::string Upper(const std::string &s) { return UpperCase(Trim(s)); }

} // namespace

const std::vector<std::string> &TDMTablelist::ServerTypes() {
  static const std::vector<std::string> kinds = {"Firebird", "MSSQL", "ODBC", "Progress", "MySql", "Access"};
  return kinds;
}

TDMTablelist::TDMTablelist(TComponent *owner) : TComponent(owner) {
  dxTables = new TkbmMemTable(this);
  dxTables->SetName("dxTables");
  dxTables->FieldDefs().Add("selected", ftBoolean);
  dxTables->FieldDefs().Add("Name", ftString, 100);
  dxTables->FieldDefs().Add("RecordCount", ftInteger);
  dxTables->CreateTable();
  DsTables = new TDataSource(this);
  DsTables->SetName("DsTables");
  DsTables->SetDataSet(dxTables);
  UniQuorvanel = new TUniQvConnection(this);
  UniQuorvanel->SetName("UniQuorvanel");
  UniQuorvanel->SetProviderName("InterBase");
  UniQuorvanel->SetDriverName("INTRBASE");
  UniQuorvanel->SetLoginPrompt(false);
}

TDMTablelist::~TDMTablelist() {
  if (FPartner && FPartner->FPartner == this)
    FPartner->FPartner = nullptr;
  DisconnectDatabase();
}

bool TDMTablelist::ConnectDatabase(const std::string &kind, const std::string &database, const std::string &user,
                                   const std::string &password, const std::string &logicalName, const std::string &,
                                   const std::string &) {
  if (Upper(kind) != "FIREBIRD") {
    Inform(Format(TranslateText("Een database van het soort %s kan hier niet worden bereikt. Alleen Firebird-databases "
                                "kunnen worden gekopieerd."),
                  {kind}));
    return false;
  }
  if (Trim(database).empty()) {
    Inform(TranslateText("Er kan geen verbinding worden gemaakt met de database"));
    return false;
  }
  DisconnectDatabase();
  UniQuorvanel->SetDatabase(Trim(database));
  UniQuorvanel->SetUsername(user);
  UniQuorvanel->SetPassword(password);
  try {
    UniQuorvanel->Connect();
  } catch (const EDatabaseError &) {
    Inform(TranslateText("Er kan geen verbinding worden gemaakt met de database"));
    return false;
  }
  FLogicalName = Upper(logicalName);
  UniQuorvanel->SetDatabaseName(FLogicalName);
  FConnected = true;
  return true;
}

void TDMTablelist::LoadTableList() {
  dxTables->DisableControls();
  dxTables->EmptyTable();
  if (FConnected) {
    TUniMetaData meta;
    meta.SetConnection(UniQuorvanel);
    meta.SetMetaDataKind("Tables");
    meta.Restrictions().Add("TABLE_TYPE=TABLE");
    meta.Open();
    while (!meta.Eof()) {
      dxTables->Append();
      dxTables->FieldByName("selected")->SetAsBoolean(false);
      dxTables->FieldByName("Name")->SetAsString(Trim(meta.FieldByName("TABLE_NAME")->AsString()));
      dxTables->Post();
      meta.Next();
    }
    meta.Close();
  }
  dxTables->First();
  dxTables->EnableControls();
}

void TDMTablelist::DisconnectDatabase() {
  if (!FLogicalName.empty())
    UniQuorvanel->SetDatabaseName("");
  if (UniQuorvanel->Connected())
    UniQuorvanel->Disconnect();
  FConnected = false;
}

bool TDMTablelist::HasTable(const std::string &table) const {
  if (!FConnected)
    return false;
  auto q = NewQuery(FLogicalName);
  tl::db::OpenWith(*q, "select count(*) from rdb$relations where rdb$relation_name = :N", {{"N", Variant(Upper(table))}});
  return q->Fields()[0]->AsInteger() > 0;
}

bool TDMTablelist::PartnerHasTable(const std::string &table) const { return FPartner && FPartner->HasTable(table); }

std::string TDMTablelist::ColumnType(int dataType, int subType, int length, int precision, int scale) {
  auto numeric = [&](int defaultPrecision) {
    return " numeric(" + IntToStr(precision > 0 ? precision : defaultPrecision) + "," + IntToStr(scale) + ")";
  };
  switch (dataType) {
  case 7:
    return scale > 0 ? numeric(4) : " smallint";
  case 8:
    return scale > 0 ? numeric(9) : " integer";
  case 16:
    return scale > 0 ? numeric(18) : " bigint";
  case 10:
    return " float";
  case 27:
    return scale > 0 ? numeric(15) : " double precision";
  case 13:
    return " time";
  case 35:
    return " timestamp";
  case 14:
    return " char(" + IntToStr(length) + ")";
  case 37:
  case 40:
    return " varchar(" + IntToStr(length) + ")";
  case 261:
    return " blob sub_type " + IntToStr(subType);
  case 23:
    return " boolean";
  default:
    return "";
  }
}

std::string TDMTablelist::PumpColumnType(int dataType, int subType, int length, int precision, int scale) {
  // Texts become varchars of their length, whole numbers up to integers become integers and a
  // timestamp a date, which the administrations' dialect stores with its time. What that would
  // lose stays as the source has it: the decimals of a scaled number, big integers, times of day
  // and blobs of every sub-type.
  switch (dataType) {
  case 1:
  case 14:
  case 37:
  case 40:
    return " varchar(" + IntToStr(length) + ")";
  case 7:
  case 8:
    return scale > 0 ? ColumnType(dataType, subType, length, precision, scale) : " integer";
  case 35:
    return " date";
  default:
    return ColumnType(dataType, subType, length, precision, scale);
  }
}

std::vector<TDMTablelist::Column> TDMTablelist::ColumnsOf(const std::string &table) {
  std::vector<Column> cols;
  TUniMetaData meta;
  meta.SetConnection(UniQuorvanel);
  meta.SetMetaDataKind("Columns");
  meta.Restrictions().Add("TABLE_NAME=" + Upper(table));
  meta.Open();
  while (!meta.Eof()) {
    if (meta.FieldByName("COMPUTED_SOURCE")->IsNull()) {
      Column c;
      c.Name = Trim(meta.FieldByName("COLUMN_NAME")->AsString());
      c.Type = PumpColumnType(meta.FieldByName("DATA_TYPE")->AsInteger(), meta.FieldByName("SUB_TYPE")->AsInteger(),
                          meta.FieldByName("DATA_LENGTH")->AsInteger(), meta.FieldByName("DATA_PRECISION")->AsInteger(),
                          meta.FieldByName("DATA_SCALE")->AsInteger());
      if (c.Type.empty())
        throw EDatabaseError(Format(TranslateText("De kolom %s van tabel %s heeft een type dat niet kan worden gekopieerd."),
                                    {c.Name, table}));
      c.NotNull = meta.FieldByName("NULLABLE")->AsInteger() == 0;
      cols.push_back(c);
    }
    meta.Next();
  }
  meta.Close();
  return cols;
}

std::string TDMTablelist::DestinationTableStatement(const std::string &table) {
  if (!tl::dbtools::IsPlainIdentifier(table))
    throw EDatabaseError(Format(TranslateText("De tabelnaam %s kan niet worden gebruikt."), {table}));
  std::vector<Column> cols = ColumnsOf(table);
  std::vector<std::string> lines;
  for (const Column &c : cols)
    lines.push_back(c.Name + c.Type + (c.NotNull ? " not null" : ""));
  // The primary key comes along, so that the copy keeps refusing a second row of one key.
  const std::vector<std::string> &key = UniQuorvanel->PrimaryKeyOf(Upper(table));
  if (!key.empty()) {
    std::string keyList;
    for (const std::string &k : key)
      keyList += (keyList.empty() ? "" : ",") + k;
    lines.push_back("primary key (" + keyList + ")");
  }
  std::string sql = "Create table " + table + "(\r\n";
  for (size_t i = 0; i < lines.size(); ++i)
    sql += lines[i] + (i + 1 < lines.size() ? ",\r\n" : "\r\n");
  return sql + ")";
}

void TDMTablelist::CreateDestinationTable(const std::string &table) {
  if (!FPartner)
    throw EDatabaseError(TranslateText("Er is geen doeldatabase geopend."));
  FPartner->ExecuteStatement(DestinationTableStatement(table));
  FPartner->UniQuorvanel->InvalidateMetadata();
}

void TDMTablelist::ExecuteStatement(const std::string &sql) { tl::db::ExecWith(FLogicalName, sql); }

int TDMTablelist::CountRows(const std::string &table) {
  if (!tl::dbtools::IsPlainIdentifier(table))
    throw EDatabaseError(Format(TranslateText("De tabelnaam %s kan niet worden gebruikt."), {table}));
  auto q = NewQuery(FLogicalName);
  tl::db::OpenWith(*q, "select count(*) as aantal from " + table);
  return q->FieldByName("aantal")->AsInteger();
}

void TDMTablelist::DeleteAllRows() {
  const std::string table = Trim(dxTables->FieldByName("Name")->AsString());
  if (table.empty())
    return;
  if (!tl::dbtools::IsPlainIdentifier(table))
    throw EDatabaseError(Format(TranslateText("De tabelnaam %s kan niet worden gebruikt."), {table}));
  ExecuteStatement("delete from " + table);
}

TPumpResult TDMTablelist::CopyTable(const std::string &table) {
  TPumpResult r;
  r.Table = table;
  try {
    if (!FConnected || !FPartner || !FPartner->FConnected)
      throw EDatabaseError(TranslateText("Open eerst de bron- en de doeldatabase."));
    if (!tl::dbtools::IsPlainIdentifier(table))
      throw EDatabaseError(Format(TranslateText("De tabelnaam %s kan niet worden gebruikt."), {table}));
    if (!PartnerHasTable(table)) {
      CreateDestinationTable(table);
      r.Created = true;
    } else if (FPartner->CountRows(table) > 0) {
      const int answer = tl::db::Tell(tl::db::ApplicationTitle(),
                                      Format(TranslateText("De destination table %s is niet leeg wilt u toch de data overzetten"),
                                             {table}),
                                      3);
      if (answer != awYes) {
        r.Skipped = true;
        return r;
      }
    }
    // The destination's writable columns, by upper-cased name.
    std::vector<std::string> destColumns;
    for (const Column &c : FPartner->ColumnsOf(table))
      destColumns.push_back(UpperCase(c.Name));
    auto src = NewQuery(FLogicalName);
    tl::db::OpenWith(*src, "select * from " + table);
    const int total = src->RecordCount();
    std::string names, params;
    for (int i = 0; i < src->FieldCount(); ++i) {
      const std::string name = src->Fields()[i]->FieldName();
      if (std::find(destColumns.begin(), destColumns.end(), UpperCase(name)) == destColumns.end())
        throw EDatabaseError(Format(TranslateText("De kolom %s van tabel %s ontbreekt in de doeldatabase."),
                                    {name, table}));
      names += (i ? "," : "") + name;
      params += (i ? "," : "") + std::string(":P") + IntToStr(i);
    }
    tl::db::TTransactionScope tx(*FPartner->UniQuorvanel);
    tl::db::TPreparedStatement ins("insert into " + table + " (" + names + ") values (" + params + ")",
                                   FPartner->FLogicalName);
    std::vector<std::pair<std::string, Variant>> values(src->FieldCount());
    for (int i = 0; i < src->FieldCount(); ++i)
      values[i].first = "P" + IntToStr(i);
    int done = 0;
    src->First();
    while (!src->Eof()) {
      for (int i = 0; i < src->FieldCount(); ++i)
        values[i].second = src->Fields()[i]->Value();
      ins.Execute(values);
      ++done;
      if (OnProgress)
        OnProgress(table, done, total);
      src->Next();
    }
    tx.Commit();
    r.Rows = done;
  } catch (const std::exception &e) {
    r.Failed = true;
    r.Rows = 0;
    r.Error = e.what();
  }
  return r;
}
