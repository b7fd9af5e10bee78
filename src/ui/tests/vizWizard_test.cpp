#include <gtest/gtest.h>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/vizWizard.h"
#include "ui/vizWizardForms.h"
#include "ui/tests/WizardTestKit.h"

// A page with one edit that must be filled before the wizard goes on; what it saves is kept in
// the wizard's shared record.
struct TestWizardData {
  std::vector<std::string> Saved;
  std::vector<std::string> Loaded;
  int Refused = 0;
};
TestWizardData gData;

class TfrmTestNamePage : public TfrmWizardForm {
  TL_CLASS(TfrmTestNamePage, TfrmWizardForm)
public:
  explicit TfrmTestNamePage(TComponent *AOwner) : TfrmWizardForm(AOwner) {}
  TEdit *edtName = nullptr;

protected:
  void CreateComponents() override {
    edtName = new TEdit(this);
    edtName->SetName("edtName");
    edtName->SetParent(this);
    OnLoadInformation = [](TfrmWizardForm *f) { gData.Loaded.push_back(f->WizardItem()->Name()); };
    OnSaveInformation = [this](TfrmWizardForm *f) { gData.Saved.push_back(f->WizardItem()->Name() + ":" + edtName->Text()); };
    OnCheckNext = [this](TfrmWizardForm *, bool &allow) {
      allow = !edtName->Text().empty();
      if (!allow) ++gData.Refused;
    };
  }
};
TL_IMPLEMENT_FORM(TfrmTestNamePage, TfrmWizardForm)

namespace {

using tl::test::WizardMain;
TfrmTestNamePage *Page(TCustomForm *f) { return dynamic_cast<TfrmTestNamePage *>(WizardMain(f)->Page()); }

class WizardRun : public ::testing::Test {
protected:
  void SetUp() override {
    gData = {};
    wiz = std::make_unique<TvizWizard>(nullptr);
    wiz->SetName("wizTest");
    wiz->ShowProgressBar = true;
    TvizWizardItems *level = wiz->Items();
    for (const char *name : {"Een", "Twee", "Drie"}) {
      TvizWizardItem *item = level->AddItem();
      item->SetName(name);
      item->SetForm("TfrmTestNamePage");
      level = item->Children();
    }
  }
  std::unique_ptr<TvizWizard> wiz;
  tl::test::ScriptedDialogs dialogs;
};

TEST_F(WizardRun, PagesRunInOrderAndACheckStopsNext) {
  std::vector<std::pair<int, int>> progress;
  int finished = 0;
  wiz->AfterFinish = [&](TvizWizard *) { ++finished; };
  dialogs.OnModal([&](TCustomForm *f) {
    auto *m = WizardMain(f);
    EXPECT_EQ(m->Caption(), "wizTest - Een");
    EXPECT_FALSE(m->actBack->Enabled());
    EXPECT_TRUE(m->actNext->Enabled());
    EXPECT_FALSE(m->actFinish->Enabled());
    progress.emplace_back(m->pgbWizard->Position(), m->pgbWizard->Max());
    tl::test::Click(m->btnNext); // empty name: refused
    EXPECT_EQ(wiz->CurrentItem()->Name(), "Een");
    EXPECT_EQ(gData.Refused, 1);
    tl::test::TypeText(Page(f)->edtName, "Jansen");
    tl::test::Click(m->btnNext);
    ASSERT_EQ(wiz->CurrentItem()->Name(), "Twee");
    progress.emplace_back(m->pgbWizard->Position(), m->pgbWizard->Max());
    EXPECT_TRUE(m->actBack->Enabled());
    tl::test::Click(m->btnBack);
    ASSERT_EQ(wiz->CurrentItem()->Name(), "Een");
    EXPECT_EQ(Page(f)->edtName->Text(), ""); // a new page for the step
    tl::test::TypeText(Page(f)->edtName, "Pieters");
    tl::test::Click(m->btnNext);
    tl::test::TypeText(Page(f)->edtName, "Utrecht");
    tl::test::Click(m->btnNext);
    ASSERT_EQ(wiz->CurrentItem()->Name(), "Drie");
    progress.emplace_back(m->pgbWizard->Position(), m->pgbWizard->Max());
    EXPECT_FALSE(m->actNext->Enabled());
    EXPECT_TRUE(m->actFinish->Enabled());
    wiz->SetAllowNext(false);
    EXPECT_FALSE(m->actFinish->Enabled());
    wiz->SetAllowNext(true);
    tl::test::Click(m->btnFinish); // empty: refused
    EXPECT_EQ(wiz->CurrentItem()->Name(), "Drie");
    tl::test::TypeText(Page(f)->edtName, "klaar");
    tl::test::Click(m->btnFinish);
  });
  EXPECT_TRUE(wiz->Execute());
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}}));
  EXPECT_EQ(gData.Saved, (std::vector<std::string>{"Een:Jansen", "Twee:", "Een:Pieters", "Twee:Utrecht", "Drie:klaar"}));
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(wiz->CurrentItem(), nullptr);
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST_F(WizardRun, CancelAsksAndLeavesWithoutSaving) {
  dialogs.OnModal([&](TCustomForm *f) {
    auto *m = WizardMain(f);
    tl::test::TypeText(Page(f)->edtName, "x");
    dialogs.AnswerMessage(mrNo);
    tl::test::Click(m->btnCancel);
    EXPECT_EQ(wiz->CurrentItem()->Name(), "Een");
    dialogs.AnswerMessage(mrYes);
    tl::test::Click(m->btnCancel);
  });
  EXPECT_FALSE(wiz->Execute());
  EXPECT_TRUE(gData.Saved.empty());
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Message), 2);
  EXPECT_EQ(dialogs.Last().Text, "Weet u zeker dat u wilt annuleren?");
}

TEST_F(WizardRun, IndexBeyondChildrenFinishes) {
  wiz->Items()->GetItem(0)->SetChildIndex(0);
  dialogs.OnModal([&](TCustomForm *f) {
    auto *page = Page(f);
    page->OnDetermineResultIndex = [](TfrmWizardForm *, int &index) { index = 5; };
    tl::test::TypeText(page->edtName, "kort");
    tl::test::Click(WizardMain(f)->btnNext);
  });
  EXPECT_TRUE(wiz->Execute());
  EXPECT_EQ(gData.Saved, std::vector<std::string>{"Een:kort"});
}

// The help image stands in the button row only on steps that have a help text; clicking it
// shows that text. The wizard brings its own icon when none was given.
TEST_F(WizardRun, HelpIconShowsOnlyOnStepsWithHelp) {
  wiz->Items()->GetItem(0)->HelpDescription()->SetHtml("Vul de <b>naam</b> in.");
  wiz->Items()->GetItem(0)->Children()->GetItem(0)->Children()->GetItem(0)->HelpDescription()->SetHtml("Laatste stap.");
  wiz->HelpHint = "Uitleg bij deze stap";
  std::vector<bool> shown;
  std::string helpText;
  dialogs.OnModal([&](TCustomForm *f) {
    auto *m = WizardMain(f);
    EXPECT_FALSE(m->imgHelp->Picture()->Empty());
    EXPECT_EQ(m->imgHelp->Hint(), "Uitleg bij deze stap");
    for (const char *name : {"Een", "Twee", "Drie"}) {
      EXPECT_EQ(wiz->CurrentItem()->Name(), name);
      shown.push_back(m->pnlHelp->Visible());
      if (wiz->CurrentItem()->Name() == "Een") {
        dialogs.OnModal([&](TCustomForm *hint) {
          helpText = static_cast<TfrmWizardHint *>(hint)->pnlHint->HTMLText();
          tl::test::Click(static_cast<TfrmWizardHint *>(hint)->btnOk);
        });
        tl::test::Click(m->imgHelp);
      }
      tl::test::TypeText(Page(f)->edtName, name);
      tl::test::Click(wiz->CurrentItem()->Children()->Count() ? m->btnNext : m->btnFinish);
    }
  });
  EXPECT_TRUE(wiz->Execute());
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(helpText, "Vul de <b>naam</b> in.");
  EXPECT_FALSE(wiz->HelpIcon()->Empty());
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST_F(WizardRun, RestartShowsTheFirstPageAgain) {
  int finished = 0;
  wiz->AfterFinish = [&](TvizWizard *) { ++finished; };
  wiz->Items()->GetItem(0)->Children()->Clear();
  auto run = [](bool restart) {
    return [restart](TCustomForm *f) {
      WizardMain(f)->chkRestart->SetChecked(restart);
      tl::test::TypeText(Page(f)->edtName, restart ? "eerste" : "tweede");
      tl::test::Click(WizardMain(f)->btnFinish);
    };
  };
  dialogs.OnModal(run(true));
  dialogs.OnModal(run(false));
  EXPECT_TRUE(wiz->Execute());
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(gData.Loaded, (std::vector<std::string>{"Een", "Een"}));
  EXPECT_FALSE(wiz->Restart);
}

TEST_F(WizardRun, MovesByIdAndByDisplacement) {
  wiz->Items()->GetItem(0)->Children()->GetItem(0)->Children()->GetItem(0)->SetID("7");
  dialogs.OnModal([&](TCustomForm *) {
    wiz->GoToItemID("7");
    EXPECT_EQ(wiz->CurrentItem()->Name(), "Drie");
    wiz->MoveBy(-1);
    EXPECT_EQ(wiz->CurrentItem()->Name(), "Twee");
    dialogs.AnswerMessage(mrOk);
    wiz->MoveBy(-2);
    EXPECT_EQ(wiz->CurrentItem()->Name(), "Twee");
    EXPECT_EQ(dialogs.Last().Text,
              "Cannot move backward using a displacement number. Number of displacements is too large.");
    dialogs.AnswerMessage(mrOk);
    wiz->GoToItemID("99");
    EXPECT_EQ(dialogs.Last().Text, "Cannot move to item with ID=99 Item does not exists.");
    wiz->ConfirmCancel = false;
    tl::test::Click(WizardMain(wiz->MainForm())->btnCancel);
  });
  EXPECT_FALSE(wiz->Execute());
}

TEST_F(WizardRun, EnterOnTheFocusedButtonRunsThatButton) {
  wiz->NextShortCut = ShortCut(VK_RETURN, 0);
  dialogs.OnModal([&](TCustomForm *f) {
    auto *m = WizardMain(f);
    tl::test::TypeText(Page(f)->edtName, "a");
    m->actNext->Execute(); // Enter as Next's short-cut, focus on the page
    ASSERT_EQ(wiz->CurrentItem()->Name(), "Twee");
    m->FocusControl(m->btnBack);
    m->actNext->Execute(); // Enter while Back has the focus goes back
    EXPECT_EQ(wiz->CurrentItem()->Name(), "Een");
    wiz->ConfirmCancel = false;
    tl::test::Click(m->btnCancel);
  });
  EXPECT_FALSE(wiz->Execute());
}

TEST(WizardItems, RulesAndEmptyWizard) {
  tl::test::ScriptedDialogs dialogs;
  TvizWizard wiz(nullptr);
  wiz.SetName("wizLeeg");
  EXPECT_EQ(wiz.Title, "wizLeeg");
  dialogs.AnswerMessage(mrOk);
  int finished = 0;
  wiz.AfterFinish = [&](TvizWizard *) { ++finished; };
  EXPECT_TRUE(wiz.Execute());
  EXPECT_EQ(dialogs.Last().Text, "The wizard wizLeeg is empty.");
  EXPECT_EQ(finished, 1);

  TvizWizard sub(nullptr);
  TvizWizardItem *item = wiz.Items()->AddItem();
  item->SetForm("TfrmTestNamePage");
  dialogs.AnswerMessage(mrOk);
  item->SetWizard(&sub);
  EXPECT_EQ(item->Wizard(), nullptr);
  EXPECT_NE(dialogs.Last().Text.find("The Wizard property can not be set when the Form property is set."), std::string::npos);
  TvizWizardItem *child = item->Children()->AddItem();
  EXPECT_EQ(child->GetWizard(), &wiz);
  EXPECT_EQ(child->Parent(), item);
  EXPECT_EQ(TvizWizardItem::NextFreeID(&wiz), "0");
  item->SetID("0");
  child->SetID("4");
  EXPECT_EQ(TvizWizardItem::NextFreeID(&wiz), "5");
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST(WizardPages, SubWizardStepShowsItsTextAndRunsAfterFinishing) {
  tl::test::ScriptedDialogs dialogs;
  TvizWizard main(nullptr), sub(nullptr);
  main.SetName("wizMain");
  sub.SetName("wizSub");
  TvizWizardItem *step = main.Items()->AddItem();
  step->SetName("Sub");
  step->SetWizard(&sub);
  step->WizardRunText()->SetHtml("<B>Nu de tweede wizard</B>");
  TvizWizardItem *subStep = sub.Items()->AddItem();
  subStep->SetName("Binnen");
  subStep->SetForm("TfrmTestNamePage");
  gData = {};
  dialogs.OnModal([](TCustomForm *f) {
    auto *page = dynamic_cast<TfrmSubWizardExecute *>(WizardMain(f)->Page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->pnlText->HTMLText(), "<B>Nu de tweede wizard</B>");
    tl::test::Click(WizardMain(f)->btnFinish);
  });
  dialogs.OnModal([](TCustomForm *f) {
    tl::test::TypeText(Page(f)->edtName, "binnen");
    tl::test::Click(WizardMain(f)->btnFinish);
  });
  EXPECT_TRUE(main.Execute());
  EXPECT_EQ(gData.Saved, std::vector<std::string>{"Binnen:binnen"});
}

TEST(WizardPages, UnregisteredPageIsReportedAndTheStepHasNoPage) {
  tl::test::ScriptedDialogs dialogs;
  TvizWizard wiz(nullptr);
  wiz.SetName("wizFout");
  wiz.WizardType = wztEmpty;
  wiz.LeftPanelWidth = 300;
  wiz.Items()->AddItem()->SetForm("TfrmDoesNotExist");
  dialogs.AnswerMessage(mrOk);
  dialogs.OnModal([&](TCustomForm *f) {
    EXPECT_EQ(WizardMain(f)->Page(), nullptr);
    EXPECT_EQ(WizardMain(f)->LeftPanel(), nullptr); // the empty frame has no picture panels
    wiz.ConfirmCancel = false;
    tl::test::Click(WizardMain(f)->btnCancel);
  });
  EXPECT_FALSE(wiz.Execute());
  EXPECT_NE(dialogs.Requests().front().Text.find("Unable to get the form class (class='TfrmDoesNotExist')."), std::string::npos);
}

} // namespace
