#pragma once
// Business objects as the business-object grid reads them: TBO with its data in published
// properties read and written by name, dotted property paths into sub-objects, and TBOList, an
// owning list with a sorted order and a filtered view.

#include <string>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Variant.h"

class TBO : public TPersistent {
  TL_CLASS(TBO, TPersistent)
public:
  TBO();
  int ID() const { return FID; }
  void SetID(int v) { FID = v; }
  const std::string &TypeName() const { return FTypeName; }
  void SetTypeName(const std::string &v) { FTypeName = v; }
  // True on a new object; the grid sets it after an edit.
  bool Changed = true;
  // Set by TBOList::ApplyFilter.
  bool FilterMatch = true;
  // Assigns a value that is not Null to a published property of that name; nothing otherwise.
  static void SetPropValue(TObject *obj, const std::string &propName, const Variant &value);

private:
  int FID = -1;
  std::string FTypeName;
};

// The value of a published property (enumerations and Booleans as their names); an unknown
// name or an error leaves Value as it was.
void GetObjectPropValue(const TObject *obj, const std::string &propName, Variant &value);
// The object reached through class-typed published properties named by the dotted path.
TObject *GetObjectByPath(TObject *obj, const std::string &path);
void SetObjectPropByName(TObject *obj, const std::string &propName, TObject *value);
std::string NormalizePropPath(const std::string &path);
std::string PropPathLeaf(const std::string &path);
std::string PropPathOwner(const std::string &path);

class TBOList : public TObject {
  TL_CLASS(TBOList, TObject)
public:
  TBOList() = default;
  ~TBOList() override;
  TBOList(const TBOList &) = delete;
  TBOList &operator=(const TBOList &) = delete;

  // Lines "stored value=shown text"; when not empty, sorting and filtering compare shown texts.
  TStringList ValueMap;
  bool FilterActive() const { return FFilterActive; }

  void Add(TBO *obj);
  // The number of objects, in the filtered view while a filter is active.
  int Count() const;
  int FullCount() const { return static_cast<int>(FItems.size()); }
  int FullIndexOf(const TBO *obj) const;
  TBO *GetItem(int index) const;
  void SetItem(int index, TBO *obj);
  // On the full list, by position.
  void Delete(int index);
  void Exchange(int a, int b);
  void Sort(const std::string &path, bool ascending);
  void SetFilter(const std::string &filterText);
  void ApplyFilter(bool active);

private:
  std::string ShownText(TBO *obj, const std::string &path) const;
  std::vector<TBO *> FItems;
  std::vector<TBO *> FView;
  std::string FFilterPath, FFilterText;
  bool FFilterActive = false;
};
