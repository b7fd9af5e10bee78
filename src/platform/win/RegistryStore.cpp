#include "platform/win/RegistryStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

namespace fs = std::filesystem;

namespace tl::reg {

namespace {

const char *const kHeader = "TAMBERLODE REGISTRY 1";
const char *const kHeaderPrefix = "TAMBERLODE REGISTRY ";
const char *const kEnd = "END";

char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

int CompareNames(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(Fold(a[i]));
    unsigned char y = static_cast<unsigned char>(Fold(b[i]));
    if (x != y)
      return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string SysError(int err) { return std::strerror(err); }

} // namespace

bool SameName(std::string_view a, std::string_view b) { return CompareNames(a, b) == 0; }

bool ValidKeyName(std::string_view name) {
  if (name.empty())
    return false;
  for (char c : name)
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      return false;
  return true;
}

// ---------------------------------------------------------------- tree

Node *Node::FindKey(std::string_view name) const {
  auto it = std::lower_bound(Keys.begin(), Keys.end(), name,
                             [](const std::unique_ptr<Node> &k, std::string_view n) { return CompareNames(k->Name, n) < 0; });
  if (it != Keys.end() && SameName((*it)->Name, name))
    return it->get();
  return nullptr;
}

Node *Node::AddKey(const std::string &name) {
  auto it = std::lower_bound(Keys.begin(), Keys.end(), name,
                             [](const std::unique_ptr<Node> &k, std::string_view n) { return CompareNames(k->Name, n) < 0; });
  auto node = std::make_unique<Node>();
  node->Name = name;
  return Keys.insert(it, std::move(node))->get();
}

bool Node::RemoveKey(std::string_view name) {
  for (auto it = Keys.begin(); it != Keys.end(); ++it)
    if (SameName((*it)->Name, name)) {
      Keys.erase(it);
      return true;
    }
  return false;
}

Value *Node::FindValue(std::string_view name) {
  for (auto &v : Values)
    if (SameName(v.Name, name))
      return &v;
  return nullptr;
}

const Value *Node::FindValue(std::string_view name) const { return const_cast<Node *>(this)->FindValue(name); }

std::unique_ptr<Node> Node::Clone() const {
  auto n = std::make_unique<Node>();
  n->Name = Name;
  n->Values = Values;
  n->Keys.reserve(Keys.size());
  for (const auto &k : Keys)
    n->Keys.push_back(k->Clone());
  return n;
}

const Node *Node::Find(const std::vector<std::string> &path) const {
  const Node *n = this;
  for (const auto &part : path) {
    n = n->FindKey(part);
    if (!n)
      return nullptr;
  }
  return n;
}

int Node::Depth() const {
  int deepest = 0;
  std::vector<std::pair<const Node *, int>> pending{{this, 0}};
  while (!pending.empty()) {
    auto [n, level] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, level);
    for (const auto &k : n->Keys)
      pending.emplace_back(k.get(), level + 1);
  }
  return deepest;
}

Node *Node::Find(const std::vector<std::string> &path) {
  return const_cast<Node *>(static_cast<const Node *>(this)->Find(path));
}

// ---------------------------------------------------------------- text form
//
// TAMBERLODE REGISTRY 1
// [SOFTWARE\Quorvanel]
// "Bestanden"=string:"/data/quorvanel"
// "DebugLevel"=integer:2
// "Window"=binary:0a 00 ff
// END
//
// Every key has a section, also an empty one, parents before children. The END line lets a
// file that was cut off be told from a complete one.

namespace {

void AppendEscaped(std::string &out, std::string_view s) {
  static const char hex[] = "0123456789abcdef";
  out += '"';
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
    case '\\': out += "\\\\"; break;
    case '"': out += "\\\""; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    default:
      if (c < 0x20 || c == 0x7f) {
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
      } else {
        out += ch;
      }
    }
  }
  out += '"';
}

void SerializeKey(std::string &out, const Node &node, const std::string &path) {
  out += "\n[" + path + "]\n";
  static const char hex[] = "0123456789abcdef";
  for (const auto &v : node.Values) {
    AppendEscaped(out, v.Name);
    switch (v.Type) {
    case rdString:
      out += "=string:";
      AppendEscaped(out, v.Data);
      break;
    case rdExpandString:
      out += "=expand:";
      AppendEscaped(out, v.Data);
      break;
    case rdInteger:
      out += "=integer:" + std::to_string(v.Int);
      break;
    default:
      out += "=binary:";
      for (size_t i = 0; i < v.Data.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(v.Data[i]);
        if (i)
          out += ' ';
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
    out += '\n';
  }
  for (const auto &k : node.Keys)
    SerializeKey(out, *k, path + "\\" + k->Name);
}

class Parser {
public:
  Parser(const std::string &text, const std::string &fileName) : FText(text), FFileName(fileName) {}

  std::unique_ptr<Node> Run() {
    auto root = std::make_unique<Node>();
    bool headerSeen = false, endSeen = false;
    Node *current = nullptr;
    size_t pos = 0;
    while (pos < FText.size()) {
      size_t eol = FText.find('\n', pos);
      if (eol == std::string::npos)
        eol = FText.size();
      std::string_view line(FText.data() + pos, eol - pos);
      pos = eol + 1;
      ++FLine;
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
      if (line.empty() || line[0] == ';' || line[0] == '#')
        continue;
      if (!headerSeen) {
        if (line != kHeader) {
          if (line.substr(0, std::strlen(kHeaderPrefix)) == kHeaderPrefix)
            Fail("the file was written in a later format (" + std::string(line) + ")");
          Fail("the file does not begin with \"" + std::string(kHeader) + "\"");
        }
        headerSeen = true;
        continue;
      }
      if (endSeen)
        Fail("text after the END line");
      if (line == kEnd) {
        endSeen = true;
      } else if (line[0] == '[') {
        current = Section(*root, line);
      } else if (line[0] == '"') {
        if (!current)
          Fail("a value before the first [key]");
        ValueLine(*current, line);
      } else {
        Fail("a line that is neither a [key] nor a \"value\"");
      }
    }
    if (headerSeen && !endSeen) {
      FLine = 0;
      Fail("the file ends before its END line (it was cut off)");
    }
    return root; // an empty file is an empty registry
  }

private:
  [[noreturn]] void Fail(const std::string &why) {
    std::string where = FLine > 0 ? " at line " + std::to_string(FLine) : std::string();
    throw ERegistryException("The registry file '" + FFileName + "' is damaged" + where + ": " + why +
                             ". It was left unchanged; repair or remove it.");
  }

  Node *Section(Node &root, std::string_view line) {
    if (line.size() < 3 || line.back() != ']')
      Fail("a key line must read [name\\name]");
    std::string_view path = line.substr(1, line.size() - 2);
    Node *n = &root;
    size_t start = 0;
    int depth = 0;
    while (true) {
      if (++depth > MaxKeyDepth)
        Fail("a key nested deeper than " + std::to_string(MaxKeyDepth) + " levels");
      size_t sep = path.find('\\', start);
      std::string_view part = path.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start);
      if (!ValidKeyName(part))
        Fail("an empty or invalid key name in [" + std::string(path) + "]");
      Node *child = n->FindKey(part);
      n = child ? child : n->AddKey(std::string(part));
      if (sep == std::string_view::npos)
        break;
      start = sep + 1;
    }
    return n;
  }

  std::string Quoted(std::string_view line, size_t &i) {
    // line[i] is the opening quote
    std::string out;
    ++i;
    while (i < line.size()) {
      char c = line[i++];
      if (c == '"')
        return out;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i >= line.size())
        break;
      char e = line[i++];
      switch (e) {
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'x': {
        int v = 0;
        if (i + 2 > line.size() || std::from_chars(line.data() + i, line.data() + i + 2, v, 16).ptr != line.data() + i + 2)
          Fail("a bad \\x escape");
        out += static_cast<char>(v);
        i += 2;
        break;
      }
      default:
        Fail(std::string("an unknown escape \\") + e);
      }
    }
    Fail("a text without its closing quote");
  }

  void ValueLine(Node &key, std::string_view line) {
    size_t i = 0;
    Value v;
    v.Name = Quoted(line, i);
    if (key.FindValue(v.Name))
      Fail("the value \"" + v.Name + "\" appears twice in one key");
    if (i >= line.size() || line[i] != '=')
      Fail("a value name must be followed by =");
    ++i;
    size_t colon = line.find(':', i);
    if (colon == std::string_view::npos)
      Fail("a value without its kind (string:, expand:, integer: or binary:)");
    std::string_view kind = line.substr(i, colon - i);
    std::string_view data = line.substr(colon + 1);
    if (kind == "string" || kind == "expand") {
      v.Type = kind == "string" ? rdString : rdExpandString;
      size_t j = 0;
      if (data.empty() || data[0] != '"')
        Fail("a text value must be in double quotes");
      v.Data = Quoted(data, j);
      if (j != data.size())
        Fail("text after the closing quote");
    } else if (kind == "integer") {
      v.Type = rdInteger;
      auto res = std::from_chars(data.data(), data.data() + data.size(), v.Int, 10);
      if (data.empty() || res.ec != std::errc() || res.ptr != data.data() + data.size())
        Fail("an integer value that is not a 32-bit whole number");
    } else if (kind == "binary") {
      v.Type = rdBinary;
      size_t j = 0;
      while (j < data.size()) {
        int b = 0;
        if (j + 2 > data.size() || std::from_chars(data.data() + j, data.data() + j + 2, b, 16).ptr != data.data() + j + 2)
          Fail("binary data must be pairs of hexadecimal digits separated by blanks");
        v.Data += static_cast<char>(b);
        j += 2;
        if (j < data.size()) {
          if (data[j] != ' ')
            Fail("binary data must be pairs of hexadecimal digits separated by blanks");
          ++j;
        }
      }
    } else {
      Fail("an unknown value kind \"" + std::string(kind) + "\"");
    }
    key.Values.push_back(std::move(v));
  }

  const std::string &FText;
  const std::string &FFileName;
  int FLine = 0;
};

} // namespace

std::string Serialize(const Node &root) {
  std::string out = std::string(kHeader) + "\n; Written by Tamberlode. Keys in [brackets], values as \"name\"=kind:data.\n";
  for (const auto &k : root.Keys)
    SerializeKey(out, *k, k->Name);
  out += "\n";
  out += kEnd;
  out += "\n";
  return out;
}

std::unique_ptr<Node> Parse(const std::string &text, const std::string &fileName) {
  return Parser(text, fileName).Run();
}

// ---------------------------------------------------------------- files

namespace {

struct Signature {
  bool Exists = false;
  dev_t Dev = 0;
  ino_t Ino = 0;
  off_t Size = 0;
  timespec MTime{};
  timespec CTime{};

  bool operator==(const Signature &o) const {
    return Exists == o.Exists && Dev == o.Dev && Ino == o.Ino && Size == o.Size && MTime.tv_sec == o.MTime.tv_sec &&
           MTime.tv_nsec == o.MTime.tv_nsec && CTime.tv_sec == o.CTime.tv_sec && CTime.tv_nsec == o.CTime.tv_nsec;
  }
};

struct CacheEntry {
  Signature Sig;
  std::shared_ptr<const Node> Tree;
};

std::recursive_mutex gMutex;
std::map<std::string, CacheEntry> gCache;
std::atomic<unsigned> gTempCounter{0};

// A registry file that is a symbolic link is written through to its target, so the link stays.
std::string RealName(const std::string &fileName) {
  fs::path p(fileName);
  std::error_code ec;
  for (int depth = 0; depth < 40 && fs::is_symlink(p, ec); ++depth) {
    fs::path target = fs::read_symlink(p, ec);
    if (ec)
      break;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  return p.lexically_normal().string();
}

Signature StatFile(const std::string &fileName) {
  Signature s;
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR)
      return s;
    throw ERegistryException("The registry file '" + fileName + "' cannot be read: " + SysError(errno));
  }
  if (!S_ISREG(st.st_mode))
    throw ERegistryException("The registry file '" + fileName + "' is not a regular file");
  s.Exists = true;
  s.Dev = st.st_dev;
  s.Ino = st.st_ino;
  s.Size = st.st_size;
  s.MTime = st.st_mtim;
  s.CTime = st.st_ctim;
  return s;
}

std::string ReadWhole(const std::string &fileName) {
  int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    throw ERegistryException("The registry file '" + fileName + "' cannot be read: " + SysError(errno));
  std::string text;
  char buf[65536];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      int err = errno;
      ::close(fd);
      throw ERegistryException("The registry file '" + fileName + "' cannot be read: " + SysError(err));
    }
    if (n == 0)
      break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

// Reads the file when it changed since the cached copy; the caller holds gMutex.
std::shared_ptr<const Node> Load(const std::string &fileName) {
  Signature sig = StatFile(fileName);
  auto it = gCache.find(fileName);
  if (it != gCache.end() && it->second.Sig == sig)
    return it->second.Tree;
  std::shared_ptr<const Node> tree;
  if (sig.Exists) {
    std::string text = ReadWhole(fileName);
    // The file may have been replaced between stat and read; a later change is seen next time.
    tree = Parse(text, fileName);
  } else {
    tree = std::make_shared<Node>();
  }
  gCache[fileName] = CacheEntry{sig, tree};
  return tree;
}

class FileLock {
public:
  explicit FileLock(const std::string &fileName) : FName(fileName + ".lock") {
    FFd = ::open(FName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (FFd < 0)
      throw ERegistryException("The registry lock file '" + FName + "' cannot be opened: " + SysError(errno));
    while (::flock(FFd, LOCK_EX) != 0) {
      if (errno != EINTR) {
        int err = errno;
        ::close(FFd);
        throw ERegistryException("The registry lock file '" + FName + "' cannot be locked: " + SysError(err));
      }
    }
  }
  ~FileLock() {
    ::flock(FFd, LOCK_UN);
    ::close(FFd);
  }
  FileLock(const FileLock &) = delete;
  FileLock &operator=(const FileLock &) = delete;

private:
  std::string FName;
  int FFd = -1;
};

void WriteAtomically(const std::string &fileName, const std::string &text, mode_t newFileMode) {
  fs::path target(fileName);
  std::string dir = target.parent_path().empty() ? std::string(".") : target.parent_path().string();
  std::string temp = fileName + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(gTempCounter++);
  auto fail = [&](const std::string &what, int err) {
    ::unlink(temp.c_str());
    throw ERegistryException("The registry file '" + fileName + "' could not be written (" + what + "): " + SysError(err));
  };
  mode_t mode = newFileMode & 0777;
  struct stat st {};
  if (::stat(fileName.c_str(), &st) == 0)
    mode = st.st_mode & 07777;
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0)
    fail("create", errno);
  ::fchmod(fd, mode);
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      int err = errno;
      ::close(fd);
      fail("write", err);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    fail("sync", err);
  }
  if (::close(fd) != 0)
    fail("close", errno);
  if (::rename(temp.c_str(), fileName.c_str()) != 0)
    fail("rename", errno);
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

// Temporary files of writers that died before their rename. Called under the lock, when no
// writer can be half-way.
void RemoveStaleTempFiles(const std::string &fileName) {
  fs::path target(fileName);
  std::string prefix = target.filename().string() + ".tmp-";
  std::error_code ec;
  fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().compare(0, prefix.size(), prefix) == 0) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
}

} // namespace

std::shared_ptr<const Node> ReadTree(const std::string &fileName) {
  std::lock_guard<std::recursive_mutex> guard(gMutex);
  return Load(RealName(fileName));
}

void ModifyTree(const std::string &fileName, const std::function<bool(Node &root)> &change, unsigned newFileMode) {
  std::lock_guard<std::recursive_mutex> guard(gMutex);
  std::string name = RealName(fileName);
  fs::path parent = fs::path(name).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec)
      throw ERegistryException("The folder of the registry file '" + name + "' cannot be made: " + ec.message());
  }
  FileLock lock(name);
  RemoveStaleTempFiles(name);
  std::shared_ptr<const Node> current = Load(name); // another program may have written since
  std::unique_ptr<Node> copy = current->Clone();
  if (!change(*copy))
    return;
  WriteAtomically(name, Serialize(*copy), static_cast<mode_t>(newFileMode));
  std::shared_ptr<const Node> tree(std::move(copy));
  gCache[name] = CacheEntry{StatFile(name), tree};
}

} // namespace tl::reg
