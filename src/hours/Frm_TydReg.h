#pragma once
// TFrm_TydReg ("Zeziridistratie | Uren wijzigen"): the hour registration window. Hours are drawn as
// blocks on a grid of days and minutes, per employee (the person grid: a line per project) or per
// project (the building grid: a line per employee), for a period of the unit the hour screens
// share. Around the grid: the employee, project and work-type lists, the period and input units,
// the hour kinds with their filters and totals, and blocking of hours.

#include <memory>
#include <string>

#include "ui/Frm_QuorvanelHoofdModule.h"

class TButton;
class TCheckBox;
class TDataSource;
class TEdit;
class TLabel;
class TPanel;
class TRadioButton;
class TSpinEdit;
class TTydData;
class TUniQvQuery;
class TvizDBGrid;
class TydRegGrid;
class TydRegGridGebouw;
class TydRegGridPersoon;

class TFrm_TydReg : public TfrmQuorvanelHoofdModule {
  TL_CLASS(TFrm_TydReg, TfrmQuorvanelHoofdModule)
public:
  explicit TFrm_TydReg(TComponent *AOwner);
  ~TFrm_TydReg() override;

  TPanel *Panel2 = nullptr, *Panel1 = nullptr, *pnlControl = nullptr, *Panel9 = nullptr, *Panel12 = nullptr,
         *Pnl_TypeWerk = nullptr;
  TvizDBGrid *dxDBGWerknemers = nullptr, *dxDBProjecten = nullptr, *dxDBGSoortwerk = nullptr;
  TSpinEdit *Spn_Invoer = nullptr, *Spn_Periode = nullptr;
  TLabel *lblPeriode = nullptr, *lblInvoer = nullptr, *Status = nullptr, *lblDetail = nullptr;
  TCheckBox *Cbx_dezeperiodeactief = nullptr;
  TButton *btnInvoereenheid = nullptr, *btnPeriodeEenheid = nullptr, *btnBlokkeren = nullptr,
          *btnDeblokkeren = nullptr, *btnSnelVullen = nullptr;
  TRadioButton *rbGeen = nullptr, *rbPermanent = nullptr, *rbIncidenteel = nullptr, *rbToeslag = nullptr,
               *rbToeslagOver = nullptr;
  // Per kind (worked, overtime, surcharge, special leave, sick, holiday, surcharge over overtime,
  // saving, extra worked, travel, unpaid): the label, the filter box and the total.
  static constexpr int KindCount = 11;
  static const int Kinds[KindCount];
  TLabel *KindLabels[KindCount] = {};
  TCheckBox *KindFilters[KindCount] = {};
  TEdit *KindTotals[KindCount] = {};
  TEdit *Edt_Subtotaal = nullptr, *Edt_Totaal = nullptr;
  TAction *actPerWerknemer = nullptr, *actPerProject = nullptr, *actBlokkeren = nullptr, *actDeblokkeren = nullptr,
          *actProjectToevoegen = nullptr, *actWerknemerToevoegen = nullptr, *actLeegPeriode = nullptr,
          *actPeriodeAfsluiten = nullptr, *actAfsluitingOngedaan = nullptr;

  TUniQvQuery *Qry_wknmlijst = nullptr, *Qry_Projecten = nullptr, *Qry_SrtWerk = nullptr;
  TDataSource *DsWerknemers = nullptr, *DsProjecten = nullptr, *DsSoortwerk = nullptr;
  TTydData *TimeData = nullptr;
  TydRegGridPersoon *PersonGrid = nullptr;
  TydRegGridGebouw *BuildingGrid = nullptr;
  TydRegGrid *CurrentGrid() const;
  bool BlockingInUse = true, MayBlock = true, MayUnblock = true;
  int CurrentHourKind = 1;

  void FormCreate(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  void WndProc(TMessage &Message) override;

  void SwitchToPerEmployee();
  void SwitchToPerProject();
  void SetPeriodRange();
  void ShowPeriodUnit();
  void SelectHourKind(int Kind);
  void ApplyKindFilters();
  void UpdateTotalPanels();
  void ShowStatus(const std::string &a, const std::string &b, const std::string &c);

  // Handlers bound by the form.
  void Spn_PeriodeChange(TObject *Sender);
  void Spn_InvoerChange(TObject *Sender);
  void btnInvoereenheidClick(TObject *Sender);
  void btnPeriodeEenheidClick(TObject *Sender);
  void btnSnelVullenClick(TObject *Sender);
  void KindLabelClick(TObject *Sender);
  void KindFilterClick(TObject *Sender);
  void SurchargeClick(TObject *Sender);
  void actPerWerknemerExecute(TObject *Sender) { SwitchToPerEmployee(); }
  void actPerProjectExecute(TObject *Sender) { SwitchToPerProject(); }
  void actBlokkerenExecute(TObject *Sender);
  void actDeblokkerenExecute(TObject *Sender);
  void actProjectToevoegenExecute(TObject *Sender);
  void actWerknemerToevoegenExecute(TObject *Sender);
  void actLeegPeriodeExecute(TObject *Sender);
  void actPeriodeAfsluitenExecute(TObject *Sender);
  void actAfsluitingOngedaanExecute(TObject *Sender);

protected:
  void BindComponents() override;

private:
  void BuildGrid(bool PerEmployee);
  void WireGrid(TydRegGrid *g);
  void EmployeeScrolled();
  void ProjectScrolled();
  int SelectedEmployee() const;
  int SelectedProject() const;
  bool FCreating = false;
};

namespace tl::hours {
// Registers the hour windows by class name (the main window opens "TFrm_TydReg").
void LinkHourWindows();
} // namespace tl::hours
