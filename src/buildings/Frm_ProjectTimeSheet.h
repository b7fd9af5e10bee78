#pragma once
// TFrmProjectTimeSheet ("Externe tijdregistratie"): how a time registration on a mobile device
// is checked for a project (method, signature, maximum distance, GPS required) and the project's
// GPS point on its address, which the geocoding service can fill. A page of the single-relation
// window for projects.

#include <string>

#include "ui/Frm_Quorvanel.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;

class TFrmProjectTimeSheet : public TFrmQuorvanel {
  TL_CLASS(TFrmProjectTimeSheet, TFrmQuorvanel)
public:
  explicit TFrmProjectTimeSheet(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

  TComboBox *cbTimesheetCheckMethod = nullptr;
  TCheckBox *chkSignature = nullptr, *chkCheckMaxDist = nullptr, *chkBlockNoGps = nullptr;
  TEdit *edtMaxDistance = nullptr, *edtLatitude = nullptr, *edtLongitude = nullptr;
  TButton *btnRetrieveGPSCoordinates = nullptr;

  void FormCreate(TObject *Sender) override;
  // The host shows a project: its relation id.
  void ShowRelation(int relId);
  void cbTimesheetCheckMethodChange(TObject *Sender);
  void SettingClick(TObject *Sender);
  void edtMaxDistanceExit(TObject *Sender);
  void edtLatitudeExit(TObject *Sender);
  void edtLongitudeExit(TObject *Sender);
  void btnRetrieveGPSCoordinatesClick(TObject *Sender);

  // The project as read.
  int RelationId = -1, ProjectNumber = -1, AddressId = -1, CheckMethod = 1;
  std::string Latitude, Longitude, Street, HouseNumber, ZipCode, City;
  bool Signature = false, CheckMaxDistance = true, BlockNoGps = true;
  double MaxDistance = 1000;

protected:
  void BindComponents() override;

private:
  void Load();
  void Fill();
  void SaveSettings();
  void SaveCoordinate(TEdit *edit, const char *column, std::string &stored);
  void Warn(const std::string &text);
  bool FFilling = false;
};
