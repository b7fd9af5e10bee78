#pragma once
// The persistence classes of the free fields: a field, a value of a field at a record (or a
// choice of a lookup field), a group of fields and the attachment of a group to a kind of record.
// Every screen of the free fields reads and writes through these; each object owns one small
// data module with its fixed statements, is loaded, changed, written once and freed.

#include <memory>
#include <string>
#include <vector>

#include "db/DM_Quorvanel.h"
#include "platform/rtl/Classes.h"

// Field kinds (FF_TYPE).
enum TFreeFieldKind {
  ffkLookup = 0,    // "Opzoeklijst": a choice among the field's standard values
  ffkText = 1,      // "Letters"
  ffkNumeric = 2,   // "Numeriek"
  ffkBoolean = 3,   // "Waar / Niet waar"
  ffkMemo = 4,      // "Tekst (Memo)"
  ffkDate = 5,      // "Datum"
  ffkMasterList = 6,// "Lijst met stamgegevens"
  ffkDocument = 7   // "Document"
};

// The untranslated name of a field kind; empty outside 0..7.
std::string FreeFieldKindName(int kind);
// The translated name of a field kind (what the screens show).
std::string FreeFieldKindText(int kind);

// The origin of every free-field memo row in TBL_MEMO.
constexpr int FreeFieldMemoOrigin = 5000;

// ---------------------------------------------------------------- data modules

class TdmFreeFieldValue : public TDMQuorvanel {
  TL_CLASS(TdmFreeFieldValue, TDMQuorvanel)
public:
  explicit TdmFreeFieldValue(TComponent *owner);
  TUniQvQuery *qryLoad, *qryLoadFieldMasterValue, *qryLoadFieldMasterValueGroup, *qryInsert, *qryUpdate,
      *qryDelete, *qryCountNonStandardValues;
};

class TdmFreeField : public TDMQuorvanel {
  TL_CLASS(TdmFreeField, TDMQuorvanel)
public:
  explicit TdmFreeField(TComponent *owner);
  TUniQvQuery *qryLoad, *qryInsert, *qryUpdate, *qryDelete, *qryLoadValues;
};

class TdmFreeFieldGroup : public TDMQuorvanel {
  TL_CLASS(TdmFreeFieldGroup, TDMQuorvanel)
public:
  explicit TdmFreeFieldGroup(TComponent *owner);
  TUniQvQuery *qryLoad, *qryInsert, *qryUpdate, *qryDelete, *qryInsertFields, *qryDeleteFields, *qryDeleteField,
      *qryUpdateOrder, *qryLoadFields;
};

class TdmFreeFieldGroupOrigin : public TDMQuorvanel {
  TL_CLASS(TdmFreeFieldGroupOrigin, TDMQuorvanel)
public:
  explicit TdmFreeFieldGroupOrigin(TComponent *owner);
  TUniQvQuery *qryLoad, *qryInsert, *qryDelete, *qryGetAllGroupIDs, *qryIs;
};

// ---------------------------------------------------------------- TFreeFieldValue

class TFreeFieldValue {
public:
  TFreeFieldValue();
  ~TFreeFieldValue();
  TFreeFieldValue(const TFreeFieldValue &) = delete;
  TFreeFieldValue &operator=(const TFreeFieldValue &) = delete;

  int Id = 0;
  int FieldId = 0;
  int Master = 0;
  std::string Value;
  std::string Remark;
  bool Standard = false;
  bool InMemo = false;
  TStringList MemoLines;
  bool LoadedInMemo = false;
  // The occurrence number of the next insert; -1: the next free one.
  int GroupNumber = -1;

  void Load(int ValueId);
  void LoadFieldMaster(int AFieldId, int AMaster);
  void LoadFieldMasterGroup(int AFieldId, int AMaster, int Group);
  void Insert();
  // Writes the value over the row as it was loaded; a row that another user changed or removed
  // since is not overwritten (ERecordChanged).
  void Update();
  void Delete();
  int CountNonStandardValues();
  int NextGroupNumber();
  void InsertMemo();
  void LoadMemo();
  void UpdateMemo();
  void DeleteMemo();

private:
  void ReadRow(TDataSet *q);
  void Loaded();
  void WriteRow();
  std::string MemoText() const;
  TDMQuorvanel::Ptr<TdmFreeFieldValue> FDM;
  // The row as it was read, to find it unchanged when it is written.
  bool FLoadedRow = false;
  std::string FLoadedValue, FLoadedRemark, FLoadedMemoText;
};

// ---------------------------------------------------------------- TFreeField

class TFreeField {
public:
  TFreeField();
  ~TFreeField();
  TFreeField(const TFreeField &) = delete;
  TFreeField &operator=(const TFreeField &) = delete;

  int Id = 0;
  std::string Name;
  int Kind = ffkText;
  std::string Ident;
  std::vector<std::unique_ptr<TFreeFieldValue>> StandardValues;

  void Load(int AId);
  void Insert();
  void Update();
  void Delete();
  void LoadStandardValues();
  void DeleteStandardValues();
  int ValueCount() const { return static_cast<int>(StandardValues.size()); }
  TFreeFieldValue *Values(int Index) const { return StandardValues.at(Index).get(); }

private:
  void KeepAsRead();
  TDMQuorvanel::Ptr<TdmFreeField> FDM;
  // The row as read or last stored, for the update's check.
  bool FLoadedRow = false;
  std::string FLoadedName, FLoadedIdent;
  int FLoadedKind = -1;
};

// ---------------------------------------------------------------- TFreeFieldGroup

class TFreeFieldGroup {
public:
  TFreeFieldGroup();
  ~TFreeFieldGroup();
  TFreeFieldGroup(const TFreeFieldGroup &) = delete;
  TFreeFieldGroup &operator=(const TFreeFieldGroup &) = delete;

  int Id = 0;
  std::string Name;
  bool RecordGroup = false;
  std::string LoadedFieldIds;
  std::string FieldIds;

  void Load(int AId);
  void Insert();
  void Update();
  void Delete();
  void InsertField(int FieldId, int Order);
  void DeleteField(int FieldId);
  void UpdateOrder();

private:
  // The group's fields as they stand now.
  std::string StoredFieldIds();
  TDMQuorvanel::Ptr<TdmFreeFieldGroup> FDM;
  // The row as read or last stored, for the update's check.
  bool FLoadedRow = false;
  std::string FLoadedName, FLoadedRecord = "F";
};

// ---------------------------------------------------------------- TFreeFieldGroupOrigin

class TFreeFieldGroupOrigin {
public:
  TFreeFieldGroupOrigin();
  ~TFreeFieldGroupOrigin();
  TFreeFieldGroupOrigin(const TFreeFieldGroupOrigin &) = delete;
  TFreeFieldGroupOrigin &operator=(const TFreeFieldGroupOrigin &) = delete;

  int Id = 0;
  int GroupId = 0;
  int Origin = 0;
  int TypeId = 0;
  bool Standard = false;
  int Order = 0;

  void Load(int AId);
  // Raises "Groupnumber %s is already in use." for a group attached anywhere.
  void Insert();
  bool GroupInUse();
  void DeleteCombination();
  std::string GroupIds();
  std::string StandardFlags();
  void SaveCombination(const std::string &AGroupIds, int AOrigin, int ATypeId, const std::string &AStandardFlags);

private:
  TDMQuorvanel::Ptr<TdmFreeFieldGroupOrigin> FDM;
};

namespace tl::freefields {
// The non-empty entries of a comma text of ids.
std::vector<std::string> CommaEntries(const std::string &text);
std::string JoinComma(const std::vector<std::string> &entries);
} // namespace tl::freefields
