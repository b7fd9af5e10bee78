#pragma once
// TFrmQuorvanel: the base of every window of the system. Its components come from its window
// resource (Frm_Quorvanel.form and the descendant's own); when it is created it translates
// itself, binds to the log-on session, and offers the main window's record commands as
// virtual operations, work routed through its own message handler (PostAction, message 1724),
// views embedded in panels and tab sheets, the editable switch and the Ins-key rule.
//
// A descendant:
//
//   class TFrmContract : public TFrmQuorvanel {
//     TL_CLASS(TFrmContract, TFrmQuorvanel)
//   public:
//     explicit TFrmContract(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
//     void Insertrecord() override;
//     void FormCreate(TObject *Sender) override;   // calls TFrmQuorvanel::FormCreate first
//   protected:
//     void BindComponents() override { Bind(btnOk, "btnOk"); }
//     TButton *btnOk = nullptr;
//   };
//   // Frm_Contract.cpp:
//   TL_IMPLEMENT_FORM(TFrmContract, TFrmQuorvanel)
//   TL_FORM_RESOURCE(TFrmContract, Frm_Contract)
//   TL_PUBLISHED(TFrmContract) { P.Method<TNotifyEvent>("BtnOkClick", &TFrmContract::BtnOkClick); }

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "ui/FormResources.h"

class TQVSession;
class TCustomAction;
class TCustomPanel;
class TPageControl;
class TStringList;
class TdocCustomTranslate;
class TSplitter;
class TToolBar;
class TdxDBGrid;
class TcxDBTreeListColumn;
class TcxTreeListNode;
class TMemo;

class TDataSet;
namespace tl::script {
class TScript;
}

// Data-set events that scripts forward to the actions of embedded views.
enum TQvEventKind { evkBeforeScroll, evkAfterScroll, evkBeforeOpen, evkAfterOpen, evkBeforeClose, evkAfterClose };

// The record carried by message 1724: filled and read within one synchronous send.
struct TActionStruct {
  std::string ClassName; // a window to open; empty when a method is given
  std::string Caption;   // carried, not used
  TNotifyEvent Code;     // the method to run, or none
  TObject *Data = nullptr;
  TObject *Sender = nullptr;
};

constexpr UINT WM_POSTACTION = WM_USER + 700; // 1724

// The open-forms registry of the application shell, as the base form reaches it. Without one
// installed, a window is created by its class name, owned by the application, and shown.
class IOpenForms {
public:
  virtual ~IOpenForms() = default;
  virtual TCustomForm *OpenFormByClassName(const std::string &ClassName, bool Show) = 0;
  virtual void UnregisterOpenForm(const std::string &Name) = 0;
};
void SetOpenForms(IOpenForms *registry);
IOpenForms *GetOpenForms();
TCustomForm *OpenFormByClassName(const std::string &ClassName, bool Show);
void UnregisterOpenForm(const std::string &Name);

class TFrmQuorvanel : public TForm {
  TL_CLASS(TFrmQuorvanel, TForm)
public:
  explicit TFrmQuorvanel(TComponent *AOwner);
  ~TFrmQuorvanel() override;

  // ---- state
  TStringList *HostedForms() const { return FHostedForms.get(); }
  const std::string &StyleName() const { return FStyleName; }
  bool Profiling = false;
  TQVSession *Session() const { return FSession; }
  TNotifyEvent OnActiveControlChange;
  std::vector<TObject *> &DetailList() { return FDetailList; }
  bool Editable() const { return FEditable; }
  int ModeValue() const { return FModeValue; }
  TDateTime StartTime = 0, StopTime = 0;
  uint8_t InternalFlags = 0;
  const std::vector<TCustomAction *> &DisabledActions() const { return FDisabledActions; }
  TSplitter *Splitter = nullptr;
  const std::string &FormClassName() const { return FFormClassName; }

  // ---- virtual operations, in the order descendants know them
  virtual void FormShow(TObject *Sender);
  virtual void SetModeValue(int Value);
  virtual int GetPeriodFrom();
  virtual int GetPeriodUntil();
  virtual void SetPeriodFrom(int Value);
  virtual void SetPeriodUntil(int Value);
  virtual void SetStyleName(const std::string &Name);
  virtual TdocCustomTranslate *GetTranslator();
  virtual void SetNumberSeparators();
  virtual void SaveParentFormText(const std::string &FileName);
  virtual void SaveLayout();
  virtual void RestoreLayout();
  // The window's place, size and state per user of the program: kept when the window is freed,
  // given back when it is made again (the main window at log-on). Nothing without a user logged
  // on, and nothing for a window that lies inside another.
  void SavePlacement();
  void RestorePlacement();

private:
  std::string FPlacementUser;

public:
  virtual void ArrangeToolbars();
  virtual void CheckMenuHotkeys();
  virtual void LayoutToolbar(TToolBar *Bar);
  virtual void LayoutToolbars();
  virtual bool ControlsFollowEditable();
  virtual void SetEditable(bool Value);
  virtual void GetControlEditable(TControl *Control, bool &Value);
  virtual void SetControlEditable(TControl *Control, bool Value);
  virtual void ApplyEditable();
  virtual void PrintRecord(bool Preview);
  virtual void Insertrecord();
  virtual void Deleterecord();
  virtual void Saverecord();
  virtual void Editrecord();
  virtual void OpenData();
  virtual void CloseData();
  virtual void ChooseStyle();
  virtual void CloseForm();
  virtual void ApplyRights();
  virtual void ApplyStyle();
  virtual void AskStyleName(std::string &Name);
  virtual void SetGridMultiSelect(TdxDBGrid *Grid);
  virtual void SetGridEditing(TdxDBGrid *Grid);
  virtual void SetActiveColors(TControl *TreeList);
  virtual void SetInactiveColors(TControl *TreeList);
  virtual void SetActiveColorsWithSplitter(TControl *TreeList);
  virtual void SetInactiveColorsWithSplitter(TControl *TreeList);

  // ---- operations
  void SetSession(TQVSession *ASession);
  // Runs Method in the message handler of Sender's window when Sender is a form, else of this
  // one; returns after it ran. A failure inside it reaches the caller.
  void PostAction(TObject *Sender, const TNotifyEvent &Method);
  // Opens the window class through the open-forms registry, from this window's handler.
  void PostOpenForm(TObject *Sender, const std::string &ClassName, const std::string &Caption);
  TCustomForm *CreateView(const std::string &Classname, const std::string &FormCaption, TComponent *ADatamodule);
  TCustomForm *CreateViewinPanel(const std::string &Classname, TCustomPanel *APanel, const std::string &FormCaption,
                                 TComponent *ADatamodule);
  TCustomForm *CreateViewinTabsheet(const std::string &Classname, TPageControl *APageControl,
                                    const std::string &FormName, TComponent *ADatamodule,
                                    const std::string &FormCaption = std::string());
  void LinkDataSources(TComponent *AOwner);
  void LinkDataSets(TComponent *DataModule);
  void SetDataControlsReadOnly(bool ReadOnly);
  bool ConfirmDelete(const std::string &What);
  int ShowModal() override;
  int GetDebugLevel();

  // ---- script interface
  // Runs the enabled execute handler of the action named after the event ("actAfterOpen") in
  // every embedded view, with the data set as sender.
  void SyncDetail(TDataSet *Sender, TQvEventKind EventKind);
  // Compiles and runs the stored scripts of the salary edit options; a script that fails shows
  // a warning and the next one follows.
  void LoadSubForms();

  // Selects every shown row: one by one while the grid is filtered.
  static void GridSelectAll(TdxDBGrid *Grid);
  // The text handler of tree-list columns: with a global text translator the cell shows the
  // translation of its text.
  void TranslateCellText(TcxDBTreeListColumn *Sender, TcxTreeListNode *ANode, std::string &Value);
  // The six captions and the operator list of the grids' filter dialog through the global text
  // translators, the translations stored back.
  virtual void TranslateGridFilterDialog(TdxDBGrid *Grid);
  // Appends the time between StartTime and StopTime to the profiling window.
  void LogProfile(const std::string &Msg);
  TForm *ProfilingWindow = nullptr;

  // ---- saved bounds of controls, in the current user's registry
  // The key of the control's bounds: the program's name, ControlState and the names of the
  // windows in its owner chain, outermost first.
  static std::string ControlStateKey(const TControl *Control);
  // Raises the registry's error.
  static void SaveControlBounds(TControl *Control);
  // Any missing or damaged value leaves the control as it is.
  static void LoadControlBounds(TControl *Control);

  // ---- published handlers
  virtual void FormCreate(TObject *Sender);
  virtual void FormActivate(TObject *Sender);
  virtual void FormDeactivate(TObject *Sender);
  virtual void FormKeyDown(TObject *Sender, WORD &Key, TShiftState Shift);
  virtual void FormClose(TObject *Sender, TCloseAction &Action);
  virtual void FormDestroy(TObject *Sender);

  void WndProc(TMessage &message) override;

protected:
  // Reads the window resources, then BindComponents.
  void CreateComponents() override;
  // Sets the members that stand for components of the resource; descendants call Bind.
  virtual void BindComponents() {}
  // Construction steps after the create event: session, class name, lists, style, editable,
  // tool bars, saved layout.
  void AfterConstruction() override;
  void Notification(TComponent *component, TOperation operation) override;
  // The component of that name (owned by this window) as T; raises EComponentError naming it
  // when there is none of that class.
  template <class T> void Bind(T *&member, const std::string &name) {
    member = dynamic_cast<T *>(FindComponent(name));
    if (!member) MissingComponent(name, T::StaticClass()->ClassName());
  }
  [[noreturn]] void MissingComponent(const std::string &name, const std::string &className) const;
  void LinkReferences(TComponent *AOwner, const char *propertyName);
  void DisableInsActions(TComponent *holder, bool clearShortCut);
  void EmbedView(TCustomForm *form, TComponent *ADatamodule, TWinControl *parent);

  std::unique_ptr<TStringList> FHostedForms;
  std::string FStyleName;
  TQVSession *FSession = nullptr;
  std::vector<TObject *> FDetailList;
  bool FEditable = true;
  int FModeValue = 0;
  int FPeriodFrom = 0, FPeriodUntil = 0;
  std::vector<TCustomAction *> FDisabledActions;
  std::string FFormClassName;
  std::vector<std::pair<std::string, std::unique_ptr<tl::script::TScript>>> FScripts;
};

// The captions and operators of the grids' filter dialog through the global text translators.
void TranslateFilterDialogTexts();

// Applies a named grid style to a grid of a window (installed by the grid-style registry);
// without it, ApplyStyle changes no grid.
using TGridStyleApplier = std::function<void(TComponent *grid, const std::string &styleName)>;
void SetGridStyleApplier(TGridStyleApplier applier);
// Header colours of grids and tree lists: with the focus, and without.
constexpr TColor clGridActive = 6730751;
constexpr TColor clGridInactive = 14340034;
// The default style name every window starts with.
std::string DefaultGridStyleName();
void SetDefaultGridStyleName(const std::string &name);
