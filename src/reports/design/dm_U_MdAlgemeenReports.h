#pragma once
// TDMU_MdAlgemeenReports: the report module of the general reports (report kind 91), the
// designable reports over the general code tables that the overview "Reports" of the general
// data window runs. It adds no components of its own: its reports read the general tables
// through their own queries.

#include <string>

#include "reports/design/DM_QVDesignReport.h"

class TDMU_MdAlgemeenReports : public TDMQVDesignReport {
  TL_CLASS(TDMU_MdAlgemeenReports, TDMQVDesignReport)
public:
  explicit TDMU_MdAlgemeenReports(TComponent *owner = nullptr) : TDMQVDesignReport(owner) {}

  void Setup() override;
  void Cleanup() override;
  void RegisterScriptFunctions() override;
  void InitReport() override;
  // The stored definitions of this module are found under this name.
  std::string GetReportClassName() override { return "TdmU_MdAlgemeenReports"; }
};
