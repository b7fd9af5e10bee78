#include "expr/lisp/LispInterpeter.h"

#include "platform/rtl/SysUtils.h"

namespace LispInterpeter {

TL_IMPLEMENT_CLASS(TKeyWord, TObject)
TL_IMPLEMENT_CLASS(TScanner, TObject)
TL_IMPLEMENT_CLASS(TLisp_Scanner, TScanner)
TL_IMPLEMENT_CLASS(TInputScanner, TLisp_Scanner)

// ---------------------------------------------------------------- arguments

TParam *PopArgument(TLispArgs &Args, int Index) {
  if (Index < 0 || Index >= Args.Count()) throw EListError(Format("List index out of bounds (%d)", {Index}));
  TParam *p = Args.Items[static_cast<size_t>(Index)];
  Args.Items.erase(Args.Items.begin() + Index);
  return p;
}

// ---------------------------------------------------------------- TKeyWord

TParam *TKeyWord::Execute(TLispArgs &Args, TScopes &) {
  if (LispState().Trace) {
    WriteTraceLine("\n" + Name + " ");
    for (TParam *p : Args.Items) {
      std::string text;
      if (p && IsStringKind(p->Kind()))
        text = p->Str();
      else if (p && p->Kind() == lkNumber)
        text = FixedText(p->Number(), 10, 2);
      else if (p && p->Kind() == lkBoolean)
        text = p->Bool() ? "True" : "False";
      WriteTraceLine(text + " ");
    }
  }
  return new TParam(lkArguments, &Args);
}

TParam *TKeyWord::Resolve(TParam *Arg, TScopes &Scopes) {
  if (Arg && IsStringKind(Arg->Kind()))
    if (TParam *value = FindVariable(Scopes, Arg->Str())) {
      delete Arg;
      return value;
    }
  return Arg;
}

TParam *TKeyWord::Lookup(const std::string &Name, TScopes &Scopes) { return FindVariable(Scopes, Name); }

TParam *TKeyWord::ResolveOrNil(TParam *Arg, TScopes &Scopes) {
  if (Arg && IsStringKind(Arg->Kind()))
    if (TParam *value = FindVariable(Scopes, Arg->Str())) {
      delete Arg;
      return value;
    }
  return nullptr;
}

bool TKeyWord::ResolveInPlace(TParam *&Arg, TScopes &Scopes) {
  TParam *value = ResolveOrNil(Arg, Scopes);
  if (!value) return false;
  Arg = value;
  return true;
}

// ---------------------------------------------------------------- registry

bool TKeywordNameLess::operator()(const std::string &a, const std::string &b) const { return CompareText(a, b) < 0; }

namespace {
std::unique_ptr<TKeywordRegistry> Registry;
} // namespace

TKeywordRegistry &KeywordRegistry() {
  if (!Registry) Registry = std::make_unique<TKeywordRegistry>();
  return *Registry;
}

bool KeywordRegistryExists() { return Registry != nullptr; }

bool RegisterKeyword(TKeyWord *Keyword) {
  std::unique_ptr<TKeyWord> k(Keyword);
  if (!k) return false;
  auto &r = KeywordRegistry();
  if (r.count(k->Name)) return false;
  const std::string name = k->Name;
  r.emplace(name, std::move(k));
  return true;
}

TKeyWord *FindKeyword(const std::string &Name) {
  if (!Registry) return nullptr;
  auto it = Registry->find(Name);
  return it == Registry->end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------- variables

namespace {

std::string HeadOf(const std::string &Path) {
  const size_t dot = Path.find('.');
  return dot != std::string::npos && dot >= 1 ? Path.substr(0, dot) : Path;
}

// The first scope holding the path's head name, or nullptr; Atom is the atom found there.
TVar_Col *ScopeOf(const TScopes &Scopes, const std::string &Path, TAtom *&Atom) {
  const std::string head = HeadOf(Path);
  for (TVar_Col *scope : Scopes) {
    int index = 0;
    if (scope && scope->Find(head, index)) {
      Atom = scope->Items(index);
      return scope;
    }
  }
  Atom = nullptr;
  return nullptr;
}

} // namespace

void SetVariable(TScopes &Scopes, const std::string &Path, int16_t Kind, const void *Source) {
  if (Scopes.empty() || !Scopes[0]) return;
  Scopes[0]->SetPath(Path, Kind, Source);
}

void SetVariableWhereDefined(TScopes &Scopes, const std::string &Path, int16_t Kind, const void *Source) {
  TAtom *atom = nullptr;
  TVar_Col *scope = ScopeOf(Scopes, Path, atom);
  if (!scope) {
    if (Scopes.empty() || !Scopes[0]) return;
    scope = Scopes[0];
  }
  scope->SetPath(Path, Kind, Source);
}

TParam *FindVariable(const TScopes &Scopes, const std::string &Path) {
  TAtom *atom = nullptr;
  TVar_Col *scope = ScopeOf(Scopes, Path, atom);
  if (!scope) return nullptr;
  if (atom->Kind() == lkVarList) return scope->GetPath(Path);
  // A value of its own for the caller, also for an atom without a value: the atom itself stays
  // in its list.
  return new TParam(atom->Kind(), atom->Source());
}

TVar_Col *FindVariableList(const TScopes &Scopes, const std::string &Path) {
  TAtom *atom = nullptr;
  TVar_Col *scope = ScopeOf(Scopes, Path, atom);
  if (!scope) return nullptr;
  if (atom->Kind() == lkVarList) return scope->GetPathList(Path);
  if (atom->Kind() == lkObject && Path.find('.') == std::string::npos) return dynamic_cast<TVar_Col *>(atom->Object());
  return nullptr;
}

bool HasValueKind(const TParam *Value) { return Value && Value->Kind() < 0; }

// ---------------------------------------------------------------- output

void WriteStatusLine(const std::string &Text) { Host().StatusLine(Text); }

void ReportLispError(const std::string &Message) {
  try {
    const TLispState &s = LispState();
    if (s.ComponentStack) {
      WriteStatusLine("Component Stack");
      for (const auto &line : *s.ComponentStack) WriteStatusLine(line);
    }
    if (s.FunctionStack) {
      WriteStatusLine("Function Stack");
      for (const auto &line : *s.FunctionStack) WriteStatusLine(line);
    }
    WriteStatusLine("\n" + Message);
  } catch (...) {
    try {
      WriteStatusLine("\nError logging");
    } catch (...) {
      // the status line is gone: there is nowhere left to report
    }
  }
}

void WriteTraceLine(const std::string &Text) {
  if (TLispOutput *out = LispState().TraceOutput) out->AddLine(Text);
}

void WritePrintLine(const std::string &Text, TLispOutput *Output) {
  if (!Output) Output = LispState().DefaultPrintOutput;
  if (Output) Output->AddLine(Text);
}

// ---------------------------------------------------------------- state

TLispState &LispState() {
  static TLispState state;
  return state;
}

double EqualityTolerance() { return LispState().EqualityTolerance; }

std::vector<std::string> &LoadNameStack() {
  static std::vector<std::string> stack;
  return stack;
}

// ---------------------------------------------------------------- scanners

void TScanner::SetText(const std::string &Text) {
  FText = Text;
  Position = 0;
  FLine = 1;
  FLineStart = 0;
  Token.clear();
  TokenCode = 0;
}

namespace {

bool IsDelimiter(char c) {
  return static_cast<unsigned char>(c) <= ' ' || c == '(' || c == ')' || c == '"' || c == ';' || c == '\'';
}

bool LooksNumeric(const std::string &w) {
  size_t i = 0;
  if (i < w.size() && (w[i] == '-' || w[i] == '+')) ++i;
  if (i < w.size() && w[i] == '.') ++i;
  return i < w.size() && std::isdigit(static_cast<unsigned char>(w[i]));
}

} // namespace

int TScanner::Next() {
  const std::string &t = FText;
  while (Position < t.size() && static_cast<unsigned char>(t[Position]) <= ' ') {
    if (t[Position] == '\n') {
      ++FLine;
      FLineStart = Position + 1;
    }
    ++Position;
  }
  Line = FLine;
  Column = static_cast<int>(Position - FLineStart) + 1;
  Token.clear();
  if (Position >= t.size()) {
    TokenCode = 12;
  } else {
    const char c = t[Position];
    if (c == '(') {
      Token = "(";
      ++Position;
      TokenCode = 1;
    } else if (c == ')') {
      Token = ")";
      ++Position;
      TokenCode = 2;
    } else if (c == '\'') {
      Token = "'";
      ++Position;
      TokenCode = 9;
    } else if (c == ';') {
      const size_t end = t.find('\n', Position);
      Token = t.substr(Position, end == std::string::npos ? std::string::npos : end - Position);
      Position = end == std::string::npos ? t.size() : end;
      TokenCode = 5;
    } else if (c == '"') {
      ++Position;
      TokenCode = 11;
      while (Position < t.size()) {
        const char d = t[Position++];
        if (d == '"') {
          TokenCode = 4;
          break;
        }
        if (d == '\\' && Position < t.size()) {
          Token += t[Position++];
          continue;
        }
        if (d == '\n') {
          ++FLine;
          FLineStart = Position;
        }
        Token += d;
      }
    } else {
      const size_t start = Position;
      while (Position < t.size() && !IsDelimiter(t[Position])) ++Position;
      Token = t.substr(start, Position - start);
      double d = 0;
      if (LooksNumeric(Token) && ReadDecimal(Token, d))
        TokenCode = 3;
      else if (Token == "T" || Token == "TRUE" || Token == "F" || Token == "NIL" || Token == "FALSE")
        TokenCode = 8;
      else if (FindKeyword(Token))
        TokenCode = 6;
      else if (LooksNumeric(Token))
        TokenCode = 10;
      else
        TokenCode = 7;
    }
  }
  TokenFound(TokenCode);
  return TokenCode;
}

int TLisp_Scanner::CategoryOf(int Code) {
  switch (Code) {
  case 1:
  case 2:
    return 1;
  case 3:
    return 2;
  case 4:
    return 3;
  case 5:
    return 8;
  case 6:
    return 4;
  case 7:
    return 5;
  default:
    return Code >= 8 && Code <= 12 ? 6 : 0;
  }
}

void TLisp_Scanner::TokenFound(int Code) {
  const int category = CategoryOf(Code);
  if (category && OnToken) OnToken(Token, category);
}

namespace {
TLisp_Scanner *TheLispScanner = nullptr;
TInputScanner *TheInputScanner = nullptr;
bool Started = false;
} // namespace

TLisp_Scanner *LispScanner() { return TheLispScanner; }
TInputScanner *InputScanner() { return TheInputScanner; }

// ---------------------------------------------------------------- start-up

bool LispInterpreterStarted() { return Started; }

void StartLispInterpreter(void (*RegisterData)()) {
  if (Started) return;
  Started = true;
  RegisterGeneralKeywords();
  if (RegisterData) RegisterData();
  RegisterFieldDefinitionKeywords();
  static TLisp_Scanner lispScanner;
  static TInputScanner inputScanner;
  TheLispScanner = &lispScanner;
  TheInputScanner = &inputScanner;
  LoadNameStack().clear();
  TLispState &s = LispState();
  s.EqualityTolerance = 0.001;
  s.Trace = false;
  s.TraceOutput = nullptr;
  s.DefaultPrintOutput = nullptr;
  s.ComponentStack = nullptr;
  s.FunctionStack = nullptr;
}

} // namespace LispInterpeter
