#pragma once
// Private to the planner folder: what the core of the planners asks of the native view, and the
// native view's access to the planners. The core (PlannerCore.cpp) stays free of Qt.

#include <string>

#include "platform/planner/Planner.h"

class QPainter;
class QRectF;

namespace tl::planner {

// The native side: made by PlannerView.cpp.
struct PlannerImpl {
  virtual ~PlannerImpl() = default;
  // The view's scrolling in pixels and where its viewport starts inside the control.
  virtual int ScrollX() const = 0;
  virtual int ScrollY() const = 0;
  virtual void SetScroll(int x, int y) = 0;
  virtual int ViewportX() const = 0;
  virtual int ViewportY() const = 0;
  virtual int ViewportWidth() const = 0;
  virtual int ViewportHeight() const = 0;
  // The scene follows the planner's dimensions / one item's place / paints again.
  virtual void Rebuild() = 0;
  virtual void ItemMoved(TPlannerItem *item) = 0;
  virtual void ItemRemoved(TPlannerItem *item) = 0;
  virtual void Repaint() = 0;
  virtual void *Widget(void *parent) = 0;
};

// Makes the native side of a planner.
std::unique_ptr<PlannerImpl> NewPlannerImpl(TCustomPlanner *planner);

class PlannerAccess {
public:
  using Span = TCustomPlanner::Span;
  static std::vector<Span> Spans(const TCustomPlanner *p, const TPlannerItem *item) { return p->ItemSpans(item); }
  static PlannerImpl *Impl(const TCustomPlanner *p) { return p->FImpl.get(); }
  static int SlotPx(const TCustomPlanner *p) { return p->SlotSize() * p->ZoomPercent() / 100 < 4 ? 4 : p->SlotSize() * p->ZoomPercent() / 100; }
  static int SelPos(const TCustomPlanner *p) { return p->FSelPos; }
  static bool CellSelected(const TCustomPlanner *p, int pos, int slot);
  static void ItemsInOrder(const TCustomPlanner *p, std::vector<TPlannerItem *> &out);
};

// Scene geometry (no scrolling): the rectangle of a cell and of the headers.
struct Geometry {
  const TCustomPlanner *P;
  int SlotPx() const { return PlannerAccess::SlotPx(P); }
  int Left(int pos, int slot) const;
  int Top(int pos, int slot) const;
  int Width() const;
  int Height() const;
  int SceneWidth() const;
  int SceneHeight() const;
  TRect Cell(int pos, int slot) const { return {Left(pos, slot), Top(pos, slot), Left(pos, slot) + Width(), Top(pos, slot) + Height()}; }
  // The cell of a scene point; false outside the cells.
  bool CellAt(int x, int y, int &pos, int &slot) const;
};

// Paints a planner: cells of a scene rectangle, the headers pinned to the view's top and side
// (scrolled by sx, sy), and one item. Shared by the view and the printed pages.
void PaintCells(const TCustomPlanner *p, QPainter &painter, const TRect &sceneRect);
void PaintItem(const TCustomPlanner *p, QPainter &painter, const TPlannerItem *item, const TRect &rect);
void PaintHeaders(const TCustomPlanner *p, QPainter &painter, int sx, int sy, int viewW, int viewH);

} // namespace tl::planner
