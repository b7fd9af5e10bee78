// The scroll bar and the splitter as a user works them with mouse and keys.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"

namespace {

struct ScrollSeen {
  TScrollCode Code;
  int Pos;
  bool operator==(const ScrollSeen &o) const { return Code == o.Code && Pos == o.Pos; }
};
std::ostream &operator<<(std::ostream &os, const ScrollSeen &s) { return os << "{" << int(s.Code) << "," << s.Pos << "}"; }

class ScrollBarTest : public ::testing::Test {
protected:
  void SetUp() override {
    FForm = TForm::Create<TForm>(Application);
    FForm->SetBounds(0, 0, 400, 200);
    FBar = new TScrollBar(FForm);
    FBar->SetParent(FForm);
    FBar->SetBounds(10, 10, 300, 17);
    FBar->SetParams(0, 0, 200);
    FBar->SetSmallChange(5);
    FBar->SetLargeChange(40);
    FBar->OnScroll = [this](TObject *, TScrollCode code, int &pos) {
      Scrolls.push_back({code, pos});
      if (Snap && code != scEndScroll) pos = pos / 10 * 10;
    };
    FBar->OnChange = [this](TObject *) { Changes.push_back(FBar->Position()); };
    FForm->Show();
    tl::test::Realize(FForm);
    Native = qobject_cast<QScrollBar *>(tl::vcl::ExistingWidget(FBar));
    ASSERT_TRUE(Native);
  }
  void TearDown() override { FForm->Free(); }
  void Key(Qt::Key k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(Native, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    QApplication::sendEvent(Native, &release);
  }
  QRect Thumb() {
    QStyleOptionSlider opt;
    opt.initFrom(Native);
    opt.orientation = Native->orientation();
    if (opt.orientation == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
    opt.minimum = Native->minimum();
    opt.maximum = Native->maximum();
    opt.sliderPosition = Native->sliderPosition();
    opt.sliderValue = Native->value();
    opt.singleStep = Native->singleStep();
    opt.pageStep = Native->pageStep();
    opt.subControls = QStyle::SC_All;
    return Native->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, Native);
  }
  void Mouse(QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
    QMouseEvent e(type, p, Native->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(Native, &e);
  }
  TForm *FForm = nullptr;
  TScrollBar *FBar = nullptr;
  QScrollBar *Native = nullptr;
  std::vector<ScrollSeen> Scrolls;
  std::vector<int> Changes;
  bool Snap = false;
};

TEST_F(ScrollBarTest, KeysMoveByTheSmallAndLargeChangeAndToTheEnds) {
  FBar->SetFocus();
  Key(Qt::Key_Right);
  Key(Qt::Key_PageDown);
  Key(Qt::Key_End);
  Key(Qt::Key_Left);
  Key(Qt::Key_Home);
  EXPECT_EQ(Scrolls, (std::vector<ScrollSeen>{{scLineDown, 5},
                                               {scEndScroll, 5},
                                               {scPageDown, 45},
                                               {scEndScroll, 45},
                                               {scBottom, 200},
                                               {scEndScroll, 200},
                                               {scLineUp, 195},
                                               {scEndScroll, 195},
                                               {scTop, 0},
                                               {scEndScroll, 0}}));
  EXPECT_EQ(Changes, (std::vector<int>{5, 45, 200, 195, 0}));
  EXPECT_EQ(FBar->Position(), 0);
}

TEST_F(ScrollBarTest, ClickBesideTheThumbPagesAndDraggingItTracks) {
  QRect thumb = Thumb();
  ASSERT_TRUE(thumb.isValid());
  // A click in the track right of the thumb moves one page.
  QPoint beside(thumb.right() + 20, thumb.center().y());
  Mouse(QEvent::MouseButtonPress, beside, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, beside, Qt::NoButton);
  ASSERT_FALSE(Scrolls.empty());
  EXPECT_EQ(Scrolls.front(), (ScrollSeen{scPageDown, 40}));
  EXPECT_EQ(FBar->Position(), 40);
  EXPECT_EQ(Native->value(), 40);
  Scrolls.clear();
  Changes.clear();
  // The thumb dragged to the right: positions while tracking, the last one on release.
  thumb = Thumb();
  QPoint at = thumb.center();
  Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
  Mouse(QEvent::MouseMove, at + QPoint(30, 0), Qt::LeftButton);
  Mouse(QEvent::MouseMove, at + QPoint(60, 0), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, at + QPoint(60, 0), Qt::NoButton);
  ASSERT_GE(Scrolls.size(), 3u);
  EXPECT_EQ(Scrolls[0].Code, scTrack);
  EXPECT_GT(Scrolls[0].Pos, 40);
  EXPECT_GT(Scrolls[1].Pos, Scrolls[0].Pos);
  EXPECT_EQ(Scrolls[Scrolls.size() - 2], (ScrollSeen{scPosition, Scrolls[1].Pos}));
  EXPECT_EQ(Scrolls.back().Code, scEndScroll);
  EXPECT_EQ(FBar->Position(), Scrolls[1].Pos);
  EXPECT_EQ(Changes, (std::vector<int>{Scrolls[0].Pos, Scrolls[1].Pos}));
}

TEST_F(ScrollBarTest, OnScrollDecidesThePositionTheBarShows) {
  Snap = true;
  FBar->SetSmallChange(7);
  FBar->SetFocus();
  Key(Qt::Key_Right);
  Key(Qt::Key_Right);
  Key(Qt::Key_Right);
  // 7 snaps to 0, stays; the bar shows what OnScroll left.
  EXPECT_EQ(FBar->Position(), 0);
  EXPECT_EQ(Native->value(), 0);
  FBar->SetSmallChange(15);
  Key(Qt::Key_Right);
  EXPECT_EQ(FBar->Position(), 10);
  EXPECT_EQ(Native->value(), 10);
}

TEST_F(ScrollBarTest, KindTurnsTheBarAndTheRangeIsChecked) {
  FBar->SetKind(sbVertical);
  EXPECT_EQ(FBar->Width(), 17);
  EXPECT_EQ(FBar->Height(), 300);
  EXPECT_EQ(Native->orientation(), Qt::Vertical);
  FBar->SetFocus();
  Key(Qt::Key_Down);
  EXPECT_EQ(FBar->Position(), 5);
  EXPECT_THROW(FBar->SetMax(-1), EInvalidOperation);
  EXPECT_EQ(FBar->Max(), 200);
  FBar->SetPosition(500);
  EXPECT_EQ(FBar->Position(), 200);
  FBar->SetMax(100);
  EXPECT_EQ(FBar->Position(), 100);
  EXPECT_EQ(Native->maximum(), 100);
  EXPECT_EQ(Changes.back(), 100);
}

} // namespace

namespace {

// A form with a list on the left, a splitter, and the rest filled by a panel.
class SplitterTest : public ::testing::Test {
protected:
  void SetUp() override {
    FForm = TForm::Create<TForm>(Application);
    FForm->SetBounds(0, 0, 400, 200);
    FForm->SetClientWidth(400);
    FLeft = new TPanel(FForm);
    FLeft->SetParent(FForm);
    FLeft->SetAlign(alLeft);
    FLeft->SetWidth(120);
    FSplit = new TSplitter(FForm);
    FSplit->SetParent(FForm);
    FSplit->SetLeft(130);
    FSplit->SetAlign(alLeft);
    FRest = new TPanel(FForm);
    FRest->SetParent(FForm);
    FRest->SetAlign(alClient);
    FForm->Show();
    tl::test::Realize(FForm);
    FBar = tl::vcl::ExistingWidget(FSplit);
    ASSERT_TRUE(FBar);
  }
  void TearDown() override { FForm->Free(); }
  void Mouse(QEvent::Type type, int x, Qt::MouseButtons buttons) {
    QPoint p(x, 10);
    QMouseEvent e(type, p, FBar->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(FBar, &e);
  }
  // The user presses the splitter, moves the mouse dx pixels and lets go.
  void Drag(int dx) {
    Mouse(QEvent::MouseButtonPress, 1, Qt::LeftButton);
    Mouse(QEvent::MouseMove, 1 + dx / 2, Qt::LeftButton);
    Mouse(QEvent::MouseMove, 1 + dx, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, 1 + dx, Qt::NoButton);
  }
  TForm *FForm = nullptr;
  TPanel *FLeft = nullptr, *FRest = nullptr;
  TSplitter *FSplit = nullptr;
  QWidget *FBar = nullptr;
};

TEST_F(SplitterTest, DraggedItResizesItsNeighboursWithinTheirMinimum) {
  ASSERT_EQ(FSplit->ResizeControl(), FLeft);
  FLeft->Constraints()->SetMinWidth(80);
  FRest->Constraints()->SetMinWidth(150);
  FLeft->SetWidth(10);
  EXPECT_EQ(FLeft->Width(), 80) << "the constraint holds whoever sets the size";
  FLeft->SetWidth(120);
  int moved = 0;
  FSplit->OnMoved = [&](TObject *) { ++moved; };
  const int client = FForm->ClientWidth();
  struct Case {
    int Dx, Left;
  } cases[] = {
      {60, 180},                      // plain drag
      {-200, 80},                     // the list keeps its minimum width (more than MinSize)
      {1000, client - 3 - 150},       // the rest keeps its minimum width
      {-10, client - 3 - 150 - 10},
  };
  for (const auto &k : cases) {
    Drag(k.Dx);
    EXPECT_EQ(FLeft->Width(), k.Left) << "drag " << k.Dx;
    EXPECT_EQ(FSplit->Left(), FLeft->Width());
    EXPECT_EQ(FRest->Left(), FSplit->Left() + FSplit->Width());
    EXPECT_EQ(FRest->Width(), client - FRest->Left());
  }
  EXPECT_EQ(moved, 4);
  // Without constraints MinSize holds on both sides.
  FLeft->Constraints()->SetMinWidth(0);
  FRest->Constraints()->SetMinWidth(0);
  Drag(-1000);
  EXPECT_EQ(FLeft->Width(), FSplit->MinSize());
  Drag(1000);
  EXPECT_EQ(FRest->Width(), FSplit->MinSize());
}

TEST_F(SplitterTest, ThePatternShowsWhereItGoesAndResizesOnRelease) {
  ASSERT_EQ(FSplit->ResizeStyle(), rsPattern);
  QWidget *client = FBar->parentWidget();
  auto lines = [&] {
    int n = 0;
    for (QWidget *w : client->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
      if (w->isVisible() && !w->property("tlControl").isValid() && w->testAttribute(Qt::WA_TransparentForMouseEvents)) ++n;
    return n;
  };
  Mouse(QEvent::MouseButtonPress, 1, Qt::LeftButton);
  Mouse(QEvent::MouseMove, 41, Qt::LeftButton);
  EXPECT_EQ(FLeft->Width(), 120) << "nothing moves before the release";
  EXPECT_EQ(lines(), 1);
  Mouse(QEvent::MouseButtonRelease, 41, Qt::NoButton);
  EXPECT_EQ(FLeft->Width(), 160);
  EXPECT_EQ(lines(), 0);
  // rsUpdate resizes while the mouse moves.
  FSplit->SetResizeStyle(rsUpdate);
  Mouse(QEvent::MouseButtonPress, 1, Qt::LeftButton);
  Mouse(QEvent::MouseMove, 21, Qt::LeftButton);
  EXPECT_EQ(FLeft->Width(), 180);
  Mouse(QEvent::MouseMove, 1, Qt::LeftButton); // the splitter came along: the mouse is on it
  EXPECT_EQ(FLeft->Width(), 180);
  Mouse(QEvent::MouseButtonRelease, 1, Qt::NoButton);
  EXPECT_EQ(FLeft->Width(), 180);
}

TEST_F(SplitterTest, ItIsPaintedInItsColour) {
  FSplit->SetColor(RGB(255, 179, 102));
  QImage img = FBar->grab().toImage();
  ASSERT_FALSE(img.isNull());
  QRgb px = img.pixel(img.width() / 2, img.height() / 2);
  EXPECT_EQ(RGB(qRed(px), qGreen(px), qBlue(px)), RGB(255, 179, 102));
}

} // namespace
