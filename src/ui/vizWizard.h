#pragma once
// TvizWizard: the controller of every multi-step dialog. Its items form a tree: each step names
// the page class to show (a TfrmWizardForm descendant registered by class name) or a sub-wizard
// to run after finishing. The controller opens the wizard main window, shows one page at a time
// in it, and carries out Back, Next, Finish and Cancel with the checks and events that pages and
// items offer. Pages reach their wizard through their item (GetWizard).

#include <functional>
#include <memory>
#include <string>

#include "platform/vcl/Forms.h"
#include "ui/vizHtml.h"

class TvizWizard;
class TvizWizardItem;
class TvizWizardItems;
class TfrmWizardForm;
class TfrmvizWizardCustomMainForm;

enum TvizWizardType { wztEmpty, wztNormal, wztWin2KInstall, wztBoth };
// The state of the command that runs; pages read it when they are left.
enum TvizWizardNavigation { wnIdle = 0, wnNext = 1, wnBack = 2, wnCancel = 3, wnFinish = 4 };

using TvizWizardEvent = std::function<void(TvizWizard *Wizard, bool Restarting, bool &Allow)>;
using TvizWizardFinishEvent = std::function<void(TvizWizard *Wizard)>;
// Allow comes by value: these events are told, they cannot refuse.
using TvizWizardItemFeedbackEvent = std::function<void(TvizWizard *Wizard, TvizWizardItem *Item, bool Allow)>;
using TvizWizardItemEvent = std::function<void(TvizWizard *Wizard, TvizWizardItem *Item)>;
using TvizWizardDetermineResultIndexEvent = std::function<void(TfrmWizardForm *Form, int &Index)>;
using TvizWizardCheckEvent = std::function<void(TfrmWizardForm *Form, bool &Allow)>;
using TvizWizardFormEvent = std::function<void(TfrmWizardForm *Form)>;

// ---------------------------------------------------------------- items

class TvizWizardItems : public TCollection {
  TL_CLASS(TvizWizardItems, TCollection)
public:
  // The top-level items of a wizard, or the children of an item.
  explicit TvizWizardItems(TvizWizard *wizard);
  explicit TvizWizardItems(TvizWizardItem *parent);
  TvizWizardItem *AddItem();
  TvizWizardItem *GetItem(int index) const;
  TvizWizardItem *ParentItem() const { return FParent; }
  TvizWizard *Wizard() const { return FWizard; }

private:
  TvizWizard *FWizard = nullptr;
  TvizWizardItem *FParent = nullptr;
};

class TvizWizardItem : public TCollectionItem {
  TL_CLASS(TvizWizardItem, TCollectionItem)
public:
  explicit TvizWizardItem(TCollection *collection = nullptr);
  ~TvizWizardItem() override;

  const std::string &ID() const { return FID; }
  void SetID(const std::string &id) { FID = id; }
  const std::string &Name() const { return FName; }
  void SetName(const std::string &n) { FName = n; }
  const std::string &Form() const { return FForm; }
  // Refused (with a message) while a sub-wizard is set.
  void SetForm(const std::string &className);
  const std::string &ShowForm() const { return FForm; }
  void SetShowForm(const std::string &className) { FForm = className; }
  TvizWizard *Wizard() const { return FSubWizard; }
  // Refused (with a message) while a page class is set.
  void SetWizard(TvizWizard *w);
  TvizWizardItems *Children() const { return FChildren.get(); }
  TvizHtml *HtmlDescription() { return &FHtmlDescription; }
  TvizHtml *HelpDescription() { return &FHelpDescription; }
  TvizHtml *WizardRunText() { return &FWizardRunText; }
  bool DefaultAllowNext = true;
  TvizWizardItemFeedbackEvent OnBack;
  TvizWizardItemFeedbackEvent OnNext;
  TvizWizardItemEvent OnShow;
  TvizWizardItemEvent OnHide;

  // The item's own wizard, else its parent's, going up.
  TvizWizard *GetWizard() const;
  TvizWizardItem *Parent() const { return FParent; }
  int Depth() const;
  // The number of items below it, at every level.
  int DescendantCount() const;
  int ChildIndex() const { return FChildIndex; }
  void SetChildIndex(int i) { FChildIndex = i; }
  std::string DisplayName() const override { return FName; }
  // Copies the item as the designer does (ID and WizardRunText stay).
  void AssignItem(const TvizWizardItem &source);
  // The ID a new item gets in the designer: the highest numeric ID below the wizard's first
  // top-level item plus one, 0 when there is none.
  static std::string NextFreeID(TvizWizard *wizard);

private:
  friend class TvizWizardItems;
  std::string FID, FName, FForm;
  TvizWizard *FSubWizard = nullptr;
  std::unique_ptr<TvizWizardItems> FChildren;
  TvizHtml FHtmlDescription, FHelpDescription, FWizardRunText;
  int FChildIndex = 0;
  TvizWizardItem *FParent = nullptr;
  TvizWizard *FOwnerWizard = nullptr;
};

// ---------------------------------------------------------------- pages

class TfrmWizardForm : public TForm {
  TL_CLASS(TfrmWizardForm, TForm)
public:
  explicit TfrmWizardForm(TComponent *AOwner) : TForm(AOwner) {}
  int ShowModal() override;
  // Stores the page's step.
  virtual void SetWizardItem(TvizWizardItem *item) { FWizardItem = item; }
  TvizWizardItem *WizardItem() const { return FWizardItem; }
  TvizWizard *Wizard() const;

  int ResultIndex = 0;
  TvizWizardDetermineResultIndexEvent OnDetermineResultIndex;
  TvizWizardFormEvent OnLoadInformation;
  TvizWizardFormEvent AfterLoadInformation;
  TvizWizardFormEvent OnSaveInformation;
  TvizWizardCheckEvent OnCheckNext;
  TvizWizardCheckEvent OnCheckBack;
  TNotifyEvent OnSetFocus;

protected:
  // A page's components come from its resource (when its class has one), then BindComponents.
  void CreateComponents() override;
  // Sets the members that stand for components of the resource.
  virtual void BindComponents() {}
  template <class T> void Bind(T *&member, const std::string &name) {
    member = dynamic_cast<T *>(FindComponent(name));
    if (!member) MissingComponent(name, T::StaticClass()->ClassName());
  }
  [[noreturn]] void MissingComponent(const std::string &name, const std::string &className) const;
  void DoShow() override;
  void DoHide() override;
  TvizWizardItem *FWizardItem = nullptr;
};

// ---------------------------------------------------------------- the wizard

class TvizWizard : public TComponent {
  TL_CLASS(TvizWizard, TComponent)
public:
  explicit TvizWizard(TComponent *AOwner);
  ~TvizWizard() override;

  void SetName(const std::string &name) override;
  std::string Title;
  TvizWizardType WizardType = wztNormal;
  TvizWizardItems *Items() const { return FItems.get(); }
  TFont *Font() const { return FFont.get(); }
  bool ApplyFontToAllItems = true;
  TColor Color = clBtnFace;
  TColor ButtonHoverColor = clBtnFace;
  TColor LeftPanelColor = clBtnFace;
  TColor TopPanelColor = clBtnFace;
  int LeftPanelWidth = 150;
  int TopPanelHeight = 75;
  TPicture *LeftPicture() const { return FLeftPicture.get(); }
  TPicture *TopPicture() const { return FTopPicture.get(); }
  bool LeftPictureStretch = false, LeftPictureTransparent = false;
  bool TopPictureStretch = false, TopPictureTransparent = false;
  const std::string &LeftPictureResourceString() const { return FLeftRes; }
  void SetLeftPictureResourceString(const std::string &s) {
    FLeftRes = s;
    LeftPictureUseResource = !s.empty();
  }
  const std::string &TopPictureResourceString() const { return FTopRes; }
  void SetTopPictureResourceString(const std::string &s) {
    FTopRes = s;
    TopPictureUseResource = !s.empty();
  }
  bool LeftPictureUseResource = false, TopPictureUseResource = false;
  std::string NextCaption = "Volgende &>";
  std::string BackCaption = "&< Vorige";
  std::string CancelCaption = "&Annuleren";
  std::string FinishCaption = "&Voltooien";
  TShortCut NextShortCut = 0, BackShortCut = 0, CancelShortCut = 0, FinishShortCut = 0;
  bool ShowProgressBar = false;
  bool ShowProgressInTitle = true;
  bool Restart = false;
  std::string RestartCaption = "Start de wizard nog een keer op";
  bool RestartShow = true;
  std::string HelpHint = "Klik hier voor hulp bij deze wizard stap.";
  int Height = 450;
  int Width = 650;
  std::string Version;
  TShortCut VersionShortCut;
  bool ButtonPanelBorder = false;
  bool ConfirmCancel = true;
  std::string ConfirmCancelText = "Weet u zeker dat u wilt annuleren?";
  // The help button's icon; without one the window keeps its own.
  TIcon *HelpIcon() const { return FHelpIcon.get(); }
  TvizWizardEvent OnExecute;
  TvizWizardEvent OnCancel;
  TvizWizardEvent BeforeFinish;
  TvizWizardFinishEvent AfterFinish;

  // ---- operations
  virtual bool Execute();
  void SetAllowNext(bool v);
  void SetAllowFinish(bool allow);
  void GoToItemID(const std::string &id);
  void MoveBy(int n);
  void CenterOnScreen();

  // ---- run state
  TvizWizardItem *CurrentItem() const { return FCurrent; }
  TvizWizardItem *PreviousItem() const { return FPrevious; }
  TvizWizardNavigation NavigationState() const { return FState; }
  bool Cancelled() const { return FCancelled; }
  TfrmvizWizardCustomMainForm *MainForm() const { return FMainForm; }
  TfrmWizardForm *CurrentPage() const;

  // ---- the commands the main window calls back
  void DoNext();
  void DoBack();
  void DoFinish();
  void DoCancel();

protected:
  void GoToItem(TvizWizardItem *item);
  void RefreshMainForm();

private:
  std::unique_ptr<TvizWizardItems> FItems;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TPicture> FLeftPicture, FTopPicture;
  std::unique_ptr<TIcon> FHelpIcon;
  std::string FLeftRes, FTopRes;
  TvizWizardItem *FCurrent = nullptr;
  TvizWizardItem *FPrevious = nullptr;
  TvizWizardItem *FFinishing = nullptr;
  TvizWizard *FRunAfterFinish = nullptr;
  TfrmvizWizardCustomMainForm *FMainForm = nullptr;
  TvizWizardNavigation FState = wnIdle;
  bool FCancelled = false;
  bool FFinished = false;
};
