#include "platform/planner/PlannerTestKit.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>

#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/TestKit.h"

namespace tl::test {
namespace {

QWidget *Viewport(TCustomPlanner *p) {
  Realize(p);
  QWidget *w = tl::vcl::WidgetOf(p);
  if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) return area->viewport();
  return w;
}

void Send(TCustomPlanner *p, QEvent::Type type, TPoint at, Qt::MouseButtons buttons, TShiftState shift) {
  QWidget *view = tl::vcl::WidgetOf(p);
  QWidget *vp = Viewport(p);
  QPoint local = vp->mapFrom(view, QPoint(at.X, at.Y));
  Qt::KeyboardModifiers mods;
  if (shift & ssShift) mods |= Qt::ShiftModifier;
  if (shift & ssCtrl) mods |= Qt::ControlModifier;
  if (shift & ssAlt) mods |= Qt::AltModifier;
  Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(local), vp->mapToGlobal(QPointF(local)), button, buttons, mods);
  QApplication::sendEvent(vp, &e);
}

} // namespace

TPoint CellPoint(TCustomPlanner *planner, int position, int slot) {
  Realize(planner);
  planner->ScrollInView(position, slot);
  ProcessEvents();
  TRect r = planner->CellRect(position, slot);
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

TPoint ItemPoint(TCustomPlanner *planner, TPlannerItem *item, bool edge) {
  Realize(planner);
  if (auto spans = planner->ItemRects(item); !spans.empty()) {
    int pos, slot;
    TRect r = edge ? spans.back() : spans.front();
    int x = edge && planner->TimeAcross() ? r.Right - 2 : r.Left + 2, y = edge && !planner->TimeAcross() ? r.Bottom - 2 : r.Top + 2;
    if (!planner->CellAtPoint(x, y, pos, slot)) {
      planner->ScrollInView(item->ItemPos(), std::max(0, edge ? item->ItemEnd() - 1 : item->ItemBegin()));
      ProcessEvents();
    }
  }
  std::vector<TRect> rects = planner->ItemRects(item);
  if (rects.empty()) throw EInvalidOperation("The item is not in view");
  TRect r = rects.front();
  if (edge) r = rects.back();
  if (planner->TimeAcross()) return {edge ? r.Right - 2 : r.Left + std::min(8, r.Width() / 2), (r.Top + r.Bottom) / 2};
  return {(r.Left + r.Right) / 2, edge ? r.Bottom - 2 : r.Top + std::min(8, r.Height() / 2)};
}

void DragInPlanner(TCustomPlanner *planner, TPoint from, TPoint to, TShiftState shift) {
  Send(planner, QEvent::MouseButtonPress, from, Qt::LeftButton, shift);
  for (int step = 1; step <= 4; ++step) {
    TPoint p{from.X + (to.X - from.X) * step / 4, from.Y + (to.Y - from.Y) * step / 4};
    Send(planner, QEvent::MouseMove, p, Qt::LeftButton, shift);
  }
  Send(planner, QEvent::MouseButtonRelease, to, Qt::NoButton, shift);
  ProcessEvents();
}

void ClickInPlanner(TCustomPlanner *planner, TPoint at, TShiftState shift) {
  Send(planner, QEvent::MouseButtonPress, at, Qt::LeftButton, shift);
  Send(planner, QEvent::MouseButtonRelease, at, Qt::NoButton, shift);
  ProcessEvents();
}

void DblClickInPlanner(TCustomPlanner *planner, TPoint at) {
  Send(planner, QEvent::MouseButtonPress, at, Qt::LeftButton, 0);
  Send(planner, QEvent::MouseButtonRelease, at, Qt::NoButton, 0);
  Send(planner, QEvent::MouseButtonDblClick, at, Qt::LeftButton, 0);
  Send(planner, QEvent::MouseButtonRelease, at, Qt::NoButton, 0);
  ProcessEvents();
}

} // namespace tl::test
