// Tool bars as the platform drew them (pictures from the icon set under the actions' numbers, a
// chevron for the buttons that do not fit) and windows that stay above the window they were
// opened from.

#include <gtest/gtest.h>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Icons.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"

namespace {

struct Bar {
  TForm *Form = nullptr;
  TToolBar *ToolBar = nullptr;
  TActionList *Actions = nullptr;
  std::vector<std::string> Ran;
  std::vector<TToolButton *> Buttons;

  // Ten buttons with captions below their pictures, as the main window's module bar has them.
  explicit Bar(int width) {
    Form = TForm::Create<TForm>(Application);
    Form->SetBounds(0, 0, width, 200);
    ToolBar = new TToolBar(Form);
    ToolBar->SetParent(Form);
    ToolBar->SetShowCaptions(true);
    Actions = new TActionList(Form);
    const char *captions[] = {"Home", "Relaties", "Contract", "Bonnen", "Factuur", "Personeel", "Meldingen", "Verlof", "Uren", "Afsluiten"};
    int left = 0;
    for (const char *caption : captions) {
      auto *a = new TAction(Form);
      a->SetCaption(caption);
      a->SetImageIndex(100 + static_cast<int>(Buttons.size()));
      a->SetActionList(Actions);
      a->OnExecute = [this, caption](TObject *) { Ran.push_back(caption); };
      auto *b = new TToolButton(Form);
      b->SetLeft(left += 64);
      b->SetParent(ToolBar);
      b->SetAction(a);
      Buttons.push_back(b);
    }
    tl::test::Realize(Form);
  }
  ~Bar() { Form->Free(); }
  // Whether the button lies wholly inside the bar.
  bool OnTheBar(TToolButton *b) const { return b->Left() >= 0 && b->Left() + b->Width() <= ToolBar->ClientWidth(); }
};

TEST(ToolBarOverflow, ButtonsBeyondTheEndAreReachedThroughTheChevron) {
  Bar bar(300);
  const std::vector<TToolButton *> hidden = bar.ToolBar->OverflowButtons();
  ASSERT_FALSE(hidden.empty());
  // Every button is either wholly on the bar or behind the chevron, never both, never cut.
  for (TToolButton *b : bar.Buttons) {
    const bool behind = std::find(hidden.begin(), hidden.end(), b) != hidden.end();
    EXPECT_NE(behind, bar.OnTheBar(b)) << b->Caption();
  }
  EXPECT_EQ(hidden.back(), bar.Buttons.back()) << "the bar's tail goes behind the chevron";
  const std::vector<std::string> texts = bar.ToolBar->OverflowMenuTexts();
  ASSERT_EQ(texts.size(), hidden.size());
  EXPECT_EQ(texts.back(), "Afsluiten");
  bar.ToolBar->ClickOverflowEntry(static_cast<int>(texts.size()) - 1);
  EXPECT_EQ(bar.Ran, std::vector<std::string>{"Afsluiten"});
}

TEST(ToolBarOverflow, AWiderWindowTakesTheButtonsBack) {
  Bar bar(300);
  ASSERT_FALSE(bar.ToolBar->OverflowButtons().empty());
  bar.Form->SetWidth(1200);
  tl::test::ProcessEvents();
  EXPECT_TRUE(bar.ToolBar->OverflowButtons().empty());
  for (TToolButton *b : bar.Buttons) EXPECT_TRUE(bar.OnTheBar(b)) << b->Caption();
}

TEST(ToolBarPictures, ActionsNumbersNamePicturesOfTheIconSetAndCaptionsFit) {
  Bar bar(1200);
  for (TToolButton *b : bar.Buttons) {
    EXPECT_EQ(b->ImageIndex(), b->Action() ? static_cast<TCustomAction *>(b->Action())->ImageIndex() : -1);
    EXPECT_FALSE(tl::vcl::StandardIconFile(b->ImageIndex(), bar.ToolBar->ImageSize()).empty()) << b->Caption();
  }
  // Captions below pictures: the buttons are as high as both.
  EXPECT_GE(bar.Buttons[0]->Height(), 24 + 13);
  EXPECT_TRUE(tl::test::FindCutTexts(bar.Form).empty());
  EXPECT_TRUE(tl::vcl::StandardIconName(99999).empty());
}

// A window of the program that hosts the others, and one of them inside it.
struct Frame {
  TForm *Main = TForm::Create<TForm>(Application);
  TForm *Child = nullptr;
  TCustomForm *Before = Application->MainForm();
  Frame() {
    Application->SetMainForm(Main);
    Main->SetFormStyle(fsMDIForm);
    Main->SetBounds(0, 0, 800, 600);
    Main->Show();
    Child = TForm::Create<TForm>(Main);
    Child->SetFormStyle(fsMDIChild);
    Child->SetCaption("Kind");
    Child->Show();
    tl::test::ProcessEvents();
  }
  ~Frame() {
    Application->SetMainForm(Before);
    Main->Free();
  }
};

TEST(OwnedWindows, ADialogOpenedFromAnMdiChildStaysAboveIt) {
  Frame frame;
  tl::test::ScriptedDialogs dialogs;
  TForm *dialog = TForm::Create<TForm>(frame.Child);
  dialog->SetBorderStyle(bsDialog);
  bool above = false, checked = false;
  dialogs.OnModal([&](TCustomForm *f) {
    checked = true;
    above = tl::test::StaysAbove(f, frame.Child);
  });
  dialog->ShowModal();
  EXPECT_TRUE(checked);
  EXPECT_TRUE(above);
  // A window that was not opened from it is not held above it.
  TForm *other = TForm::Create<TForm>(Application);
  other->Show();
  tl::test::ProcessEvents();
  EXPECT_FALSE(tl::test::StaysAbove(other, frame.Child));
  other->Free();
}

TEST(OwnedWindows, EveryWindowShowsTheProgramsIcon) {
  TBitmap icon(32, 32);
  icon.Canvas()->Brush()->SetColor(clNavy);
  icon.Canvas()->FillRect(Rect(0, 0, 32, 32));
  tl::vcl::SetProgramIcon(&icon);
  Frame frame;
  EXPECT_TRUE(tl::test::ShowsProgramIcon(frame.Main));
  TForm *dialog = TForm::Create<TForm>(Application);
  dialog->SetBorderStyle(bsDialog);
  dialog->Show();
  tl::test::ProcessEvents();
  EXPECT_TRUE(tl::test::ShowsProgramIcon(dialog));
  dialog->Free();
}

} // namespace
