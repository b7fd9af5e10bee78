#include <gtest/gtest.h>

#include "platform/vcl/TestKit.h"
#include "relations/Frm_AllRelation.h"
#include "ui/ObjectFrameworkWindows.h"

int main(int argc, char **argv) {
  tl::test::PrivateUserFolders folders("relations");
  tl::test::OffscreenApplication app(argc, argv);
  // Messages of the data modules reach the user (and the tests' dialog service) as windows.
  tl::ui::InstallObjectFrameworkWindows();
  tl::relations::LinkRelationWindows();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
