#pragma once
// The program's memory table: it fills itself from an SQL select when it opens, can follow a
// master dataset (live mode), takes new keys from a generator, and writes the changes made in
// memory back to one database table (ApplyChanges) with parameterised statements, all in one
// transaction: a failing write-back leaves the database and the table's changes as they were.

#include <memory>
#include <string>

#include "db/UniQv.h"
#include "platform/db/kbmMemTable.h"
#include "platform/win/Messages.h"

class TQvkbmMemTable;

class TkbmQuorvanelDeltaHandler : public TkbmCustomDeltaHandler {
  TL_CLASS(TkbmQuorvanelDeltaHandler, TkbmCustomDeltaHandler)
public:
  // With generator name and field, for ApplyChanges.
  TkbmQuorvanelDeltaHandler(TComponent *owner, TQvkbmMemTable *table, const std::string &generatorName,
                            const std::string &generatorField);
  // Database and session name from the table.
  TkbmQuorvanelDeltaHandler(TComponent *owner, TQvkbmMemTable *table);
  ~TkbmQuorvanelDeltaHandler() override;

  // Resolves every change, then checkpoints the table.
  void ResolveAndCheckpoint();

protected:
  void InsertRecord(bool &Retry, TUpdateStatus &State) override;
  void ModifyRecord(bool &Retry, TUpdateStatus &State) override;
  void DeleteRecord(bool &Retry, TUpdateStatus &State) override;

private:
  void Run(const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params,
           const std::string &readable, const char *failFile);
  TQvkbmMemTable *FTable;
  std::string FTableName, FKeyFieldName, FGeneratorName, FGeneratorField, FDatabaseName, FSessionName;
  int FKeyFieldIndex = 0, FValueFieldIndex = 0, FFloatDecimals = 2, FFilterTag = 0;
  bool FFilterTags = false;
  std::unique_ptr<TUniQvQuery> FQuery;
};

class TQvkbmMemTable : public TkbmMemTable {
  TL_CLASS(TQvkbmMemTable, TkbmMemTable)
public:
  explicit TQvkbmMemTable(TComponent *owner = nullptr);
  ~TQvkbmMemTable() override;

  TStrings *SQL() { return &FSQL; }
  void SetSQL(const TStrings *lines);
  const std::string &Databasename() const { return FDatabasename; }
  void SetDatabasename(const std::string &n) { FDatabasename = n; }
  const std::string &Sessionname() const { return FSessionname; }
  void SetSessionname(const std::string &n) { FSessionname = n; }
  const std::string &TableName() const { return FTableName; }
  void SetTableName(const std::string &n) { FTableName = n; }
  int UpdateFieldId() const { return FUpdateFieldId; }
  void SetUpdateFieldId(int i) { FUpdateFieldId = i; }
  int UpdateValueFieldId() const { return FUpdateValueFieldId; }
  void SetUpdateValueFieldId(int i) { FUpdateValueFieldId = i; }
  bool FilterTags() const { return FFilterTags; }
  void SetFilterTags(bool f) { FFilterTags = f; }
  int FilterTag() const { return FFilterTag; }
  void SetFilterTag(int t) { FFilterTag = t; }
  const std::string &GeneratorName() const { return FGeneratorName; }
  void SetGeneratorName(const std::string &n) { FGeneratorName = n; }
  const std::string &GeneratorField() const { return FGeneratorField; }
  void SetGeneratorField(const std::string &n) { FGeneratorField = n; }
  bool AutoGenerator() const { return FAutoGenerator; }
  void SetAutoGenerator(bool a) { FAutoGenerator = a; }
  bool AutoUpdateDelta() const { return FAutoUpdateDelta; }
  void SetAutoUpdateDelta(bool a) { FAutoUpdateDelta = a; }
  std::string CvsDateFormat = "mm/dd/yyyy";
  std::string CvsDateTimeFormat = "mm/dd/yyyy hh:nn:ss";
  // The master timer: with UseMasterTimer a burst of master scrolls reloads the rows once,
  // MasterReactionTime ms after the first scroll of the burst (while MasterTimerEnable is on).
  bool UseMasterTimer() const { return FUseMasterTimer; }
  void SetUseMasterTimer(bool u);
  int MasterReactionTime = 30;
  bool MasterTimerEnable() const { return FMasterTimerEnable; }
  void SetMasterTimerEnable(bool e);
  bool MasterTimerRunning() const;
  bool EnableVersioningAtOpening = false;
  // Stored for the code that sets them; the table does not act on them.
  bool IsDeltaHandler = false, BulkInsert = false, CloneConnection = false;
  int BulkGeneratorCount = 0;
  std::string CloneDatabaseName, ThreadName;
  TNotifyEvent SplashScreen;

  int FloatDecimals = 2;
  int64_t LastGeneratedKey() const { return FLastKey; }
  TNotifyEvent OnAfterReload;

  // Close and open again (reloads from SQL).
  virtual void Reopen();
  // Writes the changes made since opening (or the last write-back) to TableName.
  void ApplyChanges();
  // Inserts every row of the table into the database through SQL as a live query.
  void SaveToDatabase();
  // The next key of GeneratorName, written into field UpdateFieldId; -1 without generator.
  int64_t NextGeneratorId();
  // Live mode: the rows follow the master source, re-read with the master's field values in the
  // parameters of SQL whenever the master moves.
  void SetLiveMaster(bool live);
  bool LiveMaster() const { return FLive; }
  void StartMasterTimer();
  void SaveToCSVFile(const std::string &fileName, bool withHeader, char separator);
  // Writes pending changes first when AutoUpdateDelta is on.
  void Close();

  static TField *CreateTypedField(TComponent *owner, TDataSet *table, const std::string &name,
                                  std::string &displayFormat, int memoKind, int size, TFieldType fieldType,
                                  const std::string &fieldName);
  void CreateFieldsFromQuery(const std::string &componentName, const std::string &databaseName, TDataSet *query);

protected:
  void InternalOpen() override;
  void InternalInitRecord(std::vector<Variant> &values) override;
  void Notification(TComponent *component, TOperation operation) override;

private:
  void LoadRows(TDataSet &query);
  void HookMaster();
  void UnhookMaster();
  void ReloadFromMaster();
  void MasterTimerFired();
  void StopMasterTimer();
  TStringList FSQL;
  std::string FDatabasename, FSessionname, FTableName, FGeneratorName, FGeneratorField;
  int FUpdateFieldId = 0, FUpdateValueFieldId = 0, FFilterTag = 0;
  bool FFilterTags = false, FAutoGenerator = false, FAutoUpdateDelta = false;
  bool FUseMasterTimer = false, FMasterTimerEnable = false;
  int64_t FLastKey = -1;
  bool FLive = false;
  TDataSet *FHookedMaster = nullptr;
  TDataSetNotifyEvent FMasterBeforeScroll, FMasterAfterScroll, FMasterAfterOpen, FMasterBeforeClose;
  HWND FTimerWnd = 0;      // the master timer's window; 0 without UseMasterTimer
  bool FReloadDue = false; // closed by a master scroll, to be loaded again
};
