#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"

namespace {

class TFrmFocus : public TForm {
  TL_CLASS(TFrmFocus, TForm)
public:
  explicit TFrmFocus(TComponent *AOwner) : TForm(AOwner) {}
  TEdit *edtA = nullptr, *edtB = nullptr, *edtC = nullptr;
  std::vector<std::string> Log;

protected:
  void CreateComponents() override {
    SetCaption("Focus");
    SetBounds(10, 10, 300, 200);
    edtA = MakeEdit("edtA", 10);
    edtB = MakeEdit("edtB", 40);
    edtC = MakeEdit("edtC", 70);
  }
  TEdit *MakeEdit(const std::string &name, int top) {
    auto *e = new TEdit(this);
    e->SetName(name);
    e->SetParent(this);
    e->SetTop(top);
    e->OnEnter = [this, name](TObject *) { Log.push_back("enter " + name); };
    e->OnExit = [this, name](TObject *) { Log.push_back("exit " + name); };
    return e;
  }
};

TL_IMPLEMENT_CLASS(TFrmFocus, TForm)

struct FocusFixture : ::testing::Test {
  void SetUp() override {
    f = TForm::Create<TFrmFocus>(Application);
    f->Show();
    f->Log.clear();
  }
  void TearDown() override { f->Free(); }
  TFrmFocus *f = nullptr;
};

TEST_F(FocusFixture, TheFirstControlInTabOrderGetsTheFocusAndTabWalksTheOrder) {
  EXPECT_EQ(f->ActiveControl(), f->edtA);
  f->edtC->SetTabOrder(0);
  tl::test::PressKey(f->edtA, VK_TAB);
  EXPECT_EQ(f->ActiveControl(), f->edtB);
  tl::test::PressKey(f->edtB, VK_TAB);
  EXPECT_EQ(f->ActiveControl(), f->edtC); // wraps round to the first in the order
  tl::test::PressKey(f->edtC, VK_TAB, ssShift);
  EXPECT_EQ(f->ActiveControl(), f->edtB);
  EXPECT_EQ(f->Log, (std::vector<std::string>{"exit edtA", "enter edtB", "exit edtB", "enter edtC", "exit edtC",
                                              "enter edtB"}));
}

TEST_F(FocusFixture, OnExitThatSetsTheFocusBackVetoesTheMove) {
  f->edtA->OnExit = [this](TObject *) {
    if (f->edtA->Text().empty()) f->edtA->SetFocus();
  };
  f->edtA->SetText("");
  f->edtB->SetFocus();
  EXPECT_EQ(f->ActiveControl(), f->edtA);
  EXPECT_TRUE(f->Log.empty()); // edtB never entered
  f->edtA->SetText("filled");
  f->edtB->SetFocus();
  EXPECT_EQ(f->ActiveControl(), f->edtB);
}

TEST_F(FocusFixture, AbortInOnExitKeepsTheFocusSilently) {
  f->edtA->OnExit = [](TObject *) { Abort(); };
  f->edtC->SetFocus();
  EXPECT_EQ(f->ActiveControl(), f->edtA);
}

TEST_F(FocusFixture, ScreenReportsActiveControlChanges) {
  int changes = 0;
  Screen->OnActiveControlChange = [&](TObject *) { ++changes; };
  f->edtB->SetFocus();
  f->edtB->SetFocus();
  f->edtC->SetFocus();
  Screen->OnActiveControlChange = nullptr;
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Screen->ActiveControl(), f->edtC);
  EXPECT_EQ(Screen->ActiveForm(), f);
}

TEST_F(FocusFixture, HiddenOrDisabledControlsCannotTakeTheFocus) {
  f->edtB->SetEnabled(false);
  EXPECT_THROW(f->edtB->SetFocus(), EInvalidOperation);
  tl::test::PressKey(f->edtA, VK_TAB);
  EXPECT_EQ(f->ActiveControl(), f->edtC); // the disabled one is skipped
}

TEST_F(FocusFixture, KeyPreviewSeesKeysFirstAndCanConsumeThem) {
  std::vector<std::string> seen;
  f->SetKeyPreview(true);
  f->OnKeyDown = [&](TObject *, WORD &key, TShiftState) {
    seen.push_back("form " + std::to_string(key));
    if (key == VK_F2) key = 0;
  };
  f->edtA->OnKeyDown = [&](TObject *, WORD &key, TShiftState) { seen.push_back("edit " + std::to_string(key)); };
  tl::test::PressKey(f->edtA, VK_F2);
  tl::test::PressKey(f->edtA, VK_F3);
  EXPECT_EQ(seen, (std::vector<std::string>{"form 113", "form 114", "edit 114"}));
}

TEST_F(FocusFixture, KeyPressCanChangeOrSwallowTheTypedCharacter) {
  // As the number edits do: the full stop types the decimal comma; letters are refused.
  f->edtA->OnKeyPress = [](TObject *, char &key) {
    if (key == '.') key = ',';
    else if (std::isalpha(static_cast<unsigned char>(key))) key = 0;
  };
  tl::test::TypeText(f->edtA, "12.5x");
  EXPECT_EQ(f->edtA->Text(), "12,5");
}

TEST_F(FocusFixture, UpperCaseEditAndMaxLengthApplyToTypedText) {
  f->edtA->SetCharCase(ecUpperCase);
  f->edtA->SetMaxLength(4);
  tl::test::TypeText(f->edtA, "abcdef");
  EXPECT_EQ(f->edtA->Text(), "ABCD");
  f->edtB->SetReadOnly(true);
  tl::test::TypeText(f->edtB, "zz");
  EXPECT_EQ(f->edtB->Text(), "");
}

TEST_F(FocusFixture, AutoSelectSelectsTheTextOnEnter) {
  f->edtB->SetText("hello");
  f->edtB->SetFocus();
  EXPECT_EQ(f->edtB->SelStart(), 0);
  EXPECT_EQ(f->edtB->SelLength(), 5);
  f->edtB->SetSelStart(1);
  f->edtB->SetSelLength(3);
  EXPECT_EQ(f->edtB->SelText(), "ell");
}

} // namespace
