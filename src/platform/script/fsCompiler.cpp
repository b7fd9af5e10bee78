// The scanner and the one-pass compiler: Pascal declares before it uses, so every identifier is
// resolved to its slot, procedure, function or constant as it is read.

#include <cmath>
#include "platform/rtl/Encoding.h"
#include <cstring>

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "platform/script/fsNodes.h"

namespace tl::script {

namespace {

// ---------------------------------------------------------------- scanner

enum class TTok { Eof, Ident, Int, Float, Str, Sym };

struct TToken {
  TTok Kind = TTok::Eof;
  std::string Text;  // identifiers: as written; symbols: the symbol; strings: the value
  std::string Upper; // identifiers and keywords
  int64_t IntVal = 0;
  double FloatVal = 0;
  int Line = 1, Col = 1;
};

const char *const kKeywords[] = {"AND", "ARRAY", "AS", "BEGIN", "CASE", "CLASS", "CONST", "CONSTRUCTOR", "DIV",
                                 "DO", "DOWNTO", "ELSE", "END", "EXCEPT", "FINALLY", "FOR", "FORWARD", "FUNCTION",
                                 "GOTO", "IF", "IMPLEMENTATION", "IN", "INITIALIZATION", "INTERFACE", "IS", "LABEL",
                                 "MOD", "NIL", "NOT", "OF", "ON", "OR", "PROCEDURE", "PROGRAM", "RAISE", "RECORD",
                                 "REPEAT", "SET", "SHL", "SHR", "THEN", "TO", "TRY", "TYPE", "UNIT", "UNTIL", "USES",
                                 "VAR", "WHILE", "WITH", "XOR", "FINALIZATION"};

bool IsKeyword(const std::string &u) {
  for (const char *k : kKeywords)
    if (u == k) return true;
  return false;
}


class TLexer {
public:
  explicit TLexer(const std::string &src) : S(src) {}

  [[noreturn]] void Error(const std::string &msg, int line, int col) { throw EfsCompileError(msg, line, col); }

  TToken Next() {
    SkipSpace();
    TToken t;
    t.Line = Line;
    t.Col = Col;
    if (P >= S.size()) return t;
    char c = S[P];
    if (IsAlpha(c)) {
      size_t b = P;
      while (P < S.size() && (IsAlpha(S[P]) || IsDigit(S[P]))) Adv();
      t.Kind = TTok::Ident;
      t.Text = S.substr(b, P - b);
      t.Upper = UpperCase(t.Text);
      return t;
    }
    if (IsDigit(c) || (c == '$' && P + 1 < S.size() && IsHex(S[P + 1]))) return Number(t);
    if (c == '\'' || c == '#') return String(t);
    static const char *const two[] = {":=", "<=", ">=", "<>", ".."};
    for (const char *s2 : two)
      if (S.compare(P, 2, s2) == 0) {
        Adv();
        Adv();
        t.Kind = TTok::Sym;
        t.Text = s2;
        return t;
      }
    if (std::strchr("+-*/=<>()[].,;:@^", c) && c != 0) {
      Adv();
      t.Kind = TTok::Sym;
      t.Text = std::string(1, c);
      return t;
    }
    Error(std::string("Illegal character in input file: '") + (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126 ? "#" + std::to_string(static_cast<unsigned char>(c)) : std::string(1, c)) + "'", Line, Col);
  }

private:
  static bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
  void Adv() {
    if (S[P] == '\n') {
      ++Line;
      Col = 1;
    } else
      ++Col;
    ++P;
  }
  void SkipSpace() {
    for (;;) {
      while (P < S.size() && static_cast<unsigned char>(S[P]) <= ' ') Adv();
      if (P >= S.size()) return;
      if (S.compare(P, 2, "//") == 0) {
        while (P < S.size() && S[P] != '\n') Adv();
      } else if (S[P] == '{') {
        int l = Line, c = Col;
        while (P < S.size() && S[P] != '}') Adv();
        if (P >= S.size()) Error("Unterminated comment", l, c);
        Adv();
      } else if (S.compare(P, 2, "(*") == 0) {
        int l = Line, c = Col;
        Adv();
        Adv();
        while (P < S.size() && S.compare(P, 2, "*)") != 0) Adv();
        if (P >= S.size()) Error("Unterminated comment", l, c);
        Adv();
        Adv();
      } else
        return;
    }
  }
  TToken &Number(TToken &t) {
    size_t b = P;
    if (S[P] == '$') {
      Adv();
      uint64_t v = 0;
      while (P < S.size() && IsHex(S[P])) {
        char c = S[P];
        int d = IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
        if (v > (UINT64_MAX >> 4)) Error("Integer constant too large", t.Line, t.Col);
        v = (v << 4) | static_cast<uint64_t>(d);
        Adv();
      }
      t.Kind = TTok::Int;
      t.IntVal = static_cast<int64_t>(v);
      return t;
    }
    while (P < S.size() && IsDigit(S[P])) Adv();
    bool isFloat = false;
    if (P + 1 < S.size() && S[P] == '.' && IsDigit(S[P + 1])) {
      isFloat = true;
      Adv();
      while (P < S.size() && IsDigit(S[P])) Adv();
    }
    if (P < S.size() && (S[P] == 'e' || S[P] == 'E')) {
      size_t q = P + 1;
      if (q < S.size() && (S[q] == '+' || S[q] == '-')) ++q;
      if (q < S.size() && IsDigit(S[q])) {
        isFloat = true;
        while (P < q) Adv();
        while (P < S.size() && IsDigit(S[P])) Adv();
      }
    }
    std::string text = S.substr(b, P - b);
    if (isFloat) {
      t.Kind = TTok::Float;
      t.FloatVal = std::strtod(text.c_str(), nullptr);
      if (!std::isfinite(t.FloatVal)) Error("Floating point constant too large", t.Line, t.Col);
    } else {
      t.Kind = TTok::Int;
      if (!TryStrToInt64(text, t.IntVal)) {
        t.Kind = TTok::Float;
        t.FloatVal = std::strtod(text.c_str(), nullptr);
      }
    }
    return t;
  }
  TToken &String(TToken &t) {
    t.Kind = TTok::Str;
    for (;;) {
      if (P < S.size() && S[P] == '\'') {
        Adv();
        for (;;) {
          if (P >= S.size() || S[P] == '\n' || S[P] == '\r') Error("Unterminated string", t.Line, t.Col);
          if (S[P] == '\'') {
            if (P + 1 < S.size() && S[P + 1] == '\'') {
              t.Text += '\'';
              Adv();
              Adv();
              continue;
            }
            Adv();
            break;
          }
          t.Text += S[P];
          Adv();
        }
      } else if (P < S.size() && S[P] == '#') {
        int l = Line, c = Col;
        Adv();
        uint32_t v = 0;
        bool any = false;
        if (P < S.size() && S[P] == '$') {
          Adv();
          while (P < S.size() && IsHex(S[P])) {
            char h = S[P];
            v = v * 16 + static_cast<uint32_t>(IsDigit(h) ? h - '0' : (h | 0x20) - 'a' + 10);
            any = true;
            if (v > 0x10FFFF) Error("Character constant too large", l, c);
            Adv();
          }
        } else
          while (P < S.size() && IsDigit(S[P])) {
            v = v * 10 + static_cast<uint32_t>(S[P] - '0');
            any = true;
            if (v > 0x10FFFF) Error("Character constant too large", l, c);
            Adv();
          }
        if (!any) Error("Illegal character in input file: '#'", l, c);
        tl::AppendUtf8(t.Text, v);
      } else
        return t;
    }
  }

  const std::string &S;
  size_t P = 0;
  int Line = 1, Col = 1;
};

// ---------------------------------------------------------------- compiler

struct TSym {
  enum Kind { sVar, sConst, sProc, sType } K = sVar;
  int Level = 0, Slot = -1;
  bool ByRef = false;
  const TType *Type = nullptr;
  TfsValue Const;
  TProc *Proc = nullptr;
};

struct TScope {
  std::map<std::string, TSym> Names;
  TProc *Proc = nullptr;
};

struct TWithEntry {
  int Level, Slot;
};

class TCompiler {
public:
  TCompiler(TfsScript &engine, const std::string &src, TfsProgram &prog) : E(engine), L(src), P(prog) {}

  void Compile() {
    Advance();
    auto main = std::make_unique<TProc>();
    main->Name = "main";
    main->Level = 0;
    main->Defined = true;
    P.Main = main.get();
    P.Procs.push_back(std::move(main));
    Scopes.push_back({});
    Scopes.back().Proc = P.Main;
    bool unit = false;
    if (IsKw("PROGRAM")) {
      Advance();
      ExpectIdent();
      Expect(";");
    } else if (IsKw("UNIT")) {
      unit = true;
      Advance();
      ExpectIdent();
      Expect(";");
    }
    if (unit && IsKw("INTERFACE")) {
      Advance();
      Interface = true;
    }
    Declarations(true);
    Interface = false;
    if (unit && IsKw("IMPLEMENTATION")) {
      Advance();
      Declarations(true);
    }
    auto *body = P.Make<TBlockStmt>(T.Line, T.Col);
    if (IsKw("BEGIN") || (unit && IsKw("INITIALIZATION"))) {
      bool init = IsKw("INITIALIZATION");
      Advance();
      StatementList(body);
      if (init && IsKw("FINALIZATION")) {
        Advance();
        auto *fin = P.Make<TBlockStmt>(T.Line, T.Col);
        StatementList(fin); // kept for syntax; the engine has no unloading
      }
      Expect("END");
      if (!IsSym(".")) Error("'.' expected");
      Advance();
    } else if (unit && IsKw("END")) {
      Advance();
      if (!IsSym(".")) Error("'.' expected");
      Advance();
    } else if (T.Kind != TTok::Eof)
      Error("'BEGIN' expected but '" + T.Text + "' found");
    // Text after the final "end." is ignored, as the platform ignores it.
    P.Main->Body = body;
    for (auto &pr : P.Procs)
      if (!pr->Defined)
        throw EfsCompileError("Unsatisfied forward or external declaration: '" + pr->Name + "'", pr->Line, pr->Col);
  }

private:
  // ---- tokens
  void Advance() { T = L.Next(); }
  [[noreturn]] void Error(const std::string &msg) { throw EfsCompileError(msg, T.Line, T.Col); }
  [[noreturn]] void ErrorAt(const std::string &msg, const TNode *n) { throw EfsCompileError(msg, n->Line, n->Col); }
  bool IsKw(const char *kw) const { return T.Kind == TTok::Ident && T.Upper == kw; }
  bool IsSym(const char *s) const { return T.Kind == TTok::Sym && T.Text == s; }
  std::string Found() const { return T.Kind == TTok::Eof ? "end of file" : "'" + T.Text + "'"; }
  void Expect(const char *s) {
    bool ok = (T.Kind == TTok::Sym && T.Text == s) || (T.Kind == TTok::Ident && T.Upper == s);
    if (!ok) Error(std::string("'") + s + "' expected but " + Found() + " found");
    Advance();
  }
  bool Accept(const char *s) {
    if ((T.Kind == TTok::Sym && T.Text == s) || (T.Kind == TTok::Ident && T.Upper == s)) {
      Advance();
      return true;
    }
    return false;
  }
  std::string ExpectIdent() {
    if (T.Kind != TTok::Ident || IsKeyword(T.Upper)) Error("Identifier expected but " + Found() + " found");
    std::string s = T.Text;
    Advance();
    return s;
  }

  struct TNest {
    TCompiler &C;
    explicit TNest(TCompiler &c) : C(c) {
      if (++C.Nest > kMaxNesting) C.Error("Too many nested statements and expressions");
    }
    ~TNest() { --C.Nest; }
  };

  // ---- scopes
  TProc *CurProc() { return Scopes.back().Proc; }
  int CurLevel() { return CurProc()->Level; }

  void Declare(const std::string &name, TSym sym, int line, int col) {
    std::string u = UpperCase(name);
    auto &names = Scopes.back().Names;
    if (names.count(u)) throw EfsCompileError("Identifier redeclared: '" + name + "'", line, col);
    names[u] = std::move(sym);
  }

  int NewSlot(TProc *p, const std::string &name, const TType *type, bool byRef) {
    int s = p->NumSlots++;
    p->SlotTypes.push_back(type);
    p->SlotByRef.push_back(byRef);
    if (!name.empty()) p->Names.emplace_back(UpperCase(name), s);
    return s;
  }

  const TSym *FindSym(const std::string &u) {
    for (auto it = Scopes.rbegin(); it != Scopes.rend(); ++it) {
      auto f = it->Names.find(u);
      if (f != it->Names.end()) return &f->second;
    }
    return nullptr;
  }

  // ---- types
  const TType *BasicType(const std::string &u) {
    static const std::pair<const char *, TType::Base> basics[] = {
        {"INTEGER", TType::tInt},    {"CARDINAL", TType::tInt},   {"WORD", TType::tInt},
        {"BYTE", TType::tInt},       {"SHORTINT", TType::tInt},   {"SMALLINT", TType::tInt},
        {"LONGINT", TType::tInt},    {"INT64", TType::tInt},      {"LONGWORD", TType::tInt},
        {"DOUBLE", TType::tFloat},   {"REAL", TType::tFloat},     {"EXTENDED", TType::tFloat},
        {"SINGLE", TType::tFloat},   {"CURRENCY", TType::tFloat}, {"TDATETIME", TType::tFloat},
        {"TDATE", TType::tFloat},    {"TTIME", TType::tFloat},    {"BOOLEAN", TType::tBool},
        {"STRING", TType::tStr},     {"ANSISTRING", TType::tStr}, {"WIDESTRING", TType::tStr},
        {"UNICODESTRING", TType::tStr}, {"SHORTSTRING", TType::tStr}, {"CHAR", TType::tStr},
        {"ANSICHAR", TType::tStr},   {"WIDECHAR", TType::tStr},   {"VARIANT", TType::tVariant},
        {"OLEVARIANT", TType::tVariant}, {"POINTER", TType::tVariant},
    };
    for (auto &[n, b] : basics)
      if (u == n) {
        auto it = BasicCache.find(u);
        if (it != BasicCache.end()) return it->second;
        return BasicCache[u] = P.NewType(b, n);
      }
    return nullptr;
  }

  const TType *NamedType(const std::string &name, int line, int col) {
    std::string u = UpperCase(name);
    if (const TSym *s = FindSym(u); s && s->K == TSym::sType) return s->Type;
    if (const TType *b = BasicType(u)) return b;
    TfsScript::TLookup lk;
    if (E.LookupName(u, lk)) {
      if (lk.LookupKind == TfsScript::TLookup::lkClass) {
        TType *t = P.NewType(TType::tObj, lk.Class->Name());
        t->Class = lk.Class;
        return t;
      }
      if (lk.LookupKind == TfsScript::TLookup::lkType) return BasicType("INTEGER");
    }
    if (GetClass(name)) return P.NewType(TType::tObj, name);
    throw EfsCompileError("Undeclared identifier: '" + name + "'", line, col);
  }

  const TType *ParseType() {
    TNest nest(*this);
    int line = T.Line, col = T.Col;
    if (IsKw("ARRAY")) {
      Advance();
      if (Accept("[")) {
        std::vector<std::pair<int64_t, int64_t>> dims;
        do {
          TExpr *lo = Expression();
          Expect("..");
          TExpr *hi = Expression();
          dims.emplace_back(ConstInt(lo), ConstInt(hi));
          if (dims.back().second < dims.back().first - 1 || dims.back().second - dims.back().first >= kMaxArray)
            throw EfsCompileError("Invalid array bounds", line, col);
        } while (Accept(","));
        Expect("]");
        Expect("OF");
        const TType *elem = ParseType();
        int64_t total = Elements(elem);
        for (auto &[lo, hi] : dims) {
          total *= hi - lo + 1;
          if (total > kMaxArray) throw EfsCompileError("Data type too large: exceeds " + IntToStr(kMaxArray) + " elements", line, col);
        }
        for (auto it = dims.rbegin(); it != dims.rend(); ++it) {
          TType *t = P.NewType(TType::tArr);
          t->Low = it->first;
          t->High = it->second;
          t->Elem = elem;
          elem = t;
        }
        return elem;
      }
      Expect("OF");
      TType *t = P.NewType(TType::tDynArr);
      if (IsKw("CONST")) {
        Advance();
        t->Elem = BasicType("VARIANT");
      } else
        t->Elem = ParseType();
      return t;
    }
    if (IsKw("RECORD")) {
      Advance();
      auto rt = std::make_unique<TfsRecordType>();
      TType *t = P.NewType(TType::tRec);
      while (!IsKw("END")) {
        std::vector<std::pair<std::string, std::pair<int, int>>> names;
        do {
          int l = T.Line, c = T.Col;
          names.push_back({ExpectIdent(), {l, c}});
        } while (Accept(","));
        Expect(":");
        const TType *ft = ParseType();
        for (auto &[n, pos] : names) {
          if (rt->FieldIndex(UpperCase(n)) >= 0)
            throw EfsCompileError("Identifier redeclared: '" + n + "'", pos.first, pos.second);
          rt->Fields.push_back(UpperCase(n));
          rt->FieldNames.push_back(n);
          t->FieldTypes.push_back(ft);
        }
        if (!Accept(";")) break;
      }
      Expect("END");
      t->Rec = rt.get();
      P.RecordTypes.push_back(std::move(rt));
      if (Elements(t) > kMaxArray) throw EfsCompileError("Data type too large: exceeds " + IntToStr(kMaxArray) + " elements", line, col);
      return t;
    }
    if (IsSym("(")) { // enumeration
      Advance();
      int64_t n = 0;
      do {
        int l = T.Line, c = T.Col;
        std::string name = ExpectIdent();
        TSym s;
        s.K = TSym::sConst;
        s.Const = TfsValue::Int(n++);
        Declare(name, s, l, c);
      } while (Accept(","));
      Expect(")");
      return BasicType("INTEGER");
    }
    if (IsKw("SET")) {
      Advance();
      Expect("OF");
      ParseType();
      return BasicType("VARIANT");
    }
    if (IsKw("CLASS")) Error("Class declarations are not supported in scripts");
    if (IsSym("^")) Error("Pointer types are not supported in scripts");
    if (T.Kind == TTok::Ident && !IsKeyword(T.Upper)) {
      std::string name = T.Text;
      Advance();
      if (IsSym("..")) { // subrange of constants named so
        Advance();
        Expression();
        return BasicType("INTEGER");
      }
      if (UpperCase(name) == "STRING" && Accept("[")) {
        ConstInt(Expression());
        Expect("]");
      }
      return NamedType(name, line, col);
    }
    // subrange: 1..10
    TExpr *lo = Expression();
    Expect("..");
    TExpr *hi = Expression();
    ConstInt(lo);
    ConstInt(hi);
    return BasicType("INTEGER");
  }

  // Elements a value of the type holds when it is made (static arrays and records nest).
  static int64_t Elements(const TType *t) {
    if (!t) return 1;
    if (t->B == TType::tArr) return std::max<int64_t>(1, (t->High - t->Low + 1) * Elements(t->Elem));
    if (t->B == TType::tRec) {
      int64_t n = 1;
      for (const TType *f : t->FieldTypes) n += Elements(f);
      return n;
    }
    return 1;
  }

  int64_t ConstInt(TExpr *e) {
    TfsValue v = ConstValue(e);
    if (v.Kind != TfsKind::Int) ErrorAt("Ordinal constant expected", e);
    return v.I;
  }

  TfsValue ConstValue(TExpr *e) {
    if (!e->IsConstant()) ErrorAt("Constant expression expected", e);
    TExec x;
    x.Engine = &E;
    x.Prog = &P;
    try {
      return e->Eval(x);
    } catch (const std::exception &ex) {
      throw EfsCompileError(ex.what(), e->Line, e->Col);
    }
  }

  // ---- declarations
  void Declarations(bool global) {
    for (;;) {
      if (IsKw("USES")) {
        Advance();
        do {
          if (T.Kind == TTok::Str) Error("Unit '" + T.Text + "' not found: scripts include no files");
          ExpectIdent();
        } while (Accept(","));
        Expect(";");
      } else if (IsKw("CONST")) {
        Advance();
        do ConstDecl();
        while (T.Kind == TTok::Ident && !IsKeyword(T.Upper));
      } else if (IsKw("VAR")) {
        Advance();
        do VarDecl();
        while (T.Kind == TTok::Ident && !IsKeyword(T.Upper));
      } else if (IsKw("TYPE")) {
        Advance();
        do {
          int l = T.Line, c = T.Col;
          std::string name = ExpectIdent();
          Expect("=");
          const TType *t = ParseType();
          TSym s;
          s.K = TSym::sType;
          s.Type = t;
          if (t->B == TType::tRec && t->Rec) const_cast<TfsRecordType *>(t->Rec)->Name = name;
          Declare(name, s, l, c);
          Expect(";");
        } while (T.Kind == TTok::Ident && !IsKeyword(T.Upper));
      } else if (IsKw("PROCEDURE") || IsKw("FUNCTION")) {
        ProcDecl();
      } else if (IsKw("LABEL")) {
        Error("Labels are not supported in scripts");
      } else
        return;
    }
  }

  void ConstDecl() {
    int l = T.Line, c = T.Col;
    std::string name = ExpectIdent();
    if (Accept(":")) { // a typed constant is an initialised variable
      const TType *t = ParseType();
      Expect("=");
      TExpr *init = Expression();
      TProc *p = CurProc();
      int slot = NewSlot(p, name, t, false);
      p->Inits.emplace_back(slot, init);
      TSym s;
      s.K = TSym::sVar;
      s.Level = p->Level;
      s.Slot = slot;
      s.Type = t;
      Declare(name, s, l, c);
    } else {
      Expect("=");
      TExpr *e = Expression();
      TSym s;
      s.K = TSym::sConst;
      s.Const = ConstValue(e);
      Declare(name, s, l, c);
    }
    Expect(";");
  }

  void VarDecl() {
    std::vector<std::pair<std::string, std::pair<int, int>>> names;
    do {
      int l = T.Line, c = T.Col;
      names.push_back({ExpectIdent(), {l, c}});
    } while (Accept(","));
    Expect(":");
    const TType *t = ParseType();
    TExpr *init = nullptr;
    if (Accept("=")) init = Expression();
    TProc *p = CurProc();
    for (auto &[n, pos] : names) {
      int slot = NewSlot(p, n, t, false);
      if (init) p->Inits.emplace_back(slot, init);
      TSym s;
      s.K = TSym::sVar;
      s.Level = p->Level;
      s.Slot = slot;
      s.Type = t;
      Declare(n, s, pos.first, pos.second);
    }
    Expect(";");
  }

  void ProcDecl() {
    bool isFunc = IsKw("FUNCTION");
    Advance();
    int l = T.Line, c = T.Col;
    std::string name = ExpectIdent();
    if (IsSym(".")) Error("Methods of classes cannot be declared in scripts");
    if (CurLevel() + 1 >= kMaxLevel) Error("Procedures nested too deeply");
    std::string u = UpperCase(name);
    // A forward declaration made earlier in this scope is completed now.
    TProc *proc = nullptr;
    if (auto it = Scopes.back().Names.find(u); it != Scopes.back().Names.end()) {
      if (it->second.K == TSym::sProc && !it->second.Proc->Defined && !Completing.count(it->second.Proc))
        proc = it->second.Proc;
      else
        throw EfsCompileError("Identifier redeclared: '" + name + "'", l, c);
    }
    bool completing = proc != nullptr;
    std::vector<TParamInfo> params;
    const TType *result = nullptr;
    if (Accept("(")) {
      if (!IsSym(")")) do {
          bool byRef = false;
          if (IsKw("VAR") || IsKw("OUT")) {
            byRef = true;
            Advance();
          } else if (IsKw("CONST"))
            Advance();
          std::vector<std::string> names;
          do names.push_back(ExpectIdent());
          while (Accept(","));
          const TType *pt = BasicType("VARIANT");
          if (Accept(":")) pt = ParseType();
          TExpr *def = nullptr;
          if (Accept("=")) {
            def = Expression();
            ConstValue(def);
          }
          for (auto &n : names) params.push_back({n, byRef, pt, def});
        } while (Accept(";"));
      Expect(")");
    }
    if (isFunc) {
      if (Accept(":")) result = ParseType();
      else if (!completing) Error("':' expected but " + Found() + " found");
    }
    Expect(";");
    if (!proc) {
      auto np = std::make_unique<TProc>();
      proc = np.get();
      proc->Name = name;
      proc->UpperName = u;
      proc->Level = CurLevel() + 1;
      proc->IsFunction = isFunc;
      proc->Line = l;
      proc->Col = c;
      proc->Params = params;
      proc->ResultType = result;
      for (auto &pi : proc->Params) NewSlot(proc, pi.Name, pi.Type, pi.ByRef);
      if (isFunc) proc->ResultSlot = NewSlot(proc, "Result", result, false);
      P.Procs.push_back(std::move(np));
      TSym s;
      s.K = TSym::sProc;
      s.Proc = proc;
      Declare(name, s, l, c);
      if (proc->Level == 1) P.TopProcs[u] = proc;
    }
    if (IsKw("FORWARD")) {
      Advance();
      Expect(";");
      return;
    }
    if (IsKw("EXTERNAL")) Error("External routines are not supported in scripts");
    if (Scopes.size() == 1 && InInterfaceHeading()) return;
    Completing.insert(proc);
    Scopes.push_back({});
    Scopes.back().Proc = proc;
    for (size_t i = 0; i < proc->Params.size(); ++i) {
      TSym s;
      s.K = TSym::sVar;
      s.Level = proc->Level;
      s.Slot = static_cast<int>(i);
      s.ByRef = proc->Params[i].ByRef;
      s.Type = proc->Params[i].Type;
      Declare(proc->Params[i].Name, s, l, c);
    }
    if (proc->IsFunction) {
      TSym s;
      s.K = TSym::sVar;
      s.Level = proc->Level;
      s.Slot = proc->ResultSlot;
      s.Type = proc->ResultType;
      Scopes.back().Names["RESULT"] = s;
    }
    Declarations(false);
    int bl = T.Line, bc = T.Col;
    Expect("BEGIN");
    auto *body = P.Make<TBlockStmt>(bl, bc);
    Funcs.push_back(proc);
    StatementList(body);
    Funcs.pop_back();
    Expect("END");
    Expect(";");
    // a body of one statement runs that statement, without a block around it on every call
    proc->Body = body->List.size() == 1 && !body->Tail ? body->List[0] : body;
    proc->Defined = true;
    Scopes.pop_back();
  }
  // Headings in a unit's interface part are completed in its implementation part.
  bool InInterfaceHeading() { return Interface; }
  bool Interface = false;

  // ---- statements
  void StatementList(TBlockStmt *block) {
    for (;;) {
      TStmt *s = Statement();
      if (s) block->List.push_back(s);
      if (!Accept(";")) break;
    }
    if (block->List.size() > 1)
      if (auto *e = dynamic_cast<TEmptyStmt *>(block->List.back())) {
        block->Tail = e;
        block->List.pop_back();
      }
  }

  TStmt *Statement() {
    TNest nest(*this);
    int line = T.Line, col = T.Col;
    if (T.Kind == TTok::Ident) {
      const std::string u = T.Upper;
      if (u == "BEGIN") {
        Advance();
        auto *b = P.Make<TBlockStmt>(line, col);
        StatementList(b);
        Expect("END");
        // a block is no line of its own: one statement inside is that statement
        if (b->List.size() == 1 && !b->Tail) return b->List[0];
        return b;
      }
      if (u == "IF") return IfStmt();
      if (u == "CASE") return CaseStmt();
      if (u == "FOR") return ForStmt();
      if (u == "WHILE") {
        Advance();
        TExpr *c = Expression();
        Expect("DO");
        ++Loops;
        TStmt *b = Statement();
        --Loops;
        return P.Make<TWhileStmt>(line, col, c, b);
      }
      if (u == "REPEAT") {
        Advance();
        auto *b = P.Make<TBlockStmt>(line, col);
        ++Loops;
        StatementList(b);
        --Loops;
        Expect("UNTIL");
        TExpr *c = Expression();
        return P.Make<TRepeatStmt>(line, col, b, c);
      }
      if (u == "TRY") return TryStmt();
      if (u == "RAISE") {
        Advance();
        auto *r = P.Make<TRaiseStmt>(line, col);
        if (!IsSym(";") && !IsKw("END") && !IsKw("ELSE") && !IsKw("UNTIL") && !IsKw("EXCEPT") &&
            !IsKw("FINALLY") && T.Kind != TTok::Eof)
          r->E = Expression();
        else if (Handling == 0)
          Error("Re-raising an exception only allowed in exception handler");
        return r;
      }
      if (u == "WITH") return WithStmt();
      if (u == "END" || u == "UNTIL" || u == "ELSE" || u == "EXCEPT" || u == "FINALLY")
        return P.Make<TEmptyStmt>(line, col);
      if (u == "GOTO") Error("GOTO is not supported in scripts");
      if (!FindSym(u) && !WithActive()) {
        if (u == "BREAK" || u == "CONTINUE") {
          if (Loops == 0) Error(T.Text + " outside a loop");
          Advance();
          return P.Make<TFlowStmt>(line, col, u == "BREAK" ? TFlow::Break : TFlow::Continue);
        }
        if (u == "EXIT") {
          Advance();
          auto *f = P.Make<TFlowStmt>(line, col, TFlow::Exit);
          if (Accept("(")) {
            if (!IsSym(")")) {
              if (Funcs.empty() || !Funcs.back()->IsFunction) Error("Exit with a value outside a function");
              f->Value = Expression();
              f->ResultLevel = Funcs.back()->Level;
              f->ResultSlot = Funcs.back()->ResultSlot;
            }
            Expect(")");
          }
          return f;
        }
      }
    }
    if (IsSym(";") || T.Kind == TTok::Eof) return P.Make<TEmptyStmt>(line, col);
    // assignment or call
    TExpr *d = Designator(true);
    if (IsSym(":=")) {
      Advance();
      if (!d->IsLValue()) ErrorAt("Left side cannot be assigned to", d);
      TExpr *r = Expression();
      if (TStmt *append = AppendForm(d, r, line, col)) return append;
      return P.Make<TAssignStmt>(line, col, d, r, d->Type);
    }
    if (dynamic_cast<TSlotExpr *>(d) || dynamic_cast<TRefSlotExpr *>(d) || dynamic_cast<TConstExpr *>(d) ||
        dynamic_cast<TEngineVarExpr *>(d))
      Error("':=' expected but " + Found() + " found");
    return P.Make<TExprStmt>(line, col, d);
  }

  // "s := s + a + b" on a string variable: appended where the string stands.
  TStmt *AppendForm(TExpr *d, TExpr *r, int line, int col) {
    auto *target = dynamic_cast<TSlotExpr *>(d);
    if (!target || !d->Type || d->Type->B != TType::tStr) return nullptr;
    std::vector<TExpr *> pieces;
    TExpr *e = r;
    while (auto *b = dynamic_cast<TBinaryExpr *>(e)) {
      if (b->Op != TOp::Add || pieces.size() == TAppendStmt::kMaxPieces) return nullptr;
      pieces.insert(pieces.begin(), b->B);
      e = b->A;
    }
    auto *first = dynamic_cast<TSlotExpr *>(e);
    if (!first || first->Level != target->Level || first->Slot != target->Slot || pieces.empty()) return nullptr;
    // The expression reads the string before its pieces; appending reads it after them. The same
    // only when no piece can change a variable.
    for (TExpr *p : pieces)
      if (!Pure(p)) return nullptr;
    return P.Make<TAppendStmt>(line, col, target, std::move(pieces), d->Type);
  }

  // An expression that changes no variable of the script: constants, variables, operators,
  // the program's functions without var parameters, and array or string elements.
  static bool Pure(TExpr *e) {
    if (dynamic_cast<TConstExpr *>(e) || dynamic_cast<TSlotExpr *>(e) || dynamic_cast<TRefSlotExpr *>(e) ||
        dynamic_cast<TEngineVarExpr *>(e))
      return true;
    if (auto *b = dynamic_cast<TBinaryExpr *>(e)) return Pure(b->A) && Pure(b->B);
    if (auto *u = dynamic_cast<TUnaryExpr *>(e)) return Pure(u->A);
    if (auto *c = dynamic_cast<TCastExpr *>(e)) return Pure(c->A);
    if (auto *n = dynamic_cast<TCallNativeExpr *>(e)) {
      for (const TArg &a : n->Args)
        if (a.ByRef || !Pure(a.E)) return false;
      return true;
    }
    if (auto *b = dynamic_cast<TBuiltinExpr *>(e)) {
      if (b->B != TBuiltin::Length && b->B != TBuiltin::Ord && b->B != TBuiltin::Chr) return false;
      for (TExpr *a : b->Args)
        if (!Pure(a)) return false;
      return true;
    }
    if (auto *ix = dynamic_cast<TIndexExpr *>(e)) {
      if (ix->Owner || !Pure(ix->Base)) return false;
      for (TExpr *i : ix->Index)
        if (!Pure(i)) return false;
      return true;
    }
    return false;
  }

  TStmt *IfStmt() {
    int line = T.Line, col = T.Col;
    Advance();
    TExpr *c = Expression();
    Expect("THEN");
    TStmt *t = Statement();
    TStmt *e = nullptr;
    if (IsKw("ELSE")) {
      Advance();
      e = Statement();
    }
    return P.Make<TIfStmt>(line, col, c, t, e);
  }

  void CaseLabels(std::vector<TSetItem> &items) {
    do {
      TSetItem it;
      it.Lo = Expression();
      if (Accept("..")) it.Hi = Expression();
      items.push_back(it);
    } while (Accept(","));
  }

  TStmt *CaseStmt() {
    int line = T.Line, col = T.Col;
    Advance();
    auto *cs = P.Make<TCaseStmt>(line, col);
    cs->Sel = Expression();
    Expect("OF");
    while (!IsKw("END") && !IsKw("ELSE") && !IsKw("OTHERWISE")) {
      TCaseBranch br;
      CaseLabels(br.Labels);
      Expect(":");
      br.Body = Statement();
      cs->Branches.push_back(br);
      if (!Accept(";")) break;
    }
    if (IsKw("ELSE") || IsKw("OTHERWISE")) {
      auto *b = P.Make<TBlockStmt>(T.Line, T.Col);
      Advance();
      StatementList(b);
      cs->Else = b;
    }
    Expect("END");
    return cs;
  }

  TStmt *ForStmt() {
    int line = T.Line, col = T.Col;
    Advance();
    TExpr *v = Designator(false);
    if (!dynamic_cast<TSlotExpr *>(v) && !dynamic_cast<TRefSlotExpr *>(v) && !dynamic_cast<TEngineVarExpr *>(v))
      ErrorAt("For loop control variable must be simple local variable", v);
    Expect(":=");
    TExpr *from = Expression();
    bool down = false;
    if (IsKw("DOWNTO")) {
      down = true;
      Advance();
    } else
      Expect("TO");
    TExpr *to = Expression();
    Expect("DO");
    ++Loops;
    TStmt *body = Statement();
    --Loops;
    return P.Make<TForStmt>(line, col, v, from, to, down, body);
  }

  TStmt *TryStmt() {
    int line = T.Line, col = T.Col;
    Advance();
    auto *ts = P.Make<TTryStmt>(line, col);
    ts->Body = P.Make<TBlockStmt>(line, col);
    StatementList(ts->Body);
    if (IsKw("FINALLY")) {
      Advance();
      ts->Finally = P.Make<TBlockStmt>(T.Line, T.Col);
      StatementList(ts->Finally);
      Expect("END");
      return ts;
    }
    Expect("EXCEPT");
    ts->HasExcept = true;
    ++Handling;
    if (IsKw("ON")) {
      while (IsKw("ON")) {
        Advance();
        THandler h;
        int l = T.Line, c = T.Col;
        std::string first = ExpectIdent();
        std::string varName;
        if (Accept(":")) {
          varName = first;
          l = T.Line;
          c = T.Col;
          h.ClassName = ExpectIdent();
        } else
          h.ClassName = first;
        TfsScript::TLookup lk;
        if (!E.LookupName(UpperCase(h.ClassName), lk) || lk.LookupKind != TfsScript::TLookup::lkClass)
          throw EfsCompileError("Undeclared identifier: '" + h.ClassName + "'", l, c);
        h.ClassName = lk.Class->Name();
        Expect("DO");
        Scopes.push_back({});
        Scopes.back().Proc = Scopes[Scopes.size() - 2].Proc;
        if (!varName.empty()) {
          TProc *p = CurProc();
          h.Level = p->Level;
          h.Slot = NewSlot(p, varName, nullptr, false);
          TSym s;
          s.K = TSym::sVar;
          s.Level = h.Level;
          s.Slot = h.Slot;
          Declare(varName, s, l, c);
        }
        h.Body = Statement();
        Scopes.pop_back();
        ts->Handlers.push_back(h);
        if (!Accept(";")) break;
      }
      if (IsKw("ELSE")) {
        Advance();
        ts->ExceptBody = P.Make<TBlockStmt>(T.Line, T.Col);
        StatementList(ts->ExceptBody);
      }
    } else {
      ts->ExceptBody = P.Make<TBlockStmt>(T.Line, T.Col);
      StatementList(ts->ExceptBody);
    }
    --Handling;
    Expect("END");
    return ts;
  }

  bool WithActive() const { return !Withs.empty(); }

  TStmt *WithStmt() {
    int line = T.Line, col = T.Col;
    Advance();
    auto *ws = P.Make<TWithStmt>(line, col);
    size_t before = Withs.size();
    do {
      TExpr *e = Expression();
      TProc *p = CurProc();
      int slot = NewSlot(p, "", nullptr, false);
      ws->Targets.push_back({e, {p->Level, slot}});
      Withs.push_back({p->Level, slot});
    } while (Accept(","));
    Expect("DO");
    ws->Body = Statement();
    Withs.resize(before);
    return ws;
  }

  // ---- expressions
  TExpr *Bound(TExpr *e) {
    if (e->Depth > kMaxNesting) ErrorAt("Expression too complex", e);
    return e;
  }
  TExpr *Bin(TOp op, TExpr *a, TExpr *b, int line, int col) {
    TBinaryExpr *n = NewBinaryExpr(P, line, col, op, a, b);
    n->Depth = std::max(a->Depth, b->Depth) + 1;
    return Bound(n);
  }

  TExpr *Expression() {
    TNest nest(*this);
    TExpr *a = SimpleExpression();
    for (;;) {
      int line = T.Line, col = T.Col;
      TOp op;
      if (IsSym("=")) op = TOp::Eq;
      else if (IsSym("<>")) op = TOp::Ne;
      else if (IsSym("<")) op = TOp::Lt;
      else if (IsSym(">")) op = TOp::Gt;
      else if (IsSym("<=")) op = TOp::Le;
      else if (IsSym(">=")) op = TOp::Ge;
      else if (IsKw("IN")) op = TOp::In;
      else if (IsKw("IS")) op = TOp::Is;
      else return a;
      Advance();
      TExpr *b = SimpleExpression();
      if (op == TOp::In)
        if (auto *set = dynamic_cast<TSetExpr *>(b)) {
          auto *n = P.Make<TInSetExpr>(line, col, a, set);
          n->Depth = std::max(a->Depth, b->Depth) + 1;
          a = Bound(n);
          continue;
        }
      a = Bin(op, a, b, line, col);
    }
  }

  TExpr *SimpleExpression() {
    TExpr *a = Term();
    for (;;) {
      int line = T.Line, col = T.Col;
      TOp op;
      if (IsSym("+")) op = TOp::Add;
      else if (IsSym("-")) op = TOp::Sub;
      else if (IsKw("OR")) op = TOp::Or;
      else if (IsKw("XOR")) op = TOp::Xor;
      else return a;
      Advance();
      a = Bin(op, a, Term(), line, col);
    }
  }

  TExpr *Term() {
    TExpr *a = Factor();
    for (;;) {
      int line = T.Line, col = T.Col;
      TOp op;
      if (IsSym("*")) op = TOp::Mul;
      else if (IsSym("/")) op = TOp::FDiv;
      else if (IsKw("DIV")) op = TOp::IDiv;
      else if (IsKw("MOD")) op = TOp::Mod;
      else if (IsKw("AND")) op = TOp::And;
      else if (IsKw("SHL")) op = TOp::Shl;
      else if (IsKw("SHR")) op = TOp::Shr;
      else if (IsKw("AS")) {
        Advance();
        int l = T.Line, c = T.Col;
        const TType *t = NamedType(ExpectIdent(), l, c);
        auto *n = P.Make<TCastExpr>(line, col, t, a);
        n->Depth = a->Depth + 1;
        a = Bound(n);
        continue;
      } else
        return a;
      Advance();
      a = Bin(op, a, Factor(), line, col);
    }
  }

  TExpr *Factor() {
    TNest nest(*this);
    int line = T.Line, col = T.Col;
    switch (T.Kind) {
    case TTok::Int: {
      auto *e = P.Make<TConstExpr>(line, col, TfsValue::Int(T.IntVal));
      Advance();
      return e;
    }
    case TTok::Float: {
      auto *e = P.Make<TConstExpr>(line, col, TfsValue::Float(T.FloatVal));
      Advance();
      return e;
    }
    case TTok::Str: {
      auto *e = P.Make<TConstExpr>(line, col, TfsValue::Str(T.Text));
      Advance();
      return e;
    }
    case TTok::Eof: Error("Expression expected but end of file found");
    default: break;
    }
    if (IsSym("(")) {
      Advance();
      TExpr *e = Expression();
      Expect(")");
      return Postfix(e, false);
    }
    if (IsSym("[")) {
      Advance();
      auto *s = P.Make<TSetExpr>(line, col);
      if (!IsSym("]")) CaseLabels(s->Items);
      Expect("]");
      for (auto &i : s->Items) s->Depth = std::max({s->Depth, i.Lo->Depth + 1, i.Hi ? i.Hi->Depth + 1 : 0});
      return Bound(s);
    }
    if (IsKw("NOT") || IsSym("-") || IsSym("+")) {
      TOp op = IsKw("NOT") ? TOp::Not : IsSym("-") ? TOp::Neg : TOp::Plus;
      Advance();
      TExpr *a = Factor();
      if (op == TOp::Plus) return a;
      auto *u = P.Make<TUnaryExpr>(line, col, op, a);
      u->Depth = a->Depth + 1;
      return Bound(u);
    }
    if (IsKw("NIL")) {
      Advance();
      return P.Make<TConstExpr>(line, col, TfsValue::Obj(nullptr));
    }
    if (IsSym("@")) {
      Advance();
      int l = T.Line, c = T.Col;
      std::string name = ExpectIdent();
      const TSym *s = FindSym(UpperCase(name));
      if (!s || s->K != TSym::sProc) throw EfsCompileError("Procedure expected: '" + name + "'", l, c);
      return P.Make<TProcRefExpr>(line, col, s->Proc);
    }
    if (T.Kind == TTok::Ident && !IsKeyword(T.Upper)) return Designator(false);
    Error("Expression expected but " + Found() + " found");
  }

  std::vector<TExpr *> ArgList() {
    std::vector<TExpr *> args;
    Expect("(");
    if (!IsSym(")")) do args.push_back(Expression());
      while (Accept(","));
    Expect(")");
    return args;
  }

  void CheckCount(size_t n, int min, size_t max, int line, int col) {
    if (static_cast<int>(n) < min) throw EfsCompileError("Not enough actual parameters", line, col);
    if (n > max) throw EfsCompileError("Too many actual parameters", line, col);
  }

  TExpr *CallScript(TProc *proc, std::vector<TExpr *> args, int line, int col) {
    CheckCount(args.size(), proc->MinArgs(), proc->Params.size(), line, col);
    auto *c = P.Make<TCallScriptExpr>(line, col, proc);
    for (size_t i = 0; i < proc->Params.size(); ++i) {
      TArg a;
      a.ByRef = proc->Params[i].ByRef;
      a.E = i < args.size() ? args[i] : proc->Params[i].Default;
      if (a.ByRef && !a.E->IsLValue()) ErrorAt("Variable required", a.E);
      c->HasRefs = c->HasRefs || a.ByRef;
      c->Args.push_back(a);
      c->Depth = std::max(c->Depth, a.E->Depth + 1);
    }
    c->Type = proc->ResultType;
    return Bound(c);
  }

  TExpr *CallNative(const TfsFunction *f, std::vector<TExpr *> args, int line, int col) {
    CheckCount(args.size(), f->Decl.MinArgs(), f->Decl.Params.size(), line, col);
    auto *c = P.Make<TCallNativeExpr>(line, col, f);
    for (size_t i = 0; i < f->Decl.Params.size(); ++i) {
      TArg a;
      a.ByRef = f->Decl.Params[i].IsVar;
      if (i < args.size())
        a.E = args[i];
      else
        a.E = P.Make<TConstExpr>(line, col, f->Decl.Params[i].Default);
      if (a.ByRef && !a.E->IsLValue()) ErrorAt("Variable required", a.E);
      c->Args.push_back(a);
      c->Depth = std::max(c->Depth, a.E->Depth + 1);
    }
    return Bound(c);
  }

  TExpr *Builtin(TBuiltin b, int line, int col, std::vector<TExpr *> *pre) {
    struct TInfo {
      TBuiltin B;
      int Min, Max;
      bool RefFirst;
    };
    static const TInfo infos[] = {
        {TBuiltin::Length, 1, 1, false},   {TBuiltin::High, 1, 1, false},  {TBuiltin::Low, 1, 1, false},
        {TBuiltin::SetLength, 2, 2, true}, {TBuiltin::Inc, 1, 2, true},    {TBuiltin::Dec, 1, 2, true},
        {TBuiltin::Ord, 1, 1, false},      {TBuiltin::Chr, 1, 1, false},   {TBuiltin::Succ, 1, 1, false},
        {TBuiltin::Pred, 1, 1, false},     {TBuiltin::Assigned, 1, 1, false}, {TBuiltin::ExceptionMessage, 0, 0, false},
    };
    const TInfo *info = nullptr;
    for (const TInfo &i : infos)
      if (i.B == b) info = &i;
    std::vector<TExpr *> args = TakeArgs(pre);
    CheckCount(args.size(), info->Min, static_cast<size_t>(info->Max), line, col);
    if (info->RefFirst && !args[0]->IsLValue()) ErrorAt("Variable required", args[0]);
    auto *n = P.Make<TBuiltinExpr>(line, col, b);
    n->Args = std::move(args);
    for (TExpr *a : n->Args) n->Depth = std::max(n->Depth, a->Depth + 1);
    return Bound(n);
  }

  TExpr *Identifier(bool statementStart) {
    int line = T.Line, col = T.Col;
    std::string name = T.Text;
    std::string u = T.Upper;
    Advance();
    if (Withs.empty()) return Resolve(name, u, line, col, statementStart, true, nullptr);
    // Inside "with": the innermost target that has the member wins; the outer meaning is last.
    std::vector<TExpr *> args;
    bool call = false;
    if (IsSym("(")) {
      args = ArgList();
      call = true;
    }
    TExpr *e = Resolve(name, u, line, col, statementStart, false, call ? &args : nullptr);
    for (size_t i = 0; i < Withs.size(); ++i) {
      auto *w = P.Make<TWithMemberExpr>(line, col, Withs[i].Level, Withs[i].Slot, u, e);
      w->Call = call;
      w->Args = args;
      w->Depth = e ? e->Depth + 1 : 1;
      for (TExpr *a : args) w->Depth = std::max(w->Depth, a->Depth + 1);
      e = Bound(w);
    }
    return e;
  }

  std::vector<TExpr *> TakeArgs(std::vector<TExpr *> *pre) {
    if (pre) return *pre;
    if (IsSym("(")) return ArgList();
    return {};
  }

  // What a name means outside any "with"; nil inside one when the name is not known at all.
  TExpr *Resolve(const std::string &name, const std::string &u, int line, int col, bool statementStart,
                 bool mustExist, std::vector<TExpr *> *pre) {
    if (const TSym *s = FindSym(u)) {
      switch (s->K) {
      case TSym::sVar: {
        TExpr *e = s->ByRef ? static_cast<TExpr *>(P.Make<TRefSlotExpr>(line, col, s->Level, s->Slot))
                            : P.Make<TSlotExpr>(line, col, s->Level, s->Slot);
        e->Type = s->Type;
        return e;
      }
      case TSym::sConst: return P.Make<TConstExpr>(line, col, s->Const);
      case TSym::sProc: {
        // Inside a function its own name on the left of ":=" is its result.
        if (IsSym(":=") && statementStart)
          for (auto it = Funcs.rbegin(); it != Funcs.rend(); ++it)
            if (*it == s->Proc && s->Proc->IsFunction) {
              auto *e = P.Make<TSlotExpr>(line, col, s->Proc->Level, s->Proc->ResultSlot);
              e->Type = s->Proc->ResultType;
              return e;
            }
        std::vector<TExpr *> args = TakeArgs(pre);
        return CallScript(s->Proc, std::move(args), line, col);
      }
      case TSym::sType: {
        if (!pre && !IsSym("(")) throw EfsCompileError("Expression expected but type '" + name + "' found", line, col);
        std::vector<TExpr *> args = TakeArgs(pre);
        if (args.size() != 1) throw EfsCompileError("Invalid typecast", line, col);
        auto *c = P.Make<TCastExpr>(line, col, s->Type, args[0]);
        c->Depth = args[0]->Depth + 1;
        return c;
      }
      }
    }
    static const std::pair<const char *, TBuiltin> builtins[] = {
        {"LENGTH", TBuiltin::Length}, {"HIGH", TBuiltin::High},         {"LOW", TBuiltin::Low},
        {"SETLENGTH", TBuiltin::SetLength}, {"INC", TBuiltin::Inc},     {"DEC", TBuiltin::Dec},
        {"ORD", TBuiltin::Ord},       {"CHR", TBuiltin::Chr},           {"SUCC", TBuiltin::Succ},
        {"PRED", TBuiltin::Pred},     {"ASSIGNED", TBuiltin::Assigned}, {"EXCEPTIONMESSAGE", TBuiltin::ExceptionMessage},
    };
    for (auto &[n, b] : builtins)
      if (u == n) return Builtin(b, line, col, pre);
    if (u == "TRUE") return P.Make<TConstExpr>(line, col, TfsValue::Bool(true));
    if (u == "FALSE") return P.Make<TConstExpr>(line, col, TfsValue::Bool(false));
    TfsScript::TLookup lk;
    if (E.LookupName(u, lk)) {
      switch (lk.LookupKind) {
      case TfsScript::TLookup::lkFunction: {
        std::vector<TExpr *> args = TakeArgs(pre);
        return CallNative(lk.Function, std::move(args), line, col);
      }
      case TfsScript::TLookup::lkConst: return P.Make<TConstExpr>(line, col, lk.Const);
      case TfsScript::TLookup::lkVariable: return P.Make<TEngineVarExpr>(line, col, lk.Variable);
      case TfsScript::TLookup::lkClass: {
        if (pre || IsSym("(")) { // a type cast: TEdit(Sender)
          std::vector<TExpr *> args = TakeArgs(pre);
          if (args.size() != 1) throw EfsCompileError("Invalid typecast", line, col);
          TType *t = P.NewType(TType::tObj, lk.Class->Name());
          t->Class = lk.Class;
          auto *c = P.Make<TCastExpr>(line, col, t, args[0]);
          c->Depth = args[0]->Depth + 1;
          return c;
        }
        TfsValue v;
        v.Kind = TfsKind::Cls;
        v.C = lk.Class;
        return P.Make<TConstExpr>(line, col, v);
      }
      case TfsScript::TLookup::lkType: {
        if (!pre && !IsSym("(")) throw EfsCompileError("Expression expected but type '" + name + "' found", line, col);
        std::vector<TExpr *> args = TakeArgs(pre);
        if (args.size() != 1) throw EfsCompileError("Invalid typecast", line, col);
        auto *c = P.Make<TCastExpr>(line, col, BasicType("INTEGER"), args[0]);
        c->Depth = args[0]->Depth + 1;
        return c;
      }
      default: break;
      }
    }
    if (const TType *bt = BasicType(u)) {
      if (!pre && !IsSym("(")) throw EfsCompileError("Expression expected but type '" + name + "' found", line, col);
      std::vector<TExpr *> args = TakeArgs(pre);
      if (args.size() != 1) throw EfsCompileError("Invalid typecast", line, col);
      auto *c = P.Make<TCastExpr>(line, col, bt, args[0]);
      c->Depth = args[0]->Depth + 1;
      return c;
    }
    if (!mustExist) return nullptr;
    throw EfsCompileError("Undeclared identifier: '" + name + "'", line, col);
  }

  TExpr *Designator(bool statementStart) {
    if (T.Kind != TTok::Ident || IsKeyword(T.Upper)) {
      if (IsSym("(")) {
        TExpr *e = Factor();
        return e;
      }
      Error("Identifier expected but " + Found() + " found");
    }
    TExpr *e = Identifier(statementStart);
    return Postfix(e, statementStart);
  }

  TExpr *Postfix(TExpr *e, bool) {
    for (;;) {
      int line = T.Line, col = T.Col;
      if (IsSym(".")) {
        Advance();
        std::string name = UpperCase(ExpectIdent());
        if (IsSym("(")) {
          auto *m = P.Make<TMethodCallExpr>(line, col, e, name);
          m->Args = ArgList();
          m->Depth = e->Depth + 1;
          for (TExpr *a : m->Args) m->Depth = std::max(m->Depth, a->Depth + 1);
          e = Bound(m);
        } else {
          auto *m = P.Make<TMemberExpr>(line, col, e, name);
          m->Depth = e->Depth + 1;
          if (e->Type && e->Type->B == TType::tRec) {
            int fi = e->Type->Rec->FieldIndex(name);
            if (fi < 0) throw EfsCompileError("Undeclared identifier: '" + name + "'", line, col);
            m->Type = e->Type->FieldTypes[fi];
          }
          e = Bound(m);
        }
      } else if (IsSym("[")) {
        Advance();
        auto *ix = P.Make<TIndexExpr>(line, col, e);
        do ix->Index.push_back(Expression());
        while (Accept(","));
        Expect("]");
        if (auto *m = dynamic_cast<TMemberExpr *>(e)) {
          ix->Owner = m->Base;
          ix->Member = m->Name;
        }
        ix->Depth = e->Depth + 1;
        for (TExpr *a : ix->Index) ix->Depth = std::max(ix->Depth, a->Depth + 1);
        if (e->Type && (e->Type->B == TType::tArr || e->Type->B == TType::tDynArr)) {
          const TType *t = e->Type;
          for (size_t i = 0; i < ix->Index.size() && t && (t->B == TType::tArr || t->B == TType::tDynArr); ++i)
            t = t->Elem;
          ix->Type = t;
        }
        e = Bound(ix);
      } else if (IsSym("^")) {
        Error("Pointers are not supported in scripts");
      } else
        return e;
    }
  }

  TfsScript &E;
  TLexer L;
  TfsProgram &P;
  TToken T;
  std::vector<TScope> Scopes;
  std::vector<TWithEntry> Withs;
  std::vector<TProc *> Funcs;
  std::set<TProc *> Completing;
  std::map<std::string, const TType *> BasicCache;
  int Nest = 0;
  int Loops = 0;
  int Handling = 0;
};

} // namespace

int TProc::MinArgs() const {
  int n = 0;
  for (const TParamInfo &p : Params)
    if (!p.Default) ++n;
    else break;
  return n;
}

void CompileProgram(TfsScript &Engine, const std::string &Source, TfsProgram &Program) {
  TCompiler c(Engine, Source, Program);
  c.Compile();
}

// ---------------------------------------------------------------- declaration texts

int TfsDeclaration::MinArgs() const {
  int n = 0;
  for (const TfsParamDecl &p : Params)
    if (!p.HasDefault) ++n;
    else break;
  return n;
}

TfsDeclaration ParseDeclaration(const std::string &Text) {
  TLexer L(Text);
  TToken t = L.Next();
  auto fail = [&](const std::string &msg) -> void { throw EfsCompileError(msg + " in '" + Text + "'", t.Line, t.Col); };
  TfsDeclaration d;
  if (t.Kind != TTok::Ident) fail("Declaration expected");
  if (t.Upper == "FUNCTION") d.DeclKind = TfsDeclaration::dkFunction;
  else if (t.Upper == "CONSTRUCTOR") d.DeclKind = TfsDeclaration::dkConstructor;
  else if (t.Upper != "PROCEDURE") fail("Declaration expected");
  t = L.Next();
  if (t.Kind != TTok::Ident) fail("Identifier expected");
  d.Name = t.Text;
  t = L.Next();
  auto isSym = [&](const char *s) { return t.Kind == TTok::Sym && t.Text == s; };
  if (isSym("(")) {
    t = L.Next();
    while (!isSym(")")) {
      bool isVar = false, isConst = false;
      if (t.Kind == TTok::Ident && (t.Upper == "VAR" || t.Upper == "OUT")) {
        isVar = true;
        t = L.Next();
      } else if (t.Kind == TTok::Ident && t.Upper == "CONST") {
        isConst = true;
        t = L.Next();
      }
      std::vector<std::string> names;
      for (;;) {
        if (t.Kind != TTok::Ident) fail("Identifier expected");
        names.push_back(t.Text);
        t = L.Next();
        if (!isSym(",")) break;
        t = L.Next();
      }
      std::string type = "Variant";
      // "HWND integer": a type written without its colon is taken as the type all the same.
      if (isSym(":") || (t.Kind == TTok::Ident && names.size() == 1)) {
        if (isSym(":")) t = L.Next();
        if (t.Kind != TTok::Ident) fail("Type expected");
        type = t.Text;
        t = L.Next();
        if (UpperCase(type) == "ARRAY" && t.Kind == TTok::Ident && t.Upper == "OF") {
          t = L.Next();
          type = "array of " + t.Text;
          t = L.Next();
        }
      }
      TfsValue def;
      bool hasDef = false;
      if (isSym("=")) {
        hasDef = true;
        t = L.Next();
        bool neg = false;
        if (isSym("-")) {
          neg = true;
          t = L.Next();
        }
        if (t.Kind == TTok::Int) def = TfsValue::Int(neg ? -t.IntVal : t.IntVal);
        else if (t.Kind == TTok::Float) def = TfsValue::Float(neg ? -t.FloatVal : t.FloatVal);
        else if (t.Kind == TTok::Str) def = TfsValue::Str(t.Text);
        else if (t.Kind == TTok::Ident && (t.Upper == "TRUE" || t.Upper == "FALSE"))
          def = TfsValue::Bool(t.Upper == "TRUE");
        else if (t.Kind == TTok::Ident && t.Upper == "NIL")
          def = TfsValue::Obj(nullptr);
        else
          fail("Constant expected");
        t = L.Next();
      }
      for (auto &n : names) d.Params.push_back({n, type, isVar, isConst, hasDef, def});
      if (isSym(";") || isSym(",")) t = L.Next();
      else if (!isSym(")")) fail("')' expected");
    }
    t = L.Next();
  }
  if (isSym(":")) {
    t = L.Next();
    if (t.Kind != TTok::Ident) fail("Type expected");
    d.ResultType = t.Text;
    t = L.Next();
  }
  if (isSym(";")) t = L.Next();
  if (t.Kind != TTok::Eof) fail("End of declaration expected");
  return d;
}

} // namespace tl::script
