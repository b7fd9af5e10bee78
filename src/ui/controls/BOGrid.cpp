#include "ui/controls/BOGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/VirtualKeys.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_CLASS(TValuesList, TStringList)
TL_IMPLEMENT_CLASS(TBOColumn, TBO)
TL_IMPLEMENT_CLASS(TBOColumnItem, TCollectionItem)
TL_IMPLEMENT_CLASS(TBOColumnCollection, TOwnedCollection)
TL_IMPLEMENT_COMPONENT(TBOGrid, TDrawGrid)
static const bool tl_bogrid_registered = (RegisterClass(TBOGrid::StaticClass()), true);

namespace {
const std::initializer_list<const char *> kBOFieldTypes{
    "ftUnknown", "ftString", "ftSmallint", "ftInteger", "ftWord", "ftBoolean", "ftFloat", "ftCurrency", "ftBCD",
    "ftDate", "ftTime", "ftDateTime", "ftBytes", "ftVarBytes", "ftAutoInc", "ftBlob", "ftMemo", "ftGraphic",
    "ftFmtMemo", "ftParadoxOle", "ftDBaseOle", "ftTypedBinary", "ftCursor", "ftFixedChar", "ftWideString", "ftLargeint",
    "ftADT", "ftArray", "ftReference", "ftDataSet", "ftVariant", "ftGuid", "ftTimeStamp", "ftColor", "ftFont"};
const std::initializer_list<const char *> kAlign{"taLeftJustify", "taRightJustify", "taCenter"};
} // namespace

TL_PUBLISHED(TBOColumn) {
  P.String("Name", &TBOColumn::Name, &TBOColumn::SetName);
  P.String("Caption", &TBOColumn::Caption, &TBOColumn::SetCaption);
  P.Boolean("ReadOnly", &TBOColumn::ReadOnly, &TBOColumn::SetReadOnly);
  P.Integer("Width", &TBOColumn::Width, &TBOColumn::SetWidth);
  P.Integer("ColOrder", &TBOColumn::ColOrder, &TBOColumn::SetColOrder);
  P.Enum("Align", &TBOColumn::Align, &TBOColumn::SetAlign, kAlign, "TAlignment");
  P.Integer("ColumnColor", &TBOColumn::ColumnColor, &TBOColumn::SetColumnColor).TypeName = "TColor";
  P.Integer("FxColumnColor", &TBOColumn::FxColumnColor, &TBOColumn::SetFxColumnColor).TypeName = "TColor";
  P.Object<TFont>("Font", &TBOColumn::Font, &TBOColumn::SetFont);
  P.Object<TFont>("FxFont", &TBOColumn::FxFont, &TBOColumn::SetFxFont);
  P.Enum("FieldType", &TBOColumn::FieldType, &TBOColumn::SetFieldType, kBOFieldTypes, "TBOFieldType");
  P.Integer("FieldPrecision", &TBOColumn::FieldPrecision, &TBOColumn::SetFieldPrecision);
  P.Boolean("Resizable", &TBOColumn::Resizable, &TBOColumn::SetResizable);
}

TL_PUBLISHED(TBOColumnItem) {
  auto col = [](const TBOColumnItem *i) { return i->Column(); };
  P.String("Name", [col](const TBOColumnItem *i) { return col(i)->Name(); }, [](TBOColumnItem *i, const std::string &v) { i->Column()->SetName(v); });
  P.String("Caption", [col](const TBOColumnItem *i) { return col(i)->Caption(); }, [](TBOColumnItem *i, const std::string &v) { i->SetCaption(v); });
  P.Boolean("ReadOnly", [col](const TBOColumnItem *i) { return col(i)->ReadOnly(); }, [](TBOColumnItem *i, bool v) { i->Column()->SetReadOnly(v); });
  P.Integer("Width", [col](const TBOColumnItem *i) { return col(i)->Width(); }, [](TBOColumnItem *i, int v) { i->Column()->SetWidth(v); });
  P.Integer("ColOrder", [col](const TBOColumnItem *i) { return col(i)->ColOrder(); }, [](TBOColumnItem *i, int v) { i->Column()->SetColOrder(v); });
  P.Enum("FieldType", [col](const TBOColumnItem *i) { return col(i)->FieldType(); },
         [](TBOColumnItem *i, TBOFieldType v) { i->Column()->SetFieldType(v); }, kBOFieldTypes, "TBOFieldType");
  P.Integer("Precision", [col](const TBOColumnItem *i) { return col(i)->FieldPrecision(); },
            [](TBOColumnItem *i, int v) { i->Column()->SetFieldPrecision(v); });
  P.Boolean("Resizable", [col](const TBOColumnItem *i) { return col(i)->Resizable(); }, [](TBOColumnItem *i, bool v) { i->Column()->SetResizable(v); });
  P.Object<TStringList>("Values", [](const TBOColumnItem *i) { return static_cast<TStringList *>(i->Column()->Values()); });
}

TL_PUBLISHED(TBOGrid) {
  P.Object<TBOColumnCollection>("BOColumns", &TBOGrid::BOColumns);
  P.Boolean("ShowNrCrt", &TBOGrid::ShowNrCrt, &TBOGrid::SetShowNrCrt).Default = true;
  P.Boolean("ShowHeader", &TBOGrid::ShowHeader, &TBOGrid::SetShowHeader);
  P.Integer("FixedColWidth", &TBOGrid::FixedColWidth, &TBOGrid::SetFixedColWidth);
  P.Boolean("AutoSizeColumns", &TBOGrid::AutoSizeColumns, &TBOGrid::SetAutoSizeColumns);
  P.Boolean("AllowDrag", &TBOGrid::AllowDrag, &TBOGrid::SetAllowDrag);
  P.Object<TStringList>("LineColors", &TBOGrid::LineColors);
  P.Integer("SelBkg", &TBOGrid::SelBkg, &TBOGrid::SetSelBkg).TypeName = "TColor";
  P.Boolean("Selected", &TBOGrid::Selected, &TBOGrid::SetSelected);
  P.Integer("SelectedColor", &TBOGrid::SelectedColor, &TBOGrid::SetSelectedColor).TypeName = "TColor";
  P.Integer("ColsCount", &TBOGrid::ColsCount);
  P.Integer("RowsCount", &TBOGrid::RowsCount);
  P.Integer("SortedCol", &TBOGrid::SortedCol);
  P.Event("OnChangeSelection", &TBOGrid::OnChangeSelection);
  P.Event("OnChangeBO", &TBOGrid::OnChangeBO, "TOnChangeEvent");
  P.Event("OnChangeOrder", &TBOGrid::OnChangeOrder, "TOnChangeOrder");
  P.Event("AfterSort", &TBOGrid::AfterSort, "TAfterSortEvent");
  P.Event("OnGetColor", &TBOGrid::OnGetColor, "TGetCellColorEvent");
  P.Event("BOdblClick", &TBOGrid::BOdblClick, "TBODblClick");
}

// ---------------------------------------------------------------- columns

TBOColumn::TBOColumn(const std::string &name, const std::string &caption, int width, bool readOnly, const std::string &values,
                     bool resizable)
    : FName(name), FCaption(caption), FReadOnly(readOnly), FWidth(width), FFont(std::make_unique<TFont>()),
      FFxFont(std::make_unique<TFont>()), FResizable(resizable), FValues(std::make_unique<TValuesList>()) {
  FValues->SetText(values);
}

void TBOColumn::SetOnBOColumnChanged(TNotifyEvent e) {
  FOnChanged = std::move(e);
  if (FOnChanged) FOnChanged(this);
}

TBOColumnItem::TBOColumnItem(TCollection *collection, TBOColumn *column) : TCollectionItem(nullptr) {
  auto *owner = dynamic_cast<TBOColumnCollection *>(collection);
  if (!column) {
    column = new TBOColumn("Name", "Caption", 100, false, "", false);
    column->SetColumnColor(clWindow);
    if (owner && owner->Grid()) column->SetFxColumnColor(owner->Grid()->FixedColor());
  }
  FColumn = column;
  if (collection) {
    SetCollection(collection);
    if (owner) owner->ColumnList.Add(column);
  }
  FColumn->SetColOrder(Index());
}

std::string TBOColumnItem::DisplayName() const {
  if (FColumn->Name() == "Name") return "Item " + std::to_string(Index());
  return FColumn->Name() + "-" + FColumn->Caption();
}

void TBOColumnItem::Assign(const TPersistent *source) {
  if (auto *other = dynamic_cast<const TBOColumnItem *>(source)) {
    FColumn = other->FColumn;
    return;
  }
  TCollectionItem::Assign(source);
}

void TBOColumnItem::SetCaption(const std::string &v) {
  FColumn->SetCaption(v);
  if (auto *owner = dynamic_cast<TBOColumnCollection *>(Collection()))
    if (TBOGrid *g = owner->Grid()) g->UpdateLayout();
}

TBOColumnCollection::TBOColumnCollection(TBOGrid *grid)
    : TOwnedCollection(grid, TBOColumnItem::StaticClass(), [](TCollection *c) { return new TBOColumnItem(c); }) {}

TBOGrid *TBOColumnCollection::Grid() const { return dynamic_cast<TBOGrid *>(Owner()); }

void TBOColumnCollection::AddColumn(TBOColumn *column) {
  // The item appends the column to the column list itself.
  new TBOColumnItem(this, column);
  if (TBOGrid *g = Grid()) g->UpdateLayout();
}

// ---------------------------------------------------------------- grid

TBOGrid::TBOGrid(TComponent *AOwner)
    : TDrawGrid(AOwner), FColumns(std::make_unique<TBOColumnCollection>(this)), FOwnList(std::make_unique<TBOList>()),
      FLineColors(std::make_unique<TStringList>()) {
  FList = FOwnList.get();
  SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goDrawFocusSelected | goColSizing);
  SetDefaultRowHeight(16);
  SetShowHint(true);
  FFilterPanel = new TPanel(this);
  FFilterPanel->SetParent(this);
  FFilterPanel->SetVisible(false);
  FFilterPanel->SetBounds(0, 0, 120, 18);
  FFilterPanel->SetCaption("Filtru: ");
  FFilterPanel->SetAlignment(taLeftJustify);
  FFilterEdit = new TEdit(this);
  FFilterEdit->SetParent(FFilterPanel);
  FFilterEdit->SetBounds(30, 1, 90, 16);
  FFilterEdit->SetBorderStyle(bsNone);
  FFilterEdit->SetAutoSelect(false);
  FFilterEdit->OnChange = [this](TObject *) { FilterChanged(); };
  FFilterEdit->OnKeyDown = [this](TObject *, WORD &key, TShiftState) {
    if (key == VK_RETURN || key == VK_ESCAPE) {
      if (key == VK_ESCAPE) {
        FFilterEdit->SetText("");
        if (OnChangeSelection) OnChangeSelection(this);
      }
      FFilterPanel->SetVisible(false);
      if (CanFocus()) SetFocus();
      key = 0;
    }
  };
  FTextEditor = new TEdit(this);
  FTextEditor->SetParent(this);
  FTextEditor->SetVisible(false);
  FTextEditor->SetBorderStyle(bsNone);
  FTextEditor->OnKeyDown = [this](TObject *, WORD &key, TShiftState) {
    if (key == VK_RETURN) {
      StoreEdit();
      key = 0;
    } else if (key == VK_ESCAPE) {
      FTextEditor->SetVisible(false);
      if (CanFocus()) SetFocus();
      key = 0;
    }
  };
  FTimeEditor = new TDateTimePicker(this);
  FTimeEditor->SetParent(this);
  FTimeEditor->SetVisible(false);
  FTimeEditor->SetWidth(1);
  FTimeEditor->SetKind(dtkTime);
  FTimeEditor->SetFormat("HH:mm");
  FTimeEditor->OnKeyDown = [this](TObject *, WORD &key, TShiftState) {
    if (key == VK_TAB || key == VK_RETURN) {
      key = 0;
      StoreTime();
    } else if (key == VK_ESCAPE) {
      key = 0;
      HideTimeEditor();
    }
  };
  FTimeEditor->OnExit = [this](TObject *) { FTimeEditor->SetVisible(false); };
  // The pick list lies in the grid, so that it goes with it.
  auto *pick = new TComboBox(this);
  pick->SetParent(this);
  pick->SetVisible(false);
  pick->SetWidth(1);
  pick->SetStyle(csDropDownList);
  pick->SetDropDownCount(5);
  AttachPickList(pick);
  OnKeyDown = [this](TObject *s, WORD &key, TShiftState shift) { QuickFilterKey(s, key, shift); };
  UpdateLayout();
}

TBOGrid::~TBOGrid() = default;

void TBOGrid::SetShowNrCrt(bool v) {
  FShowNrCrt = v;
  FFixedColWidth = v ? 20 : 0;
  UpdateLayout();
}

TBOColumn *TBOGrid::ColumnOf(int gridCol) const { return gridCol >= 1 ? FColumns->Column(gridCol - 1) : nullptr; }

void TBOGrid::UpdateLayout() {
  if (FUpdating) return;
  SetColCount(FColumns->Count() + 1);
  SetColWidths(0, FShowNrCrt ? FFixedColWidth : 1);
  SetFixedCols(ColCount() > 1 ? 1 : 0);
  SetRowCount(FList->Count() + 1);
  SetFixedRows(RowCount() > 1 ? 1 : 0);
  for (int i = 0; i < FColumns->Count(); ++i) SetColWidths(i + 1, FColumns->Column(i)->Width());
  Invalidate();
}

void TBOGrid::BeginUpdate() {
  FSavedFilter = FList->FilterActive();
  FUpdating = true;
  Screen->SetCursor(crHourGlass);
}

void TBOGrid::EndUpdate() {
  FList->ApplyFilter(FSavedFilter);
  FUpdating = false;
  Screen->SetCursor(crDefault);
  UpdateLayout();
}

void TBOGrid::ResizeColumns(int availableWidth) {
  if (FAutoSizeColumns) {
    int fixed = 0, resizable = 0;
    std::vector<int> idx;
    for (int i = 0; i < FColumns->Count(); ++i) {
      TBOColumn *c = FColumns->Column(i);
      if (c->Resizable()) {
        idx.push_back(i);
        resizable += c->Width();
      } else {
        fixed += c->Width();
      }
    }
    const int share = availableWidth - fixed;
    // With no resizable width there is nothing to share out.
    if (!idx.empty() && resizable > 0) {
      std::vector<int> widths;
      int used = 0;
      for (size_t k = 0; k < idx.size(); ++k) {
        const int w = static_cast<int>(static_cast<double>(FColumns->Column(idx[k])->Width()) / resizable * share);
        widths.push_back(w);
        if (k + 1 < idx.size()) used += w;
      }
      widths.back() = share - used;
      for (size_t k = 0; k < idx.size(); ++k) FColumns->Column(idx[k])->SetWidth(widths[k]);
    }
  }
  for (int i = 0; i < FColumns->Count(); ++i) SetColWidths(i + 1, FColumns->Column(i)->Width());
}

void TBOGrid::DeleteCurrentRow() {
  if (FList->Count() == 0 || Row() < 1) return;
  // The object the row shows, found in the full list also while a filter is on.
  const int index = FList->FullIndexOf(FList->GetItem(Row() - 1));
  if (index >= 0) FList->Delete(index);
  UpdateLayout();
}

bool TBOGrid::Resolve(int ACol, int ARow, TObject *&obj, std::string &prop) const {
  TBOColumn *c = ColumnOf(ACol);
  if (!c || ARow < 1) return false;
  obj = FList->GetItem(ARow - 1);
  if (!obj) return false;
  const std::string &name = c->Name();
  if (name.find('.') != std::string::npos) obj = GetObjectByPath(obj, NormalizePropPath(PropPathOwner(name)));
  prop = NormalizePropPath(PropPathLeaf(name));
  return obj != nullptr;
}

void TBOGrid::GetCellValue(int ACol, int ARow, Variant &value) {
  value = Variant(std::string());
  if (FUpdating) return;
  TObject *obj = nullptr;
  std::string prop;
  if (!Resolve(ACol, ARow, obj, prop)) return;
  try {
    GetObjectPropValue(obj, prop, value);
    TBOColumn *c = ColumnOf(ACol);
    if (c->Values()->Count() > 0) value = Variant(c->Values()->Values(value.IsNullOrEmpty() ? std::string() : value.AsString()));
  } catch (const std::exception &) {
    value = Variant(std::string());
  }
}

std::string TBOGrid::GetCellText(int ACol, int ARow) {
  if (FUpdating || ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) return "";
  if (ACol == 0) return ARow == 0 ? "NrCrt." : IntToStr(ARow);
  TBOColumn *c = ColumnOf(ACol);
  if (!c) return "";
  if (ARow == 0) return c->Caption();
  TObject *obj = nullptr;
  std::string prop;
  if (!Resolve(ACol, ARow, obj, prop)) return "";
  Variant v;
  GetObjectPropValue(obj, prop, v);
  if (c->Values()->Count() > 0) return c->Values()->Values(v.IsNullOrEmpty() ? std::string() : v.AsString());
  if (v.IsNullOrEmpty()) return "";
  switch (c->FieldType()) {
  case TBOFieldType::ftInteger: return IntToStr(v.AsInt64());
  case TBOFieldType::ftBoolean: return (v.VarType() == varString ? SameText(v.AsString(), "True") : v.AsBoolean()) ? "X" : " ";
  case TBOFieldType::ftFloat: return FloatToStrF(v.AsFloat(), ffFixed, 12, c->FieldPrecision());
  case TBOFieldType::ftDate: return v.AsFloat() == 0 ? "" : FormatDateTime(FormatSettings.ShortDateFormat, std::floor(v.AsFloat()));
  case TBOFieldType::ftTime: return FormatDateTime("hh:nn", v.AsFloat());
  case TBOFieldType::ftDateTime: return v.AsFloat() == 0 ? "" : DateTimeToStr(v.AsFloat());
  case TBOFieldType::ftColor: return ColorToString(static_cast<TColor>(v.AsInt64()));
  default: return v.AsString();
  }
}

void TBOGrid::PaintCell(TCanvas *c, int ACol, int ARow, const TRect &r, TGridDrawState state) {
  if (FUpdating) return;
  TColor bg = clWindow, fg = clBlack;
  c->Font()->SetStyle(0);
  if (ACol == 0) {
    bg = FSelected ? FSelectedColor : FixedColor();
  } else if (TBOColumn *col = ColumnOf(ACol)) {
    if (ARow == 0) {
      bg = FSelected ? FSelectedColor : col->FxColumnColor();
      c->SetFont(col->FxFont());
      fg = col->FxFont()->Color();
    } else {
      bg = col->ColumnColor();
      c->SetFont(col->Font());
      fg = col->Font()->Color();
      if (OnGetColor) OnGetColor(this, FList->GetItem(ARow - 1), ACol, ARow, state, fg, bg);
      else if (FLineColors->Count() > 0) bg = static_cast<TColor>(StrToIntDef(FLineColors->Strings(ARow % FLineColors->Count()), bg));
      if (state & gdSelected) {
        bg = FSelBkg;
        fg = clWhite;
        c->Font()->SetStyle(fsBold);
      }
    }
  }
  c->Brush()->SetColor(bg);
  c->FillRect(r);
  c->Font()->SetColor(fg);
  c->Brush()->SetStyle(bsClear);
  const std::string text = GetCellText(ACol, ARow);
  const int width = r.Right - r.Left;
  int d = std::max(0, width - c->TextWidth(text) - 2);
  if (TBOColumn *col = ColumnOf(ACol)) {
    if (col->Align() == taLeftJustify) d = 0;
    else if (col->Align() == taCenter) d /= 2;
    else if (ARow == 0) d = std::max(0, d - 10);
  }
  c->TextRect(r, r.Left + d + 2, r.Top + 1, text);
  c->Brush()->SetStyle(bsSolid);
}

bool TBOGrid::DrawCell(int ACol, int ARow, const TRect &ARect, TGridDrawState AState) {
  PaintCell(Canvas(), ACol, ARow, ARect, AState);
  return true;
}

void TBOGrid::SortByColumn(int c) {
  if (FList->FullCount() <= 1 || !ColumnOf(c)) return;
  FSortedCol = FSortedCol == c ? -c : c;
  TBOColumn *col = ColumnOf(c);
  FList->ValueMap.SetText(col->Values()->Text());
  Screen->SetCursor(crHourGlass);
  FList->Sort(col->Name(), FSortedCol > 0);
  Screen->SetCursor(crDefault);
  Invalidate();
  if (AfterSort) AfterSort(this, c);
}

void TBOGrid::HeaderClicked(int ACol, TShiftState) {
  FTextEditor->SetVisible(false);
  SortByColumn(ACol);
}

void TBOGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TDrawGrid::MouseDown(button, shift, x, y);
  int col = -1, row = -1;
  MouseToCell(x, y, col, row);
  FLastDownOnData = col >= 1 && row >= 1;
  if (FLastDownOnData && FAllowDrag) {
    FDragging = true;
    FDragRow = row;
  }
  FTextEditor->SetVisible(false);
  if (button != mbLeft) return;
  if (row == 0) SortByColumn(col);
  else if (FLastDownOnData && OnChangeSelection) OnChangeSelection(this);
}

void TBOGrid::MouseMove(TShiftState shift, int x, int y) {
  TDrawGrid::MouseMove(shift, x, y);
  if (!FDragging) return;
  int col = -1, row = -1;
  MouseToCell(x, y, col, row);
  if (col < 1 || row < 1 || row == FDragRow || row - 1 >= FList->FullCount() || FDragRow - 1 >= FList->FullCount()) return;
  FList->Exchange(row - 1, FDragRow - 1);
  FDragRow = row;
  Invalidate();
  if (OnChangeOrder) OnChangeOrder(this, row, row);
}

void TBOGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TDrawGrid::MouseUp(button, shift, x, y);
  FDragging = false;
}

void TBOGrid::DblClick() {
  FDragging = false;
  if (FList->FullCount() == 0 || !FLastDownOnData) return;
  if (BOdblClick) {
    TBO *obj = SelectedBO();
    BOdblClick(this, obj, Col(), Row());
    return;
  }
  TBOColumn *c = ColumnOf(Col());
  if (!c) return;
  if (c->FieldType() == TBOFieldType::ftBoolean) {
    if (c->ReadOnly()) return;
    TBO *obj = SelectedBO();
    Variant v;
    GetObjectPropValue(obj, c->Name(), v);
    const bool b = v.VarType() == varString ? SameText(v.AsString(), "True") : (!v.IsNullOrEmpty() && v.AsBoolean());
    TBO::SetPropValue(obj, c->Name(), Variant(!b));
    Invalidate();
    return;
  }
  StartEdit();
}

TObject *TBOGrid::GetCellObject(int ACol, int ARow) {
  if (FUpdating) return nullptr;
  TObject *obj = nullptr;
  std::string prop;
  if (!Resolve(ACol, ARow, obj, prop) || !IsPublishedProp(obj, prop) || PropType(obj, prop) != tkClass) return nullptr;
  return GetObjectProp(obj, prop);
}

void TBOGrid::StartEdit() {
  TBOColumn *c = ColumnOf(Col());
  if (!c || c->ReadOnly() || Row() < 1) return;
  if (c->FieldType() == TBOFieldType::ftColor) {
    Variant v;
    GetCellValue(Col(), Row(), v);
    TColor start = clBlack;
    try {
      if (!v.IsNullOrEmpty()) start = static_cast<TColor>(v.AsInt64());
    } catch (const std::exception &) {
      // a value that is no colour or date starts the dialog from its default
    }
    if (!FColorDialog) FColorDialog = new TColorDialog(this);
    FColorDialog->SetColor(start);
    if (!FColorDialog->Execute()) return;
    TObject *obj = nullptr;
    std::string prop;
    if (Resolve(Col(), Row(), obj, prop)) TBO::SetPropValue(obj, prop, Variant(static_cast<int>(FColorDialog->Color())));
    Invalidate();
    return;
  }
  if (c->FieldType() == TBOFieldType::ftFont) {
    if (!FFontDialog) FFontDialog = new TFontDialog(this);
    if (auto *font = dynamic_cast<TFont *>(GetCellObject(Col(), Row()))) FFontDialog->Font()->Assign(font);
    if (!FFontDialog->Execute()) return;
    TObject *obj = nullptr;
    std::string prop;
    if (Resolve(Col(), Row(), obj, prop)) SetObjectPropByName(obj, prop, FFontDialog->Font());
    Invalidate();
    return;
  }
  FEditCol = Col();
  FEditRow = Row();
  const TRect r = CellRect(Col(), Row());
  if (c->Values()->Count() > 0) {
    FPickList->SetVisible(false);
    FPickList->Items()->Clear();
    for (int i = 0; i < c->Values()->Count(); ++i) FPickList->Items()->Add(c->Values()->ValueFromIndex(i));
    FPickList->Font()->Assign(c->Font());
    // Placed over the cell, in the coordinates of the pick list's parent.
    TPoint topLeft(r.Left, r.Top);
    if (FPickList->Parent() && FPickList->Parent() != this) topLeft = FPickList->Parent()->ScreenToClient(ClientToScreen(topLeft));
    FPickList->SetBounds(topLeft.X, topLeft.Y, c->Width(), r.Bottom - r.Top);
    FPickList->SetItemIndex(FPickList->Items()->IndexOf(GetCellText(Col(), Row())));
    FPickList->BringToFront();
    FPickList->SetVisible(true);
    if (FPickList->CanFocus()) FPickList->SetFocus();
    return;
  }
  if (c->FieldType() == TBOFieldType::ftTime) {
    FTimeEditor->SetBounds(r.Left, r.Top - 2, r.Right - r.Left, r.Bottom - r.Top);
    FTimeEditor->Font()->Assign(c->Font());
    FTimeEditor->Font()->SetSize(8);
    FTimeEditor->Font()->SetName("Tahoma");
    TObject *obj = nullptr;
    std::string prop;
    Variant v;
    if (Resolve(Col(), Row(), obj, prop)) GetObjectPropValue(obj, prop, v);
    double t = 0;
    try {
      if (!v.IsNullOrEmpty()) t = v.VarType() == varDate ? v.AsDateTime() : v.AsFloat();
    } catch (const std::exception &) {
      // a value that is no colour or date starts the dialog from its default
    }
    FTimeEditor->SetDateTime(t);
    FTimeEditor->SetVisible(true);
    FTimeEditor->BringToFront();
    if (FTimeEditor->CanFocus()) FTimeEditor->SetFocus();
    return;
  }
  FTextEditor->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  FTextEditor->Font()->Assign(c->Font());
  FTextEditor->SetText(GetCellText(Col(), Row()));
  FTextEditor->SetVisible(true);
  FTextEditor->BringToFront();
  if (FTextEditor->CanFocus()) FTextEditor->SetFocus();
}

void TBOGrid::AttachPickList(TComboBox *box) {
  FPickList = box;
  box->OnChange = [this](TObject *) {
    if (FPickList->Visible()) StorePick();
  };
  box->OnClick = [this](TObject *) {
    if (!FPickList->Visible()) return;
    StorePick();
    FPickList->SetVisible(false);
  };
  box->OnExit = [this](TObject *) { FPickList->SetVisible(false); };
  box->OnKeyDown = [this](TObject *, WORD &key, TShiftState) {
    if (key == VK_RETURN) {
      key = 0;
      StorePick();
    } else if (key == VK_ESCAPE) {
      key = 0;
    } else {
      return;
    }
    FPickList->SetVisible(false);
    if (CanFocus()) SetFocus();
  };
}

void TBOGrid::SetPickList(TComboBox *ComboBox) {
  if (!ComboBox || ComboBox == FPickList) return;
  TComboBox *own = FPickList;
  AttachPickList(ComboBox);
  if (own && own->Owner() == this) own->SetVisible(false);
}

void TBOGrid::StorePick() {
  TBOColumn *c = ColumnOf(FEditCol);
  TObject *obj = nullptr;
  std::string prop;
  const int index = FPickList->ItemIndex();
  if (!c || index < 0 || index >= c->Values()->Count() || !Resolve(FEditCol, FEditRow, obj, prop)) return;
  const std::string text = FPickList->Text();
  const std::string stored = c->Values()->Names(index);
  Variant value;
  bool ok = true;
  std::string kind;
  switch (c->FieldType()) {
  case TBOFieldType::ftInteger: {
    int i = 0;
    ok = TryStrToInt(stored, i);
    value = Variant(i);
    kind = " este eronata pentru un camp de tip Intreg";
    break;
  }
  case TBOFieldType::ftFloat: {
    double f = 0;
    ok = TryStrToFloat(stored, f);
    value = Variant(f);
    kind = " este eronata pentru un camp de tip Real";
    break;
  }
  case TBOFieldType::ftDateTime: {
    TDateTime d = 0;
    ok = TryStrToDate(stored, d);
    value = Variant::FromDate(d);
    kind = " este eronata pentru un camp de tip Data";
    break;
  }
  default:
    value = Variant(stored);
  }
  if (!ok) {
    MessageDlg(StringReplace(TranslateText("Valoarea:\"%s\"" + kind), "%s", text, 0), mtError,
               TMsgDlgButtons{mbOK});
    return;
  }
  TBO::SetPropValue(obj, prop, value);
  TBO *row = FEditRow >= 1 && FEditRow - 1 < FList->Count() ? FList->GetItem(FEditRow - 1) : nullptr;
  if (auto *bo = dynamic_cast<TBO *>(obj)) bo->Changed = true;
  Invalidate();
  if (OnChangeBO) OnChangeBO(this, row, NormalizePropPath(c->Name()), value, c->FieldType());
}

void TBOGrid::HideTimeEditor() {
  FTimeEditor->SetVisible(false);
  if (CanFocus()) SetFocus();
}

void TBOGrid::StoreTime() {
  TBOColumn *c = ColumnOf(FEditCol);
  TObject *obj = nullptr;
  std::string prop;
  if (c && Resolve(FEditCol, FEditRow, obj, prop)) {
    // Only the time of day is kept.
    const double dt = FTimeEditor->DateTime();
    const Variant value = Variant::FromDate(dt - std::floor(dt));
    TBO::SetPropValue(obj, prop, value);
    TBO *bo = dynamic_cast<TBO *>(obj);
    if (bo) bo->Changed = true;
    if (OnChangeBO) OnChangeBO(this, bo, NormalizePropPath(c->Name()), value, c->FieldType());
  }
  HideTimeEditor();
  if (Col() < ColCount() - 1) {
    FocusCell(Col() + 1, Row());
    StartEdit();
  }
}

void TBOGrid::StoreEdit() {
  TBOColumn *c = ColumnOf(FEditCol);
  TObject *obj = nullptr;
  std::string prop;
  const std::string text = FTextEditor->Text();
  auto done = [this] {
    FTextEditor->SetVisible(false);
    if (CanFocus()) SetFocus();
  };
  if (!c || !Resolve(FEditCol, FEditRow, obj, prop)) return done();
  Variant value;
  bool ok = true;
  std::string kind, suffix;
  switch (c->FieldType()) {
  case TBOFieldType::ftInteger: {
    int i = 0;
    ok = TryStrToInt(text, i);
    value = Variant(i);
    kind = " is wrong for Intreg";
    break;
  }
  case TBOFieldType::ftFloat: {
    double f = 0;
    ok = TryStrToFloat(text, f);
    value = Variant(f);
    kind = " is wrong for Real";
    break;
  }
  case TBOFieldType::ftTime:
  case TBOFieldType::ftDateTime: {
    TDateTime d = 0;
    ok = c->FieldType() == TBOFieldType::ftTime ? TryStrToTime(text, d) : TryStrToDate(text, d);
    value = Variant::FromDate(d);
    kind = " is wrong for Date:";
    suffix = FormatSettings.ShortDateFormat;
    break;
  }
  default:
    value = Variant(text);
  }
  if (!ok) {
    MessageDlg(StringReplace(TranslateText("Value:\"%s\"" + kind), "%s", text, 0) + suffix, mtError,
               TMsgDlgButtons{mbOK});
    return done();
  }
  TBO::SetPropValue(obj, prop, value);
  TBO *bo = dynamic_cast<TBO *>(obj);
  if (bo) bo->Changed = true;
  if (OnChangeBO) OnChangeBO(this, bo, NormalizePropPath(c->Name()), value, c->FieldType());
  done();
  Invalidate();
}

bool TBOGrid::KeyDown(WORD &key, TShiftState shift) {
  const bool used = TDrawGrid::KeyDown(key, shift);
  if ((key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT) && Row() >= 1 && OnChangeSelection)
    OnChangeSelection(this);
  if (key == VK_F2 || key == VK_RETURN) {
    if (TBOColumn *c = ColumnOf(Col()); c && !c->ReadOnly()) StartEdit();
  }
  if (OnKeyDown) OnKeyDown(this, key, shift);
  return used || key == 0;
}

void TBOGrid::QuickFilterKey(TObject *, WORD &key, TShiftState) {
  if (key == VK_BACK || key == VK_ESCAPE) {
    FFilterEdit->SetText("");
    FList->ApplyFilter(false);
    if (OnChangeSelection) OnChangeSelection(this);
    UpdateLayout();
    return;
  }
  if (key == 32 || (key >= 48 && key <= 97)) {
    int total = 0;
    for (int i = 0; i < ColCount(); ++i) total += ColWidths(i);
    const int top = Height() - 18 - (total > Width() ? 20 : 0);
    FFilterPanel->SetBounds(0, top, 120, 18);
    FFilterPanel->SetVisible(true);
    FFilterCol = Col();
    FFilterEdit->SetText(std::string(1, static_cast<char>(key)));
    if (FFilterEdit->CanFocus()) FFilterEdit->SetFocus();
    FFilterEdit->SetSelStart(1);
    key = 0;
  }
}

void TBOGrid::FilterChanged() {
  TBOColumn *c = ColumnOf(FFilterCol);
  const std::string text = FFilterEdit->Text();
  if (c && !text.empty()) {
    FList->SetFilter(NormalizePropPath(c->Name()) + "=" + text);
    FList->ValueMap.SetText(c->Values()->Text());
    FList->ApplyFilter(true);
    if (OnChangeSelection) OnChangeSelection(this);
  } else {
    FList->ApplyFilter(false);
  }
  UpdateLayout();
}
