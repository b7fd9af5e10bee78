#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"

namespace {

// A control that shows a plain native item view, as the grid layers do.
class TNativeList : public TWinControl {
  TL_CLASS(TNativeList, TWinControl)
public:
  explicit TNativeList(TComponent *AOwner) : TWinControl(AOwner) {}
  QListWidget *List() const { return qobject_cast<QListWidget *>(tl::vcl::ExistingWidget(this)); }

protected:
  void *CreateWidget(void *parentWidget) override {
    auto *list = new QListWidget(static_cast<QWidget *>(parentWidget));
    for (const char *s : {"Kantoor Noord", "Kantoor Zuid", "Magazijn"}) list->addItem(s);
    return list;
  }
};
TL_IMPLEMENT_CLASS(TNativeList, TWinControl)

void PressAt(QWidget *w, QPoint p) {
  QPoint g = w->mapToGlobal(p);
  QMouseEvent press(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

TEST(InputFilterOnNativeViews, AClickOnAnItemViewsViewportReachesTheView) {
  TForm *form = TForm::Create<TForm>(Application);
  form->SetBounds(0, 0, 300, 200);
  auto *list = new TNativeList(form);
  list->SetParent(form);
  list->SetBounds(10, 10, 200, 150);
  int downs = 0;
  list->OnMouseDown = [&](TObject *, TMouseButton, TShiftState, int, int) { ++downs; };
  tl::test::Realize(form);
  QListWidget *view = list->List();
  ASSERT_NE(view, nullptr);
  view->setCurrentRow(0);
  QRect third = view->visualItemRect(view->item(2));
  PressAt(view->viewport(), third.center());
  EXPECT_EQ(view->currentRow(), 2);  // the view itself selected the row under the mouse
  EXPECT_EQ(downs, 1);               // and the control still heard the press once
  form->Free();
}

} // namespace

namespace {

TEST(DateTimePickerCheckbox, TheBoxIsShownAndTheUserTurnsTheDateOnAndOff) {
  TForm *form = TForm::Create<TForm>(Application);
  auto *dtp = new TDateTimePicker(form);
  dtp->SetParent(form);
  dtp->SetDate(EncodeDate(2026, 12, 17));
  int changes = 0;
  dtp->OnChange = [&](TObject *) { ++changes; };
  tl::test::Realize(form);
  auto *edit = qobject_cast<QDateTimeEdit *>(tl::vcl::ExistingWidget(dtp));
  ASSERT_NE(edit, nullptr);
  auto *check = edit->findChild<QCheckBox *>();
  ASSERT_NE(check, nullptr);
  EXPECT_FALSE(check->isVisibleTo(edit)) << "no box unless asked for";

  dtp->SetShowCheckbox(true);
  dtp->SetChecked(false);
  tl::test::ProcessEvents();
  EXPECT_TRUE(check->isVisibleTo(edit));
  EXPECT_FALSE(check->isChecked());
  EXPECT_TRUE(edit->isReadOnly()) << "an unchecked date cannot be edited";
  EXPECT_EQ(changes, 0);

  PressAt(check, check->rect().center());
  EXPECT_TRUE(dtp->Checked());
  EXPECT_FALSE(edit->isReadOnly());
  EXPECT_EQ(changes, 1);
  PressAt(check, check->rect().center());
  EXPECT_FALSE(dtp->Checked());
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(dtp->Date(), EncodeDate(2026, 12, 17)) << "the date is kept while unchecked";
  form->Free();
}

} // namespace

namespace {

struct DrawCall {
  int Index;
  TRect Rect;
  TOwnerDrawState State;
};

// Records each call and fills the item red when it is selected, blue otherwise.
TDrawItemEvent Recorder(std::vector<DrawCall> &calls, TCustomListControl *list) {
  return [&calls, list](TWinControl *, int index, const TRect &r, TOwnerDrawState state) {
    calls.push_back({index, r, state});
    list->Canvas()->Brush()->SetColor(state & odSelected ? clRed : clBlue);
    list->Canvas()->FillRect(r);
  };
}

TEST(OwnerDrawnLists, EveryVisibleItemIsDrawnByTheProgramWithItsRectAndState) {
  TForm *form = TForm::Create<TForm>(Application);
  auto *list = new TListBox(form);
  list->SetParent(form);
  list->SetBounds(0, 0, 150, 100);
  list->SetStyle(lbOwnerDrawFixed);
  list->SetItemHeight(20);
  for (int i = 0; i < 10; ++i) list->Items()->Add("Object " + std::to_string(i));
  list->SetItemIndex(1);
  std::vector<DrawCall> calls;
  list->OnDrawItem = Recorder(calls, list);
  tl::test::Realize(form);
  auto *view = qobject_cast<QListWidget *>(tl::vcl::ExistingWidget(list));
  ASSERT_NE(view, nullptr);
  calls.clear();
  QImage shot = view->viewport()->grab().toImage();
  std::map<int, DrawCall> byIndex;
  for (const auto &c : calls) byIndex[c.Index] = c;
  ASSERT_GE(byIndex.size(), 4u);
  EXPECT_LT(byIndex.size(), 10u) << "only the items that fit are drawn";
  EXPECT_EQ(byIndex.begin()->first, 0);
  for (const auto &[i, c] : byIndex) {
    EXPECT_EQ(c.Rect.Top, 20 * i) << i;
    EXPECT_EQ(c.Rect.Bottom - c.Rect.Top, 20) << i;
    EXPECT_EQ((c.State & odSelected) != 0, i == 1) << i;
  }
  const qreal dpr = shot.devicePixelRatio();
  EXPECT_EQ(shot.pixelColor(QPoint(10, 30) * dpr), QColor(Qt::red)) << "the selected item as the program drew it";
  EXPECT_EQ(shot.pixelColor(QPoint(10, 50) * dpr), QColor(Qt::blue));

  list->SetStyle(lbStandard);
  calls.clear();
  view->viewport()->grab();
  EXPECT_TRUE(calls.empty()) << "the standard style is drawn natively";
  form->Free();
}

TEST(OwnerDrawnLists, AnOwnerDrawnComboBoxDrawsItsDroppedDownItems) {
  TForm *form = TForm::Create<TForm>(Application);
  auto *combo = new TComboBox(form);
  combo->SetParent(form);
  combo->SetStyle(csOwnerDrawFixed);
  for (const char *s : {"Rood", "Groen", "Blauw"}) combo->Items()->Add(s);
  combo->SetItemIndex(2);
  std::vector<DrawCall> calls;
  combo->OnDrawItem = Recorder(calls, combo);
  tl::test::Realize(form);
  auto *cb = qobject_cast<QComboBox *>(tl::vcl::ExistingWidget(combo));
  ASSERT_NE(cb, nullptr);
  combo->SetDroppedDown(true);
  tl::test::ProcessEvents();
  cb->view()->viewport()->grab();
  combo->SetDroppedDown(false);
  std::map<int, TOwnerDrawState> states;
  for (const auto &c : calls) states[c.Index] = c.State;
  ASSERT_EQ(states.size(), 3u);
  EXPECT_TRUE(states[2] & odSelected);
  EXPECT_FALSE(states[0] & odSelected);
  form->Free();
}

} // namespace
