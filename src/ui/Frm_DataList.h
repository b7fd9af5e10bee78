#pragma once
// TFrmDataList: the windows that show a list of persistent data items (a TDataList) in a grid
// and let the user insert, edit and delete items, with an optional upper limit on their number.
// The items live in the list; the grid shows a memory table that the list fills. How an item is
// edited is the descendant's: it opens its own dialog in EditItem.

#include <string>

#include "platform/rtl/SysUtils.h"
#include "ui/Frm_Quorvanel.h"

class TvizDBGrid;
class TkbmMemTable;
class TDataSource;
class TActionList;
class TAction;
class TPopupMenu;
class TMenuItem;
class TTimer;
class TDataList;
class TDataSet;

// Raised when an operation a descendant must give is missing.
TL_DECLARE_EXCEPTION(EAbstractError, Exception)

class TFrmDataList : public TFrmQuorvanel {
  TL_CLASS(TFrmDataList, TFrmQuorvanel)
public:
  explicit TFrmDataList(TComponent *AOwner);
  ~TFrmDataList() override;

  // ---- components
  TvizDBGrid *dbgDataList = nullptr;
  TkbmMemTable *kbmDataList = nullptr;
  TDataSource *dsDataList = nullptr;
  TActionList *aclDataList = nullptr;
  TAction *actInsert = nullptr;
  TAction *actEdit = nullptr;
  TAction *actDelete = nullptr;
  TPopupMenu *pmuDataList = nullptr;
  TMenuItem *pmiInsert = nullptr;
  TMenuItem *pmiEdit = nullptr;
  TMenuItem *pmiDelete = nullptr;
  TTimer *tmrChangeRecord = nullptr;

  // ---- state
  bool SaveOnDelete = false;
  int MaxItems = -1;
  TNotifyEvent OnChangeRecord;
  TNotifyEvent OnListChanged;
  bool InsertAllowed = true;
  TDataList *DataList = nullptr;

  // ---- new virtual operations, in slot order
  // Opens the descendant's edit dialog for the item with key Id, or for a new item when -1.
  virtual void EditItem(int Id);
  virtual std::string KeyFieldName();
  virtual void RefreshGrid();
  virtual bool LocateItem(int Id);
  virtual void AfterDelete();
  virtual void SetInsertAllowed(bool Value);
  virtual void ClearList();

  int ItemCount();
  int CurrentId();

  // ---- record commands of the main window
  void Insertrecord() override;
  void Editrecord() override;
  void Deleterecord() override;
  void SetEditable(bool Value) override;

  // ---- published handlers
  virtual void actInsertExecute(TObject *Sender);
  virtual void actEditExecute(TObject *Sender);
  virtual void actDeleteExecute(TObject *Sender);
  virtual void dbgDataListDblClick(TObject *Sender);
  virtual void dbgDataListEnter(TObject *Sender);
  virtual void dbgDataListExit(TObject *Sender);
  virtual void kbmDataListAfterScroll(TDataSet *DataSet);
  virtual void tmrChangeRecordTimer(TObject *Sender);

protected:
  void CreateComponents() override;
  void BindComponents() override;
};
