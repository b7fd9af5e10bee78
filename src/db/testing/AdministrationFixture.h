#pragma once
// A fresh administration database for tests, on the embedded engine, never a mock.
//
// The first suite of a test executable that asks for one creates a template administration from
// the schema scripts in a temporary folder; every suite then gets its own copy of the template,
// connected and registered under DefaultDatabaseName ("Quorvanel"), so NewQuery and every
// dataset named "Quorvanel" work on it. Copies and the template are removed when the suite,
// respectively the executable, ends.
//
// Example (link the test executable with dbtesting: tl_module(... TEST_DEPS dbtesting)):
//
//   #include "db/testing/AdministrationFixture.h"
//
//   class ContractTariffs : public tl::test::TAdministrationFixture {};
//
//   TEST_F(ContractTariffs, RaiseKeepsHistory) {
//     auto q = NewQuery();                       // bound to this suite's administration
//     q->SQL()->SetText("select count(*) from TBL_LOG");
//     q->Open();
//     EXPECT_EQ(q->Fields()[0]->AsInteger(), 0);
//     Connection();                              // the TUniQvConnection itself
//   }
//
// Rows a test writes stay for the later tests of the same suite; a test that needs a clean
// table empties it first (or uses a suite of its own).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "db/DBUtils.h"
#include "db/UniQv.h"

namespace tl::test {

// The template administration of this executable (made on first call).
const std::string &TemplateAdministrationPath();
// A temporary folder of this executable, removed at its end.
const std::string &TestFolder();
// A new copy of the template at a fresh path in TestFolder().
std::string CopyTemplateAdministration(const std::string &name);

// For fixtures of one's own: a connected connection to a new copy of the template, registered
// under logicalName (the copy is removed with the test folder at the end of the executable).
std::unique_ptr<TUniQvConnection> ConnectFreshAdministration(const std::string &logicalName = DefaultDatabaseName);

class TAdministrationFixture : public ::testing::Test {
public:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

  // The suite's connection, registered under DefaultDatabaseName.
  static TUniQvConnection &Connection();
  static const std::string &DatabasePath();
  // The first column of the first row of a select (Null when none), on the suite's database.
  static Variant Scalar(const std::string &sql);
  static void Exec(const std::string &sql);

private:
  static std::unique_ptr<TUniQvConnection> FConnection;
  static std::string FPath;
};

} // namespace tl::test
