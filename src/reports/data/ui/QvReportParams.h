#pragma once
// The controls of report parameters on a report screen: a check box, a framed radio group and an
// edit, each knowing its parameter, and the routine that places them below a report's check box
// (or on the options panel) from the parameter lines. The controls and the parameters keep each
// other up to date: a click or typed text goes into the parameter, and enabling or checking the
// parameter shows on the control.

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "reports/data/ReportItems.h"

class TQvRPCheckBox : public TCheckBox {
  TL_CLASS(TQvRPCheckBox, TCheckBox)
public:
  explicit TQvRPCheckBox(TComponent *AOwner) : TCheckBox(AOwner) {}
  ~TQvRPCheckBox() override;
  TReportParam *ReportParam = nullptr;
};

// The check box of a report entry.
class TQvRICheckBox : public TCheckBox {
  TL_CLASS(TQvRICheckBox, TCheckBox)
public:
  explicit TQvRICheckBox(TComponent *AOwner) : TCheckBox(AOwner) {}
  TReportItem *ReportItem = nullptr;
};

class TQvRPRadioGroup : public TRadioGroup {
  TL_CLASS(TQvRPRadioGroup, TRadioGroup)
public:
  explicit TQvRPRadioGroup(TComponent *AOwner) : TRadioGroup(AOwner) {}
  ~TQvRPRadioGroup() override;
  TReportParam *ReportParam = nullptr;
};

class TQvRPEdit : public TEdit {
  TL_CLASS(TQvRPEdit, TEdit)
public:
  explicit TQvRPEdit(TComponent *AOwner) : TEdit(AOwner) {}
  ~TQvRPEdit() override;
  TReportParam *ReportParam = nullptr;
};

// Places the controls of the list's parameters on parent from top (left 25), each made by its
// registered class name with parent's owner as owner and disabled; top ends below the last one.
// Check boxes click into onCheckBoxClick, radio groups into onControlClick (the screen's
// UpdateParamFromCheckBox and UpdateParamFromControl, which call the two routines below).
void MakeReportParamControls(TReportParamList *list, TWinControl *parent, int &top, TNotifyEvent onCheckBoxClick,
                             TNotifyEvent onControlClick);
// A parameter check box was clicked: the parameter takes its state, its dependents follow.
void UpdateParamFromCheckBox(TObject *Sender);
// A parameter radio group was clicked: the parameter takes its index.
void UpdateParamFromControl(TObject *Sender);
