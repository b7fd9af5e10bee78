#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/vcl/TestKit.h"

int main(int argc, char **argv) {
  // The user's folders of this test program: settings.xml and the log files land there.
  const std::string home = (std::filesystem::temp_directory_path() / ("tl-exprui-" + std::to_string(::getpid()))).string();
  for (const char *v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
    std::filesystem::create_directories(home + "/" + v);
    ::setenv(v, (home + "/" + v).c_str(), 1);
  }
  tl::test::OffscreenApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  return rc;
}
