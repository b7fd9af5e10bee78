#pragma once
// The small key and posting helpers of the general utility unit that run on the program's
// query layer: the highest key plus one, whether a key value is still free, numbering and
// filling a new record, and applying a data set's changes inside a transaction.
//
// Table and field names reach these routines as text from their callers and become part of
// the statement, so they must be plain identifiers: anything else raises EDatabaseError before
// a statement is built. Key values always travel as parameters.

#include <string>

#include "db/UniQv.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Variant.h"

// MAX(Field) + 1 of Table on the named database; 1 for an empty table.
int NextMaxId(const std::string &databaseName, const std::string &table, const std::string &field);
// True when no row of Table has Field equal to Value.
bool KeyValueUnused(const std::string &databaseName, const std::string &table, const std::string &field,
                    const Variant &value);
// MAX(Field) + 1 of the table's TableName read through query (1 when nothing was read). With
// insert a record is inserted into table, numbered, and given every "name=value" of values.
int AssignNextMaxId(TUniQvQuery *query, TUniQvTable *table, const std::string &field, const TStrings *values,
                    bool insert);
// Posts a data set in edit state and applies its pending changes in a transaction of the named
// connection. False when there is nothing to do, no such connection, or the transaction could
// not start (the pending changes are then cancelled). A failing apply rolls back and raises.
bool PostInTransaction(const std::string &connectionName, TDataSet *dataSet);

namespace tl::db {
// Whether a PostInTransaction run is between its start and its commit or rollback.
bool InTransactionFlag();
// Raises EDatabaseError when name is no plain SQL identifier (letter, then letters, digits,
// "_" or "$"; at most 63 characters); answers it unchanged.
const std::string &CheckIdentifier(const std::string &name);
} // namespace tl::db
