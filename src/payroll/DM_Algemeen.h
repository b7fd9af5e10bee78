#pragma once
// TDM_Algemeen: the general code tables that the payroll, the staff registration and the
// general data window share. New codes are numbered, codes still in use are guarded against
// deletion, surcharges, allowances and special days are checked before they are posted, and the
// public holidays are marked in the process-wide day table.

#include <map>
#include <string>

#include "db/DM_Quorvanel.h"

class TDataSource;

class TDM_Algemeen : public TDMQuorvanel {
  TL_CLASS(TDM_Algemeen, TDMQuorvanel)
public:
  explicit TDM_Algemeen(TComponent *owner = nullptr);
  ~TDM_Algemeen() override;

  TUniQvTable *Tbl_geslacht = nullptr, *Tbl_FunctieNiveau = nullptr, *Tbl_BurgStaat = nullptr,
              *TBl_kodeZiekenfonds = nullptr, *Tbl_KodeBank = nullptr, *Tbl_KodeAanhef = nullptr,
              *Tbl_Soortloonstrook = nullptr, *Tbl_Kodeland = nullptr, *Tbl_Bl_kodetariefgroep = nullptr,
              *Tbl_Algemeen_Kode_Registratie = nullptr, *Tbl_Algemeen_Kode_Taal = nullptr,
              *Tbl_Algemeen_Kode_Titel = nullptr, *Tbl_Algemeen_Bijzondere_Dagen = nullptr,
              *TBL_ALGEMEEN_SOORT_WERK = nullptr, *TBL_ALG_GROEPWERKZAAMHEDEN = nullptr,
              *TBL_ALG_UITBETALENPER = nullptr, *TBL_ALG_OMSCHRPERIODE = nullptr, *TBL_ALG_SOORT_ZIEKTE = nullptr,
              *Tbl_Bao_toeslagen = nullptr, *Tbl_Belasting_Type_Vergoeding = nullptr,
              *Tbl_Bao_Vergoedingen = nullptr, *Tbl_Adressen = nullptr, *Tbl_Nationailteit = nullptr,
              *TBL_ALG_UITZENDBURO = nullptr, *Tbl_Quorvanel = nullptr, *Tbl_Hulp_Soort_Ziekte = nullptr,
              *Tbl_BankNames = nullptr, *Tbl_Werknemer_Soort_loner = nullptr;
  TUniQvQuery *Qry_Arbodienst = nullptr, *Qry_ZiekteVerzekeraar = nullptr, *QryRegistration = nullptr,
              *Qry_Insert = nullptr, *Qry_CheckSQL = nullptr;

  bool ShowDisplayNames = false;
  // Input of the registration-kind operations.
  int RegistrationKindId = 0;
  std::string RegistrationKindDescription;
  bool RegistrationKindOfficial = false;
  std::string RegistrationKindCheckClass;
  int RegistrationKindType = 0;

  void OpenAll();
  void OpenTables();
  void CloseTables();
  void PostAll();
  // Clears the day table and marks the special days: 1 a national holiday, 2 another day.
  void MarkSpecialDays();
  void ApplyBankToAllEmployees();
  void InsertRegistrationKind();
  void UpdateRegistrationKind();
  void DeleteRegistrationKind();
  bool RegistrationKindUnused();
  // The employer's country code ("UK", "NL", "BE", "FR"), read once.
  std::string GetEmployerCountry();

private:
  void Guard(TDataSet *dataSet);
  int CountUses(const std::string &table, const std::string &column, const Variant &code);
  void Inform(const std::string &text);
  std::string FCountry;
};

extern TDM_Algemeen *DM_Algemeen;
