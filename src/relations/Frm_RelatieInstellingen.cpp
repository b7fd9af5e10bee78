#include "relations/Frm_RelatieInstellingen.h"

#include "core/session/Dm_Instellingen.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "db/QVSession.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/Frm_DescriptionSelection.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrmRelatieInstellingen, TFrmBaseInstellingen)
TL_FORM_RESOURCE(TFrmRelatieInstellingen, Frm_RelatieInstellingen)

TL_PUBLISHED(TFrmRelatieInstellingen) {
  P.Method<TNotifyEvent>("btnLandCodeClick", &TFrmRelatieInstellingen::btnLandCodeClick);
  P.Method<TNotifyEvent>("btnBetVoorwaardeClick", &TFrmRelatieInstellingen::btnBetVoorwaardeClick);
  P.Method<TNotifyEvent>("btnHerstelStandaardClick", &TFrmRelatieInstellingen::btnHerstelStandaardClick);
}

namespace {
constexpr int kModule = 1;
int Number(const std::string &text, int fallback) { return StrToIntDef(Trim(text), fallback); }
int CurrentUser() {
  TQVSessionList *list = GetSessionList();
  const TQVSession *s = list ? list->CurrentSession() : nullptr;
  return s ? s->UserCode() : 0;
}
} // namespace

void TFrmRelatieInstellingen::BindComponents() {
  TFrmBaseInstellingen::BindComponents();
  Bind(pnlSysteem, "pnlSysteem");
  Bind(edtLandCode, "edtLandCode");
  Bind(edtBetVoorwaarde, "edtBetVoorwaarde");
  Bind(edtStdDagenBetAdvLijst, "edtStdDagenBetAdvLijst");
  Bind(edtOmzetA, "edtOmzetA");
  Bind(edtOmzetB, "edtOmzetB");
  Bind(edtProjnrDigits, "edtProjnrDigits");
  Bind(lblOmzetA, "lblOmzetA");
  Bind(lblOmzetB, "lblOmzetB");
  Bind(chkPlaatsnamenAltijdHoofdletters, "chkPlaatsnamenAltijdHoofdletters");
  Bind(chkIbanValidation, "chkIbanValidation");
  Bind(chkProjectnrvolgtDebiteurnr, "chkProjectnrvolgtDebiteurnr");
}

void TFrmRelatieInstellingen::FormCreate(TObject *Sender) {
  TFrmBaseInstellingen::FormCreate(Sender);
  ModuleNumber = kModule;
  LayoutReset = false;
  pnlSysteem->SetParent(tabSysteem);
  pnlSysteem->SetAlign(alClient);
  std::string country;
  try {
    ReadEmployerCountryCode(country);
  } catch (const Exception &) {
    // without an administration (the window-fit check) every field is shown
  }
  const bool gAccount = country != "FR" && country != "BR";
  for (TControl *c : std::initializer_list<TControl *>{lblOmzetA, lblOmzetB, edtOmzetA, edtOmzetB})
    c->SetVisible(gAccount);
}

void TFrmRelatieInstellingen::FormShow(TObject *Sender) {
  TFrmBaseInstellingen::FormShow(Sender);
  LandCode = Number(GetSetting("Standaard landcode", "1", kModule), 1);
  PaymentCondition = Number(GetSetting("Standaard betalingsvoorwaarde", "1", kModule), 1);
  edtStdDagenBetAdvLijst->SetText(std::to_string(Number(GetSetting("StandaardDagenBetaalAdviesLijst", "30", kModule), 30)));
  edtOmzetA->SetText(std::to_string(Number(GetSetting("StdG-rekOmzetA", "0", kModule), 0)));
  edtOmzetB->SetText(std::to_string(Number(GetSetting("StdG-rekOmzetB", "0", kModule), 0)));
  chkPlaatsnamenAltijdHoofdletters->SetChecked(GetSetting("PlaatsnamenAltijdHoofdletters", "F", kModule) == "T");
  chkIbanValidation->SetChecked(GetSetting("DEBITEUR_IBAN_CHECK", "F", kModule) == "T");
  chkProjectnrvolgtDebiteurnr->SetChecked(GetSetting("ProjnrAfgeleidvanDebnr", "F", kModule) == "T");
  edtProjnrDigits->SetText(std::to_string(Number(GetSetting("ProjnrDigits", "2", kModule), 0)));
  ShowCodes();
}

void TFrmRelatieInstellingen::ShowCodes() {
  edtLandCode->SetText(Settings ? Settings->GetDescription("LND", LandCode) : std::string());
  const Variant pay = SelectSingleValue("select PAY_DESCRIPTION from TBL_PAYMENT where PAY_ID = :ID", {{"ID", PaymentCondition}});
  std::string text = pay.IsNull() || pay.IsEmpty() ? std::string() : pay.AsString();
  const std::string key = "TBL_PAYMENT_BTM_" + std::to_string(PaymentCondition);
  if (const std::string translated = TranslateText(key); translated != key)
    text = translated;
  edtBetVoorwaarde->SetText(text);
}

void TFrmRelatieInstellingen::btnLandCodeClick(TObject *) {
  std::string value, description, code;
  if (SelectDescriptionEx("LND", value, description, code, std::to_string(LandCode), -1, true,
                          TranslateText("Het standaard land voor een nieuwe relatie.")) &&
      !value.empty()) {
    LandCode = Number(value, LandCode);
    ShowCodes();
  }
}

void TFrmRelatieInstellingen::btnBetVoorwaardeClick(TObject *) {
  std::string value, description, code;
  if (SelectDescriptionEx("BTM", value, description, code, std::to_string(PaymentCondition), -1, true,
                          TranslateText("De standaard betalingvoorwaarde voor een nieuwe debiteur.")) &&
      !value.empty()) {
    PaymentCondition = Number(value, PaymentCondition);
    ShowCodes();
  }
}

std::vector<std::string> TFrmRelatieInstellingen::LayoutNames() const {
  std::vector<std::string> names;
  std::string cur;
  auto flush = [&] {
    std::string t = Trim(cur);
    if (t.size() >= 2 && t.front() == '\'' && t.back() == '\'')
      t = t.substr(1, t.size() - 2);
    if (!t.empty())
      names.push_back(t);
    cur.clear();
  };
  for (char c : LayoutSettingNames) {
    if (c == ',')
      flush();
    else
      cur += c;
  }
  flush();
  return names;
}

void TFrmRelatieInstellingen::btnHerstelStandaardClick(TObject *) {
  // Asked now, done when the user closes the window with OK: Cancel keeps the layout as it was.
  if (MessageDlgTitled(Caption(),
                       Format(TranslateText("Hiermee herstelt u de posities van de tabbladen. %s"),
                              {TranslateText("Wilt u doorgaan?")}),
                       mtConfirmation, mbYesNo, mbNo) == mrYes)
    FResetAsked = true;
}

void TFrmRelatieInstellingen::btnOkClick(TObject *Sender) {
  TFrmBaseInstellingen::btnOkClick(Sender);
  tl::db::TTransactionScope tx;
  auto set = [](const std::string &key, const std::string &value) { SetSetting(key, value, kModule); };
  set("Standaard landcode", std::to_string(LandCode));
  set("Standaard betalingsvoorwaarde", std::to_string(PaymentCondition));
  set("StandaardDagenBetaalAdviesLijst", std::to_string(Number(edtStdDagenBetAdvLijst->Text(), 30)));
  set("StdG-rekOmzetA", std::to_string(Number(edtOmzetA->Text(), 0)));
  set("StdG-rekOmzetB", std::to_string(Number(edtOmzetB->Text(), 0)));
  set("PlaatsnamenAltijdHoofdletters", chkPlaatsnamenAltijdHoofdletters->Checked() ? "T" : "F");
  set("DEBITEUR_IBAN_CHECK", chkIbanValidation->Checked() ? "T" : "F");
  set("ProjnrAfgeleidvanDebnr", chkProjectnrvolgtDebiteurnr->Checked() ? "T" : "F");
  set("ProjnrDigits", std::to_string(Number(edtProjnrDigits->Text(), 0)));
  if (FResetAsked) {
    tl::db::TPreparedStatement del("delete from TBL_INSTELLINGEN where INS_DESCRIPTION = :NAME and INS_USER = :USR");
    for (const std::string &name : LayoutNames())
      del.Execute({{"NAME", name}, {"USR", CurrentUser()}});
    LayoutReset = true;
  }
  tx.Commit();
  SetModalResult(mrOk);
}
