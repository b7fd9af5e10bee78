#include <gtest/gtest.h>

#include "core/session/un_SelectionRegistry.h"
#include "db/DBUtils.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/db/kbmMemTable.h"
#include "platform/grid/GridTestKit.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/DM_Selection.h"
#include "ui/Frm_DescriptionSelection.h"
#include "ui/vizDBGrid.h"

// The selection data module: picks written into a record, ledger accounts by number, and an
// article with the price that is valid today.
namespace {

class SelectionModule : public tl::test::TAdministrationFixture {
protected:
  void SetUp() override {
    if (!TableExists("TBL_ARTIKEL")) {
      Exec("create table TBL_ARTIKEL (CAD_NUM varchar(20) not null primary key, OMSCHR1 varchar(60), BTWREF integer, "
           "ART_VOORRAAD_EENHEID varchar(10), ART_VOORRAAD integer, ART_KOSTENSOORT integer, "
           "ART_GRBREK_KOSTENCONTRACT integer, ART_INKOOPDOORBELASTEN integer, ART_GRBREK_TEONTVANGEN_GOEDEREN "
           "integer, ART_GRBREK_TEONTVANGEN_FACTUUR integer, ART_OMZET integer)");
      Exec("create table TBL_ARTPRICES (PR_CODE integer not null primary key, AP_ARTCODE varchar(20), PR_PRICEKIND "
           "integer, PR_GROUP integer, PR_CREDITEUR integer, PR_VALID_FROM date, PR_VALID_UPTO date, PR_STAFFEL_LOW "
           "double precision, PR_VALUE double precision, PR_UNITY varchar(10), PR_VOORRAAD_EENHEDEN double precision)");
      Exec("create table TBL_BTWTARIEF (BTW_ID integer not null primary key, BTW_PERCENTAGE double precision)");
      Exec("create table TBL_GROOTBOEKREK (GRB_ID integer not null primary key, GRB_NUMBER varchar(20), GRB_NAME "
           "varchar(60))");
    }
    for (const char *t : {"TBL_ARTPRICES", "TBL_ARTIKEL", "TBL_BTWTARIEF", "TBL_GROOTBOEKREK", "TBL_SELECTIONS",
                          "TBL_DESC_GROUP", "TBL_DESCRIPTIONS"})
      Exec(std::string("delete from ") + t);
    Exec("insert into TBL_ARTIKEL values ('A1', 'Zeep', 2, 'liter', 1400, 4000, 4100, 1, 1500, 1600, 8000)");
    Exec("insert into TBL_ARTIKEL values ('A2', 'Emmer', 2, 'stuk', 1401, 4001, 4101, 2, 1501, 1601, 8001)");
    Exec("insert into TBL_BTWTARIEF values (2, 0.21)");
    Exec("insert into TBL_GROOTBOEKREK values (77, '4000', 'Schoonmaakmiddelen')");
    Exec("insert into TBL_GROOTBOEKREK values (78, '4001', 'Materiaal')");
    Exec("insert into TBL_DESC_GROUP (DG_ID, DG_IDENT, DG_TYPE) values (1, 'KLEUR', -2)");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (1, 'KLEUR', 'R', 'Rood')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (2, 'KLEUR', 'W', 'Wit')");
    Exec("insert into TBL_SELECTIONS (SEL_ID, SEL_TYPE, SEL_REFERENCE, SEL_VALUE, SEL_DESCRIPTION, SEL_TABLE, "
         "SEL_FILTER, SEL_DESC_TABLE) values (1, 1, 'DG_IDENT', 'DS_VALUE', 'DS_DESCRIPTION', 'TBL_DESCRIPTIONS', "
         "'DS_GROUP', 'TBL_DESC_GROUP')");
    Exec("insert into TBL_SELECTIONS (SEL_ID, SEL_TYPE, SEL_REFERENCE, SEL_VALUE, SEL_DESCRIPTION, SEL_TABLE) values "
         "(2, 0, 'A', 'CAD_NUM', 'OMSCHR1', 'TBL_ARTIKEL')");
    // The account numbers to pick from, one of them not in the ledger.
    Exec("insert into TBL_DESC_GROUP (DG_ID, DG_IDENT, DG_TYPE) values (2, 'GRB', -2)");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (3, 'GRB', '4001', 'Mat')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (4, 'GRB', '9999', 'Weg')");
    SelectionRegistry().Clear();
    SelectionRegistry().LoadSelections(DefaultDatabaseName, false, nullptr);

    line = std::make_unique<TkbmMemTable>(nullptr);
    auto &d = line->FieldDefs();
    for (const char *f : {"FRG_ARTNR", "FRG_DESCRIPTION", "FRG_UNITY", "FRG_UNITY_VOORRAAD", "KLEUR"})
      d.Add(f, ftString, 60);
    for (const char *f : {"FRG_BTW_REF", "FRG_GROOTBOEK_VOORRAAD", "FRG_VOORRAADREK", "FRG_KOSTENREK",
                          "FRG_GROOTBOEK_OMZET", "FRG_GROOTBOEK_OHW", "FRG_GRBREK_TEONTVANGEN_GOEDEREN",
                          "FRG_ART_PRICE_ID", "GRB"})
      d.Add(f, ftInteger);
    for (const char *f : {"FRG_AANTAL", "FRG_PEREEN", "FRG_VALUE", "FRG_AANTAL_VOORRAAD", "FRG_VOORRAAD_FACTOR",
                          "FRG_VALUE_BTW", "FRG_VVP"})
      d.Add(f, ftFloat);
    d.Add("FRG_FACTUUR", ftBoolean);
    line->CreateTable();
    line->Open();
    line->Append();
    line->FieldByName("KLEUR")->SetAsString("R");
    line->Post();
    line->AfterPost = [this](TDataSet *) { ++afterPosts; };
    dm = TDMQuorvanel::Make<TDMSelection>();
  }
  void TearDown() override {
    dm.reset();
    line.reset();
    SelectionRegistry().Clear();
  }
  // A price valid from today + fromDays up to today + uptoDays (kOpen: no end date).
  static constexpr int kOpen = 9999;
  static void Price(int code, const char *article, int kind, int group, int creditor, int fromDays, int uptoDays,
                    double low, double value, double units = 1) {
    tl::db::ExecWith(DefaultDatabaseName,
                     "insert into TBL_ARTPRICES values (:C, :A, :K, :G, :CR, :F, :U, :L, :V, 'doos', :N)",
                     {{"C", Variant(code)}, {"A", Variant(std::string(article))}, {"K", Variant(kind)},
                      {"G", Variant(group)}, {"CR", Variant(creditor)}, {"F", Variant::FromDate(Date() + fromDays)},
                      {"U", uptoDays == kOpen ? Variant() : Variant::FromDate(Date() + uptoDays)},
                      {"L", Variant(low)}, {"V", Variant(value)}, {"N", Variant(units)}});
  }
  // The next picker chooses the row showing the value.
  void Choose(const std::string &value) {
    dialogs.OnModal([value](TCustomForm *f) {
      auto *d = static_cast<TFrm_DescriptionSelection *>(f);
      for (int r = 0; r < tl::test::ShownRowCount(d->dxDBSearch); ++r)
        if (tl::test::ShownCellText(d->dxDBSearch, r, 0) == value) tl::test::ClickCell(d->dxDBSearch, r, 1);
      tl::test::Click(d->Btn_Ok);
    });
  }
  double F(const char *field) { return line->FieldByName(field)->AsFloat(); }
  tl::test::ScriptedDialogs dialogs;
  std::unique_ptr<TkbmMemTable> line;
  TDMQuorvanel::Ptr<TDMSelection> dm;
  int afterPosts = 0;
};

TEST_F(SelectionModule, APickIsWrittenIntoTheRecordWithoutItsAfterPost) {
  Choose("W");
  Variant result;
  dm->SelectFieldValue("KLEUR", line.get(), result, "Kleur", "KLEUR");
  EXPECT_EQ(result.AsString(), "W");
  EXPECT_EQ(line->FieldByName("KLEUR")->AsString(), "W");
  EXPECT_EQ(line->State(), dsBrowse) << "posted, as the pick put it in edit";
  EXPECT_EQ(afterPosts, 0);
  EXPECT_EQ(dm->SelectedDescription, "Wit");

  dialogs.OnModal([](TCustomForm *f) { f->SetModalResult(mrCancel); });
  dm->SelectFieldValue("KLEUR", line.get(), result, "Kleur", "KLEUR");
  EXPECT_EQ(result.AsInteger(), -1);
  EXPECT_EQ(dm->SelectedValue.AsInteger(), -1);
  EXPECT_EQ(line->FieldByName("KLEUR")->AsString(), "W");
  EXPECT_EQ(line->State(), dsBrowse) << "a cancelled pick leaves the record alone";
}

TEST_F(SelectionModule, ALedgerAccountGivesItsKeyWhenTheLedgerHoldsIt) {
  Choose("4001");
  Variant result;
  dm->SelectLedgerAccount("GRB", line.get(), result, "GRB");
  EXPECT_EQ(result.AsString(), "4001");
  EXPECT_EQ(line->FieldByName("GRB")->AsInteger(), 78);
  EXPECT_EQ(afterPosts, 0);
  // An account number the ledger does not hold leaves the field as it was.
  Choose("9999");
  dm->SelectLedgerAccount("GRB", line.get(), result, "GRB");
  EXPECT_EQ(result.AsString(), "9999");
  EXPECT_EQ(line->FieldByName("GRB")->AsInteger(), 78);
}

TEST_F(SelectionModule, TheCreditorsPriceValidTodayWinsOverTheGeneralOne) {
  struct Case {
    const char *Name;
    int CreditorUpto;
    int CreditorFrom;
    double Expected;
  } cases[] = {
      {"creditor price valid today", kOpen, -30, 7.5},
      {"creditor price expired yesterday", -1, -30, 9.0},
      {"creditor price starts tomorrow", kOpen, 1, 9.0},
  };
  for (const auto &c : cases) {
    Exec("delete from TBL_ARTPRICES");
    Price(1, "A1", 4, 1, 0, -100, kOpen, 2, 9.0, 5);
    Price(2, "A1", 4, 2, 12, c.CreditorFrom, c.CreditorUpto, 3, 7.5, 5);
    line->Edit();
    for (const char *f : {"FRG_PEREEN", "FRG_VALUE", "FRG_AANTAL"}) line->FieldByName(f)->Clear();
    line->Post();
    afterPosts = 0;
    Choose("A1");
    ASSERT_TRUE(dm->SelectArticle(4, 12, 0, "ART_VOORRAAD", "FRG_GROOTBOEK_VOORRAAD", "FRG_ARTNR", line.get(), "A"))
        << c.Name;
    EXPECT_EQ(line->FieldByName("FRG_ARTNR")->AsString(), "A1");
    EXPECT_DOUBLE_EQ(F("FRG_PEREEN"), c.Expected) << c.Name;
    EXPECT_DOUBLE_EQ(F("FRG_VALUE"), F("FRG_AANTAL") * c.Expected) << c.Name;
    EXPECT_EQ(line->FieldByName("FRG_DESCRIPTION")->AsString(), "Zeep");
    EXPECT_EQ(line->FieldByName("FRG_GROOTBOEK_VOORRAAD")->AsInteger(), 1400);
    EXPECT_EQ(afterPosts, 0);
    EXPECT_EQ(line->State(), dsBrowse);
  }
  // A purchase order line of the creditor: its one article is taken unseen and the creditor's
  // purchase price completes the line.
  const int modals = dialogs.Count(tl::DialogRequest::Modal);
  ASSERT_TRUE(dm->SelectArticle(4, 12, 20, "ART_VOORRAAD", "FRG_GROOTBOEK_VOORRAAD", "FRG_ARTNR", line.get(), "A"));
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Modal), modals);
  EXPECT_EQ(line->FieldByName("FRG_ART_PRICE_ID")->AsInteger(), 2);
  EXPECT_EQ(line->FieldByName("FRG_GROOTBOEK_OMZET")->AsInteger(), 1500);
  EXPECT_DOUBLE_EQ(F("FRG_AANTAL_VOORRAAD"), 15);
}

TEST_F(SelectionModule, AMaterialLineTakesTheGeneralPriceAndItsStockUnits) {
  Price(1, "A1", 1, 1, 0, -10, kOpen, 4, 2.5, 10);   // sales price of materials, open end
  Price(2, "A1", 4, 1, 0, -10, kOpen, 1, 20.0, 10);  // purchase price
  Choose("A1");
  ASSERT_TRUE(dm->SelectArticle(1, 0, 1, "ART_OMZET", "FRG_GROOTBOEK_OMZET", "FRG_ARTNR", line.get(), "A"));
  EXPECT_DOUBLE_EQ(F("FRG_AANTAL"), 4);
  EXPECT_DOUBLE_EQ(F("FRG_PEREEN"), 2.5);
  EXPECT_DOUBLE_EQ(F("FRG_VALUE"), 10);
  EXPECT_DOUBLE_EQ(F("FRG_AANTAL_VOORRAAD"), 40);
  EXPECT_NEAR(F("FRG_VALUE_BTW"), 2.5 * 0.21, 1e-9);
  EXPECT_EQ(line->FieldByName("FRG_GROOTBOEK_OMZET")->AsInteger(), 8000);
  EXPECT_DOUBLE_EQ(F("FRG_VVP"), 2.0);
  EXPECT_EQ(line->FieldByName("FRG_KOSTENREK")->AsInteger(), 4000);
  EXPECT_TRUE(line->FieldByName("FRG_FACTUUR")->AsBoolean());

  // A purchase price of 0 writes no stock valuation price; the contract cost account is asked for.
  Exec("update TBL_ARTPRICES set PR_VALUE = 0 where PR_CODE = 2");
  line->Edit();
  line->FieldByName("FRG_VVP")->Clear();
  line->Post();
  dm->UseContractCostAccount = true;
  Choose("A1");
  ASSERT_TRUE(dm->SelectArticle(1, 0, 1, "ART_OMZET", "FRG_GROOTBOEK_OMZET", "FRG_ARTNR", line.get(), "A"));
  EXPECT_TRUE(line->FieldByName("FRG_VVP")->IsNull());
  EXPECT_EQ(line->FieldByName("FRG_KOSTENREK")->AsInteger(), 4100);
}

TEST_F(SelectionModule, NoArticleChosenLeavesTheLineAlone) {
  dialogs.OnModal([](TCustomForm *f) { f->SetModalResult(mrCancel); });
  EXPECT_FALSE(dm->SelectArticle(1, 0, 1, "ART_OMZET", "FRG_GROOTBOEK_OMZET", "FRG_ARTNR", line.get(), "A"));
  EXPECT_TRUE(line->FieldByName("FRG_ARTNR")->IsNull());
  EXPECT_EQ(line->State(), dsBrowse);
  // A creditor without articles gives nothing to choose.
  EXPECT_FALSE(dm->SelectArticle(4, 99, 20, "ART_VOORRAAD", "FRG_GROOTBOEK_VOORRAAD", "FRG_ARTNR", line.get(), "A"));
  EXPECT_EQ(dm->SelectedValue.AsInteger(), -1);
}

} // namespace
