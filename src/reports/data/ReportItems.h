#pragma once
// The report entries of the report screens and what a report module reads from them: the
// report's parameters (parameter lines of WFD_PARAMS and of a kind's global options), its filter
// selections (WFD_FILTER lines with the keys the user checked), its sort order (WFD_ORDER lines)
// and the period table with the chosen periods or date range.
//
// What the user chose reaches a report's queries as values of parameters, never as part of the
// statement's text: GetFilterWhere gives a condition whose text keys stand as parameters
// (":RPF_1_0" ...) and AssignFilterParams gives them their values; numbers are written by the
// program from the numbers themselves. A report module does, for example:
//
//   qry->SQL()->SetText("select ... from tbl_x where (1 = 1)" + And(ReportItem->GetFilterWhere()));
//   ReportItem->AssignFilterParams(qry->Params());
//   qry->ParamByName("NAAM")->SetAsString(ReportItem->GetParamValue("Naam").AsString());
//
// The windows (the overview, its parameter controls and filter panels) keep these objects in
// step with their controls; nothing here includes window code.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/QvkbmMemTable.h"
#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Variant.h"

class TFrmQvOverzichten;
class TReportList;
class TReportParam;

// ---------------------------------------------------------------- parameters

// How a parameter shows: the registered control class of its line.
enum TReportParamKind { rpkNone, rpkCheckBox, rpkRadioGroup, rpkEdit, rpkComboBox };
TReportParamKind ReportParamKindOf(const std::string &controlClass);

class TReportParamCollectionItem : public TCollectionItem {
  TL_CLASS(TReportParamCollectionItem, TCollectionItem)
public:
  explicit TReportParamCollectionItem(TCollection *collection = nullptr) : TCollectionItem(collection) {}
  TReportParam *ReportParam = nullptr;
  std::string DisplayName() const override;
};

class TReportParamCollection : public TCollection {
  TL_CLASS(TReportParamCollection, TCollection)
public:
  TReportParamCollection();
  TReportParamCollectionItem *Items(int index) const;
  TReportParamCollectionItem *Add(TReportParam *param);
};

class TReportParam : public TObject {
  TL_CLASS(TReportParam, TObject)
public:
  TReportParam();
  ~TReportParam() override;

  std::string Name;    // as the line gives it
  std::string Caption; // translated name
  std::string ControlClass;
  TReportParamKind Kind = rpkNone;
  bool Checked = false;
  bool Enabled = false;
  int Value = 0;           // radio group: the chosen index
  std::string Text;        // edit: its text
  std::vector<std::string> Items; // radio group: translated items
  int Columns = 1;
  bool ShowCaption = false;
  TReportParam *Parent = nullptr; // the check box this one depends on
  TObject *Control = nullptr;     // the control the window made for it
  TReportParamCollection *Dependents() const { return FDependents.get(); }
  // Called whenever Enabled, Checked, Value or Text change here, so that the control follows.
  std::function<void(TReportParam &)> OnChange;
  // Called when the parameter goes, so that its control forgets it.
  std::function<void(TReportParam &)> OnDestroy;

  void SetEnabled(bool value);
  void SetChecked(bool value); // a check box's dependents follow
  void SetValue(int value);
  void SetText(const std::string &value);

private:
  std::unique_ptr<TReportParamCollection> FDependents;
};

// The parameter lines of one report (or of a kind's global options); each line's object is its
// parameter, owned by the list.
class TReportParamList : public TStringList {
  TL_CLASS(TReportParamList, TStringList)
public:
  TReportParamList();
  ~TReportParamList() override;
  // One parameter per line: "Name=ControlClass;Attribute=Value;...".
  static std::unique_ptr<TReportParamList> Parse(const std::string &lines);
  TReportParam *Param(int index) const;
  TReportParam *Find(const std::string &name) const; // nullptr when no line has that name
  bool Enabled() const { return FEnabled; }
  // Every parameter that does not depend on an unchecked check box follows Value.
  void SetEnabled(bool Value);
  // Check box: its state (Boolean); radio group: its index (integer); edit: its text; anything
  // else the integer 0. The first line's parameter when no line has that name.
  Variant GetParamValue(const std::string &Name) const;

private:
  bool FEnabled = false;
};

// ---------------------------------------------------------------- filters

// What a filter panel holds: the keys of its selection that the user checked. Keys of a text
// column are kept as texts; SelectionText shows them in double quotes.
class TReportFilterSelection : public TObject {
  TL_CLASS(TReportFilterSelection, TObject)
public:
  std::string FilterName;
  std::string FilterCaption;
  bool Customized = false;
  int State = 0; // 0 closed, 2 open, 1 while closing
  int UseCount = 0;
  bool StringKeys = false;
  // The filter panel that shows this selection (nullptr without a screen).
  TObject *Panel = nullptr;

  // The stored keys as "1,2,3" or "\"A\",\"B\"" (inner quotes doubled).
  std::string SelectionText() const;
  // Reads such a text; bare keys of a number selection must be whole numbers.
  void SetSelectionText(const std::string &text);
  const std::vector<std::string> &Keys() const { return FKeys; }
  void SetKeys(std::vector<std::string> keys) { FKeys = std::move(keys); }
  bool Empty() const { return FKeys.empty(); }

private:
  std::vector<std::string> FKeys;
};

// The checked values of a selection or period table: its field's values of the rows whose
// "Checked" is "T", joined by "," (text values in double quotes). AllChecked tells whether every
// row was checked; it starts false when the session uses organisation units or the table holds
// exactly one row. For any but the period table an all-checked selection gives an empty text (no
// restriction), except for an organisation element.
std::string CheckedValues(TDataSet *table, const std::string &field, bool &AllChecked, bool useOrganizationUnits,
                          bool periodTable, bool organisationElement);
// The same as keys, for a filter selection.
std::vector<std::string> CheckedKeys(TDataSet *table, const std::string &field, bool &AllChecked,
                                     bool useOrganizationUnits, bool periodTable, bool organisationElement);

// The marking actions of a selection or period table: "&Alles" checks every row, "&Geen
// selectie" none, "&Selectie omdraaien" turns every row around. The current row stays.
enum TMarkRows { mrkAll, mrkNone, mrkInvert };
void MarkRows(TDataSet *table, TMarkRows how);

// The selection table of a filter (QvkbmSelection): Checked, intNummer, visOmschrijving, visNummer
// and visNummer2, filled from the filter's definition (an organisation element, a description group
// or a selection definition of TBL_SELECTIONS). Every row comes in checked.
struct TFilterSource {
  enum TKind { fsNone, fsOrganisationElement, fsDescriptionGroup, fsSelection } Kind = fsNone;
  std::string BandCaption;
  std::vector<std::string> SQL;
  std::vector<std::pair<std::string, Variant>> Params;
  TFieldType KeyType = ftInteger;
  int KeySize = 0;
  TFieldType Key2Type = ftUnknown;
  int Key2Size = 0;
};
struct TFilterContext {
  int UserCode = 0;
  bool UseOrganizationUnits = false;
  bool HasRight21480 = false, HasActivity21481 = false, HasRight21482 = false;
  std::vector<std::string> UserRayons;
  std::string CountryCode, CurrentGroup;
  int ReportKind = 0, PeriodKind = -1;
};
// The statement that loads a filter's selection; Kind fsNone when the filter name has no
// definition.
TFilterSource FilterSourceOf(const std::string &filterName, const TFilterContext &context,
                             const std::string &databaseName = "Quorvanel");
void LoadFilterSelection(TQvkbmMemTable *table, const TFilterSource &source,
                         const std::string &databaseName = "Quorvanel");

// ---------------------------------------------------------------- periods

// The period table of a report screen (QvkbmPeriode: Checked, pnum, van, tot) with the chosen
// periods or date range.
class TReportPeriods : public TComponent {
  TL_CLASS(TReportPeriods, TComponent)
public:
  explicit TReportPeriods(TComponent *owner = nullptr);
  ~TReportPeriods() override;

  TQvkbmMemTable *QvkbmPeriode = nullptr;
  // The period table's statement for a period kind (and, for kind 0, the period type 1 to 8).
  static std::vector<std::string> PeriodSQL(int periodKind, int periodType);
  // Loads the periods and checks the current one (kinds 0 and 11: the first that has not ended,
  // else the last; other kinds the last; report kinds 84 and 81: every period that has ended).
  void Load(int periodKind, int periodType, int reportKind, TDateTime today);
  bool Active() const;
  // The period types a user may choose for kind 0 (QvkbmPeriodeSelectie: id, periodetype).
  static std::vector<std::string> PeriodTypeSQL();
  // The caption of the "all items in" choice: for kind 0 the chosen type's name, for the other
  // kinds the name of period type 4 (months) when the administration has 13 period rows, else 5.
  static std::string AllItemsCaption(int periodKind, const std::string &chosenTypeName);

  // The date range (the "Datum vanaf" choice) and its two dates.
  bool DateRange = false;
  TDateTime FromDateEdit = 0, UntilDateEdit = 0;
  int GetPeriodMode() const; // 2 date range, 1 period table, 0 none
  TDateTime GetFromDate() const;
  TDateTime GetUntilDate() const;
  int GetPeriodFrom() const;
  int GetPeriodUntil() const;
  // The checked period numbers in table order.
  std::vector<int> CheckedPeriods() const;
  bool AllChecked() const;

  void CheckAll();
  void CheckNone();
  void InvertChecks();
  void CheckUpTo(int pnum); // "Kleiner dan": the rows above pnum unchecked, the others checked
  void CheckOnly(int pnum);
  // Checks only the administration period of today when it is in the table.
  void SelectCurrentPeriod(TDateTime today);

private:
  void ForEach(const std::function<void(TDataSet &)> &f);
};

// ---------------------------------------------------------------- entries and lists

class TReportItem : public TObject {
  TL_CLASS(TReportItem, TObject)
public:
  TReportItem();
  ~TReportItem() override;

  TReportList *Owner = nullptr;
  std::unique_ptr<TReportParamList> Params; // nullptr when the row has none
  std::string ClassName;
  std::string Description;
  int ReportId = 0;
  int Kind = 0;
  std::string Group;
  int FromValue = 0, ToValue = 0;
  TObject *Control = nullptr;
  bool Checked = false;
  std::function<void(TObject *form)> OnPrint;
  std::unique_ptr<TStringList> OrderLines;  // "name=field"; nullptr when none
  std::unique_ptr<TStringList> FilterLines; // "name=field", objects: TReportFilterSelection
  int SubCode = 0;
  bool HasSubReports = false;
  std::unique_ptr<TStringList> SubReports;
  int SinglePeriod = 0;
  std::unique_ptr<TStream> OutputStream;

  void SetChecked(bool Value);

  // The report's condition: for each filter with a selection "(field in (keys))", joined by
  // "and"; text keys stand as parameters (see AssignFilterParams).
  std::string GetFilterWhere() const;
  // One filter's condition; "Periodes", "JaarPeriodes" and "JaarPeriodesVanDatum" give the
  // chosen period numbers, year-period codes and year-month codes.
  std::string GetFilterCondition(const std::string &Name) const;
  // The values of the text keys of the conditions given out so far.
  void AssignFilterParams(TParams &params) const;
  // The keys of one filter, sorted without duplicates; nullptr when there is no selection.
  std::unique_ptr<TStringList> GetFilterValues(const std::string &Name) const;
  std::unique_ptr<std::vector<int>> GetFilterIdList(const std::string &Name) const;
  std::string GetOrderBy() const;
  Variant GetParamValue(const std::string &Name) const;

private:
  std::string Condition(const std::string &field, const TReportFilterSelection &sel, int filterNo) const;
  TReportFilterSelection *FilterOf(const std::string &Name) const;
  mutable std::vector<std::pair<std::string, std::string>> FFilterParams;
};

class TReportList : public TStringList {
  TL_CLASS(TReportList, TStringList)
public:
  TReportList();
  ~TReportList() override;

  std::string DatabaseName;
  int ReportKind = 0;
  TObject *ScrollBox = nullptr;
  TFrmQvOverzichten *OverviewForm = nullptr;
  TStringList SubGroups;
  int PeriodKind = 0;
  TReportParamList *GlobalOptions = nullptr;
  int SinglePeriod = 0;
  bool IncludeWorkOrderLayouts = false;
  // The screen's period table and its sort names in the order shown (both may be nullptr).
  TReportPeriods *Periods = nullptr;
  TStrings *SortOrder = nullptr;
  int BookYear = 0;

  // Adds the entry under its sort key (class name and load number); the list owns it.
  void AddItem(std::unique_ptr<TReportItem> item);
  TReportItem *Item(int index) const;
  // From the global options; the integer 1 when the list has none.
  Variant GetParamValue(const std::string &Name) const;
};
