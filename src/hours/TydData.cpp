#include "hours/TydData.h"

#include <algorithm>

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "db/QVSession.h"
#include "db/UniQv.h"
#include "hours/HourPeriods.h"
#include "hours/HourStoreFormat.h"
#include "platform/unidac/UniError.h"

TL_IMPLEMENT_CLASS(TTydData, TComponent)

namespace {
int gEntryMode = 1;
THourStoreChangeHook gChangeHook;
// A write that finds the row changed again and again gives up after this many rounds.
constexpr int MaxWriteRounds = 12;

int CurrentUserCode() {
  TQVSessionList *list = GetSessionList();
  TQVSession *s = list ? list->CurrentSession() : nullptr;
  return s ? s->UserCode() : 0;
}

const char *const MsgChanged = "Dit record is intussen door een andere gebruiker gewijzigd of verwijderd";
std::vector<std::string> gDamage;

// A damaged row is told to the program's log; a program without a log keeps going all the same.
void LogDamage(const std::string &text) {
  gDamage.push_back(text);
  try {
    tl::db::LogError("TTydData", text);
  } catch (const std::exception &) {
  }
}
} // namespace

namespace tl::hours {
const std::vector<std::string> &DamageReports() { return gDamage; }
} // namespace tl::hours

int HourStoreEntryMode() { return gEntryMode; }
void SetHourStoreEntryMode(int mode) { gEntryMode = mode; }
void SetHourStoreChangeHook(THourStoreChangeHook hook) { gChangeHook = std::move(hook); }

// ---------------------------------------------------------------- building data

bool GebouwData::AddEmployee(int Employee) {
  if (std::find(Employees.begin(), Employees.end(), Employee) != Employees.end()) return false;
  Employees.push_back(Employee);
  return true;
}

void GebouwData::RemoveEmployee(int Employee) {
  Employees.erase(std::remove(Employees.begin(), Employees.end(), Employee), Employees.end());
}

int GebouwData::DayTotal(int FromSlot, int ToSlot, const std::vector<int> &Lines, const TLookup &Lookup) const {
  int sum = 0;
  for (int e : Employees) {
    if (!Lines.empty() && std::find(Lines.begin(), Lines.end(), e) == Lines.end()) continue;
    if (const dagdata *d = Lookup ? Lookup(e) : nullptr) sum += d->DayTotal(FromSlot, ToSlot, {Building});
  }
  return sum;
}

int GebouwData::DayTotalFiltered(int FromSlot, int ToSlot, const bool Filters[11], const std::vector<int> &Lines,
                                 const TLookup &Lookup) const {
  int sum = 0;
  for (int e : Employees) {
    if (!Lines.empty() && std::find(Lines.begin(), Lines.end(), e) == Lines.end()) continue;
    if (const dagdata *d = Lookup ? Lookup(e) : nullptr) sum += d->DayTotalFiltered(FromSlot, ToSlot, Filters, {Building});
  }
  return sum;
}

// ---------------------------------------------------------------- the table

TTydData::TTydData(TComponent *Owner, const std::string &databaseName, const std::string &tableName)
    : TComponent(Owner), DatabaseName(databaseName), TableName(tableName),
      BuildingTableName(tableName == "ROOSTERTYD" ? "ROOSTERGEBOUW" : "GEBOUWDATA") {}

bool TTydData::Locate(int Employee) {
  auto q = NewQuery(DatabaseName);
  tl::db::OpenWith(*q, "select count(*) from " + TableName + " where OBJ_NUM = :N", {{"N", Employee}});
  return q->Fields()[0]->AsInteger() > 0;
}

namespace {

struct TStoredRow {
  bool Exists = false;
  int Version = 0;
  std::string Data;
};

TStoredRow ReadRow(const std::string &db, const std::string &table, int key) {
  TStoredRow r;
  auto q = NewQuery(db);
  tl::db::OpenWith(*q, "select VERSIE, DATA from " + table + " where OBJ_NUM = :N", {{"N", key}});
  if (q->Eof()) return r;
  r.Exists = true;
  r.Version = q->Fields()[0]->IsNull() ? 0 : q->Fields()[0]->AsInteger();
  r.Data = q->Fields()[1]->IsNull() ? std::string() : q->Fields()[1]->AsBytes();
  return r;
}

// Runs a statement whose parameter D is the blob.
int ExecWithBlob(const std::string &db, const std::string &sql, const std::string &bytes,
                 const std::vector<std::pair<std::string, Variant>> &params) {
  auto q = NewQuery(db);
  q->SQL()->SetText(sql);
  for (const auto &[name, value] : params) q->ParamByName(name)->SetValue(value);
  q->ParamByName("D")->SetAsBlob(bytes);
  q->ExecSQL();
  return q->RowsAffected();
}

// Day data from stored bytes; empty day data (and a line in the log) when they cannot be read.
void Decode(const std::string &table, int employee, const std::string &bytes, dagdata &d) {
  d.InitEmpty();
  d.Employee = employee;
  if (bytes.empty()) return;
  std::string why;
  if (!tl::hours::DecodeDagdata(bytes, d, why)) {
    d.InitEmpty();
    d.Employee = employee;
    LogDamage("De urengegevens van " + table + " " + std::to_string(employee) +
                                     " zijn beschadigd (" + why + ") en worden als leeg gelezen");
  }
  d.Employee = employee;
}

// Three-way merge of one day: minutes this user did not change take the other user's value.
TDag MergeDay(const TDag &base, const TDag &mine, const TDag &theirs) {
  if (mine == base) return theirs;
  if (theirs == base || theirs == mine) return mine;
  const auto b = dagdata::Minutes(base), m = dagdata::Minutes(mine), t = dagdata::Minutes(theirs);
  std::vector<TDagItem> out(m);
  for (size_t i = 0; i < out.size(); ++i)
    if (m[i] == b[i]) out[i] = t[i];
  return dagdata::FromMinutes(out);
}

} // namespace

std::unique_ptr<dagdata> TTydData::ReadDagdata(int Employee) {
  auto d = std::make_unique<dagdata>(Employee);
  const TStoredRow row = ReadRow(DatabaseName, TableName, Employee);
  Decode(TableName, Employee, row.Data, *d);
  d->ReadVersion = row.Exists ? row.Version : -1;
  d->ReadDays = d->Days;
  d->Changed = false;
  if (gChangeHook) gChangeHook(d.get());
  return d;
}

void TTydData::WriteDagdata(dagdata &Data) {
  // The usual case costs one statement: the row is written when it is still at the version that
  // was read. Otherwise another user wrote it since: read it, merge and try again.
  bool merged = false;
  std::vector<TDag> days;
  for (int round = 0; round < MaxWriteRounds; ++round) {
    tl::db::TTransactionScope tx(DatabaseName);
    const std::vector<TDag> &toWrite = merged ? days : Data.Days;
    const std::string bytes =
        tl::hours::EncodeDays(Data.Employee, Data.WindowStart, Data.CycleLength, toWrite);
    const int newVersion = Data.ReadVersion < 0 ? 1 : Data.ReadVersion + 1;
    try {
      const int rows =
          Data.ReadVersion >= 0
              ? ExecWithBlob(DatabaseName,
                             "update " + TableName + " set DATA = :D, VERSIE = :NV where OBJ_NUM = :N and "
                                                     "coalesce(VERSIE, 0) = :V",
                             bytes, {{"NV", newVersion}, {"N", Data.Employee}, {"V", Data.ReadVersion}})
              : ExecWithBlob(DatabaseName,
                             "insert into " + TableName + " (OBJ_NUM, VERSIE, DATA) select :N, 1, :D from RDB$DATABASE "
                                                          "where not exists (select 1 from " + TableName +
                                 " where OBJ_NUM = :N2)",
                             bytes, {{"N", Data.Employee}, {"N2", Data.Employee}});
      if (rows == 1) {
        tx.Commit();
        if (merged) Data.Days = std::move(days);
        Data.ReadDays = Data.Days;
        Data.ReadVersion = newVersion;
        Data.Changed = false;
        return;
      }
    } catch (const ERecordChanged &) {
    } catch (const ERecordLocked &) {
    } catch (const EUniError &e) {
      // A row inserted by another user at the same moment: read it and merge.
      if (e.SQLCode() != -803) throw;
    }
    tx.Rollback();
    // Another user wrote this employee's hours since they were read: take over what they
    // changed where this user changed nothing.
    const TStoredRow row = ReadRow(DatabaseName, TableName, Data.Employee);
    dagdata theirs(Data.Employee);
    Decode(TableName, Data.Employee, row.Data, theirs);
    const std::vector<TDag> &mine = merged ? days : Data.Days;
    const std::vector<TDag> &base = Data.ReadDays.size() == mine.size() ? Data.ReadDays : theirs.Days;
    std::vector<TDag> next(mine.size());
    for (size_t s = 0; s < mine.size(); ++s) next[s] = MergeDay(base[s], mine[s], theirs.Days[s]);
    days = std::move(next);
    merged = true;
    // The merged picture is now what this user changed on top of the other user's row.
    Data.ReadDays = theirs.Days;
    Data.ReadVersion = row.Exists ? row.Version : -1;
    ++MergeCount;
  }
  throw ERecordChanged(tl::db::Tr(MsgChanged));
}

std::unique_ptr<GebouwData> TTydData::ReadGebouwData(int Building) {
  try {
    const TStoredRow row = ReadRow(DatabaseName, BuildingTableName, Building);
    auto g = std::make_unique<GebouwData>(Building);
    g->ReadVersion = row.Exists ? row.Version : -1;
    if (row.Data.empty()) return g;
    tl::hours::TBuildingRecord rec;
    std::string why;
    if (!tl::hours::DecodeBuilding(row.Data, rec, why)) {
      LogDamage("De gebouwgegevens van " + BuildingTableName + " " + std::to_string(Building) +
                                       " zijn beschadigd (" + why + ")");
      return nullptr;
    }
    g->Employees = rec.Employees;
    g->EarliestStart = rec.EarliestStart;
    return g;
  } catch (const Exception &e) {
    LogDamage(e.Message());
    return nullptr;
  }
}

void TTydData::WriteGebouwData(GebouwData &Data) {
  tl::hours::TBuildingRecord rec;
  rec.Building = Data.Building;
  rec.Employees = Data.Employees;
  rec.EarliestStart = Data.EarliestStart;
  const std::string bytes = tl::hours::EncodeBuilding(rec);
  tl::db::TTransactionScope tx(DatabaseName);
  const TStoredRow row = ReadRow(DatabaseName, BuildingTableName, Data.Building);
  const int newVersion = row.Exists ? row.Version + 1 : 1;
  if (row.Exists)
    ExecWithBlob(DatabaseName, "update " + BuildingTableName + " set DATA = :D, VERSIE = :NV where OBJ_NUM = :N", bytes,
                 {{"NV", newVersion}, {"N", Data.Building}});
  else
    ExecWithBlob(DatabaseName, "insert into " + BuildingTableName + " (OBJ_NUM, VERSIE, DATA) values (:N, :NV, :D)",
                 bytes, {{"N", Data.Building}, {"NV", newVersion}});
  tx.Commit();
  Data.ReadVersion = newVersion;
}

void TTydData::LinkEmployeeToBuilding(int Building, int Employee, bool Linked) {
  // The list is read and written in one go, so a link another user made meanwhile stays.
  std::unique_ptr<GebouwData> g = ReadGebouwData(Building);
  if (!g) g = std::make_unique<GebouwData>(Building);
  const bool has = std::find(g->Employees.begin(), g->Employees.end(), Employee) != g->Employees.end();
  if (has == Linked) return;
  if (Linked)
    g->AddEmployee(Employee);
  else
    g->RemoveEmployee(Employee);
  WriteGebouwData(*g);
}

void TTydData::LoadEmployeeFunctions(dagdata &Data, bool Quiet) {
  (void)Quiet;
  Data.EmployeeFunctions.clear();
  auto q = NewQuery(DatabaseName);
  if (TableExists("TBL_WERKNEMER_FUNCTIES")) {
    tl::db::OpenWith(*q,
                     "select FC_FUNCTIEKODE from TBL_WERKNEMER_FUNCTIES where FC_WERKNEMERNUMMER = :N order by "
                     "FC_STANDAARDFUNCTIE desc",
                     {{"N", Data.Employee}});
    for (; !q->Eof(); q->Next())
      if (!q->Fields()[0]->IsNull()) Data.EmployeeFunctions.push_back(q->Fields()[0]->AsInteger());
    q->Close();
  }
  // A function given on a building counts as one of the employee's functions too.
  tl::db::OpenWith(*q,
                   "select distinct GF_FUNCTIE from TBL_WERKNEMER_GEBOUW_FUNCTIE where GF_WERKNEMER = :N and "
                   "GF_FUNCTIE > 0",
                   {{"N", Data.Employee}});
  for (; !q->Eof(); q->Next()) {
    const int f = q->Fields()[0]->AsInteger();
    if (std::find(Data.EmployeeFunctions.begin(), Data.EmployeeFunctions.end(), f) == Data.EmployeeFunctions.end())
      Data.EmployeeFunctions.push_back(f);
  }
}

void TTydData::LoadProjectFunctions(dagdata &Data) {
  Data.ProjectFunctions.clear();
  auto q = NewQuery(DatabaseName);
  tl::db::OpenWith(*q,
                   "select GF_GEBOUWNUMMER, GF_FUNCTIE from TBL_WERKNEMER_GEBOUW_FUNCTIE where GF_WERKNEMER = :N",
                   {{"N", Data.Employee}});
  for (; !q->Eof(); q->Next()) Data.ProjectFunctions[q->Fields()[0]->AsInteger()] = q->Fields()[1]->AsInteger();
}

void TTydData::LoadSignedOff() {
  FSignedOff.clear();
  FSignedOffLoaded = true;
  try {
    const int first = tl::hours::FirstUncalculatedPeriod() + 1;
    auto q = NewQuery(DatabaseName);
    tl::db::OpenWith(*q,
                     "select AUN_PERIODE, AUN_WEEK, AUN_WERKNEMERNUMMER, AUN_GEBOUWNUMMER from TBL_AFGEMELDE_UREN "
                     "where AUN_PERIODE >= :P",
                     {{"P", first}});
    for (; !q->Eof(); q->Next())
      FSignedOff.insert(q->Fields()[0]->AsString() + "-" + q->Fields()[1]->AsString() + "-" +
                        q->Fields()[2]->AsString() + "-" + q->Fields()[3]->AsString());
  } catch (const Exception &e) {
    tl::db::Tell(tl::db::Tr("Uren"), tl::db::Tr("Fout laden afgemelde uren ") + e.Message(), 0);
  }
}

bool TTydData::IsSignedOff(const std::string &Key) {
  if (!FSignedOffLoaded) LoadSignedOff();
  return FSignedOff.count(Key) > 0;
}

int TTydData::EmployeeRelationId(const std::string &db, int Employee) {
  auto q = NewQuery(db);
  tl::db::OpenWith(*q, "select PE_REL_ID from TBL_WERKNEMER_NAW where PE_WERKNEMERNUMMER = :N", {{"N", Employee}});
  return q->Eof() || q->Fields()[0]->IsNull() ? 0 : q->Fields()[0]->AsInteger();
}

void TTydData::WriteSignOffLog(int Employee, int Building, const std::string &ChangeType, int Period, int PeriodKind,
                               const std::string &EmployeeText, const std::string &BuildingText) {
  try {
    tl::db::TTransactionScope tx(DatabaseName);
    auto q = NewQuery(DatabaseName);
    tl::db::OpenWith(*q, "select coalesce(max(AUL_ID), 0) + 1 from TBL_AFGEMELDE_UREN_LOG");
    const int id = q->Fields()[0]->AsInteger();
    tl::db::ExecWith(DatabaseName,
                     "insert into TBL_AFGEMELDE_UREN_LOG (AUL_ID, AUL_DATUM_WIJZIGING, AUL_USER, AUL_WERKNEMER_ID, "
                     "AUL_GEBOUW_ID, AUL_TYPE_WIJZIGING, AUL_PERIODE, AUL_PERIODE_TYPE, AUL_REL_ID) values (:ID, :NU, "
                     ":US, :WN, :GB, :TP, :PE, :PK, :REL)",
                     {{"ID", id},
                      {"NU", Variant::FromDate(Now())},
                      {"US", std::to_string(CurrentUserCode())},
                      {"WN", EmployeeText.empty() ? std::to_string(Employee) : EmployeeText},
                      {"GB", BuildingText.empty() ? std::to_string(Building) : BuildingText},
                      {"TP", ChangeType},
                      {"PE", Period},
                      {"PK", PeriodKind},
                      {"REL", Employee > 0 ? EmployeeRelationId(DatabaseName, Employee) : 0}});
    tx.Commit();
  } catch (const Exception &) {
    tl::db::Tell(tl::db::Tr("Uren"),
                 tl::db::Tr("De log van het afmelden van uren kon niet goed ingevuld worden, bel Quorvanel"), 0);
  }
}

void RegisterEmployeeBuildingFunction(const std::string &db, const dagdata &Data, int Building, int Function) {
  try {
    tl::db::TTransactionScope tx(db);
    const int rows = tl::db::ExecCounted(
        db, "update TBL_WERKNEMER_GEBOUW_FUNCTIE set GF_FUNCTIE = :F where GF_WERKNEMER = :W and GF_GEBOUWNUMMER = :G",
        {{"F", Function}, {"W", Data.Employee}, {"G", Building}});
    if (rows == 0)
      tl::db::ExecWith(db,
                       "insert into TBL_WERKNEMER_GEBOUW_FUNCTIE (GF_WERKNEMER, GF_REL_ID, GF_GEBOUWNUMMER, GF_FUNCTIE) "
                       "values (:W, :R, :G, :F)",
                       {{"W", Data.Employee}, {"R", Data.EmployeeRelId}, {"G", Building}, {"F", Function}});
    tx.Commit();
  } catch (const Exception &e) {
    tl::db::Tell(tl::db::Tr("Uren"), tl::db::Tr("Toevoegen functie gebouw") + " " + e.Message(), 0);
    throw;
  }
}
