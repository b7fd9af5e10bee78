#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Clipbrd.h"

#include <QWidget>
#include <QCalendarWidget>
#include <QLocale>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QPainter>
#include <QProgressBar>
#include <QStylePainter>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/vcl/ActnList.h"
#include "platform/rtf/Rtf.h"
#include "platform/rtl/Streams.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextDocumentFragment>
#include <QTextBlock>
#include <QTextList>
#include <algorithm>
#include <functional>
#include <QImage>
#include <QPixmap>
#include <QIcon>

#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Icons.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NativeWidgets.h"

using namespace tl::vcl;

TL_IMPLEMENT_COMPONENT(TTabSheet, TWinControl)
TL_IMPLEMENT_COMPONENT(TPageControl, TWinControl)
TL_IMPLEMENT_COMPONENT(TStatusBar, TCustomControl)
TL_IMPLEMENT_COMPONENT(TToolButton, TGraphicControl)
TL_IMPLEMENT_COMPONENT(TToolBar, TWinControl)
TL_IMPLEMENT_COMPONENT(TProgressBar, TWinControl)
TL_IMPLEMENT_COMPONENT(TUpDown, TWinControl)
TL_IMPLEMENT_COMPONENT(TDateTimePicker, TWinControl)
TL_IMPLEMENT_COMPONENT(TMonthCalendar, TWinControl)
TL_IMPLEMENT_COMPONENT(TRichEdit, TCustomMemo)

namespace {
constexpr int kTabHeight = 22;

QDate ToQDate(TDateTime d) {
  int y, m, day;
  DecodeDate(d, y, m, day);
  return QDate(y, m, day);
}
TDateTime FromQDate(const QDate &d) { return EncodeDate(d.year(), d.month(), d.day()); }

// A tab bar that lets the page control paint its tabs when it draws them itself.
class OwnerTabBar : public QTabBar {
public:
  OwnerTabBar(QWidget *parent, TPageControl *pc) : QTabBar(parent), FPc(pc) {}
  TPageControl *FPc;

protected:
  void paintEvent(QPaintEvent *e) override {
    if (!FPc || !FPc->OwnerDraw() || !FPc->OnDrawTab) {
      QTabBar::paintEvent(e);
      return;
    }
    QPainter p(this);
    std::unique_ptr<TCanvas> canvas(CanvasFromPainter(&p));
    for (int i = 0; i < count(); ++i) {
      QRect r = tabRect(i);
      FPc->OnDrawTab(FPc, i, Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), i == currentIndex());
    }
  }
};
} // namespace

// ---------------------------------------------------------------- tab sheets

TTabSheet::TTabSheet(TComponent *AOwner) : TWinControl(AOwner) {
  FVisible = false;
  FParentColor = true;
}
TTabSheet::~TTabSheet() {
  if (FPageControl) FPageControl->RemovePage(this);
}
void TTabSheet::SetPageControl(TPageControl *pc) {
  if (pc == FPageControl) return;
  if (FPageControl) FPageControl->RemovePage(this);
  SetParent(pc);
  if (pc) pc->InsertPage(this);
}
void TTabSheet::SetTabVisible(bool v) {
  if (v == FTabVisible) return;
  FTabVisible = v;
  if (FPageControl) {
    if (!v && FPageControl->FActivePage == this)
      FPageControl->SetActivePage(FPageControl->FindNextPage(this, true, true));
    FPageControl->PagesChanged();
  }
}
int TTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  auto &v = FPageControl->FPages;
  return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}
void TTabSheet::SetPageIndex(int i) {
  if (!FPageControl) return;
  auto &v = FPageControl->FPages;
  v.erase(std::find(v.begin(), v.end(), this));
  i = std::clamp(i, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + i, this);
  FPageControl->PagesChanged();
}
int TTabSheet::TabIndex() const {
  if (!FPageControl || !FTabVisible) return -1;
  int n = 0;
  for (auto *p : FPageControl->FPages) {
    if (p == this) return n;
    if (p->FTabVisible) ++n;
  }
  return -1;
}
void TTabSheet::SetText(const std::string &s) {
  TWinControl::SetText(s);
  if (FPageControl) FPageControl->PagesChanged();
}

// ---------------------------------------------------------------- page control

TPageControl::TPageControl(TComponent *AOwner) : TWinControl(AOwner) {
  FWidth = 289;
  FHeight = 193;
  FTabStop = true;
}
TPageControl::~TPageControl() {
  ReleaseNativeHooks();
  for (auto *p : FPages) p->FPageControl = nullptr;
}
TTabSheet *TPageControl::Pages(int index) const {
  if (index < 0 || index >= PageCount()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return FPages[static_cast<size_t>(index)];
}
void TPageControl::InsertPage(TTabSheet *p) {
  FPages.push_back(p);
  p->FPageControl = this;
  if (!FActivePage && p->FTabVisible) SetActivePage(p);
  PagesChanged();
  Realign();
}
void TPageControl::RemovePage(TTabSheet *p) {
  auto it = std::find(FPages.begin(), FPages.end(), p);
  if (it == FPages.end()) return;
  TTabSheet *next = FActivePage == p ? FindNextPage(p, true, true) : FActivePage;
  FPages.erase(it);
  p->FPageControl = nullptr;
  if (FActivePage == p) {
    FActivePage = nullptr;
    if (next != p) SetActivePage(next);
  }
  PagesChanged();
}
void TPageControl::SetActivePage(TTabSheet *page) {
  if (page && page->FPageControl != this) return;
  if (page == FActivePage) return;
  TTabSheet *old = FActivePage;
  FActivePage = page;
  if (old) {
    old->SetVisible(false);
    if (old->OnHide) old->OnHide(old);
  }
  if (page) {
    page->SetVisible(true);
    page->BringToFront();
    if (page->OnShow) page->OnShow(page);
  }
  Realign();
  Changed(chOther);
}
int TPageControl::ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }
void TPageControl::SetActivePageIndex(int i) {
  SetActivePage(i >= 0 && i < PageCount() ? FPages[static_cast<size_t>(i)] : nullptr);
}
int TPageControl::TabIndex() const { return FActivePage ? FActivePage->TabIndex() : -1; }
void TPageControl::SetTabIndex(int i) {
  int n = 0;
  for (auto *p : FPages)
    if (p->FTabVisible && n++ == i) {
      SetActivePage(p);
      return;
    }
}
int TPageControl::VisibleTabCount() const {
  int n = 0;
  for (auto *p : FPages)
    if (p->FTabVisible) ++n;
  return n;
}
std::string TPageControl::TabCaption(int tabIndex) const {
  int n = 0;
  for (auto *p : FPages)
    if (p->FTabVisible && n++ == tabIndex) return tl::TranslateCaption(p->Caption());
  return "";
}
void TPageControl::SetOwnerDraw(bool v) {
  FOwnerDraw = v;
  if (auto *tb = static_cast<QTabBar *>(FTabBar)) tb->update();
}
TTabSheet *TPageControl::FindNextPage(TTabSheet *current, bool goForward, bool checkTabVisible) const {
  int n = PageCount();
  if (n == 0) return nullptr;
  int start = current ? current->PageIndex() : (goForward ? n - 1 : 0);
  for (int k = 1; k <= n; ++k) {
    int i = ((start + (goForward ? k : -k)) % n + n) % n;
    TTabSheet *p = FPages[static_cast<size_t>(i)];
    if (p == current) continue;
    if (!checkTabVisible || p->FTabVisible) return p;
  }
  return nullptr;
}
void TPageControl::SelectNextPage(bool goForward, bool checkTabVisible) {
  if (TTabSheet *p = FindNextPage(FActivePage, goForward, checkTabVisible)) {
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) return;
    SetActivePage(p);
    if (OnChange) OnChange(this);
  }
}
void TPageControl::UserSelectTab(int tabIndex) {
  if (tabIndex == TabIndex()) return;
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  if (!allow) {
    Changed(chOther);
    return;
  }
  SetTabIndex(tabIndex);
  if (OnChange) OnChange(this);
}
void TPageControl::PagesChanged() { Changed(chOther); }

TRect TPageControl::AlignRect() const { return Rect(0, 0, FWidth, std::max(0, FHeight - kTabHeight)); }
void TPageControl::AlignControls(TRect &rect) {
  for (auto *p : FPages) PlaceControl(p, rect.Left, rect.Top, rect.Width(), rect.Height());
  TWinControl::AlignControls(rect);
}
void *TPageControl::CreateWidget(void *parentWidget) {
  auto *w = new QWidget(static_cast<QWidget *>(parentWidget));
  auto *layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto *bar = new OwnerTabBar(w, this);
  bar->setFixedHeight(kTabHeight);
  bar->setDrawBase(true);
  bar->setExpanding(false);
  auto *area = new QWidget(w);
  layout->addWidget(bar);
  layout->addWidget(area, 1);
  FTabBar = bar;
  FPageArea = area;
  QObject::connect(bar, &QTabBar::currentChanged, NativeHooks(this), [this](int i) {
    if (FSyncing || i < 0) return;
    RunGuarded(this, [&] { UserSelectTab(i); });
  });
  return w;
}
void *TPageControl::ChildContainer() {
  Widget();
  return FPageArea;
}
void TPageControl::UpdateWidget(unsigned changes) {
  TWinControl::UpdateWidget(changes);
  auto *bar = static_cast<QTabBar *>(FTabBar);
  if (!bar || !HasWidget()) return;
  if (changes & (chOther | chText | chFont)) {
    FSyncing = true;
    int n = VisibleTabCount();
    while (bar->count() > n) bar->removeTab(bar->count() - 1);
    for (int i = 0; i < n; ++i) {
      QString t = QStr(StripHotkey(TabCaption(i)));
      if (i >= bar->count()) bar->addTab(t);
      else if (bar->tabText(i) != t) bar->setTabText(i, t);
    }
    bar->setCurrentIndex(TabIndex());
    FSyncing = false;
  }
}

// ---------------------------------------------------------------- status bar

TStatusBar::TStatusBar(TComponent *AOwner) : TCustomControl(AOwner) {
  FAlign = alBottom;
  FWidth = 200;
  FHeight = 19;
}
TStatusPanel *TStatusBar::Panels(int index) {
  if (index < 0 || index >= PanelCount()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return FPanels[static_cast<size_t>(index)].get();
}
TStatusPanel *TStatusBar::AddPanel(int width, const std::string &text) {
  auto p = std::make_unique<TStatusPanel>();
  p->Width = width;
  p->Text = text;
  FPanels.push_back(std::move(p));
  Invalidate();
  return FPanels.back().get();
}
void TStatusBar::ClearPanels() {
  FPanels.clear();
  Invalidate();
}
void TStatusBar::SetPanelText(int index, const std::string &text) {
  Panels(index)->Text = text;
  Invalidate();
}
void TStatusBar::SetSimplePanel(bool v) {
  FSimplePanel = v;
  Invalidate();
}
void TStatusBar::SetSimpleText(const std::string &t) {
  FSimpleText = t;
  Invalidate();
}
void TStatusBar::Paint() {
  TCanvas *c = Canvas();
  c->SetFont(FFont.get());
  c->Brush()->SetStyle(bsClear);
  if (FSimplePanel) {
    TRect r = Rect(4, 0, FWidth, FHeight);
    c->TextRect(r, tl::TranslateCaption(FSimpleText), tfSingleLine | tfVerticalCenter | tfEndEllipsis);
    return;
  }
  int x = 0;
  for (size_t i = 0; i < FPanels.size(); ++i) {
    auto &p = FPanels[i];
    int w = i + 1 == FPanels.size() ? std::max(p->Width, FWidth - x) : p->Width;
    TRect r = Rect(x + 2, 0, x + w - 2, FHeight);
    TTextFormat f = tfSingleLine | tfVerticalCenter | tfEndEllipsis;
    if (p->Alignment == taCenter) f |= tfCenter;
    if (p->Alignment == taRightJustify) f |= tfRight;
    c->TextRect(r, tl::TranslateCaption(p->Text), f);
    c->Pen()->SetColor(clBtnShadow);
    c->MoveTo(x + w - 1, 2);
    c->LineTo(x + w - 1, FHeight - 2);
    x += w;
  }
}

// ---------------------------------------------------------------- tool bar

namespace {
// The button's picture: from its bar's image list when the bar has one, else the program's icon
// set under the same number.
QIcon ToolButtonIcon(const TToolButton *b) {
  if (b->IsSeparator() || b->ImageIndex() < 0) return {};
  auto *bar = dynamic_cast<TToolBar *>(b->Parent());
  if (bar && bar->Images()) {
    if (auto *g = bar->Images()->Image(b->ImageIndex())) return QIcon(QPixmap::fromImage(ImageOf(g)));
    return {};
  }
  const int size = bar ? bar->ImageSize() : 16;
  const std::string file = StandardIconFile(b->ImageIndex(), size);
  return file.empty() ? QIcon() : QIcon(QStr(file));
}

// Whether the button has a picture, without making it (the bar asks on every layout).
bool HasPicture(const TToolButton *b) {
  if (b->IsSeparator() || b->ImageIndex() < 0) return false;
  auto *bar = dynamic_cast<TToolBar *>(b->Parent());
  if (bar && bar->Images()) {
    auto *g = bar->Images()->Image(b->ImageIndex());
    return g && !g->Empty();
  }
  return !StandardIconFile(b->ImageIndex(), bar ? bar->ImageSize() : 16).empty();
}

constexpr int kChevronWidth = 18;
} // namespace

TToolButton::TToolButton(TComponent *AOwner) : TGraphicControl(AOwner) {
  FWidth = 23;
  FHeight = 22;
}
TToolButton::~TToolButton() { ReleaseNativeHooks(); }
void TToolButton::SetStyle(TToolButtonStyle s) {
  FStyle = s;
  if (IsSeparator() && FWidth == 23) FWidth = 8;
  if (FParent) FParent->Realign();
  if (HasWidget()) {
    DestroyWidget();
    Widget();
  }
}
void TToolButton::SetDown(bool v) {
  if (v == FDown) return;
  FDown = v;
  if (v && FGrouped && FParent) {
    // Grouped check buttons next to each other act as radio buttons.
    auto &all = FParent->ControlList();
    auto it = std::find(all.begin(), all.end(), this);
    auto clear = [this](TControl *c) {
      auto *tb = dynamic_cast<TToolButton *>(c);
      if (!tb || tb->IsSeparator() || !tb->FGrouped || tb->FStyle != tbsCheck) return false;
      if (tb != this && tb->FDown) {
        tb->FDown = false;
        tb->UpdateWidget(chOther);
      }
      return true;
    };
    for (auto f = it + 1; f != all.end() && clear(*f); ++f) {
    }
    for (auto b = it; b != all.begin() && clear(*(b - 1)); --b) {
    }
  }
  Changed(chOther);
}
void TToolButton::SetImageIndex(int i) {
  if (i == FImageIndex) return;
  FImageIndex = i;
  Changed(chOther);
  // A picture changes the button's width and the bar's height.
  if (FParent) FParent->Realign();
}
void TToolButton::ActionChanged() {
  const std::string before = Caption();
  TGraphicControl::ActionChanged();
  if (auto *a = dynamic_cast<TCustomAction *>(FAction)) {
    const bool picture = FImageIndex != a->ImageIndex();
    FImageIndex = a->ImageIndex();
    if (FStyle == tbsCheck) FDown = a->Checked();
    Changed(chOther);
    if (FParent && (picture || Caption() != before)) FParent->Realign();
  }
}
void TToolButton::Click() {
  if (IsSeparator() || !FEnabled) return;
  if (FStyle == tbsCheck) {
    if (FDown && (!FGrouped || FAllowAllUp)) SetDown(false);
    else SetDown(true);
  }
  TGraphicControl::Click();
}
void TToolButton::ClickDropDown() {
  if (FStyle == tbsDropDown && FDropdownMenu) {
    FDropdownMenu->SetPopupComponent(this);
    TPoint p = ClientToScreen({0, FHeight});
    FDropdownMenu->Popup(p.X, p.Y);
  }
}
void *TToolButton::CreateWidget(void *parentWidget) {
  if (IsSeparator()) return TGraphicControl::CreateWidget(parentWidget);
  auto *b = new QToolButton(static_cast<QWidget *>(parentWidget));
  b->setFocusPolicy(Qt::NoFocus);
  b->setAutoRaise(true);
  QObject::connect(b, &QToolButton::clicked, NativeHooks(this), [this] {
    RunGuarded(this, [&] { Click(); });
    Changed(chOther);
  });
  return b;
}
void TToolButton::UpdateWidget(unsigned changes) {
  TGraphicControl::UpdateWidget(changes);
  auto *b = qobject_cast<QToolButton *>(ExistingWidget(this));
  if (!b) return;
  auto *bar = dynamic_cast<TToolBar *>(FParent);
  if (changes & (chText | chOther)) {
    b->setText(QStr(StripHotkey(DisplayText())));
    b->setToolTip(QStr(StripHotkey(DisplayText())));
    b->setCheckable(FStyle == tbsCheck);
    b->setChecked(FDown);
    if (FStyle == tbsDropDown && FDropdownMenu) {
      b->setPopupMode(QToolButton::MenuButtonPopup);
      b->setMenu(static_cast<QMenu *>(FDropdownMenu->NativeMenu()));
    }
    const QIcon icon = ToolButtonIcon(this);
    b->setIcon(icon);
    const bool hasIcon = !icon.isNull();
    if (hasIcon && bar) b->setIconSize(QSize(bar->ImageSize(), bar->ImageSize()));
    bool captions = !bar || bar->ShowCaptions() || !hasIcon;
    b->setToolButtonStyle(!hasIcon ? Qt::ToolButtonTextOnly
                                   : captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
  }
}

TToolBar::TToolBar(TComponent *AOwner) : TWinControl(AOwner) {
  FAlign = alTop;
  FHeight = 29;
  FWidth = 150;
}
int TToolBar::ButtonCount() const {
  int n = 0;
  for (auto *c : FControls)
    if (dynamic_cast<TToolButton *>(c)) ++n;
  return n;
}
TToolButton *TToolBar::Buttons(int index) const {
  int n = 0;
  for (auto *c : FControls)
    if (auto *b = dynamic_cast<TToolButton *>(c))
      if (n++ == index) return b;
  throw EListError(Format("List index out of bounds (%d)", {index}));
}
void TToolBar::SetShowCaptions(bool v) {
  FShowCaptions = v;
  for (auto *c : FControls) ControlChanged(c, chOther);
  Realign();
}
int TToolBar::ImageSize() const {
  if (FImages) return FImages->Height();
  return FShowCaptions ? 24 : 16;
}

TToolBar::~TToolBar() { ReleaseNativeHooks(); }

void *TToolBar::CreateWidget(void *parentWidget) {
  auto *w = static_cast<QWidget *>(TWinControl::CreateWidget(parentWidget));
  // The chevron of a bar too narrow for its buttons, as the platform's bars had: a menu of
  // the buttons that lie beyond the bar's right end.
  auto *chevron = new QToolButton(w);
  chevron->setObjectName(QStringLiteral("tlToolBarChevron"));
  chevron->setText(QStringLiteral("\u00BB"));
  chevron->setAutoRaise(true);
  chevron->setFocusPolicy(Qt::NoFocus);
  chevron->setPopupMode(QToolButton::InstantPopup);
  chevron->setMenu(new QMenu(chevron));
  QObject::connect(chevron->menu(), &QMenu::aboutToShow, NativeHooks(this), [this] { UpdateChevron(); });
  chevron->hide();
  FChevron = chevron;
  QObject::connect(chevron, &QObject::destroyed, NativeHooks(this), [this] { FChevron = nullptr; });
  return w;
}

void TToolBar::UpdateChevron() {
  auto *chevron = static_cast<QToolButton *>(FChevron);
  if (!chevron) return;
  QMenu *menu = chevron->menu();
  menu->clear();
  for (TToolButton *b : FOverflow) {
    const QString text = QStr(StripHotkey(b->ShownCaption()));
    if (b->Style() == tbsDropDown && b->DropdownMenu()) {
      // A drop-down button's menu hangs under its entry; the entry's own command comes first
      // when the button has one.
      QMenu *sub = menu->addMenu(ToolButtonIcon(b), text);
      if (b->Action() || b->OnClick) {
        QAction *own = sub->addAction(ToolButtonIcon(b), text);
        own->setEnabled(b->Enabled());
        QObject::connect(own, &QAction::triggered, NativeHooks(this), [this, b] { RunGuarded(this, [b] { b->Click(); }); });
        sub->addSeparator();
      }
      auto *native = static_cast<QMenu *>(b->DropdownMenu()->NativeMenu());
      for (QAction *a : native->actions()) sub->addAction(a);
      continue;
    }
    QAction *a = menu->addAction(ToolButtonIcon(b), text);
    a->setEnabled(b->Enabled());
    a->setCheckable(b->Style() == tbsCheck);
    a->setChecked(b->Down());
    QObject::connect(a, &QAction::triggered, NativeHooks(this), [this, b] { RunGuarded(this, [b] { b->Click(); }); });
  }
}

std::vector<std::string> TToolBar::OverflowMenuTexts() const {
  std::vector<std::string> texts;
  for (TToolButton *b : FOverflow) texts.push_back(StripHotkey(b->ShownCaption()));
  return texts;
}

void TToolBar::ClickOverflowEntry(int index) {
  if (index < 0 || index >= static_cast<int>(FOverflow.size()))
    throw EListError(Format("List index out of bounds (%d)", {index}));
  UpdateChevron();
  auto *chevron = static_cast<QToolButton *>(FChevron);
  if (!chevron) {
    FOverflow[static_cast<size_t>(index)]->Click();
    return;
  }
  QAction *entry = chevron->menu()->actions().value(index);
  if (!entry) return;
  if (QMenu *sub = entry->menu()) {
    // A drop-down button's entry: its own command when it has one, else the first item.
    if (!sub->actions().isEmpty()) sub->actions().first()->trigger();
  } else
    entry->trigger();
}

void TToolBar::AlignControls(TRect &rect) {
  std::vector<TControl *> items(FControls.begin(), FControls.end());
  for (auto it = FOrder.begin(); it != FOrder.end();)
    it = std::find(items.begin(), items.end(), it->first) == items.end() ? FOrder.erase(it) : std::next(it);
  for (auto *c : items) {
    auto found = FOrder.find(c);
    if (found == FOrder.end()) FOrder[c] = {c->Left(), c->Left()};
    else if (found->second.Placed != c->Left()) found->second = {c->Left(), c->Left()};
  }
  std::stable_sort(items.begin(), items.end(), [this](TControl *a, TControl *b) { return FOrder[a].Key < FOrder[b].Key; });
  // With pictures and captions below them the buttons are as high as both, as the platform
  // sized them.
  bool pictures = false;
  for (auto *c : items)
    if (auto *b = dynamic_cast<TToolButton *>(c); b && c->Visible() && HasPicture(b)) pictures = true;
  TCanvas measure;
  measure.SetFont(Font());
  const int textHeight = measure.TextHeight("Ag");
  int buttonHeight = FButtonHeight;
  if (pictures) buttonHeight = std::max(buttonHeight, ImageSize() + 8 + (FShowCaptions ? textHeight + 2 : 0));
  struct Place {
    TControl *C;
    int W, H, Y;
  };
  std::vector<Place> places;
  int total = 0;
  for (auto *c : items) {
    if (!c->Visible()) continue;
    int w = c->Width();
    int h = c->Height();
    int y = rect.Top + std::max(0, (rect.Height() - h) / 2);
    if (auto *b = dynamic_cast<TToolButton *>(c)) {
      h = buttonHeight;
      y = rect.Top + 2;
      if (!b->IsSeparator()) {
        w = std::max(FButtonWidth, HasPicture(b) ? ImageSize() + 8 : 0);
        const bool text = FShowCaptions || !HasPicture(b);
        if (text && !b->Caption().empty())
          w = std::max(w, measure.TextWidth(StripHotkey(b->ShownCaption())) + 14);
        if (b->Style() == tbsDropDown && b->DropdownMenu()) w += 14;
      }
    }
    places.push_back({c, w, h, y});
    total += w;
  }
  // What does not fit goes behind the chevron: placed past the bar's end, where the bar
  // clips it, and listed in the chevron's menu.
  FOverflow.clear();
  const bool overflow = total > rect.Width() && rect.Width() > 0;
  const int room = overflow ? rect.Width() - kChevronWidth : rect.Width();
  int x = rect.Left;
  bool beyond = false;
  for (auto &p : places) {
    if (overflow && !beyond && x + p.W > rect.Left + room) beyond = true;
    const int left = beyond ? rect.Right + x : x;
    if (beyond)
      if (auto *b = dynamic_cast<TToolButton *>(p.C); b && !b->IsSeparator()) FOverflow.push_back(b);
    PlaceControl(p.C, left, p.Y, p.W, p.H);
    FOrder[p.C].Placed = p.C->Left();
    x += p.W;
  }
  if (auto *chevron = static_cast<QToolButton *>(FChevron)) {
    chevron->setGeometry(rect.Right - kChevronWidth, rect.Top + 2, kChevronWidth, buttonHeight);
    chevron->setVisible(!FOverflow.empty());
    chevron->raise();
  }
}

// ---------------------------------------------------------------- progress bar

TProgressBar::TProgressBar(TComponent *AOwner) : TWinControl(AOwner) {
  FWidth = 150;
  FHeight = 17;
}
void TProgressBar::SetMin(int v) {
  FMin = v;
  SetPosition(FPosition);
  Changed(chOther);
}
void TProgressBar::SetMax(int v) {
  FMax = v;
  SetPosition(FPosition);
  Changed(chOther);
}
void TProgressBar::SetPosition(int v) {
  FPosition = std::clamp(v, FMin, std::max(FMin, FMax));
  Changed(chOther);
}
void *TProgressBar::CreateWidget(void *parentWidget) {
  auto *p = new QProgressBar(static_cast<QWidget *>(parentWidget));
  p->setTextVisible(false);
  return p;
}
void TProgressBar::UpdateWidget(unsigned changes) {
  TWinControl::UpdateWidget(changes);
  if (auto *p = qobject_cast<QProgressBar *>(ExistingWidget(this)))
    if (changes & chOther) {
      p->setRange(FMin, FMax);
      p->setValue(FPosition);
    }
}

// ---------------------------------------------------------------- up-down

TUpDown::TUpDown(TComponent *AOwner) : TWinControl(AOwner) {
  FWidth = 15;
  FHeight = 21;
}
TUpDown::~TUpDown() {
  ReleaseNativeHooks();
  if (FAssociate) RemoveFreeNotification(FAssociate);
}
void TUpDown::SetMin(int v) {
  FMin = v;
  SetPosition(FPosition);
}
void TUpDown::SetMax(int v) {
  FMax = v;
  SetPosition(FPosition);
}
int TUpDown::Position() const {
  // A number typed in the edit counts; anything else leaves the last position.
  if (FAssociate) {
    std::string t = Trim(FAssociate->Text());
    char *end = nullptr;
    long v = t.empty() ? 0 : std::strtol(t.c_str(), &end, 10);
    if (!t.empty() && end && *end == 0) return std::clamp(static_cast<int>(v), FMin, std::max(FMin, FMax));
  }
  return FPosition;
}
void TUpDown::SetPosition(int v) {
  FPosition = std::clamp(v, FMin, std::max(FMin, FMax));
  if (FAssociate && FAssociate->Text() != IntToStr(FPosition)) FAssociate->SetText(IntToStr(FPosition));
}
void TUpDown::SetAssociate(TWinControl *edit) {
  if (FAssociate) RemoveFreeNotification(FAssociate);
  FAssociate = edit;
  if (FAssociate) {
    FreeNotification(FAssociate);
    SetPosition(FPosition);
  }
}
void TUpDown::Notification(TComponent *AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FAssociate) FAssociate = nullptr;
}
void TUpDown::Click(TUDBtnType button) {
  if (!Enabled()) return;
  int from = Position();
  SetPosition(button == btNext ? from + FIncrement : from - FIncrement);
  if (OnClick) OnClick(this, button);
}
void *TUpDown::CreateWidget(void *parentWidget) {
  auto *w = new QWidget(static_cast<QWidget *>(parentWidget));
  auto *lay = new QVBoxLayout(w);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  auto *up = new QToolButton(w);
  up->setArrowType(Qt::UpArrow);
  auto *down = new QToolButton(w);
  down->setArrowType(Qt::DownArrow);
  for (QToolButton *b : {up, down}) {
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    b->setAutoRepeat(true);
    lay->addWidget(b);
  }
  QObject::connect(up, &QToolButton::clicked, w, [this] { Click(btNext); });
  QObject::connect(down, &QToolButton::clicked, w, [this] { Click(btPrev); });
  return w;
}

// ---------------------------------------------------------------- date and time picker

TDateTimePicker::TDateTimePicker(TComponent *AOwner) : TWinControl(AOwner) {
  FWidth = 186;
  FHeight = 21;
  FTabStop = true;
  FDateTime = Now();
}
TDateTimePicker::~TDateTimePicker() { ReleaseNativeHooks(); }
void TDateTimePicker::SetDateTime(TDateTime dt) {
  if (dt == FDateTime) return;
  FDateTime = dt;
  Changed(chOther);
}
TDateTime TDateTimePicker::Date() const { return std::floor(FDateTime); }
void TDateTimePicker::SetDate(TDateTime d) { SetDateTime(std::floor(d) + (FDateTime - std::floor(FDateTime))); }
TDateTime TDateTimePicker::Time() const { return FDateTime - std::floor(FDateTime); }
void TDateTimePicker::SetTime(TDateTime t) { SetDateTime(std::floor(FDateTime) + (t - std::floor(t))); }
void TDateTimePicker::SetKind(TDateTimeKind k) {
  FKind = k;
  if (HasWidget()) {
    DestroyWidget();
    Widget();
  }
}
void TDateTimePicker::SetFormat(const std::string &f) {
  FFormat = f;
  Changed(chOther);
}
void TDateTimePicker::SetShowCheckbox(bool v) {
  FShowCheckbox = v;
  Changed(chOther);
}
void TDateTimePicker::SetChecked(bool v) {
  FChecked = v;
  Changed(chOther);
}
void TDateTimePicker::UserSetChecked(bool v) {
  if (v == FChecked) return;
  FChecked = v;
  Changed(chOther);
  if (OnChange) OnChange(this);
}
void TDateTimePicker::UserSetDateTime(TDateTime dt) {
  if (dt == FDateTime) return;
  FDateTime = dt;
  Changed(chOther);
  if (OnChange) OnChange(this);
}
void *TDateTimePicker::CreateWidget(void *parentWidget) {
  auto *e = new QDateTimeEdit(static_cast<QWidget *>(parentWidget));
  e->setCalendarPopup(FKind == dtkDate);
  QObject::connect(e, &QDateTimeEdit::dateTimeChanged, NativeHooks(this), [this](const QDateTime &qdt) {
    if (FSyncing) return;
    QTime t = qdt.time();
    TDateTime v = FKind == dtkDate ? FromQDate(qdt.date()) + Time()
                                   : Date() + EncodeTime(t.hour(), t.minute(), t.second(), 0);
    RunGuarded(this, [&] { UserSetDateTime(v); });
  });
  // The check box sits inside the edit, in front of the date.
  auto *check = new QCheckBox(e);
  check->setObjectName("dtpCheck");
  check->setGeometry(3, 0, 16, FHeight);
  check->hide();
  QObject::connect(check, &QCheckBox::toggled, NativeHooks(this), [this](bool on) {
    if (!FSyncing) UserSetChecked(on);
  });
  return e;
}
void TDateTimePicker::UpdateWidget(unsigned changes) {
  TWinControl::UpdateWidget(changes);
  auto *e = qobject_cast<QDateTimeEdit *>(ExistingWidget(this));
  if (!e || !(changes & chOther)) return;
  FSyncing = true;
  int h, m, s, ms;
  DecodeTime(FDateTime, h, m, s, ms);
  e->setDateTime(QDateTime(ToQDate(FDateTime), QTime(h, m, s)));
  std::string fmt = FFormat;
  if (fmt.empty()) fmt = FKind == dtkDate ? FormatSettings.ShortDateFormat : "HH:mm:ss";
  e->setDisplayFormat(QStr(fmt));
  if (auto *check = e->findChild<QCheckBox *>("dtpCheck")) {
    check->setVisible(FShowCheckbox);
    check->setGeometry(3, 0, 16, e->height());
    check->setChecked(FChecked);
    e->setStyleSheet(FShowCheckbox ? "QDateTimeEdit { padding-left: 18px; }" : "");
    e->setReadOnly(FShowCheckbox && !FChecked);
  }
  FSyncing = false;
}

// ---------------------------------------------------------------- month calendar

TMonthCalendar::TMonthCalendar(TComponent *AOwner) : TWinControl(AOwner) {
  FWidth = 191;
  FHeight = 154;
  FTabStop = true;
  FDate = ::Date();
  FEndDate = FDate;
}
TMonthCalendar::~TMonthCalendar() { ReleaseNativeHooks(); }
void TMonthCalendar::SetDate(TDateTime d) {
  d = std::floor(d);
  FDate = d;
  if (!FMultiSelect || FEndDate < d) FEndDate = d;
  Changed(chOther);
}
void TMonthCalendar::SetEndDate(TDateTime d) {
  d = std::floor(d);
  if (d < FDate) d = FDate;
  if (d - FDate > FMaxSelectRange - 1) d = FDate + FMaxSelectRange - 1;
  FEndDate = d;
  Changed(chOther);
}
void TMonthCalendar::SetFirstDayOfWeek(TCalDayOfWeek d) {
  FFirstDayOfWeek = d;
  Changed(chOther);
}
void TMonthCalendar::SetWeekNumbers(bool v) {
  FWeekNumbers = v;
  Changed(chOther);
}
std::vector<TDateTime> TMonthCalendar::VisibleDays() const {
  // The week starts on Monday for the Dutch settings unless another day is chosen.
  int first = FFirstDayOfWeek == dowLocaleDefault ? 1 : static_cast<int>(FFirstDayOfWeek) + 1; // ISO 1..7
  TDateTime start = StartOfTheMonth(FDate);
  int iso = DayOfTheWeek(start);
  int back = (iso - first + 7) % 7;
  std::vector<TDateTime> days;
  for (int i = 0; i < 42; ++i) days.push_back(start - back + i);
  return days;
}
std::vector<int> TMonthCalendar::VisibleWeekNumbers() const {
  std::vector<int> weeks;
  auto days = VisibleDays();
  // The week number of a row is that of its Thursday (ISO), whatever day the row starts on.
  for (size_t r = 0; r < 6; ++r) {
    TDateTime thursday = days[r * 7];
    for (size_t k = 0; k < 7; ++k)
      if (DayOfTheWeek(days[r * 7 + k]) == 4) thursday = days[r * 7 + k];
    weeks.push_back(WeekOfTheYear(thursday));
  }
  return weeks;
}
void TMonthCalendar::UserClickDate(TDateTime d) {
  SetDate(d);
  if (OnChange) OnChange(this);
  Click();
}
void *TMonthCalendar::CreateWidget(void *parentWidget) {
  auto *c = new QCalendarWidget(static_cast<QWidget *>(parentWidget));
  if (!tl::LanguageRegion().empty())
    c->setLocale(QLocale(QString::fromStdString(tl::LanguageRegion())));
  QObject::connect(c, &QCalendarWidget::clicked, NativeHooks(this), [this](QDate d) {
    if (FSyncing) return;
    RunGuarded(this, [&] { UserClickDate(FromQDate(d)); });
  });
  QObject::connect(c, &QCalendarWidget::activated, NativeHooks(this), [this](QDate) {
    RunGuarded(this, [&] { DblClick(); });
  });
  return c;
}
void TMonthCalendar::UpdateWidget(unsigned changes) {
  TWinControl::UpdateWidget(changes);
  auto *c = qobject_cast<QCalendarWidget *>(ExistingWidget(this));
  if (!c || !(changes & chOther)) return;
  FSyncing = true;
  c->setSelectedDate(ToQDate(FDate));
  static const Qt::DayOfWeek days[] = {Qt::Monday, Qt::Tuesday,  Qt::Wednesday, Qt::Thursday,
                                       Qt::Friday, Qt::Saturday, Qt::Sunday,    Qt::Monday};
  c->setFirstDayOfWeek(days[FFirstDayOfWeek]);
  c->setVerticalHeaderFormat(FWeekNumbers ? QCalendarWidget::ISOWeekNumbers : QCalendarWidget::NoVerticalHeader);
  FSyncing = false;
}

// ---------------------------------------------------------------- rich text

struct TRichEdit::Doc {
  QTextDocument Document;
  // The attributes of text typed next.
  QTextCharFormat Typing;
};

namespace {
QTextCursor Selection(QTextDocument &doc, int start, int length) {
  int end = doc.characterCount() - 1;
  QTextCursor cur(&doc);
  cur.setPosition(std::clamp(start, 0, end));
  cur.setPosition(std::clamp(start + length, 0, end), QTextCursor::KeepAnchor);
  return cur;
}
QString PlainOf(const QTextDocument &doc) {
  QString t = doc.toPlainText();
  t.replace(QChar::LineSeparator, QChar('\n'));
  return t;
}
} // namespace

TRichEdit::TRichEdit(TComponent *AOwner) : TCustomMemo(AOwner), FDoc(std::make_unique<Doc>()) {
  FLines->OnChange = [this](TObject *) {
    if (FLinesSyncing) return;
    FLinesSyncing = true;
    QString t = QStr(FLines->Text()).replace("\r\n", "\n");
    if (t.endsWith('\n')) t.chop(1);
    FDoc->Document.setPlainText(t);
    FText = Text();
    FLinesSyncing = false;
    Changed(chText);
    Change();
  };
}
TRichEdit::~TRichEdit() {
  ReleaseNativeHooks();
  FLines->OnChange = nullptr;
}

void TRichEdit::DocumentChanged(bool selectionMoved) {
  FLinesSyncing = true;
  FLines->SetText(StdStr(PlainOf(FDoc->Document)));
  FText = Text();
  FLinesSyncing = false;
  Changed(chText);
  Change();
  if (selectionMoved && OnSelectionChange) OnSelectionChange(this);
}

void TRichEdit::SetText(const std::string &s) {
  FLinesSyncing = true;
  FLines->SetText(s);
  QString t = QStr(FLines->Text()).replace("\r\n", "\n");
  if (t.endsWith('\n')) t.chop(1);
  FDoc->Document.setPlainText(t);
  FText = Text();
  FLinesSyncing = false;
  Changed(chText);
  Change();
}
void TRichEdit::UserTyped(const std::string &newText) {
  if (FReadOnly) return;
  FLinesSyncing = true;
  FLines->SetText(newText);
  FText = Text();
  FLinesSyncing = false;
  FModified = true;
  Change();
}
std::string TRichEdit::Html() const { return StdStr(FDoc->Document.toHtml()); }
void TRichEdit::SetHtml(const std::string &html) {
  FDoc->Document.setHtml(QStr(html));
  DocumentChanged();
}
std::string TRichEdit::RichText() const { return tl::rtf::WriteRtf(FDoc->Document); }
void TRichEdit::SetRichText(const std::string &rtf) {
  if (!tl::rtf::ReadRtf(rtf, FDoc->Document)) {
    // Not RTF: shown as the plain text it is.
    SetText(rtf);
    return;
  }
  FDoc->Document.clearUndoRedoStacks();
  DocumentChanged();
}
void TRichEdit::LoadFromStream(TStream &stream) {
  std::string content(static_cast<size_t>(std::max<int64_t>(0, stream.Size() - stream.Position())), '\0');
  if (!content.empty()) stream.ReadBuffer(content.data(), static_cast<int64_t>(content.size()));
  if (FPlainText) SetText(content);
  else SetRichText(content);
  FModified = false;
}
void TRichEdit::SaveToStream(TStream &stream) const {
  std::string content = FPlainText ? FLines->Text() : RichText();
  if (!content.empty()) stream.WriteBuffer(content.data(), static_cast<int64_t>(content.size()));
}
void TRichEdit::LoadFromFile(const std::string &fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw EFOpenError(Format("Cannot open file \"%s\"", {fileName}));
  std::stringstream ss;
  ss << in.rdbuf();
  std::string content = ss.str();
  if (FPlainText) SetText(content);
  else SetRichText(content);
  FModified = false;
}
void TRichEdit::SaveToFile(const std::string &fileName) const {
  std::ofstream out(fileName, std::ios::binary);
  if (!out) throw EFCreateError(Format("Cannot create file \"%s\"", {fileName}));
  out << (FPlainText ? FLines->Text() : RichText());
  if (!out) throw EWriteError(Format("Cannot write file \"%s\"", {fileName}));
}
namespace {
void FormatRange(QTextDocument &doc, int start, int length, const std::function<void(QTextCharFormat &)> &f) {
  QTextCursor cur = Selection(doc, start, length);
  QTextCharFormat fmt;
  f(fmt);
  cur.mergeCharFormat(fmt);
}
} // namespace
void TRichEdit::SetSelBold(bool v) {
  FormatRange(FDoc->Document, FSelStart, FSelLength, [v](QTextCharFormat &f) { f.setFontWeight(v ? QFont::Bold : QFont::Normal); });
  Changed(chText);
}
void TRichEdit::SetSelItalic(bool v) {
  FormatRange(FDoc->Document, FSelStart, FSelLength, [v](QTextCharFormat &f) { f.setFontItalic(v); });
  Changed(chText);
}
void TRichEdit::SetSelColor(TColor c) {
  FormatRange(FDoc->Document, FSelStart, FSelLength, [c](QTextCharFormat &f) { f.setForeground(ToQColor(c)); });
  Changed(chText);
}
std::string TRichEdit::SelText() const {
  QString t = Selection(FDoc->Document, FSelStart, FSelLength).selectedText();
  t.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n")).replace(QChar::LineSeparator, QStringLiteral("\r\n"));
  return StdStr(t);
}
void TRichEdit::SetSelText(const std::string &s) {
  if (FReadOnly) return;
  QTextCursor cur = Selection(FDoc->Document, FSelStart, FSelLength);
  QTextCharFormat f = cur.charFormat();
  f.merge(FDoc->Typing);
  QString t = QStr(s).replace("\r\n", "\n");
  cur.insertText(t, f);
  FSelStart = cur.position();
  FSelLength = 0;
  FModified = true;
  DocumentChanged();
}
bool TRichEdit::CanUndo() const { return FDoc->Document.isUndoAvailable(); }
void TRichEdit::Undo() {
  if (!CanUndo()) return;
  FDoc->Document.undo();
  DocumentChanged();
}
void TRichEdit::Clear() {
  FDoc->Document.clear();
  FDoc->Typing = QTextCharFormat();
  FSelStart = FSelLength = 0;
  DocumentChanged();
}

// ---- clipboard

void TRichEdit::CopyToClipboard() {
  QTextCursor sel = Selection(FDoc->Document, FSelStart, FSelLength);
  if (!sel.hasSelection()) return;
  QTextDocument part;
  QTextCursor(&part).insertFragment(sel.selection());
  auto *mime = new QMimeData;
  QString plain = sel.selectedText();
  plain.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n")).replace(QChar::LineSeparator, QStringLiteral("\r\n"));
  mime->setText(plain);
  mime->setData(QStringLiteral("text/rtf"), QByteArray::fromStdString(tl::rtf::WriteRtf(part)));
  QGuiApplication::clipboard()->setMimeData(mime);
}
void TRichEdit::CutToClipboard() {
  if (FReadOnly || FSelLength == 0) return;
  CopyToClipboard();
  Selection(FDoc->Document, FSelStart, FSelLength).removeSelectedText();
  FSelLength = 0;
  FModified = true;
  DocumentChanged();
}
void TRichEdit::PasteFromClipboard() {
  if (FReadOnly) return;
  const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
  if (!mime) return;
  QTextCursor cur = Selection(FDoc->Document, FSelStart, FSelLength);
  QTextDocument part;
  if (mime->hasFormat(QStringLiteral("text/rtf")) &&
      tl::rtf::ReadRtf(mime->data(QStringLiteral("text/rtf")).toStdString(), part)) {
    cur.insertFragment(QTextDocumentFragment(&part));
  } else if (mime->hasText()) {
    QTextCharFormat f = cur.charFormat();
    f.merge(FDoc->Typing);
    cur.insertText(mime->text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")), f);
  } else {
    return;
  }
  FSelStart = cur.position();
  FSelLength = 0;
  FModified = true;
  DocumentChanged();
}
void TRichEdit::ClearClipboard() { Clipboard()->Clear(); }
void TRichEdit::SetClipboardText(const std::string &text) { Clipboard()->SetAsText(text); }
std::string TRichEdit::ClipboardText() { return Clipboard()->AsText(); }

// ---- attributes

namespace {
QTextCharFormat AttributesAt(QTextDocument &doc, int start, int length) {
  // The attributes of the first selected character (of the one before the caret without one).
  QTextCursor cur = Selection(doc, start + (length > 0 ? 1 : 0), 0);
  return cur.charFormat();
}
} // namespace

namespace {
// With text selected its first character's attributes, else those of the text typed next.
QTextCharFormat Effective(QTextDocument &doc, const QTextCharFormat &typing, bool selection, int start, int length) {
  if (selection && length > 0) return AttributesAt(doc, start, length);
  QTextCharFormat at = AttributesAt(doc, start, 0);
  at.merge(typing);
  return at;
}
} // namespace
#define TL_ATTR_FORMAT \
  QTextCharFormat f = Effective(FOwner->FDoc->Document, FOwner->FDoc->Typing, FSelection, FOwner->FSelStart, FOwner->FSelLength);

namespace {
void ApplyAttributes(TRichEdit *re, QTextDocument &doc, QTextCharFormat &typing, bool selection, int start, int length,
                     const QTextCharFormat &change) {
  if (selection && length > 0) {
    Selection(doc, start, length).mergeCharFormat(change);
  } else {
    typing.merge(change);
  }
  (void)re;
}
} // namespace

std::string TTextAttributes::Name() const {
  TL_ATTR_FORMAT
  QStringList fams = f.fontFamilies().toStringList();
  if (!fams.isEmpty()) return StdStr(fams.front());
  return StdStr(FOwner->FDoc->Document.defaultFont().family());
}
int TTextAttributes::Size() const {
  TL_ATTR_FORMAT
  double pt = f.fontPointSize();
  if (pt <= 0) pt = FOwner->FDoc->Document.defaultFont().pointSizeF();
  return static_cast<int>(std::lround(pt));
}
TFontStyles TTextAttributes::Style() const {
  TL_ATTR_FORMAT
  TFontStyles s = 0;
  if (f.fontWeight() >= QFont::DemiBold) s |= fsBold;
  if (f.fontItalic()) s |= fsItalic;
  if (f.fontUnderline()) s |= fsUnderline;
  if (f.fontStrikeOut()) s |= fsStrikeOut;
  return s;
}
TColor TTextAttributes::Color() const {
  TL_ATTR_FORMAT
  if (f.foreground().style() == Qt::NoBrush) return clWindowText;
  QColor c = f.foreground().color();
  return static_cast<TColor>(c.red() | c.green() << 8 | c.blue() << 16);
}
#undef TL_ATTR_FORMAT

#define TL_ATTR_APPLY(change)                                                                                             \
  ApplyAttributes(FOwner, FOwner->FDoc->Document, FOwner->FDoc->Typing, FSelection, FOwner->FSelStart, FOwner->FSelLength, \
                  change);                                                                                                \
  FOwner->FModified = true;                                                                                               \
  FOwner->DocumentChanged(false);

void TTextAttributes::SetName(const std::string &v) {
  QTextCharFormat c;
  c.setFontFamilies(QStringList{QStr(v)});
  TL_ATTR_APPLY(c)
}
void TTextAttributes::SetSize(int v) {
  if (v <= 0) return;
  QTextCharFormat c;
  c.setFontPointSize(v);
  TL_ATTR_APPLY(c)
}
void TTextAttributes::SetStyle(TFontStyles v) {
  QTextCharFormat c;
  c.setFontWeight((v & fsBold) ? QFont::Bold : QFont::Normal);
  c.setFontItalic(v & fsItalic);
  c.setFontUnderline(v & fsUnderline);
  c.setFontStrikeOut(v & fsStrikeOut);
  TL_ATTR_APPLY(c)
}
void TTextAttributes::SetColor(TColor v) {
  QTextCharFormat c;
  c.setForeground(ToQColor(v));
  TL_ATTR_APPLY(c)
}
#undef TL_ATTR_APPLY

namespace {
// Points against the document's pixels (96 to the inch).
double PtToPx(int pt) { return pt * 4.0 / 3.0; }
int PxToPt(double px) { return static_cast<int>(std::lround(px * 0.75)); }

QTextBlock FirstBlockOf(QTextDocument &doc, int start) { return Selection(doc, start, 0).block(); }

// Runs f on the block format of every paragraph the selection touches.
void ForParagraphs(QTextDocument &doc, int start, int length, const std::function<void(QTextBlockFormat &, QTextBlock &)> &f) {
  QTextCursor sel = Selection(doc, start, length);
  QTextBlock b = doc.findBlock(sel.selectionStart());
  QTextBlock last = doc.findBlock(sel.selectionEnd());
  for (; b.isValid(); b = b.next()) {
    QTextBlockFormat bf = b.blockFormat();
    f(bf, b);
    QTextCursor(b).setBlockFormat(bf);
    if (b == last) break;
  }
}
double ListIndent(QTextDocument &doc, const QTextBlock &b) {
  return b.textList() ? b.textList()->format().indent() * doc.indentWidth() : 0.0;
}
} // namespace

int TParaAttributes::FirstIndent() const {
  QTextDocument &d = FOwner->FDoc->Document;
  QTextBlock b = FirstBlockOf(d, FOwner->FSelStart);
  return PxToPt(b.blockFormat().leftMargin() + ListIndent(d, b) + b.blockFormat().textIndent());
}
int TParaAttributes::LeftIndent() const {
  QTextBlock b = FirstBlockOf(FOwner->FDoc->Document, FOwner->FSelStart);
  return PxToPt(-b.blockFormat().textIndent());
}
int TParaAttributes::RightIndent() const {
  QTextBlock b = FirstBlockOf(FOwner->FDoc->Document, FOwner->FSelStart);
  return PxToPt(b.blockFormat().rightMargin());
}
TAlignment TParaAttributes::Alignment() const {
  QTextBlock b = FirstBlockOf(FOwner->FDoc->Document, FOwner->FSelStart);
  Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
  if (a & Qt::AlignHCenter) return taCenter;
  if (a & Qt::AlignRight) return taRightJustify;
  return taLeftJustify;
}
TNumberingStyle TParaAttributes::Numbering() const {
  QTextBlock b = FirstBlockOf(FOwner->FDoc->Document, FOwner->FSelStart);
  return b.textList() ? nsBullet : nsNone;
}
void TParaAttributes::SetFirstIndent(int v) {
  // The other lines keep their place relative to the first line.
  QTextDocument &d = FOwner->FDoc->Document;
  ForParagraphs(d, FOwner->FSelStart, FOwner->FSelLength, [&](QTextBlockFormat &f, QTextBlock &b) {
    double first = PtToPx(v);
    double rel = -f.textIndent();
    f.setLeftMargin(std::max(0.0, first + rel - ListIndent(d, b)));
    f.setTextIndent(-rel);
  });
  FOwner->FModified = true;
  FOwner->DocumentChanged(false);
}
void TParaAttributes::SetLeftIndent(int v) {
  QTextDocument &d = FOwner->FDoc->Document;
  ForParagraphs(d, FOwner->FSelStart, FOwner->FSelLength, [&](QTextBlockFormat &f, QTextBlock &b) {
    double first = f.leftMargin() + ListIndent(d, b) + f.textIndent();
    double others = first + PtToPx(v);
    f.setLeftMargin(std::max(0.0, others - ListIndent(d, b)));
    f.setTextIndent(first - others);
  });
  FOwner->FModified = true;
  FOwner->DocumentChanged(false);
}
void TParaAttributes::SetRightIndent(int v) {
  ForParagraphs(FOwner->FDoc->Document, FOwner->FSelStart, FOwner->FSelLength,
                [&](QTextBlockFormat &f, QTextBlock &) { f.setRightMargin(std::max(0.0, PtToPx(v))); });
  FOwner->FModified = true;
  FOwner->DocumentChanged(false);
}
void TParaAttributes::SetAlignment(TAlignment v) {
  Qt::Alignment a = v == taCenter ? Qt::AlignHCenter : v == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
  ForParagraphs(FOwner->FDoc->Document, FOwner->FSelStart, FOwner->FSelLength,
                [&](QTextBlockFormat &f, QTextBlock &) { f.setAlignment(a); });
  FOwner->FModified = true;
  FOwner->DocumentChanged(false);
}
void TParaAttributes::SetNumbering(TNumberingStyle v) {
  QTextDocument &d = FOwner->FDoc->Document;
  QTextCursor sel = Selection(d, FOwner->FSelStart, FOwner->FSelLength);
  if (v == nsNone) {
    QTextBlock b = d.findBlock(sel.selectionStart());
    QTextBlock last = d.findBlock(sel.selectionEnd());
    for (; b.isValid(); b = b.next()) {
      if (QTextList *l = b.textList()) l->remove(b);
      QTextBlockFormat f = b.blockFormat();
      f.setIndent(0);
      QTextCursor(b).setBlockFormat(f);
      if (b == last) break;
    }
  } else if (!sel.block().textList()) {
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDisc);
    lf.setIndent(1);
    sel.createList(lf);
  }
  FOwner->FModified = true;
  FOwner->DocumentChanged(false);
}

void *TRichEdit::CreateWidget(void *parentWidget) {
  auto *te = new QTextEdit(static_cast<QWidget *>(parentWidget));
  QObject::connect(te, &QTextEdit::textChanged, NativeHooks(this), [this, te] {
    if (FSyncing) return;
    FDoc->Document.setHtml(te->toHtml());
    RunGuarded(this, [&] { UserTyped(StdStr(te->toPlainText())); });
  });
  return te;
}
void TRichEdit::UpdateWidget(unsigned changes) {
  TWinControl::UpdateWidget(changes);
  auto *te = qobject_cast<QTextEdit *>(ExistingWidget(this));
  if (!te) return;
  FSyncing = true;
  if (changes & chText) te->setHtml(FDoc->Document.toHtml());
  if (changes & chOther) te->setReadOnly(FReadOnly);
  FSyncing = false;
}
