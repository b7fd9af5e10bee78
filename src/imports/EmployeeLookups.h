#pragma once
// Employee look-ups that many modules share: the display name of an employee from the name
// fields of an employee row, the relation id of an employee number, and whether notes of
// employees dated before a day exist.

#include <string>

#include "platform/rtl/DateUtils.h"

class TDataSet;

std::string FormatEmployeeName(TDataSet *DataSet, bool WithInitials, bool InitialsFirst);
// REL_ID of the employee relation (kind 13) with that number; 0 when there is none.
int GetEmployeeRelationId(int EmployeeNumber);
bool OrphanEmployeeMemosExist(TDateTime LastDayPreviousYear);
