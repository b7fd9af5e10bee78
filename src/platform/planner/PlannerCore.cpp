// The planners' behaviour: items, selection, the mouse and the keys, and the writes through the
// day source. Painting and scrolling are the native view's (PlannerView.cpp).

#include <algorithm>
#include <cmath>

#include "platform/planner/PlannerImpl.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/ControlImpl.h"
#include "platform/win/VirtualKeys.h"

TL_IMPLEMENT_CLASS(TCustomItemEditor, TComponent)
TL_IMPLEMENT_CLASS(TCustomPlanner, TWinControl)
TL_IMPLEMENT_COMPONENT(TPlanner, TCustomPlanner)
TL_IMPLEMENT_COMPONENT(TDBPlanner, TPlanner)
TL_IMPLEMENT_COMPONENT(TDBDaySource, TComponent)
TL_REGISTER_CLASS(TPlanner)
TL_REGISTER_CLASS(TDBPlanner)
TL_REGISTER_CLASS(TDBDaySource)

TL_PUBLISHED(TPlanner) {
  P.Integer("DisplayUnit", &TPlanner::DisplayUnit, &TPlanner::SetDisplayUnit);
  P.Integer("NumberOfDays", &TPlanner::NumberOfDays, &TPlanner::SetNumberOfDays);
  P.Integer("NumberOfResources", &TPlanner::NumberOfResources, &TPlanner::SetNumberOfResources);
  P.Integer("SlotSize", &TPlanner::SlotSize, &TPlanner::SetSlotSize);
  P.Integer("PositionSize", &TPlanner::PositionSize, &TPlanner::SetPositionSize);
  P.Boolean("MultiSelect", &TPlanner::MultiSelect, &TPlanner::SetMultiSelect);
  P.Boolean("Overlap", &TPlanner::Overlap, &TPlanner::SetOverlap);
  P.Boolean("TimeAcross", &TPlanner::TimeAcross, &TPlanner::SetTimeAcross);
  P.String("DateFormat", &TPlanner::DateFormat, &TPlanner::SetDateFormat);
  P.String("TimeFormat", &TPlanner::TimeFormat, &TPlanner::SetTimeFormat);
  P.Object<TDBDaySource>("ItemSource", &TPlanner::ItemSource, &TPlanner::SetItemSource);
  P.Event("OnItemMove", &TPlanner::OnItemMove, "TPlannerItemMoveEvent");
  P.Event("OnItemSize", &TPlanner::OnItemSize, "TPlannerItemSizeEvent");
  P.Event("OnItemDelete", &TPlanner::OnItemDelete, "TPlannerItemEvent");
  P.Event("OnItemSelect", &TPlanner::OnItemSelect, "TPlannerItemEvent");
  P.Event("OnItemDblClick", &TPlanner::OnItemDblClick, "TPlannerItemEvent");
  P.Event("OnItemStartEdit", &TPlanner::OnItemStartEdit, "TPlannerItemEvent");
  P.Event("OnPlannerBkgDraw", &TPlanner::OnPlannerBkgDraw, "TPlannerBkgDrawEvent");
  P.Event("OnPlannerNext", &TPlanner::OnPlannerNext);
  P.String("NavigatorPrevHint", &TPlanner::NavigatorPrevHint, &TPlanner::SetNavigatorPrevHint);
  P.String("NavigatorNextHint", &TPlanner::NavigatorNextHint, &TPlanner::SetNavigatorNextHint);
  P.Event("OnPlannerPrev", &TPlanner::OnPlannerPrev);
}

TL_PUBLISHED(TDBDaySource) {
  P.String("KeyField", &TDBDaySource::KeyField, &TDBDaySource::SetKeyField);
  P.String("StartTimeField", &TDBDaySource::StartTimeField, &TDBDaySource::SetStartTimeField);
  P.String("EndTimeField", &TDBDaySource::EndTimeField, &TDBDaySource::SetEndTimeField);
  P.String("ResourceField", &TDBDaySource::ResourceField, &TDBDaySource::SetResourceField);
  P.String("CaptionField", &TDBDaySource::CaptionField, &TDBDaySource::SetCaptionField);
  P.String("NotesField", &TDBDaySource::NotesField, &TDBDaySource::SetNotesField);
  P.String("ColorField", &TDBDaySource::ColorField, &TDBDaySource::SetColorField);
  P.Boolean("AutoIncKey", &TDBDaySource::AutoIncKey, &TDBDaySource::SetAutoIncKey);
  P.Boolean("ReadOnly", &TDBDaySource::ReadOnly, &TDBDaySource::SetReadOnly);
  P.Integer("NumberOfDays", &TDBDaySource::NumberOfDays, &TDBDaySource::SetNumberOfDays);
  P.Integer("NumberOfResources", &TDBDaySource::NumberOfResources, &TDBDaySource::SetNumberOfResources);
  P.String("DateFormat", &TDBDaySource::DateFormat, &TDBDaySource::SetDateFormat);
  P.Object<TDataSource>("DataSource", &TDBDaySource::DataSource, &TDBDaySource::SetDataSource);
  P.Event("OnFieldsToItem", &TDBDaySource::OnFieldsToItem, "TDaySourceFieldsEvent");
  P.Event("OnItemToFields", &TDBDaySource::OnItemToFields, "TDaySourceFieldsEvent");
  P.Event("OnResourceToPosition", &TDBDaySource::OnResourceToPosition, "TDaySourceResourceToPosEvent");
  P.Event("OnPositionToResource", &TDBDaySource::OnPositionToResource, "TDaySourcePosToResourceEvent");
  P.Event("OnGetResourceName", &TDBDaySource::OnGetResourceName, "TDaySourceResourceNameEvent");
  P.Event("OnCreateKey", &TDBDaySource::OnCreateKey, "TDaySourceCreateKeyEvent");
  P.Event("OnInsertItem", &TDBDaySource::OnInsertItem, "TPlannerItemEvent");
  P.Event("OnUpdateItem", &TDBDaySource::OnUpdateItem, "TPlannerItemEvent");
  P.Event("OnDeleteItem", &TDBDaySource::OnDeleteItem, "TPlannerItemEvent");
}

namespace {
// Moments compared to the second: item times come from slots and date arithmetic.
constexpr double kEps = 1.0 / 86400.0 / 2;
bool Before(TDateTime a, TDateTime b) { return a < b - kEps; }
} // namespace

// ---------------------------------------------------------------- items

TPlannerItem::TPlannerItem(TCustomPlanner *owner) : FPlanner(owner), FText(std::make_unique<TStringList>()) {}
TPlannerItem::~TPlannerItem() = default;

void TPlannerItem::SetItemStartTime(TDateTime t) {
  FStart = t;
  if (FPlanner) FPlanner->ItemGeometryChanged(this);
}
void TPlannerItem::SetItemEndTime(TDateTime t) {
  FEnd = t;
  if (FPlanner) FPlanner->ItemGeometryChanged(this);
}
void TPlannerItem::SetItemPos(int p) {
  FPos = p;
  if (FPlanner) FPlanner->ItemGeometryChanged(this);
}
int TPlannerItem::ItemBegin() const { return FPlanner ? FPlanner->SlotOfTime(FPos, FStart) : 0; }
int TPlannerItem::ItemEnd() const {
  if (!FPlanner) return 0;
  int s = FPlanner->SlotOfTime(FPos, FEnd - kEps * 2);
  return s < 0 ? s : s + 1;
}
void TPlannerItem::Changed() {
  if (FPlanner) FPlanner->ItemChanged(this);
}
void TPlannerItem::Update() {
  FUpdatedInEvent = true;
  if (FPlanner && FPlanner->ItemSource()) FPlanner->ItemSource()->ItemUpdated(this);
  Changed();
}

// ---------------------------------------------------------------- the shared base

TCustomPlanner::TCustomPlanner(TComponent *AOwner) : TWinControl(AOwner), FImpl(tl::planner::NewPlannerImpl(this)) {
  SetTabStop(true);
  SetBounds(0, 0, 400, 300);
}

TCustomPlanner::~TCustomPlanner() {
  if (FSource) FSource->DetachPlanner(this);
  ReleaseNativeHooks();
  for (auto &i : FItems) FImpl->ItemRemoved(i.get());
  FItems.clear();
}

void *TCustomPlanner::CreateWidget(void *parentWidget) { return FImpl->Widget(parentWidget); }

void TCustomPlanner::Invalidate() {
  if (FUpdateCount == 0) FImpl->Repaint();
}

void TCustomPlanner::LayoutChanged() {
  if (FUpdateCount == 0) FImpl->Rebuild();
}

void TCustomPlanner::Resized() {
  TWinControl::Resized();
}

void TCustomPlanner::BeginUpdate() { ++FUpdateCount; }
void TCustomPlanner::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) FImpl->Rebuild();
}

TPlannerItem *TCustomPlanner::AddItem(TDateTime start, TDateTime end, int position) {
  auto item = std::make_unique<TPlannerItem>(nullptr);
  item->FStart = start;
  item->FEnd = end;
  item->FPos = position;
  item->FPlanner = this;
  TPlannerItem *raw = item.get();
  FItems.push_back(std::move(item));
  if (FUpdateCount == 0) FImpl->ItemMoved(raw);
  return raw;
}

void TCustomPlanner::ClearItems() {
  if (FFocused) SetFocusedItem(nullptr);
  FDragItem = nullptr;
  FDrag = dkNone;
  for (auto &i : FItems) FImpl->ItemRemoved(i.get());
  FItems.clear();
  Invalidate();
}

TPlannerItem *TCustomPlanner::FindItemByKey(const std::string &key) const {
  for (auto &i : FItems)
    if (i->FKey == key) return i.get();
  return nullptr;
}

bool TCustomPlanner::FreeItem(TPlannerItem *item) {
  if (!item) return false;
  bool allow = true;
  if (BeforeItemDelete) BeforeItemDelete(this, item, allow);
  if (!allow) return false;
  // The row goes first: when that fails, the item stays in view as it was.
  if (FSource) FSource->ItemDeleted(item);
  std::string key = item->FKey;
  if (FFocused == item) SetFocusedItem(nullptr);
  if (FDragItem == item) {
    FDragItem = nullptr;
    FDrag = dkNone;
  }
  FImpl->ItemRemoved(item);
  auto it = std::find_if(FItems.begin(), FItems.end(), [&](auto &p) { return p.get() == item; });
  if (it != FItems.end()) FItems.erase(it);
  if (AfterItemDelete) AfterItemDelete(this, key);
  Invalidate();
  return true;
}

int TCustomPlanner::FreeSelectedItems() {
  int n = 0;
  for (TPlannerItem *i : SelectedItems())
    if (FreeItem(i)) ++n;
  return n;
}

// ---- selection of items

TPlannerItem *TCustomPlanner::SelectedItem() const {
  if (FFocused && FFocused->FSelected) return FFocused;
  for (auto &i : FItems)
    if (i->FSelected) return i.get();
  return nullptr;
}

std::vector<TPlannerItem *> TCustomPlanner::SelectedItems() const {
  std::vector<TPlannerItem *> r;
  for (auto &i : FItems)
    if (i->FSelected) r.push_back(i.get());
  return r;
}

void TCustomPlanner::SetFocusedItem(TPlannerItem *item) {
  if (FFocused == item) return;
  TPlannerItem *old = FFocused;
  FFocused = item;
  if (old && OnItemExit) OnItemExit(this, old);
  if (item && OnItemEnter) OnItemEnter(this, item);
}

void TCustomPlanner::SelectItem(TPlannerItem *item, bool addToSelection) {
  if (!addToSelection || !FMultiSelect) {
    for (auto &i : FItems)
      if (i->FSelected && i.get() != item) {
        i->FSelected = false;
        if (OnItemUnSelect) OnItemUnSelect(this, i.get());
        FImpl->ItemMoved(i.get());
      }
  }
  if (item) {
    ClearSelection();
    bool was = item->FSelected;
    item->FSelected = true;
    FImpl->ItemMoved(item);
    SetFocusedItem(item);
    if (!was && OnItemSelect) OnItemSelect(this, item);
  }
}

void TCustomPlanner::UnSelectAll() {
  SelectItem(nullptr, false);
  SetFocusedItem(nullptr);
}

void TCustomPlanner::SelectAll() {
  if (!FMultiSelect) return;
  for (auto &i : FItems)
    if (!i->FSelected && !i->FBackground) {
      i->FSelected = true;
      FImpl->ItemMoved(i.get());
      if (OnItemSelect) OnItemSelect(this, i.get());
    }
}

// ---- selection of cells

void TCustomPlanner::SetSelection(int position, int fromSlot, int toSlot) {
  if (position < 0 || position >= PositionCount()) {
    ClearSelection();
    return;
  }
  FSelPos = position;
  FSelFrom = std::clamp(std::min(fromSlot, toSlot), 0, SlotCount() - 1);
  FSelTo = std::clamp(std::max(fromSlot, toSlot), 0, SlotCount() - 1);
  FSelStartDate = CellTime(FSelPos, FSelFrom);
  FSelEndDate = CellTime(FSelPos, FSelTo) + SlotLength(FSelPos, FSelTo);
  Invalidate();
}

void TCustomPlanner::ClearSelection() {
  if (FSelPos < 0 && FSelStartDate == 0) return;
  FSelPos = FSelFrom = FSelTo = -1;
  FSelStartDate = FSelEndDate = 0;
  Invalidate();
}

void TCustomPlanner::SelectCells(int pos1, int slot1, int pos2, int slot2) { SetSelection(pos1, slot1, slot2); }

bool TCustomPlanner::CellInSelection(int position, int slot) const {
  return FSelPos >= 0 && position == FSelPos && slot >= FSelFrom && slot <= FSelTo;
}

TDateTime TCustomPlanner::SelectionStart() const { return FSelStartDate; }
TDateTime TCustomPlanner::SelectionEnd() const { return FSelEndDate; }

TPlannerItem *TCustomPlanner::CreateItemAtSelection() {
  if (!HasSelection() && FSelStartDate == 0) return nullptr;
  return CreateItemAt(SelectionStart(), SelectionEnd(), FSelPos);
}

TPlannerItem *TCustomPlanner::CreateItemAt(TDateTime start, TDateTime end, int position) {
  if (position < 0 || position >= PositionCount() || !Before(start, end)) return nullptr;
  if (!FOverlap && Overlaps(nullptr, start, end, position)) return nullptr;
  if (FSource && FSource->ReadOnly()) return nullptr;
  bool allow = true;
  if (BeforeItemInsert) BeforeItemInsert(this, start, end, position, allow);
  if (!allow) return nullptr;
  TPlannerItem *item = AddItem(start, end, position);
  if (FSource) {
    try {
      FSource->ItemInserted(item);
    } catch (...) {
      FImpl->ItemRemoved(item);
      FItems.pop_back();
      throw;
    }
  }
  ClearSelection();
  SelectItem(item);
  if (AfterItemInsert) AfterItemInsert(this, item);
  return item;
}

// ---- changes of an item

bool TCustomPlanner::Overlaps(const TPlannerItem *item, TDateTime start, TDateTime end, int pos) const {
  for (auto &i : FItems) {
    if (i.get() == item || i->FBackground || i->FPos != pos) continue;
    if (Before(i->FStart, end) && Before(start, i->FEnd)) return true;
  }
  return false;
}

bool TCustomPlanner::MoveItem(TPlannerItem *item, TDateTime newStart, TDateTime newEnd, int newPos) {
  bool sized = std::abs((newEnd - newStart) - (item->FEnd - item->FStart)) > kEps;
  return CommitChange(item, newStart, newEnd, newPos, sized);
}

bool TCustomPlanner::CommitChange(TPlannerItem *item, TDateTime newStart, TDateTime newEnd, int newPos, bool sized) {
  if (!item || item->FReadOnly) return false;
  if (newPos < 0 || newPos >= PositionCount() || !Before(newStart, newEnd)) return false;
  if (std::abs(newStart - item->FStart) < kEps && std::abs(newEnd - item->FEnd) < kEps && newPos == item->FPos)
    return false;
  if (!FOverlap && Overlaps(item, newStart, newEnd, newPos)) return false;
  if (FSource && FSource->ReadOnly()) return false;
  bool allow = true;
  if (BeforeItemUpdate) BeforeItemUpdate(this, item, newStart, newEnd, newPos, allow);
  if (!allow) return false;
  int fromBegin = item->ItemBegin(), fromEnd = item->ItemEnd(), fromPos = item->FPos;
  TDateTime oldStart = item->FStart, oldEnd = item->FEnd;
  item->FStart = newStart;
  item->FEnd = newEnd;
  item->FPos = newPos;
  item->FUpdatedInEvent = false;
  try {
    if (sized) {
      if (OnItemSize) OnItemSize(this, item, newPos, fromBegin, fromEnd, item->ItemBegin(), item->ItemEnd());
    } else if (OnItemMove) {
      OnItemMove(this, item, fromBegin, fromEnd, fromPos, item->ItemBegin(), item->ItemEnd(), newPos);
    }
    if (!item->FUpdatedInEvent && FSource) FSource->ItemUpdated(item);
  } catch (...) {
    // The row could not take the change: the item goes back to where its row says it is.
    item->FStart = oldStart;
    item->FEnd = oldEnd;
    item->FPos = fromPos;
    FImpl->ItemMoved(item);
    throw;
  }
  FImpl->ItemMoved(item);
  if (AfterItemUpdate) AfterItemUpdate(this, item);
  return true;
}

void TCustomPlanner::ItemGeometryChanged(TPlannerItem *item) {
  if (FUpdateCount == 0) FImpl->ItemMoved(item);
}
void TCustomPlanner::ItemChanged(TPlannerItem *item) {
  if (FUpdateCount == 0) FImpl->ItemMoved(item);
}

bool TCustomPlanner::PlaceMoved(const TPlannerItem *item, int fromPos, int fromSlot, int toPos, int toSlot,
                                TDateTime &start, TDateTime &end, int &pos) const {
  pos = item->FPos + (toPos - fromPos);
  if (pos < 0 || pos >= PositionCount()) return false;
  TDateTime delta = CellTime(toPos, toSlot) - CellTime(fromPos, fromSlot);
  // A move to another position takes the day of that position along.
  TDateTime dayShift = CellTime(pos, 0) - CellTime(item->FPos, 0) - (CellTime(toPos, 0) - CellTime(fromPos, 0));
  start = item->FStart + delta + dayShift;
  end = item->FEnd + delta + dayShift;
  return true;
}

bool TCustomPlanner::PlaceSized(const TPlannerItem *item, int toPos, int toSlot, TDateTime &start,
                                TDateTime &end) const {
  start = item->FStart;
  TDateTime cellEnd = CellTime(item->FPos, toSlot) + SlotLength(item->FPos, toSlot);
  TDateTime minEnd = CellTime(item->FPos, std::max(0, item->ItemBegin())) + SlotLength(item->FPos, 0);
  end = std::max(cellEnd, minEnd);
  return true;
}

bool TCustomPlanner::StepItem(const TPlannerItem *item, int dPos, int dSlot, bool resize, TDateTime &start,
                              TDateTime &end, int &pos) const {
  int b = std::max(0, item->ItemBegin()), e = std::max(b, item->ItemEnd() - 1);
  pos = item->FPos;
  if (resize) return dPos == 0 && PlaceSized(item, pos, e + dSlot, start, end);
  return PlaceMoved(item, pos, b, pos + dPos, b + dSlot, start, end, pos);
}

std::vector<TCustomPlanner::Span> TCustomPlanner::ItemSpans(const TPlannerItem *item) const {
  int b = SlotOfTime(item->FPos, item->FStart);
  int e = SlotOfTime(item->FPos, item->FEnd - kEps * 2);
  if (b < 0 && e < 0) return {};
  if (b < 0) b = 0;
  if (e < 0) e = SlotCount() - 1;
  return {{item->FPos, b, e}};
}

std::string TCustomPlanner::PositionCaption(int position) const { return std::to_string(position + 1); }
std::string TCustomPlanner::SlotCaption(int slot) const { return std::to_string(slot); }
TColor TCustomPlanner::CellColor(int, int) const { return clWindow; }

void TCustomPlanner::SetTimeAcross(bool b) {
  FTimeAcross = b;
  LayoutChanged();
}
void TCustomPlanner::SetSlotSize(int px) {
  FSlotSize = std::max(4, px);
  LayoutChanged();
}
void TCustomPlanner::SetPositionSize(int px) {
  FPosSize = std::max(8, px);
  LayoutChanged();
}
void TCustomPlanner::SetHeaderSize(int px) {
  FHeaderSize = std::max(0, px);
  LayoutChanged();
}
void TCustomPlanner::SetSideBarSize(int px) {
  FSideBarSize = std::max(0, px);
  LayoutChanged();
}
void TCustomPlanner::SetZoomPercent(int pct) {
  int z = std::clamp(pct, 25, 800);
  if (z == FZoom) z = pct > FZoom ? std::min(800, z + 1) : std::max(25, z - 1);
  // Keep the slot at the top where it was.
  int top = TopSlot();
  FZoom = z;
  LayoutChanged();
  SetTopSlot(top);
}

// ---- scrolling and geometry

int TCustomPlanner::TopSlot() const {
  tl::planner::Geometry g{this};
  int scroll = FTimeAcross ? FImpl->ScrollX() : FImpl->ScrollY();
  return std::clamp(scroll / g.SlotPx(), 0, std::max(0, SlotCount() - 1));
}

void TCustomPlanner::SetTopSlot(int slot) {
  tl::planner::Geometry g{this};
  int px = std::max(0, slot) * g.SlotPx();
  if (FTimeAcross)
    FImpl->SetScroll(px, FImpl->ScrollY());
  else
    FImpl->SetScroll(FImpl->ScrollX(), px);
}

int TCustomPlanner::LeftPosition() const {
  int scroll = FTimeAcross ? FImpl->ScrollY() : FImpl->ScrollX();
  return std::clamp(scroll / FPosSize, 0, std::max(0, PositionCount() - 1));
}

void TCustomPlanner::SetLeftPosition(int position) {
  int px = std::max(0, position) * FPosSize;
  if (FTimeAcross)
    FImpl->SetScroll(FImpl->ScrollX(), px);
  else
    FImpl->SetScroll(px, FImpl->ScrollY());
}

void TCustomPlanner::ScrollInView(int position, int slot) {
  tl::planner::Geometry g{this};
  TRect c = g.Cell(position, slot);
  int sx = FImpl->ScrollX(), sy = FImpl->ScrollY();
  int w = FImpl->ViewportWidth() - FSideBarSize, h = FImpl->ViewportHeight() - FHeaderSize;
  // Cells start after the side bar and the header, which stay in view.
  int left = c.Left - FSideBarSize, top = c.Top - FHeaderSize;
  if (left < sx) sx = left;
  else if (left + c.Width() > sx + w) sx = left + c.Width() - w;
  if (top < sy) sy = top;
  else if (top + c.Height() > sy + h) sy = top + c.Height() - h;
  FImpl->SetScroll(std::max(0, sx), std::max(0, sy));
}

TRect TCustomPlanner::CellRect(int position, int slot) const {
  tl::planner::Geometry g{this};
  TRect c = g.Cell(position, slot);
  int dx = FImpl->ViewportX() - FImpl->ScrollX(), dy = FImpl->ViewportY() - FImpl->ScrollY();
  return {c.Left + dx, c.Top + dy, c.Right + dx, c.Bottom + dy};
}

std::vector<TRect> TCustomPlanner::ItemRects(const TPlannerItem *item) const {
  std::vector<TRect> r;
  for (const Span &s : ItemSpans(item)) {
    TRect a = CellRect(s.Position, s.First), b = CellRect(s.Position, s.Last);
    r.push_back({std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom)});
  }
  return r;
}

bool TCustomPlanner::CellAtPoint(int x, int y, int &position, int &slot) const {
  int vx = x - FImpl->ViewportX(), vy = y - FImpl->ViewportY();
  // The header and the side bar stay over the cells.
  if (vx < FSideBarSize || vy < FHeaderSize) return false;
  tl::planner::Geometry g{this};
  return g.CellAt(vx + FImpl->ScrollX(), vy + FImpl->ScrollY(), position, slot);
}

TPlannerItem *TCustomPlanner::ItemAtPoint(int x, int y) const {
  int pos, slot;
  if (!CellAtPoint(x, y, pos, slot)) return nullptr;
  // The item painted last is on top.
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
    if ((*it)->FBackground) continue;
    for (const TRect &r : ItemRects(it->get()))
      if (r.Contains({x, y})) return it->get();
  }
  return nullptr;
}

bool TCustomPlanner::InCorner(int x, int y, bool &right) const {
  int vx = x - FImpl->ViewportX(), vy = y - FImpl->ViewportY();
  right = vx >= FSideBarSize / 2;
  return vx >= 0 && vy >= 0 && vx < FSideBarSize && vy < FHeaderSize;
}

std::string TCustomPlanner::HintAtPoint(int x, int y) const {
  bool right = false;
  if (InCorner(x, y, right)) return CornerHint(right);
  if (TPlannerItem *item = ItemAtPoint(x, y)) {
    std::string hint = item->FHint;
    if (hint.empty())
      for (int i = 0; i < item->FText->Count(); ++i) hint += (i ? "\n" : "") + item->FText->Strings(i);
    if (OnItemHint) OnItemHint(const_cast<TCustomPlanner *>(this), item, hint);
    return hint;
  }
  int pos, slot;
  if (CellAtPoint(x, y, pos, slot)) {
    std::string h = CellHint(pos, slot);
    if (!h.empty()) return h;
    // A background item (a holiday, a leave day) tells what the day is.
    for (auto &i : FItems)
      if (i->FBackground)
        for (const Span &s : ItemSpans(i.get()))
          if (s.Position == pos && slot >= s.First && slot <= s.Last && !i->FHint.empty()) return i->FHint;
  }
  return FPlannerHint;
}

// ---- binding and editing

void TCustomPlanner::SetItemSource(TDBDaySource *s) {
  if (FSource == s) return;
  if (FSource) FSource->DetachPlanner(this);
  FSource = s;
  if (FSource) FSource->AttachPlanner(this);
}

bool TCustomPlanner::EditItem(TPlannerItem *item) {
  if (!item || item->FReadOnly) return false;
  if (OnItemStartEdit) OnItemStartEdit(this, item);
  if (item->FReadOnly || !FEditor) return false;
  FEditor->CreateEditor(Owner());
  FEditor->PlannerItemToEdit(item);
  int result = FEditor->Execute();
  bool changed = result == 1; // mrOk
  if (changed) {
    FEditor->EditToPlannerItem(item);
    item->Update();
  }
  FEditor->DestroyEditor();
  if (OnItemEndEdit) OnItemEndEdit(this, item);
  return changed;
}

// ---- mouse

// What the user does with the mouse and the keys may write rows; a failure there is shown as
// every failure of a window is (the native event loop takes no exceptions).
void TCustomPlanner::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TWinControl::MouseDown(button, shift, x, y);
  tl::vcl::RunGuarded(this, [&] { UserMouseDown(button, shift, x, y); });
}

void TCustomPlanner::UserMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (CanFocus()) SetFocus();
  if (button != mbLeft) return;
  int pos, slot;
  FDrag = dkNone;
  FDragged = false;
  bool right = false;
  if (InCorner(x, y, right)) {
    CornerClick(right);
    return;
  }
  if (!CellAtPoint(x, y, pos, slot)) return;
  FDownPos = pos;
  FDownSlot = slot;
  if (TPlannerItem *item = ItemAtPoint(x, y)) {
    if ((shift & ssCtrl) && FMultiSelect && item->FSelected) {
      item->FSelected = false;
      FImpl->ItemMoved(item);
      if (OnItemUnSelect) OnItemUnSelect(this, item);
      return;
    }
    SelectItem(item, (shift & ssCtrl) != 0 || item->FSelected);
    FDragItem = item;
    FDragOrigStart = item->FStart;
    FDragOrigEnd = item->FEnd;
    FDragOrigPos = item->FPos;
    // The end edge (the last few pixels along the time axis) resizes.
    bool nearEnd = false;
    for (const TRect &r : ItemRects(item))
      if (r.Contains({x, y}))
        nearEnd = FTimeAcross ? x >= r.Right - 5 : y >= r.Bottom - 5;
    if (item->FReadOnly) return;
    if (nearEnd && !item->FFixedSize) FDrag = dkSize;
    else if (!item->FFixedPos) FDrag = dkMove;
    return;
  }
  UnSelectAll();
  FDrag = dkSelect;
  if (shift & ssShift && HasSelection())
    SelectCells(FSelPos, FSelFrom, pos, slot);
  else
    SelectCells(pos, slot, pos, slot);
}

void TCustomPlanner::MouseMove(TShiftState shift, int x, int y) {
  TWinControl::MouseMove(shift, x, y);
  if (FDrag == dkNone) return;
  int pos, slot;
  if (!CellAtPoint(x, y, pos, slot)) return;
  if (FDrag == dkSelect) {
    SelectCells(FDownPos, FDownSlot, pos, slot);
    return;
  }
  if (!FDragItem) return;
  // The item follows the mouse; the change is made (or refused) on release.
  TDateTime s, e;
  int p = FDragItem->FPos;
  if (FDrag == dkMove) {
    TPlannerItem probe(nullptr);
    probe.FStart = FDragOrigStart;
    probe.FEnd = FDragOrigEnd;
    probe.FPos = FDragOrigPos;
    probe.FPlanner = this;
    if (!PlaceMoved(&probe, FDownPos, FDownSlot, pos, slot, s, e, p)) return;
  } else {
    TPlannerItem probe(nullptr);
    probe.FStart = FDragOrigStart;
    probe.FEnd = FDragOrigEnd;
    probe.FPos = FDragOrigPos;
    probe.FPlanner = this;
    if (!PlaceSized(&probe, pos, slot, s, e)) return;
  }
  FDragged = true;
  FDragItem->FStart = s;
  FDragItem->FEnd = e;
  FDragItem->FPos = p;
  FImpl->ItemMoved(FDragItem);
}

void TCustomPlanner::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TWinControl::MouseUp(button, shift, x, y);
  tl::vcl::RunGuarded(this, [&] { UserMouseUp(button, shift, x, y); });
}

void TCustomPlanner::UserMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TDragKind kind = FDrag;
  FDrag = dkNone;
  if (kind == dkSelect) {
    if (HasSelection() && OnPlannerSelectRange) OnPlannerSelectRange(this, FSelPos, FSelFrom, FSelTo);
    return;
  }
  if ((kind != dkMove && kind != dkSize) || !FDragItem || !FDragged) return;
  TPlannerItem *item = FDragItem;
  FDragItem = nullptr;
  TDateTime s = item->FStart, e = item->FEnd;
  int p = item->FPos;
  // Back to where it stood: the change goes through the events (and may be refused).
  item->FStart = FDragOrigStart;
  item->FEnd = FDragOrigEnd;
  item->FPos = FDragOrigPos;
  if (!CommitChange(item, s, e, p, kind == dkSize)) FImpl->ItemMoved(item);
}

void TCustomPlanner::DblClick() {
  TWinControl::DblClick();
  tl::vcl::RunGuarded(this, [&] { UserDblClick(); });
}

void TCustomPlanner::UserDblClick() {
  if (FDownPos < 0) return;
  TPlannerItem *item = SelectedItem();
  if (item && FDragItem == item) {
    FDragItem = nullptr;
    FDrag = dkNone;
    if (OnItemDblClick)
      OnItemDblClick(this, item);
    else
      EditItem(item);
    return;
  }
  if (HasSelection() || FSelStartDate != 0) CreateItemAtSelection();
}

// ---- keys

void TCustomPlanner::StepSelection(int dPos, int dSlot, bool extend) {
  if (!HasSelection()) {
    SetSelection(0, TopSlot(), TopSlot());
    return;
  }
  int pos = std::clamp(FSelPos + dPos, 0, PositionCount() - 1);
  if (extend && dPos == 0) {
    int to = std::clamp(FSelTo + dSlot, FSelFrom, SlotCount() - 1);
    SetSelection(pos, FSelFrom, to);
    ScrollInView(pos, to);
  } else {
    int from = std::clamp(FSelFrom + dSlot, 0, SlotCount() - 1);
    SetSelection(pos, from, from);
    ScrollInView(pos, from);
  }
}

bool TCustomPlanner::KeyDown(WORD &key, TShiftState shift) {
  if (TWinControl::KeyDown(key, shift)) return true;
  bool handled = false;
  tl::vcl::RunGuarded(this, [&] { handled = UserKeyDown(key, shift); });
  return handled;
}

bool TCustomPlanner::UserKeyDown(WORD &key, TShiftState shift) {
  // Arrows along the time axis and across the positions.
  int dSlot = 0, dPos = 0;
  switch (key) {
  case VK_UP: (FTimeAcross ? dPos : dSlot) = -1; break;
  case VK_DOWN: (FTimeAcross ? dPos : dSlot) = 1; break;
  case VK_LEFT: (FTimeAcross ? dSlot : dPos) = -1; break;
  case VK_RIGHT: (FTimeAcross ? dSlot : dPos) = 1; break;
  default: break;
  }
  TPlannerItem *item = SelectedItem();
  if (dSlot || dPos) {
    if (item && (shift & (ssCtrl | ssShift))) {
      bool resize = (shift & ssShift) && !(shift & ssCtrl);
      TDateTime s, en;
      int p = item->FPos;
      if (!(resize ? item->FFixedSize : item->FFixedPos) && StepItem(item, dPos, dSlot, resize, s, en, p))
        CommitChange(item, s, en, p, resize);
      key = 0;
      return true;
    }
    UnSelectAll();
    StepSelection(dPos, dSlot, (shift & ssShift) != 0);
    key = 0;
    return true;
  }
  switch (key) {
  case VK_INSERT:
    CreateItemAtSelection();
    break;
  case VK_DELETE:
    if (!item) return false;
    if (OnItemDelete)
      OnItemDelete(this, item);
    else
      FreeSelectedItems();
    break;
  case VK_RETURN:
    if (!item) return false;
    if (OnItemDblClick)
      OnItemDblClick(this, item);
    else
      EditItem(item);
    break;
  case VK_PRIOR:
  case VK_NEXT: {
    tl::planner::Geometry g{this};
    int page = std::max(1, ((FTimeAcross ? FImpl->ViewportWidth() : FImpl->ViewportHeight()) - FHeaderSize) / g.SlotPx());
    SetTopSlot(TopSlot() + (key == VK_NEXT ? page : -page));
    break;
  }
  case 'A':
    if (!(shift & ssCtrl)) return false;
    SelectAll();
    break;
  case VK_ADD:
    if (!(shift & ssCtrl)) return false;
    ZoomIn();
    break;
  case VK_SUBTRACT:
    if (!(shift & ssCtrl)) return false;
    ZoomOut();
    break;
  default:
    return false;
  }
  key = 0;
  return true;
}

// ---------------------------------------------------------------- the day planner

TPlanner::TPlanner(TComponent *AOwner) : TCustomPlanner(AOwner), FDay(Date()) {}

TDateTime TPlanner::Day() const { return ItemSource() ? ItemSource()->Day() : FDay; }
void TPlanner::SetDay(TDateTime d) {
  if (ItemSource())
    ItemSource()->SetDay(d);
  else {
    FDay = DateOf(d);
    LayoutChanged();
  }
}
int TPlanner::NumberOfDays() const { return ItemSource() ? ItemSource()->NumberOfDays() : FDays; }
void TPlanner::SetNumberOfDays(int n) {
  if (ItemSource())
    ItemSource()->SetNumberOfDays(n);
  else {
    FDays = std::max(1, n);
    LayoutChanged();
  }
}
int TPlanner::NumberOfResources() const { return ItemSource() ? ItemSource()->NumberOfResources() : FResources; }
void TPlanner::SetNumberOfResources(int n) {
  if (ItemSource())
    ItemSource()->SetNumberOfResources(n);
  else {
    FResources = std::max(0, n);
    LayoutChanged();
  }
}
void TPlanner::SetPositionGroup(TPlannerPositionGroup g) {
  FGroup = g;
  if (ItemSource()) ItemSource()->Reload();
  LayoutChanged();
}
void TPlanner::SetDisplayUnit(int minutes) {
  int m = std::clamp(minutes, 1, 60);
  // The same hours stay in view: the slot numbers follow the unit.
  int startMin = FDisplayStart * FUnit, endMin = (FDisplayEnd + 1) * FUnit;
  int activeStart = FActiveStart * FUnit, activeEnd = (FActiveEnd + 1) * FUnit;
  FUnit = m;
  FDisplayStart = startMin / m;
  FDisplayEnd = std::max(FDisplayStart, (endMin + m - 1) / m - 1);
  FActiveStart = activeStart / m;
  FActiveEnd = std::max(FActiveStart, (activeEnd + m - 1) / m - 1);
  LayoutChanged();
}
void TPlanner::SetDisplayRange(int firstSlot, int lastSlot) {
  int perDay = 1440 / FUnit;
  FDisplayStart = std::clamp(firstSlot, 0, perDay - 1);
  FDisplayEnd = std::clamp(lastSlot, FDisplayStart, perDay - 1);
  LayoutChanged();
}
void TPlanner::SetActiveRange(int firstSlot, int lastSlot) {
  FActiveStart = firstSlot;
  FActiveEnd = lastSlot;
  Invalidate();
}
void TPlanner::SetInactiveDays(std::vector<int> days) {
  FInactiveDays = std::move(days);
  Invalidate();
}

void TPlanner::PlannerPrev() {
  if (OnPlannerPrev)
    OnPlannerPrev(this);
  else
    SetDay(Day() - 1);
}
void TPlanner::PlannerNext() {
  if (OnPlannerNext)
    OnPlannerNext(this);
  else
    SetDay(Day() + 1);
}

bool TPlanner::CornerClick(bool right) {
  if (right)
    PlannerNext();
  else
    PlannerPrev();
  return true;
}

int TPlanner::PositionCount() const { return NumberOfDays() * NumberOfResources(); }

int TPlanner::ResourceOfPosition(int position) const {
  int r = NumberOfResources(), d = NumberOfDays();
  if (r <= 0 || position < 0) return -1;
  return FGroup == pgDays ? position % r : position / d;
}
int TPlanner::DayOfPosition(int position) const {
  int r = NumberOfResources(), d = NumberOfDays();
  if (r <= 0 || position < 0) return -1;
  return FGroup == pgDays ? position / r : position % d;
}
int TPlanner::PositionOf(int resource, int dayIndex) const {
  int r = NumberOfResources(), d = NumberOfDays();
  if (resource < 0 || resource >= r || dayIndex < 0 || dayIndex >= d) return -1;
  return FGroup == pgDays ? dayIndex * r + resource : resource * d + dayIndex;
}

TDateTime TPlanner::CellTime(int position, int slot) const {
  return Day() + DayOfPosition(position) + (FDisplayStart + slot) * FUnit / 1440.0;
}

int TPlanner::SlotOfTime(int position, TDateTime t) const {
  TDateTime day = Day() + DayOfPosition(position);
  double minutes = (t - day) * 1440.0;
  int slot = static_cast<int>(std::floor((minutes + 0.001) / FUnit)) - FDisplayStart;
  if (slot < 0 || slot >= SlotCount()) return -1;
  return slot;
}

std::string TPlanner::GroupCaption(int dayIndex) const {
  if (dayIndex >= 0 && dayIndex < static_cast<int>(FGroupCaptions.size())) return FGroupCaptions[dayIndex];
  return FormatDateTime(ItemSource() ? ItemSource()->DateFormat() : FDateFormat, Day() + dayIndex);
}

std::string TPlanner::PositionCaption(int position) const {
  // The captions as windows set them: the first one is the corner's.
  if (position + 1 < static_cast<int>(FHeaderCaptions.size())) return FHeaderCaptions[position + 1];
  int r = ResourceOfPosition(position);
  if (ItemSource()) return ItemSource()->ResourceName(r);
  return std::to_string(r + 1);
}

std::string TPlanner::SlotCaption(int slot) const {
  return FormatDateTime(FTimeFormat, (FDisplayStart + slot) * FUnit / 1440.0);
}

TColor TPlanner::CellColor(int position, int slot) const {
  int s = FDisplayStart + slot;
  if (s < FActiveStart || s > FActiveEnd) return InactiveColor();
  int dow = DayOfWeek(Day() + DayOfPosition(position));
  if (std::find(FInactiveDays.begin(), FInactiveDays.end(), dow) != FInactiveDays.end()) return InactiveColor();
  return clWindow;
}

// ---------------------------------------------------------------- the day source

class TDBDaySource::Link : public TDataLink {
public:
  explicit Link(TDBDaySource *s) : FSource(s) {}

protected:
  void ActiveChanged() override { FSource->Changed(); }
  void DataSetChanged() override {
    if (!FSource->Writing()) FSource->Changed();
  }
  void DataSetScrolled(int) override {}
  // Field changes of a row being edited show once the row is posted (DataSetChanged).
  void RecordChanged(TField *) override {}
  void LayoutChanged() override { FSource->Changed(); }

private:
  TDBDaySource *FSource;
};

TDBDaySource::TDBDaySource(TComponent *AOwner) : TComponent(AOwner), FLink(std::make_unique<Link>(this)), FDay(Date()) {}

TDBDaySource::~TDBDaySource() {
  if (FPlanner) FPlanner->SetItemSource(nullptr);
  FLink->SetDataSource(nullptr);
}

TDataSource *TDBDaySource::DataSource() const { return FLink->DataSource(); }
void TDBDaySource::SetDataSource(TDataSource *ds) {
  FLink->SetDataSource(ds);
  Changed();
}

void TDBDaySource::SetActive(bool b) {
  FActive = b;
  Changed();
}
void TDBDaySource::SetDay(TDateTime d) {
  FDay = DateOf(d);
  Changed();
}
void TDBDaySource::SetNumberOfDays(int n) {
  FDays = std::max(1, n);
  Changed();
}
void TDBDaySource::SetNumberOfResources(int n) {
  FResources = std::max(0, n);
  Changed();
}

void TDBDaySource::BeginUpdate() { ++FUpdateCount; }
void TDBDaySource::EndUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
  if (FUpdateCount == 0) {
    FPending = false;
    Reload();
  }
}

void TDBDaySource::Changed() {
  if (FUpdateCount > 0 || FWriting > 0) {
    FPending = true;
    return;
  }
  Reload();
}

void TDBDaySource::AttachPlanner(TCustomPlanner *p) {
  FPlanner = p;
  Reload();
}
void TDBDaySource::DetachPlanner(TCustomPlanner *p) {
  if (FPlanner == p) FPlanner = nullptr;
}

std::string TDBDaySource::ResourceName(int index) const {
  // The name of resource index i is asked 1-based, as windows number their columns.
  std::string name = std::to_string(index + 1);
  if (OnGetResourceName) OnGetResourceName(const_cast<TDBDaySource *>(this), index + 1, name);
  return name;
}

bool TDBDaySource::RowPosition(TDataSet *ds, int &pos) {
  auto *planner = dynamic_cast<TPlanner *>(FPlanner);
  TDateTime start = ds->FieldByName(FStartField)->AsDateTime();
  if (!planner) {
    // Calendars place items by their dates themselves.
    pos = 0;
    return true;
  }
  int dayIndex = static_cast<int>(std::floor(start + kEps)) - static_cast<int>(std::floor(FDay + kEps));
  if (dayIndex < 0 || dayIndex >= FDays) return false;
  int resource = 0;
  bool accept = true;
  TField *rf = FResourceField.empty() ? nullptr : ds->FindField(FResourceField);
  if (OnResourceToPosition) {
    resource = -1;
    OnResourceToPosition(this, rf, resource, accept);
  } else if (rf) {
    resource = rf->AsInteger();
  }
  if (!accept || resource < 0 || resource >= FResources) return false;
  pos = planner->PositionOf(resource, dayIndex);
  return pos >= 0;
}

void TDBDaySource::RowToItem(TDataSet *ds, TPlannerItem *item) {
  if (!FKeyField.empty()) item->SetDBKey(ds->FieldByName(FKeyField)->AsString());
  item->FStart = ds->FieldByName(FStartField)->AsDateTime();
  item->FEnd = ds->FieldByName(FEndField)->AsDateTime();
  item->Text()->Clear();
  if (!FCaptionField.empty())
    if (TField *f = ds->FindField(FCaptionField); f && !f->IsNull()) item->Text()->Add(f->AsString());
  if (!FNotesField.empty())
    if (TField *f = ds->FindField(FNotesField); f && !f->IsNull()) item->Text()->Add(f->AsString());
  if (!FColorField.empty())
    if (TField *f = ds->FindField(FColorField); f && !f->IsNull()) item->FColor = f->AsInteger();
  if (OnFieldsToItem) OnFieldsToItem(this, ds, item);
}

void TDBDaySource::ItemToRow(TDataSet *ds, TPlannerItem *item) {
  ds->FieldByName(FStartField)->SetAsDateTime(item->ItemStartTime());
  ds->FieldByName(FEndField)->SetAsDateTime(item->ItemEndTime());
  if (auto *planner = dynamic_cast<TPlanner *>(FPlanner)) {
    TField *rf = FResourceField.empty() ? nullptr : ds->FindField(FResourceField);
    if (OnPositionToResource)
      OnPositionToResource(this, rf, item->ItemPos());
    else if (rf)
      rf->SetAsInteger(planner->ResourceOfPosition(item->ItemPos()));
  }
  if (OnItemToFields) OnItemToFields(this, ds, item);
}

void TDBDaySource::Reload() {
  if (!FPlanner || FUpdateCount > 0) return;
  TDataSet *ds = FLink->DataSet();
  // A row being edited or inserted is read once it is posted.
  if (ds && ds->Active() && ds->State() != dsBrowse) {
    FPending = true;
    return;
  }
  FPending = false;
  FPlanner->BeginUpdate();
  auto done = tl::ScopeExit([&] { FPlanner->EndUpdate(); });
  FPlanner->ClearItems();
  if (!FActive || !ds || !ds->Active() || FStartField.empty() || FEndField.empty()) return;
  ++FWriting;
  auto writing = tl::ScopeExit([&] { --FWriting; });
  bool calendar = dynamic_cast<TPlanner *>(FPlanner) == nullptr;
  TDateTime first = FDay, last = FDay + FDays;
  ds->DisableControls();
  TBookmark mark = ds->GetBookmark();
  auto restore = tl::ScopeExit([&] {
    if (ds->BookmarkValid(mark)) ds->GotoBookmark(mark);
    ds->EnableControls();
  });
  TField *startField = ds->FieldByName(FStartField);
  TField *endField = ds->FieldByName(FEndField);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    TDateTime s = startField->AsDateTime(), e = endField->AsDateTime();
    if (!calendar && (s < first - kEps || s >= last - kEps)) continue;
    int pos = 0;
    if (!RowPosition(ds, pos)) continue;
    TPlannerItem *item = FPlanner->AddItem(s, e, pos);
    RowToItem(ds, item);
  }
}

bool TDBDaySource::LocateItem(const TPlannerItem *item) {
  TDataSet *ds = FLink->DataSet();
  if (!ds || !ds->Active() || FKeyField.empty() || item->DBKey().empty()) return false;
  if (ds->FieldByName(FKeyField)->AsString() == item->DBKey()) return true;
  return ds->Locate(FKeyField, Variant(item->DBKey()));
}

void TDBDaySource::ItemInserted(TPlannerItem *item) {
  TDataSet *ds = FLink->DataSet();
  ++FWriting;
  auto writing = tl::ScopeExit([&] { --FWriting; });
  if (OnInsertItem) {
    OnInsertItem(this, item);
  } else {
    if (!ds || !ds->Active()) return;
    ds->Append();
    try {
      std::string key;
      if (OnCreateKey) OnCreateKey(this, item, key);
      if (!key.empty() && !FKeyField.empty()) ds->FieldByName(FKeyField)->SetAsString(key);
      ItemToRow(ds, item);
      ds->Post();
    } catch (...) {
      ds->Cancel();
      throw;
    }
  }
  // The item shows its row as the row now is (its key, its texts and colours).
  if (ds && ds->Active() && !ds->Eof() && ds->RecordCount() > 0) {
    item->FStart = ds->FieldByName(FStartField)->AsDateTime();
    item->FEnd = ds->FieldByName(FEndField)->AsDateTime();
    RowToItem(ds, item);
  }
  item->Changed();
}

void TDBDaySource::ItemUpdated(TPlannerItem *item) {
  TDataSet *ds = FLink->DataSet();
  if (!ds || !ds->Active()) return;
  ++FWriting;
  auto writing = tl::ScopeExit([&] { --FWriting; });
  if (!LocateItem(item))
    throw EDatabaseError(tl::TranslateCaption("De rij van dit planitem is niet meer aanwezig."));
  if (OnUpdateItem) {
    OnUpdateItem(this, item);
  } else {
    ds->Edit();
    try {
      ItemToRow(ds, item);
      ds->Post();
    } catch (...) {
      ds->Cancel();
      throw;
    }
  }
  RowToItem(ds, item);
}

void TDBDaySource::ItemDeleted(TPlannerItem *item) {
  TDataSet *ds = FLink->DataSet();
  if (!ds || !ds->Active()) return;
  ++FWriting;
  auto writing = tl::ScopeExit([&] { --FWriting; });
  if (!LocateItem(item)) return;
  if (OnDeleteItem)
    OnDeleteItem(this, item);
  else
    ds->Delete();
}
