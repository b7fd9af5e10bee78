#include <gtest/gtest.h>

#include "platform/vcl/TestKit.h"
#include "platform/win/VirtualKeys.h"
#include "ui/controls/ButtonPanel.h"
#include "ui/controls/vizDateEdit.h"

namespace {

class DateEditTab : public ::testing::Test {
protected:
  void SetUp() override {
    form = TForm::Create<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 200);
    before = new TEdit(form);
    before->SetParent(form);
    date = new TvizDateEdit(form);
    date->SetParent(form);
    date->SetTop(30);
    after = new TEdit(form);
    after->SetParent(form);
    after->SetTop(60);
    form->Show();
    tl::test::ProcessEvents();
  }
  void TearDown() override { form->Free(); }
  TForm *form = nullptr;
  TEdit *before = nullptr, *after = nullptr;
  TvizDateEdit *date = nullptr;
};

TEST_F(DateEditTab, TabLeavesTheEditBothWays) {
  struct Case {
    TShiftState Shift;
    TEdit *Expected;
  } cases[] = {{0, nullptr}, {ssShift, nullptr}, {ssCtrl | ssShift, nullptr}};
  cases[0].Expected = after;
  cases[1].Expected = before;
  cases[2].Expected = after;
  for (const auto &c : cases) {
    date->SetFocus();
    tl::test::PressKey(date, VK_TAB, c.Shift);
    EXPECT_EQ(form->ActiveControl(), c.Expected) << c.Shift;
    EXPECT_EQ(date->Text().find('\t'), std::string::npos);
  }
}

TEST_F(DateEditTab, WithoutExitOnTabTheTabCharacterIsStillNotTyped) {
  date->SetExitOnTab(false);
  date->SetFocus();
  char tab = '\t';
  EXPECT_FALSE(date->KeyPress(tab)); // its own handling applies
  date->SetExitOnTab(true);
  tab = '\t';
  EXPECT_TRUE(date->KeyPress(tab));
  EXPECT_EQ(tab, 0);
}

std::unique_ptr<TBitmap> Blank(int w, int h, TColor colour = clWhite) {
  auto bmp = std::make_unique<TBitmap>(w, h);
  bmp->Canvas()->Brush()->SetColor(colour);
  bmp->Canvas()->FillRect(Rect(0, 0, w, h));
  return bmp;
}

TEST(SelectLabel, ADoubleClickSelectsItAndChangesItsEdge) {
  auto form = std::unique_ptr<TForm>(TForm::Create<TForm>(nullptr));
  auto *label = new TSelectLabel(form.get());
  label->SetParent(form.get());
  label->SetAutoSize(false);
  label->SetBounds(10, 10, 60, 20);
  label->SetCaption("Ziek");
  form->Show();
  tl::test::ProcessEvents();
  auto before = Blank(60, 20);
  label->PaintEdge(before->Canvas());
  EXPECT_FALSE(label->Selected);
  int clicks = 0;
  label->OnDblClick = [&](TObject *) { ++clicks; };
  tl::test::DblClick(label);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(label->Selected);
  auto after = Blank(60, 20);
  label->PaintEdge(after->Canvas());
  EXPECT_NE(before->Pixel(59, 19), after->Pixel(59, 19)); // dark shadow became shadow
  EXPECT_NE(after->Pixel(59, 19), clWhite);
}

TEST(ButtonPanel, ShowsItselfPushedWhileItsHandlerRuns) {
  auto form = std::unique_ptr<TForm>(TForm::Create<TForm>(nullptr));
  auto *panel = new TButtonPanel(form.get());
  panel->SetParent(form.get());
  panel->SetCaption("   Nummer");
  form->Show();
  tl::test::ProcessEvents();
  TBevelCut inner = bvNone, outer = bvNone;
  panel->OnClick = [&](TObject *) {
    inner = panel->BevelInner();
    outer = panel->BevelOuter();
    panel->SetSortOrder(panel->SortOrder() == soAscending ? soDescending : soAscending);
  };
  tl::test::Click(panel);
  EXPECT_EQ(inner, bvRaised);
  EXPECT_EQ(outer, bvNone);
  EXPECT_EQ(panel->BevelInner(), bvNone);
  EXPECT_EQ(panel->BevelOuter(), bvRaised);
  EXPECT_EQ(panel->SortOrder(), soAscending);
  panel->OnClick = nullptr;
  tl::test::Click(panel); // without a handler nothing changes
  EXPECT_EQ(panel->BevelOuter(), bvRaised);
}

TEST(ButtonPanel, TheArrowPointsTheWayOfTheOrder) {
  auto form = std::unique_ptr<TForm>(TForm::Create<TForm>(nullptr));
  auto *panel = new TButtonPanel(form.get());
  const TRect r = Rect(0, 0, 100, 21);
  // x = 91; ascending: apex at y = (21 - 7) / 2 = 7, base at y + 6 = 13.
  panel->SetSortOrder(soAscending);
  auto up = Blank(100, 21, clYellow);
  panel->PaintArrow(up->Canvas(), r);
  EXPECT_NE(up->Pixel(92, 7), clYellow);  // the apex line
  EXPECT_NE(up->Pixel(90, 13), clYellow); // the base
  EXPECT_EQ(up->Pixel(91, 3), clYellow);
  // Descending: y = (21 + 7) / 2 - 1 = 13, base at y - 6 = 7.
  panel->SetSortOrder(soDescending);
  auto down = Blank(100, 21, clYellow);
  panel->PaintArrow(down->Canvas(), r);
  EXPECT_NE(down->Pixel(92, 13), clYellow);
  EXPECT_NE(down->Pixel(90, 7), clYellow);
  panel->SetSortOrder(soNone);
  auto none = Blank(100, 21, clYellow);
  panel->PaintArrow(none->Canvas(), r);
  for (int x = 80; x < 100; ++x)
    for (int y = 0; y < 21; ++y) ASSERT_EQ(none->Pixel(x, y), clYellow);
}

} // namespace
