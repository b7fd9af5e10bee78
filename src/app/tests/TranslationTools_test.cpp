// The translators' tools of the settings menu, reached as a user does: the translation monitor
// and the export of parameter descriptions.

#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "app/un_OpenForms.h"
#include "platform/vcl/ActnList.h"
#include "ui/Frm_Translated.h"
#include "ui/docTranslate.h"
#include "ui/session/Frm_Bedrijven.h"
#include "ui/session/U_Inlog.h"
#include "ui/vizWizardForms.h"

using namespace tl::test;

namespace {

class TranslationTools : public TProgramFixture {
protected:
  void PrepareAdministration() override { AddUser("VERTALER", "Vertaal!1", {0, 720, 730}, 2); }
};

TEST_F(TranslationTools, TheMonitorOpensAtTheRightEdgeAndHearsTranslations) {
  TFrm_MainTamberlode *main = LogOn("VERTALER", "Vertaal!1");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(main->Action("actTranslateForm")->Enabled());
  main->Action("actTranslateForm")->Execute();
  ProcessEvents();
  auto *monitor = dynamic_cast<TFrmTranslated *>(FindOpenForm("TFrmTranslated"));
  ASSERT_NE(monitor, nullptr);
  EXPECT_TRUE(monitor->Visible());
  EXPECT_EQ(monitor->Parent(), nullptr) << "a window of its own, not lying in the main window over its tool bar";
  EXPECT_NE(monitor->BorderStyle(), bsNone) << "it has a title bar to close it by";
  EXPECT_EQ(TranslationMonitorWindow, monitor->Handle());
  EXPECT_EQ(monitor->Left() + monitor->Width(), Screen->Width());
  EXPECT_EQ(TranslateText("Relaties"), "Relations") << "the user works in English";
  EXPECT_GE(monitor->ReportNumber, 1) << "the program's translations are reported";
  monitor->Close();
  ProcessEvents();
  EXPECT_EQ(TranslationMonitorWindow, 0u);
  EXPECT_TRUE(FindOpenForm("TFrmTranslated") == nullptr || !FindOpenForm("TFrmTranslated")->Visible());
  // Opened again, it hears the translations again.
  main->Action("actTranslateForm")->Execute();
  ProcessEvents();
  monitor = dynamic_cast<TFrmTranslated *>(FindOpenForm("TFrmTranslated"));
  ASSERT_NE(monitor, nullptr);
  EXPECT_TRUE(monitor->Visible());
  EXPECT_EQ(TranslationMonitorWindow, monitor->Handle());
}

TEST_F(TranslationTools, TheExportRunsItsWizard) {
  TFrm_MainTamberlode *main = LogOn("VERTALER", "Vertaal!1");
  ASSERT_NE(main, nullptr);
  bool shown = false;
  FDialogs.OnModal([&](TCustomForm *f) {
    auto *wizard = dynamic_cast<TfrmvizWizardCustomMainForm *>(f);
    ASSERT_NE(wizard, nullptr);
    shown = true;
    FDialogs.AnswerMessage(mrYes);
    Click(wizard->btnCancel);
  });
  main->Action("actExportParamsDesc")->Execute();
  ProcessEvents();
  EXPECT_TRUE(shown);
}

} // namespace
