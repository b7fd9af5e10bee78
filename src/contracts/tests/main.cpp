#include <gtest/gtest.h>

#include "platform/vcl/TestKit.h"

int main(int argc, char **argv) {
  tl::test::PrivateUserFolders folders("contracts");
  tl::test::OffscreenApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
