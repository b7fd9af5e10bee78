#pragma once
// The reminder list: the open tasks of the logged-on user, and how long to snooze before the
// next reminder.

#include <string>

#include "ui/Frm_QuorvanelDialogs.h"

class TListBox;
class TComboBox;

class TfrmTasksList : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmTasksList, TFrmQuorvanelOkCancel)
public:
  explicit TfrmTasksList(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TListBox *lbTasks = nullptr;
  TComboBox *cmbSnooze = nullptr;
  bool Busy = false;

  // Whether the user has tasks that are not closed.
  bool HasOpenTasks();
  // The minutes chosen in the snooze list (5 by default).
  int SnoozeMinutes() const;
  void FormShow(TObject *Sender) override;
  void FormCreate(TObject *Sender) override;

protected:
  void BindComponents() override;
};
