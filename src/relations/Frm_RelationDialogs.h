#pragma once
// The two small dialogs of the relation windows: one communication item ("Communicatie item")
// and one contact person ("Contactpersoon wijzigen"). Neither writes to the database: the caller
// fills them, shows them and stores what they return.

#include <string>
#include <vector>

#include "platform/rtl/DateUtils.h"
#include "relations/DM_Relations.h"
#include "ui/Frm_QuorvanelDialogs.h"

class TCheckBox;
class TComboBox;
class TDateEdit;
class TEdit;
class TRadioButton;

namespace tl::relations {
// A drop-down list of codes with their (translated) texts, filled from a statement whose first
// column is the code and second the text; the codes stay beside the list. With withNone the
// first entry is empty (code 0), for a choice that may stay empty.
void FillCodeList(TComboBox *box, std::vector<int> &codes, const std::string &sql, bool withNone,
                  const std::vector<std::pair<std::string, Variant>> &params = {});
int CodeAt(const TComboBox *box, const std::vector<int> &codes);
void SelectCode(TComboBox *box, const std::vector<int> &codes, int code);
} // namespace tl::relations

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
  TComboBox *edtBurgerlijkeStaat = nullptr, *edtFunctie = nullptr, *edtRelatieType = nullptr, *edtRelatie = nullptr;
  // The caller asks for the relation the person belongs to (from the contact overview).
  bool ShowRelation = false;
  int ChosenRelationKind() const;
  int ChosenRelationId() const;
  void SetChosenRelation(int kind, int relId);
  int CivilStatus() const;
  void SetCivilStatus(int code);
  int FunctionCode() const;
  void SetFunction(int code);
  // The whole person in and out; the edit keeps what it does not show (the title).
  void ShowPerson(const TDMRelations::TContactPerson &person);
  TDMRelations::TContactPerson Person(const TDMRelations::TContactPerson &base = {}) const;
  void FormShow(TObject *Sender) override;
  // Reading a name removes every double quote.
  std::string LastName() const;
  std::string Prefix() const;
  std::string Initials() const;
  std::string FirstName() const;
  TDateTime BirthDate() const;
  void SetBirthDate(TDateTime date);
  void FormCreate(TObject *Sender) override;
  void btnOkClick(TObject *Sender);

protected:
  void BindComponents() override;

private:
  std::vector<int> FCivilStates, FFunctions, FKinds, FRelations;
  void FillRelations();
};

// "Relatie vervaldatum": the date from which the relation no longer shows in the lists.
class TfrmRelationExpireDate : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmRelationExpireDate, TFrmQuorvanelOkCancel)
public:
  explicit TfrmRelationExpireDate(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TDateEdit *dteDateExpire = nullptr;
  void FormCreate(TObject *Sender) override;

protected:
  void BindComponents() override;
};
