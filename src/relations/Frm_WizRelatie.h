#pragma once
// TFrmWizRelatie: the pages of the relation wizards in one window: "Relatietype", "Debiteur",
// "Nummer en naam", "Adres", "Telefoon- en faxnummer", "Project aanmaken" and "Project Address".
// The pages read and write the running back end; Next runs the page's checks, Finish hands the
// back end to the controller, which saves it in one transaction.

#include <string>
#include <vector>

#include "relations/Dm_WizRelation.h"
#include "ui/Frm_Quorvanel.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TListBox;
class TPageControl;
class TPanel;
class TTabSheet;

class TFrmWizRelatie : public TFrmQuorvanel {
  TL_CLASS(TFrmWizRelatie, TFrmQuorvanel)
public:
  explicit TFrmWizRelatie(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

  TPageControl *pgWizard = nullptr;
  TTabSheet *tabRelatietype = nullptr, *tabDebiteur = nullptr, *tabNummerNaam = nullptr, *tabAdres = nullptr,
            *tabTelefoon = nullptr, *tabProjectAanmaken = nullptr, *tabProjectAdres = nullptr,
            *tabAdrestype = nullptr;
  TLabel *lblStap = nullptr, *lblHulp = nullptr;
  TButton *btnVorige = nullptr, *btnVolgende = nullptr, *btnVoltooien = nullptr, *btnAnnuleren = nullptr;
  // Relatietype
  TListBox *grdActive = nullptr, *grdInactive = nullptr;
  TButton *btnAdd = nullptr, *btnRemove = nullptr;
  // Adrestype
  TListBox *lstAdrestype = nullptr;
  std::vector<int> AddressKinds;
  // Debiteur
  TListBox *lstDebiteur = nullptr;
  // Nummer en naam
  TEdit *edtNummer = nullptr, *edtNaam = nullptr, *edtExtraNaam = nullptr, *edtZoekNaam = nullptr;
  // project group, region and district of a project
  TComboBox *edtGroep = nullptr, *edtRayon = nullptr, *edtDistrict = nullptr;
  // Adres
  TEdit *edtTAV = nullptr, *edtAdres = nullptr, *edtHuisnummer = nullptr, *EdtNumberSuffix = nullptr,
        *edtPostcode = nullptr, *edtPlaats = nullptr, *edtBtwNummer = nullptr, *edtLatitude = nullptr,
        *edtLongitude = nullptr;
  TPanel *pnlGPSInfo = nullptr;
  TCheckBox *cbAdjustGPSManually = nullptr;
  TButton *btnRetrieveGPSCoordinates = nullptr, *btnTestAddressViaGoogle = nullptr;
  // Telefoon- en faxnummer
  TEdit *edtTelefoonnummer = nullptr, *edtFaxnummer = nullptr, *edtEmail = nullptr;
  // Project aanmaken
  TCheckBox *chkMaakProjectVanDebiteur = nullptr;
  TEdit *edtProjectNummer = nullptr, *edtProjectNaam = nullptr, *edtProjectExtraNaam = nullptr,
        *edtProjectZoekNaam = nullptr;
  // Project Address
  TEdit *edtProjectAdres = nullptr, *edtProjectHuisnummer = nullptr, *edtProjectPostcode = nullptr,
        *edtProjectPlaats = nullptr;

  // Prepares the window for a run of the controller's wizard on its back end.
  void Prepare(TDmWizRelation *wizard, TDmWizRelation::TWizardKind kind);
  // The page shown.
  TTabSheet *CurrentPage() const;

  void FormCreate(TObject *Sender) override;
  void btnVolgendeClick(TObject *Sender);
  void btnVorigeClick(TObject *Sender);
  void btnVoltooienClick(TObject *Sender);
  void btnAnnulerenClick(TObject *Sender);
  void btnAddClick(TObject *Sender);
  void btnRemoveClick(TObject *Sender);
  void chkMaakProjectVanDebiteurClick(TObject *Sender);
  void edtNaamExit(TObject *Sender);
  void edtRayonChange(TObject *Sender);
  void edtDistrictChange(TObject *Sender);
  // The coordinates of the address typed, from the geocoding service.
  void btnRetrieveGPSCoordinatesClick(TObject *Sender);
  // Whether the geocoding service finds the address typed, with its distance to the employer.
  void btnTestAddressViaGoogleClick(TObject *Sender);

protected:
  void BindComponents() override;

private:
  std::vector<TTabSheet *> Route() const;
  void ShowPage(TTabSheet *page);
  void LoadPage(TTabSheet *page);
  bool CheckPage(TTabSheet *page);
  void SavePage(TTabSheet *page);
  void UpdateButtons();
  void FillKindLists();
  std::string KindName(int kind);
  bool Warn(const std::string &text, TWinControl *focus, bool information = false);
  TDmAddEditRelation *Be() const { return FWizard->Backend(); }
  TDmWizRelation *FWizard = nullptr;
  TDmWizRelation::TWizardKind FKind = TDmWizRelation::wkInsert;
  std::vector<int> FDebtorIds;
  TTabSheet *FPage = nullptr;
  std::vector<int> FGroups, FRegions, FDistricts;
  void FillRegions();
  // The address of the page as the look-ups take it; empty (after a warning) when incomplete.
  bool AddressText(std::string &text);
  std::string CountryIso();
};

namespace tl::relations {
// Makes the relation windows part of the program and installs them as the wizard pages of the
// controller and the wizard runner of the data module.
void LinkRelationWindows();
} // namespace tl::relations
