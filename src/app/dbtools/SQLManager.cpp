#include "app/dbtools/SQLManager.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

#include "app/dbtools/SqlTool.h"
#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/MachineConfig.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/unidac/UniConnection.h"
#include "platform/vcl/Dialogs.h"
#include "platform/win/Folders.h"
#include "platform/win/Messages.h"
#include "platform/win/Shell.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TfrmSQLManager, TFrmQuorvanel)

namespace {

tl::dbtools::TAnalyserWindowFinder &AnalyserFinder() {
  static tl::dbtools::TAnalyserWindowFinder finder;
  return finder;
}

// While the window works on its own outside connection, the statements it sends are no events.
class TSavingScope {
public:
  explicit TSavingScope(bool &flag) : FFlag(flag), FWas(std::exchange(flag, true)) {}
  ~TSavingScope() { FFlag = FWas; }

private:
  bool &FFlag;
  bool FWas;
};

void Warn(const std::string &text) { tl::db::Tell(Application->Title(), text, 0); }

std::string XmlText(const std::string &text) {
  std::string out;
  for (char c : text) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else
      out += c;
  }
  return out;
}

} // namespace

tl::dbtools::TAnalyserWindowFinder tl::dbtools::SetAnalyserWindowFinder(TAnalyserWindowFinder finder) {
  std::swap(AnalyserFinder(), finder);
  return finder;
}

HWND tl::dbtools::FindAnalyserWindow() { return AnalyserFinder() ? AnalyserFinder()() : 0; }

std::string SqlEventXml(const TsqlEvent &e, int type) {
  // An ampersand is escaped too, so that a statement comparing with "&" still gives a document
  // the analyser can read.
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<EventList>\r\n";
  xml += "  <Event type=\"" + IntToStr(type) + "\">";
  auto element = [&xml](const std::string &name, const std::string &value) {
    xml += "\r\n  <" + name + ">" + XmlText(value) + "</" + name + ">";
  };
  element("Time", FormatDateTime("yyyy-mm-dd hh-nn-ss", e.Time));
  element("ID", IntToStr(e.ID));
  element("TickCount", IntToStr(e.TickCount));
  element("Flag", IntToStr(e.Flag));
  element("Title", e.Title);
  element("Context", e.Context);
  element("SQLStatement", e.SQLStatement);
  xml += "\r\n</Event>\r\n</EventList>";
  return xml;
}

TfrmSQLManager::TfrmSQLManager(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

TfrmSQLManager::~TfrmSQLManager() {
  tl::dbtools::RemoveTraceListener(this);
  CloseOutside();
}

void TfrmSQLManager::BeforeDestruction() {
  // The connection string is kept for the next run; it holds no password (the account is the
  // installation's database administrator's).
  if (syeConnStr) {
    try {
      tl::ForceFolder(ExtractFileDir(SettingsFileName()));
      TStringList l;
      l.SetText(syeConnStr->Text());
      l.SaveToFile(SettingsFileName());
    } catch (const std::exception &e) {
      // the window is closing: the connection text that was not kept is logged
      tl::db::LogError("TfrmSQLManager", std::string("connection text not saved: ") + e.what());
    }
  }
  TFrmQuorvanel::BeforeDestruction();
}

std::string TfrmSQLManager::SettingsFileName() {
  return IncludeTrailingPathDelimiter(tl::GetUserConfigFolder()) +
         ChangeFileExt(ExtractFileName(tl::GetProgramFileName()), ".ini");
}

void TfrmSQLManager::AfterConstruction() {
  TFrmQuorvanel::AfterConstruction();
  int left = 4;
  for (TButton *b : {ToolButton1, ToolButton2, tBtnTrace, btnClearTrace1, btnSQLstr, btnExport}) {
    b->SetLeft(left);
    b->WidenToCaption();
    if (b == tBtnTrace) {
      // The trace button says "Start" or "Stop" in turn: room for the longer of the two.
      const std::string shown = b->Caption();
      b->SetCaption(shown == "Stop Trace" ? "Start Trace" : "Stop Trace");
      b->WidenToCaption();
      b->SetCaption(shown);
    }
    left += b->Width() + 4;
  }
  cbWhereToExport->SetLeft(left);
}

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
  ToolButton2 = button("ToolButton2", "External", [this](TObject *) { StartExternal(); });
  tBtnTrace = button("tBtnTrace", "Stop Trace", [this](TObject *) { SetTracing(!FTracing); });
  btnClearTrace1 = button("btnClearTrace1", "Clear Trace", [this](TObject *) { ClearTrace(); });
  btnSQLstr = button("btnSQLstr", "Conn string", [this](TObject *) {
    std::string text = Trim(syeConnStr->Text());
    if (InputQuery(TranslateText("Conn string"), TranslateText("Database"), text))
      syeConnStr->SetText(Trim(text));
  });
  btnExport = button("btnExport", "Export", [this](TObject *) { ExportClick(); });
  cbWhereToExport = new TComboBox(this);
  cbWhereToExport->SetName("cbWhereToExport");
  cbWhereToExport->SetParent(bar);
  cbWhereToExport->SetBounds(left, 3, 100, 24);
  cbWhereToExport->SetStyle(csDropDownList);
  cbWhereToExport->Items()->Add("File");
  cbWhereToExport->Items()->Add("Database");
  cbWhereToExport->SetItemIndex(0);
  cbWhereToExport->OnChange = [this](TObject *) {
    if (cbWhereToExport->ItemIndex() == 1)
      pnlAll->SetVisible(true);
  };

  pnlAll = new TPanel(this);
  pnlAll->SetName("pnlAll");
  pnlAll->SetParent(this);
  pnlAll->SetAlign(alTop);
  pnlAll->SetHeight(84);
  pnlAll->SetCaption("");
  pnlAll->SetVisible(false);
  syeConnStr = new TMemo(this);
  syeConnStr->SetName("syeConnStr");
  syeConnStr->SetParent(pnlAll);
  syeConnStr->SetBounds(4, 4, 420, 76);
  edtSQLsTable = new TEdit(this);
  edtSQLsTable->SetName("edtSQLsTable");
  edtSQLsTable->SetParent(pnlAll);
  edtSQLsTable->SetBounds(432, 4, 160, 22);
  edtSQLsTable->SetText("sqlStatements");
  cbEmptyTable = new TCheckBox(this);
  cbEmptyTable->SetName("cbEmptyTable");
  cbEmptyTable->SetParent(pnlAll);
  cbEmptyTable->SetBounds(432, 30, 120, 18);
  cbEmptyTable->SetCaption("Empty table");
  cbEmptyTable->OnClick = [this](TObject *) { EmptyTableClick(); };
  cbAutosave = new TCheckBox(this);
  cbAutosave->SetName("cbAutosave");
  cbAutosave->SetParent(pnlAll);
  cbAutosave->SetBounds(432, 54, 120, 18);
  cbAutosave->SetCaption("Autosave");
  cbAutosave->OnClick = [this](TObject *) { AutosaveClick(); };
  pgBar = new TProgressBar(this);
  pgBar->SetName("pgBar");
  pgBar->SetParent(this);
  pgBar->SetAlign(alBottom);
  pgBar->SetHeight(12);
  if (FileExists(SettingsFileName())) {
    TStringList l;
    l.LoadFromFile(SettingsFileName());
    syeConnStr->SetText(StringReplace(Trim(l.Text()), "#13#10", "\r\n", rfReplaceAll));
  }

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
  // The statements that save the events are traced too: they are not events of their own.
  if (FSaving)
    return;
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
  // The data-access layer reports a statement once it has run: the event is made as the execute
  // trace makes it, then completed with its duration as the statement trace does.
  e.TickCount = 0;
  FEvents.push_back(e);
  TsqlEvent &added = FEvents.back();
  if (OutsideConnected())
    SaveEvent(added);
  else
    added.ID = ++FNextId;
  SendToAnalyser(added, 0);
  added.TickCount = static_cast<int>(std::lround(elapsedMs));
  if (OutsideConnected())
    UpdateEvent(added);
  SendToAnalyser(added, 1);
  FCurrent = static_cast<int>(FEvents.size()) - 1;
  Refill();
}

// ---------------------------------------------------------------- the outside database

bool TfrmSQLManager::OutsideConnected() const { return FOutside && FOutside->Connected(); }

std::string TfrmSQLManager::OutsideTable() const { return UpperCase(Trim(edtSQLsTable->Text())); }

bool TfrmSQLManager::OpenOutside() {
  if (OutsideConnected())
    return true;
  std::string database = Trim(syeConnStr->Text());
  if (database.empty()) {
    if (!InputQuery(TranslateText("Conn string"), TranslateText("Database"), database))
      return false;
    database = Trim(database);
    syeConnStr->SetText(database);
    if (database.empty())
      return false;
  }
  // The name stands in the statements as it is: only a plain identifier is taken.
  const std::string table = OutsideTable();
  if (!tl::dbtools::IsPlainIdentifier(table))
    throw Exception(Format(TranslateText("De tabelnaam %s is niet geldig."), {Trim(edtSQLsTable->Text())}));
  TSavingScope saving(FSaving);
  FOutside = std::make_unique<TUniConnection>();
  FOutside->SetDatabase(database);
  FOutside->SetUsername(MachineConfiguration().DatabaseAdministratorUser);
  FOutside->SetPassword(MachineConfiguration().DatabaseAdministratorPassword);
  FOutside->SetLoginPrompt(false);
  FOutside->Connect();
  const auto &info = FOutside->TableInfoOf(table);
  if (info.Writable.empty()) {
    if (ShowUserMessage(GetUserMessaging(), Application->Title(),
                        TranslateText("Table does not exists in database!\r\nBy pressing ok you agree to create it."), 3,
                        AnswerBit(awOK) | AnswerBit(awCancel), awOK) != awOK) {
      CloseOutside();
      return false;
    }
    // TIME is a reserved word of the database and dialect 1 has no quoted names: the moment is
    // kept in EVENT_TIME.
    FOutside->ExecSQL("create table " + table +
                      " (ID integer generated by default as identity primary key, TAG integer, EVENT_TIME timestamp, "
                      "TICKCOUNT integer, FLAG integer, TITLE varchar(255), SQLSTATEMENT blob sub_type 1, "
                      "CONTEXT varchar(255))");
    FOutside->InvalidateMetadata();
  }
  return true;
}

void TfrmSQLManager::CloseOutside() {
  if (FOutside) {
    try {
      FOutside->Disconnect();
    } catch (const std::exception &) {
      // the connection is going away either way; a failed detach leaves nothing to do
    }
    FOutside.reset();
  }
}

void TfrmSQLManager::SaveEvent(TsqlEvent &e) {
  TSavingScope saving(FSaving);
  const Variant id = FOutside->ExecSQL(
      "insert into " + OutsideTable() +
          " (TAG, EVENT_TIME, TICKCOUNT, FLAG, TITLE, CONTEXT, SQLSTATEMENT) values (:TAG, :TM, :TICKS, :FLAG, "
          ":TITLE, :CONTEXT, :STMT) returning ID",
      {Variant(e.Tag), VarToDateTimeVariant(e.Time), Variant(e.TickCount), Variant(e.Flag), Variant(e.Title.substr(0, 255)),
       Variant(e.Context.substr(0, 255)), Variant(e.SQLStatement)});
  e.ID = id.IsNull() ? 0 : id.AsInteger();
}

void TfrmSQLManager::UpdateEvent(const TsqlEvent &e) {
  TSavingScope saving(FSaving);
  FOutside->ExecSQL("update " + OutsideTable() +
                        " set TAG = :TAG, EVENT_TIME = :TM, TICKCOUNT = :TICKS, FLAG = :FLAG, TITLE = :TITLE, "
                        "CONTEXT = :CONTEXT, SQLSTATEMENT = :STMT where ID = :ID",
                    {Variant(e.Tag), VarToDateTimeVariant(e.Time), Variant(e.TickCount), Variant(e.Flag),
                     Variant(e.Title.substr(0, 255)), Variant(e.Context.substr(0, 255)), Variant(e.SQLStatement),
                     Variant(e.ID)});
}

void TfrmSQLManager::ExportClick() {
  if (cbWhereToExport->ItemIndex() == 1) {
    pnlAll->SetVisible(true);
    ExportToDatabase();
    return;
  }
  TSaveDialog dlg(this);
  dlg.SetFilter("csv files|*.csv");
  if (dlg.Execute())
    ExportToFile(dlg.FileName());
}

void TfrmSQLManager::ExportToDatabase() {
  try {
    if (!OpenOutside())
      return;
    FOutside->StartTransaction();
    try {
      if (cbEmptyTable->Checked()) {
        TSavingScope saving(FSaving);
        FOutside->ExecSQL("delete from " + OutsideTable());
      }
      pgBar->SetMax(std::max<int>(1, static_cast<int>(FEvents.size())));
      pgBar->SetPosition(0);
      for (TsqlEvent &e : FEvents) {
        SaveEvent(e);
        pgBar->StepBy(1);
      }
      FOutside->Commit();
    } catch (...) {
      if (FOutside->InTransaction())
        FOutside->Rollback();
      throw;
    }
    CloseOutside();
    Refill();
  } catch (const std::exception &ex) {
    CloseOutside();
    Warn(ex.what());
  }
}

void TfrmSQLManager::AutosaveClick() {
  auto enable = [this](bool on) {
    btnSQLstr->SetEnabled(on);
    btnExport->SetEnabled(on);
    edtSQLsTable->SetEnabled(on);
  };
  if (!cbAutosave->Checked()) {
    CloseOutside();
    enable(true);
    return;
  }
  enable(false);
  try {
    if (!OpenOutside()) {
      cbAutosave->SetChecked(false);
      enable(true);
    }
  } catch (const std::exception &ex) {
    CloseOutside();
    enable(true);
    cbAutosave->SetChecked(false);
    Warn(ex.what());
  }
}

void TfrmSQLManager::EmptyTableClick() {
  if (!cbAutosave->Checked() || !OutsideConnected())
    return;
  try {
    TSavingScope saving(FSaving);
    FOutside->ExecSQL("delete from " + OutsideTable());
  } catch (const std::exception &ex) {
    Warn(ex.what());
  }
}

// ---------------------------------------------------------------- the outside analyser

void TfrmSQLManager::StartExternal() {
  int error = 0;
  if (tl::ShellService().StartProcess("SQLAnalizer.exe", {}, "", true, &error) == 0) {
    Warn(TranslateText("SQLAnalizer.exe kon niet worden gestart."));
    return;
  }
  if (tl::dbtools::FindAnalyserWindow() != 0)
    Hide();
}

void TfrmSQLManager::WndProc(TMessage &message) {
  if (message.Msg == WM_COPYDATA) {
    const auto *data = reinterpret_cast<const COPYDATASTRUCT *>(message.LParam);
    if (data && data->dwData == 140 && data->cbData == 38) {
      Show();
      message.Result = 1;
      return;
    }
  }
  TFrmQuorvanel::WndProc(message);
}

void TfrmSQLManager::SendToAnalyser(const TsqlEvent &e, int type) {
  const HWND target = tl::dbtools::FindAnalyserWindow();
  if (target == 0)
    return;
  const std::string xml = SqlEventXml(e, type);
  COPYDATASTRUCT data;
  data.dwData = 0;
  data.cbData = static_cast<DWORD>(xml.size());
  data.lpData = xml.data();
  SendMessage(target, WM_COPYDATA, static_cast<WPARAM>(Handle()), reinterpret_cast<LPARAM>(&data));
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

void TFrmSqlMonitor::AfterConstruction() {
  TForm::AfterConstruction();
  tl::db::TranslateComponentVia(this);
}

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
