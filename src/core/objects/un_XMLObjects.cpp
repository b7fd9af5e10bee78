#include "core/objects/un_XMLObjects.h"

namespace {

std::vector<const TPropInfo *> Props(const TObject *object) {
  if (!object || !object->ClassType()) return {};
  return object->ClassType()->AllProperties();
}

const TPropInfo *ValueProp(const TObject *object, const std::string &name) {
  for (const TPropInfo *p : Props(object))
    if (p->Kind != tkClass && p->Name == name) return p;
  return nullptr;
}

std::string SetNames(const TPropInfo &info, int64_t mask) {
  std::string out;
  for (size_t i = 0; i < info.EnumNames.size() && i < 64; ++i)
    if (mask & (int64_t(1) << i)) out += (out.empty() ? "" : ",") + info.EnumNames[i];
  return out;
}

} // namespace

int CountProperties(const TMetaClass *typeInfo, const std::set<TTypeKind> &kinds,
                    std::vector<const TPropInfo *> *properties) {
  if (properties) properties->clear();
  if (!typeInfo) return 0;
  int n = 0;
  for (const TPropInfo *p : typeInfo->AllProperties())
    if (kinds.count(p->Kind)) {
      ++n;
      if (properties) properties->push_back(p);
    }
  return n;
}

std::unique_ptr<TStringList> ListValueProperties(const TObject *object) {
  auto list = std::make_unique<TStringList>();
  for (const TPropInfo *p : Props(object))
    if (p->Kind != tkClass) list->Add(p->Name + "=" + p->TypeName);
  return list;
}

std::unique_ptr<TStringList> ListObjectProperties(const TObject *object) {
  auto list = std::make_unique<TStringList>();
  for (const TPropInfo *p : Props(object))
    if (p->Kind == tkClass) list->Add(p->Name + "=" + p->TypeName);
  return list;
}

void GetStringPropValue(const TObject *object, const std::string &name, std::string &value) {
  if (const TPropInfo *p = ValueProp(object, name); p && p->Get) value = p->Get(object).AsString();
}

void SetStringPropValue(TObject *object, const std::string &name, const std::string &value) {
  if (const TPropInfo *p = ValueProp(object, name); p && p->Set) p->Set(object, Variant(value));
}

Variant GetPublishedPropValue(const TObject *object, const std::string &name) {
  try {
    const TPropInfo *p = ValueProp(object, name);
    if (!p || !p->Get) return Variant();
    Variant v = p->Get(object);
    if (p->Kind == tkEnumeration && p->TypeName != "Boolean") return Variant(GetEnumName(*p, v.AsInteger()));
    if (p->Kind == tkSet) return Variant(SetNames(*p, v.AsInt64()));
    return v;
  } catch (const std::exception &) {
    // A property whose getter fails is written as empty; the rest of the object still goes out.
    return Variant();
  }
}

void SetPublishedPropValue(TObject *object, const std::string &name, const Variant &value) {
  if (!object || value.IsNull()) return;
  const TPropInfo *p = ValueProp(object, name);
  if (!p || !p->Set) return;
  if (p->Kind == tkEnumeration && p->TypeName != "Boolean" && value.IsString()) {
    int ordinal = GetEnumValue(*p, value.AsString());
    if (ordinal < 0) ordinal = StrToInt(value.AsString());
    p->Set(object, Variant(ordinal));
    return;
  }
  p->Set(object, value);
}

std::string PathHead(const std::string &path) {
  const auto dot = path.find('.');
  return dot == std::string::npos ? std::string() : path.substr(0, dot);
}

std::string PathTail(const std::string &path) {
  const auto dot = path.find('.');
  return dot == std::string::npos ? path : path.substr(dot + 1);
}

TObject *GetObjectByPath(const TObject *object, const std::string &path) {
  if (!object) return nullptr;
  const std::string head = PathHead(path);
  for (const TPropInfo *p : Props(object)) {
    if (p->Kind != tkClass || !p->GetObject) continue;
    if (p->Name == path) return p->GetObject(object);
    if (!head.empty() && p->Name == head) return GetObjectByPath(p->GetObject(object), PathTail(path));
  }
  return nullptr;
}
