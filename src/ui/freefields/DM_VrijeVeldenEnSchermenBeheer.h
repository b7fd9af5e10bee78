#pragma once
// The data module behind every screen of the free fields: the lists of fields, groups,
// attachments and values, the two trees (the administration tree of origins, types, groups and
// fields; the item tree of the groups, fields and values of one record), the master-list lookups
// and the checks that decide whether fields, groups and attachments may be deleted. Single
// fields, values, groups and attachments are written through the classes of un_FreeFields.

#include <string>

#include "db/DM_Quorvanel.h"
#include "platform/rtl/Classes.h"

class TDataSource;

class TdmVrijeVeldenEnSchermenBeheer : public TDMQuorvanel {
  TL_CLASS(TdmVrijeVeldenEnSchermenBeheer, TDMQuorvanel)
public:
  explicit TdmVrijeVeldenEnSchermenBeheer(TComponent *owner);
  ~TdmVrijeVeldenEnSchermenBeheer() override;

  // The references of the stored selections that may serve as master lists.
  TStringList SelectionReferences;
  // The last node number given by BuildTree.
  int NodeCounter = 0;

  // ---- memory tables and their data sources
  TQvkbmMemTable *kbmTreeView, *kbmFreeFieldAtItem, *kbmFieldGroup, *kbmAllFields, *kbmModuleGroupField, *kbmGroups;
  TDataSource *dsTreeView, *dsFreeFieldAtItem, *dsFieldGroup, *dsAllFields, *dsModuleGroupField, *dsGroups;

  // ---- statements
  TUniQvQuery *qryLoadAllFields, *qryLoadFieldValues, *qryLoadStamLijst, *qryLoadTblSelections, *qryLoadGroups,
      *qryLoadGroupFields;
  TUniQvQuery *qryTreeOrigin, *qryActivaVrijeVelden, *qrySoortLonerVrijeVelden, *qryTreeGroups, *qryTreeFields;
  TUniQvQuery *qryFreeFieldAtItemTreeGroup, *qryFreeFieldAtItemTreeField, *qryTreeGroupNoDefault,
      *qryNoStandardIsRecord, *qryNoStandardIsRecordFields, *qryIsStandardIsRecord, *qryIsStandardIsRecordFields,
      *qryCheckStandardRecord;
  TUniQvQuery *qryGroupOriginCombinationExists, *qryGetAllFieldsAtGroupOrigin, *qryGetAllGroupsAtGroupOrigin,
      *qryGetVeldBijComponenten, *qryGetGroupAtComp, *qryGetMaxGroepBijVeld, *qryFieldHasValue, *qryOriginHasValue,
      *qryGroupInOriginHasValue, *qryRecordLoading, *qryDeleteGroupAtValues;
  TDataSource *dsLoadAllFields, *dsLoadGroups, *dsTreeOrigin, *dsActivaVrijeVelden, *dsSoortLonerVrijeVelden,
      *dsTreeGroups, *dsFreeFieldAtItemTreeGroup, *dsTreeGroupNoDefault, *dsNoStandardIsRecord, *dsIsStandardIsRecord;

  void DataModuleCreate();
  void DataModuleDestroy();

  // ---- checks, lists and lookups
  bool FieldHasValues(int FieldId);
  bool GroupHasValues();
  bool GroupInOriginHasValue(int GroupId, int TypeId, int Origin);
  bool OriginHasValue(int GroupOriginId);
  bool AttachmentsExist(int Origin, int TypeId);
  std::string GroupFieldIds(int GroupId);
  std::string FieldIdsAtType(int TypeId);
  std::string GroupIdsAtType(int TypeId);
  std::string StandardValueTexts(int FieldId);
  std::string StandardValueRemarks(int FieldId);
  int MaxRecordNumber(int Master, int GroupId);
  // Removes the values of one record of a record group at a master (only that group's fields).
  void DeleteGroupRecord(int Master, int GroupId, int RecordNumber);
  int FieldOfFormComponent(const std::string &ComponentName, int Origin, int TypeId);
  void LoadFormComponents(int FormId, TDataSet *Target);

  // ---- master lists (one entry per line)
  std::string MasterListNames();
  std::string MasterListIdent(const std::string &Name);
  std::string MasterListName(const std::string &Ident);
  std::string MasterListValues(const std::string &Ident);

  // ---- trees
  void BuildAdminTree();
  void BuildItemTree(int TypeId, int Origin, int Master);
  void BuildTree(int ParentRecId, TDataSet *Source, TDataSet *Target);

  // The calculate-fields handler of the lists that show a field's kind name.
  void qryLoadAllFieldsCalcFields(TDataSet *DataSet);

private:
  TDataSet *FindDetailDataSet(TDataSet *Source);
  bool IsItemFieldStatement(TDataSet *Source) const;
  int CountOf(TUniQvQuery *q);
};

namespace tl::freefields {
// Replaces every occurrence of what (case ignored) in the statement's text by with.
void ReplaceInStatement(TUniQvQuery *q, const std::string &what, const std::string &with);
} // namespace tl::freefields
