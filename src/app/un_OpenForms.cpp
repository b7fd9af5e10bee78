#include "app/un_OpenForms.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "platform/vcl/Dialogs.h"
#include "platform/win/Messages.h"
#include "app/Frm_About.h"
#include "app/Frm_WindowSwitch.h"
#include "ui/Frm_QuorvanelHoofdModule.h"
#include "expr/ui/ExprUiClasses.h"
#include "ui/orgunits/OrgExtWindows.h"
#include "ui/script/ScriptRegistrations.h"
#include "ui/un_Translate.h"

// Windows of the libraries above that are only ever opened by class name: referring to their
// lists links their registrations into the program.
extern void *const tl_linked_orgext_windows;
void *const tl_linked_orgext_windows = reinterpret_cast<void *>(&OrgExtWindowClasses);
extern void *const tl_linked_script_windows;
void *const tl_linked_script_windows = reinterpret_cast<void *>(&ScriptWindowClasses);
extern void *const tl_linked_expression_controls;
void *const tl_linked_expression_controls = reinterpret_cast<void *>(&ExprUiClasses);

namespace {

std::string Key(const std::string &name) { return UpperCase(name); }

// Keeps the list true to the windows: a window leaves it when it is freed, under whatever key
// it was listed.
class TOpenFormsList : public TComponent {
public:
  TOpenFormsList() : TComponent(nullptr) {}
  ~TOpenFormsList() override {
    for (auto &e : FEntries)
      e.second.Form->RemoveFreeNotification(this);
    for (auto &w : FWatched)
      w.second->RemoveFreeNotification(this);
  }
  struct Entry {
    std::string Name;
    TCustomForm *Form;
  };
  std::map<std::string, Entry> FEntries; // sorted by upper-cased key
  std::map<const TCustomForm *, bool> FProfiling;
  // Each watched form under its address as a component, noted while the form was whole: a
  // notification comes part way through the form's destruction, when it may no longer be cast.
  std::map<const TComponent *, TCustomForm *> FWatched;
  bool FProfilingDefault = false;

  void Add(const std::string &name, TCustomForm *form) {
    if (FEntries.count(Key(name)))
      return; // duplicates ignored
    FEntries[Key(name)] = Entry{name, form};
    Watch(form);
  }
  void Watch(TCustomForm *form) {
    if (FWatched.emplace(form, form).second)
      form->FreeNotification(this);
  }
  void Notification(TComponent *component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation != opRemove)
      return;
    auto watched = FWatched.find(component);
    if (watched == FWatched.end())
      return;
    TCustomForm *form = watched->second;
    for (auto it = FEntries.begin(); it != FEntries.end();)
      it = it->second.Form == form ? FEntries.erase(it) : std::next(it);
    FProfiling.erase(form);
    FWatched.erase(watched);
  }
};

TCustomForm *OpenListed(const std::string &className, bool show, bool parentIt);

class TOpenFormsService : public IOpenForms {
public:
  TCustomForm *OpenFormByClassName(const std::string &ClassName, bool Show) override {
    return OpenListed(ClassName, Show, true);
  }
  void UnregisterOpenForm(const std::string &Name) override;
};

TOpenFormsList &List() {
  static TOpenFormsList *list = new TOpenFormsList; // lives until the process ends
  static TOpenFormsService *service = [] {
    auto *s = new TOpenFormsService;
    SetOpenForms(s);
    // The module hubs' information window and window switcher are the program's.
    THubWindowServices &hubs = TfrmQuorvanelHoofdModule::Services();
    hubs.ShowInfo = [](TfrmQuorvanelHoofdModule *hub) {
      auto *about = TForm::Create<TFrmAbout>(hub);
      about->lblModuleNaam->SetCaption(hub->ModuleName);
      about->ShowModal();
      about->Free();
    };
    hubs.OpenSwitcher = [](TControl *button) { OpenSwitcherAtButton(button); };
    return s;
  }();
  (void)service;
  return *list;
}

TCustomForm *NewForm(const std::string &className, bool parentIt) {
  const TMetaClass *meta = FindClass(className);
  if (!meta->InheritsFrom(TCustomForm::StaticClass()))
    throw EClassNotFound(Format("Class %s not found", {className}));
  TCustomForm *form = ::CreateFormByClassName(className, Application);
  List().FProfiling[form] = List().FProfilingDefault;
  if (auto *q = dynamic_cast<TFrmQuorvanel *>(form))
    q->Profiling = List().FProfilingDefault;
  List().Watch(form);
  if (parentIt && form->FormStyle() == fsNormal && Application->MainForm() && Application->MainForm() != form)
    form->SetParent(Application->MainForm());
  return form;
}

} // namespace

TCustomForm *FindOpenForm(const std::string &name) {
  auto it = List().FEntries.find(Key(name));
  return it == List().FEntries.end() ? nullptr : it->second.Form;
}

namespace {
TCustomForm *OpenListed(const std::string &className, bool show, bool parentIt) {
  TCustomForm *form = FindOpenForm(className);
  if (!form) {
    form = NewForm(className, parentIt);
    List().Add(className, form);
  }
  if (show)
    form->Show();
  return form;
}

void TOpenFormsService::UnregisterOpenForm(const std::string &Name) { List().FEntries.erase(Key(Name)); }
} // namespace

void InstallOpenForms() { List(); }

TCustomForm *OpenTopLevelFormByClassName(const std::string &className, bool show) {
  return OpenListed(className, show, false);
}

TCustomForm *OpenFormByClassNameAs(const std::string &className, bool show, const std::string &key) {
  if (TCustomForm *form = FindOpenForm(key)) {
    form->Show();
    return form;
  }
  TCustomForm *form = NewForm(className, true);
  List().Add(key, form);
  if (show)
    form->Show();
  return form;
}

TCustomForm *CreateFormByClassName(const std::string &className, bool show) {
  TCustomForm *form = NewForm(className, true);
  if (show)
    form->Show();
  return form;
}

TCustomForm *ShowModalFormByClassName(const std::string &className, bool modal) {
  TCustomForm *form = NewForm(className, false);
  if (!modal)
    return form;
  tl::ScopeExit freeForm([form] { form->Free(); });
  form->ShowModal();
  return nullptr;
}

void CloseAllOpenForms() {
  while (!List().FEntries.empty()) {
    auto first = List().FEntries.begin();
    std::string name = first->second.Name;
    TCustomForm *form = first->second.Form;
    try {
      form->Close();
    } catch (const std::exception &) {
      MessageDlgTitled(Application->Title(),
                       TranslateText("Het is niet mogelijk om ") + name +
                           TranslateText(" op een correcte wijze af te sluiten"),
                       mtInformation, mbOK, mbOK);
    }
    UnregisterOpenForm(name);
  }
}

void PostMessageToOpenForms(unsigned msg) {
  for (auto &e : List().FEntries)
    if (dynamic_cast<TFrmQuorvanel *>(e.second.Form))
      PostMessage(e.second.Form->Handle(), msg, 0, 0);
}

void SetProfilingForAllForms(bool value) {
  List().FProfilingDefault = value;
  for (auto &e : List().FEntries) {
    List().FProfiling[e.second.Form] = value;
    if (auto *q = dynamic_cast<TFrmQuorvanel *>(e.second.Form))
      q->Profiling = value;
  }
}

bool ProfilingDefault() { return List().FProfilingDefault; }

std::vector<TCustomForm *> OpenFormsList() {
  std::vector<TCustomForm *> forms;
  for (auto &e : List().FEntries)
    forms.push_back(e.second.Form);
  return forms;
}

int OpenFormCount() { return static_cast<int>(List().FEntries.size()); }

bool FormProfiling(const TCustomForm *form) {
  auto it = List().FProfiling.find(form);
  return it != List().FProfiling.end() && it->second;
}
