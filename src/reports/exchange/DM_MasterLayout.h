#pragma once
// The layouts linked to a master record (for example an employee) within one module, and the
// log of what was printed for that master with which layout. The owning module sets Origin
// (its layout kind) right after creating the module, before any other call.

#include <string>

#include "db/DM_Quorvanel.h"

class TDataSource;
class TkbmMemTable;

class TdmMasterLayout : public TDMQuorvanel {
  TL_CLASS(TdmMasterLayout, TDMQuorvanel)
public:
  explicit TdmMasterLayout(TComponent *owner = nullptr);

  int Origin = 0;
  TUniQvQuery *qryLayouts = nullptr;
  TDataSource *dsLayouts = nullptr;
  TUniQvQuery *qryAllLayoutsToSelect = nullptr;
  TkbmMemTable *kbmAllLayoutsToSelect = nullptr;
  TDataSource *dsAllLayoutsToSelect = nullptr;
  TUniQvQuery *qryLayoutsPrinted = nullptr;
  TDataSource *dsLayoutPrinted = nullptr;
  TUniQvQuery *qryIs = nullptr;

  void InsertMasterLayout(int Master, int Layout);
  void DeleteMasterLayout(int Master, int Layout);
  bool MasterLayoutExists(int Master, int Layout);
  void LoadLayoutsToSelect(int Master);
  void MarkLinkedLayouts(int Master);
  void SaveLayoutSelection(int Master);
  void OpenMasterLayouts(int Master);
  void OpenLayoutsPrinted(int Master);
  void InsertLayoutPrinted(int Master, int Layout, const std::string &Description, int Status);
  std::string GetLayoutDescription(int Layout);
};
