#pragma once
// Speed buttons (flat tool-like buttons with a group and a down state) and bitmap buttons.

#include "platform/vcl/StdCtrls.h"

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

class TSpeedButton : public TGraphicControl {
  TL_CLASS(TSpeedButton, TGraphicControl)
public:
  explicit TSpeedButton(TComponent *AOwner);
  ~TSpeedButton() override;
  // Buttons of one parent with the same group index above 0 act as radio buttons.
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int g) { FGroupIndex = g; }
  bool Down() const { return FDown; }
  void SetDown(bool v);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool v) { FAllowAllUp = v; }
  bool Flat() const { return FFlat; }
  void SetFlat(bool v) { FFlat = v; }
  TBitmap *Glyph() { return &FGlyph; }
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout l) { FLayout = l; }
  void Click() override;

protected:
  bool ClicksOnMouseUp() const override { return false; }
  void *CreateWidget(void *parentWidget) override;
  void UpdateWidget(unsigned changes) override;
  int FGroupIndex = 0;
  bool FDown = false;
  bool FAllowAllUp = false;
  bool FFlat = false;
  TBitmap FGlyph;
  TButtonLayout FLayout = blGlyphLeft;
};

class TBitBtn : public TButton {
  TL_CLASS(TBitBtn, TButton)
public:
  explicit TBitBtn(TComponent *AOwner);
  TBitmap *Glyph() { return &FGlyph; }
  TBitBtnKind Kind() const { return FKind; }
  // A kind sets the caption and modal result of the standard buttons.
  void SetKind(TBitBtnKind k);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout l) { FLayout = l; }

private:
  TBitmap FGlyph;
  TBitBtnKind FKind = bkCustom;
  TButtonLayout FLayout = blGlyphLeft;
};
