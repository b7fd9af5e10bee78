#include "platform/grid/GridPrint.h"

#include <algorithm>

#include "platform/grid/DBGrids.h"
#include "platform/grid/GridHost.h"
#include "platform/grid/cxGrid.h"
#include "platform/vcl/Graphics.h"

TL_IMPLEMENT_COMPONENT(TdxGridReportLink, TComponent)
TL_IMPLEMENT_COMPONENT(TdxComponentPrinter, TComponent)

namespace {

struct Table {
  std::vector<std::string> Headers;
  std::vector<int> Widths;
  std::vector<bool> Right;
  std::vector<std::vector<std::string>> Rows;
  std::vector<std::string> Footer; // empty: no footer
  // The looks of the cells as the view's styles give them (empty for the data grid).
  std::vector<TcxViewParams> HeaderLooks, FooterLooks;
  std::vector<std::vector<TcxViewParams>> Looks;
};

Table FromView(TcxGridTableView *v) {
  Table t;
  auto cols = v->VisibleColumns();
  for (auto *c : cols) {
    t.Headers.push_back(tl::TranslateCaption(c->Caption()));
    t.Widths.push_back(std::max(1, c->Width()));
    TField *f = c->Field();
    t.Right.push_back(f && dynamic_cast<TNumericField *>(f));
    t.HeaderLooks.push_back(v->HeaderParams(c));
    t.FooterLooks.push_back(v->FooterParams(c));
  }
  for (int i = 0; i < v->FilteredRecordCount(); ++i) {
    int r = v->FilteredRecordIndex(i);
    std::vector<std::string> row;
    std::vector<TcxViewParams> looks;
    for (auto *c : cols) {
      row.push_back(c->DisplayText(r));
      looks.push_back(v->ContentParams(r, c));
    }
    t.Rows.push_back(std::move(row));
    t.Looks.push_back(std::move(looks));
  }
  return t;
}

Table FromDBGrid(TCustomDBGrid *g) {
  Table t;
  auto cols = g->VisibleColumns();
  for (auto *c : cols) {
    t.Headers.push_back(tl::TranslateCaption(c->Title()->Caption()));
    t.Widths.push_back(std::max(1, c->Width()));
    t.Right.push_back(c->Alignment() == taRightJustify);
  }
  TDataSet *ds = g->DataSet();
  const int n = ds && ds->Active() ? ds->RecordCount() : 0;
  for (int r = 0; r < n; ++r) {
    std::vector<std::string> row;
    for (auto *c : cols) row.push_back(g->CellText(r, c));
    t.Rows.push_back(std::move(row));
  }
  return t;
}

} // namespace

TdxGridReportLink::TdxGridReportLink(TComponent *AOwner) : TComponent(AOwner) {}

void TdxGridReportLink::SetComponent(TcxGrid *grid) {
  FGrid = grid;
  FView = nullptr;
  FDBGrid = nullptr;
}
TcxGridTableView *TdxGridReportLink::CurrentView() const { return FGrid ? FGrid->FocusedView() : FView; }

int TdxGridReportLink::Render(TPrinter *p) {
  Table t;
  if (TcxGridTableView *v = CurrentView()) {
    t = FromView(v);
    if (v->Footer() && v->Summary()->FooterCount() > 0) {
      auto cols = v->VisibleColumns();
      // The footer texts as the screen shows them, column by column.
      t.Footer.assign(cols.size(), "");
      for (size_t k = 0; k < cols.size(); ++k) t.Footer[k] = v->Host()->HostFooterText(static_cast<int>(k));
    }
  } else if (FDBGrid) {
    t = FromDBGrid(FDBGrid);
  } else {
    throw EPrinter("The report link has no grid to print");
  }
  p->SetOrientation(FOrientation);
  p->SetTitle(FTitle);
  p->BeginDoc();
  TCanvas *c = p->Canvas();
  const int pageW = p->PageWidth(), pageH = p->PageHeight();
  c->Font()->SetName("DejaVu Sans");
  c->Font()->SetSize(9);
  const int lineH = p->MmToPx(5.5);
  const int pad = p->MmToPx(1);
  int total = 0;
  for (int w : t.Widths) total += w;
  std::vector<int> x(t.Widths.size() + 1, 0);
  for (size_t i = 0; i < t.Widths.size(); ++i) x[i + 1] = x[i] + static_cast<int>(static_cast<long long>(t.Widths[i]) * pageW / std::max(1, total));
  int pages = 1, y = 0;
  TFont plain;
  plain.Assign(c->Font());
  auto drawRow = [&](const std::vector<std::string> &cells, bool bold, TColor fill, const std::vector<TcxViewParams> *looks) {
    if (fill != clNone) {
      c->Brush()->SetColor(fill);
      c->FillRect(Rect(0, y, x.back(), y + lineH));
    }
    for (size_t i = 0; i < cells.size(); ++i) {
      const TcxViewParams *look = looks && i < looks->size() ? &(*looks)[i] : nullptr;
      if (look && look->Color != clNone) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(look->Color);
        c->FillRect(Rect(x[i], y, x[i + 1], y + lineH));
      }
      c->Brush()->SetStyle(bsClear);
      // The style's face and colour, at the print size.
      if (look && look->Font) {
        c->Font()->Assign(look->Font.get());
        c->Font()->SetSize(plain.Size());
      } else {
        c->Font()->Assign(&plain);
      }
      c->Font()->SetStyle((look && look->Font ? look->Font->Style() : TFontStyles(0)) | (bold ? TFontStyles(fsBold) : TFontStyles(0)));
      c->Font()->SetColor(look && look->TextColor != clNone ? look->TextColor : plain.Color());
      TRect r = Rect(x[i] + pad, y, x[i + 1] - pad, y + lineH);
      TTextFormat fmt = TTextFormat(tfSingleLine) | tfVerticalCenter | tfEndEllipsis | (t.Right[i] ? unsigned(tfRight) : unsigned(tfLeft));
      TRect rr = r;
      c->TextRect(rr, cells[i], fmt);
      if (FGridLines) {
        c->Pen()->SetColor(clGray);
        c->MoveTo(x[i], y);
        c->LineTo(x[i], y + lineH);
        c->MoveTo(x[i + 1], y);
        c->LineTo(x[i + 1], y + lineH);
        c->MoveTo(x[i], y + lineH);
        c->LineTo(x[i + 1], y + lineH);
      }
    }
    c->Brush()->SetStyle(bsSolid);
    y += lineH;
  };
  auto pageTop = [&]() {
    y = 0;
    if (!FTitle.empty()) {
      c->Font()->SetSize(12);
      c->Font()->SetStyle(fsBold);
      TRect r = Rect(0, 0, pageW, lineH * 2);
      c->TextRect(r, FTitle, TTextFormat(tfSingleLine) | tfVerticalCenter | tfLeft);
      c->Font()->SetSize(9);
      y = lineH * 2;
    }
    if (FHeaders) drawRow(t.Headers, true, clSilver, t.HeaderLooks.empty() ? nullptr : &t.HeaderLooks);
  };
  pageTop();
  const int bottom = pageH - lineH; // room for the page number
  for (size_t i = 0; i < t.Rows.size(); ++i) {
    if (y + lineH > bottom) {
      p->NewPage();
      ++pages;
      pageTop();
    }
    drawRow(t.Rows[i], false, clNone, i < t.Looks.size() ? &t.Looks[i] : nullptr);
  }
  if (!t.Footer.empty()) {
    if (y + lineH > bottom) {
      p->NewPage();
      ++pages;
      pageTop();
    }
    drawRow(t.Footer, true, clNone, t.FooterLooks.empty() ? nullptr : &t.FooterLooks);
  }
  p->EndDoc();
  return pages;
}

bool TdxGridReportLink::Print(bool showDialog, TPrinter *printer) {
  TPrinter *p = printer ? printer : Printer();
  if (showDialog && !p->ExecuteSetupDialog()) return false;
  TPrintOutput keep = p->Output();
  p->SetOutput(pouPrinter);
  try {
    Render(p);
  } catch (...) {
    p->SetOutput(keep);
    throw;
  }
  p->SetOutput(keep);
  return true;
}

void TdxGridReportLink::Preview(TPrinter *printer) {
  TPrinter *p = printer ? printer : Printer();
  TPrintOutput keep = p->Output();
  p->SetOutput(pouPreview);
  try {
    Render(p);
  } catch (...) {
    p->SetOutput(keep);
    throw;
  }
  p->SetOutput(keep);
}

void TdxGridReportLink::ExportToPDF(const std::string &fileName, TPrinter *printer) {
  TPrinter own;
  TPrinter *p = printer ? printer : &own;
  TPrintOutput keep = p->Output();
  std::string keepFile = p->FileName();
  p->SetOutput(pouPdf);
  p->SetFileName(fileName);
  try {
    Render(p);
  } catch (...) {
    p->SetOutput(keep);
    p->SetFileName(keepFile);
    throw;
  }
  p->SetOutput(keep);
  p->SetFileName(keepFile);
}
