#pragma once
// TDMHistory: the query of the change-history viewer. It joins the change rows of TBL_HISTORY
// with the record kinds of TBL_HISTORY_RELATIONS and keeps them to the kinds asked for, one
// record and a range of change moments; every setter reopens the query.

#include <string>

#include "db/DM_Quorvanel.h"
#include "platform/rtl/DateUtils.h"

class TDataSource;

class TDMHistory : public TDMQuorvanel {
  TL_CLASS(TDMHistory, TDMQuorvanel)
public:
  explicit TDMHistory(TComponent *owner);

  TUniQvQuery *qryHistory = nullptr;
  TDataSource *dsHistory = nullptr;

  // A comma list of TBL_HISTORY_RELATIONS ids ("8,540"). Only whole numbers count: anything
  // else in the list is no kind of record and is left out.
  void SetOrigins(const std::string &Origins);
  void SetMaster(int Id);
  void SetDateFrom(TDateTime Value);
  void SetDateUntil(TDateTime Value);

  const std::string &Origins() const { return FOrigins; }
  int Master() const { return FMaster; }
  TDateTime DateFrom() const { return FDateFrom; }
  TDateTime DateUntil() const { return FDateUntil; }

private:
  void Reopen();
  std::string FOrigins;
  int FMaster = -1;
  TDateTime FDateFrom = 0, FDateUntil = 0;
  bool FMasterSet = false, FFromSet = false, FUntilSet = false;
};
