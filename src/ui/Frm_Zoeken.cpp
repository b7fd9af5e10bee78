#include "ui/Frm_Zoeken.h"

#include "core/objects/docUserMessaging.h"
#include "db/DBUtils.h"
#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Messages.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrmZoeken, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmZoeken, Frm_Zoeken)
TL_PUBLISHED(TFrmZoeken) {
  P.Method<TNotifyEvent>("ActnZoekenExecute", &TFrmZoeken::ActnZoekenExecute);
  P.Method<TNotifyEvent>("ActnStopZoekenExecute", &TFrmZoeken::ActnStopZoekenExecute);
  P.Method<TNotifyEvent>("RdBttnOptie1Click", &TFrmZoeken::RdBttnOptie1Click);
  P.Method<TNotifyEvent>("chkOptie1Click", &TFrmZoeken::chkOptie1Click);
  P.Method<TKeyPressEvent>("chkOptie1KeyPress", &TFrmZoeken::chkOptie1KeyPress, "TKeyPressEvent");
  P.Method<TKeyPressEvent>("EdtFactuurZoekenKeyPress", &TFrmZoeken::EdtFactuurZoekenKeyPress, "TKeyPressEvent");
  P.Method<TNotifyEvent>("EdtFactuurZoekenEnter", &TFrmZoeken::EdtFactuurZoekenEnter);
  P.Method<TKeyPressEvent>("FormKeyPress", &TFrmZoeken::FormKeyPress, "TKeyPressEvent");
  P.Method<TNotifyEvent>("BttnAnnulerenClick", &TFrmZoeken::BttnAnnulerenClick);
  P.Method<TNotifyEvent>("BtnPrevEnter", &TFrmZoeken::BtnPrevEnter);
  P.Method<TNotifyEvent>("BtnNextEnter", &TFrmZoeken::BtnNextEnter);
  P.Method<TNotifyEvent>("BtnStopZoekenEnter", &TFrmZoeken::BtnStopZoekenEnter);
}

namespace {
constexpr char kEnter = 13;
constexpr char kEscape = 27;
} // namespace

void TFrmZoeken::CreateComponents() {
  TFrmQuorvanel::CreateComponents();
  QryZoeken = new TUniQvQuery(this);
  QryZoeken->SetName("QryZoeken");
  QryZoeken->SetDatabaseName(DefaultDatabaseName);
  QryZoeken->SetReadOnly(true);
}

void TFrmZoeken::BindComponents() {
  Bind(GrpBxFactuurZoeken, "GrpBxFactuurZoeken");
  Bind(LblFactuurZoeken, "LblFactuurZoeken");
  Bind(EdtFactuurZoeken, "EdtFactuurZoeken");
  Bind(RdBttnOptie1, "RdBttnOptie1");
  Bind(RdBttnOptie2, "RdBttnOptie2");
  Bind(RdBttnOptie3, "RdBttnOptie3");
  Bind(lblZoekOpties, "lblZoekOpties");
  Bind(pnlZoekOpties, "pnlZoekOpties");
  Bind(RdBttnDeel, "RdBttnDeel");
  Bind(RdBttnWoord, "RdBttnWoord");
  Bind(CheckBox1, "CheckBox1");
  Bind(chkOptie1, "chkOptie1");
  Bind(ChckBxSpringZoekresultaat, "ChckBxSpringZoekresultaat");
  Bind(BttnZoeken, "BttnZoeken");
  Bind(BtnNext, "BtnNext");
  Bind(BtnPrev, "BtnPrev");
  Bind(BtnStopZoeken, "BtnStopZoeken");
  Bind(lblNbrResult, "lblNbrResult");
  Bind(lblAtNbrOfSet, "lblAtNbrOfSet");
  Bind(ActnLstFactuurZoeken, "ActnLstFactuurZoeken");
  Bind(ActnZoeken, "ActnZoeken");
  Bind(ActnStopZoeken, "ActnStopZoeken");
  Bind(ActPrior, "ActPrior");
  Bind(ActNext, "ActNext");
}

void TFrmZoeken::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  BtnPrev->SetCaption(TranslateText("< Vorige"));
  BtnNext->SetCaption(TranslateText("Volgende >"));
}

void TFrmZoeken::Inform(const std::string &text) {
  ShowUserMessage(GetUserMessaging(), TranslateText("Zoeken"), text, 2, 0, awNone);
}

void TFrmZoeken::FocusSearchEdit() {
  if (EdtFactuurZoeken->CanFocus()) EdtFactuurZoeken->SetFocus();
}

void TFrmZoeken::ActnZoekenExecute(TObject *) {
  SearchText = AnsiUpperCase(Trim(EdtFactuurZoeken->Text()));
  // A new search builds its statement again, with parameters of its own.
  if (!BrowseMode) FSearchParams.clear();
}

bool TFrmZoeken::SearchInputMissing() {
  if (Trim(EdtFactuurZoeken->Text()).empty()) {
    Inform(TranslateText("U heeft geen zoektekst ingevuld. Er kan dus niet gezocht worden."));
    FocusSearchEdit();
    return true;
  }
  for (TComponent *c : ComponentList()) {
    auto *box = dynamic_cast<TCustomCheckBox *>(c);
    if (box && box != chkOptie1 && box->Visible() && box->Checked()) return false;
  }
  Inform(TranslateText("U heeft geen enkele zoekmogelijkheid aangevinkt. Er kan dus niet gezocht worden."));
  FocusSearchEdit();
  return true;
}

void TFrmZoeken::BuildCondition(bool WholeWord, int Conjunction, std::string &Condition, const std::string &,
                                const std::string &FieldName, const std::string &Text) {
  std::string joining;
  if (Conjunction == 1) {
    joining = " OR ";
    LastConjunction = 1;
  } else if (Conjunction != 0) {
    joining = " AND ";
    LastConjunction = 2;
  }
  // The text is a value of the statement, never part of its text.
  const std::string param = "ZOEK" + std::to_string(FSearchParams.size() + 1);
  FSearchParams[param] = WholeWord ? Text : "%" + Text + "%";
  const bool memo = UpperCase(FieldName) == "TM_MEMO";
  const std::string field = memo ? FieldName : "UPPER(" + FieldName + ")";
  const std::string comparison = field + (WholeWord ? " = :" : " LIKE :") + param;
  Condition = " " + joining + "(" + comparison + ")";
}

void TFrmZoeken::SelectOption(int Tag, bool Checked) {
  for (TComponent *c : ComponentList()) {
    auto *box = dynamic_cast<TCustomCheckBox *>(c);
    if (!box || !box->Visible()) continue;
    if (box->Tag() == Tag) {
      box->SetChecked(Checked);
      box->SetEnabled(true);
    } else {
      box->SetChecked(false);
      box->SetEnabled(false);
    }
  }
}

void TFrmZoeken::SetBrowseMode(bool Value) {
  BrowseMode = Value;
  BtnStopZoeken->SetVisible(Value);
  BtnNext->SetVisible(Value);
  BtnPrev->SetVisible(Value);
  BttnZoeken->SetVisible(!Value);
  if (Value && BtnNext->CanFocus()) BtnNext->SetFocus();
}

void TFrmZoeken::ShowPosition() {
  lblAtNbrOfSet->SetCaption(Format(TranslateText("U bevindt zich op item %d van %d"), {HitIndex, QryZoeken->RecordCount()}));
}

void TFrmZoeken::SendHit() {
  const int key = QryZoeken->FieldByName("zoekid")->AsInteger();
  if (ResultWindow) SendMessage(ResultWindow, WM_SEARCHRESULT, static_cast<WPARAM>(ResultKind), key);
}

void TFrmZoeken::GotoSearchResult() {
  bool hit = false;
  if (BrowseMode) {
    if (Backwards) {
      if (HitIndex < 2) {
        Inform(TranslateText("U bent bij het eerste zoekresultaat."));
        SetBrowseMode(false);
      } else {
        QryZoeken->Prior();
        --HitIndex;
        hit = true;
      }
    } else if (HitIndex < QryZoeken->RecordCount()) {
      QryZoeken->Next();
      ++HitIndex;
      hit = true;
    } else {
      Inform(TranslateText("U bent bij het laatste zoekresultaat."));
      SetBrowseMode(false);
    }
    ShowPosition();
  } else {
    try {
      QryZoeken->Close();
      for (const auto &[name, value] : FSearchParams)
        if (TParam *p = QryZoeken->FindParam(name)) p->SetAsString(value);
      QryZoeken->Open();
    } catch (const std::exception &e) {
      Inform(TranslateText("Fout bij zoeken.") + " " + e.what());
      FocusSearchEdit();
    }
    if (QryZoeken->Active() && !QryZoeken->IsEmpty()) {
      SetBrowseMode(QryZoeken->RecordCount() > 1);
      QryZoeken->First();
      HitIndex = 1;
      lblNbrResult->SetCaption(
          QryZoeken->RecordCount() == 1
              ? TranslateText("Er is 1 resultaat gevonden in deze zoekopdracht")
              : Format(TranslateText("Er zijn %d resultaten gevonden in deze zoekopdracht"), {QryZoeken->RecordCount()}));
      lblNbrResult->SetVisible(true);
      ShowPosition();
      lblAtNbrOfSet->SetVisible(true);
      hit = true;
    } else {
      Inform(TranslateText("Er zijn geen zoekresulaten gevonden."));
      QryZoeken->Close();
      SetBrowseMode(false);
      EdtFactuurZoeken->SetText("");
      FocusSearchEdit();
      return;
    }
  }
  if (Application) Application->ProcessMessages();
  if (hit) SendHit();
}

void TFrmZoeken::ActnStopZoekenExecute(TObject *) {
  SetBrowseMode(false);
  HitIndex = 0;
  Backwards = false;
}

void TFrmZoeken::RdBttnOptie1Click(TObject *Sender) {
  BrowseMode = false;
  if (auto *c = dynamic_cast<TComponent *>(Sender)) SelectOption(static_cast<int>(c->Tag()), false);
}

void TFrmZoeken::chkOptie1Click(TObject *Sender) {
  BrowseMode = false;
  BttnZoeken->SetCaption(TranslateText("&Zoeken"));
  auto *c = dynamic_cast<TComponent *>(Sender);
  switch (c ? c->Tag() : 0) {
  case 1:
    if (OnOption1) OnOption1(this);
    break;
  case 2:
    if (OnOption2) OnOption2(this);
    break;
  case 3:
    if (OnOption3) OnOption3(this);
    break;
  default: break;
  }
}

void TFrmZoeken::chkOptie1KeyPress(TObject *, char &Key) {
  if (Key == kEscape) Close();
}

void TFrmZoeken::EdtFactuurZoekenKeyPress(TObject *, char &Key) {
  if (Key == kEnter) {
    Key = 0;
    ActnZoeken->Execute();
  } else if (Key == kEscape) {
    Close();
  }
}

void TFrmZoeken::EdtFactuurZoekenEnter(TObject *) { BrowseMode = false; }

void TFrmZoeken::FormKeyPress(TObject *, char &Key) {
  if (Key == kEscape) Close();
}

void TFrmZoeken::BttnAnnulerenClick(TObject *) { Close(); }
void TFrmZoeken::BtnPrevEnter(TObject *) { Backwards = true; }
void TFrmZoeken::BtnNextEnter(TObject *) { Backwards = false; }
void TFrmZoeken::BtnStopZoekenEnter(TObject *) { Backwards = false; }
