#pragma once
// What the framework's units set up when the program starts, in one routine the program calls
// before anything else of the framework is used.

#include <array>
#include <string>
#include <vector>

namespace tl {

// How a web-service interface is invoked: the service's XML namespace, the text encoding, the
// SOAP action (the namespace followed by the operation's name), document-style calls and the
// remotable types the service answers with.
struct TInvokableRegistration {
  std::string InterfaceName;
  std::string Namespace;
  std::string Encoding;
  bool DocumentStyle = true;
  std::vector<std::string> RemotableTypes;
  std::string SoapAction(const std::string &operation) const { return Namespace + operation; }
};

// The web-service invocation registry; registering a name again replaces its entry.
void RegisterInvokable(const TInvokableRegistration &registration);
// nullptr when the interface was never registered.
const TInvokableRegistration *FindInvokable(const std::string &interfaceName);

// The year and month of the system clock when the framework started (0 before).
int StartYear();
int StartMonth();

// Days per month of a common year, January first.
const std::array<int, 12> &DaysPerMonthCommonYear();

// Runs the start-up of the framework's units once; later calls do nothing: the process-wide set
// and timing logs exist, amounts are formatted without a currency symbol, the platform kind is
// known, the start year and month are recorded and the IBAN/BIC service's interface is
// registered with the invocation registry.
void StartObjectFramework();

} // namespace tl
