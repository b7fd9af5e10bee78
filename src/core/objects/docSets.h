#pragma once
// Sets: containers that refuse an item equal to one they hold.

#include <functional>
#include <string>
#include <vector>

#include "core/objects/docBag.h"

class TdocSet : public TdocBag {
  TL_CLASS(TdocSet, TdocBag)
public:
  using TdocBag::TdocBag;
  // False, and the item is not counted, when an equal item is present.
  bool Add(TObject *item) override;
};

class TdocOrderedSet : public TdocOrderedBag {
  TL_CLASS(TdocOrderedSet, TdocOrderedBag)
public:
  using TdocOrderedBag::TdocOrderedBag;
  bool Add(TObject *item) override;
  // The names of the items in order, joined by ", " (the items must be name-ordered).
  std::string NamesText() const;
};

class TdocNameOrderedSet : public TdocOrderedSet {
  TL_CLASS(TdocNameOrderedSet, TdocOrderedSet)
public:
  using TdocOrderedSet::TdocOrderedSet;
  virtual TObject *FindByName(const std::string &name);
};

// The process-wide journal of the set operations of the wage calculation definitions.
// The window that shows it belongs to the user interface, which installs ShowHandler.
class TSetLog {
public:
  TSetLog();
  std::vector<std::string> &Lines() { return FLines; }
  bool Flag() const { return FFlag; }
  int64_t Frequency() const { return FFrequency; }
  // Hands the lines to the window and empties the list.
  void Show();
  std::function<void(const std::vector<std::string> &lines)> ShowHandler;

private:
  std::vector<std::string> FLines;
  bool FFlag = true;
  int64_t FFrequency = 0;
};

TSetLog &SetLog();
