#pragma once
// TDmAddEditRelation: the parameter object through which a relation is made or changed outside
// the relation grids (the relation wizards, staff registration). The caller sets the fields, opens
// a transaction, calls Save and commits; Save never commits itself, so a failure anywhere leaves
// nothing of the relation behind once the caller rolls back.

#include <string>
#include <vector>

#include "db/DM_Quorvanel.h"

// A text longer than the column it is written to: refused with a message in the user's words,
// never cut.
TL_DECLARE_EXCEPTION(ERelationFieldTooLong, Exception)

class TDmAddEditRelation : public TDMQuorvanel {
  TL_CLASS(TDmAddEditRelation, TDMQuorvanel)
public:
  explicit TDmAddEditRelation(TComponent *owner = nullptr);

  bool Editing = false;
  int RelationId = -1;
  int RelationKind = 0;
  int NewAddressId = -1;
  bool CopyFromRelation = false;
  int CopySourceId = -1;
  int AddressId = -1;
  std::string AllowedKinds;
  int PresetKind = -99;
  int NewCommunicationId = -1;
  int PaymentConditionId = 1;
  int LinkAddressId = -1;
  std::string VatNumber;
  std::string UsedAddressKinds;
  int DistrictId = -1, RegionId = -1, GroupId = -1;
  bool CityUpperCase = false;
  bool AddressMandatory = true;
  std::string EmployeeLocation, EmployeeRegion;
  int ProjectRelationId = -1;
  int RelationNumber = 0;
  int ProjectNumber = -1;
  std::string ProjectName, ProjectExtraName, ProjectSearchName;
  std::string Name, ExtraName, SearchName;
  std::string Attention, Street, AddressComp, HouseNumber, NumberSuffix, ZipCode, City;
  std::string Latitude, Longitude;
  int GpsResult = -1;
  bool GpsManual = false;
  std::string Phone, Fax, Email;
  int CountryId = 1;
  int ParentId = -1;
  int BaseRelationId = -1;
  int AddressKind = 1;
  bool MakeProject = false;
  bool ProjectAddressMode = false;
  std::string ProjectAttention, ProjectStreet, ProjectAddressComp, ProjectHouseNumber, ProjectNumberSuffix,
      ProjectZipCode, ProjectCity;
  std::string ProjectCountry = "1";
  std::string ProjectLatitude, ProjectLongitude;
  int ProjectGpsResult = -1;
  int PaymentAdviceDays = 30;
  int TurnoverPercentage = 0, GAccountPercentage = 0;
  bool ProjectNumberFromDebtor = false;
  int ProjectNumberDigits = 2;
  bool AddressVerified = false;
  bool AddressWizardMode = false;
  // Consolidation of administrations: a relation number is the local database number followed by
  // a masked number of MaxRelationDigits digits.
  bool UseConsolidation = false;
  int MaxRelationDigits = -1;
  int LocalDbNumber = -1;
  // The change stamp and names of the relation as LoadRelation read them: Save changes the
  // relation only while it is still as read.
  Variant ReadModified;
  std::string ReadName, ReadExtraName, ReadSearchName;
  int ReadNumber = 0;

  void DataModuleCreate();
  void SetRelationId(int id) { RelationId = id; }
  void SetAllowedKinds(const std::string &text) { AllowedKinds = text; }
  void LoadRelation(int id);
  void LoadCopySource(int id);
  // The kinds the relation has (active) and those the user may still choose (available).
  void LoadRelationKinds();
  void LoadAvailableKinds();
  std::vector<int> ActiveKinds, AvailableKinds;
  void AssignNewNumber();
  int GetRelationNumber(int relationId);
  bool NumberAvailable(int number, int kind);
  // The number under consolidation: local database number and masked digits.
  int ConsolidatedNumber(int maskedNumber, int extraDigits = 0) const;
  std::string GetCountryName();
  std::string GetDistrictName();
  std::string GetGroupName();
  std::string GetRegionName();
  bool DistrictHasRegions(int districtId);
  bool RegionHasDistrict(int regionId);
  void Save();

  void SaveAddress();
  void InsertAddress(int kind);
  void UpdateAddress(int kind);
  void InsertCommunication(int kind, const std::string &number);
  void LoadAddress(int ownerId);
  void ReadAddress();
  void UpdateEmployeeAddress(int kind);
  void SplitSharedAddress(int relationId, int addressId);
  int GetKindOfRelation(int relationId);
  int GetRelationOfAddress(int addressId);
  int GetLinkKindOfAddress(int addressId);
  void CopyAddressesAndCommunication(int sourceId, int targetId);
  void InsertProjectAddressAndCommunication(int debtorId, int projectId);
  void LoadProjectAddressFromDebtor();
  void CreateProjectForDebtor();
  void CreateDocumentFolders();

  // A test may make a step of Save fail, to prove that the caller's transaction takes the whole
  // relation back: the name of the table whose insert raises.
  static std::string FailInsertInto;

private:
  // The address columns of a VW_ADRESSEN or VW_REL_ADDRESS row into the address fields.
  void ReadAddressFields(TDataSet *q);
  void Exec(const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params = {});
  Variant Value(const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params = {});
  int NextId(const std::string &generator);
  void CheckWidths();
  void InsertBuildingRows(int number, const std::string &name);
};
