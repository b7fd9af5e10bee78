#pragma once
// The small bases between the base window and the dialogs: the OK/Cancel dialog with its HTML
// header, the information dialog with title, description and body, and the wizard page base.

#include <string>

#include "ui/Frm_Quorvanel.h"
#include "ui/vizWizard.h"

class THtmlPanel;
class TPanel;
class TBevel;
class TButton;
class TdxDBGrid;

class TFrmQuorvanelOkCancel : public TFrmQuorvanel {
  TL_CLASS(TFrmQuorvanelOkCancel, TFrmQuorvanel)
public:
  explicit TFrmQuorvanelOkCancel(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  THtmlPanel *pnlHeader = nullptr;
  TPanel *pnlButtons = nullptr;
  TBevel *bvBottom = nullptr;
  TButton *btnOk = nullptr;
  TButton *btnCancel = nullptr;
  // The header: the title in bold, the explanation indented below it.
  void SetHeader(const std::string &Title, const std::string &Text);
  void FormCreate(TObject *Sender) override;
  // The key handler descendants give their button edits: Ctrl+Enter clicks button 0.
  void ButtonEditKeyDown(TObject *Sender, WORD &Key, TShiftState Shift);

protected:
  void BindComponents() override;
};

class TFrmQuorvanelOk : public TFrmQuorvanel {
  TL_CLASS(TFrmQuorvanelOk, TFrmQuorvanel)
public:
  explicit TFrmQuorvanelOk(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  THtmlPanel *pnlTitle = nullptr;
  THtmlPanel *pnlDescription = nullptr;
  THtmlPanel *pnlBody = nullptr;
  TPanel *pnlButtons = nullptr;
  TBevel *bvBottom = nullptr;
  TButton *btnOk = nullptr;
  std::string Title() const;
  void SetTitle(const std::string &Value);
  std::string Description() const;
  void SetDescription(const std::string &Value);
  std::string BodyText() const;
  void SetBodyText(const std::string &Value);
  void FormCreate(TObject *Sender) override;
  void FormKeyDown(TObject *Sender, WORD &Key, TShiftState Shift) override;

protected:
  void BindComponents() override;
};

// The base of the wizard pages: translated by its own translator when it is created.
class TfrmVRNOWizardForm : public TfrmWizardForm {
  TL_CLASS(TfrmVRNOWizardForm, TfrmWizardForm)
public:
  explicit TfrmVRNOWizardForm(TComponent *AOwner) : TfrmWizardForm(AOwner) {}
  virtual TdocCustomTranslate *GetTranslator();
  void frmWizardFormCreate(TObject *Sender);
  // As the base window's.
  void TranslateGridFilterDialog(TdxDBGrid *Grid);

protected:
  void CreateComponents() override;
};
