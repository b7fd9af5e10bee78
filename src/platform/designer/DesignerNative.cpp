// The native side of the designer: the overlay that lies over the design surface in design mode
// (it takes the mouse and the keys, paints the grid, the selection with its grab handles and
// the band being drawn) and the property list of the object inspector.

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

#include "platform/designer/Designer.h"
#include "platform/designer/DesignerTestKit.h"
#include "platform/designer/Inspectors.h"
#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/TestKit.h"

namespace tl::designer {

namespace {

TShiftState ShiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons buttons = Qt::NoButton) {
  TShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (m & Qt::AltModifier) s |= ssAlt;
  return s;
}

TMouseButton ButtonOf(Qt::MouseButton b) {
  if (b == Qt::RightButton) return mbRight;
  if (b == Qt::MiddleButton) return mbMiddle;
  return mbLeft;
}

class OverlayWidget : public QWidget {
public:
  OverlayWidget(QWidget *parent, TDreamDesigner *designer) : QWidget(parent), FDesigner(designer) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    parent->installEventFilter(this);
    setGeometry(parent->rect());
  }
  void Detach() { FDesigner = nullptr; }

protected:
  bool eventFilter(QObject *watched, QEvent *e) override {
    if (watched == parent()) {
      if (e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
      // A control placed later makes its window above this one: lift this one again.
      if (e->type() == QEvent::ChildAdded)
        QTimer::singleShot(0, this, [this] {
          if (isVisible()) raise();
        });
    }
    return false;
  }
  void paintEvent(QPaintEvent *) override {
    if (!FDesigner) return;
    QPainter p(this);
    if (FDesigner->SnapToGrid() && FDesigner->GridSize() > 2) {
      p.setPen(QColor(160, 160, 160));
      const int g = FDesigner->GridSize();
      for (int x = 0; x < width(); x += g)
        for (int y = 0; y < height(); y += g) p.drawPoint(x, y);
    }
    const bool single = FDesigner->SelectionCount() == 1;
    for (TControl *c : FDesigner->SelectionList()) {
      const TRect r = FDesigner->SurfaceRect(c);
      p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
      p.setBrush(Qt::NoBrush);
      p.drawRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
      const int mx = (r.Left + r.Right) / 2, my = (r.Top + r.Bottom) / 2;
      const QPoint points[8] = {{r.Left, r.Top},     {mx, r.Top},    {r.Right, r.Top},   {r.Right, my},
                                {r.Right, r.Bottom}, {mx, r.Bottom}, {r.Left, r.Bottom}, {r.Left, my}};
      p.setPen(Qt::black);
      p.setBrush(single ? QBrush(Qt::black) : QBrush(Qt::gray));
      for (int i = 0; i < 8; ++i)
        if (single || i % 2 == 0) p.drawRect(points[i].x() - 3, points[i].y() - 3, 6, 6);
    }
    if (FDesigner->Drawing()) {
      const TRect r = FDesigner->DrawnRect();
      p.setPen(QPen(Qt::black, 1, Qt::DotLine));
      p.setBrush(Qt::NoBrush);
      p.drawRect(r.Left, r.Top, r.Width(), r.Height());
    }
  }
  void mousePressEvent(QMouseEvent *e) override {
    setFocus();
    Run([&] {
      FDesigner->MouseDown(ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), e->position().toPoint().x(),
                           e->position().toPoint().y());
    });
  }
  void mouseMoveEvent(QMouseEvent *e) override {
    Run([&] {
      FDesigner->MouseMove(ShiftOf(e->modifiers(), e->buttons()), e->position().toPoint().x(),
                           e->position().toPoint().y());
    });
  }
  void mouseReleaseEvent(QMouseEvent *e) override {
    Run([&] {
      FDesigner->MouseUp(ButtonOf(e->button()), ShiftOf(e->modifiers()), e->position().toPoint().x(),
                         e->position().toPoint().y());
    });
  }
  void mouseDoubleClickEvent(QMouseEvent *e) override { e->accept(); }
  void keyPressEvent(QKeyEvent *e) override {
    bool used = false;
    Run([&] {
      used = FDesigner->KeyDown(static_cast<WORD>(tl::vcl::QtKeyToVK(e->key(), e->modifiers() & Qt::KeypadModifier)),
                                ShiftOf(e->modifiers()));
    });
    if (!used) QWidget::keyPressEvent(e);
  }

private:
  template <class F> void Run(F &&f) {
    if (!FDesigner) return;
    tl::vcl::RunGuarded(FDesigner->Surface(), f);
  }
  TDreamDesigner *FDesigner;
};

} // namespace

struct Overlay {
  QPointer<OverlayWidget> Widget;
};

} // namespace tl::designer

using tl::designer::Overlay;
using tl::designer::OverlayWidget;

TDreamDesigner::~TDreamDesigner() {
  if (FOverlay) {
    if (FOverlay->Widget) {
      FOverlay->Widget->Detach();
      delete FOverlay->Widget.data();
    }
    delete FOverlay;
  }
}

void TDreamDesigner::EnsureOverlay() {
  if (!FOverlay) FOverlay = new Overlay;
  if (FOverlay->Widget) return;
  QWidget *container = tl::vcl::ControlAccess::ContainerOf(FSurface);
  if (!container) return;
  FOverlay->Widget = new OverlayWidget(container, this);
}

void TDreamDesigner::SetActive(bool on) {
  FActive = on;
  if (!on) {
    FDrag = dkNone;
    FSelection.clear();
  }
  if (on) EnsureOverlay();
  if (FOverlay && FOverlay->Widget) {
    FOverlay->Widget->setVisible(on);
    if (on) FOverlay->Widget->raise();
  }
  if (!on && OnSelectionChanged) OnSelectionChanged(this);
}

void TDreamDesigner::Repaint() {
  if (!FActive) return;
  EnsureOverlay();
  if (FOverlay && FOverlay->Widget) {
    FOverlay->Widget->setVisible(true);
    FOverlay->Widget->raise();
    FOverlay->Widget->update();
  }
}

TRect TDreamDesigner::SurfaceRect(const TControl *c) const {
  QWidget *container = tl::vcl::ExistingWidget(FSurface) ? tl::vcl::ControlAccess::ContainerOf(FSurface) : nullptr;
  QWidget *w = tl::vcl::ExistingWidget(c);
  if (container && w && container->isAncestorOf(w)) {
    const QPoint at = w->mapTo(container, QPoint(0, 0));
    return Bounds(at.x(), at.y(), c->Width(), c->Height());
  }
  // Without windows yet: the positions add up along the parents.
  int left = c->Left(), top = c->Top();
  for (const TControl *p = c->Parent(); p && p != FSurface; p = p->Parent()) {
    left += p->Left();
    top += p->Top();
  }
  return Bounds(left, top, c->Width(), c->Height());
}

// ---------------------------------------------------------------- the test kit

namespace tl::test {

namespace {

QWidget *OverlayOf(TDreamDesigner *d) {
  if (!d->Active()) throw Exception("The designer is not in design mode");
  Realize(d->Surface());
  d->Modified();
  auto *w = static_cast<QWidget *>(d->NativeOverlay());
  if (!w) throw Exception("The design surface has no window");
  return w;
}

void Send(QWidget *w, QEvent::Type type, int x, int y, TShiftState shift, Qt::MouseButton button,
          Qt::MouseButtons buttons) {
  Qt::KeyboardModifiers m;
  if (shift & ssShift) m |= Qt::ShiftModifier;
  if (shift & ssCtrl) m |= Qt::ControlModifier;
  const QPointF local(x, y);
  QMouseEvent e(type, local, w->mapToGlobal(local), button, buttons, m);
  QApplication::sendEvent(w, &e);
}

} // namespace

void DesignPress(TDreamDesigner *d, int x, int y, TShiftState shift) {
  Send(OverlayOf(d), QEvent::MouseButtonPress, x, y, shift, Qt::LeftButton, Qt::LeftButton);
}
void DesignMoveTo(TDreamDesigner *d, int x, int y, TShiftState shift) {
  Send(OverlayOf(d), QEvent::MouseMove, x, y, shift, Qt::NoButton, Qt::LeftButton);
}
void DesignRelease(TDreamDesigner *d, int x, int y, TShiftState shift) {
  Send(OverlayOf(d), QEvent::MouseButtonRelease, x, y, shift, Qt::LeftButton, Qt::NoButton);
  ProcessEvents();
}
void DesignClick(TDreamDesigner *d, int x, int y, TShiftState shift) {
  DesignPress(d, x, y, shift);
  DesignRelease(d, x, y, shift);
}
void DesignDrag(TDreamDesigner *d, int fromX, int fromY, int toX, int toY) {
  DesignPress(d, fromX, fromY);
  // Half way first, as a hand moves.
  DesignMoveTo(d, (fromX + toX) / 2, (fromY + toY) / 2);
  DesignMoveTo(d, toX, toY);
  DesignRelease(d, toX, toY);
}
void DesignKey(TDreamDesigner *d, WORD vk, TShiftState shift) {
  QWidget *w = OverlayOf(d);
  Qt::KeyboardModifiers m;
  if (shift & ssShift) m |= Qt::ShiftModifier;
  if (shift & ssCtrl) m |= Qt::ControlModifier;
  QKeyEvent press(QEvent::KeyPress, tl::vcl::VKToQtKey(vk), m);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, tl::vcl::VKToQtKey(vk), m);
  QApplication::sendEvent(w, &release);
  ProcessEvents();
}

} // namespace tl::test

void *TDreamDesigner::NativeOverlay() const {
  return FOverlay && FOverlay->Widget ? static_cast<QWidget *>(FOverlay->Widget.data()) : nullptr;
}

// ---------------------------------------------------------------- the inspector's list

namespace tl::designer {

struct InspectorView {
  static void Edited(TObjectInspector *inspector, QTreeWidgetItem *item) {
    if (inspector->FFilling) return;
    const int row = item->data(0, Qt::UserRole).toInt();
    if (row < 0 || row >= static_cast<int>(inspector->FRows.size())) return;
    const std::string text = tl::vcl::StdStr(item->text(1));
    const TObjectInspector::TRow target = inspector->FRows[row];
    tl::vcl::RunGuarded(inspector, [&] {
      try {
        inspector->Commit(target, text);
      } catch (...) {
        // The old value shows again; the error goes to the user.
        inspector->ShowRows();
        throw;
      }
    });
  }
};

} // namespace tl::designer

void *TObjectInspector::CreateWidget(void *parentWidget) {
  auto *tree = new QTreeWidget(static_cast<QWidget *>(parentWidget));
  tree->setColumnCount(2);
  tree->setHeaderLabels({tl::vcl::QStr(tl::TranslateCaption("Eigenschap")), tl::vcl::QStr(tl::TranslateCaption("Waarde"))});
  tree->setRootIsDecorated(true);
  tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                        QAbstractItemView::EditKeyPressed);
  QObject::connect(tree, &QTreeWidget::itemChanged, tl::vcl::NativeHooks(this),
                   [this](QTreeWidgetItem *item, int column) {
                     if (column == 1) tl::designer::InspectorView::Edited(this, item);
                   });
  return tree;
}

void TObjectInspector::ShowRows() {
  auto *tree = dynamic_cast<QTreeWidget *>(tl::vcl::ExistingWidget(this));
  if (!tree) return;
  FFilling = true;
  tree->clear();
  std::vector<QTreeWidgetItem *> parents(4, nullptr);
  for (size_t i = 0; i < FRows.size(); ++i) {
    const TRow &r = FRows[i];
    const int level = std::min(r.Level, 3);
    QTreeWidgetItem *parent = level > 0 ? parents[level - 1] : nullptr;
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, tl::vcl::QStr(tl::TranslateCaption(r.Caption)));
    item->setData(0, Qt::UserRole, static_cast<int>(i));
    if (r.Group) {
      QFont f = item->font(0);
      f.setBold(true);
      item->setFont(0, f);
      item->setFirstColumnSpanned(true);
    } else {
      item->setText(1, tl::vcl::QStr(r.Value));
      item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    parents[level] = item;
  }
  tree->expandAll();
  FFilling = false;
}
