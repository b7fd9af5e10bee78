#include "ui/Frm_Progres.h"

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

namespace {
constexpr TColor clProgressBack = RGB(249, 249, 249);

TPanel *FramePanel(TComponent *owner, TWinControl *parent, const std::string &name, TAlign align, int size) {
  auto *p = new TPanel(owner);
  p->SetName(name);
  p->SetParent(parent);
  p->SetCaption("");
  p->SetBevelOuter(bvNone);
  if (align == alTop || align == alBottom)
    p->SetHeight(size);
  else if (align == alLeft || align == alRight)
    p->SetWidth(size);
  p->SetAlign(align);
  return p;
}
} // namespace

void TFrm_Progres::CreateComponents() {
  SetCaption(" ");
  SetBorderIcons(biMinimize);
  SetFormStyle(fsStayOnTop);
  SetPosition(poMainFormCenter);
  SetClientWidth(315);
  SetClientHeight(139);

  // The 5-pixel frame around the contents.
  pnlTop = FramePanel(this, this, "pnlTop", alTop, 5);
  FramePanel(this, this, "pnlBottom", alBottom, 5);
  FramePanel(this, this, "pnlLeft", alLeft, 5);
  FramePanel(this, this, "pnlRight", alRight, 5);
  auto *client = FramePanel(this, this, "pnlClient", alClient, 0);

  imgClose = new TImage(this);
  imgClose->SetName("imgClose");
  imgClose->SetParent(pnlTop);
  imgClose->SetBounds(300, 0, 5, 5);
  imgClose->SetVisible(false);
  imgClose->OnClick = [this](TObject *) { Close(); };

  pnlTitle = FramePanel(this, client, "pnlTitle", alTop, 57);
  pnlTitle->SetColor(clProgressBack);
  Title = new TLabel(this);
  Title->SetName("Title");
  Title->SetParent(pnlTitle);
  Title->SetAutoSize(false);
  Title->SetAlignment(taCenter);
  Title->SetBounds(4, 6, 297, 16);
  Title->Font()->SetColor(clNavy);
  Title->SetCaption("");

  PG = new TProgressBar(this);
  PG->SetName("PG");
  PG->SetParent(pnlTitle);
  PG->SetBounds(8, 30, 289, 17);
  PG->SetMin(0);
  PG->SetStep(1);

  ErrMemo = new TMemo(this);
  ErrMemo->SetName("ErrMemo");
  ErrMemo->SetParent(client);
  ErrMemo->SetAlign(alClient);
  ErrMemo->SetColor(clProgressBack);
  ErrMemo->Font()->SetColor(clRed);
  ErrMemo->SetBorderStyle(bsNone);
  ErrMemo->SetReadOnly(true);
}

void TFrm_Progres::SetMax(int value) { PG->SetMax(value); }
void TFrm_Progres::SetMin(int value) { PG->SetMin(value); }
void TFrm_Progres::SetStep(int value) { PG->SetStep(value); }
int TFrm_Progres::GetMax() const { return PG->Max(); }
void TFrm_Progres::StepIt() { PG->StepIt(); }
void TFrm_Progres::ResetPosition() { PG->SetPosition(0); }

void TFrm_Progres::SetTitle(const std::string &text) {
  Title->SetCaption(text);
  Title->Repaint();
}

TL_IMPLEMENT_FORM(TFrm_Progres, TForm)
