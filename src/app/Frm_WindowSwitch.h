#pragma once
// The window switcher: Ctrl+Tab moves between the open module windows of the main window, in a
// small stay-on-top window that lists their captions and shows a scaled picture of the one
// selected, cross-fading from the picture before; releasing Ctrl activates the one chosen.

#include <memory>
#include <vector>

#include "ui/FormResource.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TFormThumbnailList;
class TFrmWindowSwitch;

// The picture of one open window, made the first time it is asked for and kept for the life of
// the switcher.
class TFormThumbnail : public TObject {
public:
  TFormThumbnail(TCustomForm *form, TFormThumbnailList *list) : FForm(form), FList(list) {}
  TCustomForm *Form() const { return FForm; }
  // The thumbnail area's size: the window's image scaled into it, framed in black, centred on
  // the backdrop.
  TBitmap *Picture();

private:
  TCustomForm *FForm;
  TFormThumbnailList *FList;
  std::unique_ptr<TBitmap> FPicture;
};

// The thumbnails of the main window's child windows, in its order, and the area of the backdrop
// they are drawn in (as large as the largest scaled window, centred).
class TFormThumbnailList {
public:
  TFormThumbnailList(TFrmWindowSwitch *switcher, TBitmap *backdrop) : FSwitcher(switcher), FBackdrop(backdrop) {}
  void Build(const std::vector<TCustomForm *> &forms);
  int Count() const { return static_cast<int>(FItems.size()); }
  TFormThumbnail *Items(int index) const { return FItems[static_cast<size_t>(index)].get(); }
  TFormThumbnail *Find(const TCustomForm *form) const;
  TBitmap *Backdrop() const { return FBackdrop; }
  const TRect &Area() const { return FArea; }

private:
  TFrmWindowSwitch *FSwitcher;
  TBitmap *FBackdrop;
  TRect FArea{};
  std::vector<std::unique_ptr<TFormThumbnail>> FItems;
};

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
  TTimer *tmBlend = nullptr;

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
  TFormThumbnailList *Thumbnails() const { return FThumbnails.get(); }
  // The thumbnail shown now and the one the preview fades to.
  TFormThumbnail *FromThumbnail() const { return FFrom; }
  TFormThumbnail *ToThumbnail() const { return FTo; }
  int BlendLevel() const { return FBlendLevel; }
  // A step of the cross-fade (the timer's event).
  void tmBlendTimer(TObject *Sender);

protected:
  void CreateComponents() override;

private:
  void Deactivate() override;
  void SelectThumbnail(TFormThumbnail *thumbnail);
  void StopBlend();
  TFormHandlers FHandlers;
  std::vector<TCustomForm *> FWindows;
  std::unique_ptr<TBitmap> FBackdrop;
  std::unique_ptr<TFormThumbnailList> FThumbnails;
  TFormThumbnail *FFrom = nullptr;
  TFormThumbnail *FTo = nullptr;
  int FBlendLevel = 0;
};

// Ctrl+Tab anywhere but in a modal window: opens the switcher centred on the main window (or
// moves its selection when it is open). True when the key was taken.
bool WindowSwitchKey(WORD key, TShiftState shift, bool down);
void OpenSwitcherCentred();
void OpenSwitcherAtButton(TControl *button);
// The open switcher, or nullptr.
TFrmWindowSwitch *WindowSwitcher();
