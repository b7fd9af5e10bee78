#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "ReportFixture.h"
#include "platform/db/DB.h"
#include "platform/print/Printers.h"
#include "platform/report/Report.h"
#include "platform/vcl/TestKit.h"

using namespace tl::report;
using tl::test::TSale;

namespace {

std::vector<TSale> ManySales(int regions, int perRegion) {
  static std::vector<std::string> names; // keeps the texts alive for the rows
  names.clear();
  names.reserve(regions * perRegion + regions);
  std::vector<TSale> rows;
  for (int g = 0; g < regions; ++g) {
    names.push_back("R" + std::to_string(g + 1));
    const char *region = names.back().c_str();
    for (int i = 0; i < perRegion; ++i) {
      names.push_back("Klant " + std::to_string(g + 1) + "-" + std::to_string(i + 1));
      rows.push_back({region, names.back().c_str(), (i + 1) * 1.25 + g});
    }
  }
  return rows;
}

std::vector<const TPageItem *> TextsOfBand(const TPreparedPage &p, const TPlacedBand &b) {
  std::vector<const TPageItem *> out;
  for (auto &it : p.Items)
    if (it.Kind == okText && it.Top >= b.Top - 1e-9 && it.Top < b.Top + b.Height - 1e-9) out.push_back(&it);
  return out;
}

} // namespace

TEST(ReportGroups, EveryRecordOnceAndGroupSumsAddUpToTheTotal) {
  TkbmMemTable sales;
  const auto rows = ManySales(4, 37);
  tl::test::FillSales(sales, rows);
  TReport r;
  tl::test::BuildGroupedReport(r, &sales);
  r.Prepare();
  ASSERT_GT(r.PageCount(), 2);

  std::multiset<std::string> printed;
  std::map<std::string, double> groupSums;
  std::map<std::string, int> groupCounts;
  double total = -1;
  for (const auto &page : r.Pages())
    for (const auto &b : page.Bands) {
      auto texts = TextsOfBand(page, b);
      if (b.Name == "Data") printed.insert(texts.at(0)->Text);
      if (b.Name == "GroupFooter") {
        // "Totaal R1 (37 regels)" and the sum
        const std::string label = texts.at(0)->Text;
        const std::string region = label.substr(7, label.find(' ', 7) - 7);
        groupSums[region] = StrToFloat(texts.at(1)->Text);
        groupCounts[region] = std::stoi(label.substr(label.find('(') + 1));
      }
      if (b.Name == "Summary") total = StrToFloat(texts.at(1)->Text);
    }
  // Each record once.
  ASSERT_EQ(printed.size(), rows.size());
  for (auto &row : rows) EXPECT_EQ(printed.count(row.Name), 1u) << row.Name;
  // Group sums and counts as computed from the rows; together the report total.
  std::map<std::string, double> expected;
  double expectedTotal = 0;
  for (auto &row : rows) {
    expected[row.Region] += row.Amount;
    expectedTotal += row.Amount;
  }
  ASSERT_EQ(groupSums.size(), expected.size());
  double sumOfGroups = 0;
  for (auto &[region, sum] : expected) {
    EXPECT_NEAR(groupSums[region], sum, 0.005) << region;
    EXPECT_EQ(groupCounts[region], 37) << region;
    sumOfGroups += groupSums[region];
  }
  EXPECT_NEAR(total, expectedTotal, 0.005);
  EXPECT_NEAR(sumOfGroups, total, 0.01);
}

TEST(ReportGroups, FootersShowTheGroupThatEnds) {
  TkbmMemTable sales;
  tl::test::FillSales(sales, {{"Noord", "a", 1}, {"Noord", "b", 2}, {"Zuid", "c", 4}});
  TReport r;
  tl::test::BuildGroupedReport(r, &sales);
  r.Prepare();
  ASSERT_EQ(r.PageCount(), 1);
  const std::vector<std::string> expected = {
      "Omzet per regio Pagina 1 van 1", "Regio Noord", "a 1,00", "b 2,00", "Totaal Noord (2 regels) 3,00",
      "Regio Zuid", "c 4,00", "Totaal Zuid (1 regels) 4,00", "Eindtotaal 7,00", "Pagina 1"};
  EXPECT_EQ(r.Pages()[0].TextLines(), expected);
}

// Bands are never split: whatever the band heights and page size, every band lies above the
// page footer, the page footer at the bottom margin, and the header opens each page.
TEST(ReportPages, BandsNeverSplitAcrossPages) {
  struct Case {
    const char *Paper;
    bool Landscape;
    double DataHeight;
    int Rows;
  };
  const Case cases[] = {{"A4", false, 6, 300}, {"A5", false, 7.3, 120}, {"A4", true, 11.1, 90}, {"Letter", false, 25, 40}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.Paper) + " " + std::to_string(c.DataHeight));
    TkbmMemTable sales;
    tl::test::FillSales(sales, ManySales(3, c.Rows / 3));
    TReport r;
    r.Page.SetPaper(c.Paper);
    r.Page.Landscape = c.Landscape;
    tl::test::BuildGroupedReport(r, &sales, c.DataHeight);
    r.Prepare();
    const double bottom = r.Page.Height() - r.Page.MarginBottom;
    int dataBands = 0;
    for (int i = 0; i < r.PageCount(); ++i) {
      const auto &bands = r.Pages()[i].Bands;
      ASSERT_GE(bands.size(), 3u);
      EXPECT_EQ(bands.front().Kind, bkPageHeader);
      EXPECT_NEAR(bands.front().Top, r.Page.MarginTop, 1e-9);
      EXPECT_EQ(bands.back().Kind, bkPageFooter);
      EXPECT_NEAR(bands.back().Top + bands.back().Height, bottom, 1e-9);
      for (size_t j = 0; j + 1 < bands.size(); ++j) {
        EXPECT_LE(bands[j].Top + bands[j].Height, bands.back().Top + 1e-9) << bands[j].Name << " on page " << i + 1;
        if (j > 0) {
          EXPECT_NEAR(bands[j].Top, bands[j - 1].Top + bands[j - 1].Height, 1e-9);
        }
        if (bands[j].Name == "Data") ++dataBands;
      }
      // The page number and total of the header.
      EXPECT_EQ(r.Pages()[i].TextLines().front(),
                "Omzet per regio Pagina " + std::to_string(i + 1) + " van " + std::to_string(r.PageCount()));
      // A page is only left when the next band would not have fitted.
      if (i + 1 < r.PageCount()) {
        const auto &next = r.Pages()[i + 1].Bands[1];
        const auto &last = bands[bands.size() - 2];
        EXPECT_GT(last.Top + last.Height + next.Height, bands.back().Top - 1e-9);
      }
    }
    EXPECT_EQ(dataBands, c.Rows / 3 * 3);
  }
}

TEST(ReportBands, TitleChildNewPageAndFirstPageHeader) {
  TkbmMemTable sales;
  tl::test::FillSales(sales, {{"Noord", "a", 1}, {"Zuid", "b", 2}});
  TReport r;
  tl::test::BuildGroupedReport(r, &sales);
  r.FindBand("PageHeader")->PrintOnFirstPage = false;
  r.FindBand("GroupHeader")->StartNewPage = true;
  r.FindBand("GroupHeader")->Child = "GroupChild";
  r.AddBand(bkChild, "GroupChild", 5).AddText(0, 0, 50, 5, "kind van [REGION]");
  r.AddBand(bkTitle, "Title", 20).AddText(0, 0, 100, 8, "Titel: [REPORTTITLE]");
  r.Prepare();
  // The title opens page 1 (without page header there); each group starts a page of its own.
  ASSERT_EQ(r.PageCount(), 3);
  const auto p1 = r.Pages()[0].TextLines();
  const auto p2 = r.Pages()[1].TextLines();
  const auto p3 = r.Pages()[2].TextLines();
  EXPECT_EQ(p1.front(), "Titel: Omzet per regio");
  EXPECT_EQ(p1.size(), 2u); // title and page footer
  EXPECT_EQ(p2.front(), "Omzet per regio Pagina 2 van 3");
  EXPECT_EQ(p2.at(1), "Regio Noord");
  EXPECT_EQ(p2.at(2), "kind van Noord");
  EXPECT_EQ(p3.at(1), "Regio Zuid");
  EXPECT_EQ(p3.at(2), "kind van Zuid");
}

TEST(ReportBands, BeforePrintVetoLeavesTheRecordOutOfSums) {
  TkbmMemTable sales;
  tl::test::FillSales(sales, {{"Noord", "a", 1}, {"Noord", "b", 2}, {"Noord", "c", 4}});
  TReport r;
  tl::test::BuildGroupedReport(r, &sales);
  r.FindBand("Data")->BeforePrint = [&](TReportBand &, bool &print) {
    print = sales.FieldByName("NAME")->AsString() != "b";
  };
  r.Prepare();
  const auto lines = r.Pages()[0].TextLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "b 2,00"), 0);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Totaal Noord (2 regels) 5,00"), lines.end());
}

TEST(ReportMasterDetail, DetailRecordsFollowTheirMaster) {
  TkbmMemTable orders;
  orders.FieldDefs().Add("ID", ftInteger);
  orders.FieldDefs().Add("CUSTOMER", ftString, 20);
  orders.CreateTable();
  orders.AppendRecord({Variant(1), Variant("Jansen")});
  orders.AppendRecord({Variant(2), Variant("De Vries")});
  orders.AppendRecord({Variant(3), Variant("Leeg")});
  orders.First();
  TDataSource src;
  src.SetDataSet(&orders);
  TkbmMemTable lines;
  lines.FieldDefs().Add("ORDER_ID", ftInteger);
  lines.FieldDefs().Add("ITEM", ftString, 20);
  lines.FieldDefs().Add("PRICE", ftFloat);
  lines.CreateTable();
  for (auto &[o, item, price] : std::vector<std::tuple<int, const char *, double>>{
           {1, "zeep", 2.5}, {2, "dweil", 7}, {1, "emmer", 4}, {2, "spons", 1.5}, {2, "borstel", 3}})
    lines.AppendRecord({Variant(o), Variant(item), Variant(price)});
  lines.SetIndexFieldNames("ORDER_ID");
  lines.SetMasterFields("ID");
  lines.SetMasterSource(&src);

  TReport r;
  r.Title = "Orders";
  r.DataSets["Orders"] = &orders;
  r.DataSets["Lines"] = &lines;
  auto &m = r.AddBand(bkMasterData, "Order", 6);
  m.DataSet = &orders;
  m.AddText(0, 0, 60, 5, "Order [ID] [CUSTOMER]");
  auto &d = r.AddBand(bkDetailData, "Line", 5);
  d.DataSet = &lines;
  d.Master = "Order";
  d.AddText(10, 0, 60, 5, "[LINE]. [ITEM]");
  d.AddText(80, 0, 30, 5, "[PRICE]").DisplayFormat = "0.00";
  auto &df = r.AddBand(bkDataFooter, "LineFooter", 5);
  df.DataBand = "Line";
  df.AddText(10, 0, 100, 5, "Ordertotaal [FORMATFLOAT('0.00', SUM(Lines.PRICE))] [IIF(SUM(PRICE) > 10, 'groot', 'klein')]");
  r.Prepare();
  const std::vector<std::string> expected = {
      "Order 1 Jansen", "1. zeep 2,50", "2. emmer 4,00", "Ordertotaal 6,50 klein",
      "Order 2 De Vries", "1. dweil 7,00", "2. spons 1,50", "3. borstel 3,00", "Ordertotaal 11,50 groot",
      "Order 3 Leeg"};
  EXPECT_EQ(r.Pages()[0].TextLines(), expected);
  EXPECT_EQ(orders.RecNo(), 1); // left on its first record
}

TEST(ReportExpressions, ValuesOfBracketedExpressions) {
  struct Case {
    const char *Text;
    const char *Expected;
  };
  const Case cases[] = {
      {"[1 + 2 * 3]", "7"},
      {"[(1 + 2) * 3]", "9"},
      {"[10 / 4]", "2,5"},
      {"[-AMOUNT]", "-2,5"},
      {"['a' + 'b']", "ab"},
      {"[NAME + '!']", "Piet!"},
      {"[UPPER(NAME)]", "PIET"},
      {"[COPY(NAME, 2, 2)]", "ie"},
      {"[IIF(AMOUNT >= 2.5, 'ja', 'nee')]", "ja"},
      {"[IIF(AMOUNT <> 2.5 OR NAME = 'Piet', 1, 0)]", "1"},
      {"[IIF(NOT (AMOUNT < 3) AND TRUE, 1, 0)]", "0"},
      {"[Klant]: [Sales.NAME]", "Van Dam: Piet"},
      {"[[vast]", "[vast]"},
      {"[ROUND(2.345, 2)]", "2,35"},
      {"[DOUBLE(AMOUNT)]", "5"},
      {"[LINE]", "1"},
      {"['it''s']", "it's"},
  };
  TkbmMemTable sales;
  tl::test::FillSales(sales, {{"Noord", "Piet", 2.5}});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Text);
    TReport r;
    r.DataSets["Sales"] = &sales;
    r.Variables["Klant"] = Variant("Van Dam");
    r.OnUserFunction = [](const std::string &name, const std::vector<Variant> &args, Variant &result) {
      if (name != "DOUBLE") return false;
      result = Variant(args.at(0).AsFloat() * 2);
      return true;
    };
    auto &b = r.AddBand(bkMasterData, "Data", 5);
    b.DataSet = &sales;
    b.AddText(0, 0, 100, 5, c.Text);
    r.Prepare();
    ASSERT_EQ(r.Pages()[0].TextLines().size(), 1u);
    EXPECT_EQ(r.Pages()[0].TextLines()[0], c.Expected);
  }
}

TEST(ReportExpressions, MistakesAreReportedAtPrepare) {
  const char *bad[] = {"[ONBEKEND]", "[1 +]", "[NAME", "[SUM()]", "[Nergens.NAME]", "[GEENFUNCTIE(1)]", "[SUM(AMOUNT, GeenBand)]"};
  TkbmMemTable sales;
  tl::test::FillSales(sales, {{"Noord", "Piet", 2.5}});
  for (const char *text : bad) {
    SCOPED_TRACE(text);
    TReport r;
    r.DataSets["Sales"] = &sales;
    auto &b = r.AddBand(bkMasterData, "Data", 5);
    b.DataSet = &sales;
    b.AddText(0, 0, 100, 5, text);
    EXPECT_THROW(r.Prepare(), EReportError);
    EXPECT_FALSE(r.Prepared());
  }
}

TEST(ReportCheckBoxes, CheckedByFieldValue) {
  struct Case {
    Variant Value;
    bool Checked;
  };
  const Case cases[] = {{Variant("T"), true}, {Variant("F"), false}, {Variant::Null(), false}, {Variant("X"), true}};
  TkbmMemTable t;
  t.FieldDefs().Add("FLAG", ftString, 1);
  t.CreateTable();
  for (auto &c : cases) t.AppendRecord({c.Value});
  TReport r;
  auto &b = r.AddBand(bkMasterData, "Data", 6);
  b.DataSet = &t;
  TReportObject box;
  box.Kind = okCheckBox;
  box.Width = box.Height = 4;
  box.Text = "[FLAG]";
  b.AddObject(box);
  TReportObject fixed = box;
  fixed.Text = "";
  fixed.Left = 10;
  b.AddObject(fixed);
  r.Prepare();
  const auto &items = r.Pages()[0].Items;
  ASSERT_EQ(items.size(), 2 * std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(items[2 * i].Checked, cases[i].Checked) << i;
    EXPECT_TRUE(items[2 * i + 1].Checked) << "a box without field prints crossed";
  }
}

TEST(ReportPages, PageSetupChosenByTheUser) {
  tl::test::ScriptedDialogs dialogs;
  dialogs.AnswerPageSetup([](tl::PageSetupValues &v) {
    v.PaperName = "A5";
    v.Landscape = true;
    v.MarginTop = 20;
    v.MarginBottom = 15;
  });
  TPageSetup setup;
  ASSERT_TRUE(ChoosePageSetup(setup));
  TkbmMemTable sales;
  tl::test::FillSales(sales, ManySales(2, 40));
  TReport r;
  tl::test::BuildGroupedReport(r, &sales);
  r.Page.Assign(setup);
  r.Prepare();
  EXPECT_DOUBLE_EQ(r.Page.Width(), 210);
  EXPECT_DOUBLE_EQ(r.Page.Height(), 148);
  for (const auto &p : r.Pages()) {
    EXPECT_DOUBLE_EQ(p.Bands.front().Top, 20);
    EXPECT_DOUBLE_EQ(p.Bands.back().Top + p.Bands.back().Height, 148 - 15);
  }
}
