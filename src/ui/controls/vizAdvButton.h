#pragma once
// TvizAdvButton: a push button with a face of its own (flat, three-dimensional or shaded in one
// of sixteen backgrounds), a hover colour, and a one-line caption shown exactly as typed apart
// from character entities and the hot-key mark.

#include <memory>
#include <string>

#include "platform/vcl/StdCtrls.h"

class TImageList;

enum TBtnHAlignment { haCenter, haHTML, haLeft, haRight };
enum TBtnVAlignment { vaCenter, vaTop, vaBottom };
enum TBtnBackground {
  stNormal, stNoise, stDiagShade, stHShade, stVShade, stHBump, stVBump, stSoftBump, stHardBump,
  stLMetal, stRMetal, stIRadial, stORadial, stHShadeInv, stVShadeInv, stXPTheme
};
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonStyle { bsAutoDetect, bsWin31, bsNew };

// A caption as the button shows it: its text (UTF-8) and the index of the hot-key character
// in it (-1: none).
struct TAdvCaption {
  std::string Text;
  int HotKey = -1;
};
// Escapes the angle brackets, then reads entities, "&&" and the hot-key mark.
TAdvCaption RenderAdvCaption(const std::string &caption);

class TvizAdvButton : public TButton {
  TL_CLASS(TvizAdvButton, TButton)
public:
  explicit TvizAdvButton(TComponent *AOwner);
  ~TvizAdvButton() override;

  std::string About() const { return "1.0"; }
  TBtnHAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TBtnHAlignment v) { FAlignment = v; Invalidate(); }
  TBtnVAlignment VAlignment() const { return FVAlignment; }
  void SetVAlignment(TBtnVAlignment v) { FVAlignment = v; Invalidate(); }
  TBtnBackground Background() const { return FBackground; }
  void SetBackground(TBtnBackground v);
  TColor HoverColor() const { return FHoverColor; }
  void SetHoverColor(TColor c) { FHoverColor = c; Changed(chOther); }
  TColor DownColor() const { return FDownColor; }
  void SetDownColor(TColor c) { FDownColor = c; Changed(chOther); }
  bool Ellipsis() const { return FEllipsis; }
  void SetEllipsis(bool v) { if (v != FEllipsis) { FEllipsis = v; Invalidate(); } }
  bool Flat() const { return FFlat; }
  void SetFlat(bool v) { if (v != FFlat) { FFlat = v; Changed(chOther); } }
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor c) { if (c != FShadowColor) { FShadowColor = c; Invalidate(); } }
  int ShadowOffset() const { return FShadowOffset; }
  void SetShadowOffset(int v) { if (v != FShadowOffset) { FShadowOffset = v; Invalidate(); } }
  TImageList *Images() const { return FImages; }
  void SetImages(TImageList *v) { FImages = v; Invalidate(); }
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout v) { if (v != FLayout) { FLayout = v; Invalidate(); } }
  int Spacing() const { return FSpacing; }
  void SetSpacing(int v) { if (v != FSpacing) { FSpacing = v; Invalidate(); } }
  int Margin() const { return FMargin; }
  // Values below -1 are ignored.
  void SetMargin(int v);
  TButtonStyle Style() const { return FStyle; }
  void SetStyle(TButtonStyle v) { if (v != FStyle) { FStyle = v; Invalidate(); } }

  // The face picture of the shaded backgrounds (Width + 2 by Height + 2).
  const TBitmap *BackgroundPicture() const { return FPicture.get(); }
  // Draws the button in the given state on any canvas at its origin.
  void PaintOn(TCanvas *canvas, bool pressed, bool focused, bool hovered, bool isDefault);
  bool Hovered() const { return FHover; }
  void SetBounds(int left, int top, int width, int height) override;

protected:
  void UpdateWidget(unsigned changes) override;
  void Notification(TComponent *component, TOperation operation) override;

private:
  void BuildPicture();
  TBtnHAlignment FAlignment = haCenter;
  TBtnVAlignment FVAlignment = vaCenter;
  TBtnBackground FBackground = stNormal;
  TColor FHoverColor = clBtnFace, FDownColor = clBtnFace, FShadowColor = clGray;
  bool FEllipsis = false, FFlat = false;
  int FShadowOffset = 1;
  TImageList *FImages = nullptr;
  TButtonLayout FLayout = blGlyphLeft;
  int FSpacing = 4;
  int FMargin = -1;
  TButtonStyle FStyle = bsAutoDetect;
  bool FHover = false;
  std::unique_ptr<TBitmap> FPicture;
  TColor FPictureColor = clNone;
  TBtnBackground FPictureBackground = stNormal;
};
