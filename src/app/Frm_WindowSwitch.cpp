#include "app/Frm_WindowSwitch.h"

#include "platform/rtl/SysUtils.h"
#include "platform/win/VirtualKeys.h"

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
  SetFormStyle(fsStayOnTop);
  if (TCustomForm *main = MainWindow())
    for (int i = 0; i < main->MDIChildCount(); ++i) {
      FWindows.push_back(main->MDIChildren(i));
      htmllvwForms->Items()->Add(main->MDIChildren(i)->Caption());
    }
}

void TFrmWindowSwitch::SelectWindow(TCustomForm *form) {
  for (size_t i = 0; i < FWindows.size(); ++i)
    if (FWindows[i] == form)
      SelectLine(static_cast<int>(i));
}

void TFrmWindowSwitch::SelectLine(int index) {
  if (index < 0 || index >= static_cast<int>(FWindows.size()))
    return;
  htmllvwForms->SetItemIndex(index);
  lblCaptionBar->SetCaption(FWindows[static_cast<size_t>(index)]->Caption());
  htmllblStatus->SetCaption(Format("%d/%d     ", {index + 1, static_cast<int>(FWindows.size())}));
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
