#pragma once
// The company departments (TBL_AFDELING) as a maintenance list of number and name: a new
// department takes the highest number plus one, a number that exists already is refused, and a
// change another user made meanwhile is never overwritten.

#include "ui/Frm_InvoerList.h"

class TFrmAfdelingen : public TFrmInvoerList {
  TL_CLASS(TFrmAfdelingen, TFrmInvoerList)
public:
  explicit TFrmAfdelingen(TComponent *AOwner) : TFrmInvoerList(AOwner) {}
  void FormCreate(TObject *Sender) override;
};
