#include "core/objects/docSerializeBase.h"

#include <algorithm>
#include <cstring>

#include "core/objects/docSerializeClasses.h"
#include "platform/rtl/Streams.h"

TL_IMPLEMENT_CREATABLE(TdocVersion, TPersistent)
TL_IMPLEMENT_CREATABLE(TdocSerializationHeader, TPersistent)

TL_PUBLISHED(TdocVersion) {
  P.Integer("Major", &TdocVersion::Major, &TdocVersion::SetMajor);
  P.Integer("Minor", &TdocVersion::Minor, &TdocVersion::SetMinor);
  P.Integer("Release", &TdocVersion::Release, &TdocVersion::SetRelease);
  P.Integer("Deployment", &TdocVersion::Deployment, &TdocVersion::SetDeployment);
}

TL_PUBLISHED(TdocSerializationHeader) {
  P.Object<TdocVersion>("Version", &TdocSerializationHeader::Version, &TdocSerializationHeader::SetVersion);
  P.Boolean("ObjectReferencingOn", &TdocSerializationHeader::ObjectReferencingOn,
            &TdocSerializationHeader::SetObjectReferencingOn);
}

namespace {

struct TCatalogueEntry {
  int Number;
  TdocMessageType Kind;
  const char *Title;
  const char *Text;
};

const TCatalogueEntry kCatalogue[] = {
#include "core/objects/docSerializeCatalogue.inc"
};

} // namespace

// ---------------------------------------------------------------- catalogue

std::unique_ptr<TdocMessage> GetSnMessage(int number, const std::string &caller, const std::vector<TVarRec> &args) {
  const std::string source = caller + "()";
  const auto *end = std::end(kCatalogue);
  const auto *it = std::lower_bound(std::begin(kCatalogue), end, number,
                                    [](const TCatalogueEntry &e, int n) { return e.Number < n; });
  if (it == end || it->Number != number)
    return std::make_unique<TdocERMessage>("GetMessage()", 999998,
                                           Format("Message '%.6d' not found, not able to service caller '%s'.",
                                                  {number, source}),
                                           "No such message");
  std::string text;
  try {
    text = Format(it->Text, args);
  } catch (const EConvertError &) {
    // A caller that passes the wrong arguments still gets its message, unformatted.
    text = it->Text;
  }
  return CreateMessageOfType(it->Kind, source, number, text, it->Title);
}

void ReportSnMessage(IdocMessageSink *sink, int number, const std::string &caller, const std::vector<TVarRec> &args) {
  if (!sink) return;
  auto msg = GetSnMessage(number, caller, args);
  sink->LogMessage(msg.get());
}

// ---------------------------------------------------------------- registry

void TdocObjectRegistry::RegisterClass(const TMetaClass *cls) {
  if (!cls) return;
  const std::string name = cls->ClassName();
  if (FClasses.count(name)) {
    ReportSnMessage(FLogSink, 2, "TdocObjectRegistry.RegisterClass", {name});
    return;
  }
  FClasses.emplace(name, cls);
  ReportSnMessage(FLogSink, 1, "TdocObjectRegistry.RegisterClass", {name});
}

void TdocObjectRegistry::UnregisterClass(const TMetaClass *cls) {
  if (!cls) return;
  const std::string name = cls->ClassName();
  auto it = FClasses.find(name);
  if (it == FClasses.end()) {
    ReportSnMessage(FLogSink, 4, "TdocObjectRegistry.UnregisterClass", {name});
    return;
  }
  FClasses.erase(it);
  ReportSnMessage(FLogSink, 3, "TdocObjectRegistry.UnregisterClass", {name});
}

const TMetaClass *TdocObjectRegistry::FindClass(const std::string &name) const {
  auto it = FClasses.find(name);
  return it == FClasses.end() ? nullptr : it->second;
}

std::vector<std::string> TdocObjectRegistry::ClassNames() const {
  std::vector<std::string> names;
  for (const auto &[name, cls] : FClasses) names.push_back(name);
  return names;
}

TdocObjectRegistry *GetObjectRegistry() {
  static TdocObjectRegistry *registry = [] {
    auto *r = new TdocObjectRegistry();
    for (const TMetaClass *cls : FrameworkSerializableClasses()) r->RegisterClass(cls);
    return r;
  }();
  return registry;
}

void UnregisterFrameworkClasses() {
  TdocObjectRegistry *r = GetObjectRegistry();
  for (const TMetaClass *cls : FrameworkSerializableClasses()) r->UnregisterClass(cls);
}

// ---------------------------------------------------------------- version and header

uint8_t TdocVersion::Compare(int32_t major, int32_t minor, int32_t release, int32_t deployment) const {
  const int32_t mine[] = {FMajor, FMinor, FRelease, FDeployment};
  const int32_t theirs[] = {major, minor, release, deployment};
  for (int i = 0; i < 4; ++i) {
    if (mine[i] < theirs[i]) return 0;
    if (mine[i] > theirs[i]) return 2;
  }
  return 1;
}

bool TdocVersion::NotOlderThan(int32_t major, int32_t minor, int32_t release, int32_t deployment) const {
  return Compare(major, minor, release, deployment) != 0;
}

bool TdocVersion::NotNewerThan(int32_t major, int32_t minor, int32_t release, int32_t deployment) const {
  return Compare(major, minor, release, deployment) != 2;
}

std::string TdocVersion::VersionText() const {
  std::string s = std::to_string(FMajor) + "." + std::to_string(FMinor) + "." + std::to_string(FRelease);
  if (FDeployment != 0) s += "-r" + std::to_string(FDeployment);
  return s;
}

TdocSerializationHeader::TdocSerializationHeader() : FVersion(new TdocVersion(0, 0, 0, 0)) {}

TdocSerializationHeader::TdocSerializationHeader(int32_t major, int32_t minor, int32_t release, int32_t deployment,
                                                 bool referencingOn)
    : FVersion(new TdocVersion(major, minor, release, deployment)), FObjectReferencingOn(referencingOn) {}

TdocSerializationHeader::~TdocSerializationHeader() { delete FVersion; }

void TdocSerializationHeader::SetVersion(TdocVersion *v) {
  if (v == FVersion) return;
  delete FVersion;
  FVersion = v;
}

// ---------------------------------------------------------------- properties

bool IsReadWriteProperty(const TPropInfo &info) {
  if (info.ReadOnly) return false;
  if (info.Kind == tkClass) return static_cast<bool>(info.GetObject) && static_cast<bool>(info.SetObject);
  return static_cast<bool>(info.Get) && static_cast<bool>(info.Set);
}

TdocPublishedPropertiesIterator::TdocPublishedPropertiesIterator(const TObject *object) : FObject(object) {
  if (!object || !object->ClassType())
    throw ENoRTTI(Format("No runtime type information for class '%s'.", {object ? object->ClassName() : "nil"}));
  FProps = object->ClassType()->AllProperties();
}

// ---------------------------------------------------------------- counters

void TdocCounterStack::Pop() {
  if (FCounters.empty()) throw EListError("Stack is empty");
  FCounters.pop_back();
}

int TdocCounterStack::Top() const {
  if (FCounters.empty()) throw EListError("Stack is empty");
  return FCounters.back();
}

int TdocCounterStack::Increment() {
  if (FCounters.empty()) throw EListError("Stack is empty");
  return ++FCounters.back();
}

// ---------------------------------------------------------------- references

TdocObjectReference *TdocWriterObjectReferenceTable::AddReference(TObject *object, int32_t id) {
  if (FByObject.count(object)) return nullptr;
  auto ref = std::make_unique<TdocObjectReference>();
  ref->Object = object;
  ref->Id = TakeId(id);
  TdocObjectReference *raw = ref.get();
  FRefs.push_back(std::move(ref));
  FByObject.emplace(object, raw);
  return raw;
}

TdocObjectReference *TdocWriterObjectReferenceTable::FindById(int32_t id) const {
  for (const auto &r : FRefs)
    if (r->Id == id) return r.get();
  return nullptr;
}

TdocObjectReference *TdocWriterObjectReferenceTable::FindByObject(const TObject *object) const {
  auto it = FByObject.find(object);
  return it == FByObject.end() ? nullptr : it->second;
}

TdocObjectReference *TdocReaderObjectReferenceTable::AddReference(TObject *object, int32_t id) {
  id = TakeId(id);
  if (FById.count(id)) return nullptr;
  auto ref = std::make_unique<TdocObjectReference>();
  ref->Object = object;
  ref->Id = id;
  TdocObjectReference *raw = ref.get();
  FRefs.push_back(std::move(ref));
  FById.emplace(id, raw);
  return raw;
}

TdocObjectReference *TdocReaderObjectReferenceTable::FindById(int32_t id) const {
  auto it = FById.find(id);
  return it == FById.end() ? nullptr : it->second;
}

TdocObjectReference *TdocReaderObjectReferenceTable::FindByObject(const TObject *object) const {
  for (const auto &r : FRefs)
    if (r->Object == object) return r.get();
  return nullptr;
}

// ---------------------------------------------------------------- write buffer

namespace tl {

SnWriteBuffer::SnWriteBuffer(TStream *stream, int bufferSize)
    : FStream(stream), FBuffer(static_cast<size_t>(std::max(bufferSize, 16))) {}

void SnWriteBuffer::Flush() {
  if (FBufferPos == 0) return;
  const int64_t expected = static_cast<int64_t>(FBufferPos);
  const int64_t written = FStream->Write(FBuffer.data(), expected);
  FBufferPos = 0;
  if (written != expected)
    throw EReadError(Format("Only %d bytes could be written, %d bytes were expected to be written.",
                            {static_cast<long long>(written), static_cast<long long>(expected)}));
}

void SnWriteBuffer::Write(const void *data, size_t count) {
  const auto *p = static_cast<const uint8_t *>(data);
  while (count > 0) {
    if (FBufferPos == FBuffer.size()) Flush();
    const size_t n = std::min(count, FBuffer.size() - FBufferPos);
    std::memcpy(FBuffer.data() + FBufferPos, p, n);
    FBufferPos += n;
    p += n;
    count -= n;
  }
}

} // namespace tl
