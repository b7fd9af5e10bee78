#pragma once
// TFrmHandeling ("Handeling gegevens"): the modal dialog in which one contract task is entered
// or changed. It edits no task row itself: its caller fills it through setters, shows it, and on
// OK reads it back and stores the task. Only the task's recurrence items, which the pattern
// buttons write while the dialog is open, are stored under the dialog's own transaction: cancel
// takes them back.

#include <memory>
#include <string>
#include <vector>

#include "planning/un_TerugkeerList.h"
#include "ui/Frm_QuorvanelDialogs.h"

class TButton;
class TCheckBox;
class TComboBox;
class TDateEdit;
class TDMContract;
class TEdit;
class TGroupBox;
class TListBox;
class TMemo;
namespace tl::db {
class TTransactionScope;
}

class TFrmHandeling : public TFrmQuorvanelOkCancel {
  TL_CLASS(TFrmHandeling, TFrmQuorvanelOkCancel)
public:
  explicit TFrmHandeling(TComponent *AOwner);
  ~TFrmHandeling() override;

  int TaskId = -1;
  bool EditMode = false;
  bool RosterMode = false;
  int WorkKindCode = 0;
  int TariffId = 0;
  int TaskKind = 1;
  int ExecutorId = 0;
  int DepartmentId = -1;
  int LayoutId = 1;
  int ClosedOnHolidays = 1;

  void SetContractModule(TDMContract *Module) { FContract = Module; }
  void SetTaskId(int Id);
  void SetWorkKind(int Code);
  void SetTaskKind(int Kind) { TaskKind = Kind; }
  void SetTariff(int Id);
  void SetDescription(const std::string &Text);
  std::string GetDescription() const;
  void SetTaskText(const std::string &Text);
  std::string GetTaskText() const;
  void SetHours(double Value);
  double GetHours() const;
  void SetPlannedHours(double Value);
  double GetPlannedHours() const;
  void SetStartDate(TDateTime Date);
  TDateTime GetStartDate() const;
  void SetEndDate(TDateTime Date);
  TDateTime GetEndDate() const;
  void SetClosedOnHolidays(int Value);
  // The task's recurrence items, as the dialog holds them.
  TTerugkeerList &Patterns() { return FPatterns; }

  TComboBox *cmbHandeling = nullptr;
  TEdit *edtTarief = nullptr, *edtOmschrijving = nullptr, *edtUren = nullptr, *edtGepland = nullptr;
  TDateEdit *edtIngangsdatum = nullptr, *edtVervaldatum = nullptr;
  TCheckBox *chkFeestdagen = nullptr;
  TMemo *memTaaktekst = nullptr;
  TGroupBox *grpPatroon = nullptr;
  TListBox *lstPatronen = nullptr;
  TButton *btnPatroonNieuw = nullptr, *btnPatroonWijzigen = nullptr, *btnPatroonVerwijderen = nullptr;

  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  void btnOkClick(TObject *Sender);
  void btnPatroonNieuwClick(TObject *Sender);
  void btnPatroonWijzigenClick(TObject *Sender);
  void btnPatroonVerwijderenClick(TObject *Sender);
  void cmbHandelingChange(TObject *Sender);

protected:
  void BindComponents() override;

private:
  TDMContract *FContract = nullptr;
  TTerugkeerList FPatterns;
  std::vector<int> FWorkKinds;
  std::unique_ptr<tl::db::TTransactionScope> FTransaction;
  void EditPattern(int index);
  void ShowPatterns();
};
