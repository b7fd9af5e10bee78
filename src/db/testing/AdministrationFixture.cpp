#include "db/testing/AdministrationFixture.h"

#include <cstdlib>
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

const std::string &TemplateAdministrationPath() {
  std::lock_guard<std::mutex> g(gLock);
  if (gTemplate.empty()) {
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
  std::string path = gFolder + "/" + name + "-" + std::to_string(++gCopies) + ".fdb";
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
