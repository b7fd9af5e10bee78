#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QXmlStreamReader>

#include "ReportFixture.h"
#include "platform/report/ReportExport2.h"
#include "platform/rtf/Rtf.h"
#include "platform/rtl/FileUtils.h"

using namespace tl::report;
using tl::test::TSale;

namespace {

// Enough rows for several pages, with texts that each format must carry safely.
std::vector<TSale> ManySales() {
  std::vector<TSale> rows = {{"Noord", "Café {Ñandú}", 120.5}, {"Noord", "Bakker; Zn", 80}, {"Noord", "Glazenwasser & \"Zn\"", 10}};
  static std::vector<std::string> names;
  names.clear();
  for (int i = 0; i < 60; ++i) names.push_back("Klant " + std::to_string(i + 1));
  for (auto &n : names) rows.push_back({"Zuid", n.c_str(), 1});
  return rows;
}

struct Built {
  TkbmMemTable Sales;
  TReport Report;
  std::vector<TSale> Rows = ManySales();
  Built() {
    tl::test::FillSales(Sales, Rows);
    tl::test::BuildGroupedReport(Report, &Sales, 12);
    Report.Prepare();
  }
};

uint32_t Get16(const std::string &b, size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
uint32_t Get32(const std::string &b, size_t at) { return Get16(b, at) | Get16(b, at + 2) << 16; }

// A TIFF read the way a viewer reads it: the directories in their chain, each page's strip
// unpacked.
struct TTiffPage {
  uint32_t Width = 0, Height = 0;
  std::vector<uint8_t> Rgb;
};
std::vector<TTiffPage> ReadTiff(const std::string &b) {
  std::vector<TTiffPage> pages;
  EXPECT_EQ(b.substr(0, 4), std::string("II*\0", 4));
  for (uint32_t ifd = Get32(b, 4); ifd != 0; ifd = Get32(b, ifd + 2 + 12 * Get16(b, ifd))) {
    TTiffPage page;
    uint32_t offset = 0, bytes = 0, compression = 0, samples = 0;
    for (uint32_t e = 0; e < Get16(b, ifd); ++e) {
      const size_t at = ifd + 2 + 12 * e;
      const uint32_t tag = Get16(b, at), type = Get16(b, at + 2);
      const uint32_t value = type == 3 ? Get16(b, at + 8) : Get32(b, at + 8);
      if (tag == 256) page.Width = value;
      if (tag == 257) page.Height = value;
      if (tag == 259) compression = value;
      if (tag == 273) offset = value;
      if (tag == 277) samples = value;
      if (tag == 279) bytes = value;
    }
    EXPECT_EQ(compression, 32773u);
    EXPECT_EQ(samples, 3u);
    for (size_t i = offset; i < offset + bytes;) {
      const auto n = static_cast<int8_t>(b[i++]);
      if (n >= 0) {
        for (int k = 0; k <= n; ++k) page.Rgb.push_back(static_cast<uint8_t>(b[i++]));
      } else if (n != -128) {
        for (int k = 0; k < 1 - n; ++k) page.Rgb.push_back(static_cast<uint8_t>(b[i]));
        ++i;
      }
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

QImage Reference(const TReport &r, int index, int dpi) {
  const double k = dpi / 25.4;
  QImage img(qRound(r.Page.Width() * k), qRound(r.Page.Height() * k), QImage::Format_RGB32);
  img.setDotsPerMeterX(qRound(dpi / 0.0254));
  img.setDotsPerMeterY(qRound(dpi / 0.0254));
  img.fill(Qt::white);
  {
    QPainter p(&img);
    PaintPage(r, index, &p, dpi);
  }
  return img;
}

} // namespace

TEST(ReportExportsMore, RichTextHoldsEveryLineWithAPageBreakBetweenPages) {
  Built b;
  ASSERT_GE(b.Report.PageCount(), 3);
  const std::string rtf = AsRtf(b.Report);
  ASSERT_TRUE(tl::rtf::LooksLikeRtf(rtf));
  const std::string text = tl::rtf::RtfToPlainText(rtf);
  const std::string last = "Pagina " + std::to_string(b.Report.PageCount()) + " van " + std::to_string(b.Report.PageCount());
  for (const std::string &line : {std::string("Café {Ñandú}"), std::string("Glazenwasser & \"Zn\""), std::string("Klant 60"),
                                   std::string("Eindtotaal"), last})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text.substr(0, 400);
  size_t breaks = 0;
  for (size_t at = rtf.find("\\page\n"); at != std::string::npos; at = rtf.find("\\page\n", at + 1)) ++breaks;
  EXPECT_EQ(breaks, static_cast<size_t>(b.Report.PageCount() - 1));
}

TEST(ReportExportsMore, SpreadsheetXmlParsesWithTextsAndNumbersInColumns) {
  Built b;
  const std::string xml = AsSpreadsheetXml(b.Report);
  QXmlStreamReader reader(QByteArray::fromStdString(xml));
  std::vector<std::pair<std::string, std::string>> cells; // type, text
  int rows = 0;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement() && reader.name() == u"Row") ++rows;
    if (reader.isStartElement() && reader.name() == u"Data") {
      const std::string type = reader.attributes().value("ss:Type").toString().toStdString();
      cells.emplace_back(type, reader.readElementText().toStdString());
    }
  }
  ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  EXPECT_GT(rows, 60);
  auto has = [&](const std::string &type, const std::string &text) {
    return std::find(cells.begin(), cells.end(), std::make_pair(type, text)) != cells.end();
  };
  EXPECT_TRUE(has("String", "Glazenwasser & \"Zn\""));
  EXPECT_TRUE(has("String", "Café {Ñandú}"));
  EXPECT_TRUE(has("Number", "120.5"));
}

TEST(ReportExportsMore, CsvQuotesWhatHoldsTheSeparator) {
  Built b;
  const std::string csv = AsCsv(b.Report);
  EXPECT_NE(csv.find("\"Bakker; Zn\";80,00\r\n"), std::string::npos) << csv.substr(0, 300);
  EXPECT_NE(csv.find("\"Glazenwasser & \"\"Zn\"\"\";10,00\r\n"), std::string::npos);
  EXPECT_NE(csv.find("Klant 7;1,00\r\n"), std::string::npos);
}

TEST(ReportExportsMore, TiffHoldsEveryPageAsItIsPainted) {
  Built b;
  const int dpi = 50;
  const std::string file = tl::test::TempPath("pages.tif");
  SaveToTiff(b.Report, file, dpi);
  const auto pages = ReadTiff(tl::ReadFileBytes(file));
  ASSERT_EQ(pages.size(), static_cast<size_t>(b.Report.PageCount()));
  for (int i = 0; i < b.Report.PageCount(); ++i) {
    const QImage ref = Reference(b.Report, i, dpi);
    ASSERT_EQ(pages[i].Width, static_cast<uint32_t>(ref.width()));
    ASSERT_EQ(pages[i].Height, static_cast<uint32_t>(ref.height()));
    ASSERT_EQ(pages[i].Rgb.size(), static_cast<size_t>(ref.width()) * ref.height() * 3);
    int differing = 0, dark = 0;
    for (int y = 0; y < ref.height(); ++y)
      for (int x = 0; x < ref.width(); ++x) {
        const uint8_t *px = &pages[i].Rgb[(static_cast<size_t>(y) * ref.width() + x) * 3];
        const QRgb want = ref.pixel(x, y);
        differing += px[0] != qRed(want) || px[1] != qGreen(want) || px[2] != qBlue(want);
        dark += px[0] < 128;
      }
    EXPECT_EQ(differing, 0) << "page " << i + 1;
    EXPECT_GT(dark, 50) << "page " << i + 1;
  }
}

TEST(ReportExportsMore, GifHasAFramePerPageThatReadersLoad) {
  Built b;
  const int dpi = 50;
  const std::string bytes = AsGif(b.Report, dpi);
  QByteArray data = QByteArray::fromStdString(bytes);
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "gif");
  ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
  EXPECT_EQ(reader.imageCount(), b.Report.PageCount());
  int frames = 0;
  for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
    const QImage ref = Reference(b.Report, frames, dpi);
    ASSERT_EQ(frame.size(), ref.size());
    // The palette's greys lie 6.5 apart: a pixel may move half a step, no more.
    int off = 0;
    for (int y = 0; y < ref.height(); ++y)
      for (int x = 0; x < ref.width(); ++x)
        off += std::abs(qGray(frame.pixel(x, y)) - qGray(ref.pixel(x, y))) > 4;
    EXPECT_EQ(off, 0) << "frame " << frames + 1;
    ++frames;
  }
  EXPECT_EQ(frames, b.Report.PageCount());
}
