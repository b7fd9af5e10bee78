#pragma once
// TDMRelations: the data module behind every relation window. It owns the relation list, the
// detail lists of the current relation (addresses, communication items, notes, kinds, the
// relations under it, contact persons), the user's stored selection, and the operations that
// delete relations with everything that hangs on them, refuse a deletion while other records
// still refer to the relation, convert a prospect into a debtor and keep the building rows of
// projects in step. Every typed value reaches the database as a parameter.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "db/DM_Quorvanel.h"

class TDataSource;
class TDmWizRelation;
class TDMFilter;

class TDMRelations : public TDMQuorvanel {
  TL_CLASS(TDMRelations, TDMQuorvanel)
public:
  explicit TDMRelations(TComponent *owner = nullptr);

  TUniQvQuery *QryNewRelation = nullptr, *QryAddress = nullptr, *QryCommunicatie = nullptr, *QryMemo = nullptr,
              *QryKindPerRelation = nullptr, *QryDebiteurProject = nullptr, *QryNewContactPers = nullptr,
              *qrySelection = nullptr, *QryRelationKind = nullptr, *QryFindRelation = nullptr,
              *qryContactpersonen = nullptr, *qryEmployees = nullptr;
  TDataSource *DSRelaties = nullptr, *DsAddress = nullptr, *DsCommunicatie = nullptr, *DSRemarks = nullptr,
              *DsNewContactPers = nullptr, *DsDebiteurProject = nullptr, *dsSelection = nullptr,
              *dsContactpersonen = nullptr, *DsEmployees = nullptr;
  // The list whose current row names the relation shown (the relation list, the contact
  // overview, the employee list or the selection).
  TDataSet *NameSource = nullptr;

  // ---- state
  int CreatedKind = 0;
  std::string ExtraWhere = "(rel_kind_id <> -1)";
  std::string AddressKind = "1";
  int CommunicationKind = 1;
  std::string CommunicationLabel = "Telefoon";
  bool RelationDetailsOpen = true;
  bool ContactDetailsOpen = false;
  int NewKind = -99;
  bool PayslipMailActive = false, InvoiceMailActive = false;
  int CachedId = 0, CachedContactId = 0, CachedKind = 0, CachedNumber = 0;
  bool Deleted = false;
  int CurrentId = 0;
  bool ValidOnly = true;
  int CurrentKind = 0;
  bool Busy = false;
  int SearchMode = 0; // 0 name, 1 search name, 2 number
  std::string SearchText;
  // Told after the relation list moved to another row; the window debounces it and then calls
  // RelationChanged. Without it the details follow at once.
  std::function<void()> OnRelationScrolled;
  // Runs the wizards of the relation wizard controller; the windows layer installs it, so that
  // this module needs no window code. Kind: 0 insert, 1 edit, 2 project for a debtor.
  static std::function<bool(TDMRelations *, TDmWizRelation *, int kind)> RunWizard;

  void DataModuleCreate();
  void DataModuleDestroy();
  // The administration's country code; empty when the employer has none yet.
  static std::string CountryCode();
  void RefreshAll();
  void ReloadList();
  virtual void BuildRelationQuery();
  // The overview of all contact persons with their relation; the search text of the list applies.
  void BuildContactPersonQuery();
  // 0 contact-person overview, 1 relations, 2 employees, 3 selection; returns the list whose row
  // names the relation shown.
  TDataSet *SetView(int mode);
  int View = 1;
  // The relation list without search or kind condition: the base of the selection list.
  std::string SelectionBaseSQL() const;
  // The statement of the address labels: every relation with the address of its highest
  // address kind, or only the relations of idList when it is not empty; by number or by name.
  std::string LabelsSQL(const std::string &idList, bool byNumber,
                        std::vector<std::pair<std::string, Variant>> &params) const;
  // The user's stored selection on qrySelection (no rows without one).
  bool ShowRelationSelection(int userCode);
  void SetExtraWhere(const std::string &text) { ExtraWhere = text; }
  void SetAddressKindFilter(const std::string &text);
  void SetCommunicationKind(int kind) { CommunicationKind = kind; }
  void SetValidOnly(bool validOnly);
  void SetSearch(int mode, const std::string &text);
  // Lets the user tick the relation kinds of the list; true when the list changed.
  bool ChooseRelationKinds();
  TDMFilter *RelationKindFilter = nullptr, *AddressKindFilter = nullptr;
  // Lets the user choose the address kind whose address the list shows; true when it changed.
  bool ChooseAddressKind();
  void SetRelationDetailsOpen(bool open);
  void SetContactDetailsOpen(bool open);
  void CloseDetails();
  // Reopens the detail lists for CurrentId.
  void RelationChanged();
  void LocateRelation(int relId);
  void CacheCurrent();
  void RelocateCurrent();
  bool NewRelation();
  bool NewRelationOfKind(int kind);
  bool EditRelation();
  bool NewProjectForCurrentDebtor();
  std::string GetDescription(const std::string &group, int value);
  bool HasRelationSelection(int userCode);
  bool LoadRelationSelection(int userCode, const std::string &baseSql);
  void SaveRelationSelection(int userCode, const std::string &selection);
  void ClearRelationSelection(int userCode);
  void GetNamesAndAddresses(const std::string &idList, std::vector<std::string> &names,
                            std::vector<std::string> &addresses);

  // ---- deletion, conversion and project maintenance
  bool DeleteRelations(const std::string &idList);
  void DeleteCurrentRelation();
  bool CanDeleteRelation(int relId, int kind, int number, int contactId);
  bool CheckNotLinked(const std::string &keyColumn, const std::string &table, const std::string &detailColumn,
                      const std::string &objectText, int value);
  bool CheckNoHours(int number, const std::string &table, const std::string &objectText);
  void DeleteRelationData(int relId, int kind, int contactId, int number);
  void MaintainBuilding(int mode, int number);
  void ReleaseOffersOfProject(int projectId);
  int ConvertProspectToDebtor(int relId);
  void CreateProjectsFromDebtors();
  void RepairProjectTables();
  bool CheckEstablishmentAddresses();
  void RemoveDuplicates();
  void SetExpiryDate(TDateTime date);

  // ---- addresses: a new or changed one through the address wizard, deletion here
  bool NewAddress();
  bool EditAddress();
  // The current address of the relation; the establishment address is refused.
  bool DeleteAddress();

  // ---- contact persons and communication items (the windows ask, these write)
  struct TContactPerson {
    std::string LastName, Prefix, Initials, FirstName;
    TDateTime BirthDate = 0;
    bool Male = true;
    int CivilStatus = 0, FunctionCode = 0;
    std::string TitleId;
    bool FormalAddress = true;
  };
  int NewContactPerson(int parentId, const TContactPerson &person);
  // Changes the person while it is as read; another user's change in between is refused.
  void EditContactPerson(int contactId, const TContactPerson &asRead, const TContactPerson &person);
  void DeleteContactPerson(int relId);
  TContactPerson ReadContactPerson(int contactId);
  int AddCommunication(int ownerId, int kind, const std::string &number);
  void EditCommunication(int comId, int oldKind, const std::string &oldNumber, int kind, const std::string &number);
  // The employee row's columns follow the employee's communication items.
  void MirrorEmployeeCommunication(int relId, int kind, const std::string &number);
  void ClearEmployeeCommunication(int relId, int kind, const std::string &number);
  bool EmailUsedForPayslips(const std::string &email);
  // False (with the reason shown) when the item may not go.
  bool DeleteCommunication(int ownerId, int ownerKind, int comId, int kind);

  // The message of the last refusal (for the windows' tests and logs).
  std::string LastRefusal;

private:
  std::string RelationListSQL(std::vector<std::pair<std::string, Variant>> &params) const;
  std::string OrgUnitJoin(const std::string &keyColumn, std::vector<std::pair<std::string, Variant>> &params) const;
  std::string SearchCondition(const std::string &alias, std::vector<std::pair<std::string, Variant>> &params) const;
  void OpenWithParams(TUniQvQuery *q, const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params);
  void BuildEmployeeQuery();
  void ReopenDetail(TUniQvQuery *q, int id);
  TUniQvQuery *MakeQuery(const char *name, const std::string &sql);
  TDataSource *MakeSource(const char *name, TDataSet *ds);
  void Inform(const std::string &text);
  std::vector<std::pair<std::string, Variant>> FListParams;
};
