#include "ui/Frm_AanpassenPeriodeIndeling.h"

#include "core/session/Dm_Periodes.h"
#include "core/session/un_PeriodTables.h"
#include "db/un_SharedRoutinesDb.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrmAanpassenPeriodeIndeling, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmAanpassenPeriodeIndeling, Frm_AanpassenPeriodeIndeling)
TL_PUBLISHED(TFrmAanpassenPeriodeIndeling) {
  P.Method<TNotifyEvent>("RgPeriodeTypeClick", &TFrmAanpassenPeriodeIndeling::RgPeriodeTypeClick);
  P.Method<TNotifyEvent>("Edt_EersteLoondagExit", &TFrmAanpassenPeriodeIndeling::Edt_EersteLoondagExit);
  P.Method<TNotifyEvent>("BtnOkClick", &TFrmAanpassenPeriodeIndeling::BtnOkClick);
}

void TFrmAanpassenPeriodeIndeling::BindComponents() {
  Bind(LblEersteDag, "LblEersteDag");
  Bind(LblLaatsteDag, "LblLaatsteDag");
  Bind(Edt_EersteLoondag, "Edt_EersteLoondag");
  Bind(Edt_LaatsteLoondag, "Edt_LaatsteLoondag");
  Bind(RgPeriodeType, "RgPeriodeType");
  Bind(RgAantalPeriodes, "RgAantalPeriodes");
  Bind(BtnOk, "BtnOk");
  Bind(BtnAnnuleren, "BtnAnnuleren");
  for (const char *t : {"Maand", "4 Weken"}) RgPeriodeType->Items()->Add(TranslateText(t));
  for (const char *t : {"12", "13", "14"}) RgAantalPeriodes->Items()->Add(t);
}

void TFrmAanpassenPeriodeIndeling::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  FYear = tl::db::CurrentAdministrationYear();
  Edt_EersteLoondag->SetDate(EncodeDate(FYear, 1, 1));
  Edt_LaatsteLoondag->SetDate(EncodeDate(FYear, 12, 31));
  SetLabels();
  // The wage year's division as it stands: more than twelve wage periods are four-weekly.
  int periods = 0;
  try {
    TDmPeriodes periodes;
    periods = periodes.GetCalcPeriodCount() - 1; // period 0 holds the previous year
  } catch (const std::exception &) {
    periods = 0;
  }
  RgPeriodeType->SetItemIndex(periods > 12 ? 1 : 0);
  if (periods > 13) RgAantalPeriodes->SetItemIndex(2);
}

void TFrmAanpassenPeriodeIndeling::SetLabels() {
  const std::string year = IntToStr(FYear);
  LblEersteDag->SetCaption(TranslateText(FBookYear ? "Eerste dag in boekjaar " : "Eerste dag in loonjaar ") + year);
  LblLaatsteDag->SetCaption(TranslateText(FBookYear ? "Laatste dag in boekjaar " : "Laatste dag in loonjaar ") + year);
}

void TFrmAanpassenPeriodeIndeling::SetForBookYear(bool Value) {
  FBookYear = Value;
  SetLabels();
}

void TFrmAanpassenPeriodeIndeling::RgPeriodeTypeClick(TObject *) {
  if (RgPeriodeType->ItemIndex() == 0) RgAantalPeriodes->SetItemIndex(0);
  else if (RgPeriodeType->ItemIndex() == 1) RgAantalPeriodes->SetItemIndex(1);
}

void TFrmAanpassenPeriodeIndeling::Edt_EersteLoondagExit(TObject *) {
  if (Edt_EersteLoondag->Empty()) return;
  Edt_LaatsteLoondag->SetDate(Edt_EersteLoondag->Date() + (RgAantalPeriodes->ItemIndex() == 1 ? 363 : 364));
}

int TFrmAanpassenPeriodeIndeling::Scheme() const {
  switch (RgAantalPeriodes->ItemIndex()) {
  case 1:
    return 3;
  case 2:
    return 4;
  default:
    return 0;
  }
}

TDateTime TFrmAanpassenPeriodeIndeling::SplitDate() const {
  return FirstFourWeekSplitDate(Edt_EersteLoondag->Date());
}

std::unique_ptr<TdocDatePeriodSet> TFrmAanpassenPeriodeIndeling::Periods() const {
  TAnnualConversionPeriod conversion;
  conversion.DatabaseName = "Quorvanel";
  conversion.Year = FYear;
  conversion.Scheme = Scheme();
  return BuildPeriodSet(conversion, {Edt_EersteLoondag->Date(), Edt_LaatsteLoondag->Date()}, Scheme(), SplitDate());
}

void TFrmAanpassenPeriodeIndeling::BtnOkClick(TObject *) {
  // Rebuilding the periods from this window is not available: nothing is changed.
  throw Exception(TranslateText("This function is currently not available"));
}
