#include "ui/Dm_History.h"

#include <cctype>

#include "db/DBUtils.h"
#include "platform/db/DB.h"

TL_IMPLEMENT_COMPONENT(TDMHistory, TDMQuorvanel)

namespace {
std::string Statement(const std::string &originCondition) {
  return "select * from tbl_history H\n"
         "join tbl_history_relations HR on H.his_rel_type = HR.HR_ID\n"
         "where " +
         originCondition +
         "\n"
         "and H.HIS_REL_ID = :master\n"
         "and H.HIS_DATE >= :DateFrom and H.HIS_DATE <= :DateUntil\n"
         // Changes of one second keep the order they were made in, the newest first.
         "order by H.HIS_DATE desc, H.HIS_ID desc";
}

// The ids of the list written back as numbers only.
std::string CleanIdList(const std::string &list) {
  std::string out, item;
  auto flush = [&] {
    size_t b = item.find_first_not_of(' '), e = item.find_last_not_of(' ');
    std::string t = b == std::string::npos ? "" : item.substr(b, e - b + 1);
    bool number = !t.empty();
    for (size_t i = 0; i < t.size(); ++i)
      if (!std::isdigit(static_cast<unsigned char>(t[i])) && !(i == 0 && t[i] == '-' && t.size() > 1)) number = false;
    if (number) out += (out.empty() ? "" : ",") + t;
    item.clear();
  };
  for (char c : list) {
    if (c == ',') flush();
    else item += c;
  }
  flush();
  return out;
}
} // namespace

TDMHistory::TDMHistory(TComponent *owner) : TDMQuorvanel(owner) {
  qryHistory = new TUniQvQuery(this);
  qryHistory->SetName("qryHistory");
  qryHistory->SetDatabaseName(DefaultDatabaseName);
  qryHistory->SetReadOnly(true);
  // No rows until the host has named the kinds of record.
  qryHistory->SQL()->SetText(Statement("1 = 0"));
  dsHistory = new TDataSource(this);
  dsHistory->SetName("dsHistory");
  dsHistory->SetDataSet(qryHistory);
}

void TDMHistory::Reopen() {
  qryHistory->Close();
  // Bounds not given yet stay empty and match nothing.
  TParam *master = qryHistory->ParamByName("master");
  FMasterSet ? master->SetAsInteger(FMaster) : master->Clear();
  TParam *from = qryHistory->ParamByName("DateFrom");
  FFromSet ? from->SetAsDateTime(FDateFrom) : from->Clear();
  TParam *until = qryHistory->ParamByName("DateUntil");
  FUntilSet ? until->SetAsDateTime(FDateUntil) : until->Clear();
  qryHistory->Open();
}

void TDMHistory::SetOrigins(const std::string &Origins) {
  FOrigins = CleanIdList(Origins);
  qryHistory->Close();
  qryHistory->SQL()->SetText(Statement(FOrigins.empty() ? "1 = 0" : "H.his_rel_type in (" + FOrigins + ")"));
  Reopen();
}

void TDMHistory::SetMaster(int Id) {
  FMaster = Id;
  FMasterSet = true;
  Reopen();
}

void TDMHistory::SetDateFrom(TDateTime Value) {
  FDateFrom = Value;
  FFromSet = true;
  Reopen();
}

void TDMHistory::SetDateUntil(TDateTime Value) {
  FDateUntil = Value;
  FUntilSet = true;
  Reopen();
}
