#include "platform/win/SystemInfo.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

std::string GetComputerName() {
  char buf[HOST_NAME_MAX + 1] = {};
  if (gethostname(buf, sizeof buf - 1) != 0)
    return std::string();
  return buf;
}

std::string GetUserName() {
  const char *user = std::getenv("USER");
  if (user && *user)
    return user;
  if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
    return pw->pw_name;
  return std::string();
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }
