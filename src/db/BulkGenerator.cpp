#include "db/BulkGenerator.h"

#include <filesystem>

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/unidac/UniError.h"

TL_IMPLEMENT_COMPONENT(TBulkGenerator, TComponent)

std::string SecondDatabaseName = "quorvanel";
std::string StartFolder = std::filesystem::current_path().string();
TDateTime PlanningHorizonDate = 0;

TBulkGenerator::TBulkGenerator(TComponent *owner) : TComponent(owner) {}

TBulkGenerator::TBulkGenerator(TComponent *owner, const std::string &databasename, const std::string &generatorname,
                               const std::string &columnname, const std::string &tablename)
    : TComponent(owner), FDatabasename(databasename), FGeneratorname(generatorname), FColumnname(columnname),
      FTablename(tablename) {}

int64_t TBulkGenerator::id() {
  if (FLeft > 0) {
    --FLeft;
    return ++FLast;
  }
  if (!FColumnname.empty() && !FTablename.empty())
    SyncGenerator(FColumnname, FTablename);
  auto q = NewQuery(FDatabasename);
  tl::db::OpenWith(*q, "SELECT GEN_ID(" + FGeneratorname + "," + IntToStr(FBulkAantal) +
                           ") AS ID FROM ZZZ_BIJSLUITTABEL");
  ++FServerCalls;
  int64_t v = q->FieldByName("ID")->AsLargeInt();
  FLast = v - FBulkAantal + 1;
  FLeft = FBulkAantal - 1;
  return FLast;
}

void TBulkGenerator::SetGenerator(const std::string &generator, int64_t value) {
  auto q = NewQuery(FDatabasename);
  q->SQL()->SetText("set generator " + generator + " to " + IntToStr(value));
  q->ExecSQL();
}

void TBulkGenerator::SyncGenerator(const std::string &column, const std::string &table) {
  int64_t max = 0;
  {
    auto q = NewQuery(FDatabasename);
    tl::db::OpenWith(*q, "select max(" + column + ") as maxid from " + table);
    if (!q->Fields()[0]->IsNull())
      max = q->Fields()[0]->AsLargeInt();
  }
  try {
    SetGenerator(FGeneratorname, max);
  } catch (const EUniError &e) {
    // Older servers say "is not defined", Firebird 3 "Sequence ... not found".
    std::string m = e.what();
    if (m.find("is not defined") == std::string::npos && m.find("not found") == std::string::npos)
      throw;
    auto q = NewQuery(FDatabasename);
    q->SQL()->SetText("create generator " + FGeneratorname);
    q->ExecSQL();
    SetGenerator(FGeneratorname, max);
  }
}

int64_t GetNextId(int kind, const std::string &databaseName, const std::string &generatorName) {
  if (kind == dbkSqlServer)
    throw ENotSupportedException("SQL Server databases are not supported");
  if (kind != dbkFirebird)
    return -1;
  auto q = NewQuery(databaseName);
  tl::db::OpenWith(*q, "SELECT GEN_ID(" + generatorName + ",1) AS ID FROM ZZZ_BIJSLUITTABEL");
  return q->FieldByName("ID")->AsLargeInt();
}

void CreateGeneratorGN(const std::string &databaseName, const std::string &name) {
  tl::db::ExecWith(databaseName, "CREATE GENERATOR GN_" + name);
  tl::db::ExecWith(databaseName, "SET GENERATOR GN_" + name + " TO 0");
}

void InitPlanningHorizon(int administrationYear) {
  TDateTime d;
  if (TryEncodeDate(administrationYear + 1, 12, 31, d))
    PlanningHorizonDate = d;
  else
    tl::db::Tell(tl::db::ApplicationTitle(), tl::db::TranslateUserMessageVia("Verkeerde datum"), 2);
}
