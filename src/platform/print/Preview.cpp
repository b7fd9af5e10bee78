// The preview window: one page at a time, scaled by the zoom, with paging and printing.

#include <algorithm>

#include "platform/print/Printers.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace tl::print {

class TPrintPreviewForm : public TForm {
  TL_CLASS(TPrintPreviewForm, TForm)
public:
  TPrintPreviewForm(TComponent *AOwner, TPrinter *printer) : TForm(AOwner), FPrinter(printer) {}

  TPanel *pnlTools = nullptr;
  TButton *btnFirst = nullptr, *btnPrior = nullptr, *btnNext = nullptr, *btnLast = nullptr;
  TButton *btnZoomIn = nullptr, *btnZoomOut = nullptr, *btnPrint = nullptr, *btnClose = nullptr;
  TLabel *lblPage = nullptr;
  TPaintBox *pbPage = nullptr;

  int PageIndex() const { return FPage; }
  int Zoom() const { return FZoom; }
  void SetPage(int p) {
    FPage = std::clamp(p, 0, std::max(0, FPrinter->PageCount() - 1));
    UpdateState();
  }
  void SetZoom(int z) {
    FZoom = std::clamp(z, 10, 400);
    UpdateState();
  }

protected:
  void CreateComponents() override {
    SetCaption(FPrinter->Title().empty() ? "Print preview" : "Print preview - " + FPrinter->Title());
    SetBounds(0, 0, 800, 700);
    pnlTools = new TPanel(this);
    pnlTools->SetName("pnlTools");
    pnlTools->SetParent(this);
    pnlTools->SetAlign(alTop);
    pnlTools->SetHeight(32);
    pnlTools->SetCaption("");
    int x = 4;
    auto button = [&](TButton *&b, const char *name, const char *caption, int w, std::function<void()> fn) {
      b = new TButton(this);
      b->SetName(name);
      b->SetParent(pnlTools);
      b->SetCaption(caption);
      b->SetBounds(x, 4, w, 24);
      x += w + 4;
      b->OnClick = [fn](TObject *) { fn(); };
    };
    button(btnFirst, "btnFirst", "|<", 32, [this] { SetPage(0); });
    button(btnPrior, "btnPrior", "<", 32, [this] { SetPage(FPage - 1); });
    button(btnNext, "btnNext", ">", 32, [this] { SetPage(FPage + 1); });
    button(btnLast, "btnLast", ">|", 32, [this] { SetPage(FPrinter->PageCount() - 1); });
    button(btnZoomOut, "btnZoomOut", "-", 32, [this] { SetZoom(FZoom - 25); });
    button(btnZoomIn, "btnZoomIn", "+", 32, [this] { SetZoom(FZoom + 25); });
    button(btnPrint, "btnPrint", "Print", 64, [this] {
      if (FPrinter->ExecuteSetupDialog()) FPrinter->PrintPages();
    });
    button(btnClose, "btnClose", "Close", 64, [this] { SetModalResult(mrOk); });
    btnClose->SetCancel(true);
    lblPage = new TLabel(this);
    lblPage->SetName("lblPage");
    lblPage->SetParent(pnlTools);
    lblPage->SetBounds(x + 8, 8, 140, 16);
    pbPage = new TPaintBox(this);
    pbPage->SetName("pbPage");
    pbPage->SetParent(this);
    pbPage->SetAlign(alClient);
    pbPage->OnPaint = [this](TObject *) { PaintPage(); };
    UpdateState();
  }

private:
  void PaintPage() {
    TCanvas *c = pbPage->Canvas();
    c->Brush()->SetColor(clGray);
    c->FillRect(pbPage->ClientRect());
    if (FPrinter->PageCount() == 0) return;
    // Zoom 100 shows the page at screen size (96 dots per inch).
    int w = FPrinter->PaperWidthPx() * 96 / FPrinter->Resolution() * FZoom / 100;
    int h = FPrinter->PaperHeightPx() * 96 / FPrinter->Resolution() * FZoom / 100;
    FPrinter->PaintPage(FPage, c, std::max(1, w), std::max(1, h));
  }

  void UpdateState() {
    const int n = FPrinter->PageCount();
    lblPage->SetCaption(Format("Page %d of %d", {n == 0 ? 0 : FPage + 1, n}) + Format(" (%d%%)", {FZoom}));
    btnFirst->SetEnabled(FPage > 0);
    btnPrior->SetEnabled(FPage > 0);
    btnNext->SetEnabled(FPage + 1 < n);
    btnLast->SetEnabled(FPage + 1 < n);
    btnPrint->SetEnabled(n > 0);
    pbPage->Invalidate();
  }

  TPrinter *FPrinter;
  int FPage = 0;
  int FZoom = 50;
};

TL_IMPLEMENT_CLASS(TPrintPreviewForm, TForm)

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
