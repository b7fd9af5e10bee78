#pragma once
// Registry key snapshots: a whole key with its values and subkeys read into a tree of objects in
// one go, so that the start-up can look up many values without keeping keys open.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/Registry.h"

class RegistryCol;

// A value or a key of a snapshot. Name is the value's or key's name.
class RegValue {
public:
  // A key gets an empty collection; a value reads its kind and data from the open key.
  RegValue(bool keyFlag, TRegistry *registry, const std::string &name);

  const std::string &Name() const { return FName; }
  bool KeyFlag() const { return FKeyFlag; }
  RegistryCol *Children() const { return FChildren.get(); }
  // 1 string, 2 expandable string, 3 binary, 4 integer, 0 other.
  int32_t DataType() const { return FDataType; }
  // The byte count of a binary value, the value of an integer.
  int32_t Size() const { return FSize; }
  const std::vector<uint8_t> &Buffer() const { return FBuffer; }
  const std::string &Text() const { return FText; }

private:
  std::string FName;
  bool FKeyFlag;
  std::unique_ptr<RegistryCol> FChildren;
  int32_t FDataType = 0;
  int32_t FSize = 0;
  std::vector<uint8_t> FBuffer;
  std::string FText;
};

// The values and subkeys of one key, sorted by name in exact byte order, without duplicates.
class RegistryCol {
public:
  RegistryCol() = default;
  RegistryCol(const RegistryCol &) = delete;
  RegistryCol &operator=(const RegistryCol &) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  RegValue *At(int index) const { return FItems.at(index).get(); }
  // Exact, case-sensitive name; nullptr when absent.
  RegValue *Find(const std::string &name) const;
  // False (and the entry dropped) when the name is already present.
  bool Insert(std::unique_ptr<RegValue> value);

private:
  std::vector<std::unique_ptr<RegValue>> FItems;
};

// Reads the open key of registry into col: its values, then every subkey that opens read-only.
void LoadRegistryKey(RegistryCol &col, const std::string &name, TRegistry &registry);

// A key entry holding the whole tree of path (and name below it) under the local-machine root,
// opened read-only; nullptr when the key cannot be opened. A failure while reading tells the
// user "Error opening key: " and the error, and gives nullptr.
std::unique_ptr<RegValue> ReadMachineKey(const std::string &path);
std::unique_ptr<RegValue> ReadMachineKey(const std::string &path, const std::string &name);
// The same under the current-user root, without message.
std::unique_ptr<RegValue> ReadUserKey(const std::string &path);
std::unique_ptr<RegValue> ReadUserKey(const std::string &path, const std::string &name);
