#pragma once
// TDMBerekening: the code tables of the older wage run and the administration's period layout.
// InitPeriods turns the layout and the week table into the process-wide period state of
// un_Periodes once per run; RebuildPeriodLayout rewrites the layout when the employer's pay
// frequency changes.

#include <string>

#include "db/DM_Quorvanel.h"

class TDataSource;

class TDMBerekening : public TDMQuorvanel {
  TL_CLASS(TDMBerekening, TDMQuorvanel)
public:
  explicit TDMBerekening(TComponent *owner = nullptr);
  ~TDMBerekening() override;

  TUniQvTable *Tbl_Berekening_Kode_CAO = nullptr, *Tbl_Berekening_Kode_Risico_Ziek = nullptr,
              *Tbl_Berekening_Kode_Tabel = nullptr, *Tbl_Berekening_Kode_Tabel_Kleur = nullptr,
              *Tbl_Berekening_Kode_Verg = nullptr, *Tbl_Berekening_Kode_Verm_Verg = nullptr,
              *Tbl_Berekening_Periode_Indeling = nullptr, *Tbl_Berekening_Periode_Omschr = nullptr,
              *Tbl_Berekening_Sociale_Verzek = nullptr, *Tbl_Versie = nullptr, *Tbl_Weken = nullptr,
              *Tbl_Fin_Premie_Desc = nullptr, *Tbl_Admin_Periode_Indeling = nullptr;
  TDataSource *Ds_Berekening_Kode_CAO = nullptr, *DS_Berekening_Kode_Risico_Ziek = nullptr,
              *DS_Berekening_Kode_Tabel = nullptr, *DS_Berekening_Kode_Tabel_Kleur = nullptr,
              *DS_Berekening_Kode_Vergoedingen = nullptr, *DS_Berekening_Kode_Verm_Vergoedingen = nullptr,
              *DS_Berekening_Periode_Indeling = nullptr, *Ds_Berekening_Periode_Omschrijving = nullptr,
              *Ds_Berekening_Sociale_Verzekeringen = nullptr, *Ds_admin_Periodeindeling = nullptr,
              *DSPremies = nullptr;

  void OpenTables();
  void CloseTables();
  void PostAll();
  // Builds the process-wide period state; returns at once when it was built in this run.
  void InitPeriods();

  // The pay frequency the employer's calculation settings were opened with.
  void RememberPayFrequency(int value) { FPayFrequency = value; }
  int RememberedPayFrequency() const { return FPayFrequency; }
  // The employer's pay frequency became value: 1 four-weekly (14 periods), 2 monthly (12).
  // Other frequencies have no layout of their own and leave the rows as they are. Refused when
  // period 1 is calculated; the user is asked first. The rows are replaced in one transaction.
  void RebuildPeriodLayout(int value);

private:
  void AddLayoutFields();
  int FPayFrequency = -1;
};

// The process-wide instance the module opener makes.
extern TDMBerekening *DMBerekening;
