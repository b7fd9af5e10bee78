// A report definition carries its own statements: preparing it (as a preview does) runs them as
// the scripts' user, so the users, the log-on failures and views over them stay out of reach.

#include <gtest/gtest.h>

#include "db/testing/AdministrationFixture.h"
#include "reports/data/frxBDEComponents.h"

using namespace tl::report;

namespace {

class ReportDefinitionRights : public tl::test::TAdministrationFixture {};

} // namespace

TEST_F(ReportDefinitionRights, StatementsOnSecurityTablesAreRefusedAndTheRowsStay) {
  Exec("delete from TBL_LOGON_FAILURES");
  Exec("insert into TBL_LOGON_FAILURES (LF_IDENT, LF_COUNT, LF_LAST) values ('SYSDBA', 9, current_timestamp)");
  Exec("update TBL_USERS set US_PASSWORD = 'bewaard' where US_ID = 1");
  const char *const statements[] = {
      "update TBL_USERS set US_PASSWORD = 'gekend' where US_ID = 1",
      "delete from TBL_LOGON_FAILURES",
      "create view VW_PW (P) as select US_PASSWORD from TBL_USERS",
      "select US_IDENT, US_PASSWORD from TBL_USERS",
  };
  for (const char *sql : statements) {
    SCOPED_TRACE(sql);
    TReport r;
    auto q = std::make_unique<TfrxBDEQuery>();
    q->SetName("qry");
    q->SetDatabaseName("quorvanel"); // the program's own name: it does not open the program's connection
    q->SQL()->SetText(sql);
    r.AddDataComponent(std::move(q));
    auto &d = r.AddBand(bkMasterData, "Data", 6);
    d.DataSet = r.DataSets.at("qry");
    d.AddText(0, 0, 60, 5, "x");
    // Loading the stored form of the definition is what the preview does.
    TReport back;
    back.LoadFromXml(r.SaveToXml());
    EXPECT_THROW(back.Prepare(), std::exception);
  }
  EXPECT_EQ("bewaard", Scalar("select US_PASSWORD from TBL_USERS where US_ID = 1").AsString());
  EXPECT_EQ(9, Scalar("select LF_COUNT from TBL_LOGON_FAILURES where LF_IDENT = 'SYSDBA'").AsInteger());
  EXPECT_EQ(0, Scalar("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'VW_PW'").AsInteger());
}
