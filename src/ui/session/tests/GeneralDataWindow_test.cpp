#include <gtest/gtest.h>

#include "core/session/Dm_Instellingen.h"
#include "core/session/Dm_Opties.h"
#include "core/session/tests/SessionFixture.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/U_MdAlgemeen.h"
#include "ui/session/frm_LogSettings.h"

// The general data window: the settings it writes, the log settings it holds and the local
// database numbers it checks before it closes.
namespace {

class GeneralDataWindow : public tl::test::TSessionFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_INSTELLINGEN");
    session = LogOnSession(1);
  }
  void TearDown() override {
    ReleaseGlobalDBSettings();
    TSessionFixture::TearDown();
  }
  static std::string Setting(const std::string &key, int user) {
    return GetSetting(key, "?", 0, user);
  }
  TMardeluneAlgemeen *Open() {
    auto *w = dynamic_cast<TMardeluneAlgemeen *>(CreateFormByClassName("TMardeluneAlgemeen", Application));
    EXPECT_NE(w, nullptr);
    w->Show();
    return w;
  }
  TQVSession *session = nullptr;
  tl::test::ScriptedDialogs dialogs;
};

TEST_F(GeneralDataWindow, TheBoxesShowAndWriteTheSettingsOfTheAdministrationAndTheUser) {
  SetSetting(SettingKeys::ShowInformationScreen, "F", 0, 1);
  TMardeluneAlgemeen *w = Open();
  EXPECT_EQ(TMardeluneAlgemeen::Instance(), w);
  EXPECT_FALSE(w->chkNieuwsberichten->Checked());
  EXPECT_FALSE(w->chkModuleIndicatie->Checked()) << "Module indicatie is off by default";
  EXPECT_NE(w->lblNieuws->Caption().find("(De nieuwsberichten ontvangst is verplicht van "), std::string::npos);
  tl::test::Click(w->chkModuleIndicatie);
  tl::test::Click(w->chkNieuwsberichten);
  EXPECT_EQ(Setting("Module indicatie", 0), "T");
  EXPECT_EQ(Setting(SettingKeys::ShowInformationScreen, 1), "T");
  EXPECT_EQ(Setting("Module indicatie", 1), "?") << "the administration's setting belongs to no user";
  EXPECT_FALSE(w->gbLocalDb->Visible()) << "no consolidation, no local database settings";
  w->Free();
  EXPECT_EQ(TMardeluneAlgemeen::Instance(), nullptr);
}

TEST_F(GeneralDataWindow, TheLoggingTabHoldsTheLogSettings) {
  TMardeluneAlgemeen *w = Open();
  auto *log = dynamic_cast<TFrmLogSettings *>(w->LogSettings);
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->Parent(), w->tsLogging);
  EXPECT_EQ(log->BorderStyle(), bsNone);
  EXPECT_TRUE(log->Visible());
  w->Free();
}

TEST_F(GeneralDataWindow, LocalDatabaseNumbersAreCheckedBeforeTheWindowCloses) {
  SetSetting(SettingKeys::UseConsolidation, "T", 0, 0);
  ReleaseGlobalDBSettings();
  struct Case {
    const char *Number, *Digits;
    bool Closes;
    const char *Message;
  } cases[] = {
      {"7", "", false, "Invalid local database number"},
      {"12", "9", false, "Invalid max relation digit number"},
      {"abc", "", false, "Invalid local database number"},
      {"", "", true, nullptr},
      {"12", "3", true, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.Number) + "/" + c.Digits);
    Exec("delete from TBL_INSTELLINGEN where INS_DESCRIPTION in ('local_db_number', 'max_relation_digits')");
    TMardeluneAlgemeen *w = Open();
    ASSERT_TRUE(w->gbLocalDb->Visible());
    w->edtLocalDbNumber->SetText(c.Number);
    w->edtMaxRelationDigits->SetText(c.Digits);
    if (c.Message) dialogs.AnswerMessage(mrOk);
    const int before = dialogs.Count(tl::DialogRequest::Message);
    EXPECT_EQ(w->CloseQuery(), c.Closes);
    if (c.Message) {
      ASSERT_EQ(dialogs.Count(tl::DialogRequest::Message), before + 1);
      EXPECT_NE(dialogs.Last().Text.find(c.Message), std::string::npos);
      EXPECT_EQ(Setting(SettingKeys::LocalDbNumber, 0), "?") << "nothing saved";
    }
    w->Free();
  }
  EXPECT_EQ(Setting(SettingKeys::LocalDbNumber, 0), "12");
  EXPECT_EQ(Setting(SettingKeys::MaxRelationDigits, 0), "3");
  EXPECT_EQ(GlobalDBSettings().LocalDbNumber, 12) << "read anew after the window saved";
}

} // namespace
