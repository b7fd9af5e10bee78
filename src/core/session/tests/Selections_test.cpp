#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "core/session/un_SelectionRegistry.h"

using namespace tl::test;

class Selections : public TSessionFixture {
protected:
  void SetUp() override {
    SelectionRegistry().Clear();
    Exec("delete from TBL_SELECTIONS");
    Exec("delete from TBL_DESC_GROUP");
    Exec("insert into TBL_DESC_GROUP (DG_ID, DG_IDENT, DG_TYPE) values (1, 'PDM', -2)");
    Exec("insert into TBL_DESC_GROUP (DG_ID, DG_IDENT, DG_TYPE) values (2, 'EIGEN', -2)");
    Exec("insert into TBL_SELECTIONS (SEL_ID, SEL_TYPE, SEL_REFERENCE, SEL_VALUE, SEL_DESCRIPTION, SEL_TABLE, "
         "SEL_FILTER, SEL_DESC_TABLE, SEL_HEADERQUERY) values (1, 1, 'DG_IDENT', 'DS_VALUE', 'DS_DESCRIPTION', "
         "'TBL_DESCRIPTIONS', 'DS_GROUP', 'TBL_DESC_GROUP', 'select DG_DESCRIPTION as header from TBL_DESC_GROUP')");
    Exec("insert into TBL_SELECTIONS (SEL_ID, SEL_TYPE, SEL_REFERENCE, SEL_VALUE, SEL_DESCRIPTION, SEL_TABLE) values "
         "(2, 0, 'EIGEN', 'US_ID', 'US_IDENT', 'TBL_USERS')");
    Exec("insert into TBL_SELECTIONS (SEL_ID, SEL_TYPE, SEL_REFERENCE, SEL_VALUE, SEL_DESCRIPTION, SEL_TABLE, "
         "CLASS_SELECTOR) values (3, 2, 'GEBRUIKERS', 'US_ID', 'US_IDENT', 'TBL_USERS', 'TFrmOnbekend')");
    Exec("insert into TBL_SELECTIONS (SEL_ID, SEL_TYPE, SEL_REFERENCE, SEL_VALUE, SEL_DESCRIPTION, SEL_TABLE) values "
         "(4, 0, 'eigen', 'X', 'Y', 'TBL_USERS')");
  }
};

TEST_F(Selections, GroupsAndOwnRowsLoadOnceWithSharedDescriptors) {
  TSelectionRegistry &r = SelectionRegistry();
  r.LoadSelections(DefaultDatabaseName, false, nullptr);
  ASSERT_NE(r.FindSelection("PDM"), nullptr);
  EXPECT_EQ(r.FindSelection("pdm")->SelectStatement,
            "Select DS_VALUE AS DS_VALUE,DS_DESCRIPTION AS DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP='PDM'");
  EXPECT_EQ(r.FindSelection("PDM")->ValueKind, -2);
  ASSERT_NE(r.FindSelection("EIGEN"), nullptr);
  EXPECT_TRUE(r.FindSelection("EIGEN")->GroupValue.empty()) << "a group with its own row is left to that row";
  EXPECT_EQ(r.FindSelection("EIGEN")->ValueExpression, "US_ID") << "the first row of a name stays";
  EXPECT_EQ(r.FindSelection("EIGEN")->Descriptor, r.FindSelection("GEBRUIKERS")->Descriptor);
  EXPECT_EQ(r.FindSelection("GEBRUIKERS")->FormClass, "TFrm_DescriptionSelection");
  EXPECT_TRUE(r.FindSelection("EIGEN")->Descriptor->Query->Active());
  EXPECT_TRUE(r.Errors.empty());
  const int before = r.SelectionCount();
  r.LoadSelections(DefaultDatabaseName, false, nullptr);
  EXPECT_EQ(r.SelectionCount(), before);
}

// Another administration's log-on loads its own selections: those of the one before go, with
// their descriptor queries; a selection the program registered itself stays.
TEST_F(Selections, ForgettingAnAdministrationKeepsTheProgramsOwnSelections) {
  TSelectionRegistry &r = SelectionRegistry();
  auto own = std::make_unique<TSelectionObject>();
  own->FormClass = "TFrmEigenKiezer";
  r.AddSelection("EIGENKIEZER", std::move(own));
  r.LoadSelections(DefaultDatabaseName, false, nullptr);
  ASSERT_NE(r.FindSelection("GEBRUIKERS"), nullptr);
  ASSERT_GT(r.DescriptorCount(), 0);
  r.ForgetAdministration();
  EXPECT_EQ(r.FindSelection("GEBRUIKERS"), nullptr);
  EXPECT_EQ(r.FindSelection("PDM"), nullptr);
  EXPECT_EQ(r.DescriptorCount(), 0);
  ASSERT_NE(r.FindSelection("EIGENKIEZER"), nullptr);
  Exec("update TBL_SELECTIONS set SEL_DESCRIPTION = 'US_ACTIVE' where SEL_REFERENCE = 'GEBRUIKERS'");
  r.LoadSelections(DefaultDatabaseName, false, nullptr);
  ASSERT_NE(r.FindSelection("GEBRUIKERS"), nullptr);
  EXPECT_EQ(r.FindSelection("GEBRUIKERS")->DescriptionExpression, "US_ACTIVE") << "read anew";
  EXPECT_NE(r.FindSelection("EIGENKIEZER"), nullptr);
}
