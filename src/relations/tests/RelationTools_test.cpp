#include <gtest/gtest.h>

#include "RelationsFixture.h"
#include "buildings/Frm_HernummerProject.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ExtCtrls.h"
#include "relations/Frm_AllRelation.h"

namespace {

class RelationTools : public tl::test::TRelationsFixture {
protected:
  tl::test::ScriptedDialogs dialogs;
};

TEST_F(RelationTools, TheRelationsWindowOpensTheProjectRenumberingForProjectsOnly) {
  auto *hub = TForm::Create<TFrmAllRelation>(Application);
  hub->Show();
  for (const char *name : {"actImportDebiteuren", "actImportCrediteuren", "actImportProjects", "actImportProspects",
                           "actExportDebiteuren", "actExportCrediteuren", "actExportAannemers", "actExportProjecten",
                           "actExportProspects", "actConvertHouseNumbers", "actSplitStreetHouseNumber",
                           "actHernummerAlleProjecten", "actCreateDemo"})
    EXPECT_NE(dynamic_cast<TAction *>(hub->FindComponent(name)), nullptr) << name;
  int kinds = -1;
  dialogs.OnModal([&](TCustomForm *f) {
    auto *w = dynamic_cast<TFrmHernummerProject *>(f);
    ASSERT_NE(w, nullptr);
    kinds = w->RGItem->Items()->Count();
  });
  dynamic_cast<TAction *>(hub->FindComponent("actProjectenOmnummeren"))->Execute();
  EXPECT_EQ(kinds, 1);
  hub->Free();
}

} // namespace
