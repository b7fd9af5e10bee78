#pragma once
// TFrmProjectGegevens ("Projectgegevens"): the building data of one project beside its relation
// data: its debtor (carried over to its contracts and open work flow items when the user wants),
// region, district, group, standard surcharge setting and man-hour flag. The host tells it the
// project (ShowRelation, the project's relation id).

#include <string>

#include "ui/Frm_Quorvanel.h"

class TButton;
class TCheckBox;
class TEdit;
class TPanel;
class TRadioGroup;

class TFrmProjectGegevens : public TFrmQuorvanel {
  TL_CLASS(TFrmProjectGegevens, TFrmQuorvanel)
public:
  explicit TFrmProjectGegevens(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

  TEdit *DBCDebiteur = nullptr, *DBCRayon = nullptr, *DBEDistrict = nullptr, *DBCGroep = nullptr;
  TPanel *pnlToeslagUren = nullptr;
  TRadioGroup *rgToeslagSoort = nullptr;
  TCheckBox *chkManHour = nullptr;

  void FormCreate(TObject *Sender) override;
  void ShowRelation(int relId);
  // False when the project has no building row (the host hides the page then).
  bool HasBuildingRow() const { return FNumber >= 0; }

  void DBCDebiteurButtonClick(TObject *Sender);
  void btnRayonClearClick(TObject *Sender);
  void btnRayonClick(TObject *Sender);
  void btnDistrictClearClick(TObject *Sender);
  void btnDistrictClick(TObject *Sender);
  void DBCGroepButtonClick(TObject *Sender);
  void chkManHourClick(TObject *Sender);

  // The choices themselves, as the selections give them.
  void ChooseRegion(int region);
  void ChooseDistrict(int district);
  void ChooseGroup(int group);
  // A new debtor (its relation id): the project moves, and its contracts and open work flow items
  // follow when the user says so.
  void ChangeDebtor(int debtorRelId);

  int RelationId = -1, Region = -1, District = -1, Group = -1, DebtorId = -1;

protected:
  void BindComponents() override;

private:
  void Load();
  void Fill();
  // Writes the three codes where the row is as read.
  bool Store(int region, int district, int group);
  int FNumber = -1;
  std::string FManHour;
  bool FFilling = false;
};
