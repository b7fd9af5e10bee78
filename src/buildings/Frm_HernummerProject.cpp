#include "buildings/Frm_HernummerProject.h"

#include "buildings/DM_OmnummerProject.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/VirtualKeys.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_FORM(TFrmHernummerProject, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmHernummerProject, Frm_HernummerProject)

TL_PUBLISHED(TFrmHernummerProject) {
  P.Method<TNotifyEvent>("Bb_ToevoegenClick", &TFrmHernummerProject::Bb_ToevoegenClick);
  P.Method<TNotifyEvent>("Bb_VerwijderenClick", &TFrmHernummerProject::Bb_VerwijderenClick);
  P.Method<TNotifyEvent>("Bb_omnummerenClick", &TFrmHernummerProject::Bb_omnummerenClick);
  P.Method<TNotifyEvent>("Button1Click", &TFrmHernummerProject::Button1Click);
}

namespace {
struct TKindInfo {
  const char *Table, *Column, *Question;
};
const TKindInfo kKinds[] = {
    {"TBL_GEBOUW_NAW", "GB_GEBOUWNUMMER", "Weet u zeker dat u de ingevoerde projecten wilt omnummeren?"},
    {"tbl_cao_funktie_omschrijvingen", "FO_KODE_FUNCTIE", "Weet u zeker dat u de ingevoerde functies wilt omnummeren?"},
    {"TBL_ALGEMEEN_SOORT_WERK", "KODE_SOORT_WERK", "Weet u zeker dat u de ingevoerde soorten werk wilt omnummeren?"},
    {"TBL_BAO_VERGOEDINGEN", "VG_KODE_VERGOEDING", "Weet u zeker dat u de ingevoerde vergoedingen wilt omnummeren?"},
    {"TBL_BAO_TOESLAGEN", "TU_KODE_TOESLAG", "Weet u zeker dat u de ingevoerde toeslagen wilt omnummeren?"}};

void Tell(const std::string &text) {
  MessageDlgTitled(Application->Title(), TranslateText(text), mtInformation, mbOK, mbOK);
}
} // namespace

TFrmHernummerProject::~TFrmHernummerProject() = default;

void TFrmHernummerProject::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(RGItem, "RGItem");
  Bind(ME_Oud, "ME_Oud");
  Bind(ME_Nieuw, "ME_Nieuw");
  Bind(Edit1, "Edit1");
  Bind(Edit2, "Edit2");
  Bind(Bb_Toevoegen, "Bb_Toevoegen");
  Bind(Bb_Verwijderen, "Bb_Verwijderen");
  Bind(Bb_omnummeren, "Bb_omnummeren");
  Bind(Button1, "Button1");
  Bind(DBGrid1, "DBGrid1");
}

void TFrmHernummerProject::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  SetCaption(TranslateText("Extra : Omnummeren"));
  for (const char *item : {"Projecten", "Functies", "Soorten werk", "Vergoedingen", "Toeslagen"})
    RGItem->Items()->Add(TranslateText(item));
  RGItem->SetItemIndex(0);
  DM = new TDMOmnummerProject(this);
  DBGrid1->SetDataSource(DM->Conversie);
  for (auto [field, caption] : {std::pair{"COL1", "Oude waarde"}, {"COL2", "Nieuwe waarde"}}) {
    TcxGridColumn *c = DBGrid1->CreateColumn();
    c->SetFieldName(field);
    c->SetCaption(TranslateText(caption));
    c->SetEditing(false);
  }
  DBGrid1->View()->SetEditing(false);
  DBGrid1->View()->SetGroupByBox(false);
}

void TFrmHernummerProject::FormClose(TObject *Sender, TCloseAction &Action) {
  TFrmQuorvanel::FormClose(Sender, Action);
  if (DM) {
    DBGrid1->SetDataSource(nullptr);
    delete DM;
    DM = nullptr;
  }
}

void TFrmHernummerProject::FormKeyDown(TObject *Sender, WORD &Key, TShiftState Shift) {
  TFrmQuorvanel::FormKeyDown(Sender, Key, Shift);
  if (Key == VK_F4) {
    Edit1->SetVisible(true);
    Edit2->SetVisible(true);
    Button1->SetVisible(true);
  }
}

int TFrmHernummerProject::Kind() const { return FProjectsOnly ? 0 : std::max(0, RGItem->ItemIndex()); }

void TFrmHernummerProject::Bb_ToevoegenClick(TObject *) {
  const std::string oldText = Trim(ME_Oud->Text()), newText = Trim(ME_Nieuw->Text());
  if (oldText.empty() || newText.empty()) {
    Tell("U moet zowel een waarde voor het oude project-als het nieuwe projectnummer invullen");
    return;
  }
  int oldValue = 0, newValue = 0;
  try {
    oldValue = StrToInt(oldText);
    newValue = StrToInt(newText);
  } catch (const EConvertError &e) {
    MessageDlgTitled(Application->Title(), e.what(), mtWarning, mbOK, mbOK);
    return;
  }
  const TKindInfo &k = kKinds[Kind()];
  const bool exists = Kind() == 0 ? DM->ProjectNumberExists(std::to_string(newValue))
                                  : DM->ValueExists(std::to_string(newValue), k.Table, k.Column);
  if (exists) {
    Tell("Het nieuwe nummer bestaat al, voer een ander nummer in a.u.b. !");
    ME_Nieuw->SetFocus();
    return;
  }
  TDataSet *t = DM->Tbl_Conversie;
  t->DisableControls();
  try {
    t->Append();
    DM->Tbl_ConversieCOL1()->SetAsInteger(oldValue);
    DM->Tbl_ConversieCOL2()->SetAsInteger(newValue);
    t->Post();
  } catch (const Exception &e) {
    if (t->IsEditing())
      t->Cancel();
    t->EnableControls();
    MessageDlgTitled(Application->Title(), TranslateText(e.what()), mtWarning, mbOK, mbOK);
    return;
  }
  t->EnableControls();
  ME_Oud->SetText("");
  ME_Nieuw->SetText("");
}

void TFrmHernummerProject::Bb_VerwijderenClick(TObject *) {
  TDataSet *t = DM->Tbl_Conversie;
  if (!t->Active() || t->IsEmpty())
    return;
  if (MessageDlgTitled(Application->Title(),
                       Format(TranslateText("Weet u zeker dat u (%s, %s) wilt verwijderen?"),
                              {DM->Tbl_ConversieCOL1()->AsString(), DM->Tbl_ConversieCOL2()->AsString()}),
                       mtConfirmation, mbYesNo, mbNo) != mrYes)
    return;
  try {
    t->Delete();
  } catch (const Exception &e) {
    MessageDlgTitled(Application->Title(), TranslateText(e.what()), mtWarning, mbOK, mbOK);
  }
}

void TFrmHernummerProject::Bb_omnummerenClick(TObject *) {
  TDataSet *t = DM->Tbl_Conversie;
  t->Close();
  t->Open();
  if (t->IsEmpty()) {
    Tell("Er zijn geen waardes ingevoerd.");
    return;
  }
  const int kind = Kind();
  if (MessageDlgTitled(Application->Title(), TranslateText(kKinds[kind].Question), mtConfirmation, mbYesNo, mbNo) !=
      mrYes)
    return;
  t->Close();
  switch (kind) {
  case 0: DM->RenumberProjects(); break;
  case 1: DM->RenumberFunctions(); break;
  case 2: DM->RenumberKindsOfWork(); break;
  case 3: DM->RenumberAllowances(); break;
  default: DM->RenumberSurcharges(); break;
  }
  if (!t->Active())
    t->Open();
}

void TFrmHernummerProject::Button1Click(TObject *) {
  try {
    DM->NumberColumnFrom(StrToInt(Trim(ME_Oud->Text())), Trim(Edit1->Text()), Trim(Edit2->Text()));
  } catch (const Exception &e) {
    MessageDlgTitled(Application->Title(), TranslateText(e.what()), mtWarning, mbOK, mbOK);
  }
}

void TFrmHernummerProject::SetProjectsOnly() {
  FProjectsOnly = true;
  RGItem->Items()->Clear();
  RGItem->Items()->Add(TranslateText("Projecten"));
  RGItem->SetItemIndex(0);
}

void TFrmHernummerProject::SetOldNumber(int Number) { ME_Oud->SetText(std::to_string(Number)); }
