#include "expr/lisp/LispReader.h"

#include <charconv>
#include <cmath>

#include "expr/lisp/LispKeywordKit.h"

namespace LispInterpeter {

struct TLispNode {
  enum TType { List, Number, String, Name, Boolean, Variable } Type = List;
  std::string Text;
  double Value = 0;
  bool Flag = false;
  int Line = 1, Column = 1;
  std::vector<std::unique_ptr<TLispNode>> Children;
};

namespace {

std::string Where(int Line, int Column) { return " (regel " + IntToStr(Line) + ", kolom " + IntToStr(Column) + ")"; }

[[noreturn]] void Fail(const std::string &Message, int Line, int Column) {
  throw ELispError(Message + Where(Line, Column));
}

// The shortest text of a number, with "." whatever the C locale.
std::string NumberText(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  char buf[64];
  const auto r = std::fabs(v) < 1e15 && v == std::trunc(v)
                     ? std::to_chars(buf, buf + sizeof buf, v == 0 ? 0.0 : v, std::chars_format::fixed, 0)
                     : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10);
  return std::string(buf, r.ptr);
}

std::string PrintValue(const TParam *p, int depth);

std::string PrintVars(const TVar_Col &vars, int depth) {
  std::string s = "{";
  for (int i = 0; i < vars.Count(); ++i) {
    const TAtom *a = vars.Items(i);
    if (i) s += ", ";
    s += a->Name + "=" + PrintValue(a, depth + 1);
  }
  return s + "}";
}

std::string PrintValue(const TParam *p, int depth) {
  if (!p) return "nil";
  if (depth > 64) return "...";
  switch (p->Kind()) {
  case lkVoid:
    return "void";
  case lkBoolean:
    return p->Bool() ? "T" : "F";
  case lkNumber:
    return NumberText(p->Number());
  case lkList: {
    if (!p->List()) return "()";
    std::string s = "(";
    bool first = true;
    for (const auto &e : *p->List()) {
      if (!first) s += " ";
      first = false;
      s += PrintValue(e.get(), depth + 1);
    }
    return s + ")";
  }
  case lkVarList:
    return p->Vars() ? PrintVars(*p->Vars(), depth) : "{}";
  case lkObject:
    if (auto *vars = dynamic_cast<const TVar_Col *>(p->Object())) return PrintVars(*vars, depth);
    return "<object>";
  case lkTriple:
    return "[" + NumberText(p->Triple()[0]) + " " + NumberText(p->Triple()[1]) + " " + NumberText(p->Triple()[2]) +
           "]";
  case lkDataSet:
    return p->DataSet() ? "<dataset>" : "<geen dataset>";
  case lkForm:
    return "<form>";
  case lkOutput:
    return "<output>";
  case lkArguments:
    return "<args>";
  default:
    if (IsStringKind(p->Kind())) return "\"" + p->Str() + "\"";
    return "<" + IntToStr(p->Kind()) + ">";
  }
}

} // namespace

std::string TLispReader::Print(const TParam *Value) { return PrintValue(Value, 0); }

TLispReader::TLispReader() = default;
TLispReader::~TLispReader() = default;

std::unique_ptr<TLispNode> TLispReader::Parse(const std::string &Text) {
  auto root = std::make_unique<TLispNode>();
  std::vector<TLispNode *> open{root.get()};
  TLisp_Scanner scanner;
  scanner.SetText(Text);
  for (;;) {
    const int code = scanner.Next();
    if (code == 12) break;
    if (code == 5) continue;
    const int line = scanner.Line, column = scanner.Column;
    if (code == 2) {
      if (open.size() == 1) Fail("Onverwacht haakje sluiten", line, column);
      open.pop_back();
      continue;
    }
    if (code == 11) Fail("String niet afgesloten", line, column);
    if (code == 9) Fail("Onverwacht teken '", line, column);
    auto node = std::make_unique<TLispNode>();
    node->Line = line;
    node->Column = column;
    node->Text = scanner.Token;
    switch (code) {
    case 1:
      node->Type = TLispNode::List;
      if (static_cast<int>(open.size()) > MaxDepth) Fail("Te diep genest", line, column);
      break;
    case 3:
      node->Type = TLispNode::Number;
      ReadDecimal(scanner.Token, node->Value);
      break;
    case 4:
      node->Type = TLispNode::String;
      break;
    case 8: {
      node->Type = TLispNode::Boolean;
      node->Flag = scanner.Token == "T" || scanner.Token == "TRUE";
      break;
    }
    default:
      node->Type = scanner.Token.size() > 1 && scanner.Token[0] == '@' ? TLispNode::Variable : TLispNode::Name;
      if (node->Type == TLispNode::Variable) node->Text = scanner.Token.substr(1);
      break;
    }
    TLispNode *raw = node.get();
    open.back()->Children.push_back(std::move(node));
    if (code == 1) open.push_back(raw);
  }
  if (open.size() > 1) Fail("Haakje sluiten ontbreekt", open.back()->Line, open.back()->Column);
  return root;
}

void TLispReader::Check(const std::string &Text) { Parse(Text); }

std::unique_ptr<TParam> TLispReader::Evaluate(const std::string &Text) {
  std::unique_ptr<TLispNode> root = Parse(Text);
  if (Scopes.empty()) Scopes.push_back(&Globals);
  FCalls = 0;
  std::unique_ptr<TParam> result;
  for (const auto &form : root->Children) {
    result.reset();
    result.reset(Eval(*form, 1));
  }
  return result;
}

TParam *TLispReader::Eval(const TLispNode &Node, int Depth) {
  if (Depth > MaxDepth) Fail("Te diep genest", Node.Line, Node.Column);
  switch (Node.Type) {
  case TLispNode::Number:
    return kit::Number(Node.Value);
  case TLispNode::Boolean:
    return kit::Boolean(Node.Flag);
  case TLispNode::String:
  case TLispNode::Name:
    return kit::String(Node.Text);
  case TLispNode::Variable:
    if (TParam *value = FindVariable(Scopes, Node.Text)) return value;
    Fail("Onbekende variabele " + Node.Text, Node.Line, Node.Column);
  case TLispNode::List:
    break;
  }
  return Call(Node, Depth);
}

TParam *TLispReader::Call(const TLispNode &Node, int Depth) {
  if (Node.Children.empty()) return nullptr;
  const TLispNode &head = *Node.Children[0];
  if (head.Type != TLispNode::Name) Fail("Lijst zonder sleutelwoord", head.Line, head.Column);
  TKeyWord *keyword = FindKeyword(head.Text);
  if (!keyword) Fail("Onbekend sleutelwoord " + head.Text, head.Line, head.Column);
  if (++FCalls > MaxCalls) Fail("Te veel aanroepen", head.Line, head.Column);

  auto argument = [&](size_t i) {
    TParam *p = Eval(*Node.Children[i], Depth + 1);
    return p ? p : kit::Void();
  };
  auto isTrue = [](const TParam *p) { return p && p->Kind() == lkBoolean && p->Bool(); };
  const size_t count = Node.Children.size();
  try {
    if (keyword->RegisteredKind == 2 && count >= 3) { // IF test then [else]
      if (count > 4) Fail("IF : te veel delen", head.Line, head.Column);
      TLispArgs args;
      args.Add(argument(1));
      std::unique_ptr<TParam> test(keyword->Execute(args, Scopes));
      if (isTrue(test.get())) return Eval(*Node.Children[2], Depth + 1);
      return count == 4 ? Eval(*Node.Children[3], Depth + 1) : nullptr;
    }
    if (keyword->RegisteredKind == 3 && count >= 2) { // WHILE test form ...
      std::unique_ptr<TParam> last;
      for (;;) {
        TLispArgs args;
        args.Add(argument(1));
        delete keyword->Execute(args, Scopes);
        if (args.Count() == 0 || !isTrue(args.Items[0])) break;
        if (++FCalls > MaxCalls) Fail("Te veel aanroepen", head.Line, head.Column);
        for (size_t i = 2; i < count; ++i) last.reset(Eval(*Node.Children[i], Depth + 1));
      }
      return last.release();
    }
    TLispArgs args;
    for (size_t i = 1; i < count; ++i) args.Add(argument(i));
    TParam *result = keyword->Execute(args, Scopes);
    if (result && result->Kind() == lkArguments) {
      delete result;
      return args.Count() > 0 ? PopArgument(args, args.Count() - 1) : nullptr;
    }
    return result;
  } catch (const ELispError &) {
    throw;
  } catch (const std::bad_alloc &) {
    Fail("Onvoldoende geheugen bij " + keyword->Name, head.Line, head.Column);
  } catch (const std::exception &e) {
    Fail("Fout bij " + keyword->Name + " : " + e.what(), head.Line, head.Column);
  }
}

} // namespace LispInterpeter
