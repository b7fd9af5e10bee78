#pragma once
// TvizSelection: the non-visual pick list behind the look-up buttons, pickers and embedded
// selection grids. It holds a design statement, column definitions, filter groups and filters;
// opening it builds a working copy of the statement with the switched-on filters (values typed
// by the user reach the statement only as parameters), runs it and shows the rows in its
// selection window, modally (Execute) or embedded in a panel of the calling window
// (ShowInControl). Callers preset with SetValue and read GetValue per field afterwards.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/UniQv.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Variant.h"
#include "platform/vcl/Forms.h"
#include "ui/vizHtml.h"

class TvizSelection;
class TvizSelectionForm;
class TPopupMenu;
class IdocTranslator;

enum TvizSelectionDataOrigin { sdoInternalQuery, sdoExternalDatasource };
enum TvizSelectionFilterBinaryOperator { boAnd, boOr };
enum TvizSelectionFilterBoxMode { fbmLeftToRight, fbmTopToBottom };
enum TvizSelectionFilterType { ftRadio, ftCheck };
enum TvizSelectionOkCancelButtonHorizontalAlign { bhaLeft, bhaCenter, bhaRight };

using TOnSelectionChangedEvent = std::function<void(TvizSelection *Selection)>;
using TvizItemSelectEvent = std::function<void(TObject *Sender, bool Selected, bool &Allow)>;

// ---------------------------------------------------------------- filter groups

class TvizSelectionFilterGroup : public TCollectionItem {
  TL_CLASS(TvizSelectionFilterGroup, TCollectionItem)
public:
  explicit TvizSelectionFilterGroup(TCollection *collection = nullptr);
  const std::string &GroupName() const { return FGroupName; }
  // Renames the group; the filters that named the old name follow.
  void SetGroupName(const std::string &name);
  TvizSelectionFilterBinaryOperator InternalOperator() const { return FInternalOperator; }
  void SetInternalOperator(TvizSelectionFilterBinaryOperator o) { FInternalOperator = o; }
  TvizSelectionFilterType FilterType() const { return FFilterType; }
  void SetFilterType(TvizSelectionFilterType t) { FFilterType = t; }
  bool Exclusive() const { return FExclusive; }
  void SetExclusive(bool v) { FExclusive = v; }
  int VisualColumnCount() const { return FVisualColumnCount; }
  void SetVisualColumnCount(int n) { FVisualColumnCount = n; }
  std::string DisplayName() const override { return FGroupName; }

private:
  std::string FGroupName = "TvizSelectionFilterGroup";
  TvizSelectionFilterBinaryOperator FInternalOperator = boAnd;
  TvizSelectionFilterType FFilterType = ftCheck;
  bool FExclusive = false;
  int FVisualColumnCount = 2;
};

class TvizSelectionFilterGroups : public TCollection {
  TL_CLASS(TvizSelectionFilterGroups, TCollection)
public:
  explicit TvizSelectionFilterGroups(TvizSelection *selection);
  TvizSelectionFilterGroup *GetGroup(int index) const { return static_cast<TvizSelectionFilterGroup *>(Items(index)); }
  TvizSelectionFilterGroup *AddGroup() { return static_cast<TvizSelectionFilterGroup *>(Add()); }
  // The last group of that name (exact), or none.
  TvizSelectionFilterGroup *FindByName(const std::string &name) const;
  TvizSelection *Selection() const { return FSelection; }

private:
  TvizSelection *FSelection;
};

// ---------------------------------------------------------------- filters

class TvizSelectionFilter : public TCollectionItem {
  TL_CLASS(TvizSelectionFilter, TCollectionItem)
public:
  explicit TvizSelectionFilter(TCollection *collection = nullptr);

  const std::string &DisplayName_() const { return FDisplayName; }
  std::string DisplayName() const override { return FDisplayName; }
  void SetDisplayName(const std::string &n) { FDisplayName = n; }
  // The condition: the stored text; for a custom filter the column, the operator and a
  // parameter that carries the typed value (empty while nothing valid is typed).
  std::string WhereClause() const;
  void SetWhereClause(const std::string &w) { FWhereClause = w; }
  // The condition as it is stored (for a custom filter, whatever text was set).
  const std::string &StoredWhereClause() const { return FWhereClause; }
  bool TurnedOn() const { return FTurnedOn; }
  // Switching on in a radio group switches the group's other filters off first.
  void SetTurnedOn(bool on);
  bool Explicit() const { return FExplicit; }
  void SetExplicit(bool v) { FExplicit = v; }
  const std::string &FilterGroup() const { return FFilterGroup; }
  void SetFilterGroup(const std::string &g) { FFilterGroup = g; }
  bool CustomFilter() const { return FCustomFilter; }
  void SetCustomFilter(bool v) { FCustomFilter = v; }
  const std::string &CustomFilterColumn() const { return FCustomFilterColumn; }
  void SetCustomFilterColumn(const std::string &c);
  const std::string &CustomFilterOperator() const { return FCustomFilterOperator; }
  void SetCustomFilterOperator(const std::string &o);
  TFieldType CustomFilterType() const { return FCustomFilterType; }
  void SetCustomFilterType(TFieldType t);
  bool CustomFilterLive() const { return FCustomFilterLive; }
  void SetCustomFilterLive(bool v) { FCustomFilterLive = v; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool v) { FVisible = v; }
  // The value typed into the custom filter's editor.
  const Variant &Value() const { return FValue; }
  void SetValue(const Variant &v) { FValue = v; }

  // The name of the statement parameter that carries the typed value.
  std::string ParamName() const;
  // Converts the typed value to the filter's type; false (with the warning shown) when it
  // cannot be converted or the type takes no value.
  bool TypedValue(Variant &out) const;

private:
  TvizSelection *Selection() const;
  std::string FDisplayName;
  std::string FWhereClause;
  bool FTurnedOn = true;
  bool FExplicit = false;
  std::string FFilterGroup;
  bool FCustomFilter = false;
  std::string FCustomFilterColumn, FCustomFilterOperator;
  TFieldType FCustomFilterType = ftUnknown;
  bool FCustomFilterLive = false;
  bool FVisible = false;
  Variant FValue;
};

class TvizSelectionFilters : public TCollection {
  TL_CLASS(TvizSelectionFilters, TCollection)
public:
  explicit TvizSelectionFilters(TvizSelection *selection);
  TvizSelectionFilter *GetFilter(int index) const { return static_cast<TvizSelectionFilter *>(Items(index)); }
  TvizSelectionFilter *AddFilter() { return static_cast<TvizSelectionFilter *>(Add()); }
  // The last filter with that display name, or none.
  TvizSelectionFilter *FindByDisplayName(const std::string &name) const;
  TvizSelection *Selection() const { return FSelection; }

private:
  TvizSelection *FSelection;
};

// ---------------------------------------------------------------- columns and window settings

class TvizSelectionColumn : public TCollectionItem {
  TL_CLASS(TvizSelectionColumn, TCollectionItem)
public:
  explicit TvizSelectionColumn(TCollection *collection = nullptr) : TCollectionItem(collection) {}
  std::string ColumnName;
  std::string Caption;
  bool KeyField() const { return FKeyField; }
  // Only one column of the collection is the key field.
  void SetKeyField(bool v);
  bool SelectionColumn = false;
  bool Sorted = false;
  int GroupedIndex = -1;
  bool Visible = true;
  int Width = -1;
  TAlignment Alignment = taLeftJustify;
  TAlignment HeaderAlignment = taLeftJustify;
  std::string DisplayFormat;

private:
  bool FKeyField = false;
};

class TvizSelectionColumns : public TCollection {
  TL_CLASS(TvizSelectionColumns, TCollection)
public:
  TvizSelectionColumns();
  TvizSelectionColumn *GetColumn(int index) const { return static_cast<TvizSelectionColumn *>(Items(index)); }
  TvizSelectionColumn *AddColumn() { return static_cast<TvizSelectionColumn *>(Add()); }
  // The last column whose ColumnName is the name (exact), or none.
  TvizSelectionColumn *ColumnByName(const std::string &name) const;
};

class TvizFormSettings : public TPersistent {
  TL_CLASS(TvizFormSettings, TPersistent)
public:
  int Height = 600;
  int Width = 500;
  TBorderStyle BorderStyle = bsSingle;
  TBorderIcons BorderIcons = 0;
  std::string Caption;
  TPosition Position = poScreenCenter;
  // Sets caption, height, width, border style, border icons and position of a window; anything
  // else is refused with the assignment error.
  void AssignTo(TPersistent *dest) const override;
};

// ---------------------------------------------------------------- the selection

class TvizSelection : public TComponent {
  TL_CLASS(TvizSelection, TComponent)
public:
  explicit TvizSelection(TComponent *AOwner);
  ~TvizSelection() override;

  TUniQvQuery *Query() const { return FQuery; }
  // Copies the query's statement into the design query and the working query.
  void SetQuery(TUniQvQuery *q);
  // The stored form of the design statement: a component stream (binary form) of the design
  // query. Reading takes a stream in either form and of any query class; properties it does
  // not know are passed over. A damaged stream raises EReadError or EParserError and leaves
  // the design query as it was.
  std::string SubQuery() const;
  void SetSubQuery(const std::string &Stream);
  TUniQvQuery *WorkingQuery() const { return FWorkQuery.get(); }
  TDataSource *DataSource() const { return FDataSource; }

  TvizSelectionDataOrigin DataOrigin = sdoInternalQuery;
  TDataSet *Dataset = nullptr;
  TvizSelectionColumns *Columns() const { return FColumns.get(); }
  TvizSelectionFilterGroups *FilterGroups() const { return FFilterGroups.get(); }
  TvizSelectionFilters *Filter() const { return FFilters.get(); }
  TvizSelectionFilterBinaryOperator FilterGroupOperator = boAnd;
  TvizSelectionFilterBinaryOperator FilterAdditionalOperator = boAnd;
  bool ShowRecordsOnEmptyFilter = false;
  bool ShowFilter() const { return FShowFilter; }
  void SetShowFilter(bool v);
  bool HideFilterOnShow = true;
  int FilterColumnCount = 2;
  TvizSelectionFilterBoxMode FilterBoxMode = fbmTopToBottom;
  TColor FilteredColor = clWhite;
  std::string FilterHint = "Klik hier om het filter te openen/sluiten.";
  std::string FilteredCaption = "Het filter is actief.";
  std::string NotFilteredCaption = "Er is geen filter actief.";
  TShortCut FilterShortCut;
  int FilterCaptionHeight = 16;
  int SpacingAbove = 16;
  int SpacingBelow = 3;
  std::string Title = "Selection";
  TvizHtml *HtmlDescription() { return &FHtmlDescription; }
  std::string OkCaption = "&Ok";
  std::string CancelCaption = "&Annuleren";
  std::string OkHint = "Klik hier om te bevestingen.";
  std::string CancelHint = "Klik hier om te annuleren.";
  TvizSelectionOkCancelButtonHorizontalAlign OkCancelButtonHorizontalAlign = bhaLeft;
  TvizFormSettings *FormSettings() const { return FFormSettings.get(); }
  // A stored grid layout (the grid's layout text) applied at each preparation.
  std::string GridLayout;
  bool Enabled() const;
  void SetEnabled(bool v);
  bool EnableColumnMenu = false;
  bool EnableSelectionField = false;
  TShortCut SelectKey = 0;
  TColor HeaderColorEnter = clBtnFace;
  TColor HeaderColorExit = clBtnFace;
  TPopupMenu *PopupMenu = nullptr;
  // Opening runs the working statement with the filters; reading gives the design query's
  // open state (the selection never opens the design query itself).
  bool Active() const;
  void SetActive(bool v);

  TOnSelectionChangedEvent OnSelectionChanged;
  TvizItemSelectEvent OnSelectItem;

  // ---- operations
  int Execute(bool AlwaysShow = false);
  void ShowInControl(TWinControl *Control);
  std::string GetValue(const std::string &FieldName);
  void SetValue(const std::string &FieldName, const std::string &Values);
  int SelectedCount();
  void FocusGrid();
  void FreeSelectionForm();
  void SetTranslator(IdocTranslator *t) { FTranslator = t; }
  IdocTranslator *Translator() const { return FTranslator; }
  TvizSelectionForm *SelectionForm() const { return FForm; }

  // The filtered statement built from the design statement and the filters (also binds the
  // custom filters' values as parameters of the working query when it is given).
  std::string BuildFilteredSQL(TUniQvQuery *target = nullptr) const;
  // Prepares the window (made on first use), embedded in host when given.
  void PrepareSelectionForm(TWinControl *host);
  // Collects the chosen values from the window into the value list.
  void CollectValues();
  // The window tells its selection that the grid's row or selection changed.
  void GridSelectionChanged();
  void FormGone(TvizSelectionForm *form);
  // The value list: one line per field, name=values.
  TStringList *ValueList() { return &FValues; }

  // Loading from a stored form: the custom-filter settings may be set then.
  bool LoadingStoredForm() const { return FLoading || (ComponentState() & (csLoading | csReading)); }
  void SetLoadingStoredForm(bool v) { FLoading = v; }

private:
  void ApplyPreset();
  void AttachForm(TvizSelectionForm *form);
  TUniQvQuery *FQuery = nullptr;                 // owned through the owner tree
  std::unique_ptr<TUniQvQuery> FWorkQuery;
  TDataSource *FDataSource = nullptr;
  std::unique_ptr<TvizSelectionColumns> FColumns;
  std::unique_ptr<TvizSelectionFilterGroups> FFilterGroups;
  std::unique_ptr<TvizSelectionFilters> FFilters;
  std::unique_ptr<TvizFormSettings> FFormSettings;
  TvizHtml FHtmlDescription;
  TvizSelectionForm *FForm = nullptr;
  TStringList FValues;
  std::string FPresetField;
  IdocTranslator *FTranslator = nullptr;
  bool FOpenedExternal = false;
  bool FShowFilter = true;
  bool FEnabled = true;
  bool FLoading = false;
  bool FCollecting = false;
};
