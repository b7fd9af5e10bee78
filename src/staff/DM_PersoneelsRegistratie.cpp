#include "staff/DM_PersoneelsRegistratie.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/session/Dm_Instellingen.h"
#include "db/AlgDb.h"
#include "db/DBHooks.h"
#include "db/DbLog.h"
#include "db/DbTransaction.h"
#include "db/un_SharedRoutinesDb.h"
#include "payroll/un_Periodes.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "platform/unidac/UniError.h"
#include "relations/DM_Relations.h"
#include "relations/Dm_RelationAddEdit.h"

TL_IMPLEMENT_COMPONENT(TdmPersoneelsRegistratie, TDMQuorvanel)
TL_REGISTER_CLASS(TdmPersoneelsRegistratie)


std::string TdmPersoneelsRegistratie::FailInsertInto;

using tl::db::Tr;
using TParamList = std::vector<std::pair<std::string, Variant>>;

namespace {
// A date column: the date when it is set, else null.
Variant DateOrNull(TDateTime d) { return d > 0 ? Variant::FromDate(d) : Variant::Null(); }
std::string TF(bool b) { return b ? "T" : "F"; }
std::string Cut(const std::string &s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }
bool ReadsTrue(const Variant &v) { return !v.IsNull() && UpperCase(Trim(v.AsString())) == "T"; }
TDateTime DateOf(const Variant &v) { return v.IsNullOrEmpty() ? 0 : std::floor(v.AsDateTime()); }
} // namespace

TdmPersoneelsRegistratie::TdmPersoneelsRegistratie(TComponent *owner) : TDMQuorvanel(owner) {
  qryIs = new TUniQvQuery(this);
  qryIs->SetName("qryIs");
  qryIs->SetDatabaseName(DefaultDatabaseName);
  qryPersoneel = new TUniQvQuery(this);
  qryPersoneel->SetName("qryPersoneel");
  qryPersoneel->SetDatabaseName(DefaultDatabaseName);
  dsPersoneel = new TDataSource(this);
  dsPersoneel->SetName("dsPersoneel");
  dsPersoneel->SetDataSet(qryPersoneel);
  OnCreate = [this](TObject *) {
    // An administration without employer country works as a Dutch one.
    try {
      FCountryCode = EmployerCountryCode();
    } catch (const std::exception &) {
      FCountryCode = "NL";
    }
  };
}

TdmPersoneelsRegistratie::~TdmPersoneelsRegistratie() = default;

TDmAddEditRelation *TdmPersoneelsRegistratie::AddEditRelation() {
  if (!FAddEditRelation)
    FAddEditRelation = TDMQuorvanel::Create<TDmAddEditRelation>(this);
  return FAddEditRelation;
}

void TdmPersoneelsRegistratie::Exec(const std::string &sql, const TParamList &params) {
  tl::db::ExecWith(DefaultDatabaseName, sql, params);
}

Variant TdmPersoneelsRegistratie::Value(const std::string &sql, const TParamList &params) {
  return SelectSingleValue(sql, params);
}

int TdmPersoneelsRegistratie::NextGen(const std::string &generator) {
  return Value("select gen_id(" + tl::db::CheckIdentifier(generator) + ", 1) from RDB$DATABASE").AsInteger();
}

std::set<int> TdmPersoneelsRegistratie::RelIds(const std::string &sql, const TParamList &params) {
  std::set<int> ids;
  auto q = NewQuery();
  tl::db::OpenWith(*q, sql, params);
  for (; !q->Eof(); q->Next())
    if (!q->Fields()[0]->IsNull())
      ids.insert(q->Fields()[0]->AsInteger());
  return ids;
}

std::string TdmPersoneelsRegistratie::UserSetting(const std::string &key, const std::string &def, int module) {
  const int user = Session() ? Session()->UserCode() : 0;
  try {
    return GetSetting(key, def, module, user);
  } catch (const std::exception &) {
    return def;
  }
}

int TdmPersoneelsRegistratie::UserSettingInt(const std::string &key, const std::string &def, int module) {
  return StrToIntDef(Trim(UserSetting(key, def, module)), StrToIntDef(def, 0));
}

// ---------------------------------------------------------------- list and numbers

std::string TdmPersoneelsRegistratie::BuildEmployeeSql(TUniQvQuery *query, bool withSelectionMarker) {
  (void)query;
  std::string s =
      "select rel.REL_ID, rel.REL_KIND_ID, rel.CN_MORE_ID, rel.CN_LASTNAME, rel.CN_SEARCHNAME, rel.CN_FIRSTNAME, "
      "emp.PE_INITIALEN, emp.PE_VOORVOEGSELS, misc.WE_FISCAALNUMMER, wage.WE_KODE_SOORT_LONER, "
      "wage.WE_DATUM_IN_DIENST, wage.WE_DATUM_UIT_DIENST, wage.WE_VERWACHTE_UITDIENST_DATUM, wage.WE_BRANCHE_DATUM, "
      "wk.SL_OMSCHRIJVING, mcs.BS_OMSCHRIJVING, gender.OMSCHRIJVING, workprop.AA_ID, workprop.AA_OMSCHRIJVING, "
      "emp.PE_GEBOORTEDATUM, emp.PE_GESLACHT, emp.PE_WERKNEMERNUMMER, "
      "cast(coalesce((select first 1 fo.FO_OMSCHRIJVING from TBL_WERKNEMER_FUNCTIES fc "
      "inner join TBL_CAO_FUNKTIE_OMSCHRIJVINGEN fo on fo.FO_KODE_FUNCTIE = cast(fc.FC_FUNCTIEKODE as varchar(10)) "
      "and fo.FO_CODECONVENTION = wage.WE_WELKECAO where fc.FC_REL_ID = rel.REL_ID and fc.FC_STANDAARDFUNCTIE = 'T'), '') "
      "as varchar(35)) as Fonction, "
      "cast(coalesce((select list(a.AFD_NAAM, ', ') from TBL_WERKNEMER_AFDELING wa inner join TBL_AFDELING a "
      "on a.AFD_NUMMER = wa.WA_AFDELING_ID where wa.WA_REL_ID = rel.REL_ID), '') as varchar(150)) as AFD_NAAM, "
      "cast(coalesce((select list(r.RA_NAAM, ', ') from TBL_WERKNEMER_RAYON wr inner join TBL_RAYONS r "
      "on r.RA_ID = wr.WR_RAYON where wr.WR_REL_ID = rel.REL_ID), '') as varchar(150)) as RAYONNAAM, "
      "adr.AW_STREET as Addresse, adr.AW_HOUSENUMBER as NumeroMaison, adr.AW_ZIPCODE as PostalCode, "
      "adr.AW_CITY as Ville "
      "from VW_RELATION rel inner join TBL_WERKNEMER_NAW emp on emp.PE_REL_ID = rel.REL_ID and rel.REL_KIND_ID = 13 "
      "inner join TBL_WERKNEMER_LOONTECHNISCH wage on wage.WE_REL_ID = rel.REL_ID "
      "inner join TBL_WERKNEMER_DIVERSEN misc on misc.WE_REL_ID = rel.REL_ID "
      "left join VW_REL_ADDRESS adr on adr.REL_ID = rel.REL_ID and adr.AC_KIND_ID = 1 "
      "left join TBL_ALGEMEEN_KODE_BURGELIJKE mcs on mcs.BS_KODE_BURGELIJKE_STAAT = emp.PE_KODE_BURGELIJKE_STAAT "
      "left join TBL_ALGEMEEN_GESLACHT gender on gender.KODE_GESLACHT = emp.PE_GESLACHT "
      "left join TBL_WERKNEMER_SOORT_LONER wk on wk.SL_KODE_SOORT_LONER = wage.WE_KODE_SOORT_LONER "
      "left join TBL_ALGEMEEN_ARBEIDSVERHOUDING workprop on workprop.AA_ID = wage.WE_KODE_ARBEIDSVERHOUDING "
      "where 1 = 1";
  // The search text enters only as the parameter SEARCH; the column is one of a fixed list.
  const std::string text = UpperCase(Trim(FSearchText));
  static const char *columns[] = {"rel.CN_FIRSTNAME", "rel.CN_LASTNAME", "rel.CN_SEARCHNAME", "rel.CN_MORE_ID"};
  if (!text.empty() && FSearchField >= 0 && FSearchField <= 5) {
    if (FSearchField == 3) {
      if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        s += " and cast(rel.CN_MORE_ID as varchar(20)) containing :SEARCH";
    } else if (FSearchField == 4) {
      s += " and exists (select 1 from TBL_WERKNEMER_RAYON wr inner join TBL_RAYONS r on r.RA_ID = wr.WR_RAYON "
           "where wr.WR_REL_ID = rel.REL_ID and upper(r.RA_NAAM) containing :SEARCH)";
    } else if (FSearchField == 5) {
      s += " and exists (select 1 from TBL_WERKNEMER_AFDELING wa inner join TBL_AFDELING a on a.AFD_NUMMER = "
           "wa.WA_AFDELING_ID where wa.WA_REL_ID = rel.REL_ID and upper(a.AFD_NAAM) containing :SEARCH)";
    } else {
      s += std::string(" and upper(") + columns[FSearchField] + ") containing :SEARCH";
    }
  }
  if (withSelectionMarker)
    s += "\n/*selfilter*/";
  return s + " order by rel.CN_LASTNAME, rel.CN_MORE_ID";
}

void TdmPersoneelsRegistratie::OpenEmployeeList() {
  qryPersoneel->Close();
  qryPersoneel->SQL()->SetText(BuildEmployeeSql(qryPersoneel, false));
  if (TParam *p = qryPersoneel->Params().FindParam("SEARCH"))
    p->SetValue(UpperCase(Trim(FSearchText)));
  qryPersoneel->Open();
}

int TdmPersoneelsRegistratie::NextEmployeeNumber() {
  std::string useGenerator = "F";
  try {
    useGenerator = GetSetting("Use generator for worker number", "F", 12, 0);
  } catch (const std::exception &) {
    useGenerator = "F";
  }
  if (UpperCase(Trim(useGenerator)) == "T")
    return NextGen("GN_EMPLOYEENBR");
  const Variant max = Value("select max(C.CN_MORE_ID) from TBL_CONTACTS C inner join TBL_RELATIONS R "
                            "on R.REL_NAME_ID = C.CN_ID where R.REL_KIND_ID = 13");
  return max.IsNullOrEmpty() ? 0 : max.AsInteger() + 1;
}

bool TdmPersoneelsRegistratie::EmployeeNumberFree(int number) {
  return Value("select count(*) from VW_RELATION where REL_KIND_ID = 13 and CN_MORE_ID = :NR", {{"NR", number}})
             .AsInteger() == 0;
}

bool TdmPersoneelsRegistratie::EmployeeNumberUsedByOther(int number) {
  return Value("select count(C.CN_MORE_ID) from TBL_CONTACTS C inner join TBL_RELATIONS R on R.REL_NAME_ID = C.CN_ID "
               "where R.REL_KIND_ID = 13 and C.CN_MORE_ID = :NR and R.REL_ID <> :REL",
               {{"NR", number}, {"REL", FRelId}})
             .AsInteger() > 0;
}

void TdmPersoneelsRegistratie::SyncEmployeeNumberGenerator() {
  const Variant max = Value("select max(C.CN_MORE_ID) as MaxENR from TBL_CONTACTS C inner join TBL_RELATIONS R "
                            "on R.REL_NAME_ID = C.CN_ID where R.REL_KIND_ID = 13");
  const int64_t next = (max.IsNullOrEmpty() ? 0 : max.AsInteger()) + 1;
  ExecSQLText("SET GENERATOR GN_EMPLOYEENBR TO " + std::to_string(next));
}

std::string TdmPersoneelsRegistratie::CleanNameText(const std::string &text) {
  std::string s = Trim(text);
  for (char &c : s)
    if (c == '/' || c == '\\' || c == '"' || c == '\'')
      c = ' ';
  while (s.find("  ") != std::string::npos)
    s = StringReplace(s, "  ", " ", rfReplaceAll);
  return Trim(s);
}

// ---------------------------------------------------------------- look-ups

std::string TdmPersoneelsRegistratie::GetCivilStatusText(int code) {
  return Value("select BS_OMSCHRIJVING from TBL_ALGEMEEN_KODE_BURGELIJKE where BS_KODE_BURGELIJKE_STAAT = :C",
               {{"C", code}})
      .AsString();
}
std::string TdmPersoneelsRegistratie::GetWageEarnerKindText(int code) {
  return Value("select SL_OMSCHRIJVING from TBL_WERKNEMER_SOORT_LONER where SL_KODE_SOORT_LONER = :C", {{"C", code}})
      .AsString();
}
std::string TdmPersoneelsRegistratie::GetCountryName(const std::string &code) {
  return Value("select LD_LANDNAAM from TBL_ALGEMEEN_KODE_LAND where LD_KODE_LAND = :C", {{"C", code}}).AsString();
}
std::string TdmPersoneelsRegistratie::GetNationalityName(const std::string &code) {
  return Value("select KN_NATIONALITEITNAAM from TBL_ALGEMEEN_KODE_NATIONALITEIT where KN_KODE_NATIONALITEIT = :C",
               {{"C", code}})
      .AsString();
}
std::string TdmPersoneelsRegistratie::GetRayonName(int id) {
  return Value("select RA_NAAM from TBL_RAYONS where RA_ID = :C", {{"C", id}}).AsString();
}
std::string TdmPersoneelsRegistratie::GetDepartmentName(int number) {
  return Value("select AFD_NAAM from TBL_AFDELING where AFD_NUMMER = :C", {{"C", number}}).AsString();
}
std::string TdmPersoneelsRegistratie::GetFunctionText(int code) {
  return Value("select first 1 FO_OMSCHRIJVING from TBL_CAO_FUNKTIE_OMSCHRIJVINGEN where FO_KODE_FUNCTIE = :C",
               {{"C", std::to_string(code)}})
      .AsString();
}
std::string TdmPersoneelsRegistratie::GetRegistrationKindText(int code) {
  return Value("select SR_OMSCHRIJVING from TBL_ALGEMEEN_KODE_REGISTRATIE where SR_KODE_SOORT_REGISTRATIE = :C",
               {{"C", code}})
      .AsString();
}
std::string TdmPersoneelsRegistratie::GetDescription(const std::string &group, int value) {
  return Value("select first 1 DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = :G and DS_VALUE = :V",
               {{"G", group}, {"V", value}})
      .AsString();
}
int TdmPersoneelsRegistratie::GetEmployerTariffGroup() {
  const Variant v = Value("select first 1 WG_KODE_TARIEFGROEP from TBL_WERKGEVER_BEREKENING");
  return v.IsNullOrEmpty() ? 1 : v.AsInteger();
}

// ---------------------------------------------------------------- creating

void TdmPersoneelsRegistratie::InitNewEmployeeDefaults() {
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select first 1 * from TBL_WERKGEVER_BEREKENING");
  if (!q->IsEmpty()) {
    FAdvancePercentage = q->FieldByName("WG_ADVANCE_PERCENTAGE")->AsFloat();
    FDeductBvh = ReadsTrue(q->FieldByName("WG_DEDUCT_BVH")->Value());
    FDeductRsz = ReadsTrue(q->FieldByName("WG_DEDUCT_RSZ")->Value());
    FWageSlipType = q->FieldByName("WG_TYPE_WAGE_SLIP")->AsInteger();
  }
  FExternalWageNumber = FEmployeeNumber;
  FParitairComiteNumber = GetSetting("Default paritair comite", "", 11, 0);
  FNbrVacationSociety = StrToIntDef(GetSetting("Default vakantiekas", "0", 11, 0), 0);
  FKengetalRsz = StrToIntDef(GetSetting("Default kengetal RSZ", "0", 11, 0), 0);
  FTypeEmployee = 1;
  FCodeRsz = 15;
  FWageEarnerKind = 1;
  FEmploymentRelation = 1;
  if (FCountryCode == "FR" && FSalaryBankId <= 0)
    FSalaryBankId = 0;
  FCountryOfOrigin = GetSetting("Personeel Geboortelandcode", "1", 12, 0);
  FNationality = GetSetting("Personeel Nationaliteit", "1", 12, 0);
  FLanguageCode = GetSetting("Personeel Taal", "1", 12, 0);
  FBirthCountryFather = GetSetting("Personeel Geboorteland Vader", "1", 12, 0);
  FBirthCountryMother = GetSetting("Personeel Geboorteland Moeder", "1", 12, 0);
}

void TdmPersoneelsRegistratie::InsertRow(const std::string &table, const TParamList &columns,
                                         const std::string &errorText) {
  std::string names, values;
  TParamList params;
  int i = 0;
  for (const auto &[column, value] : columns) {
    names += (names.empty() ? "" : ", ") + column;
    const std::string p = "P" + std::to_string(i++);
    values += (values.empty() ? ":" : ", :") + p;
    params.push_back({p, value});
  }
  try {
    if (FailInsertInto == table)
      throw EDatabaseError("forced failure of " + table);
    Exec("insert into " + tl::db::CheckIdentifier(table) + " (" + names + ") values (" + values + ")", params);
  } catch (const EEmployeeError &) {
    throw;
  } catch (const std::exception &e) {
    throw EEmployeeError(errorText + e.what());
  }
}

bool TdmPersoneelsRegistratie::InsertEmployee() {
  try {
    tl::db::TTransactionScope tx;
    WriteEmployeeRows();
    // The tax year and periods belong to the employee: they are written in the same
    // transaction, so an employee never exists without them.
    if (FWageEarnerKind != 3 && !HasReEntryRecord())
      CreateTaxYearAndPeriods(true, FInServiceDate);
    if (FCountryCode == "NL") {
      const std::pair<int, std::pair<int, int>> kinds[] = {{1, {5, 15}}, {0, {6, 13}}};
      for (const auto &[type, conversion] : kinds)
        InsertRow("TBL_TAX_SETTINGS_HOUR_KINDS",
                  {{"TSH_ID", NextGen("GN_TAX_SETTINGS_HOUR_KINDS")}, {"TSH_SETTING", FRelId},
                   {"TSH_SETTING_TYPE", type}, {"TSH_HOUR_KIND", conversion.first},
                   {"TSH_CONVERSION_HOUR_KIND", conversion.second}},
                  "Employee error: TBL_TAX_SETTINGS_HOUR_KINDS ");
    }
    tx.Commit();
  } catch (const std::exception &e) {
    // Nothing of the employee is left, so no id of it may stay behind either.
    FRelId = -1;
    if (FAddEditRelation)
      FAddEditRelation->RelationId = -1;
    tl::db::Tell(tl::db::ApplicationTitle(), Tr("De werknemer is niet toegevoegd of gewijzigd: ") + e.what(), 0);
    return false;
  }
  try {
    CreateDocumentFolder();
  } catch (const std::exception &e) {
    tl::db::Tell(tl::db::ApplicationTitle(),
                 Tr("Er is geen directory structuur aangemaakt voor deze werknemer: ") + e.what(), 0);
  }
  return true;
}

void TdmPersoneelsRegistratie::WriteEmployeeRows() {
  // The relation, its home address and its phone.
  if (Trim(FStreet).empty())
    FStreet = Tr("Onbekend adres");
  TDmAddEditRelation *be = AddEditRelation();
  be->Editing = false;
  be->RelationId = -1;
  be->AddressId = -1;
  be->ParentId = -1;
  be->RelationKind = 13;
  be->RelationNumber = FEmployeeNumber;
  be->Name = FLastName;
  be->ExtraName = FFirstName;
  be->SearchName = Cut(FListName, 50);
  be->Street = FStreet;
  be->AddressComp = FAddressComp;
  be->HouseNumber = FHouseNumber;
  be->NumberSuffix = FHouseNumberSuffix;
  be->ZipCode = Trim(FZipCode);
  be->Attention = Trim(FAttention);
  be->City = FCity;
  be->Phone = FPhone;
  be->Fax.clear();
  be->Email = FEmail;
  be->CountryId = FCountry;
  be->AddressKind = 1;
  be->CopyFromRelation = false;
  be->MakeProject = false;
  be->EmployeeLocation = FLocation;
  be->EmployeeRegion = FRegion;
  if (FailInsertInto == "TBL_RELATIONS")
    throw EDatabaseError("forced failure of TBL_RELATIONS");
  be->Save();
  FRelId = be->RelationId;
  if (!Trim(FMobile).empty())
    be->InsertCommunication(3, Trim(FMobile));

  std::string houseNumber = FHouseNumber;
  if (!Trim(FHouseNumberSuffix).empty())
    houseNumber += " " + FHouseNumberSuffix;
  TParamList naw = {{"PE_WERKNEMERNUMMER", FEmployeeNumber},
                    {"PE_KODE_BURGELIJKE_STAAT", FCivilStatus},
                    {"PE_GESLACHT", FGender},
                    {"PE_VOORVOEGSELS", Cut(FPrefixes, 10)},
                    {"PE_INITIALEN", Cut(FInitials, 10)},
                    {"PE_NAAM_MAN", Cut(FSpouseName, 35)},
                    {"PE_REL_ID", FRelId},
                    {"PE_VOORNAAM", Cut(FFirstName, 20)},
                    {"PE_NAAM", Cut(FLastName, 35)},
                    {"PE_LIJSTNAAM", Cut(FListName, 50)},
                    {"PE_ADRES", Cut(FStreet, 35)},
                    {"PE_ADDRESSCOMP", Cut(FAddressComp, 70)},
                    {"PE_POSTCODE", Trim(Cut(FZipCode, 10))},
                    {"PE_PLAATS", Cut(FCity, 25)},
                    {"PE_HUISNUMMER", Cut(houseNumber, 10)},
                    {"PE_TELEFOON", Cut(FPhone, 11)},
                    {"PE_AUTOTELEFOON", Cut(FMobile, 11)},
                    {"PE_FIRST_NAME_PARTNER", Cut(FPartnerFirstName, 20)},
                    {"PE_OCCUPATION_PARTNER", FPartnerOccupation},
                    {"PE_LOCATION", Cut(FLocation, 40)},
                    {"PE_REGION", Cut(FRegion, 40)},
                    {"WE_MARRIAGEDATE", FMarriageDate > 10 ? Variant::FromDate(FMarriageDate) : Variant::Null()}};
  if (!Trim(FTitleId).empty())
    naw.push_back({"PE_TITEL_ID", FTitleId});
  if (FBirthDate > 0)
    naw.push_back({"PE_GEBOORTEDATUM", Variant::FromDate(FBirthDate)});
  if (FPartnerBirthDate > 0)
    naw.push_back({"PE_BIRTHDATE_PARTNER", Variant::FromDate(FPartnerBirthDate)});
  InsertRow("TBL_WERKNEMER_NAW", naw, "Employee error: TBL_WERKNEMER_NAW ");

  // The payroll row: the record, constants, and the employer's, the agreement's and the
  // options' defaults as they stand now.
  int typeFullTime = FTypeFullTimePartTime;
  auto cao = NewQuery();
  tl::db::OpenWith(*cao, "select * from TBL_CAO_ALGEMEEN where CA_CAO_KODE = :C", {{"C", FCaoCode}});
  if (typeFullTime == 0) {
    const double perDay = cao->IsEmpty() ? 0 : cao->FieldByName("CA_MAX_UREN_PER_DAG")->AsFloat();
    typeFullTime = perDay * 5 > FHoursPerWeek ? 5 : 1;
  }
  TParamList wage = {{"WE_WERKNEMERNUMMER", FEmployeeNumber},
                     {"WE_REL_ID", FRelId},
                     {"WE_KODE_FUNCTIE", std::string(FFunctionKindFlag ? "1" : "2")},
                     {"WE_KODE_SOORT_LONER", FWageEarnerKind},
                     {"WE_KODE_ARBEIDSVERHOUDING", FEmploymentRelation},
                     {"WE_UITZENDORGANISATIE", FAgency},
                     {"WE_WELKECAO", FCaoCode},
                     {"WE_INLEERPERIODE", TF(FLearningPeriod)},
                     {"WE_ADVANCE_PERCENTAGE", FAdvancePercentage},
                     {"WE_DEDUCT_BVH", TF(FDeductBvh)},
                     {"WE_DEDUCT_RSZ", TF(FDeductRsz)},
                     {"WE_CODE_REASON_NO_BVH", FReasonNoBvh},
                     {"WE_CODE_REASON_NO_RSZ", FReasonNoRsz},
                     {"WE_TYPE_WAGE_SLIP", FWageSlipType},
                     {"WE_NR_EXTERNAL_WAGE", FExternalWageNumber},
                     {"WE_TYPE_EMPLOYEE", FTypeEmployee},
                     {"WE_HUSBAND_ATEXPENSE", FSpouseAtExpense ? 1 : 0},
                     {"WE_NBRCHILD_ATEXPENSE", FNbrChildAtExpense},
                     {"WE_NBROTHERPERSON_ATEXPENSE", FNbrOtherPersonAtExpense},
                     {"WE_NBRPENSIONATEXPENSE", FNbrPensionAtExpense},
                     {"WE_CHILDALLOWANCE", TF(FChildAllowance)},
                     {"WE_NBRCHILDALLOWANCE", FNbrChildAllowance},
                     {"WE_NBRHANDICAPPEDCHILDALLOWANCE", FNbrHandicappedChildAllowance},
                     {"WE_CODEBORDER", FCodeBorder},
                     {"WE_CODERSZ", FCodeRsz},
                     {"WE_KENGETALRSZ", FKengetalRsz},
                     {"WE_NUMBERPARITAIRCOMITEE", FParitairComiteNumber},
                     {"WE_NBRVACATIONSOCIETY", FNbrVacationSociety},
                     {"WE_TYPE_FULLTIMEPARTTIME", typeFullTime},
                     {"WE_FULLPARTIME", 1},
                     {"WE_KODE_TARIEFGROEP", GetEmployerTariffGroup()},
                     {"WE_KODE_SOCIALE_VERZEKERING", 0},
                     {"WE_BEL_TABEL_ID", 0},
                     {"WE_TYPEBIJTELLINGAUTO", 0},
                     {"WE_FULLTIME_YEAR_SALARY", 0},
                     {"WE_FIRST_HOURWAGE_YEAR", 0},
                     {"WE_KODE_ZIEKENGELD_WERKNEMER", 1},
                     {"WE_SUB_ONDERWIJS_CAT", 1},
                     {"WE_WELKETABELKLEUR", 1},
                     {"WE_TYPE_SPAARREGELING", 1},
                     {"WE_PLUSMIN_UREN", 0},
                     {"WE_MINMAX_MIN_UREN", 0},
                     {"WE_MINMAX_MAX_UREN", 0},
                     {"WE_QUALIFYING_DAYS", 2},
                     {"WE_QUALIFYING_HOURS", 4.0},
                     {"WE_QHOURS_SERVICE_YEARS", 0.5},
                     {"WE_INC_PERC_SERVICE_YEARS", 0.5},
                     {"WE_QUALIFYING_ILLNESS", 4},
                     {"WE_SUPPLEMENT_SERVICE_YEARS", 2.0},
                     {"WE_INCAPACITATED_YEARS", 2.0},
                     {"WE_TAX_AUTH_INCOME_KIND", 5}};
  if (FInServiceDate > 0)
    wage.push_back({"WE_DATUM_IN_DIENST", Variant::FromDate(FInServiceDate)});
  if (FBranchDate > 0)
    wage.push_back({"WE_BRANCHE_DATUM", Variant::FromDate(FBranchDate)});
  if (FProjectBranchDate > 0)
    wage.push_back({"WE_PROJECT_BRANCH_DATE", Variant::FromDate(FProjectBranchDate)});
  for (const char *c : {"WE_INHOUDING_AOP", "WE_PRINT_PLUSMIN", "WE_BEL_TABEL_AUTO"})
    wage.push_back({c, std::string("T")});
  for (const char *c : {"WE_LANGDURIGWERKELOOS", "WE_RESERVE3", "WE_AAW_WAO", "WE_ARBEIDSONGESCHIKT", "WE_ORGAANDONOR",
                        "WE_ZWANGER", "WE_ONGEVAL", "WE_AUTO_ZAAK", "VS_OVER_TOESLAGTOESLAG", "WE_GEEN_VT", "WE_GEEN_JUB",
                        "WE_GEEN_FJ", "WE_GEEN_VS", "WE_GEBRUIK_PLUSMIN", "WE_SUB_ONDERWIJS", "WE_SUB_KINDEROPVANG",
                        "WE_MINMAX", "WE_ALWAYSMULTFUNCTIONS", "WE_VS_NAAR_OVERUREN_VIS", "WE_VS_NAAR_TOESLAGUREN_VIS",
                        "WE_GEEN_VT_AFREKENEN", "WE_REG_STUD_SCHOL_TOEPASSEN", "WE_KV_VS_AFREKENEN",
                        "WE_FD_VS_AFREKENEN", "WE_ALLEEN_VS_OPBOUW_OPGENOMEN", "WE_WELFARE_ADDITION",
                        "WE_IS_HANDICAPPED", "WE_IS_YOUNGHANDICAPPED", "WE_ZVW_LOWER_TARIFF", "WE_ZVW_EMP_PAYS",
                        "WE_CORD_NO_DECLARATION", "WE_OVERGANG_PREMIEVRIJSTELLING"})
    wage.push_back({c, std::string("F")});
  if (FCountryCode == "FR") {
    wage.push_back({"WE_IS_ALSACE", TF(FAlsaceMoselle)});
  }
  // The employer's calculation settings, column by column.
  auto employer = NewQuery();
  tl::db::OpenWith(*employer, "select first 1 * from TBL_WERKGEVER_BEREKENING");
  auto fromEmployer = [&](const std::string &we, const std::string &wg) {
    TField *f = employer->IsEmpty() ? nullptr : employer->FindField(wg);
    wage.push_back({we, f ? f->Value() : Variant::Null()});
  };
  const std::pair<const char *, const char *> same[] = {
      {"WE_PRN_SPEC_VSUREN", "WE_PRN_SPEC_VSUREN"},
      {"WE_VS_TOESLAG_AFREKEN", "WG_VS_TOESLAG_AFREKEN"},
      {"WE_VS_UREN_AFREKEN", "WG_VS_UREN_AFREKEN"},
      {"WE_AUTO_ALTIJD_HERBEREKENEN", "WG_AUTO_ALTIJD_HERBEREKENEN"},
      {"WE_AUTO_BONUSUREN_TOEKENNEN", "WG_AUTO_BONUSUREN_TOEKENNEN"},
      {"WE_OPBOUW_VS_BOVEN38", "WG_OPBOUW_VS_BOVEN38"},
      {"WE_ALTIJD_OVER_NAAR_VS", "WG_ALTIJD_OVER_NAAR_VS"},
      {"WE_ALTIJD_TOESLAG_NAAR_VS", "WG_ALTIJD_TOESLAG_NAAR_VS"},
      {"WE_VS_OVER_TOESLAGUREN", "WG_VS_OVER_TOESLAGUREN"},
      {"WE_VS_OVER_OVERUREN", "WG_VS_OVER_OVERUREN"},
      {"WE_VT_OVER_TOESLAGUREN", "WG_VT_OVER_TOESLAGUREN"},
      {"WE_VT_OVER_OVERUREN", "WG_VT_OVER_OVERUREN"},
      {"WE_AUTO_VERG_VERJAARDAG_TOEP", "WG_AUTO_VERG_VERJAARDAG_TOEP"},
      {"WE_AUTO_VERG_JUBILEUM_TOEP", "WG_AUTO_VERG_JUBILEUM_TOEP"},
      {"WE_VOORDEELREGEL_TOEPASSEN", "WG_VOORDEELREGEL_TOEPASSEN"},
      {"WE_VS_OVER_DIENSTJAREN", "WG_VS_OVER_DIENSTJAREN"},
      {"WE_VS_OVER_LEEFTIJD", "WG_VS_OVER_LEEFTIJD"},
      {"WE_EXTRA_VS_SENIOREN", "WG_EXTRA_VS_SENIOREN"},
      {"WE_BONUS_NAAR_VS", "WG_BONUS_NAAR_VS"},
      {"WE_WACHTDAGEN_INHOUDEN", "WG_WACHTDAGEN_INHOUDEN"},
      {"WE_ZIEKENGELD_PERCENTAGE", "WG_WELK_PERCENTAGE_BETAALD_WG"},
      {"WE_13WEKENZIEK", "WG_13WEKENZIEK"},
      {"WE_OPROEPKRACHT_ZIEKGELD", "WG_OPROEPKRACHT_ZIEKGELD"},
      {"WE_MAG_VS_NEGATIEF", "WG_MAG_VS_NEGATIEF"},
      {"WE_AANTAL_VS_NEGATIEF", "WG_AANTAL_VS_NEGATIEF"},
      {"WE_VS_BIJZTARIEF", "WG_VS_BIJZTARIEF"},
      {"WE_VT_BIJZTARIEF", "WG_VT_BIJZTARIEF"},
      {"WE_ZWANGER_TOCH_BETALEN", "WG_ZWANGER_TOCH_BETALEN"},
      {"WE_SUB_LAGELONEN", "WG_SUB_LAGELONEN"},
      {"WE_MAXIMALISEER_BONUSUREN", "WG_MAXIMALISEER_BONUSUREN"},
      {"WN_ZIEK_3E_DAG_100PROC", "WG_ZIEK_3E_DAG_100PROC"},
      {"WE_KODE_ARBODIENST", "WG_KODE_ARBODIENST"},
      {"WE_OVERUREN_NORM", "WG_OVERUREN_NORM"},
      {"WE_KODE_ZIEKTEVERZEKERING", "WG_KODE_ZIEKTEVERZEKERING"},
      {"WE_WETBOL_UITVOEREN", "WG_WETBOL_UITVOEREN"},
      {"WE_LHSUB_PER_DAG", "WG_LHSUB_PER_DAG"},
      {"WE_MAX_AANTAL_BONUS_UREN", "WG_MAX_AANTAL_BONUS_UREN"},
      {"WE_VT_TOESLAGDEEL_TOESLAG", "WG_VT_TOESLAGDEEL_TOESLAG"},
      {"WE_OVERUREN100_BASISUURLOON", "WG_OVERUREN100_BASISUURLOON"},
      {"WE_OVERURENTOESLAG_BASISUURLOON", "WG_OVERURENTOESLAG_BASISUURLOON"},
      {"WE_OVERUREN_TOESLAGKODE", "WG_OVERUREN_TOESLAGKODE"},
      {"WE_BIJZ_TARIEF_INSTELLEN", "WG_BIJZ_TARIEF_INSTELLEN"},
      {"WE_BIJZ_TARIEF", "WG_BIJZ_TARIEF"},
      {"WE_VTOVERAFGEREKENDEVS", "WG_VTOVERAFGEREKENDEVS"},
      {"WE_TOESLAGUREN_PERMANENT", "WG_TOESLAGUREN_PERMANENT"},
      {"WE_PERC_VS_OPBOUW", "WG_PERC_VS_OPBOUW"},
      {"WE_PERC_VS_TOEPASSEN", "WG_PERC_VS_TOEPASSEN"},
      {"WE_PERC_KV_VS_OPBOUW", "WG_PERC_KV_VS_OPBOUW"},
      {"WE_PERC_KV_VS_TOEPASSEN", "WG_PERC_KV_VS_TOEPASSEN"},
      {"WE_PERC_FD_VS_OPBOUW", "WG_PERC_FD_VS_OPBOUW"},
      {"WE_PERC_FD_VS_TOEPASSEN", "WG_PERC_FD_VS_TOEPASSEN"},
      {"WE_EENM_UITKERING_VT", "WG_EENM_UITKERING_VT"},
      {"WE_PREMIES_HERBER_VT_RONDE", "WG_PREMIES_HERBER_VT_RONDE"},
      {"WE_PERIODETYPE_VERLONING", "WG_PERIODETYPE_VERLONING"},
      {"WE_TOESLAG_SPAAR_UITBETALEN", "WG_TOESLAG_SPAAR_UITBETALEN"},
      {"WE_ADMINISTRATIVE", "WG_ADMINISTRATIVE"},
      {"WE_SUPPLEMENT_TRANSPORT", "WG_SUPPLEMENT_TRANSPORT"},
      {"WE_PRECARITE", "WG_PRECARITE"},
      {"WE_ILLNESS_PAY", "WG_ILLNESS_PAY"},
      {"WE_ZONEFRANCHE", "WG_ZONEFRANCHE"},
      {"WE_CONGES", "WG_CONGES"},
      {"WE_BOCAL", "WG_BOCAL"},
      {"WE_SUPPLEMENTAIR", "WG_SUPPLEMENTAIR"},
      {"WE_BUILD_VFT_ABOVE152", "WG_BUILD_VFT_ABOVE152"},
      {"WE_VFT_OVER_EXTRA", "WG_VFT_OVER_EXTRA"},
      {"WE_VFT_OVER_TRAVEL", "WG_VFT_OVER_TRAVEL"},
      {"WE_MUTUELLE_OBLIGATOIRE", "WG_MUTUELLE_OBLIGATOIRE"},
      {"WE_NIGHTWORKER", "WG_NIGHTWORKER"},
      {"WE_TCP_MOIS", "WG_TCP_MOIS"},
      {"WE_TCP_FOR_HOLIDAY_CALC", "WG_TCP_FOR_HOLIDAY_CALC"}};
  for (const auto &[we, wg] : same)
    fromEmployer(we, wg);
  if (FCountryCode == "FR")
    for (const char *c : {"INDEMNITE_JOURNALIERE", "SUBROGATION_SALAIRE", "APPLY_UNPAID_HOLIDAY"})
      fromEmployer(std::string("WE_") + c, std::string("WG_") + c);
  const int payFrequency = employer->IsEmpty() ? 0 : employer->FieldByName("WG_VERLONEN_PER")->AsInteger();
  wage.push_back({"WE_WELKETABEL", payFrequency == 1 ? Variant(2) : payFrequency == 2 ? Variant(1) : Variant::Null()});
  wage.push_back({"WE_TOESLAGTOESLAG_BASISUURLOON",
                  TF(!employer->IsEmpty() && employer->FieldByName("WG_TOEPASSING_TOESLAG")->AsInteger() == 1)});
  auto affiliation = NewQuery();
  tl::db::OpenWith(*affiliation, "select first 1 * from TBL_WERKGEVER_AANSLUIT");
  for (const char *c : {"REFCONTRATPREVOYANCE", "CODEINSTITUTIONPREVOYANCE", "CODEDELEGATAIREPREVOYANCE",
                        "CODEOPTIONPREVOYANCE", "CODEPOPULATIONPREVOYANCE", "CODEINSTITUTIONRETRAITE", "SECTION",
                        "RISQUE", "BUREAU"})
    wage.push_back({std::string("WE_") + c,
                    affiliation->IsEmpty() ? Variant::Null() : affiliation->FieldByName(std::string("WG_") + c)->Value()});
  wage.push_back({"WE_BASIS_DAGEN_VS_RECHT", cao->IsEmpty() ? Variant::Null() : cao->FieldByName("CA_AANTALDAGENVAKANTIE")->Value()});
  wage.push_back({"WE_BASIS_VT_PERCENTAGE",
                  cao->IsEmpty() ? Variant::Null() : cao->FieldByName("CA_PERCENTAGEVAKANTIETOESLAG")->Value()});
  wage.push_back({"WE_GEM_AANTAL_WERKDAGEN_VS",
                  cao->IsEmpty() ? Variant::Null() : cao->FieldByName("CA_GEM_AANTAL_WERKDAGEN_VS")->Value()});
  auto options = NewQuery();
  tl::db::OpenWith(*options, "select first 1 QV_LHSUBUREN_OPTIES, QV_SPAARUREN_OPTIES, QV_SPECIFICATIE_UREN_OPTIES, "
                             "QV_PREMIEUREN_OPTIES from TBL_QUORVANEL");
  const std::pair<const char *, const char *> fromOptions[] = {{"WE_LHSUBUREN_UREN", "QV_LHSUBUREN_OPTIES"},
                                                               {"WE_SPAARUREN_UREN", "QV_SPAARUREN_OPTIES"},
                                                               {"WE_SPECIFICATIE_UREN_OPTIES", "QV_SPECIFICATIE_UREN_OPTIES"},
                                                               {"WE_PREMIEUREN_OPTIES", "QV_PREMIEUREN_OPTIES"}};
  for (const auto &[we, qv] : fromOptions)
    wage.push_back({we, options->IsEmpty() ? Variant::Null() : options->FieldByName(qv)->Value()});
  if (FCountryCode == "FR") {
    wage.push_back({"WE_EMPLOYER_BANK_PAYMENT", -1});
    wage.push_back({"WE_EMPLOYER_BANK_ADVANCE", -1});
  }
  InsertRow("TBL_WERKNEMER_LOONTECHNISCH", wage, "Employee error: TBL_WERKNEMER_LOONTECHNISCH ");

  Variant visits = Variant::Null();
  if (FCountryCode == "FR")
    visits = StrToIntDef(GetSetting("FrequencyPlanningVisiteMedicale", "5", 12, 0), 5);
  InsertRow("TBL_WERKNEMER_DIVERSEN",
            {{"WE_WERKNEMERNUMMER", FEmployeeNumber},
             {"WE_REL_ID", FRelId},
             {"WE_GEBOORTEPLAATS", Cut(FBirthPlace, 30)},
             {"WE_GEBOORTEVADER", FBirthCountryFather},
             {"WE_GEBOORTEMOEDER", FBirthCountryMother},
             {"WE_NATIONALITEIT", FNationality},
             {"WE_LAND_HERKOMST", FCountryOfOrigin},
             {"WE_TAALCODE", FLanguageCode},
             {"WE_FISCAALNUMMER", Trim(FFiscalNumber)},
             {"WE_KODE_ZIEKENFONDS", FHealthInsurer},
             {"WE_NR_ZIEKENFONDS", FHealthInsuranceNumber},
             {"WE_VERKLARING_INGEVULD", std::string("F")},
             {"WE_HANDICAPPED", TF(FHandicapped)},
             {"WE_PLANNING_VISITE_MEDICALE", visits},
             {"WE_NTT", FNtt},
             {"WE_DPAE", FDpae}},
            "Employee error: TBL_WERKNEMER_DIVERSEN ");
  InsertRow("TBL_WERKNEMER_SPAARLOON", {{"WS_WERKNEMERNUMMER", FEmployeeNumber}, {"WS_REL_ID", FRelId}},
            "Employee error: TBL_WERKNEMER_SPAARLOON ");
  InsertRow("TBL_WERKNEMER_LEVENSLOOP", {{"WL_WERKNEMERNUMMER", FEmployeeNumber}, {"WL_REL_ID", FRelId}},
            "Employee error: TBL_WERKNEMER_LEVENSLOOP");
  InsertRow("TBL_WERKNEMER_LOONAFDELING",
            {{"WLG_ID", NextGen("GN_WERKNEMER_LOONAFDELING")},
             {"WLG_REL_ID", FRelId},
             {"WLG_JAAR_START", tl::db::CurrentAdministrationYear()},
             {"WLG_PERIODE_START", 1},
             {"WLG_DS_VALUE", 1}},
            "Employee error: tbl_werknemer_loonafdeling ");
  InsertRow("TBL_FINANCE_WERKNEMER_CUMULATIE",
            {{"C_REL_ID", FRelId}, {"C_WERKNEMERNUMMER", FEmployeeNumber}, {"C_PERIODENUMMER", 0},
             {"C_BASIS_VAKANTIETOESLAG", 0}, {"C_NETTO_TE_BETALEN", 0}, {"C_BRUTO_LOON", 0}, {"C_LOONHEFFING", 0}},
            "Employee error: TBL_FINANCE_WERKNEMER_CUMULATIE ");
  // Empty hour and roster stores; an older row of the same number (an employee deleted before)
  // is replaced.
  for (const char *store : {"TYDDATA", "ROOSTERTYD"}) {
    Exec(std::string("delete from ") + store + " where OBJ_NUM = :NR", {{"NR", FEmployeeNumber}});
    InsertRow(store, {{"OBJ_NUM", FEmployeeNumber}, {"VERSIE", 1}}, std::string("Employee error: ") + store + " ");
  }
  InsertFunction(false);
  InsertSalaryAccount();
  if (FCountryCode == "FR")
    InsertCompanyAccount();
  InsertRegistration();
  if (Session() && Session()->HasActivity(21616) && !Trim(FNationalRegisterNumber).empty()) {
    const Variant kind = Value("select first 1 SR_KODE_SOORT_REGISTRATIE from TBL_ALGEMEEN_KODE_REGISTRATIE "
                               "where SR_TYPE = 4");
    if (!kind.IsNullOrEmpty()) {
      FRegistrationKind = kind.AsInteger();
      FRegistrationCode = FNationalRegisterNumber;
      FRegistrationValidUntil = 0;
      InsertRegistration();
      FNationalRegisterNumber.clear();
    }
  }
  InsertRayon();
  InsertLabourContract();
  InsertDepartmentLink();
  const Variant standardTemplate =
      Value("select first 1 BPT_ID from TBL_BEREKENING_PREMIES_TEMPLATE where BPT_STANDAARD = 'T'");
  InsertRow("TBL_WERKNEMER_PREMIE_TEMPLATE",
            {{"WPT_ID", NextGen("GN_WNMPRMTEMPLATE")},
             {"WPT_REL_ID", FRelId},
             {"WPT_BPT_ID", standardTemplate.IsNullOrEmpty() ? 0 : standardTemplate.AsInteger()},
             {"WPT_DATUM_START_TEMPLATE", Variant::FromDate(EncodeDate(tl::db::CurrentAdministrationYear(), 1, 1))}},
            "Employee error: TBL_WERKNEMER_PREMIE_TEMPLATE ");
  TParamList plan = {{"PD_WNM", FEmployeeNumber}, {"PD_REL_ID", FRelId}};
  for (int i = 0; i < 60; ++i)
    plan.push_back({"PD_WK" + std::to_string(i), std::string("0000000")});
  TDateTime planDate = DateOf(Value("select first 1 PD_DATEUPDATE from TBL_WERKNEMER_PLANDAGEN group by PD_DATEUPDATE "
                                    "order by count(*) desc"));
  if (FInServiceDate > planDate)
    planDate = FInServiceDate;
  plan.push_back({"PD_DATEUPDATE", DateOrNull(planDate)});
  Exec("delete from TBL_WERKNEMER_PLANDAGEN where PD_WNM = :NR", {{"NR", FEmployeeNumber}});
  InsertRow("TBL_WERKNEMER_PLANDAGEN", plan, "Employee error: TBL_WERKNEMER_PLANDAGEN ");
}

void TdmPersoneelsRegistratie::InsertFunction(bool askBuildings) {
  (void)askBuildings;
  if (FFunctionCode < 0)
    return;
  if (FStandardFunction == "T")
    Exec("update TBL_WERKNEMER_FUNCTIES set FC_STANDAARDFUNCTIE = 'F' where FC_REL_ID = :REL", {{"REL", FRelId}});
  TParamList row = {{"FC_ID", NextGen("GN_WERKNEMER_FUNCTIES")},
                    {"FC_WERKNEMERNUMMER", FEmployeeNumber},
                    {"FC_STANDAARDFUNCTIE", FStandardFunction},
                    {"FC_FUNCTIEKODE", FFunctionCode},
                    {"FC_REL_ID", FRelId},
                    {"FC_FUNCJARENBIJSTART", FFunctionYearsAtStart},
                    {"LC_TARIEF", 0},
                    {"FL_LOONGROEPKODE", FWageGroup},
                    {"FL_LOON", FWage}};
  if (FFunctionStartDate > 0)
    row.push_back({"FC_STARTDATUM", Variant::FromDate(FFunctionStartDate)});
  InsertRow("TBL_WERKNEMER_FUNCTIES", row, "Employee error: TBL_WERKNEMER_FUNCTIE ");
}

void TdmPersoneelsRegistratie::InsertRayon() {
  if (FRayon < 1)
    return;
  TParamList row = {{"WR_ID", NextGen("GN_WERKNEMER_RAYON")},
                    {"WR_WERKNEMER", FEmployeeNumber},
                    {"WR_RAYON", FRayon},
                    {"WR_REL_ID", FRelId}};
  if (FRayonUntil > 0)
    row.push_back({"WR_UNTIL", Variant::FromDate(FRayonUntil)});
  if (FInServiceDate > 0)
    row.push_back({"WR_FROM", Variant::FromDate(FInServiceDate)});
  InsertRow("TBL_WERKNEMER_RAYON", row, "Employee error: TBL_WERKNEMER_RAYON ");
}

void TdmPersoneelsRegistratie::InsertRegistration() {
  if (FRegistrationKind < 1)
    return;
  TParamList row = {{"RB_ID", NextGen("GN_REGISTRATIEBEWIJS")},
                    {"RB_REL_ID", FRelId},
                    {"RB_SOORT_ID", FRegistrationKind},
                    {"RB_REGISTRATIE_CODE", FRegistrationCode}};
  if (FRegistrationValidUntil > 0)
    row.push_back({"RB_GELDIG_TOT", Variant::FromDate(FRegistrationValidUntil)});
  InsertRow("TBL_REGISTRATIE_BEWIJS", row, "Employee error: TBL_REGISTRATIE_BEWIJS");
}

void TdmPersoneelsRegistratie::InsertSalaryAccount() {
  if (FSalaryBankId < 1)
    return;
  const int id = Value("select coalesce(max(BN_ID), 0) + 1 from TBL_BANKNUMMERS").AsInteger();
  const bool fr = FCountryCode == "FR";
  InsertRow("TBL_BANKNUMMERS",
            {{"BN_ID", id},
             {"BN_NUMBER", FSalaryAccountNumber},
             {"BN_DESCRIPTION", FSalaryAccountDescription},
             {"BN_TENAAMSTELLINGOMSCHR", FSalaryAccountHolder},
             {"BN_PLAATSBEGUNSTIGDE", FSalaryAccountCity},
             {"BN_BIC", FSalaryBic},
             {"BN_IBAN", FSalaryIban},
             {"BN_CODE1", fr ? Variant(FSalaryBankCode1) : Variant::Null()},
             {"BN_CODE2", fr ? Variant(FSalaryBankCode2) : Variant::Null()},
             {"BN_CODE3", fr ? Variant(FSalaryBankCode3) : Variant::Null()},
             {"BN_KIND_ID", 1},
             {"BN_BANK_ID", FSalaryBankId},
             {"BN_REL_ID", FRelId},
             {"BN_STANDAARD", std::string("T")}},
            "Employee error: TBL_BANKNUMMERS");
}

void TdmPersoneelsRegistratie::InsertCompanyAccount() {
  if (FCompanyBankId < 1)
    return;
  const int id = Value("select coalesce(max(BN_ID), 0) + 1 from TBL_BANKNUMMERS").AsInteger();
  InsertRow("TBL_BANKNUMMERS",
            {{"BN_ID", id},
             {"BN_NUMBER", FCompanyAccountNumber},
             {"BN_BIC", FCompanyBic},
             {"BN_IBAN", FCompanyIban},
             {"BN_CODE1", FCompanyBankCode1},
             {"BN_CODE2", FCompanyBankCode2},
             {"BN_CODE3", FCompanyBankCode3},
             {"BN_KIND_ID", 2},
             {"BN_BANK_ID", FCompanyBankId},
             {"BN_REL_ID", FRelId},
             {"BN_STANDAARD", std::string("T")}},
            "Employee error: TBL_BANKNUMMERS");
}

void TdmPersoneelsRegistratie::InsertLabourContract() {
  if (FContractTypeId < 1)
    return;
  TParamList row = {{"AOT_ID", NextGen("GN_ARBEIDSOVEREENKOMST")},
                    {"AOT_REL_ID", FRelId},
                    {"AOT_WERKNEMERNUMMER", FEmployeeNumber},
                    {"AOT_TYPE", FContractTypeId},
                    {"AOT_DATUM_STOP", DateOrNull(FContractEnd)},
                    {"AOT_UREN_PER_WEEK", FHoursPerWeek}};
  if (FContractStart > 0)
    row.push_back({"AOT_DATUM_START", Variant::FromDate(FContractStart)});
  const int probation = static_cast<int>(std::floor(FProbationLastDay) - std::floor(FContractStart)) + 1;
  if (FProbationLastDay > 0 && FContractStart > 0 && probation > 1)
    row.push_back({"AOT_PROEFTIJD", probation});
  InsertRow("TBL_ARBEIDSOVEREENKOMST", row, "Employee error: TBL_ARBEIDS_OVEREENKOMST");
  Exec("update TBL_WERKNEMER_LOONTECHNISCH set WE_STANDAARD_UREN = :H, WE_FULLPARTIME = :F where WE_REL_ID = :REL",
       {{"H", FHoursPerWeek}, {"F", FFullTime ? 1 : 2}, {"REL", FRelId}});
}

void TdmPersoneelsRegistratie::InsertDepartmentLink() {
  if (FDepartmentId < 1)
    return;
  InsertRow("TBL_WERKNEMER_AFDELING",
            {{"WA_ID", NextGen("GN_WERKNEMER_AFDELING")}, {"WA_REL_ID", FRelId}, {"WA_AFDELING_ID", FDepartmentId}},
            "Employee error: TBL_WERKNEMER_AFDELING ");
}

void TdmPersoneelsRegistratie::UpdateHealthInsurer() {
  Exec("update TBL_WERKNEMER_DIVERSEN set WE_KODE_ZIEKENFONDS = :C, WE_NR_ZIEKENFONDS = :N where WE_REL_ID = :REL",
       {{"C", FHealthInsurer}, {"N", FHealthInsuranceNumber}, {"REL", FRelId}});
}

bool TdmPersoneelsRegistratie::FiscalNumberInUse(const std::string &number) {
  const std::string n = Trim(number);
  if (n.empty() || n == "000000000")
    return false;
  return Value("select count(*) from TBL_WERKNEMER_DIVERSEN D inner join TBL_WERKNEMER_LOONTECHNISCH L "
               "on L.WE_REL_ID = D.WE_REL_ID where D.WE_FISCAALNUMMER = :N and D.WE_REL_ID <> :REL "
               "and coalesce(L.WE_KODE_SOORT_LONER, 0) <> 3",
               {{"N", n}, {"REL", FRelId}})
             .AsInteger() > 0;
}

void TdmPersoneelsRegistratie::CreateTaxYearAndPeriods(bool keepPeriods, TDateTime inServiceDate) {
  if (!keepPeriods)
    Exec("delete from TBL_TAX_PERIODS where TP_TAX_YEAR in (select TY_ID from TBL_TAX_YEARS where TY_EMPLOYEE = :REL)",
         {{"REL", FRelId}});
  const TDateTime end = DateOf(Value("select first 1 WP_UPPER_BOUND from TBL_WAGE_PERIODS order by WP_NR desc"));
  const int year = tl::db::CurrentAdministrationYear();
  Variant taxYear = Value("select first 1 TY_ID from TBL_TAX_YEARS where TY_EMPLOYEE = :REL order by TY_ID",
                          {{"REL", FRelId}});
  if (taxYear.IsNullOrEmpty()) {
    taxYear = NextGen("GN_TAX_YEARS");
    Exec("insert into TBL_TAX_YEARS (TY_ID, TY_EMPLOYEE, TY_YEAR) values (:ID, :REL, :Y)",
         {{"ID", taxYear}, {"REL", FRelId}, {"Y", year}});
  } else {
    Exec("update TBL_TAX_YEARS set TY_YEAR = :Y where TY_ID = :ID", {{"Y", year}, {"ID", taxYear}});
  }
  const TDateTime date = std::floor(inServiceDate);
  // The period before the one that holds the in-service date starts the employee's periods.
  int initial = 0;
  {
    auto q = NewQuery();
    tl::db::OpenWith(*q, "select WP_NR from TBL_WAGE_PERIODS where WP_LOWER_BOUND <= :D order by WP_NR desc",
                     {{"D", Variant::FromDate(date)}});
    if (date <= end && !q->Eof()) {
      q->Next();
      if (!q->Eof())
        initial = q->Fields()[0]->AsInteger();
    }
  }
  if (end > 0 && date > end)
    return;
  const TDateTime earliestEnd = DateOf(Value("select min(WP_UPPER_BOUND) from TBL_WAGE_PERIODS"));
  const bool all = date <= earliestEnd;
  // Every wage period from the initial one on, or all of them; the choice is the program's own.
  Exec(std::string("insert into TBL_TAX_PERIODS (TP_ID, TP_TAX_YEAR, TP_WAGE_PERIOD, TP_IS_EVALUATED, TP_RECALCULATE, "
                   "TP_WAGE_CALCULATION) select gen_id(GN_TAX_PERIODS, 1), cast(:TY as integer), WP.WP_ID, 'F', 'F', "
                   "null from TBL_WAGE_PERIODS WP where ") +
           (all ? "1 = 1" : "WP.WP_NR >= :INIT") +
           " and not exists (select 1 from TBL_TAX_PERIODS TP where TP.TP_TAX_YEAR = :TY and TP.TP_WAGE_PERIOD = "
           "WP.WP_NR)",
       all ? TParamList{{"TY", taxYear}} : TParamList{{"TY", taxYear}, {"INIT", initial}});
  Exec("update TBL_TAX_PERIODS set TP_WAGE_CALCULATION = -1 where TP_TAX_YEAR = :TY and TP_WAGE_PERIOD = :INIT",
       {{"TY", taxYear}, {"INIT", initial}});
}

void TdmPersoneelsRegistratie::CreateDocumentFolder() {
  if (!Session() || !Session()->HasUserRight(795))
    return;
  std::string location = GetSetting("OpslagRelatie", "", 0, 0);
  const std::pair<const char *, std::string> placeholders[] = {{"$Intern Nummer$", std::to_string(FRelId)},
                                                               {"$Type Relatie$", Tr("Werknemer")},
                                                               {"$Extern Nummer$", std::to_string(FEmployeeNumber)},
                                                               {"$Naam$", FLastName},
                                                               {"$Zoeknaam$", FListName}};
  for (const auto &[p, v] : placeholders)
    location = StringReplace(location, Tr(p), v, rfReplaceAll | rfIgnoreCase);
  location = Trim(location);
  if (location.empty())
    return;
  const bool existed =
      Value("select count(*) from TBL_DOCUMENTSAVESTRUCTURE where DSS_MASTER = :M and DSS_TYPE = 3", {{"M", FRelId}})
          .AsInteger() > 0;
  if (existed)
    Exec("update TBL_DOCUMENTSAVESTRUCTURE set DSS_LOCATION = :L where DSS_MASTER = :M and DSS_TYPE = 3",
         {{"M", FRelId}, {"L", location}});
  else
    Exec("insert into TBL_DOCUMENTSAVESTRUCTURE (DSS_ID, DSS_MASTER, DSS_TYPE, DSS_LOCATION) "
         "values (gen_id(GN_DOCUMENTSAVESTRUCTURE, 1), :M, 3, :L)",
         {{"M", FRelId}, {"L", location}});
  std::error_code ec;
  std::filesystem::create_directories(location, ec);
  if (ec || !std::filesystem::is_directory(location))
    throw Exception("Error: Directory not created.");
}

int TdmPersoneelsRegistratie::CompareIdentityNumberHolder(const std::string &code, std::string &message,
                                                          std::string &proposal) {
  auto q = NewQuery();
  tl::db::OpenWith(*q,
                   "select R.REL_ID, R.CN_MORE_ID, R.CN_FIRSTNAME, R.CN_LASTNAME, N.PE_GEBOORTEDATUM from VW_RELATION R "
                   "inner join TBL_REGISTRATIE_BEWIJS B on B.RB_REL_ID = R.REL_ID and B.RB_SOORT_ID = 9 "
                   "left join TBL_WERKNEMER_NAW N on N.PE_REL_ID = R.REL_ID "
                   "where R.REL_KIND_ID = 13 and B.RB_REGISTRATIE_CODE = :CODE",
                   {{"CODE", code}});
  int result = 0;
  for (; !q->Eof(); q->Next()) {
    const std::string nr = q->FieldByName("CN_MORE_ID")->AsString();
    const std::string first = q->FieldByName("CN_FIRSTNAME")->AsString(), last = q->FieldByName("CN_LASTNAME")->AsString();
    const TDateTime born = DateOf(q->FieldByName("PE_GEBOORTEDATUM")->Value());
    if (!FFirstName.empty() && FFirstName != first) {
      message = Tr(Format("Werknemernr %s heeft afwijkende voornaam : %s , %s", {nr, first, FFirstName}));
      return 1;
    }
    if (FFirstName.empty() && !first.empty()) {
      result = 4;
      proposal = first;
      continue;
    }
    if (!FLastName.empty() && FLastName != last) {
      message = Tr(Format("Werknemernr %s heeft afwijkende achternaam : %s , %s", {nr, last, FLastName}));
      return 2;
    }
    if (FLastName.empty() && !last.empty()) {
      proposal = last;
      return 5;
    }
    if (FBirthDate > 0 && born != std::floor(FBirthDate)) {
      message = Tr(Format("Werknemernr %s heeft afwijkende geboortedatum : %s , %s",
                          {nr, DateToStr(born), DateToStr(FBirthDate)}));
      return 3;
    }
    if (FBirthDate <= 0 && born > 0) {
      result = 6;
      proposal = DateToStr(born);
    }
  }
  return result;
}

// ---------------------------------------------------------------- loading and changing

void TdmPersoneelsRegistratie::LoadEmployee(int relId) {
  auto q = NewQuery();
  tl::db::OpenWith(*q,
                   "select R.REL_ID, R.CN_MORE_ID, R.CN_FIRSTNAME, R.CN_LASTNAME, R.CN_SEARCHNAME, N.*, "
                   "L.WE_KODE_SOORT_LONER, L.WE_DATUM_IN_DIENST, L.WE_BRANCHE_DATUM, L.WE_KODE_ARBEIDSVERHOUDING, "
                   "L.WE_WELKECAO, L.WE_UITZENDORGANISATIE, D.WE_GEBOORTEPLAATS, D.WE_GEBOORTEVADER, "
                   "D.WE_GEBOORTEMOEDER, D.WE_NATIONALITEIT, D.WE_LAND_HERKOMST, D.WE_TAALCODE, D.WE_FISCAALNUMMER, "
                   "D.WE_HANDICAPPED, D.WE_NTT, D.WE_DPAE from VW_RELATION R "
                   "inner join TBL_WERKNEMER_NAW N on N.PE_REL_ID = R.REL_ID "
                   "left join TBL_WERKNEMER_LOONTECHNISCH L on L.WE_REL_ID = R.REL_ID "
                   "left join TBL_WERKNEMER_DIVERSEN D on D.WE_REL_ID = R.REL_ID where R.REL_ID = :REL",
                   {{"REL", relId}});
  if (q->IsEmpty())
    throw EEmployeeError(Tr("Dit record is intussen door een andere gebruiker gewijzigd of verwijderd"));
  auto s = [&](const char *f) { return q->FieldByName(f)->AsString(); };
  auto i = [&](const char *f, int def) { return q->FieldByName(f)->IsNull() ? def : q->FieldByName(f)->AsInteger(); };
  FRelId = relId;
  FEditMode = true;
  FEmployeeNumber = i("CN_MORE_ID", 0);
  FFirstName = s("CN_FIRSTNAME");
  FLastName = s("CN_LASTNAME");
  FListName = s("CN_SEARCHNAME");
  FPrefixes = s("PE_VOORVOEGSELS");
  FInitials = s("PE_INITIALEN");
  FSpouseName = s("PE_NAAM_MAN");
  FGender = i("PE_GESLACHT", -1);
  FCivilStatus = i("PE_KODE_BURGELIJKE_STAAT", 1);
  FTitleId = s("PE_TITEL_ID");
  FBirthDate = DateOf(q->FieldByName("PE_GEBOORTEDATUM")->Value());
  FPartnerFirstName = s("PE_FIRST_NAME_PARTNER");
  FPartnerBirthDate = DateOf(q->FieldByName("PE_BIRTHDATE_PARTNER")->Value());
  FPartnerOccupation = i("PE_OCCUPATION_PARTNER", -1);
  FMarriageDate = DateOf(q->FieldByName("WE_MARRIAGEDATE")->Value());
  FWageEarnerKind = i("WE_KODE_SOORT_LONER", 1);
  FInServiceDate = DateOf(q->FieldByName("WE_DATUM_IN_DIENST")->Value());
  FBranchDate = DateOf(q->FieldByName("WE_BRANCHE_DATUM")->Value());
  FEmploymentRelation = i("WE_KODE_ARBEIDSVERHOUDING", 1);
  FCaoCode = i("WE_WELKECAO", 1);
  FAgency = i("WE_UITZENDORGANISATIE", -1);
  FBirthPlace = s("WE_GEBOORTEPLAATS");
  FBirthCountryFather = s("WE_GEBOORTEVADER");
  FBirthCountryMother = s("WE_GEBOORTEMOEDER");
  FNationality = s("WE_NATIONALITEIT");
  FCountryOfOrigin = s("WE_LAND_HERKOMST");
  FLanguageCode = s("WE_TAALCODE");
  FFiscalNumber = s("WE_FISCAALNUMMER");
  FHandicapped = ReadsTrue(q->FieldByName("WE_HANDICAPPED")->Value());
  FNtt = s("WE_NTT");
  FDpae = i("WE_DPAE", 2);
  FReadNames = tl::db::ReadColumnsAsRead(DefaultDatabaseName, "TBL_WERKNEMER_NAW",
                                         {"PE_WERKNEMERNUMMER", "PE_NAAM", "PE_VOORNAAM", "PE_LIJSTNAAM",
                                          "PE_GEBOORTEDATUM", "PE_GESLACHT"},
                                         "PE_REL_ID", Variant(relId));
}

void TdmPersoneelsRegistratie::UpdateEmployee() {
  tl::db::TTransactionScope tx;
  const Variant oldIn = Value("select WE_DATUM_IN_DIENST from TBL_WERKNEMER_LOONTECHNISCH where WE_REL_ID = :REL",
                              {{"REL", FRelId}});
  const Variant oldKind = Value("select WE_KODE_SOORT_LONER from TBL_WERKNEMER_LOONTECHNISCH where WE_REL_ID = :REL",
                                {{"REL", FRelId}});
  // The personal row first, and only while it is as this user read it.
  std::string set = "update TBL_WERKNEMER_NAW set PE_WERKNEMERNUMMER = :NR, PE_KODE_BURGELIJKE_STAAT = :CS, "
                    "PE_VOORNAAM = :FN, PE_NAAM = :LN, PE_LIJSTNAAM = :LIST, PE_GESLACHT = :G, PE_VOORVOEGSELS = :PF, "
                    "PE_INITIALEN = :INI, PE_NAAM_MAN = :SP, PE_FIRST_NAME_PARTNER = :PFN, "
                    "PE_OCCUPATION_PARTNER = :PO";
  TParamList params = {{"NR", FEmployeeNumber},  {"CS", FCivilStatus},
                       {"FN", Cut(FFirstName, 20)}, {"LN", Cut(FLastName, 35)},
                       {"LIST", Cut(FListName, 50)}, {"G", FGender},
                       {"PF", Cut(FPrefixes, 10)}, {"INI", Cut(FInitials, 10)},
                       {"SP", Cut(FSpouseName, 35)}, {"PFN", Cut(FPartnerFirstName, 20)},
                       {"PO", FPartnerOccupation},  {"ID", FRelId}};
  if (!Trim(FTitleId).empty()) {
    set += ", PE_TITEL_ID = :TI";
    params.push_back({"TI", FTitleId});
  }
  if (FBirthDate > 0) {
    set += ", PE_GEBOORTEDATUM = :BD";
    params.push_back({"BD", Variant::FromDate(FBirthDate)});
  }
  if (FPartnerBirthDate > 0) {
    set += ", PE_BIRTHDATE_PARTNER = :PBD";
    params.push_back({"PBD", Variant::FromDate(FPartnerBirthDate)});
  }
  if (FMarriageDate > 10) {
    set += ", WE_MARRIAGEDATE = :MD";
    params.push_back({"MD", Variant::FromDate(FMarriageDate)});
  }
  tl::db::UpdateAsRead(DefaultDatabaseName, set + " where PE_REL_ID = :ID", params, FReadNames);
  Exec("update TBL_CONTACTS set CN_FIRSTNAME = :FN, CN_LASTNAME = :LN, CN_MORE_ID = :NR, CN_SEARCHNAME = :LIST "
       "where CN_ID = (select REL_NAME_ID from TBL_RELATIONS where REL_ID = :REL)",
       {{"FN", FFirstName}, {"LN", FLastName}, {"NR", FEmployeeNumber}, {"LIST", Cut(FListName, 50)}, {"REL", FRelId}});
  Exec("update TBL_WERKNEMER_DIVERSEN set WE_WERKNEMERNUMMER = :NR, WE_GEBOORTEPLAATS = :BP, WE_GEBOORTEVADER = :BF, "
       "WE_GEBOORTEMOEDER = :BM, WE_NATIONALITEIT = :NAT, WE_LAND_HERKOMST = :OR, WE_TAALCODE = :LC, "
       "WE_HANDICAPPED = :H, WE_FISCAALNUMMER = :FISC, WE_NTT = :NTT, WE_DPAE = :DPAE where WE_REL_ID = :REL",
       {{"NR", FEmployeeNumber}, {"BP", Cut(FBirthPlace, 30)}, {"BF", FBirthCountryFather}, {"BM", FBirthCountryMother},
        {"NAT", FNationality}, {"OR", FCountryOfOrigin}, {"LC", FLanguageCode}, {"H", TF(FHandicapped)},
        {"FISC", Trim(FFiscalNumber)}, {"NTT", FNtt}, {"DPAE", FDpae}, {"REL", FRelId}});
  std::string wage = "update TBL_WERKNEMER_LOONTECHNISCH set WE_KODE_SOORT_LONER = :K, WE_KODE_ARBEIDSVERHOUDING = :AV, "
                     "WE_UITZENDORGANISATIE = :AG, WE_WELKECAO = :CAO, WE_FULLPARTIME = :FP";
  TParamList wageParams = {{"K", FWageEarnerKind}, {"AV", FEmploymentRelation}, {"AG", FAgency},
                           {"CAO", FCaoCode},      {"FP", FFullTime ? 1 : 2},    {"REL", FRelId}};
  if (FInServiceDate > 0) {
    wage += ", WE_DATUM_IN_DIENST = :DIN";
    wageParams.push_back({"DIN", Variant::FromDate(FInServiceDate)});
  }
  if (FBranchDate > 0) {
    wage += ", WE_BRANCHE_DATUM = :BR";
    wageParams.push_back({"BR", Variant::FromDate(FBranchDate)});
  }
  Exec(wage + " where WE_REL_ID = :REL", wageParams);
  const bool sameDay = DateOf(oldIn) == std::floor(FInServiceDate);
  const int kindBefore = oldKind.IsNull() ? 0 : oldKind.AsInteger();
  if (!(sameDay && (kindBefore == FWageEarnerKind || kindBefore != 3)) && FWageEarnerKind != 3 && !HasReEntryRecord())
    CreateTaxYearAndPeriods(false, FInServiceDate);
  tx.Commit();
  FReadNames = tl::db::ReadColumnsAsRead(DefaultDatabaseName, "TBL_WERKNEMER_NAW",
                                         {"PE_WERKNEMERNUMMER", "PE_NAAM", "PE_VOORNAAM", "PE_LIJSTNAAM",
                                          "PE_GEBOORTEDATUM", "PE_GESLACHT"},
                                         "PE_REL_ID", Variant(FRelId));
}

// ---------------------------------------------------------------- deleting and renumbering

int TdmPersoneelsRegistratie::CheckEmployeeDeletable() {
  auto q = NewQuery();
  tl::db::OpenWith(*q,
                   "select max(C_PERIODENUMMER) as Periode, sum(C_BASIS_VAKANTIETOESLAG) as Vakantie, "
                   "sum(C_NETTO_TE_BETALEN) as netto from TBL_FINANCE_WERKNEMER_CUMULATIE where C_REL_ID = :REL_ID",
                   {{"REL_ID", FRelId}});
  if (!q->IsEmpty()) {
    const int period = q->FieldByName("Periode")->IsNull() ? 0 : q->FieldByName("Periode")->AsInteger();
    const Currency net = q->FieldByName("netto")->IsNull() ? Currency() : q->FieldByName("netto")->AsCurrency();
    const Currency holiday = q->FieldByName("Vakantie")->IsNull() ? Currency() : q->FieldByName("Vakantie")->AsCurrency();
    if (period > 0 && net > Currency())
      return 1;
    if (net > Currency())
      return 2;
    if (holiday > Currency() && period > 0)
      return 3;
  }
  // Hours: the employee's hour store holds data, or hour rows carry the number.
  if (Value("select count(*) from TYDDATA where OBJ_NUM = :NR and DATA is not null", {{"NR", FRemarksMaster}})
          .AsInteger() > 0 ||
      Value("select count(*) from TBL_UREN where UH_WERKNEMER = :NR", {{"NR", FRemarksMaster}}).AsInteger() > 0)
    return 4;
  const std::pair<int, std::pair<const char *, TParamList>> checks[] = {
      {5, {"select count(*) from TBL_MEMO where TM_ORIGIN = 195 and TM_MASTER = :REL", {{"REL", FRelId}}}},
      {6, {"select count(*) from TBL_MEMO where TM_ORIGIN = 196 and TM_MASTER = :REL", {{"REL", FRelId}}}},
      {7, {"select count(*) from TBL_VERLOFREGISTRATIE where VRE_REL_ID = :REL", {{"REL", FRelId}}}},
      {8, {"select count(*) from TBL_ZIEKTEGEVAL where ZG_REL_ID = :REL", {{"REL", FRelId}}}},
      {9, {"select count(*) from TBL_DOCUMENTS D inner join TBL_MEMO M on M.TM_ID = D.DOC_MEMO_ID where M.TM_ORIGIN = 195 "
             "and M.TM_MASTER = :REL",
             {{"REL", FRelId}}}},
      {10, {"select count(*) from TBL_LOONRUN_DATUM_UIT_DIENST where REL_ID = :REL", {{"REL", FRelId}}}}};
  for (const auto &[code, check] : checks)
    if (Value(check.first, check.second).AsInteger() > 0)
      return code;
  if (Value("select count(*) from TBL_JOURNAALDATA where JD_EMPLOYEEID = :REL", {{"REL", FRelId}}).AsInteger() > 0 &&
      Value("select count(*) from TBL_SUPPORT_PAYMENTDATA where SP_REL_ID = :REL", {{"REL", FRelId}}).AsInteger() > 0 &&
      Value("select count(*) from TBL_WAGE_EMPLOYEE_DATA where WED_EMPLOYEE_ID = :REL", {{"REL", FRelId}}).AsInteger() > 0)
    return 11;
  return -1;
}

namespace {
// The rows of an employee by relation id, in the order they are deleted.
const std::pair<const char *, const char *> kRelRows[] = {
    {"TBL_WERKNEMER_DIVERSEN", "WE_REL_ID"},         {"TBL_WERKNEMER_NAW", "PE_REL_ID"},
    {"TBL_WERKNEMER_LOONTECHNISCH", "WE_REL_ID"},    {"TBL_WERKNEMER_SPAARLOON", "WS_REL_ID"},
    {"TBL_WERKNEMER_LEVENSLOOP", "WL_REL_ID"},       {"TBL_EMPLOYEE_CARS", "EC_EMPLOYEE_ID"},
    {"TBL_TAX_YEARS", "TY_EMPLOYEE"},                {"TBL_FINANCE_WERKNEMER_CUMULATIE", "C_REL_ID"},
    {"TBL_FINANCE_WERKNEMER_PERIODE", "L_REL_ID"},   {"TBL_FINANCE_PREMIE", "FP_REL_ID"},
    {"TBL_FINANCE_FUNCTIES", "L_REL_ID"},            {"TBL_LOONRUN_AANTEKENINGEN", "LA_REL_ID"},
    {"TBL_LOONRUN_AANVULLING_ZIEKGLD", "AZ_REL_ID"}, {"TBL_LOONRUN_CORRECTIE", "LC_REL_ID"},
    {"TBL_LOONRUN_CORRECTIE_UREN", "CU_REL_ID"},     {"TBL_LOONRUN_DATUM_UIT_DIENST", "REL_ID"},
    {"TBL_LOONRUN_HERBEREKEN", "LH_REL_ID"},         {"TBL_LOONRUN_LENING", "WL_REL_ID"},
    {"TBL_LOONRUN_OVERUREN_NAAR_VS", "REL_ID"},      {"TBL_LOONRUN_VERGOEDINGEN", "PV_REL_ID"},
    {"TBL_LOONRUN_VOORSCHOT", "WL_REL_ID"},          {"TBL_LOONRUN_VS_AFREKENEN", "REL_ID"},
    {"TBL_LOONRUN_VS_OPNAME_NEGATIEF", "REL_ID"},    {"TBL_LOONRUN_VT_AFREKENEN", "LVA_REL_ID"},
    {"TBL_WERKNEMER_GEBOUW_FUNCTIE", "GF_REL_ID"},   {"TBL_WERKNEMER_VERGOEDINGEN", "WV_REL_ID"},
    {"TBL_WERKNEMER_TOESLAGEN", "WT_REL_ID"},        {"TBL_WERKNEMER_FUNCTIES", "FC_REL_ID"},
    {"TBL_HULP_VERGOEDINGEN", "PV_REL_ID"},          {"TBL_HULP_ZEZIRID_NORMAAL", "UW_REL_ID"},
    {"TBL_HULP_TOESLAGEN", "WT_REL_ID"},             {"TBL_ZIEKTEGEVAL", "ZG_REL_ID"},
    {"TBL_HULP_AFDRACHTVERMINDERING", "HAS_REL_ID"}, {"TBL_HULP_ZEZIRIDISTRATIE", "HU_REL_ID"},
    {"TBL_DIPLOMA", "DIP_REL_ID"},                   {"TBL_ARBEIDSOVEREENKOMST", "AOT_REL_ID"},
    {"TBL_VERLOFREGISTRATIE", "VRE_REL_ID"},         {"TBL_WERKNEMER_RAYON", "WR_REL_ID"},
    {"TBL_REGISTRATIE_BEWIJS", "RB_REL_ID"},         {"TBL_BANKNUMMERS", "BN_REL_ID"},
    {"TBL_WERKNEMER_AFDELING", "WA_REL_ID"},         {"TBL_WERKNEMER_PLANDAGEN", "PD_REL_ID"},
    {"TBL_WERKNEMER_PREMIE_AFWIJKING", "WPA_REL_ID"}, {"TBL_WERKNEMER_PREMIE_TEMPLATE", "WPT_REL_ID"},
    {"TBL_WERKNEMER_PREVOYANCE", "WP_REL_ID"},       {"TBL_WERKNEMER_RETRAITE", "WR_REL_ID"},
    {"TBL_WERKNEMER_LOONAFDELING", "WLG_REL_ID"},    {"TBL_TAX_SETTINGS_HOUR_KINDS", "TSH_SETTING"}};

// The columns that hold the employee number, in the order they are renumbered.
const std::pair<const char *, const char *> kNumberColumns[] = {
    {"TBL_WERKNEMER_NAW", "PE_WERKNEMERNUMMER"},
    {"TBL_WERKNEMER_LOONTECHNISCH", "WE_WERKNEMERNUMMER"},
    {"TBL_WERKNEMER_DIVERSEN", "WE_WERKNEMERNUMMER"},
    {"TBL_WERKNEMER_SPAARLOON", "WS_WERKNEMERNUMMER"},
    {"TBL_WERKNEMER_TOESLAGEN", "WT_WERKNEMERNUMMER"},
    {"TBL_WERKNEMER_VERGOEDINGEN", "WV_WERKNEMERNUMMER"},
    {"TYDDATA", "OBJ_NUM"},
    {"ROOSTERTYD", "OBJ_NUM"},
    {"TBL_WERKNEMER_GEBOUW_FUNCTIE", "GF_WERKNEMER"},
    {"TBL_WERKNEMER_FUNCTIES", "FC_WERKNEMERNUMMER"},
    {"TBL_ZIEKTEGEVAL", "ZG_WERKNEMERNUMMER"},
    {"TBL_LOONRUN_AANTEKENINGEN", "LA_WERKNEMERNUMMER"},
    {"TBL_LOONRUN_COR_VERGOEDINGEN", "CV_WERKNEMERNUMMER"},
    {"TBL_LOONRUN_CORRECTIE", "LC_WERKNEMERNUMMER"},
    {"TBL_LOONRUN_CORRECTIE_INTERN", "LC_WERKNEMERNUMMER"},
    {"TBL_LOONRUN_CORRECTIE_UREN", "CU_WERKNEMERNUMMER"},
    {"TBL_LOONRUN_DATUM_UIT_DIENST", "WERKNEMERNUMMER"},
    {"TBL_LOONRUN_OMSCHRIJVING", "LNO_WERKNEMER"},
    {"TBL_LOONRUN_OVERUREN_NAAR_VS", "WERKNEMERNUMMER"},
    {"TBL_LOONRUN_VERGOEDINGEN", "PV_WERKNEMERNUMMER"},
    {"TBL_LOONRUN_VOORSCHOT", "WL_WERKNEMERNUMMER"},
    {"TBL_LOONRUN_VS_AFREKENEN", "WERKNEMERNUMMER"},
    {"TBL_LOONRUN_VS_OPNAME_NEGATIEF", "WERKNEMERNUMMER"},
    {"TBL_HULP_VERGOEDINGEN", "PV_WERKNEMERNUMMER"},
    {"TBL_HULP_ZEZIRID_NORMAAL", "UW_WERKNEMERNUMMER"},
    {"TBL_HULP_TOESLAGEN", "WT_WERKNEMERNUMMER"},
    {"TBL_FINANCE_WERKNEMER_PERIODE", "L_WERKNEMERNUMMER"},
    {"TBL_FINANCE_WERKNEMER_CUMULATIE", "C_WERKNEMERNUMMER"},
    {"TBL_FINANCE_PREMIE", "FP_WERKNEMER"},
    {"TBL_FINANCE_FUNCTIES", "L_WERKNEMERNUMMER"},
    {"TBL_HULP_AFDRACHTVERMINDERING", "HAS_WERKNEMERNUMMER"},
    {"TBL_HULP_ZEZIRIDISTRATIE", "HU_WERKNEMER"},
    {"TBL_LOONRUN_VT_AFREKENEN", "LVA_WERKNEMERNUMMER"},
    {"TT_TBL_AUTO_GEBRUIKER", "AG_WERKNEMER"},
    {"TBL_ARBEIDSOVEREENKOMST", "AOT_WERKNEMERNUMMER"},
    {"TBL_AFGEMELDE_UREN", "AUN_WERKNEMERNUMMER"},
    {"TBL_LOONRUN_AANVULLING_ZIEKGLD", "AZ_WERKNEMERNUMMER"},
    {"TBL_DIPLOMA", "DIP_WERKNEMERNUMMER"},
    {"TBL_FACTUUR_UREN", "FAC_WERKNEMER"},
    {"TBL_LOONRUN_HERBEREKEN", "LH_WERKNEMERNUMMER"},
    {"TBL_LOONRUN_WB_AFREKENEN", "LWA_WERKNEMERNUMMER"},
    {"TBL_ZEZIRID_INVOER_GEBOUW_STAM", "SG_WERKNEMER"},
    {"TBL_ZEZIRID_INVOER_GEBOUW_UREN", "SU_WERKNEMER"},
    {"TBL_WERKNEMER_TIJDMEM", "TD_WERKNEMERNUMMER"},
    {"TT_TBL_TELEFOON_GEBRUIKER", "TG_WERKNEMER"},
    {"TBL_VERLOFREGISTRATIE", "VRE_WERKNEMERNUMMER"},
    {"TBL_BETALING_DETAIL", "WERKNEMERNUMMER"},
    {"TBL_OVERBOEKINGEN", "WERKNEMERNUMMER"},
    {"TBL_LOONRUN_LENING", "WL_WERKNEMERNUMMER"},
    {"TBL_WERKNEMER_MUTATIE", "WM_WERKNEMERNUMMER"},
    {"TBL_WERKNEMER_RAYON", "WR_WERKNEMER"},
    {"TBL_ZIEK_HERSTEL", "ZH_WERKNEMERNUMMER"},
    {"TBL_UREN", "UH_WERKNEMER"},
    {"TBL_UREN_FACTUUR", "UH_WNM"},
    {"TBL_WERKNEMER_LEVENSLOOP", "WL_WERKNEMERNUMMER"},
    {"TBL_WERKNEMER_PLANDAGEN", "PD_WNM"},
    {"TBL_ARBEIDSOVEREENKOMST", "AOT_WERKNEMERNUMMER"},
    {"TBL_DATE_UNTIL", "DUL_PARENT_ID"}};
} // namespace

void TdmPersoneelsRegistratie::DeleteEmployee() {
  // One transaction: an employee is either wholly there or wholly gone.
  tl::db::TTransactionScope tx;
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select CN_ID, CN_MORE_ID from VW_RELATION where REL_ID = :REL", {{"REL", FRelId}});
  const int contactId = q->IsEmpty() ? 0 : q->FieldByName("CN_ID")->AsInteger();
  const int contactNumber = q->IsEmpty() ? FEmployeeNumber : q->FieldByName("CN_MORE_ID")->AsInteger();
  q->Close();
  {
    auto relations = TDMQuorvanel::Make<TDMRelations>();
    relations->DeleteRelationData(FRelId, 13, contactId, contactNumber);
  }
  for (const auto &[table, column] : kRelRows)
    Exec(std::string("delete from ") + table + " where " + column + " = :REL", {{"REL", FRelId}});
  Exec("delete from TBL_TAX_PERIODS p where not exists (select y.TY_ID from TBL_TAX_YEARS y where y.TY_ID = p.TP_TAX_YEAR)");
  Exec("delete from TBL_ARBEIDSOVEREENKOMST_PARAM where not exists (Select AOT_ID from TBL_ARBEIDSOVEREENKOMST "
       "where AOP_AOT_ID = AOT_ID)");
  Exec("delete from TBL_ARBEIDSOVEREENKOMST_TIJDEN where not exists (Select AOT_ID from TBL_ARBEIDSOVEREENKOMST "
       "where ATN_AOT_ID = AOT_ID)");
  for (const char *store : {"TYDDATA", "ROOSTERTYD"})
    Exec(std::string("delete from ") + store + " where OBJ_NUM = :NR", {{"NR", contactNumber}});
  Exec("delete from TBL_WERKNEMER_MEMO where PA_WERKNEMERNUMMER = :NR", {{"NR", contactNumber}});
  Exec("delete from TBL_DATE_UNTIL where DUL_ORIGIN_ID = :REL", {{"REL", FRelId}});
  Exec("delete from TBL_ROWFILTER where RF_ROW_ID = :REL and RF_RD_ID = 13", {{"REL", FRelId}});
  tx.Commit();
}

bool TdmPersoneelsRegistratie::RenumberEmployee(int oldNumber, int newNumber) {
  try {
    tl::db::TTransactionScope tx;
    const TParamList numbers = {{"NEW", newNumber}, {"OLD", oldNumber}};
    for (const auto &[table, column] : kNumberColumns)
      Exec(std::string("update ") + table + " set " + column + " = :NEW where " + column + " = :OLD", numbers);
    if (TableExists("TBL_TELEFOONLOG"))
      Exec("update TBL_TELEFOONLOG set TEL_EMPLOYEENR = :NEW where TEL_EMPLOYEENR = :OLD", numbers);
    if (TableExists("RJ$EMPLOYEE"))
      Exec("update RJ$EMPLOYEE set RJ_EMPLOYEENBR = :NEW where RJ_EMPLOYEENBR = :OLD", numbers);
    Exec("update TBL_RETURN_ITEM set RI_RESOURCE = :NEW where RI_RESOURCE = :OLD and RI_RESOURCE_KIND in (103, 104)",
         numbers);
    const Variant contact =
        Value("select CN_ID from VW_RELATION where CN_MORE_ID = :OLD and REL_KIND_ID = 13", {{"OLD", oldNumber}});
    Exec("update TBL_CONTACTS set CN_MORE_ID = :NEW where CN_ID = :CN", {{"NEW", newNumber}, {"CN", contact}});
    WriteDbLogAction(12, 2, contact.IsNullOrEmpty() ? 0 : contact.AsInteger(), "0",
                     Format(Tr("Werknemer %d is hernummerd naar %d"), {oldNumber, newNumber}));
    tx.Commit();
    if (FEmployeeNumber == oldNumber)
      FEmployeeNumber = newNumber;
    return true;
  } catch (const std::exception &e) {
    tl::db::LogError("RenumberEmployee", e.what());
    return false;
  }
}

// ---------------------------------------------------------------- leaving service and re-entry

TDateTime TdmPersoneelsRegistratie::GetExpectedLeaveDate() {
  return DateOf(Value("select WE_VERWACHTE_UITDIENST_DATUM from TBL_WERKNEMER_LOONTECHNISCH where WE_REL_ID = :REL",
                      {{"REL", FRelId}}));
}

void TdmPersoneelsRegistratie::SetExpectedLeaveDate(bool onlyExpected, TDateTime date) {
  Exec("update TBL_WERKNEMER_LOONTECHNISCH set WE_VERWACHTE_UITDIENST_DATUM = :D where WE_REL_ID = :REL",
       {{"D", DateOrNull(date)}, {"REL", FRelId}});
  if (!onlyExpected && date > 0)
    Exec("update TBL_WERKNEMER_LOONTECHNISCH set WE_DATUM_UIT_DIENST = :DatumUitDienst where WE_REL_ID = :REL",
         {{"DatumUitDienst", Variant::FromDate(date)}, {"REL", FRelId}});
}

void TdmPersoneelsRegistratie::EndTaskAssignments(int mode, int employeeNumber, TDateTime previousDate,
                                                  TDateTime newDate) {
  // The task assignments of the planning carry their end only where the contracts area has
  // given them one.
  if (!FieldExists("TBL_RETURN_ITEM", "RI_DATE_UNTIL"))
    return;
  const Variant zero = Variant::FromDate(0);
  if (mode > 0) {
    Exec("insert into tbl_date_until (dul_id, dul_origin, dul_origin_id, DUL_DATE_UNTIL, DUL_PARENT_ID, DUL_TARGET, "
         "DUL_TARGET_ID) select gen_id(gn_date_until, 1), 1, l.we_Rel_Id, cast(:NEWDATE as date), r.ri_resource, 1, r.Ri_Id "
         "from tbl_return_item r inner join tbl_werknemer_loontechnisch l on r.ri_resource = l.we_werknemernummer "
         "where r.ri_resource = :WNM and r.ri_resource_kind in (103) and (r.ri_date_until is null or "
         "r.ri_date_until = :ZERO)",
         {{"NEWDATE", DateOrNull(newDate)}, {"WNM", employeeNumber}, {"ZERO", zero}});
    if (previousDate > 0)
      Exec("Update tbl_date_until set dul_date_until = :DateUntil where dul_origin = 1 and dul_target = 1 and "
           "dul_parent_id = :WnmNr and dul_date_until = :InitialDate",
           {{"DateUntil", DateOrNull(newDate)}, {"WnmNr", employeeNumber}, {"InitialDate", Variant::FromDate(previousDate)}});
  }
  Exec("update tbl_return_item set ri_date_until = :dateuntil, ri_return_term = " + std::to_string(mode) +
           " where exists (select dul_target_id from tbl_date_until where dul_parent_id = :WnmNr and dul_origin = 1 "
           "and dul_date_until = :DulDateUntil and dul_target = 1 and dul_target_id = ri_id)",
       {{"dateuntil", mode != 0 ? DateOrNull(newDate) : zero},
        {"WnmNr", employeeNumber},
        {"DulDateUntil", Variant::FromDate(mode != 0 ? newDate : previousDate)}});
  if (mode == 0)
    Exec("Delete from tbl_date_until where dul_origin = 1 and dul_target = 1 and dul_parent_id = :WNM",
         {{"WNM", employeeNumber}});
}

void TdmPersoneelsRegistratie::EndLabourAgreements(int employeeNumber, TDateTime previousDate, TDateTime newDate) {
  const Variant zero = Variant::FromDate(0);
  if (newDate > 0) {
    Exec("insert into tbl_date_until (dul_id, dul_origin, dul_origin_id, DUL_DATE_UNTIL, DUL_PARENT_ID, DUL_TARGET, "
         "DUL_TARGET_ID) select gen_id(gn_date_until, 1), 1, b.we_Rel_Id, cast(:NEWDATE as date), b.we_werknemernummer, 2, a.aot_Id "
         "from tbl_arbeidsovereenkomst a inner join tbl_werknemer_loontechnisch b on a.aot_rel_id = b.we_rel_id "
         "where (a.aot_datum_stop is null or a.aot_datum_stop = :ZERO) and b.we_werknemernummer = :WNM",
         {{"NEWDATE", Variant::FromDate(newDate)}, {"ZERO", zero}, {"WNM", employeeNumber}});
    if (previousDate > 0)
      Exec("Update tbl_date_until set dul_date_until = :DateUntil where dul_origin = 1 and dul_target = 2 and "
           "dul_parent_id = :WnmNr and dul_date_until = :InitialDate",
           {{"DateUntil", Variant::FromDate(newDate)}, {"WnmNr", employeeNumber},
            {"InitialDate", Variant::FromDate(previousDate)}});
  }
  Exec("update tbl_arbeidsovereenkomst set aot_datum_stop = :NEWDATE where exists (select 1 from tbl_date_until "
       "where dul_parent_id = :WNM and dul_origin = 1 and dul_target = 2 and dul_target_id = aot_id and "
       "dul_date_until = :DUL)",
       {{"NEWDATE", newDate > 0 ? Variant::FromDate(newDate) : zero},
        {"WNM", employeeNumber},
        {"DUL", Variant::FromDate(newDate > 0 ? newDate : previousDate)}});
  if (newDate <= 0)
    Exec("Delete from tbl_date_until where dul_origin = 1 and dul_target = 2 and dul_parent_id = :WNM",
         {{"WNM", employeeNumber}});
}

void TdmPersoneelsRegistratie::ChangeExpectedLeaveDate(TDateTime newDate, bool onlyExpected) {
  // The date, the assignments and the agreements change together or not at all.
  tl::db::TTransactionScope tx;
  const TDateTime previous = GetExpectedLeaveDate();
  SetExpectedLeaveDate(onlyExpected, newDate);
  EndTaskAssignments(newDate > 0 ? 2 : 0, FEmployeeNumber, previous, newDate);
  EndLabourAgreements(FEmployeeNumber, previous, newDate);
  tx.Commit();
}

void TdmPersoneelsRegistratie::ForgetEndDateOfTarget(int targetId) {
  Exec("Delete from tbl_date_until where dul_target_id = :ID", {{"ID", targetId}});
}

namespace {
// A comma list of relation ids as integers; anything else is refused.
std::vector<int> IdList(const std::string &text) {
  std::vector<int> ids;
  for (const std::string &part : SplitString(text, ",")) {
    const std::string t = Trim(part);
    if (t.empty())
      continue;
    int v = 0;
    if (!TryStrToInt(t, v))
      throw EConvertError(Format("'%s' is not a valid integer value", {t}));
    ids.push_back(v);
  }
  return ids;
}
} // namespace

void TdmPersoneelsRegistratie::ReEnterService(const std::string &relIdList) {
  const std::vector<int> ids = IdList(relIdList);
  if (ids.empty())
    return;
  tl::db::TTransactionScope tx;
  tl::db::TPreparedStatement upd("update TBL_WERKNEMER_LOONTECHNISCH set WE_DATUM_UIT_DIENST = NULL, "
                                 "WE_VERWACHTE_UITDIENST_DATUM = NULL where WE_REL_ID = :REL");
  for (int id : ids)
    upd.Execute({{"REL", id}});
  tx.Commit();
}

void TdmPersoneelsRegistratie::AssignDsnContractNumber(const std::string &relIdText) {
  const std::vector<int> ids = IdList(relIdText);
  if (ids.empty())
    return;
  const int value = NextGen("GN_DSN_CONTRACTNO");
  Exec("update TBL_WERKNEMER_LOONTECHNISCH set WE_DSN_CONTRACTNO = :V where WE_REL_ID = :REL",
       {{"V", std::to_string(value)}, {"REL", ids.front()}});
}

bool TdmPersoneelsRegistratie::HasReEntryRecord() {
  return Value("select count(*) from TBL_LOONRUN_DATUM_UIT_DIENST where REL_ID = :REL", {{"REL", FRelId}}).AsInteger() > 0;
}

// ---------------------------------------------------------------- signals

void TdmPersoneelsRegistratie::LoadSignals(int module, bool forceAll) {
  FSignDaysBirthday = StrToIntDef(GetSetting("Sign Z JARIG", "7", module, 0), 7);
  auto on = [&](const char *key) { return forceAll || UpperCase(UserSetting(key, "TRUE", module)) == "TRUE"; };
  if (on("Sign Z REGISTRATIE"))
    LoadRegistrationSignals(module);
  if (on("Sign Z DIPLOMA"))
    LoadDiplomaSignals(module);
  if (on("Sign Z ZIEK")) {
    LoadIllnessSignals();
    LoadLongIllnessSignals();
  }
  if (on("Sign Z VERLOF"))
    LoadLeaveSignals();
  if (on("Sign Z UITDIENST"))
    LoadOutOfServiceSignals();
  if (on("Sign Z INDIENST"))
    LoadInServiceSignals();
  if (on("Sign Z ONBADRES"))
    LoadUnknownAddressSignals();
  if (on("Sign Z PROEFTIJD"))
    LoadProbationSignals(module);
  if (on("Sign Z AOV"))
    LoadContractEndSignals(module);
  if (on("Sign Z JUBILEUM"))
    LoadJubileeSettings(module);
  if (on("Sign Z OUDER65"))
    LoadOver65Signals();
  if (on("Sign Z LAST YEAR ZERO"))
    LoadLastYearZeroSignals();
}

void TdmPersoneelsRegistratie::LoadRegistrationSignals(int module) {
  FSignDaysRegistration = UserSettingInt("Sign dagen Registratie", "7", module);
  FRemoveSignDaysRegistration = UserSettingInt("Verwijder Sign dagen Registratie", "0", module);
  FAllowRemoveSignRegistration =
      UpperCase(UserSetting("Toegelaten Verwijder Sign dagen Registratie", "FALSE", module)) == "TRUE";
  const TDateTime today = Date();
  std::string sql = "select RB_REL_ID from TBL_REGISTRATIE_BEWIJS where RB_GELDIG_TOT <= :UNTIL";
  TParamList params = {{"UNTIL", Variant::FromDate(today + FSignDaysRegistration)}};
  if (FAllowRemoveSignRegistration) {
    sql += " and RB_GELDIG_TOT >= :FROM";
    params.push_back({"FROM", Variant::FromDate(today - FRemoveSignDaysRegistration)});
  }
  FSignRegistration = RelIds(sql, params);
  // An employee who still holds a valid certificate is not signalled.
  for (int id : RelIds("select RB_REL_ID from TBL_REGISTRATIE_BEWIJS where RB_GELDIG_TOT > :UNTIL or "
                       "RB_GELDIG_TOT is null",
                       {{"UNTIL", Variant::FromDate(today + FSignDaysRegistration)}}))
    FSignRegistration.erase(id);
}

void TdmPersoneelsRegistratie::LoadDiplomaSignals(int module) {
  FSignDaysDiploma = UserSettingInt("Sign dagen Diploma", "7", module);
  FRemoveSignDaysDiploma = UserSettingInt("Verwijder Sign dagen Diploma", "0", module);
  FAllowRemoveSignDiploma = UpperCase(UserSetting("Toegelaten Verwijder Sign dagen Diploma", "FALSE", module)) == "TRUE";
  const TDateTime today = Date();
  std::string sql = "select DIP_REL_ID from TBL_DIPLOMA where DIP_DATUM_VERVAL <= :UNTIL";
  TParamList params = {{"UNTIL", Variant::FromDate(today + FSignDaysDiploma)}};
  if (FAllowRemoveSignDiploma) {
    sql += " and DIP_DATUM_VERVAL >= :FROM";
    params.push_back({"FROM", Variant::FromDate(today - FRemoveSignDaysDiploma)});
  }
  FSignDiploma = RelIds(sql, params);
}

void TdmPersoneelsRegistratie::LoadIllnessSignals() {
  FSignIllness = RelIds("select ZG_REL_ID from TBL_ZIEKTEGEVAL where (ZG_DATUM_VAN <= :D or ZG_DATUM_VAN is null) "
                        "and (ZG_DATUM_TOT >= :D or ZG_DATUM_TOT is null)",
                        {{"D", Variant::FromDate(Date())}});
}

void TdmPersoneelsRegistratie::LoadLongIllnessSignals() {
  FSignLongIllness = RelIds("select ZG_REL_ID from TBL_ZIEKTEGEVAL where (ZG_DATUM_TOT is null or (ZG_DATUM_TOT >= :D "
                            "and ZG_DATUM_VAN <= :D)) and ZG_DATUM_VAN < :LONG",
                            {{"D", Variant::FromDate(Date())}, {"LONG", Variant::FromDate(Date() - 364)}});
}

void TdmPersoneelsRegistratie::LoadLeaveSignals() {
  FSignLeave = RelIds("select VRE_REL_ID from TBL_VERLOFREGISTRATIE where VRE_STARTDATUM <= :D and :D < VRE_EINDDATUM",
                      {{"D", Variant::FromDate(Date())}});
}

namespace {
// The calculation period that holds the day: its first and last day (0 when none holds it).
std::pair<TDateTime, TDateTime> PeriodOf(TDateTime day) {
  auto q = NewQuery();
  tl::db::OpenWith(*q,
                   "select first 1 PI_DATUM_BEGIN_PERIODE, PI_DATUM_EINDE_PERIODE from TBL_BEREKENING_PERIODE_INDELING "
                   "where PI_DATUM_BEGIN_PERIODE <= :D and PI_DATUM_EINDE_PERIODE >= :D",
                   {{"D", Variant::FromDate(day)}});
  if (q->IsEmpty())
    return {0, 0};
  return {q->Fields()[0]->AsDateTime(), q->Fields()[1]->AsDateTime()};
}
} // namespace

void TdmPersoneelsRegistratie::LoadInServiceSignals() {
  const auto [from, until] = PeriodOf(Date());
  FSignInService = RelIds("select WE_REL_ID from TBL_WERKNEMER_LOONTECHNISCH where WE_DATUM_IN_DIENST > :F and "
                          "WE_DATUM_IN_DIENST < :U",
                          {{"F", Variant::FromDate(from)}, {"U", Variant::FromDate(until)}});
}

void TdmPersoneelsRegistratie::LoadOutOfServiceSignals() {
  const auto [from, until] = PeriodOf(Date());
  FSignOutOfService = RelIds("select WE_REL_ID from TBL_WERKNEMER_LOONTECHNISCH where WE_VERWACHTE_UITDIENST_DATUM > :F "
                             "and WE_VERWACHTE_UITDIENST_DATUM < :U",
                             {{"F", Variant::FromDate(from)}, {"U", Variant::FromDate(until)}});
}

void TdmPersoneelsRegistratie::LoadUnknownAddressSignals() {
  FSignUnknownAddress =
      RelIds("select REL_ID from VW_REL_ADDRESS where AW_STREET = :S", {{"S", Tr("Onbekend adres")}});
}

void TdmPersoneelsRegistratie::LoadProbationSignals(int module) {
  FSignDaysProbation = UserSettingInt("Sign dagen Proeftijd", "14", module);
  FRemoveSignDaysProbation = UserSettingInt("Verwijder Sign dagen Proeftijd", "0", module);
  FAllowRemoveSignProbation = UpperCase(UserSetting("Toegelaten Verwijder Sign dagen Proeftijd", "FALSE", module)) == "TRUE";
  const TDateTime today = Date();
  std::set<int> in, out;
  auto q = NewQuery();
  tl::db::OpenWith(*q,
                   "select AOT_REL_ID, AOT_DATUM_START, AOT_PROEFTIJD from TBL_ARBEIDSOVEREENKOMST where AOT_PROEFTIJD > 0 "
                   "and AOT_DATUM_START is not null and (AOT_DATUM_STOP is null or AOT_DATUM_STOP = :ZERO or "
                   "AOT_DATUM_STOP > :D)",
                   {{"ZERO", Variant::FromDate(0)}, {"D", Variant::FromDate(today)}});
  for (; !q->Eof(); q->Next()) {
    const TDateTime end = std::floor(q->Fields()[1]->AsDateTime()) + q->Fields()[2]->AsInteger();
    const bool window = today >= end - FSignDaysProbation &&
                        (!FAllowRemoveSignProbation || today <= end + FRemoveSignDaysProbation - 1);
    (window ? in : out).insert(q->Fields()[0]->AsInteger());
  }
  FSignProbation.clear();
  for (int id : in)
    if (!out.count(id))
      FSignProbation.insert(id);
}

void TdmPersoneelsRegistratie::LoadContractEndSignals(int module) {
  FSignDaysContractEnd = UserSettingInt("Sign dagen AOV", "14", module);
  FRemoveSignDaysContractEnd = UserSettingInt("Verwijder Sign dagen AOV", "0", module);
  FAllowRemoveSignContractEnd = UpperCase(UserSetting("Toegelaten Verwijder Sign dagen AOV", "FALSE", module)) == "TRUE";
  const TDateTime today = Date();
  FSignContractEnd.clear();
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select A.AOT_REL_ID, A.AOT_DATUM_STOP from TBL_ARBEIDSOVEREENKOMST A where A.AOT_DATUM_START = "
                       "(select max(B.AOT_DATUM_START) from TBL_ARBEIDSOVEREENKOMST B where B.AOT_REL_ID = A.AOT_REL_ID)");
  for (; !q->Eof(); q->Next()) {
    const TDateTime stop = DateOf(q->Fields()[1]->Value());
    if (stop <= 0)
      continue;
    if (today >= stop - FSignDaysContractEnd && (!FAllowRemoveSignContractEnd || today <= stop + FRemoveSignDaysContractEnd))
      FSignContractEnd.insert(q->Fields()[0]->AsInteger());
  }
}

void TdmPersoneelsRegistratie::LoadJubileeSettings(int module) {
  FSignDaysJubilee = UserSettingInt("Sign dagen Jubileum", "7", module);
  FJubileeYears.clear();
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select JUB_AANTAL_JAAR from TBL_JUBILEUM where JUB_SIGNALERING = 'T'");
  for (; !q->Eof(); q->Next())
    FJubileeYears.push_back(Trim(q->Fields()[0]->AsString()));
}

int TdmPersoneelsRegistratie::JubileeYears(TDateTime entryDate, TDateTime today) const {
  if (entryDate <= 0)
    return -1;
  int ey, em, ed, ty, tm, td;
  DecodeDate(entryDate, ey, em, ed);
  DecodeDate(today, ty, tm, td);
  TDateTime thisYear = 0;
  if (!TryEncodeDate(ty, em, ed, thisYear))
    TryEncodeDate(ty, em, ed - 1, thisYear); // 29 February in another year
  if (thisYear < std::floor(today) || thisYear > std::floor(today) + FSignDaysJubilee)
    return -1;
  const int years = ty - ey;
  return std::find(FJubileeYears.begin(), FJubileeYears.end(), std::to_string(years)) != FJubileeYears.end() ? years : -1;
}

void TdmPersoneelsRegistratie::LoadOver65Signals() {
  FSignOver65.clear();
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select PE_REL_ID, PE_GEBOORTEDATUM from TBL_WERKNEMER_NAW where PE_GEBOORTEDATUM is not null");
  for (; !q->Eof(); q->Next()) {
    int by, bm, bd, ty, tm, td;
    DecodeDate(q->Fields()[1]->AsDateTime(), by, bm, bd);
    DecodeDate(Date(), ty, tm, td);
    const int age = ty - by - ((tm < bm || (tm == bm && td < bd)) ? 1 : 0);
    if (age > 65)
      FSignOver65.insert(q->Fields()[0]->AsInteger());
  }
}

void TdmPersoneelsRegistratie::LoadLastYearZeroSignals() {
  FSignLastYearZero = RelIds("select WE_REL_ID from TBL_WERKNEMER_LOONTECHNISCH where WE_INKOMEN_VORIG_JAAR = 0 or "
                             "WE_INKOMEN_VORIG_JAAR is null");
}
