#pragma once
// The visual designer of the free forms: a design surface (any form) on which a user places
// controls from a palette, selects one or several, moves and sizes them with grab handles on a
// snapping grid and undoes what he did; the surface with its controls is written and read as a
// component stream.
//
//   auto *designer = new TDreamDesigner(surface);   // owned by the surface, never streamed
//   designer->SetPalette(palette);
//   designer->SetActive(true);                      // design mode: the controls stop reacting
//   ... designer->SurfaceText() ...                 // the text form of the surface
//   designer->ReadFromText(text);                   // text or binary form; a damaged stream
//                                                   // raises its error and changes nothing
//
// Mouse and keys reach the designer through an overlay over the surface while design mode is
// on; MouseDown/MouseMove/MouseUp/KeyDown are the same input in surface client coordinates.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/ToolEdit.h"

class TDCCompPalette;
class TStream;

namespace tl::designer {
struct Overlay;
} // namespace tl::designer

using TDesignerComponentEvent = std::function<void(TObject *Sender, TComponent *Component)>;

// ---------------------------------------------------------------- component pages

// Puts classes on a page of the palette (and registers them by name, so that streams can name
// them). A class already on the page stays where it is.
void RegisterComponentPage(const std::string &page, std::initializer_list<const TMetaClass *> classes);
std::vector<std::string> ComponentPageNames();
std::vector<const TMetaClass *> ComponentPageClasses(const std::string &page);

// The file-name edit of the free forms: an edit with a button that opens a file dialog.
class TDCFileNameEdit : public TFilenameEdit {
  TL_CLASS(TDCFileNameEdit, TFilenameEdit)
public:
  explicit TDCFileNameEdit(TComponent *AOwner);
};

// ---------------------------------------------------------------- the designer

class TDreamDesigner : public TComponent {
  TL_CLASS(TDreamDesigner, TComponent)
public:
  // The owner is the design surface.
  explicit TDreamDesigner(TComponent *AOwner);
  ~TDreamDesigner() override;

  TCustomForm *Surface() const { return FSurface; }

  bool Active() const { return FActive; }
  void SetActive(bool on);
  int GridSize() const { return FGridSize; }
  void SetGridSize(int size) { FGridSize = size > 0 ? size : 1; }
  bool SnapToGrid() const { return FSnapToGrid; }
  void SetSnapToGrid(bool on) { FSnapToGrid = on; }
  bool AllowUndo() const { return FAllowUndo; }
  void SetAllowUndo(bool on);
  bool ShowComponentCaptions() const { return FShowCaptions; }
  void SetShowComponentCaptions(bool on) { FShowCaptions = on; }
  bool ShowHints() const { return FShowHints; }
  void SetShowHints(bool on) { FShowHints = on; }
  TDCCompPalette *Palette() const { return FPalette; }
  void SetPalette(TDCCompPalette *palette);

  // --- selection
  int SelectionCount() const { return static_cast<int>(FSelection.size()); }
  TControl *Selection(int index) const { return FSelection.at(index); }
  const std::vector<TControl *> &SelectionList() const { return FSelection; }
  bool IsSelected(const TControl *c) const;
  // Selects c alone, or adds it to the selection.
  void Select(TControl *c, bool add = false);
  void Unselect(TControl *c);
  void ClearSelection();

  // --- placing and removing
  // Places a new control of the class in parent (the surface or a container on it) at the
  // given client position of the parent, snapped; a width or height of 0 takes the class's
  // usual size. The control gets the next free name of its class (Edit1, Edit2, ...), becomes
  // the selection and is announced through OnAfterInsert.
  TControl *InsertComponent(const TMetaClass *cls, TWinControl *parent, int left, int top, int width = 0,
                            int height = 0);
  // Removes the selected controls with whatever stands in them, each announced first.
  void DeleteSelection();
  // Moves the selection by the offset; with snapping, the first control lands on the grid and
  // the others keep their distance to it.
  void MoveSelection(int dx, int dy);
  // The components the user placed: every one the surface owns but the designer.
  std::vector<TComponent *> DesignedComponents() const;

  // --- undo
  // Remembers the surface as it is now; called before every change.
  void SaveUndo();
  bool CanUndo() const { return !FUndo.empty(); }
  // Puts the surface back as it was before the last change; components that go are announced
  // through OnDeleteComponent, those that come back through OnRestoreComponent.
  void Undo();
  // Tells the designer that a property of a selected control changed (the handles follow).
  void Modified();

  // --- streams
  // The text form of the surface with its components; the designer is left out.
  std::string SurfaceText() const;
  void WriteToStream(TStream &stream) const;
  // Replaces the components of the surface by those of the stream (text or binary form). A
  // stream that cannot be read raises its error (EParserError, EReadError, EClassNotFound)
  // and leaves the surface as it was.
  void ReadFromText(std::string_view text);
  void ReadFromStream(TStream &stream);

  // --- input in design mode (surface client coordinates)
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void MouseMove(TShiftState shift, int x, int y);
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  // Delete removes the selection, Ctrl+Z undoes, the arrow keys move by one pixel.
  bool KeyDown(WORD key, TShiftState shift);
  // The placed control under a point (the innermost one), or none.
  TControl *ControlAt(int x, int y) const;
  // Where a placed control stands in surface client coordinates.
  TRect SurfaceRect(const TControl *c) const;
  // The grab handle of the single selected control under a point: 0..7 clockwise from the
  // top-left corner, -1 for none.
  int HandleAt(int x, int y) const;

  // The band or the place of a new control being drawn with the mouse.
  bool Drawing() const { return FDrag == dkBand || FDrag == dkInsert; }
  TRect DrawnRect() const;
  // The overlay's native window (for the platform's own use), or none.
  void *NativeOverlay() const;

  TNotifyEvent OnSelectionChanged;
  TDesignerComponentEvent OnAfterInsert;
  TDesignerComponentEvent OnDeleteComponent;
  TDesignerComponentEvent OnRestoreComponent;
  TNotifyEvent OnModified;
  TMouseMoveEvent OnMouseMove;

protected:
  void Notification(TComponent *component, TOperation operation) override;

private:
  enum TDragKind { dkNone, dkMove, dkSize, dkInsert, dkBand };
  int Snap(int v) const;
  bool IsDesigned(const TComponent *c) const;
  std::string UniqueName(const TMetaClass *cls) const;
  TWinControl *ContainerAt(int x, int y) const;
  TControl *HitTest(TWinControl *parent, int x, int y) const;
  void FreeDesigned(TComponent *c, bool announce);
  void ClearSurface();
  void ReadObject(const std::string &text);
  void SelectionChanged();
  void Repaint();
  void EnsureOverlay();
  TCustomForm *FSurface = nullptr;
  bool FActive = false;
  int FGridSize = 8;
  bool FSnapToGrid = true;
  bool FAllowUndo = true;
  bool FShowCaptions = true;
  bool FShowHints = true;
  TDCCompPalette *FPalette = nullptr;
  std::vector<TControl *> FSelection;
  std::vector<std::string> FUndo;
  // A drag in progress.
  TDragKind FDrag = dkNone;
  int FHandle = -1;
  TPoint FStart{0, 0};
  TPoint FCurrent{0, 0};
  std::vector<TRect> FStartBounds;
  bool FDragChanged = false;
  std::string FBeforeDrag;
  tl::designer::Overlay *FOverlay = nullptr;
};

// Docks a design surface into a control of the designer window, borderless and filling it.
class TDCFormParent : public TComponent {
  TL_CLASS(TDCFormParent, TComponent)
public:
  explicit TDCFormParent(TComponent *AOwner);
  TWinControl *ParentControl() const { return FParentControl; }
  void SetParentControl(TWinControl *c) { FParentControl = c; }
  TCustomForm *Form() const { return FForm; }
  void SetForm(TCustomForm *form);

private:
  TWinControl *FParentControl = nullptr;
  TCustomForm *FForm = nullptr;
};
