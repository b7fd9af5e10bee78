#include <gtest/gtest.h>


#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/VirtualKeys.h"
#include "ui/controls/vizNumEdits.h"

namespace {

class NumberEdits : public ::testing::Test {
protected:
  void SetUp() override {
    form = TForm::Create<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 200);
    real = Place<TvizRealEdit>(0);
    whole = Place<TvizIntegerEdit>(30);
    unsig = Place<TvizCardinalEdit>(60);
    other = Place<TEdit>(90);
    form->Show();
    tl::test::ProcessEvents();
  }
  void TearDown() override { form->Free(); }
  template <class E> E *Place(int top) {
    auto *e = new E(form);
    e->SetParent(form);
    e->SetBounds(0, top, 120, 21);
    return e;
  }
  // Types into an emptied edit.
  void TypeInto(TCommonEdit *e, const std::string &keys) {
    e->SetFocus();
    e->SetText("");
    tl::test::TypeText(e, keys);
  }
  void Leave() { other->SetFocus(); tl::test::ProcessEvents(); }
  void Paste(TCommonEdit *e, const std::string &clip) {
    Clipboard()->SetAsText(clip);
    e->SetFocus();
    tl::test::PressKey(e, 'V', ssCtrl);
  }
  TForm *form = nullptr;
  TvizRealEdit *real = nullptr;
  TvizIntegerEdit *whole = nullptr;
  TvizCardinalEdit *unsig = nullptr;
  TEdit *other = nullptr;
};

TEST_F(NumberEdits, NewEditsShowZero) {
  EXPECT_EQ(real->Text(), "0");
  EXPECT_EQ(whole->Text(), "0");
  EXPECT_EQ(unsig->Text(), "0");
}

TEST_F(NumberEdits, AFullStopTypesTheDecimalComma) {
  TypeInto(real, "12.5");
  EXPECT_EQ(real->Text(), "12,5");
  EXPECT_DOUBLE_EQ(real->Value(), 12.5);
  TypeInto(real, ".5");
  EXPECT_EQ(real->Text(), ",5");
  EXPECT_DOUBLE_EQ(real->Value(), 0.5);
  Leave();
  EXPECT_EQ(real->Text(), "0,5");
}

TEST_F(NumberEdits, KeysThatWouldMakeTheTextUnreadableAreRefused) {
  struct Case {
    TCommonEdit *Edit;
    const char *Keys;
    const char *Shown;
  } cases[] = {
      {real, "1,2,3", "1,23"},   // a second separator is refused
      {real, "2e3x", "2E3"},     // upper case, and letters other than E refused
      {whole, "1.5", "15"},      // no decimal separator in whole numbers
      {whole, "1,5", "15"},
      {whole, "-42", "-42"},
      {whole, "4-2", "42"},      // a sign only in front
      {unsig, "-7+", "7"},       // no signs at all in unsigned edits
      {whole, "99999999999", "999999999"}, // the tenth digit leaves the 32-bit range
  };
  for (const auto &c : cases) {
    TypeInto(c.Edit, c.Keys);
    EXPECT_EQ(c.Edit->Text(), c.Shown) << c.Keys;
  }
}

TEST_F(NumberEdits, ALoneSignBecomesTheMinimumOnLeaving) {
  whole->SetMinValue(-3);
  TypeInto(whole, "-");
  EXPECT_EQ(whole->Text(), "-");
  Leave();
  EXPECT_EQ(whole->Text(), "-3");
}

TEST_F(NumberEdits, ThousandsSeparatorsAreShownAndReadBack) {
  real->SetFormatString("%n");
  real->SetValue(1234.5);
  EXPECT_EQ(real->Text(), "1.234,50");
  EXPECT_DOUBLE_EQ(real->Value(), 1234.5);
  // The unsigned edit keeps separators and so cannot read them.
  unsig->SetMinValue(9);
  unsig->SetText("1.234");
  EXPECT_EQ(unsig->Value(), 9u);
}

TEST_F(NumberEdits, ClampingWarnsAndSignalsOnce) {
  int over = 0, under = 0;
  whole->OnOverflow = [&](TObject *) { ++over; };
  whole->OnUnderflow = [&](TObject *) { ++under; };
  whole->SetMinValue(1);
  whole->SetMaxValue(100);
  whole->SetValidate(true); // reformats the shown 0: below the minimum
  EXPECT_EQ(whole->Text(), "1");
  EXPECT_EQ(under, 1);
  whole->SetValue(250);
  EXPECT_EQ(whole->Text(), "100");
  EXPECT_EQ(whole->Font()->Color(), clRed);
  EXPECT_EQ(over, 1);
  whole->SetValue(50);
  EXPECT_EQ(whole->Font()->Color(), clBlack);
  EXPECT_EQ(over, 1);
  // Changing the range alone does not reformat.
  whole->SetMaxValue(10);
  EXPECT_EQ(whole->Text(), "50");
}

TEST_F(NumberEdits, PastingIsCheckedLikeTyping) {
  Paste(unsig, "4294967295");
  EXPECT_EQ(unsig->Text(), "4294967295");
  EXPECT_EQ(unsig->Value(), 4294967295u);
  unsig->SetText("");
  Paste(unsig, "4294967296");
  EXPECT_EQ(unsig->Text(), "");
  real->SetText("5");
  real->SelectAll();
  Paste(real, "abc");
  EXPECT_EQ(real->Text(), "5");
  real->SelectAll();
  Paste(real, "7,25");
  EXPECT_EQ(real->Text(), "7,25");
}

TEST_F(NumberEdits, CutAfterALeadingSignLeavesTheSign) {
  whole->SetFocus();
  whole->SetText("-12");
  whole->SetSelStart(1);
  whole->SetSelLength(2);
  tl::test::PressKey(whole, 'X', ssCtrl);
  EXPECT_EQ(whole->Text(), "-");
  EXPECT_EQ(Clipboard()->AsText(), "12");
  Leave();
  EXPECT_EQ(whole->Text(), "0");
}

TEST_F(NumberEdits, ResourcesSetTheValueAfterTheFormat) {
  SetPropValue(real, "FormatString", Variant(std::string("%.2f")));
  SetPropValue(real, "Value", Variant(3.14159));
  EXPECT_EQ(real->Text(), "3,14");
  SetPropValue(unsig, "Value", Variant(static_cast<long long>(7)));
  EXPECT_EQ(unsig->Text(), "7");
}

} // namespace
