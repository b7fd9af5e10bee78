#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "core/session/Dm_Instellingen.h"
#include "core/session/Dm_wizOrganizationUnits.h"
#include "db/un_SharedRoutinesDb.h"

using namespace tl::test;

class OrgUnitAdmin : public TSessionFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_ORGUNIT_UNITS");
    for (const auto &e : OrgUnits::LoadElements())
      OrgUnits::DeleteElement(e.OE_ID);
    Exec("delete from TBL_ROWFILTER");
  }
  int AddUnit(int element, const std::string &name, int parent = 0) {
    Tdm_wizOrganizationUnits dm;
    dm.ClearForNewUnit();
    dm.ElementId = element;
    dm.Name = name;
    dm.ParentId = parent;
    dm.InsertOrgUnit();
    return dm.OrgUnitId;
  }
};

TEST_F(OrgUnitAdmin, ElementsNumberTheirOwnUnits) {
  const int company = OrgUnits::NewElementId();
  OrgUnits::InsertElement(company, "Bedrijf", "BDR");
  const int region = OrgUnits::NewElementId();
  OrgUnits::InsertElement(region, "Regio's \"oost\"", "");
  EXPECT_TRUE(OrgUnits::GeneratorExists("gn_orgunit_element_" + std::to_string(region)));
  EXPECT_EQ(Scalar("select OE_FILT from TBL_ORGUNIT_ELEMENT where OE_ID = " + std::to_string(region)).IsNull(), true);

  const int top = AddUnit(company, "Schoon BV");
  const int north = AddUnit(region, "Noord", top);
  const int south = AddUnit(region, "Zuid", top);
  auto number = [](int id) {
    return Scalar("select OU_EXTID from TBL_ORGUNIT_UNITS where OU_ID = " + std::to_string(id)).AsInteger();
  };
  EXPECT_EQ(number(top), 1);
  EXPECT_EQ(number(north), 1);
  EXPECT_EQ(number(south), 2);

  Tdm_wizOrganizationUnits given;
  given.ClearForNewUnit();
  given.ElementId = region;
  given.Number = 40;
  given.Name = "West";
  given.InsertOrgUnit();
  EXPECT_EQ(number(given.OrgUnitId), 40) << "a number typed in is kept";

  auto list = OrgUnits::LoadUnitList();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].Omschrijving, "Schoon BV"); // "Bedrijf" sorts before "Regio's"
  EXPECT_EQ(list[0].pnumber, 0);
  EXPECT_EQ(list[1].Omschrijving, "Noord");
  EXPECT_EQ(list[1].pdescription, "Schoon BV");
  EXPECT_EQ(list[1].psoort, "Bedrijf");
  EXPECT_EQ(list[3].Number, 40);

  EXPECT_THROW(OrgUnits::DeleteElement(region), EOrgUnitError);
  const int empty = OrgUnits::NewElementId();
  OrgUnits::InsertElement(empty, "Team", "");
  OrgUnits::DeleteElement(empty);
  EXPECT_FALSE(OrgUnits::GeneratorExists("gn_orgunit_element_" + std::to_string(empty)));
}

TEST_F(OrgUnitAdmin, AParentThatWouldLoopOrIsOfTheSameElementIsRefused) {
  const int a = OrgUnits::NewElementId();
  OrgUnits::InsertElement(a, "A", "");
  const int b = OrgUnits::NewElementId();
  OrgUnits::InsertElement(b, "B", "");
  const int top = AddUnit(a, "top");
  const int mid = AddUnit(b, "mid", top);
  EXPECT_THROW(AddUnit(b, "same element", mid), EOrgUnitError);

  Tdm_wizOrganizationUnits dm;
  dm.OrgUnitId = top;
  dm.LoadOrgUnit();
  dm.ParentId = mid; // top under its own child
  EXPECT_THROW(dm.UpdateOrgUnit(), EOrgUnitError);
  dm.ParentId = top;
  EXPECT_THROW(dm.UpdateOrgUnit(), EOrgUnitError);
  EXPECT_TRUE(Scalar("select OU_PARENT_ID from TBL_ORGUNIT_UNITS where OU_ID = " + std::to_string(top)).IsNull());
  EXPECT_EQ(Scalar("select count(*) from TBL_ORGUNIT_UNITS").AsInteger(), 2);
}

TEST_F(OrgUnitAdmin, DeletingAUnitTiedToRecordsIsRefusedAndOtherwiseFreesItsChildren) {
  const int a = OrgUnits::NewElementId();
  OrgUnits::InsertElement(a, "A", "");
  const int b = OrgUnits::NewElementId();
  OrgUnits::InsertElement(b, "B", "");
  const int top = AddUnit(a, "top");
  const int child = AddUnit(b, "child", top);
  Exec("insert into TBL_ROWFILTER (RF_ROW_ID, RF_RD_ID, RF_OU_ID) values (5, 1, " + std::to_string(top) + ")");
  EXPECT_THROW(OrgUnits::DeleteOrgUnit(top), EOrgUnitError);
  EXPECT_EQ(Scalar("select count(*) from TBL_ORGUNIT_UNITS").AsInteger(), 2);
  Exec("delete from TBL_ROWFILTER");
  OrgUnits::DeleteOrgUnit(top);
  EXPECT_EQ(Scalar("select count(*) from TBL_ORGUNIT_UNITS").AsInteger(), 1);
  EXPECT_TRUE(Scalar("select OU_PARENT_ID from TBL_ORGUNIT_UNITS where OU_ID = " + std::to_string(child)).IsNull());
}

TEST_F(OrgUnitAdmin, TheWizardKeepsTheUnitsNumberingCounters) {
  const int a = OrgUnits::NewElementId();
  OrgUnits::InsertElement(a, "A", "");
  Tdm_wizOrganizationUnits dm;
  dm.ClearForNewUnit();
  dm.ElementId = a;
  dm.Name = "Facturerend";
  dm.GenInvoices = true;
  dm.InvoiceStart = "20260000";
  dm.UseCreditNumbers = false;
  dm.CreditStart = "99999999";
  dm.GenWorkOrders = true;
  dm.WorkOrderStart = 500;
  dm.WorkOrderStartNextYear = 10;
  dm.InsertOrgUnit();
  const int u = dm.OrgUnitId;
  const int year = tl::db::CurrentAdministrationYear();
  EXPECT_EQ(GetSetting("GN_INVOICENBR_" + std::to_string(u), "", 3), "20260000");
  EXPECT_EQ(GetSetting("GN_INVOICENBR_CREDIT_" + std::to_string(u), "", 3), "-1") << "no credit numbering";
  EXPECT_EQ(OrgUnits::CounterValue(OrgUnits::WorkOrderCounterName(year, u)), 500);
  EXPECT_EQ(OrgUnits::CounterValue(OrgUnits::WorkOrderCounterName(year + 1, u)), 10);
  EXPECT_FALSE(OrgUnits::GeneratorExists(OrgUnits::PrintCounterName(year, u)));

  // once invoices were numbered, a new start number is not stored
  Exec("set generator GN_INVOICENBR_" + std::to_string(u) + " to 17");
  Tdm_wizOrganizationUnits edit;
  edit.OrgUnitId = u;
  edit.LoadOrgUnit();
  EXPECT_EQ(edit.InvoiceStart, "20260000");
  EXPECT_EQ(edit.WorkOrderStart, 500);
  EXPECT_TRUE(edit.InvoiceCounterInUse());
  edit.InvoiceStart = "1";
  edit.UpdateOrgUnit();
  EXPECT_EQ(GetSetting("GN_INVOICENBR_" + std::to_string(u), "", 3), "20260000");
  EXPECT_EQ(OrgUnits::CounterValue(OrgUnits::InvoiceCounterName(u)), 17);
}

TEST(OrgUnitInvoiceNumbers, CreditNumbersStartAtLeast60000AboveInvoiceNumbers) {
  struct Case {
    bool Invoices, Credit;
    const char *Start, *CreditStart;
    bool Allowed;
  } cases[] = {
      {true, true, "1000", "61000", true},  {true, true, "1000", "60999", false},
      {true, false, "1000", "1001", true},  {false, true, "1000", "1001", true},
      {true, true, "99999999999", "1", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Tdm_wizOrganizationUnits::CheckInvoiceNumbers(c.Invoices, c.Credit, c.Start, c.CreditStart).empty(),
              c.Allowed)
        << c.Start << " " << c.CreditStart;
}
