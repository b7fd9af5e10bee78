#include "relations/Frm_OneRelatie.h"

#include "crm/Dm_Aantekeningen.h"
#include "crm/Frm_Aantekeningen.h"
#include "db/DBUtils.h"
#include "platform/rtf/Rtf.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "relations/DM_Relations.h"
#include "relations/Frm_Banknummers.h"
#include "relations/Frm_Coc.h"
#include "relations/Frm_RelationDialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "relations/Frm_RelationDataViews.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_FORM(TFrmOneRelatie, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmOneRelatie, Frm_OneRelatie)

TL_PUBLISHED(TFrmOneRelatie) {
  P.Method<TNotifyEvent>("actCommunicatieGebruikenExecute", &TFrmOneRelatie::actCommunicatieGebruikenExecute);
  P.Method<TNotifyEvent>("actAfwijkendFactuuradresExecute", &TFrmOneRelatie::actAfwijkendFactuuradresExecute);
  P.Method<TNotifyEvent>("actCommunicatieNieuwExecute", &TFrmOneRelatie::actCommunicatieNieuwExecute);
  P.Method<TNotifyEvent>("actCommunicatieWijzigenExecute", &TFrmOneRelatie::actCommunicatieWijzigenExecute);
  P.Method<TNotifyEvent>("actCommunicatieVerwijderenExecute", &TFrmOneRelatie::actCommunicatieVerwijderenExecute);
  P.Method<TNotifyEvent>("actContactNieuwExecute", &TFrmOneRelatie::actContactNieuwExecute);
  P.Method<TNotifyEvent>("actAdresNieuwExecute", &TFrmOneRelatie::actAdresNieuwExecute);
  P.Method<TNotifyEvent>("actAdresWijzigenExecute", &TFrmOneRelatie::actAdresWijzigenExecute);
  P.Method<TNotifyEvent>("actAdresVerwijderenExecute", &TFrmOneRelatie::actAdresVerwijderenExecute);
  P.Method<TNotifyEvent>("actContactWijzigenExecute", &TFrmOneRelatie::actContactWijzigenExecute);
  P.Method<TNotifyEvent>("actContactVerwijderenExecute", &TFrmOneRelatie::actContactVerwijderenExecute);
}

namespace tl::relations {
void AddGridColumns(TvizDBGrid *grid, std::initializer_list<std::pair<const char *, const char *>> columns) {
  for (const auto &[field, caption] : columns) {
    TcxGridColumn *c = grid->CreateColumn();
    c->SetFieldName(field);
    c->SetCaption(TranslateText(caption));
    c->SetEditing(false);
  }
  grid->View()->SetEditing(false);
  grid->View()->SetGroupByBox(false);
  grid->View()->SetHeaderColor(0xDACFC2);
  grid->View()->SetContentColor(0xF9F9F9);
}
} // namespace tl::relations

namespace {
template <class V> V *Embed(TFrmOneRelatie *owner, TTabSheet *sheet) {
  auto *view = TForm::Create<V>(owner);
  view->SetBorderStyle(bsNone);
  view->SetParent(sheet);
  view->SetAlign(alClient);
  view->Show();
  return view;
}
} // namespace

void TFrmOneRelatie::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(pnlAdresCommunicatie, "pnlAdresCommunicatie");
  Bind(pnlContactpersonen, "pnlContactpersonen");
  Bind(grdAdres, "grdAdres");
  Bind(grdCommunicatie, "grdCommunicatie");
  Bind(grdContactpersonen, "grdContactpersonen");
  Bind(pgOneRelation, "pgOneRelation");
  Bind(pgRelatieAantekeningen, "pgRelatieAantekeningen");
  for (auto [m, n] : {std::pair{&tbsContactpersonen, "tbsContactpersonen"}, {&tbsBanknummersRelatie, "tbsBanknummersRelatie"},
                      {&tbsFactuurgegevens, "tbsFactuurgegevens"}, {&tbsCrediteurgegevens, "tbsCrediteurgegevens"},
                      {&tbsKoophandel, "tbsKoophandel"},
                      {&tabAlgNotities, "tabAlgNotities"}, {&tabAantekeningen, "tabAantekeningen"}})
    Bind(*m, n);
  Bind(DBWPRichText1, "DBWPRichText1");
  Bind(actCommunicatieGebruiken, "actCommunicatieGebruiken");
  Bind(actAfwijkendFactuuradres, "actAfwijkendFactuuradres");
  for (auto [m, n] : {std::pair{&actCommunicatieNieuw, "actCommunicatieNieuw"}, {&actCommunicatieWijzigen, "actCommunicatieWijzigen"},
                      {&actCommunicatieVerwijderen, "actCommunicatieVerwijderen"}, {&actContactNieuw, "actContactNieuw"},
                      {&actContactWijzigen, "actContactWijzigen"}, {&actContactVerwijderen, "actContactVerwijderen"},
                      {&actAdresNieuw, "actAdresNieuw"}, {&actAdresWijzigen, "actAdresWijzigen"},
                      {&actAdresVerwijderen, "actAdresVerwijderen"}})
    Bind(*m, n);
}

void TFrmOneRelatie::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  tl::relations::AddGridColumns(grdAdres, {{"AC_KIND_ID", "Adrestype"}, {"AW_STREET", "Straat"}, {"AW_HOUSENUMBER", "Huisnummer"},
                        {"AW_HOUSE_NUMBER_SUFFIX", "Toevoeging"}, {"AW_ZIPCODE", "Postcode"}, {"AW_CITY", "Plaats"}});
  tl::relations::AddGridColumns(grdCommunicatie, {{"RC_KIND_ID", "Soort"}, {"COM_NUMBER", "Nummer"}});
  tl::relations::AddGridColumns(grdContactpersonen, {{"CN_MORE_ID", "Nummer"}, {"PE_VOORNAAM", "Voornaam"}, {"CN_LASTNAME", "Achternaam"},
                                  {"CN_SEARCHNAME", "Zoeknaam"}});
  auto describe = [](const char *group) {
    return [group](TcxGridColumn *, int, std::string &t) {
      if (!t.empty())
        t = TranslateText(SelectSingleValue("select DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = :G and DS_VALUE = :V",
                                            {{"G", std::string(group)}, {"V", t}})
                              .AsString());
    };
  };
  grdAdres->ColumnByFieldName("AC_KIND_ID")->OnGetDisplayText = describe("AT");
  grdCommunicatie->ColumnByFieldName("RC_KIND_ID")->OnGetDisplayText = describe("TT");
  grdCommunicatie->OnDblClick = [this](TObject *s) { grdCommunicatieDblClick(s); };
  const TQVSession *s = Session();
  tabAantekeningen->SetTabVisible(!s || s->HasUserRight(1048));
  tabAlgNotities->SetTabVisible(!s || s->HasUserRight(1049));
  BankAccountsView = Embed<TFrmBanknummers>(this, tbsBanknummersRelatie);
  CocView = Embed<TFrmCoc>(this, tbsKoophandel);
  InvoicingDataView = Embed<TFrmfactuurgegevens>(this, tbsFactuurgegevens);
  CreditorDataView = Embed<TFrmAdvancedCrediteur>(this, tbsCrediteurgegevens);
  if (tabAantekeningen->TabVisible()) {
    NotesView = Embed<TfrmAantekeningen>(this, tabAantekeningen);
    NotesView->Origin = MemoOrigin::RelationNotes;
  }
  // Leaving the general notes keeps what was typed.
  DBWPRichText1->OnExit = [this](TObject *) { SaveGeneralNote(); };
  pgRelatieAantekeningen->SetActivePage(tabAantekeningen->TabVisible() ? tabAantekeningen : tabAlgNotities);
}

void TFrmOneRelatie::SetRelationsModule(TDMRelations *module) {
  RelationsModule = module;
  grdAdres->SetDataSource(module->DsAddress);
  grdCommunicatie->SetDataSource(module->DsCommunicatie);
  grdContactpersonen->SetDataSource(module->DsNewContactPers);
}

void TFrmOneRelatie::ShowKindTabs(int kind) {
  CurrentKind = kind;
  const std::string country = TDMRelations::CountryCode();
  const bool contacts = kind == 1 || kind == 4 || kind == 14 || kind == 11 || kind == 12 || kind == 23 ||
                        kind == 9 || kind == 10 || kind == 20 || kind == 21 || kind == 22;
  tbsContactpersonen->SetTabVisible(contacts);
  tbsBanknummersRelatie->SetTabVisible(kind == 11 || kind == 12 || kind == 9 || kind == 10 || kind == 20 || kind == 21 ||
                                       kind == 22);
  const bool institution = kind == 9 || kind == 10 || kind == 20 || kind == 21 || kind == 22;
  tbsKoophandel->SetTabVisible(institution || (kind == 11 && country != "BE" && country != "FR") ||
                               (kind == 12 && country != "FR"));
  actAfwijkendFactuuradres->SetVisible(kind == 1 || kind == 11);
}

void TFrmOneRelatie::ShowCurrentRelation() {
  if (!RelationsModule)
    return;
  SaveGeneralNote();
  const int id = RelationsModule->CurrentId;
  ShowKindTabs(RelationsModule->CurrentKind);
  BankAccountsView->ShowRelation(id, CurrentKind);
  CocView->ShowRelation(id);
  tbsFactuurgegevens->SetTabVisible(InvoicingDataView->ShowRelation(id) && (CurrentKind == 11 || CurrentKind == 23));
  tbsCrediteurgegevens->SetTabVisible(CreditorDataView->ShowRelation(id) && CurrentKind == 12);
  if (!pgOneRelation->ActivePage() || !pgOneRelation->ActivePage()->TabVisible())
    for (int i = 0; i < pgOneRelation->PageCount(); ++i)
      if (pgOneRelation->Pages(i)->TabVisible()) {
        pgOneRelation->SetActivePage(pgOneRelation->Pages(i));
        break;
      }
  // The general note of the relation.
  auto memo = TDMQuorvanel::Make<Tdmmemotext>();
  FNoteRelation = id;
  FNoteLoaded = memo->LoadMemo(MemoOrigin::RelationGeneralNote, id);
  if (tl::rtf::LooksLikeRtf(FNoteLoaded))
    DBWPRichText1->SetRichText(FNoteLoaded);
  else
    DBWPRichText1->SetText(FNoteLoaded);
  FNoteLoaded = DBWPRichText1->Text();
  ShowNotes(id);
}

void TFrmOneRelatie::ShowNotes(int relationId) {
  NotesRelationId = relationId;
  if (!NotesView)
    return;
  NotesView->Origin = MemoOrigin::RelationNotes;
  TDataSet *names = RelationsModule ? RelationsModule->NameSource : nullptr;
  NotesView->RegardingText =
      names && names->Active() && !names->IsEmpty() ? names->FieldByName("CN_LASTNAME")->AsString() : std::string();
  NotesView->SetMaster(relationId);
}

void TFrmOneRelatie::SaveGeneralNote() {
  if (FNoteRelation <= 0 || DBWPRichText1->Text() == FNoteLoaded)
    return;
  auto memo = TDMQuorvanel::Make<Tdmmemotext>();
  memo->SaveMemo(MemoOrigin::RelationGeneralNote, FNoteRelation,
                Trim(DBWPRichText1->Text()).empty() ? std::string() : DBWPRichText1->RichText());
  FNoteLoaded = DBWPRichText1->Text();
}

void TFrmOneRelatie::actCommunicatieGebruikenExecute(TObject *) {
  if (!RelationsModule || !RelationsModule->QryCommunicatie->Active() || RelationsModule->QryCommunicatie->IsEmpty())
    return;
  TDataSet *q = RelationsModule->QryCommunicatie;
  const int kind = q->FieldByName("RC_KIND_ID")->AsInteger();
  std::string number = Trim(q->FieldByName("COM_NUMBER")->AsString());
  std::string target;
  if (kind >= 1 && kind <= 3) {
    std::string dial;
    for (char c : number)
      if ((c >= '0' && c <= '9') || c == '+')
        dial += c;
    target = "callto:" + dial;
  } else if (kind == 4) {
    target = "mailto:" + number;
  } else if (kind == 6) {
    target = number.find("://") == std::string::npos ? "http://" + number : number;
  } else {
    return;
  }
  if (!tl::ShellOpen(target, "", "open"))
    MessageDlgTitled(TranslateText("Relaties"),
                     Format(TranslateText("Er is op deze computer geen programma ingesteld om \"%s\" mee te openen."),
                            {target}),
                     mtInformation, mbOK, mbOK);
}

void TFrmOneRelatie::actAfwijkendFactuuradresExecute(TObject *) {
  if (!RelationsModule || RelationsModule->CurrentId <= 0)
    return;
  auto memo = TDMQuorvanel::Make<Tdmmemotext>();
  memo->Origin = MemoOrigin::DeviatingInvoiceAddressBase + CurrentKind;
  memo->MasterId = RelationsModule->CurrentId;
  memo->Caption = "Afwijkend factuuradres";
  memo->HeaderTitle = "Afwijkend factuuradres";
  memo->HeaderText = "Hier kunt u een afwijkend factuuradres invoeren. U kunt gebruik maken van speciale samenvoegvelden. "
                    "Zie hiervoor de help.";
  memo->EditMemo();
}

// ---------------------------------------------------------------- communication items and contact persons

namespace {
void Warn(const Exception &e) {
  MessageDlgTitled(TranslateText("Relaties"), TranslateText(e.what()), mtWarning, mbOK, mbOK);
}
} // namespace

void TFrmOneRelatie::actCommunicatieNieuwExecute(TObject *) {
  if (!RelationsModule || RelationsModule->CurrentId <= 0)
    return;
  auto *dlg = TForm::Create<TFrmCommunicatieItemWijzigen>(this);
  if (dlg->ShowModal() == mrOk && !dlg->CommunicationNumber().empty()) {
    try {
      RelationsModule->AddCommunication(RelationsModule->CurrentId, dlg->CommunicationKind(), dlg->CommunicationNumber());
    } catch (const Exception &e) {
      Warn(e);
    }
  }
  dlg->Free();
}

void TFrmOneRelatie::actCommunicatieWijzigenExecute(TObject *) {
  if (!RelationsModule || !RelationsModule->QryCommunicatie->Active() || RelationsModule->QryCommunicatie->IsEmpty())
    return;
  TDataSet *q = RelationsModule->QryCommunicatie;
  const int comId = q->FieldByName("COM_ID")->AsInteger();
  const int oldKind = q->FieldByName("COM_KIND_ID")->AsInteger();
  const std::string oldNumber = q->FieldByName("COM_NUMBER")->AsString();
  auto *dlg = TForm::Create<TFrmCommunicatieItemWijzigen>(this);
  dlg->SetCommunicationKind(oldKind);
  dlg->SetCommunicationNumber(oldNumber);
  if (dlg->ShowModal() == mrOk) {
    try {
      RelationsModule->EditCommunication(comId, oldKind, oldNumber, dlg->CommunicationKind(), dlg->CommunicationNumber());
    } catch (const Exception &e) {
      Warn(e);
    }
  }
  dlg->Free();
}

void TFrmOneRelatie::actCommunicatieVerwijderenExecute(TObject *) {
  if (!RelationsModule || !RelationsModule->QryCommunicatie->Active() || RelationsModule->QryCommunicatie->IsEmpty())
    return;
  if (MessageDlgTitled(TranslateText("Relaties"), TranslateText("Weet u zeker dat u dit communicatie item wilt verwijderen?"),
                       mtConfirmation, mbYesNo, mbNo) != mrYes)
    return;
  TDataSet *q = RelationsModule->QryCommunicatie;
  try {
    RelationsModule->DeleteCommunication(RelationsModule->CurrentId, RelationsModule->CurrentKind,
                                         q->FieldByName("COM_ID")->AsInteger(), q->FieldByName("RC_KIND_ID")->AsInteger());
  } catch (const Exception &e) {
    Warn(e);
  }
}

void TFrmOneRelatie::actContactNieuwExecute(TObject *) {
  if (!RelationsModule || RelationsModule->CurrentId <= 0)
    return;
  auto *dlg = TForm::Create<TFrmContactpersoonWijzigen>(this);
  dlg->SetCaption(TranslateText("Nieuwe contactpersoon"));
  if (dlg->ShowModal() == mrOk) {
    try {
      RelationsModule->NewContactPerson(RelationsModule->CurrentId, dlg->Person());
    } catch (const Exception &e) {
      Warn(e);
    }
  }
  dlg->Free();
}

void TFrmOneRelatie::actContactWijzigenExecute(TObject *) {
  if (!RelationsModule || !RelationsModule->QryNewContactPers->Active() || RelationsModule->QryNewContactPers->IsEmpty())
    return;
  const int cn = RelationsModule->QryNewContactPers->FieldByName("CN_ID")->AsInteger();
  const TDMRelations::TContactPerson read = RelationsModule->ReadContactPerson(cn);
  auto *dlg = TForm::Create<TFrmContactpersoonWijzigen>(this);
  dlg->ShowPerson(read);
  if (dlg->ShowModal() == mrOk) {
    try {
      RelationsModule->EditContactPerson(cn, read, dlg->Person(read));
    } catch (const Exception &e) {
      Warn(e);
    }
  }
  dlg->Free();
}

void TFrmOneRelatie::actContactVerwijderenExecute(TObject *) {
  if (!RelationsModule || !RelationsModule->QryNewContactPers->Active() || RelationsModule->QryNewContactPers->IsEmpty())
    return;
  if (MessageDlgTitled(TranslateText("Relaties"), TranslateText("Weet u zeker dat u deze contactpersoon wilt verwijderen?"),
                       mtConfirmation, mbYesNo, mbNo) != mrYes)
    return;
  try {
    RelationsModule->DeleteContactPerson(RelationsModule->QryNewContactPers->FieldByName("REL_ID")->AsInteger());
  } catch (const Exception &e) {
    Warn(e);
  }
}

// ---------------------------------------------------------------- addresses

void TFrmOneRelatie::actAdresNieuwExecute(TObject *) {
  if (RelationsModule)
    RelationsModule->NewAddress();
}

void TFrmOneRelatie::actAdresWijzigenExecute(TObject *) {
  if (RelationsModule)
    RelationsModule->EditAddress();
}

void TFrmOneRelatie::actAdresVerwijderenExecute(TObject *) {
  if (!RelationsModule)
    return;
  try {
    RelationsModule->DeleteAddress();
  } catch (const Exception &e) {
    Warn(e);
  }
}
