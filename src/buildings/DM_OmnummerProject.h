#pragma once
// TDMOmnummerProject: renumbering of projects (and of functions, kinds of work, allowances and
// surcharges) across the whole administration from the old/new pairs in CONVERSIE. A run is one
// transaction: every table moves to the new numbers, or none does.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "db/UniQv.h"
#include "platform/rtl/Classes.h"

class TDataSource;
class TField;

class TDMOmnummerProject : public TComponent {
  TL_CLASS(TDMOmnummerProject, TComponent)
public:
  explicit TDMOmnummerProject(TComponent *owner = nullptr);
  ~TDMOmnummerProject() override;

  TUniQvTable *Tbl_Conversie = nullptr;
  TUniQvQuery *Qry_update = nullptr;
  TDataSource *Conversie = nullptr;
  TField *Tbl_ConversieCOL1() const;
  TField *Tbl_ConversieCOL2() const;

  void DMOmnummerProjectCreate();
  bool ProjectNumberExists(const std::string &Number);
  bool ValueExists(const std::string &Value, const std::string &Table, const std::string &Column);
  // The runs; each tells the user how it went. True when the pairs were applied.
  bool RenumberProjects();
  bool RenumberFunctions();
  bool RenumberKindsOfWork();
  bool RenumberAllowances();
  bool RenumberSurcharges();
  // Applies the current conversion list to one column (mode 1 integers, mode 2 text). Raises on
  // a failing statement.
  bool ConvertColumn(int Mode, const std::string &Table, const std::string &ExtraCondition, const std::string &Column);
  void LoadConversions();
  void NumberColumnFrom(int Start, const std::string &TableName, const std::string &ColumnName);
  void ClearConversions();

  // The conversion list of the current run: old value -> new value, one item per old value
  // (the first pair wins), ascending by old value.
  std::map<int, int> Conversions;

  // The hour store's own conversion of the project numbers inside its day data, installed by
  // the hour registration. Without it a run whose projects have day data is refused: the store
  // would be left on the old numbers.
  static std::function<void(const std::map<int, int> &conversions)> ConvertBuildingNumbersInHourStore;
  // The same for the codes of functions (kind 1) and kinds of work (kind 2).
  static std::function<void(int kind, const std::map<int, int> &conversions)> ConvertCodesInHourStore;

  // True when the hour store holds day data that the given numbers could stand in.
  static bool HourStoreHoldsDayData(const std::map<int, int> &conversions, bool projects);

private:
  struct TStep {
    const char *Table;
    const char *Column;
    int Mode;
  };
  bool RunSteps(const std::vector<TStep> &steps, int hourStoreKind, const std::string &failureFormat);
  void Inform(const std::string &text, int dialogType = 2);
};
