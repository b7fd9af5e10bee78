// The splash window's texts by the machine language and its version message.

#include <gtest/gtest.h>

#include "app/frm_QuorvanelSplashScreen.h"
#include "db/MachineConfig.h"
#include "platform/vcl/TestKit.h"

TEST(SplashWindow, InformationTextOfTheMachineLanguage) {
  struct Case {
    int Language;
    const char *Text;
  } cases[] = {{3, "Inizializzazione ..."}, {5, "Initialisation..."}, {9, "Initialisation..."}, {6, "Inicializando..."},
               {7, "Inicializando..."},     {10, "Inicializando..."}, {0, "Initializing..."},  {4, "Initializing..."}};
  for (const auto &c : cases)
    EXPECT_EQ(SplashInformationText(c.Language), c.Text) << c.Language;
  EXPECT_NE(SplashCopyrightText(5), SplashCopyrightText(9));
  EXPECT_EQ(SplashCopyrightText(9), SplashCopyrightText(0));
}

TEST(SplashWindow, ShowsTheVersionAndTakesAnotherText) {
  TMachineConfiguration saved = MachineConfiguration();
  MachineConfiguration().LanguageNumber = "5";
  ShowSplash();
  TFrmQuorvanelSplashScreen *s = Splash();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->lblBplName->Caption(), "2023.52.2.50");
  EXPECT_EQ(s->lblInformation->Caption(), "Initialisation...");
  const char *text = "Lonen";
  SendMessage(s->Handle(), 0x83E8, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(s->lblBplName->Caption(), "Lonen");
  CloseSplash();
  EXPECT_EQ(Splash(), nullptr);
  MachineConfiguration() = saved;
}
