#include "platform/vcl/Menus.h"

#include <QWidget>
#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <set>
#include <algorithm>
#include <cctype>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/CanvasImpl.h"
#include <QImage>
#include <QPixmap>
#include <QIcon>

#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"

using namespace tl::vcl;

TL_IMPLEMENT_COMPONENT(TMenuItem, TComponent)
TL_IMPLEMENT_CLASS(TMenu, TComponent)
TL_IMPLEMENT_COMPONENT(TMainMenu, TMenu)
TL_IMPLEMENT_COMPONENT(TPopupMenu, TMenu)

// ---------------------------------------------------------------- shortcuts

namespace {
struct KeyName {
  WORD Key;
  const char *Name;
};
const KeyName kKeyNames[] = {
    {0x08, "BkSp"}, {0x09, "Tab"},   {0x0D, "Enter"}, {0x1B, "Esc"},  {0x20, "Space"}, {0x21, "PgUp"},
    {0x22, "PgDn"}, {0x23, "End"},   {0x24, "Home"},  {0x25, "Left"}, {0x26, "Up"},    {0x27, "Right"},
    {0x28, "Down"}, {0x2D, "Ins"},   {0x2E, "Del"},   {0x6A, "Num *"}, {0x6B, "Num +"}, {0x6D, "Num -"},
    {0x6F, "Num /"}, {0xBA, ";"},    {0xBB, "="},     {0xBC, ","},    {0xBD, "-"},     {0xBE, "."},
    {0xBF, "/"},    {0xC0, "`"},     {0xDB, "["},     {0xDC, "\\"},   {0xDD, "]"},     {0xDE, "'"},
};

std::string KeyText(WORD key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
  if (key >= 0x70 && key <= 0x87) return "F" + std::to_string(key - 0x70 + 1);
  if (key >= 0x60 && key <= 0x69) return "Num " + std::to_string(key - 0x60);
  for (auto &k : kKeyNames)
    if (k.Key == key) return k.Name;
  return "";
}
} // namespace

std::string ShortCutToText(TShortCut sc) {
  std::string name = KeyText(sc & 0xFF);
  if (name.empty()) return "";
  std::string s;
  if (sc & scShift) s += "Shift+";
  if (sc & scCtrl) s += "Ctrl+";
  if (sc & scAlt) s += "Alt+";
  return s + name;
}

TShortCut TextToShortCut(const std::string &text) {
  std::string t = text;
  TShortCut mods = 0;
  for (;;) {
    if (StartsText("Shift+", t)) {
      mods |= scShift;
      t = t.substr(6);
    } else if (StartsText("Ctrl+", t)) {
      mods |= scCtrl;
      t = t.substr(5);
    } else if (StartsText("Alt+", t)) {
      mods |= scAlt;
      t = t.substr(4);
    } else
      break;
  }
  if (t.empty()) return 0;
  for (int k = 1; k < 256; ++k) {
    std::string name = KeyText(static_cast<WORD>(k));
    if (!name.empty() && SameText(name, t)) return static_cast<TShortCut>(k | mods);
  }
  // Names the platform also reads.
  if (SameText(t, "Insert")) return 0x2D | mods;
  if (SameText(t, "Delete")) return 0x2E | mods;
  if (SameText(t, "Return")) return 0x0D | mods;
  if (SameText(t, "Escape")) return 0x1B | mods;
  return 0;
}

std::string StripHotkey(const std::string &caption) {
  std::string r;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        r += '&';
        ++i;
      }
      continue;
    }
    r += caption[i];
  }
  return r;
}

char GetHotkey(const std::string &caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
  }
  return 0;
}

// ---------------------------------------------------------------- menu items

namespace {
// The menus whose native menu waits for a rebuild on the event loop.
std::set<const TMenu *> &RebuildsPosted() {
  static std::set<const TMenu *> menus;
  return menus;
}
// The native menu built again now when changes wait for it.
void RebuildNativeNow(TMenu *m) {
  if (RebuildsPosted().count(m) && !m->IsDestroying() && !(m->Owner() && m->Owner()->IsDestroying()))
    m->NativeMenu();
}
} // namespace

TMenuItem::TMenuItem(TComponent *AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  if (FAction) FAction->UnRegisterClient(this);
  if (FParent) {
    auto &v = FParent->FItems;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    FParent->Changed();
    // the native menu may not keep an entry that calls this item once it is gone
    if (TMenu *m = FParent->GetParentMenu()) RebuildNativeNow(m);
  }
  for (auto *item : std::vector<TMenuItem *>(FItems)) {
    item->FParent = nullptr;
    // Sub-items made with an owner go with their owner; the others with their parent item.
    if (!item->Owner()) delete item;
  }
}

void TMenuItem::SetCaption(const std::string &c) {
  if (c == FCaption && c == FBaseCaption) return;
  FCaption = c;
  FBaseCaption = c;
  Changed();
}
void TMenuItem::SetChecked(bool v) {
  if (v == FChecked) return;
  FChecked = v;
  // Radio items of one group exclude each other.
  if (v && FRadioItem && FParent)
    for (auto *sib : FParent->FItems)
      if (sib != this && sib->FRadioItem && sib->FGroupIndex == FGroupIndex) sib->FChecked = false;
  Changed();
}
void TMenuItem::SetEnabled(bool v) {
  if (v == FEnabled) return;
  FEnabled = v;
  Changed();
}
void TMenuItem::SetVisible(bool v) {
  if (v == FVisible) return;
  FVisible = v;
  Changed();
}
void TMenuItem::SetShortCut(TShortCut s) {
  FShortCut = s;
  Changed();
}

void TMenuItem::SetAction(TBasicAction *a) {
  if (TBasicAction::Relink(FAction, a, this)) {
    FActionValues.reset();
    ActionChanged();
  }
}

void TMenuItem::ActionChanged() {
  auto *a = dynamic_cast<TCustomAction *>(FAction);
  if (!a) return;
  // Only what changed in the action since the item last took it (everything right after
  // linking): an item the program hid stays hidden.
  TActionValues now;
  now.Caption = a->Caption();
  now.Hint = a->Hint();
  now.Enabled = a->Enabled();
  now.Visible = a->Visible();
  now.Checked = a->Checked();
  now.ShortCut = a->ShortCut();
  now.ImageIndex = a->ImageIndex();
  const bool all = !FActionValues;
  const TActionValues was = all ? now : *FActionValues;
  FActionValues = now;
  // Linked while its resource is read, an item keeps a caption the resource gave it: the
  // action's caption only fills an empty one, whatever the order of the two in the resource.
  const bool ownCaption = all && IsLoading() && !FBaseCaption.empty();
  if ((all && !ownCaption) || now.Caption != was.Caption) FCaption = FBaseCaption = now.Caption;
  if (all || now.Enabled != was.Enabled) FEnabled = now.Enabled;
  if (all || now.Visible != was.Visible) FVisible = now.Visible;
  if (all || now.Checked != was.Checked) FChecked = now.Checked;
  if (all || now.ShortCut != was.ShortCut) FShortCut = now.ShortCut;
  if (all || now.ImageIndex != was.ImageIndex) FImageIndex = now.ImageIndex;
  if (all || now.Hint != was.Hint) FHint = now.Hint;
  Changed();
}

void TMenuItem::Notification(TComponent *component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FAction) FAction = nullptr;
}

TMenuItem *TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return FItems[static_cast<size_t>(index)];
}
void TMenuItem::Add(TMenuItem *item) { Insert(Count(), item); }
void TMenuItem::Insert(int index, TMenuItem *item) {
  if (item->FParent) throw EInvalidOperation("Menu inserted twice");
  index = std::clamp(index, 0, Count());
  FItems.insert(FItems.begin() + index, item);
  item->FParent = this;
  Changed();
}
void TMenuItem::Remove(TMenuItem *item) {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  if (it == FItems.end()) return;
  FItems.erase(it);
  item->FParent = nullptr;
  Changed();
}
void TMenuItem::Delete(int index) {
  TMenuItem *item = Items(index);
  Remove(item);
  delete item;
}
void TMenuItem::Clear() {
  while (!FItems.empty()) Delete(Count() - 1);
}
int TMenuItem::IndexOf(const TMenuItem *item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}
int TMenuItem::MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }
TMenu *TMenuItem::GetParentMenu() const {
  const TMenuItem *i = this;
  while (i->FParent) i = i->FParent;
  return i->FMenu;
}
TMenuItem *TMenuItem::Find(const std::string &caption) const {
  for (auto *i : FItems)
    if (SameText(StripHotkey(i->FCaption), StripHotkey(caption))) return i;
  return nullptr;
}

void TMenuItem::RethinkHotkeys() {
  std::vector<char> used;
  // Explicit accelerators (those the caption had before any automatic one) are kept.
  for (auto *i : FItems) {
    char h = GetHotkey(i->FBaseCaption);
    if (h) used.push_back(h);
  }
  for (auto *i : FItems) {
    i->FCaption = i->FBaseCaption;
    if (i->IsLine() || GetHotkey(i->FBaseCaption) || i->FBaseCaption.empty()) continue;
    const std::string &c = i->FBaseCaption;
    for (size_t k = 0; k < c.size(); ++k) {
      unsigned char ch = static_cast<unsigned char>(c[k]);
      if (!std::isalnum(ch)) continue;
      char up = static_cast<char>(std::toupper(ch));
      if (std::find(used.begin(), used.end(), up) != used.end()) continue;
      used.push_back(up);
      i->FCaption = c.substr(0, k) + "&" + c.substr(k);
      break;
    }
  }
  for (auto *i : FItems) i->RethinkHotkeys();
  Changed();
}

void TMenuItem::RethinkLines() {
  TMenuItem *lastVisible = nullptr;
  for (auto *i : FItems) {
    if (i->IsLine()) {
      bool show = lastVisible && !lastVisible->IsLine();
      i->FVisible = show;
      if (show) lastVisible = i;
    } else if (i->FVisible) {
      lastVisible = i;
    }
  }
  if (lastVisible && lastVisible->IsLine()) lastVisible->FVisible = false;
  Changed();
}

void TMenuItem::Click() {
  if (!FEnabled) return;
  if (FAutoCheck && !FAction) SetChecked(FRadioItem ? true : !FChecked);
  if (OnClick) OnClick(this);
  else if (FAction) FAction->Execute();
}

void TMenuItem::Changed() {
  if (TMenu *m = GetParentMenu()) m->MenuChanged();
}

TMenuItem *NewItem(TComponent *owner, const std::string &caption, TShortCut shortcut, TNotifyEvent onClick,
                   const std::string &name) {
  auto *i = new TMenuItem(owner);
  if (!name.empty()) i->SetName(name);
  i->SetCaption(caption);
  i->SetShortCut(shortcut);
  i->OnClick = std::move(onClick);
  return i;
}
TMenuItem *NewLine(TComponent *owner) { return NewItem(owner, "-"); }

// ---------------------------------------------------------------- menus

TMenu::TMenu(TComponent *AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {
  FItems->FMenu = this;
}
TMenu::~TMenu() {
  FItems->FMenu = nullptr;
  if (auto *w = static_cast<QWidget *>(FNative)) {
    FNative = nullptr;
    delete w;
  }
  // The root item frees the sub-items that have no owner and lets go of the others.
  FItems.reset();
}

void TMenu::Notification(TComponent *component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FImages) FImages = nullptr;
}

namespace {
TMenuItem *FindShortCutIn(TMenuItem *root, TShortCut sc) {
  for (int k = 0; k < root->Count(); ++k) {
    TMenuItem *i = root->Items(k);
    if (!i->Visible()) continue;
    if (i->ShortCut() == sc && i->ShortCut() != 0) return i;
    if (TMenuItem *sub = FindShortCutIn(i, sc)) return sub;
  }
  return nullptr;
}

void BuildMenu(QWidget *menu, TMenuItem *root, TMenu *owner) {
  QActionGroup *group = nullptr;
  int groupIndex = -1;
  for (int k = 0; k < root->Count(); ++k) {
    TMenuItem *item = root->Items(k);
    if (!item->Visible()) continue;
    if (item->IsLine()) {
      if (auto *m = qobject_cast<QMenu *>(menu)) m->addSeparator();
      continue;
    }
    QString text = QStr(tl::TranslateCaption(item->Caption()));
    QAction *act = nullptr;
    if (item->Count() > 0) {
      auto *sub = new QMenu(text, menu);
      BuildMenu(sub, item, owner);
      act = sub->menuAction();
      if (auto *mb = qobject_cast<QMenuBar *>(menu)) mb->addMenu(sub);
      else if (auto *m = qobject_cast<QMenu *>(menu)) m->addMenu(sub);
    } else {
      act = new QAction(text, menu);
      menu->addAction(act);
      QObject::connect(act, &QAction::triggered, act, [item](bool) {
        try {
          item->Click();
        } catch (...) {
          Application->HandleException(item);
        }
      });
    }
    act->setEnabled(item->Enabled());
    if (item->Checked() || item->RadioItem() || item->AutoCheck()) {
      act->setCheckable(true);
      act->setChecked(item->Checked());
    }
    if (item->RadioItem()) {
      if (!group || groupIndex != item->GroupIndex()) {
        group = new QActionGroup(menu);
        groupIndex = item->GroupIndex();
      }
      group->addAction(act);
    }
    if (item->ShortCut()) act->setShortcut(QKeySequence());
    // The shortcut text is shown beside the caption; the keys themselves run through the
    // form's key handling so that they reach the active window only.
    if (item->ShortCut()) act->setText(text + "\t" + QStr(ShortCutToText(item->ShortCut())));
    act->setProperty("tlMenuItem", QVariant::fromValue<void *>(item));
    if (auto *imgs = owner->Images(); imgs && item->ImageIndex() >= 0)
      if (auto *g = imgs->Image(item->ImageIndex())) act->setIcon(QIcon(QPixmap::fromImage(ImageOf(g))));
  }
}
} // namespace

TMenuItem *TMenu::FindItemByShortCut(TShortCut sc) const { return FindShortCutIn(FItems.get(), sc); }

bool TMenu::IsShortCut(WORD key, TShiftState shift) {
  TMenuItem *item = FindItemByShortCut(ShortCut(key, shift));
  if (!item) return false;
  // Disabled parents stop the shortcut, as the platform's menus do.
  for (TMenuItem *p = item; p; p = p->Parent())
    if (!p->Enabled()) return false;
  if (auto *a = dynamic_cast<TCustomAction *>(item->Action())) {
    a->Update();
    if (!a->Enabled()) return false;
  }
  item->Click();
  return true;
}

namespace {
// The style sheet of a menu's look, for the menu and its sub-menus.
QString LookStyleSheet(const TMenuLook &look) {
  if (look == TMenuLook()) return {};
  auto name = [](TColor c) { return tl::vcl::ToQColor(c).name(); };
  QString css;
  if (look.BackgroundColor != clNone) {
    const TColor to = look.BackgroundColorTo != clNone ? look.BackgroundColorTo : look.BackgroundColor;
    css += "QMenu, QMenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 " + name(look.BackgroundColor) +
           ", stop:1 " + name(to) + "); }";
  } else if (look.BackgroundColorTo != clNone) {
    css += "QMenu, QMenuBar { background: " + name(look.BackgroundColorTo) + "; }";
  }
  if (look.IconBarColor != clNone) css += " QMenu::icon { background: " + name(look.IconBarColor) + "; }";
  if (look.SelectedItemColor != clNone)
    css += " QMenu::item:selected, QMenuBar::item:selected { background: " + name(look.SelectedItemColor) + "; }";
  return css;
}
} // namespace

void *TMenu::NativeMenu() {
  if (FNative && !FDirty) return FNative;
  EnsureNativeApp();
  if (!FNative) {
    QWidget *native = nullptr;
    if (dynamic_cast<TMainMenu *>(this)) native = new QMenuBar();
    else native = new QMenu();
    // A menu bar placed on a form goes with the form's window; forget it then, so that items
    // freed later by the form do not rebuild a menu that no longer exists.
    QObject::connect(native, &QObject::destroyed, [this] {
      FNative = nullptr;
      RebuildsPosted().erase(this); // the rebuild waiting on it went with it
    });
    FNative = native;
  }
  auto *w = static_cast<QWidget *>(FNative);
  for (QAction *a : w->actions()) {
    w->removeAction(a);
    if (a->parent() == w) delete a;
  }
  // A copy: deleting a child changes the list of children.
  const QObjectList children = w->children();
  for (QObject *child : children)
    if (qobject_cast<QMenu *>(child) || qobject_cast<QActionGroup *>(child)) delete child;
  BuildMenu(w, FItems.get(), this);
  const QString css = LookStyleSheet(FLook);
  if (w->styleSheet() != css) w->setStyleSheet(css);
  FDirty = false;
  return FNative;
}

void TMenu::SetLook(const TMenuLook &look) {
  if (look == FLook) return;
  FLook = look;
  MenuChanged();
}


void TMenu::MenuChanged() {
  FDirty = true;
  if (IsDestroying() || (Owner() && Owner()->IsDestroying())) return;
  if (!FNative || !RebuildsPosted().insert(this).second) return;
  // Changes come many at a time (the rights applied to every action at log-on, a language
  // switch): the native menu is built again once for all of them, when the event loop next
  // runs, or at once when it is asked for before that.
  QTimer::singleShot(0, static_cast<QObject *>(FNative), [this] {
    RebuildsPosted().erase(this);
    if (!FDirty || !FNative || IsDestroying()) return;
    NativeMenu();
    // a main menu's form is laid out again with its rebuilt menu
    if (auto *main = dynamic_cast<TMainMenu *>(this))
      if (auto *form = dynamic_cast<TCustomForm *>(Owner()); form && form->Menu() == main) form->Realign();
  });
}

TMainMenu::TMainMenu(TComponent *AOwner) : TMenu(AOwner) {}
TMainMenu::~TMainMenu() = default;
void TMainMenu::MenuChanged() {
  const bool native = FNative != nullptr;
  TMenu::MenuChanged();
  // with a native menu the form is laid out again once its menu was rebuilt
  if (!native)
    if (auto *form = dynamic_cast<TCustomForm *>(Owner()); form && form->Menu() == this) form->Realign();
}

TPopupMenu::TPopupMenu(TComponent *AOwner) : TMenu(AOwner) {}
TPopupMenu::~TPopupMenu() = default;
void TPopupMenu::Popup(int x, int y) {
  if (OnPopup) OnPopup(this);
  tl::Dialogs().Popup(this, x, y);
}
