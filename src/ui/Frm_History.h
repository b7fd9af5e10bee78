#pragma once
// TFrmHistory: the read-only list of the recorded changes of one record (who, when, which
// field, old and new value), embedded by record windows in a tab sheet. The host names the
// kinds of history rows once (SetOrigins) and the current record whenever it changes
// (SetMaster); the two date pickers bound the period shown, the last day included.

#include <string>

#include "platform/rtl/DateUtils.h"
#include "ui/Frm_Quorvanel.h"

class TDMHistory;
class TPanel;
class TLabel;
class TDateEdit;
class TvizDBGrid;

class TFrmHistory : public TFrmQuorvanel {
  TL_CLASS(TFrmHistory, TFrmQuorvanel)
public:
  explicit TFrmHistory(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  ~TFrmHistory() override;

  TPanel *pnlTop = nullptr;
  TLabel *lblDateFrom = nullptr;
  TLabel *lblDateUntil = nullptr;
  TDateEdit *dxDBDateFrom = nullptr;
  TDateEdit *dxDBDateUntil = nullptr;
  TvizDBGrid *grdHistory = nullptr;
  TDMHistory *DMHistory = nullptr;

  void SetOrigins(const std::string &Origins);
  void SetMaster(int Id);
  void SetDateFrom(TDateTime Value);
  void SetDateUntil(TDateTime Value);

  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void dxDBDateChange(TObject *Sender);

protected:
  void BindComponents() override;

private:
  void ApplyDates();
  std::string FOrigins;
  int FMaster = -1;
};
