// The logging settings window changes the logger at once and writes settings.xml when it goes.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/objects/docLogger.h"
#include "ui/session/frm_LogSettings.h"
#include "core/session/un_ApplicationSettings.h"
#include "platform/vcl/TestKit.h"

using namespace tl::test;

TEST(LogSettingsWindow, ChangesReachTheLoggerAndTheSettingsFile) {
  FreeLogger();
  TApplicationSettings &settings = GetApplicationSettings();
  settings.PathSettings.Init();
  settings.LogSettings.GetModule(miWage).Enabled = true;
  settings.LogSettings.GetModule(miWage).Level = llNormal;
  settings.LogSettings.GetModule(miWage).LogTime = true;
  ASSERT_TRUE(ConfigureLogger("Tester", 0, llErrors));
  std::filesystem::remove(settings.SettingsFileName());

  auto *frm = TForm::Create<TFrmLogSettings>(Application);
  ASSERT_EQ(frm->cxclModule->Items()->Count(), 5);
  EXPECT_EQ(frm->cxclModule->Items()->Strings(0), TQuorvanelModules::GetModuleName(miGlobals));
  const int wage = 2;
  EXPECT_TRUE(frm->cxclModule->Checked(wage));
  EXPECT_EQ(frm->cxclModule->Checked(0), GetLogger()->GetLogByIndex(0)->Enabled());

  ChooseRow(frm->cxclModule, wage);
  EXPECT_EQ(frm->cbLogLevel->Text(), "Normal");
  EXPECT_TRUE(frm->chkLogTime->Checked());
  TdocLog *log = GetLogger()->GetLogItem(miWage)->Log();
  const bool dateBefore = log->LogDate();
  EXPECT_EQ(frm->chkLogDate->Checked(), dateBefore);
  ChooseItem(frm->cbLogLevel, 0); // Debug
  EXPECT_EQ(GetLogger()->GetLogItem(miWage)->Level(), llDebug);
  Click(frm->chkLogDate);
  EXPECT_EQ(log->LogDate(), !dateBefore);
  Click(frm->chkEmptyLog);
  EXPECT_EQ(GetLogger()->ClearOnStart(), frm->chkEmptyLog->Checked());

  frm->Free();
  EXPECT_TRUE(std::filesystem::exists(settings.SettingsFileName()));
  EXPECT_EQ(settings.LogSettings.GetModule(miWage).Level, llDebug);
  EXPECT_EQ(settings.LogSettings.GetModule(miWage).LogDate, !dateBefore);
  EXPECT_TRUE(settings.LogSettings.GetModule(miGlobals).LogDate == GetLogger()->GetLogItem(miGlobals)->Log()->LogDate());
  FreeLogger();
}

namespace {
// Records what windows tell the open-forms registry.
struct RecordingOpenForms : IOpenForms {
  std::vector<std::string> Unregistered;
  TCustomForm *OpenFormByClassName(const std::string &, bool) override { return nullptr; }
  void UnregisterOpenForm(const std::string &Name) override { Unregistered.push_back(Name); }
};
} // namespace

TEST(LogSettingsWindow, LeavesTheOpenFormsRegistryWhenItGoes) {
  FreeLogger();
  GetApplicationSettings().PathSettings.Init();
  ASSERT_TRUE(ConfigureLogger("Tester", 0, llErrors));
  RecordingOpenForms registry;
  IOpenForms *before = GetOpenForms();
  SetOpenForms(&registry);
  auto *frm = TForm::Create<TFrmLogSettings>(Application);
  EXPECT_EQ(frm->FormClassName(), "TFrmLogSettings");
  EXPECT_TRUE(registry.Unregistered.empty());
  frm->Free();
  SetOpenForms(before);
  EXPECT_EQ(registry.Unregistered, std::vector<std::string>{"TFrmLogSettings"});
  FreeLogger();
}
