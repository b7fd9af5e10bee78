#pragma once
// TFrmInvoerList: the small maintenance windows of master tables made of a number and a
// description ("Invoeren lijsten"). A descendant only says, in its create handler, which table,
// query and fields it works on; this window adds a row with the next free number, lets the user
// type number and description in the grid or in the two edits, refuses a duplicate number and
// refuses to delete a row another table still refers to.
//
//   void TFrmProjectGroepen::FormCreate(TObject *Sender) {
//     TFrmInvoerList::FormCreate(Sender);       // clears the settings first
//     ListQuery = qryProjectGroepen;            // the descendant's query of the table
//     NumberField = "PG_KODE";
//     TableName = "Tbl_Project_groepen";
//     RefTable = "tbl_gebouw_naw";
//     RefColumn = "GB_PROJECTGROEP";
//     InUseMessage = "Deze projectgroep is nog in gebruik";
//     DBE_Omschrijving->SetDataField("PG_OMSCHRIJVING");
//   }

#include <string>

#include "ui/Frm_Quorvanel.h"

class TPanel;
class TLabel;
class TDBEdit;
class TBitBtn;
class TvizDBGrid;
class TcxGridColumn;
class TPopupMenu;
class TMenuItem;
class TActionList;
class TAction;
class TDataSource;
class TUniQvQuery;

class TFrmInvoerList : public TFrmQuorvanel {
  TL_CLASS(TFrmInvoerList, TFrmQuorvanel)
public:
  explicit TFrmInvoerList(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

  // ---- components
  TPanel *Panel1 = nullptr;
  TLabel *L_Nummer = nullptr;
  TLabel *L_Omschrijving = nullptr;
  TDBEdit *DBE_Nummer = nullptr;
  TDBEdit *DBE_Omschrijving = nullptr;
  TBitBtn *Btn_Toevoegen = nullptr;
  TBitBtn *Btn_vervallen = nullptr;
  TvizDBGrid *dxDBGList = nullptr;
  TcxGridColumn *dxDBGFacturenColumn1 = nullptr;
  TcxGridColumn *dxDBGFacturenColumn2 = nullptr;
  TcxGridColumn *dxDBGFacturenColumn3 = nullptr;
  TUniQvQuery *qrylist = nullptr;
  TUniQvQuery *qryselection = nullptr;
  TDataSource *dslist = nullptr;
  TPopupMenu *PopupMenu1 = nullptr;
  TMenuItem *Itemtoevoegen1 = nullptr;
  TMenuItem *Verwijderitem1 = nullptr;
  TMenuItem *Schermvoorbeeld1 = nullptr;
  TMenuItem *Exporteren1 = nullptr;
  TMenuItem *Printen1 = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Actafdrukken = nullptr;
  TAction *Actschermvoorbeeld = nullptr;
  TAction *Actexporteren = nullptr;
  TAction *Actadditem = nullptr;
  TAction *ACtdelitem = nullptr;

  // ---- settings a descendant fills in its create handler
  int OldNumber = 0;
  bool InsertDisabled = false;
  bool SeparateKey = false;
  bool NoNumber = false;
  int DbKind = 0;
  TUniQvQuery *ListQuery = nullptr; // not owned
  std::string NumberField;
  std::string KeyField;
  std::string DescriptionGroup;
  std::string TableName;
  std::string RefColumn;
  std::string KeyGenerator;
  std::string NumberGenerator;
  std::string RefTable;
  std::string RefGroup;
  std::string InUseMessage;
  bool SkipUsageCheck = false;

  // ---- record commands of the main window
  void Insertrecord() override;
  void Deleterecord() override;
  void PrintRecord(bool Preview) override;

  int NewKey();
  int NewNumber();
  void AddItem();
  void DeleteItem();

  // ---- published handlers
  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  virtual void ActafdrukkenExecute(TObject *Sender);
  virtual void ActschermvoorbeeldExecute(TObject *Sender);
  virtual void ActexporterenExecute(TObject *Sender);
  virtual void ActadditemExecute(TObject *Sender);
  virtual void ACtdelitemExecute(TObject *Sender);
  virtual void DBE_NummerEnter(TObject *Sender);
  virtual void DBE_NummerExit(TObject *Sender);
  virtual void DBE_OmschrijvingEnter(TObject *Sender);

protected:
  void CreateComponents() override;
  void BindComponents() override;

private:
  // Binds the grid, the edits and the data source to ListQuery once the descendant set it.
  void LinkListQuery();
  void ApplyCachedUpdates();
  void ReopenAt(const std::string &field, int value);
  void FocusDescription();
  int MaxPlusOne(const std::string &sql);
};
