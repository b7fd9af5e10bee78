#pragma once
// TdmPersoneelsRegistratie: the staff data module. It holds the employee record that the
// wizard pages and the hub fill, and the operations that write it to the employee tables:
// creating (one transaction), changing, deleting (one transaction), renumbering, tax years and
// periods, leaving service and re-entry, the signals and the code look-ups.

#include <set>
#include <string>
#include <vector>

#include "db/DM_Quorvanel.h"
#include "db/DBUtils.h"
#include "platform/rtl/DateUtils.h"

class TDmAddEditRelation;
class TDataSource;

// An employee that cannot be written: the text names the table, as the user reads it.
TL_DECLARE_EXCEPTION(EEmployeeError, Exception)

class TdmPersoneelsRegistratie : public TDMQuorvanel {
  TL_CLASS(TdmPersoneelsRegistratie, TDMQuorvanel)
public:
  explicit TdmPersoneelsRegistratie(TComponent *owner = nullptr);
  ~TdmPersoneelsRegistratie() override;

  // ---- the employee record
  bool FEditMode = false, FWageYearClosed = false;
  std::string FCountryCode;
  int FRelId = -1, FEmployeeNumber = 0, FRemarksMaster = 0;
  std::string FFirstName, FPrefixes, FInitials, FLastName, FListName, FNtt, FFiscalNumber, FNationalRegisterNumber;
  int FGender = -1, FCivilStatus = 1;
  TDateTime FBirthDate = 0, FPartnerBirthDate = 0, FMarriageDate = 0;
  std::string FTitleId, FSpouseName, FPartnerFirstName;
  int FPartnerOccupation = -1;
  std::string FBirthPlace, FCountryOfOrigin = "1", FBirthCountryFather = "1", FBirthCountryMother = "1",
                           FNationality = "1", FLanguageCode = "1";
  std::string FStreet, FHouseNumber, FHouseNumberSuffix, FAddressComp, FZipCode, FCity, FAttention;
  int FCountry = 1;
  std::string FPhone, FMobile, FEmail;
  int FRayon = -1;
  TDateTime FRayonUntil = 0;
  std::string FRegion;
  int FDepartmentId = -1;
  std::string FLocation;
  int FRegistrationKind = -1;
  std::string FRegistrationCode;
  TDateTime FRegistrationValidUntil = 0;
  int FHealthInsurer = 1;
  std::string FHealthInsuranceNumber;
  int FSalaryBankId = -1;
  std::string FSalaryAccountNumber, FSalaryBankCode1, FSalaryBankCode2, FSalaryBankCode3, FSalaryIban, FSalaryBic,
      FSalaryAccountDescription, FSalaryAccountHolder, FSalaryAccountCity;
  int FCompanyBankId = -1;
  std::string FCompanyAccountNumber, FCompanyBankCode1, FCompanyBankCode2, FCompanyBankCode3, FCompanyIban,
      FCompanyBic;
  // employment and payroll
  int FWageEarnerKind = 1, FEmploymentRelation = 1, FAgency = -1, FCaoCode = 1;
  TDateTime FInServiceDate = 0, FBranchDate = 0, FProjectBranchDate = 0;
  bool FFunctionKindFlag = true, FLearningPeriod = false;
  int FFunctionCode = -1;
  std::string FStandardFunction = "T";
  TDateTime FFunctionStartDate = 0;
  double FFunctionYearsAtStart = 0;
  int FWageGroup = -1;
  double FWage = 0;
  double FAdvancePercentage = 0;
  bool FDeductBvh = true, FDeductRsz = true;
  int FReasonNoBvh = 0, FReasonNoRsz = 0, FWageSlipType = 1, FExternalWageNumber = 0, FTypeEmployee = 1,
      FCodeRsz = 15, FKengetalRsz = 0, FNbrVacationSociety = 0, FCodeBorder = 0;
  std::string FParitairComiteNumber;
  bool FSpouseAtExpense = false, FChildAllowance = false, FHandicapped = false, FAlsaceMoselle = false;
  int FNbrChildAtExpense = 0, FNbrOtherPersonAtExpense = 0, FNbrPensionAtExpense = 0, FNbrChildAllowance = 0,
      FNbrHandicappedChildAllowance = 0;
  int FTypeFullTimePartTime = 0;
  double FHoursPerWeek = 0;
  bool FFullTime = true;
  int FDpae = 2;
  bool FShowDpae = false;
  // labour agreement
  int FContractTypeId = -1;
  TDateTime FContractStart = 0, FProbationLastDay = 0, FContractEnd = 0;
  bool FUndeterminedTime = true, FSetExpectedLeaveDate = false;
  // the names as read by LoadEmployee: an update changes the employee only while they stand
  tl::db::TColumnsAsRead FReadNames;

  // ---- lists and signals
  TUniQvQuery *qryIs = nullptr, *qryPersoneel = nullptr;
  TDataSource *dsPersoneel = nullptr;
  std::set<int> FSignRegistration, FSignDiploma, FSignIllness, FSignLongIllness, FSignLeave, FSignOutOfService,
      FSignInService, FSignUnknownAddress, FSignProbation, FSignContractEnd, FSignLastYearZero, FSignOver65;
  std::vector<std::string> FJubileeYears;
  int FSignDaysBirthday = 7, FSignDaysJubilee = 7;
  int FSignDaysRegistration = 7, FRemoveSignDaysRegistration = 0;
  bool FAllowRemoveSignRegistration = false;
  int FSignDaysDiploma = 7, FRemoveSignDaysDiploma = 0;
  bool FAllowRemoveSignDiploma = false;
  int FSignDaysProbation = 14, FRemoveSignDaysProbation = 0;
  bool FAllowRemoveSignProbation = false;
  int FSignDaysContractEnd = 14, FRemoveSignDaysContractEnd = 0;
  bool FAllowRemoveSignContractEnd = false;
  std::string FSearchText;
  int FSearchField = 1;

  // ---- the list and numbers
  std::string BuildEmployeeSql(TUniQvQuery *query, bool withSelectionMarker);
  // Lists the employees (the search text as a parameter) in qryPersoneel.
  void OpenEmployeeList();
  int NextEmployeeNumber();
  bool EmployeeNumberFree(int number);
  bool EmployeeNumberUsedByOther(int number);
  void SyncEmployeeNumberGenerator();
  static std::string CleanNameText(const std::string &text);

  // ---- look-ups
  std::string GetCivilStatusText(int code);
  std::string GetWageEarnerKindText(int code);
  std::string GetCountryName(const std::string &code);
  std::string GetNationalityName(const std::string &code);
  std::string GetRayonName(int id);
  std::string GetDepartmentName(int number);
  std::string GetFunctionText(int code);
  std::string GetRegistrationKindText(int code);
  std::string GetDescription(const std::string &group, int value);
  int GetEmployerTariffGroup();

  // ---- creating and changing
  void InitNewEmployeeDefaults();
  // Writes the new employee in one transaction; true when stored. A failure is shown, nothing
  // of the employee stays and FRelId is -1 again.
  bool InsertEmployee();
  // Reads the employee into the record.
  void LoadEmployee(int relId);
  // Writes the record back while the employee is as read; ERecordChanged otherwise.
  void UpdateEmployee();
  void InsertFunction(bool askBuildings);
  void InsertRayon();
  void InsertRegistration();
  void InsertSalaryAccount();
  void InsertCompanyAccount();
  void InsertLabourContract();
  void InsertDepartmentLink();
  void UpdateHealthInsurer();
  bool FiscalNumberInUse(const std::string &number);
  void CreateTaxYearAndPeriods(bool keepPeriods, TDateTime inServiceDate);
  void CreateDocumentFolder();
  // The national register number's holders compared with the record (0 none, 1-6 as the
  // wizard's first page tells).
  int CompareIdentityNumberHolder(const std::string &code, std::string &message, std::string &proposal);

  // ---- deleting and renumbering
  int CheckEmployeeDeletable();
  void DeleteEmployee();
  bool RenumberEmployee(int oldNumber, int newNumber);

  // ---- leaving service and re-entry
  TDateTime GetExpectedLeaveDate();
  void SetExpectedLeaveDate(bool onlyExpected, TDateTime date);
  void EndTaskAssignments(int mode, int employeeNumber, TDateTime previousDate, TDateTime newDate);
  void EndLabourAgreements(int employeeNumber, TDateTime previousDate, TDateTime newDate);
  // The hub's sequence of the three above, in one transaction.
  void ChangeExpectedLeaveDate(TDateTime newDate, bool onlyExpected);
  void ForgetEndDateOfTarget(int targetId);
  void ReEnterService(const std::string &relIdList);
  void AssignDsnContractNumber(const std::string &relIdText);
  bool HasReEntryRecord();

  // ---- signals
  void LoadSignals(int module, bool forceAll);
  void LoadRegistrationSignals(int module);
  void LoadDiplomaSignals(int module);
  void LoadIllnessSignals();
  void LoadLongIllnessSignals();
  void LoadLeaveSignals();
  void LoadInServiceSignals();
  void LoadOutOfServiceSignals();
  void LoadUnknownAddressSignals();
  void LoadProbationSignals(int module);
  void LoadContractEndSignals(int module);
  void LoadJubileeSettings(int module);
  void LoadOver65Signals();
  void LoadLastYearZeroSignals();
  // The years in service the entry date reaches within the jubilee window from today, when
  // they are a jubilee of the list; -1 otherwise.
  int JubileeYears(TDateTime entryDate, TDateTime today) const;

  // A test may make a step of the insert fail: the name of the table whose insert raises.
  static std::string FailInsertInto;

  TDmAddEditRelation *AddEditRelation();

private:
  void Exec(const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params = {});
  Variant Value(const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params = {});
  int NextGen(const std::string &generator);
  void InsertRow(const std::string &table, const std::vector<std::pair<std::string, Variant>> &columns,
                 const std::string &errorText);
  void WriteEmployeeRows();
  std::set<int> RelIds(const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params = {});
  int UserSettingInt(const std::string &key, const std::string &def, int module);
  std::string UserSetting(const std::string &key, const std::string &def, int module);
  TDmAddEditRelation *FAddEditRelation = nullptr;
};
