#pragma once
// Query creation and the small database routines every part of the program uses: temporary
// queries and scripts, one-statement runs, one-value reads, cached-update application,
// generators and next keys, metadata questions, IN and period conditions, and opening a
// Firebird database by path. All SQL is Firebird dialect 1.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/UniQv.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Variant.h"

// The logical database name of the open administration.
inline const std::string DefaultDatabaseName = "Quorvanel";

// Database kinds taken by the generator routines.
constexpr int dbkFirebird = 0;
constexpr int dbkSqlServer = 1;

// ---- creation: the caller owns the result
std::unique_ptr<TUniQvQuery> NewQuery(const std::string &databaseName = DefaultDatabaseName);
// Its error event fails the run on the first failing statement (the run rolls back, the error
// names the statement and its line).
std::unique_ptr<TUniQvScript> NewScript(const std::string &databaseName = DefaultDatabaseName);

// ---- running statements; these swallow errors and answer 0 (success) or 1 (failure)
int ExecSQLOnDatabase(const std::string &databaseName, const std::string &sql, const TParams *params = nullptr);
int ExecQuerySQL(TUniQvQuery *query, const std::string &sql);
int OpenQuerySQL(TUniQvQuery *query, const std::string &sql);
// Exported for the SQL monitor marker line.
extern "C" int ExecQryForLogDbMon(const char *text);

// ---- reading; these raise the server's errors
Variant LookupFieldValue(const std::string &table, const std::string &field, const std::string &condition);
Variant SelectSingleValue(const std::string &sql);
// As SelectSingleValue with ":Name" parameters given by name.
Variant SelectSingleValue(const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params);
int RecordCountOf(const std::string &databaseName, const std::string &sql);
bool HasRecords(const std::string &databaseName, const std::string &sql);
bool ApplyDataSetUpdates(const std::string &databaseName, TDataSet *dataSet);
std::string ConcatFieldValues(TDataSet *dataSet, const std::string &fieldName, char separator);
// One line per row: the trimmed text, its key in the line's object (read it with LookupListKey).
std::unique_ptr<TStringList> LoadLookupList(const std::string &databaseName, const std::string &table,
                                            const std::string &textField, const std::string &keyField,
                                            const std::string &condition, bool sorted, bool upperCaseTexts);
int LookupListKey(const TStrings &list, int index);

// ---- generators and keys
int64_t NextGeneratorValue(int kind, const std::string &databaseName, const std::string &generatorName,
                           int increment);
int64_t CurrentGeneratorValue(int kind, const std::string &databaseName, const std::string &generatorName);
int64_t SetGeneratorValue(int kind, const std::string &databaseName, const std::string &generatorName, int64_t value);
void UpdateGenerator(int kind, const std::string &databaseName, const std::string &tableName,
                     const std::string &fieldName, const std::string &generatorName);
// MAX(field)+1 of the table (1 for an empty table); the dataset gives the database (and, for a
// table, the table name).
int64_t NextId(TDataSet *dataSet, const std::string &tableName, const std::string &fieldName);

// ---- metadata questions on the default database
bool TableExists(const std::string &name);
bool ViewExists(const std::string &name);
bool FieldExists(const std::string &table, const std::string &field);
bool ConstraintExists(const std::string &table, const std::string &constraint);
bool GeneratorExists(const std::string &name);
bool IndexExists(const std::string &name);
bool TriggerExists(const std::string &name);
bool ProcedureExists(const std::string &name);
bool FindIndexOnFields(const std::string &table, const std::string &fieldList, std::string &indexName);
bool UsesOrganizationUnits();

// ---- row-absence questions of the update steps
bool RecordMissing(int value, const std::string &field, const std::string &table);
bool DsnDescriptionMissing(int value, const std::string &group, const std::string &description);
bool DsnStructureMissing(int declarationKind, const std::string &rubrique);
bool SettingMissing(const std::string &description, int module);

// ---- condition builders (no database access)
std::string BuildInCondition(const std::string &field, const std::string &commaText, bool negate);
std::string BuildChunkedInCondition(int chunkSize, const std::string &field, const std::string &delimitedText,
                                    bool negate = false, bool quoteValues = false);
void SplitIntoChunks(const TStrings &values, TStrings &chunks, int chunkSize);
std::string PeriodOverlapCondition(const std::string &fromField, const std::string &untilField);
std::string PeriodOverlapConditionDates(const std::string &fromField, const std::string &untilField,
                                        TDateTime dateFrom, TDateTime dateUntil);
std::string QuotedSQLDate(TDateTime date);

// ---- database location and connections
std::string GetDatabaseLocation();
// A connected connection registered under databaseName, or nullptr after telling the user.
std::unique_ptr<TUniQvConnection> OpenInterbaseConnection(const std::string &databaseName, const std::string &location,
                                                          const std::string &serverType, bool useLogonFile,
                                                          const std::string &logonFile, const std::string &user,
                                                          const std::string &password);
using TIndexStatisticsProgress = std::function<void(int number, int count, const std::string &indexName)>;
void RecomputeIndexStatistics(const TIndexStatisticsProgress &onProgress);

namespace tl::db {

// Opens a select on the query with ":Name" parameters filled by name.
void OpenWith(TUniQvQuery &q, const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params = {});
// Runs a statement with ":Name" parameters filled by name; raises the server's error naming it,
// except a refusal because of another user (a row changed meanwhile, a row held past the lock
// wait, a deadlock): that is ERecordChanged or ERecordLocked in the user's words.
void ExecWith(const std::string &databaseName, const std::string &sql,
              const std::vector<std::pair<std::string, Variant>> &params = {});
// As ExecWith; returns the number of rows the statement changed.
int ExecCounted(const std::string &databaseName, const std::string &sql,
                const std::vector<std::pair<std::string, Variant>> &params = {});

// The edit idiom for one row that other users may change too. The columns of the row as they
// were read are kept; the update changes the row only where every one of them is still as read,
// in the same statement, so nothing another user stored in between is overwritten. No row
// updated is the refusal ERecordChanged in the user's words; the caller keeps what the user
// typed. Column names are the program's own, never input; blob columns are not compared.
using TColumnsAsRead = std::vector<std::pair<std::string, Variant>>;
// Reads the columns of the row of table whose keyColumn is key (empty when there is none).
TColumnsAsRead ReadColumnsAsRead(const std::string &databaseName, const std::string &table,
                                 const std::vector<std::string> &columns, const std::string &keyColumn,
                                 const Variant &key);
// Runs updateSql ("update T set ... where KEY = :ID", named parameters in params) with the
// condition that the row is as read added to its where clause.
void UpdateAsRead(const std::string &databaseName, const std::string &updateSql,
                  const std::vector<std::pair<std::string, Variant>> &params, const TColumnsAsRead &asRead);
// The condition " and COL = :TL_AS_READ_n ..." (or "is null") that finds a row only while its
// columns are as read; the values go into params.
std::string AsReadCondition(const TColumnsAsRead &asRead, std::vector<std::pair<std::string, Variant>> &params);
// Runs a prepared update or delete of one row as read (its where clause names the row as read):
// a refusal because of another user, and no row changed, is ERecordChanged or ERecordLocked in
// the user's words.
void ExecAsRead(TUniQuery &q);

// How a failed save reaches the user: raised to the caller, or shown (the error's own text,
// translated, as a warning) with false for an answer.
enum class TSaveFailure { Raise, Tell };

// The one way a data set's work is saved: a record in edit is posted with the data set's
// AfterPost set aside (that handler usually applies the updates itself; it is done here), then
// the pending changes are applied in one transaction (joining the connection's active one) and
// committed to the data set. False when there is nothing to do. A failed post leaves the record
// in edit with what was typed; a failed apply writes nothing and leaves the changes pending.
bool PostAndApplyUpdates(TUniConnection &connection, TDataSet *dataSet, TSaveFailure onFailure);

// Writes an error that cannot be shown where it happened (a shutdown, a destructor, a step that
// must not stop the work around it) to the program's log, with where it happened. Never raises:
// without a log the error goes to the terminal.
void LogError(const std::string &source, const std::string &text);

// Shows a message to the user through the program's user messaging (dialog type 0 warning,
// 2 information, 3 question with OK/Cancel or Yes/No); returns the button.
int Tell(const std::string &title, const std::string &text, int dialogType, bool okCancel = false);

} // namespace tl::db
