#pragma once
// TBOGrid: a grid over a list of business objects, one object per row and one column per
// property (a name or a dotted path into sub-objects). It formats cells by the column's field
// type, sorts on a header click, filters while the user types, edits cells in place and toggles
// Boolean cells on a double-click. Its columns are a collection that window resources fill.

#include <functional>
#include <memory>
#include <string>

#include "platform/grid/Grids.h"
#include "ui/controls/BOList.h"

class TColorDialog;
class TComboBox;
class TDateTimePicker;
class TFontDialog;

class TEdit;
class TPanel;

// Scoped: the data layer's field kinds have the same names.
enum class TBOFieldType {
  ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate, ftTime, ftDateTime,
  ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle, ftDBaseOle, ftTypedBinary, ftCursor,
  ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, ftReference, ftDataSet, ftVariant, ftGuid, ftTimeStamp, ftColor, ftFont
};

class TValuesList : public TStringList {
  TL_CLASS(TValuesList, TStringList)
};

class TBOColumn : public TBO {
  TL_CLASS(TBOColumn, TBO)
public:
  TBOColumn(const std::string &name, const std::string &caption, int width, bool readOnly, const std::string &values,
            bool resizable);
  TBOColumn() : TBOColumn("Name", "Caption", 100, false, "", false) {}

  const std::string &Name() const { return FName; }
  void SetName(const std::string &v) { FName = v; Notify(); }
  const std::string &Caption() const { return FCaption; }
  void SetCaption(const std::string &v) { FCaption = v; Notify(); }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; Notify(); }
  int Width() const { return FWidth; }
  void SetWidth(int v) { FWidth = v; Notify(); }
  int ColOrder() const { return FColOrder; }
  void SetColOrder(int v) { FColOrder = v; Notify(); }
  TAlignment Align() const { return FAlign; }
  void SetAlign(TAlignment v) { FAlign = v; Notify(); }
  TColor ColumnColor() const { return FColumnColor; }
  void SetColumnColor(TColor v) { FColumnColor = v; Notify(); }
  TColor FxColumnColor() const { return FFxColumnColor; }
  void SetFxColumnColor(TColor v) { FFxColumnColor = v; Notify(); }
  TFont *Font() const { return FFont.get(); }
  void SetFont(const TFont *f) { FFont->Assign(f); Notify(); }
  TFont *FxFont() const { return FFxFont.get(); }
  void SetFxFont(const TFont *f) { FFxFont->Assign(f); Notify(); }
  TBOFieldType FieldType() const { return FFieldType; }
  void SetFieldType(TBOFieldType v) { FFieldType = v; Notify(); }
  int FieldPrecision() const { return FFieldPrecision; }
  void SetFieldPrecision(int v) { FFieldPrecision = v; Notify(); }
  bool Resizable() const { return FResizable; }
  void SetResizable(bool v) { FResizable = v; }
  TValuesList *Values() const { return FValues.get(); }
  const TNotifyEvent &OnBOColumnChanged() const { return FOnChanged; }
  void SetOnBOColumnChanged(TNotifyEvent e);

private:
  void Notify() {
    if (FOnChanged) FOnChanged(this);
  }
  std::string FName, FCaption;
  bool FReadOnly = false;
  int FWidth = 100, FColOrder = 0;
  TAlignment FAlign = taLeftJustify;
  TColor FColumnColor = clWhite, FFxColumnColor = clBtnFace;
  std::unique_ptr<TFont> FFont, FFxFont;
  TBOFieldType FFieldType = TBOFieldType::ftString;
  int FFieldPrecision = 2;
  bool FResizable = false;
  std::unique_ptr<TValuesList> FValues;
  TNotifyEvent FOnChanged;
};

class TBOGrid;

class TBOColumnItem : public TCollectionItem {
  TL_CLASS(TBOColumnItem, TCollectionItem)
public:
  explicit TBOColumnItem(TCollection *collection = nullptr, TBOColumn *column = nullptr);
  TBOColumn *Column() const { return FColumn; }
  std::string DisplayName() const override;
  void Assign(const TPersistent *source) override;
  void SetCaption(const std::string &v);

private:
  TBOColumn *FColumn = nullptr;
};

class TBOColumnCollection : public TOwnedCollection {
  TL_CLASS(TBOColumnCollection, TOwnedCollection)
public:
  explicit TBOColumnCollection(TBOGrid *grid);
  // Owns the column objects, in item order.
  TBOList ColumnList;
  void AddColumn(TBOColumn *column);
  TBOColumn *Column(int index) const { return static_cast<TBOColumn *>(ColumnList.GetItem(index)); }
  TBOGrid *Grid() const;
};

using TOnChangeEvent =
    std::function<void(TObject *Sender, TBO *&aBO, const std::string &ColName, const Variant &ColValue, TBOFieldType ColType)>;
using TOnChangeOrder = std::function<void(TObject *Sender, int StartRow, int EndRow)>;
using TAfterSortEvent = std::function<void(TObject *Sender, int ACol)>;
using TGetCellColorEvent =
    std::function<void(TObject *Sender, TBO *aBO, int ACol, int ARow, TGridDrawState AState, TColor &Color, TColor &BgColor)>;
using TBODblClick = std::function<void(TObject *Sender, TBO *&aBO, int ACol, int ARow)>;

class TBOGrid : public TDrawGrid {
  TL_CLASS(TBOGrid, TDrawGrid)
public:
  explicit TBOGrid(TComponent *AOwner);
  ~TBOGrid() override;

  TBOColumnCollection *BOColumns() const { return FColumns.get(); }
  // The list shown; the grid's own empty list until an owner gives its own (which it keeps).
  TBOList *BOList() const { return FList; }
  void SetBOList(TBOList *list) { FList = list ? list : FOwnList.get(); }
  bool ShowNrCrt() const { return FShowNrCrt; }
  void SetShowNrCrt(bool v);
  bool ShowHeader() const { return FShowHeader; }
  void SetShowHeader(bool v) { FShowHeader = v; }
  int FixedColWidth() const { return FFixedColWidth; }
  void SetFixedColWidth(int v) { FFixedColWidth = v; Invalidate(); }
  bool AutoSizeColumns() const { return FAutoSizeColumns; }
  void SetAutoSizeColumns(bool v) { FAutoSizeColumns = v; }
  bool AllowDrag() const { return FAllowDrag; }
  void SetAllowDrag(bool v) { FAllowDrag = v; }
  TStringList *LineColors() const { return FLineColors.get(); }
  TColor SelBkg() const { return FSelBkg; }
  void SetSelBkg(TColor c) { FSelBkg = c; }
  bool Selected() const { return FSelected; }
  void SetSelected(bool v) { FSelected = v; Invalidate(); }
  TColor SelectedColor() const { return FSelectedColor; }
  void SetSelectedColor(TColor c) { FSelectedColor = c; }
  int ColsCount() const { return FColumns->Count(); }
  int RowsCount() const { return FList->FullCount() + 1; }
  int SortedCol() const { return FSortedCol; }
  TBO *SelectedBO() const { return Row() >= 1 ? FList->GetItem(Row() - 1) : nullptr; }

  TNotifyEvent OnChangeSelection;
  TOnChangeEvent OnChangeBO;
  TOnChangeOrder OnChangeOrder;
  TAfterSortEvent AfterSort;
  TGetCellColorEvent OnGetColor;
  TBODblClick BOdblClick;
  // Called after the grid's own key handling; the quick filter at creation.
  TKeyEvent OnKeyDown;

  void UpdateLayout();
  void BeginUpdate();
  void EndUpdate();
  void ResizeColumns(int availableWidth);
  void DeleteCurrentRow();
  virtual void StartEdit();
  std::string GetCellText(int ACol, int ARow);
  void GetCellValue(int ACol, int ARow, Variant &value);
  // The object-typed property (a font) the cell shows; nil when there is none or while updating.
  TObject *GetCellObject(int ACol, int ARow);
  // A header click on grid column c: sorts by it.
  void SortByColumn(int c);
  // The quick-filter box (shown while the user types a filter).
  TEdit *FilterEdit() const { return FFilterEdit; }
  TEdit *TextEditor() const { return FTextEditor; }
  TDateTimePicker *TimeEditor() const { return FTimeEditor; }
  // The pick list of columns with a value list: the grid's own, or an outside combo box that
  // takes over its handlers (then placed in the coordinates of that box's parent).
  TComboBox *PickList() const { return FPickList; }
  void SetPickList(TComboBox *ComboBox);
  void PaintCell(TCanvas *canvas, int col, int row, const TRect &rect, TGridDrawState state);

  bool KeyDown(WORD &key, TShiftState shift) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  // While a row is dragged (AllowDrag), moving over another data row moves the object there.
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool Dragging() const { return FDragging; }
  void DblClick() override;

protected:
  bool DrawCell(int ACol, int ARow, const TRect &ARect, TGridDrawState AState) override;
  std::string ShownText(int ACol, int ARow) override { return GetCellText(ACol, ARow); }
  void HeaderClicked(int ACol, TShiftState shift) override;

private:
  TBOColumn *ColumnOf(int gridCol) const;
  // The object and the property a cell reads and writes.
  bool Resolve(int ACol, int ARow, TObject *&obj, std::string &prop) const;
  void QuickFilterKey(TObject *Sender, WORD &key, TShiftState shift);
  void FilterChanged();
  void StoreEdit();
  void StoreTime();
  void StorePick();
  void AttachPickList(TComboBox *box);
  void HideTimeEditor();

  std::unique_ptr<TBOColumnCollection> FColumns;
  std::unique_ptr<TBOList> FOwnList;
  TBOList *FList = nullptr;
  bool FShowNrCrt = true, FShowHeader = false;
  int FFixedColWidth = 30;
  bool FAutoSizeColumns = false, FAllowDrag = false;
  std::unique_ptr<TStringList> FLineColors;
  TColor FSelBkg = static_cast<TColor>(15690033);
  bool FSelected = false;
  TColor FSelectedColor = static_cast<TColor>(11184810);
  int FSortedCol = 0;
  int FFilterCol = 1;
  bool FUpdating = false, FSavedFilter = false;
  bool FLastDownOnData = false;
  bool FDragging = false;
  int FDragRow = -1;
  TPanel *FFilterPanel = nullptr;
  TEdit *FFilterEdit = nullptr;
  TEdit *FTextEditor = nullptr;
  TDateTimePicker *FTimeEditor = nullptr;
  TComboBox *FPickList = nullptr;
  TColorDialog *FColorDialog = nullptr;
  TFontDialog *FFontDialog = nullptr;
  int FEditCol = -1, FEditRow = -1;
};
