#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "ReportFixture.h"
#include "platform/print/Printers.h"
#include "platform/report/Report.h"
#include "platform/rtl/FileUtils.h"

using namespace tl::report;
using tl::test::TSale;

namespace {

const std::vector<TSale> kSales = {
    {"Noord", "Schoonmaak Jansen", 120.5}, {"Noord", "Glazenwasser & Zn", 80}, {"Zuid", "Kantoor <De Linde>", 45.25}};

// A one-pixel PNG.
std::string TinyPng() {
  QImage img(4, 4, QImage::Format_RGB32);
  img.fill(Qt::red);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return std::string(bytes.constData(), bytes.size());
}

} // namespace

TEST(ReportPdf, TextOfThePdfHoldsTheReportLines) {
  TkbmMemTable sales;
  tl::test::FillSales(sales, kSales);
  TReport r;
  tl::test::BuildGroupedReport(r, &sales);
  const std::string file = tl::test::TempPath("grouped.pdf");
  r.SaveToPdf(file);
  const std::string text = tl::test::PdfText(file);
  for (const char *line : {"Omzet per regio", "Pagina 1 van 1", "Regio Noord", "Schoonmaak Jansen", "120,50",
                           "Totaal Noord (2 regels)", "200,50", "Kantoor <De Linde>", "Eindtotaal", "245,75"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST(ReportPdf, RichTextWithFieldsAndLines) {
  TkbmMemTable sales;
  tl::test::FillSales(sales, kSales);
  TReport r;
  r.Title = "Opmaak";
  auto &data = r.AddBand(bkMasterData, "Data", 12);
  data.DataSet = &sales;
  TReportObject rich;
  rich.Kind = okRichText;
  rich.Width = 150;
  rich.Height = 10;
  rich.Text = "<p><b>Klant</b> <i>[NAME]</i> in [REGION]</p>";
  data.AddObject(rich);
  data.AddLine(0, 11, 190, 0).PenWidth = 0.5;
  const std::string file = tl::test::TempPath("rich.pdf");
  r.SaveToPdf(file);
  const std::string text = tl::test::PdfText(file);
  EXPECT_NE(text.find("Klant Kantoor <De Linde> in Zuid"), std::string::npos) << text;
  // The line under each row is drawn: the picture of the page has dark pixels there.
  const auto files = r.SaveToPictures(tl::test::TempPath("rich.png"), 100);
  QImage img(QString::fromStdString(files.at(0)));
  const int y = qRound((r.Page.MarginTop + 11) / 25.4 * 100), x = qRound(100 / 25.4 * 100);
  EXPECT_LT(img.pixelColor(x, y).lightness(), 128);
  EXPECT_GT(img.pixelColor(x, y + 8).lightness(), 200);
}

TEST(ReportPdf, LandscapePagesComeOutWide) {
  TkbmMemTable sales;
  tl::test::FillSales(sales, kSales);
  TReport r;
  r.Page.Landscape = true;
  tl::test::BuildGroupedReport(r, &sales);
  const std::string file = tl::test::TempPath("landscape.pdf");
  r.SaveToPdf(file);
  const std::string cmd = "pdfinfo '" + file + "' > '" + file + ".info'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string info = tl::ReadFileBytes(file + ".info");
  EXPECT_NE(info.find("842 x 595"), std::string::npos) << info; // A4 in points, wide
}

TEST(ReportExports, TextHtmlSpreadsheetAndPictures) {
  TkbmMemTable sales;
  tl::test::FillSales(sales, kSales);
  TReport r;
  tl::test::BuildGroupedReport(r, &sales);
  TReportObject pic;
  pic.Kind = okPicture;
  pic.Width = pic.Height = 5;
  pic.Picture = std::make_shared<const std::string>(TinyPng());
  r.FindBand("Summary")->AddObject(pic);

  const std::string text = r.AsText();
  EXPECT_NE(text.find("Kantoor <De Linde> 45,25\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Eindtotaal 245,75\n"), std::string::npos) << text;

  const std::string html = r.AsHtml();
  EXPECT_NE(html.find("Kantoor &lt;De Linde&gt;"), std::string::npos);
  EXPECT_NE(html.find("Glazenwasser &amp; Zn"), std::string::npos);
  EXPECT_EQ(html.find("<De Linde>"), std::string::npos);

  const std::string xlsx = tl::test::TempPath("grouped.xlsx");
  r.SaveToXlsx(xlsx);
  const std::string bytes = tl::ReadFileBytes(xlsx);
  ASSERT_GT(bytes.size(), 100u);
  EXPECT_EQ(bytes.substr(0, 2), "PK");

  // One picture per page, of the paper's size at the asked resolution, with the red picture.
  const auto files = r.SaveToPictures(tl::test::TempPath("page.png"), 100);
  ASSERT_EQ(files.size(), 1u);
  QImage img(QString::fromStdString(files[0]));
  EXPECT_EQ(img.width(), qRound(210 / 25.4 * 100));
  EXPECT_EQ(img.height(), qRound(297 / 25.4 * 100));
  const auto &summary = r.Pages()[0].Bands[r.Pages()[0].Bands.size() - 2];
  ASSERT_EQ(summary.Name, "Summary");
  const int px = qRound((r.Page.MarginLeft + 2) / 25.4 * 100), py = qRound((summary.Top + 2) / 25.4 * 100);
  EXPECT_EQ(img.pixelColor(px, py), QColor(Qt::red));
}

TEST(ReportPrinter, PagesGoToThePrinterLayer) {
  TkbmMemTable sales;
  tl::test::FillSales(sales, kSales);
  TReport r;
  tl::test::BuildGroupedReport(r, &sales, 150); // one data band of 150 mm per page
  TPrinter printer;
  printer.SetOutput(pouPdf);
  const std::string file = tl::test::TempPath("printed.pdf");
  printer.SetFileName(file);
  r.Print(&printer);
  EXPECT_EQ(printer.PageCount(), r.PageCount());
  EXPECT_GE(r.PageCount(), 3);
  const std::string text = tl::test::PdfText(file);
  EXPECT_NE(text.find("Kantoor <De Linde>"), std::string::npos) << text;
}

TEST(ReportDefinitions, XmlRoundTripPrintsTheSame) {
  TkbmMemTable sales;
  tl::test::FillSales(sales, kSales);
  TReport r;
  tl::test::BuildGroupedReport(r, &sales);
  r.Page.SetPaper("A5");
  r.Page.Landscape = true;
  r.Variables["Periode"] = Variant("2026-01");
  r.FindBand("PageHeader")->AddText(0, 6, 50, 5, "Periode [Periode]").Font.Bold = true;
  TReportObject box;
  box.Kind = okCheckBox;
  box.Text = "[IIF(AMOUNT > 100, 'T', 'F')]";
  box.Left = 150, box.Width = box.Height = 4;
  r.FindBand("Data")->AddObject(box);
  r.FindBand("Summary")->AddShape(skTopAndBottom, 0, 0, 190, 10).PenWidth = 0.5;
  // The script and the names of its event procedures travel with the definition.
  r.Script = "procedure DataOnBeforePrint(Sender: TfrxComponent);\nbegin\nend;\n\nbegin\nend.";
  r.FindBand("Data")->ScriptOnBeforePrint = "DataOnBeforePrint";
  r.FindBand("Data")->Objects.back().ScriptOnBeforePrint = "CheckOnBeforePrint";
  r.Prepare();
  const std::string xml = r.SaveToXml();

  TReport copy;
  copy.DataSets["Sales"] = &sales;
  copy.LoadFromXml(xml);
  EXPECT_EQ(copy.SaveToXml(), xml);
  EXPECT_EQ(copy.Script, r.Script);
  EXPECT_EQ(copy.FindBand("Data")->ScriptOnBeforePrint, "DataOnBeforePrint");
  EXPECT_EQ(copy.FindBand("Data")->Objects.back().ScriptOnBeforePrint, "CheckOnBeforePrint");
  copy.Prepare();
  ASSERT_EQ(copy.PageCount(), r.PageCount());
  for (int i = 0; i < r.PageCount(); ++i) {
    EXPECT_EQ(copy.Pages()[i].TextLines(), r.Pages()[i].TextLines());
    ASSERT_EQ(copy.Pages()[i].Items.size(), r.Pages()[i].Items.size());
    for (size_t j = 0; j < r.Pages()[i].Items.size(); ++j) {
      EXPECT_EQ(copy.Pages()[i].Items[j].Kind, r.Pages()[i].Items[j].Kind);
      EXPECT_EQ(copy.Pages()[i].Items[j].Checked, r.Pages()[i].Items[j].Checked);
      EXPECT_EQ(copy.Pages()[i].Items[j].Font, r.Pages()[i].Items[j].Font);
    }
  }
}

TEST(ReportDefinitions, BadDefinitionsChangeNothing) {
  TkbmMemTable sales;
  tl::test::FillSales(sales, kSales);
  const char *bad[] = {
      "<report><band kind=\"Nonsense\" name=\"x\"/></report>",
      "<report><band kind=\"MasterData\" name=\"x\" dataset=\"Onbekend\"/></report>",
      "<report><band kind=\"MasterData\" name=\"x\" height=\"hoog\"/></report>",
      "<report><text left=\"0\"/></report>",
      "<report><band kind=\"MasterData\" name=\"x\">",
      "<rapport/>",
  };
  for (const char *xml : bad) {
    SCOPED_TRACE(xml);
    TReport r;
    tl::test::BuildGroupedReport(r, &sales);
    const std::string before = r.SaveToXml();
    EXPECT_THROW(r.LoadFromXml(xml), EReportError);
    EXPECT_EQ(r.SaveToXml(), before);
  }
}
