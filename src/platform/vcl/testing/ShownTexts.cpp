#include "platform/vcl/testing/ShownTexts.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextDocumentFragment>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

namespace tl::test {

namespace {

std::string WithoutAccelerators(const QString &text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      out += text[++i];
      continue;
    }
    out += text[i];
  }
  return out.trimmed().toStdString();
}

std::string Plain(const QString &text) {
  if (Qt::mightBeRichText(text))
    return QTextDocumentFragment::fromHtml(text).toPlainText().trimmed().toStdString();
  return WithoutAccelerators(text);
}

// A widget its window would not show: hidden on purpose. The pages of a stacked widget that are
// not in front count as shown, because the user reaches them with one click.
bool HiddenOnPurpose(const QWidget *w) {
  if (!w->isHidden() || !w->testAttribute(Qt::WA_WState_ExplicitShowHide))
    return false;
  return !qobject_cast<const QStackedWidget *>(w->parentWidget());
}

void Add(std::vector<ShownText> &out, const std::string &where, const std::string &text) {
  if (!text.empty())
    out.push_back({where, text});
}

void Walk(QWidget *w, const std::string &path, std::vector<ShownText> &out) {
  if (HiddenOnPurpose(w))
    return;
  const std::string where = w->objectName().isEmpty() ? path : path + "." + w->objectName().toStdString();
  if (auto *cal = qobject_cast<QCalendarWidget *>(w)) {
    const QLocale l = cal->locale();
    out.push_back({where, l.standaloneMonthName(cal->monthShown()).toStdString(), true});
    for (int d = 1; d <= 7; ++d)
      out.push_back({where, l.dayName(d, QLocale::ShortFormat).toStdString(), true});
    return;
  }
  if (auto *l = qobject_cast<QLabel *>(w))
    Add(out, where, Plain(l->text()));
  else if (auto *b = qobject_cast<QAbstractButton *>(w))
    Add(out, where, WithoutAccelerators(b->text()));
  else if (auto *g = qobject_cast<QGroupBox *>(w))
    Add(out, where, WithoutAccelerators(g->title()));
  else if (auto *d = qobject_cast<QDockWidget *>(w))
    Add(out, where, WithoutAccelerators(d->windowTitle()));
  else if (auto *t = qobject_cast<QTabBar *>(w)) {
    for (int i = 0; i < t->count(); ++i)
      if (t->isTabVisible(i))
        Add(out, where, WithoutAccelerators(t->tabText(i)));
  } else if (auto *h = qobject_cast<QHeaderView *>(w)) {
    if (h->orientation() == Qt::Horizontal && h->model())
      for (int i = 0; i < h->count(); ++i)
        if (!h->isSectionHidden(i))
          Add(out, where, h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString().trimmed().toStdString());
  } else if (auto *c = qobject_cast<QComboBox *>(w)) {
    // A fixed list is the window's own text; an editable one holds what the user types.
    if (!c->isEditable())
      for (int i = 0; i < c->count(); ++i)
        Add(out, where, WithoutAccelerators(c->itemText(i)));
  } else if (auto *m = qobject_cast<QMenuBar *>(w)) {
    for (QAction *a : m->actions())
      if (a->isVisible() && !a->isSeparator())
        Add(out, where, WithoutAccelerators(a->text()));
  }
  for (QObject *child : w->children())
    if (auto *cw = qobject_cast<QWidget *>(child); cw && !cw->isWindow())
      Walk(cw, where, out);
}

void WalkMenu(TMenuItem *item, const std::string &path, std::vector<ShownText> &out, bool withHidden) {
  for (int i = 0; i < item->Count(); ++i) {
    TMenuItem *child = item->Items(i);
    if ((!withHidden && !child->Visible()) || child->IsLine())
      continue;
    const std::string where = path + "." + child->Name();
    Add(out, where, WithoutAccelerators(QString::fromStdString(tl::TranslateCaption(child->Caption()))));
    WalkMenu(child, where, out, withHidden);
  }
}

// Labels, speed buttons and panels paint their captions themselves; the native walk does not
// see them.
void WalkPainted(TControl *c, const std::string &path, std::vector<ShownText> &out) {
  if (!c->Visible())
    return;
  if (auto *sheet = dynamic_cast<TTabSheet *>(c); sheet && !sheet->TabVisible())
    return;
  const std::string where = path + "." + c->Name();
  if (dynamic_cast<TCustomLabel *>(c) || dynamic_cast<TSpeedButton *>(c))
    Add(out, where, Plain(QString::fromStdString(tl::TranslateCaption(c->Caption()))));
  else if (auto *p = dynamic_cast<TCustomPanel *>(c); p && p->ShowCaption())
    Add(out, where, Plain(QString::fromStdString(tl::TranslateCaption(c->Caption()))));
  if (auto *wc = dynamic_cast<TWinControl *>(c))
    for (int i = 0; i < wc->ControlCount(); ++i)
      WalkPainted(wc->Controls(i), where, out);
}

} // namespace

std::vector<ShownText> ShownTexts(TControl *window) {
  std::vector<ShownText> out;
  QWidget *w = tl::vcl::WidgetOf(window);
  if (!w)
    return out;
  Add(out, window->Name(), WithoutAccelerators(w->windowTitle()));
  for (QObject *child : w->children())
    if (auto *cw = qobject_cast<QWidget *>(child); cw && !cw->isWindow())
      Walk(cw, window->Name(), out);
  if (auto *wc = dynamic_cast<TWinControl *>(window))
    for (int i = 0; i < wc->ControlCount(); ++i)
      WalkPainted(wc->Controls(i), window->Name(), out);
  return out;
}

std::vector<std::string> CalendarNames(const std::string &region) {
  const QLocale l(QString::fromStdString(region));
  std::vector<std::string> names;
  for (auto format : {QLocale::LongFormat, QLocale::ShortFormat, QLocale::NarrowFormat}) {
    for (int m = 1; m <= 12; ++m) {
      names.push_back(l.monthName(m, format).toStdString());
      names.push_back(l.standaloneMonthName(m, format).toStdString());
    }
    for (int d = 1; d <= 7; ++d) {
      names.push_back(l.dayName(d, format).toStdString());
      names.push_back(l.standaloneDayName(d, format).toStdString());
    }
  }
  return names;
}

std::vector<ShownText> ShownMenuTexts(TMenuItem *menu, bool withHidden) {
  std::vector<ShownText> out;
  if (menu)
    WalkMenu(menu, menu->Name(), out, withHidden);
  return out;
}

} // namespace tl::test
