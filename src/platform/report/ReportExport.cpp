// Exports of prepared pages: plain text, HTML and spreadsheets.

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/report/ReportImpl.h"
#include "platform/rtl/FileUtils.h"

namespace tl::report {

namespace {

std::string HtmlEscape(const std::string &s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    default: out += c;
    }
  }
  return out;
}

std::string Mm(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2fmm", v);
  return buf;
}

std::string Css(uint32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return buf;
}


} // namespace

std::string TReport::AsText() {
  EnsurePrepared();
  std::string out;
  for (int i = 0; i < PageCount(); ++i) {
    if (i > 0) out += "\f";
    for (auto &line : FPages[i].TextLines()) out += line + "\n";
  }
  return out;
}

void TReport::SaveToText(const std::string &fileName) { WriteFileBytes(fileName, AsText()); }

std::string TReport::AsHtml() {
  EnsurePrepared();
  std::string h = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + HtmlEscape(Title) +
                  "</title>\n<style>.page{position:relative;background:#fff;margin:8px auto;border:1px solid #999;"
                  "overflow:hidden}.page div{position:absolute;overflow:hidden;white-space:pre}</style></head><body>\n";
  for (auto &page : FPages) {
    h += "<div class=\"page\" style=\"width:" + Mm(Page.Width()) + ";height:" + Mm(Page.Height()) + "\">\n";
    for (auto &it : page.Items) {
      std::string style = "left:" + Mm(it.Left) + ";top:" + Mm(it.Top) + ";width:" + Mm(it.Width) + ";height:" + Mm(it.Height);
      switch (it.Kind) {
      case okText: {
        if (it.Text.empty()) break;
        style += ";font-family:'" + HtmlEscape(it.Font.Name) + "';font-size:" + std::to_string(it.Font.Size) + "pt";
        if (it.Font.Bold) style += ";font-weight:bold";
        if (it.Font.Italic) style += ";font-style:italic";
        if (it.Font.Color) style += ";color:" + Css(it.Font.Color);
        if (it.Alignment == taRightJustify) style += ";text-align:right";
        if (it.Alignment == taCenter) style += ";text-align:center";
        if (it.WordWrap) style += ";white-space:normal";
        h += "<div style=\"" + style + "\">" + HtmlEscape(it.Text) + "</div>\n";
        break;
      }
      case okRichText: h += "<div style=\"" + style + ";white-space:normal\">" + it.Text + "</div>\n"; break;
      case okLine:
        if (it.Shape == skVertLine) style = "left:" + Mm(it.Left) + ";top:" + Mm(it.Top) + ";height:" + Mm(it.Height) + ";border-left:1px solid " + Css(it.PenColor);
        else style = "left:" + Mm(it.Left) + ";top:" + Mm(it.Top) + ";width:" + Mm(it.Width) + ";border-top:1px solid " + Css(it.PenColor);
        h += "<div style=\"" + style + "\"></div>\n";
        break;
      case okShape:
      case okCheckBox:
        h += "<div style=\"" + style + ";box-sizing:border-box;border:1px solid " + Css(it.PenColor) +
             (it.Filled ? ";background:" + Css(it.BrushColor) : std::string()) + "\">" +
             (it.Kind == okCheckBox && it.Checked ? "&#x2717;" : "") + "</div>\n";
        break;
      case okPicture: break; // pictures stay in the PDF and picture exports
      }
    }
    h += "</div>\n";
  }
  h += "</body></html>\n";
  return h;
}

void TReport::SaveToHtml(const std::string &fileName) { WriteFileBytes(fileName, AsHtml()); }

void TReport::SaveToXlsx(const std::string &fileName) {
  EnsurePrepared();
  lxw_workbook *wb = workbook_new(fileName.c_str());
  if (!wb) throw EReportError("Bestand kan niet worden geschreven: " + fileName);
  std::string sheetName = Title.empty() ? "Rapport" : Title.substr(0, 31);
  for (char &c : sheetName)
    if (std::string("[]:*?/\\").find(c) != std::string::npos) c = ' ';
  lxw_worksheet *ws = workbook_add_worksheet(wb, sheetName.c_str());
  if (!ws) ws = workbook_add_worksheet(wb, nullptr);
  // Columns are the distinct left edges of the texts (to the millimetre), over all pages.
  std::vector<long> lefts;
  for (auto &page : FPages)
    for (auto &it : page.Items)
      if (it.Kind == okText && !it.Text.empty()) lefts.push_back(std::lround(it.Left));
  std::sort(lefts.begin(), lefts.end());
  lefts.erase(std::unique(lefts.begin(), lefts.end()), lefts.end());
  lxw_row_t row = 0;
  for (auto &page : FPages)
    for (auto &r : TextRows(page)) {
      for (const TPageItem *it : r) {
        const auto col = static_cast<lxw_col_t>(std::lower_bound(lefts.begin(), lefts.end(), std::lround(it->Left)) - lefts.begin());
        if (it->IsNumber) worksheet_write_number(ws, row, col, it->Number, nullptr);
        else worksheet_write_string(ws, row, col, it->Text.c_str(), nullptr);
      }
      ++row;
    }
  const lxw_error err = workbook_close(wb);
  if (err != LXW_NO_ERROR) throw EReportError("Bestand kan niet worden geschreven: " + fileName);
}

std::vector<std::vector<const TPageItem *>> TextRows(const TPreparedPage &page) {
  std::vector<const TPageItem *> texts;
  for (auto &it : page.Items)
    if (it.Kind == okText && !it.Text.empty()) texts.push_back(&it);
  std::stable_sort(texts.begin(), texts.end(), [](const TPageItem *a, const TPageItem *b) {
    if (std::fabs(a->Top - b->Top) > 0.5) return a->Top < b->Top;
    return a->Left < b->Left;
  });
  std::vector<std::vector<const TPageItem *>> rows;
  double top = -1e9;
  for (auto *t : texts) {
    if (rows.empty() || std::fabs(t->Top - top) > 0.5) {
      rows.emplace_back();
      top = t->Top;
    }
    rows.back().push_back(t);
  }
  return rows;
}

} // namespace tl::report
