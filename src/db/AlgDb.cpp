#include "db/AlgDb.h"

#include <atomic>

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"

namespace {

std::atomic<bool> InTransaction{false};

bool IsIdentifier(const std::string &name) {
  if (name.empty() || name.size() > 63)
    return false;
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (!letter(name[0]))
    return false;
  for (char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '_' && c != '$')
      return false;
  return true;
}

// The first column of a one-row select; its name differs between the database kinds, its place
// does not.
Variant FirstValue(TDataSet &q) {
  if (q.IsEmpty() || q.Fields().Count() == 0)
    return Null;
  return q.Fields()[0]->Value();
}

} // namespace

bool tl::db::InTransactionFlag() { return InTransaction.load(); }

const std::string &tl::db::CheckIdentifier(const std::string &name) {
  if (!IsIdentifier(name))
    DatabaseError("Invalid table or field name \"" + name + "\"");
  return name;
}

int NextMaxId(const std::string &databaseName, const std::string &table, const std::string &field) {
  using tl::db::CheckIdentifier;
  auto q = NewQuery(databaseName);
  tl::db::OpenWith(*q, "SELECT MAX(" + CheckIdentifier(field) + ") AS NEW_ID FROM " + CheckIdentifier(table));
  const Variant v = FirstValue(*q);
  return v.IsNullOrEmpty() ? 1 : v.AsInteger() + 1;
}

bool KeyValueUnused(const std::string &databaseName, const std::string &table, const std::string &field,
                    const Variant &value) {
  using tl::db::CheckIdentifier;
  auto q = NewQuery(databaseName);
  tl::db::OpenWith(*q,
                   "SELECT MAX(" + CheckIdentifier(field) + ") AS DEL_ID FROM " + CheckIdentifier(table) +
                       "\nWHERE " + field + "=:KeyValue",
                   {{"KeyValue", value}});
  return FirstValue(*q).IsNullOrEmpty();
}

int AssignNextMaxId(TUniQvQuery *query, TUniQvTable *table, const std::string &field, const TStrings *values,
                    bool insert) {
  using tl::db::CheckIdentifier;
  const std::string sql = "SELECT MAX(" + CheckIdentifier(field) + ") FROM " + CheckIdentifier(table->TableName());
  query->Close();
  query->SQL()->SetText(sql);
  query->Open();
  int id = 1;
  if (!query->IsEmpty()) {
    const Variant v = FirstValue(*query);
    id = v.IsNullOrEmpty() ? 1 : v.AsInteger() + 1;
    if (insert) {
      if (!table->Active())
        table->Open();
      table->Insert();
    }
    if (table->State() == dsInsert || table->State() == dsEdit) {
      table->FieldByName(field)->SetAsInteger(id);
      if (values)
        for (int i = 0; i < values->Count(); ++i)
          table->FieldByName(values->Names(i))->SetAsString(values->ValueFromIndex(i));
    }
  }
  query->Close();
  return id;
}

bool PostInTransaction(const std::string &connectionName, TDataSet *dataSet) {
  if (!dataSet || !(dataSet->UpdatesPending() || dataSet->State() == dsEdit))
    return false;
  TUniQvConnection *connection = FindConnection(connectionName);
  if (!connection)
    return false;
  if (connection->InTransaction()) {
    // Another piece of work holds the connection's transaction; ours is not mixed into it. What
    // the user typed stays pending, so a later save still has it.
    tl::db::Tell(tl::db::ApplicationTitle(), tl::db::TranslateUserMessageVia("Start transaction failed"), 0);
    return false;
  }
  InTransaction = true;
  tl::ScopeExit clear([] { InTransaction = false; });
  return tl::db::PostAndApplyUpdates(*connection, dataSet, tl::db::TSaveFailure::Raise);
}
