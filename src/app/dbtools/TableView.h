#pragma once
// The table viewer: the support tool for looking into a database. It lists the tables, views and
// system tables of one logical database, shows and edits a table's rows, its columns, indexes
// and triggers, the stored procedures with their source and the source of views, switches the
// change history of a table, and carries the SQL tool: statements the user types run against the
// viewer's database in a transaction of the tool's own that the user commits or rolls back.
//
// It is told its database by message (WM_APP + 0x64 the logical name, WM_APP + 0x65 load the
// lists); several viewers may be open, each on its own database.

#include <memory>
#include <string>
#include <vector>

#include "db/UniQv.h"
#include "platform/grid/DBGrids.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/Frm_Quorvanel.h"

class TDataSource;

class TFrm_Viewer : public TFrmQuorvanel {
  TL_CLASS(TFrm_Viewer, TFrmQuorvanel)
public:
  explicit TFrm_Viewer(TComponent *AOwner);
  ~TFrm_Viewer() override;

  // The data pages by index.
  enum { pgData = 0, pgQuery = 1, pgProcedures = 2, pgFields = 3, pgIndexes = 4, pgTriggers = 5, pgBuilder = 6,
         pgSource = 7 };

  // ---- table list
  TPageControl *pgTableType = nullptr;
  TEdit *edtFilter = nullptr;
  TListBox *cxTables = nullptr;
  // ---- data area
  TPageControl *DataPage = nullptr;
  TDBGrid *DBGrid2 = nullptr; // the table's rows
  TDBGrid *DBGrid1 = nullptr; // the query's rows
  TDBGrid *grdVelden = nullptr, *grdIndexen = nullptr, *grdTriggers = nullptr, *grdProcedures = nullptr;
  TMemo *Qry_Memo = nullptr, *SynTrigger = nullptr, *SynProcedure = nullptr, *edtSource = nullptr, *memError = nullptr;
  TLabel *Lbl_RecordCount = nullptr, *lblNoOfRecords = nullptr, *lblTiming = nullptr, *lblRawQueryTime = nullptr,
         *lblTransaction = nullptr;
  TButton *SpeedButton1 = nullptr; // run
  TButton *btnCommit = nullptr, *btnRollback = nullptr;
  TButton *btnHistoryFirst = nullptr, *btnHistoryPrior = nullptr, *btnHistoryNext = nullptr, *btnHistoryLast = nullptr;
  // ---- bottom panel
  TCheckBox *chkBewerken = nullptr, *chkForceerSelect = nullptr, *chkCxGrid = nullptr, *chkOutputNaarGrid = nullptr,
            *chkShowTiming = nullptr, *chkLogTiming = nullptr, *chkRtfToText = nullptr, *chkRtfWordwrap = nullptr;
  // ---- data
  TUniMetaData *UniTables = nullptr, *Velden = nullptr, *Indexen = nullptr, *UniProcedures = nullptr;
  TUniQvQuery *Triggers = nullptr;
  TUniQvTable *TableViewer = nullptr;
  TUniQvQuery *DataQry2 = nullptr;
  TUniTransaction *QueryTransaction = nullptr;
  // ---- actions
  TActionList *ActionList = nullptr;
  TAction *actCreateHistory = nullptr, *actEnableHistory = nullptr, *actDisableHistory = nullptr,
          *actremoveHistory = nullptr, *actRecreateHistorytrigger = nullptr, *actUpdateAllHisTables = nullptr,
          *actGenerateSqlSelect = nullptr, *actGenerateSqlDelete = nullptr, *ActExecuteQuery = nullptr,
          *ActExportToClipboard = nullptr, *Actexportalsinsertstatements = nullptr,
          *actExportAlsUpdateStatement = nullptr, *actEditMemo = nullptr, *actEditBinary = nullptr,
          *actEditPicture = nullptr, *actEditProcedure = nullptr, *actEditTrigger = nullptr,
          *actNewProcedure = nullptr, *actStoredProcedureToClipBoard = nullptr, *ActDatumAmerikaanseNotatie = nullptr,
          *actDatumHollandseNotatie = nullptr, *actDateToStr = nullptr, *actStringToDate = nullptr,
          *actDDLView = nullptr, *actStoreasUpdate = nullptr, *actStoreasUpdateToClipboard = nullptr, *actExportAllStoredProcs = nullptr,
          *actDDL = nullptr, *Actexportboekstuk = nullptr, *actExportFactuur = nullptr, *actExportDAZProfiel = nullptr,
          *actExportDAZ = nullptr, *actExportStandaardSchema = nullptr, *actExportRemoteDatasets = nullptr,
          *actExportData = nullptr;
  // A procedure script as text for pasting into a database update step.
  static std::vector<std::string> UpdateFormat(const std::vector<std::string> &ddl);
  TUniMetaData *UniProcedureParameters = nullptr;
  // The script that recreates a stored procedure with its parameters and the given source.
  std::vector<std::string> ProcedureDDL(const std::string &name, const std::string &source);
  // "active before insert or update position 0": the header words of a trigger.
  static std::string TriggerHeader(int type, bool inactive, int position);
  // Runs a script in a transaction of its own; false (after saying so) when it fails.
  bool RunDDL(const std::vector<std::string> &lines, const std::string &failurePrefix);
  const std::string &CurrentProcedure() const { return FProcedure; }
  TPopupMenu *pmTables = nullptr, *pmGrid = nullptr;

  const std::string &DatabaseName() const { return FDatabaseName; }
  const std::string &TableKind() const { return FTableKind; }
  std::string SelectedTable() const;
  // Chooses a table of the list, as a click does (the rows load at once).
  void SelectTable(const std::string &name);
  void ShowTableKind(int page);
  // The statements run in this window, oldest first, and the one shown.
  const std::vector<std::string> &History() const { return FHistory; }
  bool QueryTransactionActive() const;

  void WndProc(TMessage &message) override;

  // Once the window speaks the user's language, the check boxes of the bottom row are as wide
  // as their captions.
  void AfterConstruction() override;

protected:
  void CreateComponents() override;

private:
  void BindDatabase();
  void OpenTableList();
  void ApplyFilter();
  void LoadSelectedTable();
  void LoadPage();
  void UpdateRecordCount();
  void BewerkenClick();
  void ExecuteQuery();
  void RunScript(const std::string &sql);
  void LogTiming(TDateTime rawStart, TDateTime rawEnd, double rawMs, const std::string &sql);
  void CommitQuery();
  void RollbackQuery();
  void ShowTransactionState();
  void HistoryMove(int where);
  void History(bool active, bool remove, bool noCreate, bool syncColumns, bool refresh);
  void ExportStatements(bool update);
  // The data set the statement exports work on; nullptr (after saying so) when it is not open.
  TDataSet *ExportDataSet();
  void ExportMasterDetail(const std::string &action);
  TDataSet *CurrentGridDataSet() const;
  TUniConnection *Connection() const;
  void ShowError(const std::string &text);

  std::string FDatabaseName;
  std::string FTableKind = "TABLE";
  std::string FSessionName;
  HWND FNotifyHandle = 0;
  std::vector<std::string> FTables;
  std::vector<std::string> FHistory;
  int FHistoryIndex = -1;
  std::string FProcedure;
  std::string FStoredTriggerSource;
  bool FSettingBewerken = false;
  TDataSource *dsTable = nullptr, *dsQuery = nullptr, *dsVelden = nullptr, *dsIndexen = nullptr,
              *dsTriggers = nullptr, *dsProcedures = nullptr;
};
