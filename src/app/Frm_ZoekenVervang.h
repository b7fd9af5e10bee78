#pragma once
// TFrmZoekenVervang: "Zoeken en vervangen", the small tool window in which the user replaces a
// text fragment in the stored texts of one origin: in every text of that origin or only in the
// text the host window shows. The main window opens it (message 0x81FA) for a window that hands
// its data set of texts; the current row's tm_id names the current text.

#include <string>

#include "ui/Frm_Quorvanel.h"

class TComboBox;
class TDataSet;
class TDMMemo;
class TLabel;
class TPanel;
class TRadioGroup;

class TFrmZoekenVervang : public TFrmQuorvanel {
  TL_CLASS(TFrmZoekenVervang, TFrmQuorvanel)
public:
  explicit TFrmZoekenVervang(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  ~TFrmZoekenVervang() override;

  TLabel *lblZoek = nullptr;
  TComboBox *dxMRUZoek = nullptr;
  TLabel *lblVervang = nullptr;
  TComboBox *dxMRUVervang = nullptr;
  TRadioGroup *rzall = nullptr;
  TPanel *PnlOk = nullptr;
  TPanel *PnlCancel = nullptr;

  TDataSet *HostDataSet = nullptr;
  void SetOrigin(int origin);
  int Origin() const;
  TDMMemo *DMMemo() const { return FDMMemo; }

  void FormCreate(TObject *Sender) override;
  void PnlOkClick(TObject *Sender);
  void PnlCancelClick(TObject *Sender);

protected:
  void BindComponents() override;

private:
  TDMMemo *FDMMemo = nullptr;
};

// The main window's handler of message 0x81FA: origin code and the host's data set of texts.
// Keeps the last window it made; shows it modally.
void OpenSearchReplace(int origin, TDataSet *hostDataSet);
