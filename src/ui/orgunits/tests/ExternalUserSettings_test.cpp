#include <gtest/gtest.h>

#include "core/mail/MailService.h"
#include "ScriptedPresenter.h"
#include "core/session/tests/SessionFixture.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TestKit.h"
#include "ui/orgunits/Frm_ExternalUserInstellingen.h"

namespace {

using tl::test::Click;
using tl::test::TypeText;

class ExternalUserSettings : public tl::test::TSessionFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_INSTELLINGEN");
    Exec("delete from TBL_MEMO");
    LogOnSession(1);
    tl::mail::SetMailKeyFile(tl::test::TestFolder() + "/orgext-settings-mail.key");
  }
  TFrmExternalUserInstellingen *Open() {
    auto *w = TForm::Create<TFrmExternalUserInstellingen>(Application);
    w->Show();
    return w;
  }
  static int Memos(int origin) {
    return Scalar("select count(*) from TBL_MEMO where TM_ORIGIN = " + std::to_string(origin)).AsInteger();
  }
};

TEST_F(ExternalUserSettings, WithoutStoredTextsTheDefaultsAreShown) {
  auto *w = Open();
  EXPECT_FALSE(w->tabSysteem->TabVisible());
  EXPECT_EQ(w->pgcInstellingen->ActivePage(), w->tabEmail);
  EXPECT_EQ(w->edtSubject[0]->Text(), "Inloggevens webportaal");
  EXPECT_EQ(w->edtPoort->Text(), "25");
  EXPECT_NE(w->memPlainBody->Text().find("Klantnummer:  <%Parentnbr>"), std::string::npos);
  EXPECT_EQ(w->memHtmlBody->Text(), w->memPlainBody->Text());
  w->PageControlEmail->UserSelectTab(1);
  EXPECT_EQ(w->memPlainBody->Text().find("Klantnummer"), std::string::npos);
  EXPECT_NE(w->memPlainBody->Text().find("Wachtwoord: <%pass_word>"), std::string::npos);
  EXPECT_FALSE(w->edtAccountnaam->Enabled()) << "no log-on asked for";
  w->Free();
}

TEST_F(ExternalUserSettings, OkStoresTheServerAndOnlyTheKindsEdited) {
  SetSetting("MailTLSVersion", "1.3", 500);
  auto *w = Open();
  EXPECT_EQ(w->cbTLSVersion->ItemIndex(), 2);
  w->edtServer->SetText("smtp.schoon.test");
  Click(w->chkMailVerification);
  EXPECT_TRUE(w->edtAccountnaam->Enabled());
  w->edtAccountnaam->SetText("beheer");
  TypeText(w->edtWachtwoord, "Geheim!9");
  w->PageControlEmail->UserSelectTab(1);
  w->memHtmlBody->SetText("<p>Welkom <%FirstName></p>");
  Click(w->btnOk);
  w->Free();

  EXPECT_EQ(GetSetting("MailUitgaandeServer", "", 500), "smtp.schoon.test");
  EXPECT_EQ(GetSetting("MailVerificatie", "", 500), "1");
  EXPECT_EQ(GetSetting("MailTLSVersion", "", 500), "1.2");
  const std::string stored = GetSetting("MailWachtwoord", "", 500);
  EXPECT_EQ(stored.find("Geheim"), std::string::npos);
  EXPECT_EQ(tl::mail::ReadMailServerSettings(500).Server.Password, "Geheim!9");
  EXPECT_EQ(Memos(271), 1);
  EXPECT_EQ(Memos(261), 1) << "both texts of the edited kind";
  EXPECT_EQ(Memos(260) + Memos(270) + Memos(262) + Memos(272), 0);
  TDmExternalUserInstellingen dm;
  EXPECT_EQ(dm.MailEmployeeNewHtml(), "<p>Welkom <%FirstName></p>");

  // the password is never shown, and stays when nothing new is typed
  w = Open();
  EXPECT_EQ(w->edtWachtwoord->Text(), "");
  Click(w->btnOk);
  w->Free();
  EXPECT_EQ(GetSetting("MailWachtwoord", "", 500), stored);
}

TEST_F(ExternalUserSettings, TheVariablesMenuPutsAPlaceholderAtTheCaret) {
  auto *w = Open();
  w->memPlainBody->SetText("Uw wachtwoord: ");
  w->memPlainBody->SetSelStart(15);
  tl::test::ClickMenu(w->Find<TMenuItem>("mniWachtwoord"));
  EXPECT_EQ(w->memPlainBody->Text(), "Uw wachtwoord: <%pass_word>");
  w->memPlainBody->SetSelStart(0);
  tl::test::ClickMenu(w->Find<TMenuItem>("mniVoornaam"));
  EXPECT_EQ(w->memPlainBody->Text(), "<%FirstName>Uw wachtwoord: <%pass_word>");
  w->Free();
}

} // namespace

namespace {

// Another user stores the mail server while the window is open: OK refuses it in the clear text,
// the window stays with what was typed, and the other user's server stays stored.
TEST_F(ExternalUserSettings, ASettingStoredMeanwhileByAnotherUserIsNotOverwritten) {
  tl::test::TScriptedPresenter messages;
  SetSetting("MailUitgaandeServer", "smtp.oud.test", 500);
  auto *w = Open();
  SetSetting("MailUitgaandeServer", "smtp.ander.test", 500); // another user
  w->edtServer->SetText("smtp.mijn.test");
  w->SetModalResult(mrNone);
  Click(w->btnOk);
  EXPECT_NE(messages.Last().find("door een andere gebruiker gewijzigd"), std::string::npos) << messages.Last();
  EXPECT_EQ(w->ModalResult(), mrNone) << "the window stays open";
  EXPECT_EQ(w->edtServer->Text(), "smtp.mijn.test");
  EXPECT_EQ(GetSetting("MailUitgaandeServer", "", 500), "smtp.ander.test");
  w->Free();
}

} // namespace
