#include "contracts/DM_Contract.h"

#include <cmath>

#include "core/objects/docMessage.h"
#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbLog.h"
#include "db/DbTransaction.h"
#include "platform/db/DB.h"
#include "workorders/DM_Bonplanner.h"

TL_IMPLEMENT_COMPONENT(TDMContract, TDMQuorvanel)
TL_REGISTER_CLASS(TDMContract)

using tl::db::Tr;

namespace {

using TParamValues = std::vector<std::pair<std::string, Variant>>;

Variant DateV(TDateTime d) { return Variant::FromDate(std::floor(d)); }
Variant Zero() { return Variant::FromDate(0); }
Variant IntV(int v) { return Variant(v); }

TUniQvQuery *MakeQuery(TComponent *owner, const char *name, const std::string &sql, bool live) {
  auto *q = new TUniQvQuery(owner);
  q->SetName(name);
  q->SetDatabaseName(DefaultDatabaseName);
  q->SQL()->SetText(sql);
  q->SetRequestLive(live);
  return q;
}
TDataSource *MakeSource(TComponent *owner, const char *name, TDataSet *ds) {
  auto *s = new TDataSource(owner);
  s->SetName(name);
  s->SetDataSet(ds);
  return s;
}

void Exec(const std::string &sql, const TParamValues &params = {}) { tl::db::ExecWith(DefaultDatabaseName, sql, params); }

TDateTime DateOf(TField *f) { return f->IsNull() ? 0 : std::floor(f->AsDateTime()); }

std::string ShortDate(TDateTime d) { return FormatDateTime("dd-mm-yyyy", d); }

// The rows of a select, fetched whole before anything is written.
std::vector<std::vector<Variant>> Rows(const std::string &sql, const TParamValues &params) {
  std::vector<std::vector<Variant>> rows;
  auto q = NewQuery();
  tl::db::OpenWith(*q, sql, params);
  for (; !q->Eof(); q->Next()) {
    std::vector<Variant> row;
    for (int i = 0; i < q->FieldCount(); ++i)
      row.push_back(q->Fields()[i]->AsVariant());
    rows.push_back(row);
  }
  q->Close();
  return rows;
}

// The columns of a copied standard row and the values that replace some of them.
void InsertCopy(const std::string &table, const std::vector<std::string> &columns, const std::vector<Variant> &values) {
  std::string names, marks;
  TParamValues params;
  for (size_t i = 0; i < columns.size(); ++i) {
    names += (i ? ", " : "") + columns[i];
    marks += (i ? ", :" : ":") + columns[i];
    params.emplace_back(columns[i], values[i]);
  }
  Exec("insert into " + table + " (" + names + ") values (" + marks + ")", params);
}

std::string Text(const Variant &v) { return v.IsNullOrEmpty() ? std::string() : v.AsString(); }

int NextId(const char *generator) { return static_cast<int>(NextGeneratorValue(0, DefaultDatabaseName, generator, 1)); }

} // namespace

TDMContract::TDMContract(TComponent *owner) : TDMQuorvanel(owner) {
  QryProjectContract = MakeQuery(this, "QryProjectContract",
                                 "select PC.*, C.CON_REFERENCE as DescReference, C.CON_DESCRIPTION as DescContract "
                                 "from TBL_PROJECT_CONTRACT PC left join TBL_CONTRACT C on C.CON_ID = PC.PC_CONTRACT_ID "
                                 "where PC.PC_PROJECT_ID = :REL_ID order by PC.PC_CONTRACT_ID",
                                 false);
  DSProjectContract = MakeSource(this, "DSProjectContract", QryProjectContract);
  QryContract = MakeQuery(this, "QryContract", "select * from TBL_CONTRACT where CON_ID = :PC_CONTRACT_ID", true);
  QryContract->SetDatasource(DSProjectContract);
  DSContract = MakeSource(this, "DSContract", QryContract);
  QryFactuur = MakeQuery(this, "QryFactuur",
                         "select * from TBL_CONTRACT_FACTUUR where CF_CONTRACT_ID = :PC_CONTRACT_ID order by CF_LINENBR",
                         true);
  QryFactuur->SetDatasource(DSProjectContract);
  DSFactuur = MakeSource(this, "DSFactuur", QryFactuur);
  QryTariffFactuur = MakeQuery(this, "QryTariffFactuur",
                               "select * from TBL_CONTRACT_TARIFFS where CT_FACTUUR_ID = :CF_ID order by CT_LINENBR", true);
  QryTariffFactuur->SetDatasource(DSFactuur);
  DSTariffFactuur = MakeSource(this, "DSTariffFactuur", QryTariffFactuur);
  QryHandelingen = MakeQuery(this, "QryHandelingen",
                             "select * from TBL_CONTRACT_HANDELING where CH_CONTRACT_ID = :PC_CONTRACT_ID order by CH_ID",
                             true);
  QryHandelingen->SetDatasource(DSProjectContract);
  DSHandeling = MakeSource(this, "DSHandeling", QryHandelingen);
  QryworkFlow = MakeQuery(this, "QryworkFlow",
                          "select WF_ID, WF_BONNR, WF_DAT_PLN_START, WF_STARTED, WF_READY, WF_TIMEAMOUNT, WF_OMZET "
                          "from TBL_WORKFLOW where WF_SUB_ID = :PC_CONTRACT_ID order by WF_DAT_PLN_START, WF_ID",
                          false);
  QryworkFlow->SetDatasource(DSProjectContract);
  DSWorkflow = MakeSource(this, "DSWorkflow", QryworkFlow);

  // A contract's end date is followed up once the row is stored; which date it had is kept as the
  // cursor arrives on it.
  QryContract->AfterScroll = [this](TDataSet *ds) {
    LoadedContractEndDate = ds->IsEmpty() ? 0 : DateOf(ds->FieldByName("CON_UNTIL"));
    FLoadedContractStart = ds->IsEmpty() ? 0 : DateOf(ds->FieldByName("CON_FROM"));
  };
  QryContract->AfterOpen = [this](TDataSet *ds) {
    LoadedContractEndDate = ds->IsEmpty() ? 0 : DateOf(ds->FieldByName("CON_UNTIL"));
    FLoadedContractStart = ds->IsEmpty() ? 0 : DateOf(ds->FieldByName("CON_FROM"));
    if (OnContractAvailable)
      OnContractAvailable(!ds->IsEmpty());
  };
  QryContract->BeforePost = [this](TDataSet *ds) {
    if (DateOf(ds->FieldByName("CON_FROM")) != FLoadedContractStart)
      ContractStartChanged = true;
    TDateTime until = DateOf(ds->FieldByName("CON_UNTIL"));
    if (until != LoadedContractEndDate) {
      PaidHoursAccepted = false;
      int r = CheckContractPaidHours(until);
      if (r == 2 || r == 3) {
        ContractEndRefused = true;
        if (LoadedContractEndDate > 0)
          ds->FieldByName("CON_UNTIL")->SetAsDateTime(LoadedContractEndDate);
        else
          ds->FieldByName("CON_UNTIL")->Clear();
      } else {
        ContractEndRefused = false;
        PaidHoursAccepted = r == 1;
        ContractEndChanged = true;
        PreviousContractEndDate = LoadedContractEndDate;
      }
    }
  };
  QryContract->AfterPost = [this](TDataSet *ds) {
    if (ContractEndRefused) {
      ContractEndRefused = false;
      return;
    }
    ContractPosted();
    LoadedContractEndDate = DateOf(ds->FieldByName("CON_UNTIL"));
    FLoadedContractStart = DateOf(ds->FieldByName("CON_FROM"));
  };
  QryHandelingen->AfterScroll = [this](TDataSet *ds) {
    PreviousTaskEndDate = ds->IsEmpty() ? 0 : DateOf(ds->FieldByName("CH_UNTIL"));
  };
  QryHandelingen->AfterOpen = [this](TDataSet *ds) {
    PreviousTaskEndDate = ds->IsEmpty() ? 0 : DateOf(ds->FieldByName("CH_UNTIL"));
    if (OnTasksAvailable)
      OnTasksAvailable(!ds->IsEmpty());
  };
  QryHandelingen->BeforePost = [this](TDataSet *ds) {
    if (FTaskCopy)
      return;
    if (ds->FieldByName("CH_FROM")->IsNull()) {
      Inform("U dient de start datum nog in te invullen");
      throw EAbort("");
    }
    if (ds->FieldByName("CH_DURATION")->IsNull()) {
      Inform("U dient de hoeveel tijd nog in te vullen");
      throw EAbort("");
    }
    if (ds->FieldByName("CH_TODO")->IsNull())
      ds->FieldByName("CH_TODO")->SetValue(ds->FieldByName("CH_FREQUENCY")->AsVariant());
    TDateTime until = DateOf(ds->FieldByName("CH_UNTIL"));
    if (ds->State() != dsInsert && until != PreviousTaskEndDate) {
      PaidHoursAccepted = false;
      int r = CheckTaskPaidHours(ds->FieldByName("CH_ID")->AsInteger(), until);
      if (r == 0)
        TaskEndChanged = true;
      else if (r == 1) {
        PaidHoursAccepted = true;
        TaskEndChanged = true; // the grid follows the task dialog: the accepted date is carried down too
      } else if (PreviousTaskEndDate > 0)
        ds->FieldByName("CH_UNTIL")->SetAsDateTime(PreviousTaskEndDate);
      else
        ds->FieldByName("CH_UNTIL")->Clear();
    }
  };
  QryHandelingen->AfterPost = [this](TDataSet *) {
    if (!FTaskCopy)
      TaskPosted();
  };
  // After creation the lists hide what ended before this month and the roster tasks.
  TariffHistoryDate = FirstOfCurrentMonth();
  TaskHistoryDate = FirstOfCurrentMonth();
  RebuildTariffQuery();
  RebuildTaskQuery();
  QryTariffFactuur->AfterPost = [this](TDataSet *ds) {
    PushTariffToPlanning(ds->FieldByName("CT_ID")->AsInteger(), ds->FieldByName("CT_TIMEUNIT_SALES_ID")->AsInteger());
  };
}

// ---- helpers

std::string TDMContract::UserPrefix() const {
  std::string user;
  if (TQVSession *s = Session())
    user = s->Username();
  return "User: " + user + "  Action: ";
}

int TDMContract::Ask(const std::string &text, bool defaultYes) {
  return ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(), text, 3, AnswerBit(awYes) | AnswerBit(awNo),
                         defaultYes ? awYes : awNo);
}

void TDMContract::Inform(const std::string &text) {
  ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(), Tr(text), 2, AnswerBit(awOK), awOK);
}

std::vector<int> TDMContract::Ids(const std::string &sql, const TParamValues &params) {
  std::vector<int> ids;
  for (const auto &row : Rows(sql, params))
    ids.push_back(row[0].AsInteger());
  return ids;
}

TDateTime TDMContract::FirstOfCurrentMonth() {
  int y, m, d;
  DecodeDate(Date(), y, m, d);
  return EncodeDate(y, m, 1);
}

int TDMContract::NextContractNumber() {
  Variant v = SelectSingleValue("select max(CON_ID) from TBL_CONTRACT");
  int n = v.IsNullOrEmpty() ? 1 : v.AsInteger() + 1;
  return n == 0 ? 1 : n;
}

// ---- opening

void TDMContract::SetProject(int projectId, int debtorId) {
  FProjectId = projectId;
  FDebtorId = debtorId;
  CloseContracts();
  QryProjectContract->ParamByName("REL_ID")->SetValue(Variant(projectId));
  OpenContracts();
}

void TDMContract::OpenContracts() {
  for (TDataSet *ds : {static_cast<TDataSet *>(QryProjectContract), static_cast<TDataSet *>(QryContract),
                       static_cast<TDataSet *>(QryFactuur), static_cast<TDataSet *>(QryTariffFactuur),
                       static_cast<TDataSet *>(QryHandelingen), static_cast<TDataSet *>(QryworkFlow)})
    if (!ds->Active())
      ds->Open();
}

void TDMContract::CloseContracts() {
  for (TDataSet *ds : {static_cast<TDataSet *>(QryworkFlow), static_cast<TDataSet *>(QryHandelingen),
                       static_cast<TDataSet *>(QryTariffFactuur), static_cast<TDataSet *>(QryFactuur),
                       static_cast<TDataSet *>(QryContract), static_cast<TDataSet *>(QryProjectContract)}) {
    if (ds->Active() && ds->IsEditing())
      ds->Post();
    ds->Close();
  }
}

void TDMContract::ReopenDetails() {
  int contract = CurrentContractId();
  CloseContracts();
  OpenContracts();
  if (contract > 0)
    QryProjectContract->Locate("PC_CONTRACT_ID", Variant(contract));
}

int TDMContract::CurrentContractId() const {
  if (!QryProjectContract->Active() || QryProjectContract->IsEmpty())
    return -1;
  return QryProjectContract->FieldByName("PC_CONTRACT_ID")->AsInteger();
}

// ---- contract from a standard

int TDMContract::CopyMemo(int fromOrigin, int fromMaster, int fromOwner, int toOrigin, int toMaster, int owner) {
  auto rows = Rows("select TM_MEMO from TBL_MEMO where TM_ORIGIN = :O and TM_MASTER = :M and TM_OWNER = :N",
                   {{"O", IntV(fromOrigin)}, {"M", IntV(fromMaster)}, {"N", IntV(fromOwner)}});
  if (rows.empty())
    return 0;
  int id = NextId("GN_MEMO");
  Exec("insert into TBL_MEMO (TM_ID, TM_ORIGIN, TM_MASTER, TM_OWNER, TM_MEMO, TM_PRN_BON) values (:ID, :O, :M, :N, "
       ":T, 'F')",
       {{"ID", IntV(id)}, {"O", IntV(toOrigin)}, {"M", IntV(toMaster)}, {"N", IntV(owner)}, {"T", rows[0][0]}});
  return id;
}

int TDMContract::CreateContractFromStandard(int standard, const std::string &description, TDateTime startDate,
                                            int debtorId, int projectId, const std::string &reference) {
  std::string step = "Voor StartTransaction";
  NewContractStartDate = std::floor(startDate);
  try {
    tl::db::TTransactionScope tx;
    step = "Na StartTransaction";
    int conId = NextId("GN_CONTRACT");
    if (conId == 0)
      conId = NextId("GN_CONTRACT");
    std::string ref = reference.empty() ? std::to_string(conId) : reference;
    Exec("insert into TBL_PROJECT_CONTRACT (PC_ID, PC_PROJECT_ID, PC_CONTRACT_ID) values (gen_id(GN_PROJECT_CONTRACT, "
         "1), :P, :C)",
         {{"P", IntV(projectId)}, {"C", IntV(conId)}});
    step = "Voor ophalen verzamelniveau ";
    auto cs = Rows("select DS_PROJECT, DS_PROJ_ID from TBL_DESCRIPTIONS where DS_GROUP = 'CS' and DS_VALUE = :S",
                   {{"S", Variant(std::to_string(standard))}});
    std::string billSeparate = "F";
    Variant group = ::Null;
    if (!cs.empty()) {
      if (!cs[0][0].IsNullOrEmpty() && !cs[0][0].AsString().empty())
        billSeparate = cs[0][0].AsString().substr(0, 1);
      group = cs[0][1];
    }
    Exec("insert into TBL_CONTRACT (CON_ID, CON_REFERENCE, CON_FROM, CON_KIND_ID, CON_DESCRIPTION, CON_CONTRACTGROEP, "
         "CON_BILL_SEPARATE, CON_DEBITEUR, CON_PROJECT_ID, CON_FEESTDAGEN_SLUITING) values (:ID, :REF, :FROM, :KIND, "
         ":DESCR, :GRP, :BILL, :DEB, :PROJ, 0)",
         {{"ID", IntV(conId)},
          {"REF", Variant(ref.substr(0, 40))},
          {"FROM", DateV(startDate)},
          {"KIND", IntV(standard)},
          {"DESCR", Variant(description.substr(0, 100))},
          {"GRP", group},
          {"BILL", Variant(billSeparate)},
          {"DEB", IntV(debtorId)},
          {"PROJ", IntV(projectId)}});

    // Schedules, in the order of their ids (the order their texts were stored in).
    int lastSchedule = 0;
    auto schedules = Rows("select CF_ID, CF_LINENBR, CF_KIND_ID, CF_TIMEUNIT_ID, CF_TIMES_PER from TBL_CONTRACT_FACTUUR "
                          "where CF_CONTRACT_ID = :C order by CF_ID",
                          {{"C", IntV(-standard)}});
    int n = 0;
    for (const auto &s : schedules) {
      ++n;
      int id = NextId("GN_CONTRACT_FACTUUR");
      InsertCopy("TBL_CONTRACT_FACTUUR",
                 {"CF_ID", "CF_LINENBR", "CF_KIND_ID", "CF_TIMEUNIT_ID", "CF_TIMES_PER", "CF_CONTRACT_ID"},
                 {IntV(id), s[1], s[2], s[3], s[4].IsNullOrEmpty() ? IntV(1) : s[4], IntV(conId)});
      CopyMemo(-111, standard, n, 111, id, n);
      lastSchedule = id;
    }

    step = "Voor addTarief ";
    std::map<int, int> tariffMap;
    auto tariffs = Rows("select CT_ID, CT_LINENBR, CT_KIND_ID, CT_TIMEUNIT_SALES_ID, CT_TIMEUNIT_PURCHASE_ID, "
                        "CT_COSTKIND_ID, CT_TURNOVER_ID, CT_BTW_ID, CT_DESCRIPTION, CT_SEPERATEONBILL, CT_TARIFF_SALES, "
                        "CT_TARIFF_PURCHASE, CT_KOSTENREK_ID, CT_CREDITEUR_ID, CT_PARENT_ID from TBL_CONTRACT_TARIFFS "
                        "where CT_CONTRACT_ID = :C order by CT_ID",
                        {{"C", IntV(-standard)}});
    n = 0;
    for (const auto &t : tariffs) {
      ++n;
      if (OnCopyTariff)
        OnCopyTariff(n);
      int id = NextId("GN_CONTRACT_TARIFF");
      tariffMap[t[0].AsInteger()] = id;
      Variant parent = t[14].IsNullOrEmpty() || t[14].AsInteger() == -1 ? Variant(::Null) : t[14];
      InsertCopy("TBL_CONTRACT_TARIFFS",
                 {"CT_ID", "CT_CONTRACT_ID", "CT_FROM", "CT_LINENBR", "CT_KIND_ID", "CT_TIMEUNIT_SALES_ID",
                  "CT_TIMEUNIT_PURCHASE_ID", "CT_COSTKIND_ID", "CT_TURNOVER_ID", "CT_BTW_ID", "CT_DESCRIPTION",
                  "CT_SEPERATEONBILL", "CT_TARIFF_SALES", "CT_TARIFF_PURCHASE", "CT_KOSTENREK_ID", "CT_CREDITEUR_ID",
                  "CT_PARENT_ID", "CT_FACTUUR_ID"},
                 {IntV(id), IntV(conId), DateV(startDate), t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10],
                  t[11], t[12], t[13], parent, IntV(lastSchedule)});
      CopyMemo(-112, standard, n, 112, id, n);
    }

    step = "Voor addTemplateHandeling ";
    auto tasks = Rows("select CH_ID, CH_CONTRACT_TARIFF_ID, CH_HANDELING_ID, CH_DESCRIPTION, CH_COSTGROUP_ID, "
                      "CH_FREQUENCY, CH_TIME_UNITY, CH_DURATION, CH_PRINT, CH_CONTRACTOR_ID, CH_DAYS, CH_PRINT_KIND, "
                      "CH_DEPARTMENT_ID, CH_WORKPROGRAM_ID, CH_LAYOUT_ID from TBL_CONTRACT_HANDELING "
                      "where CH_CONTRACT_ID = :C order by CH_ID",
                      {{"C", IntV(-standard)}});
    n = 0;
    FTaskCopy = true;
    for (const auto &h : tasks) {
      ++n;
      int id = NextId("GN_CONTRACT_HANDELING");
      int oldTariff = h[1].IsNullOrEmpty() ? 0 : h[1].AsInteger();
      auto found = tariffMap.find(oldTariff);
      int newTariff = found == tariffMap.end() ? 0 : found->second;
      InsertCopy("TBL_CONTRACT_HANDELING",
                 {"CH_ID", "CH_CONTRACT_ID", "CH_FROM", "CH_PROJECT_ID", "CH_CONTRACT_TARIFF_ID", "CH_HANDELING_ID",
                  "CH_DESCRIPTION", "CH_COSTGROUP_ID", "CH_FREQUENCY", "CH_TIME_UNITY", "CH_DURATION", "CH_PRINT",
                  "CH_CONTRACTOR_ID", "CH_DAYS", "CH_PRINT_KIND", "CH_DEPARTMENT_ID", "CH_WORKPROGRAM_ID",
                  "CH_LAYOUT_ID"},
                 {IntV(id), IntV(conId), DateV(startDate), IntV(projectId), IntV(newTariff), h[2], h[3], h[4], h[5],
                  h[6], h[7], h[8], h[9], h[10], h[11], h[12], h[13], h[14]});
      CopyMemo(-4, standard, n, 4, id, n);
    }
    FTaskCopy = false;
    step = "Voor db.commit ";
    tx.Commit();
    return conId;
  } catch (const std::exception &e) {
    FTaskCopy = false;
    throw Exception(Tr("Fout bij toevoegen contract ") + "Log = " + step + " (" + e.what() + ")");
  }
}

// ---- schedules, tariffs, tasks

void TDMContract::AddSchedule() {
  int contract = CurrentContractId();
  if (contract < 1)
    return;
  Variant max = SelectSingleValue("select max(CF_LINENBR) from TBL_CONTRACT_FACTUUR where CF_CONTRACT_ID = :C",
                                  {{"C", IntV(contract)}});
  Exec("insert into TBL_CONTRACT_FACTUUR (CF_ID, CF_CONTRACT_ID, CF_LINENBR, CF_KIND_ID, CF_TIMEUNIT_ID, CF_TIMES_PER) "
       "values (gen_id(GN_CONTRACT_FACTUUR, 1), :C, :N, 1, 4, 1)",
       {{"C", IntV(contract)}, {"N", IntV(max.IsNullOrEmpty() ? 1 : max.AsInteger() + 1)}});
  QryFactuur->Close();
  QryFactuur->Open();
  QryFactuur->Last();
}

void TDMContract::AddTariff() {
  int contract = CurrentContractId();
  if (contract < 1) {
    Inform("U dient eerst een contract aan te maken");
    return;
  }
  int schedule = QryFactuur->Active() && !QryFactuur->IsEmpty() ? QryFactuur->FieldByName("CF_ID")->AsInteger() : -1;
  int unit = schedule > 0 ? QryFactuur->FieldByName("CF_TIMEUNIT_ID")->AsInteger() : 4;
  Variant max = SelectSingleValue("select max(CT_LINENBR) from TBL_CONTRACT_TARIFFS where CT_CONTRACT_ID = :C",
                                  {{"C", IntV(contract)}});
  Variant vat = IntV(3), turnover = ::Null;
  if (QryTariffFactuur->Active() && !QryTariffFactuur->IsEmpty()) {
    vat = QryTariffFactuur->FieldByName("CT_BTW_ID")->AsVariant();
    turnover = QryTariffFactuur->FieldByName("CT_TURNOVER_ID")->AsVariant();
  }
  Variant discount = SelectSingleValue("select DF_SERVICES_DISCOUNT_PERC from TBL_DEBITEUR_FACTUUR where "
                                       "DF_RELATION_ID = :D",
                                       {{"D", QryContract->FieldByName("CON_DEBITEUR")->AsVariant()}});
  TDateTime from = FirstOfCurrentMonth();
  TDateTime conFrom = DateOf(QryContract->FieldByName("CON_FROM"));
  if (from < conFrom)
    from = conFrom;
  Exec("insert into TBL_CONTRACT_TARIFFS (CT_ID, CT_SERVICES_DISCOUNT_PERC, CT_CONTRACT_ID, CT_LINENBR, CT_FROM, "
       "CT_KIND_ID, CT_TIMEUNIT_SALES_ID, CT_BTW_ID, CT_TURNOVER_ID, CT_SEPERATEONBILL, CT_FACTUUR_ID, CT_DESCRIPTION) "
       "values (gen_id(GN_CONTRACT_TARIFF, 1), :DISC, :C, :N, :FROM, 1, :UNIT, :VAT, :TURN, 'F', :CF, :DESCR)",
       {{"DISC", discount},
        {"C", IntV(contract)},
        {"N", IntV(max.IsNullOrEmpty() ? 1 : max.AsInteger() + 1)},
        {"FROM", DateV(from)},
        {"UNIT", IntV(unit)},
        {"VAT", vat},
        {"TURN", turnover},
        {"CF", schedule > 0 ? IntV(schedule) : IntV(0)},
        {"DESCR", Variant(Tr("Tarief"))}});
  QryTariffFactuur->Close();
  QryTariffFactuur->Open();
  QryTariffFactuur->Last();
}

int TDMContract::WorkKindDepartment(int workKind) {
  Variant v = SelectSingleValue("select KODE_DEPARTMENT from TBL_ALGEMEEN_SOORT_WERK where KODE_SOORT_WERK = :K",
                                {{"K", IntV(workKind)}});
  if (!v.IsNullOrEmpty())
    return v.AsInteger();
  return SelectSingleValue("select KODE_SOORT_WERK from TBL_ALGEMEEN_SOORT_WERK where KODE_SOORT_WERK = :K",
                           {{"K", IntV(workKind)}})
                 .IsNullOrEmpty()
             ? -1
             : 0;
}

bool TDMContract::AddTask(int workKind) {
  int contract = CurrentContractId();
  if (contract < 1)
    return false;
  auto kind = Rows("select KODE_SOORT_GROEP, KODE_PERIODE_EENHEID, OMSCHRIJVING from TBL_ALGEMEEN_SOORT_WERK where "
                   "KODE_SOORT_WERK = :K",
                   {{"K", IntV(workKind)}});
  int group = 1, unit = 1;
  std::string description;
  if (!kind.empty()) {
    group = kind[0][0].IsNullOrEmpty() ? 1 : kind[0][0].AsInteger();
    unit = kind[0][1].IsNullOrEmpty() ? 1 : kind[0][1].AsInteger();
    description = kind[0][2].AsString();
  }
  TDateTime from = FirstOfCurrentMonth();
  TDateTime conFrom = DateOf(QryContract->FieldByName("CON_FROM"));
  if (from < conFrom)
    from = conFrom;
  Variant tariff = ::Null;
  if (QryTariffFactuur->Active() && !QryTariffFactuur->IsEmpty()) {
    tariff = QryTariffFactuur->FieldByName("CT_ID")->AsVariant();
    if (PreferredTariff > 0 && QryTariffFactuur->Locate("CT_ID", Variant(PreferredTariff)))
      tariff = IntV(PreferredTariff);
  }
  int id = NextId("GN_CONTRACT_HANDELING");
  Exec("insert into TBL_CONTRACT_HANDELING (CH_ID, CH_CONTRACT_ID, CH_HANDELING_ID, CH_DESCRIPTION, CH_FROM, "
       "CH_DURATION, CH_PRINT, CH_PRINT_KIND, CH_FREQUENCY, CH_TODO, CH_TIME_UNITY, CH_DAYS, CH_LAYOUT_ID, CH_PROJECT_ID, "
       "CH_FEESTDAGEN_SLUITING, CH_DEPARTMENT_ID, CH_CONTRACT_TARIFF_ID) values (:ID, :C, :K, :D, :FROM, 1.0, 'T', :G, 1, "
       "1, :U, '0100000', 1, :P, :F, :DEP, :T)",
       {{"ID", IntV(id)},
        {"C", IntV(contract)},
        {"K", IntV(workKind)},
        {"D", Variant(description)},
        {"FROM", DateV(from)},
        {"G", IntV(group)},
        {"U", IntV(unit)},
        {"P", QryProjectContract->FieldByName("PC_PROJECT_ID")->AsVariant()},
        {"F", QryContract->FieldByName("CON_FEESTDAGEN_SLUITING")->AsVariant()},
        {"DEP", IntV(WorkKindDepartment(workKind))},
        {"T", tariff}});
  QryHandelingen->Close();
  QryHandelingen->Open();
  QryHandelingen->Locate("CH_ID", Variant(id));
  return true;
}

// ---- paid hours

bool TDMContract::TaskHasPaidHoursAfter(int taskId, TDateTime date) {
  return !SelectSingleValue(
              "select first 1 wp.WP_UPPER_BOUND from tbl_wage_periods wp "
              "inner join TBL_TAX_PERIODS tp on tp.tp_wage_period = wp.wp_nr "
              "inner join TBL_TAX_YEARS ty on tp.TP_TAX_YEAR = ty.TY_ID "
              "where tp.tp_is_evaluated = 'T' and wp.WP_UPPER_BOUND >= :SelectedDate and exists ("
              "select r.REL_ID from VW_RELATION r where r.REL_KIND_ID = 13 and r.REL_ID = ty.ty_employee and "
              "r.CN_MORE_ID in (select e.RI_RESOURCE from TBL_RETURN_ITEM e where e.RI_RESOURCE_KIND = 103 and "
              "e.RI_PARENT_ID in (select t.RI_ID from TBL_RETURN_ITEM t where t.RI_RESOURCE_KIND = 101 and "
              "t.RI_RESOURCE = :ActionId)))",
              {{"SelectedDate", DateV(date)}, {"ActionId", IntV(taskId)}})
              .IsNullOrEmpty();
}

bool TDMContract::ContractHasPaidHoursAfter(int contractId, TDateTime date) {
  return !SelectSingleValue("select first 1 uh_rel_id from tbl_wage_periods wp "
                            "inner join TBL_TAX_PERIODS tp on tp.tp_wage_period = wp.wp_nr "
                            "inner join TBL_TAX_YEARS ty on tp.TP_TAX_YEAR = ty.TY_ID "
                            "inner join tbl_uren on uh_rel_id = ty.ty_employee and uh_contract = :Contract "
                            "where tp.tp_is_evaluated = 'T' and wp.WP_UPPER_BOUND >= :SelectedDate",
                            {{"Contract", IntV(contractId)}, {"SelectedDate", DateV(date)}})
              .IsNullOrEmpty();
}

namespace {
bool PaidHoursChecked(TQVSession *session) { return session && session->HasActivity(18100); }
} // namespace

int TDMContract::CheckTaskPaidHours(int taskId, TDateTime endDate) {
  if (endDate < 1 || !PaidHoursChecked(Session()) || !TaskHasPaidHoursAfter(taskId, endDate))
    return 0;
  int answer = Ask(Tr("Er zijn uren gekoppeld aan dit taak die al verloond zijn en waarvan de datum na de einddatum "
                      "van het contract ligt.Wilt u doorgaan?"),
                   false);
  std::string user = Session() ? Session()->Username() : std::string();
  if (answer == awYes) {
    WriteDbLog(2, "User: " + user + " There are hours attached to this task, which are allready waged. The user choice to continue");
    return 1;
  }
  if (answer == awNo) {
    WriteDbLog(2, "User: " + user + " There are hours attached to this task, which are allready waged. The user choice to stop");
    return 2;
  }
  return 3;
}

int TDMContract::CheckContractPaidHours(TDateTime endDate) {
  if (endDate < 1 || !PaidHoursChecked(Session()) || !ContractHasPaidHoursAfter(CurrentContractId(), endDate))
    return 0;
  int answer = Ask(Tr("Er zijn uren gekoppeld aan dit contract die al verloond zijn en waarvan de datum na de "
                      "einddatum van het contract ligt.Wilt u doorgaan?"),
                   false);
  std::string user = Session() ? Session()->Username() : std::string();
  if (answer == awYes) {
    WriteDbLog(2, "User: " + user + " There are hours attached to this contract, which are allready waged. The user choice to continue");
    return 1;
  }
  if (answer == awNo) {
    WriteDbLog(2, "User: " + user + " There are hours attached to this contract, which are allready waged. The user choice to stop");
    return 2;
  }
  return 3;
}

// ---- contract end date

void TDMContract::ContractPosted() {
  if (QryContract->IsEmpty())
    return;
  int c = QryContract->FieldByName("CON_ID")->AsInteger();
  TDateTime from = DateOf(QryContract->FieldByName("CON_FROM"));
  if (ContractStartChanged && from > 0) {
    Exec("update TBL_CONTRACT_TARIFFS set CT_FROM = :F where CT_CONTRACT_ID = :C and CT_UNTIL is null",
         {{"F", DateV(from)}, {"C", IntV(c)}});
    ContractStartChanged = false;
  }
  if (ContractEndChanged) {
    TDateTime e = DateOf(QryContract->FieldByName("CON_UNTIL"));
    if (e > 0) {
      EndContractTariffs(c, true, e);
      EndContractTasks(c, true, e);
    } else {
      CascadeContractEndToTasks(c, 0);
      SetContractTaskEndDates(c, 0);
    }
    ContractEndChanged = false;
  }
}

void TDMContract::EndContract(int contractId, TDateTime endDate) {
  endDate = std::floor(endDate);
  Variant was = SelectSingleValue("select CON_UNTIL from TBL_CONTRACT where CON_ID = :C", {{"C", IntV(contractId)}});
  TDateTime previous = was.IsNullOrEmpty() ? 0 : std::floor(VarToDateTime(was));
  PaidHoursAccepted = false;
  int r = CheckContractPaidHours(endDate);
  if (r == 2 || r == 3)
    return;
  PaidHoursAccepted = r == 1;
  // The contract is ended only where it still has the end date the cascade starts from.
  int changed = tl::db::ExecCounted(
      DefaultDatabaseName,
      "update TBL_CONTRACT set CON_UNTIL = :E where CON_ID = :C and (CON_UNTIL = :P or (CON_UNTIL is null and :P2 = 0))",
      {{"E", endDate > 0 ? DateV(endDate) : Variant(::Null)},
       {"C", IntV(contractId)},
       {"P", was.IsNullOrEmpty() ? Zero() : DateV(previous)},
       {"P2", IntV(was.IsNullOrEmpty() ? 0 : 1)}});
  if (changed == 0)
    throw Exception(Tr("Dit record is intussen door een andere gebruiker gewijzigd of verwijderd"));
  PreviousContractEndDate = previous;
  ContractEndChanged = endDate != previous;
  if (ContractEndChanged) {
    if (endDate > 0) {
      EndContractTariffs(contractId, true, endDate);
      EndContractTasks(contractId, true, endDate);
    } else {
      CascadeContractEndToTasks(contractId, 0);
      SetContractTaskEndDates(contractId, 0);
    }
  }
  ContractEndChanged = false;
  PaidHoursAccepted = false;
}

void TDMContract::EndContractTariffs(int contractId, bool apply, TDateTime endDate) {
  if (apply)
    Exec("update TBL_CONTRACT_TARIFFS set CT_UNTIL = :E where CT_CONTRACT_ID = :C and (CT_UNTIL is null or CT_UNTIL > :E)",
         {{"E", DateV(endDate)}, {"C", IntV(contractId)}});
  WriteDbLogAction(2, 2, contractId, "-1", Format(Tr("Einddatum %s ingesteld voor contract tarief."), {ShortDate(endDate)}));
}

namespace {
// The tasks of a contract that a new end date E reaches: open-ended, ending later, or ending on
// the contract's previous end date; with no new date only those that ended on the previous one.
std::string TaskSelection(TDateTime e, TDateTime previous) {
  if (e > 0)
    return std::string("CH_CONTRACT_ID = :C and (CH_UNTIL is null or CH_UNTIL = :ZERO or CH_UNTIL > :E") +
           (previous > 0 ? " or CH_UNTIL = :PREV)" : ")");
  return "CH_CONTRACT_ID = :C and CH_UNTIL is not null and CH_UNTIL = :PREV";
}
} // namespace

void TDMContract::CascadeContractEndToTasks(int contractId, TDateTime e) {
  TParamValues params{{"C", IntV(contractId)}};
  if (e <= 0 || PreviousContractEndDate > 0)
    params.emplace_back("PREV", DateV(PreviousContractEndDate));
  if (e > 0) {
    params.emplace_back("ZERO", Zero());
    params.emplace_back("E", DateV(e));
  }
  auto rows = Rows("select CH_ID, CH_UNTIL, CH_PRINT_KIND from TBL_CONTRACT_HANDELING where " +
                       TaskSelection(e, PreviousContractEndDate) + " order by CH_ID",
                   params);
  for (const auto &row : rows) {
    PreviousTaskEndDate = row[1].IsNullOrEmpty() ? 0 : std::floor(VarToDateTime(row[1]));
    if (e != PreviousTaskEndDate)
      ApplyTaskEndDate(row[0].AsInteger(), row[2].IsNullOrEmpty() ? 0 : row[2].AsInteger(), e);
  }
}

void TDMContract::SetContractTaskEndDates(int contractId, TDateTime e) {
  if (e >= 1)
    Exec("update TBL_CONTRACT_HANDELING set CH_UNTIL = :E where " + TaskSelection(e, PreviousContractEndDate),
         PreviousContractEndDate > 0
             ? TParamValues{{"E", DateV(e)}, {"C", IntV(contractId)}, {"ZERO", Zero()}, {"PREV", DateV(PreviousContractEndDate)}}
             : TParamValues{{"E", DateV(e)}, {"C", IntV(contractId)}, {"ZERO", Zero()}});
  else
    Exec("update TBL_CONTRACT_HANDELING set CH_UNTIL = null where CH_CONTRACT_ID = :C and CH_UNTIL is not null and "
         "CH_UNTIL = :PREV",
         {{"C", IntV(contractId)}, {"PREV", DateV(PreviousContractEndDate)}});
}

void TDMContract::EndContractTasks(int contractId, bool updateTasks, TDateTime e) {
  CascadeContractEndToTasks(contractId, e);
  if (updateTasks)
    SetContractTaskEndDates(contractId, e);
  WriteDbLogAction(2, 2, contractId, "-1",
                   UserPrefix() + Format(Tr("Einddatum %s ingesteld voor contract handelingen."), {ShortDate(e)}));
  if (!PaidHoursAccepted &&
      Ask(Tr("U heeft een einddatum ingevuld bij het contract.") + "\r\n" +
              Tr("Wilt u de nog niet gestarte werkbonnen voor dit contract verwijderen?"),
          false) == awYes)
    DeleteUnstartedContractWorkOrders(contractId, e);
  EndContractReturnItems(contractId, e);
}

void TDMContract::EndContractReturnItems(int contractId, TDateTime e) {
  std::vector<int> tasks = Ids("select CH_ID from TBL_CONTRACT_HANDELING where CH_CONTRACT_ID = :C and CH_UNTIL = :E",
                               {{"C", IntV(contractId)}, {"E", DateV(e)}});
  if (tasks.empty())
    return;
  std::vector<int> items;
  for (int t : tasks) {
    std::string sql = "select RI_ID from TBL_RETURN_ITEM where RI_RESOURCE_KIND = 101 and RI_RESOURCE = :T";
    TParamValues params{{"T", IntV(t)}};
    if (ContractEndChanged && e > 0) {
      // An item the task's own end date already brought to E is still followed down to its staff.
      sql += " and (RI_DATE_UNTIL is null or RI_DATE_UNTIL = :ZERO or RI_DATE_UNTIL = :PREV or RI_DATE_UNTIL = :E)";
      params.emplace_back("ZERO", Zero());
      params.emplace_back("PREV", DateV(PreviousContractEndDate));
      params.emplace_back("E", DateV(e));
    }
    for (int id : Ids(sql, params))
      items.push_back(id);
  }
  if (items.empty())
    return;
  WriteDbLogAction(2, 2, contractId, "-1",
                   UserPrefix() + Format(Tr("Einddatum %s ingesteld voor return items contract handelingen."), {ShortDate(e)}));
  bool withPrevious = ContractEndChanged && PreviousContractEndDate > 0;
  tl::db::TPreparedStatement end(
      std::string("update TBL_RETURN_ITEM set RI_RETURN_TERM = 2, RI_DATE_UNTIL = :E where RI_ID = :ID and "
                  "(RI_DATE_UNTIL is null or RI_DATE_UNTIL = :ZERO or RI_DATE_UNTIL > :E") +
      (withPrevious ? " or RI_DATE_UNTIL = :PREV)" : ")"));
  for (int id : items) {
    end.Param("E").SetValue(DateV(e));
    end.Param("ID").SetValue(IntV(id));
    end.Param("ZERO").SetValue(Zero());
    if (withPrevious)
      end.Param("PREV").SetValue(DateV(PreviousContractEndDate));
    end.Execute();
  }
  EndStaffItems(items, e);
}

void TDMContract::EndStaffItems(const std::vector<int> &taskItemIds, TDateTime e) {
  std::vector<int> staff;
  for (int parent : taskItemIds)
    for (int id : Ids("select RI_ID from TBL_RETURN_ITEM where RI_RESOURCE_KIND in (103, 104, 105, 106) and "
                      "RI_PARENT_ID = :P",
                      {{"P", IntV(parent)}}))
      staff.push_back(id);
  if (staff.empty())
    return;
  WriteDbLogAction(2, 2, -1, "-1", UserPrefix() + Format(Tr("Einddatum %s ingesteld voor returnitems werknemertaken."), {ShortDate(e)}));
  bool withPrevious = ContractEndChanged && PreviousContractEndDate > 0;
  tl::db::TPreparedStatement end(
      std::string("update TBL_RETURN_ITEM set RI_RETURN_TERM = 2, RI_DATE_UNTIL = :E where RI_ID = :ID and "
                  "(RI_DATE_UNTIL is null or RI_DATE_UNTIL = :ZERO or RI_DATE_UNTIL > :E") +
      (withPrevious ? " or RI_DATE_UNTIL = :PREV)" : ")"));
  for (int id : staff) {
    end.Param("E").SetValue(DateV(e));
    end.Param("ID").SetValue(IntV(id));
    end.Param("ZERO").SetValue(Zero());
    if (withPrevious)
      end.Param("PREV").SetValue(DateV(PreviousContractEndDate));
    end.Execute();
  }
}

// ---- task end date

void TDMContract::ApplyTaskEndDate(int taskId, int taskKind, TDateTime e) {
  if (taskKind == 1 || taskKind == 2) {
    if (e >= 1 && Ask(Tr("U heeft een einddatum ingevoerd bij de handeling.") + ": " + std::to_string(taskId) + "\r\n" +
                          Tr("Wilt u alle werkbonnen verwijderen voor deze handeling die nog niet zijn gestart ?"),
                      false) == awYes)
      DeleteUnstartedTaskWorkOrders(taskId, e);
    return;
  }
  SetTaskEndDate(taskId, PreviousTaskEndDate, e);
}

void TDMContract::SetTaskEndDate(int taskId, TDateTime oldEnd, TDateTime newEnd) {
  oldEnd = std::floor(oldEnd);
  newEnd = std::floor(newEnd);
  if (newEnd >= 1) {
    std::string cond = std::string("(RI_DATE_UNTIL is null or RI_DATE_UNTIL = :ZERO") +
                       (oldEnd > 0 ? " or RI_DATE_UNTIL >= :OLD)" : ")");
    TParamValues params{{"N", DateV(newEnd)}, {"T", IntV(taskId)}, {"ZERO", Zero()}};
    if (oldEnd > 0)
      params.emplace_back("OLD", DateV(oldEnd));
    Exec("update TBL_RETURN_ITEM set RI_DATE_UNTIL = :N, RI_RETURN_TERM = 2 where RI_RESOURCE_KIND = 101 and "
         "RI_RESOURCE = :T and " + cond,
         params);
    Exec("update TBL_RETURN_ITEM set RI_DATE_UNTIL = :N, RI_RETURN_TERM = 2 where RI_RESOURCE_KIND in (103, 104, 105) "
         "and RI_PARENT_ID in (select P.RI_ID from TBL_RETURN_ITEM P where P.RI_RESOURCE_KIND = 101 and P.RI_RESOURCE = :T) "
         "and " + cond,
         params);
    Exec("update TBL_CONTRACT_HANDELING set CH_UNTIL = :N where CH_ID = :T", {{"N", DateV(newEnd)}, {"T", IntV(taskId)}});
    WriteDbLog(2, UserPrefix() + (PreviousTaskEndDate != 0 ? "Modified the end date for action: " : "Added an end date for action: ") +
                      std::to_string(taskId) + "  EndDate: " + ShortDate(newEnd));
    return;
  }
  if (PreviousTaskEndDate > 0 && !TaskHasPaidHoursAfter(taskId, PreviousTaskEndDate) &&
      Ask(Tr("Wilt u ook de einddatums van de werknemer(s) toegewezen aan deze taak, ook verwijderen") + " " +
              std::to_string(taskId) + "?",
          true) == awYes)
    Exec("update TBL_RETURN_ITEM set RI_DATE_UNTIL = null, RI_RETURN_TERM = 0 where RI_RESOURCE_KIND in (103, 104) and "
         "RI_PARENT_ID in (select P.RI_ID from TBL_RETURN_ITEM P where P.RI_RESOURCE_KIND = 101 and P.RI_RESOURCE = :T) "
         "and RI_DATE_UNTIL >= :PREV",
         {{"T", IntV(taskId)}, {"PREV", DateV(PreviousTaskEndDate)}});
  Exec("update TBL_RETURN_ITEM set RI_DATE_UNTIL = null, RI_RETURN_TERM = 0 where RI_RESOURCE_KIND = 101 and "
       "RI_RESOURCE = :T and RI_DATE_UNTIL = :PREV",
       {{"T", IntV(taskId)}, {"PREV", DateV(PreviousTaskEndDate)}});
  Exec("update TBL_CONTRACT_HANDELING set CH_UNTIL = null where CH_ID = :T", {{"T", IntV(taskId)}});
  if (PreviousTaskEndDate != 0)
    WriteDbLog(2, UserPrefix() + "Deleted the end date for action: " + std::to_string(taskId));
}

void TDMContract::TaskPosted() {
  if (QryHandelingen->IsEmpty())
    return;
  int id = QryHandelingen->FieldByName("CH_ID")->AsInteger();
  if (TaskEndChanged) {
    TaskEndChanged = false;
    ApplyTaskEndDate(id, QryHandelingen->FieldByName("CH_PRINT_KIND")->AsInteger(),
                     DateOf(QryHandelingen->FieldByName("CH_UNTIL")));
    PreviousTaskEndDate = DateOf(QryHandelingen->FieldByName("CH_UNTIL"));
  }
  PushTaskToWorkOrders(id);
}

// ---- unstarted work orders

void TDMContract::DeleteUnstartedContractWorkOrders(int contractId, TDateTime e) {
  for (int task : Ids("select CH_ID from TBL_CONTRACT_HANDELING where CH_CONTRACT_ID = :C order by CH_ID",
                      {{"C", IntV(contractId)}}))
    DeleteUnstartedTaskWorkOrders(task, e);
}

void TDMContract::DeleteUnstartedTaskWorkOrders(int taskId, TDateTime e) {
  auto rows = Rows("select W.WF_ID, P.PLAN_TEST from TBL_PLANNING P inner join TBL_HANDELING_WORKFLOW H on "
                   "H.BH_HANDELING_ID = P.PLAN_TEST inner join TBL_WORKFLOW W on W.WF_ID = H.BH_WORKFLOW_ID where "
                   "P.PLAN_WIZNUM = :T and W.WF_STARTED = 'F' and W.WF_DAT_PLN_START > :E",
                   {{"T", IntV(taskId)}, {"E", DateV(e)}});
  int failed = 0;
  for (const auto &row : rows) {
    // One work order at a time: a work order another user started meanwhile stays, the rest go.
    try {
      tl::db::TTransactionScope tx;
      Exec("delete from TBL_WORKFLOW where WF_ID = :W and WF_STARTED = 'F'", {{"W", row[0]}});
      Exec("delete from TBL_HANDELING_WORKFLOW where BH_WORKFLOW_ID = :W and not exists (select WF_ID from TBL_WORKFLOW "
           "where WF_ID = :W)",
           {{"W", row[0]}});
      Exec("delete from TBL_PLANNING where PLAN_TEST = :P and not exists (select BH_HANDELING_ID from "
           "TBL_HANDELING_WORKFLOW where BH_HANDELING_ID = :P)",
           {{"P", row[1]}});
      Exec("delete from TBL_BONMATERIAAL where BM_WF_ID = :W and not exists (select WF_ID from TBL_WORKFLOW where "
           "WF_ID = :W)",
           {{"W", row[0]}});
      tx.Commit();
    } catch (const std::exception &) {
      ++failed;
    }
  }
  if (failed > 0)
    Inform(Format(Tr("%d werkbonnen konden niet worden verwijderd."), {failed}));
}

// ---- task and tariff values into planning

void TDMContract::PushTaskToWorkOrders(int taskId) {
  auto rows = Rows("select W.WF_ID, P.PLAN_TEST from TBL_PLANNING P inner join TBL_HANDELING_WORKFLOW H on "
                   "H.BH_HANDELING_ID = P.PLAN_TEST inner join TBL_WORKFLOW W on W.WF_ID = H.BH_WORKFLOW_ID where "
                   "P.PLAN_WIZNUM = :T and W.WF_STATE < 2",
                   {{"T", IntV(taskId)}});
  if (rows.empty())
    return;
  auto task = Rows("select CH_CONTRACTOR_ID, CH_ROUND_ID, CH_LAYOUT_ID, CH_DEPARTMENT_ID, CH_HANDELING_ID, CH_DURATION, "
                   "CH_PRINT, CH_DESCRIPTION from TBL_CONTRACT_HANDELING where CH_ID = :T",
                   {{"T", IntV(taskId)}});
  if (task.empty())
    return;
  const auto &t = task[0];
  auto nullIfZero = [](const Variant &v) { return v.IsNullOrEmpty() || v.AsInteger() == 0 ? Variant(::Null) : v; };
  double duration = t[5].IsNullOrEmpty() ? 0 : std::round(t[5].AsFloat() * 100) / 100;
  std::string description = t[7].IsNullOrEmpty() ? std::string() : Trim(t[7].AsString().substr(0, 25));
  std::vector<int> workOrders;
  try {
    tl::db::TPreparedStatement wf("update TBL_WORKFLOW set WF_CONTRACTOR_ID = :C, WF_ROUND_ID = :R, WF_DOCTYPE = :L "
                                  "where WF_ID = :W");
    tl::db::TPreparedStatement plan("update TBL_PLANNING set PLAN_AFDELING = :A, PLAN_WERKKODE = :K, PLAN_TIJD = :T, "
                                    "PLAN_PRINT = :P, PLAN_TIME_USED = :T, PLAN_DESCRIPTION = :D where PLAN_TEST = :ID");
    tl::db::TTransactionScope tx;
    for (const auto &row : rows) {
      workOrders.push_back(row[0].AsInteger());
      wf.Execute({{"C", nullIfZero(t[0])}, {"R", nullIfZero(t[1])}, {"L", nullIfZero(t[2])}, {"W", row[0]}});
      plan.Execute({{"A", nullIfZero(t[3])},
                    {"K", nullIfZero(t[4])},
                    {"T", Variant(duration)},
                    {"P", t[6]},
                    {"D", description.empty() ? Variant(::Null) : Variant(description)},
                    {"ID", row[1]}});
    }
    RecalcWorkOrderHours(workOrders);
    tx.Commit();
  } catch (const std::exception &e) {
    Inform(Tr("fout bij uitvoeren van ") + e.what());
  }
}

void TDMContract::RecalcWorkOrderHours(const std::vector<int> &workOrderIds) {
  tl::db::TPreparedStatement upd("update TBL_WORKFLOW set WF_TIMEAMOUNT = :NewTimeAmount where WF_ID = :WFID");
  std::vector<int> done;
  for (int w : workOrderIds) {
    if (std::find(done.begin(), done.end(), w) != done.end())
      continue;
    done.push_back(w);
    Variant sum = SelectSingleValue("select sum(P.PLAN_TIJD) from TBL_PLANNING P inner join TBL_HANDELING_WORKFLOW H on "
                                    "H.BH_HANDELING_ID = P.PLAN_TEST where H.BH_WORKFLOW_ID = :W",
                                    {{"W", IntV(w)}});
    upd.Execute({{"NewTimeAmount", sum.IsNullOrEmpty() ? Variant(0.0) : sum}, {"WFID", IntV(w)}});
  }
}

void TDMContract::PushTariffToPlanning(int tariffId, int salesTimeUnit) {
  if (salesTimeUnit == 9 || salesTimeUnit == 10) {
    Variant price = SelectSingleValue("select CT_TARIFF_SALES from TBL_CONTRACT_TARIFFS where CT_ID = :T",
                                      {{"T", IntV(tariffId)}});
    double p = price.IsNullOrEmpty() ? 0 : price.AsFloat();
    std::string amounts = salesTimeUnit == 10 ? "PLAN_OMZET_SALES = :P, PLAN_CALCOMZET = :P"
                                              : "PLAN_OMZET_SALES = :P * PLAN_TIJD, PLAN_CALCOMZET = :P * PLAN_USED_TIME";
    Exec("update TBL_PLANNING set PLAN_TIMEUNIT_SALES_ID = :U, PLAN_TARIEF = :P, " + amounts +
             " where PLAN_TARIEF_ID = :T and PLAN_TEST in (select H.BH_HANDELING_ID from TBL_HANDELING_WORKFLOW H "
             "inner join TBL_WORKFLOW W on W.WF_ID = H.BH_WORKFLOW_ID where W.WF_STARTED = 'F')",
         {{"U", IntV(salesTimeUnit)}, {"P", Variant(p)}, {"T", IntV(tariffId)}});
  }
  CurrentTariffId = tariffId;
}

// ---- schedules, tariffs and tasks: deleting and linking

void TDMContract::DeleteSchedule() {
  if (!QryFactuur->Active() || QryFactuur->IsEmpty())
    return;
  int schedule = QryFactuur->FieldByName("CF_ID")->AsInteger();
  if (!SelectSingleValue("select first 1 CT_ID from TBL_CONTRACT_TARIFFS where CT_FACTUUR_ID = :F", {{"F", IntV(schedule)}})
           .IsNullOrEmpty()) {
    Inform("Er is minimaal een tarief gekoppeld aan dit factuurschema.Het is niet mogelijk om dit factuurschema te "
           "verwijderen");
    return;
  }
  tl::db::TTransactionScope tx;
  Exec("delete from TBL_MEMO where TM_ORIGIN = 111 and TM_MASTER = :F", {{"F", IntV(schedule)}});
  Exec("delete from TBL_CONTRACT_FACTUUR where CF_ID = :F", {{"F", IntV(schedule)}});
  tx.Commit();
  QryFactuur->Close();
  QryFactuur->Open();
}

void TDMContract::DeleteTariffChecked(int tariffId, bool &deleted) {
  deleted = false;
  // Planning lines that no work order holds any more are cleared first, whoever they belonged to.
  Exec("delete from TBL_PLANNING where not exists (select BH_HANDELING_ID from TBL_HANDELING_WORKFLOW where "
       "BH_HANDELING_ID = PLAN_TEST)");
  if (!SelectSingleValue("select first 1 CH_ID from TBL_CONTRACT_HANDELING where CH_CONTRACT_TARIFF_ID = :T",
                         {{"T", IntV(tariffId)}})
           .IsNullOrEmpty()) {
    Inform("Er is minimaal een handeling gekoppeld aan dit tarief.Het is niet mogelijk om dit tarief te verwijderen."
           "Verwijder eerst de handeling als u dit tarief wilt verwijderen.");
    return;
  }
  if (!SelectSingleValue("select first 1 PLAN_TEST from TBL_PLANNING where PLAN_TARIEF_ID = :T", {{"T", IntV(tariffId)}})
           .IsNullOrEmpty()) {
    Inform("Er is minimaal een werkbon gekoppeld aan dit tarief.Het is niet mogelijk om dit tarief te verwijderen.");
    return;
  }
  tl::db::TTransactionScope tx;
  Exec("delete from TBL_MEMO where TM_ORIGIN = 112 and TM_MASTER = :T", {{"T", IntV(tariffId)}});
  Exec("delete from TBL_CONTRACT_TARIFFS where CT_ID = :T", {{"T", IntV(tariffId)}});
  tx.Commit();
  deleted = true;
}

void TDMContract::DeleteTariff() {
  if (!QryTariffFactuur->Active() || QryTariffFactuur->IsEmpty())
    return;
  bool deleted = false;
  DeleteTariffChecked(QryTariffFactuur->FieldByName("CT_ID")->AsInteger(), deleted);
  if (deleted) {
    QryTariffFactuur->Close();
    QryTariffFactuur->Open();
  }
}

// A task's own tariff: a new tariff row of the kind and sales time unit given, named after the
// task, and the task pointed at it.
void TDMContract::AddTaskTariffOfKind(int kind, int salesTimeUnit) {
  if (!QryHandelingen->Active() || QryHandelingen->IsEmpty())
    return;
  int task = QryHandelingen->FieldByName("CH_ID")->AsInteger();
  AddTariff();
  if (QryTariffFactuur->IsEmpty())
    return;
  QryTariffFactuur->Last();
  QryTariffFactuur->Edit();
  QryTariffFactuur->FieldByName("CT_KIND_ID")->SetAsInteger(kind);
  QryTariffFactuur->FieldByName("CT_TIMEUNIT_SALES_ID")->SetAsInteger(salesTimeUnit);
  QryTariffFactuur->FieldByName("CT_DESCRIPTION")->SetAsString(("tarief hand." + std::to_string(task)).substr(0, 25));
  QryTariffFactuur->Post();
  int tariff = QryTariffFactuur->FieldByName("CT_ID")->AsInteger();
  QryHandelingen->Locate("CH_ID", IntV(task));
  QryHandelingen->Edit();
  QryHandelingen->FieldByName("CH_CONTRACT_TARIFF_ID")->SetAsInteger(tariff);
  QryHandelingen->Post();
}

void TDMContract::AddTaskTariff() { AddTaskTariffOfKind(1, 10); }

void TDMContract::AddTaskHourTariff() { AddTaskTariffOfKind(2, 9); }

void TDMContract::DeleteOrphanSafetyMemos() {
  Exec("delete from TBL_MEMO where TM_ORIGIN=7 and (not exists (select CH_ID from TBL_CONTRACT_HANDELING where "
       "TM_MASTER = CH_ID))");
}

bool TDMContract::DeleteTask() {
  if (!QryHandelingen->Active() || QryHandelingen->IsEmpty())
    return false;
  int task = QryHandelingen->FieldByName("CH_ID")->AsInteger();
  TParamValues p{{"T", IntV(task)}};
  if (!QryHandelingen->FieldByName("CH_CONTRACT_TARIFF_ID")->IsNull() &&
      !SelectSingleValue("select first 1 W.WF_ID from TBL_PLANNING P join TBL_HANDELING_WORKFLOW H on "
                         "H.BH_HANDELING_ID = P.PLAN_TEST join TBL_WORKFLOW W on W.WF_ID = H.BH_WORKFLOW_ID where "
                         "P.PLAN_WIZNUM = :T and W.WF_STATE > 0",
                         p)
           .IsNullOrEmpty()) {
    Inform("Deze handeling is nog gekoppeld met werkbonnen. U kunt deze handeling niet verwijderen.");
    return false;
  }
  auto hours = Rows("select U.UH_WNM, min(U.UH_DATUM), max(U.UH_DATUM), max(R.CN_LASTNAME), max(R.CN_FIRSTNAME) "
                    "from TBL_UREN U left join VW_RELATION R on R.REL_KIND_ID = 13 and R.CN_MORE_ID = U.UH_WNM "
                    "where U.UH_WERKSOORT = :T group by U.UH_WNM",
                    p);
  if (!hours.empty()) {
    std::string list = "\r\n";
    for (const auto &h : hours)
      list += " -> " + Text(h[3]) + " " + Text(h[4]) + " (" + Text(h[0]) + ") - [" +
              FormatDateTime(FormatSettings.ShortDateFormat, h[1].AsInteger()) + " - " +
              FormatDateTime(FormatSettings.ShortDateFormat, h[2].AsInteger()) + "]\r\n";
    ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(),
                    Format(Tr("Deze aktie kan niet verwijderd worden. Werknemer %s heeft uren die verbonden zijn aan "
                              "deze aktie."),
                           {list}),
                    2, AnswerBit(awOK), awOK);
    return false;
  }
  if (Ask(Tr("Weet u zeker dat u deze handeling (en de nog niet gestarte werkbonnen) wilt verwijderen?"), false) != awYes)
    return false;
  try {
    tl::db::TTransactionScope tx;
    std::string orders;
    for (int w : Ids("select distinct H.BH_WORKFLOW_ID from TBL_PLANNING P join TBL_HANDELING_WORKFLOW H on "
                     "H.BH_HANDELING_ID = P.PLAN_TEST where P.PLAN_WIZNUM = :T",
                     p))
      orders += (orders.empty() ? "" : ",") + std::to_string(w);
    if (!orders.empty()) {
      auto signOff = TDMQuorvanel::Make<TDMAfmeldenBonnen>();
      signOff->WorkOrderIds = orders;
      signOff->DeleteWorkOrders(); // started work orders stay, and so do theirs
    }
    Exec("delete from TBL_RETURN_ITEM where RI_RESOURCE_KIND = 103 and RI_PARENT_ID in (select P.RI_ID from "
         "TBL_RETURN_ITEM P where P.RI_RESOURCE_KIND = 101 and P.RI_RESOURCE = :T)",
         p);
    Exec("delete from TBL_RETURN_ITEM where RI_RESOURCE_KIND = 101 and RI_RESOURCE = :T", p);
    Exec("delete from TBL_MEMO where TM_ORIGIN in (4, 6) and TM_MASTER = :T", p);
    Exec("delete from TBL_CONTRACT_HANDELING where CH_ID = :T", p);
    DeleteOrphanSafetyMemos();
    tx.Commit();
  } catch (const std::exception &) {
    Inform("Het is niet gelukt de handeling te verwijderen.");
    return false;
  }
  QryHandelingen->Close();
  QryHandelingen->Open();
  return true;
}

void TDMContract::SetTaskParent(int parentTaskId, int taskId) {
  if (QryHandelingen->Locate("CH_ID", IntV(taskId))) {
    QryHandelingen->Edit();
    QryHandelingen->FieldByName("CH_PARENT_ID")->SetAsInteger(parentTaskId);
    QryHandelingen->Post();
  }
}

std::string TDMContract::LoadMemo(int origin, int master) {
  Variant v = SelectSingleValue("select first 1 TM_MEMO from TBL_MEMO where TM_ORIGIN = :O and TM_MASTER = :M order by TM_ID",
                                {{"O", IntV(origin)}, {"M", IntV(master)}});
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

void TDMContract::SaveMemo(int origin, int master, const std::string &text) {
  if (text.empty())
    return;
  Variant id = SelectSingleValue("select first 1 TM_ID from TBL_MEMO where TM_ORIGIN = :O and TM_MASTER = :M order by TM_ID",
                                 {{"O", IntV(origin)}, {"M", IntV(master)}});
  if (id.IsNullOrEmpty())
    Exec("insert into TBL_MEMO (TM_ID, TM_ORIGIN, TM_MASTER, TM_MEMO, TM_PRN_BON) values (gen_id(GN_MEMO, 1), :O, :M, "
         ":T, 'T')",
         {{"O", IntV(origin)}, {"M", IntV(master)}, {"T", Variant(text)}});
  else
    Exec("update TBL_MEMO set TM_MEMO = :T where TM_ID = :ID", {{"T", Variant(text)}, {"ID", id}});
}

// ---- which tariffs and tasks are listed

void TDMContract::RebuildTariffQuery() {
  bool open = QryTariffFactuur->Active();
  QryTariffFactuur->Close();
  std::string sql = "select TBL_CONTRACT_TARIFFS.* from TBL_CONTRACT_TARIFFS where CT_FACTUUR_ID = :CF_ID";
  if (TariffHistoryDate > 0)
    sql += " and (CT_UNTIL is null or CT_UNTIL >= :HISTORYDATE)";
  QryTariffFactuur->SQL()->SetText(sql + " order by CT_LINENBR");
  if (TariffHistoryDate > 0)
    QryTariffFactuur->ParamByName("HISTORYDATE")->SetValue(DateV(TariffHistoryDate));
  if (open)
    QryTariffFactuur->Open();
}

void TDMContract::RebuildTaskQuery() {
  bool open = QryHandelingen->Active();
  QryHandelingen->Close();
  std::string sql = "select TBL_CONTRACT_HANDELING.* from TBL_CONTRACT_HANDELING where CH_CONTRACT_ID = :PC_CONTRACT_ID";
  if (TaskHistoryDate > 0)
    sql += " and (CH_UNTIL is null or CH_UNTIL = :ZERODATE or CH_UNTIL >= :HISTORYDATE)";
  if (!ShowRosterTasks)
    sql += " and coalesce(CH_PRINT_KIND, 0) <> 4";
  QryHandelingen->SQL()->SetText(sql + " order by CH_ID");
  if (TaskHistoryDate > 0) {
    QryHandelingen->ParamByName("ZERODATE")->SetValue(Zero());
    QryHandelingen->ParamByName("HISTORYDATE")->SetValue(DateV(TaskHistoryDate));
  }
  if (open)
    QryHandelingen->Open();
}

void TDMContract::SetShowClosedTariffs(bool Show) {
  if (Show == ShowClosedTariffs)
    return;
  ShowClosedTariffs = Show;
  TariffHistoryDate = Show ? 0 : FirstOfCurrentMonth();
  RebuildTariffQuery();
}

void TDMContract::SetTariffHistoryDate(TDateTime Date) {
  if (std::floor(Date) == TariffHistoryDate)
    return;
  TariffHistoryDate = std::floor(Date);
  RebuildTariffQuery();
}

void TDMContract::SetShowClosedTasks(bool Show) {
  if (Show == ShowClosedTasks)
    return;
  ShowClosedTasks = Show;
  TaskHistoryDate = Show ? 0 : FirstOfCurrentMonth();
  RebuildTaskQuery();
}

void TDMContract::SetTaskHistoryDate(TDateTime Date) {
  if (std::floor(Date) == TaskHistoryDate)
    return;
  TaskHistoryDate = std::floor(Date);
  RebuildTaskQuery();
}

void TDMContract::SetShowRosterTasks(bool Show) {
  if (Show == ShowRosterTasks)
    return;
  ShowRosterTasks = Show;
  RebuildTaskQuery();
}

// ---- contracts: clean-up, standards, moving

void TDMContract::DeleteOrphanContracts() {
  tl::db::TTransactionScope tx;
  Exec("delete from TBL_CONTRACT where CON_ID > 0 and not exists (select PC_CONTRACT_ID from TBL_PROJECT_CONTRACT where "
       "PC_CONTRACT_ID = CON_ID)");
  Exec("delete from TBL_CONTRACT_TARIFFS where CT_CONTRACT_ID > 0 and not exists (select CON_ID from TBL_CONTRACT where "
       "CON_ID = CT_CONTRACT_ID)");
  Exec("delete from TBL_CONTRACT_FACTUUR where CF_CONTRACT_ID > 0 and not exists (select CON_ID from TBL_CONTRACT where "
       "CON_ID = CF_CONTRACT_ID)");
  Exec("delete from TBL_CONTRACT_HANDELING where CH_CONTRACT_ID > 0 and not exists (select CON_ID from TBL_CONTRACT "
       "where CON_ID = CH_CONTRACT_ID)");
  tx.Commit();
}

int TDMContract::SaveAsStandardContract(const std::string &name, bool withAmounts, bool withTasks) {
  int contract = CurrentContractId();
  if (contract < 1)
    return -1;
  try {
    tl::db::TTransactionScope tx;
    Variant max = SelectSingleValue("select max(cast(DS_VALUE as integer)) from TBL_DESCRIPTIONS where DS_GROUP = 'CS'");
    int s = max.IsNullOrEmpty() ? 1 : max.AsInteger() + 1;
    // The row takes its key from the table's own trigger: another generator would hand out keys
    // that the trigger already gave.
    Exec("insert into TBL_DESCRIPTIONS (DS_VALUE, DS_GROUP, DS_DESCRIPTION, DS_PROJECT, DS_PROJ_ID) values "
         "(:S, 'CS', :N, null, :G)",
         {{"S", Variant(std::to_string(s))},
          {"N", Variant(name.substr(0, 255))},
          {"G", QryContract->FieldByName("CON_CONTRACTGROEP")->AsVariant()}});
    std::map<int, int> tariffMap;
    int n = 0;
    int schedule = QryFactuur->IsEmpty() ? -1 : QryFactuur->FieldByName("CF_ID")->AsInteger();
    for (const auto &t : Rows("select CT_ID, CT_LINENBR, CT_TARIFF_SALES, CT_TARIFF_PURCHASE, CT_KIND_ID, CT_COSTKIND_ID, "
                              "CT_KOSTENREK_ID, CT_CREDITEUR_ID, CT_TURNOVER_ID, CT_TIMEUNIT_SALES_ID, "
                              "CT_TIMEUNIT_PURCHASE_ID, CT_DESCRIPTION, CT_BTW_ID, CT_SEPERATEONBILL, CT_PARENT_ID "
                              "from TBL_CONTRACT_TARIFFS where CT_FACTUUR_ID = :F order by CT_ID",
                              {{"F", IntV(schedule)}})) {
      ++n;
      int id = NextId("GN_CONTRACT_TARIFF");
      tariffMap[t[0].AsInteger()] = id;
      InsertCopy("TBL_CONTRACT_TARIFFS",
                 {"CT_ID", "CT_CONTRACT_ID", "CT_LINENBR", "CT_TARIFF_SALES", "CT_TARIFF_PURCHASE", "CT_KIND_ID",
                  "CT_COSTKIND_ID", "CT_KOSTENREK_ID", "CT_CREDITEUR_ID", "CT_TURNOVER_ID", "CT_TIMEUNIT_SALES_ID",
                  "CT_TIMEUNIT_PURCHASE_ID", "CT_DESCRIPTION", "CT_BTW_ID", "CT_SEPERATEONBILL", "CT_PARENT_ID"},
                 {IntV(id), IntV(-s), t[1], withAmounts ? t[2] : Variant(::Null), withAmounts ? t[3] : Variant(::Null),
                  t[4], t[5], t[6], t[7], t[8], t[9], t[10], t[11], t[12], t[13],
                  t[14].IsNullOrEmpty() ? IntV(-1) : t[14]});
      Exec("insert into TBL_MEMO (TM_ID, TM_ORIGIN, TM_MASTER, TM_OWNER, TM_MEMO, TM_PRN_BON) values (gen_id(GN_MEMO, 1), "
           "-112, :S, :N, :T, 'F')",
           {{"S", IntV(s)}, {"N", IntV(n)}, {"T", Variant(LoadMemo(112, t[0].AsInteger()))}});
    }
    n = 0;
    for (const auto &f : Rows("select CF_ID, CF_LINENBR, CF_KIND_ID, CF_TIMEUNIT_ID, CF_TIMES_PER from "
                              "TBL_CONTRACT_FACTUUR where CF_CONTRACT_ID = :C order by CF_ID",
                              {{"C", IntV(contract)}})) {
      ++n;
      InsertCopy("TBL_CONTRACT_FACTUUR",
                 {"CF_ID", "CF_CONTRACT_ID", "CF_LINENBR", "CF_KIND_ID", "CF_TIMEUNIT_ID", "CF_TIMES_PER"},
                 {IntV(NextId("GN_CONTRACT_FACTUUR")), IntV(-s), f[1], f[2], f[3], f[4]});
      std::string text = LoadMemo(111, f[0].AsInteger());
      if (!text.empty())
        Exec("insert into TBL_MEMO (TM_ID, TM_ORIGIN, TM_MASTER, TM_OWNER, TM_MEMO, TM_PRN_BON) values (gen_id(GN_MEMO, "
             "1), -111, :S, :N, :T, 'F')",
             {{"S", IntV(s)}, {"N", IntV(n)}, {"T", Variant(text)}});
    }
    if (withTasks) {
      n = 0;
      for (const auto &h : Rows("select CH_ID, CH_CONTRACT_TARIFF_ID, CH_HANDELING_ID, CH_DESCRIPTION, CH_COSTGROUP_ID, "
                                "CH_FREQUENCY, CH_TIME_UNITY, CH_DURATION, CH_PRINT, CH_CONTRACTOR_ID, CH_DAYS, "
                                "CH_PRINT_KIND, CH_DEPARTMENT_ID, CH_WORKPROGRAM_ID, CH_LAYOUT_ID from "
                                "TBL_CONTRACT_HANDELING where CH_CONTRACT_ID = :C order by CH_ID",
                                {{"C", IntV(contract)}})) {
        ++n;
        auto found = tariffMap.find(h[1].IsNullOrEmpty() ? 0 : h[1].AsInteger());
        InsertCopy("TBL_CONTRACT_HANDELING",
                   {"CH_ID", "CH_CONTRACT_ID", "CH_CONTRACT_TARIFF_ID", "CH_HANDELING_ID", "CH_DESCRIPTION",
                    "CH_COSTGROUP_ID", "CH_FREQUENCY", "CH_TIME_UNITY", "CH_DURATION", "CH_PRINT", "CH_CONTRACTOR_ID",
                    "CH_DAYS", "CH_PRINT_KIND", "CH_DEPARTMENT_ID", "CH_WORKPROGRAM_ID", "CH_LAYOUT_ID"},
                   {IntV(NextId("GN_CONTRACT_HANDELING")), IntV(-s), IntV(found == tariffMap.end() ? 0 : found->second),
                    h[2], h[3], h[4], h[5], h[6], h[7], h[8], h[9], h[10], h[11], h[12], h[13], h[14]});
        std::string text = LoadMemo(4, h[0].AsInteger());
        if (!text.empty())
          Exec("insert into TBL_MEMO (TM_ID, TM_ORIGIN, TM_MASTER, TM_OWNER, TM_MEMO, TM_PRN_BON) values "
               "(gen_id(GN_MEMO, 1), -4, :S, :N, :T, 'F')",
               {{"S", IntV(s)}, {"N", IntV(n)}, {"T", Variant(text)}});
      }
    }
    tx.Commit();
    WriteDbLog(2, "Std contract aangemaakt.");
    return s;
  } catch (const std::exception &e) {
    throw Exception(Tr("Fout bij aanmaken standaard contract") + " (" + e.what() + ")");
  }
}

void TDMContract::ReassignContract(int projectId) {
  int contract = CurrentContractId();
  if (contract < 1 || projectId < 1)
    return;
  Variant debtor = SelectSingleValue("select REL_PARENT_ID from TBL_RELATIONS where REL_KIND_ID = 1 and REL_ID = :P",
                                     {{"P", IntV(projectId)}});
  TParamValues p{{"P", IntV(projectId)}, {"C", IntV(contract)}};
  tl::db::TTransactionScope tx;
  Exec("update TBL_PROJECT_CONTRACT set PC_PROJECT_ID = :P where PC_CONTRACT_ID = :C", p);
  Exec("update TBL_CONTRACT set CON_PROJECT_ID = :P, CON_DEBITEUR = :D where CON_ID = :C",
       {{"P", IntV(projectId)}, {"C", IntV(contract)}, {"D", debtor}});
  Exec("update TBL_CONTRACT_HANDELING set CH_PROJECT_ID = :P where CH_CONTRACT_ID = :C", p);
  Exec("update TBL_PLANNING set PLAN_GEBOUWNUMMER = :P where PLAN_WIZNUM in (select CH_ID from TBL_CONTRACT_HANDELING "
       "where CH_CONTRACT_ID = :C)",
       p);
  Exec("update TBL_WORKFLOW set WF_PROJECT = :P, WF_DEBITEUR = :D where WF_SUB_ID = :C",
       {{"P", IntV(projectId)}, {"C", IntV(contract)}, {"D", debtor}});
  tx.Commit();
  ReopenDetails();
}

// ---- tariffs without a revenue account, planned hours

bool TDMContract::ContractTariffsHaveLedger(int contractId) {
  return SelectSingleValue("select first 1 T.CT_ID from TBL_CONTRACT_TARIFFS T join TBL_CONTRACT_FACTUUR F on F.CF_ID "
                           "= T.CT_FACTUUR_ID where F.CF_CONTRACT_ID = :C and (T.CT_TURNOVER_ID is null or "
                           "T.CT_TURNOVER_ID = 0)",
                           {{"C", IntV(contractId)}})
      .IsNullOrEmpty();
}

bool TDMContract::ProjectTariffsHaveLedger(int projectId) {
  return SelectSingleValue("select first 1 T.CT_ID from TBL_CONTRACT_TARIFFS T join TBL_CONTRACT_FACTUUR F on F.CF_ID "
                           "= T.CT_FACTUUR_ID join TBL_PROJECT_CONTRACT PC on PC.PC_CONTRACT_ID = F.CF_CONTRACT_ID where "
                           "PC.PC_PROJECT_ID = :P and (T.CT_TURNOVER_ID is null or T.CT_TURNOVER_ID = 0)",
                           {{"P", IntV(projectId)}})
      .IsNullOrEmpty();
}

bool TDMContract::DeleteProjectTariffsWithoutLedger(int projectId) {
  for (int t : Ids("select T.CT_ID from TBL_CONTRACT_TARIFFS T join TBL_CONTRACT_FACTUUR F on F.CF_ID = T.CT_FACTUUR_ID "
                   "join TBL_PROJECT_CONTRACT PC on PC.PC_CONTRACT_ID = F.CF_CONTRACT_ID where PC.PC_PROJECT_ID = :P and "
                   "(T.CT_TURNOVER_ID is null or T.CT_TURNOVER_ID = 0)",
                   {{"P", IntV(projectId)}})) {
    bool deleted = false;
    try {
      DeleteTariffChecked(t, deleted);
    } catch (const std::exception &) {
      return false;
    }
    if (!deleted)
      return false;
  }
  return true;
}

int TDMContract::MoveTariffToNewContract() {
  if (!QryTariffFactuur->Active() || QryTariffFactuur->IsEmpty() || QryFactuur->IsEmpty() || QryContract->IsEmpty())
    return -1;
  int tariff = QryTariffFactuur->FieldByName("CT_ID")->AsInteger();
  int schedule = QryFactuur->FieldByName("CF_ID")->AsInteger();
  int project = QryProjectContract->FieldByName("PC_PROJECT_ID")->AsInteger();
  int reference = NextContractNumber();
  int n = 0;
  {
    tl::db::TTransactionScope tx;
    n = NextId("GN_CONTRACT");
    Exec("insert into TBL_PROJECT_CONTRACT (PC_ID, PC_PROJECT_ID, PC_CONTRACT_ID) values (gen_id(GN_PROJECT_CONTRACT, "
         "1), :P, :N)",
         {{"P", IntV(project)}, {"N", IntV(n)}});
    Exec("insert into TBL_CONTRACT (CON_ID, CON_REFERENCE, CON_DESCRIPTION, CON_DEBITEUR, CON_FROM, CON_BILL_SEPARATE, "
         "CON_CONTRACTGROEP, CON_PROJECT_ID) values (:N, :R, 'Glascontract', :D, :F, :B, 2, :P)",
         {{"N", IntV(n)},
          {"R", Variant(std::to_string(reference))},
          {"D", QryContract->FieldByName("CON_DEBITEUR")->AsVariant()},
          {"F", QryContract->FieldByName("CON_FROM")->AsVariant()},
          {"B", QryContract->FieldByName("CON_BILL_SEPARATE")->AsVariant()},
          {"P", IntV(project)}});
    int f = NextId("GN_CONTRACT_FACTUUR");
    Exec("insert into TBL_CONTRACT_FACTUUR (CF_ID, CF_TIMEUNIT_ID, CF_KIND_ID, CF_LINENBR, CF_TIMES_PER, CF_CONTRACT_ID) "
         "select :F, CF_TIMEUNIT_ID, CF_KIND_ID, CF_LINENBR, CF_TIMES_PER, :N from TBL_CONTRACT_FACTUUR where CF_ID = :S",
         {{"F", IntV(f)}, {"N", IntV(n)}, {"S", IntV(schedule)}});
    Exec("insert into TBL_MEMO (TM_ID, TM_ORIGIN, TM_MASTER, TM_MEMO, TM_PRN_BON) values (gen_id(GN_MEMO, 1), 111, :F, "
         ":T, 'F')",
         {{"F", IntV(f)}, {"T", Variant(LoadMemo(111, schedule))}});
    Exec("update TBL_CONTRACT_TARIFFS set CT_CONTRACT_ID = :N, CT_FACTUUR_ID = :F where CT_ID = :T",
         {{"N", IntV(n)}, {"F", IntV(f)}, {"T", IntV(tariff)}});
    Exec("update TBL_CONTRACT_HANDELING set CH_CONTRACT_ID = :N where CH_CONTRACT_TARIFF_ID = :T",
         {{"N", IntV(n)}, {"T", IntV(tariff)}});
    Exec("update TBL_WORKFLOW set WF_SUB_ID = :N where WF_ID in (select H.BH_WORKFLOW_ID from TBL_HANDELING_WORKFLOW H "
         "join TBL_PLANNING P on P.PLAN_TEST = H.BH_HANDELING_ID where P.PLAN_TARIEF_ID = :T)",
         {{"N", IntV(n)}, {"T", IntV(tariff)}});
    tx.Commit();
  }
  ReopenDetails();
  return n;
}

void TDMContract::RecalculatePlannedHours() {
  auto durations = Rows("select H.CH_ID, sum(R.RI_HOURSAWEEK) from TBL_CONTRACT_HANDELING H join TBL_RETURN_ITEM R on "
                        "R.RI_RESOURCE_KIND = 101 and R.RI_RESOURCE = H.CH_ID and R.RI_EVERY_N_WEEKS = 1 group by "
                        "H.CH_ID, H.CH_DURATION having sum(R.RI_HOURSAWEEK) <> coalesce(H.CH_DURATION, -1)",
                        {});
  auto planned = Rows("select H.CH_ID, sum(E.RI_HOURSAWEEK) from TBL_CONTRACT_HANDELING H join TBL_RETURN_ITEM T on "
                      "T.RI_RESOURCE_KIND = 101 and T.RI_RESOURCE = H.CH_ID join TBL_RETURN_ITEM E on E.RI_RESOURCE_KIND "
                      "= 103 and E.RI_PARENT_ID = T.RI_ID and E.RI_EVERY_N_WEEKS = 1 group by H.CH_ID, "
                      "H.CH_PLANNED_HOURS having sum(E.RI_HOURSAWEEK) <> coalesce(H.CH_PLANNED_HOURS, -1)",
                      {});
  tl::db::TTransactionScope tx;
  tl::db::TPreparedStatement duration("update tbl_contract_handeling set ch_duration = :ch_duration where ch_id = :ch_id");
  for (const auto &r : durations)
    duration.Execute({{"ch_duration", r[1]}, {"ch_id", r[0]}});
  tl::db::TPreparedStatement hours("update tbl_contract_handeling set ch_planned_hours = :h where ch_id = :ch_id");
  for (const auto &r : planned)
    hours.Execute({{"h", r[1]}, {"ch_id", r[0]}});
  tx.Commit();
}

bool TDMContract::FindContractByNumber(const std::string &number, int &projectId, int &contractId) {
  std::string text = Trim(number);
  if (text.empty())
    return false;
  auto rows = Rows("select first 1 REL_ID, CON_ID from VW_PROJECT_CONTRACT where CON_REFERENCE = :R", {{"R", Variant(text)}});
  if (rows.empty()) {
    Inform("Contractnummer bestaat niet");
    return false;
  }
  projectId = rows[0][0].AsInteger();
  contractId = rows[0][1].AsInteger();
  return true;
}
