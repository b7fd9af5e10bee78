#include "platform/designer/Designer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/designer/CompPalette.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

TL_IMPLEMENT_COMPONENT(TDreamDesigner, TComponent)
TL_IMPLEMENT_COMPONENT(TDCFormParent, TComponent)
TL_IMPLEMENT_COMPONENT(TDCFileNameEdit, TFilenameEdit)
TL_REGISTER_CLASS(TDCFileNameEdit)

// What the free forms may set on the controls that the window resources of the program do
// not use themselves.
TL_PUBLISHED(TDateTimePicker) {
  P.DateTime("Date", &TDateTimePicker::Date, &TDateTimePicker::SetDate);
  P.Enum("Kind", &TDateTimePicker::Kind, &TDateTimePicker::SetKind, {"dtkDate", "dtkTime"}, "TDateTimeKind");
  P.Boolean("ShowCheckbox", &TDateTimePicker::ShowCheckbox, &TDateTimePicker::SetShowCheckbox);
  P.Event("OnChange", &TDateTimePicker::OnChange);
}

TL_PUBLISHED(TCustomRadioGroup) {
  P.Object<TStrings>("Items", &TCustomRadioGroup::Items);
  P.Integer("ItemIndex", &TCustomRadioGroup::ItemIndex, &TCustomRadioGroup::SetItemIndex).Default = Variant(-1);
  P.Integer("Columns", &TCustomRadioGroup::Columns, &TCustomRadioGroup::SetColumns).Default = Variant(1);
}

TL_PUBLISHED(TShape) {
  P.Enum("Shape", &TShape::Shape, &TShape::SetShape,
         {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"}, "TShapeType");
}

TL_PUBLISHED(TCustomListBox) {
  P.Integer("ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight).Default = Variant(16);
}

TL_PUBLISHED(TDCFileNameEdit) {
  P.String("Filter", &TDCFileNameEdit::Filter, &TDCFileNameEdit::SetFilter);
  P.String("InitialDir", &TDCFileNameEdit::InitialDir, &TDCFileNameEdit::SetInitialDir);
}

TDCFileNameEdit::TDCFileNameEdit(TComponent *AOwner) : TFilenameEdit(AOwner) {}

// ---------------------------------------------------------------- component pages

namespace {

struct TPageEntry {
  std::string Page;
  std::vector<const TMetaClass *> Classes;
};

std::vector<TPageEntry> &Pages() {
  static std::vector<TPageEntry> pages;
  return pages;
}

TComponent *StreamParentOf(const TComponent *c) {
  const tl::stream::TParentHook *hook = tl::stream::FindParentHook(c->ClassType());
  return hook && hook->GetParent ? hook->GetParent(c) : nullptr;
}

// The usual size of a new control of a class.
TPoint DefaultSize(const TControl *c) {
  static const std::vector<std::pair<const char *, TPoint>> sizes = {
      {"TEdit", {121, 21}},        {"TMemo", {185, 89}},          {"TCheckBox", {97, 17}},
      {"TListBox", {121, 97}},     {"TComboBox", {145, 21}},      {"TRadioGroup", {185, 105}},
      {"TDateTimePicker", {186, 21}}, {"TDCFileNameEdit", {145, 21}}, {"TLabel", {65, 13}},
      {"TGroupBox", {185, 105}},   {"TPanel", {185, 41}},         {"TImage", {105, 105}},
      {"TShape", {65, 65}},        {"TBevel", {50, 50}},          {"TPageControl", {289, 193}}};
  for (const TMetaClass *m = c->ClassType(); m; m = m->ClassParent())
    for (const auto &s : sizes)
      if (m->ClassName() == s.first) return s.second;
  return {320, 120};
}

bool IsContainer(const TControl *c) {
  if (dynamic_cast<const TCustomRadioGroup *>(c)) return false;
  return dynamic_cast<const TCustomPanel *>(c) || dynamic_cast<const TCustomGroupBox *>(c) ||
         dynamic_cast<const TTabSheet *>(c) || dynamic_cast<const TScrollBox *>(c);
}

// Controls that show their name when they are placed, as a user expects of a new control.
bool ShowsNameWhenPlaced(const TControl *c) {
  if (dynamic_cast<const TCustomRadioGroup *>(c) || dynamic_cast<const TCustomGroupBox *>(c)) return true;
  return dynamic_cast<const TCustomLabel *>(c) || dynamic_cast<const TCustomEdit *>(c) ||
         dynamic_cast<const TCustomMemo *>(c) || dynamic_cast<const TCustomCheckBox *>(c) ||
         dynamic_cast<const TCustomPanel *>(c) || dynamic_cast<const TCustomComboBox *>(c);
}

// The placement of the surface is its host's business, not the form's.
void StripPlacement(tl::stream::TStreamObject &obj) {
  static const std::set<std::string> placement = {"LEFT", "TOP", "WIDTH", "HEIGHT", "ALIGN", "VISIBLE",
                                                  "BORDERSTYLE", "POSITION", "WINDOWSTATE", "FORMSTYLE",
                                                  "ENABLED", "ANCHORS", "TABORDER", "TABSTOP"};
  auto &props = obj.Properties;
  props.erase(std::remove_if(props.begin(), props.end(),
                             [](const tl::stream::TStreamProperty &p) { return placement.count(UpperCase(p.Name)) > 0; }),
              props.end());
}

void CheckClasses(const tl::stream::TStreamObject &obj) {
  for (const auto &child : obj.Children) {
    if (!GetClass(child.ClassName)) throw EClassNotFound(Format("Class %s not found", {child.ClassName}));
    CheckClasses(child);
  }
}

void CollectNames(const tl::stream::TStreamObject &obj, std::set<std::string> &names) {
  for (const auto &child : obj.Children) {
    names.insert(UpperCase(child.Name));
    CollectNames(child, names);
  }
}

} // namespace

void RegisterComponentPage(const std::string &page, std::initializer_list<const TMetaClass *> classes) {
  auto &pages = Pages();
  auto it = std::find_if(pages.begin(), pages.end(), [&](const TPageEntry &e) { return e.Page == page; });
  if (it == pages.end()) it = pages.insert(pages.end(), TPageEntry{page, {}});
  for (const TMetaClass *c : classes) {
    RegisterClass(c);
    if (std::find(it->Classes.begin(), it->Classes.end(), c) == it->Classes.end()) it->Classes.push_back(c);
  }
}

std::vector<std::string> ComponentPageNames() {
  std::vector<std::string> names;
  for (const auto &e : Pages()) names.push_back(e.Page);
  return names;
}

std::vector<const TMetaClass *> ComponentPageClasses(const std::string &page) {
  for (const auto &e : Pages())
    if (e.Page == page) return e.Classes;
  return {};
}

// ---------------------------------------------------------------- the designer

TDreamDesigner::TDreamDesigner(TComponent *AOwner) : TComponent(AOwner) {
  FSurface = dynamic_cast<TCustomForm *>(AOwner);
  if (!FSurface) throw EComponentError("The designer needs a form as its owner");
}

void TDreamDesigner::SetAllowUndo(bool on) {
  FAllowUndo = on;
  if (!on) FUndo.clear();
}

void TDreamDesigner::SetPalette(TDCCompPalette *palette) {
  if (FPalette) FPalette->RemoveFreeNotification(this);
  FPalette = palette;
  if (FPalette) FPalette->FreeNotification(this);
}

void TDreamDesigner::Notification(TComponent *component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FPalette) FPalette = nullptr;
  auto it = std::find(FSelection.begin(), FSelection.end(), component);
  if (it != FSelection.end()) FSelection.erase(it);
}

int TDreamDesigner::Snap(int v) const {
  if (!FSnapToGrid || FGridSize <= 1) return v;
  return static_cast<int>(std::lround(static_cast<double>(v) / FGridSize)) * FGridSize;
}

std::string TDreamDesigner::UniqueName(const TMetaClass *cls) const {
  std::string base = cls->ClassName();
  if (base.size() > 1 && (base[0] == 'T' || base[0] == 't')) base.erase(0, 1);
  for (int n = 1;; ++n) {
    std::string name = base + std::to_string(n);
    if (!FSurface->FindComponent(name)) return name;
  }
}

// What the user placed: the controls, and what stands in them in a stream (a grid's columns);
// not the parts a control makes for itself.
bool TDreamDesigner::IsDesigned(const TComponent *c) const {
  if (!c || c == this || c->Owner() != FSurface) return false;
  if (dynamic_cast<const TControl *>(c)) return true;
  TComponent *p = StreamParentOf(c);
  return p && p != c && IsDesigned(p);
}

std::vector<TComponent *> TDreamDesigner::DesignedComponents() const {
  std::vector<TComponent *> list;
  for (TComponent *c : FSurface->ComponentList())
    if (IsDesigned(c)) list.push_back(c);
  return list;
}

// ---- selection

bool TDreamDesigner::IsSelected(const TControl *c) const {
  return std::find(FSelection.begin(), FSelection.end(), c) != FSelection.end();
}

void TDreamDesigner::Select(TControl *c, bool add) {
  if (!c || c->Owner() != FSurface) return;
  if (!add) FSelection.clear();
  if (!IsSelected(c)) FSelection.push_back(c);
  SelectionChanged();
}

void TDreamDesigner::Unselect(TControl *c) {
  auto it = std::find(FSelection.begin(), FSelection.end(), c);
  if (it == FSelection.end()) return;
  FSelection.erase(it);
  SelectionChanged();
}

void TDreamDesigner::ClearSelection() {
  FSelection.clear();
  SelectionChanged();
}

void TDreamDesigner::SelectionChanged() {
  Repaint();
  if (OnSelectionChanged) OnSelectionChanged(this);
}

void TDreamDesigner::Modified() {
  Repaint();
  if (OnModified) OnModified(this);
}

// ---- placing and removing

TControl *TDreamDesigner::InsertComponent(const TMetaClass *cls, TWinControl *parent, int left, int top, int width,
                                          int height) {
  if (!cls) return nullptr;
  if (!parent) parent = FSurface;
  if (parent != FSurface && parent->Owner() != FSurface) parent = FSurface;
  SaveUndo();
  TObject *obj = cls->Create(FSurface);
  auto *c = dynamic_cast<TControl *>(obj);
  if (!c) {
    delete obj;
    throw EComponentError(Format("%s is not a control", {cls->ClassName()}));
  }
  c->SetName(UniqueName(cls));
  const TPoint size = DefaultSize(c);
  if (width <= 0) width = size.X;
  if (height <= 0) height = size.Y;
  c->SetParent(parent);
  const int l = Snap(left), t = Snap(top);
  c->SetBounds(l, t, width, height);
  if (ShowsNameWhenPlaced(c)) c->SetText(c->Name());
  if (auto *pc = dynamic_cast<TPageControl *>(c)) {
    // A page control is of use only with a page to place controls on.
    auto *sheet = new TTabSheet(FSurface);
    sheet->SetName(UniqueName(TTabSheet::StaticClass()));
    sheet->SetPageControl(pc);
    sheet->SetCaption(sheet->Name());
    pc->SetActivePage(sheet);
  }
  FSelection.assign(1, c);
  if (OnAfterInsert) OnAfterInsert(this, c);
  SelectionChanged();
  return c;
}

void TDreamDesigner::FreeDesigned(TComponent *c, bool announce) {
  // What stands in the component goes first, innermost first.
  for (;;) {
    TComponent *inner = nullptr;
    for (TComponent *o : FSurface->ComponentList())
      if (o != c && IsDesigned(o) && StreamParentOf(o) == c) inner = o;
    if (!inner) break;
    FreeDesigned(inner, announce);
  }
  if (announce && OnDeleteComponent) OnDeleteComponent(this, c);
  if (auto *control = dynamic_cast<TControl *>(c))
    control->Free();
  else
    delete c;
}

void TDreamDesigner::DeleteSelection() {
  if (FSelection.empty()) return;
  SaveUndo();
  std::vector<TControl *> going = FSelection;
  FSelection.clear();
  for (TControl *c : going) {
    // One may already have gone with another that it stood in.
    const auto &owned = FSurface->ComponentList();
    if (std::find(owned.begin(), owned.end(), c) == owned.end()) continue;
    FreeDesigned(c, true);
  }
  SelectionChanged();
}

void TDreamDesigner::MoveSelection(int dx, int dy) {
  if (FSelection.empty() || (dx == 0 && dy == 0)) return;
  SaveUndo();
  const TRect first = FSelection.front()->BoundsRect();
  const int ddx = Snap(first.Left + dx) - first.Left;
  const int ddy = Snap(first.Top + dy) - first.Top;
  for (TControl *c : FSelection) c->SetBounds(c->Left() + ddx, c->Top() + ddy, c->Width(), c->Height());
  Modified();
}

// ---- undo

void TDreamDesigner::SaveUndo() {
  if (!FAllowUndo) return;
  FUndo.push_back(SurfaceText());
  constexpr size_t kMaxUndo = 100;
  if (FUndo.size() > kMaxUndo) FUndo.erase(FUndo.begin());
}

void TDreamDesigner::Undo() {
  if (FUndo.empty()) return;
  const std::string text = FUndo.back();
  FUndo.pop_back();
  const tl::stream::TStreamObject obj = tl::stream::ParseObjectText(text, Name());
  std::set<std::string> after;
  CollectNames(obj, after);
  std::set<std::string> before;
  for (TComponent *c : DesignedComponents()) {
    before.insert(UpperCase(c->Name()));
    if (!after.count(UpperCase(c->Name())) && OnDeleteComponent) OnDeleteComponent(this, c);
  }
  FSelection.clear();
  ClearSurface();
  ReadObject(text);
  for (TComponent *c : DesignedComponents())
    if (!before.count(UpperCase(c->Name())) && OnRestoreComponent) OnRestoreComponent(this, c);
  SelectionChanged();
  Modified();
}

// ---- streams

std::string TDreamDesigner::SurfaceText() const {
  tl::stream::TStreamObject obj = tl::stream::WriteComponent(FSurface);
  auto &children = obj.Children;
  children.erase(std::remove_if(children.begin(), children.end(),
                                [this](const tl::stream::TStreamObject &c) {
                                  return !IsDesigned(FSurface->FindComponent(c.Name));
                                }),
                 children.end());
  StripPlacement(obj);
  return tl::stream::WriteObjectText(obj);
}

void TDreamDesigner::WriteToStream(TStream &stream) const { stream.WriteString(SurfaceText()); }

void TDreamDesigner::ClearSurface() {
  for (;;) {
    TComponent *top = nullptr;
    for (TComponent *c : DesignedComponents()) {
      TComponent *p = StreamParentOf(c);
      if (!p || p == FSurface || p->Owner() != FSurface) {
        top = c;
        break;
      }
    }
    if (!top) {
      const auto rest = DesignedComponents();
      if (rest.empty()) break;
      top = rest.back();
    }
    FreeDesigned(top, false);
  }
}

void TDreamDesigner::ReadObject(const std::string &text) {
  tl::stream::TStreamObject obj = tl::stream::IsBinaryObjectStream(text)
                                      ? tl::stream::ReadObjectBinary(text, FSurface->Name())
                                      : tl::stream::ParseObjectText(text, FSurface->Name());
  CheckClasses(obj);
  StripPlacement(obj);
  obj.Name = FSurface->Name();
  obj.Kind = tl::stream::TStreamObject::okObject;
  tl::stream::TComponentReader reader(FSurface, FSurface->Name());
  reader.Read(obj);
  reader.Finish();
}

void TDreamDesigner::ReadFromText(std::string_view text) {
  const std::string incoming(text);
  // Everything that can be told from the stream alone is checked before the surface changes.
  {
    tl::stream::TStreamObject obj = tl::stream::IsBinaryObjectStream(incoming)
                                        ? tl::stream::ReadObjectBinary(incoming, FSurface->Name())
                                        : tl::stream::ParseObjectText(incoming, FSurface->Name());
    CheckClasses(obj);
  }
  const std::string before = SurfaceText();
  FSelection.clear();
  ClearSurface();
  try {
    ReadObject(incoming);
  } catch (...) {
    ClearSurface();
    ReadObject(before);
    SelectionChanged();
    throw;
  }
  FUndo.clear();
  SelectionChanged();
}

void TDreamDesigner::ReadFromStream(TStream &stream) {
  stream.SetPosition(0);
  ReadFromText(stream.ReadRest());
}

// ---- input

TControl *TDreamDesigner::HitTest(TWinControl *parent, int x, int y) const {
  const auto &children = parent->ControlList();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    TControl *c = *it;
    if (c->Owner() != FSurface || !c->Visible()) continue;
    const TRect r = SurfaceRect(c);
    if (x < r.Left || x >= r.Right || y < r.Top || y >= r.Bottom) continue;
    if (auto *w = dynamic_cast<TWinControl *>(c))
      if (TControl *inner = HitTest(w, x, y)) return inner;
    return c;
  }
  return nullptr;
}

TControl *TDreamDesigner::ControlAt(int x, int y) const { return HitTest(FSurface, x, y); }

TWinControl *TDreamDesigner::ContainerAt(int x, int y) const {
  for (TControl *c = ControlAt(x, y); c; c = c->Parent()) {
    if (c == FSurface) break;
    if (auto *pc = dynamic_cast<TPageControl *>(c))
      if (pc->ActivePage() && pc->ActivePage()->Owner() == FSurface) return pc->ActivePage();
    if (IsContainer(c)) return static_cast<TWinControl *>(c);
  }
  return FSurface;
}

int TDreamDesigner::HandleAt(int x, int y) const {
  if (FSelection.size() != 1) return -1;
  const TRect r = SurfaceRect(FSelection.front());
  const int mx = (r.Left + r.Right) / 2, my = (r.Top + r.Bottom) / 2;
  const TPoint points[8] = {{r.Left, r.Top},     {mx, r.Top},         {r.Right, r.Top}, {r.Right, my},
                            {r.Right, r.Bottom}, {mx, r.Bottom},      {r.Left, r.Bottom}, {r.Left, my}};
  constexpr int kReach = 4;
  for (int i = 0; i < 8; ++i)
    if (std::abs(x - points[i].X) <= kReach && std::abs(y - points[i].Y) <= kReach) return i;
  return -1;
}

void TDreamDesigner::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (!FActive || button != mbLeft) return;
  FStart = {x, y};
  FCurrent = FStart;
  FDragChanged = false;
  FDrag = dkNone;
  if (FPalette && FPalette->SelectedClass()) {
    FDrag = dkInsert;
    return;
  }
  const int handle = HandleAt(x, y);
  if (handle >= 0) {
    FDrag = dkSize;
    FHandle = handle;
    FStartBounds = {FSelection.front()->BoundsRect()};
    if (FAllowUndo) FBeforeDrag = SurfaceText();
    return;
  }
  TControl *c = ControlAt(x, y);
  if (!c) {
    if (!(shift & ssShift)) ClearSelection();
    FDrag = dkBand;
    return;
  }
  if (shift & (ssShift | ssCtrl)) {
    if (IsSelected(c))
      Unselect(c);
    else
      Select(c, true);
    return;
  }
  if (!IsSelected(c)) Select(c);
  // The control under the mouse leads the move; the others keep their distance to it.
  auto it = std::find(FSelection.begin(), FSelection.end(), c);
  std::rotate(FSelection.begin(), it, it + 1);
  FStartBounds.clear();
  for (TControl *s : FSelection) FStartBounds.push_back(s->BoundsRect());
  if (FAllowUndo) FBeforeDrag = SurfaceText();
  FDrag = dkMove;
}

void TDreamDesigner::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
  FCurrent = {x, y};
  const int dx = x - FStart.X, dy = y - FStart.Y;
  switch (FDrag) {
  case dkMove: {
    if (FStartBounds.size() != FSelection.size()) return;
    const TRect &lead = FStartBounds.front();
    const int ddx = Snap(lead.Left + dx) - lead.Left, ddy = Snap(lead.Top + dy) - lead.Top;
    for (size_t i = 0; i < FSelection.size(); ++i) {
      const TRect &r = FStartBounds[i];
      if (FSelection[i]->Left() != r.Left + ddx || FSelection[i]->Top() != r.Top + ddy) {
        FSelection[i]->SetBounds(r.Left + ddx, r.Top + ddy, r.Width(), r.Height());
        FDragChanged = true;
      }
    }
    Repaint();
    break;
  }
  case dkSize: {
    if (FSelection.size() != 1 || FStartBounds.empty()) return;
    TRect r = FStartBounds.front();
    const int h = FHandle;
    if (h == 0 || h == 6 || h == 7) r.Left = std::min(Snap(r.Left + dx), r.Right - 1);
    if (h == 0 || h == 1 || h == 2) r.Top = std::min(Snap(r.Top + dy), r.Bottom - 1);
    if (h == 2 || h == 3 || h == 4) r.Right = std::max(Snap(r.Right + dx), r.Left + 1);
    if (h == 4 || h == 5 || h == 6) r.Bottom = std::max(Snap(r.Bottom + dy), r.Top + 1);
    TControl *c = FSelection.front();
    if (c->BoundsRect() != r) {
      c->SetBoundsRect(r);
      FDragChanged = true;
    }
    Repaint();
    break;
  }
  case dkInsert:
  case dkBand: Repaint(); break;
  case dkNone: break;
  }
}

void TDreamDesigner::MouseUp(TMouseButton button, TShiftState, int x, int y) {
  if (button != mbLeft) return;
  const TDragKind drag = FDrag;
  FDrag = dkNone;
  FCurrent = {x, y};
  switch (drag) {
  case dkMove:
  case dkSize:
    // A click without a move on one control of several makes it the only one selected.
    if (drag == dkMove && !FDragChanged && FSelection.size() > 1) {
      Select(FSelection.front());
      break;
    }
    if (FDragChanged) {
      if (FAllowUndo) {
        FUndo.push_back(FBeforeDrag);
      }
      Modified();
    }
    break;
  case dkInsert: {
    const TMetaClass *cls = FPalette ? FPalette->SelectedClass() : nullptr;
    if (FPalette) FPalette->ResetSelection();
    if (!cls) break;
    TWinControl *parent = ContainerAt(FStart.X, FStart.Y);
    const TRect pr = parent == FSurface ? TRect{0, 0, 0, 0} : SurfaceRect(parent);
    const int l = std::min(FStart.X, x), t = std::min(FStart.Y, y);
    int w = std::abs(x - FStart.X), h = std::abs(y - FStart.Y);
    if (w < 4 && h < 4) w = h = 0;
    InsertComponent(cls, parent, l - pr.Left, t - pr.Top, w ? Snap(l + w) - Snap(l) : 0,
                    h ? Snap(t + h) - Snap(t) : 0);
    break;
  }
  case dkBand: {
    const TRect band{std::min(FStart.X, x), std::min(FStart.Y, y), std::max(FStart.X, x), std::max(FStart.Y, y)};
    if (band.Width() < 4 && band.Height() < 4) {
      Repaint();
      break;
    }
    for (TControl *c : FSurface->ControlList()) {
      if (c->Owner() != FSurface || !c->Visible()) continue;
      const TRect r = SurfaceRect(c);
      if (r.Left < band.Right && band.Left < r.Right && r.Top < band.Bottom && band.Top < r.Bottom &&
          !IsSelected(c))
        FSelection.push_back(c);
    }
    SelectionChanged();
    break;
  }
  case dkNone: break;
  }
}

bool TDreamDesigner::KeyDown(WORD key, TShiftState shift) {
  if (!FActive) return false;
  if (key == VK_DELETE) {
    DeleteSelection();
    return true;
  }
  if (key == 'Z' && (shift & ssCtrl)) {
    Undo();
    return true;
  }
  const int step = FSnapToGrid ? FGridSize : 1;
  switch (key) {
  case VK_LEFT: MoveSelection(-step, 0); return true;
  case VK_RIGHT: MoveSelection(step, 0); return true;
  case VK_UP: MoveSelection(0, -step); return true;
  case VK_DOWN: MoveSelection(0, step); return true;
  default: return false;
  }
}

TRect TDreamDesigner::DrawnRect() const {
  return TRect{std::min(FStart.X, FCurrent.X), std::min(FStart.Y, FCurrent.Y), std::max(FStart.X, FCurrent.X),
               std::max(FStart.Y, FCurrent.Y)};
}

// ---------------------------------------------------------------- form parent

TDCFormParent::TDCFormParent(TComponent *AOwner) : TComponent(AOwner) {}

void TDCFormParent::SetForm(TCustomForm *form) {
  FForm = form;
  if (!form || !FParentControl) return;
  form->SetBorderStyle(bsNone);
  form->SetParent(FParentControl);
  form->SetAlign(alClient);
  form->Show();
}
