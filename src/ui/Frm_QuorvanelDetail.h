#pragma once
// TFrmQuorvanelDetail: a window that shows the detail rows of a master data set through its
// detail data module, which it owns once given and frees when it closes or goes.

#include "ui/Frm_Quorvanel.h"

class TDMDetail;
class TDataSource;

class TFrmQuorvanelDetail : public TFrmQuorvanel {
  TL_CLASS(TFrmQuorvanelDetail, TFrmQuorvanel)
public:
  explicit TFrmQuorvanelDetail(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  ~TFrmQuorvanelDetail() override;

  TDataSource *MasterSource() const { return FMasterSource; }
  TDMDetail *DetailModule() const { return FDetailModule; }

  // ---- virtual operations, in their given order
  // Stores the source and hands it to the detail module when there is one.
  virtual void SetMasterSource(TDataSource *Source);
  // Closes and frees the detail module; nothing when there is none.
  virtual void FreeDetailModule();

  void SetDetailModule(TDMDetail *Module) { FDetailModule = Module; }

  void FormDestroy(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;

private:
  TDataSource *FMasterSource = nullptr;
  TDMDetail *FDetailModule = nullptr;
};
