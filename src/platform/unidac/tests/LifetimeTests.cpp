// A query, table or metadata reader that is freed while open tells no handlers, and a data source
// whose owner is being freed calls none of the owner's handlers.

#include <gtest/gtest.h>

#include <functional>

#include "UniTestSupport.h"

using tl::test::NewTestConnection;

namespace {

struct Calls {
  int Count = 0;
  TDataSetNotifyEvent Note() {
    return [this](TDataSet *) { ++Count; };
  }
};

} // namespace

TEST(UniLifetime, DataSetsFreedWhileOpenTellNoHandlers) {
  auto c = NewTestConnection();
  const std::vector<std::pair<const char *, std::function<TDataSet *(TComponent *)>>> kinds = {
      {"query",
       [&](TComponent *owner) {
         auto *q = new TUniQuery(owner);
         q->SetConnection(c.get());
         q->SQL()->SetText("select 1 as X from RDB$DATABASE");
         return q;
       }},
      {"table",
       [&](TComponent *owner) {
         auto *t = new TUniTable(owner);
         t->SetConnection(c.get());
         t->SetTableName("RDB$DATABASE");
         return t;
       }},
      {"metadata",
       [&](TComponent *owner) {
         auto *m = new TUniMetaData(owner);
         m->SetConnection(c.get());
         m->SetMetaDataKind("Tables");
         return m;
       }},
  };
  for (const auto &[kind, make] : kinds) {
    Calls calls;
    auto owner = std::make_unique<TComponent>();
    // The source goes after the data set, and one with handlers of the owner as well.
    auto *source = new TDataSource(owner.get());
    source->OnStateChange = [&](TObject *) { ++calls.Count; };
    source->OnDataChange = [&](TObject *, TField *) { ++calls.Count; };
    TDataSet *ds = make(owner.get());
    source->SetDataSet(ds);
    ds->Open();
    ds->BeforeClose = calls.Note();
    ds->AfterClose = calls.Note();
    ds->AfterScroll = calls.Note();
    calls.Count = 0;
    owner.reset();
    EXPECT_EQ(calls.Count, 0) << kind;
  }
}

TEST(UniLifetime, ClosingStillTellsTheHandlers) {
  auto c = NewTestConnection();
  Calls calls;
  TUniQuery q;
  q.SetConnection(c.get());
  q.SQL()->SetText("select 1 as X from RDB$DATABASE");
  q.Open();
  q.BeforeClose = calls.Note();
  q.AfterClose = calls.Note();
  q.Close();
  EXPECT_EQ(calls.Count, 2);
}
