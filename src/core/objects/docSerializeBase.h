#pragma once
// What every serializer shares: the class registry through which readers create objects by
// class name, the stream header with its version, the walk over published properties, the
// element counters of lists, the object reference tables and the catalogue of numbered
// serialization messages.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/docMessage.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/TypInfo.h"

TL_DECLARE_EXCEPTION(ENoRTTI, Exception)
TL_DECLARE_EXCEPTION(EDuplicateSerializationId, Exception)
// Raised where a stream cannot be read on (damaged or cut off) or an object graph cannot be
// written (a cycle without object referencing).
TL_DECLARE_EXCEPTION(EdocSerializationError, Exception)

// ---------------------------------------------------------------- message catalogue

// The serialization message of a catalogue number, its text formatted with the arguments;
// the source is the caller's text followed by "()". An unknown number gives the error 999998
// "Message '%.6d' not found ...". The caller frees the message after handing it on.
std::unique_ptr<TdocMessage> GetSnMessage(int number, const std::string &caller, const std::vector<TVarRec> &args = {});
// Builds the message only when there is a sink, hands it over and frees it.
void ReportSnMessage(IdocMessageSink *sink, int number, const std::string &caller,
                     const std::vector<TVarRec> &args = {});

// ---------------------------------------------------------------- class registry

// The registered classes by class name (case-sensitive, sorted). One per process.
class TdocObjectRegistry {
public:
  TdocObjectRegistry() = default;
  // Message 1 when added, 2 (warning) when a class of that name was there already (the first
  // registration stays).
  void RegisterClass(const TMetaClass *cls);
  // Message 3 when removed, 4 (warning) when unknown.
  void UnregisterClass(const TMetaClass *cls);
  const TMetaClass *FindClass(const std::string &name) const; // nil when unknown
  int Count() const { return static_cast<int>(FClasses.size()); }
  std::vector<std::string> ClassNames() const;

  IdocMessageSink *LogSink() const { return FLogSink; }
  void SetLogSink(IdocMessageSink *sink) { FLogSink = sink; }

private:
  std::map<std::string, const TMetaClass *> FClasses;
  IdocMessageSink *FLogSink = nullptr;
};

// The process-wide registry; created on first use, which also registers the framework's own
// classes (header, version, containers, trees, dates and periods).
TdocObjectRegistry *GetObjectRegistry();
// Unregisters the framework's own classes again, in the order they were registered.
void UnregisterFrameworkClasses();

// ---------------------------------------------------------------- version and header

class TdocVersion : public TPersistent {
  TL_CLASS(TdocVersion, TPersistent)
public:
  TdocVersion(int32_t major = 0, int32_t minor = 0, int32_t release = 0, int32_t deployment = 0)
      : FMajor(major), FMinor(minor), FRelease(release), FDeployment(deployment) {}

  int32_t Major() const { return FMajor; }
  void SetMajor(int32_t v) { FMajor = v; }
  int32_t Minor() const { return FMinor; }
  void SetMinor(int32_t v) { FMinor = v; }
  int32_t Release() const { return FRelease; }
  void SetRelease(int32_t v) { FRelease = v; }
  int32_t Deployment() const { return FDeployment; }
  void SetDeployment(int32_t v) { FDeployment = v; }

  // 0 less, 1 equal, 2 greater: this version against the given one, field by field.
  uint8_t Compare(int32_t major, int32_t minor, int32_t release, int32_t deployment) const;
  bool NotOlderThan(int32_t major, int32_t minor, int32_t release, int32_t deployment) const;
  bool NotNewerThan(int32_t major, int32_t minor, int32_t release, int32_t deployment) const;
  bool AtLeastVersion(int32_t major, int32_t minor, int32_t release, int32_t deployment) const {
    return NotOlderThan(major, minor, release, deployment);
  }
  // "1.0.2", or "1.0.2-r3" with a deployment.
  std::string VersionText() const;
  std::string ToString() const { return VersionText(); }

private:
  int32_t FMajor, FMinor, FRelease, FDeployment;
};

class TdocSerializationHeader : public TPersistent {
  TL_CLASS(TdocSerializationHeader, TPersistent)
public:
  TdocSerializationHeader();
  TdocSerializationHeader(int32_t major, int32_t minor, int32_t release, int32_t deployment, bool referencingOn);
  ~TdocSerializationHeader() override;

  TdocVersion *Version() const { return FVersion; }
  // Takes ownership; the previous version object is freed.
  void SetVersion(TdocVersion *v);
  bool ObjectReferencingOn() const { return FObjectReferencingOn; }
  void SetObjectReferencingOn(bool v) { FObjectReferencingOn = v; }

private:
  TdocVersion *FVersion;
  bool FObjectReferencingOn = true;
};

// ---------------------------------------------------------------- published properties

// A property is written and read only when it can be both read and written.
bool IsReadWriteProperty(const TPropInfo &info);

class TdocPublishedPropertiesIterator {
public:
  // ENoRTTI "No runtime type information for class '%s'." when the object has none.
  explicit TdocPublishedPropertiesIterator(const TObject *object);
  bool HasNext() const { return FIndex < static_cast<int>(FProps.size()); }
  const TPropInfo *Next() { return FProps[FIndex++]; }
  int Count() const { return static_cast<int>(FProps.size()); }

private:
  const TObject *FObject;
  std::vector<const TPropInfo *> FProps;
  int FIndex = 0;
};

// ---------------------------------------------------------------- list element counters

class TdocCounterStack {
public:
  void Push() { FCounters.push_back(0); }
  void Pop();
  int Top() const;
  int Increment();
  std::string TopName() const { return "elt_" + std::to_string(Top()); }
  bool IsEmpty() const { return FCounters.empty(); }
  int Depth() const { return static_cast<int>(FCounters.size()); }

private:
  std::vector<int> FCounters;
};

// ---------------------------------------------------------------- object references

struct TdocObjectReference {
  TObject *Object = nullptr;
  int32_t Id = -1;
  bool Flag = false; // free for the table's user (the relational writer marks top-level rows)
};

// Objects met during one write or read run with their serialization ids (0, 1, 2 ...).
class TdocObjectReferenceTable {
public:
  virtual ~TdocObjectReferenceTable() = default;
  // Id -1 takes NextSerialId. Nil when an equal reference is present already.
  virtual TdocObjectReference *AddReference(TObject *object, int32_t id) = 0;
  virtual TdocObjectReference *FindById(int32_t id) const = 0;
  virtual TdocObjectReference *FindByObject(const TObject *object) const = 0;
  int32_t NextSerialId() const { return FNextSerialId; }
  int Count() const { return static_cast<int>(FRefs.size()); }

protected:
  int32_t TakeId(int32_t id) { return id == -1 ? FNextSerialId++ : id; }
  std::vector<std::unique_ptr<TdocObjectReference>> FRefs;
  int32_t FNextSerialId = 0;
};

// Sorted by object identity: the writer asks "was this object written already?".
class TdocWriterObjectReferenceTable : public TdocObjectReferenceTable {
public:
  TdocObjectReference *AddReference(TObject *object, int32_t id) override;
  TdocObjectReference *FindById(int32_t id) const override;
  TdocObjectReference *FindByObject(const TObject *object) const override;
  TdocObjectReference *Add(TObject *object, int32_t id = -1) { return AddReference(object, id); }

private:
  std::map<const TObject *, TdocObjectReference *> FByObject;
};

// Sorted by id: the reader resolves a reference block's id.
class TdocReaderObjectReferenceTable : public TdocObjectReferenceTable {
public:
  TdocObjectReference *AddReference(TObject *object, int32_t id) override;
  TdocObjectReference *FindById(int32_t id) const override;
  TdocObjectReference *FindByObject(const TObject *object) const override;
  TdocObjectReference *Add(TObject *object, int32_t id) { return AddReference(object, id); }

private:
  std::map<int32_t, TdocObjectReference *> FById;
};

namespace tl {

// Collects what a writer puts out into blocks of a fixed size (at least 16 bytes) and hands
// each full block to the stream; a stream that takes less than a whole block raises EReadError.
class SnWriteBuffer {
public:
  SnWriteBuffer(TStream *stream, int bufferSize);
  void Write(const void *data, size_t count);
  void Flush();

private:
  TStream *FStream;
  std::vector<uint8_t> FBuffer;
  size_t FBufferPos = 0;
};

} // namespace tl
