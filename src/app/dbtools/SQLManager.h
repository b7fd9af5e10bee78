#pragma once
// The SQL manager: a developer's window that records the statements the program sends to the
// database, with their timing and the window and control that caused them, shows them in a list
// with the full text of the chosen one, sorts them by a column and saves them as a
// comma-separated file. It records while it is shown and tracing is on.

#include <string>
#include <vector>

#include "app/dbtools/SqlTrace.h"
#include "platform/grid/Grids.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/Frm_Quorvanel.h"

class TfrmSQLManager : public TFrmQuorvanel {
  TL_CLASS(TfrmSQLManager, TFrmQuorvanel)
public:
  explicit TfrmSQLManager(TComponent *AOwner);
  ~TfrmSQLManager() override;

  TButton *ToolButton1 = nullptr;   // Close
  TButton *tBtnTrace = nullptr;     // Stop Trace / Start Trace
  TButton *btnClearTrace1 = nullptr;
  TButton *btnExport = nullptr;
  TComboBox *cbWhereToExport = nullptr;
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

  // Runs when the window is closed by its close box or "Close".
  TNotifyEvent OnClosed;

protected:
  void CreateComponents() override;
  void DoShow() override;

private:
  void Refill();
  void ShowCurrent();
  std::vector<TsqlEvent> FEvents;
  int FCurrent = -1;
  int FNextId = 0;
  bool FTracing = false;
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

protected:
  void CreateComponents() override;

private:
  bool FTracing = false;
};
