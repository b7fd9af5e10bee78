#pragma once
// The data behind the organisation-unit windows: the unit list of the module window, deleting a
// unit, the organisation elements with their unit-number generators, and the unit wizard's
// shared record with its numbering counters (invoice, credit-invoice, work-order and print
// numbers per unit).

#include <string>
#include <vector>

#include "core/session/dm_wizAddEditOrgUnit.h"
#include "db/DBUtils.h"
#include "db/DM_Quorvanel.h"

namespace OrgUnits {

// Generators of the administration (names are built by the program from numbers only).
bool GeneratorExists(const std::string &name);
// The generator's current value; 0 when it does not exist.
long long CounterValue(const std::string &name);
// Creates the generator when it is missing and sets it to the value.
void SetCounter(const std::string &name, long long value);
void DropGenerator(const std::string &name);

std::string InvoiceCounterName(int orgUnitId);
std::string CreditCounterName(int orgUnitId);
std::string WorkOrderCounterName(int year, int orgUnitId);
std::string PrintCounterName(int year, int orgUnitId);
// Settings module of the units' first invoice numbers.
constexpr int NumberingSettingsModule = 3;

// One row of the module window's list.
struct TUnitListRow {
  int id = 0;     // OU_ID
  int Number = 0; // OU_EXTID
  std::string Omschrijving, Soort;
  int pnumber = 0; // the parent's OU_ID, 0 at the top
  std::string pdescription, psoort;
};
// Every unit, sorted on element name and then number.
std::vector<TUnitListRow> LoadUnitList();

// Rows of TBL_ROWFILTER on the unit.
int RowFilterCount(int orgUnitId);
// Deletes the unit and frees its children from it (they lose their parent); the users' links
// stay. Refused (EOrgUnitError) while records are tied to the unit.
void DeleteOrgUnit(int orgUnitId);

struct TElementRow {
  int OE_ID = 0;
  std::string OE_NAME, OE_FILT;
};
std::vector<TElementRow> LoadElements();
// The id of a new element (a cancelled dialog leaves a gap).
int NewElementId();
// Stores a new element and makes its unit-number generator.
void InsertElement(int id, const std::string &name, const std::string &filter);
void UpdateElement(int id, const std::string &name, const std::string &filter);
// As above, only while the element is as it was listed (asRead): ERecordChanged in the clear
// text when another user changed or removed it since.
void UpdateElement(const TElementRow &asRead, const std::string &name, const std::string &filter);
bool ElementInUse(int id);
// Deletes the element and its unit-number generator; refused (EOrgUnitError) while units use it.
void DeleteElement(int id);

} // namespace OrgUnits

class Tdm_wizOrganizationUnits : public TDMQuorvanel {
  TL_CLASS(Tdm_wizOrganizationUnits, TDMQuorvanel)
public:
  explicit Tdm_wizOrganizationUnits(TComponent *owner = nullptr);

  int ElementId = 0;
  int OrgUnitId = 0;
  int Number = 0;
  bool GenInvoices = false;
  std::string Name;
  bool UseCreditNumbers = false;
  int ParentId = 0;
  std::string InvoiceStart = "0";
  std::string CreditStart = "0";
  int RelationId = 0;
  int RelationNumber = 0;
  bool GenWorkOrders = false;
  bool GenPrintNumbers = false;
  long long WorkOrderStart = 0;
  long long WorkOrderStartNextYear = 0;
  long long PrintStart = 0;
  long long PrintStartNextYear = 0;

  // The year whose work-order counters are kept (the open administration's).
  int Year() const;

  // Start of the add wizard: every field cleared.
  void ClearForNewUnit();
  // Start of the edit wizard: the unit of OrgUnitId with its start numbers and counters.
  void LoadOrgUnit();
  // Finish of the add wizard: numbers the unit from its element's generator when no number was
  // given, draws its key, stores it and its numbering. The unit's parent is checked as the
  // tree walks require (no loop, another element).
  void InsertOrgUnit();
  // Finish of the edit wizard (key and number stay). The unit is changed only while it is as
  // LoadOrgUnit read it; otherwise ERecordChanged, and the wizard keeps what was typed.
  void UpdateOrgUnit();
  void StoreNumbering();

  // Whether a counter exists with a value other than 0.
  bool InvoiceCounterInUse() const;
  bool CreditCounterInUse() const;
  // The texts of the element and parent fields of the page.
  std::string ElementName() const;
  std::string ParentName() const;

  // The wizard page's check: with both invoice numberings the credit numbers must start at
  // least 60000 above the invoice numbers. Empty when allowed, else the message.
  static std::string CheckInvoiceNumbers(bool genInvoices, bool useCreditNumbers, const std::string &invoiceStart,
                                         const std::string &creditStart);

private:
  void CheckParent() const;

private:
  // The unit's row as LoadOrgUnit read it.
  tl::db::TColumnsAsRead FAsRead;
};
