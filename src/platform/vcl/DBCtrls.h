#pragma once
// Data-aware controls: each shows one field of the current record of a data source, writes
// the user's change into the record (putting the data set in edit state) and is read-only when
// the field or data set cannot be changed.

#include <memory>
#include <string>

#include "platform/db/DB.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"

namespace tl::vcl {
class ControlDataLink;
}

// What every data-aware control has: the source, the field name, read-only.
class TDBControlLink {
public:
  explicit TDBControlLink(TControl *control);
  ~TDBControlLink();
  TDataSource *DataSource() const;
  void SetDataSource(TDataSource *ds);
  const std::string &DataField() const;
  void SetDataField(const std::string &name);
  TField *Field() const;
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v);
  // True when the user may change the value now (source active, field and set modifiable).
  bool CanModify() const;
  // Puts the data set in edit state for a change by the user; false when it cannot.
  bool Edit();
  void Modified();
  // Writes the pending value now (the data set posts through UpdateRecord as well).
  void UpdateRecord();

  std::function<void()> OnDataChange;  // read the field into the control
  std::function<void()> OnUpdateData;  // write the control into the field
  std::function<void()> OnStateChange; // editing / active changed

private:
  std::unique_ptr<tl::vcl::ControlDataLink> FLink;
  bool FReadOnly = false;
  bool FStartingEdit = false;
};

// The members every data-aware control shows, through its link FLink: the data source, the
// field's name and the field itself.
#define TL_DB_CONTROL_LINK_MEMBERS                                                                \
  TDataSource *DataSource() const { return FLink.DataSource(); }                                  \
  void SetDataSource(TDataSource *ds) { FLink.SetDataSource(ds); }                                \
  const std::string &DataField() const { return FLink.DataField(); }                              \
  void SetDataField(const std::string &f) { FLink.SetDataField(f); }                              \
  TField *Field() const { return FLink.Field(); }

class TDBEdit : public TCustomEdit {
  TL_CLASS(TDBEdit, TCustomEdit)
public:
  explicit TDBEdit(TComponent *AOwner);
  ~TDBEdit() override;
  TL_DB_CONTROL_LINK_MEMBERS
  void SetReadOnly(bool v) override;
  void UserTyped(const std::string &newText) override;
  void DoExit() override;

protected:
  void Notification(TComponent *component, TOperation operation) override;
  void DataChange();
  TDBControlLink FLink;
  bool FOwnReadOnly = false;
};

class TDBMemo : public TCustomMemo {
  TL_CLASS(TDBMemo, TCustomMemo)
public:
  explicit TDBMemo(TComponent *AOwner);
  ~TDBMemo() override;
  TL_DB_CONTROL_LINK_MEMBERS
  void SetReadOnly(bool v) override;
  void UserTyped(const std::string &newText) override;

protected:
  void Notification(TComponent *component, TOperation operation) override;
  void DataChange();
  TDBControlLink FLink;
  bool FOwnReadOnly = false;
};

class TDBCheckBox : public TCustomCheckBox {
  TL_CLASS(TDBCheckBox, TCustomCheckBox)
public:
  explicit TDBCheckBox(TComponent *AOwner);
  ~TDBCheckBox() override;
  TL_DB_CONTROL_LINK_MEMBERS
  bool ReadOnly() const { return FLink.ReadOnly(); }
  void SetReadOnly(bool v) { FLink.SetReadOnly(v); }
  // Texts of a string field that mean checked and unchecked ("T"/"F" in this system);
  // several may be given separated by ";", the first is written.
  const std::string &ValueChecked() const { return FValueChecked; }
  void SetValueChecked(const std::string &v) {
    FValueChecked = v;
    DataChange();
  }
  const std::string &ValueUnchecked() const { return FValueUnchecked; }
  void SetValueUnchecked(const std::string &v) {
    FValueUnchecked = v;
    DataChange();
  }
  void Toggle() override;

protected:
  void Notification(TComponent *component, TOperation operation) override;
  void DataChange();
  TDBControlLink FLink;
  std::string FValueChecked = "True";
  std::string FValueUnchecked = "False";
  bool FReading = false;
};

class TDBRadioGroup : public TCustomRadioGroup {
  TL_CLASS(TDBRadioGroup, TCustomRadioGroup)
public:
  explicit TDBRadioGroup(TComponent *AOwner);
  ~TDBRadioGroup() override;
  TL_DB_CONTROL_LINK_MEMBERS
  bool ReadOnly() const { return FLink.ReadOnly(); }
  void SetReadOnly(bool v) { FLink.SetReadOnly(v); }
  // The field values of the items in order; without them the item texts are the values.
  TStrings *Values() { return &FValues; }
  void SetItemIndex(int i) override;
  std::string Value() const;

protected:
  void Notification(TComponent *component, TOperation operation) override;
  bool CanModify() const override;
  void Click() override;
  void DataChange();
  TDBControlLink FLink;
  TStringList FValues;
  bool FReading = false;
};

class TDBComboBox : public TCustomComboBox {
  TL_CLASS(TDBComboBox, TCustomComboBox)
public:
  explicit TDBComboBox(TComponent *AOwner);
  ~TDBComboBox() override;
  TL_DB_CONTROL_LINK_MEMBERS
  void UserSelect(int index) override;
  void UserTyped(const std::string &text) override;

protected:
  void Notification(TComponent *component, TOperation operation) override;
  void DataChange();
  TDBControlLink FLink;
};

// Shows ListField of the ListSource row whose KeyField equals the data field, and writes the
// key of the chosen row.
class TDBLookupComboBox : public TCustomComboBox {
  TL_CLASS(TDBLookupComboBox, TCustomComboBox)
public:
  explicit TDBLookupComboBox(TComponent *AOwner);
  ~TDBLookupComboBox() override;
  TL_DB_CONTROL_LINK_MEMBERS
  TDataSource *ListSource() const { return FListSource; }
  void SetListSource(TDataSource *ds);
  const std::string &KeyField() const { return FKeyField; }
  void SetKeyField(const std::string &f);
  const std::string &ListField() const { return FListField; }
  void SetListField(const std::string &f);
  Variant KeyValue() const { return FKeyValue; }
  void SetKeyValue(const Variant &v);
  // Reads the rows of the list source again.
  void RefreshList();
  void UserSelect(int index) override;

protected:
  void Notification(TComponent *component, TOperation operation) override;
  void DataChange();
  TDBControlLink FLink;
  TDataSource *FListSource = nullptr;
  std::string FKeyField, FListField;
  std::vector<Variant> FKeys;
  Variant FKeyValue;
};

class TDBDateEdit : public TDateEdit {
  TL_CLASS(TDBDateEdit, TDateEdit)
public:
  explicit TDBDateEdit(TComponent *AOwner);
  ~TDBDateEdit() override;
  TL_DB_CONTROL_LINK_MEMBERS
  void SetReadOnly(bool v) override;

protected:
  void Notification(TComponent *component, TOperation operation) override;
  void DataChange();
  TDBControlLink FLink;
  bool FReading = false;
  bool FOwnReadOnly = false;
};

// Shows a picture held in a blob field (PNG, JPEG, BMP bytes); LoadPicture writes one.
class TDBImage : public TImage {
  TL_CLASS(TDBImage, TImage)
public:
  explicit TDBImage(TComponent *AOwner);
  ~TDBImage() override;
  TL_DB_CONTROL_LINK_MEMBERS
  bool ReadOnly() const { return FLink.ReadOnly(); }
  void SetReadOnly(bool v) { FLink.SetReadOnly(v); }
  // Puts the picture in the field (edit state); false when the field cannot be changed.
  bool LoadPicture(const TGraphic *g);

protected:
  void Notification(TComponent *component, TOperation operation) override;
  void DataChange();
  TDBControlLink FLink;
  bool FReading = false;
};

class TDBText : public TCustomLabel {
  TL_CLASS(TDBText, TCustomLabel)
public:
  explicit TDBText(TComponent *AOwner);
  ~TDBText() override;
  TL_DB_CONTROL_LINK_MEMBERS

protected:
  void Notification(TComponent *component, TOperation operation) override;
  TDBControlLink FLink;
};
