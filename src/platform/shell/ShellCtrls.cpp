#include "platform/shell/ShellCtrls.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "platform/win/Shell.h"

TL_IMPLEMENT_COMPONENT(TShellListView, TWinControl)

struct TShellListView::Impl {
  QPointer<QStackedWidget> Stack;
  QPointer<QListWidget> List;
  QPointer<QTreeWidget> Report;
  std::vector<bool> HasIcon;
};

namespace {
QString QStr(const std::string &s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

bool LessByName(const TShellListItem &a, const TShellListItem &b) {
  if (a.Folder != b.Folder) return a.Folder;
  return QString::compare(QStr(a.Name), QStr(b.Name), Qt::CaseInsensitive) < 0;
}
} // namespace

TShellListView::TShellListView(TComponent *AOwner) : TWinControl(AOwner), FImpl(std::make_unique<Impl>()) {
  SetWidth(200);
  SetHeight(150);
}

TShellListView::~TShellListView() {
  ReleaseNativeHooks();
  // The lists may outlive this control for a moment; their signals no longer reach it.
  if (FImpl->List) QObject::disconnect(FImpl->List, nullptr, FImpl->Stack, nullptr);
  if (FImpl->Report) QObject::disconnect(FImpl->Report, nullptr, FImpl->Stack, nullptr);
}

void TShellListView::SetRoot(const std::string &Folder) {
  FRoot = Folder;
  Refresh();
}

void TShellListView::SetViewStyle(TViewStyle Style) {
  FViewStyle = Style;
  Fill();
}

void TShellListView::SetShowColumnHeaders(bool Show) {
  FShowColumnHeaders = Show;
  if (FImpl->Report) FImpl->Report->setHeaderHidden(!Show);
}

void TShellListView::Refresh() {
  FItems.clear();
  std::error_code ec;
  if (!FRoot.empty() && std::filesystem::is_directory(FRoot, ec)) {
    for (const auto &entry : std::filesystem::directory_iterator(FRoot, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.empty() || name[0] == '.') continue; // hidden, as on the desktop
      TShellListItem item;
      item.Name = name;
      item.Path = entry.path().string();
      item.Folder = entry.is_directory(ec);
      if (!item.Folder) item.Size = entry.file_size(ec);
      FItems.push_back(std::move(item));
    }
    std::sort(FItems.begin(), FItems.end(), LessByName);
  }
  Fill();
}

void *TShellListView::CreateWidget(void *parentWidget) {
  auto *stack = new QStackedWidget(static_cast<QWidget *>(parentWidget));
  auto *list = new QListWidget(stack);
  auto *report = new QTreeWidget(stack);
  report->setRootIsDecorated(false);
  report->setColumnCount(3);
  report->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type")});
  report->setHeaderHidden(!FShowColumnHeaders);
  stack->addWidget(list);
  stack->addWidget(report);
  FImpl->Stack = stack;
  FImpl->List = list;
  FImpl->Report = report;
  // A double click or Enter opens the entry.
  QObject::connect(list, &QListWidget::itemActivated, stack, [this, list](QListWidgetItem *item) {
    ExecuteItem(list->row(item));
  });
  QObject::connect(report, &QTreeWidget::itemActivated, stack, [this, report](QTreeWidgetItem *item, int) {
    ExecuteItem(report->indexOfTopLevelItem(item));
  });
  Fill();
  return stack;
}

void TShellListView::DestroyWidget() {
  TWinControl::DestroyWidget();
  FImpl->Stack = nullptr;
  FImpl->List = nullptr;
  FImpl->Report = nullptr;
}

void TShellListView::Fill() {
  FImpl->HasIcon.assign(FItems.size(), false);
  if (!FImpl->Stack) return;
  QListWidget *list = FImpl->List;
  QTreeWidget *report = FImpl->Report;
  list->clear();
  report->clear();
  QFileIconProvider icons;
  const bool large = FViewStyle == vsIcon;
  list->setViewMode(large ? QListView::IconMode : QListView::ListMode);
  list->setIconSize(large ? QSize(32, 32) : QSize(16, 16));
  list->setFlow(FViewStyle == vsList ? QListView::TopToBottom : QListView::LeftToRight);
  list->setWrapping(true);
  list->setResizeMode(QListView::Adjust);
  list->setMovement(QListView::Static);
  if (large) list->setGridSize(QSize(72, 64));
  else list->setGridSize(QSize());
  list->setWordWrap(large);
  for (size_t i = 0; i < FItems.size(); ++i) {
    const TShellListItem &item = FItems[i];
    const QIcon icon = icons.icon(QFileInfo(QStr(item.Path)));
    FImpl->HasIcon[i] = !icon.isNull();
    auto *li = new QListWidgetItem(icon, QStr(item.Name), list);
    li->setToolTip(QStr(item.Name));
    auto *ri = new QTreeWidgetItem(report);
    ri->setIcon(0, icon);
    ri->setText(0, QStr(item.Name));
    ri->setText(1, item.Folder ? QString() : QLocale().formattedDataSize(static_cast<qint64>(item.Size)));
    ri->setText(2, icons.type(QFileInfo(QStr(item.Path))));
  }
  report->header()->resizeSections(QHeaderView::ResizeToContents);
  FImpl->Stack->setCurrentWidget(FViewStyle == vsReport ? static_cast<QWidget *>(report) : list);
}

int TShellListView::ItemIndex() const {
  if (!FImpl->Stack) return -1;
  if (FViewStyle == vsReport) return FImpl->Report->indexOfTopLevelItem(FImpl->Report->currentItem());
  return FImpl->List->currentRow();
}

void TShellListView::SetItemIndex(int Index) {
  if (!FImpl->Stack) return;
  FImpl->List->setCurrentRow(Index);
  if (Index >= 0 && Index < FImpl->Report->topLevelItemCount())
    FImpl->Report->setCurrentItem(FImpl->Report->topLevelItem(Index));
}

bool TShellListView::ItemHasIcon(int Index) const {
  return Index >= 0 && static_cast<size_t>(Index) < FImpl->HasIcon.size() && FImpl->HasIcon[static_cast<size_t>(Index)];
}

bool TShellListView::ExecuteItem(int Index) {
  if (Index < 0 || Index >= Count()) return false;
  const HWND wnd = HandleAllocated() ? Handle() : 0;
  return ShellExecute(wnd, "open", Items(Index).Path, "", FRoot, SW_SHOWNORMAL) > 32;
}

void *TShellListView::ItemsWidget() {
  (void)Widget();
  if (!FImpl->Stack) return nullptr;
  return FViewStyle == vsReport ? static_cast<void *>(FImpl->Report.data()) : static_cast<void *>(FImpl->List.data());
}

namespace tl::test {

void DblClickShellItem(TShellListView *View, int Index) {
  auto *view = static_cast<QAbstractItemView *>(View->ItemsWidget());
  if (!view) return;
  const QModelIndex index = view->model()->index(Index, 0);
  view->scrollTo(index);
  const QPoint at = view->visualRect(index).center();
  QWidget *target = view->viewport();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
    const bool release = type == QEvent::MouseButtonRelease;
    QMouseEvent e(type, at, target->mapToGlobal(at), Qt::LeftButton, release ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(target, &e);
  }
  QApplication::processEvents();
}

} // namespace tl::test
