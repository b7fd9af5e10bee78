#include "ui/Frm_Quorvanel.h"

#include "core/objects/AlgUtils.h"
#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/MachineConfig.h"
#include "db/QVSession.h"
#include "platform/rtl/TypInfo.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrmQuorvanel, TForm)
TL_FORM_RESOURCE(TFrmQuorvanel, Frm_Quorvanel)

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
}

void TFrmQuorvanel::MissingComponent(const std::string &name, const std::string &className) const {
  throw EComponentError(Format("%s has no component %s of class %s", {ClassName(), name, className}));
}

void TFrmQuorvanel::Notification(TComponent *component, TOperation operation) {
  TForm::Notification(component, operation);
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
  for (TComponent *c : ComponentList()) {
    auto *bar = dynamic_cast<TToolBar *>(c);
    if (!bar) continue;
    bool anyVisible = false;
    for (TControl *child : bar->ControlList()) anyVisible = anyVisible || child->Visible();
    if (!anyVisible) bar->SetVisible(false);
  }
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

TCustomForm *TFrmQuorvanel::CreateViewinPanel(const std::string &Classname, TCustomPanel *APanel, const std::string &,
                                              TComponent *ADatamodule) {
  const TMetaClass *meta = GetClass(Classname);
  if (!meta || !meta->InheritsFrom(TCustomForm::StaticClass()) || !meta->IsCreatable()) return nullptr;
  TCustomForm *form = nullptr;
  try {
    form = dynamic_cast<TCustomForm *>(meta->Create(this));
    if (!form) return nullptr;
    if (!form->Created()) TCustomForm::FinishCreation(form);
    if (ADatamodule)
      if (auto *q = dynamic_cast<TFrmQuorvanel *>(form)) q->LinkDataSources(ADatamodule);
    form->SetColor(Color());
    form->SetParent(APanel ? static_cast<TWinControl *>(APanel) : this);
    form->SetAlign(alClient);
    form->SetBorderStyle(bsNone);
    form->Show();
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
    if (!form->Created()) TCustomForm::FinishCreation(form);
    if (ADatamodule)
      if (auto *q = dynamic_cast<TFrmQuorvanel *>(form)) q->LinkDataSources(ADatamodule);
    form->SetColor(Color());
    form->SetParent(sheet ? static_cast<TWinControl *>(sheet) : this);
    form->SetAlign(alClient);
    form->SetBorderStyle(bsNone);
    form->Show();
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
}

void TFrmQuorvanel::FormKeyDown(TObject *, WORD &, TShiftState) {}

void TFrmQuorvanel::FormClose(TObject *, TCloseAction &Action) {
  if (FormStyle() == fsMDIChild) Action = caFree;
}

void TFrmQuorvanel::FormDestroy(TObject *) {
  SaveLayout();
  if (Application && Application->MainForm() != this)
    if (auto *main = dynamic_cast<TFrmQuorvanel *>(Application->MainForm())) {
      int i = main->HostedForms()->IndexOf(ClassName());
      if (i >= 0) main->HostedForms()->Delete(i);
    }
  UnregisterOpenForm(FFormClassName);
}
