#pragma once
// TDMQVDesignSchedulingReport: the designable work-order report. The work-order print module
// fills the fields below, loads the layout with LoadReport(LayoutNo), sets OverviewForm and
// ReportItem, calls InitReport and outputs; the report's scripts read the fields through the
// module's own script functions.

#include <string>

#include "reports/design/DM_QVDesignReport.h"

class TDMQVDesignSchedulingReport : public TDMQVDesignReport {
  TL_CLASS(TDMQVDesignSchedulingReport, TDMQVDesignReport)
public:
  explicit TDMQVDesignSchedulingReport(TComponent *owner = nullptr) : TDMQVDesignReport(owner) {}

  int Mode = 0;
  int LayoutNo = 0;
  int Werkbonnummer = 0;
  std::string Selected, Gebouw, Afdeling;
  int PeriodType = 0;
  int PeriodeFromWO = 0, PeriodeUntilWO = 0;
  TDateTime DateFromWO = 0, DateUntilWO = 0;
  bool SkipAlreadyPrinted = false;
  std::string Aannemers, Debiteuren, SortOrder;

  // Only registers the script functions on the report the caller loaded.
  void Setup() override;
  void InitReport() override;
  void RegisterScriptFunctions() override;
  Variant frxReportUserFunction(const std::string &MethodName, std::vector<Variant> &Params) override;
  std::string GetReportClassName() override { return "TDMQVDesignSchedulingReport"; }
};
