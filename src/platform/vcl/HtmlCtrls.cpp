#include "platform/vcl/HtmlCtrls.h"

#include <QWidget>
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cctype>
#include <vector>
#include <map>

#include "platform/vcl/CanvasImpl.h"
#include "platform/vcl/ControlImpl.h"

using namespace tl::vcl;

TL_IMPLEMENT_COMPONENT(THtmlLabel, TCustomLabel)
TL_IMPLEMENT_COMPONENT(THtmlPanel, TCustomPanel)

namespace {

struct Tag {
  std::string Name; // upper case, with "/" for closing tags
  std::map<std::string, std::string> Attrs; // upper-case names
};

Tag ParseTag(const std::string &inner) {
  Tag t;
  size_t i = 0;
  while (i < inner.size() && std::isspace(static_cast<unsigned char>(inner[i]))) ++i;
  size_t start = i;
  while (i < inner.size() && !std::isspace(static_cast<unsigned char>(inner[i])) && inner[i] != '/') ++i;
  if (i < inner.size() && inner[i] == '/' && i == start) ++i;
  while (i < inner.size() && !std::isspace(static_cast<unsigned char>(inner[i]))) ++i;
  t.Name = UpperCase(inner.substr(start, i - start));
  while (i < inner.size()) {
    while (i < inner.size() && std::isspace(static_cast<unsigned char>(inner[i]))) ++i;
    size_t ns = i;
    while (i < inner.size() && inner[i] != '=' && !std::isspace(static_cast<unsigned char>(inner[i]))) ++i;
    std::string name = UpperCase(inner.substr(ns, i - ns));
    if (name.empty() || name == "/") break;
    std::string value;
    if (i < inner.size() && inner[i] == '=') {
      ++i;
      if (i < inner.size() && (inner[i] == '"' || inner[i] == '\'')) {
        char q = inner[i++];
        size_t vs = i;
        while (i < inner.size() && inner[i] != q) ++i;
        value = inner.substr(vs, i - vs);
        if (i < inner.size()) ++i;
      } else {
        size_t vs = i;
        while (i < inner.size() && !std::isspace(static_cast<unsigned char>(inner[i]))) ++i;
        value = inner.substr(vs, i - vs);
      }
    }
    t.Attrs[name] = value;
  }
  return t;
}

std::string CssColor(const std::string &v) {
  if (v.empty()) return "";
  if (v[0] == '#') return v;
  try {
    TColor c = ColorToRGB(StringToColor(StartsText("cl", v) ? v : "cl" + v));
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
  } catch (const EConvertError &) {
    // Not a colour name: passed on as written (an HTML colour already).
    return v;
  }
}

// Walks the mini HTML and calls back for text and tags.
template <class OnText, class OnTag> void Walk(const std::string &html, OnText onText, OnTag onTag) {
  size_t i = 0;
  while (i < html.size()) {
    if (html[i] == '<') {
      size_t e = html.find('>', i);
      if (e == std::string::npos) {
        onText(html.substr(i));
        return;
      }
      onTag(ParseTag(html.substr(i + 1, e - i - 1)));
      i = e + 1;
    } else {
      size_t e = html.find('<', i);
      if (e == std::string::npos) e = html.size();
      onText(html.substr(i, e - i));
      i = e;
    }
  }
}

std::string DecodeEntities(const std::string &s) {
  std::string r = StringReplace(s, "&nbsp;", " ", rfReplaceAll | rfIgnoreCase);
  r = StringReplace(r, "&lt;", "<", rfReplaceAll | rfIgnoreCase);
  r = StringReplace(r, "&gt;", ">", rfReplaceAll | rfIgnoreCase);
  r = StringReplace(r, "&quot;", "\"", rfReplaceAll | rfIgnoreCase);
  return StringReplace(r, "&amp;", "&", rfReplaceAll | rfIgnoreCase);
}

std::string RichText(const std::string &html, std::vector<int> *indents);

// The mini HTML laid out: each <IND x> is a tab to a stop at x pixels from the left edge.
void LayOut(QTextDocument &doc, const std::string &html) {
  std::vector<int> indents;
  doc.setHtml(QStr(RichText(html, &indents)));
  size_t k = 0;
  for (QTextBlock b = doc.begin(); b.isValid() && k < indents.size(); b = b.next()) {
    QList<QTextOption::Tab> tabs;
    const QString text = b.text();
    for (QChar ch : text)
      if (ch == QLatin1Char('\t') && k < indents.size()) tabs.append(QTextOption::Tab(indents[k++], QTextOption::LeftTab));
    if (tabs.isEmpty()) continue;
    std::sort(tabs.begin(), tabs.end(), [](const QTextOption::Tab &a, const QTextOption::Tab &b) { return a.position < b.position; });
    QTextBlockFormat f = b.blockFormat();
    f.setTabPositions(tabs);
    QTextCursor(b).setBlockFormat(f);
  }
}

void PaintHtml(TCanvas *canvas, const std::string &html, const TRect &r, const TFont &font) {
  QPainter *p = canvas->Impl()->Painter;
  if (!p) return;
  QTextDocument doc;
  doc.setDefaultFont(ToQFont(font));
  doc.setDocumentMargin(0);
  doc.setTextWidth(r.Width());
  LayOut(doc, html);
  p->save();
  p->translate(r.Left, r.Top);
  QAbstractTextDocumentLayout::PaintContext ctx;
  ctx.palette.setColor(QPalette::Text, ToQColor(font.Color()));
  ctx.clip = QRectF(0, 0, r.Width(), r.Height());
  p->setClipRect(ctx.clip);
  doc.documentLayout()->draw(p, ctx);
  p->restore();
}

} // namespace

std::string tl::MiniHtmlToRichText(const std::string &html) { return RichText(html, nullptr); }
void tl::PaintMiniHtml(TCanvas *canvas, const std::string &html, const TRect &r, const TFont &font) {
  PaintHtml(canvas, html, r, font);
}

namespace {
std::string RichText(const std::string &html, std::vector<int> *indents) {
  std::string out;
  Walk(
      html, [&](const std::string &text) { out += text; },
      [&](const Tag &t) {
        const std::string &n = t.Name;
        if (n == "B" || n == "I" || n == "U" || n == "/B" || n == "/I" || n == "/U" || n == "S" || n == "/S")
          out += "<" + LowerCase(n) + ">";
        else if (n == "BR" || n == "BR/")
          out += "<br>";
        else if (n == "FONT") {
          std::string style;
          auto it = t.Attrs.find("COLOR");
          if (it != t.Attrs.end()) style += "color:" + CssColor(it->second) + ";";
          it = t.Attrs.find("BGCOLOR");
          if (it != t.Attrs.end()) style += "background-color:" + CssColor(it->second) + ";";
          it = t.Attrs.find("SIZE");
          if (it != t.Attrs.end()) style += "font-size:" + it->second + "pt;";
          it = t.Attrs.find("FACE");
          if (it != t.Attrs.end()) style += "font-family:'" + it->second + "';";
          out += "<span style=\"" + style + "\">";
        } else if (n == "/FONT")
          out += "</span>";
        else if (n == "P") {
          auto it = t.Attrs.find("ALIGN");
          out += it != t.Attrs.end() ? "<p align=\"" + LowerCase(it->second) + "\">" : "<p>";
        } else if (n == "/P")
          out += "</p>";
        else if (n == "IND") {
          // A tab kept as it is; its stop at x pixels is set when the text is laid out.
          auto it = t.Attrs.find("X");
          int x = it != t.Attrs.end() ? StrToIntDef(it->second, 0) : 0;
          out += "<span style=\"white-space:pre\">\t</span>";
          if (indents) indents->push_back(std::max(0, x));
        }
      });
  return out;
}
} // namespace

std::string tl::MiniHtmlToPlainText(const std::string &html) {
  std::string out;
  Walk(
      html, [&](const std::string &text) { out += DecodeEntities(text); },
      [&](const Tag &t) {
        if (t.Name == "BR" || t.Name == "BR/" || t.Name == "/P") out += "\n";
      });
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

THtmlLabel::THtmlLabel(TComponent *AOwner) : TCustomLabel(AOwner) {
  FAutoSize = false;
  FWordWrap = true;
}
void THtmlLabel::Paint() { PaintHtml(Canvas(), DisplayText(), ClientRect(), *FFont); }

THtmlPanel::THtmlPanel(TComponent *AOwner) : TCustomPanel(AOwner) {
  FBevelOuter = bvNone;
  FShowCaption = false;
}
void THtmlPanel::SetHTMLText(const std::string &html) {
  FHtml = html;
  Invalidate();
}
void THtmlPanel::Paint() {
  TCustomPanel::Paint();
  TRect r = AlignRect();
  r.Inflate(-2, -2);
  PaintHtml(Canvas(), tl::TranslateCaption(FHtml), r, *FFont);
}
