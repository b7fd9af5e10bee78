// The configuration start ("/cfg"): a session of its own connected through the version manager.

#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "dbupdate/DM_VersionManagement.h"

using namespace tl::test;

namespace {

class ConfigurationStart : public TProgramFixture {
protected:
  void TearDown() override {
    delete DM_VersionManagement;
    TProgramFixture::TearDown();
  }

  TFrm_MainTamberlode *StartWith(const std::string &reference) {
    TFrm_MainTamberlode *main = Start({"/cfg", reference});
    EXPECT_NE(main, nullptr);
    if (!main)
      return nullptr;
    main->Show();
    ProcessEvents();
    Application->Idle();
    ProcessEvents();
    return main;
  }
};

TEST_F(ConfigurationStart, AGoodReferenceLogsOnThroughTheVersionManager) {
  ASSERT_NE(StartWith(FDatabaseFile), nullptr);
  EXPECT_FALSE(tl::session::HaltRequested());
  ASSERT_NE(DM_VersionManagement, nullptr);
  TUniQvConnection *conn = DM_VersionManagement->UniQuorvanel;
  EXPECT_TRUE(conn->Connected());
  EXPECT_EQ(FindConnection(DefaultDatabaseName), conn) << "the current connection is the version manager's";
  EXPECT_FALSE(DM_VersionManagement->WindowMode);
  ASSERT_NE(GetSessionList(), nullptr);
  TQVSession *session = GetSessionList()->CurrentSession();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->DbmsConnection(), DM_VersionManagement);
  EXPECT_EQ(session->Database(), conn);
  EXPECT_EQ(session->AppDbName(), DefaultDatabaseName);
  EXPECT_EQ(DM_VersionManagement->Session, session);
  // The administration answers on the program's connection.
  EXPECT_GE(SelectSingleValue("select count(*) from TBL_VERSION").AsInteger(), 1);
  EXPECT_EQ(FDialogs.Count(tl::DialogRequest::Message), 0);
}

TEST_F(ConfigurationStart, ABadReferenceIsToldAndEndsWithExitCodeOne) {
  FDialogs.AnswerMessage(mrOk);
  ASSERT_NE(StartWith(FData + "/Ontbreekt.fdb"), nullptr);
  EXPECT_TRUE(tl::session::HaltRequested());
  EXPECT_EQ(tl::session::HaltExitCode(), 1);
  EXPECT_EQ(FDialogs.Count(tl::DialogRequest::Message), 1);
  EXPECT_EQ(FDialogs.Last().Type, mtInformation);
  EXPECT_FALSE(FDialogs.Last().Text.empty());
  ASSERT_NE(DM_VersionManagement, nullptr);
  EXPECT_FALSE(DM_VersionManagement->UniQuorvanel->Connected());
  EXPECT_EQ(FindConnection(DefaultDatabaseName), nullptr);
  EXPECT_EQ(FDialogs.Pending(), 0);
}

} // namespace
