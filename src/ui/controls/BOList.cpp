#include "ui/controls/BOList.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"

TL_IMPLEMENT_CLASS(TBO, TPersistent)
TL_IMPLEMENT_CLASS(TBOList, TObject)

TL_PUBLISHED(TBO) {
  P.Integer("ID", &TBO::ID, &TBO::SetID);
  P.String("TypeName", &TBO::TypeName, &TBO::SetTypeName);
}

TBO::TBO() {}

void TBO::SetPropValue(TObject *obj, const std::string &propName, const Variant &value) {
  if (!obj || value.IsNull() || !IsPublishedProp(obj, propName)) return;
  ::SetPropValue(obj, propName, value);
}

void GetObjectPropValue(const TObject *obj, const std::string &propName, Variant &value) {
  if (!obj || !IsPublishedProp(obj, propName)) return;
  try {
    const TTypeKind kind = PropType(obj, propName);
    value = kind == tkEnumeration ? Variant(GetEnumProp(obj, propName)) : GetPropValue(obj, propName);
  } catch (const std::exception &) {
    // a control whose read-only state cannot be set keeps its own
  }
}

TObject *GetObjectByPath(TObject *obj, const std::string &path) {
  if (!obj) return nullptr;
  for (const std::string &segment : SplitString(path, ".")) {
    if (segment.empty()) continue;
    if (!IsPublishedProp(obj, segment) || PropType(obj, segment) != tkClass) return nullptr;
    obj = GetObjectProp(obj, segment);
    if (!obj) return nullptr;
  }
  return obj;
}

void SetObjectPropByName(TObject *obj, const std::string &propName, TObject *value) {
  if (obj && IsPublishedProp(obj, propName) && PropType(obj, propName) == tkClass) SetObjectProp(obj, propName, value);
}

std::string NormalizePropPath(const std::string &path) {
  if (path.find('=') == std::string::npos) return path;
  std::string out;
  for (const std::string &segment : SplitString(path, ".")) {
    const size_t eq = segment.find('=');
    if (eq == std::string::npos) continue;
    out += (out.empty() ? "" : ".") + segment.substr(0, eq);
  }
  return out;
}

std::string PropPathLeaf(const std::string &path) {
  const size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(dot + 1);
}

std::string PropPathOwner(const std::string &path) {
  const size_t dot = path.rfind('.');
  return dot == std::string::npos ? std::string() : path.substr(0, dot);
}

TBOList::~TBOList() {
  for (TBO *o : FItems) delete o;
}

void TBOList::Add(TBO *obj) {
  FItems.push_back(obj);
  if (FFilterActive) ApplyFilter(true);
}

int TBOList::Count() const { return static_cast<int>(FFilterActive ? FView.size() : FItems.size()); }

TBO *TBOList::GetItem(int index) const {
  const auto &l = FFilterActive ? FView : FItems;
  return index >= 0 && index < static_cast<int>(l.size()) ? l[static_cast<size_t>(index)] : nullptr;
}

void TBOList::SetItem(int index, TBO *obj) {
  auto &l = FFilterActive ? FView : FItems;
  if (index < 0 || index >= static_cast<int>(l.size()) || l[static_cast<size_t>(index)] == obj) return;
  l[static_cast<size_t>(index)] = obj;
}

int TBOList::FullIndexOf(const TBO *obj) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i] == obj) return static_cast<int>(i);
  return -1;
}

void TBOList::Delete(int index) {
  if (index < 0 || index >= static_cast<int>(FItems.size())) return;
  TBO *o = FItems[static_cast<size_t>(index)];
  FItems.erase(FItems.begin() + index);
  FView.erase(std::remove(FView.begin(), FView.end(), o), FView.end());
  delete o;
}

void TBOList::Exchange(int a, int b) {
  const int n = static_cast<int>(FItems.size());
  if (a < 0 || b < 0 || a >= n || b >= n) return;
  std::swap(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)]);
}

std::string TBOList::ShownText(TBO *obj, const std::string &path) const {
  TObject *owner = path.find('.') == std::string::npos ? obj : GetObjectByPath(obj, PropPathOwner(path));
  Variant v;
  GetObjectPropValue(owner, PropPathLeaf(path), v);
  std::string text;
  if (v.IsNullOrEmpty()) text = "";
  else if (v.VarType() == varDate) text = DateTimeToStr(v.AsDateTime());
  else if (v.VarType() == varDouble) text = FloatToStrF(v.AsFloat(), ffFixed, 15, 4);
  else if (v.VarType() == varBoolean) text = v.AsBoolean() ? "-1" : "0";
  else text = v.AsString();
  if (ValueMap.Count() > 0) text = ValueMap.Values(text);
  return text;
}

void TBOList::Sort(const std::string &path, bool ascending) {
  auto &l = FFilterActive ? FView : FItems;
  auto key = [&](TBO *o) {
    TObject *owner = path.find('.') == std::string::npos ? o : GetObjectByPath(o, PropPathOwner(path));
    Variant v;
    GetObjectPropValue(owner, PropPathLeaf(path), v);
    if (ValueMap.Count() > 0) v = Variant(ValueMap.Values(v.IsNullOrEmpty() ? std::string() : v.AsString()));
    return v;
  };
  std::stable_sort(l.begin(), l.end(), [&](TBO *a, TBO *b) {
    const Variant va = key(a), vb = key(b);
    bool less;
    if (va.IsNullOrEmpty() || vb.IsNullOrEmpty()) less = va.IsNullOrEmpty() && !vb.IsNullOrEmpty();
    else if (va.VarType() == varString || vb.VarType() == varString) less = va.AsString() < vb.AsString();
    else less = va.AsFloat() < vb.AsFloat();
    return less;
  });
  if (!ascending) std::reverse(l.begin(), l.end());
}

void TBOList::SetFilter(const std::string &filterText) {
  const size_t eq = filterText.find('=');
  FFilterPath = eq == std::string::npos ? filterText : filterText.substr(0, eq);
  FFilterText = eq == std::string::npos ? std::string() : filterText.substr(eq + 1);
  ApplyFilter(FFilterActive);
}

void TBOList::ApplyFilter(bool active) {
  FFilterActive = active && !FFilterPath.empty();
  FView.clear();
  if (!FFilterActive) return;
  const std::string wanted = AnsiUpperCase(FFilterText);
  for (TBO *o : FItems) {
    o->FilterMatch = AnsiUpperCase(ShownText(o, FFilterPath)).find(wanted) != std::string::npos;
    if (o->FilterMatch) FView.push_back(o);
  }
}
