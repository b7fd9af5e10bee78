#include "relations/Frm_RelationDialogs.h"

#include "db/DBUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrmCommunicatieItemWijzigen, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TFrmCommunicatieItemWijzigen, Frm_CommunicatieItemWijzigen)
TL_IMPLEMENT_FORM(TFrmContactpersoonWijzigen, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TFrmContactpersoonWijzigen, Frm_ContactpersoonWijzigen)
TL_IMPLEMENT_FORM(TfrmRelationExpireDate, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmRelationExpireDate, Frm_RelationExpireDate)

void TFrmCommunicatieItemWijzigen::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(selType, "selType");
  Bind(edtNummer, "edtNummer");
}

void TFrmCommunicatieItemWijzigen::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  SetHeader(TranslateText("Communicatie gegevens"), TranslateText("Geeft het communicatie type en de waarde op."));
  auto q = NewQuery();
  q->SQL()->SetText("select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'TT' order by DS_VALUE");
  q->Open();
  for (; !q->Eof(); q->Next()) {
    FKinds.push_back(q->Fields()[0]->AsInteger());
    selType->Items()->Add(TranslateText(q->Fields()[1]->AsString()));
  }
  if (!FKinds.empty())
    selType->SetItemIndex(0);
}

int TFrmCommunicatieItemWijzigen::CommunicationKind() const {
  const int i = selType->ItemIndex();
  return i >= 0 && i < static_cast<int>(FKinds.size()) ? FKinds[i] : 0;
}

void TFrmCommunicatieItemWijzigen::SetCommunicationKind(int kind) {
  for (size_t i = 0; i < FKinds.size(); ++i)
    if (FKinds[i] == kind)
      selType->SetItemIndex(static_cast<int>(i));
}

std::string TFrmCommunicatieItemWijzigen::CommunicationNumber() const { return Trim(edtNummer->Text()); }
void TFrmCommunicatieItemWijzigen::SetCommunicationNumber(const std::string &number) { edtNummer->SetText(number); }

void TFrmContactpersoonWijzigen::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(edtNaam, "edtNaam");
  Bind(edtVoorvoegel, "edtVoorvoegel");
  Bind(edtInitialen, "edtInitialen");
  Bind(edtVoornaam, "edtVoornaam");
  Bind(dteGeboortedatum, "dteGeboortedatum");
  Bind(radMan, "radMan");
  Bind(radVrouw, "radVrouw");
  Bind(chkFormeelAanspreken, "chkFormeelAanspreken");
  Bind(edtBurgerlijkeStaat, "edtBurgerlijkeStaat");
  Bind(edtFunctie, "edtFunctie");
  Bind(edtRelatieType, "edtRelatieType");
  Bind(edtRelatie, "edtRelatie");
}

namespace tl::relations {

void FillCodeList(TComboBox *box, std::vector<int> &codes, const std::string &sql, bool withNone,
                  const std::vector<std::pair<std::string, Variant>> &params) {
  box->Items()->Clear();
  codes.clear();
  if (withNone) {
    box->Items()->Add("");
    codes.push_back(0);
  }
  auto q = NewQuery();
  tl::db::OpenWith(*q, sql, params);
  for (; !q->Eof(); q->Next()) {
    codes.push_back(q->Fields()[0]->AsInteger());
    box->Items()->Add(TranslateText(q->Fields()[1]->AsString()));
  }
  box->SetItemIndex(codes.empty() ? -1 : 0);
}

int CodeAt(const TComboBox *box, const std::vector<int> &codes) {
  const int i = box->ItemIndex();
  return i >= 0 && i < static_cast<int>(codes.size()) ? codes[i] : 0;
}

void SelectCode(TComboBox *box, const std::vector<int> &codes, int code) {
  for (size_t i = 0; i < codes.size(); ++i)
    if (codes[i] == code)
      box->SetItemIndex(static_cast<int>(i));
}

} // namespace tl::relations

using tl::relations::CodeAt;
using tl::relations::FillCodeList;
using tl::relations::SelectCode;

void TFrmContactpersoonWijzigen::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  SetHeader(TranslateText("Contactpersoon"), TranslateText("De gegevens van een contactpersoon."));
  FillCodeList(edtBurgerlijkeStaat, FCivilStates,
                   "select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'BST' order by DS_VALUE", true);
  FillCodeList(edtFunctie, FFunctions,
                   "select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'FNC_CNTPRS' order by DS_DESCRIPTION",
                   true);
  // The kinds that have relations, contact persons left out.
  FillCodeList(edtRelatieType, FKinds,
                   "select cast(DS_VALUE as integer), DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'RS' and "
                   "cast(DS_VALUE as integer) > 0 and cast(DS_VALUE as integer) in (select REL_KIND_ID from TBL_RELATIONS) "
                   "order by 1",
                   true);
  for (TComboBox *box : {edtBurgerlijkeStaat, edtFunctie, edtRelatieType, edtRelatie})
    box->SetStyle(csDropDownList);
  edtRelatieType->OnChange = [this](TObject *) { FillRelations(); };
  // OK checks what must be filled first; the dialog stays open until it is.
  btnOk->SetModalResult(mrNone);
  btnOk->OnClick = [this](TObject *s) { btnOkClick(s); };
}

void TFrmContactpersoonWijzigen::FormShow(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormShow(Sender);
  for (TControl *c : std::initializer_list<TControl *>{Find<TControl>("lblRelatieType"), edtRelatieType,
                                                        Find<TControl>("lblRelatie"), edtRelatie})
    c->SetVisible(ShowRelation);
}

void TFrmContactpersoonWijzigen::FillRelations() {
  edtRelatie->Items()->Clear();
  FRelations.clear();
  const int kind = ChosenRelationKind();
  if (kind <= 0)
    return;
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select REL_ID, CN_MORE_ID, CN_LASTNAME from VW_RELATION where REL_KIND_ID = :K order by CN_LASTNAME",
                   {{"K", kind}});
  for (; !q->Eof(); q->Next()) {
    FRelations.push_back(q->Fields()[0]->AsInteger());
    edtRelatie->Items()->Add(q->Fields()[1]->AsString() + "  " + q->Fields()[2]->AsString());
  }
}

int TFrmContactpersoonWijzigen::ChosenRelationKind() const { return CodeAt(edtRelatieType, FKinds); }
int TFrmContactpersoonWijzigen::ChosenRelationId() const { return CodeAt(edtRelatie, FRelations); }
void TFrmContactpersoonWijzigen::SetChosenRelation(int kind, int relId) {
  SelectCode(edtRelatieType, FKinds, kind);
  FillRelations();
  SelectCode(edtRelatie, FRelations, relId);
}
int TFrmContactpersoonWijzigen::CivilStatus() const { return CodeAt(edtBurgerlijkeStaat, FCivilStates); }
void TFrmContactpersoonWijzigen::SetCivilStatus(int code) { SelectCode(edtBurgerlijkeStaat, FCivilStates, code); }
int TFrmContactpersoonWijzigen::FunctionCode() const { return CodeAt(edtFunctie, FFunctions); }
void TFrmContactpersoonWijzigen::SetFunction(int code) { SelectCode(edtFunctie, FFunctions, code); }

void TFrmContactpersoonWijzigen::btnOkClick(TObject *) {
  const auto missing = [this](TWinControl *control, const char *word) {
    if (control->CanFocus())
      control->SetFocus();
    const std::string w = TranslateText(word);
    MessageDlgTitled(TranslateText("Relaties"), Format(TranslateText("Er is geen %s ingevuld. Vul een %s in."), {w, w}),
                     mtInformation, mbOK, mbOK);
  };
  if (LastName().empty())
    return missing(edtNaam, "naam");
  if (ShowRelation && ChosenRelationKind() <= 0)
    return missing(edtRelatieType, "relatietype");
  if (ShowRelation && ChosenRelationId() <= 0)
    return missing(edtRelatie, "relatie");
  SetModalResult(mrOk);
}

void TFrmContactpersoonWijzigen::ShowPerson(const TDMRelations::TContactPerson &p) {
  edtNaam->SetText(p.LastName);
  edtVoorvoegel->SetText(p.Prefix);
  edtInitialen->SetText(p.Initials);
  edtVoornaam->SetText(p.FirstName);
  SetBirthDate(p.BirthDate);
  radMan->SetChecked(p.Male);
  radVrouw->SetChecked(!p.Male);
  chkFormeelAanspreken->SetChecked(p.FormalAddress);
  SetCivilStatus(p.CivilStatus);
  SetFunction(p.FunctionCode);
}

TDMRelations::TContactPerson TFrmContactpersoonWijzigen::Person(const TDMRelations::TContactPerson &base) const {
  TDMRelations::TContactPerson p = base;
  p.LastName = LastName();
  p.Prefix = Prefix();
  p.Initials = Initials();
  p.FirstName = FirstName();
  p.BirthDate = BirthDate();
  p.Male = radMan->Checked();
  p.FormalAddress = chkFormeelAanspreken->Checked();
  p.CivilStatus = CivilStatus();
  p.FunctionCode = FunctionCode();
  return p;
}

namespace {
std::string NoQuotes(const std::string &s) { return StringReplace(Trim(s), "\"", "", rfReplaceAll); }
} // namespace

std::string TFrmContactpersoonWijzigen::LastName() const { return NoQuotes(edtNaam->Text()); }
std::string TFrmContactpersoonWijzigen::Prefix() const { return NoQuotes(edtVoorvoegel->Text()); }
std::string TFrmContactpersoonWijzigen::Initials() const { return NoQuotes(edtInitialen->Text()); }
std::string TFrmContactpersoonWijzigen::FirstName() const { return NoQuotes(edtVoornaam->Text()); }
TDateTime TFrmContactpersoonWijzigen::BirthDate() const { return static_cast<int>(dteGeboortedatum->Date()); }
void TFrmContactpersoonWijzigen::SetBirthDate(TDateTime date) {
  if (date > 3000)
    dteGeboortedatum->SetDate(date);
}

void TfrmRelationExpireDate::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(dteDateExpire, "dteDateExpire");
}

void TfrmRelationExpireDate::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  SetHeader(TranslateText("Relatie vervaldatum"), TranslateText("Geef de vervaldatum op van de relatie."));
}
