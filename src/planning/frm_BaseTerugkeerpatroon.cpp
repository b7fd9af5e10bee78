#include "planning/frm_BaseTerugkeerpatroon.h"

#include <cmath>

#include "core/objects/AlgUtils.h"
#include "db/DBUtils.h"
#include "planning/un_TerugkeerList.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "ui/un_Translate.h"

// The editor's spin edits stand in its resource; the class is known by name from here on.
TL_REGISTER_CLASS(TSpinEdit)
TL_IMPLEMENT_FORM(TfrmBaseTerugkeerPatroon, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmBaseTerugkeerPatroon, frm_BaseTerugkeerpatroon)

TL_PUBLISHED(TfrmBaseTerugkeerPatroon) {
  P.Method<TNotifyEvent>("PeriodClick", &TfrmBaseTerugkeerPatroon::PeriodClick);
  P.Method<TNotifyEvent>("AllDayClick", &TfrmBaseTerugkeerPatroon::AllDayClick);
}

namespace {
const char *const kWeekdayBoxes[7] = {"chkMaandag", "chkDinsdag",  "chkWoensdag", "chkDonderdag",
                                      "chkVrijdag", "chkZaterdag", "chkZondag"};

void Range(TSpinEdit *e, int lo, int hi, int value) {
  e->SetMinValue(lo);
  e->SetMaxValue(hi);
  e->SetValue(value);
}

} // namespace

// Hours typed with a comma or a point.
double ParseHours(const std::string &text, double otherwise) {
  std::string t = StringReplace(Trim(text), ",", ".", {rfReplaceAll});
  if (t.empty())
    return otherwise;
  char *end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  return end && *end == 0 ? v : otherwise;
}

std::string TimeToText(TDateTime time) {
  double f = time - std::floor(time);
  int minutes = static_cast<int>(std::lround(f * 1440));
  if (minutes >= 1440)
    minutes = 1439;
  return Format("%d:%.2d", {minutes / 60, minutes % 60});
}

TDateTime TextToTime(const std::string &text) {
  std::string t = Trim(text);
  size_t colon = t.find(':');
  if (colon == std::string::npos)
    return -1;
  int h = StrToIntDef(t.substr(0, colon), -1), m = StrToIntDef(t.substr(colon + 1), -1);
  if (h < 0 || h > 24 || m < 0 || m > 59 || (h == 24 && m > 0))
    return -1;
  return (h * 60 + m) / 1440.0;
}

void TfrmBaseTerugkeerPatroon::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(lblParent, "lblParent");
  Bind(lblItemType, "lblItemType");
  Bind(edtParent, "edtParent");
  Bind(cmbItemType, "cmbItemType");
  Bind(grpPatroon, "grpPatroon");
  Bind(grpRange, "grpRange");
  Bind(grpTijden, "grpTijden");
  Bind(grpSeizoen, "grpSeizoen");
  Bind(rbDagelijks, "rbDagelijks");
  Bind(rbWekelijks, "rbWekelijks");
  Bind(rbMaandelijks, "rbMaandelijks");
  Bind(rbNDagen, "rbNDagen");
  Bind(pnlDagelijks, "pnlDagelijks");
  Bind(pnlWekelijks, "pnlWekelijks");
  Bind(pnlMaandelijks, "pnlMaandelijks");
  Bind(pnlNDagen, "pnlNDagen");
  Bind(rdbDagelijksElkeNDagen, "rdbDagelijksElkeNDagen");
  Bind(rdbElkeWerkdag, "rdbElkeWerkdag");
  Bind(seDagen, "seDagen");
  Bind(seWeken, "seWeken");
  Bind(seStartWeek, "seStartWeek");
  Bind(lblStartWeek, "lblStartWeek");
  Bind(seNDagen, "seNDagen");
  Bind(seNHerhaal, "seNHerhaal");
  for (int d = 0; d < 7; ++d)
    Bind(chkWeekday[d], kWeekdayBoxes[d]);
  for (int d = 0; d < MaxCycleDays; ++d)
    Bind(chkday[d], ("chkday" + std::to_string(d + 1)).c_str());
  Bind(rdbMaandelijksDagen, "rdbMaandelijksDagen");
  Bind(rdbMaandelijksDagNamen, "rdbMaandelijksDagNamen");
  Bind(seDagInMaand, "seDagInMaand");
  Bind(seMaanden1, "seMaanden1");
  Bind(seMaanden2, "seMaanden2");
  Bind(cmbHoeveelste, "cmbHoeveelste");
  Bind(cmbDagNaam, "cmbDagNaam");
  Bind(edtStart, "edtStart");
  Bind(edtEinde, "edtEinde");
  Bind(rdbOnbepaald, "rdbOnbepaald");
  Bind(rdbAantalKeer, "rdbAantalKeer");
  Bind(rdbEindigtOp, "rdbEindigtOp");
  Bind(seAantal, "seAantal");
  Bind(rdbHeleDag, "rdbHeleDag");
  Bind(rdbTijd, "rdbTijd");
  Bind(edtTijdVan, "edtTijdVan");
  Bind(edtTijdTot, "edtTijdTot");
  Bind(edtUren, "edtUren");
  Bind(lblTijdTot, "lblTijdTot");
  Bind(lblUren, "lblUren");
  Bind(chkSeizoen, "chkSeizoen");
  Bind(seStartDag, "seStartDag");
  Bind(seEindDag, "seEindDag");
  Bind(cmbStartMaand, "cmbStartMaand");
  Bind(cmbEindMaand, "cmbEindMaand");
}

void TfrmBaseTerugkeerPatroon::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  SetHeader(TranslateText("Terugkeerpatroon"), TranslateText("U kunt hier een terugkeerpatroon instellen."));
  Range(seDagen, 1, 365, 1);
  Range(seWeken, 1, 52, 1);
  Range(seStartWeek, 1, 1, 1);
  Range(seNDagen, 2, MaxCycleDays, 14);
  Range(seNHerhaal, 1, 52, 1);
  Range(seDagInMaand, 1, 31, 1);
  Range(seMaanden1, 1, 12, 1);
  Range(seMaanden2, 1, 12, 1);
  Range(seAantal, 1, 365, 10);
  Range(seStartDag, 1, 31, 1);
  Range(seEindDag, 1, 31, 1);
  cmbHoeveelste->SetItemIndex(0);
  cmbDagNaam->SetItemIndex(1);
  cmbStartMaand->SetItemIndex(2);
  cmbEindMaand->SetItemIndex(8);
  chkWeekday[wdMonday]->SetChecked(true);
  btnOk->SetModalResult(mrNone);
  btnOk->OnClick = [this](TObject *s) { btnOkClick(s); };
  OnCloseQuery = [this](TObject *s, bool &CanClose) { FormCloseQuery(s, CanClose); };
  edtTijdVan->OnChange = [this](TObject *) { TimesChanged(); };
  edtTijdTot->OnChange = [this](TObject *) { TimesChanged(); };
  edtUren->OnChange = [this](TObject *) { HoursChanged(); };
  seWeken->OnChange = [this](TObject *) {
    int n = seWeken->Value();
    seStartWeek->SetMaxValue(std::max(1, n));
    seStartWeek->SetEnabled(n != 1);
    lblStartWeek->SetEnabled(n != 1);
    if (n == 1)
      seStartWeek->SetValue(1);
  };
  seNDagen->OnChange = [this](TObject *) {
    int n = seNDagen->Value();
    for (int d = 0; d < MaxCycleDays; ++d)
      chkday[d]->SetVisible(d < n);
  };
}

void TfrmBaseTerugkeerPatroon::SetParentCaption(const std::string &Text) { lblParent->SetCaption(TranslateText(Text)); }
void TfrmBaseTerugkeerPatroon::SetParentText(const std::string &Text) { edtParent->SetText(Text); }

TReturnPatternPeriod TfrmBaseTerugkeerPatroon::SelectedPeriod() const {
  if (rbDagelijks->Checked())
    return rppDaily;
  if (rbMaandelijks->Checked())
    return rppMonthly;
  if (rbNDagen->Checked())
    return rppNDays;
  if (rbWekelijks->Checked())
    return rppWeekly;
  return ReturnPeriod;
}

void TfrmBaseTerugkeerPatroon::ShowPeriodPanels() {
  TReturnPatternPeriod p = SelectedPeriod();
  pnlDagelijks->SetVisible(p == rppDaily);
  pnlWekelijks->SetVisible(p == rppWeekly);
  pnlMaandelijks->SetVisible(p == rppMonthly);
  pnlNDagen->SetVisible(p == rppNDays);
}

void TfrmBaseTerugkeerPatroon::PeriodClick(TObject *) { ShowPeriodPanels(); }

void TfrmBaseTerugkeerPatroon::AllDayClick(TObject *) {
  AllDay = rdbHeleDag->Checked();
  edtTijdTot->SetVisible(!AllDay);
  lblTijdTot->SetVisible(!AllDay);
}

void TfrmBaseTerugkeerPatroon::TimesChanged() {
  if (FUpdating)
    return;
  FUpdating = true;
  TDateTime f = TextToTime(edtTijdVan->Text()), t = TextToTime(edtTijdTot->Text());
  if (f >= 0 && t >= 0) {
    TimeFrom = f;
    TimeUntil = t;
    double hours = (t - f) * 24;
    if (hours < 0) // the block runs past midnight
      hours = (1 - f + t) * 24;
    edtUren->SetText(FormatFloat("0.##", RoundDecimals(hours, 7)));
  }
  FUpdating = false;
}

void TfrmBaseTerugkeerPatroon::HoursChanged() {
  if (FUpdating)
    return;
  FUpdating = true;
  double hours = ParseHours(edtUren->Text(), -1);
  TDateTime f = TextToTime(edtTijdVan->Text());
  if (hours >= 0 && f >= 0) {
    TDateTime t = f + hours / 24;
    TimeUntil = t - std::floor(t);
    edtTijdTot->SetText(TimeToText(TimeUntil));
  }
  FUpdating = false;
}

void TfrmBaseTerugkeerPatroon::ShowPatternValues() {
  switch (ReturnPeriod) {
  case rppDaily:
    rbDagelijks->SetChecked(true);
    break;
  case rppMonthly:
    rbMaandelijks->SetChecked(true);
    break;
  case rppNDays:
    rbNDagen->SetChecked(true);
    break;
  default:
    rbWekelijks->SetChecked(true);
  }
  if (DayType == rpdtWorkingDays)
    rdbElkeWerkdag->SetChecked(true);
  else
    rdbDagelijksElkeNDagen->SetChecked(true);
  if (EveryNDays > 0) {
    seDagen->SetValue(EveryNDays);
    if (ReturnPeriod == rppNDays)
      seNDagen->SetValue(EveryNDays);
  }
  if (EveryNWeeks > 0) {
    seWeken->SetValue(EveryNWeeks);
    seNHerhaal->SetValue(EveryNWeeks);
  }
  if (ReturnPeriod == rppWeekly || Weekdays != 0)
    for (int d = 0; d < 7; ++d)
      chkWeekday[d]->SetChecked(InSet(Weekdays, d));
  for (int d = 0; d < MaxCycleDays; ++d)
    chkday[d]->SetChecked(InNDays(NDayDays, d));
  if (seStartWeek->MaxValue() < StartWeek)
    seStartWeek->SetMaxValue(StartWeek);
  seStartWeek->SetValue(StartWeek);
  if (MonthType == rpmtSpecifiedDayOfMonthN)
    rdbMaandelijksDagNamen->SetChecked(true);
  else
    rdbMaandelijksDagen->SetChecked(true);
  if (DayOfMonth > 0)
    seDagInMaand->SetValue(DayOfMonth);
  if (EveryNMonths > 0)
    (MonthType == rpmtSpecifiedDayOfMonthN ? seMaanden2 : seMaanden1)->SetValue(EveryNMonths);
  cmbHoeveelste->SetItemIndex(DayTypeOfMonth);
  cmbDagNaam->SetItemIndex(ReturnDayOfMonth);
  switch (ReturnTerm) {
  case rptEndAfterNTimes:
    rdbAantalKeer->SetChecked(true);
    if (StopsAfterNTimes > 0)
      seAantal->SetValue(StopsAfterNTimes);
    break;
  case rptEndOnDate:
    rdbEindigtOp->SetChecked(true);
    break;
  default:
    rdbOnbepaald->SetChecked(true);
  }
}

void TfrmBaseTerugkeerPatroon::ShowValues() {
  FUpdating = true;
  // A new pattern keeps what the resource preselects (weekly on Monday, no end); a loaded one
  // shows its own values.
  if (Loaded)
    ShowPatternValues();
  if (DateFrom >= 1)
    edtStart->SetDate(DateFrom);
  if (DateUntil >= 1)
    edtEinde->SetDate(DateUntil);
  (AllDay ? rdbHeleDag : rdbTijd)->SetChecked(true);
  edtTijdVan->SetText(TimeToText(TimeFrom));
  edtTijdTot->SetText(TimeToText(TimeUntil));
  double hours = (TimeUntil - TimeFrom) * 24;
  if (hours < 0)
    hours = (1 - TimeFrom + TimeUntil) * 24;
  edtUren->SetText(FormatFloat("0.##", RoundDecimals(PlanHours > 0 ? PlanHours : hours, 7)));
  chkSeizoen->SetChecked(Season);
  if (StartSeason >= 1) {
    seStartDag->SetValue(DayOf(StartSeason));
    cmbStartMaand->SetItemIndex(MonthOf(StartSeason) - 1);
  }
  if (EndSeason >= 1) {
    seEindDag->SetValue(DayOf(EndSeason));
    cmbEindMaand->SetItemIndex(MonthOf(EndSeason) - 1);
  }
  for (size_t i = 0; i < FAvailabilityValues.size(); ++i)
    if (FAvailabilityValues[i] == AvailabilityTypeID)
      cmbItemType->SetItemIndex(static_cast<int>(i));
  FUpdating = false;
  AllDayClick(nullptr);
  ShowPeriodPanels();
  // Only the days of the cycle are offered.
  for (int d = 0; d < MaxCycleDays; ++d)
    chkday[d]->SetVisible(d < seNDagen->Value());
}

void TfrmBaseTerugkeerPatroon::FormShow(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormShow(Sender);
  // The availability types of the group, by their value.
  cmbItemType->Items()->Clear();
  FAvailabilityValues.clear();
  if (!AvailabilityGroup.empty()) {
    auto q = NewQuery();
    tl::db::OpenWith(*q, "select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = :G order by DS_ID",
                     {{"G", Variant(AvailabilityGroup)}});
    for (; !q->Eof(); q->Next()) {
      FAvailabilityValues.push_back(StrToIntDef(q->Fields()[0]->AsString(), -1));
      cmbItemType->Items()->Add(TranslateText(q->Fields()[1]->AsString()));
    }
  }
  if (!Loaded) {
    if (DateFrom < 1)
      DateFrom = Date();
    if (DateUntil < 1)
      DateUntil = Date();
    // Now, on the nearest quarter of an hour, for half an hour.
    double quarters = std::nearbyint((Now() - std::floor(Now())) * 1440 / 15);
    TimeFrom = quarters * 15 / 1440;
    TimeUntil = TimeFrom + 1.0 / 48;
    InitNewPattern();
    AllDay = false;
    ReturnTerm = rptUndefined;
  }
  ShowValues();
  lblUren->SetVisible(ShowPlanHours || true);
}

void TfrmBaseTerugkeerPatroon::GatherValues() {
  ReturnPeriod = SelectedPeriod();
  ReturnTerm = rdbAantalKeer->Checked() ? rptEndAfterNTimes : rdbEindigtOp->Checked() ? rptEndOnDate : rptUndefined;
  StopsAfterNTimes = ReturnTerm == rptEndAfterNTimes ? seAantal->Value() : -1;
  switch (ReturnPeriod) {
  case rppDaily:
    if (rdbDagelijksElkeNDagen->Checked()) {
      DayType = rpdtEveryNDays;
      EveryNDays = seDagen->Value();
    } else {
      DayType = rpdtWorkingDays;
      EveryNDays = -1;
    }
    break;
  case rppWeekly:
    EveryNWeeks = seWeken->Value();
    Weekdays = 0;
    for (int d = 0; d < 7; ++d)
      if (chkWeekday[d]->Checked())
        Include(Weekdays, d);
    StartWeek = seStartWeek->Value();
    break;
  case rppMonthly:
    if (rdbMaandelijksDagen->Checked()) {
      MonthType = rpmtDayNOfMonthN;
      DayOfMonth = seDagInMaand->Value();
      EveryNMonths = seMaanden1->Value();
    } else {
      MonthType = rpmtSpecifiedDayOfMonthN;
      DayTypeOfMonth = static_cast<TReturnPatternMonthSpecifiedDay>(std::max(0, cmbHoeveelste->ItemIndex()));
      ReturnDayOfMonth = static_cast<TReturnPatternDay>(std::max(0, cmbDagNaam->ItemIndex()));
      EveryNMonths = seMaanden2->Value();
    }
    break;
  case rppNDays:
    EveryNWeeks = seNHerhaal->Value();
    EveryNDays = seNDagen->Value();
    NDayDays = 0;
    for (int d = 0; d < EveryNDays; ++d)
      if (chkday[d]->Checked())
        IncludeNDay(NDayDays, d);
    break;
  default:
    break;
  }
  DateFrom = edtStart->Empty() ? 0 : std::floor(edtStart->Date());
  DateUntil = edtEinde->Empty() ? 0 : std::floor(edtEinde->Date());
  AllDay = rdbHeleDag->Checked();
  TDateTime f = TextToTime(edtTijdVan->Text()), t = TextToTime(edtTijdTot->Text());
  if (f >= 0)
    TimeFrom = f;
  if (t >= 0)
    TimeUntil = t;
  PlanHours = ParseHours(edtUren->Text(), 0);
  Season = chkSeizoen->Checked();
  StartSeason = EncodeDate(1900, std::max(0, cmbStartMaand->ItemIndex()) + 1,
                           std::min(seStartDag->Value(), DaysInAMonth(1900, std::max(0, cmbStartMaand->ItemIndex()) + 1)));
  EndSeason = EncodeDate(1900, std::max(0, cmbEindMaand->ItemIndex()) + 1,
                         std::min(seEindDag->Value(), DaysInAMonth(1900, std::max(0, cmbEindMaand->ItemIndex()) + 1)));
  int index = cmbItemType->ItemIndex();
  if (index >= 0 && index < static_cast<int>(FAvailabilityValues.size()))
    AvailabilityTypeID = FAvailabilityValues[index];
}

void TfrmBaseTerugkeerPatroon::btnOkClick(TObject *) {
  TReturnPatternPeriod period = SelectedPeriod();
  if ((period == rppDaily || period == rppNDays) && ItemID != 0 &&
      RecordCountOf(DefaultDatabaseName, "select RI_ID from TBL_RETURN_ITEM where RI_PARENT_ID = " + std::to_string(ItemID) +
                                             " and RI_RETURN_PERIOD in (1, 2)") > 0) {
    MessageDlgTitled(Application->Title(),
                     TranslateText("The frequency of the recurring pattern will be different than the one on assigned "
                                   "employees. This can generate errors. In order to prevent errors it is better to close "
                                   "this task and create a new one and a new recurring pattern on the task."),
                     mtWarning, mbOK, mbOK);
    return;
  }
  if (period == rppMonthly && rdbMaandelijksDagen->Checked() && seDagInMaand->Value() >= 30)
    MessageDlgTitled(TranslateText("Beschikbaarheids"),
                     Format(TranslateText("Sommige maanden hebben minder dan %s dagen. Voor deze dagen, zal dit "
                                          "beschikbaarheidsitem op de laatste dag van de maand gezet worden."),
                            {std::to_string(seDagInMaand->Value())}),
                     mtInformation, mbOK, mbOK);
  if (period == rppWeekly) {
    bool any = false;
    for (auto *c : chkWeekday)
      any = any || c->Checked();
    if (!any) {
      MessageDlgTitled(Application->Title(), TranslateText("U moet minimaal 1 dag selecteren in het terugkeer patroon!"),
                       mtInformation, mbOK, mbOK);
      return;
    }
  }
  SetModalResult(mrOk);
}

void TfrmBaseTerugkeerPatroon::FormCloseQuery(TObject *, bool &CanClose) {
  if (ModalResult() != mrOk)
    return;
  int index = cmbItemType->ItemIndex();
  if (AvailabilityTypeID == -1 && (index < 0 || index >= static_cast<int>(FAvailabilityValues.size()))) {
    MessageDlgTitled(Caption(), TranslateText("U moet een type beschikbaarheid selecteren"), mtInformation, mbOK, mbOK);
    CanClose = false;
    return;
  }
  if (rdbEindigtOp->Checked()) {
    TDateTime s = edtStart->Date(), e = edtEinde->Date();
    bool bad = edtEinde->Empty() || (AllowEndOnStart ? e < s : e <= s);
    if (bad) {
      MessageDlgTitled(Caption(),
                       TranslateText("De einddatum van het terugkeerpatroon ligt voor of op de startdatum. Dit is niet mogelijk."),
                       mtInformation, mbOK, mbOK);
      CanClose = false;
    }
  }
}

// ---- the record list and the editor

int TTerugkeerList::StoreFromEditor(TfrmBaseTerugkeerPatroon *Editor, int Index) {
  Editor->GatherValues();
  TTerugkeerItem it = Index >= 0 ? GetItem(Index) : NewItem();
  it.RelatieID = Editor->ParentID;
  it.KindID = Editor->ResourceKind;
  it.Beschikbaarheid.ID = Editor->AvailabilityTypeID;
  it.HeleDag = Editor->AllDay;
  if (!Editor->AllDay) {
    it.TijdVan = Editor->TimeFrom;
    it.TijdTot = Editor->TimeUntil;
  }
  if (it.DatumVan != std::optional<TDateTime>(Editor->DateFrom))
    it.DateChanged = true;
  it.DatumVan = Editor->DateFrom;
  it.TerugkeerTermijn = Editor->ReturnTerm;
  it.TerugkeerStopNaAantal = Editor->ReturnTerm == rptEndAfterNTimes ? Editor->StopsAfterNTimes : -1;
  if (Editor->ReturnTerm == rptEndOnDate) {
    it.DatumTot = Editor->DateUntil;
    it.DateChanged = true;
  } else
    it.DatumTot.reset();
  it.TerugkeerPeriode = Editor->ReturnPeriod;
  switch (Editor->ReturnPeriod) {
  case rppDaily:
    it.DagType = Editor->DayType;
    it.ElkeNDagen = Editor->DayType == rpdtEveryNDays ? Editor->EveryNDays : -1;
    if (Editor->DayType == rpdtWorkingDays)
      it.WelkeDagen = WorkingDays;
    break;
  case rppWeekly:
    it.ElkeNWeken = Editor->EveryNWeeks;
    it.WelkeDagen = Editor->Weekdays;
    it.StartWeek = Editor->StartWeek;
    break;
  case rppMonthly:
    it.MaandType = Editor->MonthType;
    it.DagInMaand = Editor->DayOfMonth;
    it.HoeveelsteDag = Editor->DayTypeOfMonth;
    it.MaandTerugkeerDag = Editor->ReturnDayOfMonth;
    it.ElkeNMaanden = Editor->EveryNMonths;
    break;
  case rppNDays:
    it.ElkeNWeken = Editor->EveryNWeeks;
    it.ElkeNDagen = Editor->EveryNDays;
    it.NDagen = Editor->NDayDays;
    break;
  default:
    break;
  }
  it.Uren = Editor->PlanHours;
  it.Typewerk = Editor->HourType;
  it.StartSeason = Editor->StartSeason;
  it.EndSeason = Editor->EndSeason;
  it.Season = Editor->Season;
  CalculateHours(it);
  if (OnItemFromEditor)
    OnItemFromEditor(it);
  if (Index < 0)
    return Add(it);
  Put(Index, it);
  return Index;
}

void TTerugkeerList::ShowInEditor(int Index, TfrmBaseTerugkeerPatroon *Editor) {
  const TTerugkeerItem &it = GetItem(Index);
  Editor->ItemID = it.ID;
  Editor->ParentID = it.RelatieID;
  Editor->ResourceKind = it.KindID;
  Editor->AvailabilityTypeID = it.Beschikbaarheid.ID;
  Editor->AllDay = it.HeleDag;
  if (!it.HeleDag) {
    Editor->TimeFrom = it.TijdVan.value_or(0);
    Editor->TimeUntil = it.TijdTot.value_or(0);
  }
  Editor->DateFrom = it.DatumVan.value_or(0);
  Editor->ReturnTerm = static_cast<TReturnPatternTerm>(it.TerugkeerTermijn);
  Editor->StopsAfterNTimes = it.TerugkeerStopNaAantal;
  Editor->DateUntil = it.DatumTot.value_or(0);
  Editor->ReturnPeriod = static_cast<TReturnPatternPeriod>(it.TerugkeerPeriode);
  Editor->DayType = static_cast<TReturnPatternDayType>(it.DagType);
  Editor->EveryNDays = it.ElkeNDagen;
  Editor->EveryNWeeks = it.ElkeNWeken;
  Editor->Weekdays = it.WelkeDagen;
  Editor->NDayDays = it.NDagen;
  Editor->StartWeek = it.StartWeek;
  Editor->MonthType = static_cast<TReturnPatternMonthType>(it.MaandType);
  Editor->DayOfMonth = it.DagInMaand;
  Editor->EveryNMonths = it.ElkeNMaanden;
  Editor->DayTypeOfMonth = static_cast<TReturnPatternMonthSpecifiedDay>(it.HoeveelsteDag % 5);
  Editor->ReturnDayOfMonth = static_cast<TReturnPatternDay>(it.MaandTerugkeerDag % 8);
  Editor->PlanHours = it.Uren;
  Editor->SetHourType(it.Typewerk);
  Editor->Loaded = true;
  Editor->Season = it.Season;
  Editor->StartSeason = it.StartSeason.value_or(0);
  Editor->EndSeason = it.EndSeason.value_or(0);
  if (OnItemToEditor) {
    TTerugkeerItem copy = it;
    OnItemToEditor(copy);
  }
}
