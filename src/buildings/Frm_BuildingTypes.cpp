#include "buildings/Frm_BuildingTypes.h"

#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/vcl/DBCtrls.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrmBuildingTypes, TFrmInvoerList)
TL_FORM_RESOURCE(TFrmBuildingTypes, Frm_BuildingTypes)

void TFrmBuildingTypes::FormCreate(TObject *Sender) {
  TFrmInvoerList::FormCreate(Sender);
  SetCaption(TranslateText("Building Types"));
  qrylist->SQL()->SetText("select * from TBL_DESCRIPTIONS where DS_GROUP = 'BDT' order by DS_VALUE");
  qrylist->SetUpdateMode(upWhereChanged);
  ListQuery = qrylist;
  TableName = "Tbl_descriptions";
  NumberField = "DS_VALUE";
  KeyField = "DS_ID";
  SeparateKey = true;
  DescriptionGroup = "BDT";
  RefGroup = "BDT";
  // The generator the description rows take their keys from when inserted without one: one
  // source of keys, so no two rows meet.
  KeyGenerator = "GN_DESCRIPTIONS";
  SkipUsageCheck = true; // the checks of a building type are its own (TypeInUse)
  DBE_Nummer->SetDataField("DS_VALUE");
  DBE_Omschrijving->SetDataField("DS_DESCRIPTION");
  try {
    qrylist->Open();
  } catch (const Exception &) {
    // without an administration (the window-fit check) the list stays closed
  }
}

bool TFrmBuildingTypes::TypeInUse(int buildingType) {
  if (SelectSingleValue("select count(*) from TBL_RUIMTESOORT where RS_BUILDINGTYPE = :T", {{"T", buildingType}})
          .AsInteger() > 0)
    return true;
  return SelectSingleValue("select count(*) from TBL_RUIMTES_DEFINITION D inner join VW_RELATION R on R.REL_ID = "
                           "D.RM_PROJECT and R.REL_KIND_ID = 1 inner join TBL_GEBOUW_NAW G on G.GB_GEBOUWNUMMER = "
                           "R.CN_MORE_ID where D.RM_PROJECTTYPE = 0 and G.GB_BUILDINGTYPE = :T",
                           {{"T", buildingType}})
             .AsInteger() > 0;
}

void TFrmBuildingTypes::ACtdelitemExecute(TObject *) {
  if (!qrylist->Active() || qrylist->IsEmpty())
    return;
  if (TypeInUse(qrylist->FieldByName("DS_VALUE")->AsInteger())) {
    ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(),
                    TranslateText("There are room types and building structures defined for this building type. Can't "
                                  "delete this information."),
                    0, AnswerBit(awOK), awOK);
    return;
  }
  tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_DESCRIPTIONS where DS_ID = :ID",
                   {{"ID", qrylist->FieldByName("DS_ID")->AsVariant()}});
  // Reopened with its controls following: the edits bind to the fields of the new opening.
  qrylist->Close();
  qrylist->Open();
}
