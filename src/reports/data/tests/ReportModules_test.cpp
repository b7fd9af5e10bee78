#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "db/testing/AdministrationFixture.h"
#include "platform/db/DB.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"
#include "reports/data/DM_QVReport.h"
#include "reports/data/ReportItems.h"

using namespace tl::report;

namespace {

const char *const kRegions[] = {"Noord", "Oost", "Zu'id"};
constexpr int kOrders = 15;

std::string RegionOf(int order) { return kRegions[(order - 1) / 5]; }
std::string CustomerOf(int order) { return order % 4 == 0 ? "O'Brien \"Schoon\"" : "Klant " + std::to_string(order); }
int LinesOf(int order) { return order % 3 + 1; }
double AmountOf(int order, int line) { return (order * 7 + line * 3) % 50 + 0.25; }
// Orders of 2024, one every 24 days from 5 January.
TDateTime DateOf(int order) { return EncodeDate(2024, 1, 5) + (order - 1) * 24; }

// A grouped list of orders with their lines: the page header shows the employer, each region
// starts a group whose footer sums the lines; the summary gives the grand total.
std::string OrderListDefinition() {
  TReport r;
  r.Title = "Orders per regio";
  auto orders = std::make_unique<TfrxBDEQuery>();
  orders->SetName("qryOrders");
  orders->SetDatabaseName("quorvanel");
  orders->SQL()->SetText("select ORD_ID, ORD_REGIO, ORD_KLANT from TST_ORDERS where (1 = 1)");
  r.AddDataComponent(std::move(orders));
  auto lines = std::make_unique<TfrxBDEQuery>();
  lines->SetName("qryLines");
  lines->SetDatabaseName("quorvanel");
  lines->SQL()->SetText("select OL_REGEL, OL_BEDRAG from TST_ORDERREGELS where OL_ORD_ID = :ORD_ID order by OL_REGEL");
  lines->SetMasterName("qryOrders");
  r.AddDataComponent(std::move(lines));
  r.DataSets["kbmGeneralReport"] = nullptr; // bound by the module at run time

  auto &hdr = r.AddBand(bkPageHeader, "PageHeader", 12);
  hdr.AddText(0, 0, 100, 6, "[kbmGeneralReport.EmployerName]");
  hdr.AddText(120, 0, 70, 6, "Pagina [PAGE] van [TOTALPAGES]", tl::report::taRightJustify);
  auto &gh = r.AddBand(bkGroupHeader, "GroupHeader", 8);
  gh.DataBand = "Orders";
  gh.Condition = "qryOrders.ORD_REGIO";
  gh.AddText(0, 1, 100, 6, "Regio [qryOrders.ORD_REGIO]");
  auto &ob = r.AddBand(bkMasterData, "Orders", 6);
  ob.AddText(0, 0, 20, 5, "Order [qryOrders.ORD_ID]");
  ob.AddText(25, 0, 80, 5, "[qryOrders.ORD_KLANT]");
  auto &lb = r.AddBand(bkDetailData, "Lines", 5);
  lb.Master = "Orders";
  lb.AddText(30, 0, 30, 5, "Regel [qryLines.OL_REGEL]");
  lb.AddText(100, 0, 40, 5, "[qryLines.OL_BEDRAG]", tl::report::taRightJustify).DisplayFormat = "0.00";
  auto &gf = r.AddBand(bkGroupFooter, "GroupFooter", 8);
  gf.GroupHeader = "GroupHeader";
  gf.AddText(0, 1, 90, 6, "Totaal regio [qryOrders.ORD_REGIO]");
  gf.AddText(100, 1, 40, 6, "[SUM(qryLines.OL_BEDRAG, Lines)]", tl::report::taRightJustify).DisplayFormat = "0.00";
  auto &sum = r.AddBand(bkSummary, "Summary", 10);
  sum.AddText(0, 2, 90, 6, "Eindtotaal");
  sum.AddText(100, 2, 40, 6, "[SUM(qryLines.OL_BEDRAG, Lines)]", tl::report::taRightJustify).DisplayFormat = "0.00";
  // The bands bind to the data components by name when the definition is loaded.
  const std::string xml = r.SaveToXml();
  std::string out = xml;
  auto bind = [&](const std::string &band, const std::string &ds) {
    const std::string tag = "name=\"" + band + "\"";
    const size_t at = out.find(tag);
    out.insert(at + tag.size(), " dataset=\"" + ds + "\"");
  };
  bind("Orders", "qryOrders");
  bind("Lines", "qryLines");
  return out;
}

// The report module of the order lists, as a module of the system derives one.
class TDMTestOrderReport : public TDMQVReport {
  TL_CLASS(TDMTestOrderReport, TDMQVReport)
public:
  explicit TDMTestOrderReport(TComponent *owner = nullptr) : TDMQVReport(owner) {
    frxOrders = new TfrxReport(this);
    frxOrders->SetName("frxOrders");
  }
  TfrxReport *frxOrders;
  std::vector<int> PrintedOrders;

  void Setup() override {
    TDMQVReport::Setup();
    auto q = NewQuery("Quorvanel");
    q->SQL()->SetText("select WFD_REPORT from TBL_WORKFLOW_DESC where WFD_ID = :ID");
    q->ParamByName("ID")->SetAsInteger(ReportId);
    q->Open();
    TReport &r = frxOrders->Engine();
    r.LoadFromXml(q->Fields()[0]->AsString());
    auto *orders = static_cast<TfrxBDEQuery *>(r.FindDataComponent("qryOrders"));
    TStrings *sql = orders->SQL();
    if (ReportItem) {
      const std::string where = ReportItem->GetFilterWhere();
      if (!where.empty()) sql->Add("and " + where);
      const bool hasCustomer = ReportItem->Params && ReportItem->Params->Find("Klant");
      const std::string customer = hasCustomer ? ReportItem->GetParamValue("Klant").AsString() : "";
      if (!customer.empty()) sql->Add("and ORD_KLANT = :KLANT");
      if (ReportItem->Owner && ReportItem->Owner->Periods && ReportItem->Owner->Periods->GetPeriodMode() > 0)
        sql->Add("and ORD_DATUM between :VAN and :TOT");
      sql->Add("order by ORD_REGIO, ORD_ID");
      ReportItem->AssignFilterParams(orders->Query()->Params());
      if (!customer.empty()) {
        r.Variables["Klant"] = Variant(customer);
        orders->Params().push_back({"KLANT", ftString, "Klant", Variant()});
      }
      if (TReportPeriods *p = ReportItem->Owner ? ReportItem->Owner->Periods : nullptr; p && p->GetPeriodMode() > 0) {
        orders->Params().push_back({"VAN", ftDateTime, "", Variant::FromDate(p->GetFromDate())});
        orders->Params().push_back({"TOT", ftDateTime, "", Variant::FromDate(p->GetUntilDate())});
      }
    } else {
      sql->Add("order by ORD_REGIO, ORD_ID");
    }
    r.FindBand("Orders")->AfterPrint = [this, orders](TReportBand &, bool printed) {
      if (printed) PrintedOrders.push_back(orders->Query()->FieldByName("ORD_ID")->AsInteger());
    };
  }
};

class ReportModules : public tl::test::TAdministrationFixture {
public:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table TST_ORDERS (ORD_ID integer not null primary key, ORD_REGIO varchar(20), "
         "ORD_KLANT varchar(60), ORD_DATUM timestamp)");
    Exec("create table TST_ORDERREGELS (OL_ORD_ID integer not null, OL_REGEL integer not null, "
         "OL_BEDRAG double precision, primary key (OL_ORD_ID, OL_REGEL))");
    auto &c = Connection();
    for (int o = 1; o <= kOrders; ++o) {
      c.ExecSQL("insert into TST_ORDERS values (:I, :R, :K, :D)",
                {Variant(o), Variant(RegionOf(o)), Variant(CustomerOf(o)), Variant::FromDate(DateOf(o))});
      for (int l = 1; l <= LinesOf(o); ++l)
        c.ExecSQL("insert into TST_ORDERREGELS values (:O, :L, :B)", {Variant(o), Variant(l), Variant(AmountOf(o, l))});
    }
    c.ExecSQL("insert into TBL_WERKGEVER_NAW (WG_KODE, WG_NAAM) values (1, :N)", {Variant("Glans & Zn.")});
    for (int m = 1; m <= 12; ++m)
      c.ExecSQL("insert into TBL_ADMIN_PERIODE_INDELING (PI_PERIODENUMMER, PI_DATUM_BEGIN_PERIODE, PI_DATUM_EINDE_PERIODE) "
                "values (:P, :B, :E)",
                {Variant(m), Variant::FromDate(EncodeDate(2024, m, 1)),
                 Variant::FromDate(m == 12 ? EncodeDate(2024, 12, 31) : EncodeDate(2024, m + 1, 1) - 1)});
    c.ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, DOCUMENTCLASS, WFD_REPORT) "
              "values (1, :D, 500, :C, :R)",
              {Variant("Orders per regio"), Variant("TDMTestOrderReport"), Variant(OrderListDefinition())});
  }

protected:
  // Runs report 1 the way the report screen does and hands back the module's printed orders
  // and the pages.
  struct TRun {
    std::vector<int> Orders;
    std::vector<TPreparedPage> Pages;
  };
  TRun Run(TReportItem *item, int outputKind, const std::string &pdf = "") {
    TDMQVReport *m = CreateReportModule("TDMTestOrderReport");
    EXPECT_NE(m, nullptr);
    TRun run;
    try {
      m->ReportItem = item;
      m->ReportId = 1;
      m->SetReportGroup(500);
      m->SetConcept(outputKind == 0);
      m->Setup();
      m->GetReport()->RemoveMissingDataSets();
      m->frxPDFExport1->FileName = pdf;
      if (!m->Abort) m->OutputReport(outputKind);
      m->Cleanup();
      run.Orders = static_cast<TDMTestOrderReport *>(m)->PrintedOrders;
      run.Pages = m->GetReport()->Engine().Pages();
    } catch (...) {
      m->Free();
      throw;
    }
    m->Free();
    return run;
  }
};

double Number(const std::string &text) {
  std::string t;
  for (char c : text) t += c == ',' ? '.' : c;
  return std::strtod(t.c_str(), nullptr);
}

std::vector<std::string> Lines(const std::vector<TPreparedPage> &pages) {
  std::vector<std::string> out;
  for (auto &p : pages)
    for (auto &l : p.TextLines()) out.push_back(l);
  return out;
}

} // namespace

TL_IMPLEMENT_COMPONENT(TDMTestOrderReport, TDMQVReport)
TL_REGISTER_CLASS(TDMTestOrderReport)

TEST_F(ReportModules, GroupedMasterDetailPrintsEveryOrderOnceAndSumsAddUp) {
  const std::string pdf = tl::test::TestFolder() + "/orders.pdf";
  TRun run = Run(nullptr, 3, pdf);

  std::vector<int> expected;
  for (int o = 1; o <= kOrders; ++o) expected.push_back(o);
  EXPECT_EQ(run.Orders, expected);
  ASSERT_GE(run.Pages.size(), 2u); // 15 orders with their lines do not fit on one page

  std::map<std::string, double> groupSums;
  double total = -1, lineSum = 0;
  int pageNo = 0;
  for (auto &page : run.Pages) {
    ++pageNo;
    const auto lines = page.TextLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Glans & Zn. Pagina " + std::to_string(pageNo) + " van " + std::to_string(run.Pages.size()));
    for (auto &l : lines) {
      if (l.rfind("Totaal regio ", 0) == 0) {
        const size_t sp = l.rfind(' ');
        groupSums[l.substr(13, sp - 13)] = Number(l.substr(sp + 1));
      } else if (l.rfind("Eindtotaal ", 0) == 0) {
        total = Number(l.substr(11));
      } else if (l.find("Regel ") != std::string::npos) {
        lineSum += Number(l.substr(l.rfind(' ') + 1));
      }
    }
  }
  double expectedTotal = 0;
  std::map<std::string, double> expectedSums;
  for (int o = 1; o <= kOrders; ++o)
    for (int l = 1; l <= LinesOf(o); ++l) {
      expectedTotal += AmountOf(o, l);
      expectedSums[RegionOf(o)] += AmountOf(o, l);
    }
  ASSERT_EQ(groupSums.size(), 3u);
  double sumOfGroups = 0;
  for (auto &[region, s] : groupSums) {
    EXPECT_NEAR(s, expectedSums[region], 0.005) << region;
    sumOfGroups += s;
  }
  EXPECT_NEAR(total, expectedTotal, 0.005);
  EXPECT_NEAR(sumOfGroups, total, 0.005);
  EXPECT_NEAR(lineSum, total, 0.005);

  const std::string cmd = "pdftotext -layout '" + pdf + "' '" + pdf + ".txt'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string text = tl::ReadFileBytes(pdf + ".txt");
  EXPECT_NE(text.find("Regio Zu'id"), std::string::npos);
  EXPECT_NE(text.find("Eindtotaal"), std::string::npos);
}

TEST_F(ReportModules, TypedParameterWithQuotesReachesTheQueryAsAParameter) {
  TReportList list;
  auto item = std::make_unique<TReportItem>();
  item->Params = TReportParamList::Parse("Klant=TQvRPEdit;Text=");
  item->Params->Find("Klant")->SetText("O'Brien \"Schoon\"");
  TReportItem *it = item.get();
  list.AddItem(std::move(item));
  TRun run = Run(it, 3, tl::test::TestFolder() + "/klant.pdf");
  std::vector<int> expected;
  for (int o = 1; o <= kOrders; ++o)
    if (CustomerOf(o) == "O'Brien \"Schoon\"") expected.push_back(o);
  ASSERT_EQ(expected.size(), 3u);
  EXPECT_EQ(run.Orders, expected);

  // A text typed to break out of the statement is just a customer nobody has.
  it->Params->Find("Klant")->SetText("x\" or \"1\"=\"1");
  EXPECT_TRUE(Run(it, 3, tl::test::TestFolder() + "/klant2.pdf").Orders.empty());
}

TEST_F(ReportModules, FilterSelectionOfTextKeysNarrowsTheRows) {
  TReportList list;
  auto item = std::make_unique<TReportItem>();
  item->FilterLines = std::make_unique<TStringList>(true);
  auto *regions = new TReportFilterSelection();
  regions->SetSelectionText("\"Zu'id\",\"Noord\"");
  item->FilterLines->AddObject("Regio=ORD_REGIO", regions);
  TReportItem *it = item.get();
  list.AddItem(std::move(item));
  EXPECT_EQ(it->GetFilterWhere(), "(ORD_REGIO in (:RPF_0_0,:RPF_0_1))");
  TRun run = Run(it, 3, tl::test::TestFolder() + "/regio.pdf");
  EXPECT_EQ(run.Orders, (std::vector<int>{1, 2, 3, 4, 5, 11, 12, 13, 14, 15}));
}

TEST_F(ReportModules, PeriodChoiceNarrowsTheRows) {
  TReportPeriods periods;
  periods.Load(2, 0, 500, EncodeDate(2024, 12, 15));
  ASSERT_EQ(periods.CheckedPeriods(), std::vector<int>{12}); // the last period of kind 2
  periods.CheckNone();
  for (int p : {2, 3}) {
    periods.QvkbmPeriode->Locate("pnum", Variant(p));
    periods.QvkbmPeriode->Edit();
    periods.QvkbmPeriode->FieldByName("Checked")->SetAsString("T");
    periods.QvkbmPeriode->Post();
  }
  TReportList list;
  list.Periods = &periods;
  list.BookYear = 2024;
  auto item = std::make_unique<TReportItem>();
  TReportItem *it = item.get();
  list.AddItem(std::move(item));
  EXPECT_EQ(periods.GetPeriodMode(), 1);
  EXPECT_EQ(periods.GetPeriodFrom(), 2);
  EXPECT_EQ(periods.GetPeriodUntil(), 3);
  EXPECT_EQ(it->GetFilterCondition("Periodes"), "2,3");
  EXPECT_EQ(it->GetFilterCondition("JaarPeriodes"), "202402,202403");
  EXPECT_EQ(it->GetFilterCondition("JaarPeriodesVanDatum"), "202402,202403");

  TRun run = Run(it, 3, tl::test::TestFolder() + "/periode.pdf");
  std::vector<int> expected;
  for (int o = 1; o <= kOrders; ++o)
    if (DateOf(o) >= EncodeDate(2024, 2, 1) && DateOf(o) <= EncodeDate(2024, 3, 31)) expected.push_back(o);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(run.Orders, expected);

  // A date range replaces the periods.
  periods.DateRange = true;
  periods.FromDateEdit = EncodeDate(2024, 1, 1);
  periods.UntilDateEdit = EncodeDate(2024, 1, 31);
  EXPECT_EQ(Run(it, 3, tl::test::TestFolder() + "/datum.pdf").Orders, (std::vector<int>{1, 2}));
}

TEST_F(ReportModules, StoredDefinitionReadsBackTheSame) {
  const std::string xml = OrderListDefinition();
  auto q = NewQuery("Quorvanel");
  q->SQL()->SetText("select WFD_REPORT from TBL_WORKFLOW_DESC where WFD_ID = 1");
  q->Open();
  const std::string stored = q->Fields()[0]->AsString();
  EXPECT_EQ(stored, xml);
  TReport a, b;
  a.DataSets["kbmGeneralReport"] = nullptr;
  b.DataSets["kbmGeneralReport"] = nullptr;
  a.LoadFromXml(xml);
  b.LoadFromXml(stored);
  EXPECT_EQ(b.SaveToXml(), a.SaveToXml());
  EXPECT_EQ(b.Bands().size(), 6u);
  EXPECT_EQ(b.DataComponents().size(), 2u);
}

TEST_F(ReportModules, StoreReportDescriptionWritesNullsForNoTabAndNoOwner) {
  auto m = TDMQuorvanel::Make<TDMQVReport>();
  struct TCase {
    int TabId;
    std::string Owner;
    bool GroupNull, OwnerNull;
  } cases[] = {{0, "", true, true}, {-1, "Hoofdrapport", true, false}, {3, "", false, true}};
  for (auto &c : cases) {
    m->StoreReportDescription(1, c.TabId, 7, "Orders per regio", "Regio=ORD_REGIO", "Klant=ORD_KLANT",
                              "Klant=TQvRPEdit;Text=O'Brien", c.Owner);
    EXPECT_EQ(Scalar("select count(*) from TBL_WORKFLOW_DESC where WFD_ID = 1 and WFD_GROUP is null").AsInteger(),
              c.GroupNull ? 1 : 0);
    EXPECT_EQ(Scalar("select count(*) from TBL_WORKFLOW_DESC where WFD_ID = 1 and WFD_OWNED_BY is null").AsInteger(),
              c.OwnerNull ? 1 : 0);
  }
  EXPECT_EQ(Scalar("select WFD_GROUP from TBL_WORKFLOW_DESC where WFD_ID = 1").AsInteger(), 3);
  EXPECT_EQ(Scalar("select WFD_PARAMS from TBL_WORKFLOW_DESC where WFD_ID = 1").AsString(), "Klant=TQvRPEdit;Text=O'Brien");
  EXPECT_EQ(Scalar("select WFD_REPORTORDER from TBL_WORKFLOW_DESC where WFD_ID = 1").AsInteger(), 7);
}

TEST_F(ReportModules, GeneralDataAndTheModuleByClassName) {
  auto m = TDMQuorvanel::Make<TDMQVReport>();
  EXPECT_EQ(m->kbmGeneralReport->RecordCount(), 1);
  EXPECT_EQ(m->kbmGeneralReport->FieldByName("EmployerName")->AsString(), "Glans & Zn.");
  EXPECT_EQ(m->DatabaseName, "Quorvanel");
  EXPECT_TRUE(m->Concept);
  EXPECT_EQ(m->GetReport(), nullptr);
  EXPECT_EQ(CreateReportModule("TGeenRapportModule"), nullptr);
  EXPECT_EQ(CreateReportModule("TReportPeriods"), nullptr); // registered or not, no report module
  // Two reports and none chosen: the later one.
  auto *first = new TfrxReport(m.get());
  auto *second = new TfrxReport(m.get());
  EXPECT_EQ(m->GetReport(), second);
  m->Report = first;
  EXPECT_EQ(m->GetReport(), first);
}

TEST_F(ReportModules, PrintKeepsEarlierPagesPreviewStartsClean) {
  TDMQVReport *m = CreateReportModule("TDMTestOrderReport");
  ASSERT_NE(m, nullptr);
  m->ReportId = 1;
  m->Setup();
  TfrxReport *r = m->GetReport();
  r->PrepareReport();
  const int once = r->PreparedPageCount();
  r->PrepareReport(false);
  EXPECT_EQ(r->PreparedPageCount(), 2 * once);
  r->PrepareReport();
  EXPECT_EQ(r->PreparedPageCount(), once);
  TMemoryStream stream;
  m->ExportPdfToStream(1, &stream);
  EXPECT_GT(stream.Size(), 1000);
  TMemoryStream none;
  m->ExportPdfToStream(0, &none);
  EXPECT_EQ(none.Size(), 0);
  m->Free();
}
