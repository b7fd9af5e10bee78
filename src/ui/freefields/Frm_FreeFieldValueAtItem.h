#pragma once
// The two dialogs that enter one free-field value at a record: the value of a field the panel
// shows (TfrmFreeFieldValueAtItem) and a new value of a field chosen by group and field
// (TfrmFreeFieldNewValueAtItem). They show the control that fits the field's kind and a
// remark; the caller writes what they return.

#include <memory>
#include <string>

#include "platform/rtl/Classes.h"
#include "ui/Frm_QuorvanelDialogs.h"

class TLabel;
class TComboBox;
class TCheckBox;
class TDateTimePicker;
class TMemo;
class TFilenameEdit;
class TEdit;
class TButtonEdit;
class TvizSelection;
class TdmVrijeVeldenEnSchermenBeheer;

class TfrmFreeFieldValueAtItem : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmFreeFieldValueAtItem, TFrmQuorvanelOkCancel)
public:
  explicit TfrmFreeFieldValueAtItem(TComponent *AOwner);
  ~TfrmFreeFieldValueAtItem() override;

  TLabel *lblVeldwaarde = nullptr, *lblOmschrijving = nullptr;
  TComboBox *cmbWaarde = nullptr;
  TEdit *edtOmschrijving = nullptr;
  TCheckBox *chkWaarde = nullptr;
  TDateTimePicker *dtpWaarde = nullptr;
  TMemo *memWaarde = nullptr;
  TFilenameEdit *edtFilename = nullptr;

  std::string FieldCaption;
  int Kind = 1;
  int FieldId = 0;
  std::string Value;
  std::string Remark;
  // The explanations of the lookup choices, parallel to the combo box's items.
  std::unique_ptr<TStringList> ChoiceRemarks;

  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  // The explanation of the choice at Index, as the hint of the choice list shows it.
  std::string ChoiceHint(int Index) const;

protected:
  void BindComponents() override;

private:
  void LoadLookupChoices();
  void ChoiceChanged();
};

class TfrmFreeFieldNewValueAtItem : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmFreeFieldNewValueAtItem, TFrmQuorvanelOkCancel)
public:
  explicit TfrmFreeFieldNewValueAtItem(TComponent *AOwner);
  ~TfrmFreeFieldNewValueAtItem() override;

  TLabel *lblGroep = nullptr, *lblVeld = nullptr, *lblWaarde = nullptr, *lblOpmerking = nullptr;
  TButtonEdit *edtGroep = nullptr, *edtVeld = nullptr;
  TvizSelection *selGroep = nullptr, *selVeld = nullptr;
  TComboBox *cmbWaarde = nullptr;
  TCheckBox *chkWaarde = nullptr;
  TDateTimePicker *dtpWaarde = nullptr;
  TMemo *memWaarde = nullptr;
  TFilenameEdit *edtFilename = nullptr;
  TEdit *edtOpmerking = nullptr;

  int Origin = 0;
  int TypeId = 0;
  int GroupId = 0;
  int FieldId = 0;
  std::unique_ptr<TStringList> ChoiceRemarks;

  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  void edtGroepButtonClick(TObject *Sender, int ButtonIndex);
  void edtVeldButtonClick(TObject *Sender, int ButtonIndex);
  std::string ChoiceHint(int Index) const;

protected:
  void BindComponents() override;

private:
  void PrepareGroupSelection();
  void PrepareFieldSelection();
  void PrepareValueEditor();
  void ChoiceChanged();
};
