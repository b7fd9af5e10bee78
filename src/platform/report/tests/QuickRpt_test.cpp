#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "platform/db/DB.h"
#include "platform/report/QuickRpt.h"

using namespace tl::report;

namespace {

// A form-like owner with a report built as forms declare them.
struct TSalesList {
  TComponent Owner;
  TkbmMemTable Sales;
  TDataSource Src;
  TQVQuickReport *Rep;
  TQVQRBand *Header, *Detail, *Footer, *Summary, *PageFooter;
  TQVQRGroup *Group;
  TQVQRDBText *Amount;

  TSalesList() {
    tl::test::FillSales(Sales, {{"Noord", "a", 1.5}, {"Noord", "b", 2}, {"Zuid", "c", 4}});
    Src.SetDataSet(&Sales);
    Rep = new TQVQuickReport(&Owner);
    Rep->ReportTitle = "Verkopen";
    Rep->DataSource = &Src;
    auto band = [&](const char *name, TQRBandType t, int h) {
      auto *b = new TQVQRBand(&Owner);
      b->SetName(name);
      b->BandType = t;
      b->Height = h;
      b->SetParent(Rep);
      return b;
    };
    auto label = [&](TQVQRBand *b, const char *caption, int left) {
      auto *l = new TQVQRLabel(&Owner);
      l->Caption = caption;
      l->Left = left;
      l->SetParent(b);
      return l;
    };
    Header = band("QRBand1", rbPageHeader, 40);
    auto *title = new TQVQRSysData(&Owner);
    title->Data = qrsReportTitle;
    title->SetParent(Header);
    auto *page = new TQVQRSysData(&Owner);
    page->Data = qrsPageNumber;
    page->Text = "Pagina ";
    page->Left = 500;
    page->SetParent(Header);
    Group = new TQVQRGroup(&Owner);
    Group->SetName("QRGroup1");
    Group->Height = 20;
    Group->DataSource = &Src;
    Group->DataField = "REGION";
    Group->SetParent(Rep);
    auto *region = new TQVQRDBText(&Owner);
    region->DataSource = &Src;
    region->DataField = "REGION";
    region->SetParent(Group);
    Detail = band("QRB_Detail", rbDetail, 20);
    auto *name = new TQVQRDBText(&Owner);
    name->DataSource = &Src;
    name->DataField = "NAME";
    name->Left = 20;
    name->SetParent(Detail);
    Amount = new TQVQRDBText(&Owner);
    Amount->DataSource = &Src;
    Amount->DataField = "AMOUNT";
    Amount->Mask = "0.00";
    Amount->Left = 300;
    Amount->SetParent(Detail);
    Footer = band("QRGroupFooter", rbGroupFooter, 20);
    Group->FooterBand = Footer;
    label(Footer, "Subtotaal", 20);
    auto *sum = new TQVQRDBCalc(&Owner);
    sum->DataSource = &Src;
    sum->DataField = "AMOUNT";
    sum->PrintMask = "0.00";
    sum->Left = 300;
    sum->SetParent(Footer);
    Summary = band("QRSummary", rbSummary, 20);
    label(Summary, "Aantal", 20);
    auto *count = new TQVQRDBCalc(&Owner);
    count->Operation = qrcCount;
    count->Left = 300;
    count->SetParent(Summary);
    PageFooter = band("QRFooter", rbPageFooter, 20);
    auto *shape = new TQVQRShape(&Owner);
    shape->Shape = qrsHorLine;
    shape->Width = 700;
    shape->Height = 2;
    shape->SetParent(PageFooter);
  }
};

} // namespace

TEST(CodeBuiltReports, BandsGroupsTotalsAndSystemData) {
  TSalesList l;
  l.Rep->Prepare();
  ASSERT_EQ(l.Rep->PageCount(), 1);
  const std::vector<std::string> expected = {"Verkopen Pagina 1", "Noord", "a 1,50", "b 2,00", "Subtotaal 3,50",
                                             "Zuid",     "c 4,00",   "Subtotaal 4,00", "Aantal 3"};
  EXPECT_EQ(l.Rep->Report().Pages()[0].TextLines(), expected);
  // The page footer's line at the bottom margin.
  const auto &bands = l.Rep->Report().Pages()[0].Bands;
  EXPECT_EQ(bands.back().Name, "QRFooter");
}

TEST(CodeBuiltReports, EventsChangeWhatPrints) {
  TSalesList l;
  l.Amount->OnPrint = [](TObject *, std::string &v) { v = "<" + v + ">"; };
  l.Detail->BeforePrint = [&](TObject *sender, bool &print) {
    EXPECT_EQ(sender, l.Detail);
    print = l.Sales.FieldByName("NAME")->AsString() != "c";
  };
  int pagesStarted = 0;
  l.Rep->OnStartPage = [&](TObject *) { ++pagesStarted; };
  l.Rep->Prepare();
  const auto lines = l.Rep->Report().Pages()[0].TextLines();
  EXPECT_EQ(lines.at(2), "a <1,50>");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "c <4,00>"), 0);
  EXPECT_EQ(lines.back(), "Aantal 2");
  EXPECT_EQ(pagesStarted, 1);
  // The report's BeforePrint may cancel it: no pages.
  l.Rep->BeforePrint = [](TObject *, bool &print) { print = false; };
  l.Rep->Prepare();
  EXPECT_EQ(l.Rep->PageCount(), 0);
}

TEST(CodeBuiltReports, RecordsAskedForWithoutDataSet) {
  TComponent owner;
  const std::vector<std::string> lines = {"eerste", "tweede", "derde"};
  size_t next = 0;
  auto *rep = new TQuickRep(&owner);
  rep->OnNeedData = [&](TObject *, bool &more) {
    more = next < lines.size();
    if (more) ++next;
  };
  auto *data = new TQRBand(&owner);
  data->SetName("data");
  data->BandType = rbDetail;
  data->SetParent(rep);
  auto *expr = new TQRExpr(&owner);
  expr->Expression = "LINE";
  expr->OnPrint = [&](TObject *, std::string &v) { v += " " + lines[next - 1]; };
  expr->SetParent(data);
  rep->Prepare();
  ASSERT_EQ(rep->PageCount(), 1);
  const std::vector<std::string> expected = {"1 eerste", "2 tweede", "3 derde"};
  EXPECT_EQ(rep->Report().Pages()[0].TextLines(), expected);
}

TEST(CodeBuiltReports, SubDetailFollowsTheMaster) {
  TComponent owner;
  TkbmMemTable orders, items;
  orders.FieldDefs().Add("ID", ftInteger);
  orders.CreateTable();
  orders.AppendRecord({Variant(1)});
  orders.AppendRecord({Variant(2)});
  orders.First();
  TDataSource os, is;
  os.SetDataSet(&orders);
  items.FieldDefs().Add("ORDER_ID", ftInteger);
  items.FieldDefs().Add("QTY", ftInteger);
  items.CreateTable();
  for (auto [o, q] : std::vector<std::pair<int, int>>{{1, 3}, {2, 5}, {1, 4}}) items.AppendRecord({Variant(o), Variant(q)});
  items.SetIndexFieldNames("ORDER_ID");
  items.SetMasterFields("ID");
  items.SetMasterSource(&os);
  is.SetDataSet(&items);

  auto *rep = new TQVQuickReport(&owner);
  rep->DataSource = &os;
  auto band = [&](const char *name, TQRBandType t) {
    auto *b = new TQVQRBand(&owner);
    b->SetName(name);
    b->BandType = t;
    b->Height = 20;
    b->SetParent(rep);
    return b;
  };
  auto dbtext = [&](TQVQRBand *b, TDataSource *src, const char *field, int left) {
    auto *t = new TQVQRDBText(&owner);
    t->DataSource = src;
    t->DataField = field;
    t->Left = left;
    t->SetParent(b);
  };
  auto *master = band("Master", rbDetail);
  dbtext(master, &os, "ID", 0);
  auto *sub = band("Sub", rbSubDetail);
  dbtext(sub, &is, "QTY", 40);
  auto *subFooter = band("SubFooter", rbGroupFooter);
  auto *calc = new TQVQRDBCalc(&owner);
  calc->DataSource = &is;
  calc->DataField = "QTY";
  calc->Left = 40;
  calc->SetParent(subFooter);
  auto *link = new TQVQRDetailLink(&owner);
  link->Master = rep;
  link->DataSource = &is;
  link->DetailBand = sub;
  link->FooterBand = subFooter;
  link->SetParent(rep);
  rep->Prepare();
  const std::vector<std::string> expected = {"1", "3", "4", "7", "2", "5", "5"};
  EXPECT_EQ(rep->Report().Pages()[0].TextLines(), expected);
}
