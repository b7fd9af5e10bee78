#pragma once
// TDMDetail: a data module that shows the detail rows of a master data set. Attached, its query
// follows the master through its parameters; detached, it stands alone. A descendant sets the
// query text for the key in PrepareQuery.

#include <string>

#include "ui/DM_Selection.h"

class TDataSource;

class TDMDetail : public TDMSelection {
  TL_CLASS(TDMDetail, TDMSelection)
public:
  explicit TDMDetail(TComponent *owner = nullptr);

  TUniQvQuery *qrydetail = nullptr;
  TDataSource *dsdetail = nullptr;

  TDataSource *MasterSource() const { return FMasterSource; }
  const std::string &DetailKey() const { return FDetailKey; }
  bool Detached() const { return FDetached; }

  // ---- virtual operations, in their given order
  virtual void SetDetailKey(const std::string &Value);
  // Switches between following the master and standing alone; the query is made anew and opened.
  virtual void SetDetached(bool Value);
  // Sets the query text; the base only says that a descendant must.
  virtual void PrepareQuery();
  virtual void OpenDetail();
  virtual void RefreshDetail();
  // Posts a record in edit, then closes.
  virtual void CloseDetail();

  // The master data source (not owned) becomes the query's master.
  void SetMasterSource(TDataSource *Value);

protected:
  void Notification(TComponent *component, TOperation operation) override;

private:
  TDataSource *FMasterSource = nullptr;
  std::string FDetailKey;
  bool FDetached = false;
};
