#include "ui/script/Frm_ScriptIDE.h"

#include "core/objects/docLogger.h"

#include <algorithm>

#include "core/objects/docUserMessaging.h"
#include "db/DBUtils.h"
#include "db/QvkbmMemTable.h"
#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"
#include "platform/grid/DBGrids.h"
#include "platform/grid/cxTL.h"
#include "platform/rtl/SysUtils.h"
#include "platform/script/fsScript.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/un_Translate.h"

using tl::script::TfsScript;
using tl::script::TfsValue;

TL_IMPLEMENT_FORM(TfrmScriptIDE, TfrmQuorvanelHoofdModule)
TL_FORM_RESOURCE(TfrmScriptIDE, Frm_ScriptIDE)

namespace {

// The 1-based line and column of "line:column".
void SplitPos(const std::string &pos, int &line, int &col) {
  line = col = 0;
  size_t c = pos.find(':');
  TryStrToInt(pos.substr(0, c), line);
  if (c != std::string::npos) TryStrToInt(pos.substr(c + 1), col);
}

std::string WatchText(const TfsValue &v) {
  if (v.Kind == tl::script::TfsKind::Arr || v.Kind == tl::script::TfsKind::Rec || v.Kind == tl::script::TfsKind::Obj)
    return v.DisplayText();
  return v.AsString();
}

} // namespace

TfrmScriptIDE::TfrmScriptIDE(TComponent *AOwner)
    : TfrmQuorvanelHoofdModule(AOwner), FOpenScripts(std::make_unique<TStringList>()),
      FScript(std::make_unique<TfsScript>()) {
  FOpenScripts->SetSorted(true);
  FOpenScripts->SetDuplicates(dupIgnore);
}

TfrmScriptIDE::~TfrmScriptIDE() {
  for (int i = 0; i < FOpenScripts->Count(); ++i) delete FOpenScripts->GetObject(i);
}

void TfrmScriptIDE::BindComponents() {
  TfrmQuorvanelHoofdModule::BindComponents();
  auto *left = new TPanel(this);
  left->SetName("pnlScripts");
  left->SetParent(this);
  left->SetAlign(alLeft);
  left->SetWidth(260);
  left->SetCaption("");

  kbmScripting = new TQvkbmMemTable(this);
  kbmScripting->SetName("kbmScripting");
  kbmScripting->SetDatabasename("Quorvanel");
  kbmScripting->SQL()->SetText("select * from tbl_scripting");
  kbmScripting->SetTableName("TBL_SCRIPTING");
  dsScripting = new TDataSource(this);
  dsScripting->SetName("dsScripting");
  dsScripting->SetDataSet(kbmScripting);
  vizDBSCripts = new TDBGrid(this);
  vizDBSCripts->SetName("vizDBSCripts");
  vizDBSCripts->SetParent(left);
  vizDBSCripts->SetAlign(alClient);
  vizDBSCripts->SetDataSource(dsScripting);

  kbmVariables = new TkbmMemTable(this);
  kbmVariables->SetName("kbmVariables");
  kbmVariables->FieldDefs().Add("Name", ftString, 100);
  kbmVariables->FieldDefs().Add("Value", ftString, 100);
  dsVariables = new TDataSource(this);
  dsVariables->SetName("dsVariables");
  dsVariables->SetDataSet(kbmVariables);
  grdVariables = new TDBGrid(this);
  grdVariables->SetName("grdVariables");
  grdVariables->SetParent(left);
  grdVariables->SetAlign(alBottom);
  grdVariables->SetHeight(150);
  grdVariables->SetDataSource(dsVariables);

  kbmClasses = new TkbmMemTable(this);
  kbmClasses->SetName("kbmClasses");
  kbmClasses->FieldDefs().Add("ID", ftInteger);
  kbmClasses->FieldDefs().Add("PARENT", ftInteger);
  kbmClasses->FieldDefs().Add("NAME", ftString, 200);
  dsClasses = new TDataSource(this);
  dsClasses->SetName("dsClasses");
  dsClasses->SetDataSet(kbmClasses);
  tlClasses = new TcxDBTreeList(this);
  tlClasses->SetName("tlClasses");
  tlClasses->SetParent(this);
  tlClasses->SetAlign(alRight);
  tlClasses->SetWidth(220);
  tlClasses->SetKeyField("ID");
  tlClasses->SetParentField("PARENT");
  tlClasses->SetRootValue(Variant(0));

  Status = new TMemo(this);
  Status->SetName("Status");
  Status->SetParent(this);
  Status->SetAlign(alBottom);
  Status->SetHeight(120);
  Status->SetReadOnly(true);
  Status->SetText("");

  tbCode = new TToolBar(this);
  tbCode->SetName("tbCode");
  tbCode->SetParent(this);
  tbCode->SetAlign(alTop);
  PGScript = new TPageControl(this);
  PGScript->SetName("PGScript");
  PGScript->SetParent(this);
  PGScript->SetAlign(alClient);

  auto action = [this](TAction *&a, const char *name, const char *caption, TShortCut key,
                       void (TfrmScriptIDE::*handler)(TObject *)) {
    a = new TAction(this);
    a->SetName(name);
    a->SetCaption(TranslateText(caption));
    if (key) a->SetShortCut(key);
    a->SetActionList(aclHoofdModule);
    TAction *self = a;
    a->OnExecute = [this, handler, self](TObject *) { (this->*handler)(self); };
  };
  action(actRun, "actRun", "Run", TextToShortCut("Ctrl+R"), &TfrmScriptIDE::actStepExecute);
  action(actStep, "actStep", "actStep", TextToShortCut("Ctrl+B"), &TfrmScriptIDE::actStepExecute);
  action(actStop, "actStop", "Stop", 0, &TfrmScriptIDE::actStopExecute);
  action(actAddBreakpoint, "actAddBreakpoint", "Add Breakpoint", 0, &TfrmScriptIDE::actAddBreakpointExecute);
  action(actAddVariabele, "actAddVariabele", "Add Variabele", 0, &TfrmScriptIDE::actAddVariabeleExecute);
  if (auto *extra = Find<TMenuItem>("mniExtra")) {
    auto *item = new TMenuItem(this);
    item->SetName("mniRun");
    item->SetAction(actRun);
    extra->Add(item);
  }
  struct TButtonDef {
    const char *Name;
    const char *Caption;
    TAction *Action;
  };
  // The Run button starts a debug run: it carries the step action.
  const TButtonDef buttons[] = {{"btnRun", "Run", actRun},
                                {"btnStep", "Step", actStep},
                                {"btnStop", "Stop", actStop},
                                {"btnAddBreakpoint", "Add Breakpoint", actAddBreakpoint},
                                {"btnAddVariabele", "Add Variabele", actAddVariabele},
                                {"btnOpen", "Open", nullptr},
                                {"btnSave", "Save", nullptr},
                                {"btnEvaluate", "Evaluate", nullptr}};
  for (const TButtonDef &b : buttons) {
    auto *btn = new TToolButton(this);
    btn->SetName(b.Name);
    btn->SetParent(tbCode);
    btn->SetCaption(TranslateText(b.Caption));
    if (b.Action) btn->SetAction(b.Action);
  }
  OnCloseQuery = [this](TObject *s, bool &c) { CheckCanClose(s, c); };
}

void TfrmScriptIDE::FormCreate(TObject *Sender) {
  TfrmQuorvanelHoofdModule::FormCreate(Sender);
  ModuleName = TranslateText("Script IDE");
  SetCaption(TranslateText("Script IDE"));
  if (auto *run = Find<TToolButton>("btnRun")) run->SetAction(actStep);
  kbmVariables->Open();
  LoadScripts();
  LoadClassTree();
}

void TfrmScriptIDE::LoadScripts() {
  kbmScripting->Open();
  kbmScripting->SetEnableVersioning(true);
  const struct {
    const char *Field;
    const char *Title;
  } columns[] = {{"SCC_NAME", "Modulenaam"}, {"SCC_FUNCTIONNAME", "Function"}, {"SCC_SYSTEM", "Laden bij start"}};
  vizDBSCripts->Columns()->Clear();
  for (const auto &c : columns) {
    TColumn *col = vizDBSCripts->Columns()->Add();
    col->SetFieldName(c.Field);
    col->Title()->SetCaption(TranslateText(c.Title));
  }
}

void TfrmScriptIDE::LoadClassTree() {
  kbmClasses->Open();
  int id = 0;
  const char *const groups[] = {"Classes", "Functions", "Types", "Variables"};
  int groupIds[4];
  for (int g = 0; g < 4; ++g) {
    groupIds[g] = ++id;
    kbmClasses->AppendRecord({Variant(id), Variant(0), Variant(TranslateText(groups[g]))});
  }
  for (const tl::script::TfsItem &item : FScript->Items().empty() ? tl::script::fsGlobalUnit().Items() : FScript->Items()) {
    int group = item.ItemKind == tl::script::TfsItem::ikClass      ? 0
                : item.ItemKind == tl::script::TfsItem::ikFunction ? 1
                : item.ItemKind == tl::script::TfsItem::ikType     ? 2
                                                                   : 3;
    std::string text = item.Name;
    if (item.ItemKind == tl::script::TfsItem::ikClass && !item.Category.empty()) text += " (" + item.Category + ")";
    kbmClasses->AppendRecord({Variant(++id), Variant(groupIds[group]), Variant(text)});
  }
  tlClasses->SetDataSource(dsClasses);
  // One column, the names; the key and parent fields only build the tree.
  if (tlClasses->ColumnCount() == 0) {
    TcxDBTreeListColumn *names = tlClasses->CreateColumn();
    names->SetFieldName("NAME");
    names->SetCaption(TranslateText("Naam"));
    names->SetWidth(200);
  }
  // Two levels open: the groups and what they hold.
  for (int i = 0; i < tlClasses->Root()->Count(); ++i) tlClasses->Root()->Items(i)->SetExpanded(true);
}

TScriptEdit *TfrmScriptIDE::ActiveEdit() const {
  TTabSheet *page = PGScript->ActivePage();
  if (!page) return nullptr;
  int i = FOpenScripts->IndexOf(page->Name());
  return i >= 0 ? static_cast<TScriptEdit *>(FOpenScripts->GetObject(i)) : nullptr;
}

TScriptEdit *TfrmScriptIDE::AddTab(const std::string &Title, int Id, const std::string &Module,
                                   const std::string &Function) {
  auto *page = new TTabSheet(this);
  page->SetName("tbs" + std::to_string(++TabCounter));
  page->SetPageControl(PGScript);
  page->SetCaption(Title);
  auto *memo = new TMemo(this);
  memo->SetName("memScript" + std::to_string(TabCounter));
  memo->SetParent(page);
  memo->SetAlign(alClient);
  memo->SetScrollBars(ssBoth);
  memo->SetWordWrap(false);
  memo->SetWantTabs(true);
  auto *edit = new TScriptEdit;
  edit->Id = Id;
  edit->ModuleName = Module;
  edit->FunctionName = Function;
  edit->TabName = page->Name();
  edit->Memo = memo;
  FOpenScripts->AddObject(edit->TabName, edit);
  PGScript->SetActivePage(page);
  return edit;
}

void TfrmScriptIDE::Insertrecord() {
  std::string module, name;
  InputQuery(TranslateText("Geef naam van module"), TranslateText("Module naam"), module);
  InputQuery(TranslateText("Geef naam van nieuw script"), TranslateText("Script naam"), name);
  TScriptEdit *edit = AddTab(name, -1, module, name);
  edit->Memo->SetText("Begin\nEnd.");
}

void TfrmScriptIDE::Editrecord() {
  if (kbmScripting->IsEmpty()) return;
  const int id = kbmScripting->FieldByName("SCC_ID")->AsInteger();
  const std::string module = kbmScripting->FieldByName("SCC_NAME")->AsString();
  const std::string function = kbmScripting->FieldByName("SCC_FUNCTIONNAME")->AsString();
  const std::string title = module + "." + function;
  for (int i = 0; i < PGScript->PageCount(); ++i)
    if (PGScript->Pages(i)->Caption() == title) return;
  TScriptEdit *edit = AddTab(title, id, module, function);
  auto q = NewQuery();
  q->SQL()->SetText("select scc_script from tbl_scripting where scc_id = :id");
  q->ParamByName("id")->SetAsInteger(id);
  q->Open();
  if (!q->Eof()) edit->Memo->SetText(q->FieldByName("SCC_SCRIPT")->AsString());
}

void TfrmScriptIDE::Deleterecord() {
  if (!kbmScripting->IsEmpty()) kbmScripting->Delete();
}

void TfrmScriptIDE::Saverecord() {
  TScriptEdit *edit = ActiveEdit();
  if (!edit) return;
  if (edit->Id == -1) {
    edit->Id = static_cast<int>(NextGeneratorValue(0, "Quorvanel", "gn_scripting", 1));
    kbmScripting->Append();
    kbmScripting->FieldByName("SCC_ID")->SetAsInteger(edit->Id);
    kbmScripting->FieldByName("SCC_NAME")->SetAsString(edit->ModuleName);
    kbmScripting->FieldByName("SCC_FUNCTIONNAME")->SetAsString(edit->FunctionName);
    kbmScripting->Post();
    kbmScripting->ApplyChanges();
  } else if (kbmScripting->Locate("SCC_ID", Variant(edit->Id))) {
    kbmScripting->Edit();
    kbmScripting->FieldByName("SCC_NAME")->SetAsString(edit->ModuleName);
    kbmScripting->FieldByName("SCC_FUNCTIONNAME")->SetAsString(edit->FunctionName);
    kbmScripting->Post();
    kbmScripting->ApplyChanges();
  } else
    return;
  // The text goes to its row through a live query; a row that is gone is not made again.
  auto q = NewQuery();
  q->SQL()->SetText("select scc_id, scc_script from tbl_scripting where scc_id = :id");
  q->ParamByName("id")->SetAsInteger(edit->Id);
  q->SetRequestLive(true);
  q->Open();
  if (q->Eof()) return;
  q->Edit();
  q->FieldByName("SCC_SCRIPT")->SetAsString(edit->Memo->Text());
  q->Post();
}

void TfrmScriptIDE::LoadError(const std::string &Message) {
  ShowUserMessage(GetUserMessaging(), TranslateText("Scripting"),
                  TranslateText("Fout bij laden script ") + (CurrentEdit ? CurrentEdit->FunctionName : "") + " " + Message,
                  0, 0, awNone);
}

void TfrmScriptIDE::actStepExecute(TObject *Sender) {
  if (Running) { // Step lets a paused run go on; Run waits for it
    if (Sender != actRun) Paused = false;
    return;
  }
  const bool traceRun = Sender == actRun;
  TScriptEdit *edit = ActiveEdit();
  if (!edit) return;
  CurrentEdit = edit;
  CurrentMemo = edit->Memo;
  try {
    FScript->Clear();
    FScript->SetParent(&tl::script::fsGlobalUnit());
    FScript->SetLines(CurrentMemo->Text());
  } catch (const std::exception &e) {
    LoadError(e.what());
    return;
  }
  if (!FScript->Compile()) {
    int line, col;
    SplitPos(FScript->ErrorPos(), line, col);
    CurrentMemo->SetFocus();
    MarkLine(line, col);
    CurrentEdit->ActiveLine = 0;
    Status->SetText(FScript->ErrorUnit().empty() ? FScript->ErrorMsg()
                                                  : FScript->ErrorUnit() + ": " + FScript->ErrorMsg());
    return;
  }
  Status->SetText(TranslateText("Compiled OK, Running..."));
  // Running before the status is painted: a Step or Run clicked meanwhile lets this run go on
  // instead of starting a second one inside it.
  Running = true;
  Application->ProcessMessages();
  Trace = true;
  if (traceRun) UseTraceHandler();
  else UseDebugHandler();
  LogUserEvent("Scripts", "Script " + CurrentEdit->FunctionName + " run by the script editor");
  try {
    FScript->Execute();
  } catch (const tl::script::EfsRuntimeError &e) {
    Running = false;
    CurrentEdit->ActiveLine = 0;
    ShowUserMessage(GetUserMessaging(), TranslateText("Scripting"),
                    TranslateText("Fout bij uitvoeren script ") + CurrentEdit->FunctionName + " " + " at " +
                        FScript->ErrorPos() + " " + e.Original,
                    0, 0, awNone);
    return;
  } catch (const std::exception &e) {
    Running = false;
    CurrentEdit->ActiveLine = 0;
    ShowUserMessage(GetUserMessaging(), TranslateText("Scripting"),
                    TranslateText("Fout bij uitvoeren script ") + CurrentEdit->FunctionName + " " + " at " +
                        FScript->ErrorPos() + " " + e.what(),
                    0, 0, awNone);
    return;
  }
  Running = false;
  CurrentEdit->ActiveLine = 0;
}

void TfrmScriptIDE::UseDebugHandler() {
  FScript->OnRunLine = [this](TfsScript *, const std::string &u, const std::string &pos) { DebugLine(u, pos); };
}

void TfrmScriptIDE::UseTraceHandler() {
  FScript->OnRunLine = [this](TfsScript *, const std::string &u, const std::string &pos) { TraceLine(u, pos); };
}

void TfrmScriptIDE::MarkLine(int Line, int Col) {
  if (!CurrentMemo || Line < 1) return;
  // The caret goes to the line and column: count the characters of the lines before it.
  const std::string text = CurrentMemo->Text();
  int offset = 0, line = 1;
  size_t i = 0;
  while (i < text.size() && line < Line) {
    if (text[i] == '\n') ++line;
    ++i;
    ++offset;
  }
  CurrentMemo->SetSelStart(offset + std::max(0, Col - 1));
  if (CurrentEdit) CurrentEdit->ActiveLine = Line;
}

void TfrmScriptIDE::RefreshWatches() {
  if (!kbmVariables->Active() || kbmVariables->IsEmpty()) return;
  TBookmark mark = kbmVariables->GetBookmark();
  kbmVariables->First();
  while (!kbmVariables->Eof()) {
    TfsValue v;
    if (FScript->GetWatchValue(kbmVariables->FieldByName("Name")->AsString(), v)) {
      try {
        std::string text = WatchText(v);
        kbmVariables->Edit();
        kbmVariables->FieldByName("Value")->SetAsString(text.substr(0, 100));
        kbmVariables->Post();
      } catch (const std::exception &) {
        if (kbmVariables->State() != dsBrowse) kbmVariables->Cancel();
      }
    }
    kbmVariables->Next();
  }
  kbmVariables->GotoBookmark(mark);
  kbmVariables->FreeBookmark(mark);
}

void TfrmScriptIDE::WaitWhilePaused() {
  while (Paused && Running) {
    Application->ProcessMessages();
    if (Paused) Sleep(5);
  }
}

void TfrmScriptIDE::DebugLine(const std::string &, const std::string &SourcePos) {
  int line, col;
  SplitPos(SourcePos, line, col);
  if (CurrentEdit && CurrentEdit->Breakpoints.count(line)) {
    SetEnabled(true);
    if (CanFocus()) SetFocus();
    MarkLine(line, col);
    RefreshWatches();
    UseDebugHandler();
    Paused = true;
  }
  if (Paused) {
    MarkLine(line, col);
    RefreshWatches();
  }
  WaitWhilePaused();
}

void TfrmScriptIDE::TraceLine(const std::string &UnitName, const std::string &SourcePos) {
  int line, col;
  SplitPos(SourcePos, line, col);
  if (Paused) {
    UseDebugHandler();
    MarkLine(line, col);
    RefreshWatches();
  } else if (CurrentEdit && CurrentEdit->Breakpoints.count(line)) {
    UseDebugHandler();
    Paused = true;
    MarkLine(line, col);
    RefreshWatches();
  }
  if (Trace) Status->Lines()->Add(UnitName + "." + SourcePos);
  WaitWhilePaused();
}

void TfrmScriptIDE::actStopExecute(TObject *) { Paused = true; }

void TfrmScriptIDE::actAddBreakpointExecute(TObject *) {
  TScriptEdit *edit = ActiveEdit();
  if (!edit) return;
  try {
    const std::string text = edit->Memo->Text();
    const int caret = std::min<int>(edit->Memo->SelStart(), static_cast<int>(text.size()));
    const int caretLine = 1 + static_cast<int>(std::count(text.begin(), text.begin() + caret, '\n'));
    std::string answer = InputBox(TranslateText("Add breakpoint"), TranslateText("Linenbr : "), std::to_string(caretLine));
    edit->Breakpoints.insert(StrToInt(answer));
  } catch (const std::exception &e) {
    CurrentEdit = edit;
    LoadError(e.what());
  }
}

void TfrmScriptIDE::actAddVariabeleExecute(TObject *) {
  std::string name = InputBox(TranslateText("Add variabele"), TranslateText("Name : "), "");
  kbmVariables->Append();
  kbmVariables->FieldByName("Name")->SetAsString(name);
  kbmVariables->Post();
}

// A run waits inside this window's line handlers: closing ends the run first, then the window
// can close.
void TfrmScriptIDE::CheckCanClose(TObject *, bool &CanClose) {
  if (!Running) return;
  FScript->Terminate();
  Paused = false;
  CanClose = false;
}
