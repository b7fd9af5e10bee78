#pragma once
// The two small dialogs of the relation windows: one communication item ("Communicatie item")
// and one contact person ("Contactpersoon wijzigen"). Neither writes to the database: the caller
// fills them, shows them and stores what they return.

#include <string>
#include <vector>

#include "platform/rtl/DateUtils.h"
#include "ui/Frm_QuorvanelDialogs.h"

class TCheckBox;
class TComboBox;
class TDateEdit;
class TEdit;
class TRadioButton;

class TFrmCommunicatieItemWijzigen : public TFrmQuorvanelOkCancel {
  TL_CLASS(TFrmCommunicatieItemWijzigen, TFrmQuorvanelOkCancel)
public:
  explicit TFrmCommunicatieItemWijzigen(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TComboBox *selType = nullptr;
  TEdit *edtNummer = nullptr;
  int CommunicationKind() const;
  void SetCommunicationKind(int kind);
  std::string CommunicationNumber() const;
  void SetCommunicationNumber(const std::string &number);
  void FormCreate(TObject *Sender) override;

protected:
  void BindComponents() override;

private:
  std::vector<int> FKinds;
};

class TFrmContactpersoonWijzigen : public TFrmQuorvanelOkCancel {
  TL_CLASS(TFrmContactpersoonWijzigen, TFrmQuorvanelOkCancel)
public:
  explicit TFrmContactpersoonWijzigen(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TEdit *edtNaam = nullptr, *edtVoorvoegel = nullptr, *edtInitialen = nullptr, *edtVoornaam = nullptr;
  TDateEdit *dteGeboortedatum = nullptr;
  TRadioButton *radMan = nullptr, *radVrouw = nullptr;
  TCheckBox *chkFormeelAanspreken = nullptr;
  // Reading a name removes every double quote.
  std::string LastName() const;
  std::string Prefix() const;
  std::string Initials() const;
  std::string FirstName() const;
  TDateTime BirthDate() const;
  void SetBirthDate(TDateTime date);
  void FormCreate(TObject *Sender) override;

protected:
  void BindComponents() override;
};
