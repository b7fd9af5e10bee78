#include "relations/Frm_RelationDialogs.h"

#include "db/DBUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrmCommunicatieItemWijzigen, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TFrmCommunicatieItemWijzigen, Frm_CommunicatieItemWijzigen)
TL_IMPLEMENT_FORM(TFrmContactpersoonWijzigen, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TFrmContactpersoonWijzigen, Frm_ContactpersoonWijzigen)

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
}

void TFrmContactpersoonWijzigen::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  SetHeader(TranslateText("Contactpersoon"), TranslateText("De gegevens van een contactpersoon."));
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
