#include "core/objects/un_docPreferences.h"

#include "core/objects/docUserMessaging.h"

TL_IMPLEMENT_COMPONENT(TdocPreferences, TComponent)

TL_PUBLISHED(TdocPreferences) {
  P.Object<TComponent>("Database", &TdocPreferences::Database, &TdocPreferences::SetDatabase);
  P.String("DatabaseName", &TdocPreferences::DatabaseName, &TdocPreferences::SetDatabaseName);
  P.String("SessionName", &TdocPreferences::SessionName, &TdocPreferences::SetSessionName);
}

namespace {
std::string ConnectionText(const TComponent *c, const char *property) {
  return IsPublishedProp(c, property) ? GetStrProp(c, property) : std::string();
}
} // namespace

TdocPreferences::~TdocPreferences() { SetDatabase(nullptr); }

void TdocPreferences::SetDatabase(TComponent *database) {
  if (database == FDatabase) return;
  if (FDatabase) FDatabase->RemoveFreeNotification(this);
  FDatabase = database;
  if (FDatabase) FDatabase->FreeNotification(this);
}

void TdocPreferences::Notification(TComponent *component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FDatabase) FDatabase = nullptr;
}

std::string TdocPreferences::DatabaseName() const {
  return FDatabase ? ConnectionText(FDatabase, "DatabaseName") : FDatabaseName;
}

std::string TdocPreferences::SessionName() const {
  return FDatabase ? ConnectionText(FDatabase, "SessionName") : FSessionName;
}

void TdocPreferences::SetDatabaseName(const std::string &name) {
  if (FDatabase) {
    ShowUserMessage(GetUserMessaging(), "", "Can not change the database name when the database property is set.", 2,
                    AnswerBit(awOK), awOK);
    return;
  }
  FDatabaseName = name;
}

void TdocPreferences::SetSessionName(const std::string &name) {
  if (FDatabase) {
    ShowUserMessage(GetUserMessaging(), "", "Can not change the session name when the database property is set.", 2,
                    AnswerBit(awOK), awOK);
    return;
  }
  FSessionName = name;
}
