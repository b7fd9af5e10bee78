#pragma once
// TFrmRelatieInstellingen: the administration's settings for new relations (country, payment
// condition, payment-advice days, G-account percentages, city names in capitals, IBAN check,
// project numbers derived from debtor numbers) and the reset of the user's tab layout.

#include <string>
#include <vector>

#include "ui/Frm_BaseInstellingen.h"

class TButton;
class TCheckBox;
class TEdit;
class TLabel;

class TFrmRelatieInstellingen : public TFrmBaseInstellingen {
  TL_CLASS(TFrmRelatieInstellingen, TFrmBaseInstellingen)
public:
  explicit TFrmRelatieInstellingen(TComponent *AOwner) : TFrmBaseInstellingen(AOwner) {}

  TPanel *pnlSysteem = nullptr;
  TEdit *edtLandCode = nullptr, *edtBetVoorwaarde = nullptr, *edtStdDagenBetAdvLijst = nullptr, *edtOmzetA = nullptr,
        *edtOmzetB = nullptr, *edtProjnrDigits = nullptr;
  TLabel *lblOmzetA = nullptr, *lblOmzetB = nullptr;
  TCheckBox *chkPlaatsnamenAltijdHoofdletters = nullptr, *chkIbanValidation = nullptr,
            *chkProjectnrvolgtDebiteurnr = nullptr;

  // The caller's tab-layout settings: a comma list of quoted setting names.
  std::string LayoutSettingNames;
  // True after the user reset the layout and closed the window with OK.
  bool LayoutReset = false;
  int LandCode = 1, PaymentCondition = 1;

  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void btnOkClick(TObject *Sender) override;
  void btnLandCodeClick(TObject *Sender);
  void btnBetVoorwaardeClick(TObject *Sender);
  void btnHerstelStandaardClick(TObject *Sender);
  // The names in LayoutSettingNames, without their quotes.
  std::vector<std::string> LayoutNames() const;

protected:
  void BindComponents() override;

private:
  void ShowCodes();
  bool FResetAsked = false;
};
