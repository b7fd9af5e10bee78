#pragma once
// TDmSkins: the stylers of the main window's and the hub windows' tool-bar docks and menus, and
// the employer's colour scheme laid over them when an administration is opened.

#include "platform/vcl/Stylers.h"

class TDmSkins : public TComponent {
  TL_CLASS(TDmSkins, TComponent)
public:
  explicit TDmSkins(TComponent *AOwner);
  ~TDmSkins() override;

  TToolBarStyler *stMainToolBarStyler = nullptr;
  TToolBarStyler *stModuleBarStyler = nullptr;
  TMenuStyler *stMainMenuStyler = nullptr;
  TMenuStyler *stPopupMenuStyler = nullptr;
  TMenuStyler *stModuleBarDropDownMenuStyler = nullptr;
};

// The skins of the running program (made by the application before the main window; none in
// a program without a main window).
TDmSkins *DmSkins();
void SetDmSkins(TDmSkins *skins);

// The employer's colours (the first employer record) over the module bar, and the menu colours
// of the settings over the three menu stylers. A database error reaches the caller.
void ApplyEmployerColours(TDmSkins *Skins);
