#include "platform/print/PagePreview.h"

#include <algorithm>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

namespace tl::print {

TL_IMPLEMENT_CLASS(TPagePreviewForm, TForm)

void TPagePreviewForm::SetPage(int p) {
  FPage = std::clamp(p, 0, std::max(0, PageCount() - 1));
  UpdateState();
}

void TPagePreviewForm::SetZoom(int z) {
  FZoom = std::clamp(z, 10, 400);
  UpdateState();
}

void TPagePreviewForm::UpdateState() {
  const int n = PageCount();
  btnFirst->SetEnabled(FPage > 0);
  btnPrior->SetEnabled(FPage > 0);
  btnNext->SetEnabled(FPage + 1 < n);
  btnLast->SetEnabled(FPage + 1 < n);
  btnPrint->SetEnabled(n > 0);
  pbPage->Invalidate();
}

void TPagePreviewForm::BeginToolBar(int gap) {
  pnlTools = new TPanel(this);
  pnlTools->SetName("pnlTools");
  pnlTools->SetParent(this);
  pnlTools->SetAlign(alTop);
  pnlTools->SetHeight(32);
  pnlTools->SetCaption("");
  FX = 4;
  FGap = gap;
}

void TPagePreviewForm::AddButton(TButton *&b, const char *name, const std::string &caption, int width,
                                 std::function<void()> onClick, bool withHint) {
  b = new TButton(this);
  b->SetName(name);
  b->SetParent(pnlTools);
  b->SetCaption(caption);
  if (withHint) b->SetHint(caption);
  b->SetBounds(FX, 4, width, 24);
  FX += width + FGap;
  b->OnClick = [onClick](TObject *) { onClick(); };
}

void TPagePreviewForm::AddEdit(TEdit *&e, const char *name, int width) {
  e = new TEdit(this);
  e->SetName(name);
  e->SetParent(pnlTools);
  e->SetText("");
  e->SetBounds(FX, 4, width, 24);
  FX += width + 2;
}

void TPagePreviewForm::EndToolBar(int labelGap, int labelWidth) {
  btnClose->SetCancel(true);
  lblPage = new TLabel(this);
  lblPage->SetName("lblPage");
  lblPage->SetParent(pnlTools);
  lblPage->SetBounds(FX + labelGap, 8, labelWidth, 16);
  pbPage = new TPaintBox(this);
  pbPage->SetName("pbPage");
  pbPage->SetParent(this);
  pbPage->SetAlign(alClient);
  pbPage->OnPaint = [this](TObject *) { PaintPage(); };
  UpdateState();
}

bool TPagePreviewForm::PaintBackground() {
  TCanvas *c = pbPage->Canvas();
  c->Brush()->SetColor(clGray);
  c->FillRect(pbPage->ClientRect());
  return PageCount() > 0;
}

} // namespace tl::print
