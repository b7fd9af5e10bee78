#pragma once
// Page controls with tab sheets, status bars, tool bars, progress bars, date pickers, month
// calendars and the rich-text memo.

#include <memory>
#include <string>
#include <map>
#include <vector>

#include "platform/rtl/DateUtils.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

class TPageControl;
class TPopupMenu;
class TCustomImageList;

// ---------------------------------------------------------------- page control

class TTabSheet : public TWinControl {
  TL_CLASS(TTabSheet, TWinControl)
public:
  explicit TTabSheet(TComponent *AOwner);
  ~TTabSheet() override;
  TPageControl *PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl *pc);
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool v);
  int PageIndex() const;
  void SetPageIndex(int i);
  // The position among the visible tabs, or -1.
  int TabIndex() const;
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int i) { FImageIndex = i; }
  void SetText(const std::string &s) override;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;

private:
  friend class TPageControl;
  TPageControl *FPageControl = nullptr;
  bool FTabVisible = true;
  int FImageIndex = -1;
};

using TTabChangingEvent = std::function<void(TObject *Sender, bool &AllowChange)>;
using TDrawTabEvent = std::function<void(TObject *Control, int TabIndex, const TRect &Rect, bool Active)>;

class TPageControl : public TWinControl {
  TL_CLASS(TPageControl, TWinControl)
public:
  explicit TPageControl(TComponent *AOwner);
  ~TPageControl() override;
  int PageCount() const { return static_cast<int>(FPages.size()); }
  TTabSheet *Pages(int index) const;
  TTabSheet *ActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet *page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int i);
  // The index of the active page among the visible tabs.
  int TabIndex() const;
  void SetTabIndex(int i);
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool v);
  TCustomImageList *Images() const { return FImages; }
  void SetImages(TCustomImageList *i) { FImages = i; }
  TTabSheet *FindNextPage(TTabSheet *current, bool goForward, bool checkTabVisible) const;
  void SelectNextPage(bool goForward, bool checkTabVisible = true);
  // A user's click on a tab (visible tabs counted): OnChanging may refuse, then OnChange.
  void UserSelectTab(int tabIndex);
  // The text of the tab as shown (translated).
  std::string TabCaption(int tabIndex) const;
  int VisibleTabCount() const;

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;
  TDrawTabEvent OnDrawTab;

protected:
  friend class TTabSheet;
  void *CreateWidget(void *parentWidget) override;
  void *ChildContainer() override;
  void UpdateWidget(unsigned changes) override;
  void AlignControls(TRect &rect) override;
  TRect AlignRect() const override;
  void InsertPage(TTabSheet *p);
  void RemovePage(TTabSheet *p);
  void PagesChanged();
  std::vector<TTabSheet *> FPages;
  TTabSheet *FActivePage = nullptr;
  bool FOwnerDraw = false;
  TCustomImageList *FImages = nullptr;
  bool FSyncing = false;
  void *FTabBar = nullptr;
  void *FPageArea = nullptr;
};

// ---------------------------------------------------------------- status bar

class TStatusPanel {
public:
  std::string Text;
  int Width = 50;
  TAlignment Alignment = taLeftJustify;
};

class TStatusBar : public TCustomControl {
  TL_CLASS(TStatusBar, TCustomControl)
public:
  explicit TStatusBar(TComponent *AOwner);
  int PanelCount() const { return static_cast<int>(FPanels.size()); }
  TStatusPanel *Panels(int index);
  TStatusPanel *AddPanel(int width, const std::string &text = "");
  void ClearPanels();
  void SetPanelText(int index, const std::string &text);
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool v);
  const std::string &SimpleText() const { return FSimpleText; }
  void SetSimpleText(const std::string &t);

protected:
  void Paint() override;
  std::vector<std::unique_ptr<TStatusPanel>> FPanels;
  bool FSimplePanel = false;
  std::string FSimpleText;
};

// ---------------------------------------------------------------- tool bar

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolButton : public TGraphicControl {
  TL_CLASS(TToolButton, TGraphicControl)
public:
  explicit TToolButton(TComponent *AOwner);
  ~TToolButton() override;
  TToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TToolButtonStyle s);
  bool Down() const { return FDown; }
  void SetDown(bool v);
  bool Grouped() const { return FGrouped; }
  void SetGrouped(bool v) { FGrouped = v; }
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool v) { FAllowAllUp = v; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int i);
  TPopupMenu *DropdownMenu() const { return FDropdownMenu; }
  void SetDropdownMenu(TPopupMenu *m) { FDropdownMenu = m; }
  bool IsSeparator() const { return FStyle == tbsSeparator || FStyle == tbsDivider; }
  // The caption in the user's language, as the button shows it.
  std::string ShownCaption() const { return DisplayText(); }
  void Click() override;
  // The arrow of a drop-down button: shows its menu.
  void ClickDropDown();
  void ActionChanged() override;

protected:
  bool ClicksOnMouseUp() const override { return false; }
  void *CreateWidget(void *parentWidget) override;
  void UpdateWidget(unsigned changes) override;
  TToolButtonStyle FStyle = tbsButton;
  bool FDown = false;
  bool FGrouped = false;
  bool FAllowAllUp = false;
  int FImageIndex = -1;
  TPopupMenu *FDropdownMenu = nullptr;
};

// Lays its buttons and embedded controls out from left to right, in the order of their Left.
class TToolBar : public TWinControl {
  TL_CLASS(TToolBar, TWinControl)
public:
  explicit TToolBar(TComponent *AOwner);
  int ButtonCount() const;
  TToolButton *Buttons(int index) const;
  TCustomImageList *Images() const { return FImages; }
  void SetImages(TCustomImageList *i) { FImages = i; }
  bool ShowCaptions() const { return FShowCaptions; }
  void SetShowCaptions(bool v);
  bool Flat() const { return FFlat; }
  void SetFlat(bool v) { FFlat = v; }
  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int w) { FButtonWidth = w; }
  int ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(int h) { FButtonHeight = h; }
  // The size of the pictures: the image list's, else the icon set's (24 with captions below,
  // 16 without).
  int ImageSize() const;
  // The buttons that do not fit the bar's width, in order: they are reached through the
  // chevron at the bar's right end, whose menu lists them.
  std::vector<TToolButton *> OverflowButtons() const { return FOverflow; }
  // The chevron's menu as the user sees it: one entry per overflowing button (its caption);
  // running an entry clicks the button (or, for a drop-down button, shows its menu's items).
  std::vector<std::string> OverflowMenuTexts() const;
  void ClickOverflowEntry(int index);
  ~TToolBar() override;

protected:
  void AlignControls(TRect &rect) override;
  void *CreateWidget(void *parentWidget) override;
  void UpdateChevron();
  TCustomImageList *FImages = nullptr;
  std::vector<TToolButton *> FOverflow;
  // The order of the bar's controls: their Left as the resource or the code gave it. The bar's
  // own placing (a button moved behind the chevron) does not change it; a Left set by code does.
  struct Slot {
    int Key;
    int Placed;
  };
  std::map<const TControl *, Slot> FOrder;
  void *FChevron = nullptr; // the native chevron button, a child of the bar's widget
  bool FShowCaptions = false;
  bool FFlat = true;
  int FButtonWidth = 23;
  int FButtonHeight = 22;
};

// ---------------------------------------------------------------- progress bar

class TProgressBar : public TWinControl {
  TL_CLASS(TProgressBar, TWinControl)
public:
  explicit TProgressBar(TComponent *AOwner);
  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int Position() const { return FPosition; }
  void SetMin(int v);
  void SetMax(int v);
  void SetPosition(int v);
  int Step() const { return FStep; }
  void SetStep(int v) { FStep = v; }
  void StepIt() { SetPosition(FPosition + FStep); }
  void StepBy(int d) { SetPosition(FPosition + d); }

protected:
  void *CreateWidget(void *parentWidget) override;
  void UpdateWidget(unsigned changes) override;
  int FMin = 0, FMax = 100, FPosition = 0, FStep = 10;
};

// The two arrow buttons beside an edit that step a number up and down. With an associated
// edit the edit shows the position, and a number typed in the edit is where the next step
// starts from.
enum TUDBtnType { btNext, btPrev };
using TUDClickEvent = std::function<void(TObject *Sender, TUDBtnType Button)>;

class TUpDown : public TWinControl {
  TL_CLASS(TUpDown, TWinControl)
public:
  explicit TUpDown(TComponent *AOwner);
  ~TUpDown() override;
  int Min() const { return FMin; }
  int Max() const { return FMax; }
  void SetMin(int v);
  void SetMax(int v);
  int Position() const;
  void SetPosition(int v);
  int Increment() const { return FIncrement; }
  void SetIncrement(int v) { FIncrement = v; }
  TWinControl *Associate() const { return FAssociate; }
  void SetAssociate(TWinControl *edit);
  // A user's click on the upper (btNext) or lower (btPrev) arrow.
  void Click(TUDBtnType button);
  TUDClickEvent OnClick;

protected:
  void Notification(TComponent *AComponent, TOperation Operation) override;
  void *CreateWidget(void *parentWidget) override;
  int FMin = 0, FMax = 100, FPosition = 0, FIncrement = 1;
  TWinControl *FAssociate = nullptr;
};

// ---------------------------------------------------------------- dates

enum TDateTimeKind { dtkDate, dtkTime };
enum TCalDayOfWeek { dowMonday, dowTuesday, dowWednesday, dowThursday, dowFriday, dowSaturday, dowSunday, dowLocaleDefault };

class TDateTimePicker : public TWinControl {
  TL_CLASS(TDateTimePicker, TWinControl)
public:
  explicit TDateTimePicker(TComponent *AOwner);
  ~TDateTimePicker() override;
  TDateTime DateTime() const { return FDateTime; }
  void SetDateTime(TDateTime dt);
  TDateTime Date() const;
  void SetDate(TDateTime d);
  TDateTime Time() const;
  void SetTime(TDateTime t);
  TDateTimeKind Kind() const { return FKind; }
  void SetKind(TDateTimeKind k);
  // With the check box shown, an unchecked picker means "no date": the date is kept but
  // cannot be edited until the box is checked again.
  bool ShowCheckbox() const { return FShowCheckbox; }
  void SetShowCheckbox(bool v);
  bool Checked() const { return FChecked; }
  void SetChecked(bool v);
  // The check box turned by the user (fires OnChange).
  void UserSetChecked(bool v);
  // "dd-MM-yyyy" style; empty: the short date (or long time) format.
  const std::string &Format() const { return FFormat; }
  void SetFormat(const std::string &f);
  // A date picked or typed by the user.
  void UserSetDateTime(TDateTime dt);
  TNotifyEvent OnChange;

protected:
  void *CreateWidget(void *parentWidget) override;
  void UpdateWidget(unsigned changes) override;
  TDateTime FDateTime = 0;
  TDateTimeKind FKind = dtkDate;
  bool FShowCheckbox = false;
  bool FChecked = true;
  std::string FFormat;
  bool FSyncing = false;
};

class TMonthCalendar : public TWinControl {
  TL_CLASS(TMonthCalendar, TWinControl)
public:
  explicit TMonthCalendar(TComponent *AOwner);
  ~TMonthCalendar() override;
  TDateTime Date() const { return FDate; }
  void SetDate(TDateTime d);
  TDateTime EndDate() const { return FMultiSelect ? FEndDate : FDate; }
  void SetEndDate(TDateTime d);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool v) { FMultiSelect = v; }
  int MaxSelectRange() const { return FMaxSelectRange; }
  void SetMaxSelectRange(int days) { FMaxSelectRange = days; }
  TCalDayOfWeek FirstDayOfWeek() const { return FFirstDayOfWeek; }
  void SetFirstDayOfWeek(TCalDayOfWeek d);
  bool WeekNumbers() const { return FWeekNumbers; }
  void SetWeekNumbers(bool v);
  // The days shown in the month grid of the current date: 6 rows of 7, from the first day
  // of the week; with the ISO week number of each row.
  std::vector<TDateTime> VisibleDays() const;
  std::vector<int> VisibleWeekNumbers() const;
  // A user's click on a day.
  void UserClickDate(TDateTime d);
  TNotifyEvent OnChange;

protected:
  void *CreateWidget(void *parentWidget) override;
  void UpdateWidget(unsigned changes) override;
  TDateTime FDate = 0;
  TDateTime FEndDate = 0;
  bool FMultiSelect = false;
  int FMaxSelectRange = 31;
  TCalDayOfWeek FFirstDayOfWeek = dowLocaleDefault;
  bool FWeekNumbers = false;
  bool FSyncing = false;
};

// ---------------------------------------------------------------- rich text

class TRichEdit;
class TStream;

// The character attributes of a rich memo: of its selection (SelAttributes) or of the text
// typed next (DefAttributes). Sizes in points.
class TTextAttributes {
public:
  TTextAttributes(TRichEdit *owner, bool selection) : FOwner(owner), FSelection(selection) {}
  std::string Name() const;
  void SetName(const std::string &v);
  int Size() const;
  void SetSize(int v);
  TFontStyles Style() const;
  void SetStyle(TFontStyles v);
  TColor Color() const;
  void SetColor(TColor v);

private:
  TRichEdit *FOwner;
  bool FSelection;
};

enum TNumberingStyle { nsNone, nsBullet };

// The paragraph attributes of the paragraphs the selection touches. Indents in points:
// FirstIndent is the first line's indent, LeftIndent that of the other lines counted from the
// first line's, RightIndent from the right edge.
class TParaAttributes {
public:
  explicit TParaAttributes(TRichEdit *owner) : FOwner(owner) {}
  int FirstIndent() const;
  void SetFirstIndent(int v);
  int LeftIndent() const;
  void SetLeftIndent(int v);
  int RightIndent() const;
  void SetRightIndent(int v);
  TAlignment Alignment() const;
  void SetAlignment(TAlignment v);
  TNumberingStyle Numbering() const;
  void SetNumbering(TNumberingStyle v);

private:
  TRichEdit *FOwner;
};

// A memo with formatting. Lines hold the plain text; the formatted text is read and written
// as RTF (files, streams, RichText), or as our HTML.
class TRichEdit : public TCustomMemo {
  TL_CLASS(TRichEdit, TCustomMemo)
public:
  explicit TRichEdit(TComponent *AOwner);
  ~TRichEdit() override;
  bool PlainText() const { return FPlainText; }
  void SetPlainText(bool v) { FPlainText = v; }
  // Files and streams: with PlainText the text as it stands, else RTF. Loading a text that is
  // not RTF shows it as plain text.
  void LoadFromFile(const std::string &fileName);
  void SaveToFile(const std::string &fileName) const;
  void LoadFromStream(TStream &stream);
  void SaveToStream(TStream &stream) const;
  std::string RichText() const;
  void SetRichText(const std::string &rtf);
  std::string Html() const;
  void SetHtml(const std::string &html);
  // Formats the selection (SelStart/SelLength counted in characters of the plain text).
  void SetSelBold(bool v);
  void SetSelItalic(bool v);
  void SetSelColor(TColor c);
  TTextAttributes *SelAttributes() { return &FSelAttributes; }
  TTextAttributes *DefAttributes() { return &FDefAttributes; }
  TParaAttributes *Paragraph() { return &FParagraph; }
  // Replaces the selection with the text in the attributes of newly typed text.
  void SetSelText(const std::string &s);
  std::string SelText() const;
  bool CanUndo() const;
  void Undo();
  void Clear();
  // The clipboard, with the selection as RTF and as plain text.
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  static void ClearClipboard();
  static void SetClipboardText(const std::string &text);
  static std::string ClipboardText();
  void SetText(const std::string &s) override;
  void UserTyped(const std::string &newText) override;
  // After the text changed or the selection moved through the memo's own operations.
  TNotifyEvent OnSelectionChange;

protected:
  friend class TTextAttributes;
  friend class TParaAttributes;
  void *CreateWidget(void *parentWidget) override;
  void UpdateWidget(unsigned changes) override;
  // Text or formatting changed; the selection moved too unless told otherwise.
  void DocumentChanged(bool selectionMoved = true);
  struct Doc;
  std::unique_ptr<Doc> FDoc;
  bool FPlainText = false;
  TTextAttributes FSelAttributes{this, true};
  TTextAttributes FDefAttributes{this, false};
  TParaAttributes FParagraph{this};
};
