#pragma once
// TFrmProjectContract ("Contracten"): the module window through which users reach customer
// contracts: the projects with their debtor, and on the tab "Contracten" the contracts of the
// selected project in the embedded contract window. TDMProjectContract lists the projects.

#include <string>
#include <vector>

#include "db/DM_Quorvanel.h"
#include "ui/Frm_Quorvanel.h"

class TAction;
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
  // Rebuilds and opens the list: one row per project, or per contract; expired projects left out
  // unless asked; the quick search by name (0), search name (1) or number (2).
  void LoadRelations();
  bool ListPerContract = false;
  bool HideExpired = true;
  int SearchKind = 0;
  std::string SearchText;
  void SetListPerContract(bool Value);
  void SetHideExpired(bool Value);
  void SetSearch(int Kind, const std::string &Text);
  // The weekly task items without any day; false when there are none.
  bool LoadTasksWithoutDays(std::vector<int> &itemIds);
  // Gives the chosen items the fixed day text of items without days.
  static void SetWeekdaysOfItems(const std::vector<int> &itemIds);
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
  TAction *actZoeklijstPerContract = nullptr, *actHerberekenUren = nullptr, *actVervallenProjecten = nullptr,
          *actZoekContract = nullptr;
  void actZoekContractExecute(TObject *Sender);
  void actZoeklijstPerContractExecute(TObject *Sender);
  void actHerberekenUrenExecute(TObject *Sender);
  void actVervallenProjectenExecute(TObject *Sender);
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
