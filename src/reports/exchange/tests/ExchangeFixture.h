#pragma once
// Two administrations for the exchange tests: the suite's own ("Quorvanel", the source) and a
// second one that imports. UseTarget/UseSource make one of them the open administration.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/DBUtils.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/rtl/SysUtils.h"
#include "reports/data/frxBDEComponents.h"
#include "reports/data/frxClass.h"

namespace tl::test {

class TTwoAdministrations : public TAdministrationFixture {
public:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    FTarget = ConnectFreshAdministration("Doel");
  }
  static void TearDownTestSuite() {
    UseSource();
    FTarget.reset();
    TAdministrationFixture::TearDownTestSuite();
  }
  // The second administration becomes the open one (DefaultDatabaseName).
  static void UseTarget() {
    Connection().SetDatabaseName("Bron");
    FTarget->SetDatabaseName(DefaultDatabaseName);
  }
  static void UseSource() {
    if (FTarget) FTarget->SetDatabaseName("Doel");
    Connection().SetDatabaseName(DefaultDatabaseName);
  }
  static TUniQvConnection &Target() { return *FTarget; }

  // The order table the test report prints, with the same rows in both administrations.
  static void CreateOrders(TUniQvConnection &c) {
    c.ExecSQL("create table TST_ORDERS (ORD_ID integer not null primary key, ORD_REGIO varchar(20), ORD_KLANT varchar(60))");
    for (int o = 1; o <= 40; ++o)
      c.ExecSQL("insert into TST_ORDERS values (:I, :R, :K)",
                {Variant(o), Variant(o % 2 ? "Noord" : "Zuid"), Variant("Klant " + std::to_string(o))});
  }

  // A list of the orders: one line per order under a page header.
  static std::string OrderListDefinition() {
    tl::report::TReport r;
    r.Title = "Orders";
    auto orders = std::make_unique<TfrxBDEQuery>();
    orders->SetName("qryOrders");
    orders->SetDatabaseName("quorvanel");
    orders->SQL()->SetText("select ORD_ID, ORD_REGIO, ORD_KLANT from TST_ORDERS order by ORD_ID");
    r.AddDataComponent(std::move(orders));
    auto &hdr = r.AddBand(tl::report::bkPageHeader, "PageHeader", 12);
    hdr.AddText(0, 0, 100, 6, "Orders per regio");
    auto &ob = r.AddBand(tl::report::bkMasterData, "Orders", 9);
    ob.AddText(0, 0, 20, 5, "Order [qryOrders.ORD_ID]");
    ob.AddText(25, 0, 80, 5, "[qryOrders.ORD_KLANT] [qryOrders.ORD_REGIO]");
    std::string xml = r.SaveToXml();
    const std::string tag = "name=\"Orders\"";
    xml.insert(xml.find(tag) + tag.size(), " dataset=\"qryOrders\"");
    return xml;
  }

  // The text of the pages the stored definition of the report prints on the open administration.
  static std::vector<std::string> PrintedLines(int reportId) {
    const std::string xml =
        SelectSingleValue("select WFD_REPORT from TBL_WORKFLOW_DESC where WFD_ID = :I", {{"I", Variant(reportId)}})
            .AsString();
    TfrxReport report;
    report.Engine().LoadFromXml(xml);
    report.PrepareReport();
    std::vector<std::string> lines;
    for (auto &p : report.Engine().Pages())
      for (auto &l : p.TextLines()) lines.push_back(l);
    return lines;
  }

  static int Count(const std::string &sql) { return SelectSingleValue(sql).AsInteger(); }

private:
  static inline std::unique_ptr<TUniQvConnection> FTarget;
};

} // namespace tl::test
