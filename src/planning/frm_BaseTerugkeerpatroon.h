#pragma once
// TfrmBaseTerugkeerPatroon ("Terugkeerpatroon"): the modal dialog in which a user sets one
// recurrence pattern: daily, weekly, monthly or a grid of N days, from when until when, at what
// times, for how many hours, in which season, with which availability type. It writes nothing:
// the caller fills its values, shows it, and after OK calls GatherValues and reads them back
// (TTerugkeerList::StoreFromEditor).

#include <string>

#include "planning/un_ReturnTypes.h"
#include "platform/rtl/DateUtils.h"
#include "ui/Frm_QuorvanelDialogs.h"

class TCheckBox;
class TComboBox;
class TDateEdit;
class TEdit;
class TGroupBox;
class TLabel;
class TPanel;
class TRadioButton;
class TSpinEdit;

class TfrmBaseTerugkeerPatroon : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmBaseTerugkeerPatroon, TFrmQuorvanelOkCancel)
public:
  explicit TfrmBaseTerugkeerPatroon(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}

  // ---- the values (enumerations as in TReturnItem)
  int ItemID = 0;
  int ParentID = -1;
  int ResourceKind = -1;
  std::string AvailabilityGroup;
  int AvailabilityTypeID = -1;
  uint8_t AvailabilityKind = 0;
  bool AllDay = false;
  TDateTime TimeFrom = 0, TimeUntil = 0;
  TDateTime DateFrom = 0, DateUntil = 0;
  TReturnPatternTerm ReturnTerm = rptUndefined;
  int StopsAfterNTimes = -1;
  TReturnPatternPeriod ReturnPeriod = rppWeekly;
  TReturnPatternDayType DayType = rpdtWorkingDays;
  int EveryNDays = -1;
  int EveryNWeeks = -1;
  TWeekDays Weekdays = 0;
  TNDayDays NDayDays = 0;
  int StartWeek = 1;
  TReturnPatternMonthType MonthType = rpmtDayNOfMonthN;
  int DayOfMonth = -1;
  int EveryNMonths = -1;
  TReturnPatternMonthSpecifiedDay DayTypeOfMonth = rpmsdFirst;
  TReturnPatternDay ReturnDayOfMonth = rpdMonday;
  double PlanHours = 0;
  bool ShowPlanHours = false;
  int HourType = 1;
  bool Season = false;
  TDateTime StartSeason = 0, EndSeason = 0;
  bool Loaded = false;
  bool AllowEndOnStart = false;

  void SetParentCaption(const std::string &Text);
  void SetParentText(const std::string &Text);
  virtual void InitNewPattern() {}
  virtual void SetHourType(int Value) { HourType = Value; }
  // Reads the controls into the values.
  void GatherValues();

  // ---- components
  TLabel *lblParent = nullptr, *lblItemType = nullptr;
  TEdit *edtParent = nullptr;
  TComboBox *cmbItemType = nullptr;
  TGroupBox *grpPatroon = nullptr, *grpRange = nullptr, *grpTijden = nullptr, *grpSeizoen = nullptr;
  TRadioButton *rbDagelijks = nullptr, *rbWekelijks = nullptr, *rbMaandelijks = nullptr, *rbNDagen = nullptr;
  TPanel *pnlDagelijks = nullptr, *pnlWekelijks = nullptr, *pnlMaandelijks = nullptr, *pnlNDagen = nullptr;
  TRadioButton *rdbDagelijksElkeNDagen = nullptr, *rdbElkeWerkdag = nullptr;
  TSpinEdit *seDagen = nullptr, *seWeken = nullptr, *seStartWeek = nullptr, *seNDagen = nullptr, *seNHerhaal = nullptr;
  TCheckBox *chkWeekday[7] = {};
  TCheckBox *chkday[MaxCycleDays] = {};
  TLabel *lblStartWeek = nullptr;
  TRadioButton *rdbMaandelijksDagen = nullptr, *rdbMaandelijksDagNamen = nullptr;
  TSpinEdit *seDagInMaand = nullptr, *seMaanden1 = nullptr, *seMaanden2 = nullptr;
  TComboBox *cmbHoeveelste = nullptr, *cmbDagNaam = nullptr;
  TDateEdit *edtStart = nullptr, *edtEinde = nullptr;
  TRadioButton *rdbOnbepaald = nullptr, *rdbAantalKeer = nullptr, *rdbEindigtOp = nullptr;
  TSpinEdit *seAantal = nullptr;
  TRadioButton *rdbHeleDag = nullptr, *rdbTijd = nullptr;
  TEdit *edtTijdVan = nullptr, *edtTijdTot = nullptr, *edtUren = nullptr;
  TLabel *lblTijdTot = nullptr, *lblUren = nullptr;
  TCheckBox *chkSeizoen = nullptr;
  TSpinEdit *seStartDag = nullptr, *seEindDag = nullptr;
  TComboBox *cmbStartMaand = nullptr, *cmbEindMaand = nullptr;

  // ---- handlers
  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void PeriodClick(TObject *Sender);
  void AllDayClick(TObject *Sender);
  void btnOkClick(TObject *Sender);
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void TimesChanged();
  void HoursChanged();

protected:
  void BindComponents() override;

private:
  bool FUpdating = false;
  int FInitialStartWeek = -1;
  std::vector<int> FAvailabilityValues;
  void ShowValues();
  void ShowPatternValues();
  void ShowPeriodPanels();
  TReturnPatternPeriod SelectedPeriod() const;
};

// "H:MM" and back; -1 for a text that is no time of day.
std::string TimeToText(TDateTime time);
TDateTime TextToTime(const std::string &text);
