#pragma once
// TFrmBaseOverzichten: the base of the "Overzichten" windows, in which the user chooses a
// printed overview, restricts it to checked debtors, invoice statuses or invoice types (or, in
// descendants, projects), chooses the print range and the sort order, and previews or prints.
// Check marks live in the data sets' caches for the lifetime of the window and are never
// written to the database. Descendants add their report choices and override the four virtual
// operations to check the input and to print.

#include <string>

#include "ui/Frm_Quorvanel.h"

class TGroupBox;
class TPanel;
class TLabel;
class TButton;
class TBitBtn;
class TRadioButton;
class TEdit;
class TDateEdit;
class TListBox;
class TvizDBGrid;
class TcxGridColumn;
class TPopupMenu;
class TMenuItem;
class TActionList;
class TAction;
class TDataSource;
class TDataSet;
class TUniQvQuery;
class TkbmMemTable;

class TFrmBaseOverzichten : public TFrmQuorvanel {
  TL_CLASS(TFrmBaseOverzichten, TFrmQuorvanel)
public:
  explicit TFrmBaseOverzichten(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

  // ---- published properties
  std::string PeriodeNaam;
  std::string Debiteuren;

  // ---- data sets
  TUniQvQuery *qryDebiteuren = nullptr;
  TUniQvQuery *qryStatus = nullptr;
  TUniQvQuery *qryType = nullptr;
  TkbmMemTable *kbmProjecten = nullptr;
  TDataSource *dsDebiteuren = nullptr;
  TDataSource *dsStatus = nullptr;
  TDataSource *dsType = nullptr;
  TDataSource *dsProjecten = nullptr;

  // ---- controls
  TGroupBox *GroupBox4 = nullptr;
  TvizDBGrid *dxDBGDebiteuren = nullptr;
  TGroupBox *grpStatus = nullptr;
  TvizDBGrid *dxDBGPeriode = nullptr;
  TGroupBox *GroupBox6 = nullptr;
  TvizDBGrid *dxDBGrdType = nullptr;
  TGroupBox *grpFilter = nullptr;
  TLabel *LblDebiteuren = nullptr;
  TLabel *LblStatus = nullptr;
  TLabel *LblType = nullptr;
  TBitBtn *BitBtnDebiteuren = nullptr;
  TBitBtn *BitBtnDebiteuren2 = nullptr;
  TBitBtn *BitBtnStatus = nullptr;
  TBitBtn *BitBtnStatus2 = nullptr;
  TBitBtn *BitBtnType = nullptr;
  TBitBtn *BitBtnType2 = nullptr;
  TGroupBox *grpAfdrukbereik = nullptr;
  TRadioButton *rbAlles = nullptr;
  TRadioButton *rbGeselecteerdeItems = nullptr;
  TRadioButton *rbNummers = nullptr;
  TRadioButton *rbAlleItemsIn = nullptr;
  TRadioButton *rbDatumVanaf = nullptr;
  TDateEdit *DBEFrom = nullptr;
  TDateEdit *DBEUntil = nullptr;
  TEdit *edtNummers = nullptr;
  TGroupBox *grpSorteervolgorde = nullptr;
  TListBox *dxTrLstSorteerVolgorde = nullptr;
  TButton *btnAfdrukvoorbeeld = nullptr;
  TButton *btnAfdrukken = nullptr;
  TButton *btnAnnuleren = nullptr;
  TPopupMenu *pmDebiteuren = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *ActVoorbeeldOpScherm = nullptr;
  TAction *ActAfdrukken = nullptr;
  TAction *ActAllesSelecteren = nullptr;
  TAction *ActAllesSelectie = nullptr;
  TAction *ActGeenSelectie = nullptr;
  TAction *ActnSelectieOmdraaien = nullptr;

  // ---- virtual operations, in slot order
  virtual bool CheckPrintRange();
  virtual void PrintOverview(bool ToPrinter);
  virtual void CollectDebtors(bool ByNumber);
  virtual void CollectProjects(bool ByNumber, std::string &List);

  // ---- for descendants
  void CheckAll(TDataSet *DataSet, bool Checked);
  void ToggleChecked(TDataSet *DataSet);
  void LoadProjects();

  // ---- published handlers
  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void FormDestroy(TObject *Sender) override;
  void FormDeactivate(TObject *Sender) override;
  virtual void FormKeyPress(TObject *Sender, char &Key);
  virtual void BitBtnDebiteurenClick(TObject *Sender);
  virtual void BitBtnDebiteuren2Click(TObject *Sender);
  virtual void BitBtnStatusClick(TObject *Sender);
  virtual void BitBtnStatus2Click(TObject *Sender);
  virtual void BitBtnTypeClick(TObject *Sender);
  virtual void BitBtnType2Click(TObject *Sender);
  virtual void dxDBGridCheckedToggleClick(TObject *Sender);
  virtual void dxDBGPeriodeColumn3ToggleClick(TObject *Sender);
  virtual void dxDBGridCheckColumn1ToggleClick(TObject *Sender);
  virtual void dxDBGDebiteurenDblClick(TObject *Sender);
  virtual void dxDBGrdTypeDblClick(TObject *Sender);
  virtual void dxDBGPeriodeDblClick(TObject *Sender);
  virtual void ActVoorbeeldOpSchermExecute(TObject *Sender);
  virtual void ActAfdrukkenExecute(TObject *Sender);
  virtual void ActAllesSelecterenExecute(TObject *Sender);
  virtual void ActAllesSelectieExecute(TObject *Sender);
  virtual void ActGeenSelectieExecute(TObject *Sender);
  virtual void ActnSelectieOmdraaienExecute(TObject *Sender);
  virtual void dxDBGDebiteurenEnter(TObject *Sender);
  virtual void dxDBGDebiteurenExit(TObject *Sender);
  virtual void edtNummersEnter(TObject *Sender);
  virtual void DBEUntilEnter(TObject *Sender);
  virtual void dxTrLstSorteerVolgordeDragOver(TObject *Sender, TObject *Source, int X, int Y, TDragState State,
                                              bool &Accept);
  virtual void dxTrLstSorteerVolgordeDragDrop(TObject *Sender, TObject *Source, int X, int Y);
  virtual void dxDBGDebiteurenMouseMove(TObject *Sender, TShiftState Shift, int X, int Y);
  virtual void dxDBGDebiteurenKeyDown(TObject *Sender, WORD &Key, TShiftState Shift);
  virtual void dxDBGDebiteurenMouseLeave(TObject *Sender);

  // The hint window of debtor names too long for their cell.
  TPanel *pnlCellHint = nullptr;

protected:
  void CreateComponents() override;
  void BindComponents() override;

private:
  // Opens one fold-out (its group box, the window 210 pixels wider) or closes it again.
  void Fold(TBitBtn *open, TBitBtn *close, TGroupBox *box, bool opening);
  TcxGridColumn *AddColumn(TvizDBGrid *grid, const char *field, const char *caption, bool editing);
  void Toggled(TDataSet *DataSet, TLabel *Label);
  void HideCellHint();
  bool FCheckingAll = false;
  int FHintRow = -1;
  TcxGridColumn *FHintColumn = nullptr;
};
