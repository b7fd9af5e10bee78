#pragma once
// The relation tools as the relations module window starts them: imports and exports of
// relations, the debtor import of the accountancy package, the address splits, the project
// renumbering and anonymising. LinkRelationTools installs what their data modules ask of the
// windows layer (the file dialogs).

class TForm;

namespace tl::relations {
void LinkRelationTools();
// Adds the "Extra" button with the tools to the relations module window's tool bar; the actions
// carry the names the window's other code and the tests use (actImportDebiteuren, ...).
void AddRelationTools(TForm *relationsWindow);
// 11 debtors, 12 creditors, 1 projects, 23 prospects.
void RunRelationImport(int kind);
// 11, 12, 4 contractors, 1, 23.
void RunRelationExport(int kind);
// Asks the customer file and imports it; rejected rows go to its "Error_" file.
void RunDebtorImportUnit4();
// Anonymises the open administration after two confirmations, never one that is in use.
// True when it ran.
bool RunAnonymising();
} // namespace tl::relations
