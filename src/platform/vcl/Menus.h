#pragma once
// Main and pop-up menus, shortcuts and their texts ("Ins", "Shift+Enter", "Ctrl+F2").

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

class TMenu;
class TCustomImageList;

// TShortCut, ShortCut and ShortCutToKey come with the virtual-key codes.
std::string ShortCutToText(TShortCut shortcut);
// Unknown texts give 0.
TShortCut TextToShortCut(const std::string &text);

// The caption without its accelerator ampersand ("&&" stays one "&").
std::string StripHotkey(const std::string &caption);
// The accelerator letter in upper case, or 0.
char GetHotkey(const std::string &caption);

enum TMenuAutoFlag { maAutomatic, maManual, maParent };

class TMenuItem : public TComponent {
  TL_CLASS(TMenuItem, TComponent)
public:
  explicit TMenuItem(TComponent *AOwner);
  ~TMenuItem() override;

  const std::string &Caption() const { return FCaption; }
  void SetCaption(const std::string &c);
  bool IsLine() const { return FCaption == "-"; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool v);
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool v) { FRadioItem = v; }
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int g) { FGroupIndex = g; }
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool v) { FAutoCheck = v; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut s);
  const std::string &Hint() const { return FHint; }
  void SetHint(const std::string &h) { FHint = h; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int i) { FImageIndex = i; }
  bool Default() const { return FDefault; }
  void SetDefault(bool v) { FDefault = v; }
  TBasicAction *Action() const { return FAction; }
  void SetAction(TBasicAction *a);
  void ActionChanged();
  TMenuAutoFlag AutoHotkeys() const { return FAutoHotkeys; }
  void SetAutoHotkeys(TMenuAutoFlag f) { FAutoHotkeys = f; }

  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem *Items(int index) const;
  TMenuItem *operator[](int index) const { return Items(index); }
  void Add(TMenuItem *item);
  void Insert(int index, TMenuItem *item);
  void Remove(TMenuItem *item);
  void Delete(int index);
  void Clear(); // frees the sub-items
  int IndexOf(const TMenuItem *item) const;
  TMenuItem *Parent() const { return FParent; }
  TMenu *GetParentMenu() const;
  // The sub-item whose caption without accelerator equals the text (case-insensitive).
  TMenuItem *Find(const std::string &caption) const;
  int MenuIndex() const;

  // Gives every sub-item without an explicit accelerator the first free letter of its caption,
  // at every level. Accelerators given earlier by this routine are recomputed, so that
  // translated captions get unique accelerators again.
  void RethinkHotkeys();
  // Hides double, leading and trailing separators among visible items.
  void RethinkLines();

  virtual void Click();
  TNotifyEvent OnClick;

  // The menu's look changed; the native menu is rebuilt.
  void Changed();

private:
  friend class TMenu;
  std::string FCaption;
  std::string FBaseCaption; // caption before an automatic accelerator was added
  bool FChecked = false;
  bool FRadioItem = false;
  int FGroupIndex = 0;
  bool FAutoCheck = false;
  bool FEnabled = true;
  bool FVisible = true;
  TShortCut FShortCut = 0;
  std::string FHint;
  int FImageIndex = -1;
  bool FDefault = false;
  TBasicAction *FAction = nullptr;
  std::optional<TActionValues> FActionValues;
  TMenuAutoFlag FAutoHotkeys = maParent;
  std::vector<TMenuItem *> FItems; // owned
  TMenuItem *FParent = nullptr;
  TMenu *FMenu = nullptr; // for the root item
  void Notification(TComponent *component, TOperation operation) override;
};

// The colours a menu is drawn in (clNone: the platform's own): the background, as a gradient
// from BackgroundColor to BackgroundColorTo, the icon bar at the left and the selected item.
struct TMenuLook {
  TColor BackgroundColor = clNone;
  TColor BackgroundColorTo = clNone;
  TColor IconBarColor = clNone;
  TColor SelectedItemColor = clNone;
  bool operator==(const TMenuLook &) const = default;
};

class TMenu : public TComponent {
  TL_CLASS(TMenu, TComponent)
public:
  const TMenuLook &Look() const { return FLook; }
  void SetLook(const TMenuLook &look);
  explicit TMenu(TComponent *AOwner);
  ~TMenu() override;
  TMenuItem *Items() const { return FItems.get(); }
  TMenuAutoFlag AutoHotkeys() const { return FAutoHotkeys; }
  void SetAutoHotkeys(TMenuAutoFlag f) { FAutoHotkeys = f; }
  TCustomImageList *Images() const { return FImages; }
  void SetImages(TCustomImageList *i) { FImages = i; }
  // Runs the item with this shortcut (visible and enabled, at any depth); true when found.
  bool IsShortCut(WORD key, TShiftState shift);
  TMenuItem *FindItemByShortCut(TShortCut sc) const;
  // The native menu of this menu, rebuilt after changes (a QMenuBar* or QMenu*).
  void *NativeMenu();
  virtual void MenuChanged();

protected:
  std::unique_ptr<TMenuItem> FItems;
  TMenuAutoFlag FAutoHotkeys = maAutomatic;
  TCustomImageList *FImages = nullptr;
  TMenuLook FLook;
  void *FNative = nullptr;
  bool FDirty = true;
  void Notification(TComponent *component, TOperation operation) override;
};

class TMainMenu : public TMenu {
  TL_CLASS(TMainMenu, TMenu)
public:
  explicit TMainMenu(TComponent *AOwner);
  ~TMainMenu() override;
  void MenuChanged() override;
};

enum TPopupAlignment { paLeft, paRight, paCenter };

class TPopupMenu : public TMenu {
  TL_CLASS(TPopupMenu, TMenu)
public:
  explicit TPopupMenu(TComponent *AOwner);
  ~TPopupMenu() override;
  // Fires OnPopup and shows the menu at the screen point; the dialog service's test double
  // records it instead of showing.
  virtual void Popup(int x, int y);
  TComponent *PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent *c) { FPopupComponent = c; }
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool v) { FAutoPopup = v; }
  TNotifyEvent OnPopup;

private:
  TComponent *FPopupComponent = nullptr;
  bool FAutoPopup = true;
};

TMenuItem *NewItem(TComponent *owner, const std::string &caption, TShortCut shortcut = 0,
                   TNotifyEvent onClick = {}, const std::string &name = "");
TMenuItem *NewLine(TComponent *owner);
