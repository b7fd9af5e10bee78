#pragma once
// The version manager: the data module that owns the main connection of the open administration
// (UniQuorvanel). The start that opens an administration without the administrations window
// connects through it; the session then takes it as its database connection.

#include <string>

#include "db/QVSession.h"
#include "db/UniQv.h"
#include "platform/rtl/Classes.h"

class TDM_VersionManagement : public TComponent {
  TL_CLASS(TDM_VersionManagement, TComponent)
public:
  explicit TDM_VersionManagement(TComponent *owner = nullptr);
  ~TDM_VersionManagement() override;

  // The main connection; owned.
  TUniQvConnection *UniQuorvanel = nullptr;

  std::string DatabaseName;
  std::string Folder;
  std::string LogicalDatabaseName;
  std::string VersionConnectionName = "UniQuorvanel";
  // The message the log-on window shows.
  std::string LogonMessage;
  TQVSession *Session = nullptr;
  // Windows of the program stay on top of the main window when on; the configuration start
  // switches it off.
  bool WindowMode = true;
  // The driver name of the server kind ("INTRBASE", "MSSQL").
  std::string ServerKind = "INTRBASE";
  std::string ServerVersion;
  std::string DatabaseLocation;

  // Connects the main connection to database under the logical name with the given log-on. The
  // two texts are kept for the version check and play no part in the log-on. Raises when the
  // connection fails; the connection is then left closed and unregistered.
  void ConnectAdministration(const std::string &text1, const std::string &text2, const std::string &database,
                             const std::string &logicalName, const std::string &user, const std::string &password,
                             int mode);
  // Disconnects the main connection.
  void Close();

  const std::string &Text1() const { return FText1; }
  const std::string &Text2() const { return FText2; }
  int Mode() const { return FMode; }

private:
  std::string FText1, FText2;
  int FMode = 0;
};

// The process-wide version manager; nullptr until a start creates it.
extern TDM_VersionManagement *DM_VersionManagement;
