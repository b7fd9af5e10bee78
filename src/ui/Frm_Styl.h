#pragma once
// Grid styles: named colour sets for the data grids, registered once at start-up and applied by
// a window's style choice, and the window in which the user picks one (TFrmStyl).

#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "ui/Frm_Quorvanel.h"

class TListBox;
class TPanel;
class TdxDBGrid;

class tdxdbgstyle : public TComponent {
  TL_CLASS(tdxdbgstyle, TComponent)
public:
  explicit tdxdbgstyle(TComponent *AOwner = nullptr) : TComponent(AOwner) {}
  TColor Color = clWindow;
  TColor ArrowsColor = clBlack;
  TColor BandColor = clBtnFace;
  TColor BandFont = clBlack;
  TColor Header = clBtnFace;
  TColor HeaderFont = clBlack;
  TColor GroupPanel = clBtnFace;
  TColor GroupPanelFont = clBlack;
  TColor GroupNodeColor = clBtnFace;
  TColor GroupNodeTextColor = clBlack;
  TColor RowFooterColor = clBtnFace;
  TColor Font = clBlack;
};

// Adds the style under the name; a second style of a name already present is ignored (and
// freed). The list keeps its names sorted and lives until the program ends.
void RegisterGridStyle(const std::string &name, tdxdbgstyle *style);
// The program's four styles: "qv", "qvwhite", "qvredfont" and "qvbluefont".
void RegisterGridStyles();
tdxdbgstyle *FindGridStyle(const std::string &name);
std::vector<std::string> GridStyleNames();
// Gives the grid's parts (content, bands, headers, group-by box, group rows, footers) the
// colours of the named style; an unknown name changes nothing.
void ApplyGridStyle(TdxDBGrid *grid, const std::string &name);

// The style choice of a window: the registered names in their order, Ok and Cancel.
class TFrmStyl : public TFrmQuorvanel {
  TL_CLASS(TFrmStyl, TFrmQuorvanel)
public:
  explicit TFrmStyl(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TListBox *Stylnames = nullptr;
  TPanel *pnlBottom = nullptr;
  TPanel *PnlOk = nullptr;
  TPanel *PnlCancel = nullptr;

  void FormCreate(TObject *Sender) override;
  void PnlOkClick(TObject *Sender);
  void PnlCancelClick(TObject *Sender);

protected:
  void BindComponents() override;
};
