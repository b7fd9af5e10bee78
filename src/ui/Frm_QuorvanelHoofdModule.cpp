#include "ui/Frm_QuorvanelHoofdModule.h"

#include "ui/ToolBarLayout.h"
#include "core/session/Dm_Instellingen.h"
#include "db/QVSession.h"
#include "platform/rtl/SysUtils.h"
#include "ui/Dm_Skins.h"
#include "ui/un_Translate.h"

// The hub's resource, built into this library with the folder's other window resources.
extern const char tl_formres_Frm_QuorvanelHoofdModule[];

TL_IMPLEMENT_FORM(TfrmQuorvanelHoofdModule, TFrmQuorvanel)

THubWindowServices &TfrmQuorvanelHoofdModule::Services() {
  static THubWindowServices services;
  return services;
}

TfrmQuorvanelHoofdModule::TfrmQuorvanelHoofdModule(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

TfrmQuorvanelHoofdModule::~TfrmQuorvanelHoofdModule() = default;

void TfrmQuorvanelHoofdModule::CreateComponents() {
  FHandlers.Notify = {{"ActNieuwExecute", [this](TObject *s) { ActNieuwExecute(s); }},
                      {"ActWijzigenExecute", [this](TObject *s) { ActWijzigenExecute(s); }},
                      {"actVerwijderenExecute", [this](TObject *s) { actVerwijderenExecute(s); }},
                      {"actOpslaanExecute", [this](TObject *s) { actOpslaanExecute(s); }},
                      {"actAfsluitenExecute", [this](TObject *s) { actAfsluitenExecute(s); }},
                      {"actInfoExecute", [this](TObject *s) { actInfoExecute(s); }},
                      {"actWindowSwitchExecute", [this](TObject *s) { actWindowSwitchExecute(s); }}};
  // The hub's own components first, so that a descendant's resource can change them.
  BuildFormFromResource(this, tl_formres_Frm_QuorvanelHoofdModule, "Frm_QuorvanelHoofdModule.form",
                        FHandlers.Binder());
  cbHoofdmodule = Find<TPanel>("cbHoofdmodule");
  mbHoofdModule = Find<TToolBar>("mbHoofdModule");
  tbHoofdModuleSpecifiek = Find<TToolBar>("tbHoofdModuleSpecifiek");
  tbHoofdModule = Find<TToolBar>("tbHoofdModule");
  btnWindowSwitch = Find<TToolButton>("btnWindowSwitch");
  mmuHoofdModule = Find<TMainMenu>("mmuHoofdModule");
  aclHoofdModule = Find<TActionList>("aclHoofdModule");
  SetMenu(mmuHoofdModule);
  if (TDmSkins *skins = DmSkins()) {
    skins->stMainToolBarStyler->Attach(cbHoofdmodule);
    skins->stMainMenuStyler->Attach(mmuHoofdModule);
  }
  TFrmQuorvanel::CreateComponents();
}

void TfrmQuorvanelHoofdModule::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  RefreshPending = false;
  if (TQVSessionList *list = GetSessionList(); list && list->CurrentSession())
    SetSession(list->CurrentSession());
  FRememberedState = WindowState();
  ModuleName.clear();
  for (int i = 0; i < aclHoofdModule->ActionCount(); ++i) {
    auto *a = dynamic_cast<TCustomAction *>(aclHoofdModule->Actions(i));
    const int tag = static_cast<int>(a->Tag());
    if (tag > 0) {
      const bool held = Session() && Session()->HasUserRight(tag);
      if (!held) {
        a->SetVisible(false);
        a->SetEnabled(false);
      } else if (a->OnExecute) {
        a->SetVisible(true);
        a->SetEnabled(true);
      }
    } else if (a->OnExecute) {
      a->SetEnabled(true);
    }
  }
  FLists[0] = std::make_unique<TStringList>();
  FLists[0]->SetSorted(true);
  FLists[1] = std::make_unique<TStringList>();
  FLists[2] = std::make_unique<TStringList>();
  TAction *help = Action("actHelp");
  help->SetEnabled(static_cast<bool>(help->OnExecute) && Session() && Session()->HasActivity(100));
}

void TfrmQuorvanelHoofdModule::SaveLayout() {
  try {
    SaveToolBarLayout(cbHoofdmodule);
  } catch (const std::exception &) {
    // a registry that cannot be written costs the layout, never the closing of the window
  }
}

void TfrmQuorvanelHoofdModule::RestoreLayout() { LoadToolBarLayout(cbHoofdmodule); }

void TfrmQuorvanelHoofdModule::AfterConstruction() {
  TFrmQuorvanel::AfterConstruction();
  for (int i = 0; i < mmuHoofdModule->Items()->Count(); ++i)
    EnableMenuItems(mmuHoofdModule->Items()->Items(i));
}

void TfrmQuorvanelHoofdModule::EnableMenuItems(TMenuItem *Item) {
  if (!Item->Visible())
    return;
  auto *action = dynamic_cast<TBasicAction *>(Item->Action());
  const bool clicks = static_cast<bool>(Item->OnClick) || (action && action->OnExecute);
  bool usable = Item->Count() == 0 && clicks && Item->Enabled() && Item->Visible();
  for (int i = 0; i < Item->Count() && !usable; ++i) {
    TMenuItem *child = Item->Items(i);
    EnableMenuItems(child);
    usable = child->Enabled() && child->Visible() && !child->IsLine();
  }
  Item->SetEnabled(usable);
}

void TfrmQuorvanelHoofdModule::FormActivate(TObject *Sender) {
  TFrmQuorvanel::FormActivate(Sender);
  SetWindowState(FRememberedState);
  Action("actWindowSwitch")->SetVisible(GetSetting("Module indicatie", "F", 0, 0) == "T");
  SetModuleCaption(Caption());
  TAction *refresh = Action("actRefreshHoofdModule");
  if (RefreshPending && refresh->Visible() && refresh->Enabled())
    refresh->Execute();
  RefreshPending = false;
}

void TfrmQuorvanelHoofdModule::SetModuleCaption(const std::string &Value) {
  SetCaption(Value);
  Action("actWindowSwitch")->SetCaption(Format("%s :    <b>%s</b>", {TranslateText("actieve scherm"), Caption()}));
}

void TfrmQuorvanelHoofdModule::MarkOtherHubsForRefresh() {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (auto *hub = dynamic_cast<TfrmQuorvanelHoofdModule *>(Screen->Forms(i)); hub && hub != this)
      hub->RefreshPending = true;
}

void TfrmQuorvanelHoofdModule::MarkHubForRefresh(const std::string &ClassName) {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (auto *hub = dynamic_cast<TfrmQuorvanelHoofdModule *>(Screen->Forms(i));
        hub && SameText(hub->ClassName(), ClassName))
      hub->RefreshPending = true;
}

void TfrmQuorvanelHoofdModule::actInfoExecute(TObject *) {
  if (Services().ShowInfo)
    Services().ShowInfo(this);
}

void TfrmQuorvanelHoofdModule::actWindowSwitchExecute(TObject *) {
  if (Services().OpenSwitcher)
    Services().OpenSwitcher(btnWindowSwitch);
}
