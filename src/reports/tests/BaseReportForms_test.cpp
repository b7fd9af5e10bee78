#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "db/QVSession.h"
#include "db/UniQv.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"
#include "platform/print/Printers.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/FileUtils.h"
#include "platform/vcl/TestKit.h"
#include "reports/QRP_Quorvanel.h"
#include "reports/Qrp_QvBase.h"
#include "reports/QrpStringReport.h"

using namespace tl::report;

namespace {

const char *const kRegions[] = {"Noord", "Oost", "Zuid"};
constexpr int kOrdersPerRegion = 12;

int LinesOf(int order) { return order % 3 + 1; }
double AmountOf(int order, int line) { return (order * 7 + line * 3) % 50 + 0.25; }

std::string TempFile(const std::string &name) { return tl::test::TestFolder() + "/" + name; }

std::string PdfText(const std::string &pdf) {
  const std::string cmd = "pdftotext -layout '" + pdf + "' '" + pdf + ".txt'";
  if (std::system(cmd.c_str()) != 0) return "<pdftotext failed>";
  return tl::ReadFileBytes(pdf + ".txt");
}

std::vector<const TPageItem *> TextsOfBand(const TPreparedPage &p, const TPlacedBand &b) {
  std::vector<const TPageItem *> out;
  for (auto &it : p.Items)
    if (it.Kind == okText && it.Top >= b.Top - 1e-9 && it.Top < b.Top + b.Height - 1e-9) out.push_back(&it);
  return out;
}

// A list of orders per region with their lines, as a module's report form builds it on the base.
class TQrpOrders : public TQrp_QvBase {
public:
  explicit TQrpOrders(TComponent *AOwner) : TQrp_QvBase(AOwner) {}
  TUniQvQuery *QryOrders = nullptr, *QryLines = nullptr;
  TDataSource *DsOrders = nullptr, *DsLines = nullptr;

protected:
  void CreateComponents() override {
    TQrp_QvBase::CreateComponents();
    QryOrders = new TUniQvQuery(this);
    QryOrders->SetDatabaseName("Quorvanel");
    QryOrders->SQL()->SetText("select ORD_ID, ORD_REGIO, ORD_KLANT from TST_ORDERS order by ORD_REGIO, ORD_ID");
    DsOrders = new TDataSource(this);
    DsOrders->SetDataSet(QryOrders);
    QryLines = new TUniQvQuery(this);
    QryLines->SetDatabaseName("Quorvanel");
    QryLines->SQL()->SetText("select OL_REGEL, OL_BEDRAG from TST_ORDERREGELS where OL_ORD_ID = :ORD_ID order by OL_REGEL");
    QryLines->SetMasterSource(DsOrders);
    DsLines = new TDataSource(this);
    DsLines->SetDataSet(QryLines);
    QrpQuorvanel->DataSource = DsOrders;
    QrpQuorvanel->ReportTitle = "Orders per regio";

    auto *group = new TQRGroup(this);
    group->SetName("QRGroupRegio");
    group->Height = 22;
    group->DataSource = DsOrders;
    group->DataField = "ORD_REGIO";
    group->SetParent(QrpQuorvanel);
    Text(group, DsOrders, "ORD_REGIO", 0);
    auto *order = Band("QRB_Order", rbDetail);
    Text(order, DsOrders, "ORD_ID", 10);
    Text(order, DsOrders, "ORD_KLANT", 60);
    auto *line = Band("QRB_Line", rbSubDetail);
    Text(line, DsLines, "OL_REGEL", 80);
    Text(line, DsLines, "OL_BEDRAG", 400)->Mask = "0.00";
    auto *link = new TQRSubDetail(this);
    link->Master = QrpQuorvanel;
    link->DataSource = DsLines;
    link->DetailBand = line;
    link->SetParent(QrpQuorvanel);
    auto *footer = Band("QRGroupFooter", rbGroupFooter);
    group->FooterBand = footer;
    auto *label = new TQRLabel(this);
    label->Caption = "Totaal regio";
    label->SetParent(footer);
    Calc(footer, qrcSum);
    Calc(footer, qrcCount)->Left = 200;
    auto *summary = Band("QRSummary", rbSummary);
    auto *total = new TQRLabel(this);
    total->Caption = "Totaal";
    total->SetParent(summary);
    Calc(summary, qrcSum);
  }

private:
  TQRBand *Band(const char *name, TQRBandType t) {
    auto *b = new TQRBand(this);
    b->SetName(name);
    b->BandType = t;
    b->Height = 20;
    b->SetParent(QrpQuorvanel);
    return b;
  }
  TQRDBText *Text(TQVQRBand *b, TDataSource *src, const char *field, int left) {
    auto *t = new TQRDBText(this);
    t->DataSource = src;
    t->DataField = field;
    t->Left = left;
    t->SetParent(b);
    return t;
  }
  TQVQRDBCalc *Calc(TQVQRBand *b, TQRCalcOperation op) {
    auto *c = new TQVQRDBCalc(this);
    c->DataSource = DsLines;
    c->DataField = "OL_BEDRAG";
    c->Operation = op;
    c->PrintMask = op == qrcSum ? "0.00" : "";
    c->Left = 400;
    c->SetParent(b);
    return c;
  }
};

class BaseReportForms : public tl::test::TAdministrationFixture {
public:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    // The book year of the header.
    Exec("UPDATE ZZZ_BIJSLUITTABEL SET JAARTAL = 2026");
    Exec("INSERT INTO TBL_WERKGEVER_NAW (WG_KODE, WG_NAAM) VALUES (1, 'Schoonmaakbedrijf De Bezem')");
    Exec("CREATE TABLE TST_ORDERS (ORD_ID INTEGER NOT NULL PRIMARY KEY, ORD_REGIO VARCHAR(20), ORD_KLANT VARCHAR(40))");
    Exec("CREATE TABLE TST_ORDERREGELS (OL_ORD_ID INTEGER NOT NULL, OL_REGEL INTEGER NOT NULL, OL_BEDRAG DOUBLE PRECISION)");
    TUniConnection &c = Connection();
    c.StartTransaction();
    auto order = NewQuery();
    order->SQL()->SetText("insert into TST_ORDERS (ORD_ID, ORD_REGIO, ORD_KLANT) values (:ID, :REGIO, :KLANT)");
    auto line = NewQuery();
    line->SQL()->SetText("insert into TST_ORDERREGELS (OL_ORD_ID, OL_REGEL, OL_BEDRAG) values (:ID, :REGEL, :BEDRAG)");
    int id = 0;
    for (const char *region : kRegions)
      for (int i = 0; i < kOrdersPerRegion; ++i) {
        ++id;
        order->ParamByName("ID")->SetAsInteger(id);
        order->ParamByName("REGIO")->SetAsString(region);
        order->ParamByName("KLANT")->SetAsString("Klant " + std::to_string(id));
        order->ExecSQL();
        for (int l = 1; l <= LinesOf(id); ++l) {
          line->ParamByName("ID")->SetAsInteger(id);
          line->ParamByName("REGEL")->SetAsInteger(l);
          line->ParamByName("BEDRAG")->SetAsFloat(AmountOf(id, l));
          line->ExecSQL();
        }
      }
    c.Commit();
  }

  template <class T> static T *NewForm() { return TCustomForm::Create<T>(nullptr); }
};

} // namespace

TEST_F(BaseReportForms, GroupedMasterDetailOverTheDatabase) {
  auto *f = NewForm<TQrpOrders>();
  f->SetPageTotalCaption();
  TReport &r = f->QrpQuorvanel->Report();
  ASSERT_GE(r.PageCount(), 2);
  EXPECT_EQ(f->LblVanTotaal->Caption, "van " + std::to_string(r.PageCount()));
  f->QrpQuorvanel->Prepare(); // as the output does after the page total is known

  std::map<std::string, double> expectedSums;
  std::map<std::string, int> expectedLines;
  double expectedTotal = 0;
  int id = 0, lineCount = 0;
  for (const char *region : kRegions)
    for (int i = 0; i < kOrdersPerRegion; ++i) {
      ++id;
      for (int l = 1; l <= LinesOf(id); ++l) {
        expectedSums[region] += AmountOf(id, l);
        expectedTotal += AmountOf(id, l);
        ++expectedLines[region];
        ++lineCount;
      }
    }

  int orders = 0, lines = 0, page = 0;
  std::string region;
  std::vector<std::string> groupsSeen;
  for (const auto &p : r.Pages()) {
    ++page;
    for (const auto &b : p.Bands) {
      const auto texts = TextsOfBand(p, b);
      if (b.Name == "QRGroupRegio") {
        region = texts.at(0)->Text;
        groupsSeen.push_back(region);
      }
      if (b.Name == "QRB_Order") ++orders;
      if (b.Name == "QRB_Line") ++lines;
      if (b.Name == "QRGroupFooter") {
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0]->Text, "Totaal regio");
        EXPECT_EQ(texts[1]->Text, FormatFloat("0.00", expectedSums[region])) << region;
        EXPECT_EQ(texts[2]->Text, std::to_string(expectedLines[region])) << region;
      }
      if (b.Name == "QRSummary") EXPECT_EQ(texts.at(1)->Text, FormatFloat("0.00", expectedTotal));
      if (b.Name == "QRPageHeader") {
        std::vector<std::string> header;
        for (auto *t : texts) header.push_back(t->Text);
        EXPECT_NE(std::find(header.begin(), header.end(), "Schoonmaakbedrijf De Bezem"), header.end());
        EXPECT_NE(std::find(header.begin(), header.end(), "Orders per regio"), header.end());
        EXPECT_NE(std::find(header.begin(), header.end(), "2026"), header.end());
      }
      if (b.Name == "QRPageFooter") {
        std::vector<std::string> footer;
        for (auto *t : texts) footer.push_back(t->Text);
        EXPECT_NE(std::find(footer.begin(), footer.end(), "Pagina " + std::to_string(page)), footer.end());
        EXPECT_NE(std::find(footer.begin(), footer.end(), "van " + std::to_string(r.PageCount())), footer.end());
      }
      // Never split: each band ends above the page footer.
      if (&b != &p.Bands.back()) EXPECT_LE(b.Top + b.Height, p.Bands.back().Top + 1e-9);
    }
  }
  EXPECT_EQ(orders, 3 * kOrdersPerRegion);
  EXPECT_EQ(lines, lineCount);
  EXPECT_EQ(groupsSeen, (std::vector<std::string>{"Noord", "Oost", "Zuid"}));

  // The PDF says the same.
  const std::string pdf = TempFile("orders.pdf");
  f->QrpQuorvanel->ExportToPdf(pdf);
  const std::string text = PdfText(pdf);
  const std::vector<std::string> expectedTexts = {"Schoonmaakbedrijf De Bezem", "Orders per regio", "Klant 13",
                                                 "Totaal regio", FormatFloat("0.00", expectedSums["Zuid"]),
                                                 FormatFloat("0.00", expectedTotal), "Pagina 2",
                                                 "van " + std::to_string(r.PageCount())};
  for (const std::string &s : expectedTexts)
    EXPECT_NE(text.find(s), std::string::npos) << s;
  f->Free();
}

TEST_F(BaseReportForms, UserPrintsOnlyWithSeveralUsers) {
  TQVSession session;
  session.SetUsername("Marieke");
  session.SetAppDbName("Quorvanel");
  for (bool several : {false, true}) {
    SCOPED_TRACE(several);
    if (several) Exec("INSERT INTO TBL_USERS (US_ID, US_IDENT, US_ACTIVE) VALUES (2, 'MARIEKE', 'T')");
    auto *f = NewForm<TQrpOrders>();
    f->SetSession(&session);
    EXPECT_EQ(f->HasSeveralUsers(), several);
    tl::test::ScriptedDialogs dialogs;
    dialogs.OnModal([](TCustomForm *preview) { preview->SetModalResult(mrOk); });
    f->PrintRecord(false); // the preview
    EXPECT_EQ(dialogs.Count(tl::DialogRequest::Modal), 1);
    const auto &page = f->QrpQuorvanel->Report().Pages().at(0);
    std::vector<std::string> texts;
    for (auto &it : page.Items) texts.push_back(it.Text);
    const bool userShown = std::find(texts.begin(), texts.end(), "Marieke") != texts.end();
    const bool labelShown = std::find(texts.begin(), texts.end(), "Gebruiker:") != texts.end();
    EXPECT_EQ(userShown, several);
    EXPECT_EQ(labelShown, several);
    f->Free();
  }
  Exec("DELETE FROM TBL_USERS WHERE US_ID = 2");
}

TEST_F(BaseReportForms, PrintGoesToThePrinter) {
  auto previous = SetPrinter(std::make_unique<TPrinter>());
  Printer()->SetOutput(pouPdf);
  const std::string pdf = TempFile("printed.pdf");
  Printer()->SetFileName(pdf);
  auto *f = NewForm<TQrpOrders>();
  f->PrintRecord(true);
  EXPECT_EQ(Printer()->PageCount(), f->QrpQuorvanel->PageCount());
  EXPECT_NE(PdfText(pdf).find("Orders per regio"), std::string::npos);
  f->Free();
  SetPrinter(std::move(previous));
}

TEST_F(BaseReportForms, LowHeaderIsRaised) {
  auto *f = NewForm<TQrpOrders>();
  EXPECT_EQ(f->QRPageHeader->Height, 65);
  EXPECT_GE(f->QRShape1->Height, 45);
  f->Free();
  struct TLowHeader : TQrpOrders {
    using TQrpOrders::TQrpOrders;
    void CreateComponents() override {
      TQrpOrders::CreateComponents();
      QRPageHeader->Height = 30;
      QRShape1->Height = 20;
    }
  };
  auto *low = NewForm<TLowHeader>();
  EXPECT_EQ(low->QRPageHeader->Height, 45);
  EXPECT_EQ(low->QRShape1->Height, 45);
  low->Free();
}

TEST_F(BaseReportForms, DisplayNameOnlyForCapitalT) {
  Exec("RECREATE TABLE TBL_WERKGEVER_BEREKENING (DISPLAY_NAAM VARCHAR(10))");
  auto *f = NewForm<TQrpOrders>();
  EXPECT_FALSE(f->ShowDisplayName()); // empty table
  struct Case {
    const char *Value;
    bool Expected;
  };
  for (const Case &c : {Case{"T", true}, Case{"t", false}, Case{"True", false}, Case{"F", false}}) {
    Exec("DELETE FROM TBL_WERKGEVER_BEREKENING");
    Exec(std::string("INSERT INTO TBL_WERKGEVER_BEREKENING (DISPLAY_NAAM) VALUES ('") + c.Value + "')");
    EXPECT_EQ(f->ShowDisplayName(), c.Expected) << c.Value;
  }
  f->Free();
  Exec("DROP TABLE TBL_WERKGEVER_BEREKENING");
}

TEST_F(BaseReportForms, OlderListsHeaderAndPortraitSwitch) {
  auto *f = NewForm<TQRPA4L>();
  EXPECT_EQ(f->QRP_Quorvanel->Orientation, poLandscape);
  EXPECT_EQ(f->QRLdatumprint->Left, 907);
  f->QRP_Quorvanel->Orientation = poPortrait;
  f->QRP_Quorvanel->Prepare();
  EXPECT_EQ(f->QRLdatumprint->Left, 540);
  EXPECT_EQ(f->QRSysDatum->Left, 620);
  EXPECT_EQ(f->QRLdatumtijdscheiding->Left, 670);
  EXPECT_EQ(f->QRSysTijd->Left, 678);
  EXPECT_EQ(f->QRSrapportgroeplijnen->Width, 690);
  const auto lines = f->QRP_Quorvanel->Report().Pages().at(0).TextLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Naam, adres, woonplaatsgegevens"), lines.end());
  f->Free();

  // A code list of the general tables: code and description per row.
  auto *list = NewForm<TQRPALGA4P>();
  TkbmMemTable codes;
  codes.FieldDefs().Add("CODE", ftString, 5);
  codes.FieldDefs().Add("OMS", ftString, 40);
  codes.CreateTable();
  codes.AppendRecord({Variant("NL"), Variant("Nederland")});
  codes.AppendRecord({Variant("BE"), Variant("België")});
  TDataSource src;
  src.SetDataSet(&codes);
  list->QRP_Quorvanel->DataSource = &src;
  list->QRDBKode->DataSource = list->QRDBOmschrijving->DataSource = &src;
  list->QRDBKode->DataField = "CODE";
  list->QRDBOmschrijving->DataField = "OMS";
  list->QRP_Quorvanel->Prepare();
  const auto rows = list->QRP_Quorvanel->Report().Pages().at(0).TextLines();
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Overzicht algemene bestanden"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Kode Omschrijving"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "NL Nederland"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "BE België"), rows.end());
  list->Free();
}

TEST(StringReport, PrintsEveryLineOfItsList) {
  auto *f = TCustomForm::Create<TQrpstringReport>(nullptr);
  EXPECT_TRUE(f->Text.empty());
  auto lines = std::make_unique<TStringList>();
  for (int i = 1; i <= 150; ++i) lines->Add("regel " + std::to_string(i) + " [niet uitrekenen]");
  f->SetLines(std::move(lines));
  f->QuickRep1->Prepare();
  const TReport &r = f->QuickRep1->Report();
  ASSERT_GE(r.PageCount(), 2);
  int printed = 0;
  for (int p = 0; p < r.PageCount(); ++p) {
    const auto text = r.Pages()[p].TextLines();
    EXPECT_EQ(text.front().rfind("Quorvanel Information System", 0), 0u);
    EXPECT_EQ(text.back(), "Pag.-" + std::to_string(p + 1)); // the disabled "geprint door" stays out
    for (auto &t : text)
      if (t.rfind("regel ", 0) == 0) EXPECT_EQ(t, "regel " + std::to_string(++printed) + " [niet uitrekenen]");
  }
  EXPECT_EQ(printed, 150);
  f->Free();
}
