#include "ui/session/Frm_Afdelingen.h"

#include "db/UniQv.h"
#include "platform/vcl/DBCtrls.h"
#include "ui/FormResources.h"

extern const char TL_FORM_Frm_Afdelingen[];

TL_IMPLEMENT_FORM(TFrmAfdelingen, TFrmInvoerList)
[[maybe_unused]] static const bool tl_FormResource_TFrmAfdelingen =
    tl::ui::RegisterFormResource("TFrmAfdelingen", TL_FORM_Frm_Afdelingen, "Frm_Afdelingen.form");

void TFrmAfdelingen::FormCreate(TObject *Sender) {
  TFrmInvoerList::FormCreate(Sender);
  qrylist->SQL()->SetText("select AFD_NUMMER, AFD_NAAM from TBL_AFDELING order by AFD_NUMMER");
  // An update finds its row by the values it changes: another user's change is never overwritten.
  qrylist->SetUpdateMode(upWhereChanged);
  ListQuery = qrylist;
  TableName = "Tbl_Afdeling";
  NumberField = "AFD_NUMMER";
  // New numbers are the highest plus one; nothing refers to a department before a delete.
  SkipUsageCheck = true;
  qrylist->Open();
  DBE_Nummer->SetDataField("AFD_NUMMER");
  DBE_Omschrijving->SetDataField("AFD_NAAM");
}
