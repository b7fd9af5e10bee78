#include <gtest/gtest.h>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/orgunits/Frm_ExternalUser.h"
#include "ui/orgunits/frm_OrganizationElements.h"
#include "ui/tests/TranslatedFixture.h"
#include "ui/un_Translate.h"

// The windows of the units and the external users speak English and French.
namespace {

class OrgExtTexts : public tl::test::TTranslatedSessionFixture {};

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
