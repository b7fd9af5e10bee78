#include "ui/orgunits/frm_OrganizationElements.h"

#include <algorithm>

#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "platform/grid/Grids.h"
#include "platform/unidac/UniError.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TfrmOrganizationElements, TFrmQuorvanel)
TL_FORM_RESOURCE(TfrmOrganizationElements, frm_OrganizationElements)
TL_IMPLEMENT_FORM(TfrmOrganizationElementNewEdit, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmOrganizationElementNewEdit, frm_OrganizationElementNewEdit)

TL_PUBLISHED(TfrmOrganizationElements) {
  P.Method<TNotifyEvent>("actInsertExecute", &TfrmOrganizationElements::actInsertExecute);
  P.Method<TNotifyEvent>("actEditExecute", &TfrmOrganizationElements::actEditExecute);
  P.Method<TNotifyEvent>("actDeleteExecute", &TfrmOrganizationElements::actDeleteExecute);
}

void TfrmOrganizationElementNewEdit::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(edtNummer, "edtNummer");
  Bind(edtOmschrijving, "edtOmschrijving");
  Bind(edtFilter, "edtFilter");
}

void TfrmOrganizationElementNewEdit::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  SetHeader(TranslateText("Organisatie eenheid"),
            TranslateText("U kunt hier een organisatie eenheid toevoegen of wijzigen."));
}

void TfrmOrganizationElements::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(actInsert, "actInsert");
  Bind(actEdit, "actEdit");
  Bind(actDelete, "actDelete");
  Bind(actHelp, "actHelp");
  grdElements = new TStringGrid(this);
  grdElements->SetName("grdElements");
  grdElements->SetParent(this);
  grdElements->SetAlign(alClient);
  grdElements->SetColCount(3);
  grdElements->SetFixedRows(1);
  grdElements->SetFixedCols(0);
  grdElements->SetOptions(grdElements->Options() | goRowSelect);
  grdElements->SetCells(0, 0, TranslateText("Nummer"));
  grdElements->SetCells(1, 0, TranslateText("Naam"));
  grdElements->SetCells(2, 0, TranslateText("Filter"));
}

void TfrmOrganizationElements::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  LoadList();
}

void TfrmOrganizationElements::LoadList() {
  FRows = OrgUnits::LoadElements();
  grdElements->SetRowCount(std::max<int>(2, static_cast<int>(FRows.size()) + 1));
  for (size_t i = 0; i < FRows.size(); ++i)
    grdElements->SetRows(static_cast<int>(i) + 1, {std::to_string(FRows[i].OE_ID), FRows[i].OE_NAME, FRows[i].OE_FILT});
  if (FRows.empty())
    grdElements->SetRows(1, {"", "", ""});
}

void TfrmOrganizationElements::actInsertExecute(TObject *) {
  const int id = OrgUnits::NewElementId();
  auto *dlg = TForm::Create<TfrmOrganizationElementNewEdit>(this);
  dlg->edtNummer->SetText(std::to_string(id));
  if (dlg->ShowModal() == mrOk) {
    OrgUnits::InsertElement(id, dlg->edtOmschrijving->Text(), dlg->edtFilter->Text());
    LoadList();
    grdElements->SetRow(static_cast<int>(FRows.size()));
  }
  dlg->Free();
}

void TfrmOrganizationElements::actEditExecute(TObject *) {
  const int row = grdElements->Row() - 1;
  if (row < 0 || row >= static_cast<int>(FRows.size()))
    return;
  auto *dlg = TForm::Create<TfrmOrganizationElementNewEdit>(this);
  dlg->edtNummer->SetText(std::to_string(FRows[row].OE_ID));
  dlg->edtOmschrijving->SetText(FRows[row].OE_NAME);
  dlg->edtFilter->SetText(FRows[row].OE_FILT);
  // Only the element as listed: a change of another user since is refused, the dialog opens
  // again with what was typed, and the list shows the element as it is now.
  while (dlg->ShowModal() == mrOk) {
    try {
      OrgUnits::UpdateElement(FRows[row], dlg->edtOmschrijving->Text(), dlg->edtFilter->Text());
    } catch (const ERecordChanged &e) {
      ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(), e.Message(), 0, 0, awNone);
      LoadList();
      if (row >= static_cast<int>(FRows.size()))
        break;
      continue;
    }
    LoadList();
    grdElements->SetRow(row + 1);
    break;
  }
  dlg->Free();
}

void TfrmOrganizationElements::actDeleteExecute(TObject *) {
  const int row = grdElements->Row() - 1;
  if (row < 0 || row >= static_cast<int>(FRows.size()))
    return;
  const auto element = FRows[row];
  if (OrgUnits::ElementInUse(element.OE_ID)) {
    ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(),
                    TranslateUserMessage("Dit organisatie element kan niet worden verwijderd omdat hij is verbonden "
                                         "met een organisatie eenheid."),
                    2, 0, awNone);
    return;
  }
  if (ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(),
                      Format(TranslateUserMessage("Weet U zeker dat u %s wilt verwijderen."), {element.OE_NAME}), 3,
                      AnswerBit(awOK) | AnswerBit(awCancel), awCancel) != awOK)
    return;
  OrgUnits::DeleteElement(element.OE_ID);
  LoadList();
}
