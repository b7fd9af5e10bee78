#include "core/objects/ObjectFrameworkStart.h"

#include <map>
#include <mutex>

#include "core/objects/AlgDates.h"
#include "core/objects/AlgFiles.h"
#include "core/objects/AlgUtils.h"
#include "core/objects/IBANBIC.h"
#include "core/objects/docLog.h"
#include "core/objects/docSets.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"

namespace tl {

namespace {
std::mutex GRegistryLock;
std::map<std::string, TInvokableRegistration> &Registry() {
  static std::map<std::string, TInvokableRegistration> registry;
  return registry;
}
int GStartYear = 0;
int GStartMonth = 0;
} // namespace

void RegisterInvokable(const TInvokableRegistration &registration) {
  std::lock_guard<std::mutex> lock(GRegistryLock);
  Registry()[registration.InterfaceName] = registration;
}

const TInvokableRegistration *FindInvokable(const std::string &interfaceName) {
  std::lock_guard<std::mutex> lock(GRegistryLock);
  auto it = Registry().find(interfaceName);
  return it == Registry().end() ? nullptr : &it->second;
}

int StartYear() { return GStartYear; }
int StartMonth() { return GStartMonth; }

const std::array<int, 12> &DaysPerMonthCommonYear() {
  static const std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return days;
}

void StartObjectFramework() {
  static std::once_flag once;
  std::call_once(once, [] {
    SetLog();
    LogClass();
    const TDateTime now = Now();
    GStartYear = YearOfDate(now);
    GStartMonth = MonthOfDate(now);
    ClearCurrencyString();
    DetectPlatform();
    const TIBANBICServiceSettings &service = IBANBICServiceSettings();
    TInvokableRegistration iban;
    iban.InterfaceName = service.Port;
    iban.Namespace = service.Namespace;
    iban.Encoding = "utf-8";
    iban.DocumentStyle = true;
    iban.RemotableTypes = {"getCountryListResult"};
    RegisterInvokable(iban);
  });
}

} // namespace tl
