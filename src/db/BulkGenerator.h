#pragma once
// Keys in blocks: TBulkGenerator reserves BulkAantal keys of a generator with one server call
// and hands them out one by one; GetNextId takes one key; CreateGeneratorGN makes a generator.

#include <string>

#include "platform/rtl/Classes.h"
#include "platform/rtl/DateUtils.h"

class TBulkGenerator : public TComponent {
  TL_CLASS(TBulkGenerator, TComponent)
public:
  explicit TBulkGenerator(TComponent *owner = nullptr);
  TBulkGenerator(TComponent *owner, const std::string &databasename, const std::string &generatorname,
                 const std::string &columnname, const std::string &tablename);

  const std::string &Databasename() const { return FDatabasename; }
  void SetDatabasename(const std::string &s) { FDatabasename = s; }
  const std::string &Generatorname() const { return FGeneratorname; }
  void SetGeneratorname(const std::string &s) { FGeneratorname = s; }
  const std::string &Columnname() const { return FColumnname; }
  void SetColumnname(const std::string &s) { FColumnname = s; }
  const std::string &Tablename() const { return FTablename; }
  void SetTablename(const std::string &s) { FTablename = s; }
  int BulkAantal() const { return FBulkAantal; }
  void SetBulkAantal(int n) { FBulkAantal = n < 1 ? 1 : n; }

  // The next key; reading it uses it.
  int64_t id();
  // Sets the generator to the highest key of column in table (creating it when missing).
  void SyncGenerator(const std::string &column, const std::string &table);
  void SetGenerator(const std::string &generator, int64_t value);
  // Server calls made so far (for the callers' statistics and the tests).
  int ServerCalls() const { return FServerCalls; }

private:
  std::string FDatabasename, FGeneratorname, FColumnname, FTablename;
  int FBulkAantal = 1;
  int FLeft = 0;
  int64_t FLast = 0;
  int FServerCalls = 0;
};

int64_t GetNextId(int kind, const std::string &databaseName, const std::string &generatorName);
void CreateGeneratorGN(const std::string &databaseName, const std::string &name);

// Set at start: the second logical name, the start folder and the planning horizon.
extern std::string SecondDatabaseName;
extern std::string StartFolder;
extern TDateTime PlanningHorizonDate;
// 31 December of the year after the administration year.
void InitPlanningHorizon(int administrationYear);
