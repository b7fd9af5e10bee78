#pragma once
// TDBEPuntKomma: the data-aware edit of amounts and durations where the full stop types the
// decimal comma; entering it puts its record into edit mode.

#include "platform/vcl/DBCtrls.h"

class TDBEPuntKomma : public TDBEdit {
  TL_CLASS(TDBEPuntKomma, TDBEdit)
public:
  explicit TDBEPuntKomma(TComponent *AOwner);
  bool KeyPress(char &key) override;
  void DoEnter() override;
};
