#include "db/testing/ServerAdministration.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

#include "db/testing/AdministrationFixture.h"

namespace tl::test {

namespace {
std::string Env(const char *name) {
  const char *v = std::getenv(name);
  return v ? v : "";
}
bool UnderCI() {
  const std::string ci = Env("CI");
  return !ci.empty() && ci != "false" && ci != "0";
}
} // namespace

TServerAdministration::TServerAdministration() {
  FServer = Env("TL_TEST_FB_SERVER");
  const std::string data = Env("TL_TEST_FB_DATA");
  FRequired = !FServer.empty() || UnderCI();
  if (FServer.empty() || data.empty()) {
    FWhy = "no Firebird server for the multi-user tests (TL_TEST_FB_SERVER, TL_TEST_FB_DATA); scripts/test starts one";
    return;
  }
  FUser = Env("TL_TEST_FB_USER");
  if (FUser.empty())
    FUser = "SYSDBA";
  FPassword = Env("TL_TEST_FB_PASSWORD");
  const std::string file = Env("TL_TEST_FB_PASSWORD_FILE");
  if (FPassword.empty() && !file.empty()) {
    std::ifstream in(file);
    std::getline(in, FPassword);
    if (FPassword.empty()) {
      FWhy = "the password file " + file + " cannot be read";
      return;
    }
  }
  std::random_device rd;
  FFile = data + "/shared-" + std::to_string(getpid()) + "-" + std::to_string(rd() % 1000000) + ".fdb";
  try {
    std::filesystem::copy_file(TemplateAdministrationPath(), FFile);
    auto probe = Connect();
    probe->Disconnect();
    FReady = true;
  } catch (const std::exception &e) {
    FWhy = std::string("the administration cannot be put on the server: ") + e.what();
  }
}

TServerAdministration::~TServerAdministration() {
  if (FActing)
    tl::db::UnregisterConnectionOf(DefaultDatabaseName, FActing);
  if (FFile.empty())
    return;
  try {
    if (FReady) {
      auto c = Connect();
      c->DropDatabase();
    }
  } catch (const std::exception &) {
    // still held by a connection the test left open: the file goes below all the same
  }
  std::error_code ec;
  std::filesystem::remove(FFile, ec);
}

std::unique_ptr<TUniQvConnection> TServerAdministration::Connect(int lockTimeoutSeconds) const {
  auto c = std::make_unique<TUniQvConnection>();
  c->SetDatabase(FServer + ":" + FFile);
  c->SetUsername(FUser);
  c->SetPassword(FPassword);
  c->DefaultTransaction()->SetLockTimeout(lockTimeoutSeconds);
  c->Connect();
  return c;
}

void TServerAdministration::ActAs(TUniQvConnection &connection) {
  if (FActing)
    tl::db::UnregisterConnectionOf(DefaultDatabaseName, FActing);
  RegisterConnection(DefaultDatabaseName, &connection);
  FActing = &connection;
}

} // namespace tl::test
