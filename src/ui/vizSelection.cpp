#include "ui/vizSelection.h"

#include <algorithm>

#include "db/DBUtils.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"
#include "ui/vizSelectionForm.h"

TL_IMPLEMENT_CREATABLE(TvizSelectionFilterGroup, TCollectionItem)
TL_IMPLEMENT_CLASS(TvizSelectionFilterGroups, TCollection)
TL_IMPLEMENT_CREATABLE(TvizSelectionFilter, TCollectionItem)
TL_IMPLEMENT_CLASS(TvizSelectionFilters, TCollection)
TL_IMPLEMENT_CREATABLE(TvizSelectionColumn, TCollectionItem)
TL_IMPLEMENT_CLASS(TvizSelectionColumns, TCollection)
TL_IMPLEMENT_CLASS(TvizFormSettings, TPersistent)
TL_IMPLEMENT_COMPONENT(TvizSelection, TComponent)
// Selections stand in window and data-module resources like the class library's components.
static const bool tl_selection_registered = (RegisterClass(TvizSelection::StaticClass()), true);

namespace {
const std::initializer_list<const char *> kOperators{"boAnd", "boOr"};
const std::initializer_list<const char *> kAlignments{"taLeftJustify", "taRightJustify", "taCenter"};
const std::initializer_list<const char *> kFieldTypes{
    "ftUnknown", "ftString", "ftSmallint", "ftInteger", "ftWord", "ftBoolean", "ftFloat", "ftCurrency", "ftBCD",
    "ftDate", "ftTime", "ftDateTime", "ftBytes", "ftVarBytes", "ftAutoInc", "ftBlob", "ftMemo", "ftGraphic",
    "ftFmtMemo", "ftFixedChar", "ftWideString", "ftLargeint", "ftVariant", "ftGuid", "ftTimeStamp", "ftFMTBcd",
    "ftWideMemo"};
} // namespace

TL_PUBLISHED(TvizSelectionFilterGroup) {
  P.String("GroupName", &TvizSelectionFilterGroup::GroupName, &TvizSelectionFilterGroup::SetGroupName);
  P.Enum("InternalOperator", &TvizSelectionFilterGroup::InternalOperator, &TvizSelectionFilterGroup::SetInternalOperator,
         kOperators, "TvizSelectionFilterBinaryOperator");
  P.Enum("FilterType", &TvizSelectionFilterGroup::FilterType, &TvizSelectionFilterGroup::SetFilterType,
         {"ftRadio", "ftCheck"}, "TvizSelectionFilterType");
  P.Boolean("Exclusive", &TvizSelectionFilterGroup::Exclusive, &TvizSelectionFilterGroup::SetExclusive);
  P.Integer("VisualColumnCount", &TvizSelectionFilterGroup::VisualColumnCount,
            &TvizSelectionFilterGroup::SetVisualColumnCount);
}

TL_PUBLISHED(TvizSelectionFilter) {
  P.String("DisplayName", &TvizSelectionFilter::DisplayName_, &TvizSelectionFilter::SetDisplayName);
  P.String("WhereClause", &TvizSelectionFilter::StoredWhereClause, &TvizSelectionFilter::SetWhereClause);
  P.Boolean("TurnedOn", &TvizSelectionFilter::TurnedOn, &TvizSelectionFilter::SetTurnedOn);
  P.Boolean("Explicit", &TvizSelectionFilter::Explicit, &TvizSelectionFilter::SetExplicit);
  P.String("FilterGroup", &TvizSelectionFilter::FilterGroup, &TvizSelectionFilter::SetFilterGroup);
  P.Boolean("CustomFilter", &TvizSelectionFilter::CustomFilter, &TvizSelectionFilter::SetCustomFilter);
  P.String("CustomFilterColumn", &TvizSelectionFilter::CustomFilterColumn, &TvizSelectionFilter::SetCustomFilterColumn);
  P.String("CustomFilterOperator", &TvizSelectionFilter::CustomFilterOperator,
           &TvizSelectionFilter::SetCustomFilterOperator);
  P.Enum("CustomFilterType", &TvizSelectionFilter::CustomFilterType, &TvizSelectionFilter::SetCustomFilterType,
         kFieldTypes, "TFieldType");
  P.Boolean("CustomFilterLive", &TvizSelectionFilter::CustomFilterLive, &TvizSelectionFilter::SetCustomFilterLive);
  P.Boolean("Visible", &TvizSelectionFilter::Visible, &TvizSelectionFilter::SetVisible);
}

TL_PUBLISHED(TvizSelectionColumn) {
  P.String("ColumnName", &TvizSelectionColumn::ColumnName, &TvizSelectionColumn::ColumnName);
  P.String("Caption", &TvizSelectionColumn::Caption, &TvizSelectionColumn::Caption);
  P.Boolean("KeyField", &TvizSelectionColumn::KeyField, &TvizSelectionColumn::SetKeyField);
  P.Boolean("SelectionColumn", &TvizSelectionColumn::SelectionColumn, &TvizSelectionColumn::SelectionColumn);
  P.Boolean("Sorted", &TvizSelectionColumn::Sorted, &TvizSelectionColumn::Sorted);
  P.Integer("GroupedIndex", &TvizSelectionColumn::GroupedIndex, &TvizSelectionColumn::GroupedIndex);
  P.Boolean("Visible", &TvizSelectionColumn::Visible, &TvizSelectionColumn::Visible);
  P.Integer("Width", &TvizSelectionColumn::Width, &TvizSelectionColumn::Width);
  P.Enum("Alignment", &TvizSelectionColumn::Alignment, &TvizSelectionColumn::Alignment, kAlignments, "TAlignment");
  P.Enum("HeaderAlignment", &TvizSelectionColumn::HeaderAlignment, &TvizSelectionColumn::HeaderAlignment, kAlignments,
         "TAlignment");
  P.String("DisplayFormat", &TvizSelectionColumn::DisplayFormat, &TvizSelectionColumn::DisplayFormat);
}

TL_PUBLISHED(TvizFormSettings) {
  P.Integer("Height", &TvizFormSettings::Height, &TvizFormSettings::Height);
  P.Integer("Width", &TvizFormSettings::Width, &TvizFormSettings::Width);
  P.Enum("BorderStyle", &TvizFormSettings::BorderStyle, &TvizFormSettings::BorderStyle,
         {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}, "TFormBorderStyle");
  P.Set("BorderIcons", &TvizFormSettings::BorderIcons, &TvizFormSettings::BorderIcons,
        {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}, "TBorderIcons");
  P.String("Caption", &TvizFormSettings::Caption, &TvizFormSettings::Caption);
  P.Enum("Position", &TvizFormSettings::Position, &TvizFormSettings::Position,
         {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter", "poDesktopCenter",
          "poMainFormCenter", "poOwnerFormCenter"},
         "TPosition");
}

TL_PUBLISHED(TvizSelection) {
  P.Object<TUniQvQuery>("Query", [](const TvizSelection *s) { return s->Query(); });
  P.String("SubQuery", &TvizSelection::SubQuery, &TvizSelection::SetSubQuery).TypeName = tl::stream::kBinaryDataType;
  P.Enum("DataOrigin", &TvizSelection::DataOrigin, &TvizSelection::DataOrigin,
         {"sdoInternalQuery", "sdoExternalDatasource"}, "TvizSelectionDataOrigin");
  P.Object<TDataSet>("Dataset", &TvizSelection::Dataset, &TvizSelection::Dataset);
  P.Object<TCollection>("Columns", [](const TvizSelection *s) -> TCollection * { return s->Columns(); });
  P.Object<TCollection>("FilterGroups", [](const TvizSelection *s) -> TCollection * { return s->FilterGroups(); });
  P.Object<TCollection>("Filter", [](const TvizSelection *s) -> TCollection * { return s->Filter(); });
  P.Enum("FilterGroupOperator", &TvizSelection::FilterGroupOperator, &TvizSelection::FilterGroupOperator, kOperators,
         "TvizSelectionFilterBinaryOperator");
  P.Enum("FilterAdditionalOperator", &TvizSelection::FilterAdditionalOperator, &TvizSelection::FilterAdditionalOperator,
         kOperators, "TvizSelectionFilterBinaryOperator");
  P.Boolean("ShowRecordsOnEmptyFilter", &TvizSelection::ShowRecordsOnEmptyFilter,
            &TvizSelection::ShowRecordsOnEmptyFilter);
  P.Boolean("ShowFilter", &TvizSelection::ShowFilter, &TvizSelection::SetShowFilter);
  P.Boolean("HideFilterOnShow", &TvizSelection::HideFilterOnShow, &TvizSelection::HideFilterOnShow);
  P.Integer("FilterColumnCount", &TvizSelection::FilterColumnCount, &TvizSelection::FilterColumnCount);
  P.Enum("FilterBoxMode", &TvizSelection::FilterBoxMode, &TvizSelection::FilterBoxMode,
         {"fbmLeftToRight", "fbmTopToBottom"}, "TvizSelectionFilterBoxMode");
  P.Integer("FilteredColor", &TvizSelection::FilteredColor, &TvizSelection::FilteredColor).TypeName = "TColor";
  P.String("FilterHint", &TvizSelection::FilterHint, &TvizSelection::FilterHint);
  P.String("FilteredCaption", &TvizSelection::FilteredCaption, &TvizSelection::FilteredCaption);
  P.String("NotFilteredCaption", &TvizSelection::NotFilteredCaption, &TvizSelection::NotFilteredCaption);
  P.Integer("FilterShortCut", &TvizSelection::FilterShortCut, &TvizSelection::FilterShortCut).TypeName = "TShortCut";
  P.Integer("FilterCaptionHeight", &TvizSelection::FilterCaptionHeight, &TvizSelection::FilterCaptionHeight);
  P.Integer("SpacingAbove", &TvizSelection::SpacingAbove, &TvizSelection::SpacingAbove);
  P.Integer("SpacingBelow", &TvizSelection::SpacingBelow, &TvizSelection::SpacingBelow);
  P.String("Title", &TvizSelection::Title, &TvizSelection::Title);
  P.String("OkCaption", &TvizSelection::OkCaption, &TvizSelection::OkCaption);
  P.String("CancelCaption", &TvizSelection::CancelCaption, &TvizSelection::CancelCaption);
  P.String("OkHint", &TvizSelection::OkHint, &TvizSelection::OkHint);
  P.String("CancelHint", &TvizSelection::CancelHint, &TvizSelection::CancelHint);
  P.Enum("OkCancelButtonHorizontalAlign", &TvizSelection::OkCancelButtonHorizontalAlign,
         &TvizSelection::OkCancelButtonHorizontalAlign, {"bhaLeft", "bhaCenter", "bhaRight"},
         "TvizSelectionOkCancelButtonHorizontalAlign");
  P.Object<TvizFormSettings>("FormSettings", [](const TvizSelection *s) { return s->FormSettings(); });
  P.Boolean("Enabled", &TvizSelection::Enabled, &TvizSelection::SetEnabled);
  P.Boolean("EnableColumnMenu", &TvizSelection::EnableColumnMenu, &TvizSelection::EnableColumnMenu);
  P.Boolean("EnableSelectionField", &TvizSelection::EnableSelectionField, &TvizSelection::EnableSelectionField);
  P.Integer("SelectKey", &TvizSelection::SelectKey, &TvizSelection::SelectKey).TypeName = "TShortCut";
  P.Integer("HeaderColorEnter", &TvizSelection::HeaderColorEnter, &TvizSelection::HeaderColorEnter).TypeName = "TColor";
  P.Integer("HeaderColorExit", &TvizSelection::HeaderColorExit, &TvizSelection::HeaderColorExit).TypeName = "TColor";
  P.Object<TPopupMenu>("PopupMenu", &TvizSelection::PopupMenu, &TvizSelection::PopupMenu);
  P.Event("OnSelectionChanged", &TvizSelection::OnSelectionChanged, "TOnSelectionChangedEvent");
  P.Event("OnSelectItem", &TvizSelection::OnSelectItem, "TvizItemSelectEvent");
}

namespace {

void Warn(const std::string &text) { MessageDlg(TranslateText(text), mtWarning, TMsgDlgButtons{mbOK}); }

bool EndsWithNewline(const std::string &s) { return !s.empty() && (s.back() == '\n' || s.back() == '\r'); }

} // namespace

// ---------------------------------------------------------------- groups

TvizSelectionFilterGroup::TvizSelectionFilterGroup(TCollection *collection) : TCollectionItem(collection) {}

void TvizSelectionFilterGroup::SetGroupName(const std::string &name) {
  if (name == FGroupName) return;
  auto *groups = dynamic_cast<TvizSelectionFilterGroups *>(Collection());
  if (groups && groups->Selection()) {
    TvizSelectionFilters *filters = groups->Selection()->Filter();
    for (int i = 0; i < filters->Count(); ++i)
      if (filters->GetFilter(i)->FilterGroup() == FGroupName) filters->GetFilter(i)->SetFilterGroup(name);
  }
  FGroupName = name;
}

TvizSelectionFilterGroups::TvizSelectionFilterGroups(TvizSelection *selection)
    : TCollection(TvizSelectionFilterGroup::StaticClass(),
                  [](TCollection *c) -> TCollectionItem * { return new TvizSelectionFilterGroup(c); }),
      FSelection(selection) {}

TvizSelectionFilterGroup *TvizSelectionFilterGroups::FindByName(const std::string &name) const {
  TvizSelectionFilterGroup *found = nullptr;
  for (int i = 0; i < Count(); ++i)
    if (GetGroup(i)->GroupName() == name) found = GetGroup(i);
  return found;
}

// ---------------------------------------------------------------- filters

TvizSelectionFilter::TvizSelectionFilter(TCollection *collection) : TCollectionItem(collection) {}

TvizSelection *TvizSelectionFilter::Selection() const {
  auto *filters = dynamic_cast<TvizSelectionFilters *>(Collection());
  return filters ? filters->Selection() : nullptr;
}

namespace {
const char *kCustomSettingRefused = "You can only set this property when CustomFilter is set to True.";
}

void TvizSelectionFilter::SetCustomFilterColumn(const std::string &c) {
  TvizSelection *s = Selection();
  if (FCustomFilter || (s && s->LoadingStoredForm())) FCustomFilterColumn = c;
  else Warn(kCustomSettingRefused);
}
void TvizSelectionFilter::SetCustomFilterOperator(const std::string &o) {
  TvizSelection *s = Selection();
  if (FCustomFilter || (s && s->LoadingStoredForm())) FCustomFilterOperator = o;
  else Warn(kCustomSettingRefused);
}
void TvizSelectionFilter::SetCustomFilterType(TFieldType t) {
  TvizSelection *s = Selection();
  if (FCustomFilter || (s && s->LoadingStoredForm())) FCustomFilterType = t;
  else Warn(kCustomSettingRefused);
}

// The value travels as a parameter whose name no design statement uses; the collection ID keeps
// it stable while filters are added and removed.
std::string TvizSelectionFilter::ParamName() const { return "VIZSEL_CF" + std::to_string(ID()); }

bool TvizSelectionFilter::TypedValue(Variant &out) const {
  if (FValue.IsNullOrEmpty()) return false;
  const std::string text = Trim(FValue.AsString());
  if (text.empty() && FValue.IsString()) return false;
  bool ok = true;
  switch (FCustomFilterType) {
  case ftString:
  case ftFixedChar:
  case ftWideString:
    out = Variant(FValue.AsString());
    break;
  case ftSmallint:
  case ftInteger:
  case ftLargeint: {
    int64_t v = 0;
    ok = FValue.IsOrdinal() ? (v = FValue.AsInt64(), true) : TryStrToInt64(text, v);
    if (ok) out = Variant(static_cast<long long>(v));
    break;
  }
  case ftFloat: {
    double v = 0;
    ok = FValue.IsNumeric() ? (v = FValue.AsFloat(), true) : TryStrToFloat(text, v);
    if (ok) out = Variant(v);
    break;
  }
  case ftDate:
  case ftTime:
  case ftDateTime: {
    TDateTime v = 0;
    if (FValue.VarType() == varDate || FValue.IsNumeric()) v = FValue.AsDateTime();
    else if (FCustomFilterType == ftDate) ok = TryStrToDate(text, v);
    else if (FCustomFilterType == ftTime) ok = TryStrToTime(text, v);
    else ok = TryStrToDateTime(text, v);
    if (ok) out = Variant::FromDate(v);
    break;
  }
  default:
    // A type that takes no typed value never yields a condition.
    return false;
  }
  if (!ok) Warn("Warning: The value (" + FValue.AsString() + " of " + FDisplayName + ") is not valid.");
  return ok;
}

std::string TvizSelectionFilter::WhereClause() const {
  if (!FCustomFilter) return FWhereClause;
  Variant v;
  if (FCustomFilterColumn.empty() || FCustomFilterOperator.empty() || !TypedValue(v)) return "";
  return FCustomFilterColumn + " " + FCustomFilterOperator + " :" + ParamName();
}

void TvizSelectionFilter::SetTurnedOn(bool on) {
  if (on) {
    auto *filters = dynamic_cast<TvizSelectionFilters *>(Collection());
    TvizSelection *s = Selection();
    TvizSelectionFilterGroup *group = s ? s->FilterGroups()->FindByName(FFilterGroup) : nullptr;
    if (group && group->FilterType() == ftRadio && filters)
      for (int i = 0; i < filters->Count(); ++i)
        if (filters->GetFilter(i)->FilterGroup() == FFilterGroup) filters->GetFilter(i)->FTurnedOn = false;
  }
  FTurnedOn = on;
}

TvizSelectionFilters::TvizSelectionFilters(TvizSelection *selection)
    : TCollection(TvizSelectionFilter::StaticClass(),
                  [](TCollection *c) -> TCollectionItem * { return new TvizSelectionFilter(c); }),
      FSelection(selection) {}

TvizSelectionFilter *TvizSelectionFilters::FindByDisplayName(const std::string &name) const {
  TvizSelectionFilter *found = nullptr;
  for (int i = 0; i < Count(); ++i)
    if (GetFilter(i)->DisplayName() == name) found = GetFilter(i);
  return found;
}

// ---------------------------------------------------------------- columns, settings

void TvizSelectionColumn::SetKeyField(bool v) {
  if (v && Collection())
    for (int i = 0; i < Collection()->Count(); ++i)
      static_cast<TvizSelectionColumn *>(Collection()->Items(i))->FKeyField = false;
  FKeyField = v;
}

TvizSelectionColumns::TvizSelectionColumns()
    : TCollection(TvizSelectionColumn::StaticClass(),
                  [](TCollection *c) -> TCollectionItem * { return new TvizSelectionColumn(c); }) {}

TvizSelectionColumn *TvizSelectionColumns::ColumnByName(const std::string &name) const {
  TvizSelectionColumn *found = nullptr;
  for (int i = 0; i < Count(); ++i)
    if (GetColumn(i)->ColumnName == name) found = GetColumn(i);
  return found;
}

void TvizFormSettings::AssignTo(TPersistent *dest) const {
  auto *form = dynamic_cast<TCustomForm *>(dest);
  if (!form) {
    TPersistent::AssignTo(dest);
    return;
  }
  form->SetCaption(Caption);
  form->SetHeight(Height);
  form->SetWidth(Width);
  form->SetBorderStyle(BorderStyle);
  form->SetBorderIcons(BorderIcons);
  form->SetPosition(Position);
}

// ---------------------------------------------------------------- the selection

TvizSelection::TvizSelection(TComponent *AOwner)
    : TComponent(AOwner), FWorkQuery(std::make_unique<TUniQvQuery>()),
      FColumns(std::make_unique<TvizSelectionColumns>()),
      FFilterGroups(std::make_unique<TvizSelectionFilterGroups>(this)),
      FFilters(std::make_unique<TvizSelectionFilters>(this)), FFormSettings(std::make_unique<TvizFormSettings>()) {
  FQuery = new TUniQvQuery(this);
  FDataSource = new TDataSource(this);
  FDataSource->SetDataSet(FQuery);
  FilterShortCut = ShortCut(VK_F6, 0);
}

TvizSelection::~TvizSelection() {
  if (FForm) {
    TvizSelectionForm *f = FForm;
    FForm = nullptr;
    f->DetachSelection();
    f->Free();
  }
  FDataSource->SetDataSet(nullptr);
  if (FWorkQuery) FWorkQuery->Close();
}

void TvizSelection::SetQuery(TUniQvQuery *q) {
  if (!q || q == FQuery) return;
  FQuery->Close();
  FQuery->SetDatabaseName(q->DatabaseName());
  FQuery->SetSessionName(q->SessionName());
  FQuery->SetParamCheck(q->ParamCheck());
  FQuery->SetRequestLive(q->RequestLive());
  FQuery->SQL()->Assign(q->SQL());
  FQuery->Params().AssignValues(q->Params());
  FQuery->SetDatasource(q->Datasource());
  FWorkQuery->SetDatabaseName(q->DatabaseName());
  FWorkQuery->SQL()->Assign(q->SQL());
}

namespace {

using tl::stream::TStreamCollectionItem;
using tl::stream::TStreamObject;
using tl::stream::TStreamProperty;
using tl::stream::TStreamValue;

TStreamValue BoolValue(bool b) { return TStreamValue::Ident(b ? "True" : "False"); }

TFieldType FieldTypeOfName(const std::string &name) {
  for (int t = ftUnknown; t <= ftWideMemo; ++t)
    if (SameText(FieldTypeName(static_cast<TFieldType>(t)), name)) return static_cast<TFieldType>(t);
  return ftUnknown;
}

bool BoolOf(const TStreamValue &v, const std::string &name) {
  if (v.Type == TStreamValue::vtIdent && (SameText(v.Str, "True") || SameText(v.Str, "False")))
    return SameText(v.Str, "True");
  throw EReadError("SubQuery." + name + ": Invalid property value");
}

std::string StringOf(const TStreamValue &v, const std::string &name) {
  if (v.Type == TStreamValue::vtString) return v.Str;
  throw EReadError("SubQuery." + name + ": Invalid property value");
}

} // namespace

std::string TvizSelection::SubQuery() const {
  if (FQuery->SQL()->Count() == 0 && FQuery->DatabaseName().empty()) return {};
  TStreamObject obj;
  obj.ClassName = FQuery->ClassName();
  obj.Name = "SubQuery";
  auto add = [&](const char *name, TStreamValue v) { obj.Properties.push_back({name, std::move(v), 0}); };
  if (!FQuery->DatabaseName().empty()) add("DatabaseName", TStreamValue::String(FQuery->DatabaseName()));
  if (!FQuery->SessionName().empty()) add("SessionName", TStreamValue::String(FQuery->SessionName()));
  if (FQuery->SQL()->Count() > 0) {
    TStreamValue lines;
    lines.Type = TStreamValue::vtList;
    for (int i = 0; i < FQuery->SQL()->Count(); ++i) lines.List.push_back(TStreamValue::String(FQuery->SQL()->Strings(i)));
    add("SQL.Strings", lines);
  }
  if (FQuery->RequestLive()) add("RequestLive", BoolValue(true));
  if (!FQuery->ParamCheck()) add("ParamCheck", BoolValue(false));
  if (FQuery->Params().Count() > 0) {
    TStreamValue params;
    params.Type = TStreamValue::vtCollection;
    for (int i = 0; i < FQuery->Params().Count(); ++i) {
      const TParam *p = FQuery->Params().Items(i);
      TStreamCollectionItem item;
      item.Properties.push_back({"DataType", TStreamValue::Ident(FieldTypeName(p->DataType())), 0});
      item.Properties.push_back({"Name", TStreamValue::String(p->Name()), 0});
      item.Properties.push_back({"ParamType", TStreamValue::Ident("ptInput"), 0});
      params.Items.push_back(std::move(item));
    }
    add("ParamData", params);
  }
  if (TDataSource *master = FQuery->Datasource(); master && !master->Name().empty())
    add("Datasource", TStreamValue::Ident(master->Name()));
  return tl::stream::WriteObjectBinary(obj);
}

void TvizSelection::SetSubQuery(const std::string &Stream) {
  if (Stream.empty()) return;
  const TStreamObject obj = tl::stream::IsBinaryObjectStream(Stream) ? tl::stream::ReadObjectBinary(Stream, "SubQuery")
                                                                     : tl::stream::ParseObjectText(Stream, "SubQuery");
  // Everything is read first; the design query changes only when the whole stream was good.
  std::string database = FQuery->DatabaseName(), session = FQuery->SessionName();
  std::vector<std::string> sql;
  bool hasSql = false, live = FQuery->RequestLive(), paramCheck = FQuery->ParamCheck();
  std::vector<std::pair<std::string, TFieldType>> params;
  bool hasParams = false;
  std::string master;
  for (const TStreamProperty &p : obj.Properties) {
    const std::string &n = p.Name;
    if (SameText(n, "DatabaseName")) database = StringOf(p.Value, n);
    else if (SameText(n, "SessionName")) session = StringOf(p.Value, n);
    else if (SameText(n, "SQL.Strings") || SameText(n, "SQL")) {
      if (p.Value.Type != TStreamValue::vtList) throw EReadError("SubQuery.SQL: A list of strings expected");
      hasSql = true;
      for (const TStreamValue &v : p.Value.List) sql.push_back(StringOf(v, "SQL"));
    } else if (SameText(n, "RequestLive")) live = BoolOf(p.Value, n);
    else if (SameText(n, "ReadOnly")) live = !BoolOf(p.Value, n);
    else if (SameText(n, "ParamCheck")) paramCheck = BoolOf(p.Value, n);
    else if (SameText(n, "ParamData") || SameText(n, "Params")) {
      if (p.Value.Type != TStreamValue::vtCollection) throw EReadError("SubQuery.ParamData: A collection expected");
      hasParams = true;
      for (const TStreamCollectionItem &item : p.Value.Items) {
        std::string name;
        TFieldType type = ftUnknown;
        for (const TStreamProperty &ip : item.Properties) {
          if (SameText(ip.Name, "Name")) name = StringOf(ip.Value, "ParamData.Name");
          else if (SameText(ip.Name, "DataType") && ip.Value.Type == TStreamValue::vtIdent)
            type = FieldTypeOfName(ip.Value.Str);
        }
        if (!name.empty()) params.emplace_back(name, type);
      }
    } else if (SameText(n, "Datasource") || SameText(n, "MasterSource")) {
      if (p.Value.Type == TStreamValue::vtIdent) master = p.Value.Str;
    }
    // Other settings of the data-access layer (UniDirectional, fetch and cache options) have
    // no meaning here.
  }
  FQuery->Close();
  FQuery->SetDatabaseName(database);
  FQuery->SetSessionName(session);
  FQuery->SetParamCheck(paramCheck);
  FQuery->SetRequestLive(live);
  if (hasSql) {
    FQuery->SQL()->BeginUpdate();
    FQuery->SQL()->Clear();
    for (const std::string &line : sql) FQuery->SQL()->Add(line);
    FQuery->SQL()->EndUpdate();
  }
  if (hasParams)
    for (const auto &[name, type] : params)
      if (TParam *p = FQuery->Params().FindParam(name); p && type != ftUnknown) p->SetDataType(type);
  if (!master.empty() && Owner())
    if (auto *source = dynamic_cast<TDataSource *>(Owner()->FindComponent(master))) FQuery->SetDatasource(source);
  FWorkQuery->SetDatabaseName(database);
  FWorkQuery->SQL()->Assign(FQuery->SQL());
}

void TvizSelection::SetShowFilter(bool v) {
  FShowFilter = v;
  if (!v) ShowRecordsOnEmptyFilter = true;
}

bool TvizSelection::Enabled() const {
  if (FForm && FForm->grdSelectionGrid) return FForm->grdSelectionGrid->Enabled();
  return FEnabled;
}
void TvizSelection::SetEnabled(bool v) {
  FEnabled = v;
  if (FForm && FForm->grdSelectionGrid) FForm->grdSelectionGrid->SetEnabled(v);
}

std::string TvizSelection::BuildFilteredSQL(TUniQvQuery *target) const {
  const std::string design = FQuery->SQL()->Text();
  const std::string lower = LowerCase(design);
  size_t cut = lower.find("/*selfilter*/");
  if (cut == std::string::npos) {
    size_t g = lower.find("group by"), o = lower.find("order by");
    cut = std::min(g, o);
  }
  std::string head = cut == std::string::npos ? design : design.substr(0, cut);
  std::string tail = cut == std::string::npos ? std::string() : design.substr(cut);

  std::vector<std::string> groupTexts;
  std::vector<std::pair<std::string, Variant>> params;
  for (int g = 0; g < FFilterGroups->Count(); ++g) {
    TvizSelectionFilterGroup *group = FFilterGroups->GetGroup(g);
    std::string text;
    for (int i = 0; i < FFilters->Count(); ++i) {
      TvizSelectionFilter *f = FFilters->GetFilter(i);
      if (f->FilterGroup() != group->GroupName()) continue;
      if (!f->TurnedOn() && !f->Explicit()) continue;
      std::string cond = f->WhereClause();
      if (cond.empty()) continue;
      if (f->CustomFilter()) {
        Variant v;
        f->TypedValue(v);
        params.emplace_back(f->ParamName(), v);
      }
      if (!f->TurnedOn()) cond = "NOT (" + cond + ")";
      if (text.empty()) text = "(" + cond + ")";
      else text += std::string(group->InternalOperator() == boAnd ? "and " : "or ") + "(" + cond + ")";
    }
    if (text.empty() && group->Exclusive()) text = "(0=1)";
    if (!text.empty()) groupTexts.push_back(text);
  }

  const bool hasWhere = lower.find("where ") != std::string::npos;
  std::string sql = head;
  auto addLine = [&sql](const std::string &line) {
    // The added lines end as the statement's own lines do.
    if (!sql.empty() && !EndsWithNewline(sql)) sql += "\r\n";
    sql += line + "\r\n";
  };
  if (!groupTexts.empty()) {
    addLine(hasWhere ? (FilterAdditionalOperator == boAnd ? "and" : "or") : "where");
    for (size_t i = 0; i < groupTexts.size(); ++i) {
      std::string prefix = i == 0 ? "" : (FilterGroupOperator == boAnd ? "and " : "or ");
      addLine(prefix + "(" + groupTexts[i] + ")");
    }
  } else if (!ShowRecordsOnEmptyFilter) {
    addLine(hasWhere ? "and (0=1)" : "where (0=1)");
  }
  sql += tail;

  if (target) {
    target->SQL()->SetText(sql);
    target->Params().AssignValues(FQuery->Params());
    for (auto &[name, value] : params)
      if (TParam *p = target->FindParam(name)) {
        switch (value.VarType()) {
        case varDate: p->SetAsDateTime(value.AsDateTime()); break;
        default: p->SetValue(value); break;
        }
      }
  }
  return sql;
}

void TvizSelection::SetActive(bool v) {
  if (DataOrigin == sdoExternalDatasource && Dataset) {
    FDataSource->SetDataSet(Dataset);
    if (v) {
      if (!Dataset->Active()) {
        Dataset->Open();
        FOpenedExternal = true;
      }
    } else if (FOpenedExternal) {
      Dataset->Close();
      FOpenedExternal = false;
    }
    return;
  }
  if (v) {
    FWorkQuery->Close();
    FWorkQuery->SetDatabaseName(FQuery->DatabaseName().empty() ? DefaultDatabaseName : FQuery->DatabaseName());
    FWorkQuery->SetSessionName(FQuery->SessionName());
    FWorkQuery->SetParamCheck(FQuery->ParamCheck());
    FWorkQuery->SetRequestLive(FQuery->RequestLive());
    if (FQuery->Datasource()) FWorkQuery->SetDatasource(FQuery->Datasource());
    BuildFilteredSQL(FWorkQuery.get());
    FWorkQuery->Open();
    FDataSource->SetDataSet(FWorkQuery.get());
  } else {
    FQuery->Close();
    FWorkQuery->Close();
    FDataSource->SetDataSet(FQuery);
  }
}

bool TvizSelection::Active() const { return FQuery->Active(); }

void TvizSelection::AttachForm(TvizSelectionForm *form) {
  FForm = form;
  if (!form) return;
  form->AttachSelection(this);
  if (FTranslator) {
    FTranslator->Translate(form);
    form->SetTranslator(FTranslator);
  }
}

void TvizSelection::FormGone(TvizSelectionForm *form) {
  if (FForm != form) return;
  CollectValues();
  FForm = nullptr;
}

void TvizSelection::PrepareSelectionForm(TWinControl *host) {
  if (!FForm) AttachForm(TCustomForm::Create<TvizSelectionForm>(nullptr));
  FForm->Prepare(host);
}

void TvizSelection::ApplyPreset() {
  if (!FForm) return;
  const int idx = FValues.IndexOfName(FPresetField);
  if (idx < 0) return;
  const std::string values = FValues.ValueFromIndex(idx);
  FForm->ApplyPreset(FPresetField, values);
}

int TvizSelection::Execute(bool AlwaysShow) {
  PrepareSelectionForm(nullptr);
  if (!FForm) return 0;
  FForm->Hide();
  ApplyPreset();
  TDataSet *ds = FDataSource->DataSet();
  if (!AlwaysShow && ds && ds->Active() && ds->RecordCount() == 1) return mrOk;
  if (Application && Application->MainForm() && Application->MainForm() != FForm) {
    FForm->SetPopupMode(pmExplicit);
    FForm->SetPopupParent(Application->MainForm());
  }
  return FForm->ShowModal();
}

void TvizSelection::ShowInControl(TWinControl *Control) {
  PrepareSelectionForm(Control);
  if (FForm) {
    ApplyPreset();
    FForm->Show();
  }
}

void TvizSelection::SetValue(const std::string &FieldName, const std::string &Values) {
  if (Values.empty()) return;
  FPresetField = FieldName;
  FValues.SetValue(FieldName, Values);
  if (FForm) ApplyPreset();
}

void TvizSelection::CollectValues() {
  if (FCollecting) return;
  FCollecting = true;
  FValues.Clear();
  if (FForm) {
    try {
      FForm->CollectValues(FValues);
    } catch (...) {
      FCollecting = false;
      throw;
    }
  }
  FCollecting = false;
}

std::string TvizSelection::GetValue(const std::string &FieldName) {
  if (!FForm) return "";
  CollectValues();
  std::string stored;
  for (int i = 0; i < FValues.Count(); ++i)
    if (SameText(FValues.Names(i), FieldName)) {
      stored = FValues.ValueFromIndex(i);
      break;
    }
  std::vector<std::string> items = tl::ui::SplitCommaText(stored);
  if (items.size() == 1) return items.front();
  std::string r;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) r += ",";
    r += tl::ui::CommaItem(items[i], false);
  }
  return r;
}

int TvizSelection::SelectedCount() {
  if (!FForm) return -1;
  CollectValues();
  if (FValues.Count() == 0) return 0;
  // The first line as a whole (name, "=" and the values) split the same way: the name and its
  // first value stay one item, so the count is the number of values.
  return static_cast<int>(tl::ui::SplitCommaText(FValues.Strings(0)).size());
}

void TvizSelection::FocusGrid() {
  if (FForm && FForm->grdSelectionGrid && FForm->grdSelectionGrid->CanFocus()) FForm->grdSelectionGrid->SetFocus();
}

void TvizSelection::FreeSelectionForm() {
  if (!FForm) return;
  TvizSelectionForm *f = FForm;
  f->Free(); // detaches itself (FormGone) on the way
  FForm = nullptr;
}

void TvizSelection::GridSelectionChanged() {
  if (!OnSelectionChanged || !FForm) return;
  TvizDBGrid *grid = FForm->grdSelectionGrid;
  if (grid && grid->View()->MultiSelect() && grid->SelectedCount() == 0) return;
  OnSelectionChanged(this);
}
