#pragma once
// TScaledPanel: the page panels of the document and report layout windows. Compared with the
// plain panel they can paint their content through a scale, draw separator lines along their
// edges, draw the text of rich-text children on their own surface, report when they painted,
// and let the user pick up child objects with the mouse, drag them to another place and open
// an inspector window for one of them.

#include <functional>
#include <string>

#include "platform/vcl/ExtCtrls.h"

using TAfterPaintEvent = std::function<void(TObject *Sender, const TRect &Rect)>;

class TCustomScaledControl : public TCustomControl {
  TL_CLASS(TCustomScaledControl, TCustomControl)
public:
  explicit TCustomScaledControl(TComponent *AOwner);
  int Scale = 1;   // percent
  bool Scaled = false;
  bool DrawRichTexts = true;
  TAfterPaintEvent OnAfterPaint;
  // Paints the control (its own face and, scaled, its children) on any canvas at its origin.
  void PaintOn(TCanvas *canvas);

protected:
  void Paint() override;
  // The control's own face.
  virtual void PaintFace(TCanvas *canvas) { (void)canvas; }
};

enum TEdgeLine : unsigned { elLeft = 1, elTop = 2, elRight = 4, elBottom = 8 };
using TEdgeLines = unsigned;

class TCustomScaledPanel : public TCustomScaledControl {
  TL_CLASS(TCustomScaledPanel, TCustomScaledControl)
public:
  explicit TCustomScaledPanel(TComponent *AOwner);

  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut b) { FBevelInner = b; Invalidate(); }
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut b) { FBevelOuter = b; Invalidate(); }
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int w) { FBevelWidth = w; Invalidate(); }
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int w) { FBorderWidth = w; Invalidate(); }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle b) { FBorderStyle = b; Invalidate(); }
  bool FullRepaint() const { return FFullRepaint; }
  void SetFullRepaint(bool v) { FFullRepaint = v; }
  bool Locked() const { return FLocked; }
  void SetLocked(bool v) { FLocked = v; }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment a) { FAlignment = a; Invalidate(); }

  TEdgeLines EdgeLines = 0;
  int RightInset = 50;
  bool PickUpMode() const { return FPickUpMode; }
  void SetPickUpMode(bool value);
  // The outline of a child being dragged (empty: Left -10000).
  TRect CurrentOutline() const { return FCurrent; }

  virtual void ChildMouseDown(TMouseButton button, TShiftState shift, TControl *child, int x, int y);
  virtual void ChildMouseUp(TMouseButton button, TShiftState shift, TControl *child, int x, int y);
  virtual void ChildMouseMove(TShiftState shift, int x, TControl *child, int y);
  // Handlers shaped as the mouse events, the sender being the child.
  void ChildPress(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ChildRelease(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ChildMove(TObject *Sender, TShiftState Shift, int X, int Y);

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;

protected:
  void PaintFace(TCanvas *canvas) override;
  TRect InnerRect() const;

private:
  static TRect Empty() { return Rect(-10000, -10000, -10000, -10000); }
  static bool IsEmpty(const TRect &r) { return r.Left == -10000; }
  TBevelCut FBevelInner = bvNone, FBevelOuter = bvRaised;
  int FBevelWidth = 1, FBorderWidth = 0;
  TBorderStyle FBorderStyle = bsNone;
  bool FFullRepaint = true, FLocked = false;
  TAlignment FAlignment = taCenter;
  bool FPickUpMode = false;
  TRect FCurrent = Empty(), FPrevious = Empty();
};

class TScaledPanel : public TCustomScaledPanel {
  TL_CLASS(TScaledPanel, TCustomScaledPanel)
public:
  explicit TScaledPanel(TComponent *AOwner) : TCustomScaledPanel(AOwner) {}
};
