#pragma once
// Small look-ups that the add/edit wizards and record windows use to show a description next to
// a code, to split an amount into its VAT parts, to fill a list of cities, and to keep the
// wizard's Enter and Back short-cuts from firing while the user types in a memo. Each look-up
// runs one short query on the open administration and keeps no state; values go in as
// parameters.

#include <string>

#include "platform/rtl/Classes.h"
#include "platform/vcl/Controls.h"

class TvizWizardItems;

// Description, percentage and inclusive flag; all three unchanged when there is no such rate.
void GetVatRateData(int vatId, std::string &description, double &percentage, bool &inclusive);
// Number and description (empty) and VAT id (-1) when there is no such account; the debit/credit
// flag only when the account has one.
void GetLedgerAccountData(int ledgerId, std::string &number, std::string &description, int &vatId,
                          std::string &debitCredit);
std::string GetUnitDescription(int unitId);
std::string GetRelationName(int relationId);
int GetRelationNumber(int relationId);
std::string GetWorkflowDescription(int workflowId);
std::string GetWorkflowName(int workflowId);
// Group code (-1) and description (empty) when there is no such kind of work.
void GetWorkKindData(int code, int &groupCode, std::string &description);
std::string GetContractTariffDescription(int tariffId);
std::string GetDescriptionOfGroup(int value, const std::string &groupCode);
std::string GetRelationKindDescription(int relationKindId);
std::string GetDepartmentName(int departmentNumber);
// Clears the list and adds every city; nothing happens without a list.
void FillCityList(TStrings *list, bool upperCase);
// The value and description of id in the selection defined under the name; without such a
// definition only the description is cleared. A failing query is shown and raised.
void GetSelectionDescription(const std::string &definitionName, const std::string &id, std::string &value,
                             std::string &description);

// Computes the missing amounts: from the amount including VAT when inclusive, else from the one
// excluding it. The VAT amount is rounded to cents.
void SplitVatAmount(double &amountExcl, double &amountIncl, double &vatAmount, bool inclusive, double percentage);

// The Next and Back short-cuts of the wizard window that hosts the control's page.
void ClearWizardDefaultShortCut(TControl *control);
void SetWizardDefaultShortCut(TControl *control, TShortCut shortCut);
void ClearWizardBackShortCut(TControl *control);
void SetWizardBackShortCut(TControl *control, const std::string &shortCut);
// Gives the HTML description of every item (children included) the bitmap of that name from
// the program's pictures as its background.
void SetWizardItemsBackgroundImage(TvizWizardItems *items, const std::string &resourceName);
