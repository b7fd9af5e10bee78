#include "core/objects/StructuredStorage.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "core/objects/AlgFiles.h"
#include "platform/rtl/FileUtils.h"

namespace {

constexpr uint32_t FreeSect = 0xFFFFFFFF, EndOfChain = 0xFFFFFFFE, FatSect = 0xFFFFFFFD, NoStream = 0xFFFFFFFF;
constexpr uint32_t SectorSize = 512, MiniSectorSize = 64, MiniStreamCutoff = 4096, EntrySize = 128;
constexpr int HeaderDifatEntries = 109;
constexpr uint8_t Signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
enum : uint8_t { EntryUnused = 0, EntryStorage = 1, EntryStream = 2, EntryRoot = 5 };

[[noreturn]] void Damaged(const std::string &why) {
  throw EStructuredStorageError("Not a valid structured storage file: " + why);
}

uint16_t Get16(const std::string &b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t Get32(const std::string &b, size_t at) { return Get16(b, at) | static_cast<uint32_t>(Get16(b, at + 2)) << 16; }
void Put16(std::string &b, size_t at, uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}
void Put32(std::string &b, size_t at, uint32_t v) {
  Put16(b, at, static_cast<uint16_t>(v & 0xFFFF));
  Put16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

std::u16string ToUtf16(const std::string &s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<uint8_t>(s[i]);
    uint32_t cp;
    int n;
    if (c < 0x80) { cp = c; n = 1; }
    else if ((c >> 5) == 6) { cp = c & 0x1F; n = 2; }
    else if ((c >> 4) == 14) { cp = c & 0x0F; n = 3; }
    else { cp = c & 0x07; n = 4; }
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = cp << 6 | (static_cast<uint8_t>(s[i + k]) & 0x3F);
    i += n;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string ToUtf8(const std::u16string &s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t cp = s[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size()) cp = 0x10000 + ((cp - 0xD800) << 10) + (s[++i] - 0xDC00);
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | cp >> 6);
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | cp >> 12);
      out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | cp >> 18);
      out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

char16_t Upper(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<char16_t>(c - 32);
  return c;
}

// The order of siblings in a storage: shorter names first, then by upper-cased characters.
int CompareNames(const std::u16string &a, const std::u16string &b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = 0; i < a.size(); ++i) {
    const char16_t x = Upper(a[i]), y = Upper(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

std::u16string CheckedName(const std::string &name) {
  std::u16string n = ToUtf16(name);
  if (n.empty() || n.size() > 31 || n.find_first_of(u"/\\:!") != std::u16string::npos)
    throw EStructuredStorageError("Invalid stream name \"" + name + "\"");
  return n;
}

// ---------------------------------------------------------------- reading

class Reader {
public:
  explicit Reader(const std::string &image) : FImage(image) {
    if (image.size() < 512 || !std::equal(std::begin(Signature), std::end(Signature), image.begin(),
                                          [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); }))
      Damaged("no compound file signature");
    const uint16_t shift = Get16(image, 30);
    if (shift != 9 && shift != 12) Damaged("unsupported sector size");
    FSector = 1u << shift;
    FCutoff = Get32(image, 56);
    std::vector<uint32_t> fatSectors;
    for (int i = 0; i < HeaderDifatEntries; ++i) {
      const uint32_t s = Get32(image, 76 + 4 * i);
      if (s == FreeSect) break;
      fatSectors.push_back(s);
    }
    uint32_t difat = Get32(image, 68);
    for (uint32_t n = Get32(image, 72); n > 0 && difat < EndOfChain; --n) {
      const std::string d = Sector(difat);
      for (uint32_t i = 0; i + 1 < FSector / 4; ++i) {
        const uint32_t s = Get32(d, 4 * i);
        if (s != FreeSect) fatSectors.push_back(s);
      }
      difat = Get32(d, FSector - 4);
    }
    for (uint32_t s : fatSectors) {
      const std::string f = Sector(s);
      for (uint32_t i = 0; i < FSector / 4; ++i) FFat.push_back(Get32(f, 4 * i));
    }
    const std::string dir = Chain(Get32(image, 48), FFat, FSector, [this](uint32_t s) { return Sector(s); });
    for (size_t at = 0; at + EntrySize <= dir.size(); at += EntrySize) FEntries.push_back(dir.substr(at, EntrySize));
    if (FEntries.empty() || static_cast<uint8_t>(FEntries[0][66]) != EntryRoot) Damaged("no root entry");
    const std::string miniFat = Chain(Get32(image, 60), FFat, FSector, [this](uint32_t s) { return Sector(s); });
    for (size_t at = 0; at + 4 <= miniFat.size(); at += 4) FMiniFat.push_back(Get32(miniFat, at));
    FMiniStream = Chain(Start(0), FFat, FSector, [this](uint32_t s) { return Sector(s); });
  }

  void Load(TStorageEntry &root) {
    std::copy_n(FEntries[0].begin() + 80, 16, root.ClassId);
    root.IsStorage = true;
    AddChildren(root, Get32(FEntries[0], 76));
  }

private:
  std::string Sector(uint32_t s) const {
    const uint64_t at = (static_cast<uint64_t>(s) + 1) * FSector;
    if (s >= EndOfChain - 2 || at >= FImage.size()) Damaged("sector out of range");
    std::string b = FImage.substr(at, FSector);
    b.resize(FSector, '\0'); // a last sector may be cut short
    return b;
  }
  std::string MiniSector(uint32_t s) const {
    const uint64_t at = static_cast<uint64_t>(s) * MiniSectorSize;
    if (at + MiniSectorSize > FMiniStream.size()) Damaged("mini sector out of range");
    return FMiniStream.substr(at, MiniSectorSize);
  }
  static std::string Chain(uint32_t start, const std::vector<uint32_t> &fat, uint32_t size,
                           const std::function<std::string(uint32_t)> &read) {
    std::string out;
    size_t steps = 0;
    for (uint32_t s = start; s != EndOfChain && s != FreeSect; s = fat[s]) {
      if (s >= fat.size() || ++steps > fat.size()) Damaged("broken sector chain");
      out += read(s);
    }
    (void)size;
    return out;
  }
  uint32_t Start(uint32_t id) const { return Get32(FEntries[id], 116); }
  uint64_t Size(uint32_t id) const {
    const uint64_t low = Get32(FEntries[id], 120);
    return FSector == 512 ? low : low | static_cast<uint64_t>(Get32(FEntries[id], 124)) << 32;
  }
  std::string StreamData(uint32_t id) const {
    const uint64_t size = Size(id);
    if (size == 0) return {};
    std::string data = size < FCutoff
                           ? Chain(Start(id), FMiniFat, MiniSectorSize, [this](uint32_t s) { return MiniSector(s); })
                           : Chain(Start(id), FFat, FSector, [this](uint32_t s) { return Sector(s); });
    if (data.size() < size) Damaged("stream shorter than its size");
    data.resize(size);
    return data;
  }
  void AddChildren(TStorageEntry &parent, uint32_t id) {
    if (id == NoStream) return;
    if (id >= FEntries.size() || !FSeen.insert(id).second) Damaged("broken directory tree");
    const std::string &e = FEntries[id];
    AddChildren(parent, Get32(e, 68));
    const uint8_t type = static_cast<uint8_t>(e[66]);
    if (type == EntryStorage || type == EntryStream) {
      auto child = std::make_unique<TStorageEntry>();
      const size_t bytes = std::min<size_t>(Get16(e, 64), 64);
      std::u16string name;
      for (size_t i = 0; i + 1 < bytes; i += 2) name.push_back(static_cast<char16_t>(Get16(e, i)));
      while (!name.empty() && name.back() == 0) name.pop_back();
      child->Name = ToUtf8(name);
      std::copy_n(e.begin() + 80, 16, child->ClassId);
      child->IsStorage = type == EntryStorage;
      if (child->IsStorage)
        AddChildren(*child, Get32(e, 76));
      else
        child->Data = StreamData(id);
      parent.Children.push_back(std::move(child));
    }
    AddChildren(parent, Get32(e, 72));
  }

  const std::string &FImage;
  uint32_t FSector = 512, FCutoff = MiniStreamCutoff;
  std::vector<uint32_t> FFat, FMiniFat;
  std::vector<std::string> FEntries;
  std::string FMiniStream;
  std::set<uint32_t> FSeen;
};

// ---------------------------------------------------------------- writing

struct OutEntry {
  const TStorageEntry *Entry;
  std::u16string Name;
  uint8_t Type;
  uint32_t Left = NoStream, Right = NoStream, Child = NoStream, Start = EndOfChain;
  uint32_t Size = 0;
};

void AddStorage(std::vector<OutEntry> &out, uint32_t storageId) {
  const TStorageEntry *storage = out[storageId].Entry;
  std::vector<uint32_t> ids;
  for (const auto &c : storage->Children) {
    if (!c->IsStorage && c->Data.size() > 0xFFFFFFFFull) throw EStructuredStorageError("Stream too large");
    out.push_back({c.get(), CheckedName(c->Name), c->IsStorage ? EntryStorage : EntryStream});
    ids.push_back(static_cast<uint32_t>(out.size() - 1));
  }
  std::sort(ids.begin(), ids.end(), [&](uint32_t a, uint32_t b) { return CompareNames(out[a].Name, out[b].Name) < 0; });
  for (size_t i = 1; i < ids.size(); ++i)
    if (CompareNames(out[ids[i - 1]].Name, out[ids[i]].Name) == 0)
      throw EStructuredStorageError("Duplicate name \"" + out[ids[i]].Entry->Name + "\"");
  // A balanced tree of the siblings; all nodes black, which keeps it a valid red-black tree
  // only when balanced, and readers follow the links whatever the colours.
  std::function<uint32_t(int, int)> build = [&](int lo, int hi) -> uint32_t {
    if (lo > hi) return NoStream;
    const int mid = (lo + hi) / 2;
    OutEntry &e = out[ids[mid]];
    const uint32_t left = build(lo, mid - 1), right = build(mid + 1, hi);
    e.Left = left;
    e.Right = right;
    return ids[mid];
  };
  const uint32_t child = build(0, static_cast<int>(ids.size()) - 1);
  out[storageId].Child = child;
  for (uint32_t id : ids)
    if (out[id].Type == EntryStorage) AddStorage(out, id);
}

uint32_t SectorsFor(uint64_t bytes, uint32_t size) { return static_cast<uint32_t>((bytes + size - 1) / size); }

} // namespace

TStorageEntry *TStorageEntry::Find(const std::string &name) const {
  const std::u16string n = ToUtf16(name);
  for (const auto &c : Children)
    if (CompareNames(ToUtf16(c->Name), n) == 0) return c.get();
  return nullptr;
}

TStructuredStorage::TStructuredStorage(std::string fileName) : FFileName(std::move(fileName)) {
  FRoot.IsStorage = true;
  FRoot.Name = "Root Entry";
}

std::unique_ptr<TStructuredStorage> TStructuredStorage::Open(const std::string &fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw EStructuredStorageError("Cannot open \"" + fileName + "\"");
  const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto s = std::make_unique<TStructuredStorage>(fileName);
  s->Deserialize(image);
  return s;
}

std::unique_ptr<TStructuredStorage> TStructuredStorage::OpenOrCreate(const std::string &fileName) {
  return FileExists(fileName) ? Open(fileName) : std::make_unique<TStructuredStorage>(fileName);
}

void TStructuredStorage::Deserialize(const std::string &image) {
  TStorageEntry root;
  root.Name = "Root Entry";
  Reader(image).Load(root);
  FRoot = std::move(root);
}

std::string TStructuredStorage::ReadStream(const std::string &name) const {
  const TStorageEntry *e = FRoot.Find(name);
  if (!e || e->IsStorage) throw EStructuredStorageError("No stream \"" + name + "\"");
  return e->Data;
}

void TStructuredStorage::WriteStream(const std::string &name, const std::string &data) {
  CheckedName(name);
  TStorageEntry *e = FRoot.Find(name);
  if (e && e->IsStorage) throw EStructuredStorageError("\"" + name + "\" is a storage");
  if (!e) {
    FRoot.Children.push_back(std::make_unique<TStorageEntry>());
    e = FRoot.Children.back().get();
    e->Name = name;
  }
  e->Data = data;
}

std::string TStructuredStorage::Serialize() const {
  std::vector<OutEntry> out;
  out.push_back({&FRoot, u"Root Entry", EntryRoot});
  AddStorage(out, 0);

  // Small streams go into the mini stream, the rest into sectors of their own.
  std::string miniStream;
  std::vector<uint32_t> miniFat;
  std::vector<uint32_t> big;
  uint32_t bigSectors = 0;
  for (uint32_t id = 1; id < out.size(); ++id) {
    OutEntry &e = out[id];
    if (e.Type != EntryStream) {
      e.Start = 0;
      continue;
    }
    e.Size = static_cast<uint32_t>(e.Entry->Data.size());
    if (e.Size == 0) continue;
    if (e.Size < MiniStreamCutoff) {
      const uint32_t first = static_cast<uint32_t>(miniFat.size()), n = SectorsFor(e.Size, MiniSectorSize);
      for (uint32_t k = 0; k < n; ++k) miniFat.push_back(k + 1 < n ? first + k + 1 : EndOfChain);
      e.Start = first;
      miniStream += e.Entry->Data;
      miniStream.resize(miniFat.size() * MiniSectorSize, '\0');
    } else {
      big.push_back(id);
      bigSectors += SectorsFor(e.Size, SectorSize);
    }
  }
  const uint32_t dirSectors = SectorsFor(out.size() * EntrySize, SectorSize);
  const uint32_t miniFatSectors = SectorsFor(miniFat.size() * 4, SectorSize);
  const uint32_t miniStreamSectors = SectorsFor(miniStream.size(), SectorSize);
  const uint32_t other = dirSectors + miniFatSectors + miniStreamSectors + bigSectors;
  uint32_t fatSectors = 1;
  while (fatSectors * (SectorSize / 4) < other + fatSectors) ++fatSectors;
  if (fatSectors > static_cast<uint32_t>(HeaderDifatEntries))
    throw EStructuredStorageError("Structured storage too large");

  std::vector<uint32_t> fat(fatSectors * (SectorSize / 4), FreeSect);
  uint32_t next = 0;
  for (uint32_t i = 0; i < fatSectors; ++i) fat[next++] = FatSect;
  const auto chain = [&](uint32_t count) {
    if (count == 0) return EndOfChain;
    const uint32_t first = next;
    for (uint32_t k = 0; k < count; ++k, ++next) fat[next] = k + 1 < count ? next + 1 : EndOfChain;
    return first;
  };
  const uint32_t dirStart = chain(dirSectors);
  const uint32_t miniFatStart = chain(miniFatSectors);
  out[0].Start = chain(miniStreamSectors);
  out[0].Size = static_cast<uint32_t>(miniStream.size());
  for (uint32_t id : big) out[id].Start = chain(SectorsFor(out[id].Size, SectorSize));

  std::string image(512 + static_cast<size_t>(next) * SectorSize, '\0');
  std::copy(std::begin(Signature), std::end(Signature), image.begin());
  Put16(image, 24, 0x003E);
  Put16(image, 26, 0x0003);
  Put16(image, 28, 0xFFFE);
  Put16(image, 30, 9);
  Put16(image, 32, 6);
  Put32(image, 44, fatSectors);
  Put32(image, 48, dirStart);
  Put32(image, 56, MiniStreamCutoff);
  Put32(image, 60, miniFatStart);
  Put32(image, 64, miniFatSectors);
  Put32(image, 68, EndOfChain);
  Put32(image, 72, 0);
  for (int i = 0; i < HeaderDifatEntries; ++i)
    Put32(image, 76 + 4 * i, i < static_cast<int>(fatSectors) ? static_cast<uint32_t>(i) : FreeSect);
  const auto sectorAt = [](uint32_t s) { return 512 + static_cast<size_t>(s) * SectorSize; };
  for (size_t i = 0; i < fat.size(); ++i) Put32(image, 512 + 4 * i, fat[i]);

  std::string dir(static_cast<size_t>(dirSectors) * SectorSize, '\0');
  for (size_t id = 0; id < dirSectors * (SectorSize / EntrySize); ++id) {
    const size_t at = id * EntrySize;
    Put32(dir, at + 68, NoStream);
    Put32(dir, at + 72, NoStream);
    Put32(dir, at + 76, NoStream);
    if (id >= out.size()) continue;
    const OutEntry &e = out[id];
    for (size_t i = 0; i < e.Name.size(); ++i) Put16(dir, at + 2 * i, static_cast<uint16_t>(e.Name[i]));
    Put16(dir, at + 64, static_cast<uint16_t>((e.Name.size() + 1) * 2));
    dir[at + 66] = static_cast<char>(e.Type);
    dir[at + 67] = 1; // black
    Put32(dir, at + 68, e.Left);
    Put32(dir, at + 72, e.Right);
    Put32(dir, at + 76, e.Child);
    std::copy_n(e.Entry->ClassId, 16, dir.begin() + static_cast<std::ptrdiff_t>(at + 80));
    Put32(dir, at + 116, e.Start);
    Put32(dir, at + 120, e.Size);
  }
  image.replace(sectorAt(dirStart), dir.size(), dir);
  if (miniFatSectors > 0) {
    std::string mf(static_cast<size_t>(miniFatSectors) * SectorSize, '\0');
    for (size_t i = 0; i < mf.size() / 4; ++i) Put32(mf, 4 * i, i < miniFat.size() ? miniFat[i] : FreeSect);
    image.replace(sectorAt(miniFatStart), mf.size(), mf);
  }
  if (!miniStream.empty()) image.replace(sectorAt(out[0].Start), miniStream.size(), miniStream);
  for (uint32_t id : big) image.replace(sectorAt(out[id].Start), out[id].Size, out[id].Entry->Data);
  return image;
}

void TStructuredStorage::Commit() const {
  const std::string image = Serialize();
  const std::string temporary = FFileName + ".tmp";
  {
    std::ofstream outFile(temporary, std::ios::binary | std::ios::trunc);
    outFile.write(image.data(), static_cast<std::streamsize>(image.size()));
    if (!outFile.flush()) {
      DeleteFile(temporary);
      throw EStructuredStorageError("Cannot write \"" + FFileName + "\"");
    }
  }
  if (FileExists(FFileName) && !DeleteFile(FFileName)) {
    DeleteFile(temporary);
    throw EStructuredStorageError("Cannot replace \"" + FFileName + "\"");
  }
  if (!RenameFile(temporary, FFileName)) throw EStructuredStorageError("Cannot write \"" + FFileName + "\"");
}

namespace {
void TellStreamFailure(const std::string &name) {
  // The message box of the utility helpers, as installed by the user interface.
  tl::TUtilityMessageBox box = tl::SetUtilityMessageBox(nullptr);
  tl::SetUtilityMessageBox(box);
  if (box) box("", "Failed opening stream " + name);
}
} // namespace

std::string ReadStorageStream(TStructuredStorage *storage, const std::string &name) {
  try {
    if (!storage) throw EStructuredStorageError("No storage");
    return storage->ReadStream(name);
  } catch (const Exception &) {
    TellStreamFailure(name);
    return {};
  }
}

bool WriteStorageStream(TStructuredStorage *storage, const std::string &name, const TStrings &text) {
  try {
    if (!storage) throw EStructuredStorageError("No storage");
    storage->WriteStream(name, text.Text());
    storage->Commit();
    return true;
  } catch (const Exception &) {
    TellStreamFailure(name);
    return false;
  }
}
