#pragma once
// TDMFilter: a pick list over one group of the descriptions in which the user ticks one or
// several codes; the relation list narrows itself by the relation kinds, address kinds or
// communication kinds ticked. The ticks live here; the filter window shows and changes them.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "db/DM_Quorvanel.h"

class TDMFilter : public TDMQuorvanel {
  TL_CLASS(TDMFilter, TDMQuorvanel)
public:
  explicit TDMFilter(TComponent *owner = nullptr) : TDMQuorvanel(owner) {}

  struct TItem {
    std::string Code, Description;
    bool Checked = false;
  };
  std::vector<TItem> Items;

  void SetGroup(const std::string &group);
  void SetMultiSelect(bool value) { FMultiSelect = value; }
  bool MultiSelect() const { return FMultiSelect; }
  void SetSelected(const std::string &code);
  void SetSortField(const std::string &field);
  void SetSortOrder(int order);
  // Reads the group's items again, ticking the given codes (or, without a list, all of them with
  // multi-selection and the preselection without).
  void BuildItems(const std::set<std::string> *ticked = nullptr);
  std::set<std::string> GetCheckedValues() const;
  // The condition of the ticked codes ("Field in (...)"); empty when every item is ticked.
  // Kind 1: text codes in double quotes; 3: integer codes.
  std::string BuildCondition(const std::string &fieldName, int kind) const;
  std::string GetRelationKindCondition();
  int GetFirstCheckedValue() const;
  std::string GetFirstCheckedDescription() const;
  // Shows the filter window (installed by the windows layer); true on OK.
  bool Execute();
  static std::function<bool(TDMFilter *)> ShowWindow;

private:
  std::string FGroup;
  bool FMultiSelect = true;
  std::set<std::string> FPreselection;
  std::string FSortField = "1";
  int FSortOrder = 1;
  bool FBuilt = false;
};
