#pragma once
// Classes and a message sink shared by the serializer tests.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>
#include <string>
#include <cstdint>
#include <vector>

#include "core/objects/docItem.h"
#include "core/objects/docMessage.h"

// A file of that name in this test run's own temporary folder.
inline std::string TempFile(const std::string &name) {
  auto dir = std::filesystem::temp_directory_path() / ("objB_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

inline std::string ReadAll(const std::string &file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string &file, const std::string &text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// One published property of each kind the serializers write, plus an object property.
class TSnAllKinds : public TdocItem {
  TL_CLASS(TSnAllKinds, TdocItem)
public:
  TSnAllKinds() = default;
  ~TSnAllKinds() override { SetChild(nullptr); }
  bool IsEqual(TObject *item) override { return item == this; }

  const std::string &Text() const { return FText; }
  void SetText(const std::string &v) { FText = v; }
  const std::string &Wide() const { return FWide; }
  void SetWide(const std::string &v) { FWide = v; }
  char Letter() const { return FLetter; }
  void SetLetter(char v) { FLetter = v; }
  bool Flag() const { return FFlag; }
  void SetFlag(bool v) { FFlag = v; }
  int Colour() const { return FColour; }
  void SetColour(int v) { FColour = v; }
  int Count() const { return FCount; }
  void SetCount(int v) { FCount = v; }
  long long Big() const { return FBig; }
  void SetBig(long long v) { FBig = v; }
  double Amount() const { return FAmount; }
  void SetAmount(double v) { FAmount = v; }
  TSnAllKinds *Child() const { return FChild; }
  void SetChild(TSnAllKinds *c) {
    AddRefItem(c);
    TSnAllKinds *old = FChild;
    FChild = c;
    ReleaseItem(old);
  }

private:
  std::string FText, FWide;
  char FLetter = '\0';
  bool FFlag = false;
  int FColour = 0, FCount = 0;
  long long FBig = 0;
  double FAmount = 0;
  TSnAllKinds *FChild = nullptr;
};

// A small object with a name, a number and an object reference for graphs.
class TSnNode : public TdocItem {
  TL_CLASS(TSnNode, TdocItem)
public:
  TSnNode() = default;
  ~TSnNode() override { SetLink(nullptr); }
  bool IsEqual(TObject *item) override { return item == this; }
  const std::string &Caption() const { return FCaption; }
  void SetCaption(const std::string &v) { FCaption = v; }
  int Number() const { return FNumber; }
  void SetNumber(int v) { FNumber = v; }
  TdocItem *Link() const { return FLink; }
  // Counted unless it is this node's own back link.
  void SetLink(TdocItem *l) {
    AddRefItem(l);
    TdocItem *old = FLink;
    FLink = l;
    ReleaseItem(old);
  }

private:
  std::string FCaption;
  int FNumber = 0;
  TdocItem *FLink = nullptr;
};

// A node of an expression-like tree: a name and an expression text.
class TSnExpr : public TdocItem {
  TL_CLASS(TSnExpr, TdocItem)
public:
  TSnExpr() = default;
  TSnExpr(std::string name, std::string expr) : FName(std::move(name)), FExpression(std::move(expr)) {}
  bool IsEqual(TObject *item) override { return item == this; }
  const std::string &Name() const { return FName; }
  void SetName(const std::string &v) { FName = v; }
  const std::string &Expression() const { return FExpression; }
  void SetExpression(const std::string &v) { FExpression = v; }
  bool Active() const { return FActive; }
  void SetActive(bool v) { FActive = v; }

private:
  std::string FName, FExpression;
  bool FActive = false;
};

// A value item that counts its live instances, so a test sees what a reader left behind.
class TSnValue : public TdocItem {
  TL_CLASS(TSnValue, TdocItem)
public:
  TSnValue() { ++Live; }
  explicit TSnValue(int v) : FValue(v) { ++Live; }
  ~TSnValue() override { --Live; }
  bool IsEqual(TObject *item) override {
    auto *other = dynamic_cast<TSnValue *>(item);
    return other && other->FValue == FValue;
  }
  int Value() const { return FValue; }
  void SetValue(int v) { FValue = v; }
  static inline int Live = 0;

private:
  int FValue = 0;
};

// Registers the test classes with the serializers' class registry.
void RegisterSerializeTestClasses();

struct TSnSinkEntry {
  int Number;
  int Kind;
  std::string Source, Title, Text;
};

class TSnSink : public IdocMessageSink {
public:
  std::vector<TSnSinkEntry> Entries;
  void LogMessage(TdocMessage *m) override {
    Entries.push_back({m->Number(), GetMessageType(m), m->Source(), m->Title(), m->Text()});
  }
  bool Has(int number) const {
    for (const auto &e : Entries)
      if (e.Number == number) return true;
    return false;
  }
  std::string TextOf(int number) const {
    for (const auto &e : Entries)
      if (e.Number == number) return e.Text;
    return "<none>";
  }
  bool HasText(int number, const std::string &text) const {
    for (const auto &e : Entries)
      if (e.Number == number && e.Text == text) return true;
    return false;
  }
  int Errors() const {
    int n = 0;
    for (const auto &e : Entries) n += e.Kind == mtdocError;
    return n;
  }
};

// Hand-written pieces of the binary block format: every number is 32-bit little-endian.
namespace sn_bytes {
using Bytes = std::vector<uint8_t>;
inline void I32(Bytes &b, int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
inline void Str(Bytes &b, const std::string &s) {
  I32(b, static_cast<int32_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
}
inline void Code(Bytes &b, uint8_t c, const std::string &name) {
  b.push_back(c);
  Str(b, name);
}
} // namespace sn_bytes
