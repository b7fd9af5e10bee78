#include "planning/un_TerugkeerList.h"

#include <cmath>
#include <map>
#include <mutex>

#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "platform/db/DB.h"
#include "platform/rtl/DateUtils.h"

namespace {

const char *const kFields[][2] = {
    {"RI_ID", "ID"},
    {"RI_RESOURCE", "RelatieID"},
    {"RI_RESOURCE_KIND", "KindID"},
    {"RI_ALL_DAY", "HeleDag"},
    {"RI_DATE_FROM", "DatumVan"},
    {"RI_DATE_UNTIL", "DatumTot"},
    {"RI_TIME_FROM", "TijdVan"},
    {"RI_TIME_UNTIL", "TijdTot"},
    {"RI_AVAILABLE_ITEM_ID", "BeschikbaarheidsTypeID"},
    {"RI_RETURN_TERM", "TerugkeerTermijn"},
    {"RI_STOPS_AFTER_N_TIMES", "TerugkeerStopNaAantal"},
    {"RI_RETURN_PERIOD", "TerugkeerPeriode"},
    {"RI_EVERY_N_DAYS", "ElkeNDagen"},
    {"RI_DAY_KIND", "DagType"},
    {"RI_EVERY_N_WEEKS", "ElkeNWeken"},
    {"RI_WEEKDAYS", "WelkeDagen"},
    {"RI_MONTH_KIND", "MaandType"},
    {"RI_DAY_OF_MONTH", "DagInMaand"},
    {"RI_EVERY_N_MONTHS", "ElkeNMaanden"},
    {"RI_DAY_TYPE_OF_MONTH", "HoeveelsteDag"},
    {"RI_RETURNDAY_OF_MONTH", "MaandTerugkeerDag"},
    {"RI_YEAR_KIND", "JaarType"},
    {"RI_YEAR_AMOUNT", "JaarAantal"},
    {"RI_REMARK", "Remark"},
    {"RI_FUNCTION", "Functie"},
    {"RI_HOURTYPE", "Typewerk"},
    {"RI_PERCENTAGE", "Percentage"},
    {"RI_PLAN_HOURS", "Uren"},
    {"RI_PARENT_ID", "Parent"},
    {"RI_LABOURCONTRACT_ID", "LabourContract"},
    {"RI_RPL_HOURTYPE", "RplHourType"},
    {"RI_RPL_PARENT", "RplParent"},
    {"RI_RPL_CONTRACTTYPE", "RplContracttype"},
    {"RI_HOURSMONTHLY", "HoursMonthly"},
    {"RI_HOURSAWEEK", "HoursaWeek"},
    {"RI_SEASON", "Season"},
    {"RI_STARTSEASON", "StartSeason"},
    {"RI_ENDSEASON", "EndSeason"},
    {"RI_START_WEEK", "StartWeek"},
};

int IntOf(TDataSet *ds, const char *name, int otherwise) {
  TField *f = ds->FindField(name);
  return f && !f->IsNull() ? f->AsInteger() : otherwise;
}
double FloatOf(TDataSet *ds, const char *name, double otherwise) {
  TField *f = ds->FindField(name);
  return f && !f->IsNull() ? f->AsFloat() : otherwise;
}
std::string TextOf(TDataSet *ds, const char *name) {
  TField *f = ds->FindField(name);
  return f && !f->IsNull() ? f->AsString() : std::string();
}
std::optional<TDateTime> DateOf(TDataSet *ds, const char *name) {
  TField *f = ds->FindField(name);
  if (!f || f->IsNull())
    return std::nullopt;
  TDateTime v = f->AsDateTime();
  return v > 0 ? std::optional<TDateTime>(v) : std::nullopt;
}
bool BoolOf(TDataSet *ds, const char *name) { return TextOf(ds, name) == "T"; }

Variant DateValue(TDateTime d) { return Variant::FromDate(d); }
constexpr double kHoursPerMonthFactor = 4.3333333333333333;

} // namespace

TBeschikbaarheidsType TTerugkeerList::GetAvailabilityType(int id) {
  // The kinds do not change while the program runs: they are read on first use and kept.
  static std::mutex lock;
  static std::map<int, TBeschikbaarheidsType> kinds;
  static bool loaded = false;
  std::lock_guard<std::mutex> guard(lock);
  if (!loaded) {
    auto q = NewQuery();
    q->SQL()->SetText("select DS_DESCRIPTION as DESCRIPTION, DS_PROJECT as KIND, DS_VALUE as VALUE_ from "
                      "TBL_DESCRIPTIONS where (DS_GROUP = 'HLBSTP')");
    q->Open();
    for (; !q->Eof(); q->Next()) {
      TBeschikbaarheidsType t;
      t.ID = StrToIntDef(q->FieldByName("VALUE_")->AsString(), -1);
      t.Description = q->FieldByName("DESCRIPTION")->AsString();
      t.Kind = static_cast<uint8_t>(q->FieldByName("KIND")->IsNull() ? 0 : q->FieldByName("KIND")->AsInteger());
      if (t.ID >= 0)
        kinds.emplace(t.ID, t);
    }
    loaded = true;
  }
  auto found = kinds.find(id);
  if (found == kinds.end()) {
    TBeschikbaarheidsType unknown;
    unknown.ID = id; // the value stays with the item even when its kind is not known
    return unknown;
  }
  return found->second;
}

TTerugkeerList::TTerugkeerList() = default;
TTerugkeerList::~TTerugkeerList() { Clear(); }

void TTerugkeerList::Clear() { FItems.clear(); }

TTerugkeerItem TTerugkeerList::NewItem() { return TTerugkeerItem(); }

int TTerugkeerList::Add(const TTerugkeerItem &item) {
  FItems.push_back(item);
  return Count() - 1;
}

int TTerugkeerList::IndexOfID(int id) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].ID == id)
      return static_cast<int>(i);
  return -1;
}

std::string TTerugkeerList::SelectFields(const std::string &prefix) {
  std::string text;
  for (const auto &f : kFields) {
    if (!text.empty())
      text += ",\n";
    text += (prefix.empty() ? "" : prefix + ".") + f[0] + " as " + f[1];
  }
  return text;
}

int TTerugkeerList::OpenAndLoad(const std::string &sql, const std::vector<std::pair<std::string, int>> &params) {
  Clear();
  auto q = NewQuery();
  q->SQL()->SetText(sql);
  for (const auto &[name, value] : params)
    q->ParamByName(name)->SetValue(Variant(value));
  q->Open();
  int last = LoadFromDataSet(q.get());
  q->Close();
  return last;
}

void TTerugkeerList::Load() { OpenAndLoad("select " + SelectFields("") + "\nfrom TBL_RETURN_ITEM order by RI_ID", {}); }

int TTerugkeerList::LoadFor(int resource, int kind) {
  FResource = resource;
  FKind = kind;
  return OpenAndLoad("select " + SelectFields("") +
                         "\nfrom TBL_RETURN_ITEM where (RI_RESOURCE = :RelatieID) and (RI_RESOURCE_KIND = :KindID) "
                         "order by RI_ID",
                     {{"RelatieID", resource}, {"KindID", kind}});
}

int TTerugkeerList::LoadChildren(int parent, int kind) {
  FResource = parent;
  FKind = kind;
  return OpenAndLoad("select " + SelectFields("") +
                         "\nfrom TBL_RETURN_ITEM where (RI_PARENT_ID = :Parent) and (RI_RESOURCE_KIND = :KindID) "
                         "order by RI_ID",
                     {{"Parent", parent}, {"KindID", kind}});
}

int TTerugkeerList::LoadFromDataSet(TDataSet *ds) {
  int last = -1;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    TTerugkeerItem it;
    it.ID = IntOf(ds, "ID", -1);
    it.RelatieID = IntOf(ds, "RelatieID", -1);
    it.KindID = IntOf(ds, "KindID", -1);
    it.Beschikbaarheid = GetAvailabilityType(IntOf(ds, "BeschikbaarheidsTypeID", -1));
    it.HeleDag = BoolOf(ds, "HeleDag");
    it.DatumVan = DateOf(ds, "DatumVan");
    it.DatumTot = DateOf(ds, "DatumTot");
    TField *tv = ds->FindField("TijdVan");
    TField *tt = ds->FindField("TijdTot");
    it.TijdVan = tv && !tv->IsNull() && tv->AsDateTime() > 0 ? tv->AsDateTime() : 1e-7;
    it.TijdTot = tt && !tt->IsNull() && tt->AsDateTime() > 0 ? tt->AsDateTime() : 0.9999999;
    it.TerugkeerTermijn = static_cast<uint8_t>(IntOf(ds, "TerugkeerTermijn", 0));
    it.TerugkeerPeriode = static_cast<uint8_t>(IntOf(ds, "TerugkeerPeriode", 1));
    it.TerugkeerStopNaAantal = IntOf(ds, "TerugkeerStopNaAantal", -1);
    it.ElkeNDagen = IntOf(ds, "ElkeNDagen", -1);
    it.DagType = static_cast<uint8_t>(IntOf(ds, "DagType", 1));
    it.ElkeNWeken = IntOf(ds, "ElkeNWeken", -1);
    std::string days = TextOf(ds, "WelkeDagen").substr(0, MaxCycleDays);
    if (it.TerugkeerPeriode == rppNDays)
      it.NDagen = TextToNDays(days, it.ElkeNDagen);
    else
      it.WelkeDagen = TextToWeekDays(days);
    if (it.TerugkeerPeriode == rppDaily && it.DagType == rpdtWorkingDays)
      it.WelkeDagen = WorkingDays;
    it.MaandType = static_cast<uint8_t>(IntOf(ds, "MaandType", 0));
    it.DagInMaand = IntOf(ds, "DagInMaand", -1);
    it.ElkeNMaanden = IntOf(ds, "ElkeNMaanden", -1);
    it.HoeveelsteDag = static_cast<uint8_t>(IntOf(ds, "HoeveelsteDag", 0));
    it.MaandTerugkeerDag = static_cast<uint8_t>(IntOf(ds, "MaandTerugkeerDag", 1));
    it.JaarType = static_cast<uint8_t>(IntOf(ds, "JaarType", 0));
    it.JaarAantal = IntOf(ds, "JaarAantal", -1);
    it.Remark = TextOf(ds, "Remark");
    it.Functie = IntOf(ds, "Functie", 10);
    it.Typewerk = IntOf(ds, "Typewerk", 1);
    it.Percentage = IntOf(ds, "Percentage", 100);
    it.Uren = FloatOf(ds, "Uren", 0);
    it.Parent = IntOf(ds, "Parent", 0);
    it.LabourContract = IntOf(ds, "LabourContract", -1);
    it.RplHourType = IntOf(ds, "RplHourType", -1);
    it.RplParent = IntOf(ds, "RplParent", -1);
    it.RplContracttype = IntOf(ds, "RplContracttype", -1);
    it.HoursMonthly = FloatOf(ds, "HoursMonthly", 0);
    it.HoursaWeek = FloatOf(ds, "HoursaWeek", 0);
    if (it.HoursaWeek == 0)
      CalculateHours(it);
    it.Season = BoolOf(ds, "Season");
    it.StartSeason = DateOf(ds, "StartSeason");
    it.EndSeason = DateOf(ds, "EndSeason");
    it.StartWeek = IntOf(ds, "StartWeek", 1);
    last = Add(it);
  }
  return last;
}

void TTerugkeerList::CalculateHours(TTerugkeerItem &it) {
  double u = it.Uren;
  double week = 0;
  double month = -1;
  switch (it.TerugkeerPeriode) {
  case rppDaily:
    week = it.DagType == rpdtEveryNDays ? u * 7 : it.DagType == rpdtWorkingDays ? u * 5 : 0;
    break;
  case rppWeekly:
    week = u * CountWeekDays(it.WelkeDagen) / std::max(1, it.ElkeNWeken);
    break;
  case rppMonthly:
    week = u / (std::max(1, it.ElkeNMaanden) * kHoursPerMonthFactor);
    month = u / std::max(1, it.ElkeNMaanden);
    break;
  case rppNDays: {
    int n = std::clamp(it.ElkeNDagen, 1, MaxCycleDays);
    int on = 0;
    for (int d = 0; d < n; ++d)
      on += InNDays(it.NDagen, d) ? 1 : 0;
    week = u * on * 7.0 / n / std::max(1, it.ElkeNWeken);
    break;
  }
  default:
    return; // yearly: nothing changes
  }
  it.HoursaWeek = week;
  if (it.Typewerk != 2)
    it.HoursMonthly = month >= 0 ? month : week * kHoursPerMonthFactor;
}

double TTerugkeerList::TotalWeekHours() const {
  double total = 0;
  for (const auto &it : FItems) {
    if (it.DatumTot && *it.DatumTot > 0)
      continue;
    switch (it.TerugkeerPeriode) {
    case rppDaily:
      total += it.DagType == rpdtEveryNDays ? it.Uren * 7 : it.Uren * 5;
      break;
    case rppWeekly:
      total += it.Uren * CountWeekDays(it.WelkeDagen);
      break;
    case rppMonthly:
      total += it.Uren;
      break;
    case rppNDays: {
      int n = std::clamp(it.ElkeNDagen, 1, MaxCycleDays);
      int on = 0;
      for (int d = 0; d < n; ++d)
        on += InNDays(it.NDagen, d) ? 1 : 0;
      total += it.Uren * on * 7.0 / n / std::max(1, it.ElkeNWeken);
      break;
    }
    default:
      break;
    }
  }
  return total;
}

double TTerugkeerList::TotalHoursNoWeekly() const {
  TTerugkeerList others;
  for (const auto &it : FItems)
    if (it.TerugkeerPeriode != rppWeekly)
      others.FItems.push_back(it);
  return others.TotalWeekHours();
}

bool TTerugkeerList::RowExists(int id) {
  return !SelectSingleValue("select RI_ID from TBL_RETURN_ITEM where RI_ID = :Id", {{"Id", Variant(id)}}).IsNullOrEmpty();
}

void TTerugkeerList::InsertRow(int &id) {
  if (id == -1)
    id = static_cast<int>(NextGeneratorValue(0, DefaultDatabaseName, "GN_RETURN_ITEM", 1));
  tl::db::TPreparedStatement ins("insert into TBL_RETURN_ITEM (RI_ID) values (:Id)");
  ins.Execute({{"Id", Variant(id)}});
}

void TTerugkeerList::UpdateRow(const TTerugkeerItem &it) {
  tl::db::TPreparedStatement upd(
      "update TBL_RETURN_ITEM set RI_RESOURCE = :RelationID, RI_RESOURCE_KIND = :KindID, RI_ALL_DAY = :HeleDag, "
      "RI_DATE_FROM = :DatumVan, RI_TIME_FROM = :TijdVan, RI_TIME_UNTIL = :TijdTot, "
      "RI_AVAILABLE_ITEM_ID = :BeschikbaarheidsTypeID, RI_RETURN_TERM = :TerugkeerTermijn, "
      "RI_STOPS_AFTER_N_TIMES = :TerugkeerStopNaAantal, RI_DATE_UNTIL = :DatumTot, "
      "RI_RETURN_PERIOD = :TerugkeerPeriode, RI_DAY_KIND = :DagType, RI_EVERY_N_DAYS = :ElkeNDagen, "
      "RI_EVERY_N_WEEKS = :ElkeNWeken, RI_WEEKDAYS = :WelkeDagen, RI_MONTH_KIND = :MaandType, "
      "RI_DAY_OF_MONTH = :DagInMaand, RI_EVERY_N_MONTHS = :ElkeNMaanden, RI_DAY_TYPE_OF_MONTH = :HoeveelsteDag, "
      "RI_RETURNDAY_OF_MONTH = :MaandTerugkeerDag, RI_YEAR_KIND = :JaarType, RI_YEAR_AMOUNT = :JaarAantal, RI_REMARK = :Remark, RI_FUNCTION = :Functie, "
      "RI_HOURTYPE = :Typewerk, RI_PERCENTAGE = :Percentage, RI_PLAN_HOURS = :Uren, RI_PARENT_ID = :Parent, "
      "RI_LABOURCONTRACT_ID = :LabourContract, RI_RPL_HOURTYPE = :RplHourType, RI_RPL_PARENT = :RplParent, "
      "RI_RPL_CONTRACTTYPE = :RplContracttype, RI_HOURSMONTHLY = :HoursMonthly, RI_HOURSAWEEK = :HoursaWeek, "
      "RI_SEASON = :Season, RI_STARTSEASON = :StartSeason, RI_ENDSEASON = :EndSeason, RI_START_WEEK = :StartWeek "
      "where (RI_ID = :ID)");
  int dagType = -1, elkeNDagen = -1, elkeNWeken = -1, maandType = -1, dagInMaand = -1, maandTerugkeerDag = -1,
      hoeveelsteDag = -1, elkeNMaanden = -1;
  std::string welkeDagen;
  switch (it.TerugkeerPeriode) {
  case rppDaily:
    dagType = it.DagType;
    if (it.DagType == rpdtEveryNDays)
      elkeNDagen = it.ElkeNDagen;
    break;
  case rppWeekly:
    elkeNWeken = it.ElkeNWeken;
    welkeDagen = WeekDaysToText(it.WelkeDagen);
    break;
  case rppMonthly:
    maandType = it.MaandType;
    if (it.MaandType == rpmtDayNOfMonthN)
      dagInMaand = it.DagInMaand;
    else {
      maandTerugkeerDag = it.MaandTerugkeerDag;
      hoeveelsteDag = it.HoeveelsteDag;
    }
    elkeNMaanden = it.ElkeNMaanden;
    break;
  case rppNDays:
    elkeNWeken = it.ElkeNWeken;
    elkeNDagen = it.ElkeNDagen;
    welkeDagen = NDaysToText(it.NDagen, it.ElkeNDagen);
    break;
  default:
    break;
  }
  double tijdVan = 1e-8, tijdTot = 0.99999999;
  if (!it.HeleDag) {
    double f = it.TijdVan.value_or(0), t = it.TijdTot.value_or(0);
    tijdVan = f == 0 ? 1e-8 : f;
    tijdTot = t == 0 ? 0.99999999 : t;
  }
  TDateTime datumTot = it.TerugkeerTermijn == rptEndOnDate ? it.DatumTot.value_or(0) : 0;
  int stop = it.TerugkeerTermijn == rptEndAfterNTimes ? it.TerugkeerStopNaAantal : -1;
  upd.Execute({{"RelationID", Variant(it.RelatieID)},
               {"KindID", Variant(it.KindID)},
               {"HeleDag", Variant(std::string(it.HeleDag ? "T" : "F"))},
               {"DatumVan", it.DatumVan ? DateValue(*it.DatumVan) : Variant(::Null)},
               {"TijdVan", DateValue(tijdVan)},
               {"TijdTot", DateValue(tijdTot)},
               {"BeschikbaarheidsTypeID", Variant(it.Beschikbaarheid.ID > 0 ? it.Beschikbaarheid.ID : 1)},
               {"TerugkeerTermijn", Variant(static_cast<int>(it.TerugkeerTermijn))},
               {"TerugkeerStopNaAantal", Variant(stop)},
               {"DatumTot", DateValue(datumTot)},
               {"TerugkeerPeriode", Variant(static_cast<int>(it.TerugkeerPeriode))},
               {"DagType", Variant(dagType)},
               {"ElkeNDagen", Variant(elkeNDagen)},
               {"ElkeNWeken", Variant(elkeNWeken)},
               {"WelkeDagen", Variant(welkeDagen)},
               {"MaandType", Variant(maandType)},
               {"DagInMaand", Variant(dagInMaand)},
               {"ElkeNMaanden", Variant(elkeNMaanden)},
               {"HoeveelsteDag", Variant(hoeveelsteDag)},
               {"MaandTerugkeerDag", Variant(maandTerugkeerDag)},
               {"JaarType", Variant(it.TerugkeerPeriode == rppYearly ? static_cast<int>(it.JaarType) : -1)},
               {"JaarAantal", Variant(it.TerugkeerPeriode == rppYearly ? it.JaarAantal : -1)},
               {"Remark", Variant(it.Remark.substr(0, 100))},
               {"Functie", Variant(it.Functie)},
               {"Typewerk", Variant(it.Typewerk)},
               {"Percentage", Variant(it.Percentage)},
               {"Uren", Variant(it.Uren)},
               {"Parent", Variant(it.Parent)},
               {"LabourContract", Variant(it.LabourContract)},
               {"RplHourType", Variant(it.RplHourType)},
               {"RplParent", Variant(it.RplParent)},
               {"RplContracttype", Variant(it.RplContracttype)},
               {"HoursMonthly", Variant(it.HoursMonthly)},
               {"HoursaWeek", Variant(it.HoursaWeek)},
               {"Season", Variant(std::string(it.Season ? "T" : "F"))},
               {"StartSeason", DateValue(it.StartSeason.value_or(EncodeDate(1900, 4, 1)))},
               {"EndSeason", DateValue(it.EndSeason.value_or(EncodeDate(1900, 9, 1)))},
               {"StartWeek", Variant(it.StartWeek)},
               {"ID", Variant(it.ID)}});
  if (it.DateChanged && it.KindID == 101) {
    tl::db::TPreparedStatement task("update TBL_CONTRACT_HANDELING set CH_FROM= :From, CH_UNTIL= :Until where (ch_id = :CH_ID)");
    task.Execute({{"From", it.DatumVan ? DateValue(*it.DatumVan) : Variant(::Null)},
                  {"Until", datumTot > 0 ? DateValue(datumTot) : Variant(::Null)},
                  {"CH_ID", Variant(it.RelatieID)}});
  }
}

void TTerugkeerList::SaveItems() {
  // All records or none: a failure in one record takes the whole store back, so that a task never
  // keeps half of its pattern.
  tl::db::TTransactionScope tx;
  std::set<int> inserted;
  for (auto &it : FItems) {
    CalculateHours(it);
    if (it.ID == -1 || !RowExists(it.ID)) {
      InsertRow(it.ID);
      inserted.insert(it.ID);
    }
    UpdateRow(it);
  }
  tx.Commit();
  FInsertedIDs.insert(inserted.begin(), inserted.end());
}

void TTerugkeerList::DeleteItem(int id) {
  tl::db::TPreparedStatement del("delete from TBL_RETURN_ITEM where (RI_ID = :ID) or (RI_PARENT_ID = :ID)");
  del.Execute({{"ID", Variant(id)}});
}

void TTerugkeerList::Remove(int index) {
  DeleteItem(FItems.at(index).ID);
  FItems.erase(FItems.begin() + index);
}

std::unique_ptr<TReturnItem> TTerugkeerList::ToReturnItem(const TTerugkeerItem &it) {
  if (!it.DatumVan)
    throw Exception("Item does not have a start date");
  auto r = std::make_unique<TReturnItem>();
  r->ID = it.ID;
  r->ResourceID = it.RelatieID;
  r->ResourceKindID = it.KindID;
  r->AllDay = it.HeleDag;
  r->DateFrom = *it.DatumVan;
  r->DateUntil = it.DatumTot.value_or(0);
  if (it.TijdVan)
    r->TimeFrom = *it.TijdVan;
  if (it.TijdTot)
    r->TimeUntil = *it.TijdTot;
  r->ReturnTerm = static_cast<TReturnPatternTerm>(it.TerugkeerTermijn);
  // Yearly records are expanded as yearly items too: the engine steps them soundly.
  r->ReturnPeriod = static_cast<TReturnPatternPeriod>(it.TerugkeerPeriode);
  r->StopsAfterNTimes = it.TerugkeerStopNaAantal;
  r->EveryNDays = it.ElkeNDagen;
  r->DayType = static_cast<TReturnPatternDayType>(it.DagType);
  r->EveryNWeeks = it.ElkeNWeken;
  r->Weekdays = it.WelkeDagen;
  r->NDayDays = it.NDagen;
  r->MonthType = static_cast<TReturnPatternMonthType>(it.MaandType);
  r->DayOfMonth = it.DagInMaand;
  r->DayTypeOfMonth = static_cast<TReturnPatternMonthSpecifiedDay>(it.HoeveelsteDag);
  r->ReturnDayOfMonth = static_cast<TReturnPatternDay>(it.MaandTerugkeerDag);
  r->YearType = static_cast<TReturnPatternYearType>(it.JaarType);
  r->YearAmount = it.JaarAantal;
  r->Remark = it.Remark;
  r->PlanHours = it.Uren;
  r->Season = it.Season;
  r->StartSeason = it.StartSeason.value_or(EncodeDate(1900, 4, 1));
  r->EndSeason = it.EndSeason.value_or(EncodeDate(1900, 9, 1));
  r->EveryNMonths = it.ElkeNMaanden;
  return r;
}

void TTerugkeerList::ExpandItem(const TTerugkeerItem &it, TDateTime from, TDateTime until, TQVPlanItems &planDays) {
  auto item = ToReturnItem(it);
  for (const TPlanItem &p : item->GetPlanItems(from, until)) {
    TQVPlanDay day;
    int year = 0;
    day.Week = static_cast<uint8_t>(WeekOfTheYear(p.Date(), year));
    day.Year = year;
    day.Day = static_cast<uint8_t>(DayOfWeekToWeekDay(DayOfTheWeek(p.Date())));
    day.NDay = p.NDay;
    day.Date = p.Date();
    planDays.push_back(day);
  }
}

void TReturnPattern::LoadFor(int resourceId, int resourceKindId) {
  Items.clear();
  TTerugkeerList list;
  list.LoadFor(resourceId, resourceKindId);
  for (int i = 0; i < list.Count(); ++i) {
    const TTerugkeerItem &it = list.GetItem(i);
    if (!it.DatumVan)
      continue;
    auto item = TTerugkeerList::ToReturnItem(it);
    item->AvailableItemID = it.Beschikbaarheid.ID;
    item->AvailabilityDescription = it.Beschikbaarheid.Description;
    item->HourType = it.Typewerk;
    Items.push_back(*item);
  }
}

void TTerugkeerList::ExpandWeeks(const TTerugkeerItem &item, TQVPlanItems &planDays, TDateTime from, TDateTime until) {
  if (!item.DatumVan || *item.DatumVan > until)
    return;
  TDateTime start = std::max(*item.DatumVan, from);
  // The staffing window numbers the days from Sunday 0; the week is that of the year.
  for (const TPlanItem &p : ToReturnItem(item)->GetPlanItems(start, until)) {
    TQVPlanDay day;
    int year = 0;
    day.Week = static_cast<uint8_t>(WeekOfTheYear(p.Date(), year));
    day.Year = year;
    day.Day = static_cast<uint8_t>(DayOfWeek(p.Date()) - 1);
    day.NDay = p.NDay;
    day.Date = p.Date();
    planDays.push_back(day);
  }
}
