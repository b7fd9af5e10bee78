#pragma once
// Change histories: a shadow table "HIS_" + base name that three triggers fill with every
// insert, update and delete of a watched table. TDMTest creates the history table from the
// watched table's columns, keeps the columns in step, (re)creates the triggers active or
// inactive, and removes a history again. The names are a database format other code relies on.

#include <string>
#include <vector>

#include "db/DM_Quorvanel.h"
#include "platform/unidac/Uni.h"

class TDMTest : public TDMQuorvanel {
  TL_CLASS(TDMTest, TDMQuorvanel)
public:
  explicit TDMTest(TComponent *owner = nullptr);

  // Brings the history of one table into the state the flags ask for (see the callers' table in
  // the table viewer): create when absent, align columns, triggers active or inactive, remove.
  void CreateHistoryTable(const std::string &tableName, bool active, bool remove, bool noCreate, bool syncColumns);
  // Every history whose watched table still exists: columns aligned, triggers active.
  void UpdateAllHistoryTables();

  // "TBL_UREN" -> "UREN"; a name without "TBL_" is kept whole (upper-cased).
  static std::string HistoryBaseName(const std::string &tableName);
  static std::string HistoryTableName(const std::string &tableName);
  // The base name cut to 27 characters, so that "_H_I" keeps the trigger within 31.
  static std::string TriggerBaseName(const std::string &tableName);
  // The history column type for a metadata DATA_TYPE, empty when the type is not copied.
  static std::string HistoryColumnType(int dataType, int length, int subType);

  TUniMetaData *UniTables = nullptr;
  TUniMetaData *HisUniTables = nullptr;
  TUniMetaData *UniFields = nullptr;
  TUniMetaData *HisUniFields = nullptr;
  TUniQvScript *UniScript = nullptr;

private:
  struct Column {
    std::string Name;
    std::string Type;
  };
  std::vector<Column> ColumnsOf(TUniMetaData *meta, const std::string &table);
  void Run(const std::vector<std::string> &lines);
  void Bind();
};
