// Data sources and data links: how data sets tell their controls and details what changed.

#include <algorithm>

#include "platform/db/DB.h"
#include "platform/rtl/ScopeGuard.h"

// ---------------------------------------------------------------- TDataSource

TL_IMPLEMENT_COMPONENT(TDataSource, TComponent)
TL_REGISTER_CLASS(TDataSource)

TL_PUBLISHED(TDataSource) {
  P.Object<TDataSet>("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet);
  P.Boolean("Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled);
  P.Boolean("AutoEdit", &TDataSource::AutoEdit, &TDataSource::SetAutoEdit);
}

TDataSource::TDataSource(TComponent *owner) : TComponent(owner) {}

TDataSource::~TDataSource() {
  SetDestroying();
  if (FDataSet) FDataSet->RemoveDataSource(this);
  FDataSet = nullptr;
  auto links = FLinks;
  FLinks.clear();
  for (TDataLink *l : links) {
    l->FDataSource = nullptr;
    l->UpdateState();
  }
}

void TDataSource::SetDataSet(TDataSet *ds) {
  if (ds == FDataSet) return;
  if (FDataSet) FDataSet->RemoveDataSource(this);
  FDataSet = ds;
  if (ds) ds->AddDataSource(this);
  DataEvent(deUpdateState, 0);
}

void TDataSource::SetEnabled(bool e) {
  if (e == FEnabled) return;
  FEnabled = e;
  DataEvent(deUpdateState, 0);
}

TDataSetState TDataSource::State() const { return FState; }

void TDataSource::Edit() {
  if (FAutoEdit && FDataSet && FState == dsBrowse) FDataSet->Edit();
}

bool TDataSource::IsLinkedTo(const TDataSet *ds) const {
  for (const TDataSet *d = FDataSet; d;) {
    if (d == ds) return true;
    TDataSource *m = d->MasterSource();
    d = m ? m->DataSet() : nullptr;
    if (d == FDataSet) break;
  }
  return false;
}

void TDataSource::AddLink(TDataLink *l) {
  if (std::find(FLinks.begin(), FLinks.end(), l) == FLinks.end()) FLinks.push_back(l);
}

void TDataSource::RemoveLink(TDataLink *l) {
  auto it = std::find(FLinks.begin(), FLinks.end(), l);
  if (it != FLinks.end()) FLinks.erase(it);
}

void TDataSource::DataSetGone() {
  FDataSet = nullptr;
  DataEvent(deUpdateState, 0);
}

void TDataSource::DataEvent(TDataEvent event, intptr_t info) {
  if (event == deUpdateState) {
    TDataSetState ns = FEnabled && FDataSet ? FDataSet->State() : dsInactive;
    if (ns == FState) return;
    TDataSetState prior = FState;
    FState = ns;
    auto links = FLinks;
    for (TDataLink *l : links)
      if (std::find(FLinks.begin(), FLinks.end(), l) != FLinks.end()) l->DataEvent(deUpdateState, 0);
    // The handlers belong to the owner; one that is being freed hears nothing more.
    if (!IsDestroying() && !(Owner() && Owner()->IsDestroying())) {
      if (OnStateChange) OnStateChange(this);
      if (prior == dsInactive && OnDataChange) OnDataChange(this, nullptr);
    }
    return;
  }
  if (FState == dsInactive) return;
  auto links = FLinks;
  for (TDataLink *l : links)
    if (std::find(FLinks.begin(), FLinks.end(), l) != FLinks.end()) l->DataEvent(event, info);
  if (IsDestroying() || (Owner() && Owner()->IsDestroying())) return;
  switch (event) {
  case deFieldChange: case deRecordChange: case deDataSetChange: case deDataSetScroll: case deLayoutChange:
    if (OnDataChange) OnDataChange(this, event == deFieldChange ? reinterpret_cast<TField *>(info) : nullptr);
    break;
  case deUpdateRecord:
    if (OnUpdateData) OnUpdateData(this);
    break;
  default:
    break;
  }
}

// ---------------------------------------------------------------- TDataLink

TDataLink::~TDataLink() {
  if (FDataSource) FDataSource->RemoveLink(this);
  FDataSource = nullptr;
}

void TDataLink::SetDataSource(TDataSource *ds) {
  if (ds == FDataSource) return;
  if (FDataSource) FDataSource->RemoveLink(this);
  FDataSource = ds;
  if (ds) ds->AddLink(this);
  UpdateState();
}

TDataSet *TDataLink::DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }

void TDataLink::SetReadOnly(bool r) {
  if (r == FReadOnly) return;
  FReadOnly = r;
  UpdateState();
}

bool TDataLink::Edit() {
  if (!FReadOnly && FDataSource) FDataSource->Edit();
  return FEditing;
}

void TDataLink::UpdateRecord() {
  auto updating = tl::SetForScope(FUpdating, true);
  UpdateData();
}

int TDataLink::RecordCount() const {
  TDataSet *ds = DataSet();
  return ds && ds->Active() ? ds->RecordCount() : 0;
}

int TDataLink::ActiveRecord() const {
  TDataSet *ds = DataSet();
  return ds && ds->Active() ? ds->RecordIndex() : -1;
}

void TDataLink::UpdateState() {
  TDataSetState s = FDataSource ? FDataSource->State() : dsInactive;
  bool active = s != dsInactive;
  if (active != FActive) {
    FActive = active;
    ActiveChanged();
  }
  bool editing = (s == dsEdit || s == dsInsert) && !FReadOnly;
  if (editing != FEditing) {
    FEditing = editing;
    EditingChanged();
  }
}

void TDataLink::DataEvent(TDataEvent event, intptr_t info) {
  if (event == deUpdateState) {
    UpdateState();
    return;
  }
  if (!FActive) return;
  switch (event) {
  case deFieldChange: case deRecordChange:
    if (!FUpdating) RecordChanged(reinterpret_cast<TField *>(info));
    break;
  case deDataSetChange:
    DataSetChanged();
    break;
  case deDataSetScroll:
    DataSetScrolled(static_cast<int>(info));
    break;
  case deLayoutChange:
    LayoutChanged();
    break;
  case deUpdateRecord:
    UpdateRecord();
    break;
  case deCheckBrowseMode:
    CheckBrowseMode();
    break;
  case deFocusControl:
    if (info) FocusControl(*reinterpret_cast<TField **>(info));
    break;
  default:
    break;
  }
}

// ---------------------------------------------------------------- TFieldDataLink

void TFieldDataLink::SetFieldName(const std::string &name) {
  if (name == FFieldName) return;
  FFieldName = name;
  UpdateField();
}

void TFieldDataLink::UpdateField() {
  TDataSet *ds = DataSet();
  TField *f = Active() && ds && !FFieldName.empty() ? ds->FindField(FFieldName) : nullptr;
  if (f != FField) {
    FField = f;
    RecordChanged(nullptr);
  }
}

bool TFieldDataLink::CanModify() const { return !ReadOnly() && FField && FField->CanModify(); }

void TFieldDataLink::Reset() { RecordChanged(nullptr); }

void TFieldDataLink::ActiveChanged() {
  UpdateField();
  if (OnActiveChange) OnActiveChange(nullptr);
}

void TFieldDataLink::EditingChanged() {
  if (OnEditingChange) OnEditingChange(nullptr);
}

void TFieldDataLink::LayoutChanged() { UpdateField(); }

void TFieldDataLink::RecordChanged(TField *field) {
  if (field && field != FField) return;
  FModified = false;
  if (OnDataChange) OnDataChange(nullptr);
}

void TFieldDataLink::UpdateData() {
  if (!FModified) return;
  if (FField && OnUpdateData) OnUpdateData(nullptr);
  FModified = false;
}
