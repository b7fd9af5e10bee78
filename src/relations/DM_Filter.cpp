#include "relations/DM_Filter.h"

#include "db/DBHooks.h"
#include "db/DBUtils.h"

TL_IMPLEMENT_COMPONENT(TDMFilter, TDMQuorvanel)
TL_REGISTER_CLASS(TDMFilter)

std::function<bool(TDMFilter *)> TDMFilter::ShowWindow;

void TDMFilter::SetGroup(const std::string &group) {
  FGroup = group;
  FBuilt = false;
}

void TDMFilter::SetSelected(const std::string &code) { FPreselection = {code}; }

void TDMFilter::SetSortField(const std::string &field) { FSortField = field == "2" ? "2" : "1"; }

void TDMFilter::SetSortOrder(int order) {
  if (order == FSortOrder)
    return;
  FSortOrder = order;
  const std::set<std::string> ticked = GetCheckedValues();
  BuildItems(&ticked);
}

void TDMFilter::BuildItems(const std::set<std::string> *ticked) {
  Items.clear();
  auto q = NewQuery();
  // Order by code (as a number where the group's codes are numbers) or by description.
  const std::string order = FSortField == "2" ? "DS_DESCRIPTION" : "cast(DS_VALUE as integer)";
  tl::db::OpenWith(*q,
                   "select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = :p order by " + order +
                       (FSortOrder == 2 ? " desc" : ""),
                   {{"p", FGroup}});
  for (; !q->Eof(); q->Next()) {
    TItem item{q->Fields()[0]->AsString(), tl::db::TranslateUserMessageVia(q->Fields()[1]->AsString()), false};
    if (ticked)
      item.Checked = ticked->count(item.Code) > 0;
    else
      item.Checked = FMultiSelect || FPreselection.count(item.Code) > 0;
    Items.push_back(item);
  }
  FBuilt = true;
}

std::set<std::string> TDMFilter::GetCheckedValues() const {
  std::set<std::string> codes;
  for (const TItem &i : Items)
    if (i.Checked)
      codes.insert(i.Code);
  return codes;
}

std::string TDMFilter::BuildCondition(const std::string &fieldName, int kind) const {
  bool all = true;
  std::string list;
  for (const TItem &i : Items) {
    if (!i.Checked) {
      all = false;
      continue;
    }
    // Codes come from the description table; integer codes are checked to be numbers.
    if (kind == 3) {
      try {
        list += std::to_string(std::stoi(i.Code)) + ",";
      } catch (...) {
        // A code that is no number can match no integer code: left out of the list.
      }
    } else {
      std::string quoted;
      for (char c : i.Code)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
      list += "\"" + quoted + "\",";
    }
  }
  if (all)
    return "";
  if (list.empty())
    return fieldName + " in (NULL)";
  list.back() = ')';
  return fieldName + " in (" + list;
}

std::string TDMFilter::GetRelationKindCondition() {
  if (!Items.empty())
    Items.front().Checked = false;
  return BuildCondition("REL_KIND_ID", 3);
}

int TDMFilter::GetFirstCheckedValue() const {
  for (const TItem &i : Items)
    if (i.Checked)
      try {
        return std::stoi(i.Code);
      } catch (...) {
        return 0;
      }
  return 0;
}

std::string TDMFilter::GetFirstCheckedDescription() const {
  for (const TItem &i : Items)
    if (i.Checked)
      return i.Description;
  return "";
}

bool TDMFilter::Execute() {
  if (!FBuilt)
    BuildItems();
  return ShowWindow && ShowWindow(this);
}
