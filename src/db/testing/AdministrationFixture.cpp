#include "db/testing/AdministrationFixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <mutex>

#include "db/SchemaRegistry.h"
#include "db/ScriptConnection.h"

namespace tl::test {

namespace {

std::mutex gLock;
std::string gFolder;
std::string gTemplate;
int gCopies = 0;

// Removes the folder when the executable ends, after every suite has let go of its copy.
struct CleanUp {
  ~CleanUp() {
    std::error_code ec;
    if (!gFolder.empty())
      std::filesystem::remove_all(gFolder, ec);
  }
} gCleanUp;

const std::string &FolderLocked() {
  if (gFolder.empty()) {
    std::string base = std::filesystem::temp_directory_path().string() + "/tl-admin-XXXXXX";
    if (!::mkdtemp(base.data()))
      throw std::runtime_error("cannot make a temporary folder");
    gFolder = base;
  }
  return gFolder;
}

} // namespace

const std::string &TestFolder() {
  std::lock_guard<std::mutex> g(gLock);
  return FolderLocked();
}

namespace {

// The schema a template is made from, as a key: the scripts' names and texts and the version.
std::string SchemaKey() {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const char *data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      h ^= static_cast<unsigned char>(data[i]);
      h *= 1099511628211ull;
    }
  };
  for (const tl::db::TSchemaScript &s : tl::db::SchemaScripts()) {
    mix(s.Name, std::strlen(s.Name));
    mix(s.Text, s.Size);
  }
  const tl::db::TDatabaseVersion v = tl::db::CurrentDatabaseVersion();
  const std::string version = std::to_string(v.Version) + "." + std::to_string(v.SubVersion) + "." +
                              std::to_string(v.Build);
  mix(version.data(), version.size());
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

} // namespace

const std::string &TemplateAdministrationPath() {
  std::lock_guard<std::mutex> g(gLock);
  if (gTemplate.empty()) {
    // Each test runs as a program of its own: a template of the same schema made by an earlier
    // one is taken from the shared folder (TL_TEST_TEMPLATE_DIR) instead of being made again.
    const char *shared = std::getenv("TL_TEST_TEMPLATE_DIR");
    if (shared && *shared) {
      const std::string cached = std::string(shared) + "/template-" + SchemaKey() + ".fdb";
      if (!std::filesystem::exists(cached)) {
        std::filesystem::create_directories(shared);
        const std::string made = FolderLocked() + "/template.fdb";
        tl::db::CreateAdministration(made, "SYSDBA", "", false);
        // Made beside it and renamed into place: another program never sees half a template.
        const std::string beside = cached + "." + std::to_string(::getpid());
        std::filesystem::copy_file(made, beside);
        std::filesystem::rename(beside, cached);
      }
      gTemplate = cached;
      return gTemplate;
    }
    std::string path = FolderLocked() + "/template.fdb";
    // Throw-away databases skip the disk flush of every commit.
    tl::db::CreateAdministration(path, "SYSDBA", "", false);
    gTemplate = path;
  }
  return gTemplate;
}

std::string CopyTemplateAdministration(const std::string &name) {
  const std::string &tmpl = TemplateAdministrationPath();
  std::lock_guard<std::mutex> g(gLock);
  std::string path = FolderLocked() + "/" + name + "-" + std::to_string(++gCopies) + ".fdb";
  std::filesystem::copy_file(tmpl, path);
  return path;
}

namespace {

std::unique_ptr<TUniQvConnection> Connect(const std::string &path, const std::string &logicalName) {
  auto c = std::make_unique<TUniQvConnection>();
  c->SetDatabase(path);
  c->SetUsername("SYSDBA");
  c->SetDriverName("INTRBASE");
  c->SetDatabaseName(logicalName);
  c->Connect();
  return c;
}

} // namespace

std::unique_ptr<TUniQvConnection> ConnectFreshAdministration(const std::string &logicalName) {
  return Connect(CopyTemplateAdministration("fresh"), logicalName);
}

std::unique_ptr<TUniQvConnection> TAdministrationFixture::FConnection;
std::string TAdministrationFixture::FPath;

void TAdministrationFixture::SetUpTestSuite() {
  const auto *info = ::testing::UnitTest::GetInstance()->current_test_suite();
  FPath = CopyTemplateAdministration(info ? info->name() : "suite");
  FConnection = Connect(FPath, DefaultDatabaseName);
}

void TAdministrationFixture::TearDownTestSuite() {
  tl::db::CloseScriptConnection();
  FConnection.reset();
  std::error_code ec;
  if (!FPath.empty())
    std::filesystem::remove(FPath, ec);
  FPath.clear();
}

TUniQvConnection &TAdministrationFixture::Connection() { return *FConnection; }
const std::string &TAdministrationFixture::DatabasePath() { return FPath; }

Variant TAdministrationFixture::Scalar(const std::string &sql) {
  auto q = NewQuery();
  q->SQL()->SetText(sql);
  q->Open();
  return q->IsEmpty() ? Variant::Null() : q->Fields()[0]->Value();
}

void TAdministrationFixture::Exec(const std::string &sql) { FConnection->ExecSQL(sql); }

} // namespace tl::test
