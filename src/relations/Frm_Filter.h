#pragma once
// TFrmFilter ("Filter"): the window of a description filter: the codes of one group with their
// ticks, sortable by code or description.

#include "relations/DM_Filter.h"
#include "ui/Frm_Quorvanel.h"

class TButton;
class TCheckListBox;

class TFrmFilter : public TFrmQuorvanel {
  TL_CLASS(TFrmFilter, TFrmQuorvanel)
public:
  explicit TFrmFilter(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TCheckListBox *RxOptions = nullptr;
  TButton *BtnOk = nullptr, *BtnPnlNumber = nullptr, *BtnPnlDesc = nullptr;
  TDMFilter *Filter = nullptr;

  void Fill();
  // Copies the ticks of the list into the filter.
  void StoreTicks();
  void FormCreate(TObject *Sender) override;
  void BtnPnlNumberClick(TObject *Sender);
  void BtnPnlDescClick(TObject *Sender);
  void SelectAll(bool on);

protected:
  void BindComponents() override;

private:
  int FNumberOrder = 1, FDescOrder = 0;
};
