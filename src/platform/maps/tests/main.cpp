#include <gtest/gtest.h>

#include "platform/vcl/TestKit.h"
#include "platform/web/Chromium.h"

int main(int argc, char **argv) {
  tl::test::OffscreenApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  Application->DestroyForms();
  FreeBrowserRuntime();
  return result;
}
