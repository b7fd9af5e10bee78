#include "core/session/Dm_Opties.h"

#include <memory>

#include "core/session/Dm_Instellingen.h"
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
  } catch (...) {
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
  }
  qryQv->Close();
  SetCurrencyString();
}

void TDmOpties::SetTelebankPad(const std::string &p) {
  FTelebankPad = p;
  FPadChanged = true;
}
void TDmOpties::SetPayslipModel(int m) {
  FPayslipModel = m;
  FModelChanged = true;
}

void TDmOpties::SaveOptions() {
  if (FPadChanged)
    tl::db::ExecWith(DefaultDatabaseName, "update TBL_QUORVANEL set QV_TELEBANK_PAD = :P", {{"P", FTelebankPad}});
  if (FModelChanged)
    tl::db::ExecWith(DefaultDatabaseName, "update TBL_QUORVANEL set QV_LNSTRK_MODEL = :M", {{"M", FPayslipModel}});
  FPadChanged = FModelChanged = false;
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
