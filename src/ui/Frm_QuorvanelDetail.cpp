#include "ui/Frm_QuorvanelDetail.h"

#include "ui/DM_Detail.h"

TL_IMPLEMENT_FORM(TFrmQuorvanelDetail, TFrmQuorvanel)

TFrmQuorvanelDetail::~TFrmQuorvanelDetail() {
  // A module never handed back goes with the window all the same.
  if (FDetailModule) {
    TDMDetail *m = FDetailModule;
    FDetailModule = nullptr;
    m->Free();
  }
}

void TFrmQuorvanelDetail::SetMasterSource(TDataSource *Source) {
  FMasterSource = Source;
  if (FDetailModule) FDetailModule->SetMasterSource(Source);
}

void TFrmQuorvanelDetail::FreeDetailModule() {
  if (!FDetailModule) return;
  TDMDetail *m = FDetailModule;
  FDetailModule = nullptr;
  m->CloseDetail();
  m->Free();
}

void TFrmQuorvanelDetail::FormDestroy(TObject *Sender) {
  FreeDetailModule();
  TFrmQuorvanel::FormDestroy(Sender);
}

void TFrmQuorvanelDetail::FormClose(TObject *Sender, TCloseAction &Action) {
  FreeDetailModule();
  TFrmQuorvanel::FormClose(Sender, Action);
}
