#include "ui/ScriptRunGuard.h"

#include <chrono>
#include <vector>

#include "core/session/Dm_Instellingen.h"
#include "db/DBUtils.h"
#include "db/ScriptConnection.h"
#include "db/UniQv.h"
#include "platform/script/fsScript.h"
#include "platform/unidac/Uni.h"
#include "platform/unidac/UniConnection.h"
#include "platform/unidac/UniScript.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/un_Translate.h"

namespace tl::ui {

namespace {

using Clock = std::chrono::steady_clock;

struct TGuard {
  int Depth = 0;
  Clock::time_point Started;
  int DelayMs = 700;
  bool Busy = false;
  TCursor SavedCursor = crDefault;
  TForm *Window = nullptr;
  tl::script::TfsScript *Running = nullptr; // the outermost engine of the run
  bool StopRequested = false;
  std::vector<TForm *> Disabled;
};

TGuard &Guard() {
  static TGuard g;
  return g;
}

void CloseBusyWindow() {
  TGuard &g = Guard();
  for (TForm *f : g.Disabled) f->SetEnabled(true);
  g.Disabled.clear();
  if (g.Window) {
    TForm *w = g.Window;
    g.Window = nullptr;
    w->Free();
  }
  if (g.Busy && Screen) Screen->SetCursor(g.SavedCursor);
  g.Busy = false;
}

void ShowBusyWindow() {
  TGuard &g = Guard();
  if (!Screen || !Application) return;
  g.Busy = true;
  g.SavedCursor = Screen->Cursor();
  Screen->SetCursor(crHourGlass);
  // While the run goes on, the other windows take no input: a window closed or a second script
  // started under a running one would pull its engine away.
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (TForm *f = dynamic_cast<TForm *>(Screen->Forms(i)); f && f->Enabled()) {
      f->SetEnabled(false);
      g.Disabled.push_back(f);
    }
  auto *w = TForm::Create<TForm>(nullptr);
  w->SetName("frmScriptBusy");
  w->SetCaption(TranslateText("Script loopt"));
  w->SetBorderStyle(bsDialog);
  w->SetFormStyle(fsStayOnTop);
  w->SetPosition(poScreenCenter);
  w->SetClientWidth(360);
  w->SetClientHeight(96);
  auto *text = new TLabel(w);
  text->SetName("lblBusy");
  text->SetParent(w);
  text->SetWordWrap(true);
  text->SetBounds(12, 10, 336, 40);
  text->SetCaption(TranslateText("Het script loopt nog. Met Stoppen breekt u het af; wat het veranderde wordt teruggedraaid."));
  auto *stop = new TButton(w);
  stop->SetName("btnStop");
  stop->SetParent(w);
  stop->SetCaption(TranslateText("Stoppen"));
  stop->SetBounds(273, 60, 75, 25);
  stop->SetCancel(true);
  stop->OnClick = [](TObject *) { Guard().StopRequested = true; };
  g.Window = w;
  w->Show();
}

void RunBegin(tl::script::TfsScript *s) {
  TGuard &g = Guard();
  if (g.Depth++ == 0) {
    g.Started = Clock::now();
    g.Running = s;
    g.StopRequested = false;
  }
  tl::db::BeginScriptRun();
}

void RunEnd(tl::script::TfsScript *, bool ok) {
  TGuard &g = Guard();
  if (g.Depth > 0 && --g.Depth == 0) {
    g.Running = nullptr;
    CloseBusyWindow();
  }
  tl::db::EndScriptRun(ok);
}

void Busy(tl::script::TfsScript *s) {
  TGuard &g = Guard();
  if (!Application) return;
  if (!g.Window) {
    if (Clock::now() - g.Started < std::chrono::milliseconds(g.DelayMs)) return;
    ShowBusyWindow();
  }
  Application->ProcessMessages();
  // A stop ends the engine that is busy and the outermost one of the run, which a script run
  // inside another returns to.
  if (g.StopRequested) {
    s->Terminate();
    if (g.Running) g.Running->Terminate();
  }
}

[[noreturn]] void RefuseMember(const std::string &member) {
  throw Exception(TranslateText("Scripts kunnen de databaseverbindingen en de opdrachten van het programma niet gebruiken") +
                  " (" + member + ")");
}

// A script reaches the program's windows and their data sets, but never a statement or a
// connection of the program: those run as the program's database user, with every right.
void GuardMember(TObject *Instance, const std::string &Member, bool Write) {
  if (dynamic_cast<TUniConnection *>(Instance) || dynamic_cast<TUniTransaction *>(Instance)) RefuseMember(Member);
  TUniConnection *connection = nullptr;
  if (auto *ds = dynamic_cast<TCustomUniDataSet *>(Instance)) connection = ds->Connection();
  else if (auto *sc = dynamic_cast<TUniScript *>(Instance)) connection = sc->Connection();
  else return;
  // Where a data set takes its statements and connection from is never the script's to change.
  static const char *const kRebinding[] = {"CONNECTION", "TRANSACTION", "UPDATETRANSACTION", "DATABASENAME",
                                           "SESSIONNAME"};
  for (const char *m : kRebinding)
    if (Member == m && (Write || Member != "DATABASENAME")) RefuseMember(Member);
  const bool own = connection && connection == FindConnection(tl::db::ScriptDatabaseName);
  if (own) return;
  static const char *const kStatement[] = {"SQL", "EXECSQL", "EXECUTE", "UPDATINGTABLE", "KEYFIELDS",
                                           "TABLENAME", "FILTERSQL", "ORDERFIELDS", "CONNECTION"};
  for (const char *m : kStatement)
    if (Member == m) RefuseMember(Member);
}

uint64_t SettingNumber(const char *key, uint64_t fallback) {
  if (!FindConnection(DefaultDatabaseName)) return fallback;
  try {
    const int64_t v = StrToInt64Def(Trim(GetSetting(key, std::to_string(fallback))), static_cast<int64_t>(fallback));
    return v > 0 ? static_cast<uint64_t>(v) : fallback;
  } catch (const std::exception &) {
    // Settings that cannot be read leave the guard at its built-in limit.
    return fallback;
  }
}

} // namespace

void InstallScriptRunPolicy() {
  tl::script::TfsRunPolicy p;
  p.MaxSteps = SettingNumber(kScriptMaxStepsSetting, kDefaultScriptMaxSteps);
  p.MaxMemory = static_cast<size_t>(SettingNumber(kScriptMaxMemorySetting, kDefaultScriptMaxMemoryMB)) << 20;
  p.OnBusy = Busy;
  p.OnRunBegin = RunBegin;
  p.OnRunEnd = RunEnd;
  p.OnMemberAccess = GuardMember;
  tl::script::fsSetRunPolicy(std::move(p));
}

TForm *ScriptBusyWindow() { return Guard().Window; }

void SetScriptBusyDelay(int Milliseconds) { Guard().DelayMs = Milliseconds; }

} // namespace tl::ui
