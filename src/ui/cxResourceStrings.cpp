#include "ui/cxResourceStrings.h"

#include <mutex>
#include <optional>
#include <vector>

#include "ui/docTranslator.h"

namespace {

#include "ui/cxResourceStrings.inc"

struct Table {
  const TResourceStringRow *Rows;
  size_t Count;
  std::vector<std::optional<std::string>> Values;
};

std::mutex gLock;

Table &Grid() {
  static Table t{kGridRows, std::size(kGridRows), std::vector<std::optional<std::string>>(std::size(kGridRows))};
  return t;
}
Table &Bar() {
  static Table t{kBarRows, std::size(kBarRows), std::vector<std::optional<std::string>>(std::size(kBarRows))};
  return t;
}

void Install(Table &t, IdocTranslator *translator) {
  std::lock_guard<std::mutex> g(gLock);
  for (size_t i = 0; i < t.Count; ++i) {
    std::string r = t.Rows[i].Key;
    if (translator) translator->Translate(t.Rows[i].Key, r);
    t.Values[i] = r;
  }
}

std::string Lookup(Table &t, const std::string &packText) {
  std::lock_guard<std::mutex> g(gLock);
  for (size_t i = 0; i < t.Count; ++i)
    if (packText == t.Rows[i].PackText) return t.Values[i] ? *t.Values[i] : packText;
  return packText;
}

} // namespace

void TranslateGridResourceStrings(IdocTranslator *Translator) { Install(Grid(), Translator); }
void TranslateBarResourceStrings(IdocTranslator *Translator) { Install(Bar(), Translator); }
std::string GridResourceString(const std::string &PackText) { return Lookup(Grid(), PackText); }
std::string BarResourceString(const std::string &PackText) { return Lookup(Bar(), PackText); }
int GridResourceStringCount() { return static_cast<int>(Grid().Count); }
int BarResourceStringCount() { return static_cast<int>(Bar().Count); }
