#pragma once
// The memory table: a data set whose rows live only in memory. Fields are defined at run time
// (FieldDefs or persistent fields) or copied from another data set; rows can be loaded from and
// saved to any data set. With versioning on, every record remembers whether it was inserted,
// modified or deleted since the last checkpoint, and a delta handler writes those changes
// elsewhere (Resolve).

#include <string>
#include <vector>

#include "platform/db/DB.h"

// Copy options are bit masks: mtcpoStructure | mtcpoAppend.
enum TkbmMemTableCopyTableOption : unsigned {
  mtcpoStructure = 1,
  mtcpoOnlyActiveFields = 2,
  mtcpoProperties = 4,
  mtcpoLookup = 8,
  mtcpoCalculated = 16,
  mtcpoAppend = 32,
  mtcpoFieldIndex = 64,
};
using TkbmMemTableCopyTableOptions = unsigned;

enum TkbmMemTableCompareOption : unsigned {
  mtcoDescending = 1,
  mtcoCaseInsensitive = 2,
  mtcoPartialKey = 4,
  mtcoIgnoreNullKey = 8,
  mtcoUnique = 16,
};
using TkbmMemTableCompareOptions = unsigned;

// Save flags are bit masks too, in the order the pack names them.
enum TkbmMemTableSaveFlag : unsigned {
  mtfSaveData = 1u << 0,
  mtfSaveCalculated = 1u << 1,
  mtfSaveLookup = 1u << 2,
  mtfSaveNonVisible = 1u << 3,
  mtfSaveBlobs = 1u << 4,
  mtfSaveDef = 1u << 5,
  mtfSaveIndexDef = 1u << 6,
  mtfSkipRest = 1u << 7,
  mtfSaveFiltered = 1u << 8,
  mtfSaveInLocalFormat = 1u << 9,
  mtfSaveIgnoreRange = 1u << 10,
  mtfSaveIgnoreMasterDetail = 1u << 11,
  mtfSaveDeltas = 1u << 12,
  mtfSaveDontFilterDeltas = 1u << 13,
  mtfSaveAppend = 1u << 14,
  mtfSaveFieldKind = 1u << 15,
  mtfSaveNoHeader = 1u << 16,
};
using TkbmMemTableSaveFlags = unsigned;
constexpr TkbmMemTableSaveFlags mtfDefSaveFlags = mtfSaveData | mtfSaveBlobs | mtfSaveDef | mtfSaveNonVisible;

enum TkbmVersioningMode { mtvm1SinceCheckPoint, mtvmAllSinceCheckPoint };

class TkbmMemTable;

// Writes a memory table's changes elsewhere. Resolve walks every changed record (in the order
// the records were stored, deleted ones included) and calls the matching operation with that
// record's values readable through Values/OrigValues.
class TkbmCustomDeltaHandler : public TComponent {
  TL_CLASS(TkbmCustomDeltaHandler, TComponent)
public:
  explicit TkbmCustomDeltaHandler(TComponent *owner = nullptr);
  ~TkbmCustomDeltaHandler() override;

  TkbmMemTable *DataSet() const { return FDataSet; }
  void SetDataSet(TkbmMemTable *ds);

  // Raises what an operation raises; the table keeps its changes then.
  virtual void Resolve();

  // Values of the record being resolved (current and at the last checkpoint).
  int FieldCount() const;
  TField *Fields(int index) const;
  Variant Values(int index) const;
  Variant OrigValues(int index) const;
  Variant ValuesByName(std::string_view name) const;
  Variant OrigValuesByName(std::string_view name) const;
  int RecNo() const { return FRecNo; }
  int64_t UniqueRecID() const;

protected:
  virtual void InsertRecord(bool &Retry, TUpdateStatus &State) {}
  virtual void DeleteRecord(bool &Retry, TUpdateStatus &State) {}
  virtual void ModifyRecord(bool &Retry, TUpdateStatus &State) {}
  virtual void UnmodifiedRecord(bool &Retry, TUpdateStatus &State) {}
  virtual void BeforeRecord(bool &Retry, TUpdateStatus &State) {}
  virtual void AfterRecord(bool &Retry, TUpdateStatus &State) {}
  void Notification(TComponent *component, TOperation operation) override;

private:
  TkbmMemTable *FDataSet = nullptr;
  const tl::DataRecord *FRecord = nullptr;
  int FRecNo = 0;
};

class TkbmMemTable : public TDataSet {
  TL_CLASS(TkbmMemTable, TDataSet)
public:
  explicit TkbmMemTable(TComponent *owner = nullptr);
  ~TkbmMemTable() override;

  // ---- structure
  // Opens the table empty with the structure of FieldDefs (or of the persistent fields).
  void CreateTable();
  // Takes the field structure of source (data fields; lookup and calculated ones with the
  // options) and opens empty.
  void CreateTableAs(TDataSet *source, TkbmMemTableCopyTableOptions options = 0);
  void EmptyTable();
  void DeleteTable() { Close(); }

  // ---- copying rows
  // Copies every visible row of source, matching fields by name (all rows replace the current
  // ones unless mtcpoAppend). With mtcpoStructure the structure is taken first. The source's
  // position is kept.
  void LoadFromDataSet(TDataSet *source, TkbmMemTableCopyTableOptions options = 0);
  // Appends every visible row of this table to dest (Append/Post per row), by field name.
  void SaveToDataSet(TDataSet *dest, TkbmMemTableCopyTableOptions options = 0);
  // Fired per copied field of LoadFromDataSet (the field of this table) and per row (Accept).
  std::function<void(TDataSet *DataSet, int FieldNo, TField *Field)> OnLoadField;
  std::function<void(TDataSet *DataSet, bool &Accept)> OnLoadRecord;

  // ---- files: our own binary format holding the data field definitions and the rows.
  // Saving writes the visible rows (with mtfSaveData) in the current order. Loading into a
  // table without structure takes the file's; otherwise the fields are matched by name. The
  // loaded rows replace the table's rows. A file of another kind raises EDatabaseError.
  void SaveToStream(TStream &stream, TkbmMemTableSaveFlags flags = mtfDefSaveFlags);
  void LoadFromStream(TStream &stream);
  void SaveToFile(const std::string &fileName, TkbmMemTableSaveFlags flags = mtfDefSaveFlags);
  void LoadFromFile(const std::string &fileName);
  // Rebuilds the order of the active index.
  void UpdateIndexes();

  // ---- versioning
  bool EnableVersioning() const { return FEnableVersioning; }
  void SetEnableVersioning(bool e) { FEnableVersioning = e; }
  TkbmVersioningMode VersioningMode() const { return FVersioningMode; }
  void SetVersioningMode(TkbmVersioningMode m) { FVersioningMode = m; }
  // Makes the current contents the base: drops deleted records, clears every change mark.
  void CheckPoint();
  // Number of records inserted, modified or deleted since the last checkpoint.
  int ChangedRecordCount() const;
  TkbmCustomDeltaHandler *DeltaHandler() const { return FDeltaHandler; }
  void SetDeltaHandler(TkbmCustomDeltaHandler *h);

  // ---- sorting and indexes
  // "a;b" with mtco options; a field may carry its own ":D" (descending), ":C" (case-insensitive)
  // or ":DC" suffix. The sort stays in effect for posted records until another one is chosen.
  void SortOn(const std::string &fieldNames, TkbmMemTableCompareOptions options = 0);
  void Sort(TkbmMemTableCompareOptions options = 0) { SortOn(FSortFields, options); }
  const std::string &SortFields() const { return FSortFields; }
  void SetSortFields(const std::string &f) { FSortFields = f; }
  TkbmMemTableCompareOptions SortOptions() const { return FSortOptions; }
  void SetSortOptions(TkbmMemTableCompareOptions o) { FSortOptions = o; }
  // The active order by field names ("" = store order); also the detail fields of a
  // master-detail link.
  const std::string &IndexFieldNames() const { return FIndexFieldNames; }
  void SetIndexFieldNames(const std::string &names);
  const std::string &IndexName() const { return FIndexName; }
  void SetIndexName(const std::string &name);
  void AddIndex(const std::string &name, const std::string &fields, TIndexOptions options = 0);
  void DeleteIndex(const std::string &name);
  TIndexDefs &IndexDefs() { return FIndexDefs; }
  // Moves to the record whose index fields equal the values (binary search on the active
  // order); false leaves the position.
  bool FindKey(const std::vector<Variant> &keyValues);
  // Moves to the first record at or after the values in the active order.
  void FindNearest(const std::vector<Variant> &keyValues);

  // ---- auto-increment: an ftAutoInc field gets the next number when an inserted record
  // without a value is posted.
  int64_t AutoIncMinValue() const { return FAutoIncMin; }
  void SetAutoIncMinValue(int64_t v) { FAutoIncMin = v; }

protected:
  void InternalOpen() override;
  void InternalClose() override;
  void InternalPost(bool, const std::vector<Variant> &, const std::vector<Variant> &) override {}
  void InternalDelete(const std::vector<Variant> &) override {}
  void InternalRefresh() override;
  void InternalAfterPost(std::vector<Variant> &newValues) override;
  void Notification(TComponent *component, TOperation operation) override;
  bool TracksChanges() const override { return FEnableVersioning || CachedUpdates(); }
  void InternalFieldsBound() override;
  std::string DetailFieldNames() const override;
  bool HasSortOrder() const override { return !FSortKeys.empty(); }
  int CompareRecords(const tl::DataRecord &a, const tl::DataRecord &b) const override;
  void SortRecords(std::vector<tl::DataRecord *> &records) override;

private:
  friend class TkbmCustomDeltaHandler;
  struct SortKey {
    int Slot = -1;
    bool Calc = false;
    bool Descending = false;
    bool CaseInsensitive = false;
  };
  std::vector<SortKey> ParseSortKeys(const std::string &names, TkbmMemTableCompareOptions options,
                                     const std::string &descFields = "", const std::string &caseInsFields = "");
  void ApplyOrder(std::vector<SortKey> keys);
  void CopyStructure(TDataSet *source, TkbmMemTableCopyTableOptions options);

  bool FEnableVersioning = false;
  TkbmVersioningMode FVersioningMode = mtvm1SinceCheckPoint;
  TkbmCustomDeltaHandler *FDeltaHandler = nullptr;
  std::string FSortFields;
  TkbmMemTableCompareOptions FSortOptions = 0;
  std::string FIndexFieldNames;
  std::string FIndexName;
  TIndexDefs FIndexDefs;
  std::vector<SortKey> FSortKeys;
  int64_t FAutoIncMin = 1;
  int64_t FAutoIncNext = 0;
};
