#pragma once
// The company departments (TBL_AFDELING): a list of number and name with the two edits above it.
// A new department takes the highest number plus one; a number that exists already is refused
// and the old one put back; a change another user made meanwhile is never overwritten.

#include "ui/Frm_Quorvanel.h"

class TDataSource;
class TDBEdit;
class TDBSearchGrid;
class TLabel;
class TPanel;
class TUniQvQuery;

class TFrmAfdelingen : public TFrmQuorvanel {
  TL_CLASS(TFrmAfdelingen, TFrmQuorvanel)
public:
  explicit TFrmAfdelingen(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

  TPanel *pnlEdits = nullptr;
  TLabel *lblNummer = nullptr, *lblOmschrijving = nullptr;
  TDBEdit *edtNummer = nullptr, *edtOmschrijving = nullptr;
  TDBSearchGrid *grdList = nullptr;
  TUniQvQuery *qryList = nullptr;

  void FormCreate(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  void Insertrecord() override;
  void Deleterecord() override;
  void Saverecord() override;
  // Writes the row in edit; false (with the reason shown) when it could not be stored.
  bool PostList();

protected:
  void BindComponents() override;

private:
  void OpenList(int moveTo);
  TDataSource *FSource = nullptr;
  int FOldNumber = 0;
};
