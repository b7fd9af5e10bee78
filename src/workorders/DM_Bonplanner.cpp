#include "workorders/DM_Bonplanner.h"

#include <cmath>
#include <sstream>

#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "platform/db/DB.h"

TL_IMPLEMENT_COMPONENT(TDMBonplanner, TDMQuorvanel)
TL_IMPLEMENT_COMPONENT(TDMAfmeldenBonnen, TDMQuorvanel)

namespace {

int WeekCodeOf(TDateTime date) {
  int year = 0;
  int week = WeekOfTheYear(date, year);
  return year * 100 + week;
}

Variant IdOrNull(int id) { return id > 0 ? Variant(id) : Variant(::Null); }

std::vector<int> ParseIds(const std::string &text) {
  std::vector<int> ids;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    size_t a = part.find_first_not_of(' ');
    if (a == std::string::npos)
      continue;
    // Only whole numbers pass: any other text is refused before it could reach a statement.
    std::string number = part.substr(a, part.find_last_not_of(' ') - a + 1);
    size_t used = 0;
    int id = std::stoi(number, &used);
    if (used != number.size())
      throw EConvertError("'" + number + "' is geen geldig werkbonnummer");
    ids.push_back(id);
  }
  return ids;
}

} // namespace

TDMBonplanner::TDMBonplanner(TComponent *owner) : TDMQuorvanel(owner) {}

void TDMBonplanner::SetPlanDate(TDateTime date) {
  FPlanDate = std::floor(date);
  int y, m, d;
  DecodeDate(FPlanDate, y, m, d);
  FYear = y;
  FMonth = m;
  FQuarter = (m - 1) / 3 + 1;
  FWeekCode = WeekCodeOf(FPlanDate);
}

void TDMBonplanner::SetContext(int contractId) {
  FContract = contractId;
  FOrgUnit = 0;
  if (!UseOrganizationUnits())
    return;
  // The organisation unit of the contract, else of the building, else of the debtor.
  for (int id : {contractId, FBuilding, FDebtor}) {
    Variant v = SelectSingleValue("select first 1 RF_OU_ID from TBL_ROWFILTER where RF_ROW_ID = :ID", {{"ID", Variant(id)}});
    if (!v.IsNullOrEmpty()) {
      FOrgUnit = v.AsInteger();
      return;
    }
  }
}

void TDMBonplanner::AddTask(int taskId, int workTypeId, int departmentId, int frequency, int salesTimeUnit,
                            double salesTariff, int contractTariffId, double hours, int vatCode, int turnoverAccount,
                            const std::string &description, int occurrence, bool print, TDateTime startTime,
                            double discount, bool publishToApp) {
  TTaak t;
  t.TaskId = taskId;
  t.WorkTypeId = workTypeId;
  t.DepartmentId = departmentId;
  t.Frequency = frequency;
  t.SalesTimeUnit = salesTimeUnit;
  t.SalesTariff = salesTariff;
  t.ContractTariffId = contractTariffId;
  t.Hours = hours;
  t.VatCode = vatCode;
  t.TurnoverAccount = turnoverAccount;
  t.Description = description;
  t.Occurrence = occurrence;
  t.Print = print;
  t.StartTime = startTime;
  t.Discount = discount;
  t.PublishToApp = publishToApp;
  // Units 1 to 8 are invoiced by period, not per work order: no amount here.
  double amount = salesTimeUnit == 9 ? hours * salesTariff : salesTimeUnit == 10 ? salesTariff : 0;
  t.Amount = amount * (1 - discount / 100.0);
  if (FSalesTimeUnit != 9 && FSalesTimeUnit != 10)
    FSalesTimeUnit = salesTimeUnit;
  FTasks.push_back(t);
}

int TDMBonplanner::InsertOne(TDateTime day, int previousId, bool copyMaterials) {
  SetPlanDate(day);
  int wfId = static_cast<int>(NextGeneratorValue(0, DefaultDatabaseName, "GN_WORKFLOW", 1));
  double hours = 0, amount = 0;
  for (const TTaak &t : FTasks) {
    hours += t.Hours;
    amount += t.Amount;
  }
  tl::db::ExecWith(DefaultDatabaseName,
                   "insert into TBL_WORKFLOW (WF_ID, WF_BONNR, WF_PROJECT, WF_DEBITEUR, WF_SUB_ID, WF_CONTRACTOR_ID, "
                   "WF_CONTRACTOR_TYPE, WF_HANDMATIG, WF_DOCTYPE, WF_ROUND_ID, WF_FREQUENCY, WF_ADDRESS_ID, "
                   "WF_TIMEUNIT_SALES_ID, WF_PAYMENTMODE, WF_DAT_PLN_START, WF_DAT_PLN_GEREED, WF_WEEK, WF_ORGPLANDATE, "
                   "WF_PREV_ID, WF_TIMEAMOUNT, WF_OMZET, WF_STARTED, WF_READY, WF_STATE, WF_OU_ID) values (:ID, :ID, "
                   ":PROJECT, :DEBTOR, :CONTRACT, :CONTRACTOR, :CTYPE, :MANUAL, :LAYOUT, :ROUND, :FREQ, :ADDRESS, "
                   ":UNIT, :PAYMODE, :START, :READY, :WEEK, :ORG, :PREV, :HOURS, :AMOUNT, 'F', 'F', 0, :OU)",
                   {{"ID", Variant(wfId)},
                    {"PROJECT", IdOrNull(FBuilding)},
                    {"DEBTOR", IdOrNull(FDebtor)},
                    {"CONTRACT", IdOrNull(FContract)},
                    {"CONTRACTOR", IdOrNull(FContractor)},
                    {"CTYPE", Variant(FContractorType)},
                    {"MANUAL", Variant(FManual)},
                    {"LAYOUT", IdOrNull(FLayout)},
                    {"ROUND", IdOrNull(FRound)},
                    {"FREQ", Variant(FFrequency)},
                    {"ADDRESS", IdOrNull(FAddress)},
                    {"UNIT", Variant(FSalesTimeUnit)},
                    {"PAYMODE", Variant(FPaymentMode)},
                    {"START", Variant::FromDate(FPlanDate)},
                    {"READY", Variant::FromDate(FPlanDate + 7)},
                    {"WEEK", Variant(FWeekCode)},
                    {"ORG", Variant::FromDate(FPlanDate)},
                    {"PREV", IdOrNull(previousId)},
                    {"HOURS", Variant(hours)},
                    {"AMOUNT", Variant(amount)},
                    {"OU", IdOrNull(FOrgUnit)}});
  tl::db::TPreparedStatement plan(
      "insert into TBL_PLANNING (PLAN_TEST, PLAN_WIZNUM, PLAN_TARIEF_ID, PLAN_GEBOUWNUMMER, PLAN_AFDELING, "
      "PLAN_WERKKODE, PLAN_DATUM, PLAN_ORGPLANDATE, PLAN_WEEK, PLAN_YEAR, PLAN_MONTH, PLAN_PERIODE, PLAN_TIJD, "
      "PLAN_TIME_USED, PLAN_USED_TIME, PLAN_PRINT, PLAN_DESCRIPTION, PLAN_TIMEUNIT_SALES_ID, PLAN_TARIEF, "
      "PLAN_OMZET_SALES, PLAN_CALCOMZET, PLAN_OMZET, PLAN_BTW_ID, PLAN_AANTDAGEN, PLAN_FREQUENTIE, PLAN_LINE, "
      "PLAN_STARTTIME, PLAN_DISCOUNT, PLAN_PUBLISH_TO_APP) values (:TEST, :TASK, :TARIFF, :PROJECT, :DEP, :WORK, "
      ":DATE, :DATE, :WEEK, :YEAR, :MONTH, :MONTH, :HOURS, :HOURS, 0, :PRN, :DESCR, :UNIT, :TARIEF, :AMOUNT, "
      ":AMOUNT, :TURNOVER, :VAT, 1, :FREQ, :LINE, :STARTTIME, :DISCOUNT, :APP)");
  tl::db::TPreparedStatement link("insert into TBL_HANDELING_WORKFLOW (BH_HANDELING_ID, BH_WORKFLOW_ID) values (:P, :W)");
  int line = 0;
  for (const TTaak &t : FTasks) {
    int planId = static_cast<int>(NextGeneratorValue(0, DefaultDatabaseName, "GN_PLAN", 1));
    plan.Execute({{"TEST", Variant(planId)},
                  {"TASK", Variant(t.TaskId)},
                  {"TARIFF", IdOrNull(t.ContractTariffId)},
                  {"PROJECT", IdOrNull(FBuilding)},
                  {"DEP", IdOrNull(t.DepartmentId)},
                  {"WORK", IdOrNull(t.WorkTypeId)},
                  {"DATE", Variant::FromDate(FPlanDate)},
                  {"WEEK", Variant(FWeekCode)},
                  {"YEAR", Variant(FYear)},
                  {"MONTH", Variant(FMonth)},
                  {"HOURS", Variant(t.Hours)},
                  {"PRN", Variant(std::string(t.Print ? "T" : "F"))},
                  {"DESCR", Variant(t.Description.substr(0, 25))},
                  {"UNIT", Variant(t.SalesTimeUnit)},
                  {"TARIEF", Variant(t.SalesTariff)},
                  {"AMOUNT", Variant(t.Amount)},
                  {"TURNOVER", IdOrNull(t.TurnoverAccount)},
                  {"VAT", IdOrNull(t.VatCode)},
                  {"FREQ", Variant(t.Frequency)},
                  {"LINE", Variant(++line)},
                  {"STARTTIME", Variant::FromDate(t.StartTime)},
                  {"DISCOUNT", Variant(t.Discount)},
                  {"APP", Variant(std::string(t.PublishToApp ? "T" : "F"))}});
    link.Execute({{"P", Variant(planId)}, {"W", Variant(wfId)}});
  }
  if (copyMaterials && previousId > 0) {
    auto q = NewQuery();
    tl::db::OpenWith(*q, "select BM_ARTICLENUMBER, BM_DESCRIPTION, BM_AMOUNT, BM_PRICE from TBL_BONMATERIAAL "
                         "where BM_WF_ID = :W order by BM_ID",
                     {{"W", Variant(previousId)}});
    tl::db::TPreparedStatement mat("insert into TBL_BONMATERIAAL (BM_ID, BM_WF_ID, BM_ARTICLENUMBER, BM_DESCRIPTION, "
                                   "BM_AMOUNT, BM_PRICE) values (gen_id(GN_BONMATERIAAL, 1), :W, :A, :D, :N, :P)");
    for (; !q->Eof(); q->Next())
      mat.Execute({{"W", Variant(wfId)},
                   {"A", q->Fields()[0]->AsVariant()},
                   {"D", q->Fields()[1]->AsVariant()},
                   {"N", q->Fields()[2]->AsVariant()},
                   {"P", q->Fields()[3]->AsVariant()}});
  }
  return wfId;
}

int TDMBonplanner::InsertWorkOrder() {
  tl::db::TTransactionScope tx;
  int id = InsertOne(FPlanDate, 0, false);
  tx.Commit();
  return id;
}

std::vector<int> TDMBonplanner::CreateWorkOrders(bool copyMaterials) {
  std::vector<int> ids;
  tl::db::TTransactionScope tx;
  for (const TDay &day : Days)
    ids.push_back(InsertOne(day.Date, day.PreviousWorkOrder, copyMaterials));
  tx.Commit();
  return ids;
}

bool TDMAfmeldenBonnen::DeleteWorkOrders() {
  std::vector<int> ids = ParseIds(WorkOrderIds);
  if (ids.empty())
    return true;
  for (int id : ids)
    if (!SelectSingleValue("select WF_ID from TBL_WORKFLOW where WF_ID = :W and WF_STARTED = 'T'", {{"W", Variant(id)}})
             .IsNullOrEmpty())
      return false;
  tl::db::TTransactionScope tx;
  tl::db::TPreparedStatement memos("delete from TBL_MEMO where TM_ORIGIN = 114 and TM_MASTER = :W");
  tl::db::TPreparedStatement materials("delete from TBL_BONMATERIAAL where BM_WF_ID = :W");
  tl::db::TPreparedStatement orders("delete from TBL_WORKFLOW where WF_ID = :W");
  for (int id : ids) {
    memos.Execute({{"W", Variant(id)}});
    materials.Execute({{"W", Variant(id)}});
    orders.Execute({{"W", Variant(id)}});
  }
  tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_HANDELING_WORKFLOW where not exists (select WF_ID from "
                                        "TBL_WORKFLOW where WF_ID = BH_WORKFLOW_ID)");
  tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_PLANNING where not exists (select BH_HANDELING_ID from "
                                        "TBL_HANDELING_WORKFLOW where BH_HANDELING_ID = PLAN_TEST)");
  tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_MEMO where TM_ORIGIN = 5 and not exists (select PLAN_TEST "
                                        "from TBL_PLANNING where PLAN_TEST = TM_MASTER)");
  tx.Commit();
  return true;
}
