#include <gtest/gtest.h>

#include "buildings/BuildingWindows.h"
#include "platform/vcl/TestKit.h"
#include "ui/ObjectFrameworkWindows.h"

int main(int argc, char **argv) {
  tl::test::PrivateUserFolders folders("buildings");
  tl::test::OffscreenApplication app(argc, argv);
  // Messages of the data modules reach the user (and the tests' dialog service) as windows.
  tl::ui::InstallObjectFrameworkWindows();
  tl::buildings::LinkBuildingWindows();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
