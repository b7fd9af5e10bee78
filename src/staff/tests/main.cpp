#include <gtest/gtest.h>

#include "platform/vcl/TestKit.h"
#include "relations/Frm_AllRelation.h"
#include "staff/Frm_PersoneelsRegistratie.h"
#include "ui/ObjectFrameworkWindows.h"

int main(int argc, char **argv) {
  tl::test::PrivateUserFolders folders("staff");
  tl::test::OffscreenApplication app(argc, argv);
  tl::ui::InstallObjectFrameworkWindows();
  tl::relations::LinkRelationWindows();
  tl::staff::LinkStaffWindows();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
