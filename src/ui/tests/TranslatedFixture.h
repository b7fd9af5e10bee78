#pragma once
// What the tests of translated windows start from: a fresh administration, the shipped
// translation files loaded (Dutch at first), and a session list with one session. Use switches
// the language as a log-on does. The test target defines TL_G11N_DIR.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/session/tests/SessionFixture.h"
#include "core/session/un_ApplicationSettings.h"
#include "db/QVSession.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/vcl/Forms.h"
#include "ui/un_Translate.h"

namespace tl::test {

class TTranslatedAdministrationFixture : public TAdministrationFixture {
protected:
  void SetUp() override {
    GetApplicationSettings().PathSettings.G11nPath = TL_G11N_DIR;
    GetApplicationSettings().G11nSettings = {"nl", "NL", "en", "US"};
    MachineLanguage = "0";
    ASSERT_TRUE(InitTranslations());
    SetSessionList(std::make_unique<TQVSessionList>());
    GetSessionList()->AddSession("AutoCreate", GetSessionList()->CreateSession(nullptr, nullptr, nullptr));
  }
  void TearDown() override {
    SetSessionList(nullptr);
    DoneTranslations();
    GetApplicationSettings().SetLanguage(0);
    MachineLanguage = "0";
  }
  static void Use(int number) {
    GetApplicationSettings().SetLanguage(number);
    MachineLanguage = std::to_string(number);
    ReloadTranslationLanguages();
  }
};

// The same with user 1 logged on (the session fixture's rights and security module). With
// UseMdiMainForm the windows under test open as children of an MDI main window of their own.
class TTranslatedSessionFixture : public TSessionFixture {
protected:
  void SetUp() override {
    GetApplicationSettings().PathSettings.G11nPath = TL_G11N_DIR;
    GetApplicationSettings().G11nSettings = {"nl", "NL", "en", "US"};
    MachineLanguage = "0";
    ASSERT_TRUE(InitTranslations());
    LogOnSession(1);
  }
  void TearDown() override {
    if (FMain) {
      Application->SetMainForm(FPreviousMain);
      FMain->Free();
      FMain = nullptr;
    }
    DoneTranslations();
    GetApplicationSettings().SetLanguage(0);
    MachineLanguage = "0";
    TSessionFixture::TearDown();
  }
  static void Use(int number) {
    GetApplicationSettings().SetLanguage(number);
    MachineLanguage = std::to_string(number);
    ReloadTranslationLanguages();
  }
  void UseMdiMainForm() {
    FMain = TCustomForm::Create<TForm>(Application);
    FMain->SetFormStyle(fsMDIForm);
    FPreviousMain = Application->MainForm();
    Application->SetMainForm(FMain);
  }
  TForm *FMain = nullptr;
  TCustomForm *FPreviousMain = nullptr;
};

} // namespace tl::test
