#pragma once
// Connections to this run's test database and small read helpers.

#include <memory>
#include <string>

#include "TestDatabase.h"
#include "platform/unidac/Uni.h"

namespace tl::test {

inline std::unique_ptr<TUniConnection> NewTestConnection(bool connect = true) {
  auto c = std::make_unique<TUniConnection>();
  c->SetProviderName("InterBase");
  c->SetDatabase(UnidacTestDatabase());
  c->SetUsername("SYSDBA");
  c->SetLoginPrompt(false);
  if (connect)
    c->Connect();
  return c;
}

// The first column of the first row of a select, read through its own query.
inline Variant ScalarOf(TUniConnection &c, const std::string &sql) {
  TUniQuery q;
  q.SetConnection(&c);
  q.SQL()->SetText(sql);
  q.Open();
  return q.IsEmpty() ? Variant::Null() : q.Fields()[0]->Value();
}

inline int CountOf(TUniConnection &c, const std::string &table, const std::string &where = "") {
  return ScalarOf(c, "select count(*) from " + table + (where.empty() ? "" : " where " + where)).AsInteger();
}

} // namespace tl::test
