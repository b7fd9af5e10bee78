#pragma once
// The table viewer's exports that write scripts: the DDL of a table as it stands in the
// database, insert scripts of master rows with their detail rows whose keys are drawn from
// generators, and the registration calls of remote data sets. Values are written as dialect-1
// literals; names come from the database's own metadata or from fixed tables below.

#include <string>
#include <vector>

#include "platform/db/DB.h"


namespace tl::dbtools {

// The script that creates the table again: its columns with their types, defaults and not-null
// marks, its primary key and unique constraints, its other indexes and its triggers (between
// "set term" lines). Foreign keys follow as "alter table" statements, so that a dump of several
// tables runs once all of them exist. Raises EDatabaseError for a table that does not exist.
std::vector<std::string> TableDDL(const std::string &databaseName, const std::string &table);

// "active before insert or update position 0": the header words of a trigger from its type code,
// inactive flag and position.
std::string TriggerHeaderText(int type, bool inactive, int position);

// One level of a master-detail export: the table, how its key and number columns are drawn and
// how its rows hang under the level above.
struct TMasterDetailLevel {
  std::string Table;
  std::string KeyColumn;          // gets gen_id(KeyGenerator,1)
  std::string KeyGenerator;
  std::string NumberColumn;       // gets gen_id(NumberGenerator + value of NumberSuffixColumn,1)
  std::string NumberGenerator;
  std::string NumberSuffixColumn;
  std::string LinkColumn;         // the column that points at the master row
  std::string LinkExpression;     // what the link column gets; empty: gen_id(master's KeyGenerator,0)
  std::string MasterKeyColumn;    // the master's column the link column holds; empty: the master's KeyColumn
  std::string DescriptionGroup;   // rows of TBL_DESCRIPTIONS of this group: DS_ID and DS_VALUE are drawn
  bool Descriptions = false;
  std::vector<TMasterDetailLevel> Details;
};

// The exports of the viewer by their action names ("Actexportboekstuk", "actExportFactuur",
// "actExportDAZProfiel", "actExportDAZ", "actExportStandaardSchema").
const TMasterDetailLevel &MasterDetailExport(const std::string &action);

// The insert statements of every row of the data set (from the first) as the master level,
// each followed by its detail rows read from the database, level by level.
std::vector<std::string> MasterDetailScript(TDataSet *masters, const TMasterDetailLevel &level,
                                            const std::string &databaseName);

// "InsertRemoteDataset('app','ds','query',role,crud,kind,'tree','parent','child');" for every
// row; a text of several lines is written as a concatenation of its lines.
std::vector<std::string> RemoteDatasetCalls(TDataSet *dataSet);

} // namespace tl::dbtools
