#pragma once
// TFrmContract ("Contract"): the contracts of one project, embedded in the contracts hub: the
// contract list and header, the financial tab (invoicing schedules and tariffs), the tasks tab
// (tasks with their recurrence pattern) and the work orders of the contract.

#include <string>

#include "contracts/DM_Contract.h"
#include "ui/Frm_Quorvanel.h"

class TAction;
class TLabel;
class TMemo;
class TPageControl;
class TTabSheet;
class TvizDBGrid;

class TFrmContract : public TFrmQuorvanel {
  TL_CLASS(TFrmContract, TFrmQuorvanel)
public:
  explicit TFrmContract(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TDMContract *Contract = nullptr;
  TvizDBGrid *dbgContracts = nullptr, *dbgContract = nullptr, *dbgFactuur = nullptr, *dbgTarieven = nullptr,
             *dbgHandelingen = nullptr, *dbgWerkbonnen = nullptr;
  TPageControl *pgContract = nullptr;
  TTabSheet *tabFinancieel = nullptr, *tabTaken = nullptr, *tabWerkbonnen = nullptr;
  TLabel *lblPatroon = nullptr;
  TMemo *memFactuurtekst = nullptr;
  // The contract's invoice text: shown for the current contract, stored when the user leaves it.
  void LoadContractText();
  void SaveContractText();
  TAction *actNieuwContract = nullptr, *actContractBeeindigen = nullptr, *actFactuurschema = nullptr,
          *actTarief = nullptr, *actTaakNieuw = nullptr, *actTaakWijzigen = nullptr, *actPatroon = nullptr,
          *actTaakVerwijderen = nullptr, *actRoostertaken = nullptr, *actVervallenTaken = nullptr,
          *actTariefVerwijderen = nullptr, *actVervallenTarieven = nullptr;

  // Shows the contracts of the project.
  void SetProject(int projectId, int debtorId);
  // The texts of the current task's pattern, as the tasks tab shows them.
  std::string PatternText();
  void RefreshPatternText();

  void FormCreate(TObject *Sender) override;
  void Insertrecord() override;
  void actNieuwContractExecute(TObject *Sender);
  void actContractBeeindigenExecute(TObject *Sender);
  void actFactuurschemaExecute(TObject *Sender);
  void actTariefExecute(TObject *Sender);
  void actTaakNieuwExecute(TObject *Sender);
  void actTaakWijzigenExecute(TObject *Sender);
  void actPatroonExecute(TObject *Sender);
  void actTaakVerwijderenExecute(TObject *Sender);
  void actRoostertakenExecute(TObject *Sender);
  void actVervallenTakenExecute(TObject *Sender);
  void actTariefVerwijderenExecute(TObject *Sender);
  void actVervallenTarievenExecute(TObject *Sender);

protected:
  void BindComponents() override;

private:
  void ShowError(const std::exception &e);
  bool RunTaskDialog(bool editing);
  int FTextContract = -1;
};
