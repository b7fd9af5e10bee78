#include "platform/win/Registry.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/rtl/Classes.h"
#include "platform/win/FileAccess.h"
#include "platform/win/Folders.h"
#include "platform/win/RegistryStore.h"

using tl::reg::Node;
using tl::reg::Value;

namespace {

std::atomic<HKEY> gNextKeyHandle{0x1000};

std::string RootFile(HKEY root) {
  const char *variable = nullptr;
  std::string file;
  if (root == HKEY_LOCAL_MACHINE) {
    variable = "TL_REGISTRY_MACHINE";
    file = std::string(tl::MachineRegistryFolder) + "/registry-machine.reg";
  } else if (root == HKEY_CURRENT_USER) {
    variable = "TL_REGISTRY_USER";
    file = tl::GetUserConfigFolder() + "/registry-user.reg";
  } else {
    return std::string();
  }
  const char *v = std::getenv(variable);
  if (v && *v)
    return v;
  return file;
}

// Every user reads the machine settings; the user's own stay private.
void ModifyRootFile(const std::string &file, const std::function<bool(Node &root)> &change) {
  tl::reg::ModifyTree(file, change, file == RootFile(HKEY_LOCAL_MACHINE) ? 0644 : 0600);
}

std::string JoinPath(const std::vector<std::string> &path) {
  std::string s;
  for (const auto &p : path) {
    if (!s.empty())
      s += '\\';
    s += p;
  }
  return s;
}

[[noreturn]] void GetDataFailed(const std::string &name) {
  throw ERegistryException("Failed to get data for '" + name + "'");
}
[[noreturn]] void InvalidType(const std::string &name) {
  throw ERegistryException("Invalid data type for '" + name + "'");
}
[[noreturn]] void SetDataFailed(const std::string &name) {
  throw ERegistryException("Failed to set data for '" + name + "'");
}

// Splits a key path on "\" onto the end of parts; a leading and a trailing "\" are allowed, an
// empty name between two separators is not, nor a path deeper than the registry allows.
bool SplitKey(const std::string &key, std::vector<std::string> &parts) {
  std::string_view s(key);
  if (!s.empty() && s.front() == '\\')
    s.remove_prefix(1);
  if (!s.empty() && s.back() == '\\')
    s.remove_suffix(1);
  if (s.empty())
    return true;
  size_t start = 0;
  while (true) {
    size_t sep = s.find('\\', start);
    std::string_view part = s.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start);
    if (!tl::reg::ValidKeyName(part) || parts.size() >= static_cast<size_t>(tl::reg::MaxKeyDepth))
      return false;
    parts.emplace_back(part);
    if (sep == std::string_view::npos)
      return true;
    start = sep + 1;
  }
}

bool IsInside(const std::vector<std::string> &inner, const std::vector<std::string> &outer) {
  if (inner.size() < outer.size())
    return false;
  for (size_t i = 0; i < outer.size(); ++i)
    if (!tl::reg::SameName(inner[i], outer[i]))
      return false;
  return true;
}

// Creates the missing keys along the path; returns the last one.
Node *ForceKey(Node &root, const std::vector<std::string> &path, bool &created) {
  Node *n = &root;
  for (const auto &part : path) {
    Node *child = n->FindKey(part);
    if (!child) {
      child = n->AddKey(part);
      created = true;
    }
    n = child;
  }
  return n;
}

// Puts a copy of source at path below root. False when the target exists or the copy would
// lie too deep.
bool PlaceCopy(Node &root, const Node &source, const std::vector<std::string> &path) {
  if (path.empty() || root.Find(path))
    return false;
  if (path.size() + static_cast<size_t>(source.Depth()) > static_cast<size_t>(tl::reg::MaxKeyDepth))
    return false; // the copy would lie deeper than the registry allows
  std::vector<std::string> parentPath(path.begin(), path.end() - 1);
  bool created = false;
  Node *parent = ForceKey(root, parentPath, created);
  Node *target = parent->AddKey(path.back());
  auto copy = source.Clone();
  target->Values = std::move(copy->Values);
  target->Keys = std::move(copy->Keys);
  return true;
}

// Creates the keys of the path that the file does not hold yet (it is written only then).
void CreateKeyPath(const std::string &file, const std::vector<std::string> &path) {
  ModifyRootFile(file, [&](Node &root) {
    bool created = false;
    ForceKey(root, path, created);
    return created;
  });
}

} // namespace

// ---------------------------------------------------------------- TRegistry

TRegistry::TRegistry() = default;
TRegistry::TRegistry(DWORD access) : FAccess(access) {}
TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(HKEY root) {
  if (root != FRootKey) {
    CloseKey();
    FRootKey = root;
  }
}

std::string TRegistry::CurrentPath() const { return JoinPath(FCurrentPath); }

void TRegistry::CloseKey() {
  FCurrentKey = 0;
  FCurrentPath.clear();
  FCurrentReadOnly = false;
}

bool TRegistry::ResolvePath(const std::string &key, std::vector<std::string> &path) const {
  path.clear();
  if (FCurrentKey != 0 && (key.empty() || key.front() != '\\'))
    path = FCurrentPath;
  return SplitKey(key, path);
}

void TRegistry::ChangeKey(std::vector<std::string> path, bool readOnly) {
  FCurrentPath = std::move(path);
  FCurrentReadOnly = readOnly;
  FCurrentKey = gNextKeyHandle++;
}

bool TRegistry::OpenKey(const std::string &key, bool canCreate) {
  std::string file = RootFile(FRootKey);
  std::vector<std::string> path;
  if (file.empty() || !ResolvePath(key, path))
    return false;
  if (tl::reg::ReadTree(file)->Find(path)) {
    ChangeKey(std::move(path), false);
    return true;
  }
  if (!canCreate || !(FAccess & KEY_CREATE_SUB_KEY))
    return false;
  CreateKeyPath(file, path);
  ChangeKey(std::move(path), false);
  return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string &key) {
  std::string file = RootFile(FRootKey);
  std::vector<std::string> path;
  if (file.empty() || !ResolvePath(key, path))
    return false;
  if (!tl::reg::ReadTree(file)->Find(path))
    return false;
  ChangeKey(std::move(path), true);
  return true;
}

bool TRegistry::CreateKey(const std::string &key) {
  std::string file = RootFile(FRootKey);
  std::vector<std::string> path;
  if (file.empty() || !ResolvePath(key, path) || path.empty())
    throw ERegistryException("Failed to create key " + key);
  if (tl::reg::ReadTree(file)->Find(path))
    return true;
  if (!(FAccess & KEY_CREATE_SUB_KEY))
    throw ERegistryException("Failed to create key " + key);
  CreateKeyPath(file, path);
  return true;
}

bool TRegistry::DeleteKey(const std::string &key) {
  std::string file = RootFile(FRootKey);
  std::vector<std::string> path;
  if (file.empty() || !ResolvePath(key, path) || path.empty())
    return false;
  if (!(FAccess & KEY_CREATE_SUB_KEY) || !tl::reg::ReadTree(file)->Find(path))
    return false;
  bool deleted = false;
  ModifyRootFile(file, [&](Node &root) {
    std::vector<std::string> parentPath(path.begin(), path.end() - 1);
    Node *parent = root.Find(parentPath);
    deleted = parent && parent->RemoveKey(path.back());
    return deleted;
  });
  return deleted;
}

void TRegistry::CheckWritable(const std::string &name) const {
  if (FCurrentKey == 0 || FCurrentReadOnly || !(FAccess & KEY_SET_VALUE) || RootFile(FRootKey).empty())
    SetDataFailed(name);
}

namespace {

// Applies a change to the values of the open key, when it may be written and still exists; true
// when the change was made (and saved).
bool ModifyOpenKey(bool writable, HKEY root, const std::vector<std::string> &path,
                   const std::function<bool(Node &key)> &change) {
  if (!writable)
    return false;
  std::string file = RootFile(root);
  if (file.empty())
    return false;
  bool done = false;
  ModifyRootFile(file, [&](Node &tree) {
    Node *key = tree.Find(path);
    done = key && change(*key);
    return done;
  });
  return done;
}

} // namespace

bool TRegistry::DeleteValue(const std::string &name) {
  return ModifyOpenKey(FCurrentKey != 0 && !FCurrentReadOnly && (FAccess & KEY_SET_VALUE), FRootKey, FCurrentPath,
                       [&](Node &key) {
                         for (auto it = key.Values.begin(); it != key.Values.end(); ++it)
                           if (tl::reg::SameName(it->Name, name)) {
                             key.Values.erase(it);
                             return true;
                           }
                         return false;
                       });
}

bool TRegistry::KeyExists(const std::string &key) {
  std::string file = RootFile(FRootKey);
  std::vector<std::string> path;
  if (file.empty() || !ResolvePath(key, path))
    return false;
  return tl::reg::ReadTree(file)->Find(path) != nullptr;
}

namespace {

// The open key as the file holds it now; Key is nullptr when the root has no file or the key
// was deleted after it was opened. The tree is kept alive with it.
struct KeyView {
  std::shared_ptr<const Node> Tree;
  const Node *Key = nullptr;
};

KeyView ViewOf(HKEY root, const std::vector<std::string> &path) {
  KeyView view;
  std::string file = RootFile(root);
  if (file.empty())
    return view;
  view.Tree = tl::reg::ReadTree(file);
  view.Key = view.Tree->Find(path);
  return view;
}

} // namespace

bool TRegistry::ValueExists(const std::string &name) {
  KeyView view = ViewOf(FRootKey, FCurrentPath);
  const Node *node = view.Key;
  return node && node->FindValue(name);
}

bool TRegistry::HasSubKeys() {
  KeyView view = ViewOf(FRootKey, FCurrentPath);
  const Node *node = view.Key;
  return node && !node->Keys.empty();
}

std::vector<std::string> TRegistry::GetKeyNames() {
  KeyView view = ViewOf(FRootKey, FCurrentPath);
  const Node *node = view.Key;
  std::vector<std::string> names;
  if (node)
    for (const auto &k : node->Keys)
      names.push_back(k->Name);
  return names;
}

std::vector<std::string> TRegistry::GetValueNames() {
  KeyView view = ViewOf(FRootKey, FCurrentPath);
  const Node *node = view.Key;
  std::vector<std::string> names;
  if (node)
    for (const auto &v : node->Values)
      names.push_back(v.Name);
  return names;
}

void TRegistry::GetKeyNames(TStrings *strings) {
  auto names = GetKeyNames();
  strings->Clear();
  for (const auto &n : names)
    strings->Add(n);
}

void TRegistry::GetValueNames(TStrings *strings) {
  auto names = GetValueNames();
  strings->Clear();
  for (const auto &n : names)
    strings->Add(n);
}

namespace {

int DataSizeOf(const Value &v) {
  switch (v.Type) {
  case rdString:
  case rdExpandString:
    return static_cast<int>(v.Data.size()) + 1;
  case rdInteger:
    return 4;
  default:
    return static_cast<int>(v.Data.size());
  }
}

} // namespace

bool TRegistry::GetKeyInfo(TRegKeyInfo &info) {
  info = TRegKeyInfo();
  KeyView view = ViewOf(FRootKey, FCurrentPath);
  const Node *node = view.Key;
  if (!node)
    return false;
  info.NumSubKeys = static_cast<int>(node->Keys.size());
  info.NumValues = static_cast<int>(node->Values.size());
  for (const auto &k : node->Keys)
    info.MaxSubKeyLen = std::max(info.MaxSubKeyLen, static_cast<int>(k->Name.size()));
  for (const auto &v : node->Values) {
    info.MaxValueLen = std::max(info.MaxValueLen, static_cast<int>(v.Name.size()));
    info.MaxDataLen = std::max(info.MaxDataLen, DataSizeOf(v));
  }
  return true;
}

bool TRegistry::GetDataInfo(const std::string &name, TRegDataInfo &info) {
  info = TRegDataInfo();
  KeyView view = ViewOf(FRootKey, FCurrentPath);
  const Value *v = view.Key ? view.Key->FindValue(name) : nullptr;
  if (!v)
    return false;
  info.RegData = v->Type;
  info.DataSize = DataSizeOf(*v);
  return true;
}

TRegDataType TRegistry::GetDataType(const std::string &name) {
  TRegDataInfo info;
  return GetDataInfo(name, info) ? info.RegData : rdUnknown;
}

int TRegistry::GetDataSize(const std::string &name) {
  TRegDataInfo info;
  return GetDataInfo(name, info) ? info.DataSize : -1;
}

bool TRegistry::MoveKey(const std::string &oldName, const std::string &newName, bool deleteOld) {
  std::string file = RootFile(FRootKey);
  std::vector<std::string> from, to;
  if (file.empty() || !ResolvePath(oldName, from) || !ResolvePath(newName, to) || from.empty() || to.empty())
    return false;
  if (!(FAccess & KEY_CREATE_SUB_KEY) || IsInside(to, from))
    return false;
  {
    auto tree = tl::reg::ReadTree(file);
    if (!tree->Find(from) || tree->Find(to))
      return false;
  }
  bool done = false;
  ModifyRootFile(file, [&](Node &root) {
    const Node *source = root.Find(from);
    if (!source)
      return false;
    auto snapshot = source->Clone();
    if (!PlaceCopy(root, *snapshot, to))
      return false;
    if (deleteOld) {
      std::vector<std::string> parentPath(from.begin(), from.end() - 1);
      root.Find(parentPath)->RemoveKey(from.back());
    }
    done = true;
    return true;
  });
  return done;
}

bool TRegistry::RenameValue(const std::string &oldName, const std::string &newName) {
  return ModifyOpenKey(FCurrentKey != 0 && !FCurrentReadOnly && (FAccess & KEY_SET_VALUE), FRootKey, FCurrentPath,
                       [&](Node &key) {
                         Value *v = key.FindValue(oldName);
                         Value *existing = key.FindValue(newName);
                         if (!v || (existing && existing != v))
                           return false;
                         v->Name = newName;
                         return true;
                       });
}

// ---------------------------------------------------------------- values

void TRegistry::WriteRaw(const std::string &name, TRegDataType type, std::string data) {
  CheckWritable(name);
  int32_t asInt = 0;
  if (type == rdInteger)
    std::memcpy(&asInt, data.data(), sizeof asInt);
  ModifyRootFile(RootFile(FRootKey), [&](Node &root) {
    Node *key = root.Find(FCurrentPath);
    if (!key) // the key was deleted after it was opened
      SetDataFailed(name);
    Value *v = key->FindValue(name);
    if (!v) {
      key->Values.push_back(Value{name, rdUnknown, {}, 0});
      v = &key->Values.back();
    }
    v->Type = type;
    v->Int = asInt;
    v->Data = type == rdInteger ? std::string() : std::move(data);
    return true;
  });
}

std::string TRegistry::ReadString(const std::string &name) {
  KeyView view = ViewOf(FRootKey, FCurrentPath);
  const Value *v = view.Key ? view.Key->FindValue(name) : nullptr;
  if (!v)
    return std::string();
  if (v->Type == rdString)
    return v->Data;
  if (v->Type == rdExpandString)
    return tl::ExpandEnvironmentStrings(v->Data);
  InvalidType(name);
}

void TRegistry::WriteString(const std::string &name, const std::string &value) { WriteRaw(name, rdString, value); }

void TRegistry::WriteExpandString(const std::string &name, const std::string &value) {
  WriteRaw(name, rdExpandString, value);
}

int TRegistry::ReadInteger(const std::string &name) {
  KeyView view = ViewOf(FRootKey, FCurrentPath);
  const Value *v = view.Key ? view.Key->FindValue(name) : nullptr;
  if (!v)
    GetDataFailed(name);
  if (v->Type != rdInteger)
    InvalidType(name);
  return v->Int;
}

void TRegistry::WriteInteger(const std::string &name, int value) {
  int32_t v = value;
  WriteRaw(name, rdInteger, std::string(reinterpret_cast<const char *>(&v), sizeof v));
}

bool TRegistry::ReadBool(const std::string &name) { return ReadInteger(name) != 0; }

void TRegistry::WriteBool(const std::string &name, bool value) { WriteInteger(name, value ? 1 : 0); }

double TRegistry::ReadEightBytes(const std::string &name) {
  KeyView view = ViewOf(FRootKey, FCurrentPath);
  const Value *v = view.Key ? view.Key->FindValue(name) : nullptr;
  if (!v)
    GetDataFailed(name);
  if (v->Type != rdBinary || v->Data.size() != sizeof(double))
    InvalidType(name);
  double d;
  std::memcpy(&d, v->Data.data(), sizeof d);
  return d;
}

double TRegistry::ReadFloat(const std::string &name) { return ReadEightBytes(name); }

void TRegistry::WriteFloat(const std::string &name, double value) {
  WriteRaw(name, rdBinary, std::string(reinterpret_cast<const char *>(&value), sizeof value));
}

Currency TRegistry::ReadCurrency(const std::string &name) {
  double raw = ReadEightBytes(name);
  int64_t scaled;
  std::memcpy(&scaled, &raw, sizeof scaled);
  return Currency::FromScaled(scaled);
}

void TRegistry::WriteCurrency(const std::string &name, Currency value) {
  int64_t scaled = value.Scaled();
  WriteRaw(name, rdBinary, std::string(reinterpret_cast<const char *>(&scaled), sizeof scaled));
}

TDateTime TRegistry::ReadDateTime(const std::string &name) { return ReadEightBytes(name); }
void TRegistry::WriteDateTime(const std::string &name, TDateTime value) { WriteFloat(name, value); }
TDateTime TRegistry::ReadDate(const std::string &name) { return ReadEightBytes(name); }
void TRegistry::WriteDate(const std::string &name, TDateTime value) { WriteFloat(name, value); }
TDateTime TRegistry::ReadTime(const std::string &name) { return ReadEightBytes(name); }
void TRegistry::WriteTime(const std::string &name, TDateTime value) { WriteFloat(name, value); }

int TRegistry::ReadBinaryData(const std::string &name, void *buffer, int bufSize) {
  KeyView view = ViewOf(FRootKey, FCurrentPath);
  const Value *v = view.Key ? view.Key->FindValue(name) : nullptr;
  if (!v)
    GetDataFailed(name);
  if (v->Type != rdBinary)
    InvalidType(name);
  int size = static_cast<int>(v->Data.size());
  if (size > bufSize)
    GetDataFailed(name);
  if (size > 0)
    std::memcpy(buffer, v->Data.data(), static_cast<size_t>(size));
  return size;
}

std::vector<uint8_t> TRegistry::ReadBinaryData(const std::string &name) {
  KeyView view = ViewOf(FRootKey, FCurrentPath);
  const Value *v = view.Key ? view.Key->FindValue(name) : nullptr;
  if (!v)
    GetDataFailed(name);
  if (v->Type != rdBinary)
    InvalidType(name);
  return std::vector<uint8_t>(v->Data.begin(), v->Data.end());
}

void TRegistry::WriteBinaryData(const std::string &name, const void *buffer, int bufSize) {
  if (bufSize < 0 || (bufSize > 0 && !buffer))
    SetDataFailed(name);
  WriteRaw(name, rdBinary, std::string(static_cast<const char *>(buffer), static_cast<size_t>(bufSize)));
}

// ---------------------------------------------------------------- tl helpers

namespace tl {

std::string RegistryFileName(HKEY root) { return RootFile(root); }

bool RegistryRootIsProtected(HKEY root, std::string &why) {
  if (root != HKEY_LOCAL_MACHINE) {
    why = "only the machine part of the registry can hold such values";
    return false;
  }
  return OnlyAdministratorsCanChange(RootFile(root), why);
}

std::optional<std::string> ReadProtectedString(HKEY root, const std::string &keyPath, const std::string &name) {
  TRegistry reg(KEY_READ);
  reg.SetRootKey(root);
  if (!reg.OpenKeyReadOnly(keyPath) || !reg.ValueExists(name))
    return std::nullopt;
  std::string why;
  if (!RegistryRootIsProtected(root, why)) {
    SecurityNotice("The registry value " + name + " of " + keyPath + " is ignored: " + why + ".");
    return std::nullopt;
  }
  return reg.ReadString(name);
}

bool CopyRegistryKey(HKEY fromRoot, const std::string &fromPath, HKEY toRoot, const std::string &toPath) {
  std::string fromFile = RootFile(fromRoot), toFile = RootFile(toRoot);
  std::vector<std::string> from, to;
  if (fromFile.empty() || toFile.empty() || !SplitKey(fromPath, from) || !SplitKey(toPath, to) || from.empty() ||
      to.empty())
    return false;
  bool sameFile = fromFile == toFile;
  if (sameFile && IsInside(to, from))
    return false;
  std::unique_ptr<Node> snapshot;
  if (!sameFile) {
    const Node *source = reg::ReadTree(fromFile)->Find(from);
    if (!source)
      return false;
    snapshot = source->Clone();
  }
  bool done = false;
  ModifyRootFile(toFile, [&](Node &root) {
    const Node *source = snapshot.get();
    std::unique_ptr<Node> local;
    if (sameFile) {
      const Node *found = root.Find(from);
      if (!found)
        return false;
      local = found->Clone();
      source = local.get();
    }
    done = PlaceCopy(root, *source, to);
    return done;
  });
  return done;
}

std::string ExpandEnvironmentStrings(const std::string &text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    size_t open = text.find('%', i);
    if (open == std::string::npos) {
      out.append(text, i, std::string::npos);
      break;
    }
    size_t close = text.find('%', open + 1);
    if (close == std::string::npos) {
      out.append(text, i, std::string::npos);
      break;
    }
    out.append(text, i, open - i);
    std::string name = text.substr(open + 1, close - open - 1);
    const char *value = name.empty() ? nullptr : std::getenv(name.c_str());
    if (value) {
      out += value;
      i = close + 1;
    } else {
      // Unknown: keep the first % and look again from the second, which may open a name.
      out += '%';
      out += name;
      i = close;
    }
  }
  return out;
}

} // namespace tl
