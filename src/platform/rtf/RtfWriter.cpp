// The RTF writer. It writes only what differs from the state before (the plain state at the
// start), so that the output stays small and the same document always gives the same bytes.

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <vector>

#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfCommon.h"
#include "platform/rtl/Encoding.h"

namespace tl::rtf {

namespace {

struct Written {
  int Font = -1;
  int HalfPoints = 24;
  bool Bold = false, Italic = false, Underline = false, Strike = false;
  int Vertical = 0;
  int Fore = 0, Back = 0;
};

class Writer {
public:
  explicit Writer(const QTextDocument &doc) : Doc(doc) {}
  std::string Run();

private:
  void Collect(const QTextFrame *frame);
  void CollectBlock(const QTextBlock &b);
  int FontIndex(const QTextCharFormat &f);
  int ColorIndex(const QBrush &b);
  QString Family(const QTextCharFormat &f) const;
  void Frame(const QTextFrame *frame);
  void Table(const QTextTable *t);
  void Paragraph(const QTextBlock &b, bool inTable);
  void Runs(const QTextBlock &b);
  void CharProps(const QTextCharFormat &f);
  void Picture(const QTextImageFormat &f);
  void Word(const std::string &w);
  void Word(const std::string &w, int param) { Word(w + std::to_string(param)); }
  void Chars(const QString &s);

  const QTextDocument &Doc;
  std::vector<QString> Fonts;
  std::vector<QColor> Colors;
  bool HasBullets = false;
  std::string Out;
  bool PendingSpace = false;
  Written State;
};

QString Writer::Family(const QTextCharFormat &f) const {
  QVariant v = f.property(QTextFormat::FontFamilies);
  if (v.isValid()) {
    QStringList l = v.toStringList();
    if (!l.isEmpty() && !l.front().isEmpty()) return l.front();
  }
  QString d = Doc.defaultFont().family();
  return d.isEmpty() ? QStringLiteral("Arial") : d;
}

int Writer::FontIndex(const QTextCharFormat &f) {
  QString fam = Family(f);
  auto it = std::find(Fonts.begin(), Fonts.end(), fam);
  if (it != Fonts.end()) return static_cast<int>(it - Fonts.begin());
  Fonts.push_back(fam);
  return static_cast<int>(Fonts.size()) - 1;
}

int Writer::ColorIndex(const QBrush &b) {
  if (b.style() == Qt::NoBrush) return 0;
  QColor c = b.color().toRgb();
  c.setAlpha(255);
  auto it = std::find(Colors.begin(), Colors.end(), c);
  if (it != Colors.end()) return static_cast<int>(it - Colors.begin()) + 1;
  Colors.push_back(c);
  return static_cast<int>(Colors.size());
}

void Writer::CollectBlock(const QTextBlock &b) {
  if (b.textList()) HasBullets = HasBullets || b.textList()->format().style() != QTextListFormat::ListDecimal;
  for (auto it = b.begin(); !it.atEnd(); ++it) {
    QTextFragment fr = it.fragment();
    if (!fr.isValid()) continue;
    QTextCharFormat f = fr.charFormat();
    FontIndex(f);
    ColorIndex(f.foreground());
    ColorIndex(f.background());
  }
}

void Writer::Collect(const QTextFrame *frame) {
  for (auto it = frame->begin(); !it.atEnd(); ++it) {
    if (QTextFrame *child = it.currentFrame()) Collect(child);
    else if (it.currentBlock().isValid()) CollectBlock(it.currentBlock());
  }
}

void Writer::Word(const std::string &w) {
  Out += '\\';
  Out += w;
  PendingSpace = true;
}

void Writer::Chars(const QString &s) {
  std::u32string u = s.toStdU32String();
  for (char32_t c : u) {
    if (c == '\\' || c == '{' || c == '}') {
      Out += '\\';
      Out += static_cast<char>(c);
      PendingSpace = false;
      continue;
    }
    if (c == '\t') {
      Word("tab");
      continue;
    }
    if (c == 0x2028 || c == '\n' || c == '\r') {
      Word("line");
      continue;
    }
    if (c == 0x00A0) {
      Out += "\\~";
      PendingSpace = false;
      continue;
    }
    if (c == 0xFFFC || c < 0x20) continue;
    if (c < 0x80) {
      if (PendingSpace) Out += ' ';
      PendingSpace = false;
      Out += static_cast<char>(c);
      continue;
    }
    std::string utf8 = QString::fromStdU32String(std::u32string(1, c)).toStdString();
    std::string cp = Utf8ToCp1252(utf8);
    if (cp.size() == 1 && static_cast<unsigned char>(cp[0]) >= 0x80 && Cp1252ToUtf8(cp) == utf8) {
      static const char hex[] = "0123456789abcdef";
      unsigned char b = static_cast<unsigned char>(cp[0]);
      Out += "\\'";
      Out += hex[b >> 4];
      Out += hex[b & 15];
      PendingSpace = false;
      continue;
    }
    // Outside the code page: the character as \u with "?" for readers that do not know it.
    auto unicode = [&](unsigned v) {
      Out += "\\u" + std::to_string(v >= 0x8000 ? static_cast<int>(v) - 65536 : static_cast<int>(v)) + "?";
      PendingSpace = false;
    };
    if (c >= 0x10000) {
      char32_t v = c - 0x10000;
      unicode(0xD800 + (v >> 10));
      unicode(0xDC00 + (v & 0x3FF));
    } else {
      unicode(c);
    }
  }
}

void Writer::CharProps(const QTextCharFormat &f) {
  Written w;
  w.Font = FontIndex(f);
  double pt = f.fontPointSize();
  if (pt <= 0) pt = Doc.defaultFont().pointSizeF();
  if (pt <= 0) pt = 12;
  w.HalfPoints = static_cast<int>(std::lround(pt * 2));
  w.Bold = f.fontWeight() >= QFont::DemiBold;
  w.Italic = f.fontItalic();
  w.Underline = f.fontUnderline();
  w.Strike = f.fontStrikeOut();
  w.Vertical = f.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
               : f.verticalAlignment() == QTextCharFormat::AlignSubScript ? -1
                                                                          : 0;
  w.Fore = ColorIndex(f.foreground());
  w.Back = ColorIndex(f.background());
  if (w.Font != State.Font) Word("f", w.Font);
  if (w.HalfPoints != State.HalfPoints) Word("fs", w.HalfPoints);
  if (w.Bold != State.Bold) Word(w.Bold ? "b" : "b0");
  if (w.Italic != State.Italic) Word(w.Italic ? "i" : "i0");
  if (w.Underline != State.Underline) Word(w.Underline ? "ul" : "ulnone");
  if (w.Strike != State.Strike) Word(w.Strike ? "strike" : "strike0");
  if (w.Vertical != State.Vertical) Word(w.Vertical > 0 ? "super" : w.Vertical < 0 ? "sub" : "nosupersub");
  if (w.Fore != State.Fore) Word("cf", w.Fore);
  if (w.Back != State.Back) Word("highlight", w.Back);
  State = w;
}

void Writer::Picture(const QTextImageFormat &f) {
  QVariant res = Doc.resource(QTextDocument::ImageResource, QUrl(f.name()));
  QImage img;
  if (res.canConvert<QImage>()) img = res.value<QImage>();
  if (img.isNull() && res.canConvert<QPixmap>()) img = res.value<QPixmap>().toImage();
  if (img.isNull()) return;
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  if (!img.save(&buf, "PNG")) return;
  double w = f.width() > 0 ? f.width() : img.width();
  double h = f.height() > 0 ? f.height() : img.height();
  Out += "{\\pict\\pngblip";
  Out += "\\picw" + std::to_string(img.width()) + "\\pich" + std::to_string(img.height());
  Out += "\\picwgoal" + std::to_string(PixelsToTwips(w)) + "\\pichgoal" + std::to_string(PixelsToTwips(h));
  Out += "\r\n";
  static const char hex[] = "0123456789abcdef";
  for (qsizetype i = 0; i < png.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(png[i]);
    Out += hex[b >> 4];
    Out += hex[b & 15];
    if (i % 64 == 63) Out += "\r\n";
  }
  Out += "}";
  PendingSpace = false;
}

void Writer::Runs(const QTextBlock &b) {
  for (auto it = b.begin(); !it.atEnd(); ++it) {
    QTextFragment fr = it.fragment();
    if (!fr.isValid()) continue;
    QTextCharFormat f = fr.charFormat();
    CharProps(f);
    if (f.isImageFormat()) {
      for (int i = 0; i < fr.length(); ++i) Picture(f.toImageFormat());
      continue;
    }
    Chars(fr.text());
  }
}

void Writer::Paragraph(const QTextBlock &b, bool inTable) {
  QTextBlockFormat f = b.blockFormat();
  Word("pard");
  if (inTable) Word("intbl");
  Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
  if (a & Qt::AlignJustify) Word("qj");
  else if (a & Qt::AlignHCenter) Word("qc");
  else if (a & Qt::AlignRight) Word("qr");
  double left = f.leftMargin();
  QTextList *list = b.textList();
  if (list) left += list->format().indent() * Doc.indentWidth();
  int first = PixelsToTwips(f.textIndent());
  int li = PixelsToTwips(left);
  int ri = PixelsToTwips(f.rightMargin());
  int sb = PixelsToTwips(f.topMargin());
  int sa = PixelsToTwips(f.bottomMargin());
  if (first != 0) Word("fi", first);
  if (li != 0) Word("li", li);
  if (ri != 0) Word("ri", ri);
  if (sb != 0) Word("sb", sb);
  if (sa != 0) Word("sa", sa);
  for (const QTextOption::Tab &t : f.tabPositions()) {
    if (t.type == QTextOption::RightTab) Word("tqr");
    else if (t.type == QTextOption::CenterTab) Word("tqc");
    else if (t.type == QTextOption::DelimiterTab) Word("tqdec");
    Word("tx", PixelsToTwips(t.position));
  }
  if (list) {
    if (list->format().style() == QTextListFormat::ListDecimal) {
      Out += "{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent0}";
    } else {
      int sym = static_cast<int>(std::find(Fonts.begin(), Fonts.end(), QStringLiteral("Symbol")) - Fonts.begin());
      Out += "{\\*\\pn\\pnlvlblt\\pnf" + std::to_string(sym) + "\\pnindent0{\\pntxtb\\'b7}}";
    }
    PendingSpace = false;
  }
  Runs(b);
}

void Writer::Table(const QTextTable *t) {
  QTextTableFormat tf = t->format();
  QList<QTextLength> widths = tf.columnWidthConstraints();
  for (int r = 0; r < t->rows(); ++r) {
    Word("trowd");
    Word("trgaph108");
    int x = 0;
    for (int c = 0; c < t->columns(); ++c) {
      double px = c < widths.size() && widths[c].type() == QTextLength::FixedLength ? widths[c].rawValue() : 96.0;
      x += PixelsToTwips(px);
      Word("cellx", x);
    }
    Out += "\r\n";
    PendingSpace = false;
    for (int c = 0; c < t->columns(); ++c) {
      QTextTableCell cell = t->cellAt(r, c);
      if (cell.row() == r && cell.column() == c) {
        bool firstBlock = true;
        for (auto it = cell.begin(); !it.atEnd(); ++it) {
          QTextBlock b = it.currentBlock();
          if (!b.isValid()) continue;
          if (!firstBlock) {
            Word("par");
            Out += "\r\n";
            PendingSpace = false;
          }
          Paragraph(b, true);
          firstBlock = false;
        }
        if (firstBlock) Word("pard\\intbl");
      } else {
        Word("pard\\intbl");
      }
      Word("cell");
      Out += "\r\n";
      PendingSpace = false;
    }
    Word("row");
    Out += "\r\n";
    PendingSpace = false;
  }
}

void Writer::Frame(const QTextFrame *frame) {
  // The blocks and tables of the top frame in order; a paragraph ends with \par, or with \page
  // when the next paragraph starts a new page, and the last one with the document.
  std::vector<std::pair<QTextBlock, const QTextTable *>> parts;
  for (auto it = frame->begin(); !it.atEnd(); ++it) {
    if (QTextFrame *child = it.currentFrame()) {
      if (auto *t = qobject_cast<QTextTable *>(child)) parts.push_back({QTextBlock(), t});
      else {
        // A frame that is not a table: its blocks as paragraphs of their own.
        for (auto ci = child->begin(); !ci.atEnd(); ++ci)
          if (ci.currentBlock().isValid()) parts.push_back({ci.currentBlock(), nullptr});
      }
    } else if (it.currentBlock().isValid()) {
      parts.push_back({it.currentBlock(), nullptr});
    }
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].second) {
      Table(parts[i].second);
      continue;
    }
    Paragraph(parts[i].first, false);
    if (i + 1 == parts.size()) break;
    const QTextBlock &next = parts[i + 1].first;
    bool page = next.isValid() && (next.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    Word(page ? "page" : "par");
    Out += "\r\n";
    PendingSpace = false;
  }
}

std::string Writer::Run() {
  Collect(Doc.rootFrame());
  if (Fonts.empty()) FontIndex(QTextCharFormat());
  if (HasBullets && std::find(Fonts.begin(), Fonts.end(), QStringLiteral("Symbol")) == Fonts.end())
    Fonts.push_back(QStringLiteral("Symbol"));
  std::string head = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
  for (size_t i = 0; i < Fonts.size(); ++i) {
    QString name = Fonts[i];
    name.remove(QChar(';')).remove(QChar('{')).remove(QChar('}')).remove(QChar('\\'));
    std::string cp = Utf8ToCp1252(name.toStdString());
    head += "{\\f" + std::to_string(i) + (name == QStringLiteral("Symbol") ? "\\fnil\\fcharset2 " : "\\fnil\\fcharset0 ") + cp +
            ";}";
  }
  head += "}\r\n";
  if (!Colors.empty()) {
    head += "{\\colortbl ;";
    for (const QColor &c : Colors)
      head += "\\red" + std::to_string(c.red()) + "\\green" + std::to_string(c.green()) + "\\blue" + std::to_string(c.blue()) + ";";
    head += "}\r\n";
  }
  Frame(Doc.rootFrame());
  return head + Out + "}";
}

} // namespace

std::string WriteRtf(const QTextDocument &doc) { return Writer(doc).Run(); }

} // namespace tl::rtf
