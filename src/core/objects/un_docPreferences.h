#pragma once
// Names the database that a group of components works on: the connection when one is set,
// otherwise the names given.

#include <string>

#include "platform/rtl/Classes.h"

class TdocPreferences : public TComponent {
  TL_CLASS(TdocPreferences, TComponent)
public:
  explicit TdocPreferences(TComponent *owner = nullptr) : TComponent(owner) {}
  ~TdocPreferences() override;

  std::string About() const { return "1.0"; }
  // The connection component (the data-access layer's connection wrapper); its published
  // DatabaseName and SessionName answer while it is set. It is not owned.
  TComponent *Database() const { return FDatabase; }
  void SetDatabase(TComponent *database);
  std::string DatabaseName() const;
  // While a connection is set the name does not change and the user is told so.
  void SetDatabaseName(const std::string &name);
  std::string SessionName() const;
  void SetSessionName(const std::string &name);

protected:
  void Notification(TComponent *component, TOperation operation) override;

private:
  TComponent *FDatabase = nullptr;
  std::string FDatabaseName;
  std::string FSessionName;
};
