// Export of the rows a view shows, in the order it shows them, with the shown columns.

#include <xlsxwriter.h>

#include <functional>

#include "platform/grid/cxTL.h"

#include <fstream>

#include "platform/grid/cxGrid.h"
#include "platform/rtl/SysUtils.h"

namespace {

struct Sheet {
  std::vector<TcxGridColumn *> Cols;
  std::vector<int> Records;
};

Sheet ShownSheet(TcxGridTableView *view) {
  if (!view) throw EcxGridError("There is no grid view to export");
  Sheet s;
  s.Cols = view->VisibleColumns();
  // Grouped columns are shown in the group rows; the export keeps them as plain columns.
  const int n = view->FilteredRecordCount();
  s.Records.reserve(n);
  for (int i = 0; i < n; ++i) s.Records.push_back(view->FilteredRecordIndex(i));
  return s;
}

std::ofstream OpenOut(const std::string &fileName) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  if (!out) throw EcxGridError("Cannot create file " + fileName);
  return out;
}

std::string CsvField(const std::string &s, char sep) {
  if (s.find_first_of(std::string("\"\r\n") + sep) == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

std::string Html(const std::string &s) {
  std::string out;
  for (char c : s) {
    switch (c) {
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '&': out += "&amp;"; break;
    case '"': out += "&quot;"; break;
    default: out += c;
    }
  }
  return out;
}

} // namespace

void ExportGridToCSV(const std::string &fileName, TcxGridTableView *view, char separator) {
  Sheet s = ShownSheet(view);
  std::ofstream out = OpenOut(fileName);
  for (size_t c = 0; c < s.Cols.size(); ++c) out << (c ? std::string(1, separator) : "") << CsvField(s.Cols[c]->Caption(), separator);
  out << "\r\n";
  for (int r : s.Records) {
    for (size_t c = 0; c < s.Cols.size(); ++c)
      out << (c ? std::string(1, separator) : "") << CsvField(s.Cols[c]->DisplayText(r), separator);
    out << "\r\n";
  }
  if (!out) throw EcxGridError("Cannot write file " + fileName);
}

void ExportGridToHTML(const std::string &fileName, TcxGridTableView *view) {
  Sheet s = ShownSheet(view);
  std::ofstream out = OpenOut(fileName);
  out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n<table border=\"1\">\n<tr>";
  for (auto *c : s.Cols) out << "<th>" << Html(c->Caption()) << "</th>";
  out << "</tr>\n";
  for (int r : s.Records) {
    out << "<tr>";
    for (auto *c : s.Cols) {
      TField *f = c->Field();
      bool num = f && dynamic_cast<TNumericField *>(f);
      out << (num ? "<td align=\"right\">" : "<td>") << Html(c->DisplayText(r)) << "</td>";
    }
    out << "</tr>\n";
  }
  out << "</table>\n</body></html>\n";
  if (!out) throw EcxGridError("Cannot write file " + fileName);
}

void ExportGridToXLSX(const std::string &fileName, TcxGridTableView *view) {
  Sheet s = ShownSheet(view);
  lxw_workbook *wb = workbook_new(fileName.c_str());
  if (!wb) throw EcxGridError("Cannot create file " + fileName);
  lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
  lxw_format *bold = workbook_add_format(wb);
  format_set_bold(bold);
  lxw_format *date = workbook_add_format(wb);
  format_set_num_format(date, "dd-mm-yyyy");
  TDataSet *ds = view->DataSet();
  for (size_t c = 0; c < s.Cols.size(); ++c)
    worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), s.Cols[c]->Caption().c_str(), bold);
  lxw_row_t row = 1;
  for (int r : s.Records) {
    for (size_t c = 0; c < s.Cols.size(); ++c) {
      TcxGridColumn *col = s.Cols[c];
      TField *f = col->Field();
      auto cc = static_cast<lxw_col_t>(c);
      Variant v = f && ds ? ds->GetFieldValue(r, f->Index()) : Variant::Null();
      if (v.IsNullOrEmpty()) continue;
      bool lookupLike = col->Kind() == ckLookup || col->Kind() == ckCheck || col->OnGetDisplayText;
      if (!lookupLike && f && (f->DataType() == ftDate || f->DataType() == ftDateTime))
        // The workbook counts days from the same start as TDateTime.
        worksheet_write_number(ws, row, cc, v.AsFloat(), date);
      else if (!lookupLike && f && dynamic_cast<TNumericField *>(f))
        worksheet_write_number(ws, row, cc, v.AsFloat(), nullptr);
      else
        worksheet_write_string(ws, row, cc, col->DisplayText(r).c_str(), nullptr);
    }
    ++row;
  }
  lxw_error err = workbook_close(wb);
  if (err != LXW_NO_ERROR) throw EcxGridError("Cannot write file " + fileName + ": " + lxw_strerror(err));
}

void ExportTreeListToXLSX(const std::string &fileName, TcxDBTreeList *tree, bool expand) {
  if (!tree) throw EcxGridError("No tree list to export");
  std::vector<int> cols; // the visible columns' indexes
  for (int c = 0; c < tree->ColumnCount(); ++c)
    if (tree->Columns(c)->Visible()) cols.push_back(c);
  std::vector<TcxTreeListNode *> nodes;
  if (expand) {
    std::function<void(TcxTreeListNode *)> walk = [&](TcxTreeListNode *n) {
      for (int i = 0; i < n->Count(); ++i) {
        nodes.push_back(n->Items(i));
        walk(n->Items(i));
      }
    };
    walk(tree->Root());
  } else {
    for (int i = 0; i < tree->VisibleCount(); ++i) nodes.push_back(tree->VisibleItems(i));
  }
  lxw_workbook *wb = workbook_new(fileName.c_str());
  if (!wb) throw EcxGridError("Cannot create file " + fileName);
  lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
  lxw_format *bold = workbook_add_format(wb);
  format_set_bold(bold);
  lxw_format *date = workbook_add_format(wb);
  format_set_num_format(date, "dd-mm-yyyy");
  std::vector<lxw_format *> indents; // per level
  auto indentOf = [&](int level) -> lxw_format * {
    if (level <= 0) return nullptr;
    while (static_cast<int>(indents.size()) < level) {
      lxw_format *f = workbook_add_format(wb);
      format_set_indent(f, static_cast<uint8_t>(indents.size() + 1));
      indents.push_back(f);
    }
    return indents[static_cast<size_t>(level - 1)];
  };
  for (size_t c = 0; c < cols.size(); ++c)
    worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), tree->Columns(cols[c])->Caption().c_str(), bold);
  lxw_row_t row = 1;
  for (TcxTreeListNode *n : nodes) {
    for (size_t c = 0; c < cols.size(); ++c) {
      TField *f = tree->Columns(cols[c])->Field();
      auto cc = static_cast<lxw_col_t>(c);
      Variant v = n->Values(cols[c]);
      if (v.IsNullOrEmpty()) continue;
      if (c == 0)
        worksheet_write_string(ws, row, cc, n->Texts(cols[c]).c_str(), indentOf(n->Level()));
      else if (f && (f->DataType() == ftDate || f->DataType() == ftDateTime))
        worksheet_write_number(ws, row, cc, v.AsFloat(), date);
      else if (f && dynamic_cast<TNumericField *>(f))
        worksheet_write_number(ws, row, cc, v.AsFloat(), nullptr);
      else
        worksheet_write_string(ws, row, cc, n->Texts(cols[c]).c_str(), nullptr);
    }
    ++row;
  }
  lxw_error err = workbook_close(wb);
  if (err != LXW_NO_ERROR) throw EcxGridError("Cannot write file " + fileName + ": " + lxw_strerror(err));
}

void ExportGridToCSV(const std::string &fileName, TcxGrid *grid, char separator) {
  ExportGridToCSV(fileName, grid ? grid->FocusedView() : nullptr, separator);
}
void ExportGridToHTML(const std::string &fileName, TcxGrid *grid) { ExportGridToHTML(fileName, grid ? grid->FocusedView() : nullptr); }
void ExportGridToXLSX(const std::string &fileName, TcxGrid *grid) { ExportGridToXLSX(fileName, grid ? grid->FocusedView() : nullptr); }
