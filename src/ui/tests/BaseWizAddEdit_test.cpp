#include <gtest/gtest.h>

#include "core/session/un_SelectionRegistry.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/VirtualKeys.h"
#include "ui/un_BaseWizAddEdit.h"
#include "ui/vizWizard.h"
#include "ui/vizWizardForms.h"

namespace {

TEST(VatSplit, FromEitherAmount) {
  struct Case {
    bool Inclusive;
    double Excl, Incl, Percentage;
    double WantExcl, WantIncl, WantVat;
  } cases[] = {
      {true, 0, 121.00, 21, 100.00, 121.00, 21.00},
      {false, 100.00, 0, 21, 100.00, 121.00, 21.00},
      {true, 0, 50.00, 0, 50.00, 50.00, 0},
      {false, 50.00, 0, 0, 50.00, 50.00, 0},
      {true, 0, 10.00, 6, 9.43, 10.00, 0.57},
  };
  for (const auto &c : cases) {
    double excl = c.Excl, incl = c.Incl, vat = -1;
    SplitVatAmount(excl, incl, vat, c.Inclusive, c.Percentage);
    EXPECT_NEAR(vat, c.WantVat, 1e-9);
    EXPECT_NEAR(excl, c.WantExcl, 1e-9);
    EXPECT_NEAR(incl, c.WantIncl, 1e-9);
  }
}

class WizardLookups : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table TBL_BTWTARIEF (BTW_ID integer, BTW_DESCRIPTION varchar(40), BTW_PERCENTAGE double precision, "
         "BTW_INCL char(1))");
    Exec("insert into TBL_BTWTARIEF values (2, 'Hoog', 21, 'T')");
    Exec("create table TBL_GROOTBOEKREK (GRB_ID integer, GRB_NUMBER varchar(20), GRB_DESCRIPTION varchar(40), "
         "GRB_BTWID integer, GRB_DEBCRED varchar(1))");
    Exec("insert into TBL_GROOTBOEKREK values (7, '8000', 'Omzet', 2, 'C')");
    Exec("insert into TBL_GROOTBOEKREK values (8, '1000', 'Kas', 0, '')");
    Exec("recreate table tbl_algemeen_soort_werk (kode_soort_werk integer, omschrijving varchar(40), "
         "kode_soort_groep integer)");
    Exec("insert into tbl_algemeen_soort_werk values (3, 'Glasbewassing', 12)");
    if (!TableExists("TBL_ADR_CITY"))
      Exec("create table TBL_ADR_CITY (AW_ID integer, AW_CITY varchar(40))");
    Exec("insert into TBL_ADR_CITY (AW_ID, AW_CITY) values (9101, 'Den Haag')");
    Exec("insert into TBL_ADR_CITY (AW_ID, AW_CITY) values (9102, 'Den Haag')");
    Exec("insert into tbl_afdeling (afd_nummer, afd_naam) values (4, 'Schoonmaak')");
  }
};

TEST_F(WizardLookups, VatRatesAndLedgerAccounts) {
  std::string desc = "oud";
  double pct = -1;
  bool incl = false;
  GetVatRateData(99, desc, pct, incl); // no row: all unchanged
  EXPECT_EQ(desc, "oud");
  EXPECT_EQ(pct, -1);
  GetVatRateData(2, desc, pct, incl);
  EXPECT_EQ(desc, "Hoog");
  EXPECT_EQ(pct, 21);
  EXPECT_TRUE(incl);

  std::string number = "x", description = "y", dc = "D";
  int vat = 0;
  GetLedgerAccountData(7, number, description, vat, dc);
  EXPECT_EQ(number, "8000");
  EXPECT_EQ(description, "Omzet");
  EXPECT_EQ(vat, 2);
  EXPECT_EQ(dc, "C");
  GetLedgerAccountData(8, number, description, vat, dc); // an empty flag leaves it
  EXPECT_EQ(dc, "C");
  GetLedgerAccountData(12345, number, description, vat, dc);
  EXPECT_EQ(number, "");
  EXPECT_EQ(description, "");
  EXPECT_EQ(vat, -1);
  EXPECT_EQ(dc, "C");
}

TEST_F(WizardLookups, WorkKindsDepartmentsAndCities) {
  int group = 0;
  std::string desc;
  GetWorkKindData(3, group, desc);
  EXPECT_EQ(group, 12);
  EXPECT_EQ(desc, "Glasbewassing");
  GetWorkKindData(4, group, desc);
  EXPECT_EQ(group, -1);
  EXPECT_EQ(desc, "");
  EXPECT_EQ(GetDepartmentName(4), "Schoonmaak");
  EXPECT_EQ(GetDepartmentName(5), "");

  TStringList cities;
  cities.Add("Oud");
  FillCityList(&cities, true);
  ASSERT_EQ(cities.Count(), 1);
  EXPECT_EQ(cities.Strings(0), "DEN HAAG");
  FillCityList(&cities, false);
  EXPECT_EQ(cities.Strings(0), "Den Haag");
  FillCityList(nullptr, true);
}

TEST_F(WizardLookups, SelectionDescriptionsByDefinition) {
  SelectionRegistry().Clear();
  Exec("delete from TBL_SELECTIONS");
  Exec("insert into TBL_SELECTIONS (SEL_ID, SEL_TYPE, SEL_REFERENCE, SEL_VALUE, SEL_DESCRIPTION, SEL_TABLE) values "
       "(1, 2, 'AFDELINGEN', 'afd_nummer', 'afd_naam', 'tbl_afdeling')");
  SelectionRegistry().LoadSelections(DefaultDatabaseName, true, nullptr);
  std::string value = "oud", desc = "oud";
  GetSelectionDescription("geen", "4", value, desc);
  EXPECT_EQ(value, "oud");
  EXPECT_EQ(desc, "");
  GetSelectionDescription("afdelingen", "4", value, desc);
  EXPECT_EQ(value, "4");
  EXPECT_EQ(desc, "Schoonmaak");
  GetSelectionDescription("AFDELINGEN", "5", value, desc);
  EXPECT_EQ(value, "");
  EXPECT_EQ(desc, "");
  // A typed value is a parameter, not part of the statement: this one is no number and fails.
  EXPECT_THROW(GetSelectionDescription("AFDELINGEN", "4 or 1=1", value, desc), std::exception);
  SelectionRegistry().Clear();
}

// A wizard page with a memo: while it has the focus, Enter is the memo's and not Next's.
class TfrmMemoPage : public TfrmWizardForm {
  TL_CLASS(TfrmMemoPage, TfrmWizardForm)
public:
  explicit TfrmMemoPage(TComponent *AOwner) : TfrmWizardForm(AOwner) {}
  TMemo *memNote = nullptr;

protected:
  void CreateComponents() override {
    memNote = new TMemo(this);
    memNote->SetName("memNote");
    memNote->SetParent(this);
  }
};

TEST(WizardShortCuts, PagesClearAndRestoreTheHostsShortCuts) {
  tl::test::ScriptedDialogs dialogs;
  TvizWizard wiz(nullptr);
  wiz.SetName("wizNotitie");
  wiz.NextShortCut = VK_RETURN;
  TvizWizardItem *first = wiz.Items()->AddItem();
  first->SetForm("TfrmMemoPage");
  first->Children()->AddItem()->SetForm("TfrmMemoPage");
  SetWizardItemsBackgroundImage(wiz.Items(), "WIZARDBACK");
  EXPECT_EQ(first->Children()->GetItem(0)->HtmlDescription()->BackgroundImage(), "WIZARDBACK");
  dialogs.OnModal([](TCustomForm *f) {
    auto *main = static_cast<TfrmvizWizardCustomMainForm *>(f);
    auto *page = dynamic_cast<TfrmMemoPage *>(main->Page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(main->actNext->ShortCut(), VK_RETURN);
    ClearWizardDefaultShortCut(page->memNote);
    ClearWizardBackShortCut(page->memNote);
    EXPECT_EQ(main->actNext->ShortCut(), 0);
    EXPECT_EQ(main->actBack->ShortCut(), 0);
    SetWizardDefaultShortCut(page->memNote, VK_RETURN);
    SetWizardBackShortCut(page->memNote, "Shift+Enter");
    EXPECT_EQ(main->actNext->ShortCut(), VK_RETURN);
    EXPECT_EQ(main->actBack->ShortCut(), ShortCut(VK_RETURN, ssShift));
    main->SetModalResult(mrCancel);
  });
  wiz.ConfirmCancel = false;
  wiz.Execute();
}

} // namespace

TL_IMPLEMENT_FORM(TfrmMemoPage, TfrmWizardForm)
