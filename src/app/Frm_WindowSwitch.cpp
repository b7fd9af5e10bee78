#include "app/Frm_WindowSwitch.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "platform/win/VirtualKeys.h"
#include "ui/DM_Images.h"

extern const char TL_FORM_Frm_WindowSwitch[];

TL_IMPLEMENT_FORM(TFrmWindowSwitch, TForm)

namespace {
TFrmWindowSwitch *switcher = nullptr;

TCustomForm *MainWindow() { return Application ? Application->MainForm() : nullptr; }

// Fewer than two windows: nothing to switch between, the switcher closes at once.
void ShowSwitcher() {
  if (switcher->Windows().size() < 2) {
    switcher->Free();
    return;
  }
  if (TCustomForm *main = MainWindow(); main && main->ActiveMDIChild())
    switcher->SelectWindow(main->ActiveMDIChild());
  switcher->Show();
}
} // namespace

// ---------------------------------------------------------------- thumbnails

void TFormThumbnailList::Build(const std::vector<TCustomForm *> &forms) {
  const int bw = FBackdrop->Width(), bh = FBackdrop->Height();
  int largestWidth = 0, largestHeight = 0;
  for (TCustomForm *f : forms) {
    const int cw = f->ClientWidth(), ch = f->ClientHeight();
    if (cw <= 0 || ch <= 0)
      continue;
    const double scale = std::min(static_cast<double>(bw) / cw, static_cast<double>(bh) / ch);
    largestWidth = std::max(largestWidth, static_cast<int>(cw * scale));
    largestHeight = std::max(largestHeight, static_cast<int>(ch * scale));
  }
  FArea.Left = bw / 2 - largestWidth / 2;
  FArea.Top = bh / 2 - largestHeight / 2;
  FArea.Right = FArea.Left + largestWidth;
  FArea.Bottom = FArea.Top + largestHeight;
  for (TCustomForm *f : forms)
    FItems.push_back(std::make_unique<TFormThumbnail>(f, this));
}

TFormThumbnail *TFormThumbnailList::Find(const TCustomForm *form) const {
  for (const auto &t : FItems)
    if (t->Form() == form)
      return t.get();
  return nullptr;
}

TBitmap *TFormThumbnail::Picture() {
  if (FPicture && !FPicture->Empty())
    return FPicture.get();
  const TRect &area = FList->Area();
  const int aw = area.Right - area.Left, ah = area.Bottom - area.Top;
  FPicture = std::make_unique<TBitmap>(std::max(aw, 1), std::max(ah, 1));
  // The backdrop's thumbnail area first, the window's image scaled and framed on it.
  FPicture->Canvas()->Draw(-area.Left, -area.Top, FList->Backdrop());
  const int iw = FForm->ClientWidth(), ih = FForm->ClientHeight();
  if (iw <= 0 || ih <= 0 || aw <= 0 || ah <= 0)
    return FPicture.get();
  TBitmap image(iw, ih);
  FForm->PaintTo(image.Canvas(), 0, 0);
  const double scale = std::min(static_cast<double>(aw) / iw, static_cast<double>(ah) / ih);
  const int sw = std::max(1, static_cast<int>(iw * scale)), sh = std::max(1, static_cast<int>(ih * scale));
  std::unique_ptr<TBitmap> scaled = ResampleBitmap(&image, sw, sh);
  TCanvas *c = scaled->Canvas();
  c->Brush()->SetStyle(bsClear);
  c->Pen()->SetColor(clBlack);
  c->Rectangle(0, 0, sw, sh);
  FPicture->Canvas()->Draw((aw - sw) / 2, (ah - sh) / 2, scaled.get());
  return FPicture.get();
}

// ---------------------------------------------------------------- switcher

TFrmWindowSwitch::TFrmWindowSwitch(TComponent *AOwner) : TForm(AOwner) { switcher = this; }

TFrmWindowSwitch::~TFrmWindowSwitch() {
  if (switcher == this)
    switcher = nullptr;
}

void TFrmWindowSwitch::CreateComponents() {
  TForm::CreateComponents();
  FHandlers.Notify = {{"htmllvwFormsClick", [this](TObject *) { SelectLine(htmllvwForms->ItemIndex()); }},
                      {"htmllvwFormsDblClick", [this](TObject *) {
                         ActivateSelected();
                         Release();
                       }}};
  // Releasing Ctrl activates the chosen window and closes the switcher.
  FHandlers.Key = {{"FormKeyUp", [this](TObject *, WORD &key, TShiftState) {
                      if (key == VK_CONTROL) {
                        ActivateSelected();
                        Release();
                      }
                    }}};
  BuildFormFromResource(this, TL_FORM_Frm_WindowSwitch, "Frm_WindowSwitch.form", FHandlers.Binder());
  advPanel = Find<TPanel>("advPanel");
  lblCaptionBar = Find<TLabel>("lblCaptionBar");
  htmllvwForms = Find<TListBox>("htmllvwForms");
  imgPreview = Find<TImage>("imgPreview");
  htmllblStatus = Find<TLabel>("htmllblStatus");
  tmBlend = new TTimer(this);
  tmBlend->SetName("tmBlend");
  tmBlend->SetEnabled(false);
  tmBlend->SetInterval(40);
  tmBlend->OnTimer = [this](TObject *sender) { tmBlendTimer(sender); };
  SetFormStyle(fsStayOnTop);
  if (TCustomForm *main = MainWindow())
    for (int i = 0; i < main->MDIChildCount(); ++i)
      FWindows.push_back(main->MDIChildren(i));
  // The backdrop: what lies behind the preview, 20 pixels narrower and 10 lower.
  const int w = imgPreview->Width(), h = imgPreview->Height();
  FBackdrop = std::make_unique<TBitmap>(w, h);
  FBackdrop->Canvas()->Brush()->SetColor(advPanel->Color());
  FBackdrop->Canvas()->FillRect(Rect(0, 0, w, h));
  advPanel->PaintFaceTo(FBackdrop->Canvas(), -imgPreview->Left() - 20, -imgPreview->Top() - 10);
  FBackdrop->SetSize(w - 20, h - 10);
  FThumbnails = std::make_unique<TFormThumbnailList>(this, FBackdrop.get());
  FThumbnails->Build(FWindows);
  for (int i = 0; i < FThumbnails->Count(); ++i)
    htmllvwForms->Items()->AddObject(FThumbnails->Items(i)->Form()->Caption(), FThumbnails->Items(i));
  if (TCustomForm *main = MainWindow(); main && main->ActiveMDIChild())
    SelectWindow(main->ActiveMDIChild());
}

void TFrmWindowSwitch::SelectWindow(TCustomForm *form) {
  TFormThumbnail *thumbnail = FThumbnails->Find(form);
  if (!thumbnail)
    return;
  const int line = htmllvwForms->Items()->IndexOfObject(thumbnail);
  if (line < 0)
    return;
  FFrom = thumbnail;
  htmllvwForms->SetItemIndex(line);
  SelectThumbnail(thumbnail);
}

void TFrmWindowSwitch::SelectLine(int index) {
  if (index < 0 || index >= htmllvwForms->Items()->Count())
    return;
  htmllvwForms->SetItemIndex(index);
  SelectThumbnail(static_cast<TFormThumbnail *>(htmllvwForms->Items()->Objects(index)));
}

void TFrmWindowSwitch::StopBlend() {
  tmBlend->SetEnabled(false);
  if (FTo) {
    imgPreview->Picture()->SetGraphic(FTo->Picture());
    FFrom = FTo;
  }
}

// The preview fades from the picture shown to the one selected; the caption bar and the status
// line name the selection.
void TFrmWindowSwitch::SelectThumbnail(TFormThumbnail *thumbnail) {
  StopBlend();
  FTo = thumbnail;
  if (FFrom && FTo && FFrom != FTo) {
    FBlendLevel = 0;
    tmBlend->SetEnabled(true);
  } else if (FTo) {
    imgPreview->Picture()->SetGraphic(FTo->Picture());
  }
  if (!FTo)
    return;
  lblCaptionBar->SetCaption(FTo->Form()->Caption());
  htmllblStatus->SetCaption(
      Format("%d/%d     ", {htmllvwForms->ItemIndex() + 1, htmllvwForms->Items()->Count()}));
}

// One step of the fade a tick, so that no window message runs inside it.
void TFrmWindowSwitch::tmBlendTimer(TObject *) {
  if (FBlendLevel < 256 && FFrom && FTo) {
    imgPreview->Picture()->SetGraphic(BlendBitmaps(FFrom->Picture(), FTo->Picture(), FBlendLevel).get());
    FBlendLevel += 35;
    return;
  }
  StopBlend();
}

void TFrmWindowSwitch::SelectNext() {
  const int n = static_cast<int>(FWindows.size());
  if (n)
    SelectLine((Selected() + 1) % n);
}

void TFrmWindowSwitch::SelectPrevious() {
  const int n = static_cast<int>(FWindows.size());
  if (n)
    SelectLine((Selected() - 1 + n) % n);
}

void TFrmWindowSwitch::ActivateSelected() {
  const int i = Selected();
  if (i >= 0 && i < static_cast<int>(FWindows.size()))
    FWindows[static_cast<size_t>(i)]->ActivateMDIChild();
}

bool TFrmWindowSwitch::KeyDown(WORD &key, TShiftState shift) {
  const TShiftState mods = shift & (ssCtrl | ssShift | ssAlt);
  if (key == VK_TAB && mods == ssCtrl) {
    SelectNext();
    return true;
  }
  if (key == VK_TAB && mods == (ssCtrl | ssShift)) {
    SelectPrevious();
    return true;
  }
  if (key == VK_ESCAPE) {
    Release();
    return true;
  }
  if (key == VK_RETURN) {
    ActivateSelected();
    Release();
    return true;
  }
  return TForm::KeyDown(key, shift);
}

void TFrmWindowSwitch::Deactivate() {
  TForm::Deactivate();
  Release();
}

void OpenSwitcherCentred() {
  if (switcher)
    return;
  TForm::Create<TFrmWindowSwitch>(Application);
  if (TCustomForm *main = MainWindow()) {
    switcher->SetLeft(main->Left() + (main->Width() - switcher->Width()) / 2);
    switcher->SetTop(main->Top() + (main->Height() - switcher->Height()) / 2);
  }
  ShowSwitcher();
}

void OpenSwitcherAtButton(TControl *button) {
  if (switcher)
    return;
  TForm::Create<TFrmWindowSwitch>(Application);
  switcher->lblCaptionBar->SetVisible(false);
  switcher->htmllblStatus->SetVisible(false);
  if (button) {
    TPoint p = button->ClientToScreen(TPoint{0, button->Height()});
    switcher->SetLeft(p.X);
    switcher->SetTop(p.Y);
  }
  ShowSwitcher();
}

TFrmWindowSwitch *WindowSwitcher() { return switcher; }

bool WindowSwitchKey(WORD key, TShiftState shift, bool down) {
  if (Screen->ActiveForm() && Screen->ActiveForm()->Modal())
    return false;
  if (key == VK_TAB && (shift & ssCtrl)) {
    if (down && !switcher) {
      OpenSwitcherCentred();
      if (!switcher)
        return true;
    }
    if (switcher && down) {
      WORD k = key;
      switcher->KeyDown(k, shift);
    }
    return true;
  }
  if (key == VK_CONTROL && !down && switcher) {
    switcher->ActivateSelected();
    switcher->Free();
    return true;
  }
  return false;
}
