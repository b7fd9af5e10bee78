#pragma once
// The base of the print and overview hub windows: a module hub without the record commands.
// Its tool bar buttons and file menu items "Afdrukken" and "Afdrukvoorbeeld" run the actions
// ActAfdrukken and actAfdrukvoorbeeld, whose handlers the descendant gives.

#include "ui/Frm_QuorvanelHoofdModule.h"

class TfrmQuorvanelHoofdModulePrint : public TfrmQuorvanelHoofdModule {
  TL_CLASS(TfrmQuorvanelHoofdModulePrint, TfrmQuorvanelHoofdModule)
public:
  explicit TfrmQuorvanelHoofdModulePrint(TComponent *AOwner) : TfrmQuorvanelHoofdModule(AOwner) {}
  // The hub's create handler; a module tool bar with nothing on it is hidden and the general
  // tool bar takes the menu bar's width.
  void FormCreate(TObject *Sender) override;

protected:
  void CreateComponents() override;
};
