#pragma once
// TButtonPanel: a panel used as a flat button with a caption: raised, shown pushed while its
// click handler runs, and with an optional sort arrow at its right end.

#include "platform/vcl/ExtCtrls.h"

enum TQvSortOrder { soNone, soAscending, soDescending };

class TButtonPanel : public TPanel {
  TL_CLASS(TButtonPanel, TPanel)
public:
  explicit TButtonPanel(TComponent *AOwner);
  TQvSortOrder SortOrder() const { return FSortOrder; }
  void SetSortOrder(TQvSortOrder value);
  void Click() override;
  // Draws the sort arrow for the rectangle on any canvas.
  void PaintArrow(TCanvas *canvas, const TRect &r) const;

protected:
  void Paint() override;

private:
  TQvSortOrder FSortOrder = soNone;
};
