#include "staff/Dm_WizPersoneel.h"

#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "staff/DM_PersoneelsRegistratie.h"
#include "ui/un_Translate.h"
#include "ui/vizWizard.h"

TL_IMPLEMENT_COMPONENT(TdmWizPersoneel, TDMQuorvanel)
TL_REGISTER_CLASS(TdmWizPersoneel)

namespace {
struct TPage {
  const char *Id, *Name, *Form, *Header, *Instruction;
};

// The pages of the insert wizard, in order.
const TPage kInsertPages[] = {
    {"0", "Persoonsgegevens - 1", "TfrmwizPersoneel10", "Personeelsgegevens", "Vul hier de personeelsgegevens in."},
    {"1", "Persoonsgegevens - 2", "TfrmwizPersoneel20", "Personeelsgegevens", "Vul hier de extra personeelsgegevens in."},
    {"2", "Adres", "TfrmwizPersoneel30", "Adres en communicatie ",
     "Vul hier het adres en de telefoonummers van de werknemer in "},
    {"3", "Registratie", "TfrmwizPersoneel40", "Registratie", "Vul hier een geldig registratiebewijs in"},
    {"15", "Visite medicale", "TfrmwizPersoneel45", "Visite medicale", ""},
    {"4", "Extra gegevens", "TfrmwizPersoneel50", "Extra gegevens",
     "Vul hier de bankgegevens en de ziekenfondsgegevens in."},
    {"5", "Rayons, afdelingen en groepen", "TfrmwizPersoneel60", "Rayon, afdeling en groep",
     "Vul hier het rayon en de afdeling in"},
    {"8", "Functie, datum in / uit dienst", "TfrmwizPersoneel70", "Functie, datum in/uit dienst",
     "Vul hier de functiegegevens in"},
    {"12", "AtExpense", "TfrmWizPersoneel71", "Extra gegevens", "Vul hier de gegevens over personen ten laste in."},
    {"13", "Arbeidsovereenkomst", "TfrmwizPersoneel90", "Contract / Arbeidsovereenkomst",
     "Vul hier de gegevens in voor de arbeidsovereenkomt ."}};

const TPage kEditPages[] = {
    {"0", "Persoonsgegevens - 1", "TfrmwizPersoneel10", "Personeelsgegevens", "Vul hier de personeelsgegevens in."},
    {"1", "Persoonsgegevens - 2", "TfrmwizPersoneel20", "Personeelsgegevens", "Vul hier de extra personeelsgegevens in."},
    {"4", "Extra gegevens", "TfrmwizPersoneel80", "Extra gegevens", "Vul hier extra werknemer gegevens in."},
    {"5", "AtExpense", "TfrmWizPersoneel71", "Extra gegevens", "Vul hier de gegevens over personen ten laste in."}};

template <size_t N>
TvizWizard *MakeWizard(TdmWizPersoneel *owner, const char *name, const char *title, const TPage (&pages)[N], int width) {
  auto *w = new TvizWizard(owner);
  w->SetName(name);
  w->Title = TranslateText(title);
  w->Width = width;
  w->Height = 625;
  w->LeftPanelWidth = 150;
  w->TopPanelHeight = 75;
  w->ShowProgressBar = false;
  w->ConfirmCancel = true;
  w->ConfirmCancelText = TranslateText("Weet u zeker dat u wilt annuleren?");
  // Each page is the step after the one before: a chain of items.
  TvizWizardItem *previous = nullptr;
  for (const TPage &p : pages) {
    TvizWizardItem *item = previous ? previous->Children()->AddItem() : w->Items()->AddItem();
    previous = item;
    item->SetID(p.Id);
    item->SetName(p.Name);
    item->SetForm(p.Form);
    item->HtmlDescription()->SetHtml("<b>" + TranslateText(p.Header) + "</b><br>" + TranslateText(p.Instruction));
  }
  return w;
}
} // namespace

TdmWizPersoneel::TdmWizPersoneel(TComponent *owner) : TDMQuorvanel(owner) {
  wizInsertPersoneel = MakeWizard(this, "wizInsertPersoneel", "Personeel toevoegen", kInsertPages, 760);
  wizInsertPersoneel->RestartShow = true;
  wizEditPersoneel = MakeWizard(this, "wizEditPersoneel", "Personeel wijzigen", kEditPages, 650);
  wizEditPersoneel->RestartShow = false;
  wizInsertPersoneel->OnExecute = [this](TvizWizard *w, bool r, bool &a) { wizInsertPersoneelExecute(w, r, a); };
  wizInsertPersoneel->AfterFinish = [this](TvizWizard *w) { wizInsertPersoneelAfterFinish(w); };
  wizInsertPersoneel->OnCancel = [this](TvizWizard *w, bool r, bool &a) { wizInsertPersoneelCancel(w, r, a); };
  wizEditPersoneel->OnExecute = [this](TvizWizard *w, bool r, bool &a) { wizEditPersoneelExecute(w, r, a); };
  wizEditPersoneel->AfterFinish = [this](TvizWizard *w) { wizEditPersoneelAfterFinish(w); };
  wizEditPersoneel->OnCancel = [this](TvizWizard *w, bool r, bool &a) { wizEditPersoneelCancel(w, r, a); };
}

TdmWizPersoneel::~TdmWizPersoneel() { FreeOwnModule(); }

void TdmWizPersoneel::FreeOwnModule() {
  if (FOwnsModule && PersoneelsRegistratie)
    PersoneelsRegistratie->Free();
  FOwnsModule = false;
  PersoneelsRegistratie = nullptr;
}

bool TdmWizPersoneel::ExecuteInsert() {
  NewRelationId = -1;
  FInsertStored = false;
  Restarting = false;
  const bool finished = wizInsertPersoneel->Execute();
  return finished || FInsertStored;
}

bool TdmWizPersoneel::ExecuteEdit(TdmPersoneelsRegistratie *module) {
  // The caller's module: used, never freed here.
  FreeOwnModule();
  PersoneelsRegistratie = module;
  FOwnsModule = false;
  const bool finished = wizEditPersoneel->Execute();
  PersoneelsRegistratie = nullptr;
  return finished;
}

void TdmWizPersoneel::wizInsertPersoneelExecute(TvizWizard *, bool, bool &Allow) {
  if (!PersoneelsRegistratie) {
    PersoneelsRegistratie = TDMQuorvanel::Create<TdmPersoneelsRegistratie>(nullptr);
    FOwnsModule = true;
  }
  TdmPersoneelsRegistratie *d = PersoneelsRegistratie;
  d->FWageYearClosed = WageYearClosed;
  d->FEmployeeNumber = d->NextEmployeeNumber();
  d->InitNewEmployeeDefaults();
  d->FEditMode = false;
  Allow = true;
}

void TdmWizPersoneel::wizEditPersoneelExecute(TvizWizard *, bool, bool &Allow) {
  if (!PersoneelsRegistratie) {
    PersoneelsRegistratie = TDMQuorvanel::Create<TdmPersoneelsRegistratie>(nullptr);
    FOwnsModule = true;
  }
  PersoneelsRegistratie->FWageYearClosed = WageYearClosed;
  PersoneelsRegistratie->FEditMode = true;
  Allow = true;
}

void TdmWizPersoneel::wizInsertPersoneelAfterFinish(TvizWizard *) {
  TdmPersoneelsRegistratie *d = PersoneelsRegistratie;
  if (!d)
    return;
  const bool newPayroll = Session() && Session()->HasActivity(25050);
  if (d->InsertEmployee()) {
    FInsertStored = true;
    ExecSQLText("update tbl_werknemer_loontechnisch set we_welkecao = 1 where we_welkecao is null or we_welkecao = 18 "
                "or we_welkecao = 0");
    if (d->FSetExpectedLeaveDate && d->FContractEnd > 0)
      d->ChangeExpectedLeaveDate(d->FContractEnd, newPayroll);
    NewRelationId = d->FRelId;
    if (d->FCountryCode == "FR" && (d->FDpae == 0 || d->FShowDpae))
      ShowDpaeWindow();
  }
  FreeOwnModule();
}

void TdmWizPersoneel::wizEditPersoneelAfterFinish(TvizWizard *) {
  TdmPersoneelsRegistratie *d = PersoneelsRegistratie;
  if (!d)
    return;
  d->UpdateEmployee();
  if (d->FCountryCode == "FR" && (d->FDpae == 0 || d->FShowDpae))
    ShowDpaeWindow();
}

void TdmWizPersoneel::wizInsertPersoneelCancel(TvizWizard *, bool restarting, bool &Allow) {
  Restarting = restarting;
  if (PersoneelsRegistratie) {
    const Variant previous = SelectSingleValue(
        "select first 1 REL_ID from VW_RELATION where REL_KIND_ID = 13 and CN_MORE_ID = :NR",
        {{"NR", PersoneelsRegistratie->FEmployeeNumber - 1}});
    NewRelationId = previous.IsNullOrEmpty() ? -1 : previous.AsInteger();
  }
  FreeOwnModule();
  Allow = true;
}

void TdmWizPersoneel::wizEditPersoneelCancel(TvizWizard *, bool, bool &Allow) { Allow = true; }

void TdmWizPersoneel::ShowDpaeWindow() {
  tl::db::Tell(tl::db::ApplicationTitle(),
               TranslateText("De DPAE-aangifte van deze werknemer moet nog worden gedaan. Het venster voor de "
                             "DPAE-aangifte is in deze versie nog niet beschikbaar."),
               2);
}
