// The planners on screen and on paper: a graphics view whose scene holds one graphic per item,
// with the cells painted as the scene's background (only those in view) and the headers pinned
// over the top and the side. Printing paints the same cells, items and headers on the pages.

#include <QApplication>
#include <QEvent>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/planner/Calendar.h"
#include "platform/planner/PlannerImpl.h"
#include "platform/print/Printers.h"
#include "platform/vcl/CanvasImpl.h"
#include "platform/vcl/ControlImpl.h"

namespace tl::planner {

// ---------------------------------------------------------------- geometry

int Geometry::Left(int pos, int slot) const {
  return P->SideBarSize() + (P->TimeAcross() ? slot * SlotPx() : pos * P->PositionSize());
}
int Geometry::Top(int pos, int slot) const {
  return P->HeaderSize() + (P->TimeAcross() ? pos * P->PositionSize() : slot * SlotPx());
}
int Geometry::Width() const { return P->TimeAcross() ? SlotPx() : P->PositionSize(); }
int Geometry::Height() const { return P->TimeAcross() ? P->PositionSize() : SlotPx(); }
int Geometry::SceneWidth() const {
  return P->SideBarSize() + (P->TimeAcross() ? P->SlotCount() * SlotPx() : P->PositionCount() * P->PositionSize());
}
int Geometry::SceneHeight() const {
  return P->HeaderSize() + (P->TimeAcross() ? P->PositionCount() * P->PositionSize() : P->SlotCount() * SlotPx());
}
bool Geometry::CellAt(int x, int y, int &pos, int &slot) const {
  int cx = x - P->SideBarSize(), cy = y - P->HeaderSize();
  if (cx < 0 || cy < 0) return false;
  int across = cx / Width(), down = cy / Height();
  pos = P->TimeAcross() ? down : across;
  slot = P->TimeAcross() ? across : down;
  return pos >= 0 && pos < P->PositionCount() && slot >= 0 && slot < P->SlotCount();
}

bool PlannerAccess::CellSelected(const TCustomPlanner *p, int pos, int slot) { return p->CellInSelection(pos, slot); }

// ---------------------------------------------------------------- painting

namespace {

QColor Q(TColor c) { return tl::vcl::ToQColor(c); }

QRect ToQ(const TRect &r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// The range of cells a scene rectangle shows.
void VisibleCells(const TCustomPlanner *p, const TRect &r, int &pos0, int &pos1, int &slot0, int &slot1) {
  Geometry g{p};
  int x0 = std::max(0, r.Left - p->SideBarSize()), x1 = std::max(0, r.Right - p->SideBarSize());
  int y0 = std::max(0, r.Top - p->HeaderSize()), y1 = std::max(0, r.Bottom - p->HeaderSize());
  int a0 = x0 / g.Width(), a1 = x1 / g.Width(), d0 = y0 / g.Height(), d1 = y1 / g.Height();
  pos0 = p->TimeAcross() ? d0 : a0;
  pos1 = p->TimeAcross() ? d1 : a1;
  slot0 = p->TimeAcross() ? a0 : d0;
  slot1 = p->TimeAcross() ? a1 : d1;
  pos1 = std::min(pos1, p->PositionCount() - 1);
  slot1 = std::min(slot1, p->SlotCount() - 1);
}

} // namespace

void PaintCells(const TCustomPlanner *p, QPainter &painter, const TRect &sceneRect) {
  int pos0, pos1, slot0, slot1;
  VisibleCells(p, sceneRect, pos0, pos1, slot0, slot1);
  if (pos1 < pos0 || slot1 < slot0) return;
  Geometry g{p};
  std::unique_ptr<TCanvas> canvas;
  if (p->OnPlannerBkgDraw) canvas.reset(tl::vcl::CanvasFromPainter(&painter));
  const QColor grid(0xD8, 0xD8, 0xD8), hourLine(0xB0, 0xB0, 0xB0), selection = Q(p->SelectionColor());
  QFont font = painter.font();
  font.setPointSize(8);
  painter.setFont(font);
  auto *day = dynamic_cast<const TPlanner *>(p);
  // The window colour once under everything; only cells of another colour are filled.
  const TRect first = g.Cell(pos0, slot0), last = g.Cell(pos1, slot1);
  const QRect all(first.Left, first.Top, last.Right - first.Left, last.Bottom - first.Top);
  const TColor plain = clWindow;
  painter.fillRect(all, Q(plain));
  for (int pos = pos0; pos <= pos1; ++pos) {
    for (int slot = slot0; slot <= slot1; ++slot) {
      TRect c = g.Cell(pos, slot);
      bool selected = PlannerAccess::CellSelected(p, pos, slot);
      TColor color = p->CellColor(pos, slot);
      if (selected || color != plain) painter.fillRect(ToQ(c), selected ? selection : Q(color));
      if (canvas) {
        try {
          p->OnPlannerBkgDraw(const_cast<TCustomPlanner *>(p), canvas.get(), c, slot, pos);
        } catch (...) {
          // A failing background painter leaves the plain cell.
        }
      }
      std::string text = p->CellText(pos, slot);
      if (!text.empty()) {
        painter.setPen(Qt::black);
        painter.drawText(ToQ(c), Qt::AlignCenter, QString::fromStdString(text));
      }
    }
  }
  // The grid: one line per row and per column of cells; the hours stand out from their parts.
  for (int slot = slot0; slot <= slot1; ++slot) {
    bool hour = day && ((day->DisplayStart() + slot) * day->DisplayUnit()) % 60 == 0;
    painter.setPen(hour ? hourLine : grid);
    TRect c = g.Cell(pos0, slot);
    if (p->TimeAcross())
      painter.drawLine(c.Left, all.top(), c.Left, all.bottom());
    else
      painter.drawLine(all.left(), c.Top, all.right(), c.Top);
  }
  painter.setPen(grid);
  for (int pos = pos0; pos <= pos1; ++pos) {
    TRect c = g.Cell(pos, slot0);
    if (p->TimeAcross())
      painter.drawLine(all.left(), c.Bottom - 1, all.right(), c.Bottom - 1);
    else
      painter.drawLine(c.Left, all.top(), c.Left, all.bottom());
  }
}

void PaintItem(const TCustomPlanner *p, QPainter &painter, const TPlannerItem *item, const TRect &rect) {
  QRect r = ToQ(rect).adjusted(1, 1, -1, -1);
  if (r.width() <= 0 || r.height() <= 0) return;
  if (item->Background()) {
    painter.fillRect(r, Q(item->Color()));
  } else if (item->ColorTo() != clNone && item->ColorTo() != item->Color()) {
    QLinearGradient gradient(r.topLeft(), p->TimeAcross() ? r.bottomLeft() : r.topRight());
    gradient.setColorAt(0, Q(item->Color()));
    gradient.setColorAt(1, Q(item->ColorTo()));
    painter.fillRect(r, gradient);
  } else {
    painter.fillRect(r, Q(item->Color()));
  }
  if (!item->Background()) {
    QRect track = r;
    if (p->TimeAcross())
      track.setHeight(std::min(4, r.height()));
    else
      track.setWidth(std::min(4, r.width()));
    painter.fillRect(track, Q(item->TrackColor()));
    painter.setPen(item->Selected() ? QPen(Q(clHighlight), 2) : QPen(QColor(0x60, 0x60, 0x60)));
    painter.drawRect(r.adjusted(0, 0, -1, -1));
  }
  TStringList *lines = item->Text();
  if (lines->Count() == 0) return;
  QFont font = painter.font();
  font.setPointSize(8);
  painter.setFont(font);
  painter.setPen(Q(item->FontColor()));
  QRect textRect = r.adjusted(p->TimeAcross() ? 2 : 6, p->TimeAcross() ? 5 : 1, -2, -1);
  if (item->Background() || textRect.height() < 14) {
    painter.drawText(textRect, Qt::AlignCenter, QString::fromStdString(lines->Strings(0)));
    return;
  }
  painter.save();
  painter.setClipRect(textRect);
  int lineHeight = painter.fontMetrics().height(), y = textRect.top();
  for (int i = 0; i < lines->Count() && y < textRect.bottom(); ++i, y += lineHeight)
    painter.drawText(QRect(textRect.left(), y, textRect.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(lines->Strings(i)));
  painter.restore();
}

void PaintHeaders(const TCustomPlanner *p, QPainter &painter, int sx, int sy, int viewW, int viewH) {
  Geometry g{p};
  const QColor face(0xE8, 0xEC, 0xF0), line(0xA0, 0xA8, 0xB0);
  QFont font = painter.font();
  font.setPointSize(8);
  painter.setFont(font);
  int header = p->HeaderSize(), side = p->SideBarSize();
  auto *day = dynamic_cast<const TPlanner *>(p);
  // The header: what runs across.
  if (header > 0) {
    painter.fillRect(QRect(sx, sy, viewW, header), face);
    int count = p->TimeAcross() ? p->SlotCount() : p->PositionCount();
    int step = g.Width();
    int first = std::max(0, (sx) / step), last = std::min(count - 1, (sx + viewW) / step);
    bool groups = day && !p->TimeAcross() && (day->NumberOfDays() > 1 || day->NumberOfResources() > 1) && header >= 30;
    int captionTop = groups ? sy + header / 2 : sy;
    for (int i = first; i <= last; ++i) {
      QRect r(side + i * step, captionTop, step, sy + header - captionTop);
      painter.setPen(line);
      painter.drawRect(r.adjusted(0, 0, -1, -1));
      painter.setPen(Qt::black);
      std::string text = p->TimeAcross() ? p->SlotCaption(i) : p->PositionCaption(i);
      painter.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter, QString::fromStdString(text));
    }
    if (groups) {
      int per = day->PositionGroup() == pgDays ? day->NumberOfResources() : day->NumberOfDays();
      int groupCount = day->PositionGroup() == pgDays ? day->NumberOfDays() : day->NumberOfResources();
      for (int gi = 0; gi < groupCount; ++gi) {
        QRect r(side + gi * per * step, sy, per * step, header / 2);
        if (r.right() < sx || r.left() > sx + viewW) continue;
        painter.setPen(line);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        std::string text = day->PositionGroup() == pgDays ? day->GroupCaption(gi) : day->PositionCaption(gi * per);
        painter.drawText(r, Qt::AlignCenter, QString::fromStdString(text));
      }
    }
  }
  // The side bar: what runs down.
  if (side > 0) {
    painter.fillRect(QRect(sx, sy + header, side, viewH - header), face);
    int count = p->TimeAcross() ? p->PositionCount() : p->SlotCount();
    int step = g.Height();
    int first = std::max(0, (sy) / step), last = std::min(count - 1, (sy + viewH) / step);
    for (int i = first; i <= last; ++i) {
      QRect r(sx, header + i * step, side, step);
      if (r.bottom() < sy + header) continue;
      painter.setPen(line);
      painter.drawLine(r.topLeft(), r.topRight());
      std::string text = p->TimeAcross() ? p->PositionCaption(i) : p->SlotCaption(i);
      // Times are written on the hour only, once the slots are short.
      if (day && !p->TimeAcross() && step < 16 && ((day->DisplayStart() + i) * day->DisplayUnit()) % 60 != 0) continue;
      painter.setPen(Qt::black);
      painter.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignTop, QString::fromStdString(text));
    }
  }
  painter.fillRect(QRect(sx, sy, side, header), face);
  // The day planner's navigator: a day back on the left, a day on at the right.
  if (day && side >= 16 && header >= 12) {
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawText(QRect(sx, sy, side / 2, header), Qt::AlignCenter, QStringLiteral("\u25C0"));
    painter.drawText(QRect(sx + side / 2, sy, side - side / 2, header), Qt::AlignCenter, QStringLiteral("\u25B6"));
  }
}

// ---------------------------------------------------------------- the view

namespace {

class ItemGraphic : public QGraphicsItem {
public:
  ItemGraphic(TCustomPlanner *p, TPlannerItem *item) : FPlanner(p), FItem(item) {
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, false);
    Place();
  }
  void Place() {
    prepareGeometryChange();
    FRects.clear();
    Geometry g{FPlanner};
    QRect bounds;
    for (const auto &s : PlannerAccess::Spans(FPlanner, FItem)) {
      TRect a = g.Cell(s.Position, s.First), b = g.Cell(s.Position, s.Last);
      TRect r{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
      FRects.push_back(r);
      bounds = bounds.united(ToQ(r));
    }
    FBounds = bounds;
    setZValue(FItem->Background() ? 0 : (FItem->Selected() ? 2 : 1));
    update();
  }
  QRectF boundingRect() const override { return FBounds; }
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override {
    for (const TRect &r : FRects) PaintItem(FPlanner, *painter, FItem, r);
  }

private:
  TCustomPlanner *FPlanner;
  TPlannerItem *FItem;
  std::vector<TRect> FRects;
  QRect FBounds;
};

class PlannerView : public QGraphicsView {
public:
  PlannerView(TCustomPlanner *p, QWidget *parent) : QGraphicsView(parent), FPlanner(p) {
    setScene(&FScene);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Only what changed is painted again; a scroll paints the whole view, because the headers
    // are pinned over the cells and may not be moved along with them.
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    setCacheMode(QGraphicsView::CacheNone);
    setDragMode(QGraphicsView::NoDrag);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    FScene.setItemIndexMethod(QGraphicsScene::BspTreeIndex);
  }
  QGraphicsScene &Scene() { return FScene; }

protected:
  void drawBackground(QPainter *painter, const QRectF &rect) override {
    QRect r = rect.toAlignedRect();
    PaintCells(FPlanner, *painter, {r.left(), r.top(), r.right() + 1, r.bottom() + 1});
  }
  void drawForeground(QPainter *painter, const QRectF &) override {
    QRectF visible = mapToScene(viewport()->rect()).boundingRect();
    PaintHeaders(FPlanner, *painter, static_cast<int>(std::round(visible.left())),
                 static_cast<int>(std::round(visible.top())), viewport()->width(), viewport()->height());
  }
  bool viewportEvent(QEvent *e) override {
    if (e->type() == QEvent::ToolTip) {
      auto *he = static_cast<QHelpEvent *>(e);
      QPoint inControl = viewport()->mapTo(this, he->pos());
      std::string hint = FPlanner->HintAtPoint(inControl.x(), inControl.y());
      if (hint.empty())
        QToolTip::hideText();
      else
        QToolTip::showText(he->globalPos(), QString::fromStdString(hint), this);
      return true;
    }
    return QGraphicsView::viewportEvent(e);
  }
  void scrollContentsBy(int dx, int dy) override {
    QGraphicsView::scrollContentsBy(dx, dy);
    viewport()->update();
  }
  void mousePressEvent(QMouseEvent *e) override { e->accept(); }
  void mouseMoveEvent(QMouseEvent *e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent *e) override { e->accept(); }
  void mouseDoubleClickEvent(QMouseEvent *e) override { e->accept(); }
  void keyPressEvent(QKeyEvent *e) override {
    // Keys the planner did not take (the input filter hands them on) are not the view's to
    // scroll with: arrows belong to the cells.
    e->ignore();
  }

private:
  TCustomPlanner *FPlanner;
  QGraphicsScene FScene;
};

class ViewImpl : public PlannerImpl {
public:
  explicit ViewImpl(TCustomPlanner *p) : FPlanner(p) {}
  ~ViewImpl() override {
    QObject::disconnect(FGone);
    if (FView) {
      for (auto &[item, graphic] : FGraphics) delete graphic;
      FGraphics.clear();
    }
  }

  int ScrollX() const override { return FView ? FView->horizontalScrollBar()->value() : FScrollX; }
  int ScrollY() const override { return FView ? FView->verticalScrollBar()->value() : FScrollY; }
  void SetScroll(int x, int y) override {
    FScrollX = std::max(0, x);
    FScrollY = std::max(0, y);
    if (FView) {
      FView->horizontalScrollBar()->setValue(FScrollX);
      FView->verticalScrollBar()->setValue(FScrollY);
    }
  }
  int ViewportX() const override { return FView ? FView->viewport()->mapTo(FView, QPoint(0, 0)).x() : 0; }
  int ViewportY() const override { return FView ? FView->viewport()->mapTo(FView, QPoint(0, 0)).y() : 0; }
  int ViewportWidth() const override { return FView ? FView->viewport()->width() : FPlanner->Width(); }
  int ViewportHeight() const override { return FView ? FView->viewport()->height() : FPlanner->Height(); }

  void Rebuild() override {
    if (!FView) return;
    Geometry g{FPlanner};
    FView->Scene().setSceneRect(0, 0, g.SceneWidth(), g.SceneHeight());
    std::unordered_map<TPlannerItem *, ItemGraphic *> keep;
    for (int i = 0; i < FPlanner->ItemCount(); ++i) {
      TPlannerItem *item = FPlanner->Items(i);
      auto it = FGraphics.find(item);
      if (it != FGraphics.end()) {
        it->second->Place();
        keep.emplace(item, it->second);
        FGraphics.erase(it);
      } else {
        auto *graphic = new ItemGraphic(FPlanner, item);
        FView->Scene().addItem(graphic);
        keep.emplace(item, graphic);
      }
    }
    for (auto &[item, graphic] : FGraphics) delete graphic;
    FGraphics = std::move(keep);
    FView->viewport()->update();
  }
  void ItemMoved(TPlannerItem *item) override {
    if (!FView) return;
    auto it = FGraphics.find(item);
    if (it != FGraphics.end()) {
      it->second->Place();
    } else {
      auto *graphic = new ItemGraphic(FPlanner, item);
      FView->Scene().addItem(graphic);
      FGraphics.emplace(item, graphic);
    }
  }
  void ItemRemoved(TPlannerItem *item) override {
    auto it = FGraphics.find(item);
    if (it == FGraphics.end()) return;
    delete it->second;
    FGraphics.erase(it);
  }
  void Repaint() override {
    if (FView) FView->viewport()->update();
  }
  void *Widget(void *parent) override {
    FView = new PlannerView(FPlanner, static_cast<QWidget *>(parent));
    QObject::disconnect(FGone);
    FGone = QObject::connect(FView, &QObject::destroyed, [this] {
      FView = nullptr;
      FGraphics.clear();
    });
    Rebuild();
    SetScroll(FScrollX, FScrollY);
    return FView;
  }

private:
  TCustomPlanner *FPlanner;
  PlannerView *FView = nullptr;
  QMetaObject::Connection FGone;
  std::unordered_map<TPlannerItem *, ItemGraphic *> FGraphics;
  int FScrollX = 0, FScrollY = 0;
};

} // namespace

std::unique_ptr<PlannerImpl> NewPlannerImpl(TCustomPlanner *planner) { return std::make_unique<ViewImpl>(planner); }

} // namespace tl::planner

// ---------------------------------------------------------------- printing

int TCustomPlanner::Render(TPrinter *printer, const std::string &title) {
  using namespace tl::planner;
  if (!printer) printer = ::Printer();
  printer->SetOrientation(FPrintLandscape ? poLandscape : poPortrait);
  if (!title.empty()) printer->SetTitle(title);
  Geometry g{this};
  const int sceneW = g.SceneWidth(), sceneH = g.SceneHeight();
  printer->BeginDoc();
  const int pageW = printer->PageWidth(), pageH = printer->PageHeight();
  // The planner fits the page's width; down it runs over as many pages as it needs, each with
  // the header again.
  const double scale = static_cast<double>(pageW) / std::max(1, sceneW);
  const int titleH = title.empty() ? 0 : static_cast<int>(printer->Resolution() * 0.3);
  const int bandH = std::max(g.Height(), static_cast<int>((pageH - titleH) / scale) - HeaderSize());
  const int cellsH = sceneH - HeaderSize();
  int pages = 0;
  for (int top = 0; top < std::max(1, cellsH); top += bandH) {
    if (pages > 0) printer->NewPage();
    ++pages;
    // Every page has a painter of its own.
    QPainter *painter = printer->Canvas()->Impl()->Painter;
    painter->save();
    if (titleH) {
      QFont f = painter->font();
      f.setPointSize(12);
      f.setBold(true);
      painter->setFont(f);
      painter->setPen(Qt::black);
      painter->drawText(QRect(0, 0, pageW, titleH), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(title));
    }
    painter->translate(0, titleH);
    painter->scale(scale, scale);
    int y0 = top; // scene y of the band's first cell row, less the header
    int h = std::min(bandH, cellsH - top);
    painter->translate(0, -y0);
    painter->setClipRect(QRect(0, y0 + HeaderSize(), sceneW, h));
    PaintCells(this, *painter, {0, y0 + HeaderSize(), sceneW, y0 + HeaderSize() + h});
    std::vector<TPlannerItem *> order;
    for (auto &i : FItems)
      if (i->Background()) order.push_back(i.get());
    for (auto &i : FItems)
      if (!i->Background()) order.push_back(i.get());
    for (TPlannerItem *item : order)
      for (const Span &s : ItemSpans(item)) {
        TRect a = g.Cell(s.Position, s.First), b = g.Cell(s.Position, s.Last);
        TRect r{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
        if (r.Bottom < y0 + HeaderSize() || r.Top > y0 + HeaderSize() + h) continue;
        PaintItem(this, *painter, item, r);
      }
    painter->setClipping(false);
    PaintHeaders(this, *painter, 0, y0, sceneW, HeaderSize() + h);
    painter->restore();
  }
  printer->EndDoc();
  return pages;
}

void TCustomPlanner::Print(TPrinter *printer) {
  if (!printer) printer = ::Printer();
  TPrintOutput old = printer->Output();
  printer->SetOutput(pouPrinter);
  Render(printer);
  printer->SetOutput(old);
}

void TCustomPlanner::PrintToPdf(const std::string &fileName, TPrinter *printer) {
  if (!printer) printer = ::Printer();
  TPrintOutput old = printer->Output();
  std::string oldFile = printer->FileName();
  printer->SetOutput(pouPdf);
  printer->SetFileName(fileName);
  try {
    Render(printer);
  } catch (...) {
    printer->SetOutput(old);
    printer->SetFileName(oldFile);
    throw;
  }
  printer->SetOutput(old);
  printer->SetFileName(oldFile);
}

void TCustomPlanner::Preview(TPrinter *printer) {
  if (!printer) printer = ::Printer();
  TPrintOutput old = printer->Output();
  printer->SetOutput(pouPreview);
  Render(printer);
  printer->SetOutput(old);
}
