// The expressions of report texts: a small recursive-descent parser that resolves names once,
// when the report is prepared, and trees that are evaluated for every band that prints.

#include <cctype>
#include <cmath>

#include "platform/db/DB.h"
#include "platform/report/ReportImpl.h"
#include "platform/rtl/DateUtils.h"

namespace tl::report {

namespace {

bool IsNumberVariant(const Variant &v) {
  switch (v.VarType()) {
  case varSmallint:
  case varInteger:
  case varInt64:
  case varDouble:
  case varCurrency:
  case varBoolean: return true;
  default: return false;
  }
}

double NumberOf(const Variant &v) {
  if (v.IsNullOrEmpty()) return 0;
  if (IsNumberVariant(v) || v.VarType() == varDate) return v.AsFloat();
  double d = 0;
  if (TryStrToFloat(Trim(v.AsString()), d)) return d;
  throw EReportError("Geen getal in rapportexpressie: \"" + v.AsString() + "\"");
}

bool Truth(const Variant &v) {
  if (v.IsNullOrEmpty()) return false;
  if (v.IsString()) {
    const std::string s = UpperCase(Trim(v.AsString()));
    return !(s.empty() || s == "F" || s == "FALSE" || s == "0" || s == "N");
  }
  return NumberOf(v) != 0;
}

struct TConstNode : TExprNode {
  Variant V;
  explicit TConstNode(Variant v) : V(std::move(v)) {}
  Variant Eval(TEvalContext &) override { return V; }
};

} // namespace

struct TFieldNode : TExprNode {
  TDataSet *DataSet;
  std::string FieldName;
  TFieldNode(TDataSet *ds, std::string f) : DataSet(ds), FieldName(std::move(f)) {}
  TField *Field() const {
    TField *f = DataSet->FindField(FieldName);
    if (!f) throw EReportError("Veld '" + FieldName + "' niet gevonden in " + DataSet->Name());
    return f;
  }
  Variant Eval(TEvalContext &) override {
    if (!DataSet->Active() || DataSet->IsEmpty()) return Variant::Null();
    return Field()->AsVariant();
  }
  std::string Display() const {
    if (!DataSet->Active() || DataSet->IsEmpty()) return "";
    return Field()->DisplayText();
  }
};

namespace {

struct TVariableNode : TExprNode {
  TReport *Report;
  std::string Name;
  Variant Eval(TEvalContext &) override {
    auto it = Report->Variables.find(Name);
    return it == Report->Variables.end() ? Variant::Null() : it->second;
  }
};

struct TSystemNode : TExprNode {
  std::string Name;
  Variant Eval(TEvalContext &ctx) override {
    bool known = false;
    return ctx.SystemValue(Name, known);
  }
};

struct TUnaryNode : TExprNode {
  char Op;
  TExprPtr A;
  Variant Eval(TEvalContext &ctx) override {
    Variant v = A->Eval(ctx);
    if (Op == '!') return Variant(!Truth(v));
    return Variant(-NumberOf(v));
  }
};

struct TBinaryNode : TExprNode {
  std::string Op;
  TExprPtr A, B;
  Variant Eval(TEvalContext &ctx) override {
    if (Op == "AND") return Variant(Truth(A->Eval(ctx)) && Truth(B->Eval(ctx)));
    if (Op == "OR") return Variant(Truth(A->Eval(ctx)) || Truth(B->Eval(ctx)));
    Variant a = A->Eval(ctx), b = B->Eval(ctx);
    if (Op == "+") {
      if ((a.IsString() && !IsNumberVariant(b)) || (b.IsString() && !IsNumberVariant(a)) ||
          (a.IsString() && b.IsString()))
        return Variant(a.AsString() + b.AsString());
      return Variant(NumberOf(a) + NumberOf(b));
    }
    if (Op == "-") return Variant(NumberOf(a) - NumberOf(b));
    if (Op == "*") return Variant(NumberOf(a) * NumberOf(b));
    if (Op == "/") {
      const double d = NumberOf(b);
      if (d == 0) return Variant(0.0); // an empty group divides by zero; print nothing odd
      return Variant(NumberOf(a) / d);
    }
    int c;
    if ((IsNumberVariant(a) || a.IsNullOrEmpty()) && (IsNumberVariant(b) || b.IsNullOrEmpty())) {
      const double x = NumberOf(a), y = NumberOf(b);
      c = x < y ? -1 : (x > y ? 1 : 0);
    } else {
      const std::string x = a.IsNullOrEmpty() ? "" : a.AsString(), y = b.IsNullOrEmpty() ? "" : b.AsString();
      c = x.compare(y);
      c = c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (Op == "=") return Variant(c == 0);
    if (Op == "<>") return Variant(c != 0);
    if (Op == "<") return Variant(c < 0);
    if (Op == ">") return Variant(c > 0);
    if (Op == "<=") return Variant(c <= 0);
    return Variant(c >= 0); // ">="
  }
};

struct TAggregateNode : TExprNode {
  TAggregate *Agg;
  Variant Eval(TEvalContext &) override { return Agg->Value(); }
};

struct TFunctionNode : TExprNode {
  std::string Name;
  std::vector<TExprPtr> Args;
  Variant Eval(TEvalContext &ctx) override {
    if (Name == "IIF") {
      if (Args.size() != 3) throw EReportError("IIF verwacht drie argumenten");
      return Truth(Args[0]->Eval(ctx)) ? Args[1]->Eval(ctx) : Args[2]->Eval(ctx);
    }
    std::vector<Variant> v;
    for (auto &a : Args) v.push_back(a->Eval(ctx));
    auto need = [&](size_t n) {
      if (v.size() != n) throw EReportError(Name + " verwacht " + std::to_string(n) + " argument(en)");
    };
    if (Name == "FORMATFLOAT") {
      need(2);
      return Variant(FormatFloat(v[0].AsString(), NumberOf(v[1])));
    }
    if (Name == "UPPER") {
      need(1);
      return Variant(AnsiUpperCase(v[0].IsNullOrEmpty() ? "" : v[0].AsString()));
    }
    if (Name == "LOWER") {
      need(1);
      return Variant(AnsiLowerCase(v[0].IsNullOrEmpty() ? "" : v[0].AsString()));
    }
    if (Name == "TRIM") {
      need(1);
      return Variant(Trim(v[0].IsNullOrEmpty() ? "" : v[0].AsString()));
    }
    if (Name == "COPY") {
      need(3);
      const std::string s = v[0].IsNullOrEmpty() ? "" : v[0].AsString();
      const int from = std::max(1, static_cast<int>(NumberOf(v[1]))), n = static_cast<int>(NumberOf(v[2]));
      if (n <= 0 || from > static_cast<int>(s.size())) return Variant(std::string());
      return Variant(s.substr(from - 1, n));
    }
    if (Name == "ROUND") {
      need(2);
      const double p = std::pow(10.0, NumberOf(v[1]));
      return Variant(std::round(NumberOf(v[0]) * p) / p);
    }
    Variant r;
    if (ctx.UserFunction(Name, v, r)) return r;
    throw EReportError("Onbekende functie in rapportexpressie: " + Name);
  }
};

const char *const kSystemNames[] = {"DATE", "TIME", "DATETIME", "PAGE", "PAGE#", "TOTALPAGES", "REPORTTITLE", "LINE", "LINE#"};

class TParser {
public:
  TParser(const std::string &text, TCompileScope &scope) : S(text), Scope(scope) {}

  TExprPtr Parse() {
    TExprPtr e = Or();
    SkipSpace();
    if (P < S.size()) Fail("onverwacht teken '" + std::string(1, S[P]) + "'");
    return e;
  }

private:
  const std::string &S;
  TCompileScope &Scope;
  size_t P = 0;

  [[noreturn]] void Fail(const std::string &what) {
    throw EReportError("Fout in rapportexpressie [" + S + "]: " + what);
  }
  void SkipSpace() {
    while (P < S.size() && std::isspace(static_cast<unsigned char>(S[P]))) ++P;
  }
  bool Peek(const std::string &tok) {
    SkipSpace();
    return S.compare(P, tok.size(), tok) == 0;
  }
  bool Accept(const std::string &tok) {
    if (!Peek(tok)) return false;
    P += tok.size();
    return true;
  }
  bool AcceptWord(const char *word) {
    SkipSpace();
    const size_t n = std::char_traits<char>::length(word);
    if (P + n > S.size() || UpperCase(S.substr(P, n)) != word) return false;
    if (P + n < S.size() && (std::isalnum(static_cast<unsigned char>(S[P + n])) || S[P + n] == '_')) return false;
    P += n;
    return true;
  }

  TExprPtr Binary(const std::string &op, TExprPtr a, TExprPtr b) {
    auto n = std::make_unique<TBinaryNode>();
    n->Op = op;
    n->A = std::move(a);
    n->B = std::move(b);
    return n;
  }
  TExprPtr Or() {
    TExprPtr a = And();
    while (AcceptWord("OR")) a = Binary("OR", std::move(a), And());
    return a;
  }
  TExprPtr And() {
    TExprPtr a = Not();
    while (AcceptWord("AND")) a = Binary("AND", std::move(a), Not());
    return a;
  }
  TExprPtr Not() {
    if (AcceptWord("NOT")) {
      auto n = std::make_unique<TUnaryNode>();
      n->Op = '!';
      n->A = Not();
      return n;
    }
    return Compare();
  }
  TExprPtr Compare() {
    TExprPtr a = Sum();
    for (const char *op : {"<>", "<=", ">=", "=", "<", ">"})
      if (Accept(op)) return Binary(op, std::move(a), Sum());
    return a;
  }
  TExprPtr Sum() {
    TExprPtr a = Product();
    for (;;) {
      if (Accept("+")) a = Binary("+", std::move(a), Product());
      else if (Accept("-")) a = Binary("-", std::move(a), Product());
      else return a;
    }
  }
  TExprPtr Product() {
    TExprPtr a = Unary();
    for (;;) {
      if (Accept("*")) a = Binary("*", std::move(a), Unary());
      else if (Accept("/")) a = Binary("/", std::move(a), Unary());
      else return a;
    }
  }
  TExprPtr Unary() {
    if (Accept("-")) {
      auto n = std::make_unique<TUnaryNode>();
      n->Op = '-';
      n->A = Unary();
      return n;
    }
    return Primary();
  }

  std::string Identifier() {
    SkipSpace();
    std::string id;
    if (P < S.size() && S[P] == '"') { // "quoted name"
      const size_t e = S.find('"', P + 1);
      if (e == std::string::npos) Fail("aanhalingsteken niet gesloten");
      id = S.substr(P + 1, e - P - 1);
      P = e + 1;
      return id;
    }
    while (P < S.size() && (std::isalnum(static_cast<unsigned char>(S[P])) || S[P] == '_' || S[P] == '#' ||
                            static_cast<unsigned char>(S[P]) >= 0x80))
      id += S[P++];
    return id;
  }

  TExprPtr Primary() {
    SkipSpace();
    if (P >= S.size()) Fail("expressie onvolledig");
    const char c = S[P];
    if (c == '(') {
      ++P;
      TExprPtr e = Or();
      if (!Accept(")")) Fail("')' verwacht");
      return e;
    }
    if (c == '<') { // <DataSet."FIELD"> and <Variable>, as report scripts write them
      ++P;
      TExprPtr e = Primary();
      if (!Accept(">")) Fail("'>' verwacht");
      return e;
    }
    if (c == '\'') {
      std::string s;
      ++P;
      for (;;) {
        if (P >= S.size()) Fail("tekst niet gesloten");
        if (S[P] == '\'') {
          if (P + 1 < S.size() && S[P + 1] == '\'') {
            s += '\'';
            P += 2;
            continue;
          }
          ++P;
          break;
        }
        s += S[P++];
      }
      return std::make_unique<TConstNode>(Variant(s));
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
      size_t e = P;
      while (e < S.size() && (std::isdigit(static_cast<unsigned char>(S[e])) || S[e] == '.')) ++e;
      const std::string num = S.substr(P, e - P);
      P = e;
      char *end = nullptr;
      const double d = std::strtod(num.c_str(), &end);
      if (!end || *end) Fail("ongeldig getal " + num);
      if (num.find('.') == std::string::npos && d < 2e9) return std::make_unique<TConstNode>(Variant(static_cast<int>(d)));
      return std::make_unique<TConstNode>(Variant(d));
    }
    std::string id = Identifier();
    if (id.empty()) Fail("onverwacht teken '" + std::string(1, c) + "'");
    const std::string up = AnsiUpperCase(id);
    if (Accept("(")) return Function(up);
    if (up == "TRUE") return std::make_unique<TConstNode>(Variant(true));
    if (up == "FALSE") return std::make_unique<TConstNode>(Variant(false));
    // DataSet.Field
    if (Accept(".")) {
      std::string field = Identifier();
      for (auto &[name, ds] : Scope.Report->DataSets)
        if (SameText(name, id) && ds) return std::make_unique<TFieldNode>(ds, field);
      Fail("onbekende dataset " + id);
    }
    for (const char *sys : kSystemNames)
      if (up == sys) {
        auto n = std::make_unique<TSystemNode>();
        n->Name = up == "PAGE#" ? "PAGE" : (up == "LINE#" ? "LINE" : up);
        return n;
      }
    for (auto &[name, value] : Scope.Report->Variables)
      if (SameText(name, id)) {
        auto n = std::make_unique<TVariableNode>();
        n->Report = Scope.Report;
        n->Name = name;
        return n;
      }
    for (TDataSet *ds : Scope.DataSets)
      if (ds && ds->FindField(id)) return std::make_unique<TFieldNode>(ds, id);
    for (auto &[name, ds] : Scope.Report->DataSets)
      if (ds && ds->FindField(id)) return std::make_unique<TFieldNode>(ds, id);
    if (Scope.Report->OnKnowsName && Scope.Report->OnKnowsName(up)) {
      auto f = std::make_unique<TFunctionNode>();
      f->Name = up;
      return f;
    }
    Fail("onbekende naam " + id);
  }

  TExprPtr Function(const std::string &name) {
    std::vector<TExprPtr> args;
    std::vector<std::string> argTexts;
    const bool aggregate = name == "SUM" || name == "COUNT" || name == "AVG" || name == "MIN" || name == "MAX";
    if (!Accept(")")) {
      for (;;) {
        SkipSpace();
        const size_t start = P;
        if (aggregate) {
          // The last argument of a total may name the data band it runs over.
          const std::string id = Identifier();
          if (!id.empty() && Peek(")") && Scope.FindBand && Scope.FindBand(id)) {
            args.push_back(std::make_unique<TConstNode>(Variant(id)));
            argTexts.push_back(id);
            Accept(")");
            break;
          }
          P = start;
        }
        args.push_back(Or());
        argTexts.push_back(Trim(S.substr(start, P - start)));
        if (Accept(")")) break;
        if (!Accept(",")) Fail("',' of ')' verwacht");
      }
    }
    static const std::pair<const char *, TAggKind> kAggs[] = {
        {"SUM", agSum}, {"COUNT", agCount}, {"AVG", agAvg}, {"MIN", agMin}, {"MAX", agMax}};
    for (auto &[aggName, kind] : kAggs)
      if (name == aggName) return Aggregate(kind, std::move(args), argTexts);
    auto f = std::make_unique<TFunctionNode>();
    f->Name = name;
    f->Args = std::move(args);
    return f;
  }

  // SUM(expr [, DataBand]); COUNT([DataBand]).
  TExprPtr Aggregate(TAggKind kind, std::vector<TExprPtr> args, const std::vector<std::string> &texts) {
    auto agg = std::make_unique<TAggregate>();
    agg->Kind = kind;
    agg->Owner = Scope.Band;
    TReportBand *band = Scope.DefaultDataBand;
    const size_t bandArg = kind == agCount ? 0 : 1;
    if (args.size() > bandArg + 1 || (kind != agCount && args.empty()))
      Fail("verkeerd aantal argumenten van een totaal");
    if (args.size() == bandArg + 1) {
      band = Scope.FindBand ? Scope.FindBand(texts[bandArg]) : nullptr;
      if (!band) Fail("onbekende databand " + texts[bandArg]);
      args.pop_back();
    }
    if (!band) Fail("een totaal zonder databand");
    agg->DataBand = band;
    auto node = std::make_unique<TAggregateNode>();
    if (!args.empty()) {
      agg->Expr = args.front().get();
      Keep.push_back(std::move(args.front()));
    }
    node->Agg = agg.get();
    Scope.Aggregates->push_back(std::move(agg));
    return node;
  }

public:
  std::vector<TExprPtr> Keep; // the value trees of aggregates, kept with the text
};

} // namespace

void TAggregate::Add(TEvalContext &ctx) {
  if (Kind == agCount) {
    ++Count;
    return;
  }
  Variant v = Expr->Eval(ctx);
  if (v.IsNullOrEmpty()) return;
  const double d = NumberOf(v);
  if (Count == 0) Min = Max = d;
  Min = std::min(Min, d);
  Max = std::max(Max, d);
  Sum += d;
  ++Count;
}

Variant TAggregate::Value() const {
  switch (Kind) {
  case agSum: return Variant(Sum);
  case agCount: return Variant(static_cast<int>(Count));
  case agAvg: return Variant(Count ? Sum / Count : 0.0);
  case agMin: return Variant(Min);
  case agMax: return Variant(Max);
  }
  return Variant();
}

namespace {
// Keeps the value trees of aggregates alive beside the tree that holds the aggregate node.
struct TKeepNode : TExprNode {
  TExprPtr Main;
  std::vector<TExprPtr> Kept;
  Variant Eval(TEvalContext &ctx) override { return Main->Eval(ctx); }
};
} // namespace

TExprPtr CompileExpression(const std::string &text, TCompileScope &scope) {
  TParser p(text, scope);
  TExprPtr e = p.Parse();
  if (p.Keep.empty()) return e;
  auto k = std::make_unique<TKeepNode>();
  k->Main = std::move(e);
  k->Kept = std::move(p.Keep);
  return k;
}

std::string ValueText(const Variant &v, const std::string &mask) {
  if (v.IsNullOrEmpty()) return "";
  if (!mask.empty() && (IsNumberVariant(v) || v.VarType() == varDate)) {
    if (v.VarType() == varDate) return FormatDateTime(mask, v.AsDateTime());
    return FormatFloat(mask, v.AsFloat());
  }
  if (v.VarType() == varDouble) {
    // Sums of money carry binary noise; fifteen digits are what a double holds.
    double d = v.AsFloat();
    if (std::fabs(d) < 1e15) d = std::round(d * 1e6) / 1e6;
    return FloatToStr(d);
  }
  if (v.VarType() == varBoolean) return v.AsBoolean() ? "T" : "F";
  return v.AsString();
}

void TCompiledText::Compile(const std::string &text, TCompileScope &scope) {
  FParts.clear();
  FExprs.clear();
  std::string literal;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '[') {
      // "[[" prints a bracket.
      if (i + 1 < text.size() && text[i + 1] == '[') {
        literal += '[';
        i += 2;
        continue;
      }
      // The expression ends at the bracket that closes it, skipping brackets inside quotes.
      size_t j = i + 1;
      int depth = 1;
      bool quote = false;
      for (; j < text.size(); ++j) {
        if (text[j] == '\'') quote = !quote;
        else if (!quote && text[j] == '[') ++depth;
        else if (!quote && text[j] == ']' && --depth == 0) break;
      }
      if (j >= text.size()) throw EReportError("Fout in rapporttekst: ']' ontbreekt in \"" + text + "\"");
      FParts.push_back(literal);
      literal.clear();
      FExprs.push_back(CompileExpression(text.substr(i + 1, j - i - 1), scope));
      i = j + 1;
      continue;
    }
    literal += text[i++];
  }
  FParts.push_back(literal);
}

std::string TCompiledText::EvalHtml(TEvalContext &ctx, const std::string &mask) const {
  std::string out = FParts[0];
  for (size_t i = 0; i < FExprs.size(); ++i) {
    std::string v;
    if (auto *f = dynamic_cast<TFieldNode *>(FExprs[i].get()); f && mask.empty()) v = f->Display();
    else v = ValueText(FExprs[i]->Eval(ctx), mask);
    for (char c : v) {
      switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
      }
    }
    out += FParts[i + 1];
  }
  return out;
}

std::string TCompiledText::Eval(TEvalContext &ctx, const std::string &mask, bool *isNumber, double *number) const {
  if (isNumber) *isNumber = false;
  if (FExprs.empty()) return FParts.front();
  std::string out = FParts[0];
  for (size_t i = 0; i < FExprs.size(); ++i) {
    if (auto *f = dynamic_cast<TFieldNode *>(FExprs[i].get()); f && mask.empty()) {
      out += f->Display();
      if (isNumber && FExprs.size() == 1 && FParts[0].empty() && FParts[1].empty()) {
        Variant v = f->Eval(ctx);
        if (IsNumberVariant(v)) {
          *isNumber = true;
          *number = v.AsFloat();
        }
      }
    } else {
      Variant v = FExprs[i]->Eval(ctx);
      out += ValueText(v, mask);
      if (isNumber && FExprs.size() == 1 && FParts[0].empty() && FParts[1].empty() && IsNumberVariant(v)) {
        *isNumber = true;
        *number = v.AsFloat();
      }
    }
    out += FParts[i + 1];
  }
  return out;
}

} // namespace tl::report
