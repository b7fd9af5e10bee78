#include "buildings/DM_OmnummerProject.h"

#include <cctype>

#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_COMPONENT(TDMOmnummerProject, TComponent)
TL_REGISTER_CLASS(TDMOmnummerProject)

std::function<void(const std::map<int, int> &)> TDMOmnummerProject::ConvertBuildingNumbersInHourStore;
std::function<void(int, const std::map<int, int> &)> TDMOmnummerProject::ConvertCodesInHourStore;

namespace {
using tl::db::Tr;

const char *const kFailed = "Het omnummeren ging niet goed, neem contact op met Quorvanel.";

std::string CommaList(const std::vector<int> &values) {
  std::string s;
  for (int v : values)
    s += (s.empty() ? "" : ",") + std::to_string(v);
  return s;
}

bool IsIdentifier(const std::string &s) {
  if (s.empty() || s.size() > 63)
    return false;
  for (unsigned char c : s)
    if (!std::isalnum(c) && c != '_' && c != '$')
      return false;
  return std::isalpha(static_cast<unsigned char>(s[0])) != 0;
}

} // namespace

TDMOmnummerProject::TDMOmnummerProject(TComponent *owner) : TComponent(owner) {
  Tbl_Conversie = new TUniQvTable(this);
  Tbl_Conversie->SetName("Tbl_Conversie");
  Tbl_Conversie->SetDatabaseName(DefaultDatabaseName);
  Tbl_Conversie->SetTableName("CONVERSIE");
  Qry_update = new TUniQvQuery(this);
  Qry_update->SetName("Qry_update");
  Qry_update->SetDatabaseName(DefaultDatabaseName);
  Conversie = new TDataSource(this);
  Conversie->SetName("Conversie");
  Conversie->SetDataSet(Tbl_Conversie);
  DMOmnummerProjectCreate();
}

TDMOmnummerProject::~TDMOmnummerProject() = default;

TField *TDMOmnummerProject::Tbl_ConversieCOL1() const { return Tbl_Conversie->FieldByName("COL1"); }
TField *TDMOmnummerProject::Tbl_ConversieCOL2() const { return Tbl_Conversie->FieldByName("COL2"); }

void TDMOmnummerProject::DMOmnummerProjectCreate() { Tbl_Conversie->Open(); }

void TDMOmnummerProject::Inform(const std::string &text, int dialogType) {
  ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(), text, dialogType, AnswerBit(awOK), awOK);
}

bool TDMOmnummerProject::ProjectNumberExists(const std::string &Number) {
  return ValueExists(Number, "TBL_GEBOUW_NAW", "GB_GEBOUWNUMMER");
}

bool TDMOmnummerProject::ValueExists(const std::string &Value, const std::string &Table, const std::string &Column) {
  // Table and column come from the program's own kind table; the value is a parameter. A table
  // that this administration does not hold yet holds no value either.
  if (!IsIdentifier(Table) || !IsIdentifier(Column) || !TableExists(Table) || !FieldExists(Table, Column))
    return false;
  const Variant n = SelectSingleValue("select count(*) as aantal from " + Table + " where " + Column + " = :VALUE",
                                      {{"VALUE", Variant(Value)}});
  return n.AsInteger() == 1;
}

void TDMOmnummerProject::LoadConversions() {
  Conversions.clear();
  auto q = NewQuery();
  q->SQL()->SetText("select COL1, COL2 from CONVERSIE");
  q->Open();
  for (; !q->Eof(); q->Next())
    Conversions.emplace(q->FieldByName("COL1")->AsInteger(), q->FieldByName("COL2")->AsInteger());
}

bool TDMOmnummerProject::ConvertColumn(int Mode, const std::string &Table, const std::string &ExtraCondition,
                                       const std::string &Column) {
  Qry_update->Close();
  Qry_update->SQL()->SetText("update " + Table + " set " + Column + " = :NEWVALUE where " + Column + " = :OLDVALUE" +
                             (ExtraCondition.empty() ? "" : "\n" + ExtraCondition));
  for (const auto &[oldValue, newValue] : Conversions) {
    if (Mode == 2) {
      Qry_update->ParamByName("NEWVALUE")->SetValue(Variant(std::to_string(newValue)));
      Qry_update->ParamByName("OLDVALUE")->SetValue(Variant(std::to_string(oldValue)));
    } else {
      Qry_update->ParamByName("NEWVALUE")->SetValue(Variant(newValue));
      Qry_update->ParamByName("OLDVALUE")->SetValue(Variant(oldValue));
    }
    Qry_update->ExecSQL();
  }
  return true;
}

bool TDMOmnummerProject::HourStoreHoldsDayData(const std::map<int, int> &conversions, bool projects) {
  if (conversions.empty())
    return false;
  // The employees' day data cannot be searched for a number from here: any day data at all may
  // hold it.
  for (const char *table : {"TYDDATA", "ROOSTERTYD"})
    if (TableExists(table) &&
        HasRecords(DefaultDatabaseName,
                   std::string("select first 1 OBJ_NUM from ") + table + " where octet_length(DATA) > 0"))
      return true;
  if (!projects)
    return false;
  std::vector<int> olds;
  for (const auto &c : conversions)
    olds.push_back(c.first);
  for (const char *table : {"GEBOUWDATA", "ROOSTERGEBOUW"})
    if (TableExists(table) && HasRecords(DefaultDatabaseName, std::string("select first 1 OBJ_NUM from ") + table +
                                                                  " where octet_length(DATA) > 0 and OBJ_NUM in (" +
                                                                  CommaList(olds) + ")"))
      return true;
  return false;
}

bool TDMOmnummerProject::RenumberProjects() {
  Conversions.clear();
  std::vector<int> contacts, missing, taken;
  std::map<int, int> projectContact; // project number -> its contact row
  {
    auto projects = NewQuery();
    projects->SQL()->SetText("select rel_id,REL_NAME_ID,cn_more_id from vw_projecten order by cn_more_id");
    projects->Open();
    for (; !projects->Eof(); projects->Next())
      projectContact.emplace(projects->FieldByName("CN_MORE_ID")->AsInteger(),
                             projects->FieldByName("REL_NAME_ID")->AsInteger());
  }
  std::map<int, int> newUsedBy;
  Tbl_Conversie->Close();
  Tbl_Conversie->Open();
  for (Tbl_Conversie->First(); !Tbl_Conversie->Eof(); Tbl_Conversie->Next()) {
    const int oldValue = Tbl_ConversieCOL1()->AsInteger(), newValue = Tbl_ConversieCOL2()->AsInteger();
    if (!Conversions.emplace(oldValue, newValue).second)
      continue; // a second pair for the same old number is dropped
    auto it = projectContact.find(oldValue);
    if (it != projectContact.end())
      contacts.push_back(it->second);
    else
      missing.push_back(oldValue);
  }
  Tbl_Conversie->Close();
  if (!missing.empty()) {
    Inform(Format(Tr("Project(en) %s niet gevonden! Herstel de fouten alstublieft!"), {CommaList(missing)}), 0);
    Tbl_Conversie->Open();
    Conversions.clear();
    return false;
  }
  // A new number must be free: held by no project that keeps its number, and given only once.
  // Otherwise two projects would end on one number (or a chain of pairs would move a project
  // twice).
  for (const auto &[oldValue, newValue] : Conversions) {
    const bool heldByOther = projectContact.count(newValue) && newValue != oldValue;
    const bool givenTwice = !newUsedBy.emplace(newValue, oldValue).second;
    if (heldByOther || givenTwice)
      taken.push_back(newValue);
  }
  if (!taken.empty()) {
    Inform(Format(Tr("Nummer(s) %s zijn al in gebruik. Herstel de fouten alstublieft!"), {CommaList(taken)}), 0);
    Tbl_Conversie->Open();
    Conversions.clear();
    return false;
  }
  if (Conversions.empty()) {
    Tbl_Conversie->Open();
    return false;
  }
  if (!ConvertBuildingNumbersInHourStore && HourStoreHoldsDayData(Conversions, true)) {
    Inform(Tr("De projecten zijn niet omgenummerd: de urenregistratie bevat daggegevens en het omnummeren daarvan "
              "is in deze versie nog niet beschikbaar."),
           0);
    Tbl_Conversie->Open();
    Conversions.clear();
    return false;
  }
  bool ok = false;
  try {
    tl::db::TTransactionScope tx(DefaultDatabaseName);
    if (ConvertBuildingNumbersInHourStore)
      ConvertBuildingNumbersInHourStore(Conversions);
    const std::vector<TStep> steps = {{"BONNEN", "BN_GEBOUWNUMMER", 1},
                                      {"TBL_LOONRUN_COR_VERGOEDINGEN", "CV_GEBOUWNUMMER", 1},
                                      {"TBL_LOONRUN_VERGOEDINGEN", "PV_GEBOUWNUMMER", 1},
                                      {"TBL_LOONRUN_CORRECTIE_UREN", "CU_GEBOUW", 1},
                                      {"TBL_MACHTIGING", "PM_OBJECT", 1},
                                      {"TBL_WERKNEMER_VERGOEDINGEN", "WV_GEBOUWNUMMER", 1},
                                      {"TBL_WERKNEMER_GEBOUW_FUNCTIE", "GF_GEBOUWNUMMER", 1},
                                      {"TBL_WERKNEMER_TOESLAGEN", "WT_KODE_GEBOUW", 1}};
    for (const TStep &s : steps)
      // The payroll's tables and columns come with the payroll; before that no row holds a number.
      if (TableExists(s.Table) && FieldExists(s.Table, s.Column))
        ConvertColumn(s.Mode, s.Table, "", s.Column);
    // Only the projects' own contact rows: a debtor with the same number keeps it.
    ConvertColumn(1, "TBL_CONTACTS", Format("and (CN_ID in (%s))", {CommaList(contacts)}), "CN_MORE_ID");
    ConvertColumn(1, "TBL_GEBOUW_NAW", "", "GB_GEBOUWNUMMER");
    ConvertColumn(1, "GEBOUWDATA", "", "OBJ_NUM");
    ConvertColumn(1, "ROOSTERGEBOUW", "", "OBJ_NUM");
    tx.Commit();
    ok = true;
  } catch (const std::exception &e) {
    Inform(Tr(kFailed) + " " + e.what(), 0);
  }
  if (ok) {
    Inform(Tr("Het omnummeren is succesvol verlopen. U moet het scherm opnieuw opstarten"));
    ClearConversions();
  }
  Conversions.clear();
  Tbl_Conversie->Open();
  return ok;
}

bool TDMOmnummerProject::RunSteps(const std::vector<TStep> &steps, int hourStoreKind, const std::string &failureFormat) {
  LoadConversions();
  if (Conversions.empty())
    return false;
  if (hourStoreKind > 0 && !ConvertCodesInHourStore && HourStoreHoldsDayData(Conversions, false)) {
    Inform(Tr("Er is niets omgenummerd: de urenregistratie bevat daggegevens en het omnummeren daarvan is in deze "
              "versie nog niet beschikbaar."),
           0);
    Conversions.clear();
    return false;
  }
  bool ok = false;
  Tbl_Conversie->Close();
  try {
    tl::db::TTransactionScope tx(DefaultDatabaseName);
    if (hourStoreKind > 0 && ConvertCodesInHourStore)
      ConvertCodesInHourStore(hourStoreKind, Conversions);
    for (const TStep &s : steps)
      if (TableExists(s.Table) && FieldExists(s.Table, s.Column))
        ConvertColumn(s.Mode, s.Table, "", s.Column);
    tx.Commit();
    ok = true;
  } catch (const std::exception &e) {
    Inform(Format(failureFormat, {std::string(e.what())}), 0);
  }
  if (ok) {
    Inform(Tr("Het omnummeren is succesvol verlopen. U moet het scherm opnieuw opstarten"));
    ClearConversions();
  }
  Conversions.clear();
  Tbl_Conversie->Open();
  return ok;
}

bool TDMOmnummerProject::RenumberFunctions() {
  return RunSteps({{"tbl_cao_funktie_omschrijvingen", "fo_kode_functie", 2},
                   {"tbl_finance_functies", "l_functiekode", 1},
                   {"tbl_werknemer_functies", "fc_functiekode", 1},
                   {"tbl_werknemer_gebouw_functie", "gf_functie", 1},
                   {"tbl_werknemer_toeslagen", "wt_kode_functie", 1}},
                  1, Tr(kFailed) + " %s");
}

bool TDMOmnummerProject::RenumberKindsOfWork() {
  return RunSteps({{"tbl_algemeen_soort_werk", "kode_soort_werk", 1}, {"tyddata", "parm1", 1}, {"roostertyd", "parm1", 1}},
                  2, Tr(kFailed) + " %s");
}

bool TDMOmnummerProject::RenumberAllowances() {
  return RunSteps({{"tbl_bao_vergoedingen", "vg_kode_vergoeding", 1},
                   {"tbl_loonrun_vergoedingen", "pv_kode_vergoeding", 1},
                   {"tbl_loonrun_cor_vergoedingen", "cv_kode_vergoeding", 1},
                   {"tbl_werknemer_vergoedingen", "wv_kode_vergoeding", 1},
                   {"tbl_hulp_vergoedingen", "pv_kode_vergoeding", 1}},
                  0, Tr("Update vergoedingen is verkeerd gegaan: %s"));
}

bool TDMOmnummerProject::RenumberSurcharges() {
  return RunSteps({{"tbl_bao_toeslagen", "tu_kode_toeslag", 1},
                   {"tbl_werknemer_toeslagen", "wt_kode_toeslag", 1},
                   {"tbl_hulp_toeslagen", "wt_kode_toeslag", 1}},
                  0, Tr("Update toeslagen is verkeerd gegaan: %s"));
}

void TDMOmnummerProject::NumberColumnFrom(int Start, const std::string &TableName, const std::string &ColumnName) {
  try {
    // The names are typed by the user: they must name a table and one of its columns.
    if (!IsIdentifier(TableName) || !IsIdentifier(ColumnName) || !TableExists(TableName) ||
        !FieldExists(TableName, ColumnName))
      throw EDatabaseError(Format(Tr("Tabel %s met kolom %s bestaat niet."), {TableName, ColumnName}));
    tl::db::TTransactionScope tx(DefaultDatabaseName);
    auto q = NewQuery();
    q->SQL()->SetText("select * from " + TableName);
    q->SetRequestLive(true);
    q->Open();
    int n = 0;
    for (q->First(); !q->Eof(); q->Next()) {
      q->Edit();
      q->FieldByName(ColumnName)->SetAsInteger(Start + n++);
      q->Post();
    }
    q->Close();
    tx.Commit();
  } catch (const std::exception &) {
    Inform(Tr("update aanpassen id hulp tabel mislukt"));
    throw;
  }
}

void TDMOmnummerProject::ClearConversions() {
  auto q = NewQuery();
  q->SQL()->SetText("delete from CONVERSIE");
  q->ExecSQL();
}
