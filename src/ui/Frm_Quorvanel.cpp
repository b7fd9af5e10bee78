#include "ui/Frm_Quorvanel.h"

#include <algorithm>

#include "core/objects/AlgUtils.h"
#include "core/objects/docLogger.h"
#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/MachineConfig.h"
#include "db/QVSession.h"
#include "platform/rtl/TypInfo.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/grid/cxGrid.h"
#include "platform/grid/dxDBGrid.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/FileUtils.h"
#include "platform/win/Registry.h"
#include "ui/vizDBGrid.h"
#include "ui/un_Translate.h"
#include "platform/script/fsScript.h"
#include "ui/ScriptRegistration.h"
#include "db/DBUtils.h"
#include "platform/db/DB.h"

TL_IMPLEMENT_FORM(TFrmQuorvanel, TForm)
TL_FORM_RESOURCE(TFrmQuorvanel, Frm_Quorvanel)

namespace {
// What a window's handler raises and nobody caught is shown as the windows show their other
// messages, in the user's language; the program goes on.
[[maybe_unused]] const bool gHandlerErrorsShown = [] {
  SetErrorMessageHook([](const std::exception &e) {
    TdocUserMessaging *messaging = GetUserMessaging();
    if (!GetUserMessagePresenter())
      return false; // no message windows yet (early in the start): the plain message
    ShowUserMessage(messaging, TranslateText(tl::db::ApplicationTitle()), TranslateText(e.what()), 0, 0, awNone);
    return true;
  });
  return true;
}();
} // namespace

TL_PUBLISHED(TFrmQuorvanel) {
  P.Method<TNotifyEvent>("FormActivate", &TFrmQuorvanel::FormActivate);
  P.Method<TCloseEvent>("FormClose", &TFrmQuorvanel::FormClose, "TCloseEvent");
  P.Method<TNotifyEvent>("FormCreate", &TFrmQuorvanel::FormCreate);
  P.Method<TNotifyEvent>("FormDestroy", &TFrmQuorvanel::FormDestroy);
  P.Method<TNotifyEvent>("FormDeactivate", &TFrmQuorvanel::FormDeactivate);
  P.Method<TKeyEvent>("FormKeyDown", &TFrmQuorvanel::FormKeyDown, "TKeyEvent");
  P.Method<TNotifyEvent>("FormShow", &TFrmQuorvanel::FormShow);
}

// Classes that windows create by name from their resources.
TL_REGISTER_CLASS(TShape)
TL_REGISTER_CLASS(TRichEdit)

namespace {

IOpenForms *gOpenForms = nullptr;
TGridStyleApplier gGridStyleApplier;
std::string gDefaultStyleName = "qv";

// The screen's active control changed: the first window up the owner chain that listens hears it.
struct TDummyActiveControlChange {
  static void Changed(TObject *Sender) {
    if (!Screen) return;
    TWinControl *active = Screen->ActiveControl();
    if (!active) return;
    for (TComponent *o = active->Owner(); o; o = o->Owner())
      if (auto *f = dynamic_cast<TFrmQuorvanel *>(o); f && f->OnActiveControlChange) {
        f->OnActiveControlChange(Sender);
        return;
      }
  }
};

bool InheritsFromClassName(const TObject *o, const char *name) {
  for (const TMetaClass *c = o->ClassType(); c; c = c->ClassParent())
    if (c->ClassName() == name) return true;
  return false;
}

} // namespace

void SetOpenForms(IOpenForms *registry) { gOpenForms = registry; }
IOpenForms *GetOpenForms() { return gOpenForms; }

TCustomForm *OpenFormByClassName(const std::string &ClassName, bool Show) {
  if (gOpenForms) return gOpenForms->OpenFormByClassName(ClassName, Show);
  TCustomForm *form = CreateFormByClassName(ClassName, Application);
  if (Show) form->Show();
  return form;
}

void UnregisterOpenForm(const std::string &Name) {
  if (gOpenForms) gOpenForms->UnregisterOpenForm(Name);
}

void SetGridStyleApplier(TGridStyleApplier applier) { gGridStyleApplier = std::move(applier); }
std::string DefaultGridStyleName() { return gDefaultStyleName; }
void SetDefaultGridStyleName(const std::string &name) { gDefaultStyleName = name; }

// ---------------------------------------------------------------- life

TFrmQuorvanel::TFrmQuorvanel(TComponent *AOwner) : TForm(AOwner) {
  // The lists exist before the create event can run.
  FHostedForms = std::make_unique<TStringList>();
  FHostedForms->SetSorted(true);
  FHostedForms->SetDuplicates(dupIgnore);
  if (Screen && !Screen->OnActiveControlChange) Screen->OnActiveControlChange = &TDummyActiveControlChange::Changed;
}

TFrmQuorvanel::~TFrmQuorvanel() {
  FScripts.clear();
  for (TCustomAction *a : FDisabledActions)
    if (a->Owner() != this) a->RemoveFreeNotification(this);
}

void TFrmQuorvanel::CreateComponents() {
  TForm::CreateComponents();
  tl::ui::LoadFormResources(this);
  BindComponents();
}

void TFrmQuorvanel::AfterConstruction() {
  TForm::AfterConstruction(); // the create event
  if (TQVSessionList *list = GetSessionList(); list && list->CurrentSession()) FSession = list->CurrentSession();
  FFormClassName = ClassName();
  FStyleName = DefaultGridStyleName();
  ApplyStyle();
  FEditable = true;
  LayoutToolbars();
  RestoreLayout();
  RestorePlacement();
}

namespace {
// The key of a window's place for the user logged on; empty when there is none.
std::string PlacementKey(const TFrmQuorvanel *form, const std::string &user) {
  if (user.empty() || form->Parent() || form->BorderStyle() == bsNone) return {};
  return "\\Software\\Quorvanel\\WindowPlacement\\" + UpperCase(user) + "\\" + form->ClassName();
}
} // namespace

void TFrmQuorvanel::SavePlacement() {
  // The user noted when the window was made: by the time a window is freed its session may be gone.
  const std::string key = PlacementKey(this, FPlacementUser);
  if (key.empty()) return;
  try {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (!reg.OpenKey(key, true)) return;
    reg.WriteInteger("State", WindowState() == wsMaximized ? 2 : 0);
    if (WindowState() == wsNormal) {
      reg.WriteInteger("Left", Left());
      reg.WriteInteger("Top", Top());
      reg.WriteInteger("Width", Width());
      reg.WriteInteger("Height", Height());
    }
  } catch (const std::exception &) {
    // A place that cannot be kept is no reason to keep a window from closing.
  }
}

void TFrmQuorvanel::RestorePlacement() {
  FPlacementUser = Session() ? Session()->Username() : std::string();
  const std::string key = PlacementKey(this, FPlacementUser);
  if (key.empty()) return;
  try {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (!reg.KeyExists(key) || !reg.OpenKeyReadOnly(key)) return;
    const bool maximized = reg.ValueExists("State") && reg.ReadInteger("State") == 2;
    // A window that opens maximized by design comes back in the size its user gave it.
    if (!maximized && reg.ValueExists("State") && WindowState() == wsMaximized) SetWindowState(wsNormal);
    if (reg.ValueExists("Width") && reg.ValueExists("Height") && reg.ValueExists("Left") && reg.ValueExists("Top")) {
      // Never larger than the screen and never off it: a screen may be smaller than last time.
      const int width = std::clamp(reg.ReadInteger("Width"), 100, std::max(100, Screen->Width()));
      const int height = std::clamp(reg.ReadInteger("Height"), 60, std::max(60, Screen->Height()));
      const int left = std::clamp(reg.ReadInteger("Left"), 0, std::max(0, Screen->Width() - width));
      const int top = std::clamp(reg.ReadInteger("Top"), 0, std::max(0, Screen->Height() - height));
      SetBounds(left, top, width, height);
    }
    if (maximized) SetWindowState(wsMaximized);
  } catch (const std::exception &) {
    // A damaged entry leaves the window where it would have been.
  }
}

void TFrmQuorvanel::MissingComponent(const std::string &name, const std::string &className) const {
  throw EComponentError(Format("%s has no component %s of class %s", {ClassName(), name, className}));
}

void TFrmQuorvanel::Notification(TComponent *component, TOperation operation) {
  TForm::Notification(component, operation);
  if (operation == opRemove && component == ProfilingWindow) ProfilingWindow = nullptr;
  if (operation == opRemove)
    std::erase_if(FDisabledActions, [component](TCustomAction *a) { return static_cast<TComponent *>(a) == component; });
}

// ---------------------------------------------------------------- virtual operations

void TFrmQuorvanel::FormShow(TObject *) {}
void TFrmQuorvanel::SetModeValue(int Value) { FModeValue = Value; }
int TFrmQuorvanel::GetPeriodFrom() { return FPeriodFrom; }
int TFrmQuorvanel::GetPeriodUntil() { return FPeriodUntil; }
void TFrmQuorvanel::SetPeriodFrom(int Value) { FPeriodFrom = Value; }
void TFrmQuorvanel::SetPeriodUntil(int Value) { FPeriodUntil = Value; }

void TFrmQuorvanel::SetStyleName(const std::string &Name) {
  FStyleName = Name;
  ApplyStyle();
}

TdocCustomTranslate *TFrmQuorvanel::GetTranslator() { return TextTranslator; }
void TFrmQuorvanel::SetNumberSeparators() { SetDutchSeparators(); }
void TFrmQuorvanel::SaveLayout() {}
void TFrmQuorvanel::RestoreLayout() {}
void TFrmQuorvanel::ArrangeToolbars() {
  // Our tool bars show their menu's captions as they stand; a translated menu needs no rebuild.
}

void TFrmQuorvanel::CheckMenuHotkeys() {
  for (TComponent *c : ComponentList())
    if (auto *menu = dynamic_cast<TMainMenu *>(c); menu && menu->AutoHotkeys() == maAutomatic)
      menu->Items()->RethinkHotkeys();
}

void TFrmQuorvanel::LayoutToolbars() {
  for (TComponent *c : std::vector<TComponent *>(ComponentList())) {
    auto *bar = dynamic_cast<TToolBar *>(c);
    if (!bar) continue;
    bool anyVisible = false;
    for (TControl *child : bar->ControlList()) anyVisible = anyVisible || child->Visible();
    if (!anyVisible)
      bar->SetVisible(false);
    else
      LayoutToolbar(bar);
  }
}

namespace {
TToolButton *AsSeparator(TControl *c) {
  auto *b = dynamic_cast<TToolButton *>(c);
  return b && (b->Style() == tbsSeparator || b->Style() == tbsDivider) ? b : nullptr;
}
// A separator that only makes room (no line).
bool IsBlank(TToolButton *b) { return b->Style() == tbsSeparator; }
} // namespace

// Hides separators that separate nothing and shows one where two buttons meet.
void TFrmQuorvanel::LayoutToolbar(TToolBar *Bar) {
  std::vector<TControl *> controls = Bar->ControlList();
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = 0; j + 1 < controls.size() - i; ++j)
      if (controls[j + 1]->Left() < controls[j]->Left()) std::swap(controls[j], controls[j + 1]);
  auto nextVisible = [&](size_t from) {
    for (size_t k = from; k < controls.size(); ++k)
      if (controls[k]->Visible()) return k;
    return controls.size();
  };
  const size_t first = nextVisible(0);
  if (first == controls.size()) return;
  size_t p = first;
  while (p < controls.size()) {
    const size_t n = nextVisible(p + 1);
    if (TToolButton *sep = AsSeparator(controls[p])) {
      TControl *hidden = nullptr;
      if (p == first || n == controls.size()) {
        hidden = sep;
      } else if (TToolButton *nextSep = AsSeparator(controls[n])) {
        hidden = IsBlank(nextSep) ? static_cast<TControl *>(nextSep) : sep;
      }
      if (hidden) {
        hidden->SetVisible(false);
        // Go on after the hidden one; what lies before it is not looked at again.
        const size_t at = hidden == sep ? p : n;
        p = nextVisible(at + 1);
        continue;
      }
    } else if (n < controls.size() && !AsSeparator(controls[n])) {
      TControl *lined = nullptr, *blank = nullptr;
      for (size_t k = p + 1; k < n; ++k)
        if (TToolButton *s = AsSeparator(controls[k])) {
          if (!IsBlank(s) && !lined) lined = s;
          if (IsBlank(s)) blank = s;
        }
      if (TControl *show = lined ? lined : blank) show->SetVisible(true);
    }
    p = n;
  }
  Bar->Realign();
}

bool TFrmQuorvanel::ControlsFollowEditable() { return false; }

void TFrmQuorvanel::SetEditable(bool Value) {
  FEditable = Value;
  ApplyEditable();
}

void TFrmQuorvanel::GetControlEditable(TControl *, bool &Value) { Value = FEditable; }

void TFrmQuorvanel::SetControlEditable(TControl *Control, bool Value) {
  if (!ControlsFollowEditable()) return;
  const TPropInfo *info = GetPropInfo(Control, "ReadOnly");
  if (info && info->Kind == tkEnumeration && !info->ReadOnly) SetPropValue(Control, "ReadOnly", Variant(!Value));
}

void TFrmQuorvanel::ApplyEditable() {
  for (TComponent *c : std::vector<TComponent *>(ComponentList()))
    if (auto *control = dynamic_cast<TControl *>(c)) {
      bool e = FEditable;
      GetControlEditable(control, e);
      SetControlEditable(control, e);
    }
}

void TFrmQuorvanel::PrintRecord(bool) {}
void TFrmQuorvanel::Insertrecord() {}
void TFrmQuorvanel::Deleterecord() {}
void TFrmQuorvanel::Saverecord() {}
void TFrmQuorvanel::Editrecord() {}
void TFrmQuorvanel::OpenData() {}
void TFrmQuorvanel::CloseData() {}
void TFrmQuorvanel::CloseForm() { Close(); }
void TFrmQuorvanel::ApplyRights() {}

void TFrmQuorvanel::ApplyStyle() {
  for (TComponent *c : std::vector<TComponent *>(ComponentList())) {
    if (auto *view = dynamic_cast<TFrmQuorvanel *>(c)) {
      view->SetStyleName(FStyleName);
    } else if (gGridStyleApplier &&
               (InheritsFromClassName(c, "TvizDBGrid") || InheritsFromClassName(c, "TdxDBGridWrapper"))) {
      gGridStyleApplier(c, FStyleName);
    }
  }
}

void TFrmQuorvanel::AskStyleName(std::string &Name) {
  Name = FStyleName;
  // The style dialog lists every registered style in its list box "Stylnames".
  TCustomForm *dlg = CreateFormByClassName("TFrmStyl", Application);
  std::string chosen;
  auto *list = dynamic_cast<TCustomListBox *>(dlg->FindComponent("Stylnames"));
  if (dlg->ShowModal() == mrOk && list && list->ItemIndex() >= 0) chosen = list->Items()->Get(list->ItemIndex());
  dlg->Free();
  if (!chosen.empty()) Name = chosen;
}

void TFrmQuorvanel::ChooseStyle() {
  std::string name;
  AskStyleName(name);
  FStyleName = name;
  ApplyStyle();
}

namespace {
void HeaderColour(TControl *grid, TColor colour) {
  if (auto *g = dynamic_cast<TcxGrid *>(grid))
    if (TcxGridTableView *view = g->FocusedView()) view->SetHeaderColor(colour);
}
} // namespace

void TFrmQuorvanel::SetActiveColors(TControl *TreeList) { HeaderColour(TreeList, clGridActive); }
void TFrmQuorvanel::SetInactiveColors(TControl *TreeList) { HeaderColour(TreeList, clGridInactive); }
void TFrmQuorvanel::SetActiveColorsWithSplitter(TControl *TreeList) {
  SetActiveColors(TreeList);
  if (Splitter) Splitter->SetColor(clGridActive);
}
void TFrmQuorvanel::SetInactiveColorsWithSplitter(TControl *TreeList) {
  SetInactiveColors(TreeList);
  if (Splitter) Splitter->SetColor(clGridInactive);
}

// ---------------------------------------------------------------- saved bounds

std::string TFrmQuorvanel::ControlStateKey(const TControl *Control) {
  std::string program = ExtractFileName(Application ? Application->ExeName() : std::string());
  // The program's file name without its extension, as the key has always been made.
  if (program.size() > 4 && program[program.size() - 4] == '.') program.resize(program.size() - 4);
  std::string path;
  for (const TComponent *o = Control->Owner(); o; o = o->Owner())
    if (dynamic_cast<const TCustomForm *>(o)) path = o->Name() + "\\" + path;
  return Format("\\Software\\%s\\%s", {program, std::string("ControlState")}) + "\\" + path;
}

void TFrmQuorvanel::SaveControlBounds(TControl *Control) {
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKey(ControlStateKey(Control), true)) throw ERegistryException("Failed to open " + ControlStateKey(Control));
  const TRect r = Control->BoundsRect();
  uint8_t data[16];
  const int32_t values[4] = {r.Left, r.Top, r.Right, r.Bottom};
  for (int i = 0; i < 4; ++i)
    for (int b = 0; b < 4; ++b) data[i * 4 + b] = static_cast<uint8_t>(static_cast<uint32_t>(values[i]) >> (8 * b));
  reg.WriteBinaryData(Control->Name(), data, sizeof data);
}

void TFrmQuorvanel::LoadControlBounds(TControl *Control) {
  try {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (!reg.OpenKeyReadOnly(ControlStateKey(Control)) || !reg.ValueExists(Control->Name())) return;
    if (reg.GetDataSize(Control->Name()) != 16) return;
    const std::vector<uint8_t> data = reg.ReadBinaryData(Control->Name());
    if (data.size() != 16) return;
    int32_t v[4];
    for (int i = 0; i < 4; ++i) {
      uint32_t u = 0;
      for (int b = 0; b < 4; ++b) u |= static_cast<uint32_t>(data[i * 4 + b]) << (8 * b);
      v[i] = static_cast<int32_t>(u);
    }
    Control->SetBounds(v[0], v[1], v[2] - v[0], v[3] - v[1]);
  } catch (const std::exception &) {
    // a damaged registry never stops a window
  }
}

// ---------------------------------------------------------------- operations

void TFrmQuorvanel::SetSession(TQVSession *ASession) {
  FSession = ASession;
  if (FSession) FSession->AssignDataSets(this);
}

void TFrmQuorvanel::PostAction(TObject *Sender, const TNotifyEvent &Method) {
  TActionStruct rec;
  rec.Code = Method;
  rec.Data = this;
  rec.Sender = Sender;
  TWinControl *target = dynamic_cast<TCustomForm *>(Sender);
  if (!target) target = this;
  SendMessage(target->Handle(), WM_POSTACTION, 0, reinterpret_cast<LPARAM>(&rec));
}

void TFrmQuorvanel::PostOpenForm(TObject *Sender, const std::string &ClassName, const std::string &Caption) {
  TActionStruct rec;
  rec.ClassName = ClassName;
  rec.Caption = Caption;
  rec.Sender = Sender;
  SendMessage(Handle(), WM_POSTACTION, 0, reinterpret_cast<LPARAM>(&rec));
}

void TFrmQuorvanel::WndProc(TMessage &message) {
  if (message.Msg == WM_POSTACTION) {
    auto *rec = reinterpret_cast<TActionStruct *>(message.LParam);
    if (!rec || !rec->Sender) return;
    if (!dynamic_cast<TBasicAction *>(rec->Sender) && !dynamic_cast<TCustomForm *>(rec->Sender)) return;
    if (rec->Code)
      rec->Code(rec->Sender);
    else
      OpenFormByClassName(rec->ClassName, true);
    return;
  }
  TForm::WndProc(message);
}

TCustomForm *TFrmQuorvanel::CreateView(const std::string &Classname, const std::string &, TComponent *ADatamodule) {
  return CreateViewinTabsheet(Classname, nullptr, std::string(), ADatamodule, std::string());
}

// A view made for a panel or tab sheet: created whole, linked to the data module, in the
// window's colour, filling its parent without a border, and shown.
void TFrmQuorvanel::EmbedView(TCustomForm *form, TComponent *ADatamodule, TWinControl *parent) {
  if (!form->Created()) TCustomForm::FinishCreation(form);
  if (ADatamodule)
    if (auto *q = dynamic_cast<TFrmQuorvanel *>(form)) q->LinkDataSources(ADatamodule);
  form->SetColor(Color());
  form->SetParent(parent);
  form->SetAlign(alClient);
  form->SetBorderStyle(bsNone);
  form->Show();
}

TCustomForm *TFrmQuorvanel::CreateViewinPanel(const std::string &Classname, TCustomPanel *APanel, const std::string &,
                                              TComponent *ADatamodule) {
  const TMetaClass *meta = GetClass(Classname);
  if (!meta || !meta->InheritsFrom(TCustomForm::StaticClass()) || !meta->IsCreatable()) return nullptr;
  TCustomForm *form = nullptr;
  try {
    form = dynamic_cast<TCustomForm *>(meta->Create(this));
    if (!form) return nullptr;
    EmbedView(form, ADatamodule, APanel ? static_cast<TWinControl *>(APanel) : this);
    return form;
  } catch (...) {
    if (form) form->Free();
    return nullptr;
  }
}

TCustomForm *TFrmQuorvanel::CreateViewinTabsheet(const std::string &Classname, TPageControl *APageControl,
                                                 const std::string &FormName, TComponent *ADatamodule,
                                                 const std::string &FormCaption) {
  const TMetaClass *meta = GetClass(Classname);
  if (!meta || !meta->InheritsFrom(TCustomForm::StaticClass()) || !meta->IsCreatable()) return nullptr;
  TTabSheet *sheet = nullptr;
  TCustomForm *form = nullptr;
  try {
    if (APageControl) {
      const std::string caption = FormCaption.empty() ? FormName : FormCaption;
      sheet = new TTabSheet(APageControl);
      sheet->SetPageControl(APageControl);
      sheet->SetName("tbs" + FormName);
      sheet->SetCaption(TranslateText(caption));
      sheet->SetImageIndex(-1);
      sheet->SetParentFont(false);
    }
    form = dynamic_cast<TCustomForm *>(meta->Create(this));
    if (!form) throw EClassNotFound(Classname);
    EmbedView(form, ADatamodule, sheet ? static_cast<TWinControl *>(sheet) : this);
    return form;
  } catch (...) {
    if (form) form->Free();
    if (sheet) sheet->Free();
    return nullptr;
  }
}

void TFrmQuorvanel::LinkReferences(TComponent *AOwner, const char *propertyName) {
  if (!AOwner) return;
  for (TComponent *c : std::vector<TComponent *>(ComponentList())) {
    try {
      const TPropInfo *info = GetPropInfo(c, propertyName);
      if (!info || info->Kind != tkClass || !info->SetObject) continue;
      auto *ref = dynamic_cast<TComponent *>(info->GetObject(c));
      if (!ref || ref->Name().empty()) continue;
      info->SetObject(c, AOwner->FindComponent(ref->Name()));
    } catch (const std::exception &) {
      // one control that refuses does not stop the others
    }
  }
}

void TFrmQuorvanel::LinkDataSources(TComponent *AOwner) { LinkReferences(AOwner, "DataSource"); }
void TFrmQuorvanel::LinkDataSets(TComponent *DataModule) { LinkReferences(DataModule, "DataSet"); }

void TFrmQuorvanel::SetDataControlsReadOnly(bool ReadOnly) {
  for (TComponent *c : std::vector<TComponent *>(ComponentList())) {
    try {
      if (GetPropInfo(c, "DataSource") && GetPropInfo(c, "ReadOnly")) SetPropValue(c, "ReadOnly", Variant(ReadOnly));
    } catch (const std::exception &) {
      // a control whose read-only state cannot be set keeps its own
    }
  }
}

bool TFrmQuorvanel::ConfirmDelete(const std::string &What) {
  const std::string text = TranslateText("Weet u zeker dat u ") + TranslateText(What) + TranslateText(" wilt verwijderen?");
  return ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(), text, 3, (1u << awOK) | (1u << awNo), awOK) ==
         awOK;
}

int TFrmQuorvanel::ShowModal() {
  SetPopupMode(pmExplicit);
  if (Application->MainForm() && Application->MainForm() != this) SetPopupParent(Application->MainForm());
  return TForm::ShowModal();
}

int TFrmQuorvanel::GetDebugLevel() { return MachineConfiguration().DebugLevel; }

// ---------------------------------------------------------------- handlers

void TFrmQuorvanel::FormCreate(TObject *) {
  if (TdocCustomTranslate *translator = GetTranslator()) {
    translator->Translate(this);
    CheckMenuHotkeys();
    ArrangeToolbars();
  }
}

void TFrmQuorvanel::DisableInsActions(TComponent *holder, bool clearShortCut) {
  for (TComponent *c : holder->ComponentList()) {
    auto *a = dynamic_cast<TCustomAction *>(c);
    if (!a || !a->Enabled() || ShortCutToText(a->ShortCut()) != "Ins") continue;
    if (clearShortCut) a->SetShortCut(0);
    a->SetEnabled(false);
    FDisabledActions.push_back(a);
    if (a->Owner() != this) a->FreeNotification(this);
  }
}

void TFrmQuorvanel::FormDeactivate(TObject *) {
  DisableInsActions(this, false);
  std::function<void(TWinControl *)> walk = [&](TWinControl *parent) {
    for (TControl *child : parent->ControlList())
      if (auto *w = dynamic_cast<TWinControl *>(child)) {
        DisableInsActions(w, true);
        walk(w);
      }
  };
  walk(this);
}

void TFrmQuorvanel::FormActivate(TObject *) {
  std::vector<TCustomAction *> list;
  list.swap(FDisabledActions);
  for (TCustomAction *a : list) {
    a->SetEnabled(true);
    if (a->Owner() != this) a->RemoveFreeNotification(this);
  }
  SetNumberSeparators();
  if (auto *grid = dynamic_cast<TvizDBGrid *>(ActiveControl())) SetActiveColors(grid);
}

void TFrmQuorvanel::FormKeyDown(TObject *, WORD &, TShiftState) {}

void TFrmQuorvanel::FormClose(TObject *, TCloseAction &Action) {
  if (FormStyle() == fsMDIChild) Action = caFree;
}

void TFrmQuorvanel::FormDestroy(TObject *) {
  SavePlacement();
  SaveLayout();
  if (Application && Application->MainForm() != this)
    if (auto *main = dynamic_cast<TFrmQuorvanel *>(Application->MainForm())) {
      int i = main->HostedForms()->IndexOf(ClassName());
      if (i >= 0) main->HostedForms()->Delete(i);
    }
  UnregisterOpenForm(FFormClassName);
}


// ---------------------------------------------------------------- script interface

void TFrmQuorvanel::SyncDetail(TDataSet *Sender, TQvEventKind EventKind) {
  static const char *const kActions[] = {"actBeforeScroll", "actAfterScroll", "actBeforeOpen",
                                         "actAfterOpen",    "actBeforeClose", "actAfterClose"};
  for (TComponent *c : std::vector<TComponent *>(ComponentList())) {
    auto *view = dynamic_cast<TFrmQuorvanel *>(c);
    if (!view) continue;
    auto *action = dynamic_cast<TCustomAction *>(view->FindComponent(kActions[EventKind]));
    if (action && action->Enabled() && action->OnExecute) action->OnExecute(Sender);
  }
}

void TFrmQuorvanel::LoadSubForms() {
  const std::string section = TranslateText("SalarisEditOpties");
  {
    auto q = NewQuery();
    // The section name comes from the translation files: it goes in as a value.
    q->SQL()->SetText("select * from tbl_scripting where scc_name = :name");
    q->ParamByName("name")->SetAsString(section);
    q->Open();
    while (!q->Eof()) {
      auto script = std::make_unique<tl::script::TScript>();
      script->Text = q->FieldByName("SCC_SCRIPT")->AsString();
      // The script reaches the window it runs for as Self.
      script->Engine().AddObject("Self", this);
      FScripts.emplace_back(q->FieldByName("SCC_FUNCTIONNAME")->AsString(), std::move(script));
      q->Next();
    }
  }
  for (auto &[name, script] : FScripts) {
    try {
      if (script->Compile()) {
        LogUserEvent("Scripts", "Script " + section + "." + name + " run for window " + ClassName());
        script->Execute();
      } else {
        ShowUserMessage(GetUserMessaging(), TranslateText("Scripting"),
                        TranslateText("Fout bij runnen script ") + section + "." + name + " " + script->ErrorMsg(), 0, 0,
                        awNone);
      }
    } catch (const std::exception &e) {
      ShowUserMessage(GetUserMessaging(), TranslateText("Scripting"),
                      TranslateText("Fout bij uitvoeren script ") + section + "." + name + " " + e.what(), 0, 0, awNone);
    }
  }
}

namespace {

using tl::script::TScriptValue;

TObject *ObjectArg(const std::vector<TScriptValue> &a, size_t i) {
  return i < a.size() && std::holds_alternative<TObject *>(a[i]) ? std::get<TObject *>(a[i]) : nullptr;
}
std::string StringArg(const std::vector<TScriptValue> &a, size_t i) {
  return i < a.size() && std::holds_alternative<std::string>(a[i]) ? std::get<std::string>(a[i]) : std::string();
}
int64_t IntArg(const std::vector<TScriptValue> &a, size_t i) {
  return i < a.size() && std::holds_alternative<int64_t>(a[i]) ? std::get<int64_t>(a[i]) : 0;
}

// What scripts reach of the base window.
class TFrmQuorvanelAdapter : public tl::script::TScriptAdapterModule {
public:
  void Register(tl::script::TScriptRegistry &r) override {
    auto &c = r.AddClass("TFrmQuorvanel", "TForm");
    c.Constructor = "constructor Create(AOwner: TComponent)";
    c.Methods = {"procedure Insertrecord", "procedure Editrecord", "procedure Deleterecord", "procedure Saverecord",
                 "procedure SyncDetail(Sender:TDataSet;EventKind:TQvEventKind)", "procedure LoadSubForms",
                 "function CreateView(Classname:string;FormCaption:String;ADatamodule:TDatamodule):TForm",
                 "function CreateViewinPanel(Classname:string;APanel:TCustomPanel;FormCaption:String;ADatamodule:"
                 "TDatamodule):TForm;",
                 "function CreateViewinTabsheet(Classname:string;APageControl:TPageControl;FormName:String;ADatamodule:"
                 "TDatamodule;FormCaption:String=''):TForm;"};
    c.Properties = {{"DetailList", "TList"}};
  }
  bool CallMethod(TObject *Instance, const std::string &ClassName, const std::string &MethodName,
                  const std::vector<TScriptValue> &a, TScriptValue &Result) override {
    Result = int64_t(0);
    if (MethodName == "CREATE") {
      Result = static_cast<TObject *>(CreateFormByClassName(ClassName, dynamic_cast<TComponent *>(ObjectArg(a, 0))));
      return true;
    }
    auto *f = dynamic_cast<TFrmQuorvanel *>(Instance);
    if (!f) return false;
    if (MethodName == "INSERTRECORD") f->Insertrecord();
    else if (MethodName == "DELETERECORD") f->Deleterecord();
    else if (MethodName == "EDITRECORD") f->Editrecord();
    else if (MethodName == "SAVERECORD") f->Saverecord();
    else if (MethodName == "CREATEVIEW")
      Result = static_cast<TObject *>(
          f->CreateView(StringArg(a, 0), StringArg(a, 1), dynamic_cast<TComponent *>(ObjectArg(a, 2))));
    else if (MethodName == "CREATEVIEWINPANEL")
      Result = static_cast<TObject *>(f->CreateViewinPanel(StringArg(a, 0), dynamic_cast<TCustomPanel *>(ObjectArg(a, 1)),
                                                           StringArg(a, 2), dynamic_cast<TComponent *>(ObjectArg(a, 3))));
    else if (MethodName == "CREATEVIEWINTABSHEET")
      Result = static_cast<TObject *>(f->CreateViewinTabsheet(StringArg(a, 0),
                                                              dynamic_cast<TPageControl *>(ObjectArg(a, 1)),
                                                              StringArg(a, 2), dynamic_cast<TComponent *>(ObjectArg(a, 3)),
                                                              StringArg(a, 4)));
    else if (MethodName == "SYNCDETAIL")
      f->SyncDetail(dynamic_cast<TDataSet *>(ObjectArg(a, 0)), static_cast<TQvEventKind>(IntArg(a, 1)));
    else if (MethodName == "LOADSUBFORMS") f->LoadSubForms();
    else return false;
    return true;
  }
  bool GetProperty(TObject *Instance, const std::string &, const std::string &PropName, TScriptValue &Value) override {
    auto *f = dynamic_cast<TFrmQuorvanel *>(Instance);
    if (!f || PropName != "DETAILLIST") return false;
    // The list travels as the window that holds it; scripts read and write its items there.
    Value = static_cast<TObject *>(f);
    return true;
  }
  bool SetProperty(TObject *Instance, const std::string &, const std::string &PropName,
                   const TScriptValue &Value) override {
    auto *f = dynamic_cast<TFrmQuorvanel *>(Instance);
    if (!f || PropName != "DETAILLIST") return false;
    auto *other = std::holds_alternative<TObject *>(Value) ? dynamic_cast<TFrmQuorvanel *>(std::get<TObject *>(Value))
                                                           : nullptr;
    if (other && other != f) f->DetailList() = other->DetailList();
    return true;
  }
};

[[maybe_unused]] const bool kAdapterAdded =
    (tl::script::AddAdapterModule([] { return std::make_unique<TFrmQuorvanelAdapter>(); }), true);

} // namespace

// ---------------------------------------------------------------- grids, profiling, form text

void TFrmQuorvanel::SetGridMultiSelect(TdxDBGrid *Grid) {
  Grid->SetOptionsView(Grid->OptionsView() | edgoInvertSelect);
  Grid->SetOptions((Grid->Options() | egoMultiSelect | egoAutoSearch) & ~static_cast<unsigned>(egoEditing));
}

void TFrmQuorvanel::SetGridEditing(TdxDBGrid *Grid) {
  Grid->SetOptionsView(Grid->OptionsView() & ~static_cast<unsigned>(edgoInvertSelect));
  Grid->SetOptions((Grid->Options() & ~static_cast<unsigned>(egoMultiSelect | egoAutoSearch)) | egoEditing);
}

void TFrmQuorvanel::GridSelectAll(TdxDBGrid *Grid) {
  if (!Grid->View()->Filter()->FilterText().empty()) {
    for (int node = 0; node < Grid->Count(); ++node) Grid->SelectNode(node);
  } else {
    Grid->SelectAll();
  }
}

void TFrmQuorvanel::TranslateCellText(TcxDBTreeListColumn *, TcxTreeListNode *, std::string &Value) {
  if (TextTranslator) Value = TranslateText(Value);
}

void TFrmQuorvanel::TranslateGridFilterDialog(TdxDBGrid *) { TranslateFilterDialogTexts(); }

void TranslateFilterDialogTexts() {
  // The dialog's texts are the grid pack's: its own translator first, then the program's.
  auto translate = [](std::string &text) {
    if (GridStringsTranslator) {
      std::string result;
      GridStringsTranslator->Translate(text, result);
      if (!result.empty()) text = result;
    }
    if (TextTranslator) text = TranslateText(text);
  };
  TcxFilterDialogTexts &texts = FilterDialogTexts();
  for (std::string *caption : {&texts.Caption, &texts.Header, &texts.ColumnLabel, &texts.OperatorLabel,
                               &texts.ValueLabel, &texts.JoinLabel})
    translate(*caption);
  for (std::string &op : texts.Operators) translate(op);
}

void TFrmQuorvanel::LogProfile(const std::string &Msg) {
  if (!ProfilingWindow) {
    ProfilingWindow = TCustomForm::Create<TForm>(Application);
    ProfilingWindow->SetCaption("profiling");
    ProfilingWindow->SetFormStyle(fsStayOnTop);
    auto *memo = new TMemo(ProfilingWindow);
    memo->SetName("Memo");
    memo->SetParent(ProfilingWindow);
    memo->SetAlign(alClient);
    auto *popup = new TPopupMenu(ProfilingWindow);
    auto *stay = new TMenuItem(ProfilingWindow);
    stay->SetCaption("Stay on top");
    stay->SetChecked(true);
    TForm *window = ProfilingWindow;
    stay->OnClick = [window, stay](TObject *) {
      stay->SetChecked(!stay->Checked());
      window->SetFormStyle(stay->Checked() ? fsStayOnTop : fsNormal);
    };
    popup->Items()->Add(stay);
    memo->SetPopupMenu(popup);
    ProfilingWindow->FreeNotification(this);
  }
  ProfilingWindow->Show();
  std::string name = Name().substr(0, 15);
  name.resize(15, ' ');
  const double seconds = (StopTime - StartTime) * 86400.0;
  ProfilingWindow->Find<TMemo>("Memo")->Lines()->Add(name + " : " + Msg + " " + FormatFloat("#,##0.00", seconds) +
                                                     " sec");
}

namespace {
using tl::stream::TStreamObject;

// What obj changes of the ancestor's stream: equal properties left out, children the ancestor
// has written as inherited.
void Difference(TStreamObject &obj, const TStreamObject &ancestor) {
  std::erase_if(obj.Properties, [&](const tl::stream::TStreamProperty &p) {
    const tl::stream::TStreamProperty *a = ancestor.FindProperty(p.Name);
    return a && a->Value == p.Value;
  });
  for (TStreamObject &child : obj.Children)
    for (const TStreamObject &a : ancestor.Children)
      if (SameText(a.Name, child.Name)) {
        child.Kind = TStreamObject::okInherited;
        Difference(child, a);
      }
  std::erase_if(obj.Children, [](const TStreamObject &c) {
    return c.Kind == TStreamObject::okInherited && c.Properties.empty() && c.Children.empty();
  });
}
} // namespace

void TFrmQuorvanel::SaveParentFormText(const std::string &FileName) {
  if (InternalFlags & 4) return;
  const TMetaClass *parent = ClassType()->ClassParent();
  if (!parent || !GetClass(parent->ClassName())) return;
  TObject *made = nullptr;
  try {
    made = GetClass(parent->ClassName())->Create(Application);
    auto *ancestor = dynamic_cast<TCustomForm *>(made);
    if (ancestor && !ancestor->Created()) TCustomForm::FinishCreation(ancestor);
    if (auto *q = dynamic_cast<TFrmQuorvanel *>(ancestor)) q->InternalFlags |= 4;
    TStreamObject mine = tl::stream::WriteComponent(this);
    TStreamObject theirs = tl::stream::WriteComponent(dynamic_cast<TComponent *>(made));
    mine.Kind = TStreamObject::okInherited;
    Difference(mine, theirs);
    TStringList text;
    text.SetText(tl::stream::WriteObjectText(mine));
    text.SaveToFile(FileName);
  } catch (...) {
    if (auto *c = dynamic_cast<TControl *>(made)) c->Free();
    else delete made;
    throw;
  }
  if (auto *c = dynamic_cast<TControl *>(made)) c->Free();
  else delete made;
}
