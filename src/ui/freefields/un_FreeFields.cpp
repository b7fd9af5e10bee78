#include "ui/freefields/un_FreeFields.h"
#include "ui/freefields/FreeFieldStatements.h"

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "platform/rtl/SysUtils.h"
#include "platform/unidac/UniError.h"

namespace tl::freefields {

std::vector<std::string> CommaEntries(const std::string &text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text + ",") {
    if (c == ',') {
      const std::string t = Trim(cur);
      if (!t.empty()) out.push_back(t);
      cur.clear();
    } else {
      cur += c;
    }
  }
  return out;
}

std::string JoinComma(const std::vector<std::string> &entries) {
  std::string out;
  for (const auto &e : entries) {
    if (!out.empty()) out += ",";
    out += e;
  }
  return out;
}

namespace {


int NextKey(const char *generator) {
  return static_cast<int>(NextGeneratorValue(dbkFirebird, DefaultDatabaseName, generator, 1));
}

const char *Flag(bool b) { return b ? "T" : "F"; }

bool Contains(const std::vector<std::string> &list, const std::string &s) {
  for (const auto &e : list)
    if (e == s) return true;
  return false;
}

} // namespace
} // namespace tl::freefields

using tl::freefields::Flag;
using tl::freefields::NewStatement;
using tl::freefields::NextKey;

std::string FreeFieldKindName(int kind) {
  static const char *names[] = {"Opzoeklijst", "Letters", "Numeriek", "Waar / Niet waar",
                                "Tekst (Memo)", "Datum", "Lijst met stamgegevens", "Document"};
  if (kind < 0 || kind > 7) return "";
  return names[kind];
}

std::string FreeFieldKindText(int kind) {
  const std::string name = FreeFieldKindName(kind);
  return name.empty() ? name : tl::db::TranslateTextVia(name);
}

// ---------------------------------------------------------------- data modules

TL_IMPLEMENT_COMPONENT(TdmFreeFieldValue, TDMQuorvanel)
TL_IMPLEMENT_COMPONENT(TdmFreeField, TDMQuorvanel)
TL_IMPLEMENT_COMPONENT(TdmFreeFieldGroup, TDMQuorvanel)
TL_IMPLEMENT_COMPONENT(TdmFreeFieldGroupOrigin, TDMQuorvanel)

TdmFreeFieldValue::TdmFreeFieldValue(TComponent *owner) : TDMQuorvanel(owner) {
  const std::string cols = "select FFV_ID, FFV_FREEFIELD_ID, FFV_MASTER, FFV_VALUE, FFV_STANDARD, FFV_REMARK, "
                           "FFV_GROUP, FFV_MEMO from TBL_FREEFIELDVALUE ";
  qryLoad = NewStatement(this, "qryLoad", cols + "where FFV_ID = :FFV_ID");
  qryLoadFieldMasterValue =
      NewStatement(this, "qryLoadFieldMasterValue",
                   cols + "where FFV_FREEFIELD_ID = :FFV_FREEFIELD_ID and FFV_MASTER = :FFV_MASTER "
                          "and FFV_STANDARD = \"F\" and FFV_GROUP < 2 order by FFV_GROUP, FFV_ID");
  qryLoadFieldMasterValueGroup =
      NewStatement(this, "qryLoadFieldMasterValueGroup",
                   cols + "where FFV_FREEFIELD_ID = :FFV_FREEFIELD_ID and FFV_MASTER = :FFV_MASTER "
                          "and FFV_STANDARD = \"F\" and FFV_GROUP = :FFV_GROUP order by FFV_ID");
  qryInsert = NewStatement(this, "qryInsert",
                           "insert into TBL_FREEFIELDVALUE (FFV_ID, FFV_VALUE, FFV_STANDARD, FFV_REMARK, FFV_MASTER, "
                           "FFV_FREEFIELD_ID, FFV_GROUP, FFV_MEMO) values (:FFV_ID, :FFV_VALUE, :FFV_STANDARD, "
                           ":FFV_REMARK, :FFV_MASTER, :FFV_FREEFIELD_ID, :FFV_GROUP, :FFV_MEMO)");
  // The row is found as it was read: another user's change in between leaves it unmatched.
  qryUpdate = NewStatement(this, "qryUpdate",
                           "update TBL_FREEFIELDVALUE set FFV_VALUE = :FFV_VALUE, FFV_REMARK = :FFV_REMARK, "
                           "FFV_FREEFIELD_ID = :FFV_FREEFIELD_ID, FFV_MEMO = :FFV_MEMO where FFV_ID = :FFV_ID "
                           "and (:CHECKED = 0 or (coalesce(FFV_VALUE, '') = :OLD_VALUE "
                           "and coalesce(FFV_REMARK, '') = :OLD_REMARK))");
  qryDelete = NewStatement(this, "qryDelete", "delete from TBL_FREEFIELDVALUE where FFV_ID = :FFV_ID");
  qryCountNonStandardValues =
      NewStatement(this, "qryCountNonStandardValues",
                   "select count(*) from TBL_FREEFIELDVALUE where FFV_FREEFIELD_ID = :FFV_FREEFIELD_ID "
                   "and FFV_MASTER = :FFV_MASTER and FFV_STANDARD = \"F\"");
}

TdmFreeField::TdmFreeField(TComponent *owner) : TDMQuorvanel(owner) {
  qryLoad = NewStatement(this, "qryLoad", "select FF_ID, FF_NAME, FF_TYPE, FF_IDENT from TBL_FREEFIELD where FF_ID = :FF_ID");
  qryInsert = NewStatement(this, "qryInsert",
                           "insert into TBL_FREEFIELD (FF_ID, FF_NAME, FF_TYPE, FF_IDENT) values (:FF_ID, :FF_NAME, "
                           ":FF_TYPE, :FF_IDENT)");
  qryUpdate = NewStatement(this, "qryUpdate",
                           "update TBL_FREEFIELD set FF_NAME = :FF_NAME, FF_TYPE = :FF_TYPE, FF_IDENT = :FF_IDENT "
                           "where FF_ID = :FF_ID and (:CHECKED = 0 or (coalesce(FF_NAME, '') = :OLD_NAME "
                           "and coalesce(FF_TYPE, -1) = :OLD_TYPE and coalesce(FF_IDENT, '') = :OLD_IDENT))");
  qryDelete = NewStatement(this, "qryDelete", "delete from TBL_FREEFIELD where FF_ID = :FF_ID");
  qryLoadValues = NewStatement(this, "qryLoadValues",
                               "select FFV_ID from TBL_FREEFIELDVALUE where FFV_FREEFIELD_ID = :FF_ID "
                               "and FFV_STANDARD = \"T\" order by FFV_ID");
}

TdmFreeFieldGroup::TdmFreeFieldGroup(TComponent *owner) : TDMQuorvanel(owner) {
  qryLoad = NewStatement(this, "qryLoad", "select FG_ID, FG_NAME, FG_RECORD from TBL_FREEGROUP where FG_ID = :FG_ID");
  qryLoadFields = NewStatement(this, "qryLoadFields",
                               "select FFG_FREEFIELD_ID from TBL_FREEFIELDGROUP where FFG_FREEGROUP_ID = :FG_ID "
                               "order by FFG_ORDER, FFG_ID");
  qryInsert = NewStatement(this, "qryInsert",
                           "insert into TBL_FREEGROUP (FG_ID, FG_NAME, FG_RECORD) values (:FG_ID, :FG_NAME, :FG_RECORD)");
  qryUpdate = NewStatement(this, "qryUpdate",
                           "update TBL_FREEGROUP set FG_NAME = :FG_NAME, FG_RECORD = :FG_RECORD where FG_ID = :FG_ID "
                           "and (:CHECKED = 0 or (coalesce(FG_NAME, '') = :OLD_NAME and coalesce(FG_RECORD, 'F') = "
                           ":OLD_RECORD))");
  qryDelete = NewStatement(this, "qryDelete", "delete from TBL_FREEGROUP where FG_ID = :FG_ID");
  qryInsertFields = NewStatement(this, "qryInsertFields",
                                 "insert into TBL_FREEFIELDGROUP (FFG_ID, FFG_FREEFIELD_ID, FFG_FREEGROUP_ID, FFG_ORDER) "
                                 "values (:FFG_ID, :FFG_FREEFIELD_ID, :FFG_FREEGROUP_ID, :FFG_ORDER)");
  qryDeleteFields = NewStatement(this, "qryDeleteFields", "delete from TBL_FREEFIELDGROUP where FFG_FREEGROUP_ID = :FG_ID");
  qryDeleteField = NewStatement(this, "qryDeleteField",
                                "delete from TBL_FREEFIELDGROUP where FFG_FREEFIELD_ID = :FFG_FREEFIELD_ID "
                                "and FFG_FREEGROUP_ID = :FFG_FREEGROUP_ID");
  qryUpdateOrder = NewStatement(this, "qryUpdateOrder",
                                "update TBL_FREEFIELDGROUP set FFG_ORDER = :FFG_ORDER where FFG_FREEFIELD_ID = "
                                ":FFG_FREEFIELD_ID and FFG_FREEGROUP_ID = :FFG_FREEGROUP_ID");
}

TdmFreeFieldGroupOrigin::TdmFreeFieldGroupOrigin(TComponent *owner) : TDMQuorvanel(owner) {
  qryLoad = NewStatement(this, "qryLoad",
                         "select FGO_ID, FGO_FREEGROUP_ID, FGO_ORIGIN, FGO_TYPE, FGO_STANDARD, FGO_ORDER "
                         "from TBL_FREEGROUPORIGIN where FGO_ID = :FGO_ID");
  qryInsert = NewStatement(this, "qryInsert",
                           "insert into TBL_FREEGROUPORIGIN (FGO_ID, FGO_FREEGROUP_ID, FGO_ORIGIN, FGO_TYPE, "
                           "FGO_STANDARD, FGO_ORDER) values (:FGO_ID, :FGO_FREEGROUP_ID, :FGO_ORIGIN, :FGO_TYPE, "
                           ":FGO_STANDARD, :FGO_ORDER)");
  qryDelete = NewStatement(this, "qryDelete",
                           "delete from TBL_FREEGROUPORIGIN where FGO_ORIGIN = :FGO_ORIGIN and FGO_TYPE = :FGO_TYPE");
  qryGetAllGroupIDs = NewStatement(this, "qryGetAllGroupIDs",
                                   "select FGO_FREEGROUP_ID, FGO_STANDARD from TBL_FREEGROUPORIGIN where FGO_ORIGIN = "
                                   ":FGO_ORIGIN and FGO_TYPE = :FGO_TYPE order by FGO_ORDER, FGO_ID");
  qryIs = NewStatement(this, "qryIs", "select count(*) from TBL_FREEGROUPORIGIN where FGO_FREEGROUP_ID = :FGO_FREEGROUP_ID");
}

// ---------------------------------------------------------------- TFreeFieldValue

TFreeFieldValue::TFreeFieldValue() : FDM(TDMQuorvanel::Make<TdmFreeFieldValue>()) {}
TFreeFieldValue::~TFreeFieldValue() = default;

void TFreeFieldValue::ReadRow(TDataSet *q) {
  FLoadedRow = !q->Eof();
  if (!FLoadedRow) {
    Id = 0;
    Master = 0;
    FieldId = 0;
    Value.clear();
    Remark.clear();
    Standard = false;
    InMemo = false;
    MemoLines.Clear();
    return;
  }
  Id = q->FieldByName("FFV_ID")->AsInteger();
  Value = q->FieldByName("FFV_VALUE")->AsString();
  Remark = q->FieldByName("FFV_REMARK")->AsString();
  Master = q->FieldByName("FFV_MASTER")->AsInteger();
  FieldId = q->FieldByName("FFV_FREEFIELD_ID")->AsInteger();
  Standard = q->FieldByName("FFV_STANDARD")->AsString() == "T";
  InMemo = q->FieldByName("FFV_MEMO")->AsString() == "T";
}

void TFreeFieldValue::Loaded() {
  MemoLines.Clear();
  if (InMemo) LoadMemo();
  LoadedInMemo = InMemo;
  FLoadedValue = Value;
  FLoadedRemark = Remark;
  FLoadedMemoText = InMemo ? MemoText() : "";
}

void TFreeFieldValue::Load(int ValueId) {
  Id = ValueId;
  auto *q = FDM->qryLoad;
  q->Close();
  q->ParamByName("FFV_ID")->SetAsInteger(ValueId);
  q->Open();
  ReadRow(q);
  Id = ValueId;
  q->Close();
  Loaded();
}

void TFreeFieldValue::LoadFieldMaster(int AFieldId, int AMaster) {
  FieldId = AFieldId;
  Master = AMaster;
  auto *q = FDM->qryLoadFieldMasterValue;
  q->Close();
  q->ParamByName("FFV_FREEFIELD_ID")->SetAsInteger(AFieldId);
  q->ParamByName("FFV_MASTER")->SetAsInteger(AMaster);
  q->Open();
  ReadRow(q);
  FieldId = AFieldId;
  Master = AMaster;
  q->Close();
  Loaded();
}

void TFreeFieldValue::LoadFieldMasterGroup(int AFieldId, int AMaster, int Group) {
  FieldId = AFieldId;
  Master = AMaster;
  auto *q = FDM->qryLoadFieldMasterValueGroup;
  q->Close();
  q->ParamByName("FFV_FREEFIELD_ID")->SetAsInteger(AFieldId);
  q->ParamByName("FFV_MASTER")->SetAsInteger(AMaster);
  q->ParamByName("FFV_GROUP")->SetAsInteger(Group);
  q->Open();
  ReadRow(q);
  FieldId = AFieldId;
  Master = AMaster;
  q->Close();
  Loaded();
}

int TFreeFieldValue::CountNonStandardValues() {
  auto *q = FDM->qryCountNonStandardValues;
  q->Close();
  q->ParamByName("FFV_FREEFIELD_ID")->SetAsInteger(FieldId);
  q->ParamByName("FFV_MASTER")->SetAsInteger(Master);
  q->Open();
  const int n = q->Fields()[0]->AsInteger();
  q->Close();
  return n;
}

int TFreeFieldValue::NextGroupNumber() { return CountNonStandardValues() + 1; }

std::string TFreeFieldValue::MemoText() const {
  std::string out;
  for (int i = 0; i < MemoLines.Count(); ++i) {
    if (i > 0) out += "\r\n";
    out += MemoLines[i];
  }
  return out;
}

void TFreeFieldValue::InsertMemo() {
  const int memoId = NextKey("GN_MEMO");
  auto *q = FDM->qryQv;
  q->Close();
  q->SQL()->SetText("insert into TBL_MEMO (TM_ID, TM_ORIGIN, TM_MASTER, TM_MEMO, TM_PRN_BON) "
                    "values (:TM_ID, :TM_ORIGIN, :TM_MASTER, :TM_MEMO, \"F\")");
  q->ParamByName("TM_ID")->SetAsInteger(memoId);
  q->ParamByName("TM_ORIGIN")->SetAsInteger(FreeFieldMemoOrigin);
  q->ParamByName("TM_MASTER")->SetAsInteger(Master);
  q->ParamByName("TM_MEMO")->SetAsMemo(MemoText());
  q->ExecSQL();
  Value = IntToStr(memoId);
}

void TFreeFieldValue::LoadMemo() {
  MemoLines.Clear();
  auto *q = FDM->qryQv;
  q->Close();
  q->SQL()->SetText("select TM_MEMO from TBL_MEMO where TM_ID = :TM_ID");
  q->ParamByName("TM_ID")->SetAsInteger(StrToIntDef(Trim(Value), 0));
  q->Open();
  if (!q->Eof()) MemoLines.SetText(q->FieldByName("TM_MEMO")->AsString());
  q->Close();
}

void TFreeFieldValue::UpdateMemo() {
  const int memoId = StrToIntDef(Trim(Value), 0);
  auto *q = FDM->qryQv;
  // Another user's change of the text since it was read is not overwritten. The row is read
  // with a lock in the saving transaction, so nobody changes it between this check and the write.
  if (FLoadedRow && LoadedInMemo) {
    q->Close();
    q->SQL()->SetText("select TM_MEMO from TBL_MEMO where TM_ID = :TM_ID with lock");
    q->ParamByName("TM_ID")->SetAsInteger(memoId);
    try {
      q->Open();
    } catch (const ERecordChanged &) {
      tl::db::RethrowInUsersWords();
    } catch (const ERecordLocked &) {
      tl::db::RethrowInUsersWords();
    }
    TStringList now;
    const bool found = !q->Eof();
    if (found) now.SetText(q->FieldByName("TM_MEMO")->AsString());
    q->Close();
    TStringList was;
    was.SetText(FLoadedMemoText);
    if (!found || now.Text() != was.Text()) {
      try {
        throw ERecordChanged("update TBL_MEMO");
      } catch (...) {
        tl::db::RethrowInUsersWords();
      }
    }
  }
  q->Close();
  q->SQL()->SetText("update TBL_MEMO set TM_MEMO = :TM_MEMO where TM_ID = :TM_ID");
  q->ParamByName("TM_MEMO")->SetAsMemo(MemoText());
  q->ParamByName("TM_ID")->SetAsInteger(memoId);
  q->ExecSQL();
}

void TFreeFieldValue::DeleteMemo() {
  auto *q = FDM->qryQv;
  q->Close();
  q->SQL()->SetText("delete from TBL_MEMO where TM_ID = :TM_ID");
  q->ParamByName("TM_ID")->SetAsInteger(StrToIntDef(Trim(Value), 0));
  q->ExecSQL();
}

void TFreeFieldValue::Insert() {
  tl::db::TTransactionScope tx;
  Id = NextKey("GN_FREEFIELDVALUE");
  if (InMemo) InsertMemo();
  auto *q = FDM->qryInsert;
  q->ParamByName("FFV_ID")->SetAsInteger(Id);
  q->ParamByName("FFV_VALUE")->SetAsString(Value);
  q->ParamByName("FFV_STANDARD")->SetAsString(Flag(Standard));
  q->ParamByName("FFV_REMARK")->SetAsString(Remark);
  q->ParamByName("FFV_MASTER")->SetAsInteger(Master);
  q->ParamByName("FFV_FREEFIELD_ID")->SetAsInteger(FieldId);
  q->ParamByName("FFV_GROUP")->SetAsInteger(GroupNumber == -1 ? NextGroupNumber() : GroupNumber);
  q->ParamByName("FFV_MEMO")->SetAsString(Flag(InMemo));
  q->ExecSQL();
  tx.Commit();
  GroupNumber = -1;
  FLoadedRow = true;
  LoadedInMemo = InMemo;
  FLoadedValue = Value;
  FLoadedRemark = Remark;
  FLoadedMemoText = InMemo ? MemoText() : "";
}

void TFreeFieldValue::WriteRow() {
  auto *q = FDM->qryUpdate;
  q->ParamByName("FFV_VALUE")->SetAsString(Value);
  q->ParamByName("FFV_REMARK")->SetAsString(Remark);
  q->ParamByName("FFV_FREEFIELD_ID")->SetAsInteger(FieldId);
  q->ParamByName("FFV_MEMO")->SetAsString(Flag(InMemo));
  q->ParamByName("FFV_ID")->SetAsInteger(Id);
  q->ParamByName("CHECKED")->SetAsInteger(FLoadedRow ? 1 : 0);
  q->ParamByName("OLD_VALUE")->SetAsString(FLoadedValue);
  q->ParamByName("OLD_REMARK")->SetAsString(FLoadedRemark);
  q->ExecSQL();
  if (q->RowsAffected() == 0)
    throw ERecordChanged("update TBL_FREEFIELDVALUE");
}

void TFreeFieldValue::Update() {
  try {
    tl::db::TTransactionScope tx;
    if (LoadedInMemo && InMemo) {
      if (MemoLines.Count() == 0) {
        // A memo emptied is a value removed, with its memo row.
        Delete();
        tx.Commit();
        return;
      }
      UpdateMemo();
    } else if (!LoadedInMemo && InMemo) {
      if (MemoLines.Count() > 0) {
        InsertMemo();
      } else {
        // Saved as a memo without text: nothing of a memo to keep, the value goes.
        Delete();
        tx.Commit();
        return;
      }
    } else if (LoadedInMemo && !InMemo) {
      // A memo value that is no memo any more: its memo row goes, the text it now has stays.
      const std::string now = Value;
      Value = FLoadedValue;
      DeleteMemo();
      Value = now;
    }
    WriteRow();
    tx.Commit();
  } catch (ERecordChanged &e) {
    e.SetMessage(tl::db::TranslateUserMessageVia(tl::uni::RecordChangedText));
    throw;
  }
  LoadedInMemo = InMemo;
  FLoadedValue = Value;
  FLoadedRemark = Remark;
  FLoadedMemoText = InMemo ? MemoText() : "";
}

void TFreeFieldValue::Delete() {
  tl::db::TTransactionScope tx;
  auto *q = FDM->qryDelete;
  q->ParamByName("FFV_ID")->SetAsInteger(Id);
  q->ExecSQL();
  if (InMemo || LoadedInMemo) {
    const std::string now = Value;
    if (LoadedInMemo) Value = FLoadedValue;
    DeleteMemo();
    Value = now;
  }
  tx.Commit();
}

// ---------------------------------------------------------------- TFreeField

TFreeField::TFreeField() : FDM(TDMQuorvanel::Make<TdmFreeField>()) {}
TFreeField::~TFreeField() = default;

void TFreeField::Load(int AId) {
  Id = AId;
  auto *q = FDM->qryLoad;
  q->Close();
  q->ParamByName("FF_ID")->SetAsInteger(AId);
  q->Open();
  if (q->Eof()) {
    Name.clear();
    Kind = 0;
    Ident.clear();
  } else {
    Name = q->FieldByName("FF_NAME")->AsString();
    Kind = q->FieldByName("FF_TYPE")->IsNull() ? -1 : q->FieldByName("FF_TYPE")->AsInteger();
    Ident = q->FieldByName("FF_IDENT")->AsString();
  }
  FLoadedRow = !q->Eof();
  KeepAsRead();
  if (Kind == -1) Kind = 0;
  q->Close();
  StandardValues.clear();
  if (Kind == ffkLookup) LoadStandardValues();
}

void TFreeField::LoadStandardValues() {
  StandardValues.clear();
  auto *q = FDM->qryLoadValues;
  q->Close();
  q->ParamByName("FF_ID")->SetAsInteger(Id);
  q->Open();
  std::vector<int> ids;
  for (; !q->Eof(); q->Next()) ids.push_back(q->FieldByName("FFV_ID")->AsInteger());
  q->Close();
  for (int id : ids) {
    auto v = std::make_unique<TFreeFieldValue>();
    v->Load(id);
    StandardValues.push_back(std::move(v));
  }
}

void TFreeField::Insert() {
  Id = NextKey("GN_FREEFIELD");
  auto *q = FDM->qryInsert;
  q->ParamByName("FF_ID")->SetAsInteger(Id);
  q->ParamByName("FF_NAME")->SetAsString(Name);
  q->ParamByName("FF_TYPE")->SetAsInteger(Kind);
  q->ParamByName("FF_IDENT")->SetAsString(Ident);
  q->ExecSQL();
  FLoadedRow = true;
  KeepAsRead();
}

void TFreeField::KeepAsRead() {
  FLoadedName = Name;
  FLoadedKind = Kind;
  FLoadedIdent = Ident;
}

void TFreeField::Update() {
  // Only the field as it was read: another user's change in between is refused, not overwritten,
  // and what was typed here stays for another try.
  auto *q = FDM->qryUpdate;
  q->ParamByName("FF_NAME")->SetAsString(Name);
  q->ParamByName("FF_TYPE")->SetAsInteger(Kind);
  q->ParamByName("FF_IDENT")->SetAsString(Ident);
  q->ParamByName("FF_ID")->SetAsInteger(Id);
  q->ParamByName("CHECKED")->SetAsInteger(FLoadedRow ? 1 : 0);
  q->ParamByName("OLD_NAME")->SetAsString(FLoadedName);
  q->ParamByName("OLD_TYPE")->SetAsInteger(FLoadedKind);
  q->ParamByName("OLD_IDENT")->SetAsString(FLoadedIdent);
  tl::db::ExecAsRead(*q);
  FLoadedRow = true;
  KeepAsRead();
}

void TFreeField::Delete() {
  tl::db::TTransactionScope tx;
  auto *q = FDM->qryDelete;
  q->ParamByName("FF_ID")->SetAsInteger(Id);
  q->ExecSQL();
  if (Kind == ffkLookup) DeleteStandardValues();
  tx.Commit();
}

void TFreeField::DeleteStandardValues() {
  for (auto &v : StandardValues) v->Delete();
}

// ---------------------------------------------------------------- TFreeFieldGroup

TFreeFieldGroup::TFreeFieldGroup() : FDM(TDMQuorvanel::Make<TdmFreeFieldGroup>()) {}
TFreeFieldGroup::~TFreeFieldGroup() = default;

void TFreeFieldGroup::Load(int AId) {
  Id = AId;
  auto *q = FDM->qryLoad;
  q->Close();
  q->ParamByName("FG_ID")->SetAsInteger(AId);
  q->Open();
  Name = q->Eof() ? "" : q->FieldByName("FG_NAME")->AsString();
  RecordGroup = !q->Eof() && q->FieldByName("FG_RECORD")->AsString() == "T";
  FLoadedRow = !q->Eof();
  FLoadedRecord = q->Eof() || q->FieldByName("FG_RECORD")->IsNull() ? "F" : q->FieldByName("FG_RECORD")->AsString();
  FLoadedName = Name;
  q->Close();
  auto *f = FDM->qryLoadFields;
  f->Close();
  f->ParamByName("FG_ID")->SetAsInteger(AId);
  f->Open();
  std::vector<std::string> ids;
  for (; !f->Eof(); f->Next()) ids.push_back(IntToStr(f->FieldByName("FFG_FREEFIELD_ID")->AsInteger()));
  f->Close();
  LoadedFieldIds = FieldIds = tl::freefields::JoinComma(ids);
}

void TFreeFieldGroup::Insert() {
  tl::db::TTransactionScope tx;
  Id = NextKey("GN_FREEGROUP");
  auto *q = FDM->qryInsert;
  q->ParamByName("FG_ID")->SetAsInteger(Id);
  q->ParamByName("FG_NAME")->SetAsString(Name);
  q->ParamByName("FG_RECORD")->SetAsString(Flag(RecordGroup));
  q->ExecSQL();
  const auto ids = tl::freefields::CommaEntries(FieldIds);
  for (size_t i = 0; i < ids.size(); ++i) InsertField(StrToInt(ids[i]), static_cast<int>(i));
  tx.Commit();
  LoadedFieldIds = FieldIds;
  FLoadedRow = true;
  FLoadedName = Name;
  FLoadedRecord = Flag(RecordGroup);
}

std::string TFreeFieldGroup::StoredFieldIds() {
  auto *f = FDM->qryLoadFields;
  f->Close();
  f->ParamByName("FG_ID")->SetAsInteger(Id);
  f->Open();
  std::vector<std::string> ids;
  for (; !f->Eof(); f->Next()) ids.push_back(IntToStr(f->FieldByName("FFG_FREEFIELD_ID")->AsInteger()));
  f->Close();
  return tl::freefields::JoinComma(ids);
}

void TFreeFieldGroup::Update() {
  tl::db::TTransactionScope tx;
  // The group row first, only as it was read: it also holds off another user saving the same
  // group until this save is done. Its fields as stored must then still be the ones read.
  auto *q = FDM->qryUpdate;
  q->ParamByName("FG_NAME")->SetAsString(Name);
  q->ParamByName("FG_RECORD")->SetAsString(Flag(RecordGroup));
  q->ParamByName("FG_ID")->SetAsInteger(Id);
  q->ParamByName("CHECKED")->SetAsInteger(FLoadedRow ? 1 : 0);
  q->ParamByName("OLD_NAME")->SetAsString(FLoadedName);
  q->ParamByName("OLD_RECORD")->SetAsString(FLoadedRecord);
  tl::db::ExecAsRead(*q);
  if (FLoadedRow && StoredFieldIds() != LoadedFieldIds) {
    try {
      throw ERecordChanged("update TBL_FREEFIELDGROUP");
    } catch (...) {
      tl::db::RethrowInUsersWords();
    }
  }
  const auto loaded = tl::freefields::CommaEntries(LoadedFieldIds);
  const auto now = tl::freefields::CommaEntries(FieldIds);
  for (const auto &e : loaded)
    if (!tl::freefields::Contains(now, e)) DeleteField(StrToInt(e));
  for (size_t i = 0; i < now.size(); ++i)
    if (!tl::freefields::Contains(loaded, now[i])) InsertField(StrToInt(now[i]), static_cast<int>(i));
  UpdateOrder();
  tx.Commit();
  LoadedFieldIds = FieldIds;
  FLoadedRow = true;
  FLoadedName = Name;
  FLoadedRecord = Flag(RecordGroup);
}

void TFreeFieldGroup::Delete() {
  tl::db::TTransactionScope tx;
  auto *q = FDM->qryDelete;
  q->ParamByName("FG_ID")->SetAsInteger(Id);
  q->ExecSQL();
  auto *l = FDM->qryDeleteFields;
  l->ParamByName("FG_ID")->SetAsInteger(Id);
  l->ExecSQL();
  tx.Commit();
}

void TFreeFieldGroup::InsertField(int FieldId, int Order) {
  auto *q = FDM->qryInsertFields;
  q->ParamByName("FFG_ID")->SetAsInteger(NextKey("GN_FREEFIELDGROUP"));
  q->ParamByName("FFG_FREEFIELD_ID")->SetAsInteger(FieldId);
  q->ParamByName("FFG_FREEGROUP_ID")->SetAsInteger(Id);
  q->ParamByName("FFG_ORDER")->SetAsInteger(Order);
  q->ExecSQL();
}

void TFreeFieldGroup::DeleteField(int FieldId) {
  auto *q = FDM->qryDeleteField;
  q->ParamByName("FFG_FREEFIELD_ID")->SetAsInteger(FieldId);
  q->ParamByName("FFG_FREEGROUP_ID")->SetAsInteger(Id);
  q->ExecSQL();
}

void TFreeFieldGroup::UpdateOrder() {
  const auto ids = tl::freefields::CommaEntries(FieldIds);
  auto *q = FDM->qryUpdateOrder;
  for (size_t i = 0; i < ids.size(); ++i) {
    q->ParamByName("FFG_ORDER")->SetAsInteger(static_cast<int>(i));
    q->ParamByName("FFG_FREEFIELD_ID")->SetAsInteger(StrToInt(ids[i]));
    q->ParamByName("FFG_FREEGROUP_ID")->SetAsInteger(Id);
    q->ExecSQL();
  }
}

// ---------------------------------------------------------------- TFreeFieldGroupOrigin

TFreeFieldGroupOrigin::TFreeFieldGroupOrigin() : FDM(TDMQuorvanel::Make<TdmFreeFieldGroupOrigin>()) {}
TFreeFieldGroupOrigin::~TFreeFieldGroupOrigin() = default;

void TFreeFieldGroupOrigin::Load(int AId) {
  Id = AId;
  auto *q = FDM->qryLoad;
  q->Close();
  q->ParamByName("FGO_ID")->SetAsInteger(AId);
  q->Open();
  const bool found = !q->Eof();
  Origin = found ? q->FieldByName("FGO_ORIGIN")->AsInteger() : 0;
  Order = found ? q->FieldByName("FGO_ORDER")->AsInteger() : 0;
  Standard = found && q->FieldByName("FGO_STANDARD")->AsString() == "T";
  GroupId = found ? q->FieldByName("FGO_FREEGROUP_ID")->AsInteger() : 0;
  TypeId = found ? q->FieldByName("FGO_TYPE")->AsInteger() : 0;
  q->Close();
}

bool TFreeFieldGroupOrigin::GroupInUse() {
  auto *q = FDM->qryIs;
  q->Close();
  q->ParamByName("FGO_FREEGROUP_ID")->SetAsInteger(GroupId);
  q->Open();
  const bool used = q->Fields()[0]->AsInteger() > 0;
  q->Close();
  return used;
}

void TFreeFieldGroupOrigin::Insert() {
  if (GroupInUse())
    throw Exception(Format(tl::db::TranslateUserMessageVia("Groupnumber %s is already in use."), {IntToStr(GroupId)}));
  Id = NextKey("GN_FREEGROUPORIGIN");
  auto *q = FDM->qryInsert;
  q->ParamByName("FGO_ID")->SetAsInteger(Id);
  q->ParamByName("FGO_FREEGROUP_ID")->SetAsInteger(GroupId);
  q->ParamByName("FGO_ORIGIN")->SetAsInteger(Origin);
  q->ParamByName("FGO_TYPE")->SetAsInteger(TypeId);
  q->ParamByName("FGO_STANDARD")->SetAsString(Flag(Standard));
  q->ParamByName("FGO_ORDER")->SetAsInteger(Order);
  q->ExecSQL();
}

void TFreeFieldGroupOrigin::DeleteCombination() {
  auto *q = FDM->qryDelete;
  q->ParamByName("FGO_ORIGIN")->SetAsInteger(Origin);
  q->ParamByName("FGO_TYPE")->SetAsInteger(TypeId);
  q->ExecSQL();
}

std::string TFreeFieldGroupOrigin::GroupIds() {
  auto *q = FDM->qryGetAllGroupIDs;
  q->Close();
  q->ParamByName("FGO_ORIGIN")->SetAsInteger(Origin);
  q->ParamByName("FGO_TYPE")->SetAsInteger(TypeId);
  q->Open();
  std::vector<std::string> out;
  for (; !q->Eof(); q->Next()) out.push_back(IntToStr(q->FieldByName("FGO_FREEGROUP_ID")->AsInteger()));
  q->Close();
  return tl::freefields::JoinComma(out);
}

std::string TFreeFieldGroupOrigin::StandardFlags() {
  auto *q = FDM->qryGetAllGroupIDs;
  q->Close();
  q->ParamByName("FGO_ORIGIN")->SetAsInteger(Origin);
  q->ParamByName("FGO_TYPE")->SetAsInteger(TypeId);
  q->Open();
  std::vector<std::string> out;
  for (; !q->Eof(); q->Next()) out.push_back(q->FieldByName("FGO_STANDARD")->AsString());
  q->Close();
  return tl::freefields::JoinComma(out);
}

void TFreeFieldGroupOrigin::SaveCombination(const std::string &AGroupIds, int AOrigin, int ATypeId,
                                            const std::string &AStandardFlags) {
  // One transaction: a refused group leaves the combination as it was loaded.
  tl::db::TTransactionScope tx;
  DeleteCombination();
  Origin = AOrigin;
  TypeId = ATypeId;
  const auto ids = tl::freefields::CommaEntries(AGroupIds);
  const auto flags = tl::freefields::CommaEntries(AStandardFlags);
  for (size_t i = 0; i < ids.size(); ++i) {
    GroupId = StrToInt(ids[i]);
    Standard = i < flags.size() && flags[i] == "T";
    Order = static_cast<int>(i);
    Insert();
  }
  tx.Commit();
}
