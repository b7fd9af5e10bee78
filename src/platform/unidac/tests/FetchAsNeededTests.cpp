// A query with FetchAll off reads its first rows at open and the rest as the data set moves to
// them, over a read transaction of its own.

#include <gtest/gtest.h>

#include <functional>

#include "UniTestSupport.h"

using tl::test::CountOf;
using tl::test::NewTestConnection;

namespace {

constexpr int kRows = 1000;

class FetchAsNeededTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    auto c = NewTestConnection();
    c->ExecSQL("create table FN_ROWS (ID integer not null primary key, NAME varchar(20))");
    c->StartTransaction();
    TUniQuery ins;
    ins.SetConnection(c.get());
    ins.SQL()->SetText("insert into FN_ROWS values (:ID, :NAME)");
    for (int i = 1; i <= kRows; ++i) {
      ins.ParamByName("ID")->SetAsInteger(i);
      ins.ParamByName("NAME")->SetAsString("row " + std::to_string(i));
      ins.ExecSQL();
    }
    c->Commit();
  }

  void SetUp() override {
    FConn = NewTestConnection();
    FConn->ExecSQL("update FN_ROWS set NAME = 'row ' || ID where NAME <> 'row ' || ID");
  }

  std::unique_ptr<TUniQuery> Lazy() {
    auto q = std::make_unique<TUniQuery>();
    q->SetConnection(FConn.get());
    q->SQL()->SetText("select ID, NAME from FN_ROWS order by ID");
    q->SetFetchAll(false);
    q->SetFetchRows(25);
    q->SetUpdatingTable("FN_ROWS");
    return q;
  }

  std::unique_ptr<TUniConnection> FConn;
};

} // namespace

TEST_F(FetchAsNeededTest, OpenReadsTheFirstRowsAndNextReadsTheRestInOrder) {
  auto q = Lazy();
  q->Open();
  EXPECT_EQ(q->RecordCount(), 25);
  EXPECT_TRUE(q->RowsPending());
  int seen = 0;
  int last = 0;
  bool ordered = true;
  for (; !q->Eof(); q->Next()) {
    ++seen;
    ordered = ordered && q->FieldByName("ID")->AsInteger() == last + 1;
    last = q->FieldByName("ID")->AsInteger();
  }
  EXPECT_EQ(seen, kRows);
  EXPECT_TRUE(ordered);
  EXPECT_FALSE(q->RowsPending());
  EXPECT_EQ(q->RecordCount(), kRows);
}

TEST_F(FetchAsNeededTest, WhatNeedsEveryRowReadsEveryRow) {
  struct Case {
    const char *what;
    std::function<void(TUniQuery &)> act;
    int count;
    int id; // current row afterwards
  };
  const Case cases[] = {
      {"Last", [](TUniQuery &q) { q.Last(); }, kRows, kRows},
      {"Locate", [](TUniQuery &q) { EXPECT_TRUE(q.Locate("ID", 900, 0)); }, kRows, 900},
      {"Lookup", [](TUniQuery &q) { EXPECT_EQ(q.Lookup("ID", 777, "NAME").AsString(), "row 777"); }, kRows, 1},
      {"Filter",
       [](TUniQuery &q) {
         q.SetFilter("ID > 990");
         q.SetFiltered(true);
       },
       10, 991},
      {"RecNo", [](TUniQuery &q) { q.SetRecNo(130); }, 130, 130},
      {"MoveBy", [](TUniQuery &q) { q.MoveBy(60); }, 61, 61},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    auto q = Lazy();
    q->Open();
    ASSERT_EQ(q->RecordCount(), 25);
    c.act(*q);
    EXPECT_GE(q->RecordCount(), c.count);
    if (c.count == kRows || c.count == 10) {
      EXPECT_EQ(q->RecordCount(), c.count);
    }
    EXPECT_EQ(q->FieldByName("ID")->AsInteger(), c.id);
  }
}

TEST_F(FetchAsNeededTest, EditsWhileRowsArePendingAreWrittenAndTheRestStillReads) {
  auto q = Lazy();
  q->Open();
  q->Edit();
  q->FieldByName("NAME")->SetAsString("changed");
  q->Post();
  q->Append();
  EXPECT_FALSE(q->RowsPending()); // a new row goes after every row of the source
  q->FieldByName("ID")->SetAsInteger(kRows + 1);
  q->FieldByName("NAME")->SetAsString("added");
  q->Post();
  EXPECT_EQ(q->RecordCount(), kRows + 1);
  auto other = NewTestConnection();
  EXPECT_EQ(CountOf(*other, "FN_ROWS", "ID = 1 and NAME = 'changed'"), 1);
  EXPECT_EQ(CountOf(*other, "FN_ROWS"), kRows + 1);
  other->ExecSQL("delete from FN_ROWS where ID > " + std::to_string(kRows));
}

TEST_F(FetchAsNeededTest, ClosingOrDisconnectingWithRowsPendingLetsTheCursorGo) {
  auto q = Lazy();
  q->Open();
  ASSERT_TRUE(q->RowsPending());
  q->Close();
  q->Open();
  EXPECT_EQ(q->RecordCount(), 25);
  // another statement of the same connection runs while the cursor waits
  EXPECT_EQ(CountOf(*FConn, "FN_ROWS"), kRows);
  FConn->Disconnect();
  EXPECT_FALSE(q->Active());
  FConn->Connect();
  q->Open();
  q->Last();
  EXPECT_EQ(q->RecordCount(), kRows);
}

TEST_F(FetchAsNeededTest, InsideAnExplicitTransactionEveryRowIsReadAtOpen) {
  FConn->StartTransaction();
  auto q = Lazy();
  q->Open();
  EXPECT_EQ(q->RecordCount(), kRows);
  EXPECT_FALSE(q->RowsPending());
  FConn->Commit();
  EXPECT_EQ(q->RecordCount(), kRows);
}

TEST_F(FetchAsNeededTest, FetchAllReadsEveryRowAtOpen) {
  auto q = Lazy();
  q->SetFetchAll(true);
  q->Open();
  EXPECT_EQ(q->RecordCount(), kRows);
  EXPECT_FALSE(q->RowsPending());
}
