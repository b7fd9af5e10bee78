#pragma once
// TFrmQvOverzichten: the base of every report screen. It shows the stored reports of one report
// kind (rows of TBL_WORKFLOW_DESC) on tabs by report group, each report a check box; beside
// them the filter strip, the sort order, the print range and the output buttons. Printing runs
// every checked report: the report's class is created by its stored name and handed the report
// entry, and produces the preview, the print or the PDF.
//
// A report screen of a module only sets its kind when it is created:
//
//   void TFrmFactuurOverzichten::FormCreate(TObject *Sender) {
//     TFrmQvOverzichten::FormCreate(Sender);
//     SetReportKind(1);
//   }

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Streams.h"
#include "reports/data/ReportItems.h"
#include "ui/Frm_Quorvanel.h"

class TFrmQvOverzichten;
class TScrollBox;
class TCheckBox;
class TPageControl;
class TTabSheet;
class TPanel;
class TRadioButton;
class TEdit;
class TLabel;
class TButton;
class TAction;
class TActionList;
class TListBox;
class TSaveDialog;
class TBevel;
class TCheckListBox;
class TReportPeriods;
class TFrmovzSelFilter;
class TQvkbmMemTable;
class TDateEdit;
class TComboBox;
class TPopupMenu;
class TMenuItem;
class TUniQvQuery;
class TWinControl;

// Report classes of other kinds than the report forms and the report data modules run through a
// runner registered for their base class.
using TReportModuleRunner = std::function<void(TObject *Module, TReportItem *Item, TFrmQvOverzichten *Form, int OutputKind)>;
void RegisterReportModuleRunner(const TMetaClass *Base, TReportModuleRunner Runner);

class TFrmQvOverzichten : public TFrmQuorvanel {
  TL_CLASS(TFrmQvOverzichten, TFrmQuorvanel)
public:
  explicit TFrmQvOverzichten(TComponent *AOwner);
  ~TFrmQvOverzichten() override;

  TPanel *pnlReports = nullptr, *pnlMiddle = nullptr, *pnlFilter = nullptr, *pnlSortorder = nullptr;
  TPanel *pnlAfdrukbereik = nullptr, *pnlButtons = nullptr, *pnlFilterSelection = nullptr;
  TPageControl *PGReports = nullptr;
  TListBox *dxTrLstSorteerVolgorde = nullptr;
  TRadioButton *RdBttnAlles = nullptr, *RdBttnSelectie = nullptr, *RdBttnNummers = nullptr;
  TEdit *edtNummers = nullptr;
  TLabel *lblNummers = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *ActPreview = nullptr, *ActPrint = nullptr, *ActPdfExport = nullptr, *ActCancel = nullptr;
  TButton *btnPreview = nullptr, *btnPrint = nullptr, *btnPdf = nullptr, *btnCancel = nullptr;
  TSaveDialog *SaveDialog = nullptr;

  int ReportKind = 0;
  bool IncludeWorkOrderLayouts = false;
  int ReportIdFilter = -1;
  std::string DatabaseName;
  std::vector<TReportList *> ReportLists;
  TReportList *ActiveList = nullptr;
  std::string CurrentGroup;
  int PeriodKind = -1;
  std::string CountryCode;
  bool ShowPayslipTypeFilter = false;
  std::string ItemsWord;
  std::string SelectedItems;
  std::string NumbersCaption;
  bool CheckAllPeriods = false;
  std::map<std::string, TObject *> HandedObjects;
  TObject *LastHandedObject = nullptr;
  // The text value the report forms receive with message WM_APP + 101 (screens fill it).
  std::string InfoText;
  // The period table of the screen's report kind and the panel that shows it: one line per
  // period, checked for the periods the reports cover.
  TReportPeriods *Periods = nullptr;
  TPanel *pnlPeriode = nullptr;
  TCheckListBox *vizDBGPeriode = nullptr;
  // The selection of the open filter: one line per row of the filter's table, checked for the
  // rows the reports keep.
  TQvkbmMemTable *QvkbmSelection = nullptr;
  TCheckListBox *dxDBGSelFilter = nullptr;
  // The date range beside the period table, and the period type a kind-0 screen chooses.
  TRadioButton *RdBttnPeriode = nullptr, *RdBttnvanTot = nullptr;
  TDateEdit *dtEdtVan = nullptr, *dtEdtTot = nullptr;
  TComboBox *cmbPeriodeType = nullptr;
  TQvkbmMemTable *QvkbmPeriodeSelectie = nullptr;
  int PeriodType = 4;
  // Marking the rows of the selection and of the period table.
  TAction *ActSelAlles = nullptr, *ActSelGeen = nullptr, *ActSelOmdraaien = nullptr, *ActSelAllesSelecteren = nullptr;
  TAction *ActPerAlles = nullptr, *ActPerGeen = nullptr, *ActPerOmdraaien = nullptr, *ActPerKleinerDan = nullptr;
  TPopupMenu *pmSelectie = nullptr, *pmPeriode = nullptr;
  // The options of the kind that hold for every report of the screen, on their own panel.
  TPanel *PnlOptions = nullptr;
  TUniQvQuery *tbmGlobalOptions = nullptr;
  std::unique_ptr<TReportParamList> GlobalOptions;
  // The filter panels by filter name, and the name of the open one.
  std::map<std::string, TFrmovzSelFilter *> FilterPanels;
  std::string CurrentFilterName;

  virtual void ReportCheckClick(TObject *Sender);
  virtual void UpdateParamFromCheckBox(TObject *Sender);
  virtual void UpdateParamFromControl(TObject *Sender);
  virtual void Hook1() {}
  virtual void Hook2(TObject *Sender) {}
  virtual void Hook3() {}
  virtual void BuildFilterPanels();
  virtual void PrintReport(int OutputKind);

  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  void FormDestroy(TObject *Sender) override;
  void SetReportKind(int Kind);
  void SetIncludeWorkOrderLayouts(bool Value) { IncludeWorkOrderLayouts = Value; }
  void SetSelectedItems(const std::string &Text);
  void PGReportsChange(TObject *Sender);
  void RdBttnAllesClick(TObject *Sender);
  void RdBttnSelectieClick(TObject *Sender);
  void RdBttnNummersClick(TObject *Sender);
  void ActPreviewExecute(TObject *Sender);
  void ActPrintExecute(TObject *Sender);
  void ActPdfExportExecute(TObject *Sender);
  void WndProc(TMessage &message) override;

  // The period mode of a run: 2 date range, 1 period table, 0 none; and its dates and numbers.
  int GetPeriodMode() const;
  TDateTime GetFromDate() const;
  TDateTime GetUntilDate() const;
  int GetPeriodFrom() override;
  int GetPeriodUntil() override;
  // Checks only the administration period of today when the table holds it.
  void SelectCurrentPeriod();

  // The rows of the open selection or of the period table, marked as the user asks.
  void MarkSelection(TMarkRows How);
  void MarkPeriods(TMarkRows How);
  void MarkPeriodsUpTo();
  // The chosen period type (kind 0) was posted: the periods of that type are loaded.
  void QvkbmPeriodeSelectedAfterPost(TDataSet *DataSet);
  void dxTrLstSorteerVolgordeDragOver(TObject *Sender, TObject *Source, int X, int Y, TDragState State, bool &Accept);
  void dxTrLstSorteerVolgordeDragDrop(TObject *Sender, TObject *Source, int X, int Y);

  // The list of the tab, by the tab's name.
  TReportList *ListOfTab(TTabSheet *Tab) const;

protected:
  void CreateComponents() override;

private:
  void LoadList(TReportList *List);
  void PlaceControls(TReportList *List, TScrollBox *Box);
  void MakeTab(const std::string &Name, const std::string &Caption);
  void PrintList(TReportList *List, int OutputKind);
  void PrintItem(TReportItem *Item, int OutputKind);
  void LoadPeriods(TReportList *List);
  void ShowPeriods();
  void vizDBGPeriodeClickCheck(TObject *Sender);
  bool PayslipRuleApplies() const;
  void WarnUnevaluatedPayslips();
  TFrmovzSelFilter *FilterPanel(const std::string &Name);
  TFilterContext FilterContext() const;
  void OpenFilter(const std::string &Name);
  void CloseFilter(const std::string &Name);
  void StoreSelection(const std::string &Name);
  void LoadGlobalOptions();
  void OpenOptions();
  void ShowPeriodRange();
  void ShowSelection(const std::vector<bool> &checks);
  void SortNamesChanged(const std::vector<std::string> &Names, bool Add);
  void FocusColours(TWinControl *Control);
  std::map<TTabSheet *, TReportList *> FTabLists;
  // How many checked reports offer each sort name.
  std::map<std::string, int> FSortUses;
  bool FGlobalOptionsLoaded = false;
};
