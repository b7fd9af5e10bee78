#include "platform/grid/GridBench.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include <chrono>

#include "platform/vcl/ControlImpl.h"

namespace tl::grid {

namespace {

class PlainModel : public QAbstractTableModel {
public:
  std::vector<std::vector<QVariant>> Rows;
  std::vector<QString> Headers;
  int rowCount(const QModelIndex &p) const override { return p.isValid() ? 0 : static_cast<int>(Rows.size()); }
  int columnCount(const QModelIndex &p) const override { return p.isValid() ? 0 : static_cast<int>(Headers.size()); }
  QVariant data(const QModelIndex &i, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return Rows[i.row()][i.column()];
  }
  QVariant headerData(int s, Qt::Orientation o, int role) const override {
    if (o == Qt::Horizontal && role == Qt::DisplayRole) return Headers[s];
    return {};
  }
};

double Ms(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
}

} // namespace

void PaintNow(TControl *control) {
  if (QWidget *w = tl::vcl::ExistingWidget(control)) {
    QWidget *top = w->window();
    top->repaint();
    QApplication::processEvents();
  }
}

TableTiming TimePlainNativeTable(TDataSet *ds, int width, int height) {
  tl::vcl::EnsureNativeApp();
  PlainModel model;
  for (TField *f : ds->Fields().List()) model.Headers.push_back(tl::vcl::QStr(f->DisplayLabel()));
  const int n = ds->RecordCount();
  model.Rows.resize(n);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < static_cast<int>(model.Headers.size()); ++c)
      model.Rows[r].push_back(tl::vcl::QStr(ds->GetFieldDisplayText(r, c)));
  TableTiming t;
  auto start = std::chrono::steady_clock::now();
  QTableView view;
  view.resize(width, height);
  view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view.verticalHeader()->setDefaultSectionSize(20);
  view.setModel(&model);
  view.show();
  view.repaint();
  QApplication::processEvents();
  t.OpenMs = Ms(start);
  start = std::chrono::steady_clock::now();
  view.setCurrentIndex(model.index(n - 1, 0));
  view.scrollToBottom();
  view.repaint();
  QApplication::processEvents();
  t.ScrollEndMs = Ms(start);
  return t;
}

} // namespace tl::grid
