#include <gtest/gtest.h>

#include "db/testing/AdministrationFixture.h"
#include "platform/rtl/Threads.h"
#include "platform/unidac/Uni.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/vizProgressDialog.h"

namespace {

// Handles events (and the task's window changes) until the condition holds; false when it
// never did within a generous number of rounds.
template <class Pred> bool PumpUntil(Pred pred) {
  for (int i = 0; i < 20000; ++i) {
    if (pred()) return true;
    tl::test::ProcessEvents();
    CheckSynchronize(5);
  }
  return pred();
}

TEST(ProgressDialog, NewDialogHasItsDefaultsAndDisabledButtons) {
  TvizProgressDialog dlg(nullptr);
  EXPECT_EQ(dlg.Caption(), "Caption");
  EXPECT_EQ(dlg.Title(), "Title");
  EXPECT_EQ(dlg.DialogText(), "Dialog text");
  EXPECT_EQ(dlg.ProgressText(), "Progress text");
  EXPECT_EQ(dlg.OkButtonCaption(), "Ok");
  EXPECT_EQ(dlg.CancelButtonCaption(), "Cancel");
  EXPECT_EQ(dlg.Position(), poOwnerFormCenter);
  EXPECT_TRUE(dlg.AutoSize());
  EXPECT_FALSE(dlg.Modal());
  EXPECT_EQ(dlg.Min(), 0);
  EXPECT_EQ(dlg.Max(), 100);
  EXPECT_EQ(dlg.ProgressBarProperties()->Height(), 25);
  EXPECT_FALSE(dlg.btnOk->Enabled());
  EXPECT_FALSE(dlg.btnCancel->Enabled());
  EXPECT_FALSE(dlg.btnCancel->Visible());
  EXPECT_FALSE(dlg.Form()->Visible());
  // The title stands between two blanks.
  dlg.SetTitle("Salarisverwerking");
  EXPECT_EQ(dlg.gbTitle->Caption(), " Salarisverwerking ");
  // Width and height follow the content while AutoSize is on.
  dlg.SetWidth(999);
  dlg.SetHeight(999);
  EXPECT_EQ(dlg.Width(), 400);
  EXPECT_EQ(dlg.Height(), 300);
  dlg.SetAutoSize(false);
  dlg.SetWidth(420);
  dlg.SetHeight(200);
  EXPECT_EQ(dlg.Form()->Width(), 420);
  EXPECT_EQ(dlg.Form()->ClientHeight(), 200);
}

TEST(ProgressDialog, PositionIsClampedAndCompletionEnablesOk) {
  TvizProgressDialog dlg(nullptr);
  dlg.SetProgressPosition(-5);
  EXPECT_EQ(dlg.ProgressPosition(), 0);
  dlg.SetProgressPosition(80);
  dlg.SetMax(50);
  EXPECT_EQ(dlg.ProgressPosition(), 50);
  EXPECT_EQ(dlg.pbMain->Max(), 50);
  struct Case {
    int Min, Max, Pos, Percentage;
  } cases[] = {{0, 100, 0, 0}, {0, 1000, 996, 100}, {0, 1000, 995, 100}, {0, 200, 1, 0}, {0, 200, 3, 2},
               {0, 200, 5, 2}, {10, 10, 10, 0}, {0, 8, 2, 25}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Pos);
    dlg.SetMin(c.Min);
    dlg.SetMax(c.Max);
    dlg.SetProgressPosition(c.Pos);
    EXPECT_EQ(dlg.GetPercentage(), c.Percentage);
  }
  dlg.SetMin(0);
  dlg.SetMax(1000);
  int completed = 0;
  dlg.OnCompleted = [&](TObject *) { ++completed; };
  dlg.SetProgress(996);
  EXPECT_TRUE(dlg.ProgressCompleted());
  EXPECT_FALSE(dlg.btnOk->Enabled());
  EXPECT_TRUE(dlg.btnCancel->Enabled());
  dlg.SetProgress(1000);
  dlg.StepProgress(5);
  EXPECT_EQ(completed, 2);
  EXPECT_TRUE(dlg.btnOk->Enabled());
  EXPECT_FALSE(dlg.btnCancel->Enabled());
  dlg.ResetProgress();
  EXPECT_EQ(dlg.ProgressPosition(), 0);
  EXPECT_FALSE(dlg.btnOk->Enabled());
}

TEST(ProgressDialog, NonModalShowsAtOnceAndAutoCloseClosesAtMax) {
  TvizProgressDialog dlg(nullptr);
  dlg.SetAutoClose(true);
  int shown = 0, hidden = 0;
  dlg.OnShow = [&](TObject *) { ++shown; };
  dlg.OnHide = [&](TObject *) { ++hidden; };
  EXPECT_TRUE(dlg.Execute());
  EXPECT_TRUE(dlg.Form()->Visible());
  EXPECT_EQ(shown, 1);
  dlg.SetProgress(50);
  EXPECT_TRUE(dlg.Form()->Visible());
  dlg.CompleteProgress();
  EXPECT_FALSE(dlg.Form()->Visible());
  EXPECT_EQ(hidden, 1);
}

TEST(ProgressDialog, CancelAsksFirstAndSetsTheFlag) {
  TvizProgressDialog dlg(nullptr);
  dlg.SetInterruptable(true);
  dlg.Loaded();
  EXPECT_TRUE(dlg.btnCancel->Visible());
  EXPECT_TRUE(dlg.btnCancel->Enabled());
  dlg.Execute();
  bool allow = false, queried = false;
  int cancelled = 0;
  dlg.OnQueryCancelProgress = [&](TvizCustomProgressDialog *d, bool &Allow) {
    queried = d->QueryingCancel();
    Allow = allow;
  };
  dlg.OnProgressCancelled = [&](TObject *) { ++cancelled; };
  tl::test::Click(dlg.btnCancel);
  EXPECT_TRUE(queried);
  EXPECT_FALSE(dlg.QueryingCancel());
  EXPECT_FALSE(dlg.Cancelled());
  EXPECT_EQ(cancelled, 0);
  allow = true;
  dlg.SetAutoClose(true);
  tl::test::Click(dlg.btnCancel);
  EXPECT_TRUE(dlg.Cancelled());
  EXPECT_EQ(cancelled, 1);
  EXPECT_FALSE(dlg.Form()->Visible());
  // Showing again clears the flag.
  dlg.Execute();
  EXPECT_FALSE(dlg.Cancelled());
}

TEST(ProgressDialog, LayoutFollowsTheShownParts) {
  TvizProgressDialog dlg(nullptr);
  dlg.SetDialogText("Een lange tekst die over meer regels loopt, omdat het venster smal is en de tekst breed.");
  int withText = dlg.Form()->ClientHeight();
  dlg.SetShowDialogText(false);
  EXPECT_FALSE(dlg.gbTitle->Visible());
  EXPECT_LT(dlg.Form()->ClientHeight(), withText);
  EXPECT_EQ(dlg.Form()->ClientHeight(), dlg.pnlBars->Height() + dlg.pnlButtons->Height() + 8);
  int oneBar = dlg.pnlBars->Height();
  dlg.SetShowSecondBar(true);
  EXPECT_TRUE(dlg.pnlUpperBar->Visible());
  EXPECT_EQ(dlg.pnlBars->Height(), oneBar + 25 + 2);
}

TEST(ProgressDialog, ModalWithoutTaskEnablesOkAndWaitsForIt) {
  tl::test::ScriptedDialogs dialogs;
  TvizProgressDialog dlg(nullptr);
  dlg.SetModal(true);
  bool okSeen = false;
  dialogs.OnModal([&](TCustomForm *f) {
    okSeen = PumpUntil([&] { return dlg.btnOk->Enabled(); });
    tl::test::Click(dlg.btnOk);
    EXPECT_EQ(f->ModalResult(), mrOk);
  });
  EXPECT_TRUE(dlg.Execute());
  EXPECT_TRUE(okSeen);
  EXPECT_EQ(dialogs.Pending(), 0);
}

// A task that writes rows on its own connection in one transaction, a step per row, and rolls
// back when the user cancels: the database has all rows or none.
class ProgressTask : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table TST_PROGRESS (ID integer not null)");
  }
  void SetUp() override { Exec("delete from TST_PROGRESS"); }

  // Runs the dialog; the user's part is given.
  void Run(const std::function<void(TvizProgressDialog &)> &user, int rows, bool &result) {
    auto conn = Connection().Clone("ProgressTask");
    dlg = std::make_unique<TvizProgressDialog>(nullptr);
    dlg->SetModal(true);
    dlg->SetInterruptable(true);
    dlg->Loaded();
    dlg->SetMax(rows);
    dlg->OnStartProgress = [&, rows](TvizCustomProgressDialog *d) {
      auto *p = static_cast<TvizProgressDialog *>(d);
      TUniConnection *c = conn.get();
      c->Connect();
      TUniQuery q(nullptr);
      q.SetConnection(c);
      q.SQL()->SetText("insert into TST_PROGRESS (ID) values (:ID)");
      c->StartTransaction();
      try {
        q.Prepare();
        for (int i = 1; i <= rows; ++i) {
          if (p->Cancelled()) {
            c->Rollback();
            p->SetProgressText("Afgebroken");
            c->Disconnect();
            return;
          }
          if (i == failAt) throw Exception("Schijf vol");
          q.ParamByName("ID")->SetAsInteger(i);
          q.ExecSQL();
          p->StepProgress(1);
        }
        c->Commit();
      } catch (...) {
        if (c->InTransaction()) c->Rollback();
        c->Disconnect();
        throw;
      }
      c->Disconnect();
    };
    dialogs.OnModal([&](TCustomForm *) { user(*dlg); });
    result = dlg->Execute();
  }
  int Rows() { return Scalar("select count(*) from TST_PROGRESS").AsInteger(); }

  tl::test::ScriptedDialogs dialogs;
  std::unique_ptr<TvizProgressDialog> dlg;
  int failAt = 0;
};

TEST_F(ProgressTask, CancelledHalfwayRollsBackEverything) {
  bool result = false;
  bool reachedHalf = false, finished = false;
  Run(
      [&](TvizProgressDialog &d) {
        // The window answers while the task runs: the bar moves and Cancel can be pressed.
        reachedHalf = PumpUntil([&] { return d.pbMain->Position() >= 20; });
        tl::test::Click(d.btnCancel);
        finished = PumpUntil([&] { return d.btnOk->Enabled(); });
        EXPECT_FALSE(d.btnCancel->Enabled());
        tl::test::Click(d.btnOk);
      },
      40, result);
  EXPECT_TRUE(reachedHalf);
  EXPECT_TRUE(finished);
  EXPECT_TRUE(result);
  EXPECT_TRUE(dlg->Cancelled());
  EXPECT_LT(dlg->ProgressPosition(), 40);
  EXPECT_EQ(dlg->ProgressText(), "Afgebroken");
  EXPECT_EQ(Rows(), 0);
}

TEST_F(ProgressTask, RunToTheEndKeepsAllRows) {
  bool result = false;
  Run(
      [&](TvizProgressDialog &d) {
        EXPECT_TRUE(PumpUntil([&] { return d.btnOk->Enabled(); }));
        tl::test::Click(d.btnOk);
      },
      25, result);
  EXPECT_TRUE(result);
  EXPECT_FALSE(dlg->Cancelled());
  EXPECT_EQ(dlg->ProgressPosition(), 25);
  EXPECT_EQ(Rows(), 25);
}

TEST_F(ProgressTask, TaskThatRaisesClosesTheWindowAndShowsItsError) {
  failAt = 7;
  bool result = true;
  Run(
      [&](TvizProgressDialog &d) {
        dialogs.AnswerMessage(mrOk); // the error message that follows the window
        // No click needed: the failed task closes the window itself.
        EXPECT_TRUE(PumpUntil([&] { return d.Form()->ModalResult() != mrNone; }));
      },
      20, result);
  EXPECT_FALSE(result);
  EXPECT_EQ(dlg->TaskError(), "Schijf vol");
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Message), 1);
  EXPECT_NE(dialogs.Last().Text.find("Schijf vol"), std::string::npos);
  EXPECT_EQ(Rows(), 0);
}

} // namespace
