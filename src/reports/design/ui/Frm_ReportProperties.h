#pragma once
// TfrmReportProperties: the properties of one designable report (its name, tab, order within
// the tab, filter, sort and option lines and the report that owns it). The caller fills the
// dialog from the report's list row, shows it and, on OK, stores what it gives back.

#include <string>

#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "reports/design/DM_QVDesignReport.h"
#include "ui/Frm_QuorvanelDialogs.h"

class TvizSelection;

// An edit that takes digits only: whatever else is typed is left out.
class TDigitEdit : public TEdit {
  TL_CLASS(TDigitEdit, TEdit)
public:
  explicit TDigitEdit(TComponent *AOwner) : TEdit(AOwner) {}
  void UserTyped(const std::string &newText) override;
};

class TfrmReportProperties : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmReportProperties, TFrmQuorvanelOkCancel)
public:
  explicit TfrmReportProperties(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}

  TEdit *edtName = nullptr;
  TDigitEdit *edtSequence = nullptr;
  TButtonEdit *edtTab = nullptr;
  TCheckBox *chkNewTab = nullptr;
  TMemo *cxFilter = nullptr, *cxSortOrder = nullptr, *cxOptions = nullptr;
  TEdit *edtFileName = nullptr;
  TCheckBox *cbxOwnedBy = nullptr;
  TButtonEdit *edtOwner = nullptr;
  TvizSelection *selTabs = nullptr, *selOwner = nullptr;

  int ReportKind() const { return FReportKind; }
  void SetReportKind(int Kind) { FReportKind = Kind; }
  const std::string &ReportName() const { return FReportName; }
  void SetReportName(const std::string &Name);
  void SetOwnedBy(const std::string &Owner);
  std::string GetOwnedBy() const;
  int TabId = -1;

  void FormCreate(TObject *Sender) override;
  void edtTabButtonClick(TObject *Sender, int ButtonIndex);
  void edtTabKeyDown(TObject *Sender, WORD &Key, TShiftState Shift);
  void chkNewTabClick(TObject *Sender);
  void edtOwnerButtonClick(TObject *Sender, int ButtonIndex);
  void cbxOwnedByClick(TObject *Sender);

  // Shows the dialog for the module's report (the properties dialog of designable reports).
  static bool Execute(TDMQVDesignReport &Owner, TReportPropertiesValues &Values);

protected:
  void BindComponents() override;

private:
  int FReportKind = 0;
  std::string FReportName;
};
