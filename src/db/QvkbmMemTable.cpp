#include "db/QvkbmMemTable.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "db/SQLLiterals.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_CLASS(TkbmQuorvanelDeltaHandler, TkbmCustomDeltaHandler)
TL_IMPLEMENT_COMPONENT(TQvkbmMemTable, TkbmMemTable)

// ---------------------------------------------------------------- delta handler

TkbmQuorvanelDeltaHandler::TkbmQuorvanelDeltaHandler(TComponent *owner, TQvkbmMemTable *table,
                                                     const std::string &generatorName,
                                                     const std::string &generatorField)
    : TkbmQuorvanelDeltaHandler(owner, table) {
  FGeneratorName = generatorName;
  FGeneratorField = generatorField;
}

TkbmQuorvanelDeltaHandler::TkbmQuorvanelDeltaHandler(TComponent *owner, TQvkbmMemTable *table)
    : TkbmCustomDeltaHandler(owner), FTable(table) {
  FTableName = table->TableName();
  FKeyFieldIndex = table->UpdateFieldId();
  FValueFieldIndex = table->UpdateValueFieldId();
  FKeyFieldName = table->Fields()[FKeyFieldIndex]->FieldName();
  FFilterTags = table->FilterTags();
  FFilterTag = table->FilterTag();
  FFloatDecimals = table->FloatDecimals;
  FDatabaseName = table->Databasename();
  FSessionName = table->Sessionname();
  FQuery = NewQuery(FDatabaseName);
  FQuery->SetSessionName(FSessionName);
  SetDataSet(table);
}

TkbmQuorvanelDeltaHandler::~TkbmQuorvanelDeltaHandler() = default;

void TkbmQuorvanelDeltaHandler::Run(const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params,
                                    const std::string &readable, const char *failFile) {
  try {
    FQuery->Close();
    FQuery->SQL()->SetText(sql);
    for (const auto &[name, value] : params)
      FQuery->ParamByName(name)->SetValue(value);
    FQuery->ExecSQL();
  } catch (...) {
    if (failFile) {
      std::ofstream out(failFile, std::ios::binary | std::ios::trunc);
      out << readable;
    }
    throw;
  }
}

void TkbmQuorvanelDeltaHandler::InsertRecord(bool &, TUpdateStatus &) {
  Variant key = Values(FKeyFieldIndex);
  if (key.IsNullOrEmpty() || VarToStr(key).empty())
    return;
  if (!FTable->Locate(FKeyFieldName, key))
    return;
  auto c = tl::db::BuildInsertCommand(FTable, FTableName, FFilterTags, FFilterTag, FGeneratorName, FGeneratorField);
  Run(c.SQL, c.Params, c.Readable(), "insert.sql");
}

void TkbmQuorvanelDeltaHandler::ModifyRecord(bool &, TUpdateStatus &) {
  // The record is found by the identifying value it had when it was loaded, so a changed key
  // still reaches its row.
  Variant id = OrigValues(FValueFieldIndex);
  if (id.IsNullOrEmpty())
    id = Values(FValueFieldIndex);
  if (!FTable->Locate(FKeyFieldName, Values(FKeyFieldIndex)))
    return;
  auto c = tl::db::BuildUpdateCommand(FTable, FTableName, FKeyFieldIndex, id, FFilterTags, FFilterTag);
  Run(c.SQL, c.Params, c.Readable(), "modify.sql");
}

void TkbmQuorvanelDeltaHandler::DeleteRecord(bool &, TUpdateStatus &) {
  Variant id = OrigValues(FValueFieldIndex);
  if (id.IsNullOrEmpty())
    id = Values(FValueFieldIndex);
  Run("delete from " + FTableName + " where " + FKeyFieldName + " = :KEYVALUE", {{"KEYVALUE", id.AsInteger()}}, "",
      nullptr);
}

void TkbmQuorvanelDeltaHandler::ResolveAndCheckpoint() {
  Resolve();
  FTable->CheckPoint();
}

// ---------------------------------------------------------------- the table

TQvkbmMemTable::TQvkbmMemTable(TComponent *owner) : TkbmMemTable(owner) {}

TQvkbmMemTable::~TQvkbmMemTable() {
  UnhookMaster();
  SetUseMasterTimer(false);
}

void TQvkbmMemTable::SetSQL(const TStrings *lines) {
  if (FSQL.Text() != lines->Text())
    FSQL.Assign(lines);
}

void TQvkbmMemTable::Reopen() {
  Close();
  Open();
}

void TQvkbmMemTable::Close() {
  if (FAutoUpdateDelta && Active())
    ApplyChanges();
  TkbmMemTable::Close();
}

void TQvkbmMemTable::LoadRows(TDataSet &query) {
  std::vector<int> map(FieldDefs().Count(), -1);
  for (int i = 0; i < FieldDefs().Count(); ++i)
    if (TField *f = query.FindField(FieldDefs()[i]->Name()))
      map[i] = f->Index();
  int n = query.RecordCount();
  for (int row = 0; row < n; ++row) {
    std::vector<Variant> values(map.size(), Variant::Null());
    for (size_t i = 0; i < map.size(); ++i)
      if (map[i] >= 0)
        values[i] = query.GetFieldValue(row, map[i]);
    AddLoadedRecord(std::move(values));
  }
}

void TQvkbmMemTable::InternalOpen() {
  if (Trim(FSQL.Text()).empty()) {
    TkbmMemTable::InternalOpen();
    return;
  }
  auto q = NewQuery(FDatabasename);
  q->SetSessionName(FSessionname);
  q->SetRequestLive(false);
  q->SQL()->Assign(&FSQL);
  if (FLive && FHookedMaster)
    for (int i = 0; i < q->ParamCount(); ++i)
      if (TField *f = FHookedMaster->FindField(q->Params()[i]->Name()))
        q->Params()[i]->SetValue(FHookedMaster->Active() && !FHookedMaster->IsEmpty() ? f->Value() : Variant::Null());
  q->Open();
  bool persistent = false;
  for (int i = 0; i < Fields().Count(); ++i)
    if (Fields()[i]->FieldKind() == fkData)
      persistent = true;
  if (FieldDefs().Count() == 0 && !persistent)
    for (int i = 0; i < q->FieldDefs().Count(); ++i) {
      TFieldDef *d = q->FieldDefs()[i];
      TFieldDef *nd = FieldDefs().Add(d->Name(), d->DataType(), d->Size(), false);
      nd->SetPrecision(d->Precision());
      nd->SetScale(d->Scale());
    }
  TkbmMemTable::InternalOpen();
  // Loaded rows are no changes unless asked; everything after opening is tracked.
  SetEnableVersioning(EnableVersioningAtOpening);
  LoadRows(*q);
  SetEnableVersioning(true);
}

void TQvkbmMemTable::InternalInitRecord(std::vector<Variant> &values) {
  TkbmMemTable::InternalInitRecord(values);
  if (FAutoGenerator && !IsLoading() && !FGeneratorName.empty()) {
    FLastKey = NextGeneratorValue(dbkFirebird, FDatabasename, FGeneratorName, 1);
    if (FUpdateFieldId >= 0 && FUpdateFieldId < static_cast<int>(values.size()))
      values[FUpdateFieldId] = tl::NormalizeFieldValue(FieldDefs()[FUpdateFieldId]->DataType(), Variant(FLastKey));
  }
}

int64_t TQvkbmMemTable::NextGeneratorId() {
  if (FGeneratorName.empty())
    return -1;
  FLastKey = NextGeneratorValue(dbkFirebird, FDatabasename, FGeneratorName, 1);
  Fields()[FUpdateFieldId]->SetAsLargeInt(FLastKey);
  return FLastKey;
}

void TQvkbmMemTable::ApplyChanges() {
  if (!Active())
    return;
  CheckBrowseMode();
  if (FTableName.empty()) {
    FTableName = tl::uni::FirstTableOf(FSQL.Text());
    if (FTableName.empty())
      throw EDatabaseError("Error in Gettablename");
  }
  TUniQvConnection *conn = FindConnection(FDatabasename);
  if (!conn)
    throw EDatabaseError("Error in resolve: no connection is registered as " + FDatabasename);
  auto handler = std::make_unique<TkbmQuorvanelDeltaHandler>(nullptr, this, FGeneratorName, FGeneratorField);
  SetDeltaHandler(handler.get());
  bool wasFiltered = Filtered();
  bool ownTransaction = !conn->InTransaction();
  TBookmark bm = GetBookmark();
  try {
    if (ownTransaction)
      conn->StartTransaction();
    if (wasFiltered)
      SetFiltered(false);
    handler->Resolve();
    if (ownTransaction)
      conn->Commit();
  } catch (const std::exception &e) {
    if (ownTransaction && conn->InTransaction())
      conn->Rollback();
    if (wasFiltered)
      SetFiltered(true);
    SetDeltaHandler(nullptr);
    throw EDatabaseError(std::string("Error in resolve: ") + e.what());
  }
  if (wasFiltered)
    SetFiltered(true);
  try {
    CheckPoint();
  } catch (...) {
    SetDeltaHandler(nullptr);
    throw EDatabaseError("Error in checkpoint");
  }
  SetDeltaHandler(nullptr);
  if (bm && BookmarkValid(bm))
    GotoBookmark(bm);
}

void TQvkbmMemTable::SaveToDatabase() {
  if (Trim(FSQL.Text()).empty())
    return;
  TUniQvConnection *conn = FindConnection(FDatabasename);
  auto q = NewQuery(FDatabasename);
  q->SetSessionName(FSessionname);
  q->SetRequestLive(true);
  q->SQL()->Assign(&FSQL);
  std::optional<tl::db::TTransactionScope> transaction;
  if (conn)
    transaction.emplace(*conn);
  q->Open();
  SaveToDataSet(q.get());
  if (transaction)
    transaction->Commit();
}

void TQvkbmMemTable::SetLiveMaster(bool live) {
  if (live == FLive)
    return;
  FLive = live;
  if (live)
    HookMaster();
  else
    UnhookMaster();
}

void TQvkbmMemTable::HookMaster() {
  TDataSource *src = MasterSource();
  if (!src || !src->DataSet())
    return;
  // The rows come from the query with the master's values; the table itself filters nothing.
  SetMasterSource(nullptr);
  FHookedMaster = src->DataSet();
  FHookedMaster->FreeNotification(this);
  FMasterAfterScroll = FHookedMaster->AfterScroll;
  FMasterAfterOpen = FHookedMaster->AfterOpen;
  FMasterBeforeClose = FHookedMaster->BeforeClose;
  FMasterBeforeScroll = FHookedMaster->BeforeScroll;
  FHookedMaster->BeforeScroll = [this](TDataSet *ds) {
    if (Active()) {
      TkbmMemTable::Close();
      FReloadDue = true;
    }
    if (FUseMasterTimer && FMasterTimerEnable)
      StartMasterTimer();
    if (FMasterBeforeScroll)
      FMasterBeforeScroll(ds);
  };
  FHookedMaster->AfterScroll = [this](TDataSet *ds) {
    // The timer is in charge while it is used, unless it is switched on and not running.
    const bool timerInCharge = FUseMasterTimer && !(FMasterTimerEnable && !MasterTimerRunning());
    if (!timerInCharge && FReloadDue) {
      ReloadFromMaster();
      if (OnAfterReload)
        OnAfterReload(this);
    }
    if (FMasterAfterScroll)
      FMasterAfterScroll(ds);
  };
  FHookedMaster->AfterOpen = [this](TDataSet *ds) {
    if (!Active())
      Open();
    if (FMasterAfterOpen)
      FMasterAfterOpen(ds);
  };
  FHookedMaster->BeforeClose = [this](TDataSet *ds) {
    if (Active())
      TkbmMemTable::Close();
    if (FMasterBeforeClose)
      FMasterBeforeClose(ds);
  };
}

void TQvkbmMemTable::ReloadFromMaster() {
  FReloadDue = false;
  DisableControls();
  tl::ScopeExit enable([this] { EnableControls(); });
  TkbmMemTable::Close();
  Open();
}

void TQvkbmMemTable::SetUseMasterTimer(bool u) {
  FMasterTimerEnable = false;
  FUseMasterTimer = u;
  if (u && !FTimerWnd) {
    FTimerWnd = tl::AllocateHWnd([this](UINT msg, WPARAM, LPARAM) -> LRESULT {
      if (msg == WM_TIMER)
        MasterTimerFired();
      return 0;
    });
  } else if (!u && FTimerWnd) {
    StopMasterTimer();
    tl::DeallocateHWnd(FTimerWnd);
    FTimerWnd = 0;
  } else {
    StopMasterTimer();
  }
}

void TQvkbmMemTable::SetMasterTimerEnable(bool e) {
  FMasterTimerEnable = e;
  if (e)
    StartMasterTimer();
  else
    StopMasterTimer();
}

bool TQvkbmMemTable::MasterTimerRunning() const { return FTimerWnd && tl::TimerActive(FTimerWnd, 1); }

// Switching on a running timer leaves it running, so a burst of scrolls reloads once.
void TQvkbmMemTable::StartMasterTimer() {
  if (FTimerWnd && !MasterTimerRunning())
    SetTimer(FTimerWnd, 1, static_cast<unsigned>(std::max(1, MasterReactionTime)));
}

void TQvkbmMemTable::StopMasterTimer() {
  if (FTimerWnd)
    KillTimer(FTimerWnd, 1);
}

void TQvkbmMemTable::MasterTimerFired() {
  StopMasterTimer();
  if (FReloadDue)
    ReloadFromMaster();
  if (OnAfterReload)
    OnAfterReload(this);
}

void TQvkbmMemTable::UnhookMaster() {
  if (!FHookedMaster)
    return;
  FHookedMaster->BeforeScroll = FMasterBeforeScroll;
  FHookedMaster->AfterScroll = FMasterAfterScroll;
  FHookedMaster->AfterOpen = FMasterAfterOpen;
  FHookedMaster->BeforeClose = FMasterBeforeClose;
  FHookedMaster->RemoveFreeNotification(this);
  FHookedMaster = nullptr;
}

void TQvkbmMemTable::Notification(TComponent *component, TOperation operation) {
  TkbmMemTable::Notification(component, operation);
  if (operation == opRemove && component == FHookedMaster)
    FHookedMaster = nullptr;
}

namespace {

std::string CsvText(const std::string &s, char separator) {
  if (s.empty())
    return s;
  if (s.find('"') != std::string::npos || s.find(separator) != std::string::npos)
    return "\"" + Trim(s) + "\"";
  return Trim(s);
}

} // namespace

void TQvkbmMemTable::SaveToCSVFile(const std::string &fileName, bool withHeader, char separator) {
  std::vector<TField *> fields;
  for (int i = 0; i < FieldCount(); ++i)
    if (Fields()[i]->FieldKind() == fkData && Fields()[i]->Tag() >= 0)
      fields.push_back(Fields()[i]);
  TField *last = FieldCount() > 0 ? Fields()[FieldCount() - 1] : nullptr;
  TStringList lines;
  if (withHeader) {
    std::string line;
    for (TField *f : fields)
      line += f->DisplayName() + (f == last ? "" : std::string(1, separator));
    lines.Add(line);
  }
  TBookmark bm = GetBookmark();
  DisableControls();
  for (First(); !Eof(); Next()) {
    std::string line;
    for (TField *f : fields) {
      std::string v;
      if (!f->IsNull()) {
        switch (f->DataType()) {
        case ftString: case ftWideString: case ftFixedChar: case ftMemo: case ftWideMemo: case ftFmtMemo:
          v = CsvText(f->AsString(), separator);
          break;
        case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint:
          v = IntToStr(f->AsLargeInt());
          break;
        case ftBoolean:
          v = BoolToSQL(f->AsBoolean());
          break;
        case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd:
          v = FloatToSQL(f->AsFloat());
          break;
        case ftDate:
          v = FormatDateTime(CvsDateFormat, f->AsDateTime());
          break;
        case ftDateTime: case ftTimeStamp:
          v = FormatDateTime(CvsDateTimeFormat, f->AsDateTime());
          break;
        default:
          v = CsvText(f->AsString(), separator);
        }
      }
      line += v + (f == last ? "" : std::string(1, separator));
    }
    lines.Add(line);
  }
  if (bm && BookmarkValid(bm))
    GotoBookmark(bm);
  EnableControls();
  lines.SaveToFile(fileName, true);
}

TField *TQvkbmMemTable::CreateTypedField(TComponent *owner, TDataSet *table, const std::string &name,
                                         std::string &displayFormat, int memoKind, int size, TFieldType fieldType,
                                         const std::string &fieldName) {
  TField *f = nullptr;
  displayFormat.clear();
  switch (fieldType) {
  case ftString: case ftWideString: case ftFixedChar:
    f = new TStringField(owner);
    break;
  case ftInteger: case ftAutoInc:
    f = new TIntegerField(owner);
    break;
  case ftBoolean:
    f = new TBooleanField(owner);
    break;
  case ftFloat:
    f = new TFloatField(owner);
    break;
  case ftCurrency:
    f = new TFloatField(owner);
    displayFormat = "#,##0.00;-#,##0.00;0.00";
    break;
  case ftDateTime: case ftDate: case ftTimeStamp:
    f = new TDateTimeField(owner);
    displayFormat = "DD-MM-YYYY HH:NN:SS";
    break;
  case ftMemo: case ftBlob: case ftWideMemo: case ftFmtMemo:
    if (memoKind == 0 || memoKind == 2)
      f = new TBlobField(owner);
    else if (memoKind == 1)
      f = new TMemoField(owner);
    else
      return nullptr;
    break;
  default:
    DatabaseErrorFmt("Fields of type %s are not supported", {FieldTypeName(fieldType)});
  }
  if (size > 0 && dynamic_cast<TStringField *>(f))
    f->SetSize(size);
  if (!displayFormat.empty())
    f->SetDisplayFormat(displayFormat);
  f->SetFieldName(fieldName);
  if (table)
    f->SetName(table->Name() + "_" + fieldName);
  f->SetDataSet(table);
  return f;
}

void TQvkbmMemTable::CreateFieldsFromQuery(const std::string &componentName, const std::string &databaseName,
                                           TDataSet *query) {
  try {
    SetName(componentName);
    FDatabasename = databaseName;
    FieldDefs().Clear();
    if (!query->Active())
      query->Open();
    for (int i = 0; i < query->FieldCount(); ++i) {
      TField *src = query->Fields()[i];
      if (src->FieldKind() != fkData)
        continue;
      TField *f = CreateFieldOfType(src->DataType(), Owner() ? Owner() : this);
      if (!f)
        DatabaseErrorFmt("Fields of type %s are not supported", {FieldTypeName(src->DataType())});
      if (src->Size() > 0 && dynamic_cast<TStringField *>(f))
        f->SetSize(src->Size());
      f->SetFieldName(src->FullName());
      f->SetDataSet(this);
    }
  } catch (const std::exception &e) {
    throw EDatabaseError("Error on creating " + Name() + " " + e.what());
  }
}
