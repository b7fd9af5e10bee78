#pragma once
// Named callbacks fired all at once and switched on and off by name; the relations data
// module refreshes its dependent views through it.

#include <functional>
#include <string>

#include "core/objects/docList.h"

class TEventItem;
using TEventItemFire = std::function<void(TEventItem *item)>;

class TEventItem : public TdocNameOrderedItem {
  TL_CLASS(TEventItem, TdocNameOrderedItem)
public:
  TEventItem() = default;
  TEventItem(std::string name, TEventItemFire onFire, std::function<void()> callback = {})
      : FName(std::move(name)), OnFire(std::move(onFire)), Callback(std::move(callback)) {}

  std::string GetName() const override { return FName; }
  const std::string &Name() const { return FName; }
  void SetName(const std::string &n) { FName = n; }
  bool Active() const { return FActive; }
  void SetActive(bool a) { FActive = a; }
  // Calls OnFire with the item when it is assigned.
  void Fire();

private:
  std::string FName;
  bool FActive = true;

public:
  TEventItemFire OnFire;
  std::function<void()> Callback; // kept with the item for its owner
};

class TEventList : public TdocList {
  TL_CLASS(TEventList, TdocList)
public:
  using TdocList::TdocList;
  // From the last added to the first; inactive items are skipped and stay.
  void FireAll();
  // Every item of exactly that name (case-sensitive).
  void SetActive(const std::string &name, bool active);
};
