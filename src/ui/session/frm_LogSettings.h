#pragma once
// The logging settings: each module log on or off with its level and columns, the log folder
// and whether log files start empty. Changes reach the logger at once; settings.xml is written
// when the window goes.

#include "ui/FormResource.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/Frm_Quorvanel.h"

class TdocLog;
class TLogItem;

class TFrmLogSettings : public TFrmQuorvanel {
  TL_CLASS(TFrmLogSettings, TFrmQuorvanel)
public:
  explicit TFrmLogSettings(TComponent *AOwner);

  TCheckListBox *cxclModule = nullptr;
  TComboBox *cbLogLevel = nullptr;
  TCheckBox *chkLogDate = nullptr, *chkLogTime = nullptr, *chkLogAppName = nullptr, *chkLogAppVersion = nullptr,
            *chkLogUsername = nullptr, *chkLogCode = nullptr, *chkLogOriginator = nullptr,
            *chkLogMessageType = nullptr, *chkLogMessage = nullptr;
  TEdit *edtLogPath = nullptr;
  TButton *btnLogPath = nullptr;
  TCheckBox *chkEmptyLog = nullptr;

  // The log item of the selected module, or nullptr.
  TLogItem *SelectedItem() const;

protected:
  void CreateComponents() override;

private:
  void FormCreate(TObject *Sender) override;
  void FormDestroy(TObject *Sender) override;
  void cxclModuleClick(TObject *Sender);
  void cxclModuleClickCheck(TObject *Sender);
  void cbLogLevelChange(TObject *Sender);
  void ContentClick(TObject *Sender);
  void ShowModule();
  TFormHandlers FHandlers;
  bool FShowing = false;
};
