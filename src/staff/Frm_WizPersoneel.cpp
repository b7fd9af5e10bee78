#include "staff/Frm_WizPersoneel.h"

#include <cmath>

#include "core/objects/AlgBank.h"
#include "core/objects/docMessage.h"
#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "relations/AccountChecks.h"
#include "staff/DM_PersoneelsRegistratie.h"
#include "staff/Dm_WizPersoneel.h"
#include "staff/IdentityChecks.h"
#include "ui/un_Translate.h"
#include "ui/vizWizard.h"

TL_IMPLEMENT_CLASS(TfrmwizPersoneelBase, TfrmVRNOWizardForm)
TL_IMPLEMENT_FORM(TfrmwizPersoneel10, TfrmwizPersoneelBase)
TL_FORM_RESOURCE(TfrmwizPersoneel10, frmwizPersoneel10)
TL_IMPLEMENT_FORM(TfrmwizPersoneel20, TfrmwizPersoneelBase)
TL_FORM_RESOURCE(TfrmwizPersoneel20, frmwizPersoneel20)
TL_IMPLEMENT_FORM(TfrmwizPersoneel30, TfrmwizPersoneelBase)
TL_FORM_RESOURCE(TfrmwizPersoneel30, frmwizPersoneel30)
TL_IMPLEMENT_FORM(TfrmwizPersoneel40, TfrmwizPersoneelBase)
TL_FORM_RESOURCE(TfrmwizPersoneel40, frmwizPersoneel40)
TL_IMPLEMENT_FORM(TfrmwizPersoneel45, TfrmwizPersoneelBase)
TL_FORM_RESOURCE(TfrmwizPersoneel45, frmwizPersoneel45)
TL_IMPLEMENT_FORM(TfrmwizPersoneel50, TfrmwizPersoneelBase)
TL_FORM_RESOURCE(TfrmwizPersoneel50, frmwizPersoneel50)
TL_IMPLEMENT_FORM(TfrmwizPersoneel60, TfrmwizPersoneelBase)
TL_FORM_RESOURCE(TfrmwizPersoneel60, frmwizPersoneel60)
TL_IMPLEMENT_FORM(TfrmwizPersoneel70, TfrmwizPersoneelBase)
TL_FORM_RESOURCE(TfrmwizPersoneel70, frmwizPersoneel70)
TL_IMPLEMENT_FORM(TfrmWizPersoneel71, TfrmwizPersoneelBase)
TL_FORM_RESOURCE(TfrmWizPersoneel71, frmWizPersoneel71)
TL_IMPLEMENT_FORM(TfrmwizPersoneel80, TfrmwizPersoneelBase)
TL_FORM_RESOURCE(TfrmwizPersoneel80, frmwizPersoneel80)
TL_IMPLEMENT_FORM(TfrmwizPersoneel90, TfrmwizPersoneelBase)
TL_FORM_RESOURCE(TfrmwizPersoneel90, frmwizPersoneel90)

// ---------------------------------------------------------------- code lists

void TCodeList::Fill(TComboBox *combo, const std::string &sql, bool withNone) {
  Codes.clear();
  combo->Items()->Clear();
  if (withNone) {
    Codes.push_back("-1");
    combo->Items()->Add("");
  }
  auto q = NewQuery();
  tl::db::OpenWith(*q, sql);
  for (; !q->Eof(); q->Next()) {
    Codes.push_back(Trim(q->Fields()[0]->AsString()));
    combo->Items()->Add(q->Fields()[1]->AsString());
  }
}

std::string TCodeList::Selected(const TComboBox *combo) const {
  const int i = combo->ItemIndex();
  return i >= 0 && i < static_cast<int>(Codes.size()) ? Codes[static_cast<size_t>(i)] : std::string();
}

int TCodeList::SelectedInt(const TComboBox *combo, int none) const { return StrToIntDef(Selected(combo), none); }

void TCodeList::Select(TComboBox *combo, const std::string &code) const {
  for (size_t i = 0; i < Codes.size(); ++i)
    if (Codes[i] == Trim(code)) {
      combo->SetItemIndex(static_cast<int>(i));
      return;
    }
  combo->SetItemIndex(-1);
}

// ---------------------------------------------------------------- the base of the pages

void TfrmwizPersoneelBase::BindComponents() {
  TfrmVRNOWizardForm::BindComponents();
  // The code lists offer their codes only; nothing is typed into them.
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto *combo = dynamic_cast<TComboBox *>(Components(i)))
      combo->SetStyle(csDropDownList);
  OnLoadInformation = [this](TfrmWizardForm *) {
    if (TdmPersoneelsRegistratie *d = Data())
      LoadInformation(d);
  };
  OnSaveInformation = [this](TfrmWizardForm *) {
    if (TdmPersoneelsRegistratie *d = Data())
      SaveInformation(d);
  };
  OnCheckNext = [this](TfrmWizardForm *, bool &allow) {
    if (TdmPersoneelsRegistratie *d = Data()) {
      SaveInformation(d);
      CheckNext(d, allow);
    }
  };
}

TdmPersoneelsRegistratie *TfrmwizPersoneelBase::Data() const {
  TvizWizard *w = Wizard();
  auto *owner = w ? dynamic_cast<TdmWizPersoneel *>(w->Owner()) : nullptr;
  return owner ? owner->PersoneelsRegistratie : nullptr;
}

void TfrmwizPersoneelBase::Refuse(bool &Allow, const std::string &text, TWinControl *focus) {
  tl::db::Tell(tl::db::ApplicationTitle(), text, 0);
  Allow = false;
  if (focus && focus->CanFocus())
    focus->SetFocus();
}

namespace {
bool Ask(const std::string &text) {
  return tl::db::Tell(tl::db::ApplicationTitle(), text, 3) == awYes;
}
std::string Missing(const std::string &what) {
  const std::string w = TranslateText(what);
  return Format(TranslateText("Er is geen %s ingevuld. Vul een %s in."), {w, w});
}
double ToFloat(const std::string &text) {
  double v = 0;
  return TryStrToFloat(StringReplace(Trim(text), ".", ",", rfReplaceAll), v) ? v : 0;
}
std::string FloatText(double v) { return v == 0 ? std::string() : FloatToStr(v); }
// The date the edit shows: what the user typed, also before he left the field.
TDateTime DateOf(const TDateEdit *edit) {
  TDateTime d = 0;
  const std::string text = Trim(edit->Text());
  if (text.empty())
    return 0;
  return TryStrToDate(text, d) ? d : edit->Date();
}
} // namespace

// ---------------------------------------------------------------- "Persoonsgegevens - 1"

void TfrmwizPersoneel10::BindComponents() {
  TfrmwizPersoneelBase::BindComponents();
  for (auto [m, n] : std::initializer_list<std::pair<TEdit **, const char *>>{
           {&edtNummer, "edtNummer"}, {&edtSofinummer, "edtSofinummer"}, {&edtNTT, "edtNTT"},
           {&edtRoepnaam, "edtRoepnaam"}, {&edtVoorletters, "edtVoorletters"}, {&edtVoorvoegsels, "edtVoorvoegsels"},
           {&edtAchternaam, "edtAchternaam"}, {&edtLijstnaam, "edtLijstnaam"}, {&edtNaamEchtgenoot, "edtNaamEchtgenoot"},
           {&edtRijksRegisterNumber, "edtRijksRegisterNumber"}})
    Bind(*m, n);
  Bind(lblSofinummer, "lblSofinummer");
  Bind(lblRijksRegisterNumber, "lblRijksRegisterNumber");
  Bind(lblVoorletters, "lblVoorletters");
  Bind(lblVoorvoegsels, "lblVoorvoegsels");
  Bind(rdbVrouw, "rdbVrouw");
  Bind(rdbMan, "rdbMan");
  Bind(rdbOnbekend, "rdbOnbekend");
  Bind(edtBirthDate, "edtBirthDate");
  Bind(cmbBurgerlijkeStaat, "cmbBurgerlijkeStaat");
  edtRoepnaam->SetMaxLength(30);
  edtVoorletters->SetMaxLength(10);
  edtVoorvoegsels->SetMaxLength(15);
  edtAchternaam->SetMaxLength(40);
  edtNaamEchtgenoot->SetMaxLength(35);
  // The list name follows the names until the user writes one of his own.
  edtAchternaam->OnChange = [this](TObject *s) { edtAchternaamExit(s); };
  edtRoepnaam->OnChange = [this](TObject *s) { edtAchternaamExit(s); };
}

void TfrmwizPersoneel10::edtAchternaamExit(TObject *) {
  const std::string list = edtLijstnaam->Text();
  if (!list.empty() && list != FComposedListName)
    return;
  std::string composed = Trim(TdmPersoneelsRegistratie::CleanNameText(edtAchternaam->Text()) + " " +
                              TdmPersoneelsRegistratie::CleanNameText(edtRoepnaam->Text()));
  if (composed.size() > 50)
    composed.resize(50);
  FComposedListName = composed;
  edtLijstnaam->SetText(composed);
}

int TfrmwizPersoneel10::Gender() const { return rdbMan->Checked() ? 2 : rdbVrouw->Checked() ? 1 : -1; }

void TfrmwizPersoneel10::LoadInformation(TdmPersoneelsRegistratie *d) {
  const std::string country = d->FCountryCode;
  const bool registerVisible = country == "BE" && d->Session() && d->Session()->HasActivity(21616);
  CivilStates.Fill(cmbBurgerlijkeStaat, "select BS_KODE_BURGELIJKE_STAAT, BS_OMSCHRIJVING from "
                                        "TBL_ALGEMEEN_KODE_BURGELIJKE order by BS_KODE_BURGELIJKE_STAAT");
  edtNummer->SetText(std::to_string(d->FEmployeeNumber));
  edtNummer->SetEnabled(!d->FEditMode);
  edtSofinummer->SetText(d->FFiscalNumber);
  edtSofinummer->SetMaxLength(country == "FR" ? 15 : 0);
  edtNTT->SetText(d->FNtt);
  edtRoepnaam->SetText(d->FFirstName);
  edtVoorletters->SetText(d->FInitials);
  edtVoorvoegsels->SetText(d->FPrefixes);
  edtAchternaam->SetText(d->FLastName);
  edtLijstnaam->SetText(d->FListName);
  FComposedListName = d->FListName;
  if (country == "FR" && d->FGender == -1)
    d->FGender = 1;
  rdbVrouw->SetChecked(d->FGender == 1);
  rdbMan->SetChecked(d->FGender == 2);
  rdbOnbekend->SetChecked(d->FGender != 1 && d->FGender != 2);
  rdbOnbekend->SetVisible(country != "FR");
  edtBirthDate->SetDate(d->FBirthDate > 0 ? d->FBirthDate : 0);
  CivilStates.Select(cmbBurgerlijkeStaat, std::to_string(d->FCivilStatus));
  edtNaamEchtgenoot->SetText(d->FSpouseName);
  lblSofinummer->SetCaption(TranslateText(country == "BE" ? "SIS-nummer" : "Sofinummer"));
  lblVoorletters->SetVisible(country != "BE");
  edtVoorletters->SetVisible(country != "BE");
  lblVoorvoegsels->SetVisible(country != "BE");
  edtVoorvoegsels->SetVisible(country != "BE");
  lblRijksRegisterNumber->SetVisible(registerVisible);
  edtRijksRegisterNumber->SetVisible(registerVisible);
  edtRijksRegisterNumber->SetText(d->FNationalRegisterNumber);
}

void TfrmwizPersoneel10::SaveInformation(TdmPersoneelsRegistratie *d) {
  if (!d->FEditMode)
    d->FEmployeeNumber = StrToIntDef(Trim(edtNummer->Text()), d->FEmployeeNumber);
  d->FFiscalNumber = Trim(edtSofinummer->Text());
  d->FNtt = Trim(edtNTT->Text());
  d->FLastName = TdmPersoneelsRegistratie::CleanNameText(edtAchternaam->Text());
  d->FFirstName = TdmPersoneelsRegistratie::CleanNameText(edtRoepnaam->Text());
  d->FInitials = Trim(edtVoorletters->Text());
  d->FPrefixes = Trim(edtVoorvoegsels->Text());
  d->FListName = Trim(edtLijstnaam->Text()).substr(0, 50);
  d->FGender = Gender();
  d->FBirthDate = DateOf(edtBirthDate);
  d->FCivilStatus = CivilStates.SelectedInt(cmbBurgerlijkeStaat, -1);
  d->FSpouseName = d->FCivilStatus == 2 || d->FCivilStatus == 5 ? Trim(edtNaamEchtgenoot->Text()) : std::string();
  d->FNationalRegisterNumber = Trim(edtRijksRegisterNumber->Text());
}

void TfrmwizPersoneel10::CheckNext(TdmPersoneelsRegistratie *d, bool &Allow) {
  const std::string country = d->FCountryCode;
  const std::string number = d->FFiscalNumber;
  // 1. the employee number
  const bool numberTaken = d->FEditMode ? d->EmployeeNumberUsedByOther(d->FEmployeeNumber)
                                        : !d->EmployeeNumberFree(d->FEmployeeNumber);
  if (numberTaken)
    return Refuse(Allow, TranslateText("Het gekozen werknemernummer wordt al gebruikt. Probeer een ander werknemernummer."),
                  edtNummer);
  // 2. the identity number of the country
  const std::string frenchMessage =
      TranslateText("Het Sofinummer is niet correct. Als u het sofinummer niet weet kunt u tijdelijk 99 invoeren.");
  const bool endsIn99 = number.size() >= 2 && number.substr(number.size() - 2) == "99";
  if (country != "FR" && country != "BE") {
    const bool valid = (number != "00000000" && IsValidBsn(number)) || number == "000000000";
    if (!valid)
      return Refuse(Allow,
                    TranslateText("Het Sofinummer is niet correct. Wanneer u het sofinummer niet weet kunt u "
                                  "tijdelijk 9 nullen invullen."),
                    edtSofinummer);
  } else if (country == "FR") {
    if (d->Session() && d->Session()->HasUserRight(58005)) {
      if (!CheckPersonalIdCode(number))
        Refuse(Allow, frenchMessage, edtSofinummer);
    } else if (!endsIn99) {
      if (number.size() >= 16)
        Refuse(Allow, frenchMessage, edtSofinummer);
      else if (OnlyDigits(number) && !CheckMod97Number(15, number, 1))
        return Refuse(Allow, frenchMessage, edtSofinummer);
      else if (!OnlyDigits(number) && !CheckFrenchSocialSecurityNumber(number))
        return Refuse(Allow, frenchMessage, edtSofinummer);
    }
  }
  // 3. gender
  if ((country == "FR" || (d->Session() && d->Session()->HasActivity(21616) && country == "BE")) && d->FGender == -1)
    return Refuse(Allow,
                  TranslateText("Het geslacht staat op onbekend. U moet aangeven of de werknemer een man of vrouw is."),
                  rdbMan);
  // 4. the same number held by another employee
  if (country != "BE" && !(country == "FR" && endsIn99) && d->FiscalNumberInUse(number))
    return Refuse(Allow,
                  TranslateText("Het Sofinummer is al een keer gebruik. Waarschijnlijk is deze werknemer al een keer in "
                                "dienst geweest."),
                  edtSofinummer);
  if (d->FLastName.empty())
    return Refuse(Allow, TranslateText("Er is geen achternaam ingevuld. Vul een achternaam in."), edtAchternaam);
  if (d->FListName.empty())
    return Refuse(Allow, TranslateText("Er is geen lijstnaam ingevuld. Vul een lijstnaam in."), edtLijstnaam);
  if (d->FBirthDate <= 0)
    return Refuse(Allow, TranslateText("No birthdate has been entered. Enter a birthdate."), edtBirthDate);
  if (d->FBirthDate > IncYear(Date(), country == "BE" ? -12 : -15) &&
      !Ask(TranslateText("Deze werknemer zou te jong kunnen zijn om te mogen werken. Wilt u doorgaan?"))) {
    Allow = false;
    return;
  }
  if (d->FCivilStatus < 0)
    return Refuse(Allow, Missing("burgerlijke staat"), cmbBurgerlijkeStaat);
  // 10. Belgium: the national register number against the birth date and gender
  if (country == "BE" && d->Session() && d->Session()->HasActivity(21616)) {
    std::string rr = d->FNationalRegisterNumber;
    if (rr == "99")
      rr = d->FNationalRegisterNumber = "00000000000";
    if (rr != "00000000000") {
      if (rr.size() != 11)
        return Refuse(Allow,
                      Format(TranslateText("U heeft voor het Rijksregisternummer %s in plaats van 11 cijfers ingevuld. "
                                           "Wanneer u het Rijksregisternummer niet weet kunt u tijdelijk 11 nullen "
                                           "invullen."),
                             {std::to_string(rr.size())}),
                      edtRijksRegisterNumber);
      if (!CheckRijksregisternummer(rr))
        return Refuse(Allow,
                      TranslateText("Het Rijksregisternummer voldoet niet aan de controle. Wanneer u het "
                                    "Rijksregisternummer niet weet kunt u tijdelijk 11 nullen invullen."),
                      edtRijksRegisterNumber);
      if (!RijksregisterMatchesBirthDate(rr, d->FBirthDate))
        return Refuse(Allow,
                      TranslateText("De geboortedatum komt niet overeen met de eerste 6 cijfers van het "
                                    "Rijksregisternummer. Wanneer u het Rijksregisternummer niet weet kunt u tijdelijk "
                                    "11 nullen invullen."),
                      edtRijksRegisterNumber);
      if (!RijksregisterMatchesGender(rr, d->FGender == 2))
        return Refuse(Allow,
                      TranslateText("Het geslacht komt niet overeen met de nummers op de  positie 7-9 van het "
                                    "Rijksregisternummer. Wanneer u het Rijksregisternummer niet weet kunt u tijdelijk "
                                    "11 nullen invullen."),
                      edtRijksRegisterNumber);
      std::string message, proposal;
      const int holder = d->CompareIdentityNumberHolder(rr, message, proposal);
      if (holder >= 1 && holder <= 3 && !message.empty())
        tl::db::Tell(tl::db::ApplicationTitle(), message, 2);
    }
  }
  // 11. France: the birth date against the social security number (a warning only)
  if (country == "FR" && !endsIn99 && number.size() >= 13 && OnlyDigits(number.substr(0, 5))) {
    int y = StrToIntDef(number.substr(1, 2), 0), m = StrToIntDef(number.substr(3, 2), 0);
    y += y < 26 ? 2000 : 1900;
    int by, bm, bd;
    DecodeDate(d->FBirthDate, by, bm, bd);
    if (by != y || (bm != m && m != 20 && m != 70))
      tl::db::Tell(tl::db::ApplicationTitle(),
                   TranslateText("Geboortejaar of geboortemaand komt niet overeen met sofinummer"), 0);
  }
}

// ---------------------------------------------------------------- "Persoonsgegevens - 2"

void TfrmwizPersoneel20::BindComponents() {
  TfrmwizPersoneelBase::BindComponents();
  Bind(edtGeboorteplaats, "edtGeboorteplaats");
  Bind(cmbLandHerkomst, "cmbLandHerkomst");
  Bind(cmbNationaliteit, "cmbNationaliteit");
  Bind(cmbTaal, "cmbTaal");
}

void TfrmwizPersoneel20::LoadInformation(TdmPersoneelsRegistratie *d) {
  Countries.Fill(cmbLandHerkomst, "select LD_KODE_LAND, LD_LANDNAAM from TBL_ALGEMEEN_KODE_LAND order by LD_LANDNAAM");
  Nationalities.Fill(cmbNationaliteit, "select KN_KODE_NATIONALITEIT, KN_NATIONALITEITNAAM from "
                                       "TBL_ALGEMEEN_KODE_NATIONALITEIT order by KN_NATIONALITEITNAAM");
  Languages.Fill(cmbTaal, "select TA_KODE_TAAL, TA_TAALNAAM from TBL_ALGEMEEN_KODE_TAAL order by TA_TAALNAAM");
  edtGeboorteplaats->SetText(d->FBirthPlace);
  Countries.Select(cmbLandHerkomst, d->FCountryOfOrigin);
  Nationalities.Select(cmbNationaliteit, d->FNationality);
  Languages.Select(cmbTaal, d->FLanguageCode);
}

void TfrmwizPersoneel20::SaveInformation(TdmPersoneelsRegistratie *d) {
  d->FBirthPlace = Trim(edtGeboorteplaats->Text());
  if (!Countries.Selected(cmbLandHerkomst).empty())
    d->FCountryOfOrigin = Countries.Selected(cmbLandHerkomst);
  if (!Nationalities.Selected(cmbNationaliteit).empty())
    d->FNationality = Nationalities.Selected(cmbNationaliteit);
  if (!Languages.Selected(cmbTaal).empty())
    d->FLanguageCode = Languages.Selected(cmbTaal);
}

// ---------------------------------------------------------------- "Adres"

void TfrmwizPersoneel30::BindComponents() {
  TfrmwizPersoneelBase::BindComponents();
  for (auto [m, n] : std::initializer_list<std::pair<TEdit **, const char *>>{
           {&edtStraat, "edtStraat"}, {&edtHuisnummer, "edtHuisnummer"}, {&edtToevoeging, "edtToevoeging"},
           {&edtPostcode, "edtPostcode"}, {&edtPlaats, "edtPlaats"}, {&edtTelefoon, "edtTelefoon"},
           {&edtMobiel, "edtMobiel"}, {&edtEmail, "edtEmail"}})
    Bind(*m, n);
  edtStraat->SetMaxLength(80);
  edtHuisnummer->SetMaxLength(8);
  edtToevoeging->SetMaxLength(10);
  edtPostcode->SetMaxLength(8);
  edtPlaats->SetMaxLength(40);
}

void TfrmwizPersoneel30::LoadInformation(TdmPersoneelsRegistratie *d) {
  edtStraat->SetText(d->FStreet);
  edtHuisnummer->SetText(d->FHouseNumber);
  edtToevoeging->SetText(d->FHouseNumberSuffix);
  edtPostcode->SetText(d->FZipCode);
  edtPlaats->SetText(d->FCity);
  edtTelefoon->SetText(d->FPhone);
  edtMobiel->SetText(d->FMobile);
  edtEmail->SetText(d->FEmail);
}

void TfrmwizPersoneel30::SaveInformation(TdmPersoneelsRegistratie *d) {
  d->FStreet = Trim(edtStraat->Text());
  d->FHouseNumber = Trim(edtHuisnummer->Text());
  d->FHouseNumberSuffix = Trim(edtToevoeging->Text());
  d->FZipCode = Trim(edtPostcode->Text());
  d->FCity = Trim(edtPlaats->Text());
  d->FPhone = Trim(edtTelefoon->Text());
  d->FMobile = Trim(edtMobiel->Text());
  d->FEmail = Trim(edtEmail->Text());
}

// ---------------------------------------------------------------- "Registratie"

void TfrmwizPersoneel40::BindComponents() {
  TfrmwizPersoneelBase::BindComponents();
  Bind(cmbSoortRegistratie, "cmbSoortRegistratie");
  Bind(edtRegistratieCode, "edtRegistratieCode");
  Bind(edtGeldigTot, "edtGeldigTot");
}

void TfrmwizPersoneel40::LoadInformation(TdmPersoneelsRegistratie *d) {
  Kinds.Fill(cmbSoortRegistratie,
             "select SR_KODE_SOORT_REGISTRATIE, SR_OMSCHRIJVING from TBL_ALGEMEEN_KODE_REGISTRATIE where "
             "coalesce(SR_TYPE, 0) <> 4 order by SR_OMSCHRIJVING",
             true);
  Kinds.Select(cmbSoortRegistratie, std::to_string(d->FRegistrationKind));
  edtRegistratieCode->SetText(d->FRegistrationCode);
  edtGeldigTot->SetDate(d->FRegistrationValidUntil > 0 ? d->FRegistrationValidUntil : 0);
}

void TfrmwizPersoneel40::SaveInformation(TdmPersoneelsRegistratie *d) {
  d->FRegistrationKind = Kinds.SelectedInt(cmbSoortRegistratie, -1);
  d->FRegistrationCode = Trim(edtRegistratieCode->Text());
  d->FRegistrationValidUntil = DateOf(edtGeldigTot);
}

// ---------------------------------------------------------------- "Visite medicale"

void TfrmwizPersoneel45::BindComponents() {
  TfrmwizPersoneelBase::BindComponents();
  Bind(edtFrequentie, "edtFrequentie");
}

void TfrmwizPersoneel45::LoadInformation(TdmPersoneelsRegistratie *d) {
  edtFrequentie->SetText(d->FCountryCode == "FR" ? "5" : "");
  edtFrequentie->SetEnabled(false);
}

// ---------------------------------------------------------------- "Extra gegevens"

void TfrmwizPersoneel50::BindComponents() {
  TfrmwizPersoneelBase::BindComponents();
  Bind(cmbBank, "cmbBank");
  Bind(cmbZiekenfonds, "cmbZiekenfonds");
  Bind(edtIban, "edtIban");
  Bind(edtBic, "edtBic");
  Bind(edtNummerZiekenfonds, "edtNummerZiekenfonds");
}

void TfrmwizPersoneel50::LoadInformation(TdmPersoneelsRegistratie *d) {
  Banks.Fill(cmbBank, "select BK_KODE_BANK, BK_BANKNAAM from TBL_ALGEMEEN_KODE_BANK order by BK_KODE_BANK", true);
  HealthFunds.Fill(cmbZiekenfonds, "select ZF_KODE_ZIEKENFONDS, ZF_NAAM_ZIEKENFONDS from TBL_ALGEMEEN_KODE_ZIEKENFONDS "
                                   "order by ZF_KODE_ZIEKENFONDS");
  Banks.Select(cmbBank, std::to_string(d->FSalaryBankId));
  edtIban->SetText(d->FSalaryIban);
  edtBic->SetText(d->FSalaryBic);
  HealthFunds.Select(cmbZiekenfonds, std::to_string(d->FHealthInsurer));
  edtNummerZiekenfonds->SetText(d->FHealthInsuranceNumber);
}

void TfrmwizPersoneel50::SaveInformation(TdmPersoneelsRegistratie *d) {
  d->FSalaryBankId = Banks.SelectedInt(cmbBank, -1);
  d->FSalaryIban = UpperCase(StringReplace(Trim(edtIban->Text()), " ", "", rfReplaceAll));
  d->FSalaryAccountNumber = d->FSalaryIban;
  d->FSalaryBic = UpperCase(Trim(edtBic->Text()));
  d->FHealthInsurer = HealthFunds.SelectedInt(cmbZiekenfonds, 1);
  d->FHealthInsuranceNumber = Trim(edtNummerZiekenfonds->Text());
}

// ---------------------------------------------------------------- "Rayons, afdelingen en groepen"

void TfrmwizPersoneel60::BindComponents() {
  TfrmwizPersoneelBase::BindComponents();
  Bind(cmbRayon, "cmbRayon");
  Bind(cmbAfdeling, "cmbAfdeling");
}

void TfrmwizPersoneel60::LoadInformation(TdmPersoneelsRegistratie *d) {
  Rayons.Fill(cmbRayon, "select RA_ID, RA_NAAM from TBL_RAYONS order by RA_NAAM", true);
  Departments.Fill(cmbAfdeling, "select AFD_NUMMER, AFD_NAAM from TBL_AFDELING order by AFD_NAAM", true);
  Rayons.Select(cmbRayon, std::to_string(d->FRayon));
  Departments.Select(cmbAfdeling, std::to_string(d->FDepartmentId));
}

void TfrmwizPersoneel60::SaveInformation(TdmPersoneelsRegistratie *d) {
  d->FRayon = Rayons.SelectedInt(cmbRayon, -1);
  d->FRegion = d->FRayon > 0 ? cmbRayon->Text() : std::string();
  d->FDepartmentId = Departments.SelectedInt(cmbAfdeling, -1);
  d->FLocation = d->FDepartmentId > 0 ? cmbAfdeling->Text() : std::string();
}

// ---------------------------------------------------------------- "Functie, datum in / uit dienst"

void TfrmwizPersoneel70::BindComponents() {
  TfrmwizPersoneelBase::BindComponents();
  Bind(cmbFunctie, "cmbFunctie");
  Bind(cmbLoongroep, "cmbLoongroep");
  Bind(cmbSoortLoner, "cmbSoortLoner");
  Bind(cmbArbeidsverhouding, "cmbArbeidsverhouding");
  Bind(edtUurloon, "edtUurloon");
  Bind(edtDatumInDienst, "edtDatumInDienst");
  Bind(chkDPAE, "chkDPAE");
}

void TfrmwizPersoneel70::LoadInformation(TdmPersoneelsRegistratie *d) {
  Functions.Fill(cmbFunctie, "select FO_KODE_FUNCTIE, FO_OMSCHRIJVING from TBL_CAO_FUNKTIE_OMSCHRIJVINGEN where "
                             "FO_CODECONVENTION = " + std::to_string(d->FCaoCode) + " order by FO_KODE_FUNCTIE",
                 true);
  WageGroups.Fill(cmbLoongroep, "select LC_KODE_LOONGROEP, LC_OMSCHRIJVING from TBL_CAO_LOONGROEPEN order by "
                                "LC_KODE_LOONGROEP",
                  true);
  WageEarnerKinds.Fill(cmbSoortLoner, "select SL_KODE_SOORT_LONER, SL_OMSCHRIJVING from TBL_WERKNEMER_SOORT_LONER "
                                      "order by SL_KODE_SOORT_LONER");
  EmploymentRelations.Fill(cmbArbeidsverhouding, "select AA_ID, AA_OMSCHRIJVING from TBL_ALGEMEEN_ARBEIDSVERHOUDING "
                                                 "order by AA_ID");
  Functions.Select(cmbFunctie, std::to_string(d->FFunctionCode));
  WageGroups.Select(cmbLoongroep, std::to_string(d->FWageGroup));
  edtUurloon->SetText(FloatText(d->FWage));
  edtDatumInDienst->SetDate(d->FInServiceDate > 0 ? d->FInServiceDate : 0);
  WageEarnerKinds.Select(cmbSoortLoner, std::to_string(d->FWageEarnerKind));
  EmploymentRelations.Select(cmbArbeidsverhouding, std::to_string(d->FEmploymentRelation));
  chkDPAE->SetVisible(d->FCountryCode == "FR");
  chkDPAE->SetChecked(d->FCountryCode == "FR" && d->FDpae == 0);
  // A chosen wage group proposes its hourly wage.
  cmbLoongroep->OnChange = [this](TObject *) {
    const int group = WageGroups.SelectedInt(cmbLoongroep, -1);
    if (group > 0)
      edtUurloon->SetText(FloatText(
          SelectSingleValue("select LC_TARIEF from TBL_CAO_LOONGROEPEN where LC_KODE_LOONGROEP = :G", {{"G", group}})
              .AsFloat()));
  };
}

void TfrmwizPersoneel70::SaveInformation(TdmPersoneelsRegistratie *d) {
  d->FFunctionCode = Functions.SelectedInt(cmbFunctie, -1);
  d->FWageGroup = WageGroups.SelectedInt(cmbLoongroep, -1);
  d->FWage = ToFloat(edtUurloon->Text());
  d->FInServiceDate = DateOf(edtDatumInDienst);
  d->FFunctionStartDate = d->FInServiceDate;
  d->FWageEarnerKind = WageEarnerKinds.SelectedInt(cmbSoortLoner, 1);
  d->FEmploymentRelation = EmploymentRelations.SelectedInt(cmbArbeidsverhouding, 1);
  if (d->FCountryCode == "FR") {
    d->FDpae = chkDPAE->Checked() ? 0 : 2;
    d->FShowDpae = chkDPAE->Checked();
  }
}

void TfrmwizPersoneel70::CheckNext(TdmPersoneelsRegistratie *d, bool &Allow) {
  if (d->FInServiceDate <= 0)
    Refuse(Allow, TranslateText("De datum in dienst is niet ingevuld. Geef een datum in dienst op."), edtDatumInDienst);
}

// ---------------------------------------------------------------- "AtExpense"

void TfrmWizPersoneel71::BindComponents() {
  TfrmwizPersoneelBase::BindComponents();
  Bind(chkPartnerTenLaste, "chkPartnerTenLaste");
  Bind(edtKinderenTenLaste, "edtKinderenTenLaste");
  Bind(edtAnderenTenLaste, "edtAnderenTenLaste");
}

void TfrmWizPersoneel71::LoadInformation(TdmPersoneelsRegistratie *d) {
  chkPartnerTenLaste->SetChecked(d->FSpouseAtExpense);
  edtKinderenTenLaste->SetText(std::to_string(d->FNbrChildAtExpense));
  edtAnderenTenLaste->SetText(std::to_string(d->FNbrOtherPersonAtExpense));
}

void TfrmWizPersoneel71::SaveInformation(TdmPersoneelsRegistratie *d) {
  d->FSpouseAtExpense = chkPartnerTenLaste->Checked();
  d->FNbrChildAtExpense = std::max(0, StrToIntDef(Trim(edtKinderenTenLaste->Text()), 0));
  d->FNbrOtherPersonAtExpense = std::max(0, StrToIntDef(Trim(edtAnderenTenLaste->Text()), 0));
}

// ---------------------------------------------------------------- "Extra gegevens" of the edit wizard

void TfrmwizPersoneel80::BindComponents() {
  TfrmwizPersoneelBase::BindComponents();
  Bind(cmbSoortLoner, "cmbSoortLoner");
  Bind(cmbArbeidsverhouding, "cmbArbeidsverhouding");
  Bind(edtDatumInDienst, "edtDatumInDienst");
}

void TfrmwizPersoneel80::LoadInformation(TdmPersoneelsRegistratie *d) {
  WageEarnerKinds.Fill(cmbSoortLoner, "select SL_KODE_SOORT_LONER, SL_OMSCHRIJVING from TBL_WERKNEMER_SOORT_LONER "
                                      "order by SL_KODE_SOORT_LONER");
  EmploymentRelations.Fill(cmbArbeidsverhouding, "select AA_ID, AA_OMSCHRIJVING from TBL_ALGEMEEN_ARBEIDSVERHOUDING "
                                                 "order by AA_ID");
  WageEarnerKinds.Select(cmbSoortLoner, std::to_string(d->FWageEarnerKind));
  EmploymentRelations.Select(cmbArbeidsverhouding, std::to_string(d->FEmploymentRelation));
  edtDatumInDienst->SetDate(d->FInServiceDate > 0 ? d->FInServiceDate : 0);
}

void TfrmwizPersoneel80::SaveInformation(TdmPersoneelsRegistratie *d) {
  d->FWageEarnerKind = WageEarnerKinds.SelectedInt(cmbSoortLoner, d->FWageEarnerKind);
  d->FEmploymentRelation = EmploymentRelations.SelectedInt(cmbArbeidsverhouding, d->FEmploymentRelation);
  if (DateOf(edtDatumInDienst) > 0)
    d->FInServiceDate = DateOf(edtDatumInDienst);
}

// ---------------------------------------------------------------- "Arbeidsovereenkomst"

void TfrmwizPersoneel90::BindComponents() {
  TfrmwizPersoneelBase::BindComponents();
  Bind(cmbContractType, "cmbContractType");
  Bind(edtStartdatum, "edtStartdatum");
  Bind(edtEinddatum, "edtEinddatum");
  Bind(edtProeftijdTot, "edtProeftijdTot");
  Bind(edtUrenPerWeek, "edtUrenPerWeek");
  Bind(chkFullTime, "chkFullTime");
}

void TfrmwizPersoneel90::LoadInformation(TdmPersoneelsRegistratie *d) {
  ContractTypes.Fill(cmbContractType, "select ATE_ID, ATE_OMSCHRIJVING from TBL_ARBEIDSOVEREENKOMST_TYPE order by ATE_ID",
                     true);
  ContractTypes.Select(cmbContractType, std::to_string(d->FContractTypeId));
  edtStartdatum->SetDate(d->FContractStart > 0 ? d->FContractStart : d->FInServiceDate);
  edtEinddatum->SetDate(d->FContractEnd > 0 ? d->FContractEnd : 0);
  edtProeftijdTot->SetDate(d->FProbationLastDay > 0 ? d->FProbationLastDay : 0);
  edtUrenPerWeek->SetText(FloatText(d->FHoursPerWeek));
  chkFullTime->SetChecked(d->FFullTime);
}

void TfrmwizPersoneel90::SaveInformation(TdmPersoneelsRegistratie *d) {
  d->FContractTypeId = ContractTypes.SelectedInt(cmbContractType, -1);
  d->FContractStart = DateOf(edtStartdatum);
  d->FContractEnd = DateOf(edtEinddatum);
  d->FProbationLastDay = DateOf(edtProeftijdTot);
  d->FHoursPerWeek = ToFloat(edtUrenPerWeek->Text());
  d->FFullTime = chkFullTime->Checked();
  d->FSetExpectedLeaveDate = d->FContractTypeId > 0 && d->FContractEnd > 0;
}

void TfrmwizPersoneel90::CheckNext(TdmPersoneelsRegistratie *d, bool &Allow) {
  if (d->FContractTypeId > 0 && d->FContractEnd > 0 && d->FContractEnd < d->FContractStart)
    Refuse(Allow, TranslateText("De einddatum ligt voor de startdatum."), edtEinddatum);
}
