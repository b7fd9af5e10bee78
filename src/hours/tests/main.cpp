#include <gtest/gtest.h>

#include "platform/vcl/TestKit.h"
#include "ui/ObjectFrameworkWindows.h"

int main(int argc, char **argv) {
  tl::test::PrivateUserFolders folders("hours");
  tl::test::OffscreenApplication app(argc, argv);
  tl::ui::InstallObjectFrameworkWindows();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
