#include "platform/planner/PlannerBench.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScrollBar>

#include <chrono>

#include "platform/planner/PlannerImpl.h"
#include "platform/vcl/ControlImpl.h"

namespace tl::planner {
namespace {
double Ms(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
}
} // namespace

void PaintNow(TControl *control) {
  if (QWidget *w = tl::vcl::ExistingWidget(control)) {
    w->window()->repaint();
    QApplication::processEvents();
  }
}

void ScrollAcross(TCustomPlanner *planner) {
  PlannerImpl *impl = PlannerAccess::Impl(planner);
  Geometry g{planner};
  const int step = impl->ViewportWidth() - planner->SideBarSize();
  for (int x = 0; x <= g.SceneWidth() - impl->ViewportWidth() + step; x += step) {
    impl->SetScroll(x, impl->ScrollY());
    PaintNow(planner);
  }
}

std::vector<TRect> SceneRects(const TCustomPlanner *planner) {
  std::vector<TRect> rects;
  Geometry g{planner};
  for (int i = 0; i < planner->ItemCount(); ++i)
    for (const auto &s : PlannerAccess::Spans(planner, planner->Items(i))) {
      TRect a = g.Cell(s.Position, s.First), b = g.Cell(s.Position, s.Last);
      rects.push_back({a.Left, a.Top, b.Right, b.Bottom});
    }
  return rects;
}

PlannerTiming TimePlainScene(const std::vector<TRect> &rects, int sceneWidth, int sceneHeight, int viewWidth,
                             int viewHeight, int drags) {
  tl::vcl::EnsureNativeApp();
  PlannerTiming t;
  auto start = std::chrono::steady_clock::now();
  QGraphicsScene scene(0, 0, sceneWidth, sceneHeight);
  std::vector<QGraphicsRectItem *> items;
  items.reserve(rects.size());
  for (const TRect &r : rects) {
    auto *item = scene.addRect(QRectF(r.Left + 1, r.Top + 1, r.Width() - 2, r.Height() - 2), QPen(Qt::darkGray),
                               QBrush(QColor(0xC0, 0xFF, 0xC0)));
    items.push_back(item);
  }
  QGraphicsView view(&scene);
  view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
  view.resize(viewWidth, viewHeight);
  view.show();
  view.repaint();
  QApplication::processEvents();
  t.OpenMs = Ms(start);

  start = std::chrono::steady_clock::now();
  const int step = view.viewport()->width();
  for (int x = 0; x <= sceneWidth - view.viewport()->width() + step; x += step) {
    view.horizontalScrollBar()->setValue(x);
    view.repaint();
    QApplication::processEvents();
  }
  t.ScrollMs = Ms(start);

  view.horizontalScrollBar()->setValue(0);
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < drags && !items.empty(); ++i) {
    QGraphicsRectItem *item = items[static_cast<size_t>(i) % items.size()];
    item->moveBy(0, i % 2 ? -20 : 20);
    view.repaint();
    QApplication::processEvents();
  }
  t.DragMs = Ms(start);
  return t;
}

} // namespace tl::planner
