#pragma once
// The selection registry as the Lisp values and the value-picking windows use it: the connection
// the selection forms and the data keywords work on, the general entry point that opens the form
// registered under a key and gives back the picked value, the four entries of the input-line
// editor, and the locating of a field's value in a picker's list.

#include <string>

class TUniQvConnection;
class TSelectionForm;
class TDataSet;
struct TDescriptionObject;
class IdocTranslator;
class TComponent;

namespace LispInterpeter {
class TLispField;
}

// The connection of the selection forms and the data keywords: the one set, else the connection
// registered under the program's main database name.
TUniQvConnection *SelectionConnection();
void SetSelectionConnection(TUniQvConnection *Connection);

// Creates the form with the owner and applies the translator (which may be nil) to it.
TSelectionForm *CreateTranslated(const std::string &FormClass, TComponent *Owner, IdocTranslator *Translator);

// Closes every query and table the form owns and binds them to the connection's database and
// session names (they are not reopened).
void SetConnection(TSelectionForm *Form, TUniQvConnection *Connection);

// Shows the form registered under Key modally; true when the user chose a row, with Value and
// Description those of the row; false (Value and Description untouched) when the key is not
// registered or the user cancelled. ProjectId -1: no project.
bool ExecuteRegisteredSelection(const std::string &Key, std::string &Value, std::string &Description,
                                int ProjectId);

// Registers the input-line editor under "0", "1", "E" and "DATE" (a key already taken stays).
void RegisterInputLineEditors();

// Moves the picker's query to the record of the field's current value (lists keyed by more than
// two columns are left as they are).
void LocateFieldValue(const TDescriptionObject &Entry, const LispInterpeter::TLispField &Field, TDataSet &Query);
