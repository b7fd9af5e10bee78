#include "core/session/Dm_wizOrganizationUnits.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "core/session/Dm_Instellingen.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "db/SQLLiterals.h"
#include "db/un_SharedRoutinesDb.h"

TL_IMPLEMENT_COMPONENT(Tdm_wizOrganizationUnits, TDMQuorvanel)

using tl::db::ExecWith;
using tl::db::OpenWith;

namespace {

Variant IntOrNull(long long v) { return v == 0 ? Variant::Null() : Variant(static_cast<int>(v)); }
Variant Flag(bool v) { return Variant(std::string(v ? "T" : "F")); }

// Texts go in as the program's SQL text literals would: characters outside the allowed set
// become spaces, trimmed, empty as null; but as parameters.
Variant SqlText(const std::string &text) {
  std::string t = Trim(SanitizeSQLText(text));
  return t.empty() ? Variant::Null() : Variant(t);
}

bool RelationViewExists(const std::string &name) {
  return !SelectSingleValue("select first 1 1 from RDB$RELATIONS where RDB$RELATION_NAME = :N",
                            {{"N", UpperCase(name)}})
              .IsNullOrEmpty();
}

// A start number as a 64-bit integer; 0 when it is not one.
long long StartNumber(const std::string &text) {
  errno = 0;
  char *end = nullptr;
  const std::string t = Trim(text);
  long long v = std::strtoll(t.c_str(), &end, 10);
  if (t.empty() || errno != 0 || *end != '\0')
    return 0;
  return v;
}

// Generator names are built here from fixed texts and numbers only, so they go into the DDL
// as they stand.
void CheckGeneratorName(const std::string &name) {
  if (name.empty() || name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") !=
                          std::string::npos)
    throw EOrgUnitError("Ongeldige naam van een teller: " + name);
}

} // namespace

namespace OrgUnits {

bool GeneratorExists(const std::string &name) {
  return !SelectSingleValue("select first 1 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = :N",
                            {{"N", UpperCase(name)}})
              .IsNullOrEmpty();
}

long long CounterValue(const std::string &name) {
  CheckGeneratorName(name);
  if (!GeneratorExists(name))
    return 0;
  Variant v = SelectSingleValue("select gen_id(" + name + ", 0) from RDB$DATABASE");
  return v.IsNullOrEmpty() ? 0 : static_cast<long long>(v.AsFloat());
}

void SetCounter(const std::string &name, long long value) {
  CheckGeneratorName(name);
  if (!GeneratorExists(name))
    ExecWith(DefaultDatabaseName, "create generator " + name);
  ExecWith(DefaultDatabaseName, "set generator " + name + " to " + std::to_string(value));
}

void DropGenerator(const std::string &name) {
  CheckGeneratorName(name);
  if (GeneratorExists(name))
    ExecWith(DefaultDatabaseName, "drop generator " + name);
}

std::string InvoiceCounterName(int u) { return "GN_INVOICENBR_" + std::to_string(u); }
std::string CreditCounterName(int u) { return "GN_INVOICENBR_CREDIT_" + std::to_string(u); }
std::string WorkOrderCounterName(int year, int u) {
  return "GN_WORKORDERNBR_" + std::to_string(year) + "_" + std::to_string(u);
}
std::string PrintCounterName(int year, int u) {
  return "GN_WORKORDERNBR_EXTERN_" + std::to_string(year) + "_" + std::to_string(u);
}

std::vector<TUnitListRow> LoadUnitList() {
  std::vector<TUnitListRow> rows;
  auto q = std::make_unique<TUniQvQuery>(nullptr);
  q->SetDatabaseName(DefaultDatabaseName);
  OpenWith(*q, "select u.OU_ID, u.OU_EXTID, u.OU_NAME, e.OE_NAME, p.OU_ID, p.OU_NAME, pe.OE_NAME "
               "from TBL_ORGUNIT_UNITS u left join TBL_ORGUNIT_ELEMENT e on (e.OE_ID = u.OU_OE_ID) "
               "inner join TBL_ORGUNIT_UNITS p on (p.OU_ID = u.OU_PARENT_ID) "
               "left join TBL_ORGUNIT_ELEMENT pe on (pe.OE_ID = p.OU_OE_ID) "
               "union all "
               "select u.OU_ID, u.OU_EXTID, u.OU_NAME, e.OE_NAME, null, null, null "
               "from TBL_ORGUNIT_UNITS u left join TBL_ORGUNIT_ELEMENT e on (e.OE_ID = u.OU_OE_ID) "
               "where not exists (select 1 from TBL_ORGUNIT_UNITS p where p.OU_ID = u.OU_PARENT_ID)");
  for (q->First(); !q->Eof(); q->Next()) {
    TUnitListRow r;
    r.id = q->Fields()[0]->AsInteger();
    r.Number = q->Fields()[1]->IsNull() ? 0 : q->Fields()[1]->AsInteger();
    r.Omschrijving = q->Fields()[2]->AsString();
    r.Soort = q->Fields()[3]->AsString();
    r.pnumber = q->Fields()[4]->IsNull() ? 0 : q->Fields()[4]->AsInteger();
    r.pdescription = q->Fields()[5]->AsString();
    r.psoort = q->Fields()[6]->AsString();
    rows.push_back(r);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const TUnitListRow &a, const TUnitListRow &b) {
    if (a.Soort != b.Soort)
      return a.Soort < b.Soort;
    return a.Number < b.Number;
  });
  return rows;
}

int RowFilterCount(int orgUnitId) {
  return SelectSingleValue("select count(*) from TBL_ROWFILTER where RF_OU_ID = :U", {{"U", orgUnitId}}).AsInteger();
}

void DeleteOrgUnit(int orgUnitId) {
  if (RowFilterCount(orgUnitId) > 0)
    throw EOrgUnitError(tl::db::TranslateUserMessageVia(
        "Deze organisatie eenheid kan niet worden verwijderd omdat hij is verbonden met data."));
  tl::db::TTransactionScope tx;
  ExecWith(DefaultDatabaseName, "delete from TBL_ORGUNIT_UNITS where OU_ID = :U", {{"U", orgUnitId}});
  ExecWith(DefaultDatabaseName, "update TBL_ORGUNIT_UNITS set OU_PARENT_ID = null where OU_PARENT_ID = :U",
           {{"U", orgUnitId}});
  tx.Commit();
}

std::vector<TElementRow> LoadElements() {
  std::vector<TElementRow> rows;
  auto q = std::make_unique<TUniQvQuery>(nullptr);
  q->SetDatabaseName(DefaultDatabaseName);
  OpenWith(*q, "select OE_ID, OE_NAME, OE_FILT from TBL_ORGUNIT_ELEMENT order by OE_ID");
  for (q->First(); !q->Eof(); q->Next())
    rows.push_back({q->Fields()[0]->AsInteger(), q->Fields()[1]->AsString(), q->Fields()[2]->AsString()});
  return rows;
}

int NewElementId() {
  return SelectSingleValue("select gen_id(gn_orgunit_element, 1) from RDB$DATABASE").AsInteger();
}

void InsertElement(int id, const std::string &name, const std::string &filter) {
  ExecWith(DefaultDatabaseName, "insert into TBL_ORGUNIT_ELEMENT (OE_ID, OE_FILT, OE_NAME) values (:ID, :F, :N)",
           {{"ID", id}, {"F", SqlText(filter)}, {"N", SqlText(name)}});
  SetCounter("gn_orgunit_element_" + std::to_string(id), 0);
}

void UpdateElement(int id, const std::string &name, const std::string &filter) {
  ExecWith(DefaultDatabaseName, "update TBL_ORGUNIT_ELEMENT set OE_NAME = :N, OE_FILT = :F where OE_ID = :ID",
           {{"ID", id}, {"F", SqlText(filter)}, {"N", SqlText(name)}});
}

void UpdateElement(const TElementRow &asRead, const std::string &name, const std::string &filter) {
  tl::db::UpdateAsRead(DefaultDatabaseName,
                       "update TBL_ORGUNIT_ELEMENT set OE_NAME = :N, OE_FILT = :F where OE_ID = :ID",
                       {{"ID", asRead.OE_ID}, {"F", SqlText(filter)}, {"N", SqlText(name)}},
                       {{"coalesce(OE_NAME, '')", asRead.OE_NAME}, {"coalesce(OE_FILT, '')", asRead.OE_FILT}});
}

bool ElementInUse(int id) {
  return !SelectSingleValue("select first 1 1 from TBL_ORGUNIT_UNITS where OU_OE_ID = :ID", {{"ID", id}})
              .IsNullOrEmpty();
}

void DeleteElement(int id) {
  if (ElementInUse(id))
    throw EOrgUnitError(tl::db::TranslateUserMessageVia(
        "Dit organisatie element kan niet worden verwijderd omdat hij is verbonden met een organisatie eenheid."));
  ExecWith(DefaultDatabaseName, "delete from TBL_ORGUNIT_ELEMENT where OE_ID = :ID", {{"ID", id}});
  DropGenerator("gn_orgunit_element_" + std::to_string(id));
}

} // namespace OrgUnits

Tdm_wizOrganizationUnits::Tdm_wizOrganizationUnits(TComponent *owner) : TDMQuorvanel(owner) {}

int Tdm_wizOrganizationUnits::Year() const { return tl::db::CurrentAdministrationYear(); }

void Tdm_wizOrganizationUnits::ClearForNewUnit() {
  ElementId = OrgUnitId = Number = RelationId = RelationNumber = ParentId = 0;
  GenInvoices = UseCreditNumbers = GenWorkOrders = GenPrintNumbers = false;
  Name.clear();
  InvoiceStart = CreditStart = "0";
  WorkOrderStart = WorkOrderStartNextYear = PrintStart = PrintStartNextYear = 0;
}

namespace {
// The columns of a unit the edit wizard changes: a change of any of them by another user in
// between refuses this one.
const std::vector<std::string> &UnitColumns() {
  static const std::vector<std::string> columns = {"OU_NAME",         "OU_OE_ID",  "OU_GENINVOICES",
                                                   "OU_USECREDINVOICENBR", "OU_PARENT_ID", "OU_REL_ID",
                                                   "OU_GENWORKORDER", "OU_GENWORKORDER_EXTERNAL"};
  return columns;
}
} // namespace

void Tdm_wizOrganizationUnits::LoadOrgUnit() {
  FAsRead = tl::db::ReadColumnsAsRead(DefaultDatabaseName, "TBL_ORGUNIT_UNITS", UnitColumns(), "OU_ID", OrgUnitId);
  auto q = NewQuery();
  OpenWith(*q,
           "select OU_OE_ID, OU_EXTID, OU_NAME, OU_PARENT_ID, OU_REL_ID, ou_geninvoices, ou_usecredinvoicenbr, "
           "ou_genworkorder, ou_genworkorder_external from TBL_ORGUNIT_UNITS where OU_ID = :ID",
           {{"ID", OrgUnitId}});
  if (q->Eof())
    throw EOrgUnitError(tl::db::TranslateUserMessageVia("De organisatie eenheid bestaat niet."));
  auto intOf = [&](int i) { return q->Fields()[i]->IsNull() ? 0 : q->Fields()[i]->AsInteger(); };
  ElementId = intOf(0);
  Number = intOf(1);
  Name = q->Fields()[2]->AsString();
  ParentId = intOf(3);
  RelationId = intOf(4);
  GenInvoices = q->Fields()[5]->AsString() == "T";
  UseCreditNumbers = q->Fields()[6]->AsString() == "T";
  GenWorkOrders = q->Fields()[7]->AsString() == "T";
  GenPrintNumbers = q->Fields()[8]->AsString() == "T";
  q->Close();
  InvoiceStart = GetSetting(OrgUnits::InvoiceCounterName(OrgUnitId), "0", OrgUnits::NumberingSettingsModule);
  CreditStart = GetSetting(OrgUnits::CreditCounterName(OrgUnitId), "0", OrgUnits::NumberingSettingsModule);
  RelationNumber = 0;
  if (RelationId != 0 && RelationViewExists("VW_RELATION")) {
    Variant v = SelectSingleValue("select CN_MORE_ID from VW_RELATION where REL_ID = :R", {{"R", RelationId}});
    RelationNumber = v.IsNullOrEmpty() ? 0 : v.AsInteger();
  }
  WorkOrderStart = OrgUnits::CounterValue(OrgUnits::WorkOrderCounterName(Year(), OrgUnitId));
  WorkOrderStartNextYear = OrgUnits::CounterValue(OrgUnits::WorkOrderCounterName(Year() + 1, OrgUnitId));
  PrintStart = OrgUnits::CounterValue(OrgUnits::PrintCounterName(Year(), OrgUnitId));
  PrintStartNextYear = OrgUnits::CounterValue(OrgUnits::PrintCounterName(Year() + 1, OrgUnitId));
}

void Tdm_wizOrganizationUnits::CheckParent() const {
  if (ParentId == 0)
    return;
  Variant pe = SelectSingleValue("select OU_OE_ID from TBL_ORGUNIT_UNITS where OU_ID = :ID", {{"ID", ParentId}});
  if (SelectSingleValue("select OU_ID from TBL_ORGUNIT_UNITS where OU_ID = :ID", {{"ID", ParentId}}).IsNullOrEmpty())
    throw EOrgUnitError(tl::db::TranslateUserMessageVia("De gekozen bovenliggende eenheid bestaat niet."));
  if (OrgUnitId != 0) {
    std::vector<int> up = OrgUnits::Ancestors(ParentId);
    if (ParentId == OrgUnitId || std::find(up.begin(), up.end(), OrgUnitId) != up.end())
      throw EOrgUnitError(tl::db::TranslateUserMessageVia(
          "Deze bovenliggende eenheid is niet toegestaan: de eenheid zou onder zichzelf komen te hangen."));
  }
  if (!pe.IsNullOrEmpty() && pe.AsInteger() == ElementId)
    throw EOrgUnitError(
        tl::db::TranslateUserMessageVia("De bovenliggende eenheid moet van een ander organisatie element zijn."));
}

void Tdm_wizOrganizationUnits::InsertOrgUnit() {
  CheckParent();
  if (Number == 0) {
    const std::string gen = "gn_orgunit_element_" + std::to_string(ElementId);
    if (!OrgUnits::GeneratorExists(gen))
      OrgUnits::SetCounter(gen, 0);
    Number = SelectSingleValue("select gen_id(" + gen + ", 1) from RDB$DATABASE").AsInteger();
  }
  OrgUnitId = SelectSingleValue("select gen_id(gn_orgunit_units, 1) from RDB$DATABASE").AsInteger();
  ExecWith(DefaultDatabaseName,
           "insert into TBL_ORGUNIT_UNITS (OU_ID, OU_EXTID, OU_NAME, OU_OE_ID, ou_geninvoices, ou_usecredinvoicenbr, "
           "ou_parent_id, ou_rel_id, ou_genworkorder, ou_genworkorder_external) values (:ID, :NR, :NAME, :OE, :GI, "
           ":UC, :P, :R, :GW, :GP)",
           {{"ID", OrgUnitId},
            {"NR", IntOrNull(Number)},
            {"NAME", SqlText(Name)},
            {"OE", IntOrNull(ElementId)},
            {"GI", Flag(GenInvoices)},
            {"UC", Flag(UseCreditNumbers)},
            {"P", IntOrNull(ParentId)},
            {"R", IntOrNull(RelationId)},
            {"GW", Flag(GenWorkOrders)},
            {"GP", Flag(GenPrintNumbers)}});
  StoreNumbering();
}

void Tdm_wizOrganizationUnits::UpdateOrgUnit() {
  CheckParent();
  tl::db::UpdateAsRead(DefaultDatabaseName,
           "update TBL_ORGUNIT_UNITS set OU_NAME = :NAME, OU_OE_ID = :OE, ou_geninvoices = :GI, ou_usecredinvoicenbr "
           "= :UC, ou_parent_id = :P, ou_rel_id = :R, ou_genworkorder = :GW, ou_genworkorder_external = :GP where "
           "OU_ID = :ID",
           {{"ID", OrgUnitId},
            {"NAME", SqlText(Name)},
            {"OE", IntOrNull(ElementId)},
            {"GI", Flag(GenInvoices)},
            {"UC", Flag(UseCreditNumbers)},
            {"P", IntOrNull(ParentId)},
            {"R", IntOrNull(RelationId)},
            {"GW", Flag(GenWorkOrders)},
            {"GP", Flag(GenPrintNumbers)}},
           FAsRead);
  // Stored: the next change starts from the row as it is now.
  FAsRead = tl::db::ReadColumnsAsRead(DefaultDatabaseName, "TBL_ORGUNIT_UNITS", UnitColumns(), "OU_ID", OrgUnitId);
  StoreNumbering();
}

bool Tdm_wizOrganizationUnits::InvoiceCounterInUse() const {
  return OrgUnits::CounterValue(OrgUnits::InvoiceCounterName(OrgUnitId)) != 0;
}

bool Tdm_wizOrganizationUnits::CreditCounterInUse() const {
  return OrgUnits::CounterValue(OrgUnits::CreditCounterName(OrgUnitId)) != 0;
}

void Tdm_wizOrganizationUnits::StoreNumbering() {
  using namespace OrgUnits;
  const int m = NumberingSettingsModule;
  if (GenInvoices && !InvoiceCounterInUse()) {
    SetCounter(InvoiceCounterName(OrgUnitId), 0);
    SetSetting(InvoiceCounterName(OrgUnitId), InvoiceStart, m);
  }
  if (!UseCreditNumbers)
    CreditStart = "-1";
  if (!CreditCounterInUse()) {
    SetSetting(CreditCounterName(OrgUnitId), CreditStart, m);
    SetCounter(CreditCounterName(OrgUnitId), 0);
  }
  if (GenWorkOrders) {
    SetCounter(WorkOrderCounterName(Year(), OrgUnitId), WorkOrderStart);
    SetCounter(WorkOrderCounterName(Year() + 1, OrgUnitId), WorkOrderStartNextYear);
  }
  if (GenPrintNumbers) {
    SetCounter(PrintCounterName(Year(), OrgUnitId), PrintStart);
    SetCounter(PrintCounterName(Year() + 1, OrgUnitId), PrintStartNextYear);
  }
}

std::string Tdm_wizOrganizationUnits::ElementName() const {
  if (ElementId == 0)
    return "";
  return SelectSingleValue("select OE_NAME from TBL_ORGUNIT_ELEMENT where OE_ID = :ID", {{"ID", ElementId}}).AsString();
}

std::string Tdm_wizOrganizationUnits::ParentName() const {
  if (ParentId == 0)
    return "";
  return SelectSingleValue("select OU_NAME from TBL_ORGUNIT_UNITS where OU_ID = :ID", {{"ID", ParentId}}).AsString();
}

std::string Tdm_wizOrganizationUnits::CheckInvoiceNumbers(bool genInvoices, bool useCreditNumbers,
                                                          const std::string &invoiceStart,
                                                          const std::string &creditStart) {
  if (genInvoices && useCreditNumbers && StartNumber(creditStart) - StartNumber(invoiceStart) < 60000)
    return tl::db::TranslateUserMessageVia(
        "The difference between normal invoice number and credit invoice number should be minimum 60000 units.");
  return "";
}
