#include <gtest/gtest.h>

#include "app/Frm_MainTamberlode.h"
#include "platform/vcl/TestKit.h"

namespace {

struct MainWindow : ::testing::Test {
  TFrm_MainTamberlode *frm = TForm::Create<TFrm_MainTamberlode>(Application);
  MainWindow() { Application->SetMainForm(frm); }
  ~MainWindow() override {
    Application->SetMainForm(nullptr);
    frm->Free();
  }
};

TEST_F(MainWindow, IsAnMdiFrameWithMenuToolBarAndStatusBar) {
  tl::test::Realize(frm);
  EXPECT_EQ(frm->Caption(), "Quorvanel");
  EXPECT_EQ(frm->FormStyle(), fsMDIForm);
  ASSERT_EQ(frm->mmMain->Items()->Count(), 2);
  EXPECT_EQ(frm->mmMain->Items()->Items(0)->Caption(), "&Bestand");
  EXPECT_EQ(frm->mmMain->Items()->Items(1)->Caption(), "&Venster");
  EXPECT_EQ(frm->tbMain->ButtonCount(), 3);
  EXPECT_EQ(frm->sbMain->Panels(0)->Text, "Geen administratie geopend");
}

TEST_F(MainWindow, ChildWindowsOpenInsideAndCloseWithTheFrame) {
  tl::test::Realize(frm);
  auto *child = TForm::Create<TForm>(frm);
  child->SetFormStyle(fsMDIChild);
  child->SetCaption("Relaties");
  child->Show();
  tl::test::ProcessEvents();
  EXPECT_EQ(frm->MDIChildCount(), 1);
  EXPECT_EQ(frm->ActiveMDIChild(), child);

  bool closed = false;
  frm->OnClose = [&](TObject *, TCloseAction &action) {
    closed = true;
    action = caHide;
  };
  tl::test::Click(frm->tbMain->Buttons(0)); // Afsluiten
  tl::test::ProcessEvents();
  EXPECT_TRUE(closed);
}

} // namespace
