#pragma once
// The data components a report definition may hold, bound to the program's own data access: a
// database connection, a table, a query and a memory table whose field definitions are kept in
// the definition itself. Tables and queries find their connection by logical database name
// (the open administration is "Quorvanel"), so a stored report reads whatever administration is
// open. The classes register themselves with the report engine by name when the program starts.
//
// One TfrxBDEComponents lies on every report data module; the most recent one that still exists
// gives new tables and queries their database and session names.

#include <memory>
#include <string>
#include <vector>

#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"
#include "platform/report/Report.h"
#include "platform/rtl/Classes.h"

class TfrxBDEComponents : public TComponent {
  TL_CLASS(TfrxBDEComponents, TComponent)
public:
  explicit TfrxBDEComponents(TComponent *owner = nullptr);
  ~TfrxBDEComponents() override;

  const std::string &DefaultDatabase() const { return FDefaultDatabase; }
  void SetDefaultDatabase(const std::string &name) { FDefaultDatabase = name; }
  const std::string &DefaultSession() const { return FDefaultSession; }
  void SetDefaultSession(const std::string &name) { FDefaultSession = name; }
  std::string GetDescription() const { return "BDE"; }

  // The current instance (nullptr when none exists).
  static TfrxBDEComponents *Current();

private:
  std::string FDefaultDatabase, FDefaultSession = "Default";
};

// ---------------------------------------------------------------- the report engine's bases

// The data components are objects as well, so that report scripts can hold them.
class TfrxCustomDatabase : public TObject, public tl::report::TReportDataComponent {
  TL_CLASS(TfrxCustomDatabase, TObject)
public:
  using tl::report::TReportDataComponent::ClassName;
};

// A data set of a report. Master is the name of the report's data component whose current row
// this one follows.
class TfrxCustomDataset : public TObject, public tl::report::TReportDataComponent {
  TL_CLASS(TfrxCustomDataset, TObject)
public:
  using tl::report::TReportDataComponent::ClassName;
  ~TfrxCustomDataset() override;
  const std::string &Master() const { return FMaster; }
  void SetMasterName(const std::string &name) { FMaster = name; }
  // Whether a database name was given (the component reads a database).
  bool DatabaseConnected() const { return FDatabaseConnected; }
  void Loaded(tl::report::TReport &report) override;

protected:
  // Binds the data set to the master's data set; nullptr unbinds.
  virtual void SetMaster(TDataSource *source) {}
  void BindMaster(tl::report::TReport &report);
  bool FDatabaseConnected = false;
  std::string FMaster;
  std::unique_ptr<TDataSource> FMasterSource;
};

class TfrxCustomTable : public TfrxCustomDataset {
  TL_CLASS(TfrxCustomTable, TfrxCustomDataset)
public:
  const std::string &MasterFields() const { return FMasterFields; }
  virtual void SetMasterFields(const std::string &fields) { FMasterFields = fields; }

protected:
  std::string FMasterFields;
};

// A query parameter of a report: its value is the expression's value over the report's
// variables (report parameters) when an expression is given, else the stored value.
struct TfrxParamItem {
  std::string Name;
  TFieldType DataType = ftString;
  std::string Expression;
  Variant Value;
};

class TfrxCustomQuery : public TfrxCustomDataset {
  TL_CLASS(TfrxCustomQuery, TfrxCustomDataset)
public:
  std::vector<TfrxParamItem> &Params() { return FParams; }
  TfrxParamItem *ParamByName(const std::string &name);
  // The step before opening: the report query's parameters into the data set's parameters.
  virtual void UpdateParams(tl::report::TReport &report) = 0;
  void BeforeRun(tl::report::TReport &report) override;
  std::map<std::string, std::vector<tl::report::TDataItemValues>> StoredCollections() const override;
  void ReadCollectionItem(const std::string &collection, const tl::report::TDataItemValues &values) override;

protected:
  std::vector<TfrxParamItem> FParams;
};

// ---------------------------------------------------------------- the program's components

class TfrxBDEDatabase : public TfrxCustomDatabase {
  TL_CLASS(TfrxBDEDatabase, TfrxCustomDatabase)
public:
  TfrxBDEDatabase();
  ~TfrxBDEDatabase() override;
  std::string ClassName() const override { return "TfrxBDEDatabase"; }
  static std::string GetDescription();

  TUniQvConnection *Database() const { return FDatabase.get(); }
  std::string AliasName() const { return FDatabase->Aliasname(); }
  void SetAliasName(const std::string &v) { FDatabase->SetAliasname(v); }
  std::string DatabaseName() const { return FDatabase->DatabaseName(); }
  void SetDatabaseName(const std::string &v) { FDatabase->SetDatabaseName(v); }
  std::string DriverName() const { return FDatabase->DriverName(); }
  void SetDriverName(const std::string &v) { FDatabase->SetDriverName(v); }
  bool LoginPrompt() const { return FDatabase->LoginPrompt(); }
  void SetLoginPrompt(bool v) { FDatabase->SetLoginPrompt(v); }
  TStrings *Params() { return FDatabase->Params(); }
  void SetParams(const TStrings *lines) { FDatabase->SetParams(lines); }
  bool Connected() const { return FDatabase->Connected(); }
  void SetConnected(bool value);
  // The report engine's step before connecting.
  std::function<void(TfrxBDEDatabase *)> OnBeforeConnect;

  std::vector<std::pair<std::string, std::string>> StoredProperties() const override;
  void ReadProperty(const std::string &name, const std::string &value) override;

private:
  std::unique_ptr<TUniQvConnection> FDatabase;
  bool FWantConnected = false;
};

class TfrxBDETable : public TfrxCustomTable {
  TL_CLASS(TfrxBDETable, TfrxCustomTable)
public:
  TfrxBDETable();
  ~TfrxBDETable() override;
  std::string ClassName() const override { return "TfrxBDETable"; }
  static std::string GetDescription();
  TDataSet *DataSet() override { return FTable.get(); }

  TUniQvTable *Table() const { return FTable.get(); }
  // The name the definition gives; the table reads over the scripts' connection whatever it is.
  std::string DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const std::string &v);
  std::string SessionName() const { return FTable->SessionName(); }
  void SetSessionName(const std::string &v) { FTable->SetSessionName(v); }
  std::string TableName() const { return FTable->TableName(); }
  void SetTableName(const std::string &v) { FTable->SetTableName(v); }
  std::string IndexName() const { return FTable->IndexName(); }
  void SetIndexName(const std::string &v) { FTable->SetIndexName(v); }
  std::string IndexFieldNames() const { return FTable->OrderFields(); }
  void SetIndexFieldNames(const std::string &v) { FTable->SetOrderFields(v); }
  void SetMasterFields(const std::string &fields) override;

  std::vector<std::pair<std::string, std::string>> StoredProperties() const override;
  void ReadProperty(const std::string &name, const std::string &value) override;
  void BeforeRun(tl::report::TReport &report) override;
  // Binds again by name: a connection of the same report may have registered after the table.
  void Loaded(tl::report::TReport &report) override;

protected:
  void SetMaster(TDataSource *source) override;

private:
  std::unique_ptr<TUniQvTable> FTable;
  std::string FDatabaseName;
};

class TfrxEngineBDE;

class TfrxBDEQuery : public TfrxCustomQuery {
  TL_CLASS(TfrxBDEQuery, TfrxCustomQuery)
public:
  TfrxBDEQuery();
  ~TfrxBDEQuery() override;
  std::string ClassName() const override { return "TfrxBDEQuery"; }
  static std::string GetDescription();
  TDataSet *DataSet() override { return FQuery.get(); }

  TUniQvQuery *Query() const { return FQuery.get(); }
  // The name the definition gives; the statement runs over the scripts' connection whatever it is.
  std::string DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const std::string &v);
  std::string SessionName() const { return FQuery->SessionName(); }
  void SetSessionName(const std::string &v) { FQuery->SetSessionName(v); }
  TStrings *SQL() const { return FQuery->SQL(); }
  void SetSQL(const TStrings *lines) { FQuery->SQL()->Assign(lines); }
  void ExecSQL() { FQuery->ExecSQL(); }
  void UpdateParams(tl::report::TReport &report) override;
  // The visual query builder's engine over this query's database.
  std::unique_ptr<TfrxEngineBDE> QBEngine() const;

  std::vector<std::pair<std::string, std::string>> StoredProperties() const override;
  void ReadProperty(const std::string &name, const std::string &value) override;
  // Binds again by name: a connection of the same report may have registered after the query.
  void Loaded(tl::report::TReport &report) override;

protected:
  void SetMaster(TDataSource *source) override;

private:
  std::unique_ptr<TUniQvQuery> FQuery;
  std::string FDatabaseName;
};

// What the visual query builder asks of the database.
struct TfrxFieldListItem {
  std::string Name;
  TFieldType FieldType = ftUnknown;
};

class TfrxEngineBDE {
public:
  TfrxEngineBDE();
  ~TfrxEngineBDE();
  bool ShowSystemTables = false;
  TUniQvQuery *Query() const { return FQuery.get(); }
  // The tables of the database named by the engine query's DatabaseName.
  void GetTblList(TStrings *list);
  // "*" and then the table's fields; an error leaves the list as far as it got.
  void GetFieldList(const std::string &tableName, std::vector<TfrxFieldListItem> &list);
  TDataSet *ResultDataSet() const { return FQuery.get(); }
  void SetSQL(const std::string &sql);

private:
  std::unique_ptr<TUniQvQuery> FQuery;
};

// ---------------------------------------------------------------- memory tables of a report

// Field kinds as a memory table's definitions store them (the data set's four and aggregates).
enum TfrxFieldKind { frxfkData, frxfkCalculated, frxfkLookup, frxfkInternalCalc, frxfkAggregate };

class TfrxFieldItem : public TCollectionItem {
  TL_CLASS(TfrxFieldItem, TCollectionItem)
public:
  explicit TfrxFieldItem(TCollection *collection = nullptr) : TCollectionItem(collection) {}
  std::string Name;
  TfrxFieldKind FieldKind = frxfkData;
  TFieldType DataType = ftUnknown;
  int Size = 0;
  void Assign(const TPersistent *source) override;
};

class TfrxFields : public TCollection {
  TL_CLASS(TfrxFields, TCollection)
public:
  TfrxFields();
  TfrxFieldItem *Items(int index) const;
  TfrxFieldItem *Add();
  // The first item of that name, letter case ignored; -1 when none.
  int IndexOf(const std::string &name) const;
};

class TfrxQvCustomDataset : public TfrxCustomDataset {
  TL_CLASS(TfrxQvCustomDataset, TfrxCustomDataset)
public:
  TfrxQvCustomDataset();
  ~TfrxQvCustomDataset() override;
  TfrxFields *frxFields() const { return FFields.get(); }
  virtual void ApplyFieldDefinitions() {}
  // Brings the fields of a data set in line with the definitions (see ApplyFieldDefinitions).
  void SyncFields(TkbmMemTable *table);

protected:
  std::unique_ptr<TfrxFields> FFields;
};

class TfrxBDEkbmMemTable : public TfrxQvCustomDataset {
  TL_CLASS(TfrxBDEkbmMemTable, TfrxQvCustomDataset)
public:
  TfrxBDEkbmMemTable();
  ~TfrxBDEkbmMemTable() override;
  std::string ClassName() const override { return "TfrxBDEkbmMemTable"; }
  static std::string GetDescription() { return "BDE kbmMemTable"; }
  TDataSet *DataSet() override { return FTable.get(); }
  void SetName(const std::string &name) override;

  TkbmMemTable *kbmMemTable() const { return FTable.get(); }
  const std::string &DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const std::string &v) {
    FDatabaseName = v;
    FDatabaseConnected = true;
  }
  const std::string &SessionName() const { return FSessionName; }
  void SetSessionName(const std::string &v) { FSessionName = v; }
  void ApplyFieldDefinitions() override;

  // A field of the memory table by the script's field type number (1 string, 3 integer,
  // 6 float, 11 date-time, 16 memo with sub-type 0 or 2 a blob, 1 a memo); nullptr for a memo
  // of another sub-type. Other types raise EDatabaseError.
  TField *CreateField(const std::string &ColumnName, int FieldType, int FLDSize, int FLDSubType,
                      const std::string &Mask);
  TField *CreateLookupField(const std::string &ColumnName, int FieldType, int FLDSize, int FLDSubType,
                            const std::string &Mask, const std::string &KeyFields,
                            const std::string &LookUpKeyFields, const std::string &LookupResultField,
                            TDataSet *LookupDataSet);

  std::vector<std::pair<std::string, std::string>> StoredProperties() const override;
  void ReadProperty(const std::string &name, const std::string &value) override;
  std::map<std::string, std::vector<tl::report::TDataItemValues>> StoredCollections() const override;
  void ReadCollectionItem(const std::string &collection, const tl::report::TDataItemValues &values) override;
  void Loaded(tl::report::TReport &report) override;

private:
  std::unique_ptr<TkbmMemTable> FTable;
  std::string FDatabaseName, FSessionName;
};

namespace tl::reportdata {
// The designer's data palette: class, image index, hint and category of each data component.
struct TPaletteEntry {
  std::string ClassName;
  int ImageIndex;
  std::string Hint, Category;
};
const std::vector<TPaletteEntry> &DataComponentPalette();
// Makes the classes above known to the report engine (done once when the program starts;
// calling it again does no harm).
void RegisterReportDataComponents();
// Makes the data components, the program's tables and queries, the memory tables and a few
// extras of fields and data sets known to scripts (once; calling it again does no harm).
void RegisterScriptModules();
std::string FieldKindName(TfrxFieldKind kind);
} // namespace tl::reportdata
