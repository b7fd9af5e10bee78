#pragma once
// TvizTransparentHTMListBox: a list box whose items are mini-HTML texts, able to show its
// parent's background through its empty areas and item backgrounds (the window switcher lists
// the open windows in one). PaintParentBackground paints what lies behind a control.

#include <memory>
#include <string>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"

class TBitmap;

// Paints the parent of the control, and the parent's other children below the control in
// z-order that overlap it, onto the canvas as they lie behind the control. Nothing without a
// parent.
void PaintParentBackground(TControl *Control, TCanvas *Canvas);

struct TvizSelectionColors {
  TColor ColorFrom = clHighlight;
  TColor ColorTo = clNone;
  TColor BorderColor = clHighlight;
  TGradientDirection Direction = gdVertical;
};

class TvizTransparentHTMListBox : public TListBox {
  TL_CLASS(TvizTransparentHTMListBox, TListBox)
public:
  explicit TvizTransparentHTMListBox(TComponent *AOwner);
  ~TvizTransparentHTMListBox() override;

  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v);
  TColor URLColor() const { return FURLColor; }
  void SetURLColor(TColor c) { FURLColor = c; }
  TvizSelectionColors &SelectionColors() { return FSelectionColors; }
  TColor SelectionFontColor() const { return FSelectionFontColor; }
  void SetSelectionFontColor(TColor c) { FSelectionFontColor = c; }
  bool ShowSelection() const { return FShowSelection; }
  void SetShowSelection(bool v) { FShowSelection = v; }
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor c) { FShadowColor = c; }
  int ShadowOffset() const { return FShadowOffset; }
  void SetShadowOffset(int v) { FShadowOffset = v; }
  bool Ellipsis() const { return FEllipsis; }
  void SetEllipsis(bool v) { FEllipsis = v; }
  bool ScrollHorizontal() const { return FScrollHorizontal; }
  void SetScrollHorizontal(bool v) { FScrollHorizontal = v; }
  // The picture of what lies behind the list, made at each size change while Transparent.
  TBitmap *Background() const { return FBackground.get(); }

  // Draws one item as the list does.
  void DrawItem(int Index, const TRect &Rect, TOwnerDrawState State);
  void MouseWheel();

protected:
  void Resized() override;

private:
  void RebuildBackground();
  bool FTransparent = false;
  TColor FURLColor = clBlue;
  TvizSelectionColors FSelectionColors;
  TColor FSelectionFontColor = clHighlightText;
  bool FShowSelection = true;
  TColor FShadowColor = clGray;
  int FShadowOffset = 0;
  bool FEllipsis = true;
  bool FScrollHorizontal = false;
  std::unique_ptr<TBitmap> FBackground;
};
