// The native table of every grid front end: a table view whose model asks the front end for
// each cell it paints, so only the rows on screen are ever read.

#include <QAbstractTableModel>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include <vector>

#include "platform/grid/GridHost.h"
#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NativeWidgets.h"

namespace tl::grid {

namespace {

using tl::vcl::QStr;
using tl::vcl::StdStr;

class GridModel : public QAbstractTableModel {
public:
  explicit GridModel(GridHost *h, QObject *parent) : QAbstractTableModel(parent), H(h) {}
  GridHost *H;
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
    case Qt::BackgroundRole:
      if (H->HostIsGroupRow(idx.row())) return QBrush(QColor(0xE8, 0xE8, 0xE8));
      if (H->HostRowMarked(idx.row())) {
        TColor c = H->HostSelectionColor();
        return QBrush(c != clNone ? tl::vcl::ToQColor(c) : QColor(0xCC, 0xE0, 0xFF));
      }
      return {};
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
      if (ok) emit dataChanged(index(idx.row(), 0), index(idx.row(), Cols - 1));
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
    TColor sel = H->HostSelectionColor();
    if (selected && sel != clNone) o.palette.setColor(QPalette::Highlight, tl::vcl::ToQColor(sel));
    QStyledItemDelegate::paint(p, o, idx);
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
    for (int c = 0; c < n; ++c) {
      int x = T->columnViewportPosition(c) + T->frameWidth();
      int w = T->columnWidth(c);
      QRect r(x + 2, 0, w - 4, height());
      p.drawText(r, int(Qt::AlignVCenter | (H->HostRightAligned(c) ? Qt::AlignRight : Qt::AlignLeft)), QStr(H->HostFooterText(c)));
    }
  }
};

class Table : public QTableView {
public:
  Table(GridHost *h, QWidget *parent) : QTableView(parent), H(h) {}
  GridHost *H;

protected:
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
  void mouseDoubleClickEvent(QMouseEvent *e) override {
    QModelIndex idx = indexAt(e->position().toPoint());
    if (idx.isValid() && H->HostIsGroupRow(idx.row())) {
      H->HostToggleGroup(idx.row());
      return;
    }
    if (idx.isValid() && H->HostToggleRow(idx.row())) return;
    QTableView::mouseDoubleClickEvent(e);
    H->HostDblClick();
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

class Frame : public QWidget {
public:
  Frame(QWidget *parent, GridHost *h) : QWidget(parent), H(h) {
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    Box = new QLabel(this);
    Box->setMinimumHeight(22);
    Box->setStyleSheet("QLabel { background: #D0D0D0; padding-left: 4px; }");
    T = new Table(h, this);
    // The form layer's input filter swallows mouse presses on plain widgets; the views'
    // viewports must get theirs, so they are frames.
    T->setViewport(new QFrame);
    T->horizontalHeader()->setViewport(new QFrame);
    Model = new GridModel(h, T);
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
    ConnectSelection();
    Reset();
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
  void Reset() {
    Syncing = true;
    const int rows = H->HostRowCount(), cols = H->HostColCount();
    std::vector<int> groupRows;
    if (cols > 1)
      for (int r = 0; r < rows; ++r)
        if (H->HostIsGroupRow(r)) groupRows.push_back(r);
    if (rows == Model->Rows && cols == Model->Cols && groupRows == GroupRows) {
      // Same shape: repaint only, so that an open cell editor survives a post.
      if (rows > 0 && cols > 0) emit Model->dataChanged(Model->index(0, 0), Model->index(rows - 1, cols - 1));
      if (cols > 0) emit Model->headerDataChanged(Qt::Horizontal, 0, cols - 1);
    } else {
      Model->Reset();
      T->clearSpans();
      for (int r : groupRows) T->setSpan(r, 0, 1, cols);
      GroupRows = std::move(groupRows);
    }
    for (int c = 0; c < cols; ++c)
      if (T->columnWidth(c) != H->HostColumnWidth(c)) T->setColumnWidth(c, H->HostColumnWidth(c));
    if (int rh = H->HostDefaultRowHeight(); rh > 0 && rh != T->verticalHeader()->defaultSectionSize())
      T->verticalHeader()->setDefaultSectionSize(rh);
    T->horizontalHeader()->setVisible(H->HostShowHeader());
    T->setSelectionBehavior(H->HostRowSelect() ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    Box->setVisible(H->HostHasGroupBox());
    Box->setText(QStr(H->HostGroupBoxText()));
    Foot->setVisible(H->HostHasFooter());
    Foot->update();
    Filters->setVisible(H->HostHasFilterRow());
    if (H->HostHasFilterRow()) Filters->Rebuild();
    Syncing = false;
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
  std::vector<int> GroupRows;
  bool Syncing = false;
};

Frame *FrameOf(void *w) { return static_cast<Frame *>(static_cast<QWidget *>(w)); }

} // namespace

void *NewGridWidget(void *parent, GridHost *host) { return static_cast<QWidget *>(new Frame(static_cast<QWidget *>(parent), host)); }

void GridWidgetReset(void *widget) {
  if (widget) FrameOf(widget)->Reset();
}
void GridWidgetRefresh(void *widget) {
  if (!widget) return;
  Frame *f = FrameOf(widget);
  f->T->viewport()->update();
  f->Foot->update();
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

} // namespace tl::grid
