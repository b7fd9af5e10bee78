#pragma once
// TfrmPersoneelsRegistratie ("Personeel"): the staff hub. It lists the employees with their
// signals in colour, and its record commands add an employee through the new-employee wizard,
// change the personal data through the edit wizard, delete with the checks, set the expected
// date out of service, put employees back into service and renumber them.

#include <string>

#include "ui/Frm_Quorvanel.h"

class TAction;
class TComboBox;
class TEdit;
class TcxStyle;
class TcxStyleRepository;
class TdmPersoneelsRegistratie;
class TdmWizPersoneel;
class TvizDBGrid;

class TfrmPersoneelsRegistratie : public TFrmQuorvanel {
  TL_CLASS(TfrmPersoneelsRegistratie, TFrmQuorvanel)
public:
  explicit TfrmPersoneelsRegistratie(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TvizDBGrid *dxDBGPersoneel = nullptr;
  TComboBox *cmbSearchField = nullptr;
  TEdit *edtSearch = nullptr;
  TAction *ActNieuw = nullptr, *ActWijzigen = nullptr, *actVerwijderen = nullptr, *actVerwachteDatumUitDienst = nullptr,
          *actWeerInDienst = nullptr, *actHernummeren = nullptr;
  TdmPersoneelsRegistratie *PersoneelsRegistratie = nullptr;
  TdmWizPersoneel *WizPersoneel = nullptr;
  // The signal colours of the list: an expiring certificate and a jubilee close ahead.
  TcxStyle *StyleRegistration = nullptr, *StyleJubilee = nullptr;

  void FormCreate(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  void Insertrecord() override;
  void Editrecord() override;
  void Deleterecord() override;
  void ActNieuwExecute(TObject *) { Insertrecord(); }
  void ActWijzigenExecute(TObject *) { Editrecord(); }
  void actVerwijderenExecute(TObject *) { Deleterecord(); }
  void actVerwachteDatumUitDienstExecute(TObject *Sender);
  void actWeerInDienstExecute(TObject *Sender);
  void actHernummerenExecute(TObject *Sender);
  void edtSearchChange(TObject *Sender);
  // Reopens the list with fresh signals and stands on the relation (-1: the first row).
  void RefreshEmployeeList(int relId);
  int CurrentRelId() const;
  int CurrentEmployeeNumber() const;
  std::string CurrentName() const;
  // Whether the last period of the wage year is calculated.
  bool WageYearClosed() const;

protected:
  void BindComponents() override;

private:
  bool Inform(const std::string &text);
  bool SelectCurrent();
};

namespace tl::staff {
// Registers the staff windows and the wizard pages by name.
void LinkStaffWindows();
} // namespace tl::staff
