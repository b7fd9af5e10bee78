#include "platform/report/ReportExport2.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <vector>

#include "platform/report/ReportImpl.h"
#include "platform/rtl/FileUtils.h"

namespace tl::report {

namespace {

// The code points of UTF-8 text; a broken sequence gives the replacement character.
std::vector<uint32_t> CodePoints(const std::string &s) {
  std::vector<uint32_t> out;
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    const int n = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
    bool ok = n > 0 && i + n < s.size();
    uint32_t cp = c & (0x3F >> n);
    for (int k = 1; ok && k <= n; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      ok = (cc >> 6) == 2;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(n) + 1;
  }
  return out;
}

std::string RtfEscape(const std::string &text) {
  std::string out;
  for (uint32_t cp : CodePoints(text)) {
    if (cp == '\\' || cp == '{' || cp == '}') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp == '\n') {
      out += "\\line ";
    } else if (cp == '\r') {
    } else if (cp == '\t') {
      out += "\\tab ";
    } else if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp <= 0xFFFF) {
      // Signed 16 bits, as rich text wants them, with "?" for readers without Unicode.
      out += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(cp))) + "?";
    } else {
      const uint32_t v = cp - 0x10000;
      for (uint32_t unit : {0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF)})
        out += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(unit))) + "?";
    }
  }
  return out;
}

int Twips(double mm) { return static_cast<int>(std::lround(mm * 1440.0 / 25.4)); }

std::string XmlEscape(const std::string &s) {
  std::string out;
  for (char c : s) switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\r': break;
    case '\n': out += "&#10;"; break;
    default:
      // Control characters have no place in XML 1.0.
      if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
  return out;
}

QImage PageImage(const TReport &report, int index, int dpi) {
  const double k = dpi / 25.4;
  QImage img(static_cast<int>(std::lround(report.Page.Width() * k)), static_cast<int>(std::lround(report.Page.Height() * k)),
             QImage::Format_RGB32);
  img.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
  img.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
  img.fill(Qt::white);
  QPainter p(&img);
  PaintPage(report, index, &p, dpi);
  p.end();
  return img;
}

void Put16(std::string &out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string &out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void Set32(std::string &out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// PackBits of one row: runs of two or more equal bytes as a repeat, the rest as literals.
void PackBits(const uint8_t *row, size_t n, std::string &out) {
  size_t i = 0;
  while (i < n) {
    size_t run = 1;
    while (i + run < n && run < 128 && row[i + run] == row[i]) ++run;
    if (run >= 2) {
      out += static_cast<char>(static_cast<int8_t>(1 - static_cast<int>(run)));
      out += static_cast<char>(row[i]);
      i += run;
      continue;
    }
    size_t start = i, len = 0;
    while (i < n && len < 128) {
      if (i + 1 < n && row[i + 1] == row[i]) break;
      ++i;
      ++len;
    }
    out += static_cast<char>(len - 1);
    out.append(reinterpret_cast<const char *>(row + start), len);
  }
}

// The GIF palette: the 216 colours of the web cube and 40 greys.
struct TGifPalette {
  uint8_t Rgb[256][3];
  TGifPalette() {
    int n = 0;
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b, ++n) {
          Rgb[n][0] = static_cast<uint8_t>(r * 51);
          Rgb[n][1] = static_cast<uint8_t>(g * 51);
          Rgb[n][2] = static_cast<uint8_t>(b * 51);
        }
    for (int i = 0; i < 40; ++i, ++n)
      Rgb[n][0] = Rgb[n][1] = Rgb[n][2] = static_cast<uint8_t>(std::lround(i * 255.0 / 39));
  }
  static uint8_t Index(int r, int g, int b) {
    if (std::abs(r - g) < 8 && std::abs(g - b) < 8) return static_cast<uint8_t>(216 + std::lround((r + g + b) / 3.0 * 39 / 255));
    auto level = [](int v) { return static_cast<int>(std::lround(v / 51.0)); };
    return static_cast<uint8_t>(level(r) * 36 + level(g) * 6 + level(b));
  }
};

// LZW codes of the picture, packed low bit first into sub-blocks of at most 255 bytes.
class TGifLzw {
public:
  explicit TGifLzw(std::string &out) : FOut(out), FTree(4096 * 256, 0) {}
  void Encode(const std::vector<uint8_t> &pixels) {
    constexpr int minCodeSize = 8;
    const uint32_t clearCode = 1u << minCodeSize;
    FOut += static_cast<char>(minCodeSize);
    uint32_t codeSize = minCodeSize + 1, maxCode = clearCode + 1;
    Write(clearCode, codeSize);
    int32_t cur = -1;
    for (uint8_t v : pixels) {
      if (cur < 0) {
        cur = v;
        continue;
      }
      uint16_t &next = FTree[static_cast<size_t>(cur) * 256 + v];
      if (next) {
        cur = next;
        continue;
      }
      Write(static_cast<uint32_t>(cur), codeSize);
      next = static_cast<uint16_t>(++maxCode);
      if (maxCode >= (1u << codeSize)) ++codeSize;
      if (maxCode == 4095) {
        Write(clearCode, codeSize);
        std::fill(FTree.begin(), FTree.end(), 0);
        codeSize = minCodeSize + 1;
        maxCode = clearCode + 1;
      }
      cur = v;
    }
    if (cur >= 0) Write(static_cast<uint32_t>(cur), codeSize);
    Write(clearCode, codeSize);
    Write(clearCode + 1, minCodeSize + 1);
    while (FBits > 0) Flush8();
    FlushBlock();
    FOut += '\0';
  }

private:
  void Write(uint32_t code, uint32_t size) {
    FAcc |= code << FBits;
    FBits += size;
    while (FBits >= 8) Flush8();
  }
  void Flush8() {
    FBlock += static_cast<char>(FAcc & 0xFF);
    FAcc >>= 8;
    FBits = FBits >= 8 ? FBits - 8 : 0;
    if (FBlock.size() == 255) FlushBlock();
  }
  void FlushBlock() {
    if (FBlock.empty()) return;
    FOut += static_cast<char>(FBlock.size());
    FOut += FBlock;
    FBlock.clear();
  }
  std::string &FOut;
  std::vector<uint16_t> FTree;
  std::string FBlock;
  uint32_t FAcc = 0, FBits = 0;
};

} // namespace

std::string AsRtf(TReport &report) {
  report.EnsurePrepared();
  const TReportPage &page = report.Page;
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}";
  out += "\\paperw" + std::to_string(Twips(page.Width())) + "\\paperh" + std::to_string(Twips(page.Height()));
  out += "\\margl" + std::to_string(Twips(page.MarginLeft)) + "\\margr" + std::to_string(Twips(page.MarginRight));
  out += "\\margt" + std::to_string(Twips(page.MarginTop)) + "\\margb" + std::to_string(Twips(page.MarginBottom));
  if (page.Landscape) out += "\\landscape";
  out += "\n";
  for (int i = 0; i < report.PageCount(); ++i) {
    if (i > 0) out += "\\page\n";
    for (auto &row : TextRows(report.Pages()[i])) {
      // What you see: every text at its place on the line, through a tab stop at its left.
      out += "\\pard\\plain\\f0\\fs" + std::to_string(std::max(2, static_cast<int>(std::lround(row.front()->Font.Size * 2))));
      for (size_t c = 1; c < row.size(); ++c)
        out += "\\tx" + std::to_string(std::max(0, Twips(row[c]->Left - page.MarginLeft)));
      out += " ";
      for (size_t c = 0; c < row.size(); ++c) {
        if (c > 0) out += "\\tab ";
        if (row[c]->Font.Bold) out += "{\\b ";
        out += RtfEscape(row[c]->Text);
        if (row[c]->Font.Bold) out += "}";
      }
      out += "\\par\n";
    }
  }
  out += "}";
  return out;
}

void SaveToRtf(TReport &report, const std::string &fileName) { WriteFileBytes(fileName, AsRtf(report)); }

std::string AsSpreadsheetXml(TReport &report) {
  report.EnsurePrepared();
  // The columns: every left edge of a text on any page, to the millimetre.
  std::set<long> lefts;
  for (auto &p : report.Pages())
    for (auto &row : TextRows(p))
      for (auto *t : row) lefts.insert(std::lround(t->Left));
  const std::vector<long> columns(lefts.begin(), lefts.end());
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
                    "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                    "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
                    "<Styles><Style ss:ID=\"b\"><Font ss:Bold=\"1\"/></Style></Styles>\n"
                    "<Worksheet ss:Name=\"" + XmlEscape(report.Title.empty() ? std::string("Rapport") : report.Title.substr(0, 31)) +
                    "\">\n<Table>\n";
  for (auto &p : report.Pages())
    for (auto &row : TextRows(p)) {
      out += "<Row>";
      for (auto *t : row) {
        const long col = std::lower_bound(columns.begin(), columns.end(), std::lround(t->Left)) - columns.begin() + 1;
        out += "<Cell ss:Index=\"" + std::to_string(col) + "\"" + (t->Font.Bold ? " ss:StyleID=\"b\"" : "") + ">";
        if (t->IsNumber) {
          char buf[64];
          std::snprintf(buf, sizeof buf, "%.15g", t->Number);
          out += std::string("<Data ss:Type=\"Number\">") + buf + "</Data>";
        } else {
          out += "<Data ss:Type=\"String\">" + XmlEscape(t->Text) + "</Data>";
        }
        out += "</Cell>";
      }
      out += "</Row>\n";
    }
  out += "</Table>\n</Worksheet>\n</Workbook>\n";
  return out;
}

void SaveToSpreadsheetXml(TReport &report, const std::string &fileName) {
  WriteFileBytes(fileName, AsSpreadsheetXml(report));
}

std::string AsCsv(TReport &report, const std::string &separator) {
  report.EnsurePrepared();
  std::string out;
  for (auto &p : report.Pages())
    for (auto &row : TextRows(p)) {
      for (size_t c = 0; c < row.size(); ++c) {
        if (c > 0) out += separator;
        const std::string &t = row[c]->Text;
        if (t.find(separator) != std::string::npos || t.find_first_of("\"\r\n") != std::string::npos) {
          out += '"';
          for (char ch : t) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
          out += '"';
        } else {
          out += t;
        }
      }
      out += "\r\n";
    }
  return out;
}

void SaveToCsv(TReport &report, const std::string &fileName, const std::string &separator) {
  WriteFileBytes(fileName, AsCsv(report, separator));
}

std::string AsTiff(TReport &report, int dpi) {
  report.EnsurePrepared();
  std::string out = "II";
  Put16(out, 42);
  size_t nextIfdAt = out.size();
  Put32(out, 0);
  const int pages = report.PageCount();
  for (int i = 0; i < pages; ++i) {
    const QImage img = PageImage(report, i, dpi);
    const int w = img.width(), h = img.height();
    const size_t stripAt = out.size();
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
      const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
      for (int x = 0; x < w; ++x) {
        row[3 * x] = static_cast<uint8_t>(qRed(line[x]));
        row[3 * x + 1] = static_cast<uint8_t>(qGreen(line[x]));
        row[3 * x + 2] = static_cast<uint8_t>(qBlue(line[x]));
      }
      PackBits(row.data(), row.size(), out);
    }
    const size_t stripBytes = out.size() - stripAt;
    if (out.size() % 2) out += '\0';
    // Values that do not fit in an entry stand before the directory.
    const size_t bitsAt = out.size();
    for (int k = 0; k < 3; ++k) Put16(out, 8);
    const size_t resAt = out.size();
    Put32(out, static_cast<uint32_t>(dpi));
    Put32(out, 1);
    Set32(out, nextIfdAt, static_cast<uint32_t>(out.size()));
    struct Entry {
      uint16_t tag, type;
      uint32_t count, value;
    } const entries[] = {
        {254, 4, 1, 2},                                  // a page of a document
        {256, 4, 1, static_cast<uint32_t>(w)},
        {257, 4, 1, static_cast<uint32_t>(h)},
        {258, 3, 3, static_cast<uint32_t>(bitsAt)},
        {259, 3, 1, 32773},                              // PackBits
        {262, 3, 1, 2},                                  // RGB
        {273, 4, 1, static_cast<uint32_t>(stripAt)},
        {277, 3, 1, 3},
        {278, 4, 1, static_cast<uint32_t>(h)},
        {279, 4, 1, static_cast<uint32_t>(stripBytes)},
        {282, 5, 1, static_cast<uint32_t>(resAt)},
        {283, 5, 1, static_cast<uint32_t>(resAt)},
        {296, 3, 1, 2},                                  // inches
        {297, 3, 2, static_cast<uint32_t>(i) | (static_cast<uint32_t>(pages) << 16)},
    };
    Put16(out, sizeof entries / sizeof entries[0]);
    for (auto &e : entries) {
      Put16(out, e.tag);
      Put16(out, e.type);
      Put32(out, e.count);
      if (e.type == 3 && e.count == 1) {
        Put16(out, e.value);
        Put16(out, 0);
      } else {
        Put32(out, e.value);
      }
    }
    nextIfdAt = out.size();
    Put32(out, 0);
  }
  return out;
}

void SaveToTiff(TReport &report, const std::string &fileName, int dpi) { WriteFileBytes(fileName, AsTiff(report, dpi)); }

std::string AsGif(TReport &report, int dpi) {
  report.EnsurePrepared();
  static const TGifPalette palette;
  std::vector<QImage> pages;
  for (int i = 0; i < report.PageCount(); ++i) pages.push_back(PageImage(report, i, dpi));
  const int w = pages.empty() ? 1 : pages.front().width(), h = pages.empty() ? 1 : pages.front().height();
  std::string out = "GIF89a";
  Put16(out, static_cast<uint32_t>(w));
  Put16(out, static_cast<uint32_t>(h));
  out += static_cast<char>(0xF7); // a global table of 256 colours
  out += '\0';
  out += '\0';
  for (auto &c : palette.Rgb) out.append(reinterpret_cast<const char *>(c), 3);
  for (auto &img : pages) {
    // One frame per page, each replacing the one before.
    out += "\x21\xF9\x04";
    out += static_cast<char>(0x08);
    Put16(out, 0);
    out += '\0';
    out += '\0';
    out += '\x2C';
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint32_t>(img.width()));
    Put16(out, static_cast<uint32_t>(img.height()));
    out += '\0';
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(img.width()) * img.height());
    for (int y = 0; y < img.height(); ++y) {
      const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
      for (int x = 0; x < img.width(); ++x) pixels.push_back(TGifPalette::Index(qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
    }
    TGifLzw(out).Encode(pixels);
  }
  out += '\x3B';
  return out;
}

void SaveToGif(TReport &report, const std::string &fileName, int dpi) { WriteFileBytes(fileName, AsGif(report, dpi)); }

} // namespace tl::report
