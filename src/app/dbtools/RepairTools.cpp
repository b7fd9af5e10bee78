#include "app/dbtools/RepairTools.h"

#include <map>

#include "app/dbtools/SqlTool.h"
#include "db/DBUtils.h"
#include "db/UniQv.h"
#include "platform/rtl/SysUtils.h"

namespace tl::dbtools {

namespace {

// Generators whose name does not follow their table.
const std::map<std::string, std::string> &KnownTables() {
  static const std::map<std::string, std::string> m = {{"GN_DESCRIPTOINS", "TBL_DESCRIPTIONS"}};
  return m;
}

// The single whole-number key column of the table; empty when it has none or several.
std::string KeyColumnOf(const std::string &database, const std::string &table) {
  auto q = NewQuery(database);
  tl::db::OpenWith(*q,
                   "select s.RDB$FIELD_NAME, f.RDB$FIELD_TYPE, f.RDB$FIELD_SCALE from RDB$RELATION_CONSTRAINTS c "
                   "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                   "join RDB$RELATION_FIELDS r on r.RDB$RELATION_NAME = c.RDB$RELATION_NAME and "
                   "r.RDB$FIELD_NAME = s.RDB$FIELD_NAME "
                   "join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
                   "where c.RDB$RELATION_NAME = :T and c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'",
                   {{"T", Variant(table)}});
  if (q->Eof())
    return {};
  const std::string column = Trim(q->Fields()[0]->AsString());
  const int type = q->Fields()[1]->AsInteger();
  const int scale = q->Fields()[2]->IsNull() ? 0 : q->Fields()[2]->AsInteger();
  q->Next();
  if (!q->Eof())
    return {};
  const bool whole = (type == 7 || type == 8 || type == 16) && scale == 0;
  return whole && IsPlainIdentifier(column) ? column : std::string();
}

std::vector<std::string> UserGenerators(const std::string &database) {
  auto q = NewQuery(database);
  tl::db::OpenWith(*q, "select RDB$GENERATOR_NAME from RDB$GENERATORS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                       "order by RDB$GENERATOR_NAME");
  std::vector<std::string> names;
  for (; !q->Eof(); q->Next())
    names.push_back(Trim(q->Fields()[0]->AsString()));
  return names;
}

bool TableExists(const std::string &database, const std::string &table) {
  auto q = NewQuery(database);
  tl::db::OpenWith(*q, "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :T and RDB$VIEW_BLR is null",
                   {{"T", Variant(table)}});
  return q->Fields()[0]->AsInteger() > 0;
}

} // namespace

std::vector<TGeneratorSync> SyncAllGenerators(const std::string &database) {
  std::vector<TGeneratorSync> raised;
  for (const std::string &generator : UserGenerators(database)) {
    if (!IsPlainIdentifier(generator) || UpperCase(generator).rfind("GN_", 0) != 0)
      continue;
    auto known = KnownTables().find(UpperCase(generator));
    const std::string table = known != KnownTables().end() ? known->second : "TBL_" + UpperCase(generator).substr(3);
    if (!TableExists(database, table))
      continue;
    const std::string column = KeyColumnOf(database, table);
    if (column.empty())
      continue;
    auto q = NewQuery(database);
    tl::db::OpenWith(*q, "select max(" + column + ") from " + table);
    const int64_t highest = q->Fields()[0]->IsNull() ? 0 : q->Fields()[0]->AsLargeInt();
    q->Close();
    const int64_t current = CurrentGeneratorValue(dbkFirebird, database, generator);
    if (highest <= current)
      continue;
    SetGeneratorValue(dbkFirebird, database, generator, highest);
    raised.push_back({generator, table, column, current, highest});
  }
  return raised;
}

std::vector<std::string> DefinitionStatements(const std::string &database) {
  struct TSource {
    const char *Table, *Order;
  };
  const TSource sources[] = {{"TBL_DESCRIPTIONS", "DS_ID"},
                             {"TBL_DESC_GROUP", "1"},
                             {"TBL_SELECTIONS", "1"},
                             {"TBL_ACTIVITIES", "ACT_ID"}};
  std::vector<std::string> statements;
  for (const TSource &s : sources) {
    auto q = NewQuery(database);
    tl::db::OpenWith(*q, std::string("select * from ") + s.Table + " order by " + s.Order);
    for (std::string &line : InsertStatements(q.get(), s.Table, 2))
      statements.push_back(std::move(line));
  }
  return statements;
}

int ClearImpossibleTimestamps(const std::string &database, const std::function<void(const std::string &)> &onError) {
  std::vector<std::pair<std::string, std::string>> columns;
  {
    auto q = NewQuery(database);
    tl::db::OpenWith(*q, "SELECT \n"
                         "  r.RDB$FIELD_NAME AS field_name, \n"
                         "  r.rdb$relation_name as table_name \n"
                         "FROM RDB$RELATION_FIELDS r \n"
                         "  LEFT JOIN RDB$FIELDS f ON r.RDB$FIELD_SOURCE = f.RDB$FIELD_NAME \n"
                         "  LEFT JOIN RDB$COLLATIONS coll ON f.RDB$COLLATION_ID = coll.RDB$COLLATION_ID \n"
                         "  LEFT JOIN RDB$CHARACTER_SETS cset ON f.RDB$CHARACTER_SET_ID = cset.RDB$CHARACTER_SET_ID \n"
                         "  where f.RDB$FIELD_TYPE = 35 ");
    for (; !q->Eof(); q->Next())
      columns.emplace_back(Trim(q->FieldByName("table_name")->AsString()), Trim(q->FieldByName("field_name")->AsString()));
  }
  int updated = 0;
  for (const auto &[table, column] : columns) {
    const std::string upper = UpperCase(table);
    if (upper.rfind("VW_", 0) == 0 || upper.rfind("RDB$", 0) == 0 || upper.rfind("MON$", 0) == 0 ||
        upper.rfind("SEC$", 0) == 0)
      continue;
    // Names come from the catalogue; one that could not stand in a statement as it is, is told.
    if (!IsPlainIdentifier(table) || !IsPlainIdentifier(column)) {
      onError(table + "." + column);
      continue;
    }
    try {
      tl::db::ExecWith(database, "update " + table + " set " + column + " = null " + " where " + column +
                                     " < cast(\"0001-01-01\" as date)");
      ++updated;
    } catch (const std::exception &e) {
      onError(e.what());
    }
  }
  return updated;
}

} // namespace tl::dbtools
