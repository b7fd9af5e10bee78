#pragma once
// The access-rights window: the users and the departments (user groups) side by side with the
// membership marks, and per user the program rights on the activities with their right bits,
// the rayons and the organisation units. The user administration module does the data work.

#include "core/session/DM_WorkFlowDocumentRights.h"
#include "ui/Frm_Quorvanel.h"

class TAction;
class TCheckBox;
class TCheckListBox;
class TDataSource;
class TDBSearchGrid;
class TLabel;
class TMenuItem;
class TPageControl;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TTabSheet;
class TToolBar;
class TdxDBGrid;

class TFrmWorkFlowDocumentRights : public TFrmQuorvanel, private IRightBitsView {
  TL_CLASS(TFrmWorkFlowDocumentRights, TFrmQuorvanel)
public:
  explicit TFrmWorkFlowDocumentRights(TComponent *AOwner);
  ~TFrmWorkFlowDocumentRights() override;

  // The window that is open, or nullptr.
  static TFrmWorkFlowDocumentRights *OpenWindow();

  TDMWorkFlowDocumentRights *DM() const { return FDM; }

  TToolBar *tbHoofdModule = nullptr;
  TPanel *pnlTop = nullptr, *pnlUsers = nullptr, *pnlDepartments = nullptr, *pnlRightBits = nullptr;
  TRadioButton *RB_Users = nullptr, *RB_Departments = nullptr;
  TCheckBox *CbxAllDepartments = nullptr;
  TPageControl *pgcRights = nullptr;
  TTabSheet *tsToegangsrechten = nullptr, *tsRayons = nullptr, *tsOrgUnits = nullptr;
  TLabel *lblRightBits = nullptr;
  TAction *ActNieuw = nullptr, *ActWijzigen = nullptr, *actVerwijderen = nullptr, *actRayonSelectAll = nullptr;
  TPopupMenu *mnuToegangsRechten = nullptr, *mnuUserRayons = nullptr;
  TMenuItem *mniRechtenToekennen = nullptr, *mniSelecteerAlles = nullptr, *mniRechtenKopieren = nullptr,
            *mniRechtenPlakken = nullptr, *mniRechtenVerwijderen = nullptr, *mniRayonSelectAll = nullptr,
            *mniRayonsKopieren = nullptr, *mniRayonsPlakken = nullptr;
  // Made by the window itself.
  TDBSearchGrid *DBSUsers = nullptr, *DBSDepartments = nullptr;
  TdxDBGrid *dxDBGActivities = nullptr, *dxDBGRayons = nullptr, *dxDBGOrgUnits = nullptr;
  TCheckListBox *CLBProgUser = nullptr;

  void FormCreate(TObject *Sender) override;
  void FormDestroy(TObject *Sender) override;
  void Insertrecord() override;
  void Editrecord() override;
  void Deleterecord() override;

  void RB_UsersClick(TObject *Sender);
  void RB_DepartmentsClick(TObject *Sender);
  void CbxAllDepartmentsClick(TObject *Sender);
  void ActNieuwExecute(TObject *Sender);
  void ActWijzigenExecute(TObject *Sender);
  void actVerwijderenExecute(TObject *Sender);
  void actRayonSelectAllExecute(TObject *Sender);
  void mniRechtenToekennenClick(TObject *Sender);
  void mniSelecteerAllesClick(TObject *Sender);
  void mniRechtenKopierenClick(TObject *Sender);
  void mniRechtenPlakkenClick(TObject *Sender);
  void mniRechtenVerwijderenClick(TObject *Sender);

protected:
  void BindComponents() override;

private:
  void ShowRightBits(int value, bool enabled) override;
  int CheckedRightBits() const override;
  std::vector<int> SelectedActivityNumbers() const;
  void UsersKeyDown(TObject *Sender, WORD &Key, TShiftState Shift);
  void DepartmentsKeyDown(TObject *Sender, WORD &Key, TShiftState Shift);
  TDMWorkFlowDocumentRights *FDM = nullptr;
  TDataSource *dsUsers = nullptr, *dsDepartments = nullptr, *dsActivities = nullptr, *dsRayons = nullptr,
              *dsOrgUnits = nullptr;
};
