#pragma once
// TDMMEMRelatieloader: the projects read once and joined in memory with their debtor, region and
// district names, so that planning windows look a project up in a memory table instead of
// running a query per row.

#include <functional>
#include <string>

#include "db/DM_Quorvanel.h"

class TkbmMemTable;

class TDMMEMRelatieloader : public TDMQuorvanel {
  TL_CLASS(TDMMEMRelatieloader, TDMQuorvanel)
public:
  explicit TDMMEMRelatieloader(TComponent *owner = nullptr);
  TUniQvQuery *qryrelatie = nullptr;
  TkbmMemTable *kbmRelatie = nullptr, *kbmDebiteur = nullptr, *kbmRayon = nullptr, *kbmDistrict = nullptr;
  std::function<void(const std::string &)> OnProgressText;
  std::function<void(TDataSet *)> OnLoadStart, OnLoadStep;
  void LoadAll();

private:
  void CopyInto(const std::string &sql, TkbmMemTable *table);
};
