#include <gtest/gtest.h>

#include "core/session/un_ApplicationSettings.h"
#include "core/session/tests/SessionFixture.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/orgunits/Frm_ExternalUser.h"
#include "ui/orgunits/frm_OrganizationElements.h"
#include "ui/un_Translate.h"

// The windows of the units and the external users speak English and French.
namespace {

class OrgExtTexts : public tl::test::TSessionFixture {
protected:
  void SetUp() override {
    GetApplicationSettings().PathSettings.G11nPath = TL_G11N_DIR;
    GetApplicationSettings().G11nSettings = {"nl", "NL", "en", "US"};
    MachineLanguage = "0";
    ASSERT_TRUE(InitTranslations());
    LogOnSession(1);
  }
  void TearDown() override {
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
};

TEST_F(OrgExtTexts, WindowsAreTranslatedWhenCreated) {
  struct Case {
    int Language;
    const char *Elements, *Insert, *Mail, *Subject, *NewEmployee;
  } cases[] = {
      {2, "Organisation elements", "New", "External users - Send e-mail", "Subject", "New employee(s)"},
      {5, "Éléments organisationnels", "Nouveau", "Utilisateurs externes - Envoyer un e-mail", "Objet",
       "Nouvel(s) employé(s)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Language);
    Use(c.Language);
    auto *elements = TForm::Create<TfrmOrganizationElements>(Application);
    EXPECT_EQ(elements->Caption(), c.Elements);
    EXPECT_EQ(elements->actInsert->Caption(), c.Insert);
    elements->Free();
    auto *mail = TForm::Create<TFrmExternalUserEmail>(Application);
    EXPECT_EQ(mail->Caption(), c.Mail);
    EXPECT_EQ(mail->Find<TLabel>("lblOnderwerp")->Caption(), c.Subject);
    EXPECT_EQ(mail->rbEmployeeNew->Caption(), c.NewEmployee);
    mail->Free();
  }
}

} // namespace
