#include "core/session/Dm_Opties.h"

#include <memory>

#include "core/session/Dm_Instellingen.h"
#include "core/session/SessionUtils.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"

TL_IMPLEMENT_COMPONENT(TDmOpties, TDMQuorvanel)
TL_IMPLEMENT_COMPONENT(TdmGlobalDBSettings, TDMQuorvanel)

namespace {
std::string gCurrency;
}

TDmOpties::TDmOpties(TComponent *owner) : TDMQuorvanel(owner) { LoadOptions(); }

TDmOpties::~TDmOpties() {
  try {
    SaveOptions();
  } catch (const std::exception &e) {
    // a destructor cannot raise: the options that were not saved are logged
    tl::db::LogError("TDmOpties", std::string("options not saved: ") + e.what());
  }
}

void TDmOpties::LoadOptions() {
  tl::db::OpenWith(*qryQv, "select first 1 * from TBL_QUORVANEL");
  if (!qryQv->IsEmpty()) {
    FPayslipOptions = qryQv->FieldByName("QV_LNSTRK_OPTIES")->AsInteger();
    FPayslipModel = qryQv->FieldByName("QV_LNSTRK_MODEL")->AsInteger();
    FTelebankPad = qryQv->FieldByName("QV_TELEBANK_PAD")->AsString();
    FTelebankFile = qryQv->FieldByName("QV_TELEBANK_BESTANDSNAAM")->AsString();
    FEuro = qryQv->FieldByName("QV_EURO_BESTAND")->AsString() != "F";
    FNieuwjaar = qryQv->FieldByName("QV_NIEUWJAAR")->AsString() == "T";
    FEindejaar = qryQv->FieldByName("QV_EINDEJAAR")->AsString() == "T";
    FBerLPeriode = qryQv->FieldByName("QV_BERLPERIODE")->AsString() == "T";
    FPayslipOptionsRead = FPayslipOptions;
    FPayslipModelRead = FPayslipModel;
    FTelebankPadRead = FTelebankPad;
    FTelebankFileRead = FTelebankFile;
    FEuroRead = qryQv->FieldByName("QV_EURO_BESTAND")->AsString();
  }
  qryQv->Close();
  SetCurrencyString();
}

void TDmOpties::SetTelebankPad(const std::string &p) {
  FTelebankPad = p;
  FPadChanged = true;
}
void TDmOpties::SetTelebankFile(const std::string &f) {
  FTelebankFile = f;
  FFileChanged = true;
}
void TDmOpties::SetPayslipModel(int m) {
  FPayslipModel = m;
  FModelChanged = true;
}
void TDmOpties::SetEuroAmounts(bool euro) {
  FEuro = euro;
  FEuroChanged = true;
  SetCurrencyString();
}

void TDmOpties::SetPayslipFlag(int bit, bool on) {
  if (!UsedPayslipBit(bit))
    return;
  const int mask = 1 << bit;
  if (on) {
    FPayslipOptions |= mask;
    FPayslipSetMask |= mask;
    FPayslipClearMask &= ~mask;
  } else {
    FPayslipOptions &= ~mask;
    FPayslipClearMask |= mask;
    FPayslipSetMask &= ~mask;
  }
}

void TDmOpties::SaveOptions() {
  // Each changed column only where it is still as read, in the statement that writes it; the
  // payslip flags only where the flags changed here are still as read. A change of another user
  // in between is refused in the clear text and nothing of this save is stored; the values set
  // here stay to be saved again.
  const std::string &db = DefaultDatabaseName;
  const std::string euro = FEuro ? "T" : "F";
  tl::session::TTransactionScope tr(db);
  if (FPadChanged)
    tl::db::UpdateAsRead(db, "update TBL_QUORVANEL set QV_TELEBANK_PAD = :P where 1 = 1", {{"P", FTelebankPad}},
                         {{"coalesce(QV_TELEBANK_PAD, '')", FTelebankPadRead}});
  if (FFileChanged)
    tl::db::UpdateAsRead(db, "update TBL_QUORVANEL set QV_TELEBANK_BESTANDSNAAM = :F where 1 = 1",
                         {{"F", FTelebankFile}}, {{"coalesce(QV_TELEBANK_BESTANDSNAAM, '')", FTelebankFileRead}});
  if (FModelChanged)
    tl::db::UpdateAsRead(db, "update TBL_QUORVANEL set QV_LNSTRK_MODEL = :M where 1 = 1", {{"M", FPayslipModel}},
                         {{"coalesce(QV_LNSTRK_MODEL, 0)", FPayslipModelRead}});
  if (FEuroChanged)
    tl::db::UpdateAsRead(db, "update TBL_QUORVANEL set QV_EURO_BESTAND = :E where 1 = 1", {{"E", euro}},
                         {{"coalesce(QV_EURO_BESTAND, '')", FEuroRead}});
  const int mask = FPayslipSetMask | FPayslipClearMask;
  if (mask)
    // Bitwise on the stored value: only the flags changed here move, and only while they are as read.
    tl::db::UpdateAsRead(db,
                         "update TBL_QUORVANEL set QV_LNSTRK_OPTIES = bin_or(bin_and(coalesce(QV_LNSTRK_OPTIES, 0), "
                         ":KEEP), :SETBITS) where 1 = 1",
                         {{"KEEP", ~FPayslipClearMask}, {"SETBITS", FPayslipSetMask}},
                         {{"bin_and(coalesce(QV_LNSTRK_OPTIES, 0), " + std::to_string(mask) + ")",
                           FPayslipOptionsRead & mask}});
  tr.Commit();
  if (FPadChanged) FTelebankPadRead = FTelebankPad;
  if (FFileChanged) FTelebankFileRead = FTelebankFile;
  if (FModelChanged) FPayslipModelRead = FPayslipModel;
  if (FEuroChanged) FEuroRead = euro;
  FPayslipOptionsRead = (FPayslipOptionsRead & ~mask) | (FPayslipOptions & mask);
  FPadChanged = FFileChanged = FModelChanged = FEuroChanged = false;
  FPayslipSetMask = FPayslipClearMask = 0;
}

bool TDmOpties::LastPeriodCalculated() {
  Variant v = SelectSingleValue("select first 1 PI_BEREKEND from TBL_BEREKENING_PERIODE_INDELING order by "
                                "PI_PERIODENUMMER desc");
  FLastPeriodChecked = true;
  return !v.IsNullOrEmpty() && v.AsString() == "T";
}

int TDmOpties::ReadInt(const char *column) {
  Variant v = SelectSingleValue(std::string("select first 1 ") + column + " from TBL_QUORVANEL");
  return v.IsNullOrEmpty() ? 0 : v.AsInteger();
}

void TDmOpties::WriteInt(const char *column, int value) {
  tl::db::ExecWith(DefaultDatabaseName, std::string("update TBL_QUORVANEL set ") + column + " = :V", {{"V", value}});
}

void TDmOpties::SetCurrencyString() { gCurrency = FEuro ? "\xE2\x82\xAC " : "fl "; }
void TDmOpties::ClearCurrencyString() { gCurrency.clear(); }
const std::string &TDmOpties::CurrencyString() { return gCurrency; }

TdmGlobalDBSettings::TdmGlobalDBSettings(TComponent *owner) : TDMQuorvanel(owner) {
  TDmInstellingen settings;
  UseConsolidation = settings.GetSetting(SettingKeys::UseConsolidation, "F", 0, 0) == "T";
  if (!UseConsolidation)
    return;
  auto check = [&](const char *key, int low, int high, const char *title, const char *reason) {
    const std::string text = settings.GetSetting(key, "-1", 0, 0);
    int n = 0;
    if (!TryStrToInt(Trim(text), n)) {
      Messages += tl::db::TranslateTextVia(title) + "\r\n" + text + "\r\n";
      return -1;
    }
    if (n != -1 && (n < low || n > high)) {
      Messages += tl::db::TranslateTextVia(title) + "\r\n" + Format(tl::db::TranslateTextVia(reason), {n}) + "\r\n";
      return -1;
    }
    return n;
  };
  MaxRelationDigits = check(SettingKeys::MaxRelationDigits, 2, 5, "Wrong setting for max digits for relation number!",
                            "Number set as max digits for relation is %d.");
  LocalDbNumber = check(SettingKeys::LocalDbNumber, 10, 99, "Wrong setting for local number!",
                        "Number set as local db number is %d.");
  if (!Messages.empty())
    tl::db::Tell(tl::db::ApplicationTitle(), Messages, 0);
}

namespace {
std::unique_ptr<TdmGlobalDBSettings> gGlobal;
}

TdmGlobalDBSettings &GlobalDBSettings() {
  if (!gGlobal)
    gGlobal = std::make_unique<TdmGlobalDBSettings>();
  return *gGlobal;
}

void ReleaseGlobalDBSettings() { gGlobal.reset(); }
