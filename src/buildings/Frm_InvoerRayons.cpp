#include "buildings/Frm_InvoerRayons.h"

#include "buildings/DM_gebouw.h"
#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/grid/cxGrid.h"
#include "platform/vcl/DBCtrls.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_FORM(TFrmInvoerProjectgroepen, TFrmInvoerList)
TL_FORM_RESOURCE(TFrmInvoerProjectgroepen, Frm_InvoerProjectgroepen)
TL_IMPLEMENT_FORM(TFrmInvoerRayons, TFrmInvoerList)
TL_FORM_RESOURCE(TFrmInvoerRayons, Frm_InvoerRayons)
TL_IMPLEMENT_FORM(TFrmInvoerDistricten, TFrmInvoerList)
TL_FORM_RESOURCE(TFrmInvoerDistricten, Frm_InvoerDistricten)

namespace {
TDM_gebouw *SharedBuildingModule() {
  if (!DM_gebouw)
    DM_gebouw = new TDM_gebouw(Application);
  return DM_gebouw;
}

void Configure(TFrmInvoerList *w, TUniQvQuery *query, const char *table, const char *key, const char *description,
               const char *refColumn, const char *message) {
  // An update finds its row by the values it changes: another user's change is never overwritten.
  query->SetUpdateMode(upWhereChanged);
  w->ListQuery = query;
  w->TableName = table;
  w->NumberField = key;
  w->RefTable = "tbl_gebouw_naw";
  w->RefColumn = refColumn;
  w->InUseMessage = TranslateText(message);
  w->DBE_Nummer->SetDataField(key);
  w->DBE_Omschrijving->SetDataField(description);
  w->dxDBGFacturenColumn2->SetFieldName(description);
  w->dxDBGFacturenColumn3->SetVisible(false);
  if (!query->Active())
    query->Open();
}
} // namespace

void TFrmInvoerProjectgroepen::FormCreate(TObject *Sender) {
  TFrmInvoerList::FormCreate(Sender);
  Configure(this, SharedBuildingModule()->QryProjectGroepen, "Tbl_Project_groepen", "PG_KODE", "PG_OMSCHRIJVING",
            "GB_GROEPKODE",
            "Deze projectgroep is aan een of meerdere projecten gekoppeld en kan daarom niet worden verwijderd");
}

void TFrmInvoerRayons::FormCreate(TObject *Sender) {
  TFrmInvoerList::FormCreate(Sender);
  SetCaption(TranslateText("Rayons"));
  Configure(this, SharedBuildingModule()->Qry_Rayon, "Tbl_Rayons", "RA_ID", "RA_NAAM", "Gb_RayonKode",
            "Dit rayon is aan een of meerdere projecten gekoppeld en kan daarom niet worden verwijderd");
  dxDBGFacturenColumn3->SetVisible(true);
  dxDBGFacturenColumn3->SetFieldName("RA_DISTRICT");
  dxDBGFacturenColumn3->SetCaption(TranslateText("District"));
  dxDBGFacturenColumn3->OnButtonClick = [this](TcxGridColumn *, int) { dxDBGFacturenColumn3EditButtonClick(this); };
}

void TFrmInvoerRayons::dxDBGFacturenColumn3EditButtonClick(TObject *) {
  TDM_gebouw *dm = SharedBuildingModule();
  if (!dm->Qry_Rayon->Active() || dm->Qry_Rayon->IsEmpty())
    return;
  dm->SelectIntoField("DIS", dm->Qry_Rayon, "RA_DISTRICT");
}

void TFrmInvoerDistricten::FormCreate(TObject *Sender) {
  TFrmInvoerList::FormCreate(Sender);
  SetCaption(TranslateText("Invoeren districten"));
  Configure(this, SharedBuildingModule()->QryDistrict, "Tbl_Districten", "DIS_ID", "DIS_NAAM", "Gb_District",
            "Dit district is aan een of meerdere projecten gekoppeld en kan daarom niet worden verwijderd");
}
