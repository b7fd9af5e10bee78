// The RTF reader: a tokenizer over the bytes, a stack of group states, and a small model of
// paragraphs and tables that is poured into the QTextDocument at the end (a table's size is
// known only when its last row has been read).

#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfCommon.h"
#include "platform/rtl/Encoding.h"

namespace tl::rtf {

bool LooksLikeRtf(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\r' || text[i] == '\n' || text[i] == '\t')) ++i;
  return text.substr(i, 5) == "{\\rtf";
}

namespace {

// Guards against hostile input: deeper groups are read as text of the deepest kept group, and
// larger tables and tab lists are cut.
constexpr int kMaxDepth = 512;
constexpr int kMaxTabs = 64;
constexpr int kMaxColumns = 63;
constexpr int kMaxRows = 4096;
constexpr size_t kMaxPictureBytes = 32u << 20;

enum class Dest { Text, FontTable, ColorTable, Skip, Picture, ListNumbering };

struct CharState {
  int Font = -1; // -1: the default font (\deff)
  int HalfPoints = 24;
  bool Bold = false, Italic = false, Underline = false, Strike = false;
  int Vertical = 0; // 1 superscript, -1 subscript
  int Fore = 0, Back = 0;
};

struct Tab {
  int Twips = 0;
  QTextOption::TabType Kind = QTextOption::LeftTab;
};

struct ParaState {
  int Align = 0; // 0 left, 1 right, 2 centre, 3 justified
  int First = 0, Left = 0, Right = 0, Before = 0, After = 0;
  std::vector<Tab> Tabs;
  QTextOption::TabType NextTabKind = QTextOption::LeftTab;
  int List = 0; // 0 none, 1 bullets, 2 decimal numbers
  bool InTable = false;
};

struct PictState {
  int Kind = 0; // 1 png, 2 jpeg, 3 device-independent bitmap; 0 not shown
  int W = 0, H = 0, GoalW = 0, GoalH = 0, ScaleX = 100, ScaleY = 100;
  QByteArray Data;
  int HalfNibble = -1;
};

struct Group {
  CharState Char;
  ParaState Para;
  Dest Destination = Dest::Text;
  int Uc = 1;
  bool OwnsPicture = false;
};

struct Run {
  QString Text;
  QTextCharFormat Format;
};

struct Para {
  QTextBlockFormat Format;
  int List = 0;
  std::vector<Run> Runs;
};

struct Cell {
  std::vector<Para> Paras;
};

struct Row {
  std::vector<Cell> Cells;
  std::vector<int> CellX;
};

struct Item {
  bool IsTable = false;
  Para Paragraph;
  std::vector<Row> Rows;
};

struct FontEntry {
  QString Name;
  int Charset = 0;
};

int CodePageOfCharset(int charset, int ansi) {
  switch (charset) {
  case 0: case 1: return ansi;
  case 2: return 1252; // symbol: shown as the page the text was written in
  case 77: return 10000;
  case 128: return 932;
  case 129: return 949;
  case 134: return 936;
  case 136: return 950;
  case 161: return 1253;
  case 162: return 1254;
  case 163: return 1258;
  case 177: return 1255;
  case 178: return 1256;
  case 186: return 1257;
  case 204: return 1251;
  case 222: return 874;
  case 238: return 1250;
  default: return ansi;
  }
}

class Reader {
public:
  Reader(std::string_view src, QTextDocument &doc) : S(src), Doc(doc) {}
  void Run();

private:
  // ---- tokens
  void ControlWord(const std::string &word, bool hasParam, int param);
  void ControlSymbol(char c);
  void Text(char c);
  void HexByte(unsigned char b);
  void Binary(int count);
  void SkipAfterUnicode();
  void GroupOpen();
  void GroupClose();

  // ---- text
  void FlushBytes();
  void AddText(const QString &s);
  QTextCharFormat CurrentCharFormat();
  void EndParagraph(bool pageBreakNext);
  void EndCell();
  void EndRow();
  void CloseTable();
  QTextBlockFormat BlockFormatOf(const ParaState &p);
  void FinishPicture();
  void FinishFontName();
  void Pour();

  Group &G() { return Stack.back(); }
  int CodePage();

  std::string_view S;
  size_t Pos = 0;
  QTextDocument &Doc;
  std::vector<Group> Stack;
  int Overflow = 0; // groups opened beyond kMaxDepth, not kept
  bool NextIsIgnorable = false;
  bool Finished = false;

  int AnsiCodePage = 1252;
  int DefaultFont = 0;
  std::map<int, FontEntry> Fonts;
  int FontEntryNumber = -1;
  QString FontName;
  bool FontNameDone = false;
  std::vector<QColor> Colors;
  int Red = -1, Green = -1, Blue = -1;

  std::string PendingBytes;
  int PendingCodePage = 1252;
  unsigned PendingHighSurrogate = 0;

  PictState Pict;
  int PictureCount = 0;
  std::vector<std::pair<QString, QImage>> Images;

  Para Current;
  bool CurrentPageBreak = false;
  std::vector<Item> Items;
  std::vector<Row> TableRows;
  Row CurrentRow;
  std::vector<int> RowCellX;
  Cell CurrentCell;

  bool FormatValid = false;
  QTextCharFormat FormatCache;
};

int Reader::CodePage() {
  int f = G().Char.Font < 0 ? DefaultFont : G().Char.Font;
  auto it = Fonts.find(f);
  if (it == Fonts.end()) return AnsiCodePage;
  return CodePageOfCharset(it->second.Charset, AnsiCodePage);
}

void Reader::Run() {
  Stack.push_back(Group{});
  // The header's own brace is the outer group; text after the matching close is ignored.
  while (Pos < S.size() && !Finished) {
    char c = S[Pos++];
    switch (c) {
    case '{':
      FlushBytes();
      GroupOpen();
      break;
    case '}':
      FlushBytes();
      GroupClose();
      break;
    case '\\': {
      if (Pos >= S.size()) break;
      char n = S[Pos];
      if ((n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z')) {
        std::string word;
        while (Pos < S.size() && word.size() < 32 &&
               ((S[Pos] >= 'a' && S[Pos] <= 'z') || (S[Pos] >= 'A' && S[Pos] <= 'Z')))
          word += S[Pos++];
        // Over-long words are cut; the rest of the letters belong to nothing.
        while (Pos < S.size() && ((S[Pos] >= 'a' && S[Pos] <= 'z') || (S[Pos] >= 'A' && S[Pos] <= 'Z'))) ++Pos;
        bool neg = false, hasParam = false;
        int64_t value = 0;
        if (Pos < S.size() && S[Pos] == '-' && Pos + 1 < S.size() && S[Pos + 1] >= '0' && S[Pos + 1] <= '9') {
          neg = true;
          ++Pos;
        }
        while (Pos < S.size() && S[Pos] >= '0' && S[Pos] <= '9') {
          hasParam = true;
          if (value < 1000000000) value = value * 10 + (S[Pos] - '0');
          ++Pos;
        }
        if (Pos < S.size() && S[Pos] == ' ') ++Pos;
        if (word != "u" && word != "bin") FlushBytes();
        ControlWord(word, hasParam, static_cast<int>(neg ? -value : value));
      } else {
        ++Pos;
        if (n == '\'') {
          auto hex = [](char h) -> int {
            if (h >= '0' && h <= '9') return h - '0';
            if (h >= 'a' && h <= 'f') return h - 'a' + 10;
            if (h >= 'A' && h <= 'F') return h - 'A' + 10;
            return -1;
          };
          int hi = Pos < S.size() ? hex(S[Pos]) : -1;
          int lo = Pos + 1 < S.size() ? hex(S[Pos + 1]) : -1;
          if (hi >= 0 && lo >= 0) {
            Pos += 2;
            HexByte(static_cast<unsigned char>(hi * 16 + lo));
          } else if (hi >= 0) {
            ++Pos;
          }
        } else {
          FlushBytes();
          ControlSymbol(n);
        }
      }
      break;
    }
    case '\r':
    case '\n':
      break;
    default:
      Text(c);
    }
  }
  FlushBytes();
  while (Stack.size() > 1) GroupClose();
  if (G().Destination == Dest::Picture) FinishPicture();
  // The text after the last paragraph mark is the last paragraph.
  if (!CurrentRow.Cells.empty() || !CurrentCell.Paras.empty() || !TableRows.empty()) {
    if (G().Para.InTable && !Current.Runs.empty()) EndCell();
    EndRow();
    CloseTable();
  }
  Current.Format = BlockFormatOf(G().Para);
  if (CurrentPageBreak) Current.Format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  Current.List = G().Para.List;
  Items.push_back(Item{false, std::move(Current), {}});
  Pour();
}

void Reader::GroupOpen() {
  if (Stack.size() >= static_cast<size_t>(kMaxDepth)) {
    ++Overflow;
    return;
  }
  Group g = G();
  g.OwnsPicture = false;
  Stack.push_back(std::move(g));
  NextIsIgnorable = false;
}

void Reader::GroupClose() {
  NextIsIgnorable = false;
  if (Overflow > 0) {
    --Overflow;
    return;
  }
  if (Stack.size() <= 1) {
    // The header's group is closed: the document ends here.
    Finished = true;
    return;
  }
  Group &g = G();
  if (g.OwnsPicture) FinishPicture();
  if (g.Destination == Dest::FontTable) FinishFontName();
  Stack.pop_back();
  FormatValid = false;
}

void Reader::FinishFontName() {
  if (FontEntryNumber >= 0 && !FontNameDone) {
    QString name = FontName.trimmed();
    if (!name.isEmpty()) Fonts[FontEntryNumber].Name = name;
    FontNameDone = true;
  }
  FontName.clear();
}

void Reader::Text(char c) {
  switch (G().Destination) {
  case Dest::Text:
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return;
    if (c == '\t') {
      FlushBytes();
      AddText(QString(QChar('\t')));
      return;
    }
    HexByte(static_cast<unsigned char>(c));
    return;
  case Dest::FontTable:
    if (c == ';') {
      FinishFontName();
    } else if (static_cast<unsigned char>(c) >= 0x20 && FontName.size() < 256) {
      FontName += QString::fromStdString(Cp1252ToUtf8(std::string(1, c)));
    }
    return;
  case Dest::ColorTable:
    if (c == ';') {
      if (Red < 0 && Green < 0 && Blue < 0) Colors.push_back(QColor());
      else Colors.push_back(QColor(std::clamp(Red, 0, 255), std::clamp(Green, 0, 255), std::clamp(Blue, 0, 255)));
      if (Colors.size() > 4096) Colors.resize(4096);
      Red = Green = Blue = -1;
    }
    return;
  case Dest::Picture: {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    if (v < 0 || static_cast<size_t>(Pict.Data.size()) >= kMaxPictureBytes) return;
    if (Pict.HalfNibble < 0) {
      Pict.HalfNibble = v;
    } else {
      Pict.Data.append(static_cast<char>(Pict.HalfNibble * 16 + v));
      Pict.HalfNibble = -1;
    }
    return;
  }
  default:
    return;
  }
}

void Reader::HexByte(unsigned char b) {
  Dest d = G().Destination;
  if (d == Dest::FontTable) {
    if (b == ';') FinishFontName();
    else if (FontName.size() < 256) FontName += QString::fromStdString(Cp1252ToUtf8(std::string(1, static_cast<char>(b))));
    return;
  }
  if (d != Dest::Text) return;
  int cp = CodePage();
  if (!PendingBytes.empty() && cp != PendingCodePage) FlushBytes();
  PendingCodePage = cp;
  PendingBytes += static_cast<char>(b);
  if (PendingBytes.size() > 4096) FlushBytes();
}

void Reader::FlushBytes() {
  if (PendingBytes.empty()) return;
  QString text;
  if (PendingCodePage == 1252) {
    text = QString::fromStdString(Cp1252ToUtf8(PendingBytes));
  } else {
    std::string name = PendingCodePage == 10000 ? "macintosh" : "windows-" + std::to_string(PendingCodePage);
    if (PendingCodePage == 932) name = "Shift_JIS";
    if (PendingCodePage == 936) name = "GBK";
    if (PendingCodePage == 949) name = "EUC-KR";
    if (PendingCodePage == 950) name = "Big5";
    if (PendingCodePage == 874) name = "windows-874";
    QStringDecoder dec(name.c_str());
    if (dec.isValid()) text = dec.decode(QByteArrayView(PendingBytes.data(), static_cast<qsizetype>(PendingBytes.size())));
    else text = QString::fromStdString(Cp1252ToUtf8(PendingBytes));
  }
  PendingBytes.clear();
  AddText(text);
}

QTextCharFormat Reader::CurrentCharFormat() {
  if (FormatValid) return FormatCache;
  const CharState &c = G().Char;
  QTextCharFormat f;
  int font = c.Font < 0 ? DefaultFont : c.Font;
  auto it = Fonts.find(font);
  if (it != Fonts.end() && !it->second.Name.isEmpty()) f.setFontFamilies(QStringList{it->second.Name});
  f.setFontPointSize(c.HalfPoints / 2.0);
  f.setFontWeight(c.Bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(c.Italic);
  f.setFontUnderline(c.Underline);
  f.setFontStrikeOut(c.Strike);
  if (c.Vertical > 0) f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  else if (c.Vertical < 0) f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  if (c.Fore > 0 && c.Fore < static_cast<int>(Colors.size()) && Colors[c.Fore].isValid())
    f.setForeground(QBrush(Colors[c.Fore]));
  if (c.Back > 0 && c.Back < static_cast<int>(Colors.size()) && Colors[c.Back].isValid())
    f.setBackground(QBrush(Colors[c.Back]));
  FormatCache = f;
  FormatValid = true;
  return f;
}

void Reader::AddText(const QString &s) {
  if (s.isEmpty() || G().Destination != Dest::Text) return;
  QTextCharFormat f = CurrentCharFormat();
  if (!Current.Runs.empty() && Current.Runs.back().Format == f && !f.isImageFormat()) Current.Runs.back().Text += s;
  else Current.Runs.push_back(::tl::rtf::Run{s, f});
}

QTextBlockFormat Reader::BlockFormatOf(const ParaState &p) {
  QTextBlockFormat b;
  switch (p.Align) {
  case 1: b.setAlignment(Qt::AlignRight); break;
  case 2: b.setAlignment(Qt::AlignHCenter); break;
  case 3: b.setAlignment(Qt::AlignJustify); break;
  default: b.setAlignment(Qt::AlignLeft); break;
  }
  double left = TwipsToPixels(p.Left);
  // A list indents its items by itself.
  if (p.List != 0) left = std::max(0.0, left - kListIndentPixels);
  b.setLeftMargin(left);
  b.setRightMargin(TwipsToPixels(p.Right));
  b.setTextIndent(TwipsToPixels(p.First));
  b.setTopMargin(TwipsToPixels(p.Before));
  b.setBottomMargin(TwipsToPixels(p.After));
  if (!p.Tabs.empty()) {
    QList<QTextOption::Tab> tabs;
    for (const Tab &t : p.Tabs) tabs.append(QTextOption::Tab(TwipsToPixels(t.Twips), t.Kind));
    b.setTabPositions(tabs);
  }
  return b;
}

void Reader::EndParagraph(bool pageBreakNext) {
  Current.Format = BlockFormatOf(G().Para);
  if (CurrentPageBreak) Current.Format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  Current.List = G().Para.List;
  CurrentPageBreak = pageBreakNext;
  if (G().Para.InTable) {
    if (CurrentCell.Paras.size() < 4096) CurrentCell.Paras.push_back(std::move(Current));
  } else {
    if (!CurrentRow.Cells.empty() || !CurrentCell.Paras.empty() || !TableRows.empty()) {
      EndRow();
      CloseTable();
    }
    Items.push_back(Item{false, std::move(Current), {}});
  }
  Current = Para{};
}

void Reader::EndCell() {
  Current.Format = BlockFormatOf(G().Para);
  Current.List = G().Para.List;
  CurrentCell.Paras.push_back(std::move(Current));
  Current = Para{};
  if (static_cast<int>(CurrentRow.Cells.size()) < kMaxColumns) {
    CurrentRow.Cells.push_back(std::move(CurrentCell));
  } else {
    // Cells past the last column join the last one.
    auto &last = CurrentRow.Cells.back().Paras;
    for (auto &p : CurrentCell.Paras) last.push_back(std::move(p));
  }
  CurrentCell = Cell{};
}

void Reader::EndRow() {
  if (!CurrentCell.Paras.empty()) {
    CurrentRow.Cells.push_back(std::move(CurrentCell));
    CurrentCell = Cell{};
  }
  if (CurrentRow.Cells.empty()) return;
  CurrentRow.CellX = RowCellX;
  if (static_cast<int>(TableRows.size()) < kMaxRows) TableRows.push_back(std::move(CurrentRow));
  CurrentRow = Row{};
}

void Reader::CloseTable() {
  if (TableRows.empty()) return;
  Item it;
  it.IsTable = true;
  it.Rows = std::move(TableRows);
  TableRows.clear();
  Items.push_back(std::move(it));
}

void Reader::FinishPicture() {
  PictState p = std::move(Pict);
  Pict = PictState{};
  if (G().Destination != Dest::Picture || p.Kind == 0 || p.Data.isEmpty()) return;
  QImage img;
  if (p.Kind == 1) img.loadFromData(p.Data, "PNG");
  else if (p.Kind == 2) img.loadFromData(p.Data, "JPEG");
  else if (p.Kind == 3 && p.Data.size() >= 40) {
    // A bitmap without its file header: put one in front.
    auto le32 = [&](int at) {
      return static_cast<uint32_t>(static_cast<unsigned char>(p.Data[at])) |
             static_cast<uint32_t>(static_cast<unsigned char>(p.Data[at + 1])) << 8 |
             static_cast<uint32_t>(static_cast<unsigned char>(p.Data[at + 2])) << 16 |
             static_cast<uint32_t>(static_cast<unsigned char>(p.Data[at + 3])) << 24;
    };
    uint32_t headerSize = le32(0);
    int bits = static_cast<unsigned char>(p.Data[14]) | static_cast<unsigned char>(p.Data[15]) << 8;
    uint32_t used = le32(32);
    uint32_t colors = used != 0 ? used : (bits <= 8 ? (1u << bits) : 0);
    uint64_t offset = 14ull + headerSize + 4ull * std::min<uint32_t>(colors, 256);
    QByteArray file("BM");
    uint32_t size = static_cast<uint32_t>(14 + p.Data.size());
    auto put32 = [&](uint32_t v) {
      for (int i = 0; i < 4; ++i) file.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    put32(size);
    put32(0);
    put32(static_cast<uint32_t>(std::min<uint64_t>(offset, size)));
    file.append(p.Data);
    img.loadFromData(file, "BMP");
  }
  if (img.isNull()) return;
  QString name = QStringLiteral("rtfimage:%1").arg(++PictureCount);
  Images.push_back({name, img});
  QTextImageFormat f;
  f.merge(CurrentCharFormat());
  f.setName(name);
  double w = p.GoalW > 0 ? TwipsToPixels(p.GoalW) : (p.W > 0 ? p.W : img.width());
  double h = p.GoalH > 0 ? TwipsToPixels(p.GoalH) : (p.H > 0 ? p.H : img.height());
  w = w * std::clamp(p.ScaleX, 1, 1000) / 100.0;
  h = h * std::clamp(p.ScaleY, 1, 1000) / 100.0;
  f.setWidth(w);
  f.setHeight(h);
  Current.Runs.push_back(::tl::rtf::Run{QString(QChar::ObjectReplacementCharacter), f});
}

void Reader::SkipAfterUnicode() {
  int n = G().Uc;
  while (n > 0 && Pos < S.size()) {
    char c = S[Pos];
    if (c == '{' || c == '}') return;
    if (c == '\r' || c == '\n') {
      ++Pos;
      continue;
    }
    if (c == '\\') {
      if (Pos + 1 < S.size() && S[Pos + 1] == '\'') {
        Pos = std::min(S.size(), Pos + 4);
        --n;
        continue;
      }
      // Another control word ends the replacement characters.
      return;
    }
    ++Pos;
    --n;
  }
}

void Reader::Binary(int count) {
  size_t n = std::min(static_cast<size_t>(std::max(count, 0)), S.size() - Pos);
  if (G().Destination == Dest::Picture && static_cast<size_t>(Pict.Data.size()) + n <= kMaxPictureBytes)
    Pict.Data.append(S.data() + Pos, static_cast<qsizetype>(n));
  Pos += n;
}

void Reader::ControlSymbol(char c) {
  Dest d = G().Destination;
  switch (c) {
  case '*':
    NextIsIgnorable = true;
    return;
  case '\\':
  case '{':
  case '}':
    if (d == Dest::Text) AddText(QString(QChar(c)));
    else if (d == Dest::FontTable) FontName += QChar(c);
    return;
  case '~':
    if (d == Dest::Text) AddText(QString(QChar(0x00A0)));
    return;
  case '_':
    if (d == Dest::Text) AddText(QString(QChar(0x2011)));
    return;
  case '\r':
  case '\n':
    if (d == Dest::Text) EndParagraph(false);
    return;
  default:
    // \- (optional hyphen), \| and \: (index marks) show nothing.
    return;
  }
}

void Reader::ControlWord(const std::string &w, bool hasParam, int param) {
  bool ignorable = NextIsIgnorable;
  NextIsIgnorable = false;
  Group &g = G();
  auto setDest = [&](Dest d) { g.Destination = d; };

  // Destinations.
  static const char *const skipped[] = {
      "info", "stylesheet", "listtable", "listoverridetable", "revtbl", "rsidtbl", "xmlnstbl",
      "pgdsctbl", "themedata", "colorschememapping", "latentstyles", "datastore", "generator",
      "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf",
      "footnote", "annotation", "atnid", "atnauthor", "fldinst", "pntext", "listtext", "objdata",
      "objclass", "nonshppict", "bkmkstart", "bkmkend", "txe", "xe", "tc", "template", "filetbl",
      "private", "userprops", "docvar", "mmathPr", "wgrffmtfilter", "blipuid", "pnseclvl",
      "protusertbl", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "shpinst",
      "sp", "sn", "sv", "do", "pgptbl", "password", "passwordhash", "fchars", "lchars",
      "keycode", "background", "panose", "falt", "fname", "ud"};
  for (const char *k : skipped)
    if (w == k) {
      // "ud" holds the Unicode twin of the "upr" text before it: the plain text was taken.
      setDest(Dest::Skip);
      return;
    }
  if (g.Destination == Dest::Skip) return;
  if (w == "fonttbl") {
    setDest(Dest::FontTable);
    FontEntryNumber = -1;
    FontName.clear();
    FontNameDone = true;
    return;
  }
  if (w == "colortbl") {
    setDest(Dest::ColorTable);
    Red = Green = Blue = -1;
    return;
  }
  if (w == "pict") {
    if (g.Destination != Dest::Text) {
      setDest(Dest::Skip);
      return;
    }
    FinishPicture();
    Pict = PictState{};
    setDest(Dest::Picture);
    g.OwnsPicture = true;
    return;
  }
  if (w == "pn") {
    setDest(Dest::ListNumbering);
    if (g.Para.List == 0) g.Para.List = 1;
    // The list group's settings belong to the paragraph around it.
    if (Stack.size() >= 2) Stack[Stack.size() - 2].Para.List = g.Para.List;
    return;
  }
  if (w == "shppict" || w == "fldrslt" || w == "field" || w == "object" || w == "result" || w == "upr" ||
      w == "shp" || w == "shprslt") {
    return; // their text is shown where they stand
  }
  if (ignorable && w != "u") {
    // An ignorable destination we do not know: skip it whole.
    static const char *const known[] = {"pn"};
    (void)known;
    setDest(Dest::Skip);
    return;
  }

  switch (g.Destination) {
  case Dest::FontTable:
    if (w == "f") {
      FinishFontName();
      FontEntryNumber = param;
      FontNameDone = false;
      Fonts[param];
    } else if (w == "fcharset" && FontEntryNumber >= 0) {
      Fonts[FontEntryNumber].Charset = param;
    }
    return;
  case Dest::ColorTable:
    if (w == "red") Red = param;
    else if (w == "green") Green = param;
    else if (w == "blue") Blue = param;
    return;
  case Dest::Picture:
    if (w == "pngblip") Pict.Kind = 1;
    else if (w == "jpegblip") Pict.Kind = 2;
    else if (w == "dibitmap") Pict.Kind = 3;
    else if (w == "wmetafile" || w == "emfblip" || w == "macpict" || w == "wbitmap" || w == "pmmetafile")
      Pict.Kind = 0;
    else if (w == "picw") Pict.W = param;
    else if (w == "pich") Pict.H = param;
    else if (w == "picwgoal") Pict.GoalW = param;
    else if (w == "pichgoal") Pict.GoalH = param;
    else if (w == "picscalex") Pict.ScaleX = param;
    else if (w == "picscaley") Pict.ScaleY = param;
    else if (w == "bin") Binary(param);
    return;
  case Dest::ListNumbering: {
    int kind = 0;
    if (w == "pnlvlblt") kind = 1;
    else if (w == "pnlvlbody" || w == "pndec" || w == "pnucrm" || w == "pnlcrm" || w == "pnucltr" || w == "pnlcltr")
      kind = 2;
    if (kind != 0) {
      for (size_t i = Stack.size(); i-- > 0;) {
        Stack[i].Para.List = kind;
        if (Stack[i].Destination != Dest::ListNumbering) break;
      }
    }
    return;
  }
  case Dest::Skip:
    return;
  case Dest::Text:
    break;
  }

  if (w == "bin") {
    Binary(param);
    return;
  }
  if (w == "rtf" || w == "ansi") return;
  if (w == "ansicpg") {
    if (param > 0) AnsiCodePage = param;
    return;
  }
  if (w == "mac") {
    AnsiCodePage = 10000;
    return;
  }
  if (w == "pc") {
    AnsiCodePage = 437;
    return;
  }
  if (w == "pca") {
    AnsiCodePage = 850;
    return;
  }
  if (w == "deff") {
    DefaultFont = param;
    FormatValid = false;
    return;
  }
  if (w == "uc") {
    g.Uc = std::clamp(param, 0, 8);
    return;
  }
  if (w == "u") {
    FlushBytes();
    unsigned v = static_cast<unsigned>(param < 0 ? param + 65536 : param) & 0xFFFF;
    if (v >= 0xD800 && v <= 0xDBFF) {
      PendingHighSurrogate = v;
    } else if (v >= 0xDC00 && v <= 0xDFFF) {
      if (PendingHighSurrogate != 0) {
        char32_t cp = 0x10000 + ((PendingHighSurrogate - 0xD800) << 10) + (v - 0xDC00);
        AddText(QString::fromUcs4(&cp, 1));
      }
      PendingHighSurrogate = 0;
    } else if (v != 0) {
      PendingHighSurrogate = 0;
      AddText(QString(QChar(static_cast<char16_t>(v))));
    }
    SkipAfterUnicode();
    return;
  }

  // Character formatting.
  CharState &c = g.Char;
  bool on = !hasParam || param != 0;
  bool charChange = true;
  if (w == "plain") c = CharState{};
  else if (w == "b") c.Bold = on;
  else if (w == "i") c.Italic = on;
  else if (w == "ulnone") c.Underline = false;
  else if (w.rfind("ul", 0) == 0 && w.size() <= 12 && w != "ulc") c.Underline = on;
  else if (w == "strike" || w == "striked") c.Strike = on;
  else if (w == "super") c.Vertical = 1;
  else if (w == "sub") c.Vertical = -1;
  else if (w == "nosupersub") c.Vertical = 0;
  else if (w == "f") c.Font = hasParam ? param : -1;
  else if (w == "fs") c.HalfPoints = std::clamp(hasParam ? param : 24, 2, 3276);
  else if (w == "cf") c.Fore = param;
  else if (w == "cb" || w == "highlight" || w == "chcbpat") c.Back = param;
  else charChange = false;
  if (charChange) {
    FormatValid = false;
    return;
  }

  // Paragraph formatting.
  ParaState &p = g.Para;
  auto clampTwips = [](int v) { return std::clamp(v, -31680, 31680); };
  if (w == "pard") {
    p = ParaState{};
    return;
  }
  if (w == "ql") p.Align = 0;
  else if (w == "qr") p.Align = 1;
  else if (w == "qc") p.Align = 2;
  else if (w == "qj" || w == "qd") p.Align = 3;
  else if (w == "fi") p.First = clampTwips(param);
  else if (w == "li" || w == "lin") p.Left = clampTwips(param);
  else if (w == "ri" || w == "rin") p.Right = clampTwips(param);
  else if (w == "sb") p.Before = std::clamp(param, 0, 31680);
  else if (w == "sa") p.After = std::clamp(param, 0, 31680);
  else if (w == "tqr") p.NextTabKind = QTextOption::RightTab;
  else if (w == "tqc") p.NextTabKind = QTextOption::CenterTab;
  else if (w == "tqdec") p.NextTabKind = QTextOption::DelimiterTab;
  else if (w == "tx" || w == "tb") {
    if (static_cast<int>(p.Tabs.size()) < kMaxTabs) p.Tabs.push_back(Tab{std::clamp(param, 0, 31680), p.NextTabKind});
    p.NextTabKind = QTextOption::LeftTab;
  } else if (w == "ls") {
    p.List = param > 0 ? std::max(p.List, 1) : 0;
  } else if (w == "intbl") {
    p.InTable = true;
  }
  // Breaks and special characters.
  else if (w == "par" || w == "sect") EndParagraph(false);
  else if (w == "page") {
    if (Current.Runs.empty()) CurrentPageBreak = true;
    else EndParagraph(true);
  } else if (w == "line") AddText(QString(QChar(QChar::LineSeparator)));
  else if (w == "tab") AddText(QString(QChar('\t')));
  else if (w == "cell") {
    if (p.InTable) EndCell();
    else EndParagraph(false);
  } else if (w == "nestcell") EndParagraph(false);
  else if (w == "row") {
    if (!Current.Runs.empty()) EndCell();
    EndRow();
  } else if (w == "trowd") {
    RowCellX.clear();
  } else if (w == "cellx") {
    if (static_cast<int>(RowCellX.size()) < kMaxColumns) RowCellX.push_back(std::clamp(param, 0, 31680));
  } else if (w == "emdash") AddText(QString(QChar(0x2014)));
  else if (w == "endash") AddText(QString(QChar(0x2013)));
  else if (w == "bullet") AddText(QString(QChar(0x2022)));
  else if (w == "lquote") AddText(QString(QChar(0x2018)));
  else if (w == "rquote") AddText(QString(QChar(0x2019)));
  else if (w == "ldblquote") AddText(QString(QChar(0x201C)));
  else if (w == "rdblquote") AddText(QString(QChar(0x201D)));
  else if (w == "emspace") AddText(QString(QChar(0x2003)));
  else if (w == "enspace") AddText(QString(QChar(0x2002)));
  // Anything else is a word we do not know or do not show: skipped.
}

void Reader::Pour() {
  Doc.clear();
  for (const auto &[name, img] : Images) Doc.addResource(QTextDocument::ImageResource, QUrl(name), QVariant(img));
  QTextCursor cur(&Doc);
  bool first = true;
  bool afterTable = false;
  QTextList *list = nullptr;
  int listKind = 0;
  auto listFormat = [](int kind) {
    QTextListFormat lf;
    lf.setStyle(kind == 2 ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
    lf.setIndent(1);
    return lf;
  };
  auto putRuns = [&](const Para &p) {
    for (const auto &r : p.Runs) {
      if (r.Format.isImageFormat()) cur.insertImage(r.Format.toImageFormat());
      else cur.insertText(r.Text, r.Format);
    }
  };
  auto putPara = [&](const Para &p, bool newBlock) {
    if (newBlock) cur.insertBlock(p.Format, QTextCharFormat());
    else cur.setBlockFormat(p.Format);
    if (p.List != 0) {
      if (list && listKind == p.List) list->add(cur.block());
      else {
        list = cur.createList(listFormat(p.List));
        listKind = p.List;
      }
    } else {
      list = nullptr;
      listKind = 0;
    }
    putRuns(p);
  };
  for (const Item &it : Items) {
    if (!it.IsTable) {
      // After a table the document already has the block that follows it.
      putPara(it.Paragraph, !first && !afterTable);
      first = false;
      afterTable = false;
      continue;
    }
    list = nullptr;
    listKind = 0;
    int cols = 0;
    for (const Row &r : it.Rows) cols = std::max(cols, static_cast<int>(r.Cells.size()));
    if (cols == 0) continue;
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setCellPadding(2);
    tf.setCellSpacing(0);
    const std::vector<int> &cx = it.Rows.front().CellX;
    if (static_cast<int>(cx.size()) >= cols) {
      QList<QTextLength> widths;
      int prev = 0;
      for (int i = 0; i < cols; ++i) {
        widths.append(QTextLength(QTextLength::FixedLength, TwipsToPixels(std::max(0, cx[i] - prev))));
        prev = cx[i];
      }
      tf.setColumnWidthConstraints(widths);
    }
    first = false;
    QTextTable *table = cur.insertTable(static_cast<int>(it.Rows.size()), cols, tf);
    for (int r = 0; r < static_cast<int>(it.Rows.size()); ++r) {
      for (int c = 0; c < static_cast<int>(it.Rows[r].Cells.size()); ++c) {
        QTextCursor cc = table->cellAt(r, c).firstCursorPosition();
        QTextCursor saved = cur;
        cur = cc;
        bool firstPara = true;
        list = nullptr;
        listKind = 0;
        for (const Para &p : it.Rows[r].Cells[c].Paras) {
          putPara(p, !firstPara);
          firstPara = false;
        }
        cur = saved;
      }
    }
    list = nullptr;
    listKind = 0;
    cur = table->lastCursorPosition();
    cur.movePosition(QTextCursor::NextBlock);
    afterTable = true;
  }
}

} // namespace

bool ReadRtf(std::string_view rtf, QTextDocument &doc) {
  if (!LooksLikeRtf(rtf)) return false;
  size_t start = rtf.find('{');
  Reader r(rtf.substr(start + 1), doc);
  r.Run();
  return true;
}

std::string RtfToPlainText(std::string_view rtf) {
  if (!LooksLikeRtf(rtf)) return std::string(rtf);
  QTextDocument doc;
  ReadRtf(rtf, doc);
  QString t = doc.toPlainText();
  t.replace(QChar::LineSeparator, QChar('\n'));
  t.replace(QChar::Nbsp, QChar(' '));
  t.replace(QChar('\n'), QStringLiteral("\r\n"));
  return t.toStdString();
}

} // namespace tl::rtf
