#include "core/objects/un_docRegistry.h"

TL_IMPLEMENT_COMPONENT(TdocRegistry, TComponent)

namespace {
constexpr HKEY kHKEY_PERFORMANCE_DATA = 0x80000004u;
constexpr HKEY kHKEY_DYN_DATA = 0x80000006u;
constexpr HKEY kRoots[] = {0,       HKEY_CLASSES_ROOT,       HKEY_CURRENT_USER,   HKEY_LOCAL_MACHINE,
                           HKEY_USERS, kHKEY_PERFORMANCE_DATA, HKEY_CURRENT_CONFIG, kHKEY_DYN_DATA};
} // namespace

TL_PUBLISHED(TdocRegistry) {
  P.Enum("RootKey", &TdocRegistry::RootKey, &TdocRegistry::SetRootKey,
         {"rrkNone", "rrkHKEY_CLASSES_ROOT", "rrkHKEY_CURRENT_USER", "rrkHKEY_LOCAL_MACHINE", "rrkHKEY_USERS",
          "rrkHKEY_PERFORMANCE_DATA", "rrkHKEY_CURRENT_CONFIG", "rrkHKEY_DYN_DATA"},
         "TdocRegistryRootKey")
      .Default = static_cast<int>(rrkHKEY_LOCAL_MACHINE);
}

TdocRegistry::TdocRegistry(TComponent *owner) : TComponent(owner), FRegistry(std::make_unique<TRegistry>(KEY_READ)) {
  FRegistry->SetRootKey(HKEY_LOCAL_MACHINE);
}

TdocRegistry::~TdocRegistry() = default;

TdocRegistryRootKey TdocRegistry::RootKey() const {
  for (int i = 1; i <= rrkHKEY_DYN_DATA; ++i)
    if (kRoots[i] == FRegistry->RootKey()) return static_cast<TdocRegistryRootKey>(i);
  return rrkNone;
}

void TdocRegistry::SetRootKey(TdocRegistryRootKey root) {
  FRegistry->SetRootKey(root >= rrkNone && root <= rrkHKEY_DYN_DATA ? kRoots[root] : 0);
}

bool TdocRegistry::OpenValue(const std::string &key, const std::string &name) {
  if (!FRegistry->RootKey()) return false;
  if (!FRegistry->OpenKeyReadOnly(key)) return false;
  if (FRegistry->ValueExists(name)) return true;
  FRegistry->CloseKey();
  return false;
}

int TdocRegistry::ReadInteger(const std::string &key, const std::string &name, int defaultValue) {
  if (!OpenValue(key, name)) return defaultValue;
  const int v = FRegistry->ReadInteger(name);
  FRegistry->CloseKey();
  return v;
}

void TdocRegistry::ReadString(const std::string &key, const std::string &name, std::string &value,
                              const std::string &defaultValue) {
  value = defaultValue;
  if (!OpenValue(key, name)) return;
  value = FRegistry->ReadString(name);
  FRegistry->CloseKey();
}

TDateTime TdocRegistry::ReadDateTime(const std::string &key, const std::string &name, TDateTime defaultValue) {
  if (!OpenValue(key, name)) return defaultValue;
  const TDateTime v = FRegistry->ReadDateTime(name);
  FRegistry->CloseKey();
  return v;
}

bool TdocRegistry::KeyExists(const std::string &key) { return FRegistry->RootKey() && FRegistry->KeyExists(key); }
