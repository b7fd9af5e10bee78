#pragma once
// The structure of an administration database in memory: its tables, views, columns, generators
// and indices read from the Firebird system tables into memory tables, and, on demand, a memory
// image of any user table with typed fields made from its column descriptions. The year
// transition copies and converts an old year's data through these images.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/QvkbmMemTable.h"
#include "db/UniQv.h"
#include "platform/rtl/Classes.h"

class TDBMemoryDB : public TComponent {
  TL_CLASS(TDBMemoryDB, TComponent)
public:
  explicit TDBMemoryDB(TComponent *owner = nullptr);
  ~TDBMemoryDB() override;

  TQvkbmMemTable *FTables = nullptr, *FViews = nullptr, *FColumns = nullptr, *FGenerators = nullptr,
                 *FIndices = nullptr, *FRelationDiagram = nullptr, *FModuleColumns = nullptr;
  TUniQvQuery *qry = nullptr;

  void SetActive(bool active);
  bool Active() const { return FActive; }
  void SetDatabaseName(const std::string &name);
  const std::string &DatabaseName() const { return FDatabaseName; }
  // Keeps change tracking on while an image reloads.
  bool TrackChangesOnReload = false;

  // The memory image of a user table (cached unless reload), opened; nullptr for a name that is
  // no user table. where, when given, restricts the rows.
  TDataSet *GetTableImage(const std::string &tableName, bool reload = false, const std::string &where = "");
  void CloseTableImage(TDataSet *dataSet);
  void FreeTableImages();
  TQvkbmMemTable *AddViewImage(const std::string &name, const std::string &sql);
  void RemoveViewImage(const std::string &name);

  // The field type for a column (ftUnknown when it has none), with its display format and size.
  TFieldType FieldClassForColumn(const std::string &table, const std::string &column, std::string &displayFormat,
                                 int &size);
  void CreateFieldsForTable(const std::string &tableName, TQvkbmMemTable *memoryTable);

  static std::string DecodeBase64(const std::string &text);
  static std::string DecodeWithAlphabet(const std::string &text, const std::string &alphabet, int bitsPerCharacter);

private:
  static TFieldType TypeOf(int code, int subType, int length, std::string &displayFormat, int &size, int &memoKind);
  void Load(TQvkbmMemTable *table, const std::string &sql);
  std::map<std::string, std::unique_ptr<TQvkbmMemTable>> FImages; // by upper-cased table or view name
  std::string FDatabaseName;
  bool FActive = false;
};
