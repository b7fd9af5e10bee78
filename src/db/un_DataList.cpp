#include "db/un_DataList.h"

#include "db/DBUtils.h"
#include "platform/rtl/ScopeGuard.h"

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
    LoadFromDataSet(FQuery.get());
  }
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
  SetID(FStructure->NextID());
  RunStatement(*FQuery, *sql);
  SetParams(FQuery.get());
  FQuery->ExecSQL();
}

void TDataItem::Update() {
  if (!FStructure)
    throw EIncompleteData("The objects datastructure is undefined");
  auto sql = FStructure->BuildUpdateSQL();
  RunStatement(*FQuery, *sql);
  SetParams(FQuery.get());
  FQuery->ExecSQL();
}

void TDataItem::Delete() {
  if (!FStructure)
    throw EIncompleteData("The objects datastructure is undefined");
  auto sql = FStructure->BuildDeleteSQL();
  RunStatement(*FQuery, *sql);
  FQuery->ParamByName(FStructure->KeyField()->DataName)->SetAsInteger(GetID());
  FQuery->ExecSQL();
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
  for (TObject *o : Snapshot()) {
    auto *d = dynamic_cast<IDataItem *>(o);
    if (!d)
      continue;
    if (OnBeforeSaveItem && !OnBeforeSaveItem(o))
      continue;
    d->Save();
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
