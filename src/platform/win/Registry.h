#pragma once
// The registry: keys and typed values under the local-machine and current-user roots, each
// root kept in a text file of its own.
//
// Files: $TL_REGISTRY_MACHINE and $TL_REGISTRY_USER when set, else the machine-wide
// /etc/tamberlode/registry-machine.reg (written by administrators, read by every user) and
// registry-user.reg in the user's config folder ($XDG_CONFIG_HOME/tamberlode). A missing file
// is an empty registry. Every change re-reads the file under a lock and replaces it in one
// rename, so several running programs may write and a crash never leaves half a file. A file
// that cannot be read as a registry raises ERegistryException naming the file, and is never
// written over.
//
// The file is UTF-8 text that a person can read and mend: the line "TAMBERLODE REGISTRY 1",
// then per key a line [Name\Sub] followed by its values, one a line, as
// "name"=string:"text", "name"=expand:"%HOME%/x", "name"=integer:-5 or "name"=binary:0a ff,
// and last the line END. In quoted texts \\ \" \n \r \t and \xHH stand for themselves; lines
// beginning with ";" or "#" are comments.
//
// Key paths use "\" between names; a leading "\" starts at the root, otherwise a path is taken
// below the open key. Key and value names are compared without regard to case.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/WinTypes.h"

class TStrings;

constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr HKEY HKEY_USERS = 0x80000003u;
constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;

constexpr DWORD KEY_QUERY_VALUE = 0x0001;
constexpr DWORD KEY_SET_VALUE = 0x0002;
constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr DWORD KEY_NOTIFY = 0x0010;
constexpr DWORD KEY_CREATE_LINK = 0x0020;
constexpr DWORD KEY_WOW64_64KEY = 0x0100;
constexpr DWORD KEY_WOW64_32KEY = 0x0200;
constexpr DWORD KEY_READ = 0x20019;
constexpr DWORD KEY_WRITE = 0x20006;
constexpr DWORD KEY_EXECUTE = KEY_READ;
constexpr DWORD KEY_ALL_ACCESS = 0xF003F;

// Raw value kinds as the registry numbers them.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegDataInfo {
  TRegDataType RegData = rdUnknown;
  int DataSize = 0;
};

struct TRegKeyInfo {
  int NumSubKeys = 0;
  int MaxSubKeyLen = 0;
  int NumValues = 0;
  int MaxValueLen = 0;
  int MaxDataLen = 0;
};

class TRegistry {
public:
  TRegistry();
  explicit TRegistry(DWORD access);
  ~TRegistry();
  TRegistry(const TRegistry &) = delete;
  TRegistry &operator=(const TRegistry &) = delete;

  HKEY RootKey() const { return FRootKey; }
  // Changing the root closes the open key.
  void SetRootKey(HKEY root);
  DWORD Access() const { return FAccess; }
  void SetAccess(DWORD access) { FAccess = access; }
  // Zero while no key is open.
  HKEY CurrentKey() const { return FCurrentKey; }
  std::string CurrentPath() const;
  bool LazyWrite() const { return FLazyWrite; }
  void SetLazyWrite(bool b) { FLazyWrite = b; }

  // Opens the key; with canCreate a missing key (and its missing parents) is created.
  // False when the key does not exist and may not be created, or its name is not valid.
  bool OpenKey(const std::string &key, bool canCreate);
  // Opens an existing key for reading only: writes through it fail.
  bool OpenKeyReadOnly(const std::string &key);
  void CloseKey();
  // Creates the key with its missing parents, keeping the open key; true when it exists
  // afterwards. Failure raises "Failed to create key %s".
  bool CreateKey(const std::string &key);
  // Deletes the key with every subkey and value below it.
  bool DeleteKey(const std::string &key);
  bool DeleteValue(const std::string &name);
  bool KeyExists(const std::string &key);
  bool ValueExists(const std::string &name);
  bool HasSubKeys();
  // Subkeys sorted by name without regard to case; values in the order they were created.
  void GetKeyNames(TStrings *strings);
  void GetValueNames(TStrings *strings);
  std::vector<std::string> GetKeyNames();
  std::vector<std::string> GetValueNames();
  bool GetKeyInfo(TRegKeyInfo &info);
  bool GetDataInfo(const std::string &name, TRegDataInfo &info);
  TRegDataType GetDataType(const std::string &name);
  // Bytes of the value (a string counts its closing zero), -1 for a missing value.
  int GetDataSize(const std::string &name);
  // Copies (deleteOld false) or moves a key with everything below it, both names taken like
  // other key paths. Nothing happens when the source is missing, the target exists or lies
  // inside the source.
  bool MoveKey(const std::string &oldName, const std::string &newName, bool deleteOld);
  bool RenameValue(const std::string &oldName, const std::string &newName);

  // A missing value reads as an empty text; an expandable string comes back with its
  // %NAME% references replaced from the environment (unknown names stay as written).
  std::string ReadString(const std::string &name);
  void WriteString(const std::string &name, const std::string &value);
  void WriteExpandString(const std::string &name, const std::string &value);
  // A missing value raises "Failed to get data for '%s'", a value of another kind
  // "Invalid data type for '%s'".
  int ReadInteger(const std::string &name);
  void WriteInteger(const std::string &name, int value);
  bool ReadBool(const std::string &name);
  void WriteBool(const std::string &name, bool value);
  // Floats, currencies and dates are kept as 8 binary bytes, as the platform keeps them.
  double ReadFloat(const std::string &name);
  void WriteFloat(const std::string &name, double value);
  Currency ReadCurrency(const std::string &name);
  void WriteCurrency(const std::string &name, Currency value);
  TDateTime ReadDateTime(const std::string &name);
  void WriteDateTime(const std::string &name, TDateTime value);
  TDateTime ReadDate(const std::string &name);
  void WriteDate(const std::string &name, TDateTime value);
  TDateTime ReadTime(const std::string &name);
  void WriteTime(const std::string &name, TDateTime value);
  // Copies the value into buffer and returns its size; a buffer too small raises.
  int ReadBinaryData(const std::string &name, void *buffer, int bufSize);
  std::vector<uint8_t> ReadBinaryData(const std::string &name);
  void WriteBinaryData(const std::string &name, const void *buffer, int bufSize);

private:
  bool ResolvePath(const std::string &key, std::vector<std::string> &path) const;
  void CheckWritable(const std::string &name) const;
  void WriteRaw(const std::string &name, TRegDataType type, std::string data);
  double ReadEightBytes(const std::string &name);
  void ChangeKey(std::vector<std::string> path, bool readOnly);

  HKEY FRootKey = HKEY_CURRENT_USER;
  DWORD FAccess = KEY_ALL_ACCESS;
  HKEY FCurrentKey = 0;
  bool FCurrentReadOnly = false;
  bool FLazyWrite = true;
  std::vector<std::string> FCurrentPath;
};

namespace tl {

// The machine-wide folder of the local-machine root.
inline constexpr const char *MachineRegistryFolder = "/etc/tamberlode";

// The file behind a root (local machine or current user); empty for other roots.
std::string RegistryFileName(HKEY root);

// Whether the root's file can be changed only by an administrator (see
// OnlyAdministratorsCanChange), so that values granting trust or holding a secret may be taken
// from it. The current-user root never qualifies; why says why not.
bool RegistryRootIsProtected(HKEY root, std::string &why);

// The text of a string value of a protected root (see above) at the key path, or nullopt when
// the value is missing. When the value stands in a root the user can change, it is ignored with
// a security notice naming it and the reason.
std::optional<std::string> ReadProtectedString(HKEY root, const std::string &keyPath, const std::string &name);

// Copies a key with everything below it to another place, also under another root. False
// when the source is missing or the target exists.
bool CopyRegistryKey(HKEY fromRoot, const std::string &fromPath, HKEY toRoot, const std::string &toPath);

// Replaces %NAME% references with environment values; unknown names stay as written.
std::string ExpandEnvironmentStrings(const std::string &text);

} // namespace tl
