// The preview of a prepared report: one page at a time, paging, going to a page, zoom (in, out,
// to fit, to width), search, print and saving to the export formats.

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/print/PagePreview.h"
#include "platform/print/Printers.h"
#include "platform/report/ReportImpl.h"
#include "platform/rtl/FileUtils.h"
#include "platform/vcl/CanvasImpl.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace tl::report {

namespace {
PreviewTextFunction &Hook() {
  static PreviewTextFunction hook;
  return hook;
}
} // namespace

void SetPreviewTextHook(PreviewTextFunction hook) { Hook() = std::move(hook); }

std::string PreviewText(const std::string &englishText) {
  if (Hook()) return Hook()(englishText);
  return englishText;
}

const std::vector<std::string> &PreviewTexts() {
  static const std::vector<std::string> texts = {
      "Select a page from 1 to %d", "Go to page >>", "OK", "Cancel", "Printing progress", "Load report ...",
      "Save report ...", "Zoom to fit", "Zoom to width", "First page", "Previous page", "Next page", "Last page",
      "Go to page", "Printer setup", "Print", "Save report", "Load report", "Close", "Page", "of",
      // the engine's own additions
      "Find", "Zoom in", "Zoom out", "Text not found: %s"};
  return texts;
}

class TReportPreviewForm : public tl::print::TPagePreviewForm {
  TL_CLASS(TReportPreviewForm, tl::print::TPagePreviewForm)
public:
  TReportPreviewForm(TComponent *AOwner, TReport *report) : TPagePreviewForm(AOwner, 100), FReport(report) {}

  TButton *btnGoto = nullptr, *btnZoomFit = nullptr, *btnZoomWidth = nullptr, *btnFind = nullptr, *btnSave = nullptr;
  TEdit *edtPage = nullptr, *edtFind = nullptr;

  int FoundItem() const { return FFoundItem; }

  void GotoPage() {
    const int n = FReport->PageCount();
    int p = 0;
    if (!TryStrToInt(Trim(edtPage->Text()), p) || p < 1 || p > n) {
      MessageDlg(Format(PreviewText("Select a page from 1 to %d"), {n}), mtWarning, {mbOK});
      return;
    }
    SetPage(p - 1);
  }

  // Zoom at which the whole page (or its width) fits the painting area.
  void ZoomToFit(bool widthOnly) {
    const double pw = FReport->Page.Width() / 25.4 * 96, ph = FReport->Page.Height() / 25.4 * 96;
    const int aw = std::max(1, pbPage->Width() - 16), ah = std::max(1, pbPage->Height() - 16);
    double z = aw / pw;
    if (!widthOnly) z = std::min(z, ah / ph);
    SetZoom(static_cast<int>(std::floor(z * 100)));
  }

  // Finds the text after the last hit, going through the pages in order and round.
  void Find() {
    const std::string what = AnsiUpperCase(edtFind->Text());
    const int n = FReport->PageCount();
    if (what.empty() || n == 0) return;
    int page = FFoundItem < 0 ? FPage : FFoundPage;
    int item = FFoundItem + 1;
    for (int step = 0; step <= n; ++step) {
      const auto &items = FReport->Pages()[page].Items;
      for (; item < static_cast<int>(items.size()); ++item)
        if (items[item].Kind == okText && AnsiUpperCase(items[item].Text).find(what) != std::string::npos) {
          FFoundPage = page;
          FFoundItem = item;
          SetPage(page);
          return;
        }
      page = (page + 1) % n;
      item = 0;
    }
    FFoundItem = -1;
    MessageDlg(Format(PreviewText("Text not found: %s"), {edtFind->Text()}), mtInformation, {mbOK});
  }

  void PrintReport() {
    TPrinter *printer = ::Printer();
    if (!printer->ExecuteSetupDialog()) return;
    FReport->Print(printer);
  }

  void SaveReport() {
    auto dlg = std::make_unique<TSaveDialog>(nullptr);
    dlg->SetTitle(PreviewText("Save report ..."));
    dlg->SetFilter("PDF (*.pdf)|*.pdf|Text (*.txt)|*.txt|HTML (*.html)|*.html|PNG (*.png)|*.png|Excel (*.xlsx)|*.xlsx");
    dlg->SetDefaultExt("pdf");
    const bool ok = dlg->Execute();
    std::string name = dlg->FileName();
    const int kind = dlg->FilterIndex();
    if (!ok || name.empty()) return;
    std::string ext = AnsiLowerCase(ExtractFileExt(name));
    static const char *const kExts[] = {".pdf", ".txt", ".html", ".png", ".xlsx"};
    if (ext.empty() && kind >= 1 && kind <= 5) name += kExts[kind - 1], ext = kExts[kind - 1];
    if (ext == ".txt") FReport->SaveToText(name);
    else if (ext == ".html" || ext == ".htm") FReport->SaveToHtml(name);
    else if (ext == ".png" || ext == ".jpg" || ext == ".bmp") FReport->SaveToPictures(name);
    else if (ext == ".xlsx") FReport->SaveToXlsx(name);
    else FReport->SaveToPdf(name);
  }

protected:
  void CreateComponents() override {
    SetCaption(FReport->Title);
    SetBounds(0, 0, 1000, 760);
    BeginToolBar(2);
    const auto button = [this](TButton *&b, const char *name, const std::string &caption, int w,
                               std::function<void()> fn) { AddButton(b, name, caption, w, std::move(fn), true); };
    const auto edit = [this](TEdit *&e, const char *name, int w) { AddEdit(e, name, w); };
    button(btnFirst, "btnFirst", "|<", 28, [this] { SetPage(0); });
    button(btnPrior, "btnPrior", "<", 28, [this] { SetPage(FPage - 1); });
    button(btnNext, "btnNext", ">", 28, [this] { SetPage(FPage + 1); });
    button(btnLast, "btnLast", ">|", 28, [this] { SetPage(FReport->PageCount() - 1); });
    edit(edtPage, "edtPage", 40);
    button(btnGoto, "btnGoto", PreviewText("Go to page"), 80, [this] { GotoPage(); });
    button(btnZoomOut, "btnZoomOut", "-", 28, [this] { SetZoom(FZoom - 25); });
    button(btnZoomIn, "btnZoomIn", "+", 28, [this] { SetZoom(FZoom + 25); });
    button(btnZoomFit, "btnZoomFit", PreviewText("Zoom to fit"), 90, [this] { ZoomToFit(false); });
    button(btnZoomWidth, "btnZoomWidth", PreviewText("Zoom to width"), 90, [this] { ZoomToFit(true); });
    edit(edtFind, "edtFind", 100);
    button(btnFind, "btnFind", PreviewText("Find"), 60, [this] { Find(); });
    button(btnPrint, "btnPrint", PreviewText("Print"), 60, [this] { PrintReport(); });
    button(btnSave, "btnSave", PreviewText("Save report"), 90, [this] { SaveReport(); });
    button(btnClose, "btnClose", PreviewText("Close"), 60, [this] { SetModalResult(mrOk); });
    btnFirst->SetHint(PreviewText("First page"));
    btnPrior->SetHint(PreviewText("Previous page"));
    btnNext->SetHint(PreviewText("Next page"));
    btnLast->SetHint(PreviewText("Last page"));
    btnZoomIn->SetHint(PreviewText("Zoom in"));
    btnZoomOut->SetHint(PreviewText("Zoom out"));
    EndToolBar(6, 160);
  }
  int PageCount() const override { return FReport->PageCount(); }

  void PaintPage() override {
    TCanvas *c = pbPage->Canvas();
    if (!PaintBackground() || !c->Impl() || !c->Impl()->Painter) return;
    QPainter *p = c->Impl()->Painter;
    const double dpi = 96.0 * FZoom / 100.0;
    const double k = dpi / 25.4;
    p->save();
    p->translate(8, 8);
    p->fillRect(QRectF(0, 0, FReport->Page.Width() * k, FReport->Page.Height() * k), Qt::white);
    if (FFoundItem >= 0 && FFoundPage == FPage) {
      const TPageItem &it = FReport->Pages()[FPage].Items[FFoundItem];
      p->fillRect(QRectF(it.Left * k, it.Top * k, it.Width * k, it.Height * k), QColor(255, 255, 0));
    }
    tl::report::PaintPage(*FReport, FPage, p, dpi);
    p->restore();
  }

  void UpdateState() override {
    const int n = FReport->PageCount();
    lblPage->SetCaption(PreviewText("Page") + " " + std::to_string(n == 0 ? 0 : FPage + 1) + " " + PreviewText("of") +
                        " " + std::to_string(n) + "  (" + std::to_string(FZoom) + "%)");
    edtPage->SetText(std::to_string(n == 0 ? 0 : FPage + 1));
    btnSave->SetEnabled(n > 0);
    TPagePreviewForm::UpdateState();
  }

private:
  TReport *FReport;
  int FFoundPage = 0, FFoundItem = -1;
};

TL_IMPLEMENT_CLASS(TReportPreviewForm, tl::print::TPagePreviewForm)

TCustomForm *NewReportPreviewForm(TComponent *owner, TReport *report) {
  report->EnsurePrepared();
  return TCustomForm::Create<TReportPreviewForm>(owner, report);
}

int TReport::ShowPreview() {
  TCustomForm *form = NewReportPreviewForm(nullptr, this);
  int r;
  try {
    r = form->ShowModal();
  } catch (...) {
    form->Free();
    throw;
  }
  form->Free();
  return r;
}

} // namespace tl::report
