#pragma once
// Private to the registry: the tree of one root and the file it lives in.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/Registry.h"

namespace tl::reg {

// The deepest a key may lie below its root, as on the original platform. Every routine that
// walks a tree recurses per level, so a deeper key (only a damaged or hostile file can hold
// one) is refused rather than allowed to exhaust the stack.
constexpr int MaxKeyDepth = 512;

struct Value {
  std::string Name;
  TRegDataType Type = rdUnknown;
  std::string Data; // text for strings, raw bytes for binary values
  int32_t Int = 0;
};

struct Node {
  std::string Name;
  std::vector<Value> Values;               // in creation order
  std::vector<std::unique_ptr<Node>> Keys; // sorted by name without regard to case

  Node *FindKey(std::string_view name) const;
  Node *AddKey(const std::string &name); // keeps the order; the name must be new
  bool RemoveKey(std::string_view name);
  Value *FindValue(std::string_view name);
  const Value *FindValue(std::string_view name) const;
  std::unique_ptr<Node> Clone() const;
  const Node *Find(const std::vector<std::string> &path) const;
  Node *Find(const std::vector<std::string> &path);
  // Levels of keys below this one (0 for a key without subkeys); counted without recursion.
  int Depth() const;
};

bool SameName(std::string_view a, std::string_view b);
// A key name may not be empty, hold "\" or control characters.
bool ValidKeyName(std::string_view name);

// The file text of a tree, and back. Parse raises ERegistryException naming the file.
std::string Serialize(const Node &root);
std::unique_ptr<Node> Parse(const std::string &text, const std::string &fileName);

// The current tree of a registry file; a missing file is an empty tree. Cached per file and
// read again when the file changed on disk. Raises for a file that cannot be read or parsed.
std::shared_ptr<const Node> ReadTree(const std::string &fileName);

// Runs change on a fresh copy of the tree while holding the file's lock, and writes the
// result back (temporary file, then rename) when change returns true. When change raises,
// nothing is written.
// A file made here gets newFileMode (the machine root is readable by every user; only its
// owner writes it).
void ModifyTree(const std::string &fileName, const std::function<bool(Node &root)> &change,
                unsigned newFileMode = 0600);

} // namespace tl::reg
