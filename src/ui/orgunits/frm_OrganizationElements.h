#pragma once
// The organisation elements (the levels or kinds of unit) with their small edit dialog.

#include <vector>

#include "core/session/Dm_wizOrganizationUnits.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/Frm_Quorvanel.h"
#include "ui/Frm_QuorvanelDialogs.h"

class TStringGrid;

class TfrmOrganizationElementNewEdit : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmOrganizationElementNewEdit, TFrmQuorvanelOkCancel)
public:
  explicit TfrmOrganizationElementNewEdit(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TEdit *edtNummer = nullptr, *edtOmschrijving = nullptr, *edtFilter = nullptr;
  void FormCreate(TObject *Sender) override;

protected:
  void BindComponents() override;
};

class TfrmOrganizationElements : public TFrmQuorvanel {
  TL_CLASS(TfrmOrganizationElements, TFrmQuorvanel)
public:
  explicit TfrmOrganizationElements(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TStringGrid *grdElements = nullptr;
  TAction *actInsert = nullptr, *actEdit = nullptr, *actDelete = nullptr, *actHelp = nullptr;

  void FormCreate(TObject *Sender) override;
  void actInsertExecute(TObject *Sender);
  void actEditExecute(TObject *Sender);
  void actDeleteExecute(TObject *Sender);
  const std::vector<OrgUnits::TElementRow> &Rows() const { return FRows; }

protected:
  void BindComponents() override;

private:
  void LoadList();
  std::vector<OrgUnits::TElementRow> FRows;
};
