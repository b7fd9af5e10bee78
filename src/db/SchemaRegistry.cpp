#include "db/SchemaRegistry.h"

#include <filesystem>
#include <mutex>

#include "db/DBHooks.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/unidac/Uni.h"
#include "platform/unidac/UniScript.h"

namespace tl::db {

namespace {
std::mutex gVersionLock;
TDatabaseVersion gVersion = LastProgrammedVersion(ProgramYear);
} // namespace

std::string TDatabaseVersion::Text() const {
  return std::to_string(Version) + "." + std::to_string(SubVersion) + "." + std::to_string(Build);
}

TDatabaseVersion LastProgrammedVersion(int programYear) {
  static const TDatabaseVersion last[] = {
      {2011, 51, 7}, {2012, 52, 3}, {2013, 52, 5}, {2014, 53, 2}, {2015, 53, 8}, {2016, 52, 5}, {2017, 50, 3},
      {2018, 53, 2}, {2019, 52, 3}, {2020, 52, 8}, {2021, 52, 5}, {2022, 52, 2}, {2023, 52, 2}, {2024, 26, 2}};
  for (const TDatabaseVersion &v : last)
    if (v.Version == programYear)
      return v;
  return {};
}

std::vector<TSchemaScript> SchemaScripts() {
  std::vector<TSchemaScript> result;
  for (const TSchemaScript *s = EmbeddedSchemaScripts(); s->Area; ++s)
    result.push_back(*s);
  return result;
}

std::vector<TSchemaScript> DemoScripts() {
  std::vector<TSchemaScript> result;
  for (const TSchemaScript *s = EmbeddedDemoScripts(); s->Area; ++s)
    result.push_back(*s);
  return result;
}

TDatabaseVersion CurrentDatabaseVersion() {
  std::lock_guard<std::mutex> g(gVersionLock);
  return gVersion;
}

void SetCurrentDatabaseVersion(const TDatabaseVersion &v) {
  std::lock_guard<std::mutex> g(gVersionLock);
  gVersion = v;
}

void CreateAdministration(const std::string &path, const std::string &user, const std::string &password,
                          bool forcedWrites) {
  CreateAdministrationFrom(path, SchemaScripts(), user, password, forcedWrites);
}

void CreateAdministrationFrom(const std::string &path, const std::vector<TSchemaScript> &scripts,
                              const std::string &user, const std::string &password, bool forcedWrites) {
  bool local = path.find(':') == std::string::npos;
  if (local && std::filesystem::exists(path))
    throw EDatabaseError("The administration " + path + " already exists");
  TUniConnection c;
  c.SetDatabase(path);
  c.SetUsername(user);
  c.SetPassword(password);
  c.SetLoginPrompt(false);
  c.CreateDatabase("WIN1252", 8192, forcedWrites);
  std::string current;
  try {
    for (const TSchemaScript &s : scripts) {
      current = s.Name;
      TUniScript script;
      script.SetConnection(&c);
      script.SQL()->SetText(std::string(s.Text, s.Size));
      script.OnError = [](TObject *, Exception &, const std::string &, TErrorAction &action) { action = eaFail; };
      script.Execute();
    }
    current = "the version row";
    TDatabaseVersion v = CurrentDatabaseVersion();
    c.ExecSQL("insert into TBL_VERSION (VER_VERSION, VER_SUBVERSION, VER_BUILD, VER_UPDATEDATE, VER_USER) "
              "values (:VER_VERSION, :VER_SUBVERSION, :VER_BUILD, :VER_UPDATEDATE, :VER_USER)",
              {v.Version, v.SubVersion, v.Build, Variant::FromDate(Now()), std::string("SYSDBA")});
    c.ExecSQL("update ZZZ_BIJSLUITTABEL set JAARTAL = :JAARTAL", {v.Version});
  } catch (const std::exception &e) {
    std::string message = "Creating the administration " + path + " failed in " + current + ": " + e.what();
    try {
      c.DropDatabase();
    } catch (...) {
    }
    throw EDatabaseError(message);
  }
  c.Disconnect();
}

void FillDemoAdministration(const std::string &path, const std::string &user, const std::string &password) {
  TUniConnection c;
  c.SetDatabase(path);
  c.SetUsername(user);
  c.SetPassword(password);
  c.SetLoginPrompt(false);
  c.Connect();
  std::string current;
  try {
    c.StartTransaction();
    for (const TSchemaScript &s : DemoScripts()) {
      current = s.Name;
      TUniScript script;
      script.SetConnection(&c);
      script.SQL()->SetText(std::string(s.Text, s.Size));
      script.OnError = [](TObject *, Exception &, const std::string &, TErrorAction &action) { action = eaFail; };
      script.Execute();
    }
    c.Commit();
  } catch (const std::exception &e) {
    if (c.InTransaction())
      c.Rollback();
    c.Disconnect();
    throw EDatabaseError("Filling the demo administration " + path + " failed in " + current + ": " + e.what());
  }
  c.Disconnect();
}

bool EnsureDemoAdministration(const std::string &path, bool forcedWrites) {
  if (std::filesystem::exists(path))
    return false;
  CreateAdministration(path, "SYSDBA", "", forcedWrites);
  try {
    FillDemoAdministration(path);
  } catch (...) {
    std::filesystem::remove(path);
    throw;
  }
  return true;
}

} // namespace tl::db
