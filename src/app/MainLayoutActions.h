#pragma once
// The print-layout entries of the main window: design a new layout, edit one or copy one under a
// new name, for the documents that print with a stored layout (invoices, work orders, purchase
// orders, reminders, goods receipts, article lists and cost overviews).

#include <string>

class TFrm_MainTamberlode;

// Runs the layout entry of the action; false when the action is none of them.
bool RunLayoutAction(TFrm_MainTamberlode *main, const std::string &action);

// The print modules' choice list, name box and designer window of the program: the stored
// selection lists, the input box and the report designer on the layout's definition.
void InstallLayoutEditing();

// The print module class and layout kind of a layout group ("FACL"); false for another group.
bool LayoutGroupOf(const std::string &group, std::string &moduleClass, int &kind);
