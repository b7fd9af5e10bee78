#pragma once
// TfrmRelatieAfhankelijkheid: the relations (contact persons excepted) as a tree by the relation
// they hang under: the projects under their debtor. Choosing a relation shows it in the window
// that opened the tree.

#include <functional>

#include "ui/Frm_Quorvanel.h"

class TcxDBTreeList;
class TDataSource;
class TUniQvQuery;

class TfrmRelatieAfhankelijkheid : public TFrmQuorvanel {
  TL_CLASS(TfrmRelatieAfhankelijkheid, TFrmQuorvanel)
public:
  explicit TfrmRelatieAfhankelijkheid(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TcxDBTreeList *trlAfhankeijk = nullptr;
  TUniQvQuery *qryAfhankelijk = nullptr;
  TDataSource *dsAfhankelijk = nullptr;
  // Told the relation the user chose (double click or Enter).
  std::function<void(int relId)> OnChoose;

  void FormCreate(TObject *Sender) override;
  void FormDestroy(TObject *Sender) override;
  void FormKeyDown(TObject *Sender, WORD &Key, TShiftState Shift) override;
  // The focused relation; 0 when none.
  int FocusedRelation();
  void Choose();
};
