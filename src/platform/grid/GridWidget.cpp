// The native table of every grid front end: a table view whose model asks the front end for
// each cell it paints, so only the rows on screen are ever read.

#include <QAbstractTableModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QMouseEvent>
#include <QHeaderView>
#include <QStyle>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/grid/GridHost.h"
#include "platform/vcl/CanvasImpl.h"
#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NativeWidgets.h"

namespace tl::grid {

GridHost &EmptyGridHost() {
  class EmptyHost : public GridHost {
  public:
    int HostRowCount() override { return 0; }
    int HostColCount() override { return 0; }
    std::string HostCellText(int, int) override { return ""; }
    std::string HostHeaderText(int) override { return ""; }
    int HostColumnWidth(int) override { return 64; }
    int HostCurrentRow() override { return -1; }
    void HostCurrentChanged(int, int) override {}
  };
  static EmptyHost host;
  return host;
}

namespace {

using tl::vcl::QStr;
using tl::vcl::StdStr;


class GridModel : public QAbstractTableModel {
public:
  explicit GridModel(GridHost *h, QObject *parent) : QAbstractTableModel(parent), H(h) {}
  GridHost *H;
  QWidget *View = nullptr; // the table showing the model: its focus picks the selection look
  bool Active() const { return View && View->hasFocus(); }
  int Rows = 0, Cols = 0;
  void Reset() {
    beginResetModel();
    Rows = H->HostRowCount();
    Cols = H->HostColCount();
    endResetModel();
  }
  int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : Rows; }
  int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : Cols; }
  QVariant data(const QModelIndex &idx, int role) const override {
    if (!idx.isValid() || idx.row() >= Rows || idx.column() >= Cols) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return QStr(H->HostCellText(idx.row(), idx.column()));
    case Qt::TextAlignmentRole:
      if (H->HostIsGroupRow(idx.row())) return int(Qt::AlignLeft | Qt::AlignVCenter);
      return int((H->HostRightAligned(idx.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
      const bool marked = H->HostRowMarked(idx.row());
      TcxViewParams look = H->HostCellLook(idx.row(), idx.column(), marked, Active());
      if (look.Color != clNone) return QBrush(tl::vcl::ToQColor(look.Color));
      if (H->HostIsGroupRow(idx.row())) return QBrush(QColor(0xE8, 0xE8, 0xE8));
      if (marked) return QBrush(QColor(0xCC, 0xE0, 0xFF));
      return {};
    }
    case Qt::ForegroundRole: {
      TcxViewParams look = H->HostCellLook(idx.row(), idx.column(), H->HostRowMarked(idx.row()), Active());
      if (look.TextColor != clNone) return QBrush(tl::vcl::ToQColor(look.TextColor));
      return {};
    }
    case Qt::FontRole: {
      TcxViewParams look = H->HostCellLook(idx.row(), idx.column(), H->HostRowMarked(idx.row()), Active());
      if (look.Font) return tl::vcl::ToQFont(*look.Font);
      return {};
    }
    case Qt::ToolTipRole: {
      std::string hint = H->HostCellHint(idx.row(), idx.column());
      return hint.empty() ? QVariant() : QVariant(QStr(hint));
    }
    default: return {};
    }
  }
  bool setData(const QModelIndex &idx, const QVariant &value, int role) override {
    if (role != Qt::EditRole || !idx.isValid()) return false;
    try {
      bool ok = H->HostSetCellText(idx.row(), idx.column(), StdStr(value.toString()));
      if (ok) Q_EMIT dataChanged(index(idx.row(), 0), index(idx.row(), Cols - 1));
      return ok;
    } catch (...) {
      if (Application) Application->HandleException(nullptr);
      return false;
    }
  }
  Qt::ItemFlags flags(const QModelIndex &idx) const override {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (idx.isValid() && H->HostEditable(idx.row(), idx.column())) f |= Qt::ItemIsEditable;
    return f;
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || section >= Cols) return {};
    if (role == Qt::DisplayRole) return QStr(H->HostHeaderText(section));
    if (role == Qt::BackgroundRole) {
      TColor c = H->HostHeaderColor();
      if (c != clNone) return QBrush(tl::vcl::ToQColor(c));
    }
    return {};
  }
};

class OwnerDrawDelegate : public QStyledItemDelegate {
public:
  OwnerDrawDelegate(GridHost *h, QObject *parent) : QStyledItemDelegate(parent), H(h) {}
  GridHost *H;
  void paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &idx) const override {
    bool selected = opt.state & QStyle::State_Selected;
    TRect r = Rect(opt.rect.left(), opt.rect.top(), opt.rect.right() + 1, opt.rect.bottom() + 1);
    p->save();
    bool done = false;
    try {
      done = H->HostOwnerDraw(p, r, idx.row(), idx.column(), selected);
    } catch (...) {
      done = false;
    }
    p->restore();
    if (done) return;
    QStyleOptionViewItem o(opt);
    if (selected) {
      const bool active = opt.state & QStyle::State_HasFocus || (opt.widget && opt.widget->hasFocus());
      TcxViewParams look;
      try {
        look = H->HostCellLook(idx.row(), idx.column(), true, active);
      } catch (...) {
        // a look that cannot be computed paints the default; a message from inside a paint would paint again
      }
      for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        if (look.Color != clNone) o.palette.setColor(g, QPalette::Highlight, tl::vcl::ToQColor(look.Color));
        if (look.TextColor != clNone) o.palette.setColor(g, QPalette::HighlightedText, tl::vcl::ToQColor(look.TextColor));
      }
      if (look.Font) o.font = tl::vcl::ToQFont(*look.Font);
    }
    if (PaintGroupRow(p, o, idx)) return;
    QStyledItemDelegate::paint(p, o, idx);
  }

private:
  // A group row whose fold mark has a colour of its own: the row as usual without its text,
  // then the text in two parts, the mark in its colour and the rest in the row's.
  bool PaintGroupRow(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &idx) const {
    TColor mark = clNone;
    try {
      if (H->HostIsGroupRow(idx.row())) mark = H->HostGroupMarkColor();
    } catch (...) {
      mark = clNone;
    }
    if (mark == clNone) return false;
    QStyleOptionViewItem o(opt);
    initStyleOption(&o, idx);
    const QString text = o.text;
    int start = 0;
    while (start < text.size() && text[start] == ' ') ++start;
    if (text.mid(start, 2) != "+ " && text.mid(start, 2) != "- ") return false;
    o.text.clear();
    QStyle *style = o.widget ? o.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
    QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &o, o.widget).adjusted(2, 0, -2, 0);
    const bool selected = o.state & QStyle::State_Selected;
    const QColor textColor = o.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text);
    QFontMetrics fm(o.font);
    p->save();
    p->setFont(o.font);
    p->setClipRect(r);
    const int flags = int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
    int x = r.left() + fm.horizontalAdvance(text.left(start));
    const QString markText = text.mid(start, 2);
    p->setPen(tl::vcl::ToQColor(mark));
    p->drawText(QRect(x, r.top(), r.right() - x + 1, r.height()), flags, markText);
    x += fm.horizontalAdvance(markText);
    p->setPen(textColor);
    p->drawText(QRect(x, r.top(), r.right() - x + 1, r.height()), flags, text.mid(start + 2));
    p->restore();
    return true;
  }
};

class Footer : public QWidget {
public:
  Footer(GridHost *h, QTableView *t, QWidget *parent) : QWidget(parent), H(h), T(t) { setFixedHeight(20); }
  GridHost *H;
  QTableView *T;
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
    const int n = H->HostColCount();
    const QFont plain = p.font();
    for (int c = 0; c < n; ++c) {
      int x = T->columnViewportPosition(c) + T->frameWidth();
      int w = T->columnWidth(c);
      TcxViewParams look = H->HostFooterLook(c);
      if (look.Color != clNone) p.fillRect(QRect(x, 0, w, height()), tl::vcl::ToQColor(look.Color));
      p.setPen(look.TextColor != clNone ? tl::vcl::ToQColor(look.TextColor) : palette().color(QPalette::WindowText));
      p.setFont(look.Font ? tl::vcl::ToQFont(*look.Font) : plain);
      QRect r(x + 2, 0, w - 4, height());
      p.drawText(r, int(Qt::AlignVCenter | (H->HostRightAligned(c) ? Qt::AlignRight : Qt::AlignLeft)), QStr(H->HostFooterText(c)));
    }
  }
};

// The column headers: painted by the platform unless a look is set for them; a banded view's
// band caption stands above the column's, each in its own look.
class HeaderView : public QHeaderView {
public:
  HeaderView(GridHost *h, QWidget *parent) : QHeaderView(Qt::Horizontal, parent), H(h) {
    setSectionsClickable(true);
  }
  GridHost *H;

protected:
  void paintSection(QPainter *p, const QRect &rect, int logical) const override {
    TcxViewParams look;
    std::string band;
    try {
      look = H->HostHeaderLook(logical);
      band = H->HostBandText(logical);
    } catch (...) {
      // a look that cannot be computed paints the default; a message from inside a paint would paint again
    }
    if (look.Empty() && band.empty()) {
      QHeaderView::paintSection(p, rect, logical);
      return;
    }
    QString text = model() ? model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
    QRect colRect = rect;
    if (!band.empty()) {
      const int nl = text.indexOf('\n');
      if (nl >= 0) text = text.mid(nl + 1);
      QRect bandRect(rect.left(), rect.top(), rect.width(), rect.height() / 2);
      colRect.setTop(bandRect.bottom() + 1);
      TcxViewParams bandLook;
      try {
        bandLook = H->HostBandLook(logical);
      } catch (...) {
        // a look that cannot be computed paints the default; a message from inside a paint would paint again
      }
      PaintPart(p, bandRect, bandLook, QStr(band), Qt::AlignHCenter);
    }
    PaintPart(p, colRect, look, text, defaultAlignment() & Qt::AlignHorizontal_Mask);
  }

private:
  void PaintPart(QPainter *p, const QRect &r, const TcxViewParams &look, const QString &text, Qt::Alignment align) const {
    p->save();
    p->fillRect(r, look.Color != clNone ? tl::vcl::ToQColor(look.Color) : palette().color(QPalette::Button));
    p->setPen(palette().color(QPalette::Mid));
    p->drawLine(r.topRight(), r.bottomRight());
    p->drawLine(r.bottomLeft(), r.bottomRight());
    p->setPen(look.TextColor != clNone ? tl::vcl::ToQColor(look.TextColor) : palette().color(QPalette::ButtonText));
    if (look.Font) p->setFont(tl::vcl::ToQFont(*look.Font));
    p->drawText(r.adjusted(4, 0, -4, 0), int(Qt::AlignVCenter | align), text);
    p->restore();
  }
};

class Table : public QTableView {
public:
  Table(GridHost *h, QWidget *parent) : QTableView(parent), H(h) { setHorizontalHeader(new HeaderView(h, this)); }
  GridHost *H;
  std::function<void()> OnResized;

protected:
  // The data area changes its width with the table's and with the vertical scroll bar.
  bool viewportEvent(QEvent *e) override {
    bool r = QTableView::viewportEvent(e);
    if (e->type() == QEvent::Resize && OnResized) OnResized();
    return r;
  }
  void mousePressEvent(QMouseEvent *e) override {
    QTableView::mousePressEvent(e);
    QModelIndex idx = indexAt(e->position().toPoint());
    if (idx.isValid() && e->button() == Qt::LeftButton) {
      try {
        H->HostCellClicked(idx.row(), idx.column(), tl::vcl::ShiftFromQt(e->modifiers().toInt()));
      } catch (...) {
        if (Application) Application->HandleException(nullptr);
      }
    }
  }
  void keyPressEvent(QKeyEvent *e) override {
    WORD key = static_cast<WORD>(tl::vcl::QtKeyToVK(e->key(), e->modifiers() & Qt::KeypadModifier));
    try {
      if (H->HostKeyDown(key, tl::vcl::ShiftFromQt(e->modifiers().toInt()))) return;
      QString text = e->text();
      if (state() != QAbstractItemView::EditingState && !text.isEmpty() && text[0].isPrint() &&
          !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && H->HostTypeChar(StdStr(text)))
        return;
    } catch (...) {
      if (Application) Application->HandleException(nullptr);
      return;
    }
    QTableView::keyPressEvent(e);
  }
  // With the host's wheel switch on, a notch moves the current row one up or down (stopping at
  // the first and the last row) and the view follows it; otherwise the view scrolls.
  void wheelEvent(QWheelEvent *e) override {
    bool movesRow = false;
    try {
      movesRow = H->HostWheelMovesRow();
    } catch (...) {
      movesRow = false;
    }
    if (!movesRow || !model()) {
      QTableView::wheelEvent(e);
      return;
    }
    e->accept();
    WheelRest += e->angleDelta().y();
    const int notches = WheelRest / 120;
    if (notches == 0) return;
    WheelRest -= notches * 120;
    const int rows = model()->rowCount();
    if (rows == 0) return;
    QModelIndex cur = currentIndex();
    const int from = cur.isValid() ? cur.row() : 0;
    const int to = std::clamp(from - notches, 0, rows - 1);
    if (cur.isValid() && to == from) return;
    const int col = cur.isValid() ? cur.column() : 0;
    selectionModel()->setCurrentIndex(model()->index(to, col), H->HostRowSelect()
                                                                   ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                                                   : QItemSelectionModel::ClearAndSelect);
    scrollTo(model()->index(to, col));
  }
  int WheelRest = 0;
  void mouseDoubleClickEvent(QMouseEvent *e) override {
    QModelIndex idx = indexAt(e->position().toPoint());
    try {
      if (idx.isValid() && H->HostIsGroupRow(idx.row())) {
        H->HostToggleGroup(idx.row());
        return;
      }
      if (idx.isValid() && H->HostToggleRow(idx.row())) return;
    } catch (...) {
      if (Application) Application->HandleException(nullptr);
      return;
    }
    QTableView::mouseDoubleClickEvent(e);
    try {
      H->HostDblClick();
    } catch (...) {
      if (Application) Application->HandleException(nullptr);
    }
  }
};

class FilterBar : public QWidget {
public:
  FilterBar(GridHost *h, QTableView *t, QWidget *parent) : QWidget(parent), H(h), T(t) { setFixedHeight(22); }
  GridHost *H;
  QTableView *T;
  std::vector<QLineEdit *> Edits;
  bool Syncing = false;
  void Rebuild() {
    const int n = H->HostColCount();
    while (static_cast<int>(Edits.size()) > n) {
      delete Edits.back();
      Edits.pop_back();
    }
    while (static_cast<int>(Edits.size()) < n) {
      auto *le = new QLineEdit(this);
      int col = static_cast<int>(Edits.size());
      QObject::connect(le, &QLineEdit::textEdited, this, [this, col](const QString &t) {
        if (Syncing) return;
        try {
          H->HostSetFilterRowText(col, StdStr(t));
        } catch (...) {
          if (Application) Application->HandleException(nullptr);
        }
      });
      le->show();
      Edits.push_back(le);
    }
    Syncing = true;
    for (int c = 0; c < n; ++c) {
      QString t = QStr(H->HostFilterRowText(c));
      if (Edits[c]->text() != t) Edits[c]->setText(t);
    }
    Syncing = false;
    Place();
  }
  void Place() {
    for (size_t c = 0; c < Edits.size(); ++c) {
      int x = T->columnViewportPosition(static_cast<int>(c)) + T->frameWidth();
      Edits[c]->setGeometry(x, 0, T->columnWidth(static_cast<int>(c)), height());
    }
  }
};

class Frame;

// Grouping by drag: a header pressed and dragged into the group-by box groups by its column;
// a group pressed in the box and dropped on the header is ungrouped. The header's own moving
// of sections stays for drags that end on the header.
class GroupDragFilter : public QObject {
public:
  GroupDragFilter(Frame *f, QObject *parent) : QObject(parent), F(f) {}
  void Release() { F = nullptr; }
  bool eventFilter(QObject *watched, QEvent *event) override;
  Frame *F;
  int PressedSection = -1;
  QPoint PressedAt;
  bool OverBox = false;
  int PressedGroup = -1;
  bool Resetting = false;
};

class Frame : public QWidget {
public:
  Frame(QWidget *parent, GridHost *h) : QWidget(parent), H(h) {
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    Box = new QLabel(this);
    Box->setMinimumHeight(22);
    // In a narrow grid the hint takes a second line rather than losing its end.
    Box->setWordWrap(true);
    Box->setStyleSheet("QLabel { background: #D0D0D0; padding-left: 4px; }");
    T = new Table(h, this);
    Model = new GridModel(h, T);
    Model->View = T;
    T->setModel(Model);
    T->setItemDelegate(new OwnerDrawDelegate(h, T));
    T->verticalHeader()->hide();
    // Equal row heights let the view find any row by arithmetic, however many there are.
    T->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    T->verticalHeader()->setDefaultSectionSize(20);
    T->horizontalHeader()->setHighlightSections(false);
    T->setSelectionBehavior(QAbstractItemView::SelectRows);
    T->setSelectionMode(QAbstractItemView::SingleSelection);
    T->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    T->setWordWrap(false);
    Foot = new Footer(h, T, this);
    setFocusProxy(T);
    T->OnResized = [this] { FitColumns(); };
    Filters = new FilterBar(h, T, this);
    lay->addWidget(Box);
    lay->addWidget(Filters);
    lay->addWidget(T, 1);
    lay->addWidget(Foot);
    QObject::connect(T->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
      try {
        H->HostHeaderClicked(col, tl::vcl::ShiftFromQt(QApplication::keyboardModifiers().toInt()));
      } catch (...) {
        if (Application) Application->HandleException(nullptr);
      }
    });
    QObject::connect(T->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int w) {
      if (!Syncing) H->HostColumnResized(col, w);
      Foot->update();
      Filters->Place();
    });
    // A header dragged elsewhere moves the front end's column; the header itself stays in
    // model order, and the model is read again in the new order.
    T->horizontalHeader()->setSectionsMovable(true);
    QObject::connect(T->horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
      if (Syncing) return;
      Syncing = true;
      T->horizontalHeader()->moveSection(to, from);
      Syncing = false;
      try {
        H->HostColumnMoved(from, to);
      } catch (...) {
        if (Application) Application->HandleException(nullptr);
      }
      Reset();
    });
    QObject::connect(T->horizontalScrollBar(), &QScrollBar::valueChanged, Foot, [this] {
      Foot->update();
      Filters->Place();
    });
    Drag = new GroupDragFilter(this, this);
    T->horizontalHeader()->viewport()->installEventFilter(Drag);
    Box->installEventFilter(Drag);
    T->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(T->horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
      QHeaderView *hv = T->horizontalHeader();
      QPoint g = hv->viewport()->mapToGlobal(p);
      try {
        H->HostHeaderMenu(hv->logicalIndexAt(p), g.x(), g.y());
      } catch (...) {
        if (Application) Application->HandleException(nullptr);
      }
    });
    ConnectSelection();
    Reset();
    // The data set may stand on any row when the grid is made: without a current cell the
    // first focus would make the first row current and move the data set there.
    SyncCurrent();
  }
  ~Frame() override { Detach(); }
  // The front end is going (and may be half gone): whatever the table, its header, its boxes
  // and its filter do while Qt takes them down reaches it no more.
  void Detach() {
    if (H == &EmptyGridHost()) return;
    T->OnResized = nullptr;
    QHeaderView *hv = T->horizontalHeader();
    hv->viewport()->removeEventFilter(Drag);
    Box->removeEventFilter(Drag);
    Drag->Release();
    QObject::disconnect(hv, nullptr, this, nullptr);
    QObject::disconnect(T->selectionModel(), nullptr, this, nullptr);
    QObject::disconnect(T->horizontalScrollBar(), nullptr, Foot, nullptr);
    for (QLineEdit *le : Filters->Edits) QObject::disconnect(le, nullptr, Filters, nullptr);
    H = Model->H = T->H = Foot->H = Filters->H = &EmptyGridHost();
    static_cast<HeaderView *>(hv)->H = &EmptyGridHost();
    static_cast<OwnerDrawDelegate *>(T->itemDelegate())->H = &EmptyGridHost();
  }
  bool BoxShown() const { return Box->isVisibleTo(const_cast<Frame *>(this)) && H->HostHasGroupBox(); }
  // Where the grouped column at index i is written in the box (empty when none).
  QRect GroupItemRect(int i) const {
    const int n = H->HostGroupedCount();
    if (i < 0 || i >= n) return {};
    QStringList parts = Box->text().split(" > ");
    if (parts.size() != n) return {};
    QFontMetrics fm(Box->font());
    int x = 4;
    const int sep = fm.horizontalAdvance(" > ");
    for (int k = 0; k < i; ++k) x += fm.horizontalAdvance(parts[k]) + sep;
    return QRect(x, 0, std::max(1, fm.horizontalAdvance(parts[i])), Box->height());
  }
  // The grouped column written at a point of the box, -1 when none.
  int GroupItemAt(QPoint p) const {
    for (int i = 0; i < H->HostGroupedCount(); ++i) {
      QRect r = GroupItemRect(i);
      if (p.x() >= r.left() && p.x() <= r.right()) return i;
    }
    return -1;
  }
  // The place a header dropped at a point of the box takes among the grouped columns.
  int GroupPlaceAt(QPoint p) const {
    const int n = H->HostGroupedCount();
    for (int i = 0; i < n; ++i) {
      QRect r = GroupItemRect(i);
      if (!r.isEmpty() && p.x() < r.center().x()) return i;
    }
    return -1;
  }
  void ConnectSelection() {
    QObject::connect(T->selectionModel(), &QItemSelectionModel::currentChanged, this,
                     [this](const QModelIndex &cur, const QModelIndex &) {
                       if (Syncing || !cur.isValid()) return;
                       try {
                         H->HostCurrentChanged(cur.row(), cur.column());
                       } catch (...) {
                         if (Application) Application->HandleException(nullptr);
                         SyncCurrent();
                       }
                     });
  }
  // A column shows at least its header's text, as the platform's grids sized a column to its
  // title: a header is never shown cut. The column keeps its own width; this one is only shown.
  // The headers are measured after the grid is laid out, not while it is: reading a header
  // translates it, and a translation may change data that this very grid shows.
  int ShownWidth(int c) const {
    const int own = H->HostColumnWidth(c);
    return c >= 0 && c < static_cast<int>(HeaderNeed.size()) ? std::max(own, HeaderNeed[static_cast<size_t>(c)]) : own;
  }
  void MeasureHeaders() {
    if (Measuring) return;
    Measuring = true;
    std::vector<int> need;
    try {
      const QFontMetrics fm = T->horizontalHeader()->fontMetrics();
      const int margin =
          2 * T->horizontalHeader()->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, T->horizontalHeader()) + 2;
      const int cols = std::min(Model->Cols, H->HostColCount());
      for (int c = 0; c < cols; ++c) {
        const QString text = QStr(H->HostHeaderText(c));
        int w = 0;
        for (const QString &line : text.split(QLatin1Char('\n'))) w = std::max(w, fm.horizontalAdvance(line));
        need.push_back(text.trimmed().isEmpty() ? 0 : w + margin);
      }
    } catch (...) {
      need.clear();
    }
    Measuring = false;
    if (need == HeaderNeed) return;
    HeaderNeed = std::move(need);
    const bool wasSyncing = Syncing;
    Syncing = true;
    for (int c = 0; c < std::min(Model->Cols, static_cast<int>(HeaderNeed.size())); ++c)
      if (const int w = ShownWidth(c); T->columnWidth(c) != w) T->setColumnWidth(c, w);
    Syncing = wasSyncing;
    FitColumns();
  }
  // With auto width on, the columns fill the data area exactly: each keeps its share of the
  // widths they had, the last one takes what rounding leaves over.
  void FitColumns() {
    const int cols = Model->Cols;
    if (cols <= 0 || !H->HostAutoWidth()) return;
    const int avail = T->viewport()->width();
    if (avail <= 0) return;
    long long total = 0;
    for (int c = 0; c < cols; ++c) total += std::max(1, ShownWidth(c));
    // The fitted widths are only shown: the columns keep their own widths, so the shares stay
    // the same however often the grid is resized.
    const bool wasSyncing = Syncing;
    Syncing = true;
    int used = 0;
    for (int c = 0; c < cols; ++c) {
      int w = c + 1 < cols ? static_cast<int>(std::max(1, ShownWidth(c)) * static_cast<long long>(avail) / total)
                           : avail - used;
      w = std::max(1, w);
      used += w;
      if (T->columnWidth(c) != w) T->setColumnWidth(c, w);
    }
    Syncing = wasSyncing;
  }
  void Reset() {
    Syncing = true;
    const int rows = H->HostRowCount(), cols = H->HostColCount();
    std::vector<int> groupRows;
    if (cols > 1)
      for (int r = 0; r < rows; ++r)
        if (H->HostIsGroupRow(r)) groupRows.push_back(r);
    if (rows == Model->Rows && cols == Model->Cols && groupRows == GroupRows) {
      // Same shape: repaint only, so that an open cell editor survives a post.
      if (rows > 0 && cols > 0) Q_EMIT Model->dataChanged(Model->index(0, 0), Model->index(rows - 1, cols - 1));
      if (cols > 0) Q_EMIT Model->headerDataChanged(Qt::Horizontal, 0, cols - 1);
    } else {
      Model->Reset();
      T->clearSpans();
      for (int r : groupRows) T->setSpan(r, 0, 1, cols);
      GroupRows = std::move(groupRows);
    }
    for (int c = 0; c < cols; ++c)
      if (const int w = ShownWidth(c); T->columnWidth(c) != w) T->setColumnWidth(c, w);
    FitColumns();
    QTimer::singleShot(0, this, [this] { MeasureHeaders(); });
    if (int rh = H->HostDefaultRowHeight(); rh > 0 && rh != T->verticalHeader()->defaultSectionSize())
      T->verticalHeader()->setDefaultSectionSize(rh);
    T->horizontalHeader()->setVisible(H->HostShowHeader());
    T->setSelectionBehavior(H->HostRowSelect() ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    Box->setVisible(H->HostHasGroupBox());
    Box->setText(QStr(H->HostGroupBoxText()));
    ApplyBoxLook();
    Foot->setVisible(H->HostHasFooter());
    Foot->update();
    Filters->setVisible(H->HostHasFilterRow());
    if (H->HostHasFilterRow()) Filters->Rebuild();
    Syncing = false;
  }
  void ApplyBoxLook() {
    TcxViewParams look = H->HostGroupBoxLook();
    QString bg = look.Color != clNone ? tl::vcl::ToQColor(look.Color).name() : QString("#D0D0D0");
    QString css = "QLabel { background: " + bg + "; padding-left: 4px;";
    if (look.TextColor != clNone) css += " color: " + tl::vcl::ToQColor(look.TextColor).name() + ";";
    css += " }";
    if (Box->styleSheet() != css) Box->setStyleSheet(css);
    QFont f = look.Font ? tl::vcl::ToQFont(*look.Font) : font();
    if (Box->font() != f) Box->setFont(f);
  }
  void SyncCurrent() {
    Syncing = true;
    int row = H->HostCurrentRow();
    if (row >= 0 && row < Model->Rows) {
      QModelIndex cur = T->currentIndex();
      int col = H->HostCurrentCol() >= 0 ? H->HostCurrentCol() : cur.isValid() ? cur.column() : 0;
      T->selectionModel()->setCurrentIndex(Model->index(row, col), H->HostRowSelect() ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                                                       : QItemSelectionModel::ClearAndSelect);
      T->scrollTo(Model->index(row, col));
    } else {
      // No current row: nothing is shown selected either.
      T->selectionModel()->clearSelection();
      T->selectionModel()->clearCurrentIndex();
    }
    Syncing = false;
  }
  GridHost *H;
  QLabel *Box;
  Table *T;
  GridModel *Model;
  Footer *Foot;
  FilterBar *Filters;
  GroupDragFilter *Drag = nullptr;
  std::vector<int> GroupRows;
  bool Syncing = false;
  bool Measuring = false;
  std::vector<int> HeaderNeed; // per column: the width its header text needs
};

Frame *FrameOf(void *w) { return static_cast<Frame *>(static_cast<QWidget *>(w)); }

bool GroupDragFilter::eventFilter(QObject *watched, QEvent *event) {
  if (Resetting || !F) return false;
  QHeaderView *hv = F->T->horizontalHeader();
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
  auto *me = static_cast<QMouseEvent *>(event);
  const QPoint global = me->globalPosition().toPoint();
  auto run = [this](const std::function<void()> &action) {
    try {
      action();
    } catch (...) {
      if (Application) Application->HandleException(nullptr);
    }
    F->Reset();
  };
  if (watched == hv->viewport()) {
    if (type == QEvent::MouseButtonPress) {
      OverBox = false;
      PressedSection = me->button() == Qt::LeftButton ? hv->logicalIndexAt(me->position().toPoint()) : -1;
      PressedAt = me->position().toPoint();
      return false;
    }
    if (PressedSection < 0 || !F->BoxShown()) return false;
    const bool inBox = F->Box->rect().contains(F->Box->mapFromGlobal(global));
    if (type == QEvent::MouseMove) {
      OverBox = inBox && (me->buttons() & Qt::LeftButton);
      return OverBox;
    }
    const int col = PressedSection;
    PressedSection = -1;
    if (!OverBox || !inBox) return false;
    OverBox = false;
    // The header still holds the press: end it where it began, without a click or a move.
    Resetting = true;
    hv->blockSignals(true);
    QMouseEvent end(QEvent::MouseButtonRelease, PressedAt, hv->viewport()->mapToGlobal(PressedAt), Qt::LeftButton,
                    Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(hv->viewport(), &end);
    hv->blockSignals(false);
    Resetting = false;
    const int place = F->GroupPlaceAt(F->Box->mapFromGlobal(global));
    run([this, col, place] { F->H->HostGroupByColumn(col, place); });
    return true;
  }
  if (watched == F->Box) {
    if (type == QEvent::MouseButtonPress) {
      PressedGroup = me->button() == Qt::LeftButton ? F->GroupItemAt(me->position().toPoint()) : -1;
      return PressedGroup >= 0;
    }
    if (type == QEvent::MouseMove) return PressedGroup >= 0;
    const int group = PressedGroup;
    PressedGroup = -1;
    if (group < 0) return false;
    QWidget *target = F->T;
    if (target->rect().contains(target->mapFromGlobal(global))) run([this, group] { F->H->HostUngroup(group); });
    return true;
  }
  return false;
}

} // namespace

void *NewGridWidget(void *parent, GridHost *host) { return static_cast<QWidget *>(new Frame(static_cast<QWidget *>(parent), host)); }

void GridWidgetReset(void *widget) {
  if (widget) FrameOf(widget)->Reset();
}
void GridWidgetRefresh(void *widget) {
  if (!widget) return;
  Frame *f = FrameOf(widget);
  f->T->viewport()->update();
  f->T->horizontalHeader()->viewport()->update();
  f->Foot->update();
  f->ApplyBoxLook();
}
void GridWidgetSyncCurrent(void *widget) {
  if (widget) FrameOf(widget)->SyncCurrent();
}
TRect GridWidgetCellRect(void *widget, int row, int col) {
  if (!widget) return {};
  Frame *f = FrameOf(widget);
  QRect r = f->T->visualRect(f->Model->index(row, col));
  if (!r.isValid()) return {};
  QPoint tl = f->T->viewport()->mapTo(f, r.topLeft());
  return Rect(tl.x(), tl.y(), tl.x() + r.width(), tl.y() + r.height());
}
void GridWidgetHitTest(void *widget, int x, int y, int &row, int &col) {
  row = col = -1;
  if (!widget) return;
  Frame *f = FrameOf(widget);
  QPoint p = f->T->viewport()->mapFrom(f, QPoint(x, y));
  QModelIndex idx = f->T->indexAt(p);
  if (idx.isValid()) {
    row = idx.row();
    col = idx.column();
  }
}
bool GridWidgetHeaderAt(void *widget, int x, int y) {
  if (!widget) return false;
  Frame *f = FrameOf(widget);
  QHeaderView *h = f->T->horizontalHeader();
  return h->isVisible() && h->rect().contains(h->mapFrom(f, QPoint(x, y)));
}
int GridWidgetTopRow(void *widget) {
  if (!widget) return 0;
  Frame *f = FrameOf(widget);
  int r = f->T->rowAt(0);
  return r < 0 ? 0 : r;
}
void GridWidgetScrollTo(void *widget, int row) {
  if (!widget) return;
  Frame *f = FrameOf(widget);
  f->T->scrollTo(f->Model->index(row, 0), QAbstractItemView::PositionAtTop);
}
int GridWidgetVisibleRowCount(void *widget) {
  if (!widget) return 0;
  Frame *f = FrameOf(widget);
  return std::max(1, f->T->viewport()->height() / std::max(1, f->T->verticalHeader()->defaultSectionSize()));
}

} // namespace tl::grid

namespace tl::grid {

int GridWidgetRowCount(void *widget) { return widget ? FrameOf(widget)->Model->rowCount({}) : 0; }
int GridWidgetColCount(void *widget) { return widget ? FrameOf(widget)->Model->columnCount({}) : 0; }
int GridWidgetColumnWidth(void *widget, int col) { return widget ? FrameOf(widget)->T->columnWidth(col) : 0; }
int GridWidgetDataWidth(void *widget) { return widget ? FrameOf(widget)->T->viewport()->width() : 0; }
std::string GridWidgetCellText(void *widget, int row, int col) {
  if (!widget) return "";
  Frame *f = FrameOf(widget);
  return StdStr(f->Model->data(f->Model->index(row, col), Qt::DisplayRole).toString());
}
std::string GridWidgetHeaderText(void *widget, int col) {
  if (!widget) return "";
  return StdStr(FrameOf(widget)->Model->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString());
}
std::string GridWidgetCellHint(void *widget, int row, int col) {
  if (!widget) return "";
  Frame *f = FrameOf(widget);
  return StdStr(f->Model->data(f->Model->index(row, col), Qt::ToolTipRole).toString());
}
std::string GridWidgetGroupBoxText(void *widget) {
  if (!widget) return "";
  Frame *f = FrameOf(widget);
  return f->Box->isVisibleTo(f) ? StdStr(f->Box->text()) : std::string();
}
std::string GridWidgetFooterText(void *widget, int col) {
  if (!widget) return "";
  Frame *f = FrameOf(widget);
  return f->Foot->isVisibleTo(f) ? f->H->HostFooterText(col) : std::string();
}

void GridWidgetClickCell(void *widget, int row, int col, bool doubleClick, TShiftState shift) {
  if (!widget) return;
  Frame *f = FrameOf(widget);
  QModelIndex idx = f->Model->index(row, col);
  f->T->scrollTo(idx);
  QRect r = f->T->visualRect(idx);
  QPoint p = r.center();
  QPoint g = f->T->viewport()->mapToGlobal(p);
  Qt::KeyboardModifiers mods;
  if (shift & ssShift) mods |= Qt::ShiftModifier;
  if (shift & ssCtrl) mods |= Qt::ControlModifier;
  QMouseEvent press(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, mods);
  QApplication::sendEvent(f->T->viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, mods);
  QApplication::sendEvent(f->T->viewport(), &release);
  if (doubleClick) {
    QMouseEvent dbl(QEvent::MouseButtonDblClick, p, g, Qt::LeftButton, Qt::LeftButton, mods);
    QApplication::sendEvent(f->T->viewport(), &dbl);
    QMouseEvent rel2(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, mods);
    QApplication::sendEvent(f->T->viewport(), &rel2);
  }
}

void GridWidgetClickHeader(void *widget, int col, TShiftState shift) {
  if (!widget) return;
  Frame *f = FrameOf(widget);
  QHeaderView *h = f->T->horizontalHeader();
  QPoint p(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
  QPoint g = h->viewport()->mapToGlobal(p);
  Qt::KeyboardModifiers mods;
  if (shift & ssShift) mods |= Qt::ShiftModifier;
  if (shift & ssCtrl) mods |= Qt::ControlModifier;
  QMouseEvent press(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, mods);
  QApplication::sendEvent(h->viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, mods);
  QApplication::sendEvent(h->viewport(), &release);
}

void GridWidgetDragHeader(void *widget, int from, int to) {
  if (!widget) return;
  // A header drag ends in the header moving the section; that is what is done here.
  FrameOf(widget)->T->horizontalHeader()->moveSection(from, to);
}

void GridWidgetDragHeaderToGroupBox(void *widget, int col, int place) {
  if (!widget) return;
  Frame *f = FrameOf(widget);
  QHeaderView *h = f->T->horizontalHeader();
  QWidget *vp = h->viewport();
  QPoint p(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
  QPoint boxPoint(f->Box->width() - 4, f->Box->height() / 2);
  if (QRect r = f->GroupItemRect(place); !r.isEmpty()) boxPoint = QPoint(r.left() + 1, r.center().y());
  QPoint g = vp->mapToGlobal(p), bg = f->Box->mapToGlobal(boxPoint);
  QMouseEvent press(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &press);
  // The mouse stays with the header while the button is down, wherever it goes.
  QMouseEvent move(QEvent::MouseMove, vp->mapFromGlobal(bg), bg, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, vp->mapFromGlobal(bg), bg, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &release);
}

void GridWidgetDragGroupToHeader(void *widget, int groupIndex) {
  if (!widget) return;
  Frame *f = FrameOf(widget);
  QRect r = f->GroupItemRect(groupIndex);
  if (r.isEmpty()) return;
  QPoint p = r.center();
  QHeaderView *h = f->T->horizontalHeader();
  QPoint hg = h->mapToGlobal(QPoint(h->width() / 2, h->height() / 2));
  QMouseEvent press(QEvent::MouseButtonPress, p, f->Box->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(f->Box, &press);
  QMouseEvent move(QEvent::MouseMove, f->Box->mapFromGlobal(hg), hg, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(f->Box, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, f->Box->mapFromGlobal(hg), hg, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(f->Box, &release);
}

void GridWidgetRightClickHeader(void *widget, int col) {
  if (!widget) return;
  Frame *f = FrameOf(widget);
  QHeaderView *h = f->T->horizontalHeader();
  QPoint p(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, p, h->viewport()->mapToGlobal(p));
  QApplication::sendEvent(h->viewport(), &menu);
}

void GridWidgetTypeFilterRow(void *widget, int col, const std::string &text) {
  if (!widget) return;
  Frame *f = FrameOf(widget);
  if (!f->Filters->isVisibleTo(f) || col < 0 || col >= static_cast<int>(f->Filters->Edits.size())) return;
  QLineEdit *le = f->Filters->Edits[col];
  le->setFocus();
  for (QChar ch : QStr(text)) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(le, &press);
  }
}

void GridWidgetEditCell(void *widget, int row, int col, const std::string &text) {
  if (!widget) return;
  Frame *f = FrameOf(widget);
  QModelIndex idx = f->Model->index(row, col);
  f->T->setFocus();
  f->T->setCurrentIndex(idx);
  f->T->edit(idx);
  QWidget *editor = f->T->indexWidget(idx);
  if (!editor) editor = QApplication::focusWidget();
  if (auto *le = qobject_cast<QLineEdit *>(editor)) {
    le->selectAll();
    le->insert(QStr(text));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(le, &enter);
  }
}

void GridWidgetTurnWheel(void *widget, int notches) {
  if (!widget || notches == 0) return;
  Frame *f = FrameOf(widget);
  QWidget *vp = f->T->viewport();
  const QPointF pos(vp->width() / 2.0, vp->height() / 2.0);
  QWheelEvent wheel(pos, vp->mapToGlobal(pos), QPoint(), QPoint(0, notches * 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(vp, &wheel);
}

int GridWidgetCellPixels(void *widget, int row, int col, TColor color) {
  if (!widget) return 0;
  Frame *f = FrameOf(widget);
  const QModelIndex idx = f->Model->index(row, col);
  if (!idx.isValid()) return 0;
  f->T->scrollTo(idx);
  QWidget *vp = f->T->viewport();
  const QRect r = f->T->visualRect(idx).intersected(vp->rect());
  if (r.isEmpty()) return 0;
  QImage image = vp->grab(r).toImage();
  const QColor want = tl::vcl::ToQColor(color);
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) + std::abs(c.blue() - want.blue()) <= 96) ++count;
    }
  return count;
}

} // namespace tl::grid
