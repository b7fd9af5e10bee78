#pragma once
// The script editor: the stored scripts of TBL_SCRIPTING listed, opened in tabs, saved, run,
// stepped from breakpoint to breakpoint, stopped, with watched variables and a trace of the
// lines run. A paused run stays on the call stack and lets window messages through until the
// user steps on.

#include <memory>
#include <set>
#include <string>

#include "ui/Frm_QuorvanelHoofdModule.h"

class TQvkbmMemTable;
class TkbmMemTable;
class TDataSource;
class TDBGrid;
class TMemo;
class TPageControl;
class TcxDBTreeList;

namespace tl::script {
class TfsScript;
}

// One opened tab.
class TScriptEdit : public TObject {
public:
  int Id = -1;
  std::string ModuleName;
  std::string FunctionName;
  std::string TabName;
  TMemo *Memo = nullptr;
  std::set<int> Breakpoints;
  int ActiveLine = 0; // the line a paused run waits at, 0 when none
};

class TfrmScriptIDE : public TfrmQuorvanelHoofdModule {
  TL_CLASS(TfrmScriptIDE, TfrmQuorvanelHoofdModule)
public:
  explicit TfrmScriptIDE(TComponent *AOwner);
  ~TfrmScriptIDE() override;

  TQvkbmMemTable *kbmScripting = nullptr;
  TDataSource *dsScripting = nullptr;
  TDBGrid *vizDBSCripts = nullptr;
  TkbmMemTable *kbmVariables = nullptr;
  TDataSource *dsVariables = nullptr;
  TDBGrid *grdVariables = nullptr;
  TPageControl *PGScript = nullptr;
  TMemo *Status = nullptr;
  TkbmMemTable *kbmClasses = nullptr;
  TDataSource *dsClasses = nullptr;
  TcxDBTreeList *tlClasses = nullptr;
  TToolBar *tbCode = nullptr;
  TAction *actRun = nullptr;
  TAction *actStep = nullptr;
  TAction *actStop = nullptr;
  TAction *actAddBreakpoint = nullptr;
  TAction *actAddVariabele = nullptr;

  TStringList *OpenScripts() const { return FOpenScripts.get(); }
  int TabCounter = 0;
  tl::script::TfsScript *fsScript() const { return FScript.get(); }
  TScriptEdit *CurrentEdit = nullptr;
  TMemo *CurrentMemo = nullptr;
  bool Running = false;
  bool Paused = false;
  bool Trace = false;

  // The edit of the active tab, or nil.
  TScriptEdit *ActiveEdit() const;

  void FormCreate(TObject *Sender) override;
  void Insertrecord() override;
  void Editrecord() override;
  void Deleterecord() override;
  void Saverecord() override;
  void actStepExecute(TObject *Sender);
  void actStopExecute(TObject *Sender);
  void actAddBreakpointExecute(TObject *Sender);
  void actAddVariabeleExecute(TObject *Sender);

protected:
  void BindComponents() override;

private:
  TScriptEdit *AddTab(const std::string &Title, int Id, const std::string &ModuleName, const std::string &FunctionName);
  void LoadScripts();
  void LoadClassTree();
  void DebugLine(const std::string &UnitName, const std::string &SourcePos);
  void TraceLine(const std::string &UnitName, const std::string &SourcePos);
  void MarkLine(int Line, int Col);
  void RefreshWatches();
  void WaitWhilePaused();
  void UseDebugHandler();
  void UseTraceHandler();
  void LoadError(const std::string &Message);
  void CheckCanClose(TObject *Sender, bool &CanClose);

  std::unique_ptr<TStringList> FOpenScripts;
  std::unique_ptr<tl::script::TfsScript> FScript;
};
