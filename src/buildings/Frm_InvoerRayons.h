#pragma once
// The three classification lists of the projects: project groups, regions (a region may belong
// to a district) and districts. Each edits its list query of the shared building data module and
// refuses to delete a code that a project still carries.

#include "ui/Frm_InvoerList.h"

class TFrmInvoerProjectgroepen : public TFrmInvoerList {
  TL_CLASS(TFrmInvoerProjectgroepen, TFrmInvoerList)
public:
  explicit TFrmInvoerProjectgroepen(TComponent *AOwner) : TFrmInvoerList(AOwner) {}
  void FormCreate(TObject *Sender) override;
};

class TFrmInvoerRayons : public TFrmInvoerList {
  TL_CLASS(TFrmInvoerRayons, TFrmInvoerList)
public:
  explicit TFrmInvoerRayons(TComponent *AOwner) : TFrmInvoerList(AOwner) {}
  void FormCreate(TObject *Sender) override;
  // The district column's button: choose the region's district.
  void dxDBGFacturenColumn3EditButtonClick(TObject *Sender);
};

class TFrmInvoerDistricten : public TFrmInvoerList {
  TL_CLASS(TFrmInvoerDistricten, TFrmInvoerList)
public:
  explicit TFrmInvoerDistricten(TComponent *AOwner) : TFrmInvoerList(AOwner) {}
  void FormCreate(TObject *Sender) override;
};
