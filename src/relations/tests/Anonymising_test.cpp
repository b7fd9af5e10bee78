#include <gtest/gtest.h>

#include "RelationsFixture.h"
#include "relations/Frm_RelationTools.h"
#include "relations/dm_RenameRelations.h"

namespace {

class Anonymising : public tl::test::TRelationsFixture {
protected:
  void SetUp() override {
    TRelationsFixture::SetUp();
    for (const char *t : {"TBL_UREN", "TBL_GEBOUW_NAW", "GEBOUWDATA", "ROOSTERGEBOUW", "TBL_COMM_RELATIE", "TBL_COMMUNICATIE", "TBL_ADRES_CONTACT", "TBL_ADR_CITY",
                          "TBL_RELATIONS", "TBL_CONTACTS"})
      Exec(std::string("delete from ") + t);
    first = MakeRelation(11, "Hotel Zon", -1, 10);
    second = MakeRelation(11, "Camping Zee", -1, 20);
    MakeRelation(1, "Zon kamers", first, 1001);
    MakeRelation(1, "Zon keuken", first, 1002);
    MakeRelation(1, "Zee strand", second, 2001);
    auto be = TDMQuorvanel::Make<TDmAddEditRelation>();
    be->RelationId = first;
    be->RelationKind = 11;
    be->Street = "Postbus";
    be->HouseNumber = "5";
    be->ZipCode = "1000 AB";
    be->City = "AMSTERDAM";
    be->InsertAddress(2);
    be->InsertCommunication(5, "pieper 123");
  }
  static std::string Name(int relId) {
    return Scalar("select CN_LASTNAME || '/' || CN_SEARCHNAME from VW_RELATION where REL_ID = " + std::to_string(relId))
        .AsString();
  }
  int first = 0, second = 0;
  tl::test::ScriptedDialogs dialogs;
  tl::test::TMessagesSeen messages{dialogs};
};

TEST_F(Anonymising, AfterTwoConfirmationsNamesAddressesAndNumbersAreNeutral) {
  messages.Box(mrYes);
  dialogs.AnswerInput(true, TdmRenameRelations::DatabaseFileName());
  messages.Box();
  ASSERT_TRUE(tl::relations::RunAnonymising());
  EXPECT_EQ(Name(first), "Debiteur 1/DEB 1");
  EXPECT_EQ(Name(second), "Debiteur 2/DEB 2");
  EXPECT_EQ(Scalar("select list(CN_LASTNAME, ',') from (select CN_LASTNAME from VW_RELATION where REL_KIND_ID = 1 "
                   "order by CN_MORE_ID)")
                .AsString(),
            "Deb 10 project 1,Deb 10 project 2,Deb 20 project 1");
  EXPECT_EQ(Scalar("select AW_STREET || '|' || AW_HOUSENUMBER || '|' || AW_CITY || '|' || AW_ZIPCODE from VW_REL_ADDRESS "
                   "where AC_KIND_ID = 2")
                .AsString(),
            "postadres|5|Plaats|1100 AA");
  EXPECT_EQ(Scalar("select COM_NUMBER from TBL_COMMUNICATIE where COM_KIND_ID = 5").AsString(), "");
  EXPECT_EQ(Scalar("select first 1 COM_NUMBER from TBL_COMMUNICATIE where COM_KIND_ID = 1").AsString(),
            TdmRenameRelations::DemoPhone);
  EXPECT_EQ(Count("select count(*) from TBL_ADR_CITY where AW_STREET = 'Dorpsstraat'"), 0);
}

TEST_F(Anonymising, AWrongNameOrAnAdministrationInUseChangesNothing) {
  messages.Box(mrYes);
  dialogs.AnswerInput(true, "productie.fdb");
  messages.Box();
  EXPECT_FALSE(tl::relations::RunAnonymising());
  EXPECT_EQ(Name(first), "Hotel Zon/Hotel Zon");

  // Another user on the administration: it is in use, so it is not a copy.
  auto other = FindConnection(DefaultDatabaseName)->Clone("TweedeGebruiker");
  other->Connect();
  ASSERT_TRUE(other->Connected());
  messages.Box(mrYes);
  messages.Box();
  EXPECT_FALSE(tl::relations::RunAnonymising());
  EXPECT_NE(messages.Last().find("andere gebruikers aangemeld"), std::string::npos) << messages.Last();
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Input), 1) << "no second question";
  EXPECT_EQ(Name(first), "Hotel Zon/Hotel Zon");
  other->Disconnect();

  messages.Box(mrNo);
  EXPECT_FALSE(tl::relations::RunAnonymising());
  EXPECT_EQ(Name(first), "Hotel Zon/Hotel Zon");
}

} // namespace
