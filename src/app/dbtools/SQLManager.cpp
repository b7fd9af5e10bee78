#include "app/dbtools/SQLManager.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TfrmSQLManager, TFrmQuorvanel)

TfrmSQLManager::TfrmSQLManager(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

TfrmSQLManager::~TfrmSQLManager() { tl::dbtools::RemoveTraceListener(this); }

void TfrmSQLManager::CreateComponents() {
  TFrmQuorvanel::CreateComponents();
  SetName("frmSQLManager");
  SetCaption("SQL manager");
  SetFormStyle(fsStayOnTop);
  SetClientWidth(760);
  SetClientHeight(520);
  auto *bar = new TPanel(this);
  bar->SetName("pnlTools");
  bar->SetParent(this);
  bar->SetAlign(alTop);
  bar->SetHeight(30);
  bar->SetCaption("");
  int left = 4;
  auto button = [&](const char *name, const char *caption, TNotifyEvent click) {
    auto *b = new TButton(this);
    b->SetName(name);
    b->SetParent(bar);
    b->SetCaption(caption);
    b->SetBounds(left, 3, 90, 24);
    b->OnClick = std::move(click);
    left += 94;
    return b;
  };
  ToolButton1 = button("ToolButton1", "Close", [this](TObject *) {
    SetTracing(false);
    Close();
  });
  tBtnTrace = button("tBtnTrace", "Stop Trace", [this](TObject *) { SetTracing(!FTracing); });
  btnClearTrace1 = button("btnClearTrace1", "Clear Trace", [this](TObject *) { ClearTrace(); });
  btnExport = button("btnExport", "Export", [this](TObject *) {
    TSaveDialog dlg(this);
    dlg.SetFilter("csv files|*.csv");
    if (dlg.Execute())
      ExportToFile(dlg.FileName());
  });
  cbWhereToExport = new TComboBox(this);
  cbWhereToExport->SetName("cbWhereToExport");
  cbWhereToExport->SetParent(bar);
  cbWhereToExport->SetBounds(left, 3, 100, 24);
  cbWhereToExport->SetStyle(csDropDownList);
  cbWhereToExport->Items()->Add("File");
  cbWhereToExport->SetItemIndex(0);

  SynEdit1 = new TMemo(this);
  SynEdit1->SetName("SynEdit1");
  SynEdit1->SetParent(this);
  SynEdit1->SetAlign(alBottom);
  SynEdit1->SetHeight(160);
  SynEdit1->SetReadOnly(true);
  SynEdit1->SetScrollBars(ssBoth);
  dg = new TStringGrid(this);
  dg->SetName("dg");
  dg->SetParent(this);
  dg->SetAlign(alClient);
  dg->SetColCount(6);
  dg->SetRowCount(1);
  dg->SetFixedCols(0);
  dg->SetDefaultRowHeight(18);
  dg->SetRows(0, {"NrCrt", "Time", "TickCount", "Flag", "Title", "Context"});
  dg->OnSelectCell = [this](TObject *, int, int row, bool &can) {
    can = true;
    FCurrent = row - 1;
    ShowCurrent();
  };
  dg->OnMouseDown = [this](TObject *, TMouseButton, TShiftState, int x, int y) {
    int col = 0, row = 0;
    dg->MouseToCell(x, y, col, row);
    if (row == 0 && col >= 0)
      SortBy(col);
  };
  OnClose = [this](TObject *, TCloseAction &action) {
    SetTracing(false);
    action = caHide;
    if (OnClosed)
      OnClosed(this);
  };
}

void TfrmSQLManager::DoShow() {
  TFrmQuorvanel::DoShow();
  SetTracing(true);
}

void TfrmSQLManager::SetTracing(bool on) {
  FTracing = on;
  if (on)
    tl::dbtools::AddTraceListener(this, [this](const std::string &sql, const std::string &, double ms) {
      TraceStatement(sql, ms);
    });
  else
    tl::dbtools::RemoveTraceListener(this);
  tBtnTrace->SetCaption(on ? "Stop Trace" : "Start Trace");
}

void TfrmSQLManager::TraceStatement(const std::string &sql, double elapsedMs) {
  TsqlEvent e;
  e.SQLStatement = Trim(sql);
  e.Tag = static_cast<int>(FEvents.size());
  e.Time = Now();
  e.TickCount = static_cast<int>(std::lround(elapsedMs));
  e.Flag = 1;
  e.Title = SqlEventTitle(e.SQLStatement);
  if (TCustomForm *f = Screen->ActiveForm()) {
    e.Context = f->Name() + ".";
    if (f->ActiveControl())
      e.Context += f->ActiveControl()->Name();
  } else {
    e.Context = ".";
  }
  e.ID = ++FNextId;
  FEvents.push_back(e);
  FCurrent = static_cast<int>(FEvents.size()) - 1;
  Refill();
}

void TfrmSQLManager::Refill() {
  dg->SetRowCount(static_cast<int>(FEvents.size()) + 1);
  if (dg->RowCount() > 1)
    dg->SetFixedRows(1);
  for (size_t i = 0; i < FEvents.size(); ++i) {
    const TsqlEvent &e = FEvents[i];
    dg->SetRows(static_cast<int>(i) + 1, {IntToStr(static_cast<int64_t>(i) + 1), TimeToStr(e.Time),
                                          IntToStr(e.TickCount), TraceFlagName(e.Flag), e.Title, e.Context});
  }
  if (!FEvents.empty()) {
    const int visible = std::max(1, dg->Height() / 18);
    const int top = static_cast<int>(FEvents.size()) - visible + 3;
    dg->SetTopRow(top < 1 ? 1 : top > static_cast<int>(FEvents.size()) ? static_cast<int>(FEvents.size()) : top);
  }
  ShowCurrent();
}

void TfrmSQLManager::ShowCurrent() {
  if (FCurrent >= 0 && FCurrent < static_cast<int>(FEvents.size()))
    SynEdit1->SetText(FEvents[FCurrent].SQLStatement);
  else
    SynEdit1->SetText("");
}

void TfrmSQLManager::ClearTrace() {
  FEvents.clear();
  FCurrent = -1;
  dg->SetRowCount(1);
  ShowCurrent();
}

void TfrmSQLManager::SortBy(int column) {
  auto key = [column](const TsqlEvent &a, const TsqlEvent &b) {
    switch (column) {
    case 1:
      return a.Time < b.Time;
    case 2:
      return a.TickCount < b.TickCount;
    case 3:
      return a.Flag < b.Flag;
    case 4:
      return UpperCase(a.Title) < UpperCase(b.Title);
    case 5:
      return a.Context < b.Context;
    default:
      return a.Tag < b.Tag;
    }
  };
  std::stable_sort(FEvents.begin(), FEvents.end(), key);
  Refill();
}

void TfrmSQLManager::ExportToFile(const std::string &fileName) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  for (const std::string &line : SqlEventsCsv(FEvents))
    out << line << "\r\n";
  if (!out)
    throw EInOutError(Format(TranslateText("Het bestand %s kan niet worden geschreven."), {fileName}));
}

// ---------------------------------------------------------------- SQL monitor

TL_IMPLEMENT_FORM(TFrmSqlMonitor, TForm)

TFrmSqlMonitor::~TFrmSqlMonitor() { tl::dbtools::RemoveTraceListener(this); }

void TFrmSqlMonitor::CreateComponents() {
  SetName("frmSqlMonitor");
  SetCaption("SQL Monitor");
  SetFormStyle(fsStayOnTop);
  SetClientWidth(640);
  SetClientHeight(420);
  memTrace = new TMemo(this);
  memTrace->SetName("memTrace");
  memTrace->SetParent(this);
  memTrace->SetAlign(alClient);
  memTrace->SetReadOnly(true);
  memTrace->SetScrollBars(ssBoth);
  OnClose = [this](TObject *, TCloseAction &action) {
    SetTracing(false);
    action = caHide;
    if (OnClosed)
      OnClosed(this);
  };
}

void TFrmSqlMonitor::SetTracing(bool on) {
  FTracing = on;
  if (on)
    tl::dbtools::AddTraceListener(this, [this](const std::string &sql, const std::string &params, double ms) {
      memTrace->Lines()->Add(TimeToStr(Now()) + "  " + Trim(sql) + (params.empty() ? "" : "  [" + params + "]") +
                             "  (" + FormatFloat("0.0", ms) + " ms)");
    });
  else
    tl::dbtools::RemoveTraceListener(this);
}
