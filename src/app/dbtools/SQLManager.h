#pragma once
// The SQL manager: a developer's window that records the statements the program sends to the
// database, with their timing and the window and control that caused them, shows them in a list
// with the full text of the chosen one, sorts them by a column and saves them as a
// comma-separated file or into a table of another database (at once, or each statement as it
// arrives with Autosave). It records while it is shown and tracing is on, and hands every event
// to the outside SQL analyser when that program's window is there.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dbtools/SqlTrace.h"
#include "platform/grid/Grids.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/Frm_Quorvanel.h"

class TUniConnection;

// The outside analyser's event as the XML document it reads: type 0 for a new statement, 1 for
// its completion.
std::string SqlEventXml(const TsqlEvent &event, int type);

namespace tl::dbtools {
// Finds the window of the outside SQL analyser (caption "External SQL manager"); 0 when it is
// not there. The program has no way to see another program's windows, so by default nothing is
// found; a test or an installation that has the analyser puts its finder in place.
using TAnalyserWindowFinder = std::function<HWND()>;
TAnalyserWindowFinder SetAnalyserWindowFinder(TAnalyserWindowFinder finder);
HWND FindAnalyserWindow();
} // namespace tl::dbtools

class TfrmSQLManager : public TFrmQuorvanel {
  TL_CLASS(TfrmSQLManager, TFrmQuorvanel)
public:
  explicit TfrmSQLManager(TComponent *AOwner);
  ~TfrmSQLManager() override;
  void BeforeDestruction() override;
  // Once the window speaks the user's language, the buttons of the tool row are as wide as
  // their captions.
  void AfterConstruction() override;

  TButton *ToolButton1 = nullptr;   // Close
  TButton *ToolButton2 = nullptr;   // External
  TButton *btnSQLstr = nullptr;     // Conn string
  TButton *tBtnTrace = nullptr;     // Stop Trace / Start Trace
  TButton *btnClearTrace1 = nullptr;
  TButton *btnExport = nullptr;
  TComboBox *cbWhereToExport = nullptr;
  TPanel *pnlAll = nullptr;
  TMemo *syeConnStr = nullptr;
  TEdit *edtSQLsTable = nullptr;
  TCheckBox *cbEmptyTable = nullptr, *cbAutosave = nullptr;
  TProgressBar *pgBar = nullptr;
  TStringGrid *dg = nullptr;
  TMemo *SynEdit1 = nullptr;

  const std::vector<TsqlEvent> &Events() const { return FEvents; }
  bool Tracing() const { return FTracing; }
  void SetTracing(bool on);
  // A statement the data-access layer ran (the trace hook's event).
  void TraceStatement(const std::string &sql, double elapsedMs);
  void ClearTrace();
  // Sorts the events by a column of the grid (0 by Tag).
  void SortBy(int column);
  // Saves the list as a comma-separated file.
  void ExportToFile(const std::string &fileName);
  // Saves every event into the table of the outside database (emptied first when "Empty table"
  // is ticked); a failure is shown and leaves the connection closed.
  void ExportToDatabase();
  // Starts the outside analyser and hides this window when the analyser's window is there.
  void StartExternal();
  // Where the connection string is kept between runs.
  static std::string SettingsFileName();
  bool OutsideConnected() const;

  // Runs when the window is closed by its close box or "Close".
  TNotifyEvent OnClosed;

  // The outside analyser asks for this window back with a copy-data message (identifier 140,
  // 38 bytes).
  void WndProc(TMessage &message) override;

protected:
  void CreateComponents() override;
  void DoShow() override;

private:
  void Refill();
  void ShowCurrent();
  bool OpenOutside();
  void CloseOutside();
  void SaveEvent(TsqlEvent &event);
  void UpdateEvent(const TsqlEvent &event);
  void AutosaveClick();
  void EmptyTableClick();
  void ExportClick();
  void SendToAnalyser(const TsqlEvent &event, int type);
  std::string OutsideTable() const;
  std::unique_ptr<TUniConnection> FOutside;
  std::vector<TsqlEvent> FEvents;
  int FCurrent = -1;
  int FNextId = 0;
  bool FTracing = false;
  bool FSaving = false;
};

// The SQL monitor: every statement the program sends, as text, one after the other, while it is
// switched on.
class TFrmSqlMonitor : public TForm {
  TL_CLASS(TFrmSqlMonitor, TForm)
public:
  explicit TFrmSqlMonitor(TComponent *AOwner) : TForm(AOwner) {}
  ~TFrmSqlMonitor() override;
  TMemo *memTrace = nullptr;
  void SetTracing(bool on);
  bool Tracing() const { return FTracing; }
  // Runs when the user closes the window.
  TNotifyEvent OnClosed;
  // The window's texts in the user's language, once all its components are made.
  void AfterConstruction() override;

protected:
  void CreateComponents() override;

private:
  bool FTracing = false;
};
