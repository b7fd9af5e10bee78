#pragma once

#include <algorithm>
// Panels, bevels, shapes, images, paint boxes, splitters, radio groups and timers.

#include <functional>
#include <memory>
#include <string>

#include "platform/vcl/StdCtrls.h"

class TTimer;

// ---------------------------------------------------------------- panel

class TCustomPanel : public TCustomControl {
  TL_CLASS(TCustomPanel, TCustomControl)
public:
  explicit TCustomPanel(TComponent *AOwner);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut b);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut b);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int w);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int w);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle b);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment a);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool v);

protected:
  void Paint() override;
  TRect AlignRect() const override;
  int FrameWidth() const;
  TBevelCut FBevelOuter = bvRaised;
  TBevelCut FBevelInner = bvNone;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  TBorderStyle FBorderStyle = bsNone;
  TAlignment FAlignment = taCenter;
  bool FShowCaption = true;
};

class TPanel : public TCustomPanel {
  TL_CLASS(TPanel, TCustomPanel)
public:
  explicit TPanel(TComponent *AOwner) : TCustomPanel(AOwner) {}
};

// ---------------------------------------------------------------- bevel, shape, paint box, image

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
  TL_CLASS(TBevel, TGraphicControl)
public:
  explicit TBevel(TComponent *AOwner);
  TBevelShape Shape() const { return FShape; }
  void SetShape(TBevelShape s);
  TBevelStyle Style() const { return FStyle; }
  void SetStyle(TBevelStyle s);

protected:
  void Paint() override;
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TGraphicControl {
  TL_CLASS(TShape, TGraphicControl)
public:
  explicit TShape(TComponent *AOwner);
  TShapeType Shape() const { return FShape; }
  void SetShape(TShapeType s);
  TPen *Pen() { return &FPen; }
  TBrush *Brush() { return &FBrush; }

protected:
  void Paint() override;
  TShapeType FShape = stRectangle;
  TPen FPen;
  TBrush FBrush;
};

class TPaintBox : public TGraphicControl {
  TL_CLASS(TPaintBox, TGraphicControl)
public:
  explicit TPaintBox(TComponent *AOwner);
  TNotifyEvent OnPaint;

protected:
  void Paint() override;
};

class TImage : public TGraphicControl {
  TL_CLASS(TImage, TGraphicControl)
public:
  explicit TImage(TComponent *AOwner);
  TPicture *Picture() { return &FPicture; }
  void SetPicture(const TPicture *p) { FPicture.Assign(p); }
  bool Stretch() const { return FStretch; }
  void SetStretch(bool v);
  bool Center() const { return FCenter; }
  void SetCenter(bool v);
  bool Proportional() const { return FProportional; }
  void SetProportional(bool v);
  // The rectangle the picture is drawn in, in client coordinates.
  TRect DestRect() const;

protected:
  void Paint() override;
  TPicture FPicture;
  bool FStretch = false;
  bool FCenter = false;
  bool FProportional = false;
};

// ---------------------------------------------------------------- splitter

enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };

// Dragging it resizes the control aligned to the same side just before it.
// A bar between an aligned control and the rest of its parent; dragging it resizes that
// control. Neither the control nor the space left beyond the splitter gets smaller than
// MinSize or than their constraints allow. While dragging, rsLine and rsPattern show where the
// splitter will go and resize on release; rsUpdate resizes as the mouse moves.
class TSplitter : public TGraphicControl {
  TL_CLASS(TSplitter, TGraphicControl)
public:
  explicit TSplitter(TComponent *AOwner);
  ~TSplitter() override;
  int MinSize() const { return FMinSize; }
  void SetMinSize(int v) { FMinSize = std::max(1, v); }
  TResizeStyle ResizeStyle() const { return FResizeStyle; }
  void SetResizeStyle(TResizeStyle r) { FResizeStyle = r; }
  // The control it resizes (the neighbour on its aligned side), or none.
  TControl *ResizeControl() const;
  // Moves the splitter by delta pixels (right/down positive), as a drag does.
  void MoveBy(int delta);
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  TNotifyEvent OnMoved;

protected:
  bool ClicksOnMouseUp() const override { return false; }
  void Paint() override;
  bool Horizontal() const { return FAlign == alLeft || FAlign == alRight; }
  // The size the resize control gets for a move of delta pixels from its size at the start.
  int SizeFor(TControl *c, int startSize, int delta) const;
  void ApplySize(TControl *c, int size);
  void ShowLine(int delta);
  void HideLine();
  int FMinSize = 30;
  TResizeStyle FResizeStyle = rsPattern;
  bool FDragging = false;
  int FDownPos = 0;
  int FStartSize = 0;   // the resize control's size when the drag began
  int FMoved = 0;       // the drag so far (line styles)
  void *FLine = nullptr; // the line shown while dragging (a native widget)
};

// ---------------------------------------------------------------- radio group

class TCustomRadioGroup : public TCustomGroupBox {
  TL_CLASS(TCustomRadioGroup, TCustomGroupBox)
public:
  explicit TCustomRadioGroup(TComponent *AOwner);
  ~TCustomRadioGroup() override;
  TStrings *Items() const { return FItems.get(); }
  int ItemIndex() const { return FItemIndex; }
  virtual void SetItemIndex(int i);
  int Columns() const { return FColumns; }
  void SetColumns(int c);
  // The radio button of one item (made from Items).
  TRadioButton *Buttons(int index) const;
  int ButtonCount() const { return static_cast<int>(FButtons.size()); }

protected:
  void UpdateButtons();
  void ArrangeButtons();
  void Resized() override;
  virtual bool CanModify() const { return true; }
  std::unique_ptr<TControlStrings> FItems;
  std::vector<TRadioButton *> FButtons;
  int FItemIndex = -1;
  int FColumns = 1;
  bool FUpdating = false;
};

class TRadioGroup : public TCustomRadioGroup {
  TL_CLASS(TRadioGroup, TCustomRadioGroup)
public:
  explicit TRadioGroup(TComponent *AOwner) : TCustomRadioGroup(AOwner) {}
};

// ---------------------------------------------------------------- timer

namespace tl {
// Drives the timers. The native one uses the event loop's timers; tests install a manual
// clock (TestKit.h) and move time forward themselves.
class TimerScheduler {
public:
  virtual ~TimerScheduler() = default;
  virtual void Start(TTimer *timer, int intervalMs) = 0;
  virtual void Stop(TTimer *timer) = 0;
};
void SetTimerScheduler(TimerScheduler *scheduler); // nullptr: the native one
TimerScheduler &Timers();
} // namespace tl

class TTimer : public TComponent {
  TL_CLASS(TTimer, TComponent)
public:
  explicit TTimer(TComponent *AOwner);
  ~TTimer() override;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);
  unsigned Interval() const { return FInterval; }
  void SetInterval(unsigned ms);
  TNotifyEvent OnTimer;
  // Called by the scheduler when the interval has passed.
  void Fire();

private:
  void Restart();
  bool FEnabled = true;
  unsigned FInterval = 1000;
  bool FRunning = false;
};
