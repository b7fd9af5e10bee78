// A module window with a window docked in it, closed while the focus is in the docked window:
// by the close command, by opening another administration (which closes every window) and by
// ending the program. Nothing of the docked window is reached once it is gone.

#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "app/un_OpenForms.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/U_MdAlgemeen.h"

using namespace tl::test;

namespace {

enum How { closeCommand, anotherAdministration, freeDirectly };

class DockedViews : public TProgramFixture {
protected:
  void Close(How how) {
    TFrm_MainTamberlode *main = LogOn("BEHEER", "Beheer!1");
    ASSERT_NE(main, nullptr);
    TMardeluneAlgemeen *w = OpenWithFocusInTheDockedWindow(main);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->LogSettings, nullptr);
    switch (how) {
    case closeCommand:
      main->Action("actAfsluiten")->Execute();
      break;
    case anotherAdministration:
      main->Action("ActOpenAdministratie")->Execute();
      break;
    case freeDirectly:
      w->Free();
      break;
    }
    ProcessEvents();
    ProcessEvents();
    EXPECT_EQ(FindOpenForm("TMardeluneAlgemeen"), nullptr);
  }

  void PrepareAdministration() override { AddUser("BEHEER", "Beheer!1", {0, 1, 2, 19100}); }

  // The general data window on its Logging tab, the focus in the docked log settings' path.
  TMardeluneAlgemeen *OpenWithFocusInTheDockedWindow(TFrm_MainTamberlode *main) {
    main->Action("ActAlgemeenLonen")->Execute();
    ProcessEvents();
    auto *w = dynamic_cast<TMardeluneAlgemeen *>(FindOpenForm("TMardeluneAlgemeen"));
    EXPECT_NE(w, nullptr);
    if (!w || !w->LogSettings)
      return w;
    w->ActivateMDIChild();
    w->Pgc_Md_Algemeen->SetActivePage(w->tsLogging);
    ProcessEvents();
    auto *path = dynamic_cast<TEdit *>(w->LogSettings->FindComponent("edtLogPath"));
    EXPECT_NE(path, nullptr);
    if (path) {
      path->SetFocus();
      ProcessEvents();
      EXPECT_EQ(Screen->ActiveControl(), path);
    }
    return w;
  }
};

TEST_F(DockedViews, TheCloseCommandClosesTheHostWhileTheDockedWindowHasTheFocus) { Close(closeCommand); }
TEST_F(DockedViews, AnotherAdministrationClosesTheHostWhileTheDockedWindowHasTheFocus) {
  Close(anotherAdministration);
}
TEST_F(DockedViews, FreeingTheHostWhileTheDockedWindowHasTheFocus) { Close(freeDirectly); }

} // namespace
