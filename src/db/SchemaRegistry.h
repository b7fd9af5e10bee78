#pragma once
// The schema scripts of a new administration, built into the program from every area's
// src/<area>/schema/*.sql (see src/db/CMakeLists.txt for the order of the areas), and the
// creator routine that makes an administration database from them.

#include <cstddef>
#include <string>
#include <vector>

namespace tl::db {

struct TSchemaScript {
  const char *Area;  // "db", "core/session" ...
  const char *Name;  // path below src/, e.g. "db/schema/010_base.sql"
  const char *Text;
  size_t Size;
};

// The scripts in the order they run; the list ends with an entry whose Area is nullptr.
const TSchemaScript *EmbeddedSchemaScripts();
std::vector<TSchemaScript> SchemaScripts();
// The demo rows of the areas (src/<area>/demo/*.sql), in the same order; only the demonstration
// administration gets them.
const TSchemaScript *EmbeddedDemoScripts();
std::vector<TSchemaScript> DemoScripts();
// Runs the demo scripts into an administration (one transaction; a failure rolls every demo row
// back and raises with the script's name).
void FillDemoAdministration(const std::string &path, const std::string &user = "SYSDBA",
                            const std::string &password = "");

// A version triple of TBL_VERSION: the year, the week and the sequence within the week.
struct TDatabaseVersion {
  int Version = 0;
  int SubVersion = 0;
  int Build = 0;
  std::string Text() const;
  bool operator==(const TDatabaseVersion &) const = default;
};

// The year edition this program is. It chooses the block of update steps the version manager
// runs, the year an administration must have to be opened, and the version a new administration
// is created at: the last triple of that block, so a new administration runs no update step.
constexpr int ProgramYear = 2023;
// The last triple of a program year's block of update steps; 0.0.0 for a year without a block.
TDatabaseVersion LastProgrammedVersion(int programYear);

// The database version a new administration is given (LastProgrammedVersion(ProgramYear) unless a
// test set another): the row of TBL_VERSION.
TDatabaseVersion CurrentDatabaseVersion();
void SetCurrentDatabaseVersion(const TDatabaseVersion &v);

// Creates a new administration database at path (embedded engine for a plain path, a server for
// "server:/path"): dialect 1, default character set WIN1252, every schema script in order, and
// the current version row; the administration's year (ZZZ_BIJSLUITTABEL.JAARTAL) is the
// version's year. A failing script rolls back, the half-made database is dropped, and
// the error names the script, its line and the server's message. Raises when the file exists.
void CreateAdministration(const std::string &path, const std::string &user = "SYSDBA",
                          const std::string &password = "", bool forcedWrites = true);

// The same from a given list of scripts.
void CreateAdministrationFrom(const std::string &path, const std::vector<TSchemaScript> &scripts,
                              const std::string &user = "SYSDBA", const std::string &password = "",
                              bool forcedWrites = true);

// For the demonstration program: creates the administration at path, with the demo rows,
// unless a file is already there; true when it made one.
bool EnsureDemoAdministration(const std::string &path, bool forcedWrites = true);

} // namespace tl::db
