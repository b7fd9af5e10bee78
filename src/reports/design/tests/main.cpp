#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/vcl/TestKit.h"

int main(int argc, char **argv) {
  // Windows keep their layouts in the user's registry: a file of this run, not the tester's.
  std::string folder = (std::filesystem::temp_directory_path() / "reportdesign-tests-XXXXXX").string();
  if (mkdtemp(folder.data())) setenv("TL_REGISTRY_USER", (folder + "/registry-user.reg").c_str(), 1);
  tl::test::OffscreenApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return result;
}
