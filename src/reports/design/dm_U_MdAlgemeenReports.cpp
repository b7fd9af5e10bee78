#include "reports/design/dm_U_MdAlgemeenReports.h"

TL_IMPLEMENT_COMPONENT(TDMU_MdAlgemeenReports, TDMQVDesignReport)
TL_REGISTER_CLASS(TDMU_MdAlgemeenReports)

namespace {
const bool registered = (DesignableReportClasses().Add("TDMU_MDALGEMEENREPORTS"), true);
} // namespace

void TDMU_MdAlgemeenReports::Setup() {
  TDMQVDesignReport::Setup();
  RegisterScriptFunctions();
}

void TDMU_MdAlgemeenReports::Cleanup() { TDMQVDesignReport::Cleanup(); }

void TDMU_MdAlgemeenReports::RegisterScriptFunctions() { TDMQVDesignReport::RegisterScriptFunctions(); }

void TDMU_MdAlgemeenReports::InitReport() {
  TDMQVDesignReport::InitReport();
  RegisterScriptFunctions();
}
