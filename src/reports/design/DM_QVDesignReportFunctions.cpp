// The report script functions of the designable report modules.

#include "reports/design/DM_QVDesignReport.h"
#include "reports/design/DM_QVDesignSchedulingReport.h"

void TDMQVDesignReport::RegisterScriptFunctions() {}

Variant TDMQVDesignReport::frxReportUserFunction(const std::string &, std::vector<Variant> &) { return Variant(); }

void TDMQVDesignSchedulingReport::RegisterScriptFunctions() { TDMQVDesignReport::RegisterScriptFunctions(); }

Variant TDMQVDesignSchedulingReport::frxReportUserFunction(const std::string &MethodName,
                                                            std::vector<Variant> &Params) {
  return TDMQVDesignReport::frxReportUserFunction(MethodName, Params);
}
