#pragma once
// Controls: the visual components. The owner tree (who frees whom, TComponent) and the parent
// tree (who shows whom, Parent/Controls) are separate, as on the platform. Every windowed
// control has an integer window handle; messages sent to it arrive in its WndProc.
//
// A control keeps its state itself (bounds, caption, colours, ...) and shows it through a
// native widget that is made when the control first needs to be shown; the widget is an
// implementation detail of this layer.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Types.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinTypes.h"

class TWinControl;
class TCustomForm;
class TPopupMenu;
class TBasicAction;

namespace tl::vcl {
struct ControlImpl;
class ControlAccess;
} // namespace tl::vcl

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = unsigned;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrClose = 8;
constexpr TModalResult mrHelp = 9;
constexpr TModalResult mrAll = 12;
constexpr TModalResult mrNoToAll = 13;
constexpr TModalResult mrYesToAll = 14;

enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };

using TKeyEvent = std::function<void(TObject *Sender, WORD &Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject *Sender, char &Key)>;
using TMouseEvent = std::function<void(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject *Sender, TShiftState Shift, int X, int Y)>;
using TDragOverEvent =
    std::function<void(TObject *Sender, TObject *Source, int X, int Y, TDragState State, bool &Accept)>;
using TDragDropEvent = std::function<void(TObject *Sender, TObject *Source, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject *Sender)>;
using TEndDragEvent = std::function<void(TObject *Sender, TObject *Target, int X, int Y)>;
using TDropFilesEvent = std::function<void(TObject *Sender, const std::vector<std::string> &Files)>;
using TContextPopupEvent = std::function<void(TObject *Sender, TPoint MousePos, bool &Handled)>;

// The messages the layer itself uses besides the system's numbers.
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_RELEASE = CM_BASE + 33;

// ---------------------------------------------------------------- TControl

// The smallest and largest size a control takes, whoever sets it (0: no limit).
class TSizeConstraints : public TPersistent {
  TL_CLASS(TSizeConstraints, TPersistent)
public:
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int v) { Set(FMinWidth, v); }
  int MinHeight() const { return FMinHeight; }
  void SetMinHeight(int v) { Set(FMinHeight, v); }
  int MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int v) { Set(FMaxWidth, v); }
  int MaxHeight() const { return FMaxHeight; }
  void SetMaxHeight(int v) { Set(FMaxHeight, v); }
  // A size brought within the limits.
  void Apply(int &width, int &height) const;
  void Assign(const TPersistent *source) override;
  TNotifyEvent OnChange;

private:
  void Set(int &field, int v);
  int FMinWidth = 0, FMinHeight = 0, FMaxWidth = 0, FMaxHeight = 0;
};

// The values a client takes from its action, as it last took them.
struct TActionValues {
  std::string Caption, Hint;
  bool Enabled = true, Visible = true, Checked = false;
  uint16_t ShortCut = 0;
  int ImageIndex = -1;
};

class TControl : public TComponent {
  TL_CLASS(TControl, TComponent)
public:
  explicit TControl(TComponent *AOwner);
  ~TControl() override;
  // Frees the control the safe way: its destroy events run while the whole object is alive.
  void Free();
  virtual void BeforeDestruction();
  bool BeingDestroyed() const { return FBeforeDestructionDone; }

  TWinControl *Parent() const { return FParent; }
  virtual void SetParent(TWinControl *parent);
  TCustomForm *GetParentForm() const; // the innermost form that shows this control
  TCustomForm *TopForm() const;       // the outermost one

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
  void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
  void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
  void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
  virtual void SetBounds(int left, int top, int width, int height);
  TSizeConstraints *Constraints() const { return FConstraints.get(); }
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect &r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  virtual int ClientWidth() const { return FWidth; }
  virtual int ClientHeight() const { return FHeight; }
  void SetClientWidth(int w);
  void SetClientHeight(int h);
  TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
  TPoint ClientOrigin() const; // top-left of the client area on the screen
  TPoint ClientToScreen(const TPoint &p) const;
  TPoint ScreenToClient(const TPoint &p) const;

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign a);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors a);
  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool v);

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Showing() const; // visible itself and all its parents
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool v);

  // Caption and Text are one value, as on the platform; shown through the translation hook.
  const std::string &Caption() const { return FText; }
  void SetCaption(const std::string &s) { SetText(s); }
  virtual std::string Text() const { return FText; }
  virtual void SetText(const std::string &s);

  TColor Color() const { return FColor; }
  void SetColor(TColor c);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool v);
  TFont *Font() const { return FFont.get(); }
  void SetFont(const TFont *f) { FFont->Assign(f); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool v);
  const std::string &Hint() const { return FHint; }
  void SetHint(const std::string &h);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool v);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool v) { FParentShowHint = v; }
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor c);
  TPopupMenu *PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu *m);
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int h) { FHelpContext = h; }
  bool IsTransparent() const { return FTransparent; }
  void SetTransparent(bool t);

  // An action drives caption, hint, enabled, visible and checked state and runs on click. A
  // change of the action reaches only what changed: a button the program hid stays hidden
  // when the action is enabled.
  TBasicAction *Action() const { return FAction; }
  virtual void SetAction(TBasicAction *a);
  // Called by the action when it changed; controls copy what they show of it.
  virtual void ActionChanged();

  virtual void Click();
  virtual void DblClick();
  void Repaint();
  void Invalidate();
  void Refresh() { Repaint(); }
  void Update();
  void BringToFront();
  void SendToBack();
  // How often the control was painted; lets a test see that a repaint happened.
  int PaintCount() const { return FPaintCount; }
  // Paints the control with its children on the canvas at (x, y), as it shows on screen
  // (transparent controls paint their parent's picture below themselves this way).
  void PaintTo(TCanvas *canvas, int x, int y);
  // Paints only the control's own face (its background and what it draws), none of its
  // child windows.
  void PaintFaceTo(TCanvas *canvas, int x, int y);

  // Drag and drop between controls.
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode m) { FDragMode = m; }
  void BeginDrag(bool immediate, int threshold = 5);
  bool Dragging() const;
  void EndDrag(bool drop);
  // Asks the control whether it takes the source here (OnDragOver; no handler: refused).
  virtual bool DragOver(TObject *source, int x, int y, TDragState state);
  virtual void DragDrop(TObject *source, int x, int y);

  // Runs the message through WndProc at once.
  LRESULT Perform(UINT msg, WPARAM wParam, LPARAM lParam);
  virtual void WndProc(TMessage &message);

  // Mouse input as the platform delivers it (the test kit and the native widgets call these).
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnResize;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TStartDragEvent OnStartDrag;
  TEndDragEvent OnEndDrag;
  TContextPopupEvent OnContextPopup;

  tl::vcl::ControlImpl *Impl() const { return FImpl.get(); }
  bool ClicksOnMouseUpPublic() const { return ClicksOnMouseUp(); }

protected:
  friend class TWinControl;
  friend class TCustomForm;
  friend class tl::vcl::ControlAccess;
  enum TChange : unsigned {
    chBounds = 1,
    chVisible = 2,
    chEnabled = 4,
    chText = 8,
    chColor = 16,
    chFont = 32,
    chHint = 64,
    chCursor = 128,
    chOther = 256,
    chAll = 0xFFFF
  };
  // Makes the native widget (a QWidget*) inside the parent's container widget.
  virtual void *CreateWidget(void *parentWidget);
  // Pushes the state named by the change flags to the widget; only called when it exists.
  virtual void UpdateWidget(unsigned changes);
  void Changed(unsigned changes);
  bool HasWidget() const;
  void *Widget() const; // the widget, made when missing (needs a parent chain up to a form)
  virtual void DestroyWidget();
  void Notification(TComponent *component, TOperation operation) override;
  virtual void Resized();
  // Whether a mouse press and release on the control make a click (buttons click natively).
  virtual bool ClicksOnMouseUp() const { return true; }
  virtual void ParentFontChanged();
  virtual void ParentColorChanged();
  TColor EffectiveColor() const;
  // The caption shown to the user: the text through the translation hook.
  std::string DisplayText() const;
  void RecordAnchors();
  void AnchorToParent(int parentWidth, int parentHeight);
  void NotePainted() { ++FPaintCount; }

  TWinControl *FParent = nullptr;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  TAlign FAlign = alNone;
  TAnchors FAnchors = akLeft | akTop;
  int FAnchorRight = 0, FAnchorBottom = 0;
  bool FAutoSize = false;
  bool FVisible = true;
  bool FEnabled = true;
  std::string FText;
  TColor FColor = clBtnFace;
  bool FParentColor = false;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TSizeConstraints> FConstraints;
  bool FParentFont = true;
  std::string FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TCursor FCursor = crDefault;
  TPopupMenu *FPopupMenu = nullptr;
  TBasicAction *FAction = nullptr;
  // What the client last took from its action; none right after linking.
  std::optional<TActionValues> FActionValues;
  TDragMode FDragMode = dmManual;
  int FHelpContext = 0;
  bool FTransparent = false;
  int FPaintCount = 0;
  bool FBeforeDestructionDone = false;
  std::unique_ptr<tl::vcl::ControlImpl> FImpl;

  // Called first by the destructor of every class that connects its widget's signals or
  // filters its events: from then on nothing the widget does reaches this control, however
  // long the widget takes to go.
  void ReleaseNativeHooks();
};

// ---------------------------------------------------------------- TWinControl

class TWinControl : public TControl {
  TL_CLASS(TWinControl, TControl)
public:
  explicit TWinControl(TComponent *AOwner);
  ~TWinControl() override;
  void BeforeDestruction() override;

  // The window handle: made on first use and registered with the message layer, so that
  // SendMessage and PostMessage to it reach WndProc.
  HWND Handle();
  bool HandleAllocated() const { return FHandle != 0; }

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl *Controls(int index) const;
  const std::vector<TControl *> &ControlList() const { return FControls; }
  bool ContainsControl(const TControl *c) const; // at any depth
  void InsertControl(TControl *c);
  void RemoveControl(TControl *c);
  // The child control at a client point (visible ones only), or none.
  TControl *ControlAtPos(const TPoint &p, bool allowDisabled = false) const;

  // Focus and tab order. TabOrder is the position among the parent's windowed children.
  int TabOrder() const;
  void SetTabOrder(int order);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool v) { FTabStop = v; }
  virtual bool CanFocus() const;
  bool Focused() const;
  virtual void SetFocus();
  // The windowed children in tab order, depth first (the order Tab walks).
  void GetTabOrderList(std::vector<TWinControl *> &list) const;
  TWinControl *FindNextControl(TWinControl *current, bool goForward, bool checkTabStop, bool checkParent) const;
  void SelectNext(TWinControl *current, bool goForward, bool checkTabStop);

  void DisableAlign() { ++FAlignLock; }
  void EnableAlign();
  void Realign();
  bool AlignDisabled() const { return FAlignLock > 0; }

  // Keyboard input as the platform delivers it; each returns true when the key was used up.
  virtual bool KeyDown(WORD &key, TShiftState shift);
  virtual bool KeyUp(WORD &key, TShiftState shift);
  virtual bool KeyPress(char &key);

  // Files dropped from outside arrive in OnDropFiles once accepted.
  void DragAcceptFiles(bool accept);
  bool AcceptsFiles() const { return FAcceptFiles; }
  void DropFiles(const std::vector<std::string> &files);

  // Stops painting of the window (and its children) until unlocked; counts nested locks.
  void LockWindowUpdate();
  void UnlockWindowUpdate();
  bool UpdatesLocked() const { return FUpdateLock > 0; }

  void SetBounds(int left, int top, int width, int height) override;
  void SetVisible(bool v) override;

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TDropFilesEvent OnDropFiles;

  virtual void DoEnter();
  virtual void DoExit();

protected:
  friend class TControl;
  friend class TCustomForm;
  friend class tl::vcl::ControlAccess;
  void *CreateWidget(void *parentWidget) override;
  void UpdateWidget(unsigned changes) override;
  void DestroyWidget() override;
  // The widget in which child widgets are placed (a QWidget*).
  virtual void *ChildContainer();
  // The client area children are aligned in (the whole client rectangle by default).
  virtual TRect AlignRect() const { return ClientRect(); }
  virtual void AlignControls(TRect &rect);
  // Puts a child at a place without anchoring it there (for layouts of their own).
  static void PlaceControl(TControl *c, int left, int top, int width, int height);
  static void ControlChanged(TControl *c, unsigned changes) { c->Changed(changes); }
  void CreateChildWidgets();
  void Resized() override;
  void ParentFontChanged() override;
  void ParentColorChanged() override;

  std::vector<TControl *> FControls;
  std::vector<TWinControl *> FTabList; // windowed children in tab order
  HWND FHandle = 0;
  bool FTabStop = false;
  int FAlignLock = 0;
  bool FAligning = false;
  bool FAcceptFiles = false;
  int FUpdateLock = 0;
};

// A windowed control that paints itself on its canvas.
class TCustomControl : public TWinControl {
  TL_CLASS(TCustomControl, TWinControl)
public:
  explicit TCustomControl(TComponent *AOwner);
  ~TCustomControl() override;
  TCanvas *Canvas() const { return FCanvas.get(); }
  TNotifyEvent OnPaint;

protected:
  friend class tl::vcl::ControlAccess;
  void *CreateWidget(void *parentWidget) override;
  virtual void Paint();
  std::unique_ptr<TCanvas> FCanvas;
};

// A control without a window of its own that paints on its parent's area.
class TGraphicControl : public TControl {
  TL_CLASS(TGraphicControl, TControl)
public:
  explicit TGraphicControl(TComponent *AOwner);
  ~TGraphicControl() override;
  TCanvas *Canvas() const { return FCanvas.get(); }

protected:
  friend class tl::vcl::ControlAccess;
  void *CreateWidget(void *parentWidget) override;
  virtual void Paint();
  std::unique_ptr<TCanvas> FCanvas;
};

// The windowed control whose handle is given, or none.
TWinControl *FindControl(HWND handle);
// The control under a point on the screen, or none.
TControl *FindDragTarget(const TPoint &screenPos, bool allowDisabled);

// ---------------------------------------------------------------- translation

namespace tl {
// Every caption and message shown by this layer passes through the hook; without a hook the
// text is shown as it stands.
void SetTranslateHook(std::function<std::string(const std::string &)> hook);
// The region of the language the user reads ("fr_FR"): calendars made from now on name their
// months and days in it. Empty: the system's own.
void SetLanguageRegion(const std::string &region);
const std::string &LanguageRegion();
std::string TranslateCaption(const std::string &text);
} // namespace tl
