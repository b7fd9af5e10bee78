#include "platform/rtl/ComponentStream.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <map>
#include <mutex>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Streams.h"

namespace tl::stream {

// ---------------------------------------------------------------- values

TStreamValue TStreamValue::Integer(int64_t v) {
  TStreamValue r;
  r.Type = vtInteger;
  r.Int = v;
  return r;
}
TStreamValue TStreamValue::FloatValue(double v) {
  TStreamValue r;
  r.Type = vtFloat;
  r.Float = v;
  return r;
}
TStreamValue TStreamValue::String(std::string s) {
  TStreamValue r;
  r.Type = vtString;
  r.Str = std::move(s);
  return r;
}
TStreamValue TStreamValue::Ident(std::string s) {
  TStreamValue r;
  r.Type = vtIdent;
  r.Str = std::move(s);
  return r;
}

bool TStreamValue::operator==(const TStreamValue &o) const {
  if (Type != o.Type) return false;
  switch (Type) {
  case vtInteger: return Int == o.Int;
  case vtFloat: return Float == o.Float;
  case vtString:
  case vtIdent:
  case vtBinary: return Str == o.Str;
  case vtSet: return Set == o.Set;
  case vtList: return List == o.List;
  case vtCollection: return Items == o.Items;
  case vtNil: return true;
  }
  return false;
}

const TStreamProperty *TStreamObject::FindProperty(std::string_view name) const {
  for (const TStreamProperty &p : Properties)
    if (SameText(p.Name, name)) return &p;
  return nullptr;
}

bool TStreamObject::operator==(const TStreamObject &o) const {
  return Kind == o.Kind && Name == o.Name && ClassName == o.ClassName && Position == o.Position &&
         Properties == o.Properties && Children == o.Children;
}

std::string FloatToStreamText(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, res.ptr);
  // A float must read back as one: give a whole number its decimal point.
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

// ---------------------------------------------------------------- text: parsing

namespace {

bool IsIdentStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }


class TTextParser {
public:
  TTextParser(std::string_view text, std::string source) : FText(text), FSource(std::move(source)) {
    if (FText.size() >= 3 && FText.substr(0, 3) == "\xEF\xBB\xBF") FPos = 3;
  }

  TStreamObject ParseRoot() {
    SkipBlanks();
    TStreamObject obj = ParseObject();
    SkipBlanks();
    if (FPos < FText.size()) Error("End of stream expected, found '" + PeekWord() + "'");
    return obj;
  }

private:
  [[noreturn]] void Error(const std::string &msg) const {
    throw EParserError(FSource + "(" + std::to_string(FLine) + "): " + msg);
  }

  void SkipBlanks() {
    while (FPos < FText.size()) {
      char c = FText[FPos];
      if (c == '\n') {
        ++FLine;
        ++FPos;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++FPos;
      } else {
        break;
      }
    }
  }

  std::string PeekWord() const {
    size_t e = FPos;
    while (e < FText.size() && !isspace(static_cast<unsigned char>(FText[e]))) ++e;
    return std::string(FText.substr(FPos, std::min<size_t>(e - FPos, 40)));
  }

  bool AtIdent() const { return FPos < FText.size() && IsIdentStart(FText[FPos]); }

  // An identifier, dotted when dots is set (Font.Name).
  std::string Ident(bool dots) {
    SkipBlanks();
    if (!AtIdent()) Error("Identifier expected, found '" + PeekWord() + "'");
    size_t s = FPos;
    while (FPos < FText.size() &&
           (IsIdentChar(FText[FPos]) ||
            (dots && FText[FPos] == '.' && FPos + 1 < FText.size() && IsIdentStart(FText[FPos + 1]))))
      ++FPos;
    return std::string(FText.substr(s, FPos - s));
  }

  bool PeekKeyword(std::string_view kw) {
    SkipBlanks();
    if (FText.size() - FPos < kw.size()) return false;
    if (!SameText(FText.substr(FPos, kw.size()), kw)) return false;
    size_t e = FPos + kw.size();
    return e == FText.size() || !IsIdentChar(FText[e]);
  }

  void Expect(char c) {
    SkipBlanks();
    if (FPos >= FText.size() || FText[FPos] != c) Error(std::string("'") + c + "' expected, found '" + PeekWord() + "'");
    ++FPos;
  }

  bool Accept(char c) {
    SkipBlanks();
    if (FPos < FText.size() && FText[FPos] == c) {
      ++FPos;
      return true;
    }
    return false;
  }

  int64_t IntegerLiteral() {
    SkipBlanks();
    bool neg = Accept('-');
    SkipBlanks();
    int64_t v = 0;
    size_t s = FPos;
    if (FPos < FText.size() && FText[FPos] == '$') {
      ++FPos;
      s = FPos;
      while (FPos < FText.size() && isxdigit(static_cast<unsigned char>(FText[FPos]))) ++FPos;
      if (s == FPos) Error("Hexadecimal digits expected");
      uint64_t u = 0;
      std::from_chars(FText.data() + s, FText.data() + FPos, u, 16);
      v = static_cast<int64_t>(u);
    } else {
      while (FPos < FText.size() && isdigit(static_cast<unsigned char>(FText[FPos]))) ++FPos;
      if (s == FPos) Error("Integer expected, found '" + PeekWord() + "'");
      auto r = std::from_chars(FText.data() + s, FText.data() + FPos, v);
      if (r.ec != std::errc()) Error("Integer out of range");
    }
    return neg ? -v : v;
  }

  TStreamObject ParseObject() {
    TStreamObject obj;
    obj.Line = FLine;
    if (PeekKeyword("object")) {
      obj.Kind = TStreamObject::okObject;
      FPos += 6;
    } else if (PeekKeyword("inherited")) {
      obj.Kind = TStreamObject::okInherited;
      FPos += 9;
    } else if (PeekKeyword("inline")) {
      obj.Kind = TStreamObject::okInline;
      FPos += 6;
    } else {
      Error("'object' expected, found '" + PeekWord() + "'");
    }
    std::string first = Ident(false);
    if (Accept(':')) {
      obj.Name = first;
      obj.ClassName = Ident(false);
    } else {
      obj.ClassName = first;
    }
    if (Accept('[')) {
      obj.Position = static_cast<int>(IntegerLiteral());
      Expect(']');
    }
    for (;;) {
      SkipBlanks();
      if (FPos >= FText.size()) Error("'end' expected at the end of " + (obj.Name.empty() ? obj.ClassName : obj.Name));
      if (PeekKeyword("end")) {
        FPos += 3;
        break;
      }
      if (PeekKeyword("object") || PeekKeyword("inherited") || PeekKeyword("inline")) {
        obj.Children.push_back(ParseObject());
        continue;
      }
      if (!obj.Children.empty()) Error("'end' expected, found '" + PeekWord() + "'");
      obj.Properties.push_back(ParseProperty());
    }
    return obj;
  }

  TStreamProperty ParseProperty() {
    TStreamProperty p;
    p.Line = FLine;
    p.Name = Ident(true);
    Expect('=');
    p.Value = ParseValue();
    return p;
  }

  std::string StringLiteral() {
    std::string s;
    bool any = false;
    for (;;) {
      SkipBlanks();
      if (FPos < FText.size() && FText[FPos] == '\'') {
        ++FPos;
        for (;;) {
          if (FPos >= FText.size() || FText[FPos] == '\n') Error("Unterminated string");
          char c = FText[FPos++];
          if (c == '\'') {
            if (FPos < FText.size() && FText[FPos] == '\'') {
              s += '\'';
              ++FPos;
            } else {
              break;
            }
          } else {
            s += c;
          }
        }
        any = true;
      } else if (FPos < FText.size() && FText[FPos] == '#') {
        ++FPos;
        size_t st = FPos;
        while (FPos < FText.size() && isdigit(static_cast<unsigned char>(FText[FPos]))) ++FPos;
        if (st == FPos) Error("Character code expected");
        uint32_t cp = 0;
        std::from_chars(FText.data() + st, FText.data() + FPos, cp);
        tl::AppendUtf8(s, cp);
        any = true;
      } else {
        break;
      }
      // Parts joined with +, possibly across lines.
      size_t save = FPos;
      int saveLine = FLine;
      if (Accept('+')) {
        SkipBlanks();
        if (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#')) continue;
        Error("String expected after '+'");
      }
      FPos = save;
      FLine = saveLine;
      SkipBlanks();
      if (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#') && FText[FPos - 1] != '\n' &&
          FText[FPos - 1] != ' ')
        continue; // 'a'#13'b'
      FPos = save;
      FLine = saveLine;
      break;
    }
    if (!any) Error("String expected");
    return s;
  }

  TStreamValue ParseValue() {
    SkipBlanks();
    if (FPos >= FText.size()) Error("Value expected");
    char c = FText[FPos];
    if (c == '\'' || c == '#') return TStreamValue::String(StringLiteral());
    if (c == '-' || c == '$' || isdigit(static_cast<unsigned char>(c))) return Number();
    if (c == '[') {
      ++FPos;
      TStreamValue v;
      v.Type = TStreamValue::vtSet;
      if (!Accept(']')) {
        do v.Set.push_back(Ident(false));
        while (Accept(','));
        Expect(']');
      }
      return v;
    }
    if (c == '(') {
      ++FPos;
      TStreamValue v;
      v.Type = TStreamValue::vtList;
      while (!Accept(')')) v.List.push_back(ParseValue());
      return v;
    }
    if (c == '<') {
      ++FPos;
      TStreamValue v;
      v.Type = TStreamValue::vtCollection;
      while (!Accept('>')) {
        if (!PeekKeyword("item")) Error("'item' expected, found '" + PeekWord() + "'");
        FPos += 4;
        TStreamCollectionItem item;
        if (Accept('[')) {
          item.HasIndex = true;
          item.Index = static_cast<int>(IntegerLiteral());
          Expect(']');
        }
        while (!PeekKeyword("end")) {
          if (FPos >= FText.size()) Error("'end' expected");
          item.Properties.push_back(ParseProperty());
        }
        FPos += 3;
        v.Items.push_back(std::move(item));
      }
      return v;
    }
    if (c == '{') {
      ++FPos;
      TStreamValue v;
      v.Type = TStreamValue::vtBinary;
      std::string hex;
      for (;;) {
        SkipBlanks();
        if (FPos >= FText.size()) Error("'}' expected");
        char h = FText[FPos++];
        if (h == '}') break;
        if (!isxdigit(static_cast<unsigned char>(h))) Error("Hexadecimal digit expected in binary data");
        hex += h;
      }
      if (hex.size() % 2) Error("Binary data of odd length");
      for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned b = 0;
        std::from_chars(hex.data() + i, hex.data() + i + 2, b, 16);
        v.Str += static_cast<char>(b);
      }
      return v;
    }
    if (AtIdent()) {
      std::string id = Ident(true);
      if (SameText(id, "nil")) return TStreamValue();
      return TStreamValue::Ident(id);
    }
    Error("Invalid value '" + PeekWord() + "'");
  }

  TStreamValue Number() {
    size_t s = FPos;
    int line = FLine;
    // A float has a decimal point or an exponent; anything else is an integer.
    size_t e = FPos;
    if (e < FText.size() && FText[e] == '-') ++e;
    while (e < FText.size() && (isalnum(static_cast<unsigned char>(FText[e])) || FText[e] == '.' ||
                                FText[e] == '$' || ((FText[e] == '-' || FText[e] == '+') && e > s &&
                                                    (FText[e - 1] == 'e' || FText[e - 1] == 'E'))))
      ++e;
    std::string_view tok = FText.substr(s, e - s);
    if (tok.find('$') == std::string_view::npos &&
        (tok.find('.') != std::string_view::npos || tok.find_first_of("eE") != std::string_view::npos)) {
      double d = 0;
      auto r = std::from_chars(tok.data(), tok.data() + tok.size(), d);
      if (r.ec != std::errc() || r.ptr != tok.data() + tok.size()) Error("Invalid float '" + std::string(tok) + "'");
      FPos = e;
      return TStreamValue::FloatValue(d);
    }
    FPos = s;
    FLine = line;
    int64_t v = IntegerLiteral();
    if (FPos < FText.size() && IsIdentChar(FText[FPos])) Error("Invalid number '" + std::string(tok) + "'");
    return TStreamValue::Integer(v);
  }

  std::string_view FText;
  std::string FSource;
  size_t FPos = 0;
  int FLine = 1;
};

// ---------------------------------------------------------------- text: writing

void WriteString(std::string &out, const std::string &s) {
  if (s.empty()) {
    out += "''";
    return;
  }
  bool inQuote = false;
  for (unsigned char c : s) {
    if (c < 32) {
      if (inQuote) out += '\'';
      inQuote = false;
      out += '#' + std::to_string(c);
    } else {
      if (!inQuote) out += '\'';
      inQuote = true;
      if (c == '\'') out += "''";
      else out += static_cast<char>(c);
    }
  }
  if (inQuote) out += '\'';
}

void Indent(std::string &out, int level) { out.append(static_cast<size_t>(level) * 2, ' '); }

void WriteProperties(std::string &out, const std::vector<TStreamProperty> &props, int level);

void WriteValue(std::string &out, const TStreamValue &v, int level) {
  switch (v.Type) {
  case TStreamValue::vtInteger: out += std::to_string(v.Int); break;
  case TStreamValue::vtFloat: out += FloatToStreamText(v.Float); break;
  case TStreamValue::vtString: WriteString(out, v.Str); break;
  case TStreamValue::vtIdent: out += v.Str; break;
  case TStreamValue::vtNil: out += "nil"; break;
  case TStreamValue::vtSet:
    out += '[';
    for (size_t i = 0; i < v.Set.size(); ++i) {
      if (i) out += ", ";
      out += v.Set[i];
    }
    out += ']';
    break;
  case TStreamValue::vtList:
    out += '(';
    for (const TStreamValue &item : v.List) {
      out += '\n';
      Indent(out, level + 1);
      WriteValue(out, item, level + 1);
    }
    out += ')';
    break;
  case TStreamValue::vtCollection:
    out += '<';
    for (const TStreamCollectionItem &item : v.Items) {
      out += '\n';
      Indent(out, level + 1);
      out += "item";
      if (item.HasIndex) out += " [" + std::to_string(item.Index) + "]";
      out += '\n';
      WriteProperties(out, item.Properties, level + 2);
      Indent(out, level + 1);
      out += "end";
    }
    out += '>';
    break;
  case TStreamValue::vtBinary: {
    static const char *hex = "0123456789ABCDEF";
    out += '{';
    for (size_t i = 0; i < v.Str.size(); ++i) {
      if (i % 32 == 0) {
        out += '\n';
        Indent(out, level + 1);
      }
      unsigned char b = static_cast<unsigned char>(v.Str[i]);
      out += hex[b >> 4];
      out += hex[b & 15];
    }
    out += '}';
    break;
  }
  }
}

void WriteProperties(std::string &out, const std::vector<TStreamProperty> &props, int level) {
  for (const TStreamProperty &p : props) {
    Indent(out, level);
    out += p.Name;
    out += " = ";
    WriteValue(out, p.Value, level);
    out += '\n';
  }
}

void WriteObject(std::string &out, const TStreamObject &obj, int level) {
  Indent(out, level);
  out += obj.Kind == TStreamObject::okInherited ? "inherited " : obj.Kind == TStreamObject::okInline ? "inline " : "object ";
  if (!obj.Name.empty()) out += obj.Name + ": ";
  out += obj.ClassName;
  if (obj.Position >= 0) out += " [" + std::to_string(obj.Position) + "]";
  out += '\n';
  WriteProperties(out, obj.Properties, level + 1);
  for (const TStreamObject &c : obj.Children) WriteObject(out, c, level + 1);
  Indent(out, level);
  out += "end\n";
}

// ---------------------------------------------------------------- binary

enum TValueType : uint8_t {
  vaNull = 0,
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,
  vaSet = 11,
  vaLString = 12,
  vaNil = 13,
  vaCollection = 14,
  vaSingle = 15,
  vaCurrency = 16,
  vaDate = 17,
  vaWString = 18,
  vaInt64 = 19,
  vaUTF8String = 20,
  vaDouble = 21,
};

constexpr uint8_t ffInherited = 1, ffChildPos = 2, ffInline = 4;

class TBinaryWriter {
public:
  std::string Out;
  void Byte(uint8_t b) { Out += static_cast<char>(b); }
  template <class T> void Raw(T v) {
    char buf[sizeof(T)];
    std::memcpy(buf, &v, sizeof(T)); // the stream is little-endian, as the hosts we run on
    Out.append(buf, sizeof(T));
  }
  void ShortString(const std::string &s) {
    if (s.size() > 255) throw EWriteError("Name too long for a component stream: " + s.substr(0, 40));
    Byte(static_cast<uint8_t>(s.size()));
    Out += s;
  }
  void Integer(int64_t v) {
    if (v >= -128 && v <= 127) {
      Byte(vaInt8);
      Raw<int8_t>(static_cast<int8_t>(v));
    } else if (v >= -32768 && v <= 32767) {
      Byte(vaInt16);
      Raw<int16_t>(static_cast<int16_t>(v));
    } else if (v >= INT32_MIN && v <= INT32_MAX) {
      Byte(vaInt32);
      Raw<int32_t>(static_cast<int32_t>(v));
    } else {
      Byte(vaInt64);
      Raw<int64_t>(v);
    }
  }
  void Value(const TStreamValue &v) {
    switch (v.Type) {
    case TStreamValue::vtInteger: Integer(v.Int); break;
    case TStreamValue::vtFloat:
      Byte(vaDouble);
      Raw<double>(v.Float);
      break;
    case TStreamValue::vtString: {
      bool ascii = true;
      for (unsigned char c : v.Str)
        if (c >= 0x80) ascii = false;
      if (ascii && v.Str.size() <= 255) {
        Byte(vaString);
        ShortString(v.Str);
      } else {
        Byte(vaUTF8String);
        Raw<int32_t>(static_cast<int32_t>(v.Str.size()));
        Out += v.Str;
      }
      break;
    }
    case TStreamValue::vtIdent:
      if (v.Str == "False") Byte(vaFalse);
      else if (v.Str == "True") Byte(vaTrue);
      else {
        Byte(vaIdent);
        ShortString(v.Str);
      }
      break;
    case TStreamValue::vtNil: Byte(vaNil); break;
    case TStreamValue::vtSet:
      Byte(vaSet);
      for (const std::string &s : v.Set) ShortString(s);
      Byte(0);
      break;
    case TStreamValue::vtList:
      Byte(vaList);
      for (const TStreamValue &item : v.List) Value(item);
      Byte(vaNull);
      break;
    case TStreamValue::vtCollection:
      Byte(vaCollection);
      for (const TStreamCollectionItem &item : v.Items) {
        if (item.HasIndex) Integer(item.Index);
        Byte(vaList);
        Properties(item.Properties);
      }
      Byte(vaNull);
      break;
    case TStreamValue::vtBinary:
      Byte(vaBinary);
      Raw<int32_t>(static_cast<int32_t>(v.Str.size()));
      Out += v.Str;
      break;
    }
  }
  void Properties(const std::vector<TStreamProperty> &props) {
    for (const TStreamProperty &p : props) {
      ShortString(p.Name);
      Value(p.Value);
    }
    Byte(0);
  }
  void Object(const TStreamObject &obj) {
    uint8_t flags = 0;
    if (obj.Kind == TStreamObject::okInherited) flags |= ffInherited;
    if (obj.Kind == TStreamObject::okInline) flags |= ffInline;
    if (obj.Position >= 0) flags |= ffChildPos;
    if (flags) {
      Byte(0xF0 | flags);
      if (flags & ffChildPos) Integer(obj.Position);
    }
    ShortString(obj.ClassName);
    ShortString(obj.Name);
    Properties(obj.Properties);
    for (const TStreamObject &c : obj.Children) Object(c);
    Byte(0);
  }
};

class TBinaryReader {
public:
  TBinaryReader(std::string_view in, std::string source) : FIn(in), FSource(std::move(source)) {}
  [[noreturn]] void Error(const std::string &msg) const {
    throw EReadError(FSource + ": " + msg + " at byte " + std::to_string(FPos));
  }
  uint8_t Byte() {
    if (FPos >= FIn.size()) Error("Unexpected end of the component stream");
    return static_cast<uint8_t>(FIn[FPos++]);
  }
  uint8_t Peek() {
    if (FPos >= FIn.size()) Error("Unexpected end of the component stream");
    return static_cast<uint8_t>(FIn[FPos]);
  }
  std::string Bytes(size_t n) {
    if (FIn.size() - FPos < n) Error("Unexpected end of the component stream");
    std::string s(FIn.substr(FPos, n));
    FPos += n;
    return s;
  }
  template <class T> T Raw() {
    std::string b = Bytes(sizeof(T));
    T v;
    std::memcpy(&v, b.data(), sizeof(T));
    return v;
  }
  std::string ShortString() { return Bytes(Byte()); }
  int32_t Length() {
    int32_t n = Raw<int32_t>();
    if (n < 0) Error("Invalid length in the component stream");
    return n;
  }
  bool AtEnd() const { return FPos >= FIn.size(); }

  int64_t IntegerOf(uint8_t t) {
    switch (t) {
    case vaInt8: return Raw<int8_t>();
    case vaInt16: return Raw<int16_t>();
    case vaInt32: return Raw<int32_t>();
    case vaInt64: return Raw<int64_t>();
    default: Error("Integer expected in the component stream");
    }
  }

  TStreamValue Value() {
    uint8_t t = Byte();
    TStreamValue v;
    switch (t) {
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64: return TStreamValue::Integer(IntegerOf(t));
    case vaExtended: {
      std::string b = Bytes(10);
      long double ld = 0;
      static_assert(sizeof(long double) >= 10);
      std::memcpy(&ld, b.data(), 10);
      return TStreamValue::FloatValue(static_cast<double>(ld));
    }
    case vaDouble:
    case vaDate: return TStreamValue::FloatValue(Raw<double>());
    case vaSingle: return TStreamValue::FloatValue(Raw<float>());
    case vaCurrency: return TStreamValue::FloatValue(static_cast<double>(Raw<int64_t>()) / 10000.0);
    case vaString: return TStreamValue::String(ShortString());
    case vaLString: return TStreamValue::String(Cp1252ToUtf8(Bytes(Length())));
    case vaUTF8String: return TStreamValue::String(Bytes(Length()));
    case vaWString: {
      int32_t n = Length();
      std::string s;
      for (int32_t i = 0; i < n; ++i) {
        uint32_t cp = Raw<uint16_t>();
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < n) {
          uint32_t lo = Raw<uint16_t>();
          ++i;
          cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
        }
        tl::AppendUtf8(s, cp);
      }
      return TStreamValue::String(s);
    }
    case vaIdent: return TStreamValue::Ident(ShortString());
    case vaFalse: return TStreamValue::Ident("False");
    case vaTrue: return TStreamValue::Ident("True");
    case vaNil: return TStreamValue();
    case vaNull: return TStreamValue::Ident("Null");
    case vaSet:
      v.Type = TStreamValue::vtSet;
      for (;;) {
        std::string s = ShortString();
        if (s.empty()) break;
        v.Set.push_back(s);
      }
      return v;
    case vaList:
      v.Type = TStreamValue::vtList;
      while (Peek() != vaNull) v.List.push_back(Value());
      Byte();
      return v;
    case vaCollection:
      v.Type = TStreamValue::vtCollection;
      while (Peek() != vaNull) {
        TStreamCollectionItem item;
        uint8_t k = Byte();
        if (k != vaList) {
          item.HasIndex = true;
          item.Index = static_cast<int>(IntegerOf(k));
          if (Byte() != vaList) Error("Invalid collection item");
        }
        item.Properties = Properties();
        v.Items.push_back(std::move(item));
      }
      Byte();
      return v;
    case vaBinary:
      v.Type = TStreamValue::vtBinary;
      v.Str = Bytes(Length());
      return v;
    default: Error("Invalid value type " + std::to_string(t) + " in the component stream");
    }
  }

  std::vector<TStreamProperty> Properties() {
    std::vector<TStreamProperty> props;
    for (;;) {
      std::string name = ShortString();
      if (name.empty()) break;
      TStreamProperty p;
      p.Name = std::move(name);
      p.Value = Value();
      props.push_back(std::move(p));
    }
    return props;
  }

  TStreamObject Object() {
    TStreamObject obj;
    uint8_t b = Peek();
    if ((b & 0xF0) == 0xF0) {
      Byte();
      uint8_t flags = b & 0x0F;
      if (flags & ffInherited) obj.Kind = TStreamObject::okInherited;
      if (flags & ffInline) obj.Kind = TStreamObject::okInline;
      if (flags & ffChildPos) obj.Position = static_cast<int>(IntegerOf(Byte()));
    }
    obj.ClassName = ShortString();
    if (obj.ClassName.empty()) Error("Class name expected in the component stream");
    obj.Name = ShortString();
    obj.Properties = Properties();
    while (Peek() != 0) obj.Children.push_back(Object());
    Byte();
    return obj;
  }

private:
  std::string_view FIn;
  std::string FSource;
  size_t FPos = 0;
};

} // namespace

TStreamObject ParseObjectText(std::string_view text, const std::string &sourceName) {
  return TTextParser(text, sourceName).ParseRoot();
}

std::string WriteObjectText(const TStreamObject &obj) {
  std::string out;
  WriteObject(out, obj, 0);
  return out;
}

std::string WriteObjectBinary(const TStreamObject &obj) {
  TBinaryWriter w;
  w.Out = "TPF0";
  w.Object(obj);
  return w.Out;
}

bool IsBinaryObjectStream(std::string_view bytes) { return bytes.size() >= 4 && bytes.substr(0, 4) == "TPF0"; }

TStreamObject ReadObjectBinary(std::string_view bytes, const std::string &sourceName) {
  if (!IsBinaryObjectStream(bytes)) throw EReadError(sourceName + ": Invalid stream format");
  TBinaryReader r(bytes.substr(4), sourceName);
  TStreamObject obj = r.Object();
  if (!r.AtEnd()) r.Error("Data after the end of the component stream");
  return obj;
}

// ---------------------------------------------------------------- integer constants and parents

namespace {

struct TConstTables {
  std::mutex Lock;
  std::map<std::string, std::vector<std::pair<std::string, int64_t>>, std::less<>> Tables;
};
TConstTables &ConstTables() {
  static TConstTables t;
  return t;
}

struct TParentHooks {
  std::mutex Lock;
  std::vector<std::pair<const TMetaClass *, TParentHook>> Hooks;
};
TParentHooks &ParentHooks() {
  static TParentHooks h;
  return h;
}

} // namespace

void RegisterIntegerConstants(const std::string &typeName, const std::vector<std::pair<std::string, int64_t>> &consts) {
  auto &t = ConstTables();
  std::lock_guard<std::mutex> lock(t.Lock);
  auto &table = t.Tables[typeName];
  for (const auto &c : consts) {
    bool known = false;
    for (auto &e : table)
      if (SameText(e.first, c.first)) {
        e.second = c.second;
        known = true;
      }
    if (!known) table.push_back(c);
  }
}

bool IdentToInteger(const std::string &typeName, std::string_view ident, int64_t &value) {
  auto &t = ConstTables();
  std::lock_guard<std::mutex> lock(t.Lock);
  auto it = t.Tables.find(typeName);
  if (it == t.Tables.end()) return false;
  for (const auto &e : it->second)
    if (SameText(e.first, ident)) {
      value = e.second;
      return true;
    }
  return false;
}

bool IntegerToIdent(const std::string &typeName, int64_t value, std::string &ident) {
  auto &t = ConstTables();
  std::lock_guard<std::mutex> lock(t.Lock);
  auto it = t.Tables.find(typeName);
  if (it == t.Tables.end()) return false;
  for (const auto &e : it->second)
    if (e.second == value) {
      ident = e.first;
      return true;
    }
  return false;
}

void RegisterParentHook(const TMetaClass *childClass, TParentHook hook) {
  auto &h = ParentHooks();
  std::lock_guard<std::mutex> lock(h.Lock);
  for (auto &e : h.Hooks)
    if (e.first == childClass) {
      e.second = std::move(hook);
      return;
    }
  h.Hooks.emplace_back(childClass, std::move(hook));
}

const TParentHook *FindParentHook(const TMetaClass *childClass) {
  auto &h = ParentHooks();
  std::lock_guard<std::mutex> lock(h.Lock);
  for (const TMetaClass *c = childClass; c; c = c->ClassParent())
    for (const auto &e : h.Hooks)
      if (e.first == c) return &e.second;
  return nullptr;
}

// ---------------------------------------------------------------- reading into components

TComponentReader::TComponentReader(TComponent *root, std::string sourceName)
    : FRoot(root), FSource(std::move(sourceName)) {}

void TComponentReader::Fail(const std::string &where, const std::string &message) const {
  throw EReadError(FSource + ": Error reading " + where + ": " + message);
}

namespace {
std::string At(const std::string &where, int line) {
  return line > 0 ? where + " (line " + std::to_string(line) + ")" : where;
}
} // namespace

void TComponentReader::Read(const TStreamObject &obj) {
  // The stream describes the root's own class or one of its ancestors.
  const TMetaClass *cls = FRoot->ClassType();
  while (cls && !SameText(cls->ClassName(), obj.ClassName)) cls = cls->ClassParent();
  if (!cls)
    Fail(At(obj.Name.empty() ? obj.ClassName : obj.Name, obj.Line),
         "The stream is of class " + obj.ClassName + ", not of " + FRoot->ClassName() + " or an ancestor");
  if (!obj.Name.empty() && !SameText(FRoot->Name(), obj.Name)) {
    // A second window of the same class under the same owner gets a numbered name.
    std::string name = obj.Name;
    TComponent *owner = FRoot->Owner();
    for (int n = 1; owner && owner->FindComponent(name) && owner->FindComponent(name) != FRoot; ++n)
      name = obj.Name + "_" + std::to_string(n);
    FRoot->SetName(name);
  }
  FRoot->SetLoading(true);
  if (std::find(FRead.begin(), FRead.end(), FRoot) == FRead.end()) FRead.push_back(FRoot);
  ReadObject(obj, FRoot, nullptr);
}

void TComponentReader::ReadObject(const TStreamObject &obj, TComponent *component, TComponent *parent) {
  std::string where = component == FRoot ? (obj.Name.empty() ? obj.ClassName : obj.Name) : component->Name();
  for (const TStreamProperty &p : obj.Properties) ReadProperty(component, At(where + "." + p.Name, p.Line), p);
  for (const TStreamObject &child : obj.Children) {
    std::string cwhere = At(child.Name.empty() ? child.ClassName : child.Name, child.Line);
    TComponent *c = nullptr;
    if (child.Kind == TStreamObject::okInherited) {
      c = FRoot->FindComponent(child.Name);
      if (!c) Fail(cwhere, "Ancestor component " + child.Name + " not found");
      const TMetaClass *k = c->ClassType();
      while (k && !SameText(k->ClassName(), child.ClassName)) k = k->ClassParent();
      if (!k) Fail(cwhere, "Component " + child.Name + " is of class " + c->ClassName() + ", not " + child.ClassName);
    } else {
      const TMetaClass *cls = GetClass(child.ClassName);
      if (!cls) Fail(cwhere, "Class " + child.ClassName + " not found");
      if (!cls->IsCreatable()) Fail(cwhere, "Class " + child.ClassName + " cannot be created");
      if (!cls->InheritsFrom(TComponent::StaticClass())) Fail(cwhere, "Class " + child.ClassName + " is no component");
      TObject *o = nullptr;
      try {
        o = cls->Create(FRoot);
      } catch (const std::exception &e) {
        Fail(cwhere, e.what());
      }
      c = static_cast<TComponent *>(o);
      FCreated.push_back(c);
      try {
        c->SetName(child.Name);
      } catch (const std::exception &e) {
        Fail(cwhere, e.what());
      }
    }
    c->SetLoading(true);
    if (std::find(FRead.begin(), FRead.end(), c) == FRead.end()) FRead.push_back(c);
    TComponent *p = component; // the enclosing component; the root for the top level
    if (const TParentHook *hook = FindParentHook(c->ClassType()); hook && hook->SetParent) {
      bool ok = false;
      try {
        ok = hook->SetParent(c, p);
      } catch (const std::exception &e) {
        Fail(cwhere, e.what());
      }
      if (!ok) Fail(cwhere, c->ClassName() + " cannot be placed in " + p->ClassName());
    }
    ReadObject(child, c, component);
  }
}

void TComponentReader::ReadProperty(TObject *instance, const std::string &where, const TStreamProperty &prop) {
  // Walk the dotted path through sub-objects: Font.Name, Lines.Strings.
  TObject *target = instance;
  std::string_view path = prop.Name;
  for (;;) {
    size_t dot = path.find('.');
    std::string part(path.substr(0, dot));
    if (dot == std::string_view::npos) {
      if (auto *strings = dynamic_cast<TStrings *>(target); strings && SameText(part, "Strings")) {
        ReadStrings(strings, where, prop.Value);
        return;
      }
      const TPropInfo *info = target->ClassType()->FindProperty(part);
      if (!info) Fail(where, "Property " + part + " does not exist in " + target->ClassName());
      SetValue(target, info, where, prop.Value);
      return;
    }
    const TPropInfo *info = target->ClassType()->FindProperty(part);
    if (!info) Fail(where, "Property " + part + " does not exist in " + target->ClassName());
    if (info->Kind != tkClass || !info->GetObject) Fail(where, "Property " + part + " holds no object");
    TObject *sub = info->GetObject(target);
    if (!sub) Fail(where, "Property " + part + " is nil");
    target = sub;
    path = path.substr(dot + 1);
  }
}

void TComponentReader::ReadStrings(TStrings *s, const std::string &where, const TStreamValue &value) {
  if (value.Type != TStreamValue::vtList) Fail(where, "A list of strings expected");
  s->BeginUpdate();
  s->Clear();
  for (const TStreamValue &v : value.List) {
    if (v.Type != TStreamValue::vtString) Fail(where, "A string expected in the list");
    s->Add(v.Str);
  }
  s->EndUpdate();
}

void TComponentReader::ReadCollection(TCollection *c, const std::string &where, const TStreamValue &value) {
  if (value.Type != TStreamValue::vtCollection) Fail(where, "A collection expected");
  c->BeginUpdate();
  c->Clear();
  for (size_t i = 0; i < value.Items.size(); ++i) {
    TCollectionItem *item = c->Add();
    for (const TStreamProperty &p : value.Items[i].Properties)
      ReadProperty(item, where + "[" + std::to_string(i) + "]." + p.Name, p);
  }
  c->EndUpdate();
}

void TComponentReader::SetValue(TObject *instance, const TPropInfo *info, const std::string &where,
                                const TStreamValue &value) {
  auto invalid = [&]() { Fail(where, "Invalid property value"); };
  try {
    switch (info->Kind) {
    case tkClass: {
      TObject *current = info->GetObject ? info->GetObject(instance) : nullptr;
      if (value.Type == TStreamValue::vtList) {
        auto *s = dynamic_cast<TStrings *>(current);
        if (!s) invalid();
        ReadStrings(s, where, value);
        return;
      }
      if (value.Type == TStreamValue::vtCollection) {
        auto *c = dynamic_cast<TCollection *>(current);
        if (!c) invalid();
        ReadCollection(c, where, value);
        return;
      }
      if (!info->SetObject) Fail(where, "Property " + info->Name + " is read-only");
      if (value.Type == TStreamValue::vtNil) {
        info->SetObject(instance, nullptr);
        return;
      }
      if (value.Type != TStreamValue::vtIdent) invalid();
      FFixups.push_back({instance, info, value.Str, where});
      return;
    }
    case tkMethod:
      if (value.Type == TStreamValue::vtNil) {
        info->SetEvent(instance, std::any());
        return;
      }
      if (value.Type != TStreamValue::vtIdent) invalid();
      SetMethodProp(instance, info->Name, FRoot, value.Str);
      return;
    default: break;
    }
    if (info->ReadOnly || !info->Set) Fail(where, "Property " + info->Name + " is read-only");
    switch (info->Kind) {
    case tkInteger:
    case tkInt64: {
      int64_t v = 0;
      if (value.Type == TStreamValue::vtInteger) v = value.Int;
      else if (value.Type == TStreamValue::vtIdent && IdentToInteger(info->TypeName, value.Str, v)) {
      } else if (value.Type == TStreamValue::vtIdent) Fail(where, "Invalid property value " + value.Str);
      else invalid();
      info->Set(instance, info->Kind == tkInt64 ? Variant(static_cast<long long>(v)) : Variant(static_cast<int>(v)));
      return;
    }
    case tkChar:
      if (value.Type == TStreamValue::vtString && value.Str.size() == 1) info->Set(instance, Variant(value.Str));
      else if (value.Type == TStreamValue::vtInteger) info->Set(instance, Variant(std::string(1, static_cast<char>(value.Int))));
      else invalid();
      return;
    case tkFloat:
      if (value.Type == TStreamValue::vtFloat) info->Set(instance, Variant(value.Float));
      else if (value.Type == TStreamValue::vtInteger) info->Set(instance, Variant(static_cast<double>(value.Int)));
      else invalid();
      return;
    case tkString:
      // A property of binary data (TypeName "TBinaryData") reads the bytes of a {...} value.
      if (value.Type == TStreamValue::vtBinary && info->TypeName == kBinaryDataType) {
        info->Set(instance, Variant(value.Str));
        return;
      }
      if (value.Type != TStreamValue::vtString) invalid();
      info->Set(instance, Variant(value.Str));
      return;
    case tkEnumeration: {
      if (value.Type != TStreamValue::vtIdent) invalid();
      int v = GetEnumValue(*info, value.Str);
      if (v < 0) Fail(where, "Invalid property value " + value.Str);
      if (info->TypeName == "Boolean") info->Set(instance, Variant(v != 0));
      else info->Set(instance, Variant(v));
      return;
    }
    case tkSet: {
      if (value.Type != TStreamValue::vtSet) invalid();
      int64_t mask = 0;
      for (const std::string &n : value.Set) {
        int v = GetEnumValue(*info, n);
        if (v < 0) Fail(where, "Invalid property value " + n);
        mask |= int64_t(1) << v;
      }
      info->Set(instance, Variant(static_cast<long long>(mask)));
      return;
    }
    case tkVariant:
      switch (value.Type) {
      case TStreamValue::vtInteger: info->Set(instance, Variant(static_cast<long long>(value.Int))); return;
      case TStreamValue::vtFloat: info->Set(instance, Variant(value.Float)); return;
      case TStreamValue::vtString: info->Set(instance, Variant(value.Str)); return;
      case TStreamValue::vtNil: info->Set(instance, Variant::Null()); return;
      case TStreamValue::vtIdent:
        if (SameText(value.Str, "True") || SameText(value.Str, "False")) {
          info->Set(instance, Variant(SameText(value.Str, "True")));
          return;
        }
        if (SameText(value.Str, "Null")) {
          info->Set(instance, Variant::Null());
          return;
        }
        invalid();
        return;
      default: invalid(); return;
      }
    default: Fail(where, "Property " + info->Name + " cannot be read from a stream");
    }
  } catch (const EReadError &) {
    throw;
  } catch (const std::exception &e) {
    Fail(where, e.what());
  }
}

void TComponentReader::Finish() {
  for (const Fixup &f : FFixups) {
    TComponent *target = nullptr;
    if (SameText(f.Target, FRoot->Name())) target = FRoot;
    else target = FRoot->FindComponent(f.Target);
    if (!target) Fail(f.Where, "Component " + f.Target + " not found");
    try {
      f.Prop->SetObject(f.Instance, target);
    } catch (const std::exception &e) {
      Fail(f.Where, e.what());
    }
  }
  FFixups.clear();
  std::vector<TComponent *> read;
  read.swap(FRead);
  for (TComponent *c : read) c->SetLoading(false);
  for (TComponent *c : read) c->Loaded();
}

void ReadComponentFromText(TComponent *root, std::string_view text, const std::string &sourceName) {
  TStreamObject obj = IsBinaryObjectStream(text) ? ReadObjectBinary(text, sourceName) : ParseObjectText(text, sourceName);
  TComponentReader reader(root, sourceName);
  reader.Read(obj);
  reader.Finish();
}

// ---------------------------------------------------------------- writing components

namespace {

bool IsZero(const Variant &v) {
  if (v.IsNullOrEmpty()) return true;
  switch (v.VarType()) {
  case varString:
  case varUString: return v.AsString().empty();
  case varBoolean: return !v.AsBoolean();
  case varDouble:
  case varDate:
  case varCurrency: return v.AsFloat() == 0;
  default: return v.AsInt64() == 0;
  }
}

bool SameValue(const Variant &a, const Variant &b) {
  if (a.IsNullOrEmpty() || b.IsNullOrEmpty()) return a.IsNullOrEmpty() && b.IsNullOrEmpty();
  if (a.IsString() || b.IsString()) return a.AsString() == b.AsString();
  if (a.VarType() == varBoolean || b.VarType() == varBoolean) return a.AsBoolean() == b.AsBoolean();
  if (a.VarType() == varDouble || b.VarType() == varDouble || a.VarType() == varDate || b.VarType() == varDate)
    return a.AsFloat() == b.AsFloat();
  return a.AsInt64() == b.AsInt64();
}

void WriteObjectProperties(const TComponent *root, const TObject *instance, const std::string &prefix,
                           std::vector<TStreamProperty> &out);

TStreamValue CollectionValue(const TComponent *root, const TCollection *c) {
  TStreamValue v;
  v.Type = TStreamValue::vtCollection;
  for (int i = 0; i < c->Count(); ++i) {
    TStreamCollectionItem item;
    WriteObjectProperties(root, c->Items(i), "", item.Properties);
    v.Items.push_back(std::move(item));
  }
  return v;
}

void WriteObjectProperties(const TComponent *root, const TObject *instance, const std::string &prefix,
                           std::vector<TStreamProperty> &out) {
  bool isComponent = dynamic_cast<const TComponent *>(instance) != nullptr;
  for (const TPropInfo *p : instance->ClassType()->AllProperties()) {
    if (isComponent && SameText(p->Name, "Name")) continue;
    std::string name = prefix + p->Name;
    if (p->Kind == tkMethod) {
      std::string m = p->EventMethodName ? p->EventMethodName(instance) : std::string();
      if (!m.empty()) out.push_back({name, TStreamValue::Ident(m)});
      continue;
    }
    if (p->Kind == tkClass) {
      TObject *o = p->GetObject ? p->GetObject(instance) : nullptr;
      if (!o) continue;
      if (auto *c = dynamic_cast<TComponent *>(o)) {
        if (!p->SetObject) continue;
        std::string ref = c->Name();
        if (c != root && c->Owner() != root && c->Owner() && !c->Owner()->Name().empty())
          ref = c->Owner()->Name() + "." + ref;
        if (!ref.empty()) out.push_back({name, TStreamValue::Ident(ref)});
        continue;
      }
      if (auto *s = dynamic_cast<TStrings *>(o)) {
        if (s->Count() == 0) continue;
        TStreamValue v;
        v.Type = TStreamValue::vtList;
        for (int i = 0; i < s->Count(); ++i) v.List.push_back(TStreamValue::String(s->Get(i)));
        out.push_back({name + ".Strings", std::move(v)});
        continue;
      }
      if (auto *c = dynamic_cast<TCollection *>(o)) {
        if (c->Count() == 0) continue;
        out.push_back({name, CollectionValue(root, c)});
        continue;
      }
      WriteObjectProperties(root, o, name + ".", out);
      continue;
    }
    if (p->ReadOnly || !p->Set || !p->Get) continue;
    Variant v = p->Get(instance);
    if (!p->Default.IsEmpty() ? SameValue(v, p->Default) : IsZero(v)) continue;
    TStreamValue sv;
    switch (p->Kind) {
    case tkInteger:
    case tkInt64: {
      std::string ident;
      if (IntegerToIdent(p->TypeName, v.AsInt64(), ident)) sv = TStreamValue::Ident(ident);
      else sv = TStreamValue::Integer(v.AsInt64());
      break;
    }
    case tkChar: sv = TStreamValue::String(v.AsString()); break;
    case tkFloat: sv = TStreamValue::FloatValue(v.AsFloat()); break;
    case tkString:
      sv = TStreamValue::String(v.AsString());
      if (p->TypeName == kBinaryDataType) sv.Type = TStreamValue::vtBinary;
      break;
    case tkEnumeration:
      sv = TStreamValue::Ident(p->TypeName == "Boolean" ? (v.AsBoolean() ? "True" : "False")
                                                        : GetEnumName(*p, static_cast<int>(v.AsInt64())));
      break;
    case tkSet: {
      sv.Type = TStreamValue::vtSet;
      int64_t mask = v.AsInt64();
      for (size_t i = 0; i < p->EnumNames.size(); ++i)
        if (mask & (int64_t(1) << i)) sv.Set.push_back(p->EnumNames[i]);
      break;
    }
    case tkVariant:
      switch (v.VarType()) {
      case varString:
      case varUString: sv = TStreamValue::String(v.AsString()); break;
      case varBoolean: sv = TStreamValue::Ident(v.AsBoolean() ? "True" : "False"); break;
      case varDouble:
      case varDate:
      case varCurrency: sv = TStreamValue::FloatValue(v.AsFloat()); break;
      default: sv = TStreamValue::Integer(v.AsInt64());
      }
      break;
    default: continue;
    }
    out.push_back({name, std::move(sv)});
  }
}

TComponent *ParentOf(const TComponent *c) {
  const TParentHook *hook = FindParentHook(c->ClassType());
  return hook && hook->GetParent ? hook->GetParent(c) : nullptr;
}

void WriteChildren(const TComponent *root, const TComponent *parent, TStreamObject &obj) {
  for (TComponent *c : root->ComponentList()) {
    TComponent *p = ParentOf(c);
    // A component whose parent is not one of the root's own stands directly in the root.
    if (p && p != root && p->Owner() != root) p = nullptr;
    if (p == root) p = nullptr;
    if ((parent == root ? p != nullptr : p != parent)) continue;
    TStreamObject child;
    child.Name = c->Name();
    child.ClassName = c->ClassName();
    WriteObjectProperties(root, c, "", child.Properties);
    WriteChildren(root, c, child);
    obj.Children.push_back(std::move(child));
  }
}

} // namespace

TStreamObject WriteComponent(const TComponent *root) {
  TStreamObject obj;
  obj.Name = root->Name();
  obj.ClassName = root->ClassName();
  WriteObjectProperties(root, root, "", obj.Properties);
  WriteChildren(root, root, obj);
  return obj;
}

std::string ComponentToText(const TComponent *root) { return WriteObjectText(WriteComponent(root)); }

} // namespace tl::stream

void ObjectTextToBinary(TStream &input, TStream &output) {
  std::string text = input.ReadRest();
  output.WriteString(tl::stream::WriteObjectBinary(tl::stream::ParseObjectText(text)));
}

void ObjectBinaryToText(TStream &input, TStream &output) {
  std::string bytes = input.ReadRest();
  output.WriteString(tl::stream::WriteObjectText(tl::stream::ReadObjectBinary(bytes)));
}
