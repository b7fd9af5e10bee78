#include "ui/controls/DBSearchGrid.h"

#include "db/UniQv.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/VirtualKeys.h"

TL_IMPLEMENT_COMPONENT(TDBSearchGrid, TDBGrid)
TL_IMPLEMENT_COMPONENT(DbGridVarst, TDBGrid)
// Filter frames and selection windows place the grid in their resources.
static const bool tl_dbsearchgrid_registered = (RegisterClass(TDBSearchGrid::StaticClass()), true);
TL_PUBLISHED(TDBSearchGrid) {
  P.Boolean("AutoOrder", [](const TDBSearchGrid *g) { return g->AutoOrder; }, [](TDBSearchGrid *g, bool v) { g->AutoOrder = v; });
  P.Boolean("AutoResize", [](const TDBSearchGrid *g) { return g->AutoResize; }, [](TDBSearchGrid *g, bool v) { g->AutoResize = v; });
  P.Integer("TimerInterval", &TDBSearchGrid::TimerInterval, &TDBSearchGrid::SetTimerInterval);
}

namespace {

std::function<void()> gBeep;

// The hints; the run-time translation replaces them at start-up.
const char *const HintText = "Toets (gedeeltelijke) %s in en druk op enter";
const char *const HintInteger = "Toets %s in en druk op enter";

bool IsTextField(const TField *f) { return dynamic_cast<const TStringField *>(f) != nullptr; }
bool IsIntegerField(const TField *f) {
  return dynamic_cast<const TIntegerField *>(f) || dynamic_cast<const TLargeintField *>(f);
}
bool IsNumericField(const TField *f) {
  return dynamic_cast<const TIntegerField *>(f) || dynamic_cast<const TFloatField *>(f);
}

// A digit key (top row or numeric pad) as its character, else 0.
char DigitOf(WORD key) {
  if (key >= '0' && key <= '9') return static_cast<char>(key);
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return static_cast<char>('0' + key - VK_NUMPAD0);
  return 0;
}

std::string QuotedValue(const TField *f) {
  if (!IsTextField(f)) return f->DisplayText();
  std::string v = f->AsString(), out = "\"";
  for (char c : v) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// The IN fragment of both grids: a first line "<column> IN (", one line per value (the first
// without prefix, the others beginning with ","), and ")".
std::unique_ptr<TStringList> SelectionLines(TCustomDBGrid *grid, TCustomCheckBox *selectAll,
                                            const std::string &selectField, const std::string &veldInSelect,
                                            bool useSelectedRows, const std::string &selectSelection) {
  TDataSet *ds = grid->DataSet();
  if (!grid->DataSource() || !ds) return nullptr;
  auto lines = std::make_unique<TStringList>();
  ds->DisableControls();
  struct Enable {
    TDataSet *ds;
    ~Enable() { ds->EnableControls(); }
  } enable{ds};
  TField *field = nullptr;
  if (selectField.empty()) {
    std::vector<TColumn *> cols = grid->VisibleColumns();
    if (!cols.empty()) field = cols[0]->Field();
  } else {
    for (TField *f : ds->Fields().List())
      if (AnsiUpperCase(f->FieldName()) == AnsiUpperCase(selectField)) field = f;
    if (!field && ds->FieldCount() > 0) field = ds->Fields()[0];
  }
  if (selectAll && selectAll->Checked()) return lines;
  lines->Add((veldInSelect.empty() ? (field ? field->FieldName() : std::string()) : veldInSelect) + " IN (");
  bool first = true;
  auto add = [&] {
    lines->Add((first ? "" : ",") + (field ? QuotedValue(field) : std::string()));
    first = false;
  };
  if (useSelectedRows) {
    TBookmarkList *rows = grid->SelectedRows();
    if (rows->Count() == 0) {
      add();
    } else {
      const TBookmark keep = ds->GetBookmark();
      for (int i = 0; i < rows->Count(); ++i) {
        ds->GotoBookmark(rows->Items(i));
        add();
      }
      ds->GotoBookmark(keep);
    }
  } else {
    TField *mark = ds->FieldByName(selectSelection);
    const TBookmark keep = ds->GetBookmark();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (mark->AsBoolean()) add();
    ds->GotoBookmark(keep);
  }
  lines->Add(")");
  return lines;
}

// Moving a column to the front of a query re-sorts it: the last line of its SQL is its sort
// line. Returns the new MaxChar (or -1 when the line was put back).
int Resort(TUniQvQuery *query, TField *field) {
  // What the new order needs of the field, read before closing frees the query's fields.
  const bool none = !field || field->Calculated();
  const bool lookup = field && field->Lookup();
  const std::string name = field ? field->FieldName() : std::string();
  const std::string keys = field ? field->KeyFields() : std::string();
  const int size = field && IsTextField(field) ? field->Size() : 20;
  query->Close();
  TStrings *sql = query->SQL();
  std::string old;
  if (sql->Count() > 0) {
    old = sql->Strings(sql->Count() - 1);
    sql->Delete(sql->Count() - 1);
  }
  if (none) {
    sql->Add(old);
    return -1;
  }
  if (lookup) {
    sql->Add("ORDER BY " + keys);
    return 20;
  }
  sql->Add("ORDER BY " + name + " ");
  return size;
}

} // namespace

void tl::ui::SetWarningBeep(std::function<void()> beep) { gBeep = std::move(beep); }
void tl::ui::WarningBeep() {
  if (gBeep) gBeep();
}

// ---------------------------------------------------------------- TDBSearchGrid

TDBSearchGrid::TDBSearchGrid(TComponent *AOwner) : TDBGrid(AOwner) {
  SetShowHint(true);
  SetOptions((Options() | dgRowSelect) & ~dgEditing);
  FTimer = new TTimer(this);
  FTimer->SetEnabled(false);
  FTimer->OnTimer = [this](TObject *) {
    FTimer->SetEnabled(false);
    if (FSavedAfterScroll) FSavedAfterScroll(FTimerDataSet);
  };
  TCustomDBGrid::OnColumnMoved = [this](TObject *, int from, int to) { ColumnMoved(from, to); };
}

TDBSearchGrid::~TDBSearchGrid() {
  if (FUseTimer) SetUseTimer(false);
}

TField *TDBSearchGrid::SearchField() const {
  std::vector<TColumn *> cols = VisibleColumns();
  return cols.empty() ? nullptr : cols[0]->Field();
}

void TDBSearchGrid::SetZoekString(const std::string &value) {
  FZoekString = value;
  LocateSearchText(false);
}

void TDBSearchGrid::ShowSearchText() {
  if (!ShowSearch) return;
  ShowSearch->SetText(FZoekString);
  ShowSearch->Repaint();
}

void TDBSearchGrid::LocateSearchText(bool FromFirst) {
  TField *f = SearchField();
  TDataSet *ds = DataSet();
  if (!f || !ds) return;
  Variant value;
  if (IsTextField(f)) {
    value = FZoekString;
  } else {
    int v = 0;
    if (!TryStrToInt(FZoekString, v)) {
      FZoekString.clear();
      return;
    }
    value = v;
  }
  if (f->Calculated() || f->Lookup()) return;
  try {
    if (FromFirst) ds->First();
    ds->Locate(f->FieldName(), value, loCaseInsensitive | loPartialKey);
  } catch (const std::exception &) {
    FZoekString.clear();
  }
}

bool TDBSearchGrid::KeyDown(WORD &key, TShiftState shift) {
  if (key == VK_F9) {
    FEditorMode = !FEditorMode;
    if (FEditorMode)
      SetOptions((Options() & ~dgRowSelect) | dgEditing);
    else
      SetOptions((Options() | dgRowSelect) & ~dgEditing);
    return TDBGrid::KeyDown(key, shift);
  }
  if (key == VK_UP || key == VK_DOWN) return TDBGrid::KeyDown(key, shift);
  if (!FEditorMode) {
    TField *f = SearchField();
    if (f && IsTextField(f)) {
      if (key >= 65 && key <= 91) {
        FZoekString += static_cast<char>(key);
        key = 0;
      } else if (char d = DigitOf(key)) {
        FZoekString += d;
        // The digit is the search's: the grid underneath would search by itself.
        key = 0;
      }
      if (MaxChar > 0 && static_cast<int>(FZoekString.size()) > MaxChar) {
        FZoekString.clear();
        tl::ui::WarningBeep();
      }
      LocateSearchText(false);
    } else if (f && IsNumericField(f)) {
      if (char d = DigitOf(key)) {
        FZoekString += d;
        key = 0;
      }
    }
    if (key == VK_BACK && !FZoekString.empty()) {
      FZoekString.pop_back();
      LocateSearchText(true);
    }
    if (key == VK_RETURN) {
      LocateSearchText(false);
      FZoekString.clear();
    }
    ShowSearchText();
  }
  if (key == 0) return true;
  return TDBGrid::KeyDown(key, shift);
}

int TDBSearchGrid::TitleColumnAt(int x, int y) {
  if (!(Options() & dgTitles) || MouseCoord(x, y).Y != -1) return -1;
  std::vector<TColumn *> cols = VisibleColumns();
  for (int c = 0; c < static_cast<int>(cols.size()); ++c) {
    const TRect r = CellRect(c, 0);
    if (r.Right > r.Left && y < r.Top && x >= r.Left && x < r.Right) return c;
  }
  return -1;
}

void TDBSearchGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TDBGrid::MouseDown(button, shift, x, y);
  if (button != mbRight) return;
  const int title = TitleColumnAt(x, y);
  std::vector<TColumn *> cols = VisibleColumns();
  if (title > 0) {
    const int from = cols[title]->Index();
    const int to = cols[0]->Index();
    cols[title]->SetIndex(to);
    ColumnMoved(from, to);
  }
}

void TDBSearchGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TDBGrid::MouseUp(button, shift, x, y);
  if (button == mbRight && TitleColumnAt(x, y) >= 0) {
    FTitleClicked = true;
    FPopupAllowed = false;
  } else {
    FTitleClicked = false;
    FPopupAllowed = true;
  }
}

void TDBSearchGrid::ColumnMoved(int fromIndex, int toIndex) {
  auto *query = dynamic_cast<TUniQvQuery *>(DataSet());
  if (AutoOrder && query) {
    if (BeforeColumnMoved) BeforeColumnMoved(this);
    std::vector<TColumn *> cols = VisibleColumns();
    TField *field = cols.empty() ? nullptr : cols[0]->Field();
    const std::string title = cols.empty() ? std::string() : cols[0]->Title()->Caption();
    const int maxChar = Resort(query, field);
    if (maxChar >= 0) MaxChar = maxChar;
    FZoekString.clear();
    ShowSearchText();
    if (ShowSearchName) ShowSearchName->SetCaption(title);
    query->Open();
  }
  FHintPrepared = false;
  if (OnColumnMoved) OnColumnMoved(this, fromIndex, toIndex);
}

void TDBSearchGrid::AlignIntegerColumns() {
  for (int i = 0; i < Columns()->Count(); ++i) {
    TColumn *c = Columns()->Items(i);
    if (c->Field() && IsIntegerField(c->Field())) c->SetAlignment(taLeftJustify);
  }
}

void TDBSearchGrid::InstallAfterOpen() {
  TDataSet *ds = DataSet();
  if (!AutoAlign || !ds || ds->AfterOpen) return;
  ds->AfterOpen = [this](TDataSet *) { AlignIntegerColumns(); };
}

void TDBSearchGrid::PrepareHint() {
  TDataSet *ds = DataSet();
  std::vector<TColumn *> cols = VisibleColumns();
  if (!ds || !ds->Active() || cols.empty() || !cols[0]->Field()) return;
  TField *f = cols[0]->Field();
  const std::string caption = cols[0]->Title()->Caption();
  if (IsTextField(f))
    SetHint(Format(HintText, {caption}));
  else if (IsIntegerField(f))
    SetHint(Format(HintInteger, {caption}));
}

void TDBSearchGrid::MouseMove(TShiftState shift, int x, int y) {
  TDBGrid::MouseMove(shift, x, y);
  if (!FHintPrepared) {
    FHintPrepared = true;
    if (ComponentState() & csDesigning) {
      SetHint("");
    } else {
      InstallAfterOpen();
      PrepareHint();
    }
  }
  if (AutoSelect && CanFocus()) SetFocus();
}

void TDBSearchGrid::Resized() {
  TDBGrid::Resized();
  if (!AutoResize || (ComponentState() & (csDesigning | csLoading)) || Columns()->Count() < 2) return;
  constexpr int ScrollBarWidth = 17;
  const int available = Width() - ScrollBarWidth - ((Options() & dgIndicator) ? IndicatorOffset() : 5);
  int used = 0;
  for (int i = 0; i < Columns()->Count(); ++i) used += Columns()->Items(i)->Width();
  TColumn *second = Columns()->Items(1);
  const int diff = available - used;
  if (diff > 0)
    second->SetWidth(second->Width() + diff);
  else if (diff < 0 && second->Width() + diff > 0)
    second->SetWidth(second->Width() + diff);
}

int TDBSearchGrid::TimerInterval() const { return static_cast<int>(FTimer->Interval()); }
void TDBSearchGrid::SetTimerInterval(int value) { FTimer->SetInterval(static_cast<unsigned>(value)); }

void TDBSearchGrid::Scrolling(TDataSet *DataSet) {
  FTimerDataSet = DataSet;
  FTimer->SetEnabled(false);
  FTimer->SetEnabled(true);
}

void TDBSearchGrid::SetUseTimer(bool value) {
  TDataSet *ds = DataSet();
  if (!DataSource() || !ds || value == FUseTimer) return;
  FUseTimer = value;
  if (value) {
    FSavedAfterScroll = ds->AfterScroll;
    ds->AfterScroll = [this](TDataSet *d) { Scrolling(d); };
  } else {
    FTimer->SetEnabled(false);
    ds->AfterScroll = FSavedAfterScroll;
    FSavedAfterScroll = nullptr;
  }
}

std::unique_ptr<TStringList> TDBSearchGrid::GetSelectionList() {
  return SelectionLines(this, SelectAll, SelectField, VeldInSelect, UseSelectedRows, SelectSelection);
}

// ---------------------------------------------------------------- DbGridVarst

DbGridVarst::DbGridVarst(TComponent *AOwner) : TDBGrid(AOwner) {
  TCustomDBGrid::OnColumnMoved = [this](TObject *, int, int) { ColumnMoved(); };
}

void DbGridVarst::LocateSearchText() {
  std::vector<TColumn *> cols = VisibleColumns();
  TField *f = cols.empty() ? nullptr : cols[0]->Field();
  TDataSet *ds = DataSet();
  if (!f || !ds || f->Calculated() || f->Lookup()) return;
  try {
    if (IsTextField(f)) {
      ds->Locate(f->FieldName(), ZoekString, loCaseInsensitive | loPartialKey);
    } else {
      int v = 0;
      if (!TryStrToInt(ZoekString, v)) {
        ZoekString.clear();
        return;
      }
      ds->Locate(f->FieldName(), v, 0);
    }
  } catch (const std::exception &) {
    ZoekString.clear();
  }
}

bool DbGridVarst::KeyDown(WORD &key, TShiftState shift) {
  if (key == VK_UP || key == VK_DOWN) return TDBGrid::KeyDown(key, shift);
  std::vector<TColumn *> cols = VisibleColumns();
  TField *f = cols.empty() ? nullptr : cols[0]->Field();
  if (f && IsTextField(f)) {
    if (key == VK_SPACE) {
      ZoekString += ' ';
    } else if (key >= 65 && key <= 91) {
      ZoekString += static_cast<char>(key);
      key = 0;
    } else if (key == 187) {
      ZoekString += static_cast<char>(187);
    } else if (char d = DigitOf(key)) {
      ZoekString += d;
      key = 0; // the grid underneath would search by itself
    }
    if (MaxChar > 0 && static_cast<int>(ZoekString.size()) > MaxChar) {
      ZoekString.clear();
      tl::ui::WarningBeep();
    }
    LocateSearchText();
  } else if (f && IsNumericField(f)) {
    if (char d = DigitOf(key)) {
      ZoekString += d;
      key = 0;
    }
  }
  if (key == VK_BACK && !ZoekString.empty()) {
    ZoekString.pop_back();
    if (TDataSet *ds = DataSet()) ds->First();
    LocateSearchText();
  }
  if (key == VK_RETURN) {
    LocateSearchText();
    ZoekString.clear();
  }
  if (ShowSearch) {
    ShowSearch->SetText(ZoekString);
    ShowSearch->Repaint();
  }
  if (key == 0) return true;
  return TDBGrid::KeyDown(key, shift);
}

void DbGridVarst::ColumnMoved() {
  auto *query = dynamic_cast<TUniQvQuery *>(DataSet());
  if (!AutoOrder || !query) return;
  std::vector<TColumn *> cols = VisibleColumns();
  Resort(query, cols.empty() ? nullptr : cols[0]->Field());
  query->Open();
}

void DbGridVarst::MouseMove(TShiftState shift, int x, int y) {
  TDBGrid::MouseMove(shift, x, y);
  if (!FHintPrepared) {
    FHintPrepared = true;
    if (TDataSet *ds = DataSet()) {
      ds->AfterOpen = [this](TDataSet *) {
        for (int i = 0; i < Columns()->Count(); ++i) {
          TColumn *c = Columns()->Items(i);
          if (c->Field() && IsIntegerField(c->Field())) c->SetAlignment(taLeftJustify);
        }
      };
      std::vector<TColumn *> cols = VisibleColumns();
      if (ds->Active() && !cols.empty() && cols[0]->Field()) {
        TField *f = cols[0]->Field();
        const std::string caption = cols[0]->Title()->Caption();
        if (IsTextField(f))
          SetHint(Format(HintText, {caption}));
        else if (IsIntegerField(f))
          SetHint(Format(HintInteger, {caption}));
      }
    }
  }
  if (CanFocus()) SetFocus();
}

std::unique_ptr<TStringList> DbGridVarst::GetSelectionList() {
  return SelectionLines(this, SelectAll, SelectField, VeldInSelect, true, std::string());
}
