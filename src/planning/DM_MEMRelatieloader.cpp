#include "planning/DM_MEMRelatieloader.h"

#include "db/DBUtils.h"
#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"

TL_IMPLEMENT_COMPONENT(TDMMEMRelatieloader, TDMQuorvanel)

namespace {
TkbmMemTable *Table(TComponent *owner, const char *name,
                    std::initializer_list<std::pair<const char *, std::pair<TFieldType, int>>> fields,
                    const char *index) {
  auto *t = new TkbmMemTable(owner);
  t->SetName(name);
  for (const auto &[field, type] : fields)
    t->FieldDefs().Add(field, type.first, type.second);
  t->CreateTable();
  if (index)
    t->SetIndexFieldNames(index);
  return t;
}
} // namespace

TDMMEMRelatieloader::TDMMEMRelatieloader(TComponent *owner) : TDMQuorvanel(owner) {
  // qryQv, the work query, is the base module's own.
  qryrelatie = new TUniQvQuery(this);
  qryrelatie->SetName("qryrelatie");
  qryrelatie->SetDatabaseName(DefaultDatabaseName);
  kbmRelatie = Table(this, "kbmRelatie",
                     {{"REL_ID", {ftInteger, 0}}, {"PROJNR", {ftInteger, 0}}, {"PROJNAAM", {ftString, 40}},
                      {"DEBNR", {ftInteger, 0}}, {"DEBNAAM", {ftString, 40}}, {"REL_PARENT_ID", {ftInteger, 0}},
                      {"RAYONCODE", {ftInteger, 0}}, {"RAYONNAAM", {ftString, 40}}, {"GB_RAYONKODE", {ftInteger, 0}},
                      {"DISTRICTCODE", {ftInteger, 0}}, {"DistrictName", {ftString, 50}}},
                     nullptr);
  kbmDebiteur = Table(this, "kbmDebiteur",
                      {{"REL_ID", {ftInteger, 0}}, {"CN_MORE_ID", {ftInteger, 0}}, {"CN_LASTNAME", {ftString, 40}}},
                      "REL_ID");
  kbmRayon = Table(this, "kbmRayon", {{"RA_ID", {ftInteger, 0}}, {"RA_NAAM", {ftString, 40}}}, "RA_ID");
  kbmDistrict = Table(this, "kbmDistrict", {{"DIS_ID", {ftInteger, 0}}, {"DIS_NAAM", {ftString, 50}}}, nullptr);
}

void TDMMEMRelatieloader::CopyInto(const std::string &sql, TkbmMemTable *table) {
  table->EmptyTable();
  tl::db::OpenWith(*qryQv, sql);
  for (; !qryQv->Eof(); qryQv->Next()) {
    table->Append();
    for (int i = 0; i < qryQv->FieldCount(); ++i)
      table->Fields()[i]->SetValue(qryQv->Fields()[i]->AsVariant());
    table->Post();
  }
  qryQv->Close();
}

void TDMMEMRelatieloader::LoadAll() {
  auto progress = [this](const char *text) {
    if (OnProgressText)
      OnProgressText(text);
  };
  progress("Laden debiteur gegevens");
  CopyInto("select rel_id,cn_more_id,cn_lastname from vw_debiteur", kbmDebiteur);
  progress("Laden district gegevens");
  CopyInto("select dis_id,dis_naam from tbl_districten", kbmDistrict);
  progress("Laden rayon gegevens");
  CopyInto("select ra_id,ra_naam from tbl_rayons", kbmRayon);
  progress("Laden project gegevens");
  tl::db::OpenWith(*qryrelatie, "select rel_id,cn_more_id as projnr,rel_parent_id,gb_rayonkode,gb_district,"
                                "vw_projecten.cn_lastname as projnaam from vw_projecten");
  if (OnLoadStart)
    OnLoadStart(qryrelatie);
  // The projects are appended without an index, which is built once at the end.
  kbmRelatie->SetIndexFieldNames("");
  kbmRelatie->EmptyTable();
  for (; !qryrelatie->Eof(); qryrelatie->Next()) {
    auto v = [this](const char *f) { return qryrelatie->FieldByName(f)->AsVariant(); };
    kbmRelatie->Append();
    kbmRelatie->FieldByName("REL_ID")->SetValue(v("REL_ID"));
    kbmRelatie->FieldByName("PROJNR")->SetValue(v("PROJNR"));
    kbmRelatie->FieldByName("PROJNAAM")->SetValue(v("PROJNAAM"));
    kbmRelatie->FieldByName("REL_PARENT_ID")->SetValue(v("REL_PARENT_ID"));
    kbmRelatie->FieldByName("GB_RAYONKODE")->SetValue(v("GB_RAYONKODE"));
    kbmRelatie->FieldByName("DISTRICTCODE")->SetValue(v("GB_DISTRICT"));
    if (!v("REL_PARENT_ID").IsNullOrEmpty() && kbmDebiteur->Locate("REL_ID", v("REL_PARENT_ID"))) {
      kbmRelatie->FieldByName("DEBNR")->SetValue(kbmDebiteur->FieldByName("CN_MORE_ID")->AsVariant());
      kbmRelatie->FieldByName("DEBNAAM")->SetValue(kbmDebiteur->FieldByName("CN_LASTNAME")->AsVariant());
    }
    if (!v("GB_RAYONKODE").IsNullOrEmpty() && kbmRayon->Locate("RA_ID", v("GB_RAYONKODE"))) {
      kbmRelatie->FieldByName("RAYONCODE")->SetValue(kbmRayon->FieldByName("RA_ID")->AsVariant());
      kbmRelatie->FieldByName("RAYONNAAM")->SetValue(kbmRayon->FieldByName("RA_NAAM")->AsVariant());
    }
    if (!v("GB_DISTRICT").IsNullOrEmpty() && kbmDistrict->Locate("DIS_ID", v("GB_DISTRICT"))) {
      kbmRelatie->FieldByName("DISTRICTCODE")->SetValue(kbmDistrict->FieldByName("DIS_ID")->AsVariant());
      kbmRelatie->FieldByName("DistrictName")->SetValue(kbmDistrict->FieldByName("DIS_NAAM")->AsVariant());
    }
    kbmRelatie->Post();
    if (OnLoadStep)
      OnLoadStep(qryrelatie);
  }
  kbmRelatie->SetIndexFieldNames("REL_ID");
  qryrelatie->Close();
}
