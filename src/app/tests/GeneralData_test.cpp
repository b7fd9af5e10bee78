// The general data of the administration reached from the main window's menus.

#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "app/un_OpenForms.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/session/Frm_Bedrijven.h"
#include "ui/session/U_Inlog.h"

using namespace tl::test;

namespace {

class GeneralData : public TProgramFixture {
protected:
  void PrepareAdministration() override { AddUser("BEHEER", "Beheer!1", {0, 1, 19100}); }
};

TEST_F(GeneralData, BeheerStamgegevensOpensTheAttributeEditor) {
  TFrm_MainTamberlode *main = LogOn("BEHEER", "Beheer!1");
  ASSERT_NE(main->Session(), nullptr);
  std::string opened, caption;
  // Master data are changed only after the warning.
  FDialogs.AnswerMessage(mrOk);
  FDialogs.OnModal([&](TCustomForm *f) {
    opened = f->ClassName();
    caption = f->Caption();
    f->SetModalResult(mrCancel);
  });
  ASSERT_TRUE(main->Action("ActAttributeeditor")->Enabled());
  main->Action("ActAttributeeditor")->Execute();
  ProcessEvents();
  EXPECT_EQ(opened, "TFrmAttributeEditor");
  EXPECT_EQ(caption, "Attribute Editor");
  ASSERT_GE(FDialogs.Requests().size(), 2u);
  const tl::DialogRequest &warning = FDialogs.Requests()[FDialogs.Requests().size() - 2];
  EXPECT_EQ(warning.kind, tl::DialogRequest::Message);
  EXPECT_EQ(warning.Text, "Het wijzigen van stamgegevens kan ernstige gevolgen hebben.\r\nGebruik deze functie alleen als u "
                          "contact heeft gehad met de Quorvanel helpdesk.\r\nMaak eerst een backup van uw administratie.");
  EXPECT_EQ(FDialogs.Last().kind, tl::DialogRequest::Modal);
}

TEST_F(GeneralData, AlgemeenOpensTheGeneralDataWindowWithItsLogSettings) {
  TFrm_MainTamberlode *main = LogOn("BEHEER", "Beheer!1");
  ASSERT_NE(main->Session(), nullptr);
  ASSERT_TRUE(main->Action("ActAlgemeenLonen")->Enabled());
  main->Action("ActAlgemeenLonen")->Execute();
  ProcessEvents();
  TCustomForm *w = FindOpenForm("TMardeluneAlgemeen");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Visible());
  EXPECT_EQ(w->FormStyle(), fsMDIChild);
  bool logSettings = false;
  for (int i = 0; i < w->ComponentCount(); ++i)
    logSettings = logSettings || std::string(w->Components(i)->ClassName()) == "TFrmLogSettings";
  EXPECT_TRUE(logSettings) << "the Logging tab holds the log settings window";
}

} // namespace
