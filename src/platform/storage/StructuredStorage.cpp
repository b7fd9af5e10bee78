#include "platform/storage/StructuredStorage.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

// Frees a GObject (and a GError) when the scope ends.
template <class T> struct TRef {
  T *P = nullptr;
  explicit TRef(T *p = nullptr) : P(p) {}
  TRef(const TRef &) = delete;
  TRef &operator=(const TRef &) = delete;
  ~TRef() {
    if (P) g_object_unref(P);
  }
};
struct TError {
  GError *E = nullptr;
  ~TError() {
    if (E) g_error_free(E);
  }
};

std::string Quoted(const std::string &fileName) { return "\"" + fileName + "\""; }

[[noreturn]] void Fail(EStorageError::TKind kind, const std::string &fileName) {
  switch (kind) {
  case EStorageError::skCannotOpen:
    throw EStorageError(kind, "Het bestand " + Quoted(fileName) + " kan niet gelezen worden.");
  case EStorageError::skNotCompound:
    throw EStorageError(kind, "Het bestand " + Quoted(fileName) + " is geen uitwisselingsbestand (geen samengesteld bestand).");
  case EStorageError::skDamaged:
    throw EStorageError(kind, "Het bestand " + Quoted(fileName) + " is beschadigd.");
  case EStorageError::skCannotWrite:
    break;
  }
  throw EStorageError(kind, "Het bestand " + Quoted(fileName) + " kan niet geschreven worden.");
}

// The signature every compound file starts with.
constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

bool HasSignature(const std::string &fileName) {
  FILE *f = std::fopen(fileName.c_str(), "rb");
  if (!f) return false;
  unsigned char head[8] = {};
  const size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  return n == sizeof head && std::equal(std::begin(head), std::end(head), std::begin(kSignature));
}

} // namespace

std::unique_ptr<TStructuredStorage> TStructuredStorage::Create(const std::string &fileName) {
  auto s = std::unique_ptr<TStructuredStorage>(new TStructuredStorage(fileName));
  s->FModified = true;
  return s;
}

std::unique_ptr<TStructuredStorage> TStructuredStorage::Open(const std::string &fileName) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec) || ::access(fileName.c_str(), R_OK) != 0)
    Fail(EStorageError::skCannotOpen, fileName);
  if (!HasSignature(fileName))
    Fail(EStorageError::skNotCompound, fileName);
  TError err;
  TRef<GsfInput> input(gsf_input_stdio_new(fileName.c_str(), &err.E));
  if (!input.P)
    Fail(EStorageError::skCannotOpen, fileName);
  TError err2;
  TRef<GsfInfile> root(gsf_infile_msole_new(input.P, &err2.E));
  if (!root.P)
    Fail(EStorageError::skDamaged, fileName);
  auto s = std::unique_ptr<TStructuredStorage>(new TStructuredStorage(fileName));
  const int count = gsf_infile_num_children(root.P);
  if (count < 0)
    Fail(EStorageError::skDamaged, fileName);
  for (int i = 0; i < count; ++i) {
    const char *name = gsf_infile_name_by_index(root.P, i);
    TRef<GsfInput> child(gsf_infile_child_by_index(root.P, i));
    if (!name || !child.P)
      Fail(EStorageError::skDamaged, fileName);
    // Sub-storages are no streams; the exchange files keep everything in the root.
    if (GSF_IS_INFILE(child.P) && gsf_infile_num_children(GSF_INFILE(child.P)) >= 0)
      continue;
    const gsf_off_t size = gsf_input_size(child.P);
    if (size < 0)
      Fail(EStorageError::skDamaged, fileName);
    std::string bytes;
    if (size > 0) {
      const guint8 *data = gsf_input_read(child.P, static_cast<size_t>(size), nullptr);
      if (!data)
        Fail(EStorageError::skDamaged, fileName);
      bytes.assign(reinterpret_cast<const char *>(data), static_cast<size_t>(size));
    }
    if (!s->FStreams.count(name))
      s->FOrder.push_back(name);
    s->FStreams[name] = std::move(bytes);
  }
  return s;
}

std::vector<std::string> TStructuredStorage::StreamNames() const { return FOrder; }

bool TStructuredStorage::StreamExists(const std::string &name) const { return FStreams.count(name) > 0; }

bool TStructuredStorage::ReadStream(const std::string &name, std::string &bytes) const {
  auto it = FStreams.find(name);
  if (it == FStreams.end())
    return false;
  bytes = it->second;
  return true;
}

void TStructuredStorage::WriteStream(const std::string &name, const std::string &bytes) {
  // The format keeps at most 31 characters of a name.
  if (name.empty() || name.size() > 31 || name.find_first_of("/\\:!") != std::string::npos)
    throw EStorageError(EStorageError::skCannotWrite, "De naam " + Quoted(name) + " is geen geldige naam van een stroom.");
  if (!FStreams.count(name))
    FOrder.push_back(name);
  FStreams[name] = bytes;
  FModified = true;
}

void TStructuredStorage::Commit() {
  namespace fs = std::filesystem;
  const std::string temp = FFileName + ".tmp" + std::to_string(::getpid());
  bool ok = false;
  {
    TError err;
    TRef<GsfOutput> sink(gsf_output_stdio_new(temp.c_str(), &err.E));
    if (!sink.P)
      Fail(EStorageError::skCannotWrite, FFileName);
    TRef<GsfOutfile> root(gsf_outfile_msole_new(sink.P));
    ok = root.P != nullptr;
    for (const std::string &name : FOrder) {
      if (!ok) break;
      const std::string &bytes = FStreams[name];
      TRef<GsfOutput> child(gsf_outfile_new_child(root.P, name.c_str(), FALSE));
      ok = child.P && (bytes.empty() || gsf_output_write(child.P, bytes.size(),
                                                         reinterpret_cast<const guint8 *>(bytes.data())));
      if (child.P)
        ok = gsf_output_close(child.P) && ok;
    }
    if (root.P)
      ok = gsf_output_close(GSF_OUTPUT(root.P)) && ok;
    if (!gsf_output_is_closed(sink.P))
      ok = gsf_output_close(sink.P) && ok;
  }
  std::error_code ec;
  if (ok)
    fs::rename(temp, FFileName, ec);
  if (!ok || ec) {
    fs::remove(temp, ec);
    Fail(EStorageError::skCannotWrite, FFileName);
  }
  FModified = false;
}
