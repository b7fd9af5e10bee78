#pragma once
// The task dialog: description, executor, state, priority, start, deadline and remarks of one
// CRM task; saving a new task inserts it, saving an existing one changes it (refused when
// another user changed it meanwhile). Also the small note dialog of the home screen's notes.

#include <string>

#include "app/home/DM_CRM.h"
#include "ui/Frm_QuorvanelDialogs.h"

class TLabel;
class TEdit;
class TComboBox;
class TDateTimePicker;
class TMemo;

class TfrmTaskDetail : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmTaskDetail, TFrmQuorvanelOkCancel)
public:
  explicit TfrmTaskDetail(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TEdit *edtName = nullptr;
  TComboBox *cmbExecutor = nullptr, *cmbState = nullptr, *cmbPriority = nullptr;
  TDateTimePicker *dtpStart = nullptr, *dtpDeadline = nullptr;
  TMemo *memRemarks = nullptr;

  void SetTask(const TCrmTask &Task, bool IsNew);
  TCrmTask Task() const;
  void FormCloseQuery(TObject *Sender, bool &CanClose);

  // Shows the dialog modally and writes the task when the user saves it.
  static bool Execute(TCrmTask &Task, bool IsNew);

protected:
  void BindComponents() override;

private:
  TCrmTask FOriginal;
  bool FIsNew = true;
  std::vector<int> FUserIds, FStateIds, FPriorityIds;
};

class TfrmNoteDetail : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmNoteDetail, TFrmQuorvanelOkCancel)
public:
  explicit TfrmNoteDetail(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TEdit *edtSubject = nullptr;
  TMemo *memDescription = nullptr;
  static bool Execute(TCrmNote &Note, bool IsNew);

protected:
  void BindComponents() override;
};
