#include <gtest/gtest.h>

#include "db/testing/AdministrationFixture.h"
#include "imports/EmployeeLookups.h"
#include "platform/rtl/DateUtils.h"

namespace {

class EmployeeLookups : public tl::test::TAdministrationFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_WERKNEMER_NAW");
    Exec("delete from TBL_MEMO");
  }
};

TEST_F(EmployeeLookups, NamesByCivilStatusAndGender) {
  struct Case {
    const char *Status, *Gender, *Partner;
    bool WithInitials, InitialsFirst;
    const char *Expected;
  } cases[] = {
      {"null", "0", "", true, true, "J.  Jansen"},          // no prefix: two spaces
      {"null", "0", "", true, false, "Jansen J. "},
      {"null", "0", "", false, true, "Jansen"},
      {"1", "0", "", false, false, "Jansen "},              // without initials: name and a space
      {"1", "0", "", true, false, "J.  Jansen"},            // initials first whatever is asked
      {"2", "1", "Pietersen", true, true, "J. Pietersen- Jansen"},
      {"2", "1", "Pietersen", false, true, "Pietersen-Jansen "},
      {"2", "1", "", true, true, "J.  Jansen"},             // no partner name: no hyphen
      {"2", "0", "Pietersen", true, false, "Jansen J. "},   // another gender: the plain form
      {"3", "1", "Pietersen", false, true, "Jansen"},
      {"2", "null", "Pietersen", false, true, "Jansen"},    // no gender reads as 0
  };
  int number = 500;
  for (const auto &c : cases) {
    ++number;
    Exec("insert into TBL_WERKNEMER_NAW (PE_WERKNEMERNUMMER, PE_NAAM, PE_INITIALEN, PE_VOORVOEGSELS, PE_NAAM_MAN, "
         "PE_GESLACHT, PE_KODE_BURGELIJKE_STAAT) values (" +
         std::to_string(number) + ", 'Jansen', 'J.', '', '" + c.Partner + "', " + c.Gender + ", " + c.Status + ")");
    auto q = NewQuery();
    q->SQL()->SetText("select * from TBL_WERKNEMER_NAW where PE_WERKNEMERNUMMER = " + std::to_string(number));
    q->Open();
    EXPECT_EQ(FormatEmployeeName(q.get(), c.WithInitials, c.InitialsFirst), c.Expected)
        << c.Status << "/" << c.Gender << "/" << c.WithInitials << c.InitialsFirst;
  }
}

TEST_F(EmployeeLookups, RelationOfAnEmployeeNumberIsOfKindThirteenOnly) {
  Exec("delete from TBL_RELATIONS");
  Exec("delete from TBL_CONTACTS");
  Exec("insert into TBL_CONTACTS (CN_ID, CN_MORE_ID, CN_LASTNAME) values (1, 77, 'Debiteur 77')");
  Exec("insert into TBL_RELATIONS (REL_ID, REL_NAME_ID, REL_KIND_ID) values (10, 1, 11)");
  EXPECT_EQ(GetEmployeeRelationId(77), 0) << "a relation of another kind with the number";
  Exec("insert into TBL_CONTACTS (CN_ID, CN_MORE_ID, CN_LASTNAME) values (2, 77, 'Werknemer 77')");
  Exec("insert into TBL_RELATIONS (REL_ID, REL_NAME_ID, REL_KIND_ID) values (20, 2, 13)");
  EXPECT_EQ(GetEmployeeRelationId(77), 20);
}

TEST_F(EmployeeLookups, OrphanNotesCountOnlyEmployeeOriginsBeforeTheDay) {
  const TDateTime day = EncodeDate(2024, 12, 31);
  Exec("insert into TBL_MEMO (TM_ID, TM_ORIGIN, TM_MASTER, TM_STARTDATE) values (1, 150, 900, '2025-01-01')");
  Exec("insert into TBL_MEMO (TM_ID, TM_ORIGIN, TM_MASTER, TM_STARTDATE) values (2, 100, 900, '2024-06-01')");
  EXPECT_FALSE(OrphanEmployeeMemosExist(day)) << "on or after the day, or another origin";
  Exec("insert into TBL_MEMO (TM_ID, TM_ORIGIN, TM_MASTER, TM_STARTDATE) values (3, 181, 900, '2024-06-01')");
  EXPECT_TRUE(OrphanEmployeeMemosExist(day));
  Exec("insert into TBL_WERKNEMER_NAW (PE_WERKNEMERNUMMER, PE_NAAM) values (900, 'Bestaand')");
  EXPECT_FALSE(OrphanEmployeeMemosExist(day)) << "the employee exists";
}

} // namespace
