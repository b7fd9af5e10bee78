// The preview window: one page at a time, scaled by the zoom, with paging and printing.

#include <algorithm>

#include "platform/print/PagePreview.h"
#include "platform/print/Printers.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace tl::print {

class TPrintPreviewForm : public TPagePreviewForm {
  TL_CLASS(TPrintPreviewForm, TPagePreviewForm)
public:
  TPrintPreviewForm(TComponent *AOwner, TPrinter *printer) : TPagePreviewForm(AOwner, 50), FPrinter(printer) {}

protected:
  void CreateComponents() override {
    SetCaption(FPrinter->Title().empty() ? "Print preview" : "Print preview - " + FPrinter->Title());
    SetBounds(0, 0, 800, 700);
    BeginToolBar(4);
    AddButton(btnFirst, "btnFirst", "|<", 32, [this] { SetPage(0); });
    AddButton(btnPrior, "btnPrior", "<", 32, [this] { SetPage(FPage - 1); });
    AddButton(btnNext, "btnNext", ">", 32, [this] { SetPage(FPage + 1); });
    AddButton(btnLast, "btnLast", ">|", 32, [this] { SetPage(FPrinter->PageCount() - 1); });
    AddButton(btnZoomOut, "btnZoomOut", "-", 32, [this] { SetZoom(FZoom - 25); });
    AddButton(btnZoomIn, "btnZoomIn", "+", 32, [this] { SetZoom(FZoom + 25); });
    AddButton(btnPrint, "btnPrint", "Print", 64, [this] {
      if (FPrinter->ExecuteSetupDialog()) FPrinter->PrintPages();
    });
    AddButton(btnClose, "btnClose", "Close", 64, [this] { SetModalResult(mrOk); });
    EndToolBar(8, 140);
  }
  int PageCount() const override { return FPrinter->PageCount(); }

  void PaintPage() override {
    if (!PaintBackground()) return;
    // Zoom 100 shows the page at screen size (96 dots per inch).
    int w = FPrinter->PaperWidthPx() * 96 / FPrinter->Resolution() * FZoom / 100;
    int h = FPrinter->PaperHeightPx() * 96 / FPrinter->Resolution() * FZoom / 100;
    FPrinter->PaintPage(FPage, pbPage->Canvas(), std::max(1, w), std::max(1, h));
  }

  void UpdateState() override {
    const int n = FPrinter->PageCount();
    lblPage->SetCaption(Format("Page %d of %d", {n == 0 ? 0 : FPage + 1, n}) + Format(" (%d%%)", {FZoom}));
    TPagePreviewForm::UpdateState();
  }

private:
  TPrinter *FPrinter;
};

TL_IMPLEMENT_CLASS(TPrintPreviewForm, TPagePreviewForm)

TCustomForm *NewPreviewForm(TComponent *owner, TPrinter *printer) {
  return TCustomForm::Create<TPrintPreviewForm>(owner, printer);
}

int ShowPreview(TPrinter *printer) {
  TCustomForm *form = NewPreviewForm(nullptr, printer);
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

} // namespace tl::print
