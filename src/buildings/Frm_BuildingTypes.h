#pragma once
// TFrmBuildingTypes ("Building Types"): the building types (descriptions of group "BDT"). A type
// that a space kind or a building with spaces still uses is not deleted.

#include "ui/Frm_InvoerList.h"

class TFrmBuildingTypes : public TFrmInvoerList {
  TL_CLASS(TFrmBuildingTypes, TFrmInvoerList)
public:
  explicit TFrmBuildingTypes(TComponent *AOwner) : TFrmInvoerList(AOwner) {}
  void FormCreate(TObject *Sender) override;
  void ACtdelitemExecute(TObject *Sender) override;
  void Deleterecord() override { ACtdelitemExecute(this); }
  // True when space kinds or building structures use the type.
  static bool TypeInUse(int buildingType);
};
