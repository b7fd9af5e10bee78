#include <gtest/gtest.h>

#include "platform/vcl/TestKit.h"
#include "hours/Frm_TydReg.h"
#include "ui/ObjectFrameworkWindows.h"

int main(int argc, char **argv) {
  tl::test::PrivateUserFolders folders("hours");
  tl::test::OffscreenApplication app(argc, argv);
  tl::ui::InstallObjectFrameworkWindows();
  tl::hours::LinkHourWindows();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
