#pragma once
// Reads values from the registry for the windows and data modules that place it, such as the
// machine settings under "\Software\Quorvanel\" and the direct-debit defaults below it.

#include <memory>
#include <string>

#include "platform/rtl/Classes.h"
#include "platform/win/Registry.h"

enum TdocRegistryRootKey {
  rrkNone,
  rrkHKEY_CLASSES_ROOT,
  rrkHKEY_CURRENT_USER,
  rrkHKEY_LOCAL_MACHINE,
  rrkHKEY_USERS,
  rrkHKEY_PERFORMANCE_DATA,
  rrkHKEY_CURRENT_CONFIG,
  rrkHKEY_DYN_DATA,
};

class TdocRegistry : public TComponent {
  TL_CLASS(TdocRegistry, TComponent)
public:
  explicit TdocRegistry(TComponent *owner = nullptr);
  ~TdocRegistry() override;

  // The version text of the component's about box.
  std::string About() const { return "1.2"; }
  TdocRegistryRootKey RootKey() const;
  void SetRootKey(TdocRegistryRootKey root);

  // A missing key or value answers the default; a value of another kind raises the registry's
  // error. The key is opened without being created.
  int ReadInteger(const std::string &key, const std::string &name, int defaultValue);
  void ReadString(const std::string &key, const std::string &name, std::string &value, const std::string &defaultValue);
  TDateTime ReadDateTime(const std::string &key, const std::string &name, TDateTime defaultValue);
  bool KeyExists(const std::string &key);

private:
  bool OpenValue(const std::string &key, const std::string &name);
  std::unique_ptr<TRegistry> FRegistry;
};
