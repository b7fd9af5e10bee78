#include <gtest/gtest.h>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/vcl/ToolEdit.h"
#include "ui/Frm_SmallDialogs.h"

TEST(InsertDialog, RefusesOkWhileItsVisibleStartDateIsEmpty) {
  tl::test::ScriptedDialogs dialogs;
  auto *f = TCustomForm::Create<TFrmInvoeg>(Application);
  f->SetCaptions("Contract");
  EXPECT_EQ("Geef nummer Contract", f->Caption());
  // Start date shown and empty: a warning, and the dialog stays.
  dialogs.OnModal([&](TCustomForm *) {
    tl::test::Click(f->Ok);
    EXPECT_EQ(mrNone, f->ModalResult());
    f->cxdConStartdate->SetDate(EncodeDate(2026, 1, 1));
    tl::test::Click(f->Ok);
  });
  dialogs.AnswerMessage(mrOk);
  EXPECT_EQ(mrOk, f->ShowModal());
  ASSERT_EQ(1, dialogs.Count(tl::DialogRequest::Message));
  EXPECT_EQ("Start date can not be empty!", dialogs.Requests()[1].Text);
  // Start date hidden: OK without a date.
  f->cxdConStartdate->SetDate(0);
  f->pnlStartDate->SetVisible(false);
  dialogs.OnModal([&](TCustomForm *) { tl::test::Click(f->Ok); });
  EXPECT_EQ(mrOk, f->ShowModal());
  dialogs.OnModal([&](TCustomForm *) { tl::test::Click(f->Cancel); });
  EXPECT_EQ(mrCancel, f->ShowModal());
  EXPECT_EQ(0, dialogs.Pending());
  f->Free();
}

TEST(DateDialog, DoubleClickOnADayReportsItTheTitleDoesNothing) {
  auto *f = dynamic_cast<TFrmDateEdit *>(CreateFormByClassName("TFrmDateEdit", Application));
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(Date(), f->MCal->Date());
  EXPECT_EQ(dowMonday, f->MCal->FirstDayOfWeek());
  f->SetFormStyle(fsStayOnTop);
  f->CloseAfterSelect = false;
  f->Show();
  std::vector<TDateTime> picked;
  f->OnDateSelected = [&](TObject *, TDateTime d) { picked.push_back(d); };
  f->MCal->OnMouseDown(f->MCal, mbLeft, 0, 40, 12); // on the title
  f->MCal->OnDblClick(f->MCal);
  EXPECT_TRUE(picked.empty());
  for (int i = 0; i < 2; ++i) {
    f->MCal->OnMouseDown(f->MCal, mbLeft, 0, 40, 90);
    f->MCal->OnDblClick(f->MCal);
  }
  EXPECT_EQ(2u, picked.size());
  EXPECT_TRUE(f->Visible());
  f->Free();
}

TEST(FolderChooser, ReturnsTheChosenFolderOrLeavesThePath) {
  tl::test::ScriptedDialogs dialogs;
  TOpenDir chooser;
  std::string path = "/srv/export";
  dialogs.AnswerFolder("");
  EXPECT_FALSE(chooser.SelectFolder(path));
  EXPECT_EQ("/srv/export", path);
  dialogs.AnswerFolder("/srv/export/2026");
  EXPECT_TRUE(chooser.SelectFolder(path));
  EXPECT_EQ("/srv/export/2026/", path);
}
