#include <gtest/gtest.h>

#include "platform/vcl/TestKit.h"
#include "ui/FormResources.h"

int main(int argc, char **argv) {
  tl::test::OffscreenApplication app(argc, argv);
  // The controls a designer places are streamed as the program's window resources are.
  tl::ui::EnsureFormStreaming();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
