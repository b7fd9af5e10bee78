#include <gtest/gtest.h>

#include "RelationsFixture.h"
#include "crm/Frm_Aantekeningen.h"
#include "platform/grid/GridTestKit.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "relations/DM_Relations.h"
#include "relations/Frm_AllRelation.h"
#include "relations/Frm_Banknummers.h"
#include "relations/Frm_OneRelatie.h"
#include "relations/Frm_RelationDialogs.h"
#include "relations/Frm_Filter.h"
#include "relations/Frm_Coc.h"
#include "relations/Frm_RelatieZoeken.h"
#include "relations/Frm_RelatieAfhankelijkheid.h"
#include "platform/grid/cxTL.h"
#include "platform/vcl/CheckLst.h"
#include "relations/Frm_WizRelatie.h"
#include "ui/vizDBGrid.h"

namespace {

using tl::test::Click;
using tl::test::TypeText;

class RelationWindows : public tl::test::TRelationsFixture {
protected:
  void SetUp() override {
    TRelationsFixture::SetUp();
    Exec("delete from TBL_UREN");
  }
  TFrmAllRelation *Open() {
    auto *w = TForm::Create<TFrmAllRelation>(Application);
    w->Show();
    return w;
  }
  // The list's current relation, as the window shows it.
  static std::string CurrentName(TFrmAllRelation *w) {
    return w->RelationsModule->QryNewRelation->FieldByName("CN_LASTNAME")->AsString();
  }
  static void Goto(TFrmAllRelation *w, int relId) {
    w->RelationsModule->LocateRelation(relId);
    w->tmrChangeRelationTimer(nullptr);
  }
  // Walks the new-relation wizard for a debtor as a user types it.
  static void WalkDebtorWizard(TFrmWizRelatie *wiz, const std::string &name) {
    ASSERT_EQ(wiz->CurrentPage(), wiz->tabRelatietype);
    ASSERT_EQ(wiz->grdActive->Items()->Count(), 1) << "the debtors tab proposes a debtor";
    Click(wiz->btnVolgende);
    ASSERT_EQ(wiz->CurrentPage(), wiz->tabNummerNaam);
    TypeText(wiz->edtNaam, name);
    Click(wiz->btnVolgende);
    ASSERT_EQ(wiz->CurrentPage(), wiz->tabAdres);
    TypeText(wiz->edtAdres, "Stationsweg");
    TypeText(wiz->edtHuisnummer, "21");
    TypeText(wiz->edtPostcode, "3811 MK");
    TypeText(wiz->edtPlaats, "Amersfoort");
    Click(wiz->btnVolgende);
    ASSERT_EQ(wiz->CurrentPage(), wiz->tabTelefoon);
    TypeText(wiz->edtTelefoonnummer, "033-4221100");
    TypeText(wiz->edtEmail, "info@zonnetje.example");
    if (wiz->btnVolgende->Enabled()) {
      Click(wiz->btnVolgende);
      ASSERT_EQ(wiz->CurrentPage(), wiz->tabProjectAanmaken);
      EXPECT_FALSE(wiz->chkMaakProjectVanDebiteur->Checked());
    }
    Click(wiz->btnVoltooien);
  }
  tl::test::ScriptedDialogs dialogs;
  tl::test::TMessagesSeen messages{dialogs};
  tl::test::ManualClock clock;
};

TEST_F(RelationWindows, NewOnTheDebtorsTabWalksTheWizardAndTheListShowsTheDebtor) {
  auto *w = Open();
  ASSERT_EQ(w->pgcRelatieType->ActivePage(), w->TabDebiteuren);
  bool walked = false;
  dialogs.OnModal([&](TCustomForm *f) {
    auto *wiz = dynamic_cast<TFrmWizRelatie *>(f);
    ASSERT_NE(wiz, nullptr);
    WalkDebtorWizard(wiz, "Schoonmaakbedrijf 't Zonnetje");
    walked = true;
  });
  w->ActNieuw->Execute();
  ASSERT_TRUE(walked);
  EXPECT_EQ(CurrentName(w), "Schoonmaakbedrijf 't Zonnetje") << "the list locates the new debtor";
  const int id = w->RelationsModule->CurrentId;
  const std::string rel = std::to_string(id);
  EXPECT_EQ(Count("select REL_KIND_ID from TBL_RELATIONS where REL_ID = " + rel), 11);
  EXPECT_EQ(Scalar("select CN_SEARCHNAME from VW_RELATION where REL_ID = " + rel).AsString(), "Schoonmaakbedrijf 't Zonnetje")
      << "leaving the name filled the empty search name";
  EXPECT_EQ(Scalar("select AW_STREET || ' ' || AW_HOUSENUMBER || ', ' || AW_ZIPCODE || ' ' || AW_CITY from VW_REL_ADDRESS "
                   "where AC_KIND_ID = 1 and REL_ID = " + rel)
                .AsString(),
            "Stationsweg 21, 3811 MK Amersfoort");
  EXPECT_EQ(Scalar("select COM_NUMBER from VW_REL_COMMUNICATION where RC_KIND_ID = 1 and REL_ID = " + rel).AsString(),
            "033-4221100");
  EXPECT_EQ(Scalar("select COM_NUMBER from VW_REL_COMMUNICATION where RC_KIND_ID = 4 and REL_ID = " + rel).AsString(),
            "info@zonnetje.example");
  EXPECT_EQ(Count("select count(*) from TBL_DEBITEUR_FACTUUR where DF_RELATION_ID = " + rel), 1);
  EXPECT_EQ(Count("select count(*) from CUSTOMER_DATA where CD_REL_ID = " + rel), 1);
  EXPECT_EQ(Count("select count(*) from TBL_BTWNUMMERS where BTW_REL_ID = " + rel), 1);
  // the single-relation window shows it
  EXPECT_EQ(tl::test::ShownRowCount(w->OneRelation->grdCommunicatie), 2);
  w->Free();
}

TEST_F(RelationWindows, AFailedInvoicingRowLeavesNoRowAndTellsTheUser) {
  auto *w = Open();
  const int relations = Count("select count(*) from TBL_RELATIONS");
  const int addresses = Count("select count(*) from TBL_ADR_CITY");
  const int comms = Count("select count(*) from TBL_COMMUNICATIE");
  TDmAddEditRelation::FailInsertInto = "TBL_DEBITEUR_FACTUUR";
  dialogs.OnModal([&](TCustomForm *f) { WalkDebtorWizard(dynamic_cast<TFrmWizRelatie *>(f), "Halve debiteur"); });
  messages.Next();
  w->ActNieuw->Execute();
  EXPECT_EQ(messages.Last().rfind("De relatie is niet toegevoegd of gewijzigd: ", 0), 0u) << messages.Last();
  EXPECT_EQ(Count("select count(*) from TBL_RELATIONS"), relations);
  EXPECT_EQ(Count("select count(*) from TBL_CONTACTS where CN_LASTNAME = 'Halve debiteur'"), 0);
  EXPECT_EQ(Count("select count(*) from TBL_ADR_CITY"), addresses);
  EXPECT_EQ(Count("select count(*) from TBL_COMMUNICATIE"), comms);
  w->Free();
}

TEST_F(RelationWindows, TheProjectWizardMakesTheProjectItsBuildingRowAndItsHourStore) {
  const int debtor = MakeRelation(11, "Debiteur voor project");
  auto *w = Open();
  Goto(w, debtor);
  ASSERT_TRUE(w->actProjectAanmaken->Enabled());
  int proposed = 0;
  dialogs.OnModal([&](TCustomForm *f) {
    auto *wiz = dynamic_cast<TFrmWizRelatie *>(f);
    ASSERT_EQ(wiz->CurrentPage(), wiz->tabProjectAanmaken);
    EXPECT_TRUE(wiz->chkMaakProjectVanDebiteur->Checked());
    proposed = std::atoi(wiz->edtProjectNummer->Text().c_str());
    wiz->edtProjectNaam->SetText("Kantoor aan de gracht");
    Click(wiz->btnVolgende);
    ASSERT_EQ(wiz->CurrentPage(), wiz->tabProjectAdres);
    EXPECT_EQ(wiz->edtProjectAdres->Text(), "Dorpsstraat") << "the project starts with the debtor's address";
    wiz->edtProjectAdres->SetText("Herengracht");
    Click(wiz->btnVoltooien);
  });
  w->actProjectAanmaken->Execute();
  ASSERT_GT(proposed, 0);
  const Variant project = Scalar("select REL_ID from VW_RELATION where REL_KIND_ID = 1 and REL_PARENT_ID = " +
                                 std::to_string(debtor));
  ASSERT_FALSE(project.IsNullOrEmpty());
  const std::string nr = std::to_string(proposed);
  EXPECT_EQ(Count("select CN_MORE_ID from VW_RELATION where REL_ID = " + project.AsString()), proposed);
  EXPECT_EQ(Scalar("select GB_NAAM from TBL_GEBOUW_NAW where GB_GEBOUWNUMMER = " + nr).AsString(), "Kantoor aan de gracht");
  EXPECT_EQ(Count("select count(*) from GEBOUWDATA where OBJ_NUM = " + nr), 1);
  EXPECT_EQ(Count("select count(*) from ROOSTERGEBOUW where OBJ_NUM = " + nr), 1);
  EXPECT_EQ(Scalar("select AW_STREET from VW_REL_ADDRESS where REL_ID = " + project.AsString()).AsString(), "Herengracht");
  w->Free();
}

TEST_F(RelationWindows, QuickSearchFindsANameWithASingleQuote) {
  MakeRelation(11, "Glazenwasserij 't Lampje");
  MakeRelation(11, "Lampenwinkel");
  auto *w = Open();
  TypeText(w->edtSearch, "'t lamp");
  EXPECT_EQ(tl::test::ShownRowCount(w->dxDBGRelaties), 1);
  EXPECT_EQ(CurrentName(w), "Glazenwasserij 't Lampje");
  w->edtSearch->SetText("");
  TypeText(w->edtSearch, "lamp");
  EXPECT_EQ(tl::test::ShownRowCount(w->dxDBGRelaties), 2);
  w->Free();
}

TEST_F(RelationWindows, DeletingADebtorWithAProjectIsRefusedAndChangesNothing) {
  const int debtor = MakeRelation(11, "Debiteur met gebouw");
  MakeRelation(1, "Gebouw Oost", debtor, 96001);
  auto *w = Open();
  Goto(w, debtor);
  const int relations = Count("select count(*) from TBL_RELATIONS");
  messages.Box(mrYes); // are you sure
  messages.Next();     // refused
  w->actVerwijderen->Execute();
  EXPECT_NE(messages.Last().find("Deze relatie kan niet worden verwijderd."), std::string::npos) << messages.Last();
  EXPECT_EQ(Count("select count(*) from TBL_RELATIONS"), relations);
  EXPECT_EQ(CurrentName(w), "Debiteur met gebouw");
  w->Free();
}

TEST_F(RelationWindows, ADatedNoteWithADocumentIsAddedChangedAndShownAgain) {
  const int debtor = MakeRelation(11, "Debiteur met aantekening");
  const int other = MakeRelation(11, "Andere debiteur");
  auto *w = Open();
  Goto(w, debtor);
  TfrmAantekeningen *notes = w->OneRelation->NotesView;
  ASSERT_NE(notes, nullptr);
  const std::string document = tl::test::TempDir() + "/offerte.pdf";
  dialogs.OnModal([&](TCustomForm *f) {
    auto *dlg = dynamic_cast<TfrmAantekeningNewEdit *>(f);
    ASSERT_NE(dlg, nullptr);
    TypeText(dlg->edtOnderwerp, "Offerte besproken");
    dlg->drtAantekening->SetText("Klant wil de offerte voor vrijdag.");
    dialogs.AnswerFile(document);
    Click(dlg->btnDocumentToevoegen);
    Click(dlg->btnOk);
  });
  notes->actNieuw->Execute();
  const std::string master = std::to_string(debtor);
  ASSERT_EQ(Count("select count(*) from TBL_MEMO where TM_ORIGIN = 100 and TM_MASTER = " + master), 1);
  const std::string note = Scalar("select TM_ID from TBL_MEMO where TM_ORIGIN = 100 and TM_MASTER = " + master).AsString();
  EXPECT_EQ(Scalar("select DOC_LINK from TBL_DOCUMENTS where DOC_MEMO_ID = " + note).AsString(), document);
  EXPECT_EQ(Scalar("select TM_PRN_BON from TBL_MEMO where TM_ID = " + note).AsString(), "F");

  // change it: a subject is needed, and the edit leaves its trail
  dialogs.OnModal([&](TCustomForm *f) {
    auto *dlg = dynamic_cast<TfrmAantekeningNewEdit *>(f);
    EXPECT_EQ(dlg->edtOnderwerp->Text(), "Offerte besproken");
    EXPECT_EQ(dlg->Documents(), std::vector<std::string>{document});
    dlg->edtOnderwerp->SetText("   ");
    messages.Box();
    Click(dlg->btnOk);
    EXPECT_EQ(messages.Last(), "U moet een onderwerp invullen.");
    dlg->edtOnderwerp->SetText("Offerte verstuurd");
    Click(dlg->btnOk);
  });
  notes->actWijzigen->Execute();
  EXPECT_EQ(Scalar("select TM_SUBJECT from TBL_MEMO where TM_ID = " + note).AsString(), "Offerte verstuurd");
  EXPECT_EQ(Count("select count(*) from TBL_DOCUMENTS where DOC_MEMO_ID = " + note), 1) << "the unchanged link stays";

  // to another relation and back: the note shows again
  Goto(w, other);
  EXPECT_EQ(tl::test::ShownRowCount(notes->dbgAantekeningen), 0);
  Goto(w, debtor);
  ASSERT_EQ(tl::test::ShownRowCount(notes->dbgAantekeningen), 1);
  EXPECT_EQ(tl::test::ShownCellText(notes->dbgAantekeningen, 0, 2), "Offerte verstuurd");
  const std::string shown = notes->drtAlleAantekeningen->Text();
  EXPECT_NE(shown.find("Offerte verstuurd"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Klant wil de offerte voor vrijdag."), std::string::npos) << shown;
  EXPECT_NE(shown.find("Gewijzigd op"), std::string::npos) << "the edit's trail line";
  w->Free();
}

TEST_F(RelationWindows, AnIbanWithAWrongCheckPairIsRefusedWithTheMessage) {
  const int debtor = MakeRelation(11, "Debiteur met bank");
  auto *w = Open();
  Goto(w, debtor);
  TFrmBanknummers *bank = w->OneRelation->BankAccountsView;
  dialogs.OnModal([&](TCustomForm *f) {
    auto *dlg = dynamic_cast<TFrmBanknummerWijzigen *>(f);
    ASSERT_NE(dlg, nullptr);
    tl::test::ChooseItem(dlg->cmbBank, 2);
    TypeText(dlg->edtIBAN, "NL92ABNA0417164300");
    messages.Box();
    Click(dlg->btnOk);
    EXPECT_EQ(messages.Last(), "The IBAN information is invalid.");
    EXPECT_EQ(dlg->ModalResult(), mrNone) << "the dialog stays open";
    dlg->edtIBAN->SetText("");
    TypeText(dlg->edtIBAN, "NL91ABNA0417164300");
    Click(dlg->btnOk);
  });
  bank->mnuNieuw->Execute();
  const std::string rel = std::to_string(debtor);
  EXPECT_EQ(Scalar("select BN_IBAN from TBL_BANKNUMMERS where BN_REL_ID = " + rel).AsString(), "NL91ABNA0417164300");
  EXPECT_EQ(Scalar("select BN_STANDAARD from TBL_BANKNUMMERS where BN_REL_ID = " + rel).AsString(), "T")
      << "the first account is the default";
  EXPECT_EQ(tl::test::ShownRowCount(bank->dxDBBank), 1);
  w->Free();
}

TEST_F(RelationWindows, TheSecondUserToChangeARelationIsTold) {
  const int debtor = MakeRelation(11, "Gedeelde klant");
  auto *w = Open();
  Goto(w, debtor);
  dialogs.OnModal([&](TCustomForm *f) {
    auto *wiz = dynamic_cast<TFrmWizRelatie *>(f);
    ASSERT_EQ(wiz->CurrentPage(), wiz->tabNummerNaam);
    wiz->edtNaam->SetText("Klant volgens gebruiker A");
    // meanwhile another user changes the relation
    Exec("update TBL_CONTACTS set CN_LASTNAME = 'Klant volgens gebruiker B' where CN_ID = (select REL_NAME_ID from "
         "TBL_RELATIONS where REL_ID = " + std::to_string(debtor) + ")");
    Exec("update TBL_RELATIONS set REL_DATE_MODIFIED = 'NOW' where REL_ID = " + std::to_string(debtor));
    Click(wiz->btnVolgende);
    Click(wiz->btnVoltooien);
  });
  messages.Next();
  w->ActWijzigen->Execute();
  EXPECT_NE(messages.Last().find("andere gebruiker"), std::string::npos) << messages.Last();
  EXPECT_EQ(Scalar("select CN_LASTNAME from VW_RELATION where REL_ID = " + std::to_string(debtor)).AsString(),
            "Klant volgens gebruiker B");
  w->Free();
}

TEST_F(RelationWindows, CommunicationItemsOpenThroughTheShellAndAMissingHandlerIsSaid) {
  const int debtor = MakeRelation(11, "Debiteur met e-mail");
  {
    auto be = TDMQuorvanel::Make<TDmAddEditRelation>();
    be->RelationId = debtor;
    be->RelationKind = 11;
    be->InsertCommunication(4, "planning@klant.example");
  }
  auto *w = Open();
  Goto(w, debtor);
  TDMRelations *dm = w->RelationsModule;
  ASSERT_TRUE(dm->QryCommunicatie->Locate("RC_KIND_ID", Variant(4)));
  dialogs.AnswerShell(true);
  w->OneRelation->actCommunicatieGebruiken->Execute();
  EXPECT_EQ(dialogs.Last().Text, "mailto:planning@klant.example");
  EXPECT_EQ(dialogs.Last().kind, tl::DialogRequest::Shell);
  ASSERT_TRUE(dm->QryCommunicatie->Locate("RC_KIND_ID", Variant(1)));
  dialogs.AnswerShell(false);
  messages.Box();
  w->OneRelation->actCommunicatieGebruiken->Execute();
  EXPECT_EQ(messages.Last(), "Er is op deze computer geen programma ingesteld om \"callto:0381234567\" mee te openen.");
  w->Free();
}

} // namespace

namespace {

class RelationItems : public RelationWindows {};

TEST_F(RelationItems, CommunicationItemsAreAddedChangedAndDeleted) {
  const int debtor = MakeRelation(11, "Debiteur met nummers");
  auto *w = Open();
  Goto(w, debtor);
  TFrmOneRelatie *one = w->OneRelation;
  dialogs.OnModal([&](TCustomForm *f) {
    auto *dlg = dynamic_cast<TFrmCommunicatieItemWijzigen *>(f);
    ASSERT_NE(dlg, nullptr);
    dlg->SetCommunicationKind(3);
    TypeText(dlg->edtNummer, "06-12345678");
    Click(dlg->btnOk);
  });
  one->actCommunicatieNieuwExecute(nullptr);
  const std::string rel = std::to_string(debtor);
  EXPECT_EQ(Scalar("select COM_NUMBER from VW_REL_COMMUNICATION where RC_KIND_ID = 3 and REL_ID = " + rel).AsString(),
            "06-12345678");
  EXPECT_EQ(tl::test::ShownRowCount(one->grdCommunicatie), 2);
  // the list stands on the new item: change it
  dialogs.OnModal([&](TCustomForm *f) {
    auto *dlg = dynamic_cast<TFrmCommunicatieItemWijzigen *>(f);
    EXPECT_EQ(dlg->CommunicationKind(), 3);
    dlg->edtNummer->SetText("06-87654321");
    Click(dlg->btnOk);
  });
  one->actCommunicatieWijzigenExecute(nullptr);
  EXPECT_EQ(Scalar("select COM_NUMBER from VW_REL_COMMUNICATION where RC_KIND_ID = 3 and REL_ID = " + rel).AsString(),
            "06-87654321");
  // an e-mail address that invoices go to stays
  const int mail = w->RelationsModule->AddCommunication(debtor, 4, "facturen@klant.example");
  Exec("update TBL_DEBITEUR_FACTUUR set DF_COMM_ID = " + std::to_string(mail) + ", DF_INVOICEBYEMAIL = 1 where DF_RELATION_ID = " + rel);
  messages.Box(mrYes);
  messages.Next();
  one->actCommunicatieVerwijderenExecute(nullptr);
  EXPECT_EQ(messages.Last(), "Het email adres wordt gebruikt in de debiteuren voor het versturen van facturen per email, "
                             "en kan daarom niet verwijderd worden.");
  EXPECT_EQ(Count("select count(*) from TBL_COMMUNICATIE where COM_ID = " + std::to_string(mail)), 1);
  ASSERT_TRUE(w->RelationsModule->QryCommunicatie->Locate("RC_KIND_ID", Variant(3)));
  messages.Box(mrYes);
  one->actCommunicatieVerwijderenExecute(nullptr);
  EXPECT_EQ(Count("select count(*) from VW_REL_COMMUNICATION where RC_KIND_ID = 3 and REL_ID = " + rel), 0);
  w->Free();
}

TEST_F(RelationItems, ContactPersonsAreAddedChangedAndDeletedWithTheirItems) {
  const int debtor = MakeRelation(11, "Debiteur met contact");
  auto *w = Open();
  Goto(w, debtor);
  TFrmOneRelatie *one = w->OneRelation;
  dialogs.OnModal([&](TCustomForm *f) {
    auto *dlg = dynamic_cast<TFrmContactpersoonWijzigen *>(f);
    ASSERT_NE(dlg, nullptr);
    TypeText(dlg->edtNaam, "de \"Boer\"");
    TypeText(dlg->edtVoornaam, "Sanne");
    Click(dlg->radVrouw);
    Click(dlg->btnOk);
  });
  one->actContactNieuwExecute(nullptr);
  const std::string rel = std::to_string(debtor);
  ASSERT_EQ(Count("select count(*) from VW_CONTACTPERSONEN where REL_PARENT_ID = " + rel), 1);
  EXPECT_EQ(Scalar("select PE_NAAM from VW_CONTACTPERSONEN where REL_PARENT_ID = " + rel).AsString(), "de Boer")
      << "double quotes are taken out";
  EXPECT_EQ(Count("select PE_GESLACHT from VW_CONTACTPERSONEN where REL_PARENT_ID = " + rel), 0);
  EXPECT_EQ(Count("select CN_MORE_ID - CN_ID from VW_CONTACTPERSONEN where REL_PARENT_ID = " + rel), 0);
  EXPECT_EQ(tl::test::ShownRowCount(one->grdContactpersonen), 1);
  dialogs.OnModal([&](TCustomForm *f) {
    auto *dlg = dynamic_cast<TFrmContactpersoonWijzigen *>(f);
    EXPECT_EQ(dlg->edtNaam->Text(), "de Boer");
    EXPECT_TRUE(dlg->radVrouw->Checked());
    dlg->edtNaam->SetText("Visser");
    Click(dlg->btnOk);
  });
  one->actContactWijzigenExecute(nullptr);
  EXPECT_EQ(Scalar("select CN_LASTNAME from VW_CONTACTPERSONEN where REL_PARENT_ID = " + rel).AsString(), "Visser");
  const int person = Count("select REL_ID from VW_CONTACTPERSONEN where REL_PARENT_ID = " + rel);
  w->RelationsModule->AddCommunication(person, 1, "0612");
  const int items = Count("select count(*) from TBL_COMMUNICATIE");
  messages.Box(mrYes);
  one->actContactVerwijderenExecute(nullptr);
  EXPECT_EQ(Count("select count(*) from VW_CONTACTPERSONEN where REL_PARENT_ID = " + rel), 0);
  EXPECT_EQ(Count("select count(*) from TBL_COMMUNICATIE"), items - 1) << "its item no link refers to goes";
  w->Free();
}

} // namespace

namespace {

class RelationKindFilter : public RelationWindows {};

TEST_F(RelationKindFilter, TheTickedKindsNarrowTheListOfAllRelations) {
  MakeRelation(14, "Leverancier in de lijst");
  MakeRelation(12, "Crediteur in de lijst");
  auto *w = Open();
  w->pgcRelatieType->SetActivePage(w->tabAlle);
  w->pgcRelatieTypeChange(w->pgcRelatieType);
  ASSERT_TRUE(w->actFilterRelatiesoort->Enabled());
  const int before = tl::test::ShownRowCount(w->dxDBGRelaties);
  dialogs.OnModal([&](TCustomForm *f) {
    auto *filter = dynamic_cast<TFrmFilter *>(f);
    ASSERT_NE(filter, nullptr);
    filter->SelectAll(false);
    for (int i = 0; i < filter->RxOptions->Items()->Count(); ++i)
      if (filter->RxOptions->Items()->Strings(i).find("Leverancier") != std::string::npos)
        filter->RxOptions->SetChecked(i, true);
    Click(filter->BtnOk);
  });
  w->actFilterRelatiesoort->Execute();
  const int after = tl::test::ShownRowCount(w->dxDBGRelaties);
  EXPECT_LT(after, before);
  EXPECT_EQ(after, Count("select count(*) from VW_RELATION where REL_KIND_ID = 14 and "
                         "(REL_VERVALDATUM is null or REL_VERVALDATUM > 'TODAY')"));
  w->pgcRelatieType->SetActivePage(w->TabDebiteuren);
  w->pgcRelatieTypeChange(w->pgcRelatieType);
  EXPECT_FALSE(w->actFilterRelatiesoort->Enabled());
  w->Free();
}

} // namespace

namespace {

class RelationAddresses : public RelationWindows {};

TEST_F(RelationAddresses, AnAddressIsAddedAndDeletedButTheEstablishmentAddressStays) {
  const int debtor = MakeRelation(11, "Debiteur met adressen");
  auto *w = Open();
  Goto(w, debtor);
  TDMRelations *dm = w->RelationsModule;
  dialogs.OnModal([&](TCustomForm *f) {
    auto *wiz = dynamic_cast<TFrmWizRelatie *>(f);
    ASSERT_EQ(wiz->CurrentPage(), wiz->tabAdrestype);
    // the establishment address's kind is not offered; the postal address is
    int postal = -1;
    for (size_t i = 0; i < wiz->AddressKinds.size(); ++i)
      if (wiz->AddressKinds[i] == 3)
        postal = static_cast<int>(i);
    ASSERT_GE(postal, 0);
    tl::test::ChooseRow(wiz->lstAdrestype, postal);
    Click(wiz->btnVolgende);
    ASSERT_EQ(wiz->CurrentPage(), wiz->tabAdres);
    TypeText(wiz->edtAdres, "Postbus");
    TypeText(wiz->edtHuisnummer, "500");
    TypeText(wiz->edtPostcode, "8000 AA");
    TypeText(wiz->edtPlaats, "Zwolle");
    Click(wiz->btnVoltooien);
  });
  w->OneRelation->actAdresNieuwExecute(nullptr);
  const std::string rel = std::to_string(debtor);
  EXPECT_EQ(Scalar("select AW_STREET from VW_REL_ADDRESS where AC_KIND_ID = 3 and REL_ID = " + rel).AsString(), "Postbus");
  EXPECT_EQ(tl::test::ShownRowCount(w->OneRelation->grdAdres), 2);
  // a second postal address is refused on the kind page
  dialogs.OnModal([&](TCustomForm *f) {
    auto *wiz = dynamic_cast<TFrmWizRelatie *>(f);
    for (size_t i = 0; i < wiz->AddressKinds.size(); ++i)
      if (wiz->AddressKinds[i] == 3)
        tl::test::ChooseRow(wiz->lstAdrestype, static_cast<int>(i));
    messages.Box();
    Click(wiz->btnVolgende);
    EXPECT_EQ(wiz->CurrentPage(), wiz->tabAdrestype);
    EXPECT_EQ(messages.Last(), "Het adrestype dat u gekozen, wordt al een keer gebruikt. Kies een ander adrestype");
    wiz->SetModalResult(mrCancel);
  });
  w->OneRelation->actAdresNieuwExecute(nullptr);
  // the establishment address cannot go
  ASSERT_TRUE(dm->QryAddress->Locate("AC_KIND_ID", Variant(1)));
  messages.Next();
  w->OneRelation->actAdresVerwijderenExecute(nullptr);
  EXPECT_EQ(messages.Last(), "U kunt geen vestigingsadres verwijderen.");
  ASSERT_TRUE(dm->QryAddress->Locate("AC_KIND_ID", Variant(3)));
  messages.Next(mrYes);
  w->OneRelation->actAdresVerwijderenExecute(nullptr);
  EXPECT_EQ(Count("select count(*) from VW_REL_ADDRESS where REL_ID = " + rel), 1);
  w->Free();
}

} // namespace

namespace {

class ChamberOfCommerce : public RelationWindows {};

TEST_F(ChamberOfCommerce, ARegistrationNeedsANumberAndAnEmptyDateStoresNull) {
  const int creditor = MakeRelation(12, "Crediteur met KvK");
  auto *w = Open();
  w->pgcRelatieType->SetActivePage(w->TabCrediteuren);
  w->pgcRelatieTypeChange(w->pgcRelatieType);
  Goto(w, creditor);
  ASSERT_TRUE(w->OneRelation->tbsKoophandel->TabVisible());
  dialogs.OnModal([&](TCustomForm *f) {
    auto *dlg = dynamic_cast<TfrmKvkNewEdit *>(f);
    ASSERT_NE(dlg, nullptr);
    messages.Box();
    Click(dlg->btnOk);
    EXPECT_EQ(messages.Last(), "Er is geen nummer ingevuld. Vul een nummer in.");
    TypeText(dlg->edtNummer, "32145678");
    TypeText(dlg->edtOmschrijving, "Hoofdvestiging");
    Click(dlg->btnOk);
  });
  w->OneRelation->CocView->actNieuw->Execute();
  const std::string rel = std::to_string(creditor);
  EXPECT_EQ(Scalar("select COC_NUMBER from TBL_COC where COC_REL_ID = " + rel).AsString(), "32145678");
  EXPECT_TRUE(Scalar("select COC_EXPIRE_DATE from TBL_COC where COC_REL_ID = " + rel).IsNull());
  const int key = Count("select COC_ID from TBL_COC where COC_REL_ID = " + rel);
  dialogs.OnModal([&](TCustomForm *f) {
    auto *dlg = dynamic_cast<TfrmKvkNewEdit *>(f);
    dlg->edtOmschrijving->SetText("Nevenvestiging");
    Click(dlg->btnOk);
  });
  w->OneRelation->CocView->actEdit->Execute();
  EXPECT_EQ(Scalar("select COC_DESCRIPTION from TBL_COC where COC_ID = " + std::to_string(key)).AsString(), "Nevenvestiging")
      << "editing keeps the key";
  w->Free();
}

} // namespace

namespace {

class RelationSearch : public RelationWindows {};

TEST_F(RelationSearch, FindsRelationsOfTheListAndByTheirContactPersons) {
  const int debtor = MakeRelation(11, "Zoekbare debiteur");
  MakeRelation(12, "Zoekbare crediteur");
  auto *w = Open();
  TDMRelations::TContactPerson p;
  p.LastName = "Kwakkelstein";
  w->RelationsModule->NewContactPerson(debtor, p);
  w->actZoeken->Execute();
  TFrmRelatieZoeken *search = w->SearchWindow;
  ASSERT_NE(search, nullptr);
  search->EdtFactuurZoeken->SetText("");
  TypeText(search->EdtFactuurZoeken, "zoekbare");
  Click(search->BttnZoeken);
  EXPECT_EQ(w->RelationsModule->CurrentId, debtor) << "only the debtors of the list shown";
  EXPECT_EQ(search->lblNbrResult->Caption(), "Er is 1 resultaat gevonden in deze zoekopdracht");
  Click(search->RdBttnOptie2);
  Click(search->chkNaamContactpersoon);
  search->EdtFactuurZoeken->SetText("");
  TypeText(search->EdtFactuurZoeken, "kwakkel");
  Goto(w, MakeRelation(11, "Andere debiteur"));
  Click(search->BttnZoeken);
  EXPECT_EQ(w->RelationsModule->CurrentId, debtor) << "the relation of the contact person";
  w->Free();
}

} // namespace

namespace {

class RelationTree : public RelationWindows {};

TEST_F(RelationTree, ProjectsHangUnderTheirDebtorAndAChoiceIsShown) {
  const int debtor = MakeRelation(11, "Boomdebiteur");
  const int project = MakeRelation(1, "Boomproject", debtor, 97901);
  auto *w = Open();
  w->actAfhankelijkheid->Execute();
  TfrmRelatieAfhankelijkheid *tree = w->DependencyWindow;
  ASSERT_NE(tree, nullptr);
  TcxTreeListNode *node = tree->trlAfhankeijk->FindNodeByKeyValue(Variant(project));
  ASSERT_NE(node, nullptr);
  ASSERT_NE(node->Parent(), nullptr);
  EXPECT_EQ(node->Parent()->Values(0).AsInteger(), debtor) << "the project sits under its debtor";
  node->SetFocused(true);
  tree->Choose();
  EXPECT_EQ(w->RelationsModule->CurrentId, project) << "the project is shown, on the tab of all relations";
  EXPECT_EQ(w->pgcRelatieType->ActivePage(), w->tabAlle);
  w->Free();
}

} // namespace
