#include "db/un_DataList.h"

#include <algorithm>

#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_CLASS(TDataItem, TdocOrderedItem)
TL_IMPLEMENT_CLASS(TStructuredDataItem, TDataItem)
TL_IMPLEMENT_CLASS(TDataList, TdocOrderedSet)

TL_PUBLISHED(TDataItem) {
  P.Integer("ID", [](const TDataItem *d) { return d->GetID(); }, [](TDataItem *d, int v) { d->SetID(v); });
}

void tl::db::InstallDataItemGenerator() {
  static const bool installed = [] {
    tl::SetGeneratorFunction([](const std::string &generatorName) {
      return static_cast<int>(NextGeneratorValue(dbkFirebird, DefaultDatabaseName, generatorName, 1));
    });
    return true;
  }();
  (void)installed;
}

namespace {

// Gives the statement list's text to the query.
void RunStatement(TUniQvQuery &q, const TStringList &sql) {
  q.Close();
  q.SQL()->SetText(sql.Text());
}

// Keeps a filter in the structure's where clause for one select only.
class TemporaryFilter {
public:
  TemporaryFilter(TWhereClause &clause, TdocItem *filter) : FClause(clause), FFilter(filter) {
    FFilter->AddRef();
    if (auto *f = dynamic_cast<TWhereFilter *>(FFilter))
      FClause.AddFilter(f);
    else
      FClause.AddGroup(static_cast<TWhereFilterGroup *>(FFilter));
  }
  TemporaryFilter(const TemporaryFilter &) = delete;
  TemporaryFilter &operator=(const TemporaryFilter &) = delete;
  ~TemporaryFilter() {
    if (auto *f = dynamic_cast<TWhereFilter *>(FFilter))
      FClause.RemoveFilter(f);
    else
      FClause.RemoveGroup(static_cast<TWhereFilterGroup *>(FFilter));
    FFilter->Release();
  }

private:
  TWhereClause &FClause;
  TdocItem *FFilter;
};

} // namespace

// ---------------------------------------------------------------- TDataItem

TDataItem::TDataItem() : FQuery(NewQuery(DefaultDatabaseName)) { tl::db::InstallDataItemGenerator(); }

TDataItem::~TDataItem() = default;

void TDataItem::LoadWithSelect() {
  auto select = FStructure->BuildSelectSQL();
  tl::ScopeExit reset([this] {
    FQuery->Close();
    FQuery->SQL()->Clear();
  });
  FQuery->Close();
  FQuery->SQL()->SetText(select->Text());
  FQuery->Open();
  if (!FQuery->IsEmpty()) {
    FQuery->First();
    LoadRow(FQuery.get());
  }
}

void TDataItem::LoadRow(TDataSet *dataSet) {
  LoadFromDataSet(dataSet);
  KeepAsRead(dataSet);
}

void TDataItem::KeepAsRead(TDataSet *dataSet) {
  FAsRead.clear();
  for (int i = 0; i < dataSet->FieldCount(); ++i) {
    TField *f = dataSet->Fields()[i];
    FAsRead.emplace_back(f->FieldName(), f->IsNull() ? Variant::Null() : f->AsVariant());
  }
}

void TDataItem::ReadBack() {
  auto select = std::make_unique<TUniQvQuery>();
  select->SetConnection(FQuery->Connection());
  std::string list = FStructure->KeyField()->FieldName + " as " + FStructure->KeyField()->DataName;
  for (TDataField *f : FStructure->Fields())
    list += ", " + f->FieldName + " as " + f->DataName;
  tl::db::OpenWith(*select,
                   "select " + list + " from " + FStructure->TableName + " where " +
                       FStructure->KeyField()->FieldName + " = :TL_KEY",
                   {{"TL_KEY", GetID()}});
  if (select->Eof())
    FAsRead.clear();
  else
    KeepAsRead(select.get());
}

std::string TDataItem::AsReadCondition(std::vector<std::pair<std::string, Variant>> &params) const {
  tl::db::TColumnsAsRead columns;
  for (TDataField *f : FStructure->Fields()) {
    if (f->DataType == dftBlob)
      continue;
    const auto was = std::find_if(FAsRead.begin(), FAsRead.end(),
                                  [&](const auto &c) { return SameText(c.first, f->DataName); });
    if (was != FAsRead.end())
      columns.emplace_back(f->FieldName, was->second);
  }
  return tl::db::AsReadCondition(columns, params);
}

void TDataItem::LoadByID(int id) {
  if (!FStructure)
    throw EIncompleteData("The objects datastructure is undefined");
  if (!FStructure->KeyField())
    throw EIncompleteData("No key field is specified");
  TemporaryFilter keep(FStructure->WhereClause(),
                       new TWhereFilter(FStructure->KeyField()->FieldName, loEqual, std::to_string(id)));
  LoadWithSelect();
}

void TDataItem::Insert() {
  if (!FStructure)
    throw EIncompleteData("The objects datastructure is undefined");
  auto sql = FStructure->BuildInsertSQL();
  tl::db::TTransactionScope tx(*FQuery->Connection());
  SetID(FStructure->NextID());
  RunStatement(*FQuery, *sql);
  SetParams(FQuery.get());
  FQuery->ExecSQL();
  // The next change starts from the row as stored.
  ReadBack();
  tx.Commit();
}

void TDataItem::Update() {
  if (!FStructure)
    throw EIncompleteData("The objects datastructure is undefined");
  auto sql = FStructure->BuildUpdateSQL();
  std::vector<std::pair<std::string, Variant>> asRead;
  if (!FAsRead.empty())
    sql->Add(AsReadCondition(asRead));
  tl::db::TTransactionScope tx(*FQuery->Connection());
  RunStatement(*FQuery, *sql);
  SetParams(FQuery.get());
  for (const auto &[name, value] : asRead)
    FQuery->ParamByName(name)->SetValue(value);
  tl::db::ExecAsRead(*FQuery);
  ReadBack();
  tx.Commit();
}

void TDataItem::Delete() {
  if (!FStructure)
    throw EIncompleteData("The objects datastructure is undefined");
  auto sql = FStructure->BuildDeleteSQL();
  std::vector<std::pair<std::string, Variant>> asRead;
  if (!FAsRead.empty())
    sql->Add(AsReadCondition(asRead));
  RunStatement(*FQuery, *sql);
  FQuery->ParamByName(FStructure->KeyField()->DataName)->SetAsInteger(GetID());
  for (const auto &[name, value] : asRead)
    FQuery->ParamByName(name)->SetValue(value);
  tl::db::ExecAsRead(*FQuery);
  FAsRead.clear();
}

void TDataItem::Save() {
  switch (FState) {
  case disNew: Insert(); break;
  case disChanged: Update(); break;
  case disDeleted: Delete(); break;
  case disStored: break;
  }
  FState = disStored;
}

// ---------------------------------------------------------------- TStructuredDataItem

TStructuredDataItem::~TStructuredDataItem() { SetStructure(nullptr); }

void TStructuredDataItem::SetStructure(TDataStructure *structure) {
  if (structure == FStructure)
    return;
  AddRefItem(structure);
  TDataStructure *old = FStructure;
  FStructure = structure;
  ReleaseItem(old);
}

// ---------------------------------------------------------------- TDataList

TDataList::TDataList() : FQuery(NewQuery(DefaultDatabaseName)) { tl::db::InstallDataItemGenerator(); }

TDataList::~TDataList() {
  // The items go before the structure they refer to.
  Clear();
  ReleaseItem(FStructure);
}

TDataStructure *TDataList::Structure() {
  if (!FStructure) {
    FStructure = CreateStructure();
    AddRefItem(FStructure);
  }
  return FStructure;
}

bool TDataList::Add(TObject *item) {
  const bool added = TdocOrderedSet::Add(item);
  if (auto *s = dynamic_cast<IStructuredDataItem *>(item))
    s->SetStructure(Structure());
  return added;
}

void TDataList::MarkDeleted(TObject *item) {
  if (auto *d = dynamic_cast<IDataItem *>(item))
    d->SetState(disDeleted);
}

TObject *TDataList::FindByID(int id) {
  for (TObject *o : Snapshot())
    if (auto *d = dynamic_cast<IDataItem *>(o); d && d->GetID() == id)
      return o;
  return nullptr;
}

void TDataList::SaveAll() {
  // All items or none: a refusal halfway rolls back what the list wrote before it and gives
  // every item back the state (and row as read) it had, so the whole list can be saved again.
  struct Before {
    IDataItem *Item;
    TDataItemState State;
    tl::db::TColumnsAsRead AsRead;
  };
  std::vector<Before> before;
  tl::db::TTransactionScope tx(*FQuery->Connection());
  try {
    for (TObject *o : Snapshot()) {
      auto *d = dynamic_cast<IDataItem *>(o);
      if (!d)
        continue;
      if (OnBeforeSaveItem && !OnBeforeSaveItem(o))
        continue;
      auto *item = dynamic_cast<TDataItem *>(o);
      before.push_back({d, d->GetState(), item ? item->AsRead() : tl::db::TColumnsAsRead{}});
      d->Save();
    }
    tx.Commit();
  } catch (...) {
    tx.Rollback();
    for (const Before &b : before) {
      b.Item->SetState(b.State);
      if (auto *item = dynamic_cast<TDataItem *>(b.Item))
        item->SetAsRead(b.AsRead);
    }
    throw;
  }
}

void TDataList::SaveToDataSet(TDataSet *dataSet) {
  for (TObject *o : Snapshot()) {
    auto *d = dynamic_cast<IDataItem *>(o);
    if (!d || d->GetState() == disDeleted)
      continue;
    d->SaveToDataSet(dataSet);
    if (OnItemWritten)
      OnItemWritten(o);
  }
}
