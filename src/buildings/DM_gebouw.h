#pragma once
// TDM_gebouw: the building table of the projects, the project list with each project's main
// address, and the project groups, regions and districts. One shared instance, DM_gebouw, serves
// the whole program; it is created on first use by whichever module needs it.

#include <functional>

#include "db/UniQv.h"
#include "platform/rtl/Classes.h"

class TDataSource;

class TDM_gebouw : public TComponent {
  TL_CLASS(TDM_gebouw, TComponent)
public:
  explicit TDM_gebouw(TComponent *owner = nullptr);
  ~TDM_gebouw() override;

  TUniQvTable *Tbl_Gebouw_naw = nullptr;
  TUniQvQuery *Qry_Gebouw_Naw = nullptr, *Qry_PrintGebouwen = nullptr, *QryProjectGroepen = nullptr,
              *Qry_Rayon = nullptr, *QryDistrict = nullptr, *qryzlDistrict = nullptr;
  TDataSource *Ds_Gebouw = nullptr, *Ds_gebouw_Naw = nullptr, *DS_Gebouw_prn = nullptr, *DSProjectGroepen = nullptr,
              *Ds_Rayon = nullptr, *Ds_Districten = nullptr;

  // Hooks of the payroll module opener; the tables are opened by their users.
  void OpenTables() {}
  void CloseTables() {}
  void OpenProjectList();
  void CloseProjectList();
  // Shows the selection registered under the name; the chosen value goes into the field (the
  // data set is posted) and is returned; -1 when the user cancels.
  Variant SelectIntoField(const std::string &SelectionName, TDataSet *DataSet, const std::string &FieldName);
  // The description selection of the windows layer: true with the value when the user chose one.
  static std::function<bool(const std::string &selection, std::string &value)> SelectDescriptionHook;
};

// The shared instance; nullptr until someone creates it.
extern TDM_gebouw *DM_gebouw;
