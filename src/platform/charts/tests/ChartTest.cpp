// Charts over a data set and over values: what is drawn, and the PNG, PDF and printed pages.

#include <gtest/gtest.h>

#include <fstream>

#include <QImage>

#include "platform/charts/Chart.h"
#include "platform/db/kbmMemTable.h"
#include "platform/print/Printers.h"
#include "platform/report/Report.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestKit.h"

namespace {

std::string ReadFile(const std::string &name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Width and height from a PNG file's header chunk.
bool PngSize(const std::string &bytes, int &w, int &h) {
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0) return false;
  auto be = [&](size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  w = static_cast<int>(be(16));
  h = static_cast<int>(be(20));
  return true;
}

class ChartTest : public ::testing::Test {
protected:
  void SetUp() override {
    FForm = TCustomForm::Create<TForm>(nullptr);
    FForm->SetBounds(0, 0, 700, 500);
    FRates = new TkbmMemTable(FForm);
    FRates->FieldDefs().Add("CTH_DATE", ftDateTime);
    FRates->FieldDefs().Add("CTH_TARIFF", ftFloat);
    FRates->FieldDefs().Add("LABEL", ftString, 20);
    FRates->CreateTable();
    FRates->Open();
    // A rate raised four times, with one row without an amount.
    struct Row {
      TDateTime date;
      double amount;
    } rows[] = {{EncodeDate(2022, 1, 1), 21.50}, {EncodeDate(2023, 1, 1), 22.40}, {EncodeDate(2023, 7, 1), 0},
                {EncodeDate(2024, 1, 1), 23.10}, {EncodeDate(2025, 1, 1), 24.05}};
    for (const Row &r : rows)
      FRates->AppendRecord({Variant::FromDate(r.date), r.amount ? Variant(r.amount) : Variant::Null(),
                            Variant(FormatDateTime("dd.mm.yyyy", r.date))});
    FRates->First();
    FChart = new TChart(FForm);
    FChart->SetParent(FForm);
    FChart->SetBounds(0, 0, 680, 480);
  }
  void TearDown() override { FForm->Free(); }
  TForm *FForm = nullptr;
  TkbmMemTable *FRates = nullptr;
  TChart *FChart = nullptr;
};

} // namespace

TEST_F(ChartTest, ALineOverADataSetDrawsOnePointPerRowAndSavesAPngOfTheAskedSize) {
  FChart->SetTitle("Price evolution for all rates on contract no. 1204");
  FChart->BottomAxis().DateTimeFormat = "dd,MM,yyyy";
  FChart->BottomAxis().LabelsAngle = 90;
  auto *line = FChart->AddSeries<TLineSeries>();
  line->SetXValuesDateTime(true);
  line->SetMarksVisible(true);
  line->SetDataSet(FRates, "CTH_DATE", "CTH_TARIFF", "LABEL");
  ASSERT_EQ(4, line->Count()); // the row without an amount is skipped
  EXPECT_EQ(EncodeDate(2023, 1, 1), line->Points(1).X);
  EXPECT_DOUBLE_EQ(23.10, line->Points(2).Y);
  EXPECT_EQ("01.01.2024", line->Points(2).Label);
  EXPECT_EQ(4, FChart->DrawnPointCount(0));

  // Shown in its window, the drawing follows the data set.
  FForm->Show();
  tl::test::Realize(FForm);
  FRates->AppendRecord({Variant::FromDate(EncodeDate(2026, 1, 1)), Variant(25.0), Variant("01.01.2026")});
  FChart->RefreshData();
  EXPECT_EQ(5, FChart->DrawnPointCount(0));

  struct Size {
    int w, h;
  } sizes[] = {{640, 480}, {300, 200}};
  for (const Size &s : sizes) {
    std::string file = tl::test::TempDir() + "/rates_" + std::to_string(s.w) + ".png";
    FChart->SaveToPng(file, s.w, s.h);
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(ReadFile(file), w, h));
    EXPECT_EQ(s.w, w);
    EXPECT_EQ(s.h, h);
  }
  // Without a size, the control's.
  std::string file = tl::test::TempDir() + "/rates_control.png";
  FChart->SaveToPng(file);
  int w = 0, h = 0;
  ASSERT_TRUE(PngSize(ReadFile(file), w, h));
  EXPECT_EQ(680, w);
  EXPECT_EQ(480, h);
}

TEST_F(ChartTest, BarsAndPiesFromValuesAndTheirDrawing) {
  auto *bars = FChart->AddSeries<TBarSeries>();
  bars->SetTitle("Omzet");
  const double months[] = {1200, 900, 1500};
  const char *names[] = {"jan", "feb", "mrt"};
  for (int i = 0; i < 3; ++i) bars->Add(months[i], names[i]);
  auto *costs = FChart->AddSeries<TBarSeries>();
  costs->Add(700);
  costs->Add(650);
  EXPECT_EQ(3, FChart->DrawnPointCount(0));
  EXPECT_EQ(2, FChart->DrawnPointCount(1));

  TChart *pieChart = nullptr;
  TCustomForm *window = ShowChartWindow(FForm, "Ziekteverzuim", &pieChart);
  ASSERT_NE(nullptr, pieChart);
  EXPECT_EQ("Ziekteverzuim", window->Caption());
  auto *pie = pieChart->AddSeries<TPieSeries>();
  pie->SetMarksVisible(true);
  pie->Add(12, "Kort", clRed);
  pie->Add(3, "Lang", clBlue);
  EXPECT_EQ(2, pieChart->DrawnPointCount(0));

  // The picture is painted: a plain white image would mean nothing was drawn.
  std::string file = tl::test::TempDir() + "/bars.png";
  FChart->SaveToPng(file, 400, 300);
  std::string bytes = ReadFile(file);
  EXPECT_GT(bytes.size(), 2000u);
}

TEST_F(ChartTest, PrintedAndSavedAsPdfThroughThePrintLayer) {
  auto *line = FChart->AddSeries<TLineSeries>();
  line->SetDataSet(FRates, "", "CTH_TARIFF");
  auto printer = std::make_unique<TPrinter>();
  std::string file = tl::test::TempDir() + "/rates.pdf";
  FChart->SaveToPdf(file, printer.get());
  EXPECT_EQ(0, ReadFile(file).rfind("%PDF-", 0));
  EXPECT_EQ(1, printer->PageCount());
  EXPECT_EQ(pouPrinter, printer->Output()); // the printer's own output is back

  // On a report page: the chart paints into the rectangle it is given.
  auto page = printer->PageBitmap(0, 50);
  ASSERT_NE(nullptr, page);
  EXPECT_GT(page->Width(), 0);

  tl::test::ScriptedDialogs dialogs;
  dialogs.OnModal([](TCustomForm *) {});
  FChart->Preview(printer.get());
  EXPECT_EQ(1, dialogs.Count(tl::DialogRequest::Modal));
}

TEST_F(ChartTest, ShownInAReportAsThePictureOfAPictureObject) {
  auto *bars = FChart->AddSeries<TBarSeries>();
  bars->SetDataSet(FRates, "", "CTH_TARIFF", "LABEL");
  bars->SetSeriesColor(clNavy);
  tl::report::TReport report;
  tl::report::TReportBand &title = report.AddBand(tl::report::bkTitle, "Title", 90);
  tl::report::TReportObject pic;
  pic.Kind = tl::report::okPicture;
  pic.Left = 10;
  pic.Width = 160;
  pic.Height = 80;
  pic.KeepAspect = false;
  pic.Picture = std::make_shared<const std::string>(FChart->PngBytes(800, 400));
  title.AddObject(pic);
  const auto files = report.SaveToPictures(tl::test::TempDir() + "/chart_report.png", 50);
  ASSERT_EQ(1u, files.size());
  QImage page(QString::fromStdString(files[0]));
  ASSERT_FALSE(page.isNull());
  // The navy bars stand on the page inside the picture's box.
  int navy = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      QColor c = page.pixelColor(x, y);
      if (c.blue() > 100 && c.red() < 60 && c.green() < 60) ++navy;
    }
  EXPECT_GT(navy, 100);
}
