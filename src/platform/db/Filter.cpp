// Filter expressions: a small recursive-descent parser producing a tree that is evaluated per
// record. Comparisons with Null are false, as in SQL; "is null" tests for it.

#include "platform/db/Filter.h"

#include <cctype>
#include <cstdio>

namespace tl {

enum class NodeKind { Const, Field, Or, And, Not, Cmp, IsNull, Like, In, Arith, Neg, Func };
enum class CmpOp { Eq, Ne, Lt, Gt, Le, Ge };

struct FilterExpr::Node {
  NodeKind Kind = NodeKind::Const;
  Variant Value;            // Const
  TField *Field = nullptr;  // Field
  CmpOp Op = CmpOp::Eq;     // Cmp
  char ArithOp = '+';       // Arith
  bool Negate = false;      // IsNull, Like, In
  std::string FuncName;     // Func
  std::vector<std::unique_ptr<Node>> Kids;
};

namespace {

using Node = FilterExpr::Node;

// "2024-01-31" and "2024-01-31 13:45[:10]", accepted whatever the date format setting.
bool IsoDate(const std::string &s, TDateTime &out) {
  int y, m, d, hh = 0, nn = 0, ss = 0;
  char tail = 0;
  int n = std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &m, &d, &hh, &nn, &ss, &tail);
  if (n < 3 || n == 4 || n == 7) return false;
  TDateTime date, time = 0;
  if (!TryEncodeDate(y, m, d, date)) return false;
  if (n >= 5 && !TryEncodeTime(hh, nn, ss, 0, time)) return false;
  out = date + time;
  return true;
}


enum class Tok { End, Ident, Number, String, LParen, RParen, Comma, Op };

struct Token {
  Tok Kind = Tok::End;
  std::string Text;
};

class Parser {
public:
  Parser(TDataSet &ds, const std::string &text) : FDs(ds), FText(text) { Advance(); }

  std::unique_ptr<Node> ParseAll() {
    auto n = ParseOr();
    if (FTok.Kind != Tok::End) Fail();
    return n;
  }

private:
  [[noreturn]] void Fail() { DatabaseErrorFmt("Invalid filter expression: %s", {FText}); }

  bool IsKeyword(const char *kw) const { return FTok.Kind == Tok::Ident && SameText(FTok.Text, kw); }

  void Advance() {
    size_t n = FText.size();
    while (FPos < n && std::isspace(static_cast<unsigned char>(FText[FPos]))) ++FPos;
    FTok = Token();
    if (FPos >= n) return;
    char c = FText[FPos];
    if (c == '(' || c == ')' || c == ',') {
      FTok.Kind = c == '(' ? Tok::LParen : (c == ')' ? Tok::RParen : Tok::Comma);
      FTok.Text = std::string(1, c);
      ++FPos;
      return;
    }
    if (c == '\'' || c == '"') {
      std::string s;
      ++FPos;
      for (;;) {
        if (FPos >= n) Fail();
        if (FText[FPos] == c) {
          if (FPos + 1 < n && FText[FPos + 1] == c) {
            s += c;
            FPos += 2;
            continue;
          }
          ++FPos;
          break;
        }
        s += FText[FPos++];
      }
      FTok.Kind = Tok::String;
      FTok.Text = s;
      return;
    }
    if (c == '[') {
      size_t e = FText.find(']', FPos);
      if (e == std::string::npos) Fail();
      FTok.Kind = Tok::Ident;
      FTok.Text = FText.substr(FPos + 1, e - FPos - 1);
      FPos = e + 1;
      FBracketed = true;
      return;
    }
    FBracketed = false;
    if (std::isdigit(static_cast<unsigned char>(c)) ||
        (c == '.' && FPos + 1 < n && std::isdigit(static_cast<unsigned char>(FText[FPos + 1])))) {
      size_t s = FPos;
      while (FPos < n && (std::isdigit(static_cast<unsigned char>(FText[FPos])) || FText[FPos] == '.')) ++FPos;
      FTok.Kind = Tok::Number;
      FTok.Text = FText.substr(s, FPos - s);
      return;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80) {
      size_t s = FPos;
      while (FPos < n && (std::isalnum(static_cast<unsigned char>(FText[FPos])) || FText[FPos] == '_' ||
                          FText[FPos] == '.' || static_cast<unsigned char>(FText[FPos]) >= 0x80))
        ++FPos;
      FTok.Kind = Tok::Ident;
      FTok.Text = FText.substr(s, FPos - s);
      return;
    }
    static const char *ops[] = {"<>", "!=", "<=", ">=", "=", "<", ">", "+", "-", "*", "/"};
    for (const char *op : ops) {
      size_t l = std::char_traits<char>::length(op);
      if (FText.compare(FPos, l, op) == 0) {
        FTok.Kind = Tok::Op;
        FTok.Text = op;
        FPos += l;
        return;
      }
    }
    Fail();
  }

  std::unique_ptr<Node> Make(NodeKind k) {
    auto n = std::make_unique<Node>();
    n->Kind = k;
    return n;
  }

  std::unique_ptr<Node> ParseOr() {
    auto left = ParseAnd();
    while (IsKeyword("or")) {
      Advance();
      auto n = Make(NodeKind::Or);
      n->Kids.push_back(std::move(left));
      n->Kids.push_back(ParseAnd());
      left = std::move(n);
    }
    return left;
  }

  std::unique_ptr<Node> ParseAnd() {
    auto left = ParseNot();
    while (IsKeyword("and")) {
      Advance();
      auto n = Make(NodeKind::And);
      n->Kids.push_back(std::move(left));
      n->Kids.push_back(ParseNot());
      left = std::move(n);
    }
    return left;
  }

  std::unique_ptr<Node> ParseNot() {
    if (IsKeyword("not")) {
      Advance();
      auto n = Make(NodeKind::Not);
      n->Kids.push_back(ParseNot());
      return n;
    }
    return ParseCmp();
  }

  std::unique_ptr<Node> ParseCmp() {
    auto left = ParseAdd();
    if (FTok.Kind == Tok::Op && (FTok.Text == "=" || FTok.Text == "<>" || FTok.Text == "!=" || FTok.Text == "<" ||
                                 FTok.Text == ">" || FTok.Text == "<=" || FTok.Text == ">=")) {
      auto n = Make(NodeKind::Cmp);
      const std::string &t = FTok.Text;
      n->Op = t == "=" ? CmpOp::Eq
              : (t == "<>" || t == "!=") ? CmpOp::Ne
              : t == "<" ? CmpOp::Lt
              : t == ">" ? CmpOp::Gt
              : t == "<=" ? CmpOp::Le
                          : CmpOp::Ge;
      Advance();
      n->Kids.push_back(std::move(left));
      n->Kids.push_back(ParseAdd());
      Coerce(*n);
      return n;
    }
    if (IsKeyword("is")) {
      Advance();
      auto n = Make(NodeKind::IsNull);
      if (IsKeyword("not")) {
        n->Negate = true;
        Advance();
      }
      if (!IsKeyword("null")) Fail();
      Advance();
      n->Kids.push_back(std::move(left));
      return n;
    }
    bool negate = false;
    if (IsKeyword("not")) {
      negate = true;
      Advance();
      if (!IsKeyword("like") && !IsKeyword("in")) Fail();
    }
    if (IsKeyword("like")) {
      Advance();
      auto n = Make(NodeKind::Like);
      n->Negate = negate;
      n->Kids.push_back(std::move(left));
      n->Kids.push_back(ParseAdd());
      return n;
    }
    if (IsKeyword("in")) {
      Advance();
      if (FTok.Kind != Tok::LParen) Fail();
      Advance();
      auto n = Make(NodeKind::In);
      n->Negate = negate;
      n->Kids.push_back(std::move(left));
      for (;;) {
        n->Kids.push_back(ParseAdd());
        if (FTok.Kind == Tok::Comma) {
          Advance();
          continue;
        }
        if (FTok.Kind != Tok::RParen) Fail();
        Advance();
        break;
      }
      for (size_t i = 1; i < n->Kids.size(); ++i) CoercePair(*n->Kids[0], *n->Kids[i]);
      return n;
    }
    return left;
  }

  std::unique_ptr<Node> ParseAdd() {
    auto left = ParseMul();
    while (FTok.Kind == Tok::Op && (FTok.Text == "+" || FTok.Text == "-")) {
      auto n = Make(NodeKind::Arith);
      n->ArithOp = FTok.Text[0];
      Advance();
      n->Kids.push_back(std::move(left));
      n->Kids.push_back(ParseMul());
      left = std::move(n);
    }
    return left;
  }

  std::unique_ptr<Node> ParseMul() {
    auto left = ParseUnary();
    while (FTok.Kind == Tok::Op && (FTok.Text == "*" || FTok.Text == "/")) {
      auto n = Make(NodeKind::Arith);
      n->ArithOp = FTok.Text[0];
      Advance();
      n->Kids.push_back(std::move(left));
      n->Kids.push_back(ParseUnary());
      left = std::move(n);
    }
    return left;
  }

  std::unique_ptr<Node> ParseUnary() {
    if (FTok.Kind == Tok::Op && FTok.Text == "-") {
      Advance();
      auto n = Make(NodeKind::Neg);
      n->Kids.push_back(ParseUnary());
      return n;
    }
    return ParsePrimary();
  }

  std::unique_ptr<Node> ParsePrimary() {
    if (FTok.Kind == Tok::LParen) {
      Advance();
      auto n = ParseOr();
      if (FTok.Kind != Tok::RParen) Fail();
      Advance();
      return n;
    }
    if (FTok.Kind == Tok::Number) {
      auto n = Make(NodeKind::Const);
      const std::string &t = FTok.Text;
      if (t.find('.') == std::string::npos) {
        int64_t i;
        if (!TryStrToInt64(t, i)) Fail();
        n->Value = Variant(static_cast<long long>(i));
      } else {
        TFormatSettings fs = FormatSettings;
        fs.DecimalSeparator = '.';
        double d;
        if (!TryStrToFloat(t, d, fs)) Fail();
        n->Value = Variant(d);
      }
      Advance();
      return n;
    }
    if (FTok.Kind == Tok::String) {
      auto n = Make(NodeKind::Const);
      n->Value = Variant(FTok.Text);
      Advance();
      return n;
    }
    if (FTok.Kind == Tok::Ident) {
      std::string name = FTok.Text;
      bool bracketed = FBracketed;
      Advance();
      if (!bracketed) {
        if (SameText(name, "null")) {
          auto n = Make(NodeKind::Const);
          n->Value = ::Null;
          return n;
        }
        if (SameText(name, "true") || SameText(name, "false")) {
          auto n = Make(NodeKind::Const);
          n->Value = Variant(SameText(name, "true"));
          return n;
        }
        if (FTok.Kind == Tok::LParen) {
          auto n = Make(NodeKind::Func);
          n->FuncName = UpperCase(name);
          if (n->FuncName != "UPPER" && n->FuncName != "LOWER" && n->FuncName != "TRIM" && n->FuncName != "LTRIM" &&
              n->FuncName != "RTRIM")
            Fail();
          Advance();
          n->Kids.push_back(ParseOr());
          if (FTok.Kind != Tok::RParen) Fail();
          Advance();
          return n;
        }
      }
      auto n = Make(NodeKind::Field);
      n->Field = FDs.FieldByName(name);
      return n;
    }
    Fail();
  }

  // A text constant compared with a number or date field takes the field's type once, here.
  static void CoercePair(Node &a, Node &b) {
    if (a.Kind == NodeKind::Field && b.Kind == NodeKind::Const && !b.Value.IsNull()) {
      TFieldType t = a.Field->DataType();
      bool textField = t == ftString || t == ftFixedChar || t == ftWideString || t == ftMemo || t == ftWideMemo ||
                       t == ftFmtMemo || t == ftGuid;
      if (textField) return;
      if (t == ftDate || t == ftDateTime || t == ftTimeStamp || t == ftTime || b.Value.IsString()) {
        try {
          b.Value = NormalizeFieldValue(t, b.Value);
        } catch (Exception &) {
          TDateTime d;
          if (b.Value.IsString() && IsoDate(b.Value.AsString(), d)) b.Value = Variant::FromDate(d);
          // otherwise keep the text: it will simply not compare equal
        }
      }
    }
  }

  static void Coerce(Node &n) {
    CoercePair(*n.Kids[0], *n.Kids[1]);
    CoercePair(*n.Kids[1], *n.Kids[0]);
  }

  TDataSet &FDs;
  std::string FText;
  size_t FPos = 0;
  Token FTok;
  bool FBracketed = false;
};

bool Truthy(const Variant &v) {
  if (v.IsNullOrEmpty()) return false;
  if (v.VarType() == varBoolean) return v.AsBoolean();
  if (v.IsString()) return !v.AsString().empty();
  try {
    return v.AsFloat() != 0;
  } catch (Exception &) {
    return false;
  }
}

// SQL LIKE: % any run, _ one character.
bool LikeMatch(const std::string &s, size_t si, const std::string &p, size_t pi) {
  while (pi < p.size()) {
    char c = p[pi];
    if (c == '%') {
      while (pi < p.size() && p[pi] == '%') ++pi;
      if (pi == p.size()) return true;
      for (size_t k = si; k <= s.size(); ++k)
        if (LikeMatch(s, k, p, pi)) return true;
      return false;
    }
    if (si >= s.size()) return false;
    if (c != '_' && c != s[si]) return false;
    ++si;
    ++pi;
  }
  return si == s.size();
}

} // namespace

std::shared_ptr<FilterExpr> FilterExpr::Compile(TDataSet &ds, const std::string &text, TFilterOptions options) {
  std::shared_ptr<FilterExpr> e(new FilterExpr());
  e->FOptions = options;
  if (Trim(text).empty()) return e;
  Parser p(ds, text);
  e->FRoot = p.ParseAll();
  return e;
}

FilterExpr::~FilterExpr() = default;

namespace {

struct Evaluator {
  TFilterOptions Options;

  Variant Eval(const Node &n) const {
    switch (n.Kind) {
    case NodeKind::Const:
      return n.Value;
    case NodeKind::Field:
      return n.Field->Value();
    case NodeKind::Or:
      return Variant(Truthy(Eval(*n.Kids[0])) || Truthy(Eval(*n.Kids[1])));
    case NodeKind::And:
      return Variant(Truthy(Eval(*n.Kids[0])) && Truthy(Eval(*n.Kids[1])));
    case NodeKind::Not: {
      Variant v = Eval(*n.Kids[0]);
      if (v.IsNullOrEmpty()) return ::Null;
      return Variant(!Truthy(v));
    }
    case NodeKind::IsNull: {
      bool isNull = Eval(*n.Kids[0]).IsNullOrEmpty();
      return Variant(n.Negate ? !isNull : isNull);
    }
    case NodeKind::Cmp:
      return Compare(n);
    case NodeKind::Like: {
      Variant a = Eval(*n.Kids[0]), b = Eval(*n.Kids[1]);
      if (a.IsNullOrEmpty() || b.IsNullOrEmpty()) return Variant(false);
      std::string s = a.AsString(), p = b.AsString();
      if (Options & foCaseInsensitive) {
        s = AnsiUpperCase(s);
        p = AnsiUpperCase(p);
      }
      bool m = LikeMatch(s, 0, p, 0);
      return Variant(n.Negate ? !m : m);
    }
    case NodeKind::In: {
      Variant a = Eval(*n.Kids[0]);
      if (a.IsNullOrEmpty()) return Variant(false);
      bool found = false;
      for (size_t i = 1; i < n.Kids.size() && !found; ++i) {
        Variant b = Eval(*n.Kids[i]);
        if (!b.IsNullOrEmpty())
          found = TDataSetCompare(a, b, (Options & foCaseInsensitive) != 0) == 0;
      }
      return Variant(n.Negate ? !found : found);
    }
    case NodeKind::Arith: {
      Variant a = Eval(*n.Kids[0]), b = Eval(*n.Kids[1]);
      if (a.IsNullOrEmpty() || b.IsNullOrEmpty()) return ::Null;
      if (n.ArithOp == '+' && (a.IsString() || b.IsString())) return Variant(a.AsString() + b.AsString());
      double x = a.AsFloat(), y = b.AsFloat();
      switch (n.ArithOp) {
      case '+': return Variant(x + y);
      case '-': return Variant(x - y);
      case '*': return Variant(x * y);
      default: return y == 0 ? Variant(::Null) : Variant(x / y);
      }
    }
    case NodeKind::Neg: {
      Variant a = Eval(*n.Kids[0]);
      if (a.IsNullOrEmpty()) return ::Null;
      return Variant(-a.AsFloat());
    }
    case NodeKind::Func: {
      Variant a = Eval(*n.Kids[0]);
      if (a.IsNullOrEmpty()) return ::Null;
      std::string s = a.AsString();
      if (n.FuncName == "UPPER") return Variant(AnsiUpperCase(s));
      if (n.FuncName == "LOWER") return Variant(AnsiLowerCase(s));
      if (n.FuncName == "TRIM") return Variant(Trim(s));
      if (n.FuncName == "LTRIM") return Variant(TrimLeft(s));
      return Variant(TrimRight(s));
    }
    }
    return ::Null;
  }

  static int TDataSetCompare(const Variant &a, const Variant &b, bool ci);

  Variant Compare(const Node &n) const {
    Variant a = Eval(*n.Kids[0]), b = Eval(*n.Kids[1]);
    if (a.IsNullOrEmpty() || b.IsNullOrEmpty()) return Variant(false);
    bool ci = (Options & foCaseInsensitive) != 0;
    // Name = 'Jan*' compares the part before the star, unless partial compare is switched off.
    if ((n.Op == CmpOp::Eq || n.Op == CmpOp::Ne) && a.IsString() && b.IsString() &&
        !(Options & foNoPartialCompare)) {
      std::string pat = b.AsString();
      if (!pat.empty() && pat.back() == '*') {
        std::string s = a.AsString();
        pat.pop_back();
        if (ci) {
          s = AnsiUpperCase(s);
          pat = AnsiUpperCase(pat);
        }
        bool m = s.compare(0, pat.size(), pat) == 0;
        return Variant(n.Op == CmpOp::Eq ? m : !m);
      }
    }
    int c = TDataSetCompare(a, b, ci);
    switch (n.Op) {
    case CmpOp::Eq: return Variant(c == 0);
    case CmpOp::Ne: return Variant(c != 0);
    case CmpOp::Lt: return Variant(c < 0);
    case CmpOp::Gt: return Variant(c > 0);
    case CmpOp::Le: return Variant(c <= 0);
    default: return Variant(c >= 0);
    }
  }
};

class CompareAccess : public TDataSet {
public:
  using TDataSet::CompareValues;
};

int Evaluator::TDataSetCompare(const Variant &a, const Variant &b, bool ci) {
  return CompareAccess::CompareValues(a, b, ci);
}

} // namespace

bool FilterExpr::Matches(TDataSet &, DataRecord &) const {
  if (!FRoot) return true;
  Evaluator ev{FOptions};
  return Truthy(ev.Eval(*FRoot));
}

} // namespace tl
