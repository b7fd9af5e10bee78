// The staff hub and its wizards driven as a user does: a new employee per country through the
// numbered pages with a refused and an accepted identity number, deleting, leaving service and
// re-entry, renumbering, and the signal colours of the list.

#include <gtest/gtest.h>

#include "StaffFixture.h"
#include "platform/grid/cxGrid.h"
#include "platform/grid/cxStyles.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "staff/Frm_PersoneelsRegistratie.h"
#include "staff/Frm_WizPersoneel.h"
#include "ui/vizDBGrid.h"
#include "ui/vizWizardForms.h"

namespace {

using tl::test::Click;
using tl::test::TypeText;

class StaffHub : public tl::test::TStaffFixture {
protected:
  void TearDown() override {
    if (FHub)
      FHub->Free();
    FHub = nullptr;
    SetCountry("NL");
    tl::test::TStaffFixture::TearDown();
  }
  TfrmPersoneelsRegistratie *Hub() {
    if (!FHub)
      FHub = TForm::Create<TfrmPersoneelsRegistratie>(Application);
    return FHub;
  }
  static TfrmwizPersoneelBase *Page(TCustomForm *f) {
    return dynamic_cast<TfrmwizPersoneelBase *>(static_cast<TfrmvizWizardCustomMainForm *>(f)->Page());
  }
  template <class P> static P *PageAs(TCustomForm *f) {
    auto *p = dynamic_cast<P *>(static_cast<TfrmvizWizardCustomMainForm *>(f)->Page());
    EXPECT_NE(p, nullptr) << "another page is shown";
    return p;
  }
  static void Next(TCustomForm *f) { Click(static_cast<TfrmvizWizardCustomMainForm *>(f)->btnNext); }
  static void Finish(TCustomForm *f) { Click(static_cast<TfrmvizWizardCustomMainForm *>(f)->btnFinish); }
  static void Choose(TComboBox *combo, const std::string &text) {
    for (int i = 0; i < combo->Items()->Count(); ++i)
      if (combo->Items()->Get(i) == text)
        return tl::test::ChooseItem(combo, i);
    ADD_FAILURE() << text << " is not offered";
  }
  struct TWalk {
    std::string LastName, FirstName, WrongNumber, RightNumber, RefusalStart, BirthDate;
    bool Man = false;
    bool RegisterNumber = false; // Belgium: the national register number field
    bool Dpae = false;           // France: the pre-hiring declaration is still to be made
  };
  // Walks the new-employee wizard from the hub's "Nieuw" to Finish.
  void Walk(const TWalk &w) {
    Dialogs.OnModal([&, this](TCustomForm *f) {
      auto *p10 = PageAs<TfrmwizPersoneel10>(f);
      ASSERT_NE(p10, nullptr);
      TypeText(p10->edtRoepnaam, w.FirstName);
      TypeText(p10->edtAchternaam, w.LastName);
      EXPECT_EQ(p10->edtLijstnaam->Text(), w.LastName + " " + w.FirstName) << "the list name follows the names";
      Click(w.Man ? p10->rdbMan : p10->rdbVrouw);
      TypeText(p10->edtBirthDate, w.BirthDate);
      Choose(p10->cmbBurgerlijkeStaat, "Ongehuwd");
      TEdit *number = w.RegisterNumber ? p10->edtRijksRegisterNumber : p10->edtSofinummer;
      ASSERT_TRUE(number->Visible());
      TypeText(number, w.WrongNumber);
      Messages.Next();
      Next(f);
      EXPECT_EQ(Messages.Last().rfind(w.RefusalStart, 0), 0u) << Messages.Last();
      ASSERT_EQ(Page(f), p10) << "the page stays";
      number->SetText("");
      TypeText(number, w.RightNumber);
      Next(f);
      ASSERT_NE(PageAs<TfrmwizPersoneel20>(f), nullptr);
      Next(f);
      auto *p30 = PageAs<TfrmwizPersoneel30>(f);
      TypeText(p30->edtStraat, "Stationsweg");
      TypeText(p30->edtHuisnummer, "4");
      TypeText(p30->edtPostcode, "8011 CD");
      TypeText(p30->edtPlaats, "ZWOLLE");
      TypeText(p30->edtTelefoon, "038-1112233");
      Next(f);
      auto *p40 = PageAs<TfrmwizPersoneel40>(f);
      Choose(p40->cmbSoortRegistratie, "Identiteitskaart");
      TypeText(p40->edtRegistratieCode, "IR1234567");
      TypeText(p40->edtGeldigTot, "1-1-2031");
      Next(f);
      ASSERT_NE(PageAs<TfrmwizPersoneel45>(f), nullptr);
      Next(f);
      auto *p50 = PageAs<TfrmwizPersoneel50>(f);
      Choose(p50->cmbBank, "Bank zonder naam");
      TypeText(p50->edtIban, "NL91ABNA0417164300");
      Next(f);
      auto *p60 = PageAs<TfrmwizPersoneel60>(f);
      Choose(p60->cmbRayon, "Noord");
      Next(f);
      auto *p70 = PageAs<TfrmwizPersoneel70>(f);
      Choose(p70->cmbFunctie, "Schoonmaker");
      Choose(p70->cmbLoongroep, "Loongroep 1");
      EXPECT_EQ(p70->edtUurloon->Text(), "13,27") << "the wage group proposes its wage";
      Messages.Next();
      Next(f);
      EXPECT_EQ(Messages.Last(), "De datum in dienst is niet ingevuld. Geef een datum in dienst op.");
      TypeText(p70->edtDatumInDienst, "1-3-2023");
      if (w.Dpae) {
        ASSERT_TRUE(p70->chkDPAE->Visible());
        if (!p70->chkDPAE->Checked())
          Click(p70->chkDPAE);
      }
      Next(f);
      ASSERT_NE(PageAs<TfrmWizPersoneel71>(f), nullptr);
      Next(f);
      auto *p90 = PageAs<TfrmwizPersoneel90>(f);
      Choose(p90->cmbContractType, "Onbepaalde tijd");
      TypeText(p90->edtUrenPerWeek, "24");
      if (w.Dpae)
        Messages.Next(); // the declaration's window is not there yet: the user is told so
      Finish(f);
    });
    Hub()->ActNieuw->Execute();
  }
  // The employee's relation as the list shows it.
  int ListedRelId(const std::string &lastName) {
    TDataSet *q = Hub()->PersoneelsRegistratie->qryPersoneel;
    return q->Locate("CN_LASTNAME", Variant(lastName)) ? q->FieldByName("REL_ID")->AsInteger() : -1;
  }
  TfrmPersoneelsRegistratie *FHub = nullptr;
};

TEST_F(StaffHub, DutchWizardRefusesAWrongCitizenNumber) {
  Walk({"Vermeulen", "Sanne", "123456789", "111222333",
        "Het Sofinummer is niet correct. Wanneer u het sofinummer niet weet", "12-6-1990"});
  const int relId = ListedRelId("Vermeulen");
  ASSERT_GT(relId, 0) << "the new employee shows in the hub";
  EXPECT_EQ(Hub()->CurrentRelId(), relId) << "and is selected";
  const std::string rel = std::to_string(relId);
  EXPECT_EQ(Scalar("select WE_FISCAALNUMMER from TBL_WERKNEMER_DIVERSEN where WE_REL_ID = " + rel).AsString(),
            "111222333");
  EXPECT_EQ(Count("select count(*) from VW_RELATION where REL_KIND_ID = 13 and REL_ID = " + rel), 1)
      << "a relation of kind 13, as the relations module lists its employees";
  EXPECT_EQ(Count("select count(*) from TBL_WERKNEMER_RAYON where WR_REL_ID = " + rel), 1);
  EXPECT_EQ(Count("select count(*) from TBL_REGISTRATIE_BEWIJS where RB_REL_ID = " + rel), 1);
  EXPECT_EQ(Count("select count(*) from TBL_ARBEIDSOVEREENKOMST where AOT_REL_ID = " + rel), 1);
  EXPECT_EQ(Count("select count(*) from TBL_BANKNUMMERS where BN_REL_ID = " + rel), 1);
  EXPECT_EQ(Count("select count(*) from TBL_TAX_PERIODS where TP_TAX_YEAR in (select TY_ID from TBL_TAX_YEARS where "
                  "TY_EMPLOYEE = " + rel + ")"),
            11) << "in service in March: periods 2 to 12";
  EXPECT_EQ(Dialogs.Pending(), 0);
}

TEST_F(StaffHub, FrenchWizardChecksTheSocialSecurityNumber) {
  SetCountry("FR");
  // A user without the Romanian check gets the French one.
  Exec("delete from TBL_ACTIVITIES where ACT_ID = 58005");
  LogOnSession(1);
  Walk({"Lefebvre", "Pierre", "185057800608492", "185057800608491", "Het Sofinummer is niet correct. Als u het",
        "12-5-1985", true, false, true});
  const int relId = ListedRelId("Lefebvre");
  ASSERT_GT(relId, 0);
  EXPECT_NE(Messages.Last().find("nog niet beschikbaar"), std::string::npos) << Messages.Last();
  EXPECT_EQ(Scalar("select WE_DPAE from TBL_WERKNEMER_DIVERSEN where WE_REL_ID = " + std::to_string(relId)).AsInteger(),
            0);
  EXPECT_EQ(Dialogs.Pending(), 0);
}

TEST_F(StaffHub, BelgianWizardChecksTheNationalRegisterNumber) {
  SetCountry("BE");
  Walk({"Peeters", "Jan", "85070112333", "85070112332", "Het Rijksregisternummer voldoet niet aan de controle.",
        "1-7-1985", true, true});
  const int relId = ListedRelId("Peeters");
  ASSERT_GT(relId, 0);
  EXPECT_EQ(Scalar("select RB_REGISTRATIE_CODE from TBL_REGISTRATIE_BEWIJS where RB_SOORT_ID = 9 and RB_REL_ID = " +
                   std::to_string(relId))
                .AsString(),
            "85070112332");
  EXPECT_EQ(Dialogs.Pending(), 0);
}

TEST_F(StaffHub, DeleteIsRefusedWithPayslipsAndOtherwiseRemovesAll) {
  const int relId = MakeEmployee("Brouwer", 701);
  Hub()->RefreshEmployeeList(relId);
  ASSERT_EQ(Hub()->CurrentRelId(), relId);
  Exec("update TBL_FINANCE_WERKNEMER_CUMULATIE set C_PERIODENUMMER = 2, C_NETTO_TE_BETALEN = 900 where C_REL_ID = " +
       std::to_string(relId));
  Dialogs.AnswerMessage(mrOk);
  Hub()->actVerwijderen->Execute();
  EXPECT_EQ(Dialogs.Last().Text, "Werknemer Brouwer Anna kan niet worden verwijderd. Er is een loonstrook aanwezig");
  EXPECT_EQ(ListedRelId("Brouwer"), relId);
  Exec("update TBL_FINANCE_WERKNEMER_CUMULATIE set C_NETTO_TE_BETALEN = 0 where C_REL_ID = " + std::to_string(relId));
  Hub()->RefreshEmployeeList(relId);
  Dialogs.AnswerMessage(mrYes);
  Hub()->actVerwijderen->Execute();
  EXPECT_NE(Dialogs.Last().Text.find("Weet u zeker dat u Brouwer Anna wilt verwijderen?"), std::string::npos);
  EXPECT_EQ(ListedRelId("Brouwer"), -1);
  EXPECT_EQ(Count("select count(*) from TBL_WERKNEMER_LOONTECHNISCH where WE_REL_ID = " + std::to_string(relId)), 0);
  EXPECT_EQ(Count("select count(*) from TBL_RELATIONS where REL_ID = " + std::to_string(relId)), 0);
}

TEST_F(StaffHub, OutOfServiceReEntryAndRenumbering) {
  const int relId = MakeEmployee("Wolters", 801);
  const std::string rel = std::to_string(relId);
  Hub()->RefreshEmployeeList(relId);
  Dialogs.AnswerInput(true, "31-10-2023");
  Hub()->actVerwachteDatumUitDienst->Execute();
  EXPECT_EQ(Scalar("select WE_DATUM_UIT_DIENST from TBL_WERKNEMER_LOONTECHNISCH where WE_REL_ID = " + rel).AsDateTime(),
            EncodeDate(2023, 10, 31));
  EXPECT_EQ(Scalar("select AOT_DATUM_STOP from TBL_ARBEIDSOVEREENKOMST where AOT_REL_ID = " + rel).AsDateTime(),
            EncodeDate(2023, 10, 31));
  EXPECT_EQ(Hub()->PersoneelsRegistratie->qryPersoneel->FieldByName("WE_DATUM_UIT_DIENST")->AsDateTime(),
            EncodeDate(2023, 10, 31)) << "the list shows the date";
  Dialogs.AnswerMessage(mrYes);
  Hub()->actWeerInDienst->Execute();
  EXPECT_TRUE(Scalar("select WE_DATUM_UIT_DIENST from TBL_WERKNEMER_LOONTECHNISCH where WE_REL_ID = " + rel).IsNull());
  Dialogs.AnswerInput(true, "802a");
  Dialogs.AnswerMessage(mrOk);
  Hub()->actHernummeren->Execute();
  EXPECT_EQ(Dialogs.Last().Text, "'802a' is geen geldig werknemernummer.");
  Dialogs.AnswerInput(true, "8010");
  Hub()->actHernummeren->Execute();
  EXPECT_EQ(Scalar("select CN_MORE_ID from VW_RELATION where REL_ID = " + rel).AsInteger(), 8010);
  EXPECT_EQ(Count("select count(*) from TYDDATA where OBJ_NUM = 8010"), 1);
  EXPECT_EQ(Hub()->CurrentEmployeeNumber(), 8010);
  EXPECT_EQ(Dialogs.Pending(), 0);
}

TEST_F(StaffHub, SignalsShowInTheListsColours) {
  const int expiring = MakeEmployee("Meijer", 901);
  const int jubilee = MakeEmployee("Koster", 902);
  const int plain = MakeEmployee("Dijkstra", 903);
  Exec("update TBL_REGISTRATIE_BEWIJS set RB_GELDIG_TOT = '" + FormatDateTime("yyyy-mm-dd", Date() + 2) +
       "' where RB_REL_ID = " + std::to_string(expiring));
  Exec("update TBL_WERKNEMER_LOONTECHNISCH set WE_DATUM_IN_DIENST = '" + FormatDateTime("yyyy-mm-dd", IncYear(Date() + 1, -25)) +
       "' where WE_REL_ID = " + std::to_string(jubilee));
  Hub()->RefreshEmployeeList(-1);
  TcxGridTableView *view = Hub()->dxDBGPersoneel->View();
  TcxGridColumn *registration = nullptr, *years = nullptr;
  for (int i = 0; i < view->ColumnCount(); ++i) {
    if (view->Columns(i)->Caption() == "Registratie")
      registration = view->Columns(i);
    if (view->Columns(i)->Caption() == "Jubileum")
      years = view->Columns(i);
  }
  ASSERT_NE(registration, nullptr);
  ASSERT_NE(years, nullptr);
  TDataSet *q = Hub()->PersoneelsRegistratie->qryPersoneel;
  auto record = [&](int relId) {
    q->Locate("REL_ID", Variant(relId));
    return q->RecNo() - 1;
  };
  EXPECT_EQ(view->ContentParams(record(expiring), registration).Color, Hub()->StyleRegistration->Color());
  EXPECT_NE(view->ContentParams(record(plain), registration).Color, Hub()->StyleRegistration->Color());
  EXPECT_EQ(view->ContentParams(record(jubilee), years).Color, Hub()->StyleJubilee->Color());
  EXPECT_NE(view->ContentParams(record(plain), years).Color, Hub()->StyleJubilee->Color());
}

TEST_F(StaffHub, ReachedFromTheMainWindowsActionByName) {
  TCustomForm *f = ::CreateFormByClassName("TfrmPersoneelsRegistratie", Application);
  ASSERT_NE(dynamic_cast<TfrmPersoneelsRegistratie *>(f), nullptr);
  EXPECT_EQ(f->Caption(), "Personeel");
  f->Free();
}

} // namespace

namespace {
TEST(StaffWizardPages, EveryPageOpensFromItsClassName) {
  for (const char *name : {"TfrmwizPersoneel10", "TfrmwizPersoneel20", "TfrmwizPersoneel30", "TfrmwizPersoneel40",
                           "TfrmwizPersoneel45", "TfrmwizPersoneel50", "TfrmwizPersoneel60", "TfrmwizPersoneel70",
                           "TfrmWizPersoneel71", "TfrmwizPersoneel80", "TfrmwizPersoneel90"}) {
    try {
      TCustomForm *f = ::CreateFormByClassName(name, Application);
      EXPECT_NE(dynamic_cast<TfrmwizPersoneelBase *>(f), nullptr) << name;
      f->Free();
    } catch (const std::exception &e) {
      ADD_FAILURE() << name << ": " << e.what();
    }
  }
}
} // namespace
