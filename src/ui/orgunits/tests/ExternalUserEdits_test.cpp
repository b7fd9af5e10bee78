#include <gtest/gtest.h>

#include "ScriptedPresenter.h"
#include "core/session/tests/SessionFixture.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/orgunits/Frm_ExternalUser.h"

namespace {

using tl::test::Click;
using tl::test::TypeText;

class ExternalUserEdits : public tl::test::TSessionFixture {
protected:
  void SetUp() override {
    for (const char *t : {"TBL_RELATION_USERS", "TBL_USER_GROUP", "TBL_EXTUSER_USERGROUP", "TBL_INSTELLINGEN"})
      Exec(std::string("delete from ") + t);
    Exec("delete from TBL_USERS where US_ID > 1");
    Exec("insert into TBL_USERS (US_ID, US_IDENT, US_FIRST_NAME, US_ACTIVE) values (30, 'EVA', 'Eva', 'T')");
    Exec("insert into TBL_USERS (US_ID, US_IDENT, US_FIRST_NAME, US_ACTIVE) values (31, 'FRANS', 'Frans', 'T')");
    Exec("insert into TBL_USER_GROUP (GR_ID, GR_NAME) values (1, 'Planning')");
    Exec("insert into TBL_USER_GROUP (GR_ID, GR_NAME) values (2, 'Facturen')");
    LogOnSession(1);
    FMain = TCustomForm::Create<TForm>(Application);
    FMain->SetFormStyle(fsMDIForm);
    FPreviousMain = Application->MainForm();
    Application->SetMainForm(FMain);
    w = TForm::Create<TfrmExternalUser>(Application);
  }
  void TearDown() override {
    w->Free();
    Application->SetMainForm(FPreviousMain);
    FMain->Free();
    TSessionFixture::TearDown();
  }
  int RowOf(const std::string &firstName) {
    for (size_t i = 0; i < w->Users().Rows().size(); ++i)
      if (w->Users().Rows()[i].FirstName == firstName)
        return static_cast<int>(i);
    return -1;
  }
  tl::test::ScriptedDialogs dialogs;
  tl::test::TScriptedPresenter messages;
  TfrmExternalUser *w = nullptr;
  TForm *FMain = nullptr;
  TCustomForm *FPreviousMain = nullptr;
};

TEST_F(ExternalUserEdits, LogInsAreMadeBlockedAndGroupedAsTheUserDoes) {
  w->FocusRow(RowOf("Eva"));
  EXPECT_FALSE(w->actBlockUser->Enabled()) << "no log-in row yet";
  EXPECT_FALSE(w->actUnBlockUser->Enabled());
  EXPECT_FALSE(w->actSendEmail->Enabled());
  dialogs.OnModal([](TCustomForm *f) {
    auto *d = dynamic_cast<TfrmUserPassword *>(f);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Mode, 3);
    // OK with empty fields: refused, the dialog stays
    d->SetModalResult(mrOk);
    EXPECT_FALSE(d->CloseQuery());
    TypeText(d->edtGebruikersnaam, "eva");
    d->SetModalResult(mrOk);
    EXPECT_FALSE(d->CloseQuery());
    TypeText(d->edtPassword, "Lente2026");
    d->cbTaal->SetItemIndex(1);
    Click(d->btnOk);
  });
  w->actSetUserName->Execute();
  EXPECT_EQ(messages.Texts, (std::vector<std::string>{"U moet een gebruikersnaam invoeren.",
                                                      "U moet een wachtwoord invoeren."}));
  EXPECT_EQ(Scalar("select count(*) from TBL_RELATION_USERS where REL_ID = 30 and USERNAME = 'eva' and RU_LOCALE = "
                   "'fr' and RU_TYPE_USER = -1 and IS_CURRENT_PWD = 'T'")
                .AsInteger(),
            1);
  EXPECT_TRUE(w->actBlockUser->Enabled());
  EXPECT_TRUE(w->actSendEmail->Enabled());

  // Frans may not take Eva's name, whatever its case
  w->FocusRow(RowOf("Frans"));
  dialogs.OnModal([this](TCustomForm *f) {
    auto *d = dynamic_cast<TfrmUserPassword *>(f);
    TypeText(d->edtGebruikersnaam, "EVA");
    TypeText(d->edtPassword, "Zomer2026");
    d->SetModalResult(mrOk);
    EXPECT_FALSE(d->CloseQuery());
    EXPECT_EQ(messages.Last(), "De ingevoerde gebruikersnaam is al in gebruik.");
    Click(d->btnCancel);
  });
  w->actSetPassword->Execute();
  EXPECT_EQ(Scalar("select count(*) from TBL_RELATION_USERS where REL_ID = 31").AsInteger(), 0);

  // blocking: once, then only unblocking
  w->FocusRow(RowOf("Eva"));
  w->actBlockUser->Execute();
  EXPECT_EQ(Scalar("select RU_BLOCKED from TBL_RELATION_USERS where REL_ID = 30").AsString(), "T");
  EXPECT_FALSE(w->actBlockUser->Enabled());
  EXPECT_TRUE(w->actUnBlockUser->Enabled());
  w->actUnBlockUser->Execute();
  EXPECT_EQ(Scalar("select RU_BLOCKED from TBL_RELATION_USERS where REL_ID = 30").AsString(), "F");

  // group ticks are written when the focus leaves the person
  ASSERT_EQ(w->clbGroups->Items()->Count(), 2);
  EXPECT_EQ(w->clbGroups->Items()->Strings(0), "Facturen");
  w->clbGroups->UserToggle(1);
  EXPECT_EQ(Scalar("select count(*) from TBL_EXTUSER_USERGROUP").AsInteger(), 0);
  w->FocusRow(RowOf("Frans"));
  EXPECT_EQ(Scalar("select count(*) from TBL_EXTUSER_USERGROUP where REL_ID = 30 and UG_ID = 1").AsInteger(), 1);
  EXPECT_FALSE(w->clbGroups->Checked(1)) << "Frans is in no group";
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST_F(ExternalUserEdits, SwitchingTheEmployeeKindKeepsWhatTheUserEdited) {
  SetSetting("MailEmployeeSubject", "Welkom", 500);
  SetSetting("MailEmployeeCC", "hr@schoon.test", 500);
  SetSetting("MailEmployeeSubjectExisting", "Nieuw wachtwoord", 500);
  SetSetting("MailEmployeeCCExisting", "planning@schoon.test", 500);
  auto *m = TForm::Create<TFrmExternalUserEmail>(w);
  m->OnGetBodies = [](int kind, std::string &plain, std::string &html) {
    plain = "tekst " + std::to_string(kind);
    html = "<p>" + std::to_string(kind) + "</p>";
  };
  m->SetBatch(true);
  m->ShowEmployeeChoice(13);
  EXPECT_TRUE(m->rbEmployeeNew->Visible());
  EXPECT_FALSE(m->edtAan->Visible());
  m->SetMailKind(2);
  EXPECT_EQ(m->edtOnderwerp->Text(), "Nieuw wachtwoord");
  EXPECT_EQ(m->memCC->Text(), "planning@schoon.test");
  m->edtOnderwerp->SetText("Eigen onderwerp");
  Click(m->rbEmployeeNew);
  EXPECT_EQ(m->edtOnderwerp->Text(), "Eigen onderwerp");
  EXPECT_EQ(m->memCC->Text(), "hr@schoon.test");
  EXPECT_EQ(m->memPlainBody->Text(), "tekst 1");
  EXPECT_EQ(m->memHtmlBody->Text(), "<p>1</p>");
  m->Free();
}

} // namespace
