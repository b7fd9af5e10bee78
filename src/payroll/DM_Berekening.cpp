#include "payroll/DM_Berekening.h"

#include "core/objects/docMessage.h"
#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/DbTransaction.h"
#include "db/MachineConfig.h"
#include "db/un_SharedRoutinesDb.h"
#include "payroll/PayrollFields.h"
#include "payroll/un_Periodes.h"
#include "platform/db/DB.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_COMPONENT(TDMBerekening, TDMQuorvanel)
TL_REGISTER_CLASS(TDMBerekening)

TDMBerekening *DMBerekening = nullptr;

using tl::db::ApplicationTitle;
using tl::db::Tr;
using tl::payroll::ReadsTrue;

TDMBerekening::TDMBerekening(TComponent *owner) : TDMQuorvanel(owner) {
  auto table = [this](const char *name, const char *tableName, const char *order, bool readOnly,
                      TDataSource *&source, const char *sourceName) {
    auto *t = new TUniQvTable(this);
    t->SetName(name);
    t->SetDatabaseName(DefaultDatabaseName);
    t->SetTableName(tableName);
    if (*order)
      t->SetOrderFields(order);
    t->SetReadOnly(readOnly);
    if (sourceName) {
      source = new TDataSource(this);
      source->SetName(sourceName);
      source->SetDataSet(t);
    }
    return t;
  };
  TDataSource *none = nullptr;
  Tbl_Berekening_Kode_CAO = table("Tbl_Berekening_Kode_CAO", "TBL_BEREKENING_KODE_CAO", "KC_KODE_CAO", true,
                                  Ds_Berekening_Kode_CAO, "Ds_Berekening_Kode_CAO");
  Tbl_Berekening_Kode_Risico_Ziek = table("Tbl_Berekening_Kode_Risico_Ziek", "TBL_BEREKENING_KODE_RISICO_ZIEK",
                                          "RZ_KODE_RISICO", true, DS_Berekening_Kode_Risico_Ziek,
                                          "DS_Berekening_Kode_Risico_Ziek");
  Tbl_Berekening_Kode_Tabel = table("Tbl_Berekening_Kode_Tabel", "TBL_BEREKENING_KODE_TABEL", "KT_NUMMERTABEL", true,
                                    DS_Berekening_Kode_Tabel, "DS_Berekening_Kode_Tabel");
  Tbl_Berekening_Kode_Tabel_Kleur = table("Tbl_Berekening_Kode_Tabel_Kleur", "TBL_BEREKENING_KODE_TABEL_KLEUR",
                                          "KK_KODE", true, DS_Berekening_Kode_Tabel_Kleur,
                                          "DS_Berekening_Kode_Tabel_Kleur");
  Tbl_Berekening_Kode_Verg = table("Tbl_Berekening_Kode_Verg", "TBL_BEREKENING_KODE_VERG", "KV_KODE_BEREKENING_VER",
                                   true, DS_Berekening_Kode_Vergoedingen, "DS_Berekening_Kode_Vergoedingen");
  Tbl_Berekening_Kode_Verm_Verg = table("Tbl_Berekening_Kode_Verm_Verg", "TBL_BEREKENING_KODE_VERM_VERG",
                                        "KG_KODE_VERMENIGVULDIGING", true, DS_Berekening_Kode_Verm_Vergoedingen,
                                        "DS_Berekening_Kode_Verm_Vergoedingen");
  Tbl_Berekening_Periode_Indeling = table("Tbl_Berekening_Periode_Indeling", "TBL_BEREKENING_PERIODE_INDELING",
                                          "PI_PERIODENUMMER", false, DS_Berekening_Periode_Indeling,
                                          "DS_Berekening_Periode_Indeling");
  Tbl_Berekening_Periode_Omschr = table("Tbl_Berekening_Periode_Omschr", "TBL_BEREKENING_PERIODE_OMSCHR", "PO_NUMMER",
                                        false, Ds_Berekening_Periode_Omschrijving, "Ds_Berekening_Periode_Omschrijving");
  Tbl_Berekening_Sociale_Verzek = table("Tbl_Berekening_Sociale_Verzek", "TBL_BEREKENING_SOCIALE_VERZEK", "SV_KODE",
                                        true, Ds_Berekening_Sociale_Verzekeringen,
                                        "Ds_Berekening_Sociale_Verzekeringen");
  Tbl_Versie = table("Tbl_Versie", "ZZZ_BIJSLUITTABEL", "ZZZ_ID", true, none, nullptr);
  Tbl_Weken = table("Tbl_Weken", "INDL_WEKEN", "NUMMER", true, none, nullptr);
  Tbl_Fin_Premie_Desc = table("Tbl_Fin_Premie_Desc", "TBL_FINANCE_PREMIE_DESC", "FD_PRM_NUMMER", true, none, nullptr);
  Tbl_Admin_Periode_Indeling = table("Tbl_Admin_Periode_Indeling", "TBL_ADMIN_PERIODE_INDELING", "PI_PERIODENUMMER",
                                     true, Ds_admin_Periodeindeling, "Ds_admin_Periodeindeling");
  DSPremies = new TDataSource(this);
  DSPremies->SetName("DSPremies");

  Tbl_Berekening_Periode_Indeling->AfterOpen = [this](TDataSet *) { InitPeriods(); };
  Tbl_Berekening_Periode_Indeling->OnCalcFields = [](TDataSet *ds) {
    ds->FieldByName("Berekend")->SetAsString(ReadsTrue(ds->FieldByName("PI_BEREKEND")) ? Tr("Berekend") : Tr("Niet"));
  };
}

TDMBerekening::~TDMBerekening() {
  if (DMBerekening == this)
    DMBerekening = nullptr;
}

void TDMBerekening::AddLayoutFields() {
  if (Tbl_Berekening_Periode_Indeling->FindField("Berekend"))
    return;
  // Learning the columns opens the table; that open must not build the period state yet.
  auto afterOpen = tl::SetForScope(Tbl_Berekening_Periode_Indeling->AfterOpen, TDataSetNotifyEvent());
  tl::payroll::MakeFieldsPersistent(Tbl_Berekening_Periode_Indeling, this);
  tl::payroll::AddCalculatedString(Tbl_Berekening_Periode_Indeling, this, "Berekend", 15);
}

void TDMBerekening::OpenTables() {
  AddLayoutFields();
  for (TUniQvTable *t : {Tbl_Berekening_Kode_CAO, Tbl_Berekening_Kode_Risico_Ziek, Tbl_Berekening_Kode_Tabel,
                         Tbl_Berekening_Kode_Tabel_Kleur, Tbl_Berekening_Kode_Verg, Tbl_Berekening_Kode_Verm_Verg,
                         Tbl_Berekening_Periode_Indeling, Tbl_Berekening_Periode_Omschr,
                         Tbl_Berekening_Sociale_Verzek, Tbl_Admin_Periode_Indeling})
    t->Open();
}

void TDMBerekening::CloseTables() {
  for (TUniQvTable *t : {Tbl_Berekening_Kode_CAO, Tbl_Berekening_Kode_Risico_Ziek, Tbl_Berekening_Kode_Tabel,
                         Tbl_Berekening_Kode_Tabel_Kleur, Tbl_Berekening_Kode_Verg, Tbl_Berekening_Kode_Verm_Verg,
                         Tbl_Berekening_Periode_Indeling, Tbl_Berekening_Periode_Omschr,
                         Tbl_Berekening_Sociale_Verzek, Tbl_Admin_Periode_Indeling})
    t->Close();
}

void TDMBerekening::PostAll() { TDMQuorvanel::PostAll(); }

void TDMBerekening::InitPeriods() {
  if (GlobalPeriods)
    return;
  Tbl_Admin_Periode_Indeling->Open();
  {
    auto afterOpen = tl::SetForScope(Tbl_Berekening_Periode_Indeling->AfterOpen, TDataSetNotifyEvent());
    AddLayoutFields();
    Tbl_Berekening_Periode_Indeling->Open();

    Tbl_Versie->Open();
    Tbl_Versie->Last();
    AdministrationYear = Tbl_Versie->FieldByName("JAARTAL")->AsInteger();
    Tbl_Versie->Close();

    // The weeks are made under the period kind in force before this build.
    auto weeks = std::make_unique<TPeriodes>();
    Tbl_Weken->Open();
    Tbl_Weken->FetchAllRows();
    YearEndPeriodNumber = Tbl_Weken->RecordCount();
    for (Tbl_Weken->First(); !Tbl_Weken->Eof(); Tbl_Weken->Next())
      weeks->Add(std::make_unique<TPeriode>(Tbl_Weken->FieldByName("NUMMER")->AsInteger(),
                                            Tbl_Weken->FieldByName("PI_VAN")->AsDateTime(),
                                            Tbl_Weken->FieldByName("PI_TOT")->AsDateTime(), false));
    Tbl_Weken->Close();
    GlobalWeeks = std::move(weeks);

    TDataSet *layout = Tbl_Berekening_Periode_Indeling;
    layout->FetchAllRows();
    const int n = layout->RecordCount();
    if (n == 12) {
      GlobalPeriodKind = pkMonth;
      GlobalPeriodCount = 12;
    } else if (n <= 14) {
      GlobalPeriodKind = pkFourWeeks;
      GlobalPeriodCount = 13;
    } else if (n <= 53) {
      GlobalPeriodKind = pkWeek;
      GlobalPeriodCount = 52;
    } else {
      GlobalPeriodKind = pkDayNumbered;
      GlobalPeriodCount = n;
    }
    YearEndPeriodNumber = n;
    auto periods = std::make_unique<TPeriodes>();
    for (layout->First(); !layout->Eof(); layout->Next())
      periods->Add(std::make_unique<TPeriode>(layout->FieldByName("PI_PERIODENUMMER")->AsInteger(),
                                              layout->FieldByName("PI_DATUM_BEGIN_PERIODE")->AsDateTime(),
                                              layout->FieldByName("PI_DATUM_EINDE_PERIODE")->AsDateTime(),
                                              ReadsTrue(layout->FieldByName("PI_BEREKEND"))));
    layout->First();
    GlobalPeriods = std::move(periods);
    HourPeriodKind = GlobalPeriodKind;
  }
}

namespace {
// Fourteen four-week periods that close the year: period 1 from 1 January to the Sunday that
// ends the first four weeks, then twelve periods of 28 days, period 14 to 31 December.
std::vector<std::pair<TDateTime, TDateTime>> FourWeekLayout(int year) {
  std::vector<std::pair<TDateTime, TDateTime>> rows;
  const TDateTime jan1 = EncodeDate(year, 1, 1);
  const int weekdayOffset = DayOfTheWeek(jan1) - 1;
  TDateTime begin = jan1;
  TDateTime end = jan1 + (27 - weekdayOffset);
  rows.push_back({begin, end});
  for (int i = 2; i <= 13; ++i) {
    begin = end + 1;
    end = begin + 27;
    rows.push_back({begin, end});
  }
  rows.push_back({end + 1, EncodeDate(year, 12, 31)});
  return rows;
}

std::vector<std::pair<TDateTime, TDateTime>> MonthLayout(int year) {
  std::vector<std::pair<TDateTime, TDateTime>> rows;
  for (int m = 1; m <= 12; ++m)
    rows.push_back({EncodeDate(year, m, 1), EncodeDate(year, m, DaysInAMonth(year, m))});
  return rows;
}

void WriteAdministrationsFileKind(const std::string &kind) {
  TMachineConfiguration &c = MachineConfiguration();
  c.PeriodKind = StrToIntDef(kind, c.PeriodKind);
  if (c.AdministrationList.Count() < 2)
    return;
  c.AdministrationList.Put(1, kind);
  const std::string folder = GetDataFilesFolder();
  if (!folder.empty() && DirectoryExists(folder))
    c.AdministrationList.SaveToFile(IncludeTrailingPathDelimiter(folder) + c.AdministrationsFileName);
}
} // namespace

void TDMBerekening::RebuildPeriodLayout(int value) {
  if (value == FPayFrequency)
    return;
  TDataSet *layout = Tbl_Berekening_Periode_Indeling;
  if (!layout->Active())
    OpenTables();
  layout->First();
  if (!layout->IsEmpty() && ReadsTrue(layout->FieldByName("PI_BEREKEND"))) {
    tl::db::Tell(ApplicationTitle(), Tr("Periode 1 is al berekend deze optie kan niet meer worden gewijzigd"), 2);
    throw EAbort("");
  }
  const uint8_t answer = ShowUserMessage(GetUserMessaging(), ApplicationTitle(),
                                         Tr("De periode indeling wordt aangepast wilt u doorgaan"), 3,
                                         AnswerBit(awOK) | AnswerBit(awCancel), awCancel);
  if (answer != awOK)
    throw EAbort("");
  FPayFrequency = value;
  if (value != 1 && value != 2)
    return; // no layout of its own: the rows stay
  const int year = AdministrationYear > 0 ? AdministrationYear : tl::db::CurrentAdministrationYear();
  const auto rows = value == 1 ? FourWeekLayout(year) : MonthLayout(year);
  layout->Close();
  {
    // The old rows go only together with the new ones coming: a failure keeps the old layout.
    tl::db::TTransactionScope tx;
    tl::db::TPreparedStatement("DELETE FROM TBL_BEREKENING_PERIODE_INDELING").Execute();
    tl::db::TPreparedStatement ins("insert into TBL_BEREKENING_PERIODE_INDELING (PI_PERIODENUMMER, "
                                   "PI_DATUM_BEGIN_PERIODE, PI_DATUM_EINDE_PERIODE, PI_VAKANTIE_RONDE, PI_BEREKEND) "
                                   "values (:NR, :B, :E, 1, 'F')");
    int nr = 0;
    for (const auto &[b, e] : rows)
      ins.Execute({{"NR", ++nr}, {"B", Variant::FromDate(b)}, {"E", Variant::FromDate(e)}});
    tx.Commit();
  }
  WriteAdministrationsFileKind(value == 1 ? "2" : "3");
  layout->Open();
  layout->First();
  InitPeriods();
}
