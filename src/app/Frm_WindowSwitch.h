#pragma once
// The window switcher: Ctrl+Tab moves between the open module windows of the main window, in a
// small stay-on-top window that lists their captions; releasing Ctrl activates the one chosen.

#include <vector>

#include "ui/session/FormResource.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TFrmWindowSwitch : public TForm {
  TL_CLASS(TFrmWindowSwitch, TForm)
public:
  explicit TFrmWindowSwitch(TComponent *AOwner);
  ~TFrmWindowSwitch() override;

  TPanel *advPanel = nullptr;
  TLabel *lblCaptionBar = nullptr;
  TListBox *htmllvwForms = nullptr;
  TImage *imgPreview = nullptr;
  TLabel *htmllblStatus = nullptr;

  // The windows listed, in the main window's order.
  const std::vector<TCustomForm *> &Windows() const { return FWindows; }
  int Selected() const { return htmllvwForms->ItemIndex(); }
  void SelectWindow(TCustomForm *form);
  void SelectLine(int index);
  void SelectNext();
  void SelectPrevious();
  // Activates the selected window in the main window.
  void ActivateSelected();
  bool KeyDown(WORD &key, TShiftState shift) override;

protected:
  void CreateComponents() override;

private:
  void Deactivate() override;
  TFormHandlers FHandlers;
  std::vector<TCustomForm *> FWindows;
};

// Ctrl+Tab anywhere but in a modal window: opens the switcher centred on the main window (or
// moves its selection when it is open). True when the key was taken.
bool WindowSwitchKey(WORD key, TShiftState shift, bool down);
void OpenSwitcherCentred();
void OpenSwitcherAtButton(TControl *button);
// The open switcher, or nullptr.
TFrmWindowSwitch *WindowSwitcher();
