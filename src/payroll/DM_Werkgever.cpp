#include "payroll/DM_Werkgever.h"

#include "db/AlgDb.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "payroll/DM_Berekening.h"
#include "payroll/PayrollFields.h"
#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_COMPONENT(TDM_Werkgever, TDMQuorvanel)
TL_REGISTER_CLASS(TDM_Werkgever)

TDM_Werkgever *DM_Werkgever = nullptr;
int OvertimeOverSurchargePercentage = 0;
bool UseRoundDateForAge = false;

using tl::db::Tr;
using tl::payroll::ReadsTrue;

TDM_Werkgever::TDM_Werkgever(TComponent *owner) : TDMQuorvanel(owner) {
  auto table = [this](const char *name, const char *tableName, const char *order) {
    return tl::payroll::MakeTableWithSource(this, name, tableName, order);
  };
  Tbl_Werkgever_NAW = table("Tbl_Werkgever_NAW", "TBL_WERKGEVER_NAW", "WG_KODE");
  Tbl_Werkgever_Aansluit = table("Tbl_Werkgever_Aansluit", "TBL_WERKGEVER_AANSLUIT", "WG_KODE");
  Tbl_Werkgever_Berekening = table("Tbl_Werkgever_Berekening", "TBL_WERKGEVER_BEREKENING", "WG_KODE");
  Tbl_Werkgever_Kantoor = table("Tbl_Werkgever_Kantoor", "TBL_WERKGEVER_KANTOOR", "WG_KODE");
  Tbl_Werkgever_Kode_Ziekengeld =
      table("Tbl_Werkgever_Kode_Ziekengeld", "TBL_WERKGEVER_KODE_ZIEKENGELD", "ZG_KODE_ZIEKENGELD_WERKGEVER");
  Tbl_Werkgever_Printopties = table("Tbl_Werkgever_Printopties", "TBL_WERKGEVER_PRINTOPTIES", "WP_KODE");
  tbl_Bao_Toeslagen = table("tbl_Bao_Toeslagen", "TBL_BAO_TOESLAGEN", "TU_KODE_TOESLAG");
  Tbl_Bao_Vergoedingen = table("Tbl_Bao_Vergoedingen", "TBL_BAO_VERGOEDINGEN", "VG_KODE_VERGOEDING");
  tbl_Belasting_Type_Vergoeding = table("tbl_Belasting_Type_Vergoeding", "TBL_BELASTING_TYPE_VERGOEDING", "BTV_ID");
  Tbl_Journaal_Grootboeknummers =
      table("Tbl_Journaal_Grootboeknummers", "TBL_JOURNAAL_GROOTBOEKNUMMERS", "GR_SOORTREKENINGSCHEMA");
  Tbl_Algemeen_Kode_Land = table("Tbl_Algemeen_Kode_Land", "TBL_ALGEMEEN_KODE_LAND", "LD_KODE_LAND");
  Tbl_ZZZ_Bijsluit = table("Tbl_ZZZ_Bijsluit", "ZZZ_BIJSLUITTABEL", "ZZZ_ID");
  Qry_Kop_Grootboek_Journaal = new TUniQvQuery(this);
  Qry_Kop_Grootboek_Journaal->SetName("Qry_Kop_Grootboek_Journaal");
  Qry_Kop_Grootboek_Journaal->SetDatabaseName(DefaultDatabaseName);
  Qry_Kop_Grootboek_Journaal->SQL()->SetText("select * from tbl_kop_grootboek_journaal order by kgj_id");
  QryWGBanks = new TUniQvQuery(this);
  QryWGBanks->SetName("QryWGBanks");
  QryWGBanks->SetDatabaseName(DefaultDatabaseName);
  QryWGBanks->SQL()->SetText("select BNS_ID, BNS_NAME, BNS_BIC, BNS_IBAN, BNS_BK_KODE_BANK from tbl_bank_names");
  auto memory = [this](const char *name, TFieldType keyType) {
    auto *m = new TkbmMemTable(this);
    m->SetName(name);
    m->FieldDefs().Add("ID", keyType, keyType == ftString ? 1 : 0);
    m->FieldDefs().Add("Omschrijving", ftString, 35);
    return m;
  };
  kbmtBedragOfPercentage = memory("kbmtBedragOfPercentage", ftString);
  kbmtVergoedingOfInhouding = memory("kbmtVergoedingOfInhouding", ftInteger);

  Tbl_Werkgever_Berekening->AfterOpen = [this](TDataSet *ds) {
    if (!ds->IsEmpty())
      Berekening()->RememberPayFrequency(ds->FieldByName("WG_VERLONEN_PER")->AsInteger());
  };
  Tbl_Werkgever_Berekening->BeforePost = [this](TDataSet *ds) {
    if (ds->FieldByName("WG_AANTAL_VS_NEGATIEF")->IsNull())
      ds->FieldByName("WG_AANTAL_VS_NEGATIEF")->SetValue(0);
    // A new pay frequency rebuilds the period layout first; a refusal (period 1 calculated, or
    // the user declines) stops the post with the frequency as typed.
    TField *f = ds->FieldByName("WG_VERLONEN_PER");
    if (!f->IsNull())
      Berekening()->RebuildPeriodLayout(f->AsInteger());
  };
  auto officeFlags = [](TDataSet *ds) {
    for (const char *name : {"UREN_LEIDING_ALLE_GEBOUWEN", "UREN_OVERIG_ALLE_GEBOUWEN", "KANTOORKOSTEN_DOORBOEKEN"})
      if (Trim(ds->FieldByName(name)->AsString()).empty())
        ds->FieldByName(name)->SetAsString("F");
  };
  Tbl_Werkgever_Kantoor->OnNewRecord = officeFlags;
  Tbl_Werkgever_Kantoor->BeforePost = officeFlags;
  tbl_Bao_Toeslagen->OnNewRecord = [](TDataSet *ds) {
    ds->FieldByName("TU_KODE_TOESLAG")->SetValue(NextMaxId(DefaultDatabaseName, "TBL_BAO_TOESLAGEN", "TU_KODE_TOESLAG"));
    ds->FieldByName("TU_BEDRAG_OF_PERC")->SetAsString("F");
  };
  Tbl_Bao_Vergoedingen->OnNewRecord = [](TDataSet *ds) {
    ds->FieldByName("VG_KODE_VERGOEDING")
        ->SetValue(NextMaxId(DefaultDatabaseName, "TBL_BAO_VERGOEDINGEN", "VG_KODE_VERGOEDING"));
    const std::pair<const char *, Variant> defaults[] = {
        {"VG_IS_VERGOEDING_OF_INHOUDING", Variant(1)}, {"VG_KODE_VERMENIGVULDIG", Variant(1)},
        {"VG_KODE_BEREKENING", Variant(6)},           {"VG_BEL_TYPE_VERGOEDING", Variant(-1)},
        {"VG_GROOTBOEKNUMMER", Variant(0)},           {"VG_DRUKT_OP_GEBOUWEN", Variant("T")},
        {"VG_BUILD_VACATION", Variant("F")},          {"VG_BUILD_ENDYEAR", Variant("F")},
        {"VG_USE_PREDEFINIED_ALLOWANCE", Variant("F")}, {"VG_USEMAXVALUE", Variant("F")},
        {"VG_ONLY_AUTOMATIC_CALCULATION", Variant(0)}, {"VG_USE_IN_ATTACH_OF_EARNINGS", Variant(0)}};
    for (const auto &[f, v] : defaults)
      ds->FieldByName(f)->SetValue(v);
  };
  Tbl_Journaal_Grootboeknummers->OnNewRecord = [](TDataSet *ds) {
    ds->FieldByName("GR_SOORTREKENINGSCHEMA")
        ->SetValue(NextMaxId(DefaultDatabaseName, "TBL_JOURNAAL_GROOTBOEKNUMMERS", "GR_SOORTREKENINGSCHEMA"));
  };
}

TDM_Werkgever::~TDM_Werkgever() {
  if (DM_Werkgever == this)
    DM_Werkgever = nullptr;
}

TDMBerekening *TDM_Werkgever::Berekening() {
  if (DMBerekening)
    return DMBerekening;
  if (!FOwnBerekening)
    FOwnBerekening = TDMQuorvanel::Create<TDMBerekening>(this);
  return FOwnBerekening;
}

void TDM_Werkgever::FillChoiceTables() {
  for (TkbmMemTable *m : {kbmtBedragOfPercentage, kbmtVergoedingOfInhouding}) {
    m->Close();
    m->CreateTable();
    m->Open();
  }
  kbmtBedragOfPercentage->AppendRecord({Variant("T"), Variant(Tr("Percentage"))});
  kbmtBedragOfPercentage->AppendRecord({Variant("F"), Variant(Tr("Bedrag"))});
  kbmtVergoedingOfInhouding->AppendRecord({Variant(1), Variant(Tr("Vergoeding"))});
  kbmtVergoedingOfInhouding->AppendRecord({Variant(2), Variant(Tr("Inhouding"))});
}

void TDM_Werkgever::OpenAll() {
  try {
    FillChoiceTables();
    for (TDataSet *d : std::initializer_list<TDataSet *>{
             Tbl_Werkgever_Aansluit, Tbl_Werkgever_Berekening, Tbl_Werkgever_Kantoor, Tbl_Werkgever_Kode_Ziekengeld,
             Tbl_Algemeen_Kode_Land, Tbl_Werkgever_NAW, Tbl_Werkgever_Printopties, tbl_Bao_Toeslagen,
             Tbl_Bao_Vergoedingen, tbl_Belasting_Type_Vergoeding, Tbl_Journaal_Grootboeknummers,
             Qry_Kop_Grootboek_Journaal, Tbl_ZZZ_Bijsluit, QryWGBanks}) {
      d->Open();
      d->First();
    }
    OvertimeOverSurchargePercentage = Tbl_Werkgever_Berekening->FieldByName("PERC_OVERUREN_OVERTOESLAG")->AsInteger();
    UseRoundDateForAge = false;
  } catch (const std::exception &e) {
    tl::db::Tell("", "Error opening dm_werkgever " + std::string(e.what()), 0);
  }
}

void TDM_Werkgever::CloseAll() {
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto *d = dynamic_cast<TDataSet *>(Components(i)); d && d->Active() && d != Tbl_Algemeen_Kode_Land)
      d->Close();
}

void TDM_Werkgever::PostAll() { TDMQuorvanel::PostAll(); }

bool TDM_Werkgever::EmployerDataComplete() {
  auto q = NewQuery();
  q->SQL()->SetText("select * from TBL_WERKGEVER_NAW");
  q->Open();
  if (q->IsEmpty()) {
    tl::db::ExecWith(DefaultDatabaseName, "insert into TBL_WERKGEVER_NAW (WG_KODE) values (1)", {});
    return false;
  }
  return !Trim(q->FieldByName("WG_NAAM")->AsString()).empty() &&
         (!Trim(q->FieldByName("WG_BANKREKENINGNUMMER")->AsString()).empty() ||
          !Trim(q->FieldByName("WG_BANKREKENINGNUMMER2")->AsString()).empty());
}

bool TDM_Werkgever::PeriodsOneAndTwoCalculated() {
  const Variant lowest =
      SelectSingleValue("select MIN(PI_PERIODENUMMER) from TBL_BEREKENING_PERIODE_INDELING where PI_BEREKEND = 'F'");
  return !lowest.IsNull() && lowest.AsInteger() >= 3;
}
