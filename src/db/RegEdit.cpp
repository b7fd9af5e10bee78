#include "db/RegEdit.h"

#include <algorithm>

#include "db/DBUtils.h"

RegValue::RegValue(bool keyFlag, TRegistry *registry, const std::string &name) : FName(name), FKeyFlag(keyFlag) {
  if (keyFlag) {
    FChildren = std::make_unique<RegistryCol>();
    return;
  }
  switch (registry->GetDataType(name)) {
  case rdString:
    FDataType = 1;
    FText = registry->ReadString(name);
    break;
  case rdExpandString:
    FDataType = 2; // kept without data: nobody reads them
    break;
  case rdBinary:
    FDataType = 3;
    FBuffer = registry->ReadBinaryData(name);
    FSize = static_cast<int32_t>(FBuffer.size());
    break;
  case rdInteger:
    FDataType = 4;
    FSize = registry->ReadInteger(name);
    break;
  default:
    FDataType = 0;
  }
}

RegValue *RegistryCol::Find(const std::string &name) const {
  auto it = std::lower_bound(FItems.begin(), FItems.end(), name,
                             [](const std::unique_ptr<RegValue> &v, const std::string &n) { return v->Name() < n; });
  return (it != FItems.end() && (*it)->Name() == name) ? it->get() : nullptr;
}

bool RegistryCol::Insert(std::unique_ptr<RegValue> value) {
  auto it = std::lower_bound(FItems.begin(), FItems.end(), value->Name(),
                             [](const std::unique_ptr<RegValue> &v, const std::string &n) { return v->Name() < n; });
  if (it != FItems.end() && (*it)->Name() == value->Name())
    return false;
  FItems.insert(it, std::move(value));
  return true;
}

void LoadRegistryKey(RegistryCol &col, const std::string &name, TRegistry &registry) {
  for (const std::string &v : registry.GetValueNames())
    col.Insert(std::make_unique<RegValue>(false, &registry, v));
  std::string here = registry.CurrentPath();
  for (const std::string &k : registry.GetKeyNames()) {
    std::string sub = "\\" + here + (here.empty() ? "" : "\\") + k;
    if (!registry.OpenKeyReadOnly(sub))
      continue;
    auto key = std::make_unique<RegValue>(true, &registry, k);
    LoadRegistryKey(*key->Children(), k, registry);
    col.Insert(std::move(key));
    registry.OpenKeyReadOnly("\\" + here);
  }
}

namespace {

std::unique_ptr<RegValue> ReadKey(HKEY root, const std::string &path, const std::string *name, bool tell) {
  try {
    TRegistry reg(KEY_READ);
    reg.SetRootKey(root);
    bool opened = root == HKEY_LOCAL_MACHINE ? reg.OpenKeyReadOnly(path) : reg.OpenKey(path, false);
    if (!opened)
      return nullptr;
    std::string keyName = path;
    if (name) {
      if (!(root == HKEY_LOCAL_MACHINE ? reg.OpenKeyReadOnly(*name) : reg.OpenKey(*name, false)))
        return nullptr;
      keyName = *name;
    }
    auto key = std::make_unique<RegValue>(true, &reg, keyName);
    LoadRegistryKey(*key->Children(), keyName, reg);
    return key;
  } catch (const std::exception &e) {
    if (tell)
      tl::db::Tell("", std::string("Error opening key: ") + e.what(), 0);
    return nullptr;
  }
}

} // namespace

std::unique_ptr<RegValue> ReadMachineKey(const std::string &path) { return ReadKey(HKEY_LOCAL_MACHINE, path, nullptr, true); }
std::unique_ptr<RegValue> ReadMachineKey(const std::string &path, const std::string &name) {
  return ReadKey(HKEY_LOCAL_MACHINE, path, &name, true);
}
std::unique_ptr<RegValue> ReadUserKey(const std::string &path) { return ReadKey(HKEY_CURRENT_USER, path, nullptr, false); }
std::unique_ptr<RegValue> ReadUserKey(const std::string &path, const std::string &name) {
  return ReadKey(HKEY_CURRENT_USER, path, &name, false);
}
