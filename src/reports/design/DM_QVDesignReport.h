#pragma once
// TDMQVDesignReport: the base of the report modules whose definition users design and the
// program stores in TBL_WORKFLOW_DESC. Besides the run of TDMQVReport it keeps the list of the
// stored definitions of one report group, loads a definition by id or by name, lets the report
// designer hub create, edit, copy, delete and store definitions and their properties, and offers
// every report script the program's report functions (RegisterScriptFunctions registers them on
// the report, frxReportUserFunction answers them).
//
// Descendants add their own data sets and script functions: their RegisterScriptFunctions and
// frxReportUserFunction call the inherited ones first. Each designable class registers its
// upper-case class name in DesignableReportClasses; DOCUMENTCLASS of a stored definition holds
// the class name GetReportClassName gave when it was made, and report screens create the module
// by that name.

#include <cstdint>
#include <string>
#include <vector>

#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Variant.h"
#include "reports/data/DM_QVReport.h"
#include "reports/data/frxDesgn.h"

#include <functional>

class TFrmLoadData;
class TDMQVDesignReport;

// What the report properties dialog shows and gives back. The dialog belongs to the user
// interface, which installs it with TDMQVDesignReport::SetReportPropertiesDialog.
struct TReportPropertiesValues {
  int ReportKind = 0;
  std::string Sequence = "0"; // the order within the tab, as typed
  std::string Tab;
  int TabId = -1;       // DS_VALUE of the chosen "RPTAB" tab, -1 for none
  bool NewTab = false;  // Tab is the name of a new tab
  std::string Filter, SortOrder, Options;
  std::string FileName, Name;
  std::string Owner;    // the owning report, empty for none
};

// A report data set bound to a data set of the module (a memory table the module fills itself).
// The report reaches it under UserName.
class TfrxDBDataset : public TComponent {
  TL_CLASS(TfrxDBDataset, TComponent)
public:
  explicit TfrxDBDataset(TComponent *owner = nullptr) : TComponent(owner) {}
  TDataSet *DataSet = nullptr;
  std::string UserName;
};

// The data bridges the designer offers; they carry no settings.
class TfrxADOComponents : public TComponent {
  TL_CLASS(TfrxADOComponents, TComponent)
public:
  explicit TfrxADOComponents(TComponent *owner = nullptr) : TComponent(owner) {}
};
class TfrxDBXComponents : public TComponent {
  TL_CLASS(TfrxDBXComponents, TComponent)
public:
  explicit TfrxDBXComponents(TComponent *owner = nullptr) : TComponent(owner) {}
};

// The SQL monitor that report scripts switch on and off (StartDbMonitor, StopDbMonitor).
class TUniSQLMonitor : public TComponent {
  TL_CLASS(TUniSQLMonitor, TComponent)
public:
  explicit TUniSQLMonitor(TComponent *owner = nullptr) : TComponent(owner) {}
  bool Active = false;
};

class TDMQVDesignReport : public TDMQVReport {
  TL_CLASS(TDMQVDesignReport, TDMQVReport)
public:
  explicit TDMQVDesignReport(TComponent *owner = nullptr);
  ~TDMQVDesignReport() override;

  // ---- owned components
  TfrxDesigner *frxDesigner = nullptr;
  TfrxReport *frxReport = nullptr;
  TUniQvQuery *qryReports = nullptr; // the report list of one group, parameter REPORTGROUP
  TkbmMemTable *kbmReports = nullptr; // the list the report designer hub shows
  TDataSource *dsReports = nullptr;
  TfrxADOComponents *frxADOComponents = nullptr;
  TfrxDBXComponents *frxDBXComponents = nullptr;
  TUniSQLMonitor *Monitor = nullptr;

  // ---- state
  bool Loaded = false;
  int ReportRunMode = 0;
  bool EditingExisting = false;
  int EditedReportId = 0;
  bool SystemReport = false;
  int NewTabId = 0;
  int NewReportOrder = 0;
  std::string NewTitle, NewFileName, NewFilter, NewSortOrder, NewOptions;
  int64_t LogStartCounter = 0;
  TFrmLoadData *ProgressWindow = nullptr;
  TUniQvConnection *PreviousYearConnection = nullptr;
  TUniQvConnection *WarehouseConnection = nullptr;
  TDateTime FromDateCache = 0, UntilDateCache = 0;

  void DataModuleCreate();

  // ---- loading definitions
  // The first definition (lowest id) with this description and kind (-1: any kind); sets
  // ReportId and answers it, 0 when there is none.
  int LoadReportByName(const std::string &Description, int Kind);
  // Loads the stored definition of row Id into frxReport, named after its description. A
  // definition that cannot be read raises (in Dutch) and leaves frxReport as it was.
  TfrxReport *LoadReport(int Id);
  // Loads ReportId of the report group once per module.
  void LoadCurrentReport();
  // Offers a memory table the module fills to the report as "Tds" + the table's name.
  void AddMemTableDataSet(TkbmMemTable *Table);
  // Drops the report's data set entries whose data set no longer exists.
  void RemoveUnassignedDataSets();

  // ---- operations of the report designer hub
  void FillReportList();
  void LocateReport(int Id);
  void ReopenReportList(int Id);
  void NewReport();
  void EditReport(int Id);
  void CopyReport();
  void DeleteReport(int Id);
  bool EditReportProperties(bool Existing);
  void frxDesignerShow(TObject *Sender);
  bool frxDesignerSaveReport(TfrxReport *Report, bool SaveAs);
  void StoreReportDefinition(TStream *Stream, const std::string &Title);

  // ---- virtual operations, in their given order (after those of TDMQVReport)
  TfrxReport *GetReport() override;
  void SetReportGroup(int Group) override;
  // Answers the report's calls of the program's functions (the report's OnUserFunction).
  virtual Variant frxReportUserFunction(const std::string &MethodName, std::vector<Variant> &Params);
  // The SQL condition for rows whose period [FromField, UntilField] overlaps [DateFrom,
  // DateUntil]; the dates are texts in the short date format, the fields column names from code.
  virtual std::string PeriodeSelectionStr(const std::string &FromField, const std::string &UntilField,
                                          const std::string &DateFrom, const std::string &DateUntil);
  // Registers the program's report functions on the current report.
  virtual void RegisterScriptFunctions();
  virtual void InitReport();
  virtual std::string GetReportClassName();

  // The report properties dialog: true when the user confirmed (values then hold the answers).
  // The owner is the module that asks.
  using TReportPropertiesDialog = std::function<bool(TDMQVDesignReport &Owner, TReportPropertiesValues &Values)>;
  static TReportPropertiesDialog SetReportPropertiesDialog(TReportPropertiesDialog Dialog);

  // The largest "RPTAB" tab value plus one.
  int NextTabNumber();
};

// The upper-case class names of the designable report modules (sorted, no duplicates).
TStringList &DesignableReportClasses();
