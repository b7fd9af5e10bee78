#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <string>
#include <vector>

#include "platform/rtf/Rtf.h"

namespace {

using tl::rtf::ReadRtf;
using tl::rtf::WriteRtf;

std::vector<QTextBlock> Blocks(const QTextDocument &doc) {
  std::vector<QTextBlock> v;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) v.push_back(b);
  return v;
}

// The format of the character at the block's position (0-based).
QTextCharFormat CharAt(const QTextBlock &b, int pos) {
  for (auto it = b.begin(); !it.atEnd(); ++it) {
    QTextFragment f = it.fragment();
    int start = f.position() - b.position();
    if (pos >= start && pos < start + f.length()) return f.charFormat();
  }
  return {};
}

std::string Text(const QTextBlock &b) { return b.text().toStdString(); }

// The text of all blocks as they hold it (no-break spaces kept), joined by line ends.
std::string AllText(const QTextDocument &doc) {
  std::string s;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) s += (b == doc.begin() ? "" : "\n") + Text(b);
  return s;
}

TEST(RtfReading, CharactersInCodePageEscapesAndUnicode) {
  struct Case {
    const char *Rtf;
    const char *Text;
  } cases[] = {
      {R"({\rtf1\ansi\ansicpg1252 caf\'e9 \'80 \u8364? \u20013?})", "café € € 中"},
      // \uc2: two replacement characters after each \u, counted as \' escapes or bytes.
      {R"({\rtf1\ansi\uc2 a\u955\'3f\'3fb\u956 xyc})", "aλbμc"},
      {R"({\rtf1\ansi\uc0 a\u955 b})", "aλb"},
      // A negative \u is the character above 32767; a pair of surrogates is one character.
      {R"({\rtf1\ansi \u-3971?\u-10179?\u-8704?})", "\xef\x81\xbd\xf0\x9f\x98\x80"},
      {R"({\rtf1\ansi a\{b\}c\\d\~e\emdash f\endash\lquote g\rquote\ldblquote h\rdblquote})",
       "a{b}c\\d\xc2\xa0" "e\xe2\x80\x94" "f\xe2\x80\x93\xe2\x80\x98g\xe2\x80\x99\xe2\x80\x9ch\xe2\x80\x9d"},
      // A font with a Cyrillic character set reads its bytes in code page 1251.
      {R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial Cyr;}}\f1 \'cf\'f0\f0 \'e9})", "Пр\xc3\xa9"},
      // Line ends in the source are not text; a tab character is.
      {"{\\rtf1 one\r\ntwo\tthree}", "onetwo\tthree"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Rtf);
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(c.Rtf, doc));
    EXPECT_EQ(AllText(doc), c.Text);
  }
}

TEST(RtfReading, FontsSizesStylesAndColours) {
  const char *rtf = R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial{\*\panose 020b0604020202020204};}{\f1\froman Times New Roman;}})"
                    R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
                    R"(\f0\fs20 plain \b bold\b0  \i it\i0  \ul under\ulnone  \strike gone\strike0  )"
                    R"({\f1\fs32\cf2 big}\cf1 red\cf0  \super up\nosupersub  \plain reset})";
  QTextDocument doc;
  ASSERT_TRUE(ReadRtf(rtf, doc));
  QTextBlock b = doc.begin();
  ASSERT_EQ(Text(b), "plain bold it under gone bigred up reset");
  std::string t = Text(b);
  auto at = [&](const char *word) { return CharAt(b, static_cast<int>(t.find(word))); };
  EXPECT_EQ(at("plain").fontFamilies().toStringList(), QStringList{"Arial"});
  EXPECT_DOUBLE_EQ(at("plain").fontPointSize(), 10.0);
  EXPECT_EQ(at("plain").fontWeight(), QFont::Normal);
  EXPECT_EQ(at("bold").fontWeight(), QFont::Bold);
  EXPECT_TRUE(at("it").fontItalic());
  EXPECT_FALSE(at("it").fontUnderline());
  EXPECT_TRUE(at("under").fontUnderline());
  EXPECT_TRUE(at("gone").fontStrikeOut());
  EXPECT_EQ(at("big").fontFamilies().toStringList(), QStringList{"Times New Roman"});
  EXPECT_DOUBLE_EQ(at("big").fontPointSize(), 16.0);
  EXPECT_EQ(at("big").foreground().color(), QColor(0, 0, 255));
  // The group ended: the size and font before it are back.
  EXPECT_DOUBLE_EQ(at("red").fontPointSize(), 10.0);
  EXPECT_EQ(at("red").foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(at("up").verticalAlignment(), QTextCharFormat::AlignSuperScript);
  EXPECT_EQ(at("up").foreground().style(), Qt::NoBrush);
  // \plain: the default font at 12 points.
  EXPECT_DOUBLE_EQ(at("reset").fontPointSize(), 12.0);
  EXPECT_EQ(at("reset").verticalAlignment(), QTextCharFormat::AlignNormal);
}

TEST(RtfReading, ParagraphsAlignmentIndentsTabsAndBreaks) {
  const char *rtf = "{\\rtf1\\ansi\\pard\\qc\\fi-360\\li720\\ri360\\sb120\\sa60 centred\\par\n"
                    "\\pard\\qr right\\par\n"
                    "\\pard\\qj\\tqr\\tx2880\\tx4320 a\\tab b\\tab c\\par\n"
                    "\\pard one\\line two\\page three\\par\n"
                    "\\pard last}";
  QTextDocument doc;
  ASSERT_TRUE(ReadRtf(rtf, doc));
  auto bl = Blocks(doc);
  ASSERT_EQ(bl.size(), 6u);
  QTextBlockFormat f = bl[0].blockFormat();
  EXPECT_EQ(Text(bl[0]), "centred");
  EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_DOUBLE_EQ(f.textIndent(), -24.0);
  EXPECT_DOUBLE_EQ(f.leftMargin(), 48.0);
  EXPECT_DOUBLE_EQ(f.rightMargin(), 24.0);
  EXPECT_DOUBLE_EQ(f.topMargin(), 8.0);
  EXPECT_DOUBLE_EQ(f.bottomMargin(), 4.0);
  EXPECT_EQ(bl[1].blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  // \pard put the indents back to nothing.
  EXPECT_DOUBLE_EQ(bl[1].blockFormat().leftMargin(), 0.0);
  EXPECT_EQ(Text(bl[2]), "a\tb\tc");
  auto tabs = bl[2].blockFormat().tabPositions();
  ASSERT_EQ(tabs.size(), 2);
  EXPECT_DOUBLE_EQ(tabs[0].position, 192.0);
  EXPECT_EQ(tabs[0].type, QTextOption::RightTab);
  EXPECT_DOUBLE_EQ(tabs[1].position, 288.0);
  EXPECT_EQ(tabs[1].type, QTextOption::LeftTab);
  EXPECT_EQ(bl[3].text(), QString("one") + QChar(QChar::LineSeparator) + "two");
  EXPECT_EQ(Text(bl[4]), "three");
  EXPECT_TRUE(bl[4].blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
  EXPECT_FALSE(bl[3].blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
  EXPECT_EQ(Text(bl[5]), "last");
}

TEST(RtfReading, BulletsAndNumberedParagraphs) {
  const char *rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
                    "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li720 first\\par\n"
                    "{\\pntext\\f1\\'b7\\tab}second\\par\n"
                    "\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}\\li360 numbered\\par\n"
                    "\\pard after}";
  QTextDocument doc;
  ASSERT_TRUE(ReadRtf(rtf, doc));
  auto bl = Blocks(doc);
  ASSERT_EQ(bl.size(), 4u);
  EXPECT_EQ(Text(bl[0]), "first");
  EXPECT_EQ(Text(bl[1]), "second");
  ASSERT_NE(bl[0].textList(), nullptr);
  EXPECT_EQ(bl[0].textList(), bl[1].textList());
  EXPECT_EQ(bl[0].textList()->format().style(), QTextListFormat::ListDisc);
  // The list's own indent is taken off the left indent: together they make the 720 twips.
  EXPECT_DOUBLE_EQ(bl[0].blockFormat().leftMargin() + bl[0].textList()->format().indent() * doc.indentWidth(), 48.0);
  ASSERT_NE(bl[2].textList(), nullptr);
  EXPECT_EQ(bl[2].textList()->format().style(), QTextListFormat::ListDecimal);
  EXPECT_EQ(bl[3].textList(), nullptr);
}

TEST(RtfReading, TablesAsGridsWithTheirColumnWidths) {
  const char *rtf = "{\\rtf1\\ansi before\\par\n"
                    "\\trowd\\trgaph108\\cellx1440\\cellx4320\n"
                    "\\pard\\intbl A1\\cell\\pard\\intbl B1\\par second line\\cell\\row\n"
                    "\\trowd\\trgaph108\\cellx1440\\cellx4320\n"
                    "\\pard\\intbl A2\\cell\\pard\\intbl\\b B2\\b0\\cell\\row\n"
                    "\\pard after}";
  QTextDocument doc;
  ASSERT_TRUE(ReadRtf(rtf, doc));
  QTextTable *table = nullptr;
  for (QTextFrame *f : doc.rootFrame()->childFrames())
    if (auto *t = qobject_cast<QTextTable *>(f)) table = t;
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows(), 2);
  EXPECT_EQ(table->columns(), 2);
  auto cellText = [&](int r, int c) {
    QTextTableCell cell = table->cellAt(r, c);
    QTextCursor cur = cell.firstCursorPosition();
    cur.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
    return cur.selectedText().replace(QChar::ParagraphSeparator, '|').toStdString();
  };
  EXPECT_EQ(cellText(0, 0), "A1");
  EXPECT_EQ(cellText(0, 1), "B1|second line");
  EXPECT_EQ(cellText(1, 0), "A2");
  EXPECT_EQ(cellText(1, 1), "B2");
  auto widths = table->format().columnWidthConstraints();
  ASSERT_EQ(widths.size(), 2);
  EXPECT_DOUBLE_EQ(widths[0].rawValue(), 96.0);
  EXPECT_DOUBLE_EQ(widths[1].rawValue(), 192.0);
  EXPECT_EQ(doc.begin().text().toStdString(), "before");
  EXPECT_EQ(doc.lastBlock().text().toStdString(), "after");
}

QByteArray TinyPng() {
  QImage img(3, 2, QImage::Format_RGB32);
  img.fill(QColor(10, 200, 30));
  img.setPixel(0, 0, qRgb(255, 0, 0));
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return png;
}

TEST(RtfReading, PicturesThatCanBeShownAndSkipsTheOthers) {
  std::string rtf = "{\\rtf1\\ansi a{\\*\\shppict{\\pict{\\*\\blipuid 0123}\\pngblip\\picw3\\pich2\\picwgoal450\\pichgoal300\r\n" +
                    TinyPng().toHex().toStdString() +
                    "}}{\\nonshppict{\\pict\\wmetafile8 0100}}b{\\pict\\wmetafile8\\picw10\\pich10 01000900}c}";
  QTextDocument doc;
  ASSERT_TRUE(ReadRtf(rtf, doc));
  QTextBlock b = doc.begin();
  EXPECT_EQ(b.text(), QString("a") + QChar(QChar::ObjectReplacementCharacter) + "bc");
  QTextCharFormat f = CharAt(b, 1);
  ASSERT_TRUE(f.isImageFormat());
  QTextImageFormat img = f.toImageFormat();
  EXPECT_DOUBLE_EQ(img.width(), 30.0);
  EXPECT_DOUBLE_EQ(img.height(), 20.0);
  QImage shown = doc.resource(QTextDocument::ImageResource, QUrl(img.name())).value<QImage>();
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.size(), QSize(3, 2));
  EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0));
}

TEST(RtfReading, UnknownWordsAndDestinationsAreSkippedNeverFatal) {
  struct Case {
    const char *Rtf;
    const char *Text;
  } cases[] = {
      {R"({\rtf1 a\foo123 b{\*\unknowndest secret}c{\bar d}})", "abcd"},
      {R"({\rtf1{\info{\title T}{\author X}}{\stylesheet{\s0 Normal;}}{\*\generator G;}body})", "body"},
      {R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}} text})", "link text"},
      // Broken input: it reads what it can.
      {R"({\rtf1 open {\b group)", "open group"},
      {R"({\rtf1 closes}} too many}})", "closes"},
      {R"({\rtf1 half \'4)", "half "},
      {R"({\rtf1 end\u)", "end"},
      {R"({\rtf1 a\bin4 {}{}b})", "ab"},
      {R"({\rtf1 \fs-99999999999999 tiny\fs999999 huge})", "tinyhuge"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Rtf);
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(c.Rtf, doc));
    EXPECT_EQ(AllText(doc), c.Text);
  }
  // Deep nesting reads without exhausting anything.
  std::string deep = "{\\rtf1 " + std::string(100000, '{') + "x" + std::string(100000, '}') + "}";
  QTextDocument doc;
  ASSERT_TRUE(ReadRtf(deep, doc));
  EXPECT_EQ(doc.toPlainText().toStdString(), "x");
}

TEST(RtfReading, TextThatIsNotRtfLeavesTheDocument) {
  QTextDocument doc;
  doc.setPlainText("kept");
  EXPECT_FALSE(ReadRtf("just text {\\rtf1 no}", doc));
  EXPECT_EQ(doc.toPlainText().toStdString(), "kept");
  EXPECT_TRUE(tl::rtf::LooksLikeRtf("\r\n {\\rtf1}"));
  EXPECT_EQ(tl::rtf::RtfToPlainText("{\\rtf1 one\\par two\\line three}"), "one\r\ntwo\r\nthree");
  EXPECT_EQ(tl::rtf::RtfToPlainText("not rtf"), "not rtf");
}

// ---------------------------------------------------------------- writing

const char *kHead = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n";

QTextCharFormat Arial(double pt, bool bold = false) {
  QTextCharFormat f;
  f.setFontFamilies(QStringList{"Arial"});
  f.setFontPointSize(pt);
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  return f;
}

TEST(RtfWriting, CharactersAndStylesByteForByte) {
  QTextDocument doc;
  QTextCursor c(&doc);
  c.insertText("Hello ", Arial(10));
  c.insertText("world", Arial(10, true));
  QTextCharFormat it = Arial(12);
  it.setFontItalic(true);
  it.setFontUnderline(true);
  c.insertText(QString::fromUtf8(" café € 中 {x}\\\t"), it);
  EXPECT_EQ(WriteRtf(doc), std::string(kHead) +
                               "\\pard\\f0\\fs20 Hello \\b world\\fs24\\b0\\i\\ul  caf\\'e9 \\'80 \\u20013? \\{x\\}\\\\\\tab}");
}

TEST(RtfWriting, ParagraphsColoursListsAndBreaksByteForByte) {
  QTextDocument doc;
  QTextCursor c(&doc);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  centred.setTextIndent(-24);
  centred.setLeftMargin(48);
  centred.setRightMargin(24);
  centred.setTabPositions({QTextOption::Tab(192, QTextOption::RightTab)});
  c.setBlockFormat(centred);
  QTextCharFormat red = Arial(12);
  red.setForeground(QColor(255, 0, 0));
  c.insertText("red", red);
  c.insertText("auto", Arial(12));
  QTextBlockFormat page;
  page.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  c.insertBlock(page);
  c.insertText("new page", Arial(12));
  c.insertBlock(QTextBlockFormat());
  QTextListFormat lf;
  lf.setStyle(QTextListFormat::ListDisc);
  lf.setIndent(1);
  c.createList(lf);
  c.insertText("item", Arial(12));
  c.insertBlock(QTextBlockFormat());
  c.insertText(QString("a") + QChar(QChar::LineSeparator) + "b", Arial(12));
  EXPECT_EQ(WriteRtf(doc),
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
            "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
            "\\pard\\qc\\fi-360\\li720\\ri360\\tqr\\tx2880\\f0\\cf1 red\\cf0 auto\\page\r\n"
            "\\pard new page\\par\r\n"
            "\\pard\\li600{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}item\\par\r\n"
            "\\pard a\\line b}");
}

// What we write reads back to the same document: written again it gives the same bytes, and
// the text and its formatting are the same.
TEST(RtfRoundTrip, OwnOutputReadsBackToTheSameDocument) {
  const char *samples[] = {
      R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}{\f1 Courier New;}}{\colortbl;\red0\green128\blue0;}\pard\qr\li1440 A \b bold {\f1\cf1 code}\b0\par\pard\fi-360\li720\tx720\tqc\tx3000 x\tab y\page z})",
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}\\fi-360\\li720 one\\par two\\par\\pard end}",
      "{\\rtf1\\ansi\\trowd\\cellx1000\\cellx3000\\pard\\intbl\\qc a\\cell\\pard\\intbl b\\par c\\cell\\row\\pard tail}",
      R"({\rtf1\ansi caf\'e9 \u8364? \u20013? \u-10179?\u-8704?})",
  };
  for (const char *s : samples) {
    SCOPED_TRACE(s);
    QTextDocument first;
    ASSERT_TRUE(ReadRtf(s, first));
    std::string once = WriteRtf(first);
    QTextDocument second;
    ASSERT_TRUE(ReadRtf(once, second));
    EXPECT_EQ(WriteRtf(second), once);
    EXPECT_EQ(second.toPlainText(), first.toPlainText());
    auto a = Blocks(first), b = Blocks(second);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].blockFormat().alignment() & Qt::AlignHorizontal_Mask, b[i].blockFormat().alignment() & Qt::AlignHorizontal_Mask);
      EXPECT_DOUBLE_EQ(a[i].blockFormat().textIndent(), b[i].blockFormat().textIndent());
      EXPECT_EQ(a[i].textList() != nullptr, b[i].textList() != nullptr);
      for (int p = 0; p < a[i].length() - 1; ++p) {
        QTextCharFormat fa = CharAt(a[i], p), fb = CharAt(b[i], p);
        EXPECT_EQ(fa.fontWeight(), fb.fontWeight());
        // A text without a font table gets the document's font named in what we write.
        if (fa.hasProperty(QTextFormat::FontFamilies)) {
          EXPECT_EQ(fa.fontFamilies(), fb.fontFamilies());
        }
        EXPECT_EQ(fa.foreground(), fb.foreground());
      }
    }
  }
}

TEST(RtfRoundTrip, PictureKeepsItsPixelsAndSize) {
  QTextDocument doc;
  QImage img(4, 3, QImage::Format_ARGB32);
  img.fill(qRgba(0, 0, 255, 255));
  img.setPixel(3, 2, qRgba(1, 2, 3, 255));
  doc.addResource(QTextDocument::ImageResource, QUrl("mem:pic"), QVariant(img));
  QTextCursor c(&doc);
  QTextImageFormat f;
  f.setName("mem:pic");
  f.setWidth(40);
  f.setHeight(30);
  c.insertText("x");
  c.insertImage(f);
  std::string rtf = WriteRtf(doc);
  EXPECT_NE(rtf.find("{\\pict\\pngblip\\picw4\\pich3\\picwgoal600\\pichgoal450\r\n"), std::string::npos);
  QTextDocument back;
  ASSERT_TRUE(ReadRtf(rtf, back));
  QTextImageFormat g = CharAt(back.begin(), 1).toImageFormat();
  ASSERT_TRUE(g.isValid());
  EXPECT_DOUBLE_EQ(g.width(), 40.0);
  QImage shown = back.resource(QTextDocument::ImageResource, QUrl(g.name())).value<QImage>();
  ASSERT_EQ(shown.size(), QSize(4, 3));
  EXPECT_EQ(shown.pixel(3, 2) & 0xFFFFFF, 0x010203u);
  EXPECT_EQ(WriteRtf(back), rtf);
}

} // namespace
