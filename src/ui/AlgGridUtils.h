#pragma once
// The utility routines that need a window or a grid: SQL conditions and captions made from the
// rows a user selected in a data grid, two mutually exclusive check boxes, and the yes/no box.

#include <string>

class TCustomDBGrid;
class TCheckBox;

// All: no condition and Count = the records of the grid's data set. Otherwise
// "(FIELD in (v1,v2))" of the selected rows, or of the current row when none is selected,
// with Count = the number of selected rows (1 when none).
void GridSelectionInCondition(bool all, TCustomDBGrid &grid, const std::string &fieldName, std::string &condition,
                              int &count);

// "Periode 3 t/m 7 (start t/m end)" and its one-row and several-rows forms, from the period
// number, start and end fields of the grid's rows.
std::string GridSelectionPeriodText(bool all, TCustomDBGrid &grid, const std::string &numberField,
                                    const std::string &endField, const std::string &startField);

// Keeps the two boxes mutually exclusive without running their click handlers.
void ExclusiveCheckBoxes(TCheckBox &first, TCheckBox &second);

// A confirmation box with Yes and No; true for Yes.
bool ConfirmYesNo(const std::string &message);
