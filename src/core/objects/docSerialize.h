#pragma once
// The serialization protocol: a writer walks an object graph and emits it in its format; a
// reader of the same format rebuilds the graph. Objects take part through their published
// properties or, when they need more, through IdocSerializable. Shared objects are written
// once and referred to afterwards when object referencing is on.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/objects/docItemStructure.h"
#include "core/objects/docSerializeBase.h"
#include "core/objects/docSets.h"
#include "core/objects/docTree.h"

class TdocSerializationWriter;
class TdocSerializationReader;

// An object that writes and reads its whole content itself; none of its published
// properties is then visited.
class IdocSerializable {
public:
  virtual ~IdocSerializable() = default;
  virtual void LoadFrom(TdocSerializationReader *reader) = 0;
  virtual void SaveTo(TdocSerializationWriter *writer) = 0;
};

// The value type names that the formats write and the messages show.
extern const char *const sntString;
extern const char *const sntWideString;
extern const char *const sntChar;
extern const char *const sntBoolean;
extern const char *const sntEnumeration;
extern const char *const sntInteger;
extern const char *const sntInt64;
extern const char *const sntReal;
extern const char *const sntObject;

// How a published property is written: by its type kind (a Boolean only when its type is
// named exactly "Boolean"; a string typed "WideString" as a wide string).
enum TdocPropertyFamily {
  pfUnsupported,
  pfInteger,
  pfChar,
  pfBoolean,
  pfEnum,
  pfReal,
  pfString,
  pfWideString,
  pfInt64,
  pfObject,
};
TdocPropertyFamily PropertyFamily(const TPropInfo &info);

// Creates objects by class name for the readers: the class registry's class when it can be
// created blank, or a factory given for a class that needs constructor arguments.
using TdocObjectFactory = std::function<TObject *()>;
void RegisterObjectFactory(const std::string &className, TdocObjectFactory factory);

// ---------------------------------------------------------------- writers

class TdocSerializationWriter : public TObject {
  TL_CLASS(TdocSerializationWriter, TObject)
public:
  explicit TdocSerializationWriter(IdocMessageSink *sink) : FMessageSink(sink) {}

  IdocMessageSink *MessageSink() const { return FMessageSink; }
  void SetMessageSink(IdocMessageSink *sink) { FMessageSink = sink; }

  // Every readable and writable published property, by kind; class-typed and unsupported
  // properties are passed over.
  virtual void WritePublishedProperties(TObject *object);
  virtual void WriteObject(const std::string &name, TObject *object) = 0;
  virtual void WriteStringProperty(const std::string &name, const std::string &value) = 0;
  // The text is UTF-8 here; formats that store UTF-16 widen it.
  virtual void WriteWideStringProperty(const std::string &name, const std::string &value) = 0;
  virtual void WriteCharProperty(const std::string &name, char value) = 0;
  virtual void WriteBooleanProperty(const std::string &name, bool value) = 0;
  virtual void WriteEnumProperty(const std::string &name, int32_t value) = 0;
  virtual void WriteIntegerProperty(const std::string &name, int32_t value) = 0;
  virtual void WriteInt64Property(const std::string &name, int64_t value) = 0;
  virtual void WriteRealProperty(const std::string &name, double value) = 0;
  // Completes the output; freeing a writer does not flush.
  virtual void Flush() = 0;

protected:
  // The message of a catalogue number with the source "<class>.<operation>"; nothing is
  // built without a sink.
  void Report(int number, const std::string &operation, const std::vector<TVarRec> &args = {}) const;
  // Writes each read-write property of a plain value family; one of another family goes to other.
  void WritePropertiesOf(TObject *object, const std::function<void(const TPropInfo &)> &other);

  IdocMessageSink *FMessageSink;
};

class TdocUniformSerializationWriter : public TdocSerializationWriter {
  TL_CLASS(TdocUniformSerializationWriter, TdocSerializationWriter)
public:
  TdocUniformSerializationWriter(IdocMessageSink *sink, bool objectReferencing);

  bool ObjectReferencing() const { return FObjectReferencing; }
  void SetObjectReferencing(bool on) { FObjectReferencing = on; }

  // A class-typed property goes to WriteObjectProperty; an unsupported kind reports 1332.
  void WritePublishedProperties(TObject *object) override;

  // "Size", "BlockSize", "RefCountEnabled", then the items as a list named Name.
  virtual void WriteItemStructure(const std::string &name, TdocItemStructure *container);
  // "Name", then the objects "Object", "Tree", "Parent" and "Children".
  virtual void WriteTreeItem(const std::string &name, TdocTreeItem *item);
  virtual void WriteObjectProperty(const std::string &name, TObject *object) = 0;
  virtual void WriteObjectElement(TObject *object) = 0;
  virtual void WriteStringElement(const std::string &value) = 0;
  virtual void WriteWideStringElement(const std::string &value) = 0;
  virtual void WriteCharElement(char value) = 0;
  virtual void WriteBooleanElement(bool value) = 0;
  virtual void WriteEnumElement(int32_t value) = 0;
  virtual void WriteIntegerElement(int32_t value) = 0;
  virtual void WriteInt64Element(int64_t value) = 0;
  virtual void WriteRealElement(double value) = 0;
  virtual void BeginWriteList(const std::string &name) = 0;
  virtual void EndWriteList() = 0;

  void WriteTreeSet(const std::string &name, TdocTreeSet *treeSet) { WriteTreeItem("Root", treeSet); }

  TdocWriterObjectReferenceTable &References() { return FReferences; }

protected:
  // Registers the object when referencing is on; answers its id (-1 with referencing off).
  // With referencing off, an object met again inside its own content would never end: that
  // raises EdocSerializationError instead.
  int32_t BeginObject(TObject *object);
  void EndObject(TObject *object);
  // The content in the protocol's order of choices: own SaveTo, item container, tree set,
  // tree item, published properties.
  void WriteObjectContent(const std::string &name, TObject *object);
  // The next element name of the current list ("elt_0", "elt_1" ...), raising the counter.
  std::string NextElementName();

  TdocWriterObjectReferenceTable FReferences;
  bool FObjectReferencing;
  TdocCounterStack FElementCounters;
  std::set<const TObject *> FInProgress;
};

// ---------------------------------------------------------------- readers

class TdocSerializationReader : public TObject {
  TL_CLASS(TdocSerializationReader, TObject)
public:
  explicit TdocSerializationReader(IdocMessageSink *sink) : FMessageSink(sink) {}

  IdocMessageSink *MessageSink() const { return FMessageSink; }
  void SetMessageSink(IdocMessageSink *sink) { FMessageSink = sink; }

  virtual void ReadPublishedProperties(TObject *object);
  // The object, or nil; objects read belong to the caller (items start with count 0).
  virtual TObject *ReadObject(const std::string &name) = 0;
  virtual std::string ReadStringProperty(const std::string &name) = 0;
  virtual std::string ReadWideStringProperty(const std::string &name) = 0;
  virtual char ReadCharProperty(const std::string &name) = 0;
  virtual bool ReadBooleanProperty(const std::string &name) = 0;
  virtual int32_t ReadEnumProperty(const std::string &name) = 0;
  virtual int32_t ReadIntegerProperty(const std::string &name) = 0;
  virtual int64_t ReadInt64Property(const std::string &name) = 0;
  virtual double ReadRealProperty(const std::string &name) = 0;

  // A blank object of a registered class; 3522 and nil for an unknown class name.
  TObject *CreateObject(const std::string &className);

protected:
  void Report(int number, const std::string &operation, const std::vector<TVarRec> &args = {}) const;
  // Sets one property from a value read; a setter that refuses the value passes its error on.
  void SetPropertyValue(TObject *object, const TPropInfo &info, const Variant &value);
  // Reads each read-write property of a plain value family; one of another family goes to other.
  void ReadPropertiesOf(TObject *object, const std::function<void(const TPropInfo &)> &other);

  IdocMessageSink *FMessageSink;
};

class TdocUniformSerializationReader : public TdocSerializationReader {
  TL_CLASS(TdocUniformSerializationReader, TdocSerializationReader)
public:
  explicit TdocUniformSerializationReader(IdocMessageSink *sink);

  bool ObjectReferencing() const { return FObjectReferencing; }
  void SetObjectReferencing(bool on) { FObjectReferencing = on; }

  void ReadPublishedProperties(TObject *object) override;

  virtual TObject *ReadObjectProperty(const std::string &name) = 0;
  virtual TObject *ReadObjectElement() = 0;
  virtual std::string ReadStringElement() = 0;
  virtual std::string ReadWideStringElement() = 0;
  virtual char ReadCharElement() = 0;
  virtual bool ReadBooleanElement() = 0;
  virtual int32_t ReadEnumElement() = 0;
  virtual int32_t ReadIntegerElement() = 0;
  virtual int64_t ReadInt64Element() = 0;
  virtual double ReadRealElement() = 0;
  virtual void BeginReadList(const std::string &name) = 0;
  // True once the list is exhausted; it then also leaves the list.
  virtual bool EndOfList() = 0;

  void ReadItemStructure(const std::string &name, TdocItemStructure *container);
  void ReadTreeItem(const std::string &name, TdocTreeItem *item);
  void ReadTreeSet(const std::string &name, TdocTreeSet *treeSet);

  // An object property that links back into the graph being read without holding what it
  // points at (a tree node's tree and parent): only nil or a reference, which may name an
  // object whose content is still being read.
  TObject *ReadLinkProperty(const std::string &name);
  // Disposes of an object just read that nothing took (a container or a setter refused it),
  // and forgets it, so that no later reference in the stream can name it.
  void DropUnheld(TObject *object);

  TdocReaderObjectReferenceTable &References() { return FReferences; }

protected:
  // Creates the object of a class name, registers it under the id (referencing on) and reads
  // its content; nil when the class is unknown.
  TObject *CreateAndReadContent(const std::string &name, const std::string &className, int32_t id);
  // Reads the header object a stream starts with (nil when it starts with something else) and
  // takes object referencing from it, as the check of the header reports.
  std::unique_ptr<TdocSerializationHeader> ReadSerializationHeader();
  void ReadObjectContent(const std::string &name, TObject *object);
  // The object registered under an id; nil and error 3523 when the stream never registered
  // it. Where the result gets a holder, a reference that would make the graph hold itself,
  // hand out an object a second time, or give a second owner to an object that counts no
  // holders is refused: 3523 and EdocSerializationError.
  TObject *ResolveReference(const std::string &name, int32_t id);
  [[noreturn]] void RefuseReference(const std::string &name, int32_t id, const std::string &why);
  std::string NextElementName();

  // Wraps a top-level read: when it fails half way (a stream cut off), the objects whose
  // content was being read, and which no one holds yet, are disposed of.
  TObject *GuardTopLevel(const std::function<TObject *()> &read);

  TdocReaderObjectReferenceTable FReferences;
  bool FObjectReferencing = false;
  TdocCounterStack FElementCounters;
  int FDepth = 0;
  std::vector<TObject *> FInProgress;
  // The ids registered by the current top-level read: the objects of an earlier read belong to
  // their caller, who may have freed them already.
  std::unordered_set<int32_t> FGraphIds;
  bool FLinkSlot = false;
};

// Header check of the readers: referencing follows a header of version 1.0.0 or later.
// Answers the referencing switch to use; reports 3550, 3554 or 3001.
bool CheckSerializationHeader(TdocSerializationHeader *header, IdocMessageSink *sink, const std::string &caller);
