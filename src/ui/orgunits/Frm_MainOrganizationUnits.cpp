#include "ui/orgunits/Frm_MainOrganizationUnits.h"

#include <algorithm>

#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "platform/grid/Grids.h"
#include "platform/vcl/Menus.h"
#include "ui/orgunits/frm_OrganizationElements.h"
#include "ui/orgunits/frmwizOrganizationUnit10.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TfrmMainOrganizationUnits, TfrmQuorvanelHoofdModule)
TL_FORM_RESOURCE(TfrmMainOrganizationUnits, Frm_MainOrganizationUnits)

void TfrmMainOrganizationUnits::BindComponents() {
  TfrmQuorvanelHoofdModule::BindComponents();
  grdUnits = new TStringGrid(this);
  grdUnits->SetName("grdUnits");
  grdUnits->SetParent(this);
  grdUnits->SetAlign(alClient);
  grdUnits->SetColCount(6);
  grdUnits->SetFixedRows(1);
  grdUnits->SetFixedCols(0);
  grdUnits->SetOptions(grdUnits->Options() | goRowSelect);
  const char *captions[] = {"Id", "Nummer", "Omschrijving", "elementgroep", "Behoort tot", "Behoort tot elementgroep"};
  for (int c = 0; c < 6; ++c)
    grdUnits->SetCells(c, 0, TranslateText(captions[c]));

  actOrganizationElements = new TAction(this);
  actOrganizationElements->SetName("actOrganizationElements");
  actOrganizationElements->SetCaption(TranslateText("Organisatie eenheden"));
  actOrganizationElements->SetActionList(aclHoofdModule);
  actOrganizationElements->OnExecute = [this](TObject *s) { actOrganizationElementsExecute(s); };
  if (auto *extra = Find<TMenuItem>("mniExtra")) {
    auto *item = new TMenuItem(this);
    item->SetName("mniOrganizationElements");
    item->SetAction(actOrganizationElements);
    extra->Add(item);
  }
}

void TfrmMainOrganizationUnits::FormCreate(TObject *Sender) {
  TfrmQuorvanelHoofdModule::FormCreate(Sender);
  ModuleName = TranslateText("Organisatie eenheden");
  LoadList();
}

void TfrmMainOrganizationUnits::LoadList() {
  FRows = OrgUnits::LoadUnitList();
  grdUnits->SetRowCount(std::max<int>(2, static_cast<int>(FRows.size()) + 1));
  for (size_t i = 0; i < FRows.size(); ++i) {
    const auto &r = FRows[i];
    grdUnits->SetRows(static_cast<int>(i) + 1,
                      {std::to_string(r.id), r.Number ? std::to_string(r.Number) : "", r.Omschrijving, r.Soort,
                       r.pdescription, r.psoort});
  }
  if (FRows.empty())
    grdUnits->SetRows(1, {"", "", "", "", "", ""});
}

int TfrmMainOrganizationUnits::FocusedUnit() const {
  const int row = grdUnits->Row() - 1;
  return row >= 0 && row < static_cast<int>(FRows.size()) ? FRows[row].id : 0;
}

void TfrmMainOrganizationUnits::Insertrecord() {
  auto *dm = new Tdm_wizOrganizationUnits(this);
  RunOrgUnitWizard(dm, false);
  LoadList();
  dm->Free();
}

void TfrmMainOrganizationUnits::Editrecord() {
  const int unit = FocusedUnit();
  if (unit == 0)
    return;
  auto *dm = new Tdm_wizOrganizationUnits(this);
  dm->OrgUnitId = unit;
  RunOrgUnitWizard(dm, true);
  LoadList();
  dm->Free();
}

void TfrmMainOrganizationUnits::Deleterecord() { DeleteOrgUnit(); }

void TfrmMainOrganizationUnits::DeleteOrgUnit() {
  const int unit = FocusedUnit();
  if (unit == 0)
    return;
  if (OrgUnits::RowFilterCount(unit) > 0) {
    ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(),
                    TranslateUserMessage(
                        "Deze organisatie eenheid kan niet worden verwijderd omdat hij is verbonden met data."),
                    2, 0, awNone);
    return;
  }
  const std::string name = FRows[grdUnits->Row() - 1].Omschrijving;
  if (ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(),
                      Format(TranslateUserMessage("Weet U zeker dat u %s wilt verwijderen."), {name}), 3,
                      AnswerBit(awOK) | AnswerBit(awCancel), awCancel) != awOK)
    return;
  OrgUnits::DeleteOrgUnit(unit);
  LoadList();
}

void TfrmMainOrganizationUnits::actOrganizationElementsExecute(TObject *) {
  auto *w = TForm::Create<TfrmOrganizationElements>(this);
  w->ShowModal();
  w->Free();
}
