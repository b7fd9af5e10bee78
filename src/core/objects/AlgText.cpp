#include "core/objects/AlgText.h"

#include <filesystem>

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

namespace {


template <class Keep> std::string Filter(const std::string &text, Keep keep) {
  std::string r;
  for (char c : text)
    if (keep(c)) r += c;
  return r;
}

// The plain letter of an accented one (code points of the Latin-1 range); 0 when none.
char PlainLetter(unsigned cp) {
  if (cp >= 0xC0 && cp <= 0xC4) return 'A';
  if (cp == 0xC7) return 'C';
  if (cp >= 0xC8 && cp <= 0xCB) return 'E';
  if (cp >= 0xCC && cp <= 0xCF) return 'I';
  if (cp >= 0xD3 && cp <= 0xD6) return 'O';
  if (cp >= 0xD9 && cp <= 0xDC) return 'U';
  if (cp >= 0xE0 && cp <= 0xE4) return 'a';
  if (cp == 0xE7) return 'c';
  if (cp >= 0xE8 && cp <= 0xEB) return 'e';
  if (cp >= 0xEC && cp <= 0xEF) return 'i';
  if (cp >= 0xF2 && cp <= 0xF5) return 'o';
  if (cp >= 0xF9 && cp <= 0xFC) return 'u';
  return 0;
}

// Walks the text character by character: a UTF-8 sequence, or a single byte that is not one.
template <class Fn> void ForEachChar(const std::string &text, Fn fn) {
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t len = 1;
    unsigned cp = c;
    if (c >= 0xC2 && c <= 0xDF && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
      len = 2;
      cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
    } else if (c >= 0xE0 && c <= 0xF4) {
      size_t need = c >= 0xF0 ? 4 : 3;
      bool ok = i + need <= text.size();
      for (size_t k = 1; ok && k < need; ++k) ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
      if (ok) {
        len = need;
        cp = 0x10000; // outside the Latin-1 range; only its length matters here
      }
    }
    fn(text.substr(i, len), cp);
    i += len;
  }
}

} // namespace

std::string AlphaNumericOnly(const std::string &text) {
  return Filter(text, [](char c) { return c == ' ' || IsAsciiDigit(c) || IsAsciiLetter(c); });
}

std::string LettersOnly(const std::string &text) {
  std::string r;
  for (char c : text) {
    if (c == '\0') break;
    if (IsAsciiLetter(c)) r += c;
  }
  return r;
}

std::string DigitsOnly(const std::string &text) { return Filter(text, IsAsciiDigit); }
std::string RemoveChar(char ch, const std::string &text) {
  return Filter(text, [ch](char c) { return c != ch; });
}
std::string RemoveSpaces(const std::string &text) { return RemoveChar(' ', text); }
std::string RemoveCommas(const std::string &text) { return RemoveChar(',', text); }
std::string RemoveDots(const std::string &text) { return RemoveChar('.', text); }
std::string RemoveThousandsCommas(const std::string &text) { return RemoveChar(',', text); }

int CountChar(char ch, const std::string &text) {
  int n = 0;
  for (char c : text) n += c == ch;
  return n;
}

std::string RemoveQuotes(const std::string &text) {
  return Filter(text, [](char c) { return c != '"' && c != '\''; });
}

std::string UpperCaseChars(const std::string &text) { return UpperCase(text); }

std::string ReplaceAll(const std::string &text, const std::string &oldText, const std::string &newText) {
  if (oldText.empty()) return text;
  std::string r;
  size_t pos = 0;
  for (;;) {
    size_t hit = text.find(oldText, pos);
    if (hit == std::string::npos) break;
    r.append(text, pos, hit - pos);
    r += newText;
    pos = hit + oldText.size();
  }
  r.append(text, pos, std::string::npos);
  return r;
}

std::string RemoveAccents(const std::string &text) {
  std::string r;
  ForEachChar(text, [&](const std::string &ch, unsigned cp) {
    char plain = PlainLetter(cp);
    if (plain)
      r += plain;
    else
      r += ch;
  });
  return r;
}

std::string ToPlainLetters(const std::string &text) {
  std::string r;
  ForEachChar(text, [&](const std::string &ch, unsigned cp) {
    if (ch.size() == 1 && (ch[0] == '-' || IsAsciiDigit(ch[0]) || IsAsciiLetter(ch[0])))
      r += ch;
    else if (char plain = PlainLetter(cp))
      r += plain;
    else
      r += ' ';
  });
  return r;
}

std::string StripLeadingZeros(const std::string &text) {
  size_t p = text.find_first_not_of('0');
  return p == std::string::npos ? std::string() : text.substr(p);
}

std::string Spaces(int n) { return std::string(n > 0 ? n : 0, ' '); }
std::string RepeatChar(int n, char ch) { return std::string(n > 0 ? n : 0, ch); }

std::string PadRight(const std::string &text, int len, char fill) {
  if (len <= 0) return "";
  if (static_cast<int>(text.size()) >= len) return text.substr(0, len);
  return text + std::string(len - text.size(), fill);
}

std::string PadLeft(const std::string &text, int len, char fill) {
  if (len <= 0) return "";
  if (static_cast<int>(text.size()) >= len) return text.substr(0, len);
  return std::string(len - text.size(), fill) + text;
}

std::string CutToLength(const std::string &text, int n) {
  if (n <= 0) return "";
  return text.substr(0, n);
}

std::string RightPart(const std::string &text, int n) {
  if (n <= 0) return "";
  if (static_cast<int>(text.size()) <= n) return text;
  return text.substr(text.size() - n);
}

void SplitOff(const std::string &separator, std::string &text, bool remove, std::string &head) {
  size_t p = separator.empty() ? std::string::npos : text.find(separator);
  if (p == std::string::npos) {
    head = text;
    if (remove) text.clear();
    return;
  }
  head = text.substr(0, p);
  if (remove) text.erase(0, p + separator.size());
}

void TakeToken(const std::string &separator, std::string &text, std::string &head) {
  SplitOff(separator, text, true, head);
}

int PosFrom(const std::string &sub, const std::string &text, int from) { return PosEx(sub, text, from); }

int LastCharPos(char ch, const std::string &text) {
  size_t p = text.rfind(ch);
  return p == std::string::npos ? -1 : static_cast<int>(p) + 1;
}

int IndexOfInt(int value, const std::vector<int> &values) {
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i] == value) return static_cast<int>(i);
  return -1;
}

int IndexOfStr(const std::string &text, const std::vector<std::string> &values) {
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i] == text) return static_cast<int>(i);
  return -1;
}

bool IsDigitsOnly(const std::string &text) {
  for (char c : text)
    if (!IsAsciiDigit(c)) return false;
  return true;
}

bool IsIntegerText(const std::string &text) {
  int v;
  return TryStrToInt(text, v);
}

bool CompareTexts(const std::string &a, const std::string &b, int &order) {
  int c = a.compare(b);
  order = c < 0 ? -1 : (c > 0 ? 1 : 0);
  return order == 0;
}

bool CompareStringsOrdinal(const std::string &a, const std::string &b, int &order) { return CompareTexts(a, b, order); }

bool MatchMask(const std::string &mask, const std::string &text) {
  if (text.empty()) return false;
  for (size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] == '*') continue;
    if (i >= text.size() || mask[i] != text[i]) return false;
  }
  return true;
}

void HtmlImagesToCid(std::string &html, TStrings &files) {
  const std::string prefix = "src=\"file://";
  size_t from = 0;
  for (;;) {
    std::string upper = LowerCase(html);
    size_t p = upper.find(prefix, from);
    if (p == std::string::npos) break;
    size_t start = p + prefix.size();
    size_t end = html.find('"', start);
    if (end == std::string::npos) break;
    std::string path = html.substr(start, end - start);
    std::string attribute = html.substr(p, end + 1 - p);
    // The file name is what follows the last separator of either kind.
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string replacement = "src=\"cid:" + name + "\"";
    html = StringReplace(html, attribute, replacement, rfReplaceAll | rfIgnoreCase);
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && files.IndexOf(path) < 0) files.Add(path);
    from = p + replacement.size();
  }
}

std::string FontToString(const TFontText &font) {
  auto yn = [](bool b) { return b ? 'y' : 'n'; };
  return IntToStr(font.Color) + "#" + IntToStr(font.Height) + "#" + font.Name + "#" + IntToStr(font.Pitch) + "#" +
         IntToStr(font.PixelsPerInch) + "#" + IntToStr(font.Size) + "#" + yn(font.Bold) + yn(font.Italic) +
         yn(font.Underline) + yn(font.StrikeOut);
}

void StringToFont(const std::string &text, TFontText &font) {
  if (text.empty()) return;
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t p; (p = text.find('#', start)) != std::string::npos; start = p + 1) parts.push_back(text.substr(start, p - start));
  parts.push_back(text.substr(start));
  auto number = [&](size_t i, int &target) {
    if (i >= parts.size()) return false;
    int v;
    if (!TryStrToInt(parts[i], v)) return false;
    target = v;
    return true;
  };
  if (!number(0, font.Color) || !number(1, font.Height)) return;
  if (parts.size() > 2) font.Name = parts[2];
  if (!number(3, font.Pitch) || !number(4, font.PixelsPerInch) || !number(5, font.Size)) return;
  std::string styles = parts.size() > 6 ? parts[6] : std::string();
  auto at = [&](size_t i) { return i < styles.size() && styles[i] == 'y'; };
  font.Bold = at(0);
  font.Italic = at(1);
  font.Underline = at(2);
  font.StrikeOut = at(3);
}
