// Painting prepared pages with QPainter: for the preview, the printer, PDF and pictures.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <cmath>

#include "platform/print/Printers.h"
#include "platform/report/ReportImpl.h"
#include "platform/rtl/FileUtils.h"
#include "platform/vcl/CanvasImpl.h"

namespace tl::report {

namespace {

QColor ColorOf(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QFont FontOf(const TReportFont &f) {
  QFont q(QString::fromStdString(f.Name));
  q.setPointSizeF(f.Size > 0 ? f.Size : 10);
  q.setBold(f.Bold);
  q.setItalic(f.Italic);
  q.setUnderline(f.Underline);
  return q;
}

class TPagePainter {
public:
  TPagePainter(QPainter &p, double dpi) : P(p), K(dpi / 25.4) {}

  void Paint(const TPreparedPage &page) {
    P.save();
    P.setRenderHint(QPainter::Antialiasing, false);
    for (const TPageItem &it : page.Items) Item(it);
    P.restore();
  }

private:
  QPainter &P;
  double K; // pixels per millimetre

  QRectF Box(const TPageItem &it) const { return QRectF(it.Left * K, it.Top * K, it.Width * K, it.Height * K); }
  QPen Pen(const TPageItem &it) const {
    QPen pen(ColorOf(it.PenColor));
    pen.setWidthF(std::max(it.PenWidth * K, 1.0));
    return pen;
  }

  void Item(const TPageItem &it) {
    const QRectF r = Box(it);
    switch (it.Kind) {
    case okText: {
      if (it.Text.empty()) return;
      QFont f = FontOf(it.Font);
      P.setFont(f);
      P.setPen(ColorOf(it.Font.Color));
      int flags = it.Alignment == taRightJustify ? Qt::AlignRight : (it.Alignment == taCenter ? Qt::AlignHCenter : Qt::AlignLeft);
      flags |= Qt::AlignTop;
      if (it.WordWrap) flags |= Qt::TextWordWrap;
      P.drawText(r, flags, QString::fromStdString(it.Text));
      break;
    }
    case okLine:
      P.setPen(Pen(it));
      if (it.Shape == skVertLine) P.drawLine(QPointF(r.left(), r.top()), QPointF(r.left(), r.bottom()));
      else P.drawLine(QPointF(r.left(), r.top()), QPointF(r.right(), r.top()));
      break;
    case okShape: {
      P.setPen(Pen(it));
      P.setBrush(it.Filled ? QBrush(ColorOf(it.BrushColor)) : Qt::NoBrush);
      switch (it.Shape) {
      case skRectangle: P.drawRect(r); break;
      case skRoundRect: P.drawRoundedRect(r, 2 * K, 2 * K); break;
      case skEllipse: P.drawEllipse(r); break;
      case skHorLine: P.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y())); break;
      case skVertLine: P.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom())); break;
      case skTopAndBottom:
        P.drawLine(r.topLeft(), r.topRight());
        P.drawLine(r.bottomLeft(), r.bottomRight());
        break;
      case skRightAndLeft:
        P.drawLine(r.topLeft(), r.bottomLeft());
        P.drawLine(r.topRight(), r.bottomRight());
        break;
      }
      P.setBrush(Qt::NoBrush);
      break;
    }
    case okCheckBox:
      P.setPen(Pen(it));
      P.setBrush(it.Filled ? QBrush(ColorOf(it.BrushColor)) : Qt::NoBrush);
      P.drawRect(r);
      if (it.Checked) {
        P.drawLine(r.topLeft(), r.bottomRight());
        P.drawLine(r.bottomLeft(), r.topRight());
      }
      P.setBrush(Qt::NoBrush);
      break;
    case okPicture: {
      if (!it.Picture || it.Picture->empty()) return;
      QImage img;
      if (!img.loadFromData(reinterpret_cast<const uchar *>(it.Picture->data()), static_cast<int>(it.Picture->size())))
        return;
      QRectF target = r;
      if (it.KeepAspect && img.width() > 0 && img.height() > 0) {
        const double s = std::min(r.width() / img.width(), r.height() / img.height());
        target = QRectF(r.left(), r.top(), img.width() * s, img.height() * s);
      }
      P.drawImage(target, img);
      break;
    }
    case okRichText: {
      QTextDocument doc;
      doc.setDefaultFont(FontOf(it.Font));
      doc.setHtml(QString::fromStdString(it.Text));
      // The document lays out in points; scale it onto the page's pixels.
      const double scale = K * 25.4 / 72.0;
      doc.setTextWidth(r.width() / scale);
      P.save();
      P.translate(r.topLeft());
      P.scale(scale, scale);
      P.setClipRect(QRectF(0, 0, r.width() / scale, r.height() / scale));
      doc.drawContents(&P);
      P.restore();
      break;
    }
    }
  }
};

QPageLayout LayoutOf(const TReportPage &pg) {
  // The page size in its own orientation, so that landscape pages come out wide.
  QPageSize size(QSizeF(pg.PaperWidth, pg.PaperHeight), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  return QPageLayout(size, pg.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Millimeter);
}

constexpr int kPdfDpi = 600;

void WritePdf(TReport &r, QPdfWriter &w) {
  w.setPageLayout(LayoutOf(r.Page));
  w.setResolution(kPdfDpi);
  w.setTitle(QString::fromStdString(r.Title));
  w.setCreator(QStringLiteral("Tamberlode"));
  QPainter p;
  if (!p.begin(&w)) throw EReportError("PDF kan niet worden geschreven");
  for (int i = 0; i < r.PageCount(); ++i) {
    if (i > 0) w.newPage();
    TPagePainter(p, kPdfDpi).Paint(r.Pages()[i]);
  }
  p.end();
}

} // namespace

void PaintPage(const TReport &report, int index, void *painter, double dpi) {
  if (index < 0 || index >= report.PageCount()) return;
  TPagePainter(*static_cast<QPainter *>(painter), dpi).Paint(report.Pages()[index]);
}

void PaintPreparedPage(const TPreparedPage &page, void *painter, double dpi) {
  TPagePainter(*static_cast<QPainter *>(painter), dpi).Paint(page);
}

void TReport::SaveToPdf(const std::string &fileName) {
  EnsurePrepared();
  const std::string bytes = PdfBytes();
  QFile f(QString::fromStdString(fileName));
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
    throw EReportError("Bestand kan niet worden geschreven: " + fileName);
}

std::string TReport::PdfBytes() {
  EnsurePrepared();
  QByteArray data;
  {
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    QPdfWriter w(&buf);
    WritePdf(*this, w);
  }
  return std::string(data.constData(), static_cast<size_t>(data.size()));
}

void TReportPage::Assign(const TPageSetup &setup) {
  PaperName = setup.PaperName;
  PaperWidth = setup.PaperWidth;
  PaperHeight = setup.PaperHeight;
  Landscape = setup.Orientation == poLandscape;
  MarginLeft = setup.MarginLeft;
  MarginTop = setup.MarginTop;
  MarginRight = setup.MarginRight;
  MarginBottom = setup.MarginBottom;
}

void TReportPage::AssignTo(TPageSetup &setup) const {
  setup.PaperName = PaperName;
  setup.PaperWidth = PaperWidth;
  setup.PaperHeight = PaperHeight;
  setup.Orientation = Landscape ? poLandscape : poPortrait;
  setup.MarginLeft = MarginLeft;
  setup.MarginTop = MarginTop;
  setup.MarginRight = MarginRight;
  setup.MarginBottom = MarginBottom;
}

void TReport::Print(TPrinter *printer) {
  EnsurePrepared();
  if (!printer) printer = ::Printer();
  TPageSetup &s = printer->PageSetup();
  Page.AssignTo(s);
  // The report places everything from the paper's corner; its own margins are in the pages.
  s.MarginLeft = s.MarginTop = s.MarginRight = s.MarginBottom = 0;
  printer->SetTitle(Title);
  printer->BeginDoc();
  try {
    for (int i = 0; i < PageCount(); ++i) {
      if (i > 0) printer->NewPage();
      QPainter *p = printer->Canvas()->Impl()->Painter;
      TPagePainter(*p, printer->Resolution()).Paint(FPages[i]);
    }
  } catch (...) {
    printer->Abort();
    throw;
  }
  printer->EndDoc();
}

std::vector<std::string> TReport::SaveToPictures(const std::string &fileName, int dpi) {
  EnsurePrepared();
  std::vector<std::string> files;
  const std::string ext = ExtractFileExt(fileName);
  const std::string base = fileName.substr(0, fileName.size() - ext.size());
  const double k = dpi / 25.4;
  for (int i = 0; i < PageCount(); ++i) {
    QImage img(static_cast<int>(std::lround(Page.Width() * k)), static_cast<int>(std::lround(Page.Height() * k)),
               QImage::Format_RGB32);
    img.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    img.fill(Qt::white);
    {
      QPainter p(&img);
      TPagePainter(p, dpi).Paint(FPages[i]);
    }
    const std::string name = PageCount() == 1 ? fileName : base + "_" + std::to_string(i + 1) + ext;
    if (!img.save(QString::fromStdString(name))) throw EReportError("Bestand kan niet worden geschreven: " + name);
    files.push_back(name);
  }
  return files;
}

} // namespace tl::report
