// Report exchange, layout files and the default printer are reached from the main window.

#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "app/un_OpenForms.h"
#include "reports/exchange/Frm_ImportExportReport.h"
#include "reports/exchange/Frm_SelecteerPrinter.h"

using namespace tl::test;

namespace {

class ReportExchangeActions : public TProgramFixture {
protected:
  void PrepareAdministration() override { AddUser("BEHEER", "Beheer!1", {0, 2, 620, 785, 786, 790, 791}); }
};

TEST_F(ReportExchangeActions, TheActionsOpenTheWizardTheFileDialogsAndThePrinterDialog) {
  TFrm_MainTamberlode *main = LogOn("BEHEER", "Beheer!1");
  ASSERT_NE(main->Session(), nullptr);
  struct TCase {
    const char *Action;
    std::string Window; // the modal window it shows; empty: a file dialog
    std::string DialogTitle;
  } cases[] = {{"actImportExportReport", "TfrmImportExportReport", ""},
               {"actStandaardPrinterInstellen", "TfrmSelecteerPrinter", ""},
               {"ActImportLayout", "", "Importeren"},
               {"actImportSjabloon", "", "Importeren"}};
  for (auto &c : cases) {
    ASSERT_TRUE(main->Action(c.Action)->Enabled()) << c.Action;
    std::string shown;
    if (!c.Window.empty())
      FDialogs.OnModal([&](TCustomForm *f) {
        shown = f->ClassName();
        f->SetModalResult(mrCancel);
      });
    else
      FDialogs.CancelFile();
    const size_t before = FDialogs.Requests().size();
    main->Action(c.Action)->Execute();
    ProcessEvents();
    ASSERT_EQ(FDialogs.Requests().size(), before + 1) << c.Action;
    if (!c.Window.empty()) {
      EXPECT_EQ(shown, c.Window) << c.Action;
    } else {
      EXPECT_EQ(FDialogs.Last().kind, tl::DialogRequest::OpenFile) << c.Action;
      EXPECT_EQ(FDialogs.Last().Title, c.DialogTitle) << c.Action;
    }
  }
  EXPECT_EQ(FDialogs.Pending(), 0);
}

} // namespace
