#pragma once
// Our run-time type information: every class of the component model has one TMetaClass that
// knows its name, its parent, how to create it (when it can be created by name) and its
// published properties, which are read and written by name.
//
// In a class:      TL_CLASS(TMyThing, TPersistent)
// In its .cpp:     TL_IMPLEMENT_CLASS(TMyThing, TPersistent)            (abstract, or not creatable)
//                  TL_IMPLEMENT_CREATABLE(TMyThing, TPersistent)        (new TMyThing())
//                  TL_IMPLEMENT_COMPONENT(TMyThing, TComponent)         (new TMyThing(owner))
// Published properties are declared once per class in its .cpp with TL_PUBLISHED, in the order
// the serializers are to walk them:
//
//   TL_IMPLEMENT_COMPONENT(TMyThing, TComponent)
//   TL_PUBLISHED(TMyThing) {
//     P.Integer("Count", &TMyThing::Count, &TMyThing::SetCount).Default = 0;
//     P.String("Caption", &TMyThing::Caption, &TMyThing::SetCaption);
//     P.Enum("Kind", &TMyThing::Kind, &TMyThing::SetKind, {"mkA", "mkB"}, "TMyKind");
//     P.Boolean("Active", &TMyThing::Active, &TMyThing::SetActive);
//     P.DateTime("Start", &TMyThing::Start, &TMyThing::SetStart);
//     P.Object<TFont>("Font", &TMyThing::Font, &TMyThing::SetFont);
//     P.Integer("Total", &TMyThing::Total);                 // no setter: read-only
//   }
//
// Getters are const member functions (or data members, or callables taking `const T *`);
// setters are member functions taking the value (or data members, or callables taking `T *`
// and the value). The kinds: Integer, Int64, Float, Currency, DateTime (also Date and Time),
// String, Char, Boolean, Enum (the getter returns the enum, names in ordinal order), Set (the
// getter returns a bit mask, bit n standing for name n), Variant and Object<C>.
// The declarations are taken into the class's TMetaClass when its properties are first asked for.
// TL_PUBLISHED takes the class's plain name: write it inside the class's namespace, once per class,
// in the .cpp that holds TL_IMPLEMENT_... (that unit is always linked when the class is used).
// A property a descendant declares again keeps its inherited place in AllProperties.

#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeinfo>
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
  // tkMethod: an event. EventType is the std::function type of the event; SetEvent takes a
  // std::any holding such a function (an empty std::any clears the event); EventMethodName
  // answers the name of the published method the event is bound to ("" when it is bound to
  // none, or to code that is not a published method).
  const std::type_info *EventType = nullptr;
  std::function<void(TObject *, const std::any &)> SetEvent;
  std::function<std::string(const TObject *)> EventMethodName;
  std::function<bool(const TObject *)> EventAssigned;
};

// A published method: a handler that streams bind to events by name. Bind makes the event
// function of the method on one instance (a std::any holding a function of type EventType).
struct TMethodInfo {
  std::string Name;
  const std::type_info *EventType = nullptr;
  std::string EventTypeName;
  std::function<std::any(TObject *self)> Bind;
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

  // Own properties in declaration order; AllProperties adds the inherited ones first (a
  // property declared again by a descendant keeps its inherited place).
  const std::vector<TPropInfo> &OwnProperties() const;
  std::vector<const TPropInfo *> AllProperties() const;
  const TPropInfo *FindProperty(std::string_view name) const; // case-insensitive, inherited too
  TPropInfo &AddProperty(TPropInfo info);
  // Published methods (handlers), own and inherited; case-insensitive. A method a descendant
  // publishes again replaces the inherited one.
  const TMethodInfo *FindMethod(std::string_view name) const;
  const std::vector<TMethodInfo> &OwnMethods() const;
  void AddMethod(TMethodInfo info);

  // Set by TL_PUBLISHED; run once, when the properties are first asked for.
  void SetPublisher(std::function<void(TMetaClass &)> publisher);

private:
  void EnsurePublished() const;
  std::string FName;
  const TMetaClass *FParent;
  Factory FFactory;
  std::vector<TPropInfo> FProps;
  std::vector<TMethodInfo> FMethods;
  std::function<void(TMetaClass &)> FPublisher;
  mutable std::mutex FPublishLock;
  mutable bool FPublished = false;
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
// Binds the event property to the published method of that name of target (of target's class
// or an ancestor). EPropertyError "Method '%s' not found in %s" when there is none, and
// "Method '%s' does not fit event %s" when its parameters differ from the event's.
void SetMethodProp(TObject *obj, std::string_view name, TObject *target, std::string_view methodName);
std::string GetMethodPropName(const TObject *obj, std::string_view name);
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
// Registers the class by name when the program starts. Put it in the .cpp that implements the
// class: a unit of a static library is linked only when something in it is used, so a class
// that is only ever created by name must be referred to (or registered) from code that is.
#define TL_REGISTER_CLASS(Class)                                                              \
  [[maybe_unused]] static const bool tl_Registered_##Class = (RegisterClass(Class::StaticClass()), true);
#define TL_IMPLEMENT_CREATABLE(Class, Base)                                                   \
  TL_IMPLEMENT_CLASS_WITH(Class, Base, [](TComponent *) -> TObject * { return new Class(); })
#define TL_IMPLEMENT_COMPONENT(Class, Base)                                                   \
  TL_IMPLEMENT_CLASS_WITH(Class, Base,                                                        \
                          [](TComponent *o) -> TObject * { return new Class(o); })

// ---------------------------------------------------------------- declaring published properties

namespace tl {

// The callable an event holds when a stream bound it to a published method: it remembers the
// method's name, so that a writer can stream the binding back.
template <class Ev> struct TBoundMethod;
template <class R, class... A> struct TBoundMethod<std::function<R(A...)>> {
  std::string Name;
  std::function<R(A...)> Call;
  R operator()(A... a) const { return Call(std::forward<A>(a)...); }
};

template <class Ev> struct TEventTraits;
template <class R, class... A> struct TEventTraits<std::function<R(A...)>> {
  using Event = std::function<R(A...)>;
  template <class T, class M> static Event Make(const std::string &name, T *self, M method) {
    return Event(TBoundMethod<Event>{name, [self, method](A... a) -> R {
                                       return std::invoke(method, self, std::forward<A>(a)...);
                                     }});
  }
};

template <class T> class TPublisher {
public:
  explicit TPublisher(TMetaClass &meta) : FMeta(meta) {}

  template <class G, class S = std::nullptr_t> TPropInfo &Integer(std::string name, G get, S set = nullptr) {
    return Ordinal(std::move(name), tkInteger, "Integer", get, set);
  }
  template <class G, class S = std::nullptr_t> TPropInfo &Int64(std::string name, G get, S set = nullptr) {
    return Ordinal(std::move(name), tkInt64, "Int64", get, set);
  }
  template <class G, class S = std::nullptr_t> TPropInfo &Char(std::string name, G get, S set = nullptr) {
    return Ordinal(std::move(name), tkChar, "Char", get, set);
  }
  template <class G, class S = std::nullptr_t> TPropInfo &Float(std::string name, G get, S set = nullptr) {
    return Floating(std::move(name), "Double", get, set);
  }
  template <class G, class S = std::nullptr_t> TPropInfo &DateTime(std::string name, G get, S set = nullptr) {
    return Floating(std::move(name), "TDateTime", get, set);
  }
  template <class G, class S = std::nullptr_t> TPropInfo &Date(std::string name, G get, S set = nullptr) {
    return Floating(std::move(name), "TDate", get, set);
  }
  template <class G, class S = std::nullptr_t> TPropInfo &Time(std::string name, G get, S set = nullptr) {
    return Floating(std::move(name), "TTime", get, set);
  }
  template <class G, class S = std::nullptr_t> TPropInfo &Currency(std::string name, G get, S set = nullptr) {
    return Floating(std::move(name), "Currency", get, set);
  }
  template <class G, class S = std::nullptr_t> TPropInfo &String(std::string name, G get, S set = nullptr) {
    TPropInfo info = Base(std::move(name), tkString, "string");
    info.Get = [get](const TObject *o) { return ::Variant(std::string(Read(get, o))); };
    if constexpr (!std::is_null_pointer_v<S>)
      info.Set = [set](TObject *o, const ::Variant &v) { Write(set, o, v.IsNull() ? std::string() : v.AsString()); };
    else
      info.ReadOnly = true;
    return FMeta.AddProperty(std::move(info));
  }
  template <class G, class S = std::nullptr_t> TPropInfo &Boolean(std::string name, G get, S set = nullptr) {
    TPropInfo info = Base(std::move(name), tkEnumeration, "Boolean");
    info.EnumNames = {"False", "True"};
    info.Get = [get](const TObject *o) { return ::Variant(static_cast<bool>(Read(get, o))); };
    if constexpr (!std::is_null_pointer_v<S>)
      info.Set = [set](TObject *o, const ::Variant &v) { Write(set, o, !v.IsNull() && v.AsBoolean()); };
    else
      info.ReadOnly = true;
    return FMeta.AddProperty(std::move(info));
  }
  // The value travels as its ordinal; GetPropValue answers the name.
  template <class G, class S = std::nullptr_t>
  TPropInfo &Enum(std::string name, G get, S set, std::initializer_list<const char *> names, std::string typeName = {}) {
    TPropInfo info = Base(std::move(name), tkEnumeration, typeName.empty() ? "Enumeration" : std::move(typeName));
    for (const char *n : names) info.EnumNames.emplace_back(n);
    info.Get = [get](const TObject *o) { return ::Variant(static_cast<int>(Read(get, o))); };
    if constexpr (!std::is_null_pointer_v<S>) {
      using E = std::decay_t<decltype(Read(get, static_cast<const TObject *>(nullptr)))>;
      info.Set = [set](TObject *o, const ::Variant &v) { Write(set, o, static_cast<E>(v.AsInteger())); };
    } else {
      info.ReadOnly = true;
    }
    return FMeta.AddProperty(std::move(info));
  }
  // A set of an enumeration: the getter returns a bit mask, bit n for names[n].
  template <class G, class S = std::nullptr_t>
  TPropInfo &Set(std::string name, G get, S set, std::initializer_list<const char *> names, std::string typeName = {}) {
    TPropInfo info = Base(std::move(name), tkSet, typeName.empty() ? "Set" : std::move(typeName));
    for (const char *n : names) info.EnumNames.emplace_back(n);
    info.Get = [get](const TObject *o) { return ::Variant(static_cast<long long>(Read(get, o))); };
    if constexpr (!std::is_null_pointer_v<S>) {
      using M = std::decay_t<decltype(Read(get, static_cast<const TObject *>(nullptr)))>;
      info.Set = [set](TObject *o, const ::Variant &v) { Write(set, o, static_cast<M>(v.AsInt64())); };
    } else {
      info.ReadOnly = true;
    }
    return FMeta.AddProperty(std::move(info));
  }
  template <class G, class S = std::nullptr_t> TPropInfo &Variant(std::string name, G get, S set = nullptr) {
    TPropInfo info = Base(std::move(name), tkVariant, "Variant");
    info.Get = [get](const TObject *o) { return ::Variant(Read(get, o)); };
    if constexpr (!std::is_null_pointer_v<S>)
      info.Set = [set](TObject *o, const ::Variant &v) { Write(set, o, v); };
    else
      info.ReadOnly = true;
    return FMeta.AddProperty(std::move(info));
  }
  // A property holding an object of class C (or a descendant). Without a setter the object is
  // an owned sub-object whose own properties are read and written in place.
  template <class C, class G, class S = std::nullptr_t> TPropInfo &Object(std::string name, G get, S set = nullptr) {
    TPropInfo info = Base(std::move(name), tkClass, C::StaticClass()->ClassName());
    info.PropClass = C::StaticClass();
    info.GetObject = [get](const TObject *o) -> TObject * {
      return const_cast<TObject *>(static_cast<const TObject *>(Read(get, o)));
    };
    if constexpr (!std::is_null_pointer_v<S>) {
      info.SetObject = [set](TObject *o, TObject *value) {
        C *c = value ? dynamic_cast<C *>(value) : nullptr;
        if (value && !c) ThrowInvalidObject();
        Write(set, o, c);
      };
    }
    return FMeta.AddProperty(std::move(info));
  }

  // An event: a std::function data member (of T or an ancestor), bound by name from streams.
  template <class Ev, class C> TPropInfo &Event(std::string name, Ev C::*member, std::string typeName = {}) {
    TPropInfo info = Base(std::move(name), tkMethod, typeName.empty() ? "TNotifyEvent" : std::move(typeName));
    info.EventType = &typeid(Ev);
    info.SetEvent = [member](TObject *o, const std::any &v) {
      T *t = static_cast<T *>(o);
      if (!v.has_value()) t->*member = nullptr;
      else t->*member = std::any_cast<const Ev &>(v);
    };
    info.EventMethodName = [member](const TObject *o) -> std::string {
      const auto *b = (static_cast<const T *>(o)->*member).template target<TBoundMethod<Ev>>();
      return b ? b->Name : std::string();
    };
    info.EventAssigned = [member](const TObject *o) { return static_cast<bool>(static_cast<const T *>(o)->*member); };
    return FMeta.AddProperty(std::move(info));
  }
  // A published method: a member function (of T or an ancestor; virtual ones dispatch as
  // usual) whose parameters are those of the event type Ev.
  template <class Ev, class M> void Method(std::string name, M method, std::string typeName = {}) {
    TMethodInfo info;
    info.Name = name;
    info.EventType = &typeid(Ev);
    info.EventTypeName = typeName.empty() ? "TNotifyEvent" : std::move(typeName);
    info.Bind = [name, method](TObject *self) -> std::any {
      T *t = dynamic_cast<T *>(self);
      if (!t) ThrowInvalidObject();
      return std::any(TEventTraits<Ev>::Make(name, t, method));
    };
    FMeta.AddMethod(std::move(info));
  }

private:
  [[noreturn]] static void ThrowInvalidObject();

  static TPropInfo Base(std::string name, TTypeKind kind, std::string typeName) {
    TPropInfo info;
    info.Name = std::move(name);
    info.Kind = kind;
    info.TypeName = std::move(typeName);
    return info;
  }
  template <class G> static decltype(auto) Read(G get, const TObject *o) {
    return std::invoke(get, static_cast<const T *>(o));
  }
  template <class S, class V> static void Write(S set, TObject *o, V &&value) {
    if constexpr (std::is_member_object_pointer_v<S>)
      static_cast<T *>(o)->*set = std::forward<V>(value);
    else
      std::invoke(set, static_cast<T *>(o), std::forward<V>(value));
  }
  template <class G, class S> TPropInfo &Ordinal(std::string name, TTypeKind kind, const char *typeName, G get, S set) {
    TPropInfo info = Base(std::move(name), kind, typeName);
    if (kind == tkChar)
      info.Get = [get](const TObject *o) { return ::Variant(std::string(1, static_cast<char>(Read(get, o)))); };
    else if (kind == tkInt64)
      info.Get = [get](const TObject *o) { return ::Variant(static_cast<long long>(Read(get, o))); };
    else
      info.Get = [get](const TObject *o) { return ::Variant(static_cast<int>(Read(get, o))); };
    if constexpr (!std::is_null_pointer_v<S>) {
      using R = std::decay_t<decltype(Read(get, static_cast<const TObject *>(nullptr)))>;
      if (kind == tkChar)
        info.Set = [set](TObject *o, const ::Variant &v) {
          std::string s = v.IsNullOrEmpty() ? std::string() : v.AsString();
          Write(set, o, static_cast<R>(s.empty() ? '\0' : s[0]));
        };
      else
        info.Set = [set](TObject *o, const ::Variant &v) {
          Write(set, o, static_cast<R>(v.IsNull() ? 0 : v.AsInt64()));
        };
    } else {
      info.ReadOnly = true;
    }
    return FMeta.AddProperty(std::move(info));
  }
  template <class G, class S> TPropInfo &Floating(std::string name, const char *typeName, G get, S set) {
    TPropInfo info = Base(std::move(name), tkFloat, typeName);
    using R = std::decay_t<decltype(Read(get, static_cast<const TObject *>(nullptr)))>;
    std::string tn = typeName;
    if constexpr (std::is_same_v<R, ::Currency>) {
      info.Get = [get](const TObject *o) { return ::Variant(Read(get, o)); };
      if constexpr (!std::is_null_pointer_v<S>)
        info.Set = [set](TObject *o, const ::Variant &v) { Write(set, o, v.IsNull() ? ::Currency() : v.AsCurrency()); };
    } else {
      if (tn == "TDateTime" || tn == "TDate" || tn == "TTime")
        info.Get = [get](const TObject *o) { return ::Variant::FromDate(static_cast<double>(Read(get, o))); };
      else
        info.Get = [get](const TObject *o) { return ::Variant(static_cast<double>(Read(get, o))); };
      if constexpr (!std::is_null_pointer_v<S>)
        info.Set = [set](TObject *o, const ::Variant &v) {
          Write(set, o, static_cast<R>(v.IsNull() ? 0.0 : (v.VarType() == varDate ? v.AsDateTime() : v.AsFloat())));
        };
    }
    if constexpr (std::is_null_pointer_v<S>) info.ReadOnly = true;
    return FMeta.AddProperty(std::move(info));
  }

  TMetaClass &FMeta;
};

[[noreturn]] void ThrowInvalidPropertyObject();
template <class T> void TPublisher<T>::ThrowInvalidObject() { ThrowInvalidPropertyObject(); }

template <class T> bool RegisterPublisher(void (*fn)(TPublisher<T> &)) {
  const_cast<TMetaClass *>(T::StaticClass())->SetPublisher([fn](TMetaClass &meta) {
    TPublisher<T> p(meta);
    fn(p);
  });
  return true;
}

} // namespace tl

#define TL_PUBLISHED(Class)                                                                   \
  static void tl_Publish_##Class(tl::TPublisher<Class> &P);                                   \
  [[maybe_unused]] static const bool tl_Published_##Class = tl::RegisterPublisher<Class>(&tl_Publish_##Class); \
  static void tl_Publish_##Class([[maybe_unused]] tl::TPublisher<Class> &P)
