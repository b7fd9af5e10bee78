#include "payroll/DM_Algemeen.h"

#include "db/AlgDb.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "payroll/PayrollFields.h"
#include "payroll/un_Periodes.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_COMPONENT(TDM_Algemeen, TDMQuorvanel)
TL_REGISTER_CLASS(TDM_Algemeen)

TDM_Algemeen *DM_Algemeen = nullptr;

using tl::db::Tr;
using tl::payroll::ReadsTrue;

namespace {
struct TNumbering {
  const char *Key;
  std::vector<std::pair<const char *, Variant>> Defaults;
};
} // namespace

TDM_Algemeen::TDM_Algemeen(TComponent *owner) : TDMQuorvanel(owner) {
  auto table = [this](const char *name, const char *tableName, const char *order) {
    return tl::payroll::MakeTableWithSource(this, name, tableName, order);
  };
  auto query = [this](const char *name, const std::string &sql) {
    auto *q = new TUniQvQuery(this);
    q->SetName(name);
    q->SetDatabaseName(DefaultDatabaseName);
    q->SQL()->SetText(sql);
    return q;
  };
  Tbl_geslacht = table("Tbl_geslacht", "TBL_ALGEMEEN_GESLACHT", "KODE_GESLACHT");
  Tbl_FunctieNiveau = table("Tbl_FunctieNiveau", "TBL_ALGEMEEN_FUNKTIE_NIVO", "FN_KODE");
  Tbl_BurgStaat = table("Tbl_BurgStaat", "TBL_ALGEMEEN_KODE_BURGELIJKE", "BS_KODE_BURGELIJKE_STAAT");
  TBl_kodeZiekenfonds = table("TBl_kodeZiekenfonds", "TBL_ALGEMEEN_KODE_ZIEKENFONDS", "ZF_KODE_ZIEKENFONDS");
  Tbl_KodeBank = table("Tbl_KodeBank", "TBL_ALGEMEEN_KODE_BANK", "BK_KODE_BANK");
  Tbl_KodeAanhef = table("Tbl_KodeAanhef", "TBL_ALGEMEEN_KODE_AANHEF", "AKA_ID");
  Tbl_Soortloonstrook = table("Tbl_Soortloonstrook", "TBL_ALGEMEEN_SOORT_LOONSTROOK", "SLS_KODE");
  Tbl_Soortloonstrook->SetReadOnly(true);
  Tbl_Kodeland = table("Tbl_Kodeland", "TBL_ALGEMEEN_KODE_LAND", "LD_KODE_LAND");
  Tbl_Bl_kodetariefgroep = table("Tbl_Bl_kodetariefgroep", "TBL_BELASTING_TARIEFGROEPEN", "TB_KODE_TARIEFGROEP");
  Tbl_Algemeen_Kode_Registratie =
      table("Tbl_Algemeen_Kode_Registratie", "TBL_ALGEMEEN_KODE_REGISTRATIE", "SR_KODE_SOORT_REGISTRATIE");
  Tbl_Algemeen_Kode_Taal = table("Tbl_Algemeen_Kode_Taal", "TBL_ALGEMEEN_KODE_TAAL", "TA_KODE_TAAL");
  Tbl_Algemeen_Kode_Titel = table("Tbl_Algemeen_Kode_Titel", "TBL_ALGEMEEN_KODE_TITEL", "AKT_ID");
  Tbl_Algemeen_Bijzondere_Dagen = table("Tbl_Algemeen_Bijzondere_Dagen", "TBL_ALGEMEEN_BIJZONDERE_DAGEN", "BD_DATUM");
  TBL_ALGEMEEN_SOORT_WERK = table("TBL_ALGEMEEN_SOORT_WERK", "TBL_ALGEMEEN_SOORT_WERK", "KODE_SOORT_WERK");
  TBL_ALG_GROEPWERKZAAMHEDEN = table("TBL_ALG_GROEPWERKZAAMHEDEN", "TBL_ALG_GROEPWERKZAAMHEDEN", "AWG_NUMMER");
  TBL_ALG_UITBETALENPER = table("TBL_ALG_UITBETALENPER", "TBL_ALG_UITBETALENPER", "UP_NUMMER");
  TBL_ALG_OMSCHRPERIODE = table("TBL_ALG_OMSCHRPERIODE", "TBL_ALG_OMSCHRPERIODE", "OP_NUMMER");
  TBL_ALG_SOORT_ZIEKTE = table("TBL_ALG_SOORT_ZIEKTE", "TBL_ALG_SOORT_ZIEKTE", "ZK_NUMMER");
  Tbl_Bao_toeslagen = table("Tbl_Bao_toeslagen", "TBL_BAO_TOESLAGEN", "TU_KODE_TOESLAG");
  Tbl_Belasting_Type_Vergoeding = table("Tbl_Belasting_Type_Vergoeding", "TBL_BELASTING_TYPE_VERGOEDING", "BTV_ID");
  Tbl_Bao_Vergoedingen = table("Tbl_Bao_Vergoedingen", "TBL_BAO_VERGOEDINGEN", "VG_KODE_VERGOEDING");
  Tbl_Adressen = table("Tbl_Adressen", "TBL_ALG_ADRES", "AD_NUMMER");
  Tbl_Nationailteit = table("Tbl_Nationailteit", "TBL_ALGEMEEN_KODE_NATIONALITEIT", "KN_KODE_NATIONALITEIT");
  TBL_ALG_UITZENDBURO = table("TBL_ALG_UITZENDBURO", "TBL_ALG_UITZENDBURO", "UIT_NUMMER");
  Tbl_Quorvanel = table("Tbl_Quorvanel", "TBL_QUORVANEL", "");
  Tbl_Hulp_Soort_Ziekte = table("Tbl_Hulp_Soort_Ziekte", "TBL_ALG_SOORT_ZIEKTE", "ZK_NUMMER");
  Tbl_Hulp_Soort_Ziekte->SetFilterSQL("zk_nummer > 3");
  Tbl_BankNames = table("Tbl_BankNames", "TBL_BANK_NAMES", "BNS_ID");
  Tbl_Werknemer_Soort_loner = table("Tbl_Werknemer_Soort_loner", "TBL_WERKNEMER_SOORT_LONER", "SL_KODE_SOORT_LONER");
  Qry_Arbodienst = query("Qry_Arbodienst", "Select * from tbl_alg_adres where ad_nummer < 1000 order by ad_naam");
  Qry_ZiekteVerzekeraar =
      query("Qry_ZiekteVerzekeraar", "Select * from tbl_alg_adres where ad_nummer > 1000 order by ad_naam");
  QryRegistration = query("QryRegistration",
                          "select R.*, D.DS_DESCRIPTION from TBL_ALGEMEEN_KODE_REGISTRATIE R left join TBL_DESCRIPTIONS D "
                          "on D.DS_GROUP = 'REGTYPE' and D.DS_VALUE = R.SR_TYPE order by R.SR_OMSCHRIJVING");
  Qry_Insert = query("Qry_Insert", "");
  Qry_CheckSQL = query("Qry_CheckSQL", "");

  // New codes: the highest key plus one, with the defaults of the code.
  const std::pair<TUniQvTable *, TNumbering> numbering[] = {
      {Tbl_KodeBank, {"BK_KODE_BANK", {}}},
      {TBl_kodeZiekenfonds, {"ZF_KODE_ZIEKENFONDS", {}}},
      {Tbl_Algemeen_Bijzondere_Dagen, {"ID", {{"BD_NATIONALE_FEESTDAG", Variant("F")}}}},
      {Tbl_Algemeen_Kode_Registratie, {"SR_KODE_SOORT_REGISTRATIE", {{"SR_OFFICEEL", Variant("F")}}}},
      {Tbl_Bao_toeslagen, {"TU_KODE_TOESLAG", {{"TU_BEDRAG_OF_PERC", Variant("F")}}}},
      {Tbl_Bao_Vergoedingen,
       {"VG_KODE_VERGOEDING",
        {{"VG_IS_VERGOEDING_OF_INHOUDING", Variant(1)}, {"VG_KODE_VERMENIGVULDIG", Variant(1)},
         {"VG_KODE_BEREKENING", Variant(6)}, {"VG_DRUKT_OP_GEBOUWEN", Variant("T")}}}},
      {TBL_ALGEMEEN_SOORT_WERK, {"KODE_SOORT_WERK", {}}},
      {TBL_ALG_UITZENDBURO, {"UIT_NUMMER", {{"UIT_COEF", Variant(1.0)}}}},
      {TBL_ALG_GROEPWERKZAAMHEDEN, {"AWG_NUMMER", {}}},
      {Tbl_BankNames, {"BNS_ID", {}}},
      {Tbl_Hulp_Soort_Ziekte, {"ZK_NUMMER", {}}},
  };
  for (const auto &[t, n] : numbering) {
    const std::string key = n.Key;
    const std::string tableName = t->TableName();
    const auto defaults = n.Defaults;
    t->OnNewRecord = [key, tableName, defaults](TDataSet *ds) {
      ds->FieldByName(key)->SetValue(NextMaxId(DefaultDatabaseName, tableName, key));
      for (const auto &[f, v] : defaults)
        ds->FieldByName(f)->SetValue(v);
    };
    t->BeforeDelete = [this](TDataSet *ds) { Guard(ds); };
  }

  Tbl_Bao_toeslagen->BeforePost = [this](TDataSet *ds) {
    const std::string kind = Trim(ds->FieldByName("TU_BEDRAG_OF_PERC")->AsString());
    if (kind.empty())
      Inform("Er dient gekozen te worden tussen een bedrag of percentage");
    else if (kind == "T" && ds->FieldByName("TU_PERCENTAGE")->IsNull())
      Inform("U kiest een voor toeslagpercentage, geef een pecentage tussen een en honderd op in het veld percentage ");
    else if (kind == "F" && (ds->FieldByName("TU_BEDRAGE")->IsNull() || ds->FieldByName("TU_BEDRAGE")->AsFloat() < 0))
      Inform("U kiest een voor toeslag bedrag, u dient een waarde groter als nul in het veld bedrag op te geven");
  };
  Tbl_Bao_Vergoedingen->BeforePost = [this](TDataSet *ds) {
    if (ds->FieldByName("VG_IS_VERGOEDING_OF_INHOUDING")->IsNull())
      Inform("Er is niet gekozen tussen een vergoeding of inhouding");
    else if (ds->FieldByName("VG_KODE_VERMENIGVULDIG")->IsNull())
      Inform("Kies tussen vergoeding per periode of gewerkte dag");
    else if (ds->FieldByName("VG_KODE_BEREKENING")->IsNull())
      Inform("U dient een vergoedingssoort aan te geven");
  };
  Tbl_Algemeen_Bijzondere_Dagen->BeforePost = [this](TDataSet *ds) {
    if (Trim(ds->FieldByName("BD_KODE_LAND")->AsString()).empty())
      Inform("U moet een land nationaliteit");
    else if (ds->FieldByName("BD_DATUM")->IsNull())
      Inform("U moet een datum opgeven");
    else if (Trim(ds->FieldByName("BD_OMSCHRIJVING")->AsString()).empty())
      Inform("U moet een omschrijving aan de feestdag meegeven");
  };
  OnCreate = [this](TObject *) {
    ShowDisplayNames =
        UpperCase(Trim(SelectSingleValue("select first 1 DISPLAY_NAAM from TBL_WERKGEVER_BEREKENING").AsString())) == "T";
  };
}

TDM_Algemeen::~TDM_Algemeen() {
  if (DM_Algemeen == this)
    DM_Algemeen = nullptr;
}

void TDM_Algemeen::Inform(const std::string &text) {
  tl::db::Tell(tl::db::ApplicationTitle(), Tr(text), 2);
  throw EAbort("");
}

int TDM_Algemeen::CountUses(const std::string &table, const std::string &column, const Variant &code) {
  return SelectSingleValue("select count(*) from " + tl::db::CheckIdentifier(table) + " where " +
                               tl::db::CheckIdentifier(column) + " = :CODE",
                           {{"CODE", code}})
      .AsInteger();
}

void TDM_Algemeen::Guard(TDataSet *ds) {
  if (ds == Tbl_KodeBank) {
    const int code = ds->FieldByName("BK_KODE_BANK")->AsInteger();
    if (code >= 1 && code <= 3)
      Inform("Kode postbank, kasbetaling, bank naam niet bekend kunt U niet laten vervallen");
    if (int n = CountUses("TBL_WERKNEMER_DIVERSEN", "WE_KODE_BANK", code); n > 0)
      throw EDatabaseError("Kode bank wordt nog " + IntToStr(n) +
                           "maal in werknemer gegevens gebruikt u kunt deze niet laten vervallen");
    const std::pair<const char *, const char *> employer[] = {
        {"WG_KODE_BANK", "Kode bank wordt nog gebruikt bij de werkgever bank 1, u kunt deze niet laten vervallen"},
        {"WG_KODE_BANK2", "Kode bank wordt nog gebruikt bij de werkgever bank 2, u kunt deze niet laten vervallen"},
        {"WG_KODE_BANKG", "Kode bank wordt nog gebruikt bij de werkgever G-rekening , u kunt deze niet laten vervallen"}};
    for (const auto &[column, text] : employer)
      if (CountUses("TBL_WERKGEVER_NAW", column, code) > 0)
        throw EDatabaseError(text);
  } else if (ds == TBl_kodeZiekenfonds) {
    const int code = ds->FieldByName("ZF_KODE_ZIEKENFONDS")->AsInteger();
    if (code == 1)
      Inform("Kode ziekenfonds onbekend kunt U niet laten vervallen");
    if (int n = CountUses("TBL_WERKNEMER_DIVERSEN", "WE_KODE_ZIEKENFONDS", code); n > 0)
      throw EDatabaseError("Kode ziekenfonds " + IntToStr(n) +
                           " maal in werknemer gegevens gebruikt u kunt deze niet laten vervallen");
  } else if (ds == Tbl_Bao_toeslagen) {
    const int code = ds->FieldByName("TU_KODE_TOESLAG")->AsInteger();
    if (code >= 0 && code <= 2)
      Inform("Persoonlijke, Functie- en Jubileumtoeslag kunt u niet laten vervallen");
  } else if (ds == Tbl_Bao_Vergoedingen) {
    const int code = ds->FieldByName("VG_KODE_VERGOEDING")->AsInteger();
    if (code < 11)
      Inform("Deze door Quorvanel aangemaakte vergoeding/inhhouding kan niet worden verwijderd");
    const std::pair<const char *, const char *> uses[] = {{"TBL_HULP_VERGOEDINGEN", "PV_KODE_VERGOEDING"},
                                                          {"TBL_WERKNEMER_VERGOEDINGEN", "WV_KODE_VERGOEDING"},
                                                          {"TBL_LOONRUN_VERGOEDINGEN", "PV_KODE_VERGOEDING"},
                                                          {"TBL_LOONRUN_COR_VERGOEDINGEN", "CV_KODE_VERGOEDING"}};
    for (const auto &[table, column] : uses)
      if (!KeyValueUnused(DefaultDatabaseName, table, column, Variant(code)))
        Inform("Deze vergoeding/inhhouding kan niet worden verwijderd omdat hij in het systeem wordt gebruikt");
  }
}

void TDM_Algemeen::OpenAll() {
  OpenTables();
  MarkSpecialDays();
}

void TDM_Algemeen::OpenTables() {
  for (TDataSet *d : std::initializer_list<TDataSet *>{
           Tbl_geslacht, Tbl_FunctieNiveau, Tbl_BurgStaat, TBl_kodeZiekenfonds, Tbl_KodeBank, Tbl_KodeAanhef,
           Tbl_Soortloonstrook, Tbl_Kodeland, Tbl_Bl_kodetariefgroep, Tbl_Algemeen_Kode_Registratie,
           Tbl_Algemeen_Kode_Taal, Tbl_Algemeen_Kode_Titel, Tbl_Algemeen_Bijzondere_Dagen, TBL_ALGEMEEN_SOORT_WERK,
           TBL_ALG_GROEPWERKZAAMHEDEN, TBL_ALG_UITBETALENPER, TBL_ALG_OMSCHRPERIODE, TBL_ALG_SOORT_ZIEKTE,
           Tbl_Bao_toeslagen, Tbl_Belasting_Type_Vergoeding, Tbl_Bao_Vergoedingen, Tbl_Adressen, Tbl_Nationailteit,
           TBL_ALG_UITZENDBURO, Qry_Arbodienst, Qry_ZiekteVerzekeraar, Tbl_Quorvanel, Tbl_Hulp_Soort_Ziekte,
           QryRegistration, Tbl_BankNames, Tbl_Werknemer_Soort_loner})
    if (!d->Active())
      d->Open();
}

void TDM_Algemeen::CloseTables() {
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto *d = dynamic_cast<TDataSet *>(Components(i)); d && d->Active())
      d->Close();
}

void TDM_Algemeen::PostAll() { TDMQuorvanel::PostAll(); }

void TDM_Algemeen::MarkSpecialDays() {
  GlobalDayTable.fill(TDayRecord{});
  TDataSet *t = Tbl_Algemeen_Bijzondere_Dagen;
  if (!t->Active())
    t->Open();
  for (t->First(); !t->Eof(); t->Next()) {
    TField *date = t->FieldByName("BD_DATUM");
    if (date->IsNull() || date->AsDateTime() == 0)
      continue;
    // The day numbers of the day table are those of DayNumberOfDate, whatever the year's
    // numbering: the marker of day d belongs to DayNumberToDate(d).
    const int d = DayNumberOfDate(date->AsDateTime());
    if (ReadsTrue(t->FieldByName("BD_NATIONALE_FEESTDAG")) && d > 0 && d < 372)
      DayRecord(d).Kind = 1;
    else if (d > 0 && d < DayTableSize)
      DayRecord(d).Kind = 2;
  }
  t->First();
}

void TDM_Algemeen::ApplyBankToAllEmployees() {
  ExecSQLText("update TBL_WERKNEMER_LOONTECHNISCH set WE_EMPLOYER_BANK_PAYMENT = " +
              IntToStr(Tbl_BankNames->FieldByName("BNS_ID")->AsInteger()) +
              ", WE_EMPLOYER_BANK_ADVANCE = " + IntToStr(Tbl_BankNames->FieldByName("BNS_ID")->AsInteger()));
}

void TDM_Algemeen::InsertRegistrationKind() {
  const int id = NextMaxId(DefaultDatabaseName, "TBL_ALGEMEEN_KODE_REGISTRATIE", "SR_KODE_SOORT_REGISTRATIE");
  tl::db::ExecWith(DefaultDatabaseName,
                   "insert into TBL_ALGEMEEN_KODE_REGISTRATIE (SR_KODE_SOORT_REGISTRATIE, SR_OMSCHRIJVING, SR_OFFICEEL, "
                   "SR_CHECK_CLASS, SR_TYPE) values (:ID, :D, :O, :C, :T)",
                   {{"ID", id}, {"D", RegistrationKindDescription}, {"O", std::string(RegistrationKindOfficial ? "T" : "F")},
                    {"C", RegistrationKindCheckClass}, {"T", RegistrationKindType}});
  RegistrationKindId = id;
}

void TDM_Algemeen::UpdateRegistrationKind() {
  tl::db::ExecWith(DefaultDatabaseName,
                   "update TBL_ALGEMEEN_KODE_REGISTRATIE set SR_OMSCHRIJVING = :D, SR_OFFICEEL = :O, SR_CHECK_CLASS = :C, "
                   "SR_TYPE = :T where SR_KODE_SOORT_REGISTRATIE = :ID",
                   {{"ID", RegistrationKindId}, {"D", RegistrationKindDescription},
                    {"O", std::string(RegistrationKindOfficial ? "T" : "F")}, {"C", RegistrationKindCheckClass},
                    {"T", RegistrationKindType}});
}

void TDM_Algemeen::DeleteRegistrationKind() {
  tl::db::ExecWith(DefaultDatabaseName,
                   "delete from TBL_ALGEMEEN_KODE_REGISTRATIE where SR_KODE_SOORT_REGISTRATIE = :ID",
                   {{"ID", RegistrationKindId}});
}

bool TDM_Algemeen::RegistrationKindUnused() {
  return KeyValueUnused(DefaultDatabaseName, "TBL_REGISTRATIE_BEWIJS", "RB_SOORT_ID", Variant(RegistrationKindId));
}

std::string TDM_Algemeen::GetEmployerCountry() {
  if (FCountry.empty())
    FCountry = UpperCase(Trim(SelectSingleValue("select first 1 WG_KODE_LAND from TBL_WERKGEVER_NAW").AsString()));
  if (FCountry != "UK" && FCountry != "NL" && FCountry != "BE" && FCountry != "FR")
    throw Exception(Format("%s is not a valid country code", {FCountry}));
  return FCountry;
}
