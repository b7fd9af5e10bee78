#pragma once
// The base of the module hub windows: the MDI children that open a whole module with their own
// menu, action list and two tool bars. It wires the record actions to the record operations,
// applies the user's rights to its actions by their tags, shows the active window's name on the
// window-switch button, opens the information window and lets one hub ask another to refresh.

#include <functional>
#include <memory>
#include <string>

#include "ui/FormResource.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "ui/Frm_Quorvanel.h"

class TfrmQuorvanelHoofdModule;

// The information window and the window switcher belong to the program, which sits above this
// layer; the program installs them here when it starts. Without them the two actions do nothing.
struct THubWindowServices {
  std::function<void(TfrmQuorvanelHoofdModule *hub)> ShowInfo;
  std::function<void(TControl *button)> OpenSwitcher;
};

class TfrmQuorvanelHoofdModule : public TFrmQuorvanel {
  TL_CLASS(TfrmQuorvanelHoofdModule, TFrmQuorvanel)
public:
  explicit TfrmQuorvanelHoofdModule(TComponent *AOwner);
  ~TfrmQuorvanelHoofdModule() override;

  TPanel *cbHoofdmodule = nullptr;
  TToolBar *mbHoofdModule = nullptr;
  TToolBar *tbHoofdModuleSpecifiek = nullptr;
  TToolBar *tbHoofdModule = nullptr;
  TToolButton *btnWindowSwitch = nullptr;
  TMainMenu *mmuHoofdModule = nullptr;
  TActionList *aclHoofdModule = nullptr;
  TAction *Action(const std::string &name) const { return Find<TAction>(name); }

  bool RefreshPending = false;
  std::string ModuleName;
  // For descendants' use; the first is sorted.
  TStringList *Lists(int index) const { return FLists[index].get(); }

  void SetModuleCaption(const std::string &Value);
  void MarkOtherHubsForRefresh();
  // Marks the open hub of that class (ignoring case) for a refresh when it is next activated.
  static void MarkHubForRefresh(const std::string &ClassName);
  static THubWindowServices &Services();
  void EnableMenuItems(TMenuItem *Item);

  void FormCreate(TObject *Sender) override;
  void FormActivate(TObject *Sender) override;
  // The tool bars of the dock as the user left them, kept per user.
  void SaveLayout() override;
  void RestoreLayout() override;

protected:
  void CreateComponents() override;
  void AfterConstruction() override;

private:
  void ActNieuwExecute(TObject *Sender) { Insertrecord(); }
  void ActWijzigenExecute(TObject *Sender) { Editrecord(); }
  void actVerwijderenExecute(TObject *Sender) { Deleterecord(); }
  void actOpslaanExecute(TObject *Sender) { Saverecord(); }
  void actAfsluitenExecute(TObject *Sender) { Close(); }
  void actInfoExecute(TObject *Sender);
  void actWindowSwitchExecute(TObject *Sender);
  TFormHandlers FHandlers;
  TWindowState FRememberedState = wsNormal;
  std::unique_ptr<TStringList> FLists[3];
};
