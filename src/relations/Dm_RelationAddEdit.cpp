#include "relations/Dm_RelationAddEdit.h"

#include <algorithm>
#include <cmath>

#include "core/session/Dm_Instellingen.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/unidac/UniError.h"

TL_IMPLEMENT_CLASS(TDmAddEditRelation, TDMQuorvanel)

std::string TDmAddEditRelation::FailInsertInto;

namespace {

int ToInt(const std::string &text, int fallback) {
  try {
    size_t used = 0;
    const int v = std::stoi(Trim(text), &used);
    return used == Trim(text).size() ? v : fallback;
  } catch (...) {
    return fallback;
  }
}

// Characters as the database counts them (its character set has one byte per character).
size_t CharCount(const std::string &utf8) {
  size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80)
      ++n;
  return n;
}

Variant TextOrNull(const std::string &text) { return Trim(text).empty() ? Variant::Null() : Variant(Trim(text)); }

std::string Setting(const std::string &key, const std::string &fallback, int user = 0) {
  try {
    return GetSetting(key, fallback, 1, user);
  } catch (const std::exception &) {
    return fallback;
  }
}

} // namespace

TDmAddEditRelation::TDmAddEditRelation(TComponent *owner) : TDMQuorvanel(owner) {
  OnCreate = [this](TObject *) { DataModuleCreate(); };
}

void TDmAddEditRelation::Exec(const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params) {
  tl::db::ExecWith(DefaultDatabaseName, sql, params);
}

Variant TDmAddEditRelation::Value(const std::string &sql,
                                  const std::vector<std::pair<std::string, Variant>> &params) {
  return SelectSingleValue(sql, params);
}

int TDmAddEditRelation::NextId(const std::string &generator) {
  return static_cast<int>(NextGeneratorValue(DatabaseType(), DefaultDatabaseName, generator, 1));
}

void TDmAddEditRelation::DataModuleCreate() {
  CopyFromRelation = false;
  MakeProject = false;
  TQVSession *s = Session();
  auto has = [s](int activity) { return s && s->HasActivity(activity); };
  std::string kinds;
  auto add = [&kinds](const char *k) { kinds += (kinds.empty() ? "" : ",") + std::string(k); };
  if (has(3001)) add("1,11,4");
  if (has(19000)) add("1,11");
  if (has(2001)) add("12,11,19");
  if (has(5002)) add("14");
  if (has(19109)) add("20,9,22,21,10");
  if (has(16200)) add("24");
  if (UseOrganizationUnits()) add("27,28");
  add("6");
  AllowedKinds = kinds;
  CountryId = ToInt(Setting("Standaard landcode", "1"), 1);
  PaymentConditionId = ToInt(Setting("Standaard betalingsvoorwaarde", "1"), 1);
  CityUpperCase = Setting("PlaatsnamenAltijdHoofdletters", "F") == "T";
  PaymentAdviceDays = ToInt(Setting("StandaardDagenBetaalAdviesLijst", "30"), 30);
  TurnoverPercentage = ToInt(Setting("StdG-rekOmzetA", "0"), 0);
  GAccountPercentage = ToInt(Setting("StdG-rekOmzetB", "0"), 0);
  AddressMandatory = Setting("MandatoryAdres", "T", s ? s->UserCode() : 0) == "T";
  if (Setting("ProjnrAfgeleidvanDebnr", "F") == "T") {
    const int digits = ToInt(Setting("ProjnrDigits", "2"), -1);
    if (digits >= 0) {
      ProjectNumberFromDebtor = true;
      ProjectNumberDigits = digits;
    }
  }
  ProjectName.clear();
  ProjectExtraName.clear();
  ProjectSearchName.clear();
  ProjectAddressMode = false;
  // The administration-wide number settings; an out-of-range value counts as not set.
  UseConsolidation = Setting("use_consolidation", "F") == "T";
  if (UseConsolidation) {
    MaxRelationDigits = ToInt(Setting("max_relation_digits", "-1"), -1);
    if (MaxRelationDigits < 2 || MaxRelationDigits > 5)
      MaxRelationDigits = -1;
    LocalDbNumber = ToInt(Setting("local_db_number", "-1"), -1);
    if (LocalDbNumber < 10 || LocalDbNumber > 99)
      LocalDbNumber = -1;
  }
}

int TDmAddEditRelation::ConsolidatedNumber(int maskedNumber, int extraDigits) const {
  if (!UseConsolidation || MaxRelationDigits < 0 || LocalDbNumber < 0)
    return maskedNumber;
  const int digits = MaxRelationDigits + extraDigits;
  return LocalDbNumber * static_cast<int>(std::lround(std::pow(10.0, digits))) + maskedNumber;
}

void TDmAddEditRelation::LoadRelation(int id) {
  if (id >= 0) {
    RelationId = id;
    auto q = NewQuery();
    tl::db::OpenWith(*q, "select * from VW_RELATION where (REL_ID = :ID)", {{"ID", id}});
    if (!q->Eof()) {
      Editing = true;
      RelationNumber = q->FieldByName("CN_MORE_ID")->AsInteger();
      RelationKind = q->FieldByName("REL_KIND_ID")->AsInteger();
      Name = q->FieldByName("CN_LASTNAME")->AsString();
      ExtraName = q->FieldByName("CN_FIRSTNAME")->AsString();
      SearchName = q->FieldByName("CN_SEARCHNAME")->AsString();
      ReadModified = q->FieldByName("REL_DATE_MODIFIED")->Value();
      ReadName = Name;
      ReadExtraName = ExtraName;
      ReadSearchName = SearchName;
      ReadNumber = RelationNumber;
    } else {
      RelationNumber = -1;
      RelationKind = -100;
      Name.clear();
      ExtraName.clear();
      SearchName.clear();
    }
    q->Close();
    tl::db::OpenWith(*q, "select * from vw_adressen where (AC_NAME_ID = :ID) and (AC_KIND_ID = 1)", {{"ID", id}});
    if (!q->Eof()) {
      AddressId = q->FieldByName("AC_AW_ID")->AsInteger();
      LinkAddressId = AddressId;
      ReadAddressFields(q.get());
      if (q->FieldByName("AW_COUNTRY")->IsNull())
        CountryId = -1;
      q->Close();
    } else {
      q->Close();
      Attention = Street = AddressComp = HouseNumber = NumberSuffix = ZipCode = City = "";
      AddressId = GpsResult = CountryId = -1;
      // A relation without establishment address gets an empty one at once, so that the
      // wizard always edits one.
      InsertAddress(1);
      AddressId = LinkAddressId = NewAddressId;
    }
    if (RelationKind == 11 || RelationKind == 12)
      VatNumber = Value("select BTW_NUMMER from TBL_BTWNUMMERS where BTW_REL_ID = :REL_ID", {{"REL_ID", id}}).AsString();
    tl::db::OpenWith(*q, "select * from TBL_GEBOUW_NAW where (GB_GEBOUWNUMMER = :NR)", {{"NR", RelationNumber}});
    RegionId = q->Eof() ? 0 : q->FieldByName("GB_RAYONKODE")->AsInteger();
    GroupId = q->Eof() ? 0 : q->FieldByName("GB_GROEPKODE")->AsInteger();
    DistrictId = q->Eof() ? 0 : q->FieldByName("GB_DISTRICT")->AsInteger();
  }
  LoadRelationKinds();
}

void TDmAddEditRelation::LoadCopySource(int id) {
  CopySourceId = id;
  CopyFromRelation = true;
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select * from VW_RELATION where REL_ID = :ID", {{"ID", id}});
  if (!q->Eof()) {
    Name = q->FieldByName("CN_LASTNAME")->AsString();
    ExtraName = q->FieldByName("CN_FIRSTNAME")->AsString();
    SearchName = q->FieldByName("CN_SEARCHNAME")->AsString();
    RelationKind = q->FieldByName("REL_KIND_ID")->AsInteger();
  }
  q->Close();
  tl::db::OpenWith(*q, "SELECT * FROM VW_REL_ADDRESS where (REL_ID = :ID) and (AC_KIND_ID = 1)", {{"ID", id}});
  if (!q->Eof()) {
    ReadAddressFields(q.get());
  }
}

void TDmAddEditRelation::ReadAddressFields(TDataSet *q) {
  Attention = q->FieldByName("AW_TAV")->AsString();
  Street = q->FieldByName("AW_STREET")->AsString();
  AddressComp = q->FieldByName("AW_ADDRESSCOMP")->AsString();
  HouseNumber = q->FieldByName("AW_HOUSENUMBER")->AsString();
  NumberSuffix = q->FieldByName("AW_HOUSE_NUMBER_SUFFIX")->AsString();
  ZipCode = q->FieldByName("AW_ZIPCODE")->AsString();
  City = q->FieldByName("AW_CITY")->AsString();
  CountryId = q->FieldByName("AW_COUNTRY")->AsInteger();
  Latitude = q->FieldByName("AW_LATITUDE")->AsString();
  Longitude = q->FieldByName("AW_LONGITUDE")->AsString();
  GpsResult = q->FieldByName("AW_GPS_RESULT")->IsNull() ? -1 : q->FieldByName("AW_GPS_RESULT")->AsInteger();
}

void TDmAddEditRelation::LoadRelationKinds() {
  ActiveKinds.clear();
  auto q = NewQuery();
  if (RelationId > 0) {
    tl::db::OpenWith(*q, "select REL_KIND_ID as DS_VALUE from TBL_RELATIONS where REL_ID = :ID", {{"ID", RelationId}});
  } else if (PresetKind >= -98) {
    tl::db::OpenWith(*q,
                     "select cast(DS_VALUE as integer) as DS_VALUE from TBL_DESCRIPTIONS "
                     "where (DS_GROUP = 'RS') and DS_VALUE = :KIND",
                     {{"KIND", std::to_string(PresetKind)}});
  }
  if (q->Active())
    for (; !q->Eof(); q->Next())
      ActiveKinds.push_back(q->FieldByName("DS_VALUE")->AsInteger());
  LoadAvailableKinds();
}

void TDmAddEditRelation::LoadAvailableKinds() {
  AvailableKinds.clear();
  std::string sql = "select cast(DS_VALUE as integer) as DS_VALUE from tbl_descriptions "
                    "where (DS_GROUP = 'RS') and (cast(DS_VALUE as integer) > 0)";
  std::vector<int> allowed;
  const bool restrict = !(Session() && Session()->HasActivity(59999)) && !Trim(AllowedKinds).empty();
  if (restrict)
    for (const std::string &k : SplitString(AllowedKinds, ","))
      allowed.push_back(ToInt(k, -1));
  auto q = NewQuery();
  if (RelationId > 0)
    tl::db::OpenWith(*q, sql + " and cast(DS_VALUE as integer) not in (select REL_KIND_ID from TBL_RELATIONS where REL_ID = :ID)",
                     {{"ID", RelationId}});
  else
    tl::db::OpenWith(*q, sql);
  for (; !q->Eof(); q->Next()) {
    const int kind = q->FieldByName("DS_VALUE")->AsInteger();
    if (restrict && std::find(allowed.begin(), allowed.end(), kind) == allowed.end())
      continue;
    if (std::find(ActiveKinds.begin(), ActiveKinds.end(), kind) != ActiveKinds.end())
      continue;
    AvailableKinds.push_back(kind);
  }
}

int TDmAddEditRelation::GetRelationNumber(int relationId) {
  return Value("select CN_MORE_ID from vw_relation where rel_id = :ID", {{"ID", relationId}}).AsInteger();
}

void TDmAddEditRelation::AssignNewNumber() {
  if (RelationNumber != 0)
    return;
  if (RelationKind == 1 && ProjectNumberFromDebtor) {
    const Variant max = Value("select max(CN_MORE_ID) as maxid from vw_relation where rel_kind_id = 1 and rel_parent_id = :P",
                              {{"P", ParentId}});
    if (!max.IsNullOrEmpty())
      RelationNumber = max.AsInteger() + 1;
    else
      RelationNumber = static_cast<int>(std::lround(std::pow(10.0, ProjectNumberDigits))) * GetRelationNumber(ParentId);
    return;
  }
  const Variant max = Value("select max(CN_MORE_ID) as maxid from vw_relation where rel_kind_id = :K", {{"K", RelationKind}});
  RelationNumber = (max.IsNullOrEmpty() ? 0 : max.AsInteger()) + 1;
  if (UseConsolidation && MaxRelationDigits > 0 && LocalDbNumber > 0) {
    // Under consolidation the numbers of this database are the local number followed by the
    // masked digits: the next one follows the highest of this database's own range.
    const int base = ConsolidatedNumber(0);
    const int top = ConsolidatedNumber(static_cast<int>(std::lround(std::pow(10.0, MaxRelationDigits))) - 1);
    const Variant own = Value("select max(CN_MORE_ID) from vw_relation where rel_kind_id = :K and CN_MORE_ID between :B and :T",
                              {{"K", RelationKind}, {"B", base}, {"T", top}});
    RelationNumber = own.IsNullOrEmpty() ? base + 1 : own.AsInteger() + 1;
  }
}

bool TDmAddEditRelation::NumberAvailable(int number, int kind) {
  if (Editing && RelationKind == 1)
    return true;
  std::string sql = "select count(*) from VW_RELATION where (CN_MORE_ID = :NR) and (REL_KIND_ID = :K)";
  std::vector<std::pair<std::string, Variant>> params = {{"NR", number}, {"K", kind}};
  if (Editing) {
    sql += " and (REL_ID <> :ID)";
    params.push_back({"ID", RelationId});
  }
  return Value(sql, params).AsInteger() == 0;
}

std::string TDmAddEditRelation::GetCountryName() {
  return Value("select DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'LND' and DS_VALUE = :V",
               {{"V", std::to_string(CountryId)}})
      .AsString();
}
std::string TDmAddEditRelation::GetDistrictName() {
  return Value("select DIS_NAAM from TBL_DISTRICTEN where DIS_ID = :ID", {{"ID", DistrictId}}).AsString();
}
std::string TDmAddEditRelation::GetGroupName() {
  return Value("select PG_OMSCHRIJVING from TBL_PROJECT_GROEPEN where PG_KODE = :ID", {{"ID", GroupId}}).AsString();
}
std::string TDmAddEditRelation::GetRegionName() {
  return Value("select RA_NAAM from TBL_RAYONS where RA_ID = :ID", {{"ID", RegionId}}).AsString();
}
bool TDmAddEditRelation::DistrictHasRegions(int districtId) {
  return Value("select count(RA_ID) as RegionCount from TBL_RAYONS where RA_DISTRICT = :DistrictId",
               {{"DistrictId", districtId}})
             .AsInteger() > 0;
}
bool TDmAddEditRelation::RegionHasDistrict(int regionId) {
  return Value("select RA_DISTRICT as Distict from TBL_RAYONS where RA_ID = :RegionId", {{"RegionId", regionId}})
             .AsInteger() > 0;
}

void TDmAddEditRelation::CheckWidths() {
  struct W {
    const std::string *Text;
    size_t Max;
    const char *Label;
  } widths[] = {
      {&Name, 40, "De naam"},           {&ExtraName, 30, "De extra naam"},       {&SearchName, 40, "De zoeknaam"},
      {&Street, 80, "De straat"},       {&HouseNumber, 8, "Het huisnummer"},    {&NumberSuffix, 10, "De toevoeging"},
      {&ZipCode, 8, "De postcode"},     {&City, 80, "De plaats"},               {&Attention, 50, "Ter attentie van"},
      {&AddressComp, 70, "De adresaanvulling"}, {&Phone, 100, "Het telefoonnummer"}, {&Fax, 100, "Het faxnummer"},
      {&Email, 100, "Het e-mailadres"}, {&ProjectName, 40, "De projectnaam"},   {&ProjectHouseNumber, 8, "Het huisnummer"},
      {&ProjectZipCode, 8, "De postcode"}, {&ProjectStreet, 80, "De straat"},   {&ProjectCity, 80, "De plaats"},
  };
  for (const W &w : widths)
    if (CharCount(*w.Text) > w.Max)
      throw ERelationFieldTooLong(Format(tl::db::TranslateUserMessageVia("%s mag niet langer zijn dan %d tekens."),
                                         {tl::db::TranslateUserMessageVia(w.Label), static_cast<int>(w.Max)}));
}

void TDmAddEditRelation::InsertBuildingRows(int number, const std::string &name) {
  if (FailInsertInto == "TBL_GEBOUW_NAW")
    throw EDatabaseError("forced failure of the building row");
  Exec("insert into TBL_GEBOUW_NAW (GB_GEBOUWNUMMER, GB_NAAM, GB_RAYONKODE, GB_DISTRICT, GB_GROEPKODE) "
       "values (:NR, :Naam, :RayonID, :DistrictID, :GroepID)",
       {{"NR", number}, {"Naam", name.substr(0, 35)}, {"RayonID", RegionId}, {"DistrictID", DistrictId}, {"GroepID", GroupId}});
  Exec("insert into GEBOUWDATA (OBJ_NUM) values (:NR)", {{"NR", number}});
  Exec("insert into ROOSTERGEBOUW (OBJ_NUM) values (:NR)", {{"NR", number}});
}

void TDmAddEditRelation::Save() {
  CheckWidths();
  const Variant now = Variant::FromDate(Now());
  if (!Editing) {
    const Variant parent = RelationKind == 1 ? Variant(ParentId) : Variant::Null();
    const Variant function = CopyFromRelation ? Variant(CopySourceId) : Variant::Null();
    const int cnId = NextId("gn_contacts");
    RelationId = NextId("gn_relations");
    Exec("insert into TBL_RELATIONS (REL_ID, REL_NAME_ID, REL_KIND_ID, REL_PARENT_ID, REL_FUNCTION, REL_MORE_ID, "
         "REL_DATE_INSERT) values (:ID, :CN, :KIND, :PARENT, :FUNC, NULL, :NOW)",
         {{"ID", RelationId}, {"CN", cnId}, {"KIND", RelationKind}, {"PARENT", parent}, {"FUNC", function}, {"NOW", now}});
    Exec("insert into TBL_CONTACTS (CN_ID, CN_MORE_ID, CN_LASTNAME, CN_FIRSTNAME, CN_SEARCHNAME) "
         "values (:CN, :NR, :Naam, :ExtraNaam, :ZoekNaam)",
         {{"CN", cnId}, {"NR", RelationNumber}, {"Naam", Name}, {"ExtraNaam", ExtraName}, {"ZoekNaam", SearchName}});
    if (CopyFromRelation)
      CopyAddressesAndCommunication(CopySourceId, RelationId);
    else
      InsertAddress(1);
    if (!Trim(Phone).empty())
      InsertCommunication(1, Trim(Phone));
    if (!Trim(Fax).empty())
      InsertCommunication(2, Trim(Fax));
    if (!Trim(Email).empty())
      InsertCommunication(4, Trim(Email));
    if (RelationKind == 11 || RelationKind == 23) {
      // A debtor without its invoicing row cannot be invoiced: a failure here is not passed
      // over but takes the whole relation back with it.
      if (FailInsertInto == "TBL_DEBITEUR_FACTUUR")
        throw EDatabaseError("forced failure of the invoicing row");
      Exec("insert into TBL_DEBITEUR_FACTUUR (DF_ID, DF_RELATION_ID, DF_BETAAL_ID, DF_PERCENTAGE_OMZET, "
           "DF_PERCENTAGE_GREKENING) values (gen_id(gn_debiteur_factuur, 1), :ID, :PAY, :A, :B)",
           {{"ID", RelationId}, {"PAY", PaymentConditionId}, {"A", TurnoverPercentage}, {"B", GAccountPercentage}});
      if (RelationKind == 11 && MakeProject) {
        const int projectCn = NextId("gn_contacts");
        ProjectRelationId = NextId("gn_relations");
        Exec("insert into TBL_RELATIONS (REL_ID, REL_NAME_ID, REL_KIND_ID, REL_PARENT_ID, REL_FUNCTION, REL_MORE_ID, "
             "REL_DATE_INSERT) values (:ID, :CN, 1, :PARENT, :PARENT, NULL, :NOW)",
             {{"ID", ProjectRelationId}, {"CN", projectCn}, {"PARENT", RelationId}, {"NOW", now}});
        Exec("insert into TBL_CONTACTS (CN_ID, CN_MORE_ID, CN_LASTNAME, CN_FIRSTNAME, CN_SEARCHNAME) "
             "values (:CN, :NR, :Naam, :ExtraNaam, :ZoekNaam)",
             {{"CN", projectCn}, {"NR", ProjectNumber}, {"Naam", ProjectName}, {"ExtraNaam", ProjectExtraName},
              {"ZoekNaam", ProjectSearchName}});
        InsertProjectAddressAndCommunication(RelationId, ProjectRelationId);
      }
    }
    if (RelationKind == 1 || (RelationKind == 11 && MakeProject)) {
      const bool debtorsProject = RelationKind == 11;
      InsertBuildingRows(debtorsProject ? ProjectNumber : RelationNumber, Name);
      if (debtorsProject && UseOrganizationUnits())
        InsertRowFilters(ProjectRelationId, 1);
    }
    if (RelationKind == 12)
      Exec("insert into TBL_CREDITEUR_FACTUUR (CF_ID, CF_RELATION_ID, CF_PERCENTAGE_OMZET, CF_PERCENTAGE_GREKENING, "
           "CF_GEBRUIK_BETAALADVIESLIJST, CF_AANTAL_DAGEN, CF_USE_COST_RESERVATION, CF_LEDGER_COST_RESERVATION, "
           "CF_PURCHASE) values (gen_id(gn_crediteur_factuur, 1), :ID, :A, :B, 'T', :DAYS, 'N', null, 'N')",
           {{"ID", RelationId}, {"A", TurnoverPercentage}, {"B", GAccountPercentage}, {"DAYS", PaymentAdviceDays}});
    if (RelationKind == 11) {
      Exec("INSERT INTO CUSTOMER_DATA (CD_REL_ID, CD_PASSWORD, CD_SLA_ID, CD_BLOCKED, CD_MORE_ID, CD_LASTNAME, "
           "CD_SEARCHNAME) VALUES (:REL_ID, :PASSWORD, :SLA_ID, :BLOCKED, :MORE_ID, :LASTNAME, :SEARCHNAME)",
           {{"REL_ID", RelationId}, {"PASSWORD", std::string()}, {"SLA_ID", 0}, {"BLOCKED", 0}, {"MORE_ID", RelationNumber},
            {"LASTNAME", Name}, {"SEARCHNAME", SearchName}});
      Exec("INSERT INTO CUSTOMER_MODULE (CM_REL_ID, CM_MODULE_ID, CM_DATE_INSERTED, CM_DATE_START, CM_LIVE) "
           "SELECT :Rel_id, X.CATEGORIE_ID, :DateIns, :DateStart, 'T' "
           "FROM (SELECT CAT.CATEGORIE_ID FROM CATEGORIE CAT ORDER BY CAT.CATEGORIE_ID) X",
           {{"Rel_id", RelationId}, {"DateIns", now}, {"DateStart", Variant::FromDate(Date())}});
    }
    if (UseOrganizationUnits())
      InsertRowFilters(RelationId, RelationKind);
    if (RelationKind == 6)
      Exec("insert into tbl_districten (dis_id, dis_naam) values (:ID, :NAAM)", {{"ID", RelationNumber}, {"NAAM", Name}});
  } else {
    // The relation is changed only while it is as this user read it; another user's change in
    // between is reported, and nothing of this change is written.
    const Variant nameId = Value("select REL_NAME_ID from TBL_RELATIONS where REL_ID = :ID", {{"ID", RelationId}});
    auto q = NewQuery();
    q->SQL()->SetText("update TBL_RELATIONS set REL_DATE_MODIFIED = :datum where REL_ID = :ID "
                      "and REL_DATE_MODIFIED is not distinct from :READ");
    q->ParamByName("datum")->SetValue(now);
    q->ParamByName("ID")->SetValue(RelationId);
    q->ParamByName("READ")->SetValue(ReadModified.IsEmpty() ? Variant::Null() : ReadModified);
    q->ExecSQL();
    int changed = q->RowsAffected();
    if (changed == 1) {
      q->SQL()->SetText("update TBL_CONTACTS set CN_MORE_ID = :NR, CN_LASTNAME = :Naam, CN_FIRSTNAME = :ExtraNaam, "
                        "CN_SEARCHNAME = :ZoekNaam where CN_ID = :CN and CN_MORE_ID is not distinct from :RNR "
                        "and CN_LASTNAME is not distinct from :RNAAM and coalesce(CN_FIRSTNAME, '') = :REXTRA "
                        "and coalesce(CN_SEARCHNAME, '') = :RZOEK");
      q->ParamByName("NR")->SetValue(RelationNumber);
      q->ParamByName("Naam")->SetValue(Name);
      q->ParamByName("ExtraNaam")->SetValue(ExtraName);
      q->ParamByName("ZoekNaam")->SetValue(SearchName);
      q->ParamByName("CN")->SetValue(nameId);
      q->ParamByName("RNR")->SetValue(ReadNumber);
      q->ParamByName("RNAAM")->SetValue(ReadName);
      q->ParamByName("REXTRA")->SetValue(ReadExtraName);
      q->ParamByName("RZOEK")->SetValue(ReadSearchName);
      q->ExecSQL();
      changed = q->RowsAffected();
    }
    if (changed != 1)
      throw ERecordChanged("update TBL_RELATIONS");
    UpdateAddress(1);
    if (RelationKind == 1)
      Exec("update TBL_GEBOUW_NAW set GB_NAAM = :Naam, GB_RAYONKODE = :RayonID, GB_DISTRICT = :DistrictID, "
           "GB_GROEPKODE = :GroepID where GB_GEBOUWNUMMER = :NR",
           {{"Naam", Name.substr(0, 35)}, {"RayonID", RegionId}, {"DistrictID", DistrictId}, {"GroepID", GroupId},
            {"NR", RelationNumber}});
    if (RelationKind == 6)
      Exec("update tbl_districten set dis_naam = :NAAM where dis_id = :ID", {{"NAAM", Name}, {"ID", RelationNumber}});
  }
  if (RelationKind == 11 || RelationKind == 12 || RelationKind == 23) {
    const bool exists = Editing && !Value("SELECT BTW_NUMMER FROM TBL_BTWNUMMERS WHERE BTW_REL_ID = :BTW_REL_ID",
                                          {{"BTW_REL_ID", RelationId}})
                                        .IsNullOrEmpty();
    if (exists)
      Exec("UPDATE TBL_BTWNUMMERS SET BTW_NUMMER = :BTW_NUMMER WHERE BTW_REL_ID = :BTW_REL_ID",
           {{"BTW_NUMMER", VatNumber}, {"BTW_REL_ID", RelationId}});
    else if (!Editing || !Trim(VatNumber).empty())
      Exec("INSERT INTO TBL_BTWNUMMERS (BTW_ID, BTW_NUMMER, BTW_LANDCODE, BTW_PLIACTIG, BTW_REL_ID) "
           "VALUES ((select coalesce(max(BTW_ID), 0) + 1 from TBL_BTWNUMMERS), :BTW_NUMMER, 1, 'T', :BTW_REL_ID)",
           {{"BTW_NUMMER", VatNumber}, {"BTW_REL_ID", RelationId}});
  }
  CreateDocumentFolders();
}

void TDmAddEditRelation::SaveAddress() {
  if (Editing)
    UpdateAddress(AddressKind);
  else
    InsertAddress(AddressKind);
}

void TDmAddEditRelation::InsertAddress(int kind) {
  CheckWidths();
  NewAddressId = NextId("gn_adr_city");
  Exec("insert into TBL_ADRES_CONTACT (AC_KIND_ID, AC_NAME_ID, AC_AW_ID, AC_COUNT) values (:K, :REL, :AW, 1)",
       {{"K", kind}, {"REL", RelationId}, {"AW", NewAddressId}});
  Exec("insert into TBL_ADR_CITY (AW_ID, AW_STREET, AW_ADDRESSCOMP, AW_HOUSENUMBER, AW_HOUSE_NUMBER_SUFFIX, "
       "AW_ZIPCODE, AW_CITY, AW_COUNTRY, AW_TAV, AW_LATITUDE, AW_LONGITUDE, AW_GPS_RESULT) values (:AW, :Adres, "
       ":AddressComp, :Huisnummer, :NumberSuffix, :Postcode, :Plaats, :Land, :TerAttentieVan, :Latitude, :Longitude, "
       ":GPSResult)",
       {{"AW", NewAddressId}, {"Adres", Street}, {"AddressComp", AddressComp}, {"Huisnummer", HouseNumber},
        {"NumberSuffix", NumberSuffix}, {"Postcode", ZipCode}, {"Plaats", CityUpperCase ? UpperCase(City) : City},
        {"Land", CountryId}, {"TerAttentieVan", Attention}, {"Latitude", TextOrNull(Latitude)},
        {"Longitude", TextOrNull(Longitude)}, {"GPSResult", GpsManual ? 5 : -1}});
  if (RelationId == 0)
    RelationId = GetRelationOfAddress(AddressId);
  if (RelationKind == 0)
    RelationKind = GetKindOfRelation(RelationId);
  if ((kind == 1 || kind == 3) && RelationKind == 13)
    UpdateEmployeeAddress(kind);
}

void TDmAddEditRelation::UpdateAddress(int kind) {
  CheckWidths();
  const int oldLinkKind = GetLinkKindOfAddress(AddressId);
  if (RelationId == 0)
    RelationId = GetRelationOfAddress(AddressId);
  if (RelationKind == 0)
    RelationKind = GetKindOfRelation(RelationId);
  bool linked = true;
  try {
    Exec("Update TBL_ADRES_CONTACT Set AC_KIND_ID = :K WHERE AC_NAME_ID = :REL AND AC_AW_ID = :AW",
         {{"K", kind}, {"REL", RelationId}, {"AW", LinkAddressId < 0 ? AddressId : LinkAddressId}});
  } catch (const EDatabaseError &) {
    linked = false;
  }
  if (!linked) {
    SplitSharedAddress(RelationId, LinkAddressId);
    tl::db::Tell("", tl::db::TranslateUserMessageVia("Er zijn geen wijzigingen doorgevoerd. Om de wijzigingen door te voeren, "
                                             "moet u de wizard nog een keer uitvoeren."),
                 2);
  } else {
    Exec("update TBL_ADR_CITY set AW_TAV = :TerAttentieVan, AW_STREET = :Adres, AW_ADDRESSCOMP = :AddressComp, "
         "AW_HOUSENUMBER = :HuisNummer, AW_HOUSE_NUMBER_SUFFIX = :NumberSuffix, AW_ZIPCODE = :Postcode, "
         "AW_CITY = :Plaats, AW_COUNTRY = :Land, AW_LATITUDE = :Latitude, AW_LONGITUDE = :Longitude, "
         "aw_gps_result = :GPSResult where AW_ID = :AW",
         {{"TerAttentieVan", Attention}, {"Adres", Street}, {"AddressComp", AddressComp}, {"HuisNummer", HouseNumber},
          {"NumberSuffix", NumberSuffix}, {"Postcode", ZipCode}, {"Plaats", CityUpperCase ? UpperCase(City) : City},
          {"Land", CountryId}, {"Latitude", TextOrNull(Latitude)}, {"Longitude", TextOrNull(Longitude)},
          {"GPSResult", GpsResult}, {"AW", AddressId}});
    if (RelationKind == 13) {
      if (kind == 1 || kind == 3) {
        UpdateEmployeeAddress(kind);
      } else if (oldLinkKind == 3) {
        const std::string s = Street, h = HouseNumber, n = NumberSuffix, z = ZipCode, c = City;
        Street = HouseNumber = NumberSuffix = ZipCode = City = "";
        UpdateEmployeeAddress(3);
        Street = s, HouseNumber = h, NumberSuffix = n, ZipCode = z, City = c;
      }
    }
  }
  WriteDbLogAction(1, 2, RelationId, "-1", "Aanpassen adres");
}

void TDmAddEditRelation::UpdateEmployeeAddress(int kind) {
  const std::string number = (HouseNumber + " " + NumberSuffix).substr(0, 10);
  std::vector<std::pair<std::string, Variant>> params = {
      {"REL_ID", RelationId},      {"PE_HUISNUMMER", number},   {"PE_PLAATS", City},
      {"PE_POSTCODE", ZipCode},    {"PE_ADRES", Street},        {"PE_ADDRESSCOMP", AddressComp},
      {"PE_REGION", EmployeeRegion}, {"PE_LOCATION", EmployeeLocation}};
  if (kind == 1)
    Exec("update TBL_WERKNEMER_NAW set PE_ADRES = :PE_ADRES, PE_ADDRESSCOMP = :PE_ADDRESSCOMP, PE_POSTCODE = :PE_POSTCODE, "
         "PE_PLAATS = :PE_PLAATS, PE_REGION = :PE_REGION, PE_LOCATION = :PE_LOCATION, PE_HUISNUMMER = :PE_HUISNUMMER "
         "where PE_REL_ID = :REL_ID",
         params);
  else if (kind == 3)
    Exec("update TBL_WERKNEMER_NAW set PE_POSTADRES = :PE_ADRES, PE_ADDRESSCOMP = :PE_ADDRESSCOMP, "
         "PE_POSTPOSTCODE = :PE_POSTCODE, PE_POSTPLAATS = :PE_PLAATS, PE_REGION = :PE_REGION, PE_LOCATION = :PE_LOCATION, "
         "PE_POSTHUISNUMMER = :PE_HUISNUMMER where PE_REL_ID = :REL_ID",
         params);
}

void TDmAddEditRelation::SplitSharedAddress(int relationId, int addressId) {
  auto src = NewQuery();
  tl::db::OpenWith(*src, "select * from TBL_ADR_CITY where AW_ID = :AW", {{"AW", addressId}});
  if (src->Eof())
    return;
  auto links = NewQuery();
  tl::db::OpenWith(*links, "select AC_KIND_ID from TBL_ADRES_CONTACT where AC_NAME_ID = :REL and AC_AW_ID = :AW and AC_KIND_ID <> 1",
                   {{"REL", relationId}, {"AW", addressId}});
  std::vector<int> kinds;
  for (; !links->Eof(); links->Next())
    kinds.push_back(links->Fields()[0]->AsInteger());
  for (int k : kinds) {
    const int id = NextId("gn_adr_city");
    Exec("insert into TBL_ADR_CITY (AW_ID, AW_STREET, AW_ADDRESSCOMP, AW_HOUSENUMBER, AW_HOUSE_NUMBER_SUFFIX, AW_ZIPCODE, "
         "AW_CITY, AW_COUNTRY, AW_TAV) values (:AW, :S, :C, :H, :N, :Z, :P, :L, :T)",
         {{"AW", id}, {"S", src->FieldByName("AW_STREET")->Value()}, {"C", src->FieldByName("AW_ADDRESSCOMP")->Value()},
          {"H", src->FieldByName("AW_HOUSENUMBER")->Value()}, {"N", src->FieldByName("AW_HOUSE_NUMBER_SUFFIX")->Value()},
          {"Z", src->FieldByName("AW_ZIPCODE")->Value()}, {"P", src->FieldByName("AW_CITY")->Value()},
          {"L", src->FieldByName("AW_COUNTRY")->Value()}, {"T", src->FieldByName("AW_TAV")->Value()}});
    Exec("update TBL_ADRES_CONTACT set AC_AW_ID = :NEW where AC_NAME_ID = :REL and AC_AW_ID = :AW and AC_KIND_ID = :K",
         {{"NEW", id}, {"REL", relationId}, {"AW", addressId}, {"K", k}});
  }
}

void TDmAddEditRelation::InsertCommunication(int kind, const std::string &number) {
  if (CharCount(number) > 100)
    throw ERelationFieldTooLong(Format(tl::db::TranslateUserMessageVia("%s mag niet langer zijn dan %d tekens."),
                                       {tl::db::TranslateUserMessageVia("Het nummer"), 100}));
  NewCommunicationId = NextId("gn_communicatie");
  Exec("insert into TBL_COMM_RELATIE (RC_KIND_ID, RC_NAME_ID, RC_COM_ID) values (:K, :REL, :COM)",
       {{"K", kind}, {"REL", RelationId}, {"COM", NewCommunicationId}});
  Exec("insert into TBL_COMMUNICATIE (COM_ID, COM_NUMBER, COM_KIND_ID) values (:COM, :CommNumber, :K)",
       {{"COM", NewCommunicationId}, {"CommNumber", number}, {"K", kind}});
}

void TDmAddEditRelation::LoadAddress(int ownerId) {
  AddressId = ownerId;
  ReadAddress();
  Editing = true;
}

void TDmAddEditRelation::ReadAddress() {
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select * from VW_ADRESSEN where (AC_NAME_ID = :OWNER) and (AC_KIND_ID = :K)",
                   {{"OWNER", AddressId}, {"K", AddressKind}});
  if (!q->Eof()) {
    AddressId = q->FieldByName("AW_ID")->AsInteger();
    ReadAddressFields(q.get());
  }
  if (RelationId > 0) {
    if (RelationKind == 13) {
      auto e = NewQuery();
      tl::db::OpenWith(*e, "SELECT PE_REGION, PE_LOCATION FROM TBL_WERKNEMER_NAW WHERE (PE_REL_ID = :ID)", {{"ID", RelationId}});
      EmployeeRegion = e->Eof() ? "" : e->FieldByName("PE_REGION")->AsString();
      EmployeeLocation = e->Eof() ? "" : e->FieldByName("PE_LOCATION")->AsString();
    } else {
      EmployeeRegion.clear();
      EmployeeLocation.clear();
    }
  }
}

int TDmAddEditRelation::GetKindOfRelation(int relationId) {
  return Value("select first 1 REL_KIND_ID from VW_REL_ADDRESS where REL_ID = :ID", {{"ID", relationId}}).AsInteger();
}
int TDmAddEditRelation::GetRelationOfAddress(int addressId) {
  return Value("select first 1 REL_ID from VW_REL_ADDRESS where AC_AW_ID = :ID", {{"ID", addressId}}).AsInteger();
}
int TDmAddEditRelation::GetLinkKindOfAddress(int addressId) {
  return Value("select first 1 AC_KIND_ID from VW_REL_ADDRESS where AC_AW_ID = :ID", {{"ID", addressId}}).AsInteger();
}

void TDmAddEditRelation::CopyAddressesAndCommunication(int sourceId, int targetId) {
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select * from TBL_ADR_CITY inner join TBL_ADRES_CONTACT on (AC_AW_ID = AW_ID) where AC_NAME_ID = :SRC",
                   {{"SRC", sourceId}});
  struct Row {
    std::vector<Variant> V;
  };
  std::vector<std::vector<Variant>> rows;
  const char *cols[] = {"AC_KIND_ID", "AC_COUNT", "AW_STREET", "AW_ADDRESSCOMP", "AW_HOUSENUMBER", "AW_HOUSE_NUMBER_SUFFIX",
                        "AW_ZIPCODE", "AW_CITY", "AW_COUNTRY", "AW_TAV"};
  for (; !q->Eof(); q->Next()) {
    std::vector<Variant> r;
    for (const char *c : cols)
      r.push_back(q->FieldByName(c)->Value());
    rows.push_back(r);
  }
  for (const auto &r : rows) {
    const int id = NextId("gn_adr_city");
    Exec("insert into TBL_ADRES_CONTACT (AC_KIND_ID, AC_NAME_ID, AC_AW_ID, AC_COUNT) values (:K, :REL, :AW, :CNT)",
         {{"K", r[0]}, {"REL", targetId}, {"AW", id}, {"CNT", r[1]}});
    Exec("insert into TBL_ADR_CITY (AW_ID, AW_STREET, AW_ADDRESSCOMP, AW_HOUSENUMBER, AW_HOUSE_NUMBER_SUFFIX, AW_ZIPCODE, "
         "AW_CITY, AW_COUNTRY, AW_TAV) values (:AW, :S, :C, :H, :N, :Z, :P, :L, :T)",
         {{"AW", id}, {"S", r[2]}, {"C", r[3]}, {"H", r[4]}, {"N", r[5]}, {"Z", r[6]}, {"P", r[7]}, {"L", r[8]}, {"T", r[9]}});
  }
  q->Close();
  tl::db::OpenWith(*q, "select * from TBL_COMMUNICATIE inner join TBL_COMM_RELATIE on (RC_COM_ID = COM_ID) where RC_NAME_ID = :SRC",
                   {{"SRC", sourceId}});
  std::vector<std::vector<Variant>> comms;
  for (; !q->Eof(); q->Next())
    comms.push_back({q->FieldByName("RC_KIND_ID")->Value(), q->FieldByName("COM_NUMBER")->Value(),
                     q->FieldByName("COM_KIND_ID")->Value(), q->FieldByName("COM_PARENT_ID")->Value()});
  for (const auto &c : comms) {
    const int id = NextId("gn_communicatie");
    Exec("insert into TBL_COMM_RELATIE (RC_KIND_ID, RC_NAME_ID, RC_COM_ID) values (:K, :REL, :COM)",
         {{"K", c[0]}, {"REL", targetId}, {"COM", id}});
    Exec("insert into TBL_COMMUNICATIE (COM_ID, COM_NUMBER, COM_KIND_ID, COM_PARENT_ID) values (:COM, :commnumber, :K, :P)",
         {{"COM", id}, {"commnumber", c[1]}, {"K", c[2]}, {"P", c[3]}});
  }
}

void TDmAddEditRelation::InsertProjectAddressAndCommunication(int debtorId, int projectId) {
  const int id = NextId("gn_adr_city");
  Exec("insert into TBL_ADRES_CONTACT (AC_KIND_ID, AC_NAME_ID, AC_AW_ID, AC_COUNT) values (1, :REL, :AW, 1)",
       {{"REL", projectId}, {"AW", id}});
  Exec("insert into TBL_ADR_CITY (AW_ID, AW_STREET, AW_ADDRESSCOMP, AW_HOUSENUMBER, AW_HOUSE_NUMBER_SUFFIX, AW_ZIPCODE, "
       "AW_CITY, AW_COUNTRY, AW_TAV, AW_LATITUDE, AW_LONGITUDE) values (:AddressId, :Adres, :AddressComp, :Huisnummer, "
       ":NumberSuffix, :Postcode, :Plaats, :Country, :TerAttentieVan, :Latitude, :Longitude)",
       {{"AddressId", id}, {"Adres", ProjectStreet}, {"AddressComp", ProjectAddressComp}, {"Huisnummer", ProjectHouseNumber},
        {"NumberSuffix", ProjectNumberSuffix}, {"Postcode", ProjectZipCode}, {"Plaats", ProjectCity},
        {"Country", ToInt(ProjectCountry, 1)}, {"TerAttentieVan", ProjectAttention},
        {"Latitude", TextOrNull(ProjectLatitude)}, {"Longitude", TextOrNull(ProjectLongitude)}});
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select * from TBL_COMMUNICATIE inner join TBL_COMM_RELATIE on (RC_COM_ID = COM_ID) where RC_NAME_ID = :SRC",
                   {{"SRC", debtorId}});
  std::vector<std::vector<Variant>> comms;
  for (; !q->Eof(); q->Next())
    comms.push_back({q->FieldByName("RC_KIND_ID")->Value(), q->FieldByName("COM_NUMBER")->Value(),
                     q->FieldByName("COM_KIND_ID")->Value(), q->FieldByName("COM_PARENT_ID")->Value()});
  for (const auto &c : comms) {
    const int cid = NextId("gn_communicatie");
    Exec("insert into TBL_COMM_RELATIE (RC_KIND_ID, RC_NAME_ID, RC_COM_ID) values (:K, :REL, :COM)",
         {{"K", c[0]}, {"REL", projectId}, {"COM", cid}});
    Exec("insert into TBL_COMMUNICATIE (COM_ID, COM_NUMBER, COM_KIND_ID, COM_PARENT_ID) values (:COM, :commnumber, :K, :P)",
         {{"COM", cid}, {"commnumber", c[1]}, {"K", c[2]}, {"P", c[3]}});
  }
}

void TDmAddEditRelation::LoadProjectAddressFromDebtor() {
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select B.* from TBL_ADRES_CONTACT A inner join TBL_ADR_CITY B on A.AC_AW_ID = B.AW_ID "
                       "where A.AC_NAME_ID = :REL order by A.AC_KIND_ID",
                   {{"REL", RelationId}});
  if (!q->Eof()) {
    ProjectAttention = q->FieldByName("AW_TAV")->AsString();
    ProjectStreet = q->FieldByName("AW_STREET")->AsString();
    ProjectAddressComp = q->FieldByName("AW_ADDRESSCOMP")->AsString();
    ProjectHouseNumber = q->FieldByName("AW_HOUSENUMBER")->AsString();
    ProjectNumberSuffix = q->FieldByName("AW_HOUSE_NUMBER_SUFFIX")->AsString();
    ProjectZipCode = q->FieldByName("AW_ZIPCODE")->AsString();
    ProjectCity = q->FieldByName("AW_CITY")->AsString();
    ProjectLatitude = q->FieldByName("AW_LATITUDE")->AsString();
    ProjectLongitude = q->FieldByName("AW_LONGITUDE")->AsString();
    ProjectGpsResult = q->FieldByName("AW_GPS_RESULT")->IsNull() ? -1 : q->FieldByName("AW_GPS_RESULT")->AsInteger();
    GpsManual = ProjectGpsResult == 5;
  }
  RelationNumber = GetRelationNumber(RelationId);
}

void TDmAddEditRelation::CreateProjectForDebtor() {
  CheckWidths();
  const int cnId = NextId("gn_contacts");
  ProjectRelationId = NextId("gn_relations");
  Exec("insert into TBL_RELATIONS (REL_ID, REL_NAME_ID, REL_KIND_ID, REL_PARENT_ID, REL_FUNCTION, REL_MORE_ID, "
       "REL_DATE_INSERT) values (:ID, :CN, 1, :PARENT, :PARENT, NULL, :NOW)",
       {{"ID", ProjectRelationId}, {"CN", cnId}, {"PARENT", RelationId}, {"NOW", Variant::FromDate(Now())}});
  Exec("insert into TBL_CONTACTS (CN_ID, CN_MORE_ID, CN_LASTNAME, CN_FIRSTNAME, CN_SEARCHNAME) "
       "values (:CN, :NR, :Naam, :ExtraNaam, :ZoekNaam)",
       {{"CN", cnId}, {"NR", ProjectNumber}, {"Naam", ProjectName}, {"ExtraNaam", ProjectExtraName},
        {"ZoekNaam", ProjectSearchName}});
  const int aw = NextId("gn_adr_city");
  Exec("insert into TBL_ADRES_CONTACT (AC_KIND_ID, AC_NAME_ID, AC_AW_ID, AC_COUNT) values (1, :REL, :AW, 1)",
       {{"REL", ProjectRelationId}, {"AW", aw}});
  Exec("insert into TBL_ADR_CITY (AW_ID, AW_STREET, AW_ADDRESSCOMP, AW_HOUSENUMBER, AW_HOUSE_NUMBER_SUFFIX, AW_ZIPCODE, "
       "AW_CITY, AW_COUNTRY, AW_TAV) values (:AW, :S, :C, :H, :N, :Z, :P, :L, :T)",
       {{"AW", aw}, {"S", ProjectStreet}, {"C", ProjectAddressComp}, {"H", ProjectHouseNumber}, {"N", ProjectNumberSuffix},
        {"Z", ProjectZipCode}, {"P", ProjectCity}, {"L", ToInt(ProjectCountry, 1)}, {"T", ProjectAttention}});
  InsertBuildingRows(ProjectNumber, ProjectName.empty() ? Name : ProjectName);
}

void TDmAddEditRelation::CreateDocumentFolders() {
  // The document folder structure belongs to the documents area; without right 795 there is
  // nothing to make, and the relation stays saved whatever happens here.
  if (!Session() || !Session()->HasUserRight(795))
    return;
  std::string location;
  try {
    location = GetSetting("OpslagRelatie", "", 0, 0);
  } catch (const std::exception &) {
    return;
  }
  if (Trim(location).empty())
    return;
  const std::pair<const char *, std::string> placeholders[] = {
      {"$Intern Nummer$", std::to_string(RelationId)}, {"$Extern Nummer$", std::to_string(RelationNumber)},
      {"$Naam$", Name}, {"$Zoeknaam$", SearchName}};
  for (const auto &[p, v] : placeholders)
    location = StringReplace(location, tl::db::TranslateUserMessageVia(p), v, rfReplaceAll | rfIgnoreCase);
  location = Trim(location);
  if (Value("select count(*) from TBL_DOCUMENTSAVESTRUCTURE where DSS_MASTER = :M and DSS_TYPE = 3", {{"M", RelationId}})
          .AsInteger() == 0)
    Exec("insert into TBL_DOCUMENTSAVESTRUCTURE (DSS_ID, DSS_MASTER, DSS_TYPE, DSS_LOCATION) "
         "values (gen_id(GN_DOCUMENTSAVESTRUCTURE, 1), :M, 3, :L)",
         {{"M", RelationId}, {"L", location}});
  else
    Exec("update TBL_DOCUMENTSAVESTRUCTURE set DSS_LOCATION = :L where DSS_MASTER = :M and DSS_TYPE = 3",
         {{"M", RelationId}, {"L", location}});
}
