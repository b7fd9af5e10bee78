#include "reports/design/DM_QVDesignSchedulingReport.h"

#include "platform/rtl/TypInfo.h"

TL_IMPLEMENT_COMPONENT(TDMQVDesignSchedulingReport, TDMQVDesignReport)
TL_REGISTER_CLASS(TDMQVDesignSchedulingReport)

namespace {
const bool registered = (DesignableReportClasses().Add("TDMQVDESIGNSCHEDULINGREPORT"), true);
} // namespace

void TDMQVDesignSchedulingReport::Setup() { RegisterScriptFunctions(); }

void TDMQVDesignSchedulingReport::InitReport() { RegisterScriptFunctions(); }
