#include "core/objects/docSerialize.h"

#include <algorithm>
#include <map>

#include "platform/rtl/ScopeGuard.h"

TL_IMPLEMENT_CLASS(TdocSerializationWriter, TObject)
TL_IMPLEMENT_CLASS(TdocUniformSerializationWriter, TdocSerializationWriter)
TL_IMPLEMENT_CLASS(TdocSerializationReader, TObject)
TL_IMPLEMENT_CLASS(TdocUniformSerializationReader, TdocSerializationReader)

const char *const sntString = "String";
const char *const sntWideString = "WideString";
const char *const sntChar = "Char";
const char *const sntBoolean = "Boolean";
const char *const sntEnumeration = "Enumeration";
const char *const sntInteger = "Integer";
const char *const sntInt64 = "Int64";
const char *const sntReal = "Real";
const char *const sntObject = "Object";

namespace {

// A damaged stream must not nest objects and lists deeper than any real graph does.
constexpr int kMaxReadDepth = 10000;
// Reading a container grows its array once to the size the stream announces; a damaged size
// must not claim gigabytes.
constexpr int kMaxPreallocation = 100000;

std::map<std::string, TdocObjectFactory> &Factories() {
  static std::map<std::string, TdocObjectFactory> factories = {
      {"TdocTreeItem", [] { return static_cast<TObject *>(new TdocTreeItem("Node", nullptr)); }},
      {"TdocTreeSet", [] { return static_cast<TObject *>(new TdocTreeSet("Root", nullptr)); }},
  };
  return factories;
}

// The containers' grow step and the tree nodes' links are theirs to keep; the readers set
// them while they rebuild a container or a tree.
struct StructureAccess : TdocItemStructure {
  static int TdocItemStructure::*GrowStep() { return &StructureAccess::FGrowStep; }
};
struct TreeAccess : TdocTreeItem {
  static std::string TdocTreeItem::*Name() { return &TreeAccess::FName; }
  static TdocTreeSet *TdocTreeItem::*Tree() { return &TreeAccess::FTreeSet; }
  static TdocTreeItem *TdocTreeItem::*Parent() { return &TreeAccess::FParent; }
};

void SetGrowStep(TdocItemStructure *c, int step) { c->*StructureAccess::GrowStep() = std::max(1, step); }

int32_t EnumOrdinal(const TPropInfo &info, const Variant &v) {
  if (v.IsString()) return GetEnumValue(info, v.AsString());
  return v.AsInteger();
}

char CharOf(const Variant &v) {
  if (v.IsString()) {
    std::string s = v.AsString();
    return s.empty() ? '\0' : s[0];
  }
  if (v.IsNullOrEmpty()) return '\0';
  return static_cast<char>(v.AsInteger());
}

} // namespace

void RegisterObjectFactory(const std::string &className, TdocObjectFactory factory) {
  Factories()[className] = std::move(factory);
}

TdocPropertyFamily PropertyFamily(const TPropInfo &info) {
  switch (info.Kind) {
  case tkInteger: return pfInteger;
  case tkChar: return pfChar;
  case tkEnumeration: return info.TypeName == "Boolean" ? pfBoolean : pfEnum;
  case tkFloat: return pfReal;
  case tkString: return info.TypeName == "WideString" ? pfWideString : pfString;
  case tkInt64: return pfInt64;
  case tkClass: return pfObject;
  default: return pfUnsupported;
  }
}

bool CheckSerializationHeader(TdocSerializationHeader *header, IdocMessageSink *sink, const std::string &caller) {
  if (!header) {
    ReportSnMessage(sink, 3550, caller);
    return false;
  }
  TdocVersion *v = header->Version();
  if (!v || !v->NotOlderThan(1, 0, 0, 0)) {
    ReportSnMessage(sink, 3554, caller, {v ? v->VersionText() : std::string("0.0.0")});
    return false;
  }
  ReportSnMessage(sink, 3001, caller, {std::string(header->ObjectReferencingOn() ? "on" : "off")});
  return header->ObjectReferencingOn();
}

// ---------------------------------------------------------------- writers

void TdocSerializationWriter::Report(int number, const std::string &operation, const std::vector<TVarRec> &args) const {
  if (!FMessageSink) return;
  ReportSnMessage(FMessageSink, number, ClassName() + "." + operation, args);
}

void TdocSerializationWriter::WritePropertiesOf(TObject *object, const std::function<void(const TPropInfo &)> &other) {
  TdocPublishedPropertiesIterator it(object);
  while (it.HasNext()) {
    const TPropInfo *p = it.Next();
    if (!IsReadWriteProperty(*p)) {
      Report(1330, "WritePublishedProperties", {p->Name});
      continue;
    }
    switch (PropertyFamily(*p)) {
    case pfInteger: WriteIntegerProperty(p->Name, p->Get(object).AsInteger()); break;
    case pfChar: WriteCharProperty(p->Name, CharOf(p->Get(object))); break;
    case pfBoolean: WriteBooleanProperty(p->Name, p->Get(object).AsBoolean()); break;
    case pfEnum: WriteEnumProperty(p->Name, EnumOrdinal(*p, p->Get(object))); break;
    case pfReal: WriteRealProperty(p->Name, p->Get(object).AsFloat()); break;
    case pfString: WriteStringProperty(p->Name, p->Get(object).AsString()); break;
    case pfWideString: WriteWideStringProperty(p->Name, p->Get(object).AsString()); break;
    case pfInt64: WriteInt64Property(p->Name, p->Get(object).AsInt64()); break;
    default: other(*p); break;
    }
  }
}

void TdocSerializationWriter::WritePublishedProperties(TObject *object) {
  WritePropertiesOf(object, [](const TPropInfo &) {});
}

TdocUniformSerializationWriter::TdocUniformSerializationWriter(IdocMessageSink *sink, bool objectReferencing)
    : TdocSerializationWriter(sink), FObjectReferencing(objectReferencing) {}

void TdocUniformSerializationWriter::WritePublishedProperties(TObject *object) {
  WritePropertiesOf(object, [&](const TPropInfo &p) {
    if (PropertyFamily(p) == pfObject)
      WriteObjectProperty(p.Name, p.GetObject(object));
    else
      Report(1332, "WritePublishedProperties", {p.TypeName, p.Name});
  });
}

void TdocUniformSerializationWriter::WriteItemStructure(const std::string &name, TdocItemStructure *container) {
  WriteIntegerProperty("Size", container->GetCount());
  WriteIntegerProperty("BlockSize", container->GrowStep());
  WriteBooleanProperty("RefCountEnabled", container->IsRefCounted());
  BeginWriteList(name);
  for (TObject *item : container->Snapshot()) WriteObjectElement(item);
  EndWriteList();
}

void TdocUniformSerializationWriter::WriteTreeItem(const std::string &, TdocTreeItem *item) {
  WriteStringProperty("Name", item->Name());
  WriteObjectProperty("Object", item->Data());
  WriteObjectProperty("Tree", item->TreeSet());
  WriteObjectProperty("Parent", item->Parent());
  WriteObjectProperty("Children", item->Children());
}

int32_t TdocUniformSerializationWriter::BeginObject(TObject *object) {
  if (FObjectReferencing) {
    TdocObjectReference *ref = FReferences.AddReference(object, -1);
    return ref ? ref->Id : FReferences.FindByObject(object)->Id;
  }
  if (!FInProgress.insert(object).second)
    throw EdocSerializationError(Format("Cannot write object of class %s: it refers back to itself and object "
                                        "referencing is off.",
                                        {object->ClassName()}));
  return -1;
}

void TdocUniformSerializationWriter::EndObject(TObject *object) { FInProgress.erase(object); }

void TdocUniformSerializationWriter::WriteObjectContent(const std::string &name, TObject *object) {
  if (auto *s = dynamic_cast<IdocSerializable *>(object)) {
    Report(1217, "WriteObject", {name});
    s->SaveTo(this);
    Report(1218, "WriteObject", {name});
  } else if (auto *c = dynamic_cast<TdocItemStructure *>(object)) {
    Report(1290, "WriteObject", {name});
    WriteItemStructure(name, c);
    Report(1291, "WriteObject", {name});
  } else if (auto *ts = dynamic_cast<TdocTreeSet *>(object)) {
    Report(1292, "WriteObject", {name});
    WriteTreeSet(name, ts);
    Report(1293, "WriteObject", {name});
  } else if (auto *ti = dynamic_cast<TdocTreeItem *>(object)) {
    Report(1294, "WriteObject", {name});
    WriteTreeItem(name, ti);
    Report(1295, "WriteObject", {name});
  } else {
    Report(1203, "WriteObject", {object->ClassName()});
    WritePublishedProperties(object);
    Report(1204, "WriteObject", {object->ClassName()});
  }
}

std::string TdocUniformSerializationWriter::NextElementName() {
  if (FElementCounters.IsEmpty())
    throw EdocSerializationError("Cannot write a list element outside a list.");
  std::string name = FElementCounters.TopName();
  FElementCounters.Increment();
  return name;
}

// ---------------------------------------------------------------- readers

void TdocSerializationReader::Report(int number, const std::string &operation, const std::vector<TVarRec> &args) const {
  if (!FMessageSink) return;
  ReportSnMessage(FMessageSink, number, ClassName() + "." + operation, args);
}

TObject *TdocSerializationReader::CreateObject(const std::string &className) {
  const TMetaClass *cls = GetObjectRegistry()->FindClass(className);
  if (cls) {
    auto f = Factories().find(className);
    if (f != Factories().end()) return f->second();
    if (cls->IsCreatable()) return cls->Create(nullptr);
  }
  Report(3522, "CreateObject", {className});
  return nullptr;
}

void TdocSerializationReader::SetPropertyValue(TObject *object, const TPropInfo &info, const Variant &value) {
  info.Set(object, value);
}

void TdocSerializationReader::ReadPropertiesOf(TObject *object, const std::function<void(const TPropInfo &)> &other) {
  TdocPublishedPropertiesIterator it(object);
  while (it.HasNext()) {
    const TPropInfo *p = it.Next();
    if (!IsReadWriteProperty(*p)) {
      Report(3150, "ReadPublishedProperties", {p->Name});
      continue;
    }
    switch (PropertyFamily(*p)) {
    case pfInteger: SetPropertyValue(object, *p, Variant(ReadIntegerProperty(p->Name))); break;
    case pfChar: {
      char c = ReadCharProperty(p->Name);
      SetPropertyValue(object, *p, Variant(c ? std::string(1, c) : std::string()));
      break;
    }
    case pfBoolean: SetPropertyValue(object, *p, Variant(ReadBooleanProperty(p->Name))); break;
    case pfEnum: SetPropertyValue(object, *p, Variant(ReadEnumProperty(p->Name))); break;
    case pfReal: SetPropertyValue(object, *p, Variant(ReadRealProperty(p->Name))); break;
    case pfString: SetPropertyValue(object, *p, Variant(ReadStringProperty(p->Name))); break;
    case pfWideString: SetPropertyValue(object, *p, Variant(ReadWideStringProperty(p->Name))); break;
    case pfInt64: SetPropertyValue(object, *p, Variant(static_cast<long long>(ReadInt64Property(p->Name)))); break;
    default: other(*p); break;
    }
  }
}

void TdocSerializationReader::ReadPublishedProperties(TObject *object) {
  ReadPropertiesOf(object, [](const TPropInfo &) {});
}

TdocUniformSerializationReader::TdocUniformSerializationReader(IdocMessageSink *sink) : TdocSerializationReader(sink) {}

void TdocUniformSerializationReader::ReadPublishedProperties(TObject *object) {
  ReadPropertiesOf(object, [&](const TPropInfo &p) {
    if (PropertyFamily(p) == pfObject) {
      TObject *value = ReadObjectProperty(p.Name);
      // A setter that refuses the object (another class) passes its error on; the object goes.
      auto drop = tl::ScopeExit([&] { DropUnheld(value); });
      p.SetObject(object, value);
      drop.Dismiss();
    } else
      Report(3526, "ReadPublishedProperties", {p.TypeName, p.Name});
  });
}

std::unique_ptr<TdocSerializationHeader> TdocUniformSerializationReader::ReadSerializationHeader() {
  FObjectReferencing = false;
  TObject *header = ReadObject("Header");
  auto *h = dynamic_cast<TdocSerializationHeader *>(header);
  if (header && !h) TdocItem::FreeOrRelease(header);
  std::unique_ptr<TdocSerializationHeader> owned(h);
  FObjectReferencing = CheckSerializationHeader(h, FMessageSink, ClassName() + ".Create");
  return owned;
}

TObject *TdocUniformSerializationReader::CreateAndReadContent(const std::string &name, const std::string &className,
                                                             int32_t id) {
  if (FLinkSlot) {
    Report(3523, "ReadObject", {name + " (a link to a new object)"});
    throw EdocSerializationError(Format("Cannot read object '%s': a link must refer to an object already read.",
                                        {name}));
  }
  auto slot = tl::SetForScope(FLinkSlot, false);
  TObject *object = CreateObject(className);
  if (!object) return nullptr;
  // From here on a failure anywhere below disposes of the object (GuardTopLevel).
  FInProgress.push_back(object);
  if (FObjectReferencing) {
    if (!FGraphIds.insert(id).second) {
      Report(3523, "ReadObject", {name + " (object " + std::to_string(id) + " read twice)"});
      throw EdocSerializationError(Format("Cannot read object '%s': the stream holds object %d twice.", {name, id}));
    }
    // An id left from an earlier read (an XML file read again by name) now names this object.
    if (TdocObjectReference *earlier = FReferences.FindById(id))
      earlier->Object = object;
    else
      FReferences.AddReference(object, id);
  }
  ReadObjectContent(name, object);
  FInProgress.pop_back();
  return object;
}

void TdocUniformSerializationReader::ReadObjectContent(const std::string &name, TObject *object) {
  auto depth = tl::SetForScope(FDepth, FDepth + 1);
  if (FDepth > kMaxReadDepth) throw EdocSerializationError("Objects are nested too deeply; the stream is damaged.");
  if (auto *s = dynamic_cast<IdocSerializable *>(object)) {
    Report(3117, "ReadObject", {name});
    s->LoadFrom(this);
    Report(3118, "ReadObject", {name});
  } else if (auto *c = dynamic_cast<TdocItemStructure *>(object)) {
    Report(3900, "ReadObject", {name});
    ReadItemStructure(name, c);
    Report(3901, "ReadObject", {name});
  } else if (auto *ts = dynamic_cast<TdocTreeSet *>(object)) {
    Report(3910, "ReadObject", {name});
    ReadTreeSet(name, ts);
    Report(3911, "ReadObject", {name});
  } else if (auto *ti = dynamic_cast<TdocTreeItem *>(object)) {
    Report(3912, "ReadObject", {name});
    ReadTreeItem(name, ti);
    Report(3913, "ReadObject", {name});
  } else {
    Report(3103, "ReadObject", {object->ClassName()});
    ReadPublishedProperties(object);
    Report(3104, "ReadObject", {object->ClassName()});
  }
}

TObject *TdocUniformSerializationReader::ResolveReference(const std::string &name, int32_t id) {
  TdocObjectReference *ref = FReferences.FindById(id);
  if (!ref) {
    Report(3523, "ReadObject", {name + " (reference " + std::to_string(id) + ")"});
    return nullptr;
  }
  if (!FGraphIds.count(id) || !ref->Object)
    RefuseReference(name, id, "it names an object that this read does not hold");
  TObject *object = ref->Object;
  if (FLinkSlot) return object;
  if (std::find(FInProgress.begin(), FInProgress.end(), object) != FInProgress.end())
    RefuseReference(name, id, "the object would hold itself");
  auto *item = dynamic_cast<TdocItem *>(object);
  if (!item || !item->IsRefCounted()) RefuseReference(name, id, "the object cannot have a second holder");
  return object;
}

void TdocUniformSerializationReader::RefuseReference(const std::string &name, int32_t id, const std::string &why) {
  Report(3523, "ReadObject", {name + " (reference " + std::to_string(id) + ")"});
  throw EdocSerializationError(
      Format("Cannot read object '%s': reference %d is refused, %s.", {name, static_cast<int>(id), why}));
}

TObject *TdocUniformSerializationReader::ReadLinkProperty(const std::string &name) {
  auto slot = tl::SetForScope(FLinkSlot, true);
  return ReadObjectProperty(name);
}

void TdocUniformSerializationReader::DropUnheld(TObject *object) {
  if (!object) return;
  auto *item = dynamic_cast<TdocItem *>(object);
  if (item && item->IsRefCounted() && item->RefCount() > 0) return; // another holder keeps it
  if (TdocObjectReference *ref = FReferences.FindByObject(object)) ref->Object = nullptr;
  TdocItem::FreeOrRelease(object);
}

std::string TdocUniformSerializationReader::NextElementName() {
  if (FElementCounters.IsEmpty()) return "elt_0";
  std::string name = FElementCounters.TopName();
  FElementCounters.Increment();
  return name;
}

TObject *TdocUniformSerializationReader::GuardTopLevel(const std::function<TObject *()> &read) {
  if (!FInProgress.empty()) return read();
  FGraphIds.clear();
  auto dropUnfinished = tl::ScopeExit([&] {
    // Deepest first: each of these was being filled and is not yet held by its owner.
    for (auto it = FInProgress.rbegin(); it != FInProgress.rend(); ++it) {
      if (FObjectReferencing)
        if (TdocObjectReference *ref = FReferences.FindByObject(*it)) ref->Object = nullptr;
      TdocItem::FreeOrRelease(*it);
    }
    FInProgress.clear();
    FGraphIds.clear();
  });
  TObject *object = read();
  dropUnfinished.Dismiss();
  return object;
}

void TdocUniformSerializationReader::ReadItemStructure(const std::string &name, TdocItemStructure *container) {
  const int32_t size = ReadIntegerProperty("Size");
  const int32_t blockSize = ReadIntegerProperty("BlockSize");
  ReadBooleanProperty("RefCountEnabled"); // a container keeps the counting it was made with
  SetGrowStep(container, std::clamp<int32_t>(size, 1, kMaxPreallocation));
  BeginReadList(name);
  while (!EndOfList()) {
    TObject *item = ReadObjectElement();
    if (!item) continue;
    // A container that refuses the item (a set holding an equal one already) leaves it to us.
    auto drop = tl::ScopeExit([&] { DropUnheld(item); });
    if (container->Add(item)) drop.Dismiss();
  }
  SetGrowStep(container, blockSize);
}

void TdocUniformSerializationReader::ReadTreeItem(const std::string &, TdocTreeItem *item) {
  item->*TreeAccess::Name() = ReadStringProperty("Name");
  item->SetData(ReadObjectProperty("Object"));
  auto *treeSet = CheckedCast<TdocTreeSet>(ReadLinkProperty("Tree"));
  item->*TreeAccess::Tree() = treeSet;
  item->*TreeAccess::Parent() = CheckedCast<TdocTreeItem>(ReadLinkProperty("Parent"));
  TObject *children = ReadObjectProperty("Children");
  auto dropChildren = tl::ScopeExit([&] { DropUnheld(children); });
  auto *childSet = CheckedCast<TdocNameOrderedSet>(children);
  dropChildren.Dismiss();
  if (childSet && childSet != item->Children()) {
    // The node keeps its own child set: the children move over, the set read is dropped.
    TdocNameOrderedSet *own = item->Children();
    own->Clear();
    for (TObject *child : childSet->Snapshot()) own->Add(child);
    if (FObjectReferencing)
      if (TdocObjectReference *ref = FReferences.FindByObject(childSet)) ref->Object = own;
    TdocItem::FreeOrRelease(childSet);
  }
}

void TdocUniformSerializationReader::ReadTreeSet(const std::string &, TdocTreeSet *treeSet) {
  // A tree set is created holding itself, so it needs no further reference here.
  treeSet->*TreeAccess::Tree() = treeSet;
  ReadTreeItem("Root", treeSet);
}
