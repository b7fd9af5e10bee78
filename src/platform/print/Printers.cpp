#include "platform/print/Printers.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

#include "platform/rtl/Classes.h"
#include "platform/vcl/CanvasImpl.h"
#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/Dialogs.h"

namespace tl::print {

// A recorded page that measures like the paper at the printer's resolution, so that fonts
// in points take the same pixels while recording as on the paper.
class PagePicture : public QPicture {
public:
  PagePicture(int w, int h, int dpi) : W(w), H(h), Dpi(dpi) {}
  int W, H, Dpi;

protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
    case PdmWidth: return W;
    case PdmHeight: return H;
    case PdmWidthMM: return static_cast<int>(std::lround(W * 25.4 / Dpi));
    case PdmHeightMM: return static_cast<int>(std::lround(H * 25.4 / Dpi));
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return Dpi;
    default: return QPicture::metric(m);
    }
  }
};

struct PrinterImpl {
  std::vector<std::unique_ptr<PagePicture>> Pages;
  std::unique_ptr<QPainter> Painter;
  std::unique_ptr<TCanvas> Canvas;
  int OffsetX = 0, OffsetY = 0; // the margins in pixels, where the printable page starts
};

} // namespace tl::print

namespace {

const std::string kPdfPrinter = "PDF";

struct Paper {
  const char *Name;
  double W, H;
  QPageSize::PageSizeId Id;
};
const Paper kPapers[] = {
    {"A3", 297, 420, QPageSize::A3},     {"A4", 210, 297, QPageSize::A4},       {"A5", 148, 210, QPageSize::A5},
    {"Letter", 215.9, 279.4, QPageSize::Letter}, {"Legal", 215.9, 355.6, QPageSize::Legal},
};

QPageLayout LayoutOf(const TPageSetup &s) {
  QPageSize size(QSizeF(s.PaperWidth, s.PaperHeight), QPageSize::Millimeter);
  for (const auto &p : kPapers)
    if (SameText(p.Name, s.PaperName)) size = QPageSize(p.Id);
  return QPageLayout(size, s.Orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

void TPageSetup::SetPaper(const std::string &name) {
  for (const auto &p : kPapers)
    if (SameText(p.Name, name)) {
      PaperName = p.Name;
      PaperWidth = p.W;
      PaperHeight = p.H;
      return;
    }
  throw EPrinter("Unknown paper size: " + name);
}

bool ChoosePageSetup(TPageSetup &setup, const std::string &title) {
  tl::DialogRequest req;
  req.kind = tl::DialogRequest::PageSetup;
  req.Title = title;
  for (const auto &p : kPapers) req.Page.Papers.push_back(p.Name);
  req.Page.PaperName = setup.PaperName;
  req.Page.Landscape = setup.Orientation == poLandscape;
  req.Page.MarginLeft = setup.MarginLeft;
  req.Page.MarginTop = setup.MarginTop;
  req.Page.MarginRight = setup.MarginRight;
  req.Page.MarginBottom = setup.MarginBottom;
  tl::PageSetupValues page;
  if (!tl::Dialogs().PageSetup(req, page)) return false;
  TPageSetup chosen = setup;
  chosen.SetPaper(page.PaperName);
  chosen.Orientation = page.Landscape ? poLandscape : poPortrait;
  chosen.MarginLeft = page.MarginLeft;
  chosen.MarginTop = page.MarginTop;
  chosen.MarginRight = page.MarginRight;
  chosen.MarginBottom = page.MarginBottom;
  const double w = chosen.Orientation == poLandscape ? chosen.PaperHeight : chosen.PaperWidth;
  const double h = chosen.Orientation == poLandscape ? chosen.PaperWidth : chosen.PaperHeight;
  const double margins[] = {chosen.MarginLeft, chosen.MarginTop, chosen.MarginRight, chosen.MarginBottom};
  for (double m : margins)
    if (m < 0) throw EPrinter("A margin cannot be negative.");
  if (chosen.MarginLeft + chosen.MarginRight >= w || chosen.MarginTop + chosen.MarginBottom >= h)
    throw EPrinter("The margins leave no room to print on " + chosen.PaperName + ".");
  setup = chosen;
  return true;
}

TPrinter::TPrinter() : FImpl(std::make_unique<tl::print::PrinterImpl>()), FPrinters(std::make_unique<TStringList>()) {}
TPrinter::~TPrinter() {
  if (FPrinting) {
    FImpl->Canvas.reset();
    if (FImpl->Painter) FImpl->Painter->end();
  }
}

TStrings *TPrinter::Printers() {
  FPrinters->Clear();
  FPrinters->Add(kPdfPrinter);
  tl::vcl::EnsureNativeApp();
  for (const QString &n : QPrinterInfo::availablePrinterNames()) FPrinters->Add(tl::vcl::StdStr(n));
  return FPrinters.get();
}

void TPrinter::SetPrinterIndex(int index) {
  if (FPrinting) throw EPrinter("Printing in progress");
  int count = Printers()->Count();
  if (index == -1) {
    tl::vcl::EnsureNativeApp();
    QString def = QPrinterInfo::defaultPrinterName();
    index = def.isEmpty() ? 0 : std::max(0, FPrinters->IndexOf(tl::vcl::StdStr(def)));
  }
  if (index < 0 || index >= count) throw EPrinter("Printer index out of range");
  FPrinterIndex = index;
}

std::string TPrinter::PrinterName() const {
  if (FPrinters->Count() == 0) const_cast<TPrinter *>(this)->Printers();
  return FPrinterIndex < FPrinters->Count() ? FPrinters->Get(FPrinterIndex) : kPdfPrinter;
}

void TPrinter::SetOrientation(TPrinterOrientation o) {
  if (FPrinting) throw EPrinter("Printing in progress");
  FSetup.Orientation = o;
}
void TPrinter::SetResolution(int dpi) {
  if (FPrinting) throw EPrinter("Printing in progress");
  FResolution = std::clamp(dpi, 72, 1200);
}

int TPrinter::MmToPx(double mm) const { return static_cast<int>(std::lround(mm * FResolution / 25.4)); }
int TPrinter::PaperWidthPx() const {
  return MmToPx(FSetup.Orientation == poLandscape ? FSetup.PaperHeight : FSetup.PaperWidth);
}
int TPrinter::PaperHeightPx() const {
  return MmToPx(FSetup.Orientation == poLandscape ? FSetup.PaperWidth : FSetup.PaperHeight);
}
int TPrinter::PageWidth() const { return PaperWidthPx() - MmToPx(FSetup.MarginLeft) - MmToPx(FSetup.MarginRight); }
int TPrinter::PageHeight() const { return PaperHeightPx() - MmToPx(FSetup.MarginTop) - MmToPx(FSetup.MarginBottom); }

void TPrinter::BeginDoc() {
  if (FPrinting) throw EPrinter("Printing in progress");
  tl::vcl::EnsureNativeApp();
  FImpl->Pages.clear();
  FPrinting = true;
  FAborted = false;
  FPageNumber = 0;
  StartPage();
}

void TPrinter::StartPage() {
  ++FPageNumber;
  FImpl->Pages.push_back(std::make_unique<tl::print::PagePicture>(PaperWidthPx(), PaperHeightPx(), FResolution));
  FImpl->Painter = std::make_unique<QPainter>(FImpl->Pages.back().get());
  FImpl->Painter->setRenderHint(QPainter::Antialiasing, false);
  // The canvas's origin is the printable area's corner, as on the platform's printers.
  FImpl->OffsetX = MmToPx(FSetup.MarginLeft);
  FImpl->OffsetY = MmToPx(FSetup.MarginTop);
  FImpl->Painter->translate(FImpl->OffsetX, FImpl->OffsetY);
  if (!FImpl->Canvas) FImpl->Canvas.reset(tl::vcl::CanvasFromPainter(FImpl->Painter.get()));
  else tl::vcl::AttachPainter(FImpl->Canvas.get(), FImpl->Painter.get());
}

void TPrinter::FinishPage() {
  if (FImpl->Canvas) tl::vcl::DetachPainter(FImpl->Canvas.get());
  if (FImpl->Painter) FImpl->Painter->end();
  FImpl->Painter.reset();
}

void TPrinter::NewPage() {
  if (!FPrinting) throw EPrinter("Printer is not currently printing");
  FinishPage();
  StartPage();
}

TCanvas *TPrinter::Canvas() {
  if (!FImpl->Canvas) FImpl->Canvas.reset(tl::vcl::CanvasFromPainter(nullptr));
  return FImpl->Canvas.get();
}

void TPrinter::Abort() {
  if (!FPrinting) return;
  FinishPage();
  FImpl->Pages.clear();
  FPrinting = false;
  FAborted = true;
}

void TPrinter::EndDoc() {
  if (!FPrinting) throw EPrinter("Printer is not currently printing");
  FinishPage();
  FPrinting = false;
  switch (FOutput) {
  case pouPdf:
    if (FFileName.empty()) throw EPrinter("No file name given for the PDF output");
    SaveToPdf(FFileName);
    break;
  case pouPreview: tl::print::ShowPreview(this); break;
  case pouPrinter:
    if (PrinterName() == kPdfPrinter) {
      if (FFileName.empty()) throw EPrinter("No file name given for the PDF output");
      SaveToPdf(FFileName);
    } else {
      PrintPages();
    }
    break;
  }
}

int TPrinter::PageCount() const { return static_cast<int>(FImpl->Pages.size()); }

void TPrinter::PaintPage(int index, TCanvas *canvas, int width, int height) const {
  if (index < 0 || index >= PageCount()) throw EPrinter("Page index out of range");
  QPainter *p = canvas && canvas->Impl() ? canvas->Impl()->Painter : nullptr;
  if (!p) throw EPrinter("The canvas has no painter");
  p->save();
  p->fillRect(QRect(0, 0, width, height), Qt::white);
  p->scale(static_cast<double>(width) / PaperWidthPx(), static_cast<double>(height) / PaperHeightPx());
  p->drawPicture(0, 0, *FImpl->Pages[index]);
  p->restore();
}

std::unique_ptr<TBitmap> TPrinter::PageBitmap(int index, int dpi) const {
  if (index < 0 || index >= PageCount()) throw EPrinter("Page index out of range");
  int w = static_cast<int>(std::lround(static_cast<double>(PaperWidthPx()) * dpi / FResolution));
  int h = static_cast<int>(std::lround(static_cast<double>(PaperHeightPx()) * dpi / FResolution));
  auto bmp = std::make_unique<TBitmap>(w, h);
  QImage &img = tl::vcl::ImageOf(bmp.get());
  img.fill(Qt::white);
  QPainter p(&img);
  p.scale(static_cast<double>(w) / PaperWidthPx(), static_cast<double>(h) / PaperHeightPx());
  p.drawPicture(0, 0, *FImpl->Pages[index]);
  p.end();
  return bmp;
}

void TPrinter::SaveToPdf(const std::string &fileName) const {
  if (PageCount() == 0) throw EPrinter("There are no pages to print");
  QPdfWriter writer(tl::vcl::QStr(fileName));
  writer.setResolution(FResolution);
  writer.setTitle(tl::vcl::QStr(FTitle));
  writer.setCreator("Tamberlode");
  writer.setPageLayout(LayoutOf(FSetup));
  QPainter p;
  if (!p.begin(&writer)) throw EPrinter("Cannot write the PDF file " + fileName);
  for (int i = 0; i < PageCount(); ++i) {
    if (i > 0) writer.newPage();
    p.drawPicture(0, 0, *FImpl->Pages[i]);
  }
  p.end();
}

void TPrinter::PrintPages() const {
  if (PageCount() == 0) throw EPrinter("There are no pages to print");
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(tl::vcl::QStr(PrinterName()));
  printer.setResolution(FResolution);
  printer.setPageLayout(LayoutOf(FSetup));
  printer.setFullPage(true);
  printer.setCopyCount(FCopies);
  printer.setDocName(tl::vcl::QStr(FTitle));
  QPainter p;
  if (!p.begin(&printer)) throw EPrinter("Cannot print on " + PrinterName());
  double sx = static_cast<double>(printer.width()) / PaperWidthPx();
  double sy = static_cast<double>(printer.height()) / PaperHeightPx();
  for (int i = 0; i < PageCount(); ++i) {
    if (i > 0) printer.newPage();
    p.save();
    p.scale(sx, sy);
    p.drawPicture(0, 0, *FImpl->Pages[i]);
    p.restore();
  }
  p.end();
}

bool TPrinter::ExecuteSetupDialog() {
  TPrinterSetupDialog dlg(nullptr);
  dlg.SetCopies(FCopies);
  dlg.SetPrinterName(PrinterName());
  if (!dlg.Execute()) return false;
  FCopies = std::max(1, dlg.Copies());
  int idx = Printers()->IndexOf(dlg.PrinterName());
  if (idx >= 0) FPrinterIndex = idx;
  return true;
}

namespace {
std::unique_ptr<TPrinter> &ThePrinter() {
  static std::unique_ptr<TPrinter> p;
  return p;
}
} // namespace

TPrinter *Printer() {
  if (!ThePrinter()) ThePrinter() = std::make_unique<TPrinter>();
  return ThePrinter().get();
}

std::unique_ptr<TPrinter> SetPrinter(std::unique_ptr<TPrinter> p) {
  std::unique_ptr<TPrinter> old = std::move(ThePrinter());
  ThePrinter() = std::move(p);
  return old;
}
