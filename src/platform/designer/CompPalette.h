#pragma once
// The component palette: one page per component page (RegisterComponentPage), one button per
// class. A pressed button arms the class: the next press on the design surface places a control
// of it. The page last shown is kept in the registry under the palette's key.

#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

class TPageControl;
class TSpeedButton;

class TDCCompPalette : public TWinControl {
  TL_CLASS(TDCCompPalette, TWinControl)
public:
  explicit TDCCompPalette(TComponent *AOwner);
  ~TDCCompPalette() override;

  // The pages shown, in order; empty: every registered page.
  void SetPageNames(const std::vector<std::string> &pages);
  // Builds the pages and buttons anew from the registered component pages.
  void Rebuild();
  int PageCount() const;
  std::string PageName(int index) const;
  TPageControl *Pages() const { return FPages; }
  // The button of a class, or none.
  TSpeedButton *ButtonOf(const std::string &className) const;

  const TMetaClass *SelectedClass() const { return FSelected; }
  void SelectClass(const TMetaClass *cls);
  void ResetSelection() { SelectClass(nullptr); }

  // The registry key (below the program's key of the current user) of the palette's state.
  const std::string &RegistryKey() const { return FRegistryKey; }
  void SetRegistryKey(const std::string &key) { FRegistryKey = key; }
  void SaveState() const;
  void LoadState();

  TNotifyEvent OnSelect;

private:
  TPageControl *FPages = nullptr;
  std::vector<std::string> FPageNames;
  std::vector<std::pair<TSpeedButton *, const TMetaClass *>> FButtons;
  const TMetaClass *FSelected = nullptr;
  std::string FRegistryKey = "Palette";
};
