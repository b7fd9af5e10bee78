#pragma once
// The planners: a day planner of several resources (TPlanner), a month planner and a year
// planner with a cell per day (Calendar.h), and the item model they share. Items are what the
// user sees as blocks: a start, an end, a position (a column of the day planner, a month or week
// row of the calendars), text lines, colours and a hint. A planner bound to a data set through a
// day source (TDBDaySource) makes an item of every row in view and writes every item the user
// makes, moves, resizes or deletes back into its row, through the field names it is given.
//
// The day planner:
//   dbdsProjecten = new TDBDaySource(this);
//   dbdsProjecten->SetDataSource(dsProjecten);
//   dbdsProjecten->SetKeyField("UH_ID"); SetResourceField("UH_WNM"); SetStartTimeField("Start"); ...
//   dbdsProjecten->SetDay(monday); SetNumberOfDays(5); SetNumberOfResources(employees.size());
//   dbpProjecten = new TPlanner(this);  dbpProjecten->SetParent(tabAgenda);
//   dbpProjecten->SetItemSource(dbdsProjecten);
//
// Positions of the day planner: with resources grouped per day (the default) position p shows
// resource p mod NumberOfResources on day p div NumberOfResources; grouped per resource, day
// p mod NumberOfDays of resource p div NumberOfDays. Time slots are DisplayUnit minutes long.
//
// What the user does and the events it fires, in this order:
//   - drag over empty cells: a selection (OnPlannerSelectRange); Insert, a double click on it or
//     CreateItemAtSelection makes an item there: BeforeItemInsert (veto), the source writes the
//     row (its OnInsertItem, or an appended row), AfterItemInsert;
//   - drag an item's body to move it, its end edge to resize it; with the keyboard Ctrl+arrows
//     move the selected item, Shift+arrows move its end: BeforeItemUpdate (veto: the item stays
//     and its row is unchanged), OnItemMove / OnItemSize, the source writes the row (its
//     OnUpdateItem, or the fields), AfterItemUpdate;
//   - Delete: OnItemDelete when set (the window asks and frees the items it means to), else
//     the selected items go: BeforeItemDelete (veto) per item, the row goes (the source's
//     OnDeleteItem, or Delete), AfterItemDelete;
//   - click, Ctrl+click: selection of one or several items (OnItemSelect, OnItemEnter, OnItemExit);
//     Ctrl+A selects all; a double click or Enter opens the item editor when one is set.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateUtils.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

class TPrinter;
class TCustomPlanner;
class TDBDaySource;

namespace tl::planner {
struct PlannerImpl;
class PlannerAccess;
} // namespace tl::planner

// ---------------------------------------------------------------- items

class TPlannerItem {
public:
  explicit TPlannerItem(TCustomPlanner *owner);
  ~TPlannerItem();
  TPlannerItem(const TPlannerItem &) = delete;
  TPlannerItem &operator=(const TPlannerItem &) = delete;

  TCustomPlanner *Planner() const { return FPlanner; }

  TDateTime ItemStartTime() const { return FStart; }
  TDateTime ItemEndTime() const { return FEnd; }
  int ItemPos() const { return FPos; }
  // Places the item; the planner repaints it. Nothing is written to a data set (see Update).
  void SetItemStartTime(TDateTime t);
  void SetItemEndTime(TDateTime t);
  void SetItemPos(int p);
  // The first and the last-but-one time slot the item covers in its position.
  int ItemBegin() const;
  int ItemEnd() const;

  TStringList *Text() const { return FText.get(); }
  const std::string &Hint() const { return FHint; }
  void SetHint(const std::string &h) { FHint = h; }
  // The data row's key, as text.
  const std::string &DBKey() const { return FKey; }
  void SetDBKey(const std::string &k) { FKey = k; }

  TColor Color() const { return FColor; }
  void SetColor(TColor c) { FColor = c; Changed(); }
  // The end colour of the item's gradient (clNone: plain).
  TColor ColorTo() const { return FColorTo; }
  void SetColorTo(TColor c) { FColorTo = c; Changed(); }
  // The strip at the item's side.
  TColor TrackColor() const { return FTrackColor; }
  void SetTrackColor(TColor c) { FTrackColor = c; Changed(); }
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor c) { FFontColor = c; Changed(); }

  // Fixed position: cannot be moved; fixed size: cannot be resized; read-only: neither, and no
  // editing.
  bool FixedPos() const { return FFixedPos; }
  void SetFixedPos(bool b) { FFixedPos = b; }
  bool FixedSize() const { return FFixedSize; }
  void SetFixedSize(bool b) { FFixedSize = b; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool b) { FReadOnly = b; }
  // A background item: drawn behind the others, never picked by the mouse.
  bool Background() const { return FBackground; }
  void SetBackground(bool b) { FBackground = b; Changed(); }
  bool Selected() const { return FSelected; }
  int Tag() const { return FTag; }
  void SetTag(int t) { FTag = t; }
  TObject *ItemObject() const { return FObject; }
  void SetItemObject(TObject *o) { FObject = o; }

  // Writes the item to its data row (the source's update), as after a move.
  void Update();
  void Changed();

private:
  friend class TCustomPlanner;
  friend class TDBDaySource;
  friend class tl::planner::PlannerAccess;
  TCustomPlanner *FPlanner;
  TDateTime FStart = 0, FEnd = 0;
  int FPos = 0;
  std::unique_ptr<TStringList> FText;
  std::string FHint, FKey;
  TColor FColor = clWhite, FColorTo = clNone, FTrackColor = clBlue, FFontColor = clBlack;
  bool FFixedPos = false, FFixedSize = false, FReadOnly = false, FBackground = false, FSelected = false;
  int FTag = 0;
  TObject *FObject = nullptr;
  bool FUpdatedInEvent = false;
};

// ---------------------------------------------------------------- item editor

// The editor a planner opens on an item (double click, Enter): a descendant shows its own form.
// The planner calls CreateEditor, PlannerItemToEdit, Execute and, when Execute answers mrOk,
// EditToPlannerItem; the item is then written to its row.
class TCustomItemEditor : public TComponent {
  TL_CLASS(TCustomItemEditor, TComponent)
public:
  explicit TCustomItemEditor(TComponent *AOwner) : TComponent(AOwner) {}
  virtual void CreateEditor(TComponent *AOwner) {}
  virtual void DestroyEditor() {}
  virtual void PlannerItemToEdit(TPlannerItem *Item) {}
  virtual int Execute() { return 0; }
  virtual void EditToPlannerItem(TPlannerItem *Item) {}
  const std::string &Caption() const { return FCaption; }
  void SetCaption(const std::string &c) { FCaption = c; }

private:
  std::string FCaption;
};

// ---------------------------------------------------------------- events

using TPlannerItemEvent = std::function<void(TObject *Sender, TPlannerItem *Item)>;
using TPlannerItemAllowEvent = std::function<void(TObject *Sender, TPlannerItem *Item, bool &Allow)>;
// Before a change is made: the item's new place; Allow := false keeps the item and its row.
using TPlannerItemChangingEvent = std::function<void(TObject *Sender, TPlannerItem *Item, TDateTime NewStart,
                                                     TDateTime NewEnd, int NewPos, bool &Allow)>;
using TPlannerInsertingEvent =
    std::function<void(TObject *Sender, TDateTime Start, TDateTime End, int Position, bool &Allow)>;
// After a move: the slots and positions before and after (the item already stands there).
using TPlannerItemMoveEvent = std::function<void(TObject *Sender, TPlannerItem *Item, int FromBegin, int FromEnd,
                                                 int FromPos, int ToBegin, int ToEnd, int ToPos)>;
using TPlannerItemSizeEvent = std::function<void(TObject *Sender, TPlannerItem *Item, int Position, int FromBegin,
                                                 int FromEnd, int ToBegin, int ToEnd)>;
using TPlannerDeletedEvent = std::function<void(TObject *Sender, const std::string &Key)>;
using TPlannerSelectRangeEvent = std::function<void(TObject *Sender, int Position, int FromSel, int ToSel)>;
using TPlannerItemHintEvent = std::function<void(TObject *Sender, TPlannerItem *Item, std::string &Hint)>;
// Painting a cell's background (after the planner's own fill): Index is the slot.
using TPlannerBkgDrawEvent =
    std::function<void(TObject *Sender, TCanvas *Canvas, const TRect &Rect, int Index, int Position)>;

// ---------------------------------------------------------------- the shared base

class TCustomPlanner : public TWinControl {
  TL_CLASS(TCustomPlanner, TWinControl)
public:
  explicit TCustomPlanner(TComponent *AOwner);
  ~TCustomPlanner() override;

  // ---- items
  int ItemCount() const { return static_cast<int>(FItems.size()); }
  TPlannerItem *Items(int index) const { return FItems.at(index).get(); }
  // A new item (no row is written; for items the program places itself).
  TPlannerItem *AddItem(TDateTime start, TDateTime end, int position);
  void ClearItems();
  TPlannerItem *FindItemByKey(const std::string &key) const;
  // Removes the item and its row (BeforeItemDelete may refuse: false then).
  bool FreeItem(TPlannerItem *item);
  // FreeItem for every selected item; the number removed.
  int FreeSelectedItems();
  void BeginUpdate();
  void EndUpdate();

  // ---- selection of items
  TPlannerItem *SelectedItem() const;
  std::vector<TPlannerItem *> SelectedItems() const;
  void SelectItem(TPlannerItem *item, bool addToSelection = false);
  void UnSelectAll();
  void SelectAll();
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool b) { FMultiSelect = b; }

  // ---- selection of cells
  int SelPosition() const { return FSelPos; }
  int SelBegin() const { return FSelFrom; }
  int SelEnd() const { return FSelTo; }
  bool HasSelection() const { return FSelPos >= 0; }
  void SetSelection(int position, int fromSlot, int toSlot);
  void ClearSelection();
  // The selected range as moments: [start, end).
  virtual TDateTime SelectionStart() const;
  virtual TDateTime SelectionEnd() const;
  // Makes an item of the selected cells and writes its row; nullptr when there is no selection,
  // the selection holds an item already (without Overlap) or BeforeItemInsert refused.
  TPlannerItem *CreateItemAtSelection();
  // Makes an item at a place and writes its row, as a selection would.
  TPlannerItem *CreateItemAt(TDateTime start, TDateTime end, int position);

  // ---- changes of an item, as a drag or a key press makes them (events and the row included)
  bool MoveItem(TPlannerItem *item, TDateTime newStart, TDateTime newEnd, int newPos);

  // ---- the grid
  virtual int PositionCount() const = 0;
  virtual int SlotCount() const = 0;
  // The moment a cell starts at; 0 when the cell holds no day (calendar planners).
  virtual TDateTime CellTime(int position, int slot) const = 0;
  virtual TDateTime SlotLength(int position, int slot) const = 0;
  // The cell that holds a moment in a position (-1 when outside).
  virtual int SlotOfTime(int position, TDateTime t) const = 0;
  virtual std::string PositionCaption(int position) const;
  virtual std::string SlotCaption(int slot) const;
  virtual TColor CellColor(int position, int slot) const;
  virtual std::string CellHint(int position, int slot) const { return ""; }
  // A text in the cell itself (the calendars' day numbers).
  virtual std::string CellText(int position, int slot) const { return ""; }
  virtual bool CellInSelection(int position, int slot) const;
  // Whether time runs down (positions side by side) or across (positions stacked).
  bool TimeAcross() const { return FTimeAcross; }
  void SetTimeAcross(bool b);

  // ---- look
  int SlotSize() const { return FSlotSize; }     // pixels along the time axis per slot
  void SetSlotSize(int px);
  int PositionSize() const { return FPosSize; }  // pixels across per position
  void SetPositionSize(int px);
  int HeaderSize() const { return FHeaderSize; }
  void SetHeaderSize(int px);
  int SideBarSize() const { return FSideBarSize; }
  void SetSideBarSize(int px);
  // Zoom of the time axis in steps of a quarter (100: the set slot size).
  int ZoomPercent() const { return FZoom; }
  void SetZoomPercent(int pct);
  void ZoomIn() { SetZoomPercent(FZoom * 5 / 4); }
  void ZoomOut() { SetZoomPercent(FZoom * 4 / 5); }
  bool Overlap() const { return FOverlap; }
  void SetOverlap(bool b) { FOverlap = b; }
  TColor SelectionColor() const { return FSelColor; }
  void SetSelectionColor(TColor c) { FSelColor = c; Invalidate(); }
  TColor InactiveColor() const { return FInactiveColor; }
  void SetInactiveColor(TColor c) { FInactiveColor = c; Invalidate(); }
  const std::string &PlannerHint() const { return FPlannerHint; }
  void SetPlannerHint(const std::string &h) { FPlannerHint = h; }

  // ---- scrolling
  int TopSlot() const;
  void SetTopSlot(int slot);
  int LeftPosition() const;
  void SetLeftPosition(int position);
  // Scrolls so that the cell is in view.
  void ScrollInView(int position, int slot);

  // ---- geometry in client pixels of the control (with the current scrolling)
  TRect CellRect(int position, int slot) const;
  // The item's rectangles (one, or one per row it crosses in a calendar).
  std::vector<TRect> ItemRects(const TPlannerItem *item) const;
  // The cell under a point; false outside the cells.
  bool CellAtPoint(int x, int y, int &position, int &slot) const;
  TPlannerItem *ItemAtPoint(int x, int y) const;
  // The hint shown at a point: the item's (OnItemHint may change it), else the cell's, else the
  // planner's.
  std::string HintAtPoint(int x, int y) const;

  // ---- binding
  TDBDaySource *ItemSource() const { return FSource; }
  void SetItemSource(TDBDaySource *s);
  TCustomItemEditor *ItemEditor() const { return FEditor; }
  void SetItemEditor(TCustomItemEditor *e) { FEditor = e; }
  // Runs the item editor on an item; true when it was changed and written.
  bool EditItem(TPlannerItem *item);

  // ---- output
  // Paints the whole planner (every position and slot) on the printer's pages, in as many pages
  // as it needs across and down; returns the number of pages.
  int Render(TPrinter *printer, const std::string &title = "");
  void Print(TPrinter *printer = nullptr);
  void PrintToPdf(const std::string &fileName, TPrinter *printer = nullptr);
  void Preview(TPrinter *printer = nullptr);
  bool PrintLandscape() const { return FPrintLandscape; }
  void SetPrintLandscape(bool b) { FPrintLandscape = b; }

  // Repaints the cells and items shown.
  void Invalidate();
  // Rebuilds everything shown (after a change of the grid's dimensions).
  void LayoutChanged();

  // ---- events
  TPlannerInsertingEvent BeforeItemInsert;
  TPlannerItemEvent AfterItemInsert;
  TPlannerItemChangingEvent BeforeItemUpdate;
  TPlannerItemEvent AfterItemUpdate;
  TPlannerItemAllowEvent BeforeItemDelete;
  TPlannerDeletedEvent AfterItemDelete;
  TPlannerItemMoveEvent OnItemMove;
  TPlannerItemSizeEvent OnItemSize;
  TPlannerItemEvent OnItemDelete;
  TPlannerItemEvent OnItemSelect;
  TPlannerItemEvent OnItemUnSelect;
  TPlannerItemEvent OnItemEnter;
  TPlannerItemEvent OnItemExit;
  TPlannerItemEvent OnItemDblClick;
  TPlannerItemEvent OnItemStartEdit;
  TPlannerItemEvent OnItemEndEdit;
  TPlannerItemHintEvent OnItemHint;
  TPlannerSelectRangeEvent OnPlannerSelectRange;
  TPlannerBkgDrawEvent OnPlannerBkgDraw;
  TNotifyEvent OnPlannerNext;
  TNotifyEvent OnPlannerPrev;

  // ---- for the source and the painting
  void ItemGeometryChanged(TPlannerItem *item);
  void ItemChanged(TPlannerItem *item);
  bool Updating() const { return FUpdateCount > 0; }

protected:
  void *CreateWidget(void *parentWidget) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DblClick() override;
  bool KeyDown(WORD &key, TShiftState shift) override;
  void Resized() override;

  // Where an item stands after a move from one cell to another / a resize to a cell.
  virtual bool PlaceMoved(const TPlannerItem *item, int fromPos, int fromSlot, int toPos, int toSlot,
                          TDateTime &start, TDateTime &end, int &pos) const;
  virtual bool PlaceSized(const TPlannerItem *item, int toPos, int toSlot, TDateTime &start, TDateTime &end) const;
  // Where an item stands after one key step along (dPos, dSlot): moved, or its end moved.
  virtual bool StepItem(const TPlannerItem *item, int dPos, int dSlot, bool resize, TDateTime &start,
                        TDateTime &end, int &pos) const;
  // The cells an item covers, per position: (position, first slot, last slot).
  struct Span {
    int Position, First, Last;
  };
  virtual std::vector<Span> ItemSpans(const TPlannerItem *item) const;
  // The corner over the side bar and under the header: the day planner's navigator there.
  bool InCorner(int x, int y, bool &right) const;
  virtual bool CornerClick(bool right) { return false; }
  virtual std::string CornerHint(bool right) const { return ""; }
  // Keys: one step of the selected cell or item along (dPos, dSlot).
  virtual void StepSelection(int dPos, int dSlot, bool extend);
  // A selection by dragging covers the cells between two cells; calendars take the days
  // between in date order.
  virtual void SelectCells(int pos1, int slot1, int pos2, int slot2);
  // The source asks for a new position of a row.
  friend class TDBDaySource;
  friend class TPlannerItem;
  friend class tl::planner::PlannerAccess;

  std::vector<std::unique_ptr<TPlannerItem>> FItems;
  int FSelPos = -1, FSelFrom = -1, FSelTo = -1;
  // The calendar planners select days between two cells (in date order).
  TDateTime FSelStartDate = 0, FSelEndDate = 0;

private:
  void UserMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void UserMouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void UserDblClick();
  bool UserKeyDown(WORD &key, TShiftState shift);
  bool CommitChange(TPlannerItem *item, TDateTime newStart, TDateTime newEnd, int newPos, bool sized);
  bool Overlaps(const TPlannerItem *item, TDateTime start, TDateTime end, int pos) const;
  void SetFocusedItem(TPlannerItem *item);
  std::unique_ptr<tl::planner::PlannerImpl> FImpl;
  TDBDaySource *FSource = nullptr;
  TCustomItemEditor *FEditor = nullptr;
  bool FMultiSelect = true, FOverlap = true, FTimeAcross = false, FPrintLandscape = true;
  int FSlotSize = 20, FPosSize = 100, FHeaderSize = 36, FSideBarSize = 48, FZoom = 100;
  TColor FSelColor = 0xFFB366, FInactiveColor = clSilver;
  std::string FPlannerHint;
  int FUpdateCount = 0;
  TPlannerItem *FFocused = nullptr;
  // The mouse: what a press started.
  enum TDragKind { dkNone, dkSelect, dkMove, dkSize };
  TDragKind FDrag = dkNone;
  TPlannerItem *FDragItem = nullptr;
  int FDownPos = -1, FDownSlot = -1;
  TDateTime FDragOrigStart = 0, FDragOrigEnd = 0;
  int FDragOrigPos = 0;
  bool FDragged = false;
};

// ---------------------------------------------------------------- the day planner

enum TPlannerPositionGroup { pgDays, pgResources };

class TPlanner : public TCustomPlanner {
  TL_CLASS(TPlanner, TCustomPlanner)
public:
  explicit TPlanner(TComponent *AOwner);

  // The first day shown; without a source the planner's own, with one the source's.
  TDateTime Day() const;
  void SetDay(TDateTime d);
  int NumberOfDays() const;
  void SetNumberOfDays(int n);
  int NumberOfResources() const;
  void SetNumberOfResources(int n);
  TPlannerPositionGroup PositionGroup() const { return FGroup; }
  void SetPositionGroup(TPlannerPositionGroup g);
  // Minutes per slot (1..60); the day shows DisplayStart..DisplayEnd slots.
  int DisplayUnit() const { return FUnit; }
  void SetDisplayUnit(int minutes);
  int DisplayStart() const { return FDisplayStart; }
  int DisplayEnd() const { return FDisplayEnd; }
  void SetDisplayRange(int firstSlot, int lastSlot);
  // Slots outside ActiveStart..ActiveEnd are drawn in the inactive colour.
  int ActiveStart() const { return FActiveStart; }
  int ActiveEnd() const { return FActiveEnd; }
  void SetActiveRange(int firstSlot, int lastSlot);
  // Days of the week (1 Sunday .. 7 Saturday) drawn inactive.
  const std::vector<int> &InactiveDays() const { return FInactiveDays; }
  void SetInactiveDays(std::vector<int> days);
  // Header texts: a group caption per day (format DateFormat) and a caption per position (the
  // resource names); an empty list makes them from the source.
  std::vector<std::string> &GroupCaptions() { return FGroupCaptions; }
  std::vector<std::string> &HeaderCaptions() { return FHeaderCaptions; }
  const std::string &DateFormat() const { return FDateFormat; }
  void SetDateFormat(const std::string &f) { FDateFormat = f; Invalidate(); }
  const std::string &TimeFormat() const { return FTimeFormat; }
  void SetTimeFormat(const std::string &f) { FTimeFormat = f; Invalidate(); }

  // The previous and next day (OnPlannerPrev / OnPlannerNext, or the planner's own day): the
  // navigator's buttons in the corner, left and right.
  void PlannerPrev();
  void PlannerNext();
  const std::string &NavigatorPrevHint() const { return FPrevHint; }
  void SetNavigatorPrevHint(const std::string &h) { FPrevHint = h; }
  const std::string &NavigatorNextHint() const { return FNextHint; }
  void SetNavigatorNextHint(const std::string &h) { FNextHint = h; }

  int ResourceOfPosition(int position) const;
  int DayOfPosition(int position) const;
  int PositionOf(int resource, int dayIndex) const;
  std::string GroupCaption(int dayIndex) const;

  int PositionCount() const override;
  int SlotCount() const override { return FDisplayEnd - FDisplayStart + 1; }
  TDateTime CellTime(int position, int slot) const override;
  TDateTime SlotLength(int, int) const override { return FUnit / 1440.0; }
  int SlotOfTime(int position, TDateTime t) const override;
  std::string PositionCaption(int position) const override;
  std::string SlotCaption(int slot) const override;
  TColor CellColor(int position, int slot) const override;

protected:
  bool CornerClick(bool right) override;
  std::string CornerHint(bool right) const override { return right ? FNextHint : FPrevHint; }

private:
  std::string FPrevHint, FNextHint;
  TDateTime FDay = 0;
  int FDays = 1, FResources = 1;
  TPlannerPositionGroup FGroup = pgDays;
  int FUnit = 30, FDisplayStart = 0, FDisplayEnd = 47, FActiveStart = 16, FActiveEnd = 35;
  std::vector<int> FInactiveDays;
  std::vector<std::string> FGroupCaptions, FHeaderCaptions;
  std::string FDateFormat = "ddd dd/mm", FTimeFormat = "hh:nn";
};

// The day planner bound to data: the same control, named as windows name it.
class TDBPlanner : public TPlanner {
  TL_CLASS(TDBPlanner, TPlanner)
public:
  explicit TDBPlanner(TComponent *AOwner) : TPlanner(AOwner) {}
};

// ---------------------------------------------------------------- the day source

using TDaySourceFieldsEvent = std::function<void(TObject *Sender, TDataSet *DataSet, TPlannerItem *Item)>;
using TDaySourceResourceToPosEvent =
    std::function<void(TObject *Sender, TField *Field, int &Position, bool &Accept)>;
using TDaySourcePosToResourceEvent = std::function<void(TObject *Sender, TField *Field, int Position)>;
using TDaySourceResourceNameEvent = std::function<void(TObject *Sender, int Index, std::string &Name)>;
using TDaySourceCreateKeyEvent = std::function<void(TObject *Sender, TPlannerItem *Item, std::string &Key)>;

// Binds a planner to the rows of a data set through field names. Every row whose start lies in
// the days shown (calendars: whose days meet the shown period) is an item. When the program
// handles a write itself (OnInsertItem, OnUpdateItem, OnDeleteItem), the source positions the
// data set on the item's row first (for the update and delete) and leaves the writing to it.
class TDBDaySource : public TComponent {
  TL_CLASS(TDBDaySource, TComponent)
public:
  explicit TDBDaySource(TComponent *AOwner);
  ~TDBDaySource() override;

  TDataSource *DataSource() const;
  void SetDataSource(TDataSource *ds);
  const std::string &KeyField() const { return FKeyField; }
  void SetKeyField(const std::string &f) { FKeyField = f; Changed(); }
  const std::string &StartTimeField() const { return FStartField; }
  void SetStartTimeField(const std::string &f) { FStartField = f; Changed(); }
  const std::string &EndTimeField() const { return FEndField; }
  void SetEndTimeField(const std::string &f) { FEndField = f; Changed(); }
  const std::string &ResourceField() const { return FResourceField; }
  void SetResourceField(const std::string &f) { FResourceField = f; Changed(); }
  // The item's first text line, and the lines under it.
  const std::string &CaptionField() const { return FCaptionField; }
  void SetCaptionField(const std::string &f) { FCaptionField = f; Changed(); }
  const std::string &NotesField() const { return FNotesField; }
  void SetNotesField(const std::string &f) { FNotesField = f; Changed(); }
  const std::string &ColorField() const { return FColorField; }
  void SetColorField(const std::string &f) { FColorField = f; Changed(); }
  // Keys come from the data set (an auto-increment field or its own new-record event).
  bool AutoIncKey() const { return FAutoIncKey; }
  void SetAutoIncKey(bool b) { FAutoIncKey = b; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool b) { FReadOnly = b; }
  bool Active() const { return FActive; }
  void SetActive(bool b);
  const std::string &DateFormat() const { return FDateFormat; }
  void SetDateFormat(const std::string &f) { FDateFormat = f; }

  // The days and resources of a day planner.
  TDateTime Day() const { return FDay; }
  void SetDay(TDateTime d);
  int NumberOfDays() const { return FDays; }
  void SetNumberOfDays(int n);
  int NumberOfResources() const { return FResources; }
  void SetNumberOfResources(int n);

  // Pending changes of the settings are applied once at EndUpdate.
  void BeginUpdate();
  void EndUpdate();
  // Makes the items anew from the rows.
  void Reload();
  // Writes an item to its row / its row away; the planner calls them.
  void ItemInserted(TPlannerItem *item);
  void ItemUpdated(TPlannerItem *item);
  void ItemDeleted(TPlannerItem *item);
  // Positions the data set on the item's row; false when it has none.
  bool LocateItem(const TPlannerItem *item);
  std::string ResourceName(int index) const;

  TDaySourceFieldsEvent OnFieldsToItem;
  TDaySourceFieldsEvent OnItemToFields;
  TDaySourceResourceToPosEvent OnResourceToPosition;
  TDaySourcePosToResourceEvent OnPositionToResource;
  TDaySourceResourceNameEvent OnGetResourceName;
  TDaySourceCreateKeyEvent OnCreateKey;
  TPlannerItemEvent OnInsertItem;
  TPlannerItemEvent OnUpdateItem;
  TPlannerItemEvent OnDeleteItem;

  // The planners bound to it (set by the planner).
  void AttachPlanner(TCustomPlanner *p);
  void DetachPlanner(TCustomPlanner *p);
  bool Writing() const { return FWriting > 0; }

private:
  class Link;
  void Changed();
  void RowToItem(TDataSet *ds, TPlannerItem *item);
  void ItemToRow(TDataSet *ds, TPlannerItem *item);
  bool RowPosition(TDataSet *ds, int &pos);
  std::unique_ptr<Link> FLink;
  TCustomPlanner *FPlanner = nullptr;
  std::string FKeyField, FStartField, FEndField, FResourceField, FCaptionField, FNotesField, FColorField;
  std::string FDateFormat = "ddd dd/mm";
  bool FAutoIncKey = false, FReadOnly = false, FActive = true;
  TDateTime FDay = 0;
  int FDays = 1, FResources = 1;
  int FUpdateCount = 0;
  bool FPending = false;
  int FWriting = 0;
};
