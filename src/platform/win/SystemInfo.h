#pragma once
// Who and where the program runs: machine name, the user's log-on name, the process id.

#include <string>

#include "platform/win/WinTypes.h"

// The machine's host name.
std::string GetComputerName();
// The log-on name of the user running the program ($USER, else the password database).
std::string GetUserName();
DWORD GetCurrentProcessId();
