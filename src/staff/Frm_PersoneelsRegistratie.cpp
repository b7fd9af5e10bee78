#include "staff/Frm_PersoneelsRegistratie.h"

#include <algorithm>

#include "db/DBHooks.h"
#include "platform/grid/cxGrid.h"
#include "platform/grid/cxStyles.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "staff/DM_PersoneelsRegistratie.h"
#include "staff/Dm_WizPersoneel.h"
#include "staff/Frm_WizPersoneel.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_FORM(TfrmPersoneelsRegistratie, TFrmQuorvanel)
TL_FORM_RESOURCE(TfrmPersoneelsRegistratie, Frm_PersoneelsRegistratie)

TL_PUBLISHED(TfrmPersoneelsRegistratie) {
  P.Method<TNotifyEvent>("ActNieuwExecute", &TfrmPersoneelsRegistratie::ActNieuwExecute);
  P.Method<TNotifyEvent>("ActWijzigenExecute", &TfrmPersoneelsRegistratie::ActWijzigenExecute);
  P.Method<TNotifyEvent>("actVerwijderenExecute", &TfrmPersoneelsRegistratie::actVerwijderenExecute);
  P.Method<TNotifyEvent>("actVerwachteDatumUitDienstExecute",
                         &TfrmPersoneelsRegistratie::actVerwachteDatumUitDienstExecute);
  P.Method<TNotifyEvent>("actWeerInDienstExecute", &TfrmPersoneelsRegistratie::actWeerInDienstExecute);
  P.Method<TNotifyEvent>("actHernummerenExecute", &TfrmPersoneelsRegistratie::actHernummerenExecute);
}

namespace tl::staff {
void LinkStaffWindows() {
  (void)TfrmPersoneelsRegistratie::StaticClass();
  (void)TdmPersoneelsRegistratie::StaticClass();
  (void)TdmWizPersoneel::StaticClass();
  (void)TfrmwizPersoneel10::StaticClass();
  (void)TfrmwizPersoneel20::StaticClass();
  (void)TfrmwizPersoneel30::StaticClass();
  (void)TfrmwizPersoneel40::StaticClass();
  (void)TfrmwizPersoneel45::StaticClass();
  (void)TfrmwizPersoneel50::StaticClass();
  (void)TfrmwizPersoneel60::StaticClass();
  (void)TfrmwizPersoneel70::StaticClass();
  (void)TfrmWizPersoneel71::StaticClass();
  (void)TfrmwizPersoneel80::StaticClass();
  (void)TfrmwizPersoneel90::StaticClass();
}
} // namespace tl::staff

// The staff settings of the hub live under module 12.
constexpr int kStaffModule = 12;

void TfrmPersoneelsRegistratie::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(dxDBGPersoneel, "dxDBGPersoneel");
  Bind(cmbSearchField, "cmbSearchField");
  Bind(edtSearch, "edtSearch");
  Bind(ActNieuw, "ActNieuw");
  Bind(ActWijzigen, "ActWijzigen");
  Bind(actVerwijderen, "actVerwijderen");
  Bind(actVerwachteDatumUitDienst, "actVerwachteDatumUitDienst");
  Bind(actWeerInDienst, "actWeerInDienst");
  Bind(actHernummeren, "actHernummeren");
}

void TfrmPersoneelsRegistratie::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  PersoneelsRegistratie = TDMQuorvanel::Create<TdmPersoneelsRegistratie>(this);
  dxDBGPersoneel->SetDataSource(PersoneelsRegistratie->dsPersoneel);
  dxDBGPersoneel->SetKeyField("REL_ID");
  struct Column {
    const char *Field, *Caption;
    int Width;
  } columns[] = {{"CN_MORE_ID", "Nummer", 70},          {"CN_LASTNAME", "Achternaam", 170},
                 {"CN_FIRSTNAME", "Voornaam", 120},      {"CN_SEARCHNAME", "Lijstnaam", 190},
                 {"WE_DATUM_IN_DIENST", "In dienst", 90}, {"WE_DATUM_UIT_DIENST", "Uit dienst", 90},
                 {"FONCTION", "Functie", 130},           {"RAYONNAAM", "Rayon", 120},
                 {"AFD_NAAM", "Afdeling", 120},          {"VILLE", "Plaats", 120}};
  for (const Column &c : columns) {
    TcxGridColumn *column = dxDBGPersoneel->CreateColumn();
    column->SetFieldName(c.Field);
    column->SetCaption(TranslateText(c.Caption));
    column->SetWidth(c.Width);
    column->SetEditing(false);
  }
  // The signal columns: a cell in the signal's colour when the employee is in its set.
  auto *styles = new TcxStyleRepository(this);
  StyleRegistration = styles->CreateItem();
  StyleRegistration->SetColor(RGB(255, 140, 140));
  StyleJubilee = styles->CreateItem();
  StyleJubilee->SetColor(RGB(255, 215, 0));
  TcxGridColumn *registration = dxDBGPersoneel->CreateColumn();
  registration->SetFieldName("REL_ID");
  registration->SetCaption(TranslateText("Registratie"));
  registration->SetWidth(115);
  registration->SetEditing(false);
  registration->OnGetDisplayText = [](TcxGridColumn *, int, std::string &t) { t.clear(); };
  registration->Styles()->OnGetContentStyle = [this](TcxGridTableView *v, int record, TcxGridColumn *col,
                                                     TcxStyle *&style) {
    const Variant id = v->Values(record, col);
    if (!id.IsNullOrEmpty() && PersoneelsRegistratie->FSignRegistration.count(id.AsInteger()))
      style = StyleRegistration;
  };
  TcxGridColumn *jubilee = dxDBGPersoneel->CreateColumn();
  jubilee->SetFieldName("WE_DATUM_IN_DIENST");
  jubilee->SetCaption(TranslateText("Jubileum"));
  jubilee->SetWidth(105);
  jubilee->SetEditing(false);
  jubilee->OnGetDisplayText = [this, jubilee](TcxGridColumn *, int record, std::string &t) {
    const Variant entry = dxDBGPersoneel->View()->Values(record, jubilee);
    const int years = entry.IsNullOrEmpty() ? -1 : PersoneelsRegistratie->JubileeYears(entry.AsDateTime(), Date());
    t = years > 0 ? std::to_string(years) : std::string();
  };
  jubilee->Styles()->OnGetContentStyle = [this](TcxGridTableView *v, int record, TcxGridColumn *col, TcxStyle *&style) {
    const Variant entry = v->Values(record, col);
    if (!entry.IsNullOrEmpty() && PersoneelsRegistratie->JubileeYears(entry.AsDateTime(), Date()) > 0)
      style = StyleJubilee;
  };
  dxDBGPersoneel->View()->SetEditing(false);
  dxDBGPersoneel->View()->SetGroupByBox(false);
  dxDBGPersoneel->OnDblClick = [this](TObject *) { Editrecord(); };
  cmbSearchField->Items()->Clear();
  for (const char *item : {"Voornaam", "Achternaam", "Lijstnaam", "Nummer", "Rayon", "Afdeling"})
    cmbSearchField->Items()->Add(TranslateText(item));
  cmbSearchField->SetItemIndex(1);
  cmbSearchField->OnChange = [this](TObject *s) { edtSearchChange(s); };
  edtSearch->OnChange = [this](TObject *s) { edtSearchChange(s); };
  RefreshEmployeeList(-1);
}

void TfrmPersoneelsRegistratie::FormClose(TObject *Sender, TCloseAction &Action) {
  TFrmQuorvanel::FormClose(Sender, Action);
  Action = caFree;
}

void TfrmPersoneelsRegistratie::RefreshEmployeeList(int relId) {
  PersoneelsRegistratie->LoadSignals(kStaffModule, false);
  PersoneelsRegistratie->OpenEmployeeList();
  TDataSet *q = PersoneelsRegistratie->qryPersoneel;
  if (relId > 0)
    q->Locate("REL_ID", Variant(relId));
}

void TfrmPersoneelsRegistratie::edtSearchChange(TObject *) {
  PersoneelsRegistratie->FSearchField = std::max(0, cmbSearchField->ItemIndex());
  PersoneelsRegistratie->FSearchText = edtSearch->Text();
  RefreshEmployeeList(-1);
}

int TfrmPersoneelsRegistratie::CurrentRelId() const {
  TDataSet *q = PersoneelsRegistratie->qryPersoneel;
  return q->Active() && !q->IsEmpty() ? q->FieldByName("REL_ID")->AsInteger() : -1;
}

int TfrmPersoneelsRegistratie::CurrentEmployeeNumber() const {
  TDataSet *q = PersoneelsRegistratie->qryPersoneel;
  return q->Active() && !q->IsEmpty() ? q->FieldByName("CN_MORE_ID")->AsInteger() : 0;
}

std::string TfrmPersoneelsRegistratie::CurrentName() const {
  TDataSet *q = PersoneelsRegistratie->qryPersoneel;
  return q->Active() && !q->IsEmpty() ? q->FieldByName("CN_SEARCHNAME")->AsString() : std::string();
}

bool TfrmPersoneelsRegistratie::WageYearClosed() const {
  const Variant last = SelectSingleValue("select first 1 PI_BEREKEND from TBL_BEREKENING_PERIODE_INDELING "
                                         "order by PI_PERIODENUMMER desc");
  return !last.IsNull() && UpperCase(Trim(last.AsString())) == "T";
}

bool TfrmPersoneelsRegistratie::Inform(const std::string &text) {
  MessageDlgTitled(tl::db::ApplicationTitle(), text, mtInformation, mbOK, mbOK);
  return false;
}

bool TfrmPersoneelsRegistratie::SelectCurrent() {
  const int relId = CurrentRelId();
  if (relId < 0)
    return false;
  PersoneelsRegistratie->FRelId = relId;
  PersoneelsRegistratie->FEmployeeNumber = CurrentEmployeeNumber();
  PersoneelsRegistratie->FRemarksMaster = CurrentEmployeeNumber();
  return true;
}

void TfrmPersoneelsRegistratie::Insertrecord() {
  if (WageYearClosed())
    return (void)Inform(TranslateText("Het loonjaar is afgesloten. U kunt niets meer toevoegen."));
  if (Session() && !Session()->HasUserRight(21110))
    return (void)Inform(TranslateText("U heeft geen rechten om een werknemer in te voeren."));
  if (!WizPersoneel)
    WizPersoneel = TDMQuorvanel::Create<TdmWizPersoneel>(this);
  WizPersoneel->WageYearClosed = false;
  if (WizPersoneel->ExecuteInsert() || WizPersoneel->Restarting)
    RefreshEmployeeList(WizPersoneel->NewRelationId);
}

void TfrmPersoneelsRegistratie::Editrecord() {
  if (!SelectCurrent())
    return;
  if (WageYearClosed() && !(Session() && Session()->HasActivity(21723)))
    return (void)Inform(TranslateText("Het loonjaar is afgesloten. U kunt niets meer wijzigen."));
  if (Session() && !Session()->HasUserRight(21111))
    return (void)Inform(TranslateText("U heeft geen rechten om een werknemer te wijzigen."));
  const int relId = PersoneelsRegistratie->FRelId;
  try {
    PersoneelsRegistratie->LoadEmployee(relId);
    if (!WizPersoneel)
      WizPersoneel = TDMQuorvanel::Create<TdmWizPersoneel>(this);
    // The hub's own module: the wizard works on it and leaves it to the hub.
    if (WizPersoneel->ExecuteEdit(PersoneelsRegistratie))
      RefreshEmployeeList(relId);
  } catch (const std::exception &e) {
    MessageDlgTitled(tl::db::ApplicationTitle(), TranslateText(e.what()), mtWarning, mbOK, mbOK);
    RefreshEmployeeList(relId);
  }
}

void TfrmPersoneelsRegistratie::Deleterecord() {
  if (!SelectCurrent())
    return;
  if (WageYearClosed())
    return (void)Inform(TranslateText("Het loonjaar is afgesloten. U kunt niets meer verwijderen."));
  if (Session() && !Session()->HasUserRight(21112))
    return (void)Inform(TranslateText("U heeft geen rechten om een werknemer te verwijderen."));
  static const char *const reasons[] = {
      "Werknemer %s kan niet worden verwijderd. Er is een loonstrook aanwezig",
      "Werknemer %s kan niet worden verwijderd. Er is een netto loon uitgekeerd",
      "Werknemer %s kan niet worden verwijderd. Er is basis vakantietoeslag",
      "Werknemer %s kan niet worden verwijderd. Er zijn uren ingevoerd.",
      "Werknemer %s kan niet worden verwijderd. Er zijn aantekeningen ingevoerd.",
      "Werknemer %s kan niet worden verwijderd. Er zijn algemene notities ingevoerd.",
      "Werknemer %s kan niet worden verwijderd. Er is een verlofitem ingevoerd.",
      "Werknemer %s kan niet worden verwijderd. Er is ziektegeval ingevoerd.",
      "Werknemer %s kan niet worden verwijderd. Er zijn nog documenten aanwezig.",
      "Werknemer %s kan niet worden verwijderd. Er is opnieuw in dienst gemeld.",
      "Ce salarié a des paies calculées, il ne peut pas être supprimé."};
  const std::string name = CurrentName();
  const int code = PersoneelsRegistratie->CheckEmployeeDeletable();
  if (code >= 1 && code <= 11)
    return (void)Inform(code == 11 ? TranslateText(reasons[10]) : Format(TranslateText(reasons[code - 1]), {name}));
  const std::string question = Format(TranslateText("Weet u zeker dat u %s wilt verwijderen?"), {name}) + "\r\n" +
                               Format(TranslateText("Dit mag alleen als er in de tijdregistratie nog geen uren aan %s "
                                                    "zijn toegekend."),
                                      {name}) +
                               "\r\n" +
                               TranslateText("Normaliter kan er alleen aan het einde van een jaar werknemers worden "
                                             "verwijderd");
  if (MessageDlgTitled(tl::db::ApplicationTitle(), question, mtConfirmation, mbYesNo, mbNo) != mrYes)
    return;
  try {
    PersoneelsRegistratie->DeleteEmployee();
  } catch (const std::exception &e) {
    MessageDlgTitled(tl::db::ApplicationTitle(), TranslateText(e.what()), mtWarning, mbOK, mbOK);
  }
  RefreshEmployeeList(-1);
}

void TfrmPersoneelsRegistratie::actVerwachteDatumUitDienstExecute(TObject *) {
  if (!SelectCurrent())
    return;
  const TDateTime current = PersoneelsRegistratie->GetExpectedLeaveDate();
  std::string text = current > 0 ? DateToStr(current) : std::string();
  if (!InputQuery(TranslateText("Verwachte datum uit dienst"),
                  TranslateText("Datum uit dienst (leeg: weer in dienst)"), text))
    return;
  TDateTime date = 0;
  if (!Trim(text).empty() && !TryStrToDate(Trim(text), date))
    return (void)Inform(Format(TranslateText("'%s' is geen geldige datum."), {text}));
  const int relId = PersoneelsRegistratie->FRelId;
  try {
    PersoneelsRegistratie->ChangeExpectedLeaveDate(date, false);
  } catch (const std::exception &e) {
    MessageDlgTitled(tl::db::ApplicationTitle(), TranslateText(e.what()), mtWarning, mbOK, mbOK);
  }
  RefreshEmployeeList(relId);
}

void TfrmPersoneelsRegistratie::actWeerInDienstExecute(TObject *) {
  if (!SelectCurrent())
    return;
  const int relId = PersoneelsRegistratie->FRelId;
  if (MessageDlgTitled(tl::db::ApplicationTitle(),
                       Format(TranslateText("Wilt u %s weer in dienst nemen?"), {CurrentName()}), mtConfirmation,
                       mbYesNo, mbNo) != mrYes)
    return;
  PersoneelsRegistratie->ReEnterService(std::to_string(relId));
  RefreshEmployeeList(relId);
}

void TfrmPersoneelsRegistratie::actHernummerenExecute(TObject *) {
  if (!SelectCurrent())
    return;
  const int oldNumber = PersoneelsRegistratie->FEmployeeNumber;
  const int relId = PersoneelsRegistratie->FRelId;
  std::string text = std::to_string(oldNumber);
  if (!InputQuery(TranslateText("Hernummeren"), TranslateText("Nieuw werknemernummer"), text))
    return;
  int newNumber = 0;
  if (!TryStrToInt(Trim(text), newNumber) || newNumber <= 0)
    return (void)Inform(Format(TranslateText("'%s' is geen geldig werknemernummer."), {text}));
  if (newNumber == oldNumber)
    return;
  if (PersoneelsRegistratie->EmployeeNumberUsedByOther(newNumber))
    return (void)Inform(TranslateText("Het gekozen werknemernummer wordt al gebruikt. Probeer een ander werknemernummer."));
  if (!PersoneelsRegistratie->RenumberEmployee(oldNumber, newNumber))
    Inform(TranslateText("Het hernummeren is mislukt; er is niets gewijzigd."));
  RefreshEmployeeList(relId);
}
