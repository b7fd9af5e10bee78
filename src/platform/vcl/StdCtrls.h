#pragma once
// The standard controls: label, edit, memo, button, check box, radio button, group box,
// combo box, list box.

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
enum TOwnerDrawStateFlag : unsigned { odSelected = 1, odFocused = 2, odDisabled = 4, odChecked = 8 };
using TOwnerDrawState = unsigned;
using TDrawItemEvent =
    std::function<void(TWinControl *Control, int Index, const TRect &Rect, TOwnerDrawState State)>;

// A string list that tells its control when it changed.
class TControlStrings : public TStringList {
  TL_CLASS(TControlStrings, TStringList)
public:
  TControlStrings() = default;
  std::function<void()> Changed_;

protected:
  void SetUpdateState(bool updating) override;
};

// ---------------------------------------------------------------- label

class TCustomLabel : public TGraphicControl {
  TL_CLASS(TCustomLabel, TGraphicControl)
public:
  explicit TCustomLabel(TComponent *AOwner);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment a);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout l);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool v);
  void SetAutoSize(bool v) override;
  TWinControl *FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl *c) { FFocusControl = c; }
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool v) { FShowAccelChar = v; }
  void SetText(const std::string &s) override;
  // Recomputes the size from the text when AutoSize is on (wrapped at Width with WordWrap).
  void AdjustBounds();
  static std::string StripHotkeyText(const std::string &s);

protected:
  void Paint() override;
  void *CreateWidget(void *parentWidget) override;
  void UpdateWidget(unsigned changes) override;
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
  bool FShowAccelChar = true;
  TWinControl *FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
  TL_CLASS(TLabel, TCustomLabel)
public:
  explicit TLabel(TComponent *AOwner) : TCustomLabel(AOwner) {}
};

// ---------------------------------------------------------------- edits

class TCustomEdit : public TWinControl {
  TL_CLASS(TCustomEdit, TWinControl)
public:
  explicit TCustomEdit(TComponent *AOwner);
  ~TCustomEdit() override;
  void SetText(const std::string &s) override;
  std::string Text() const override;
  int SelStart() const;
  void SetSelStart(int v);
  int SelLength() const;
  void SetSelLength(int v);
  std::string SelText() const;
  void SetSelText(const std::string &s);
  void SelectAll();
  void Clear() { SetText(""); }
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool v) { FAutoSelect = v; }
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase c);
  bool ReadOnly() const { return FReadOnly; }
  virtual void SetReadOnly(bool v);
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int v);
  char PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char c);
  bool Modified() const { return FModified; }
  void SetModified(bool v) { FModified = v; }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle b) { FBorderStyle = b; }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment a);
  bool KeyPress(char &key) override;
  void DoEnter() override;
  TNotifyEvent OnChange;

  // Text typed by the user (the native widget calls it): applies case, length and read-only.
  virtual void UserTyped(const std::string &newText);

protected:
  void *CreateWidget(void *parentWidget) override;
  void UpdateWidget(unsigned changes) override;
  virtual void Change();
  std::string ApplyCharCase(const std::string &s) const;
  bool FAutoSelect = true;
  TEditCharCase FCharCase = ecNormal;
  bool FReadOnly = false;
  int FMaxLength = 0;
  char FPasswordChar = 0;
  bool FModified = false;
  TBorderStyle FBorderStyle = bsSingle;
  TAlignment FAlignment = taLeftJustify;
  int FSelStart = 0;
  int FSelLength = 0;
  bool FSyncing = false;
};

class TEdit : public TCustomEdit {
  TL_CLASS(TEdit, TCustomEdit)
public:
  explicit TEdit(TComponent *AOwner) : TCustomEdit(AOwner) {}
};

class TCustomMemo : public TCustomEdit {
  TL_CLASS(TCustomMemo, TCustomEdit)
public:
  explicit TCustomMemo(TComponent *AOwner);
  ~TCustomMemo() override;
  TStrings *Lines() const { return FLines.get(); }
  void SetLines(const TStrings *s) { FLines->Assign(s); }
  void SetText(const std::string &s) override;
  std::string Text() const override;
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle s);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool v);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool v) { FWantReturns = v; }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool v) { FWantTabs = v; }
  void UserTyped(const std::string &newText) override;

protected:
  void *CreateWidget(void *parentWidget) override;
  void UpdateWidget(unsigned changes) override;
  std::unique_ptr<TControlStrings> FLines;
  TScrollStyle FScrollBars = ssNone;
  bool FWordWrap = true;
  bool FWantReturns = true;
  bool FWantTabs = false;
  bool FLinesSyncing = false;
};

class TMemo : public TCustomMemo {
  TL_CLASS(TMemo, TCustomMemo)
public:
  explicit TMemo(TComponent *AOwner) : TCustomMemo(AOwner) {}
};

// ---------------------------------------------------------------- buttons

class TButtonControl : public TWinControl {
  TL_CLASS(TButtonControl, TWinControl)
public:
  explicit TButtonControl(TComponent *AOwner);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool v) { FWordWrap = v; }
  // The width that shows the caption whole in the control's font and style: the text with the
  // button's frame, or with the box of a check box or radio button beside it. A window built in
  // code sizes its buttons by it, since a translated caption is often longer than the designed one.
  int CaptionWidth() const;
  // Widens the control to CaptionWidth when its caption does not fit; never narrows it.
  void WidenToCaption();

protected:
  bool ClicksOnMouseUp() const override { return false; }
  bool FWordWrap = false;
};

class TButton : public TButtonControl {
  TL_CLASS(TButton, TButtonControl)
public:
  explicit TButton(TComponent *AOwner);
  ~TButton() override;
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult r) { FModalResult = r; }
  // Enter presses the default button and Esc the cancel button of the form.
  bool Default() const { return FDefault; }
  void SetDefault(bool v);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool v);
  // Runs OnClick (or the action) and hands ModalResult to the form.
  void Click() override;

protected:
  bool ClicksOnMouseUp() const override { return false; }
  void *CreateWidget(void *parentWidget) override;
  void UpdateWidget(unsigned changes) override;
  // For buttons that draw their own face: the colours of the native button (face, under the
  // mouse, pressed), a flat or a raised border, and the caption as shown with the byte offset
  // of its hot key (-1: none; other "&" are shown as they are).
  void SetNativeFace(TColor face, TColor hover, TColor down, bool flat);
  void SetNativeCaption(const std::string &text, int hotKey);
  TModalResult FModalResult = mrNone;
  bool FDefault = false;
  bool FCancel = false;
};

class TCustomCheckBox : public TButtonControl {
  TL_CLASS(TCustomCheckBox, TButtonControl)
public:
  explicit TCustomCheckBox(TComponent *AOwner);
  ~TCustomCheckBox() override;
  bool Checked() const { return FState == cbChecked; }
  void SetChecked(bool v) { SetState(v ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return FState; }
  virtual void SetState(TCheckBoxState s);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool v) { FAllowGrayed = v; }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment a) { FAlignment = a; }
  // A user's click: the next state in the cycle, then OnClick.
  virtual void Toggle();

protected:
  void *CreateWidget(void *parentWidget) override;
  void UpdateWidget(unsigned changes) override;
  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
  TAlignment FAlignment = taRightJustify;
  bool FSyncing = false;
};

class TCheckBox : public TCustomCheckBox {
  TL_CLASS(TCheckBox, TCustomCheckBox)
public:
  explicit TCheckBox(TComponent *AOwner) : TCustomCheckBox(AOwner) {}
};

class TRadioButton : public TButtonControl {
  TL_CLASS(TRadioButton, TButtonControl)
public:
  explicit TRadioButton(TComponent *AOwner);
  ~TRadioButton() override;
  bool Checked() const { return FChecked; }
  // Checking one unchecks the other radio buttons of the same parent.
  void SetChecked(bool v);

protected:
  void *CreateWidget(void *parentWidget) override;
  void UpdateWidget(unsigned changes) override;
  bool FChecked = false;
  bool FSyncing = false;
};

// ---------------------------------------------------------------- group box

class TCustomGroupBox : public TCustomControl {
  TL_CLASS(TCustomGroupBox, TCustomControl)
public:
  explicit TCustomGroupBox(TComponent *AOwner);

protected:
  void *CreateWidget(void *parentWidget) override;
  void UpdateWidget(unsigned changes) override;
  TRect AlignRect() const override;
};

class TGroupBox : public TCustomGroupBox {
  TL_CLASS(TGroupBox, TCustomGroupBox)
public:
  explicit TGroupBox(TComponent *AOwner) : TCustomGroupBox(AOwner) {}
};

// ---------------------------------------------------------------- lists

class TCustomListControl : public TWinControl {
  TL_CLASS(TCustomListControl, TWinControl)
public:
  explicit TCustomListControl(TComponent *AOwner);
  ~TCustomListControl() override;
  TStrings *Items() const { return FItems.get(); }
  void SetItems(const TStrings *s) { FItems->Assign(s); }
  int ItemIndex() const { return FItemIndex; }
  virtual void SetItemIndex(int i);
  bool Sorted() const { return FItems->Sorted(); }
  void SetSorted(bool v) { FItems->SetSorted(v); }
  void Clear() { FItems->Clear(); }
  void AddItem(const std::string &s, TObject *obj) { FItems->AddObject(s, obj); }
  // The object of the selected item, or none.
  TObject *SelectedObject() const;
  // What OnDrawItem paints on in the owner-drawn styles: set to the item's colours and the
  // control's font before each call.
  TCanvas *Canvas();

protected:
  virtual void ItemsChanged();
  std::unique_ptr<TCanvas> FCanvas;
  std::unique_ptr<TControlStrings> FItems;
  int FItemIndex = -1;
  bool FSyncing = false;
};

class TCustomComboBox : public TCustomListControl {
  TL_CLASS(TCustomComboBox, TCustomListControl)
public:
  explicit TCustomComboBox(TComponent *AOwner);
  ~TCustomComboBox() override;
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle s);
  void SetItemIndex(int i) override;
  std::string Text() const override;
  void SetText(const std::string &s) override;
  bool DroppedDown() const { return FDroppedDown; }
  void SetDroppedDown(bool v);
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int n) { FDropDownCount = n; }
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int n) { FMaxLength = n; }
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase c) { FCharCase = c; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }
  // A user's choice of a row: ItemIndex, Text, then OnChange and OnSelect.
  virtual void UserSelect(int index);
  // Text typed by the user in an editable combo box.
  virtual void UserTyped(const std::string &text);
  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  TDrawItemEvent OnDrawItem;

protected:
  void *CreateWidget(void *parentWidget) override;
  void UpdateWidget(unsigned changes) override;
  void ItemsChanged() override;
  TComboBoxStyle FStyle = csDropDown;
  bool FDroppedDown = false;
  int FDropDownCount = 8;
  int FMaxLength = 0;
  TEditCharCase FCharCase = ecNormal;
  bool FReadOnly = false;
};

class TComboBox : public TCustomComboBox {
  TL_CLASS(TComboBox, TCustomComboBox)
public:
  explicit TComboBox(TComponent *AOwner) : TCustomComboBox(AOwner) {}
};

class TCustomListBox : public TCustomListControl {
  TL_CLASS(TCustomListBox, TCustomListControl)
public:
  explicit TCustomListBox(TComponent *AOwner);
  ~TCustomListBox() override;
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool v);
  bool Selected(int index) const;
  void SetSelected(int index, bool v);
  int SelCount() const;
  void ClearSelection();
  void SelectAll();
  void SetItemIndex(int i) override;
  int TopIndex() const { return FTopIndex; }
  void SetTopIndex(int i) { FTopIndex = i; }
  TListBoxStyle Style() const { return FStyle; }
  void SetStyle(TListBoxStyle s) { FStyle = s; }
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int h) { FItemHeight = h; }
  int Columns() const { return FColumns; }
  void SetColumns(int c) { FColumns = c; }
  // The row at a client point, or -1.
  int ItemAtPos(const TPoint &p, bool existing) const;
  TRect ItemRect(int index) const;
  // A user's click on a row (with Ctrl or Shift for multi-select): selection, then OnClick.
  virtual void UserClickRow(int index, TShiftState shift = 0);
  TDrawItemEvent OnDrawItem;

protected:
  void *CreateWidget(void *parentWidget) override;
  void UpdateWidget(unsigned changes) override;
  void ItemsChanged() override;
  bool FMultiSelect = false;
  std::vector<bool> FSelected;
  int FTopIndex = 0;
  TListBoxStyle FStyle = lbStandard;
  int FItemHeight = 16;
  int FColumns = 0;
};

class TListBox : public TCustomListBox {
  TL_CLASS(TListBox, TCustomListBox)
public:
  explicit TListBox(TComponent *AOwner) : TCustomListBox(AOwner) {}
};

// ---------------------------------------------------------------- scroll bar

enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
// Told of every move the user makes, with the position it leads to; the handler may change it.
using TScrollEvent = std::function<void(TObject *Sender, TScrollCode ScrollCode, int &ScrollPos)>;

// A native scroll bar. The user moves it by its arrows (SmallChange), by clicking beside the
// thumb (LargeChange), by dragging the thumb, and by the arrow, page and Home/End keys; each
// move goes through OnScroll, then sets Position (OnChange when it changed).
class TScrollBar : public TWinControl {
  TL_CLASS(TScrollBar, TWinControl)
public:
  explicit TScrollBar(TComponent *AOwner);
  ~TScrollBar() override;
  TScrollBarKind Kind() const { return FKind; }
  // A new kind turns the bar: width and height change places.
  void SetKind(TScrollBarKind k);
  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int Position() const { return FPosition; }
  // A range with Max below Min raises EInvalidOperation "Scrollbar property out of range";
  // the position is kept within the range.
  void SetMin(int v) { SetParams(FPosition, v, FMax); }
  void SetMax(int v) { SetParams(FPosition, FMin, v); }
  void SetPosition(int v) { SetParams(v, FMin, FMax); }
  void SetParams(int APosition, int AMin, int AMax);
  int SmallChange() const { return FSmallChange; }
  void SetSmallChange(int v);
  int LargeChange() const { return FLargeChange; }
  void SetLargeChange(int v);
  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

protected:
  void *CreateWidget(void *parentWidget) override;
  void UpdateWidget(unsigned changes) override;
  virtual void Scroll(TScrollCode code, int &pos);
  virtual void Change();
  // A user's move: OnScroll, then the position.
  void DoScroll(TScrollCode code, int pos);

private:
  TScrollBarKind FKind = sbHorizontal;
  int FMin = 0, FMax = 100, FPosition = 0;
  int FSmallChange = 1, FLargeChange = 1;
  bool FSyncing = false;
};
