#include <gtest/gtest.h>

#include "platform/vcl/TestKit.h"

int main(int argc, char **argv) {
  // The user's folders of this test program.
  tl::test::PrivateUserFolders folders("reportdesignui");
  tl::test::OffscreenApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
