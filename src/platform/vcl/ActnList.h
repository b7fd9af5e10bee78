#pragma once
// Actions and action lists: one command with its caption, shortcut and state that menus,
// buttons and tool buttons share.

#include <string>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Menus.h"

class TCustomActionList;

class TBasicAction : public TComponent {
  TL_CLASS(TBasicAction, TComponent)
public:
  explicit TBasicAction(TComponent *AOwner);
  ~TBasicAction() override;
  // Runs OnExecute (after the list's OnExecute had its say); true when something handled it.
  virtual bool Execute();
  // Runs OnUpdate; true when it is assigned.
  virtual bool Update();
  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;
  // The controls and menu items showing this action are told about changes.
  void RegisterClient(TComponent *client);
  void UnRegisterClient(TComponent *client);
  const std::vector<TComponent *> &Clients() const { return FClients; }
  // Moves a client's link (slot) from its action to another one; true when it now shows a new
  // action and so should take over its state.
  static bool Relink(TBasicAction *&slot, TBasicAction *to, TComponent *client);

protected:
  void Change();
  std::vector<TComponent *> FClients;
};

class TContainedAction : public TBasicAction {
  TL_CLASS(TContainedAction, TBasicAction)
public:
  explicit TContainedAction(TComponent *AOwner);
  ~TContainedAction() override;
  TCustomActionList *ActionList() const { return FActionList; }
  void SetActionList(TCustomActionList *list);
  const std::string &Category() const { return FCategory; }
  void SetCategory(const std::string &c) { FCategory = c; }
  int Index() const;
  bool Execute() override;
  bool Update() override;

protected:
  friend class TCustomActionList;
  TCustomActionList *FActionList = nullptr;
  std::string FCategory;
};

class TCustomAction : public TContainedAction {
  TL_CLASS(TCustomAction, TContainedAction)
public:
  explicit TCustomAction(TComponent *AOwner);
  const std::string &Caption() const { return FCaption; }
  void SetCaption(const std::string &c);
  const std::string &Hint() const { return FHint; }
  void SetHint(const std::string &h);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut s);
  std::vector<TShortCut> &SecondaryShortCuts() { return FSecondary; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  bool Checked() const { return FChecked; }
  void SetChecked(bool v);
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool v) { FAutoCheck = v; }
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int g) { FGroupIndex = g; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int i);
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int h) { FHelpContext = h; }
  // A disabled action does nothing; AutoCheck flips Checked before OnExecute.
  bool Execute() override;
  bool HandlesShortCut(TShortCut sc) const;

private:
  std::string FCaption;
  std::string FHint;
  TShortCut FShortCut = 0;
  std::vector<TShortCut> FSecondary;
  bool FEnabled = true;
  bool FVisible = true;
  bool FChecked = false;
  bool FAutoCheck = false;
  int FGroupIndex = 0;
  int FImageIndex = -1;
  int FHelpContext = 0;
};

class TAction : public TCustomAction {
  TL_CLASS(TAction, TCustomAction)
public:
  explicit TAction(TComponent *AOwner) : TCustomAction(AOwner) {}
};

using TActionEvent = std::function<void(TBasicAction *Action, bool &Handled)>;
enum TActionListState { asNormal, asSuspended, asSuspendedEnabled };

class TCustomActionList : public TComponent {
  TL_CLASS(TCustomActionList, TComponent)
public:
  explicit TCustomActionList(TComponent *AOwner);
  ~TCustomActionList() override;
  int ActionCount() const { return static_cast<int>(FActions.size()); }
  TContainedAction *Actions(int index) const;
  void AddAction(TContainedAction *a);
  void RemoveAction(TContainedAction *a);
  TCustomImageList *Images() const { return FImages; }
  void SetImages(TCustomImageList *i) { FImages = i; }
  TActionListState State() const { return FState; }
  void SetState(TActionListState s) { FState = s; }
  // Finds an enabled, visible action with this shortcut, updates it and runs it.
  bool IsShortCut(WORD key, TShiftState shift);
  // OnUpdate of every action (the idle work).
  void UpdateActions();
  TActionEvent OnExecute;
  TActionEvent OnUpdate;

private:
  std::vector<TContainedAction *> FActions;
  TCustomImageList *FImages = nullptr;
  TActionListState FState = asNormal;
};

class TActionList : public TCustomActionList {
  TL_CLASS(TActionList, TCustomActionList)
public:
  explicit TActionList(TComponent *AOwner) : TCustomActionList(AOwner) {}
};
