#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/unidac/FbClient.h"

namespace tl::test {

namespace {

std::string gFolder;
std::string gDatabase;

class DatabaseEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    std::string base = std::filesystem::temp_directory_path().string() + "/tl-unidac-XXXXXX";
    if (!mkdtemp(base.data()))
      FAIL() << "cannot make a temporary folder";
    gFolder = base;
    gDatabase = gFolder + "/unidac.fdb";
    tl::fb::CreateOptions o;
    o.Database = gDatabase;
    o.ForcedWrites = false;
    tl::fb::Attachment::Create(o)->Detach();
  }
  void TearDown() override {
    std::error_code ec;
    if (!gFolder.empty())
      std::filesystem::remove_all(gFolder, ec);
  }
};

const auto *gEnvironment = ::testing::AddGlobalTestEnvironment(new DatabaseEnvironment);

} // namespace

const std::string &UnidacTestDatabase() { return gDatabase; }
const std::string &UnidacTestFolder() { return gFolder; }

} // namespace tl::test
