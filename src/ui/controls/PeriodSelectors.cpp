#include "ui/controls/PeriodSelectors.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "platform/vcl/Dialogs.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_CLASS(TPeriodGrid, TStringGrid)
TL_IMPLEMENT_COMPONENT(TDaySelector, TPeriodGrid)
TL_IMPLEMENT_COMPONENT(TInvoiceSelector, TPeriodGrid)
TL_IMPLEMENT_COMPONENT(TDBDaySelector, TDaySelector)
TL_IMPLEMENT_COMPONENT(TDBInvoiceSelector, TInvoiceSelector)
static const bool tl_periodselectors_registered =
    (RegisterClass(TDaySelector::StaticClass()), RegisterClass(TInvoiceSelector::StaticClass()),
     RegisterClass(TDBDaySelector::StaticClass()), RegisterClass(TDBInvoiceSelector::StaticClass()), true);

TL_PUBLISHED(TDaySelector) {
  P.String("Selection", &TDaySelector::Selection, &TDaySelector::SetSelection);
  P.Enum("SelectionType", &TDaySelector::SelectionType, &TDaySelector::SetSelectionType,
         {"slYear", "slMonth", "slFourWeek", "slTwoWeek", "slWeek"}, "TDaySelection");
  P.Integer("ColorChecks", &TDaySelector::ColorChecks, &TDaySelector::SetColorChecks).TypeName = "TColor";
  P.Integer("ColorPreffered", &TDaySelector::ColorPreffered, &TDaySelector::SetColorPreffered).TypeName = "TColor";
  P.Integer("ColorWeek", &TDaySelector::ColorWeek, &TDaySelector::SetColorWeek).TypeName = "TColor";
  P.Integer("ColorWeekend", &TDaySelector::ColorWeekend, &TDaySelector::SetColorWeekend).TypeName = "TColor";
  P.Boolean("DrawCellText", &TDaySelector::DrawCellText, &TDaySelector::SetDrawCellText);
  P.Enum("DrawType", &TDaySelector::DrawType, &TDaySelector::SetDrawType, {"dtCross", "dtCheck"}, "TDayDrawType");
  P.Integer("MaxDayCount", &TDaySelector::MaxDayCount, &TDaySelector::SetMaxDayCount);
  P.Boolean("UseMaxDays", &TDaySelector::UseMaxDays, &TDaySelector::SetUseMaxDays);
  P.Event("OnChangeType", &TDaySelector::OnChangeType);
}
TL_PUBLISHED(TInvoiceSelector) {
  P.String("Selection", &TInvoiceSelector::Selection, &TInvoiceSelector::SetSelection);
  P.Enum("SelectionType", &TInvoiceSelector::SelectionType, &TInvoiceSelector::SetSelectionType,
         {"islYear", "islMonth", "islFourWeek", "islTwoWeek", "islWeek"}, "TInvoiceSelection");
  P.Integer("ColorChecks", &TInvoiceSelector::ColorChecks, &TInvoiceSelector::SetColorChecks).TypeName = "TColor";
  P.Integer("ColorPreffered", &TInvoiceSelector::ColorPreffered, &TInvoiceSelector::SetColorPreffered).TypeName = "TColor";
  P.Integer("ColorWeek", &TInvoiceSelector::ColorWeek, &TInvoiceSelector::SetColorWeek).TypeName = "TColor";
  P.Integer("ColorWeekend", &TInvoiceSelector::ColorWeekend, &TInvoiceSelector::SetColorWeekend).TypeName = "TColor";
  P.Boolean("DrawCellText", &TInvoiceSelector::DrawCellText, &TInvoiceSelector::SetDrawCellText);
  P.Enum("DrawType", &TInvoiceSelector::DrawType, &TInvoiceSelector::SetDrawType, {"idtCross", "idtCheck"}, "TInvoiceDrawType");
  P.Integer("MaxInvoiceFreqCount", &TInvoiceSelector::MaxInvoiceFreqCount, &TInvoiceSelector::SetMaxInvoiceFreqCount);
  P.Boolean("UseMaxInvoiceFreq", &TInvoiceSelector::UseMaxInvoiceFreq, &TInvoiceSelector::SetUseMaxInvoiceFreq);
  P.Event("OnChangeType", &TInvoiceSelector::OnChangeType);
}
TL_PUBLISHED(TDBDaySelector) {
  P.String("DataField", &TDBDaySelector::DataField, &TDBDaySelector::SetDataField);
  P.Object<TDataSource>("DataSource", &TDBDaySelector::DataSource, &TDBDaySelector::SetDataSource);
  P.Boolean("ReadOnly", &TDBDaySelector::ReadOnly, &TDBDaySelector::SetReadOnly).Default = true;
  P.Boolean("Direct", &TDBDaySelector::Direct, &TDBDaySelector::SetDirect).Default = false;
  P.Event("OnUpdateData", &TDBDaySelector::OnUpdateData, "TDataSetNotifyEvent");
}
TL_PUBLISHED(TDBInvoiceSelector) {
  P.String("DataField", &TDBInvoiceSelector::DataField, &TDBInvoiceSelector::SetDataField);
  P.Object<TDataSource>("DataSource", &TDBInvoiceSelector::DataSource, &TDBInvoiceSelector::SetDataSource);
  P.Boolean("ReadOnly", &TDBInvoiceSelector::ReadOnly, &TDBInvoiceSelector::SetReadOnly).Default = true;
  P.Boolean("Direct", &TDBInvoiceSelector::Direct, &TDBInvoiceSelector::SetDirect).Default = false;
  P.Event("OnUpdateData", &TDBInvoiceSelector::OnUpdateData, "TDataSetNotifyEvent");
}

namespace {

// Every operation reports its failure as "error" and the operation's number.
template <class F> auto Guard(int number, F f) -> decltype(f()) {
  try {
    return f();
  } catch (const std::exception &) {
    throw Exception("error " + std::to_string(number));
  }
}

std::string Zeros(size_t n) { return std::string(n, '0'); }
std::string Cut(const std::string &s, size_t n) { return s.substr(0, std::min(n, s.size())); }
// The text padded with "0" or cut to n characters.
std::string Sized(const std::string &s, size_t n) { return s.size() >= n ? s.substr(0, n) : s + Zeros(n - s.size()); }

// One mark in a cell: a cross or a check, in a pen of the given width.
void DrawMark(TCanvas *c, const TRect &r, bool cross, TColor colour, int width) {
  const TColor keepColour = c->Pen()->Color();
  const int keepWidth = c->Pen()->Width();
  c->Pen()->SetColor(colour);
  c->Pen()->SetWidth(width);
  if (cross) {
    c->MoveTo(r.Left + 3, r.Top + 3);
    c->LineTo(r.Right - 3, r.Bottom - 3);
    c->MoveTo(r.Left + 3, r.Bottom - 3);
    c->LineTo(r.Right - 3, r.Top + 3);
  } else {
    const int h = r.Bottom - r.Top, w = r.Right - r.Left;
    c->MoveTo(r.Left + 3, r.Top + h / 2);
    c->LineTo(r.Left + w / 2, r.Bottom - 1);
    c->LineTo(r.Right - 1, r.Top + 2);
  }
  c->Pen()->SetColor(keepColour);
  c->Pen()->SetWidth(keepWidth);
}

// The mark of period k of the selection, as the cell shows it.
void DrawPeriod(TCanvas *c, const TRect &r, const std::string &selection, int k, bool cross, TColor background,
                TColor checks, TColor preferred, int width) {
  c->Brush()->SetColor(background);
  c->FillRect(r);
  if (k < 1) return;
  if (k > static_cast<int>(selection.size())) {
    DrawMark(c, r, cross, clBlack, width);
    return;
  }
  switch (selection[static_cast<size_t>(k - 1)]) {
  case '0': DrawMark(c, r, cross, background, width); break;
  case '1': DrawMark(c, r, cross, checks, width); break;
  case '2': DrawMark(c, r, cross, preferred, width); break;
  default: break;
  }
}

void DrawHeader(TCanvas *c, const TRect &r, const std::string &text, TColor colour) {
  c->Brush()->SetColor(colour);
  c->FillRect(r);
  c->TextRect(r, r.Left + 2, r.Top + 2, text);
}

// Toggles period k; a tick beyond the limit is refused with the message. True when changed.
bool Toggle(std::string &selection, int k, bool useLimit, int limit) {
  if (k < 1 || k > static_cast<int>(selection.size())) return false;
  char &ch = selection[static_cast<size_t>(k - 1)];
  if (ch == '0') {
    if (useLimit && std::count(selection.begin(), selection.end(), '1') >= limit) {
      MessageDlg(TranslateText("Maximaal aantal dagen overschreden U dient de frequentie aanpassen"), mtInformation,
                 TMsgDlgButtons{mbOK});
      return false;
    }
    ch = '1';
    return true;
  }
  if (ch == '1') {
    ch = '0';
    return true;
  }
  return false;
}

// Column widths and the control's size from the widest header text.
void Size(TStringGrid *g, int extra, int headerRows, int dataRows, int dataHeight) {
  TBitmap measure(1, 1);
  measure.Canvas()->SetFont(g->Font());
  int widest = 0;
  for (int c = 0; c < g->ColCount(); ++c) widest = std::max(widest, measure.Canvas()->TextWidth(g->Cells(c, 0)));
  const int w = widest + extra;
  for (int c = 0; c < g->ColCount(); ++c) g->SetColWidths(c, w - 4);
  g->SetDefaultRowHeight(dataHeight);
  const int height = dataRows * (dataHeight + 2) + (headerRows > 0 ? 15 + 1 : 1);
  g->SetBounds(g->Left(), g->Top(), w * g->ColCount() - 6, height);
}

} // namespace

// ---------------------------------------------------------------- day selector

TDaySelector::TDaySelector(TComponent *AOwner) : TPeriodGrid(AOwner) {
  if (auto *parent = dynamic_cast<TWinControl *>(AOwner)) SetParent(parent);
  SetColCount(7);
  SetRowCount(2);
  SetFixedRows(1);
  SetFixedCols(0);
  for (int c = 0; c < 7; ++c) SetCells(c, 0, FormatSettings.ShortDayNames[c]);
  SetDefaultRowHeight(15);
}

void TPeriodGrid::SetSelection(const std::string &value) {
  Guard(2, [&] {
    if (value == FSelection) return;
    SelectionWillChange();
    FSelection = value;
    Invalidate();
  });
}

void TPeriodGrid::SetColorChecks(TColor c) { Guard(4, [&] { if (c != FColorChecks) { FColorChecks = c; Invalidate(); } }); }
void TPeriodGrid::SetColorPreffered(TColor c) { Guard(5, [&] { if (c != FColorPreffered) { FColorPreffered = c; Invalidate(); } }); }
void TPeriodGrid::SetColorWeek(TColor c) { Guard(6, [&] { if (c != FColorWeek) { FColorWeek = c; Invalidate(); } }); }
void TPeriodGrid::SetColorWeekend(TColor c) { Guard(7, [&] { if (c != FColorWeekend) { FColorWeekend = c; Invalidate(); } }); }

void TDaySelector::SetSelectionType(TDaySelection value) {
  if (value == FSelectionType) return;
  Guard(8, [&] {
    const TDaySelection from = FSelectionType;
    std::string s = FSelection;
    switch (value) {
    case slWeek: s = Cut(s, 7); break;
    case slTwoWeek: s = from == slYear ? Zeros(14) : from == slWeek ? s + Zeros(7) : Cut(s, 14); break;
    case slFourWeek: s = from == slYear ? Zeros(28) : from == slMonth ? Cut(s, 28) : from == slTwoWeek ? s + Zeros(14) : s + Zeros(21); break;
    // A month holds 31 days whatever the year selection held: a shorter text would leave days
    // the grid shows without a tick of their own.
    case slMonth: s = from == slYear ? Cut(s + Zeros(31), 31) : Zeros(31); break;
    case slYear: s = Zeros(7); break;
    }
    FSelection = s;
    FSelectionType = value;
    LayOut();
    if (OnChangeType) OnChangeType(this);
  });
}

void TDaySelector::LayOut() {
  struct L {
    int Rows, Height;
  };
  if (FSelectionType == slYear) {
    SetColCount(24);
    SetRowCount(28);
    SetFixedRows(0);
    for (int c = 0; c < 24; ++c) SetCells(c, 0, "");
    Size(this, 8, 0, 28, 10);
    return;
  }
  const L l = FSelectionType == slWeek ? L{2, 15} : FSelectionType == slTwoWeek ? L{3, 13} : FSelectionType == slFourWeek ? L{5, 10} : L{6, 10};
  SetColCount(7);
  SetRowCount(l.Rows);
  SetFixedRows(1);
  for (int c = 0; c < 7; ++c) SetCells(c, 0, FormatSettings.ShortDayNames[c]);
  Size(this, 8, 1, l.Rows - 1, l.Height);
}

void TDaySelector::ClearSelection() {
  Guard(9, [&] {
    const size_t n = FSelectionType == slWeek ? 7 : FSelectionType == slTwoWeek ? 14 : FSelectionType == slFourWeek ? 28
                     : FSelectionType == slMonth ? 31 : 7;
    SetSelection(Zeros(n));
  });
}

int TDaySelector::SelectedCount() const { return static_cast<int>(std::count(FSelection.begin(), FSelection.end(), '1')); }

int TDaySelector::PeriodOfCell(int col, int row) const {
  const int n = ColCount() * row + col;
  return n >= 7 ? n - 6 : 0;
}

bool TDaySelector::ToggleAt(int col, int row) {
  std::string s = FSelection;
  if (!Toggle(s, PeriodOfCell(col, row), FUseMaxDays, FMaxDayCount)) return false;
  SelectionWillChange();
  FSelection = s;
  Invalidate();
  return true;
}

void TDaySelector::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  Guard(3, [&] {
    int col = -1, row = -1;
    MouseToCell(x, y, col, row);
    if (col >= 0 && row >= 0) ToggleAt(col, row);
  });
  TStringGrid::MouseDown(button, shift, x, y);
}

void TDaySelector::PaintCell(TCanvas *canvas, int col, int row, const TRect &rect) {
  Guard(11, [&] {
    if (row < FixedRows()) DrawHeader(canvas, rect, Cells(col, row), FixedColor());
    else DrawPeriod(canvas, rect, FSelection, PeriodOfCell(col, row), FDrawType == dtCross, Color(), FColorChecks, FColorPreffered, 3);
  });
}

bool TDaySelector::DrawCell(int ACol, int ARow, const TRect &ARect, TGridDrawState) {
  PaintCell(Canvas(), ACol, ARow, ARect);
  return true;
}

// ---------------------------------------------------------------- invoice selector

TInvoiceSelector::TInvoiceSelector(TComponent *AOwner) : TPeriodGrid(AOwner) {
  if (auto *parent = dynamic_cast<TWinControl *>(AOwner)) SetParent(parent);
  SetColCount(12);
  SetRowCount(2);
  SetFixedRows(1);
  SetFixedCols(0);
  const char *letters[] = {"J", "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"};
  for (int c = 0; c < 12; ++c) SetCells(c, 0, letters[c]);
  SetDefaultRowHeight(15);
}


void TInvoiceSelector::SetSelectionType(TInvoiceSelection value) {
  if (value == FSelectionType) return;
  Guard(8, [&] {
    switch (value) {
    case islMonth: FSelection = std::string(12, '1'); break;
    case islFourWeek: FSelection = std::string(13, '1'); break;
    case islTwoWeek: FSelection = std::string(26, '1'); break;
    case islWeek: FSelection = std::string(52, '1'); break;
    case islYear: FSelection = "100000000000"; break;
    }
    FSelectionType = value;
    LayOut();
    if (OnChangeType) OnChangeType(this);
  });
}

void TInvoiceSelector::LayOut() {
  struct L {
    int Cols, Rows, Fixed, Height;
  };
  const L l = FSelectionType == islMonth     ? L{12, 2, 1, 13}
              : FSelectionType == islFourWeek ? L{13, 2, 0, 10}
              : FSelectionType == islTwoWeek  ? L{13, 3, 1, 13}
              : FSelectionType == islWeek     ? L{13, 4, 1, 13}
                                              : L{12, 2, 1, 13};
  SetColCount(l.Cols);
  SetRowCount(l.Rows);
  SetFixedRows(l.Fixed);
  if (FSelectionType == islMonth)
    for (int c = 0; c < 12; ++c) SetCells(c, 0, FormatSettings.ShortMonthNames[c]);
  else if (FSelectionType != islYear)
    for (int c = 0; c < 13; ++c) SetCells(c, 0, "P" + std::to_string(c + 1));
  Size(this, 2, l.Fixed, l.Rows - l.Fixed, l.Height);
}

bool TInvoiceSelector::ToggleAt(int col, int row) {
  std::string s = FSelection;
  if (!Toggle(s, PeriodOfCell(col, row), FUseMax, FMaxCount)) return false;
  SelectionWillChange();
  FSelection = s;
  Invalidate();
  return true;
}

void TInvoiceSelector::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  Guard(3, [&] {
    int col = -1, row = -1;
    MouseToCell(x, y, col, row);
    if (col >= 0 && row >= 0) ToggleAt(col, row);
  });
  TStringGrid::MouseDown(button, shift, x, y);
}

void TInvoiceSelector::HeaderClicked(int ACol, TShiftState) {
  Guard(3, [&] {
    if (ToggleAt(ACol, 0)) Toggled();
  });
}

void TInvoiceSelector::PaintCell(TCanvas *canvas, int col, int row, const TRect &rect) {
  Guard(11, [&] {
    if (row < FixedRows()) DrawHeader(canvas, rect, Cells(col, row), FixedColor());
    else DrawPeriod(canvas, rect, FSelection, PeriodOfCell(col, row), FDrawType == idtCross, Color(), FColorChecks, FColorPreffered, 2);
  });
}

bool TInvoiceSelector::DrawCell(int ACol, int ARow, const TRect &ARect, TGridDrawState) {
  PaintCell(Canvas(), ACol, ARow, ARect);
  return true;
}

// ---------------------------------------------------------------- data-aware variants

template <class Grid, class Selection>
TDBPeriodSelector<Grid, Selection>::TDBPeriodSelector(TComponent *AOwner) : Grid(AOwner), FLink(this) {
  FLink.OnDataChange = [this] { DataChange(); };
  FLink.OnUpdateData = [this] {
    Guard(16, [&] {
      TField *f = FLink.Field();
      if (!f) return;
      TDataSet *ds = f->DataSet();
      if (ds->State() != dsEdit && ds->State() != dsInsert) ds->Edit();
      f->SetAsString(this->FSelection);
      if (OnUpdateData) OnUpdateData(ds);
    });
  };
  this->OnChangeType = [this](TObject *) { TypeChanged(); };
}

template <class Grid, class Selection> TDBPeriodSelector<Grid, Selection>::~TDBPeriodSelector() {
  FLink.OnDataChange = FLink.OnUpdateData = nullptr;
}

template <class Grid, class Selection>
void TDBPeriodSelector<Grid, Selection>::Notification(TComponent *component, TOperation operation) {
  Grid::Notification(component, operation);
  if (operation == opRemove && component == FLink.DataSource()) FLink.SetDataSource(nullptr);
}

template <class Grid, class Selection> void TDBPeriodSelector<Grid, Selection>::MarkModified() {
  if (FReading) return;
  if (FLink.Edit()) FLink.Modified();
}

template <class Grid, class Selection> void TDBPeriodSelector<Grid, Selection>::DataChange() {
  Guard(15, [&] {
    // Showing a record is no change of it.
    FReading = true;
    struct Done {
      bool &F;
      ~Done() { F = false; }
    } done{FReading};
    TField *f = FLink.Field();
    std::string text = f ? f->AsString() : DefaultText();
    Selection type{};
    bool replaced = false;
    if (!TypeOfLength(text.size(), type)) {
      text = DefaultText();
      TypeOfLength(text.size(), type);
      replaced = true;
    }
    this->SetSelectionType(type);
    this->FSelection = text;
    this->Invalidate();
    if (replaced && f) {
      FReading = false;
      MarkModified();
    }
  });
}

template <class Grid, class Selection> void TDBPeriodSelector<Grid, Selection>::TypeChanged() {
  Guard(12, [&] {
    this->FSelection = Sized(this->FSelection, LengthOfType(this->FSelectionType, this->FSelection.size()));
    MarkModified();
    this->Invalidate();
  });
}

template <class Grid, class Selection> void TDBPeriodSelector<Grid, Selection>::UpdateRecord() {
  Guard(18, [&] { FLink.UpdateRecord(); });
}

template <class Grid, class Selection>
void TDBPeriodSelector<Grid, Selection>::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  Guard(17, [&] {
    int col = -1, row = -1;
    this->MouseToCell(x, y, col, row);
    if (col >= 0 && row >= 0 && this->ToggleAt(col, row)) FLink.UpdateRecord();
  });
  TStringGrid::MouseDown(button, shift, x, y);
}

template <class Grid, class Selection> void TDBPeriodSelector<Grid, Selection>::DoExit() {
  Guard(19, [&] { FLink.UpdateRecord(); });
  Grid::DoExit();
}

template class TDBPeriodSelector<TDaySelector, TDaySelection>;
template class TDBPeriodSelector<TInvoiceSelector, TInvoiceSelection>;

bool TDBDaySelector::TypeOfLength(size_t length, TDaySelection &type) const {
  switch (length) {
  case 7: case 64: case 128: type = slWeek; return true;
  case 14: type = slTwoWeek; return true;
  case 28: type = slFourWeek; return true;
  case 31: type = slMonth; return true;
  case 366: type = slYear; return true;
  default: return false;
  }
}

size_t TDBDaySelector::LengthOfType(TDaySelection type, size_t current) const {
  switch (type) {
  case slMonth: return 31;
  case slFourWeek: return 28;
  case slTwoWeek: return 14;
  case slWeek: return 7;
  case slYear: break;
  }
  return current;
}

bool TDBInvoiceSelector::TypeOfLength(size_t length, TInvoiceSelection &type) const {
  switch (length) {
  case 12: type = islMonth; return true;
  case 13: type = islFourWeek; return true;
  case 26: type = islTwoWeek; return true;
  case 52: type = islWeek; return true;
  default: return false;
  }
}

size_t TDBInvoiceSelector::LengthOfType(TInvoiceSelection type, size_t current) const {
  switch (type) {
  case islMonth: return 12;
  case islFourWeek: return 13;
  case islTwoWeek: return 26;
  case islWeek: return 52;
  case islYear: break;
  }
  return current;
}
