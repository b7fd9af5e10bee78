#include "platform/vcl/DBCtrls.h"

#include "platform/vcl/ControlImpl.h"

TL_IMPLEMENT_COMPONENT(TDBEdit, TCustomEdit)
TL_IMPLEMENT_COMPONENT(TDBMemo, TCustomMemo)
TL_IMPLEMENT_COMPONENT(TDBCheckBox, TCustomCheckBox)
TL_IMPLEMENT_COMPONENT(TDBRadioGroup, TCustomRadioGroup)
TL_IMPLEMENT_COMPONENT(TDBComboBox, TCustomComboBox)
TL_IMPLEMENT_COMPONENT(TDBLookupComboBox, TCustomComboBox)
TL_IMPLEMENT_COMPONENT(TDBDateEdit, TDateEdit)
TL_IMPLEMENT_COMPONENT(TDBImage, TImage)
TL_IMPLEMENT_COMPONENT(TDBText, TCustomLabel)

namespace tl::vcl {
class ControlDataLink : public TFieldDataLink {};
} // namespace tl::vcl

// ---------------------------------------------------------------- the link

TDBControlLink::TDBControlLink(TControl *control) : FLink(std::make_unique<tl::vcl::ControlDataLink>()) {
  (void)control;
  FLink->OnDataChange = [this](TObject *) {
    // The record read again because the user's own change started an edit would wipe out
    // what is being typed.
    if (FStartingEdit) return;
    if (OnDataChange) OnDataChange();
  };
  FLink->OnUpdateData = [this](TObject *) {
    if (OnUpdateData) OnUpdateData();
  };
  FLink->OnEditingChange = [this](TObject *) {
    if (OnStateChange) OnStateChange();
  };
  FLink->OnActiveChange = [this](TObject *) {
    if (OnStateChange) OnStateChange();
    if (OnDataChange) OnDataChange();
  };
}
TDBControlLink::~TDBControlLink() {
  FLink->OnDataChange = nullptr;
  FLink->OnUpdateData = nullptr;
  FLink->OnEditingChange = nullptr;
  FLink->OnActiveChange = nullptr;
  FLink->SetDataSource(nullptr);
}
TDataSource *TDBControlLink::DataSource() const { return FLink->DataSource(); }
void TDBControlLink::SetDataSource(TDataSource *ds) {
  FLink->SetDataSource(ds);
  if (OnDataChange) OnDataChange();
  if (OnStateChange) OnStateChange();
}
const std::string &TDBControlLink::DataField() const { return FLink->FieldName(); }
void TDBControlLink::SetDataField(const std::string &name) {
  FLink->SetFieldName(name);
  if (OnDataChange) OnDataChange();
  if (OnStateChange) OnStateChange();
}
TField *TDBControlLink::Field() const { return FLink->Field(); }
void TDBControlLink::SetReadOnly(bool v) {
  FReadOnly = v;
  FLink->SetReadOnly(v);
  if (OnStateChange) OnStateChange();
}
bool TDBControlLink::CanModify() const {
  TDataSet *ds = FLink->DataSet();
  return !FReadOnly && FLink->Field() && FLink->CanModify() && ds && ds->CanModify();
}
bool TDBControlLink::Edit() {
  if (!CanModify()) return false;
  if (FLink->Editing()) return true;
  FStartingEdit = true;
  bool ok = false;
  try {
    ok = FLink->Edit();
  } catch (...) {
    FStartingEdit = false;
    throw;
  }
  FStartingEdit = false;
  return ok;
}
void TDBControlLink::Modified() { FLink->SetModified(); }
void TDBControlLink::UpdateRecord() {
  if (FLink->Modified()) FLink->UpdateRecord();
}

// ---------------------------------------------------------------- edit

TDBEdit::TDBEdit(TComponent *AOwner) : TCustomEdit(AOwner), FLink(this) {
  FLink.OnDataChange = [this] { DataChange(); };
  FLink.OnUpdateData = [this] {
    if (TField *f = FLink.Field()) f->SetText(FText);
  };
  FLink.OnStateChange = [this] {
    TCustomEdit::SetReadOnly(FOwnReadOnly || !FLink.CanModify());
  };
  TCustomEdit::SetReadOnly(true);
}
TDBEdit::~TDBEdit() {
  ReleaseNativeHooks();
  FLink.OnDataChange = FLink.OnUpdateData = FLink.OnStateChange = nullptr;
}
void TDBEdit::SetReadOnly(bool v) {
  FOwnReadOnly = v;
  FLink.SetReadOnly(v);
  TCustomEdit::SetReadOnly(v || !FLink.CanModify());
}
void TDBEdit::DataChange() {
  TField *f = FLink.Field();
  std::string t = f ? (Focused() ? f->Text() : f->DisplayText()) : "";
  if (f && f->Size() > 0 && (f->DataType() == ftString || f->DataType() == ftWideString)) FMaxLength = f->Size();
  FText = ApplyCharCase(t);
  FModified = false;
  Changed(chText | chOther);
  Change();
  TCustomEdit::SetReadOnly(FOwnReadOnly || !FLink.CanModify());
}
void TDBEdit::UserTyped(const std::string &newText) {
  if (!FLink.Edit()) {
    Changed(chText);
    return;
  }
  TCustomEdit::UserTyped(newText);
  FLink.Modified();
}
void TDBEdit::DoExit() {
  // The value goes into the record when the edit is left; a value the field refuses keeps
  // the focus here.
  FLink.UpdateRecord();
  TCustomEdit::DoExit();
}
void TDBEdit::Notification(TComponent *component, TOperation operation) {
  TCustomEdit::Notification(component, operation);
  if (operation == opRemove && component == FLink.DataSource()) FLink.SetDataSource(nullptr);
}

// ---------------------------------------------------------------- memo

TDBMemo::TDBMemo(TComponent *AOwner) : TCustomMemo(AOwner), FLink(this) {
  FLink.OnDataChange = [this] { DataChange(); };
  FLink.OnUpdateData = [this] {
    if (TField *f = FLink.Field()) f->SetAsString(Text());
  };
  FLink.OnStateChange = [this] { TCustomMemo::SetReadOnly(FOwnReadOnly || !FLink.CanModify()); };
  TCustomMemo::SetReadOnly(true);
}
TDBMemo::~TDBMemo() {
  ReleaseNativeHooks();
  FLink.OnDataChange = FLink.OnUpdateData = FLink.OnStateChange = nullptr;
}
void TDBMemo::SetReadOnly(bool v) {
  FOwnReadOnly = v;
  FLink.SetReadOnly(v);
  TCustomMemo::SetReadOnly(v || !FLink.CanModify());
}
void TDBMemo::DataChange() {
  TField *f = FLink.Field();
  FLinesSyncing = true;
  FLines->SetText(f ? f->AsString() : "");
  FLinesSyncing = false;
  FText = Text();
  Changed(chText);
  TCustomMemo::SetReadOnly(FOwnReadOnly || !FLink.CanModify());
}
void TDBMemo::UserTyped(const std::string &newText) {
  if (!FLink.Edit()) {
    Changed(chText);
    return;
  }
  TCustomMemo::UserTyped(newText);
  FLink.Modified();
}
void TDBMemo::Notification(TComponent *component, TOperation operation) {
  TCustomMemo::Notification(component, operation);
  if (operation == opRemove && component == FLink.DataSource()) FLink.SetDataSource(nullptr);
}

// ---------------------------------------------------------------- check box

namespace {
bool InList(const std::string &list, const std::string &v) {
  for (auto &part : SplitString(list, ";"))
    if (SameText(Trim(part), v)) return true;
  return false;
}
std::string FirstOf(const std::string &list) {
  auto parts = SplitString(list, ";");
  return parts.empty() ? "" : parts.front();
}
} // namespace

TDBCheckBox::TDBCheckBox(TComponent *AOwner) : TCustomCheckBox(AOwner), FLink(this) {
  FLink.OnDataChange = [this] { DataChange(); };
  FLink.OnUpdateData = [this] {
    TField *f = FLink.Field();
    if (!f) return;
    if (f->DataType() == ftBoolean) f->SetAsBoolean(FState == cbChecked);
    else if (FState == cbGrayed) f->Clear();
    else f->SetAsString(FState == cbChecked ? FirstOf(FValueChecked) : FirstOf(FValueUnchecked));
  };
}
TDBCheckBox::~TDBCheckBox() {
  ReleaseNativeHooks();
  FLink.OnDataChange = FLink.OnUpdateData = FLink.OnStateChange = nullptr;
}
void TDBCheckBox::DataChange() {
  TField *f = FLink.Field();
  TCheckBoxState s = cbGrayed;
  if (f && !f->IsNull()) {
    if (f->DataType() == ftBoolean) s = f->AsBoolean() ? cbChecked : cbUnchecked;
    else if (InList(FValueChecked, f->AsString())) s = cbChecked;
    else if (InList(FValueUnchecked, f->AsString())) s = cbUnchecked;
  }
  FReading = true;
  FState = s;
  Changed(chOther);
  FReading = false;
}
void TDBCheckBox::Toggle() {
  if (!FLink.Edit()) {
    Changed(chOther);
    return;
  }
  TCustomCheckBox::Toggle();
  FLink.Modified();
  FLink.UpdateRecord();
}
void TDBCheckBox::Notification(TComponent *component, TOperation operation) {
  TCustomCheckBox::Notification(component, operation);
  if (operation == opRemove && component == FLink.DataSource()) FLink.SetDataSource(nullptr);
}

// ---------------------------------------------------------------- radio group

TDBRadioGroup::TDBRadioGroup(TComponent *AOwner) : TCustomRadioGroup(AOwner), FLink(this) {
  FLink.OnDataChange = [this] { DataChange(); };
  FItems->OnChange = [this](TObject *) {
    UpdateButtons();
    DataChange();
  };
  FValues.OnChange = [this](TObject *) { DataChange(); };
  FLink.OnUpdateData = [this] {
    if (TField *f = FLink.Field()) {
      if (FItemIndex < 0) f->Clear();
      else f->SetText(Value());
    }
  };
}
TDBRadioGroup::~TDBRadioGroup() {
  ReleaseNativeHooks();
  FValues.OnChange = nullptr;
  FLink.OnDataChange = FLink.OnUpdateData = FLink.OnStateChange = nullptr;
}
std::string TDBRadioGroup::Value() const {
  if (FItemIndex < 0) return "";
  if (FItemIndex < FValues.Count()) return FValues.Get(FItemIndex);
  return FItems->Get(FItemIndex);
}
void TDBRadioGroup::DataChange() {
  TField *f = FLink.Field();
  int idx = -1;
  if (f && !f->IsNull()) {
    std::string v = f->Text();
    for (int i = 0; i < FItems->Count(); ++i) {
      std::string iv = i < FValues.Count() ? FValues.Get(i) : FItems->Get(i);
      if (SameText(iv, v)) idx = i;
    }
  }
  FReading = true;
  TCustomRadioGroup::SetItemIndex(idx);
  FReading = false;
}
bool TDBRadioGroup::CanModify() const { return FReading || const_cast<TDBControlLink &>(FLink).Edit(); }
void TDBRadioGroup::SetItemIndex(int i) {
  if (!FReading && !FLink.Edit()) return;
  TCustomRadioGroup::SetItemIndex(i);
}
void TDBRadioGroup::Click() {
  if (!FReading) {
    FLink.Modified();
    FLink.UpdateRecord();
  }
  TCustomRadioGroup::Click();
}
void TDBRadioGroup::Notification(TComponent *component, TOperation operation) {
  TCustomRadioGroup::Notification(component, operation);
  if (operation == opRemove && component == FLink.DataSource()) FLink.SetDataSource(nullptr);
}

// ---------------------------------------------------------------- combo boxes

TDBComboBox::TDBComboBox(TComponent *AOwner) : TCustomComboBox(AOwner), FLink(this) {
  FLink.OnDataChange = [this] { DataChange(); };
  FLink.OnUpdateData = [this] {
    if (TField *f = FLink.Field()) f->SetText(FText);
  };
  FLink.OnStateChange = [this] { FReadOnly = !FLink.CanModify(); };
}
TDBComboBox::~TDBComboBox() {
  ReleaseNativeHooks();
  FLink.OnDataChange = FLink.OnUpdateData = FLink.OnStateChange = nullptr;
}
void TDBComboBox::DataChange() {
  TField *f = FLink.Field();
  std::string t = f ? f->Text() : "";
  FItemIndex = FItems->IndexOf(t);
  FText = FStyle == csDropDownList && FItemIndex < 0 ? "" : t;
  FReadOnly = !FLink.CanModify();
  Changed(chOther | chText);
}
void TDBComboBox::UserSelect(int index) {
  if (!FLink.Edit()) {
    Changed(chOther | chText);
    return;
  }
  TCustomComboBox::UserSelect(index);
  FLink.Modified();
  FLink.UpdateRecord();
}
void TDBComboBox::UserTyped(const std::string &text) {
  if (!FLink.Edit()) {
    Changed(chText);
    return;
  }
  TCustomComboBox::UserTyped(text);
  FLink.Modified();
}
void TDBComboBox::Notification(TComponent *component, TOperation operation) {
  TCustomComboBox::Notification(component, operation);
  if (operation == opRemove && component == FLink.DataSource()) FLink.SetDataSource(nullptr);
}

TDBLookupComboBox::TDBLookupComboBox(TComponent *AOwner) : TCustomComboBox(AOwner), FLink(this) {
  FStyle = csDropDownList;
  FLink.OnDataChange = [this] { DataChange(); };
  FLink.OnUpdateData = [this] {
    if (TField *f = FLink.Field()) f->SetValue(FKeyValue);
  };
  FLink.OnStateChange = [this] { FReadOnly = !FLink.CanModify(); };
}
TDBLookupComboBox::~TDBLookupComboBox() {
  ReleaseNativeHooks();
  FLink.OnDataChange = FLink.OnUpdateData = FLink.OnStateChange = nullptr;
}
void TDBLookupComboBox::SetListSource(TDataSource *ds) {
  if (FListSource) FListSource->RemoveFreeNotification(this);
  FListSource = ds;
  if (ds) ds->FreeNotification(this);
  RefreshList();
}
void TDBLookupComboBox::SetKeyField(const std::string &f) {
  FKeyField = f;
  RefreshList();
}
void TDBLookupComboBox::SetListField(const std::string &f) {
  FListField = f;
  RefreshList();
}
void TDBLookupComboBox::RefreshList() {
  FKeys.clear();
  FItems->BeginUpdate();
  FItems->Clear();
  TDataSet *ds = FListSource ? FListSource->DataSet() : nullptr;
  if (ds && ds->Active() && !FKeyField.empty() && !FListField.empty()) {
    TField *kf = ds->FindField(FKeyField);
    TField *lf = ds->FindField(FListField);
    if (kf && lf) {
      // The list is read without moving the list's cursor for good.
      auto bm = ds->GetBookmark();
      ds->DisableControls();
      try {
        for (ds->First(); !ds->Eof(); ds->Next()) {
          FKeys.push_back(kf->Value());
          FItems->Add(lf->DisplayText());
        }
      } catch (...) {
        ds->GotoBookmark(bm);
        ds->EnableControls();
        FItems->EndUpdate();
        throw;
      }
      ds->GotoBookmark(bm);
      ds->EnableControls();
    }
  }
  FItems->EndUpdate();
  DataChange();
}
void TDBLookupComboBox::SetKeyValue(const Variant &v) {
  FKeyValue = v;
  FItemIndex = -1;
  for (size_t i = 0; i < FKeys.size(); ++i)
    if (!v.IsNullOrEmpty() && !FKeys[i].IsNullOrEmpty() && FKeys[i] == v) FItemIndex = static_cast<int>(i);
  FText = FItemIndex >= 0 ? FItems->Get(FItemIndex) : "";
  Changed(chOther | chText);
}
void TDBLookupComboBox::DataChange() {
  TField *f = FLink.Field();
  SetKeyValue(f ? f->Value() : Variant());
  FReadOnly = !FLink.CanModify();
}
void TDBLookupComboBox::UserSelect(int index) {
  if (index < 0 || index >= static_cast<int>(FKeys.size()) || !FLink.Edit()) {
    Changed(chOther | chText);
    return;
  }
  SetKeyValue(FKeys[static_cast<size_t>(index)]);
  FLink.Modified();
  FLink.UpdateRecord();
  if (OnChange) OnChange(this);
  if (OnSelect) OnSelect(this);
}
void TDBLookupComboBox::Notification(TComponent *component, TOperation operation) {
  TCustomComboBox::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FLink.DataSource()) FLink.SetDataSource(nullptr);
  if (component == FListSource) {
    FListSource = nullptr;
    FKeys.clear();
    FItems->Clear();
  }
}

// ---------------------------------------------------------------- date edit

TDBDateEdit::TDBDateEdit(TComponent *AOwner) : TDateEdit(AOwner), FLink(this) {
  FLink.OnDataChange = [this] { DataChange(); };
  FLink.OnUpdateData = [this] {
    if (TField *f = FLink.Field()) {
      if (FDate == 0) f->Clear();
      else f->SetAsDateTime(FDate);
    }
  };
  FLink.OnStateChange = [this] { TDateEdit::SetReadOnly(FOwnReadOnly || !FLink.CanModify()); };
  OnDateChange = [this](TObject *) {
    if (FReading) return;
    if (!FLink.Edit()) {
      DataChange();
      return;
    }
    FLink.Modified();
    FLink.UpdateRecord();
  };
  TDateEdit::SetReadOnly(true);
}
TDBDateEdit::~TDBDateEdit() {
  ReleaseNativeHooks();
  FLink.OnDataChange = FLink.OnUpdateData = FLink.OnStateChange = nullptr;
}
void TDBDateEdit::SetReadOnly(bool v) {
  FOwnReadOnly = v;
  FLink.SetReadOnly(v);
  TDateEdit::SetReadOnly(v || !FLink.CanModify());
}
void TDBDateEdit::DataChange() {
  TField *f = FLink.Field();
  FReading = true;
  SetDate(f && !f->IsNull() ? f->AsDateTime() : 0);
  FReading = false;
  TDateEdit::SetReadOnly(FOwnReadOnly || !FLink.CanModify());
}
void TDBDateEdit::Notification(TComponent *component, TOperation operation) {
  TDateEdit::Notification(component, operation);
  if (operation == opRemove && component == FLink.DataSource()) FLink.SetDataSource(nullptr);
}

// ---------------------------------------------------------------- image and text

TDBImage::TDBImage(TComponent *AOwner) : TImage(AOwner), FLink(this) {
  FStretch = true;
  FProportional = true;
  FLink.OnDataChange = [this] { DataChange(); };
  FLink.OnUpdateData = [this] {
    if (TField *f = FLink.Field()) {
      if (FPicture.Empty()) f->Clear();
      else f->SetAsBytes(FPicture.Graphic()->SaveToBytes("PNG"));
    }
  };
}
TDBImage::~TDBImage() {
  ReleaseNativeHooks();
  FLink.OnDataChange = FLink.OnUpdateData = FLink.OnStateChange = nullptr;
}
void TDBImage::DataChange() {
  TField *f = FLink.Field();
  FReading = true;
  if (!f || f->IsNull() || f->AsBytes().empty()) {
    FPicture.Clear();
  } else {
    TBitmap b;
    try {
      b.LoadFromBytes(f->AsBytes());
      FPicture.SetGraphic(&b);
    } catch (const EInvalidGraphic &) {
      // Bytes that are no picture show nothing rather than failing the whole window.
      FPicture.Clear();
    }
  }
  FReading = false;
}
bool TDBImage::LoadPicture(const TGraphic *g) {
  if (!FLink.Edit()) return false;
  FPicture.SetGraphic(g);
  FLink.Modified();
  FLink.UpdateRecord();
  return true;
}
void TDBImage::Notification(TComponent *component, TOperation operation) {
  TImage::Notification(component, operation);
  if (operation == opRemove && component == FLink.DataSource()) FLink.SetDataSource(nullptr);
}

TDBText::TDBText(TComponent *AOwner) : TCustomLabel(AOwner), FLink(this) {
  FLink.OnDataChange = [this] {
    TField *f = FLink.Field();
    SetText(f ? f->DisplayText() : "");
  };
}
TDBText::~TDBText() {
  ReleaseNativeHooks();
  FLink.OnDataChange = FLink.OnUpdateData = FLink.OnStateChange = nullptr;
}
void TDBText::Notification(TComponent *component, TOperation operation) {
  TCustomLabel::Notification(component, operation);
  if (operation == opRemove && component == FLink.DataSource()) FLink.SetDataSource(nullptr);
}
