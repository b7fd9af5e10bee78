#pragma once
// Inserts or changes one record of a record group at a record of the program: every field of
// the group at once, each with a control made for its kind. The values are written when the
// dialog closes with OK.

#include <string>
#include <vector>

#include "ui/Frm_QuorvanelDialogs.h"

class TScrollBox;
class TdmVrijeVeldenEnSchermenBeheer;

struct TFieldsComps {
  std::string ComponentName;
  int FieldId = 0;
  std::string LoadedValue;
};

class TfrmNewFieldGroupRecordAtItems : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmNewFieldGroupRecordAtItems, TFrmQuorvanelOkCancel)
public:
  explicit TfrmNewFieldGroupRecordAtItems(TComponent *AOwner);
  ~TfrmNewFieldGroupRecordAtItems() override;

  TScrollBox *sbFields = nullptr;
  std::string FieldIds;
  int Master = 0;
  bool EditMode = false;
  int RecordNumber = 0;
  int GroupId = 0;
  std::vector<TFieldsComps> Controls;

  void FormCreate(TObject *Sender) override;
  void FormDestroy(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void BuildControls();
  void LoadRecord();
  // The generated control of the field at position Index ("Comp" and the position).
  TControl *FieldControl(int Index) const;

protected:
  void BindComponents() override;

private:
  void WriteRecord();
  TdmVrijeVeldenEnSchermenBeheer *FDM = nullptr;
  std::vector<int> FKinds;
};
