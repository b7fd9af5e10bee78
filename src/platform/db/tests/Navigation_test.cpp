#include <gtest/gtest.h>

#include "DbTestUtil.h"

using namespace tl::test;

TEST(DataSetNavigation, WalksForwardAndBackWithEofBof) {
  TkbmMemTable t;
  FillPeople(t);
  EXPECT_TRUE(t.Bof());
  EXPECT_FALSE(t.Eof());
  EXPECT_EQ(t.RecordCount(), 5);
  EXPECT_EQ(Ids(t), (std::vector<int>{1, 2, 3, 4, 5}));

  t.Last();
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.RecNo(), 5);
  std::vector<int> back;
  while (!t.Bof()) {
    back.push_back(t.FieldByName("ID")->AsInteger());
    t.Prior();
  }
  EXPECT_EQ(back, (std::vector<int>{5, 4, 3, 2, 1}));
  EXPECT_EQ(t.RecNo(), 1);
}

TEST(DataSetNavigation, MoveByAndRecNoClampAtTheEnds) {
  TkbmMemTable t;
  FillPeople(t);
  EXPECT_EQ(t.MoveBy(2), 2);
  EXPECT_EQ(t.RecNo(), 3);
  EXPECT_EQ(t.MoveBy(10), 2);
  EXPECT_EQ(t.RecNo(), 5);
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.MoveBy(-10), -4);
  EXPECT_TRUE(t.Bof());
  t.SetRecNo(4);
  EXPECT_EQ(t.FieldByName("ID")->AsInteger(), 4);
  t.SetRecNo(99); // out of range: stays
  EXPECT_EQ(t.RecNo(), 4);
}

TEST(DataSetNavigation, EmptyDataSetIsAtBothEnds) {
  TkbmMemTable t;
  DefinePeople(t);
  t.Open();
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_TRUE(t.Eof());
  EXPECT_TRUE(t.Bof());
  EXPECT_EQ(t.RecNo(), -1);
  EXPECT_TRUE(t.FieldByName("NAME")->IsNull());
  EXPECT_EQ(t.FieldByName("NAME")->AsString(), "");
  EXPECT_EQ(t.FieldByName("ID")->AsInteger(), 0);
  t.Next();
  EXPECT_TRUE(t.Eof());
}

TEST(DataSetEvents, OpenScrollAndCloseFireInOrder) {
  TkbmMemTable t;
  FillPeople(t);
  t.Close();
  std::vector<std::string> log;
  t.BeforeOpen = [&](TDataSet *) { log.push_back("BeforeOpen"); };
  t.AfterOpen = [&](TDataSet *ds) { log.push_back("AfterOpen:" + std::to_string(ds->Active())); };
  t.BeforeScroll = [&](TDataSet *) { log.push_back("BeforeScroll"); };
  t.AfterScroll = [&](TDataSet *) { log.push_back("AfterScroll"); };
  t.BeforeClose = [&](TDataSet *ds) { log.push_back("BeforeClose:" + std::to_string(ds->Active())); };
  t.AfterClose = [&](TDataSet *ds) { log.push_back("AfterClose:" + std::to_string(ds->Active())); };
  t.Open(); // a memory table opens empty: no AfterScroll
  t.Close();
  EXPECT_EQ(log, (std::vector<std::string>{"BeforeOpen", "AfterOpen:1", "BeforeClose:1", "AfterClose:0"}));

  TkbmMemTable src;
  FillPeople(src);
  log.clear();
  t.LoadFromDataSet(&src, mtcpoStructure);
  log.clear();
  t.Next();
  t.Last();
  t.Next(); // at Eof: BeforeScroll only
  EXPECT_EQ(log, (std::vector<std::string>{"BeforeScroll", "AfterScroll", "BeforeScroll", "AfterScroll",
                                           "BeforeScroll"}));
}

TEST(DataSetEvents, HandlersCanBeReadReplacedAndSwappedBack) {
  TkbmMemTable t;
  FillPeople(t);
  int a = 0, b = 0;
  t.AfterScroll = [&](TDataSet *) { ++a; };
  TDataSetNotifyEvent saved = t.AfterScroll;
  t.AfterScroll = [&, saved](TDataSet *ds) {
    ++b;
    saved(ds); // chained, as the live detail tables do
  };
  t.Next();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  t.AfterScroll = saved;
  t.Next();
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
}

TEST(DataSetState, ClosedDataSetRefusesWork) {
  TkbmMemTable t;
  DefinePeople(t);
  EXPECT_THROW(t.First(), EDatabaseError);
  try {
    t.Edit();
    FAIL();
  } catch (EDatabaseError &e) {
    EXPECT_EQ(e.Message(), "Cannot perform this operation on a closed dataset");
  }
}

TEST(DataSetBookmarks, GotoBookmarkReturnsToTheRecordAfterOrderChanges) {
  TkbmMemTable t;
  FillPeople(t);
  t.SetRecNo(3);
  TBookmark bm = t.GetBookmark();
  ASSERT_TRUE(bm);
  t.SortOn("NAME", mtcoDescending);
  t.First();
  t.GotoBookmark(bm);
  EXPECT_EQ(t.FieldByName("ID")->AsInteger(), 3);
  TBookmark first = t.BookmarkAt(0);
  EXPECT_EQ(t.CompareBookmarks(first, bm), -1);
  t.Delete();
  EXPECT_FALSE(t.BookmarkValid(bm));
  EXPECT_THROW(t.GotoBookmark(bm), EDatabaseError);
  t.FreeBookmark(bm);
  EXPECT_FALSE(bm);
}
