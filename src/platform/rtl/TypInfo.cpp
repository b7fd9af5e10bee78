#include "platform/rtl/TypInfo.h"

#include <algorithm>
#include <map>

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

// ---------------------------------------------------------------- TMetaClass

TMetaClass::TMetaClass(const char *name, const TMetaClass *parent, Factory factory)
    : FName(name), FParent(parent), FFactory(std::move(factory)) {}

bool TMetaClass::InheritsFrom(const TMetaClass *other) const {
  for (const TMetaClass *c = this; c; c = c->FParent)
    if (c == other) return true;
  return false;
}

TObject *TMetaClass::Create(TComponent *owner) const {
  if (!FFactory) throw EClassNotFound("Class " + FName + " cannot be created by name");
  return FFactory(owner);
}

void TMetaClass::SetPublisher(std::function<void(TMetaClass &)> publisher) {
  std::lock_guard<std::mutex> lock(FPublishLock);
  FPublisher = std::move(publisher);
  FPublished = false;
}

void TMetaClass::EnsurePublished() const {
  std::lock_guard<std::mutex> lock(FPublishLock);
  if (FPublished || !FPublisher) return;
  FPublished = true;
  auto *self = const_cast<TMetaClass *>(this);
  self->FProps.clear();
  self->FMethods.clear();
  FPublisher(*self);
}

const std::vector<TPropInfo> &TMetaClass::OwnProperties() const {
  EnsurePublished();
  return FProps;
}

std::vector<const TPropInfo *> TMetaClass::AllProperties() const {
  std::vector<const TPropInfo *> r;
  if (FParent) r = FParent->AllProperties();
  for (const TPropInfo &p : OwnProperties()) {
    bool replaced = false;
    for (const TPropInfo *&q : r)
      if (SameText(q->Name, p.Name)) {
        q = &p;
        replaced = true;
        break;
      }
    if (!replaced) r.push_back(&p);
  }
  return r;
}

const TPropInfo *TMetaClass::FindProperty(std::string_view name) const {
  for (const TMetaClass *c = this; c; c = c->FParent)
    for (const TPropInfo &p : c->OwnProperties())
      if (SameText(p.Name, name)) return &p;
  return nullptr;
}

TPropInfo &TMetaClass::AddProperty(TPropInfo info) {
  for (TPropInfo &p : FProps)
    if (SameText(p.Name, info.Name)) {
      p = std::move(info);
      return p;
    }
  FProps.push_back(std::move(info));
  return FProps.back();
}

const std::vector<TMethodInfo> &TMetaClass::OwnMethods() const {
  EnsurePublished();
  return FMethods;
}

const TMethodInfo *TMetaClass::FindMethod(std::string_view name) const {
  for (const TMetaClass *c = this; c; c = c->FParent)
    for (const TMethodInfo &m : c->OwnMethods())
      if (SameText(m.Name, name)) return &m;
  return nullptr;
}

void TMetaClass::AddMethod(TMethodInfo info) {
  for (TMethodInfo &m : FMethods)
    if (SameText(m.Name, info.Name)) {
      m = std::move(info);
      return;
    }
  FMethods.push_back(std::move(info));
}

void tl::ThrowInvalidPropertyObject() { throw EPropertyError("Invalid property value"); }

// ---------------------------------------------------------------- class registry

namespace {

struct Registry {
  std::mutex Lock;
  std::map<std::string, const TMetaClass *> ByName; // upper-case name
};

Registry &TheRegistry() {
  static Registry r;
  return r;
}

void AddName(const TMetaClass *cls, const std::string &name) {
  Registry &reg = TheRegistry();
  std::lock_guard<std::mutex> lock(reg.Lock);
  std::string key = UpperCase(name);
  auto it = reg.ByName.find(key);
  if (it != reg.ByName.end() && it->second != cls) throw EFilerError("A class named " + name + " already exists");
  reg.ByName[key] = cls;
}

} // namespace

void RegisterClass(const TMetaClass *cls) {
  if (!cls) return;
  AddName(cls, cls->ClassName());
}

void RegisterClassAlias(const TMetaClass *cls, const std::string &alias) {
  if (!cls) return;
  AddName(cls, alias);
}

void UnRegisterClass(const TMetaClass *cls) {
  Registry &reg = TheRegistry();
  std::lock_guard<std::mutex> lock(reg.Lock);
  for (auto it = reg.ByName.begin(); it != reg.ByName.end();)
    it = it->second == cls ? reg.ByName.erase(it) : std::next(it);
}

const TMetaClass *GetClass(std::string_view name) {
  Registry &reg = TheRegistry();
  std::lock_guard<std::mutex> lock(reg.Lock);
  auto it = reg.ByName.find(UpperCase(name));
  return it == reg.ByName.end() ? nullptr : it->second;
}

const TMetaClass *FindClass(std::string_view name) {
  const TMetaClass *c = GetClass(name);
  if (!c) throw EClassNotFound("Class " + std::string(name) + " not found");
  return c;
}

std::vector<const TMetaClass *> RegisteredClasses() {
  Registry &reg = TheRegistry();
  std::lock_guard<std::mutex> lock(reg.Lock);
  std::vector<const TMetaClass *> r;
  for (auto &[k, v] : reg.ByName)
    if (std::find(r.begin(), r.end(), v) == r.end()) r.push_back(v);
  return r;
}

// ---------------------------------------------------------------- property access

namespace {

const TPropInfo &Need(const TObject *obj, std::string_view name) {
  if (!obj) throw EPropertyError("Unknown property: '" + std::string(name) + "'");
  const TPropInfo *p = obj->ClassType()->FindProperty(name);
  if (!p) throw EPropertyError("Unknown property: '" + std::string(name) + "'");
  return *p;
}

void CheckWritable(const TPropInfo &p) {
  if (p.Kind == tkClass ? !p.SetObject : (p.ReadOnly || !p.Set))
    throw EPropertyError("Property " + p.Name + " is read-only");
}

[[noreturn]] void InvalidValue(const TPropInfo &p, const std::string &text) {
  throw EPropertyError("Invalid property value '" + text + "' for " + p.Name);
}

[[noreturn]] void InvalidType(const TPropInfo &p) {
  throw EPropertyError("Invalid property type: " + p.TypeName + " (" + p.Name + ")");
}

std::string SetToString(const TPropInfo &p, int64_t mask) {
  std::string r = "[";
  bool first = true;
  for (size_t i = 0; i < p.EnumNames.size() && i < 64; ++i)
    if (mask & (int64_t(1) << i)) {
      if (!first) r += ",";
      r += p.EnumNames[i];
      first = false;
    }
  return r + "]";
}

int64_t StringToSet(const TPropInfo &p, const std::string &text) {
  std::string t = Trim(text);
  if (!t.empty() && t.front() == '[') t.erase(0, 1);
  if (!t.empty() && t.back() == ']') t.pop_back();
  int64_t mask = 0;
  for (const std::string &part : SplitString(t, ",")) {
    std::string n = Trim(part);
    if (n.empty()) continue;
    int v = GetEnumValue(p, n);
    if (v < 0) InvalidValue(p, text);
    mask |= int64_t(1) << v;
  }
  return mask;
}

} // namespace

const TPropInfo *GetPropInfo(const TObject *obj, std::string_view name) {
  return obj ? obj->ClassType()->FindProperty(name) : nullptr;
}

bool IsPublishedProp(const TObject *obj, std::string_view name) { return GetPropInfo(obj, name) != nullptr; }

std::vector<const TPropInfo *> GetPropList(const TObject *obj) {
  return obj ? obj->ClassType()->AllProperties() : std::vector<const TPropInfo *>{};
}

std::string GetEnumName(const TPropInfo &info, int value) {
  if (value < 0 || value >= static_cast<int>(info.EnumNames.size())) return IntToStr(value);
  return info.EnumNames[static_cast<size_t>(value)];
}

int GetEnumValue(const TPropInfo &info, std::string_view name) {
  for (size_t i = 0; i < info.EnumNames.size(); ++i)
    if (SameText(info.EnumNames[i], name)) return static_cast<int>(i);
  return -1;
}

Variant GetPropValue(const TObject *obj, std::string_view name) {
  const TPropInfo &p = Need(obj, name);
  switch (p.Kind) {
  case tkClass: {
    TObject *o = p.GetObject ? p.GetObject(obj) : nullptr;
    return Variant(static_cast<long long>(reinterpret_cast<intptr_t>(o)));
  }
  case tkEnumeration: {
    Variant v = p.Get(obj);
    if (v.VarType() == varBoolean) return v;
    return Variant(GetEnumName(p, v.AsInteger()));
  }
  case tkSet: return Variant(SetToString(p, p.Get(obj).AsInt64()));
  default:
    if (!p.Get) InvalidType(p);
    return p.Get(obj);
  }
}

void SetPropValue(TObject *obj, std::string_view name, const Variant &value) {
  const TPropInfo &p = Need(obj, name);
  if (p.Kind == tkClass) {
    if (value.IsNullOrEmpty() || (value.IsOrdinal() && value.AsInt64() == 0)) {
      SetObjectProp(obj, name, nullptr);
      return;
    }
    InvalidType(p);
  }
  CheckWritable(p);
  switch (p.Kind) {
  case tkEnumeration:
    if (p.TypeName == "Boolean") {
      if (value.IsString()) {
        int v = GetEnumValue(p, value.AsString());
        if (v < 0) {
          try {
            p.Set(obj, Variant(value.AsBoolean()));
          } catch (const EVariantError &) {
            InvalidValue(p, value.AsString());
          }
          return;
        }
        p.Set(obj, Variant(v != 0));
        return;
      }
      p.Set(obj, Variant(!value.IsNullOrEmpty() && value.AsBoolean()));
      return;
    }
    if (value.IsString()) {
      int v = GetEnumValue(p, Trim(value.AsString()));
      if (v < 0) InvalidValue(p, value.AsString());
      p.Set(obj, Variant(v));
      return;
    } else {
      int v = value.IsNullOrEmpty() ? 0 : value.AsInteger();
      if (v < 0 || v >= static_cast<int>(p.EnumNames.size())) InvalidValue(p, IntToStr(v));
      p.Set(obj, Variant(v));
      return;
    }
  case tkSet:
    if (value.IsString()) p.Set(obj, Variant(static_cast<long long>(StringToSet(p, value.AsString()))));
    else p.Set(obj, Variant(static_cast<long long>(value.IsNullOrEmpty() ? 0 : value.AsInt64())));
    return;
  case tkInteger:
  case tkInt64:
  case tkFloat:
  case tkString:
  case tkChar:
  case tkVariant:
    try {
      p.Set(obj, value);
    } catch (const EVariantError &) {
      InvalidValue(p, value.IsNull() ? std::string("Null") : value.AsString());
    }
    return;
  default: InvalidType(p);
  }
}

int64_t GetOrdProp(const TObject *obj, std::string_view name) {
  const TPropInfo &p = Need(obj, name);
  switch (p.Kind) {
  case tkInteger:
  case tkInt64:
  case tkEnumeration:
  case tkSet: return p.Get(obj).AsInt64();
  case tkChar: {
    std::string s = p.Get(obj).AsString();
    return s.empty() ? 0 : static_cast<unsigned char>(s[0]);
  }
  case tkClass: return static_cast<int64_t>(reinterpret_cast<intptr_t>(GetObjectProp(obj, name)));
  default: InvalidType(p);
  }
}

void SetOrdProp(TObject *obj, std::string_view name, int64_t value) {
  const TPropInfo &p = Need(obj, name);
  switch (p.Kind) {
  case tkInteger:
  case tkInt64:
  case tkSet:
    CheckWritable(p);
    p.Set(obj, Variant(static_cast<long long>(value)));
    return;
  case tkEnumeration:
    CheckWritable(p);
    if (p.TypeName == "Boolean") p.Set(obj, Variant(value != 0));
    else {
      if (value < 0 || value >= static_cast<int64_t>(p.EnumNames.size())) InvalidValue(p, IntToStr(value));
      p.Set(obj, Variant(static_cast<int>(value)));
    }
    return;
  case tkChar:
    CheckWritable(p);
    p.Set(obj, Variant(std::string(1, static_cast<char>(value))));
    return;
  default: InvalidType(p);
  }
}

std::string GetStrProp(const TObject *obj, std::string_view name) {
  const TPropInfo &p = Need(obj, name);
  if (p.Kind != tkString && p.Kind != tkChar) InvalidType(p);
  return p.Get(obj).AsString();
}

void SetStrProp(TObject *obj, std::string_view name, const std::string &value) {
  const TPropInfo &p = Need(obj, name);
  if (p.Kind != tkString && p.Kind != tkChar) InvalidType(p);
  CheckWritable(p);
  p.Set(obj, Variant(value));
}

double GetFloatProp(const TObject *obj, std::string_view name) {
  const TPropInfo &p = Need(obj, name);
  if (p.Kind != tkFloat) InvalidType(p);
  return p.Get(obj).AsFloat();
}

void SetFloatProp(TObject *obj, std::string_view name, double value) {
  const TPropInfo &p = Need(obj, name);
  if (p.Kind != tkFloat) InvalidType(p);
  CheckWritable(p);
  p.Set(obj, Variant(value));
}

std::string GetEnumProp(const TObject *obj, std::string_view name) {
  const TPropInfo &p = Need(obj, name);
  if (p.Kind != tkEnumeration) InvalidType(p);
  Variant v = p.Get(obj);
  if (v.VarType() == varBoolean) return v.AsBoolean() ? "True" : "False";
  return GetEnumName(p, v.AsInteger());
}

void SetEnumProp(TObject *obj, std::string_view name, const std::string &value) {
  const TPropInfo &p = Need(obj, name);
  if (p.Kind != tkEnumeration) InvalidType(p);
  CheckWritable(p);
  int v = GetEnumValue(p, Trim(value));
  if (v < 0) InvalidValue(p, value);
  if (p.TypeName == "Boolean") p.Set(obj, Variant(v != 0));
  else p.Set(obj, Variant(v));
}

TObject *GetObjectProp(const TObject *obj, std::string_view name) {
  const TPropInfo &p = Need(obj, name);
  if (p.Kind != tkClass) InvalidType(p);
  return p.GetObject ? p.GetObject(obj) : nullptr;
}

void SetObjectProp(TObject *obj, std::string_view name, TObject *value) {
  const TPropInfo &p = Need(obj, name);
  if (p.Kind != tkClass) InvalidType(p);
  CheckWritable(p);
  if (value && p.PropClass && !value->InheritsFrom(p.PropClass))
    throw EPropertyError("Invalid property value: a " + value->ClassName() + " is no " + p.PropClass->ClassName());
  p.SetObject(obj, value);
}

TTypeKind PropType(const TObject *obj, std::string_view name) { return Need(obj, name).Kind; }

// ---------------------------------------------------------------- events

void SetMethodProp(TObject *obj, std::string_view name, TObject *target, std::string_view methodName) {
  const TPropInfo *p = obj ? obj->ClassType()->FindProperty(name) : nullptr;
  if (!p) throw EPropertyError("Unknown property: '" + std::string(name) + "'");
  if (p->Kind != tkMethod || !p->SetEvent) throw EPropertyError("Invalid property type: " + p->Name);
  if (methodName.empty()) {
    p->SetEvent(obj, std::any());
    return;
  }
  const TMethodInfo *m = target ? target->ClassType()->FindMethod(methodName) : nullptr;
  if (!m)
    throw EPropertyError("Method '" + std::string(methodName) + "' not found in " +
                         (target ? target->ClassName() : std::string("nil")));
  if (!p->EventType || !m->EventType || *p->EventType != *m->EventType)
    throw EPropertyError("Method '" + m->Name + "' (" + m->EventTypeName + ") does not fit event " + p->Name + " (" +
                         p->TypeName + ")");
  p->SetEvent(obj, m->Bind(target));
}

std::string GetMethodPropName(const TObject *obj, std::string_view name) {
  const TPropInfo *p = obj ? obj->ClassType()->FindProperty(name) : nullptr;
  if (!p) throw EPropertyError("Unknown property: '" + std::string(name) + "'");
  if (p->Kind != tkMethod || !p->EventMethodName) throw EPropertyError("Invalid property type: " + p->Name);
  return p->EventMethodName(obj);
}
