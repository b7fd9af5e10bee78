#include "buildings/DM_gebouw.h"

#include "db/DBUtils.h"
#include "platform/db/DB.h"

TL_IMPLEMENT_COMPONENT(TDM_gebouw, TComponent)
TL_REGISTER_CLASS(TDM_gebouw)

TDM_gebouw *DM_gebouw = nullptr;
std::function<bool(const std::string &, std::string &)> TDM_gebouw::SelectDescriptionHook;

namespace {
TDataSource *Source(TComponent *owner, const char *name, TDataSet *ds) {
  auto *s = new TDataSource(owner);
  s->SetName(name);
  s->SetDataSet(ds);
  return s;
}
TUniQvQuery *Query(TComponent *owner, const char *name, const std::string &sql, bool live) {
  auto *q = new TUniQvQuery(owner);
  q->SetName(name);
  q->SetDatabaseName(DefaultDatabaseName);
  q->SQL()->SetText(sql);
  q->SetRequestLive(live);
  return q;
}
} // namespace

TDM_gebouw::TDM_gebouw(TComponent *owner) : TComponent(owner) {
  Tbl_Gebouw_naw = new TUniQvTable(this);
  Tbl_Gebouw_naw->SetName("Tbl_Gebouw_naw");
  Tbl_Gebouw_naw->SetDatabaseName(DefaultDatabaseName);
  Tbl_Gebouw_naw->SetTableName("TBL_GEBOUW_NAW");
  Ds_Gebouw = Source(this, "Ds_Gebouw", Tbl_Gebouw_naw);
  Qry_Gebouw_Naw = Query(this, "Qry_Gebouw_Naw",
                         "SELECT REL_ID, CN_MORE_ID AS GB_GEBOUWNUMMER, GB_RAYONKODE, CN_LASTNAME AS GB_NAAM, GB_GROEPKODE, "
                         "CN_SEARCHNAME, GB_DISTRICT, AW_STREET AS Straatnaam, AW_ZIPCODE as postcode, AW_HOUSENUMBER as "
                         "huisnummer, AW_HOUSE_NUMBER_SUFFIX as NumberSuffix, AW_CITY as PLaats, "
                         "(select PG_OMSCHRIJVING from TBL_PROJECT_GROEPEN where PG_KODE = GB_GROEPKODE) as GroepOmschrijving, "
                         "(select RA_NAAM from TBL_RAYONS where RA_ID = GB_RAYONKODE) as RayonOmschrijving, "
                         "(select DIS_NAAM from TBL_DISTRICTEN where DIS_ID = GB_DISTRICT) as DistrictOmschrijving "
                         "FROM VW_RELATION "
                         "LEFT JOIN TBL_ADRES_CONTACT ON (AC_NAME_ID = REL_ID) "
                         "LEFT JOIN TBL_ADR_CITY ON (AC_AW_ID = AW_ID) "
                         "INNER JOIN TBL_GEBOUW_NAW ON (CN_MORE_ID = GB_GEBOUWNUMMER) "
                         "WHERE ((AC_KIND_ID = 1) or (AW_ID is null)) AND (REL_KIND_ID = 1) ORDER BY CN_MORE_ID",
                         false);
  Ds_gebouw_Naw = Source(this, "Ds_gebouw_Naw", Qry_Gebouw_Naw);
  Qry_PrintGebouwen = Query(this, "Qry_PrintGebouwen",
                            "select G.*, trim(coalesce(GB_ADRES, '') || ' ' || coalesce(GB_HUISNUMMER, '')) as Adres, "
                            "trim(coalesce(GB_POSTCODE, '') || ' ' || coalesce(GB_PLAATS, '')) as postplaats "
                            "from tbl_gebouw_naw G order by gb_gebouwnummer",
                            false);
  DS_Gebouw_prn = Source(this, "DS_Gebouw_prn", Qry_PrintGebouwen);
  QryProjectGroepen = Query(this, "QryProjectGroepen", "select * from tbl_project_groepen", true);
  DSProjectGroepen = Source(this, "DSProjectGroepen", QryProjectGroepen);
  Qry_Rayon = Query(this, "Qry_Rayon", "select * from tbl_rayons order by ra_id", true);
  Ds_Rayon = Source(this, "Ds_Rayon", Qry_Rayon);
  QryDistrict = Query(this, "QryDistrict", "select * from tbl_districten order by dis_id", true);
  Ds_Districten = Source(this, "Ds_Districten", QryDistrict);
  qryzlDistrict = Query(this, "qryzlDistrict", "select * from tbl_districten", false);
}

TDM_gebouw::~TDM_gebouw() {
  CloseTables();
  if (DM_gebouw == this)
    DM_gebouw = nullptr;
}

void TDM_gebouw::OpenProjectList() {
  if (!Qry_Gebouw_Naw->Active())
    Qry_Gebouw_Naw->Open();
}

void TDM_gebouw::CloseProjectList() { Qry_Gebouw_Naw->Close(); }

Variant TDM_gebouw::SelectIntoField(const std::string &SelectionName, TDataSet *DataSet, const std::string &FieldName) {
  std::string value = "-1";
  if (!SelectDescriptionHook || !SelectDescriptionHook(SelectionName, value))
    return Variant(-1);
  if (!DataSet->IsEditing())
    DataSet->Edit();
  DataSet->FieldByName(FieldName)->SetAsString(value);
  DataSet->Post();
  return Variant(value);
}
