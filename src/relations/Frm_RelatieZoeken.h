#pragma once
// TFrmRelatieZoeken: the relation search of the relations module window. It finds relations by
// name, search name or number, or by the name of one of their contact persons, and tells the
// opener each hit (message 33768: 1 relation, 2 contact person; the relation to show).

#include <string>

#include "ui/Frm_Zoeken.h"

class TCheckBox;

class TFrmRelatieZoeken : public TFrmZoeken {
  TL_CLASS(TFrmRelatieZoeken, TFrmZoeken)
public:
  explicit TFrmRelatieZoeken(TComponent *AOwner) : TFrmZoeken(AOwner) {}
  TCheckBox *chkNaam = nullptr, *chkZoeknaam = nullptr, *chkNummer = nullptr, *chkNaamContactpersoon = nullptr;
  // The opener's list condition (made by the program from integer kind lists), possibly empty.
  std::string ListCondition;

  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void ActnZoekenExecute(TObject *Sender) override;

private:
  TCheckBox *AddOption(const std::string &name, const std::string &caption, int tag, int top, bool checked);
};
