#pragma once
// The list box with a check box before every item.

#include "platform/vcl/StdCtrls.h"

class TCheckListBox : public TCustomListBox {
  TL_CLASS(TCheckListBox, TCustomListBox)
public:
  explicit TCheckListBox(TComponent *AOwner);
  ~TCheckListBox() override;
  bool Checked(int index) const { return State(index) == cbChecked; }
  void SetChecked(int index, bool v) { SetState(index, v ? cbChecked : cbUnchecked); }
  TCheckBoxState State(int index) const;
  void SetState(int index, TCheckBoxState s);
  bool ItemEnabled(int index) const;
  void SetItemEnabled(int index, bool v);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool v) { FAllowGrayed = v; }
  void CheckAll(TCheckBoxState s);
  // A user's click on the check box of an item: the next state, then OnClickCheck.
  void UserToggle(int index);
  TNotifyEvent OnClickCheck;

protected:
  void *CreateWidget(void *parentWidget) override;
  void UpdateWidget(unsigned changes) override;
  void ItemsChanged() override;
  std::vector<TCheckBoxState> FStates;
  std::vector<bool> FItemEnabled;
  bool FAllowGrayed = false;
};
