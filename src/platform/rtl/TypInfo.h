#pragma once
// Our run-time type information: every class of the component model has one TMetaClass that
// knows its name, its parent, how to create it (when it can be created by name) and its
// published properties, which are read and written by name.
//
// In a class:      TL_CLASS(TMyThing, TPersistent)
// In its .cpp:     TL_IMPLEMENT_CLASS(TMyThing, TPersistent)            (abstract, or not creatable)
//                  TL_IMPLEMENT_CREATABLE(TMyThing, TPersistent)        (new TMyThing())
//                  TL_IMPLEMENT_COMPONENT(TMyThing, TComponent)         (new TMyThing(owner))
// Published properties are declared once per class in its .cpp with TL_PUBLISHED (see below).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Variant.h"

class TObject;
class TComponent;
class TMetaClass;

enum TTypeKind {
  tkUnknown,
  tkInteger,
  tkInt64,
  tkFloat,
  tkString,
  tkChar,
  tkEnumeration, // includes Boolean, whose names are False and True
  tkSet,
  tkClass,
  tkVariant,
  tkMethod,
};

struct TPropInfo {
  std::string Name;
  TTypeKind Kind = tkUnknown;
  std::string TypeName;                   // "Integer", "string", "TDateTime", "Boolean", enum type name
  std::vector<std::string> EnumNames;     // for tkEnumeration and tkSet, in ordinal order
  const TMetaClass *PropClass = nullptr;  // for tkClass
  Variant Default;                        // Empty when the property has no default
  bool ReadOnly = false;
  std::function<Variant(const TObject *)> Get;
  std::function<void(TObject *, const Variant &)> Set;
  std::function<TObject *(const TObject *)> GetObject; // tkClass
  std::function<void(TObject *, TObject *)> SetObject;  // tkClass, may be empty for owned sub-objects
};

class TMetaClass {
public:
  using Factory = std::function<TObject *(TComponent *owner)>;
  TMetaClass(const char *name, const TMetaClass *parent, Factory factory = {});

  const std::string &ClassName() const { return FName; }
  const TMetaClass *ClassParent() const { return FParent; }
  bool InheritsFrom(const TMetaClass *other) const;
  bool IsCreatable() const { return static_cast<bool>(FFactory); }
  // Raises EClassNotFound when the class has no factory.
  TObject *Create(TComponent *owner = nullptr) const;

  // Own properties in declaration order; AllProperties adds the inherited ones first.
  const std::vector<TPropInfo> &OwnProperties() const { return FProps; }
  std::vector<const TPropInfo *> AllProperties() const;
  const TPropInfo *FindProperty(std::string_view name) const; // case-insensitive, inherited too
  TPropInfo &AddProperty(TPropInfo info);

private:
  std::string FName;
  const TMetaClass *FParent;
  Factory FFactory;
  std::vector<TPropInfo> FProps;
};

// The class registry: classes registered by name (case-insensitive).
void RegisterClass(const TMetaClass *cls);
void RegisterClassAlias(const TMetaClass *cls, const std::string &alias);
void UnRegisterClass(const TMetaClass *cls);
const TMetaClass *GetClass(std::string_view name);  // nullptr when unknown
const TMetaClass *FindClass(std::string_view name); // raises EClassNotFound "Class %s not found"
std::vector<const TMetaClass *> RegisteredClasses();

// Property access by name. An unknown property raises EPropertyError "Unknown property: '%s'";
// a value that does not fit raises EConvertError or EPropertyError.
const TPropInfo *GetPropInfo(const TObject *obj, std::string_view name);
bool IsPublishedProp(const TObject *obj, std::string_view name);
std::vector<const TPropInfo *> GetPropList(const TObject *obj);
Variant GetPropValue(const TObject *obj, std::string_view name);
void SetPropValue(TObject *obj, std::string_view name, const Variant &value);
int64_t GetOrdProp(const TObject *obj, std::string_view name);
void SetOrdProp(TObject *obj, std::string_view name, int64_t value);
std::string GetStrProp(const TObject *obj, std::string_view name);
void SetStrProp(TObject *obj, std::string_view name, const std::string &value);
double GetFloatProp(const TObject *obj, std::string_view name);
void SetFloatProp(TObject *obj, std::string_view name, double value);
std::string GetEnumProp(const TObject *obj, std::string_view name);  // the value's name
void SetEnumProp(TObject *obj, std::string_view name, const std::string &value);
TObject *GetObjectProp(const TObject *obj, std::string_view name);
void SetObjectProp(TObject *obj, std::string_view name, TObject *value);
TTypeKind PropType(const TObject *obj, std::string_view name);
std::string GetEnumName(const TPropInfo &info, int value);
int GetEnumValue(const TPropInfo &info, std::string_view name); // -1 when unknown

#define TL_CLASS(Class, Base)                                                                 \
public:                                                                                       \
  using inherited = Base;                                                                     \
  static const TMetaClass *StaticClass();                                                     \
  const TMetaClass *ClassType() const override { return Class::StaticClass(); }               \
                                                                                              \
private:

#define TL_IMPLEMENT_CLASS_WITH(Class, Base, factory)                                         \
  const TMetaClass *Class::StaticClass() {                                                    \
    static TMetaClass meta(#Class, Base::StaticClass(), factory);                             \
    return &meta;                                                                             \
  }

#define TL_IMPLEMENT_CLASS(Class, Base) TL_IMPLEMENT_CLASS_WITH(Class, Base, {})
#define TL_IMPLEMENT_CREATABLE(Class, Base)                                                   \
  TL_IMPLEMENT_CLASS_WITH(Class, Base, [](TComponent *) -> TObject * { return new Class(); })
#define TL_IMPLEMENT_COMPONENT(Class, Base)                                                   \
  TL_IMPLEMENT_CLASS_WITH(Class, Base,                                                        \
                          [](TComponent *o) -> TObject * { return new Class(o); })
