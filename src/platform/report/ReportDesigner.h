#pragma once
// The report designer: what a user does to a report definition in the designer window, as
// operations on the report. Positions and sizes are millimetres inside a band; moving and sizing
// snap to the grid. Every change is one step that Undo takes back and Redo does again. The
// window (NewReportDesignerForm) calls these operations for the mouse, the keys, the palette,
// the inspector and the script page; tests call them directly.
//
//   tl::report::TReportDesigner d(report);
//   auto &band = d.AddBand(tl::report::bkMasterData);
//   d.SetProperty("DataSet", "Sales");          // band selected after AddBand
//   auto &field = d.InsertDataField(band.Name, "Sales", "NAME", 0, 0);
//   d.MoveSelection(12.3, 0);                   // lands on the grid
//   d.Undo();

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/Report.h"
#include "platform/vcl/Types.h"

class TComponent;
class TCustomForm;

namespace tl::report {

// What a new report starts with (the designer component's defaults).
struct TDesignerDefaults {
  std::string FontName = "Arial";
  double FontSize = 10; // points
  std::string PaperName = "A4";
  bool Landscape = false;
  double MarginLeft = 10, MarginTop = 10, MarginRight = 10, MarginBottom = 10;
};

enum TDesignAlign { daLeft, daRight, daTop, daBottom, daCenterHorz, daCenterVert, daSameWidth, daSameHeight };

// One row of the inspector: the property's name, its value as text and, for a property with a
// fixed set of values, those values.
struct TDesignProperty {
  std::string Name;
  std::string Value;
  std::vector<std::string> Choices;
};

// What the inspector shows: the selected objects, a band, or the page with the report.
enum TDesignTarget { dtPage, dtBand, dtObjects };

class TReportDesigner {
public:
  explicit TReportDesigner(TReport &report);
  ~TReportDesigner();
  TReportDesigner(const TReportDesigner &) = delete;
  TReportDesigner &operator=(const TReportDesigner &) = delete;

  TReport &Report() const { return FReport; }
  TDesignerDefaults Defaults;
  double GridSize = 1; // millimetres
  bool SnapToGrid = true;
  double Snap(double mm) const;

  // Gives an empty report the defaults' paper, orientation and margins (the designer does so
  // when it opens on a report without bands).
  void ApplyPageDefaults();
  // Starts a new report: no bands, no script, the defaults; nothing to undo.
  void NewReport();

  // --- bands
  // A band of the kind with the next free name of its kind ("MasterData1"); a height of 0
  // takes the kind's usual height. The new band is selected.
  TReportBand &AddBand(TBandKind kind, double height = 0);
  void DeleteBand(const std::string &name);
  // Puts the band at the index in the report's list of bands.
  void MoveBand(const std::string &name, int newIndex);
  void SetBandHeight(const std::string &name, double height);
  int BandIndex(const std::string &name) const;
  TReportBand &Band(const std::string &name) const; // EReportError when there is none

  // --- objects
  // Places an object on the band at the (snapped) position; a size of 0 takes the kind's usual
  // size. Texts get the default font. The object gets the next free name of its kind ("Memo1",
  // "Line1") and becomes the selection.
  TReportObject &InsertObject(TObjectKind kind, const std::string &band, double left, double top, double width = 0,
                              double height = 0, const std::string &text = "");
  // A text showing a field of a data set: "[DataSet.FIELD]".
  TReportObject &InsertDataField(const std::string &band, const std::string &dataSet, const std::string &field,
                                 double left, double top);
  // A picture read from the file (PNG, JPEG, BMP); a file that cannot be read raises.
  TReportObject &InsertPicture(const std::string &band, const std::string &fileName, double left, double top);
  TReportObject *FindObject(const std::string &name, TReportBand **band = nullptr) const;
  // The band an object stands on ("" when there is none).
  std::string BandOf(const std::string &object) const;

  // --- selection
  TDesignTarget Target() const { return FTarget; }
  const std::vector<std::string> &Selection() const { return FSelection; }
  const std::string &SelectedBand() const { return FSelectedBand; }
  bool IsSelected(const std::string &object) const;
  // Selects the object alone, or adds it (a second add takes it out again).
  void Select(const std::string &object, bool add = false);
  void SelectBand(const std::string &band);
  void SelectPage();

  // --- moving, sizing, aligning
  // Moves the selection; with snapping the first object lands on the grid and the others keep
  // their distance to it. Objects stay inside their bands' tops and lefts.
  void MoveSelection(double dx, double dy);
  // Drags grab handle 0..7 (clockwise from the top-left corner) of the object by the offset;
  // the dragged edges land on the grid. An object keeps at least the grid's size.
  void SizeObject(const std::string &object, int handle, double dx, double dy);
  void SetObjectBounds(const std::string &object, double left, double top, double width, double height);
  // Lines up the selected objects on the first one selected.
  void AlignSelection(TDesignAlign how);
  void DeleteSelection();

  // --- clipboard
  void CopySelection();
  bool CanPaste() const { return !FClipboard.empty(); }
  // Puts copies on the selected band (or each on the band it came from), a grid step lower and
  // to the right, under new names; they become the selection.
  void Paste();

  // --- undo
  bool CanUndo() const { return !FUndo.empty(); }
  bool CanRedo() const { return !FRedo.empty(); }
  void Undo();
  void Redo();

  // --- data
  // The data sets the report can use: its DataSets and its data components, by name.
  std::vector<std::string> DataSetNames() const;
  TDataSet *DataSetByName(const std::string &name) const;
  std::vector<std::string> FieldNames(const std::string &dataSet) const;

  // --- inspector
  std::vector<TDesignProperty> Properties() const;
  // Sets the property of the inspected target (every selected object). A value that does not
  // fit raises EReportError with the reason and changes nothing.
  void SetProperty(const std::string &name, const std::string &value);
  std::string Property(const std::string &name) const;

  // --- script
  // Consecutive edits of the script are one undo step.
  void SetScript(const std::string &script);
  // The program's functions by category (in the order they were offered).
  std::vector<std::pair<std::string, std::vector<TReportFunctionInfo>>> FunctionTree() const;

  // --- state
  bool Modified() const { return FModified; }
  void SetModified(bool on) { FModified = on; }
  // After every change, selection change, undo and redo.
  std::function<void()> OnChange;

private:
  struct TSnapshot;
  void BeginChange(bool mergeScript = false);
  void Changed();
  std::unique_ptr<TSnapshot> TakeSnapshot() const;
  void Restore(const TSnapshot &s);
  std::string UniqueObjectName(TObjectKind kind) const;
  std::string UniqueBandName(TBandKind kind) const;
  std::vector<TReportObject *> SelectedObjects() const;
  void SetObjectProperty(TReportObject &o, const std::string &name, const std::string &value);
  void SetBandProperty(TReportBand &b, const std::string &name, const std::string &value);
  void SetPageProperty(const std::string &name, const std::string &value);
  TReport &FReport;
  TDesignTarget FTarget = dtPage;
  std::vector<std::string> FSelection;
  std::string FSelectedBand;
  std::vector<std::pair<std::string, TReportObject>> FClipboard; // band, object
  std::vector<std::unique_ptr<TSnapshot>> FUndo, FRedo;
  bool FModified = false;
  bool FLastWasScript = false;
};

// ---------------------------------------------------------------- the window

// What the caller of the designer window decides.
struct TReportDesignerOptions {
  TDesignerDefaults Defaults;
  bool AllowPreview = true;
  bool AllowSave = true;
  bool AllowScriptEdit = true;
  // Objects may be placed (palette and paste) and the page's paper, orientation and margins
  // may be changed in the inspector.
  bool AllowInsertObject = true;
  bool AllowPageOptions = true;
  // Stores the report; answers whether it was stored. Without it the report is saved to an XML
  // file chosen in the save dialog.
  std::function<bool(bool saveAs)> OnSave;
  // Prepares and shows the report; without it the engine's preview window.
  std::function<void(TReport &)> OnPreview;
};

// The designer window on the report; shown modally through the dialog service (ShowModal).
TCustomForm *NewReportDesignerForm(TComponent *owner, TReport *report, const TReportDesignerOptions &options);
// Shows the window modally on the report and frees it afterwards.
void DesignReportModal(TReport &report, const TReportDesignerOptions &options);
// Asks a file in the save dialog and saves the definition there (XML); false when cancelled.
bool SaveReportToChosenFile(TReport &report);
// The designer behind a designer window, and where an object or the body of a band stands on
// the window's design surface (the paint box "pbDesign", in its client pixels).
TReportDesigner &ReportDesignerOf(TCustomForm *designerForm);
TRect DesignedObjectRect(TCustomForm *designerForm, const std::string &object);
TRect DesignedBandRect(TCustomForm *designerForm, const std::string &band);
// The English texts of the designer window that the preview's text hook is asked about.
const std::vector<std::string> &DesignerTexts();

} // namespace tl::report
