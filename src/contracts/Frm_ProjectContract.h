#pragma once
// TFrmProjectContract ("Contracten"): the module window through which users reach customer
// contracts: the projects with their debtor, and on the tab "Contracten" the contracts of the
// selected project in the embedded contract window. TDMProjectContract lists the projects.

#include <string>

#include "db/DM_Quorvanel.h"
#include "ui/Frm_Quorvanel.h"

class TEdit;
class TFrmContract;
class TPageControl;
class TTabSheet;
class TvizDBGrid;

// Window message: show the project whose REL_ID is in LParam (the relation windows send it).
constexpr unsigned WM_SHOWPROJECTCONTRACTS = 0x806A;

class TDMProjectContract : public TDMQuorvanel {
  TL_CLASS(TDMProjectContract, TDMQuorvanel)
public:
  explicit TDMProjectContract(TComponent *owner = nullptr);
  TUniQvQuery *QryProjects = nullptr;
  TUniQvQuery *QryContacts = nullptr;
  TDataSource *DsProjects = nullptr, *DsContacts = nullptr;
  void OpenProjects();
  bool LocateProject(int relId);
  int CurrentProject() const;
  int CurrentDebtor() const;
  // The project of a contract, -1 when the contract has no project link.
  static int ProjectOfContract(int contractId);
};

class TFrmProjectContract : public TFrmQuorvanel {
  TL_CLASS(TFrmProjectContract, TFrmQuorvanel)
public:
  explicit TFrmProjectContract(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TDMProjectContract *Projects = nullptr;
  TvizDBGrid *dxDBGRelaties = nullptr, *dbgContactpersonen = nullptr;
  TEdit *edtSearch = nullptr;
  TPageControl *PGRelations = nullptr;
  TTabSheet *tabContactpersonen = nullptr, *tabContracten = nullptr;
  TFrmContract *ContractView = nullptr;
  bool ManagementInformation = false;

  // Shows the project (its contracts on the tab "Contracten").
  void ShowProject(int relId);
  // Shows the contract with its project; false with the message when it has no project.
  bool ShowContract(int contractId);

  void FormCreate(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  void Insertrecord() override;
  void Editrecord() override;
  void Deleterecord() override;
  void WndProc(TMessage &Message) override;
  void edtSearchChange(TObject *Sender);

protected:
  void BindComponents() override;

private:
  void ProjectChanged();
  int FShownProject = -1;
};

namespace tl::contracts {
// Refers to the contract windows so that the program links them and knows them by name.
void LinkContractWindows();
} // namespace tl::contracts
