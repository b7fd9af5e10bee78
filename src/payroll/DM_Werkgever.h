#pragma once
// TDM_Werkgever: the employer's payroll settings (name and address, affiliations, wage
// calculation settings, office), the employer's surcharges and allowances and the ledger
// accounts of the wage journal. A change of the pay frequency rebuilds the period layout.

#include "db/DM_Quorvanel.h"

class TDataSource;
class TDMBerekening;
class TkbmMemTable;

// Set by OpenAll: the overtime percentage over surcharges the hour engine reads, and the legacy
// wage round's switch to measure ages on a round date.
extern int OvertimeOverSurchargePercentage;
extern bool UseRoundDateForAge;

class TDM_Werkgever : public TDMQuorvanel {
  TL_CLASS(TDM_Werkgever, TDMQuorvanel)
public:
  explicit TDM_Werkgever(TComponent *owner = nullptr);
  ~TDM_Werkgever() override;

  TUniQvTable *Tbl_Werkgever_NAW = nullptr, *Tbl_Werkgever_Aansluit = nullptr, *Tbl_Werkgever_Berekening = nullptr,
              *Tbl_Werkgever_Kantoor = nullptr, *Tbl_Werkgever_Kode_Ziekengeld = nullptr,
              *Tbl_Werkgever_Printopties = nullptr, *tbl_Bao_Toeslagen = nullptr, *Tbl_Bao_Vergoedingen = nullptr,
              *tbl_Belasting_Type_Vergoeding = nullptr, *Tbl_Journaal_Grootboeknummers = nullptr,
              *Tbl_Algemeen_Kode_Land = nullptr, *Tbl_ZZZ_Bijsluit = nullptr;
  TUniQvQuery *Qry_Kop_Grootboek_Journaal = nullptr, *QryWGBanks = nullptr;
  TkbmMemTable *kbmtBedragOfPercentage = nullptr, *kbmtVergoedingOfInhouding = nullptr;

  void OpenAll();
  void CloseAll();
  void PostAll();
  // True when the employer has a name and at least one bank account; an empty table gets the
  // row "1" (and the answer is false).
  bool EmployerDataComplete();
  // True when the lowest period not yet calculated is 3 or higher.
  bool PeriodsOneAndTwoCalculated();
  // The module that rebuilds the period layout: the process-wide one, or one of this module's own.
  TDMBerekening *Berekening();

private:
  void FillChoiceTables();
  TDMBerekening *FOwnBerekening = nullptr;
};

extern TDM_Werkgever *DM_Werkgever;
