#pragma once
// The data pump's windows. The table overview connects to one database, lists its tables with a
// tick each, counts and empties the ticked tables and opens the table viewer on its database;
// the data pump window holds two overviews, the source and the destination, and copies tables
// between them, reporting per table what was copied.

#include <string>
#include <vector>

#include "app/dbtools/DM_Tablelist.h"
#include "platform/grid/DBGrids.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/Frm_Quorvanel.h"

class TFrmTableList : public TFrmQuorvanel {
  TL_CLASS(TFrmTableList, TFrmQuorvanel)
public:
  explicit TFrmTableList(TComponent *AOwner);

  TEdit *Edtdbname = nullptr, *edtservername = nullptr, *edtUser = nullptr, *edtPassw = nullptr;
  TComboBox *cmbServerType = nullptr, *cmbAuthentication = nullptr;
  TButton *btnBrowse = nullptr, *BitBtn1 = nullptr, *BtnClose = nullptr, *BitBtn2 = nullptr;
  TDBGrid *dxDBGActivities = nullptr;
  TPopupMenu *pmTables = nullptr;
  TActionList *ActionList = nullptr;
  TAction *ActPrint = nullptr, *ActTableViewer = nullptr, *ActViewData = nullptr, *ActDeleteallrecords = nullptr, *actCountRecords = nullptr,
          *ActSelectAll = nullptr, *actDeselectAll = nullptr, *actExportToTextfile = nullptr,
          *actImportFromTextFile = nullptr, *Actimportdbfile = nullptr;

  TDMTablelist *DM() const { return FDM; }
  void SetLogicalName(const std::string &name) { FLogicalName = name; }
  const std::string &LogicalName() const { return FLogicalName; }
  // The ticked tables, in list order.
  std::vector<std::string> TickedTables() const;
  void SetTicked(const std::string &table, bool ticked);
  // The table of the list's current row.
  std::string CurrentTable() const;
  TCustomForm *Viewer() const { return FViewer; }

  void WndProc(TMessage &message) override;

protected:
  void CreateComponents() override;
  void Notification(TComponent *component, TOperation operation) override;

private:
  void OpenClick();
  void OpenViewer();
  // Runs the work for every ticked table in one transaction of this side's database.
  void ForTicked(const std::function<void(const std::string &)> &work);
  TDMTablelist *FDM = nullptr;
  std::string FLogicalName;
  TCustomForm *FViewer = nullptr;
};

class TFrmDatapump : public TFrmQuorvanel {
  TL_CLASS(TFrmDatapump, TFrmQuorvanel)
public:
  explicit TFrmDatapump(TComponent *AOwner);

  TPanel *PnlSource = nullptr, *PnlDestination = nullptr, *PnlDirection = nullptr;
  TButton *btnCopy = nullptr, *btnCopyAll = nullptr, *btnCopyBack = nullptr, *btnCopyAllBack = nullptr;
  TProgressBar *pgBar = nullptr;
  TMemo *memReport = nullptr;
  TFrmTableList *Source = nullptr, *Destination = nullptr;

  // What the last copy did, table by table.
  const std::vector<TPumpResult> &Results() const { return FResults; }

protected:
  void CreateComponents() override;

private:
  void Copy(TFrmTableList *from, const std::vector<std::string> &tables, bool untick);
  std::vector<TPumpResult> FResults;
};
