#include "core/session/DM_VersionManagement.h"

TL_IMPLEMENT_COMPONENT(TDM_VersionManagement, TComponent)

TDM_VersionManagement *DM_VersionManagement = nullptr;

TDM_VersionManagement::TDM_VersionManagement(TComponent *owner) : TComponent(owner) {
  UniQuorvanel = new TUniQvConnection(this);
  UniQuorvanel->SetName("UniQuorvanel");
  UniQuorvanel->SetDriverName(ServerKind);
  UniQuorvanel->SetLoginPrompt(false);
}

TDM_VersionManagement::~TDM_VersionManagement() {
  if (DM_VersionManagement == this)
    DM_VersionManagement = nullptr;
}

void TDM_VersionManagement::ConnectAdministration(const std::string &text1, const std::string &text2,
                                                  const std::string &database, const std::string &logicalName,
                                                  const std::string &user, const std::string &password, int mode) {
  FText1 = text1;
  FText2 = text2;
  FMode = mode;
  if (UniQuorvanel->Connected())
    UniQuorvanel->Disconnect();
  UniQuorvanel->SetDatabaseName("");
  UniQuorvanel->SetDriverName(ServerKind);
  UniQuorvanel->SetServer("");
  UniQuorvanel->SetDatabase(database);
  UniQuorvanel->SetUsername(user);
  UniQuorvanel->SetPassword(password);
  UniQuorvanel->Connect();
  UniQuorvanel->SetDatabaseName(logicalName);
  LogicalDatabaseName = logicalName;
  DatabaseLocation = database;
}

void TDM_VersionManagement::Close() {
  if (UniQuorvanel->Connected())
    UniQuorvanel->Disconnect();
  UniQuorvanel->SetDatabaseName("");
}
