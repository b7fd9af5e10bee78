#pragma once
// Calculated fields on a table: a data set with one persistent field gets no default fields, so
// the table's columns are made persistent first, then the calculated field is added.

#include <string>

class TComponent;
class TDataSet;
class TField;
class TUniQvTable;

namespace tl::payroll {
// Opens the data set once to learn its columns, closes it and gives it a persistent field per
// column (owned by owner). Does nothing when it has fields already.
void MakeFieldsPersistent(TDataSet *dataSet, TComponent *owner);
// A calculated string field of the given size.
TField *AddCalculatedString(TDataSet *dataSet, TComponent *owner, const std::string &name, int size);
// Whether a "T"/"F" column reads true.
bool ReadsTrue(const TField *field);
// A table of the administration named name (owned by owner), ordered by order, with a data
// source "DS_<name>" beside it, as the payroll modules show their code tables.
TUniQvTable *MakeTableWithSource(TComponent *owner, const char *name, const char *tableName, const char *order);
} // namespace tl::payroll
