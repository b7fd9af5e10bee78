#include "platform/print/RichTextPrint.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include "platform/print/Printers.h"
#include "platform/rtf/Rtf.h"
#include "platform/vcl/CanvasImpl.h"
#include "platform/vcl/ControlImpl.h"

namespace tl::print {

int PrintRichText(TPrinter *printer, const std::string &text, const std::string &title) {
  if (!printer) throw EPrinter("No printer given");
  printer->SetTitle(title);
  printer->BeginDoc();
  try {
    QPainter *painter = printer->Canvas()->Impl() ? printer->Canvas()->Impl()->Painter : nullptr;
    if (!painter) throw EPrinter("The printer has no page to paint on");
    QTextDocument doc;
    // Lay the text out on the page itself, so that sizes in points take the paper's pixels.
    doc.documentLayout()->setPaintDevice(painter->device());
    if (!tl::rtf::LooksLikeRtf(text) || !tl::rtf::ReadRtf(text, doc)) doc.setPlainText(tl::vcl::QStr(text));
    doc.setDocumentMargin(0);
    const int w = printer->PageWidth(), h = printer->PageHeight();
    doc.setPageSize(QSizeF(w, h));
    const int pages = doc.pageCount() > 0 ? doc.pageCount() : 1;
    for (int i = 0; i < pages; ++i) {
      if (i > 0) {
        printer->NewPage();
        painter = printer->Canvas()->Impl()->Painter;
      }
      painter->save();
      painter->setClipRect(QRect(0, 0, w, h));
      painter->translate(0, -static_cast<double>(i) * h);
      QAbstractTextDocumentLayout::PaintContext ctx;
      ctx.clip = QRectF(0, static_cast<double>(i) * h, w, h);
      ctx.palette.setColor(QPalette::Text, Qt::black);
      doc.documentLayout()->draw(painter, ctx);
      painter->restore();
    }
    // The layout must not outlive the page it measured on.
    doc.documentLayout()->setPaintDevice(nullptr);
    printer->EndDoc();
    return pages;
  } catch (...) {
    printer->Abort();
    throw;
  }
}

} // namespace tl::print
