#include <gtest/gtest.h>

#include "core/objects/docMessage.h"
#include "core/objects/docUserMessaging.h"
#include "core/session/Dm_Instellingen.h"
#include "db/QVSession.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/RegistryTesting.h"
#include "ui/Frm_BaseInstellingen.h"

namespace {

// Keeps the texts of the messages the windows show.
struct RecordingPresenter : IdocUserMessagePresenter {
  std::vector<std::string> Texts;
  void Present(TdocMessage *message, const TdocMessageTypeConfig *, IdocTranslator *, uint8_t, bool) override {
    Texts.push_back(message->Text());
  }
};

class SettingsWindow : public tl::test::TAdministrationFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_INSTELLINGEN");
    SetSessionList(std::make_unique<TQVSessionList>());
    TQVSession *s = GetSessionList()->CreateSession(nullptr, nullptr, nullptr);
    s->SetAppDbName(DefaultDatabaseName);
    s->SetUserCode(5);
    GetSessionList()->AddSession("AutoCreate", s);
    SetUserMessagePresenter(&presenter);
  }
  void TearDown() override {
    SetUserMessagePresenter(nullptr);
    SetSessionList(nullptr);
  }
  static TFrmBaseInstellingen *Open(int module) {
    auto *f = dynamic_cast<TFrmBaseInstellingen *>(CreateFormByClassName("TFrmBaseInstellingen", nullptr));
    f->ModuleNumber = module;
    return f;
  }
  static std::string Stored(int module) {
    TDmInstellingen dm;
    return dm.GetSetting("SaveGridLayouts", "none", module, 5);
  }
  tl::test::ScriptedDialogs dialogs;
  RecordingPresenter presenter;
};

TEST_F(SettingsWindow, OkStoresTheGridSettingPerModuleAndCancelStoresNothing) {
  TFrmBaseInstellingen *first = Open(10);
  EXPECT_EQ(first->Caption(), "Instellingen");
  dialogs.OnModal([](TCustomForm *f) {
    auto *w = static_cast<TFrmBaseInstellingen *>(f);
    EXPECT_EQ(w->pgcInstellingen->ActivePage(), w->tabSysteem);
    EXPECT_FALSE(w->chkSaveGrids->Checked());
    w->chkSaveGrids->SetVisible(true);
    w->pgcInstellingen->SetActivePage(w->tabGebruiker);
    tl::test::Click(w->chkSaveGrids);
    tl::test::Click(w->btnOk);
  });
  EXPECT_EQ(first->ShowModal(), mrOk);
  EXPECT_EQ(Stored(10), "T");
  EXPECT_EQ(Stored(20), "none");

  // Another module keeps its own value; cancelling writes nothing.
  TFrmBaseInstellingen *second = Open(20);
  dialogs.OnModal([](TCustomForm *f) {
    auto *w = static_cast<TFrmBaseInstellingen *>(f);
    EXPECT_FALSE(w->chkSaveGrids->Checked());
    w->chkSaveGrids->SetChecked(true);
    tl::test::Click(w->btnCancel);
  });
  EXPECT_EQ(second->ShowModal(), mrCancel);
  EXPECT_EQ(Stored(20), "none");

  // Shown again, the window reads the stored value again.
  dialogs.OnModal([](TCustomForm *f) {
    EXPECT_TRUE(static_cast<TFrmBaseInstellingen *>(f)->chkSaveGrids->Checked());
    tl::test::Click(static_cast<TFrmBaseInstellingen *>(f)->btnCancel);
  });
  first->ShowModal();
  first->Free();
  second->Free();
}

TEST_F(SettingsWindow, WithoutTheUserPageNothingIsWritten) {
  TFrmBaseInstellingen *w = Open(30);
  w->tabGebruiker->SetTabVisible(false);
  dialogs.OnModal([](TCustomForm *f) { tl::test::Click(static_cast<TFrmBaseInstellingen *>(f)->btnOk); });
  EXPECT_EQ(w->ShowModal(), mrOk);
  EXPECT_EQ(Stored(30), "none");
  w->Free();
}

TEST_F(SettingsWindow, DeletingTheLayoutsUnticksTheBoxButStoresOnlyOnOk) {
  Exec("insert into TBL_INSTELLINGEN (INS_ID, INS_DESCRIPTION, INS_VALUE, INS_MODULE, INS_USER) values "
       "(900, 'SaveGridLayouts', 'T', 40, 5)");
  TFrmBaseInstellingen *w = Open(40);
  int deleted = 0;
  w->OnDeleteGridLayouts = [&](TObject *) { ++deleted; };
  dialogs.OnModal([](TCustomForm *f) {
    auto *s = static_cast<TFrmBaseInstellingen *>(f);
    EXPECT_TRUE(s->chkSaveGrids->Checked());
    s->sbVerwijderGridlayouts->SetVisible(true);
    s->pgcInstellingen->SetActivePage(s->tabGebruiker);
    tl::test::Click(s->sbVerwijderGridlayouts);
    EXPECT_FALSE(s->chkSaveGrids->Checked());
    EXPECT_EQ(Stored(40), "T");
    tl::test::Click(s->btnCancel);
  });
  w->ShowModal();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(Stored(40), "T");
  ASSERT_EQ(presenter.Texts.size(), 1u);
  EXPECT_EQ(presenter.Texts[0].rfind("De opgeslagen grid instellingen zijn verwijderd.", 0), 0u);

  // Without a handler the button does nothing.
  w->OnDeleteGridLayouts = nullptr;
  w->sbVerwijderGridlayoutsClick(w->sbVerwijderGridlayouts);
  EXPECT_EQ(presenter.Texts.size(), 1u);
  w->Free();
}

TEST_F(SettingsWindow, DeletingARegistryKeyTakesItsValuesAlong) {
  tl::test::TScopedRegistryFiles files;
  {
    TRegistry reg;
    reg.OpenKey("\\Software\\Quorvanel\\FrmBoekenDagboek\\Grid", true);
    reg.WriteString("Kolommen", "3");
  }
  TFrmBaseInstellingen *w = Open(50);
  w->DeleteRegistryKey("\\Software\\Quorvanel\\FrmBoekenDagboek");
  EXPECT_FALSE(TRegistry().KeyExists("\\Software\\Quorvanel\\FrmBoekenDagboek"));
  EXPECT_TRUE(presenter.Texts.empty());
  w->Free();
}

} // namespace
