#pragma once
// Printing: the list of printers, page setup, a document of pages painted through a TCanvas
// each, and its output to a printer, to a PDF file or to the preview window. Coordinates on
// the canvas are printer pixels at Resolution() dots per inch; fonts are in points.

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"

class TCanvas;
class TStrings;

namespace tl::print {
struct PrinterImpl;
class PageStore;
} // namespace tl::print

enum TPrinterOrientation { poPortrait, poLandscape };
enum TPrintOutput { pouPrinter, pouPdf, pouPreview };

TL_DECLARE_EXCEPTION(EPrinter, Exception)

// Paper and margins, in millimetres.
struct TPageSetup {
  std::string PaperName = "A4";
  double PaperWidth = 210;
  double PaperHeight = 297;
  double MarginLeft = 10, MarginTop = 10, MarginRight = 10, MarginBottom = 10;
  TPrinterOrientation Orientation = poPortrait;
  // Known paper names: A3, A4, A5, Letter, Legal; raises EPrinter for others.
  void SetPaper(const std::string &name);
};

// The user chooses paper, orientation and margins in the page-setup dialog (through the dialog
// service). True when chosen: setup then holds the choice; false when cancelled. A choice whose
// margins leave no room on the paper raises EPrinter and changes nothing.
bool ChoosePageSetup(TPageSetup &setup, const std::string &title = "");

class TPrinter {
public:
  TPrinter();
  ~TPrinter();
  TPrinter(const TPrinter &) = delete;
  TPrinter &operator=(const TPrinter &) = delete;

  // The printers of this machine, the PDF printer first ("PDF"); the default one is chosen.
  TStrings *Printers();
  int PrinterIndex() const { return FPrinterIndex; }
  void SetPrinterIndex(int index); // -1: the default printer
  std::string PrinterName() const;
  // Where EndDoc sends the pages. With pouPdf the file FileName is written.
  TPrintOutput Output() const { return FOutput; }
  void SetOutput(TPrintOutput o) { FOutput = o; }
  const std::string &FileName() const { return FFileName; }
  void SetFileName(const std::string &f) { FFileName = f; }

  TPageSetup &PageSetup() { return FSetup; }
  TPrinterOrientation Orientation() const { return FSetup.Orientation; }
  void SetOrientation(TPrinterOrientation o);
  int Copies() const { return FCopies; }
  void SetCopies(int c) { FCopies = c < 1 ? 1 : c; }
  const std::string &Title() const { return FTitle; }
  void SetTitle(const std::string &t) { FTitle = t; }
  int Resolution() const { return FResolution; }
  void SetResolution(int dpi);

  // The printable page in printer pixels (inside the margins when UseMargins).
  int PageWidth() const;
  int PageHeight() const;
  // The paper in printer pixels.
  int PaperWidthPx() const;
  int PaperHeightPx() const;
  int MmToPx(double mm) const;

  // A document: BeginDoc, paint on Canvas, NewPage between pages, EndDoc sends it out.
  void BeginDoc();
  void NewPage();
  void EndDoc();
  void Abort();
  bool Printing() const { return FPrinting; }
  bool Aborted() const { return FAborted; }
  int PageNumber() const { return FPageNumber; }
  TCanvas *Canvas();

  // The printer setup dialog through the dialog service: copies and the chosen printer.
  bool ExecuteSetupDialog();

  // The pages of the last document, kept for the preview and for printing again.
  int PageCount() const;
  // Paints page index (0-based) on a canvas scaled to the given size in pixels.
  void PaintPage(int index, TCanvas *canvas, int width, int height) const;
  // A picture of the page at the given dots per inch (for previews and tests).
  std::unique_ptr<TBitmap> PageBitmap(int index, int dpi) const;
  // Sends the kept pages to a PDF file or to the printer.
  void SaveToPdf(const std::string &fileName) const;
  void PrintPages() const;

private:
  void StartPage();
  void FinishPage();
  std::unique_ptr<tl::print::PrinterImpl> FImpl;
  std::unique_ptr<TStringList> FPrinters;
  int FPrinterIndex = 0;
  TPrintOutput FOutput = pouPrinter;
  std::string FFileName;
  TPageSetup FSetup;
  int FCopies = 1;
  std::string FTitle;
  int FResolution = 300;
  bool FPrinting = false;
  bool FAborted = false;
  int FPageNumber = 0;
};

// The process-wide printer, made on first use.
TPrinter *Printer();
// Replaces it (tests, or a printer chosen for one job); returns the previous one.
std::unique_ptr<TPrinter> SetPrinter(std::unique_ptr<TPrinter> p);

class TCustomForm;
namespace tl::print {
// The preview window of a printer's kept pages: paging, zoom, print, close. The window is
// shown modally through the dialog service.
class TPrintPreviewForm;
TCustomForm *NewPreviewForm(TComponent *owner, TPrinter *printer);
// Shows the kept pages of the printer modally in the preview window.
int ShowPreview(TPrinter *printer);
} // namespace tl::print
