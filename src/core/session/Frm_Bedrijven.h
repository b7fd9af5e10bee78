#pragma once
// Opening an administration: the line of the administrations list chosen, the connection text
// (local file, network server), the database log-on (qvlogon.ini or the database administrator
// account of the machine settings), the connection, the administration's year against the
// program's, the company flag for the log-on and the "LOADDB" value of the global session.
// The window in front of it lists the lines and passes the choice on.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/UniQv.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

// The administration cannot be opened; the message is the one the user is to see, and the
// program ends after showing it. Nothing was changed.
TL_DECLARE_EXCEPTION(EAdministrationOpenError, Exception)

// The version check every opener made from now on runs once the connection is registered (the
// program installs the version manager's at start-up); none by default.
void SetDatabaseVersionCheck(std::function<void(TUniQvConnection &)> check);

class TAdministrationOpener {
public:
  TAdministrationOpener();
  ~TAdministrationOpener();

  bool ChooseOnly = false;
  bool StartUpMode = true;
  bool Silent = false;
  int FilterYear = 0;
  // The program's year; an administration of another year is not opened here.
  int ProgramYear = 0;

  // The lines shown in the list: the administrations list from its third line on.
  std::vector<std::string> ListLines() const;
  std::vector<std::string> ListAdministrationsOfYear() const;
  // The database path of the list line at the index (0 = the third line of the file).
  std::string DatabaseOfLine(int index) const;

  // Opens the administration (see the header comment). Raises EAdministrationOpenError.
  void OpenAdministration(const std::string &database);

  // The component that owns the administration's connection (the version manager's place);
  // the session's DbmsConnection.
  TComponent *DbmsConnection() const { return FDbms.get(); }
  TUniQvConnection *Connection() const { return FConnection; }
  const std::string &Servername() const { return FServername; }
  // Whether the administration has more than one level-1 organisation unit (company).
  bool CompanyFlag() const { return FCompanyFlag; }

  // Raised after a successful open.
  std::function<void(TAdministrationOpener &)> OnAdministrationOpened;
  // The version manager's check and update of the database version, once it exists.
  std::function<void(TUniQvConnection &)> OnCheckDatabaseVersion;
  // The window message 0x8192 to the main window (wParam 0 or 1).
  std::function<void(int)> OnCompanyFlag;

  // The year of an open administration: the newest row of the version table.
  static int ReadAdministrationYear(TUniConnection &connection);

private:
  void ReadCredentials(std::string &user, std::string &password) const;
  std::unique_ptr<TComponent> FDbms;
  TUniQvConnection *FConnection = nullptr;
  std::string FServername;
  bool FCompanyFlag = false;
};
