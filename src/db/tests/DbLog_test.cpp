// Rows of the database log, written directly and by the log thread.

#include <gtest/gtest.h>

#include "db/DBHooks.h"
#include "db/DbLog.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/rtl/SysUtils.h"

class DatabaseLog : public tl::test::TAdministrationFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_LOG");
    tl::db::SetLogThreadInterval(20);
  }
  void TearDown() override {
    StopLogThread();
    tl::db::SetLogThreadInterval(1000);
  }
  static int Rows() { return Scalar("select count(*) from TBL_LOG").AsInteger(); }
  static bool WaitForRows(int n) {
    for (int i = 0; i < 300 && Rows() < n; ++i)
      Sleep(10);
    return Rows() >= n;
  }
};

TEST_F(DatabaseLog, DirectWritersCutTheTextAndFillTheColumns) {
  WriteDbLog(7, std::string(250, 'x'));
  WriteDbLogAction(3, 12, 34, "EXT-1", "action");
  EXPECT_EQ(Scalar("select char_length(LOG_TEXT) from TBL_LOG where LOG_MODULE = 7").AsInteger(), 200);
  EXPECT_EQ(Scalar("select LOG_USER from TBL_LOG where LOG_MODULE = 7").AsString(), "SYSDBA");
  EXPECT_EQ(Scalar("select LOG_VERSION from TBL_LOG where LOG_MODULE = 7").AsString(), tl::db::ProgramVersion());
  EXPECT_EQ(Scalar("select LOG_ACTION || '/' || LOG_INTERNAL_ID || '/' || LOG_EXTERNAL_ID from TBL_LOG where "
                   "LOG_MODULE = 3")
                .AsString(),
            "12/34/EXT-1");
}

TEST_F(DatabaseLog, ImmediateModeWritesWithinARound) {
  StartLogThread(&Connection(), true);
  StartLogThread(&Connection(), false); // a second start changes nothing
  ASSERT_NE(tl::db::LogThread(), nullptr);
  EXPECT_TRUE(tl::db::LogThread()->Immediate());
  QueueLogLine("first line");
  QueueLogLine("second line");
  ASSERT_TRUE(WaitForRows(2));
  std::string text = Scalar("select LOG_TEXT from TBL_LOG where LOG_TEXT containing 'first'").AsString();
  EXPECT_EQ(text.substr(text.size() - 13), " | first line");
  EXPECT_EQ(text[4], '-'); // "YYYY-MM-DD hh:nn:ss.zzz | "
  EXPECT_EQ(Scalar("select max(LOG_MODULE) from TBL_LOG").AsInteger(), 0);
}

TEST_F(DatabaseLog, BatchModeWaitsForMoreThanAThousandLines) {
  StartLogThread(&Connection(), false);
  for (int i = 0; i < 1000; ++i)
    QueueLogLine("line " + std::to_string(i));
  // two whole rounds of the thread with the thousand lines queued: none of them is written
  const int from = tl::db::LogThread()->Rounds();
  for (int i = 0; i < 1000 && tl::db::LogThread()->Rounds() < from + 2; ++i)
    Sleep(10);
  ASSERT_GE(tl::db::LogThread()->Rounds(), from + 2);
  EXPECT_EQ(Rows(), 0);
  QueueLogLine("line 1000");
  ASSERT_TRUE(WaitForRows(1001));
  EXPECT_EQ(tl::db::LogThread()->QueuedCount(), 0);
}

TEST_F(DatabaseLog, StopWritesWhatIsLeft) {
  StartLogThread(&Connection(), false);
  QueueLogLine("left over");
  StopLogThread();
  EXPECT_EQ(tl::db::LogThread(), nullptr);
  EXPECT_EQ(Rows(), 1);
  QueueLogLine("dropped without thread");
  EXPECT_EQ(Rows(), 1);
}

TEST_F(DatabaseLog, FailingRoundKeepsEveryLineQueued) {
  StartLogThread(&Connection(), false);
  Exec("alter table TBL_LOG add LOG_CHECK integer");
  Exec("alter table TBL_LOG add constraint CHK_LOG_TEXT check (LOG_TEXT not containing 'poison')");
  QueueLogLine("good one");
  QueueLogLine("poison");
  QueueLogLine("good two");
  EXPECT_THROW(tl::db::LogThread()->WriteRemaining(), Exception);
  EXPECT_EQ(tl::db::LogThread()->QueuedCount(), 3);
  EXPECT_EQ(Rows(), 0);
  Exec("alter table TBL_LOG drop constraint CHK_LOG_TEXT");
  Exec("alter table TBL_LOG drop LOG_CHECK");
  StopLogThread();
  EXPECT_EQ(Rows(), 3);
}
