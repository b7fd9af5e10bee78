#pragma once
// What the Lisp keywords share: the keyword base class TKeyWord and its call contract, the
// keyword registry, the variable scopes and the operations that read and write them, the
// argument operations, error, status, trace and print output, the scanner objects and the
// interpreter's start-up state.
//
// Call contract of TKeyWord::Execute(Args, Scopes): Args holds value objects prepared by the
// caller; a keyword takes each argument out (PopArgument) and from then on owns it. The result is
// a new value the caller owns, or nullptr for "no result"; the arguments left in Args stay the
// caller's. Bad arguments are reported (ReportLispError) and a fallback value is returned.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "expr/lisp/LispValues.h"

namespace LispInterpeter {

// The argument list of one keyword call; the values left in it are destroyed with it.
class TLispArgs {
public:
  TLispArgs() = default;
  TLispArgs(const TLispArgs &) = delete;
  TLispArgs &operator=(const TLispArgs &) = delete;
  ~TLispArgs() { Clear(); }
  int Count() const { return static_cast<int>(Items.size()); }
  void Add(TParam *Value) { Items.push_back(Value); }
  void Clear() {
    std::vector<TParam *> items;
    items.swap(Items);
    for (TParam *p : items) delete p;
  }
  std::vector<TParam *> Items;
};

// The scopes of a call, index 0 the current one.
using TScopes = std::vector<TVar_Col *>;

// Removes the argument at Index from Args and returns it (EListError outside the list).
TParam *PopArgument(TLispArgs &Args, int Index);

class TKeyWord : public TObject {
  TL_CLASS(TKeyWord, TObject)
public:
  TKeyWord(const std::string &Name, int Kind) : Name(Name), Kind(Kind), RegisteredKind(Kind) {}
  std::string Name;
  int32_t Kind = 1;
  int32_t RegisteredKind = 1;

  // The base writes the trace (when on) and returns an argument-list value referring to Args.
  virtual TParam *Execute(TLispArgs &Args, TScopes &Scopes);
  virtual void ParamDefinition(std::string &Text) const { Text = "Hier komt de parameter definitie"; }
  virtual void OutputDescription(std::string &Text) const { Text = "Hier komt de output beschrijving"; }
  virtual void Explanation(std::string &Text) const { Text = "Hier moet een uitleg komen te staan"; }

  // A string naming a variable becomes the variable's value (Arg destroyed); otherwise Arg.
  static TParam *Resolve(TParam *Arg, TScopes &Scopes);
  static TParam *Lookup(const std::string &Name, TScopes &Scopes);
  // As Resolve, but nullptr (Arg kept by the caller) when Arg names no variable.
  static TParam *ResolveOrNil(TParam *Arg, TScopes &Scopes);
  static bool ResolveInPlace(TParam *&Arg, TScopes &Scopes);
};

// ---- the keyword registry (names compared without regard to case; the first one stays)

struct TKeywordNameLess {
  bool operator()(const std::string &a, const std::string &b) const;
};
using TKeywordRegistry = std::map<std::string, std::unique_ptr<TKeyWord>, TKeywordNameLess>;
TKeywordRegistry &KeywordRegistry();
bool KeywordRegistryExists();
// Registers the keyword; a name already present keeps its first keyword (this one is freed).
// Returns whether it was registered.
bool RegisterKeyword(TKeyWord *Keyword);
TKeyWord *FindKeyword(const std::string &Name);

// ---- variables

void SetVariable(TScopes &Scopes, const std::string &Path, int16_t Kind, const void *Source);
void SetVariableWhereDefined(TScopes &Scopes, const std::string &Path, int16_t Kind, const void *Source);
// A new value with a copy of the variable's value (the caller owns it); nullptr when absent.
TParam *FindVariable(const TScopes &Scopes, const std::string &Path);
// The variable list a path names (a variable list, or an owned object that is one).
TVar_Col *FindVariableList(const TScopes &Scopes, const std::string &Path);
bool HasValueKind(const TParam *Value);

// ---- output

void ReportLispError(const std::string &Message);
void WriteStatusLine(const std::string &Text);
void WriteTraceLine(const std::string &Text);
void WritePrintLine(const std::string &Text, TLispOutput *Output);

// ---- interpreter state

struct TLispState {
  double EqualityTolerance = 0.001;
  bool Trace = false;
  TLispOutput *TraceOutput = nullptr;
  TLispOutput *DefaultPrintOutput = nullptr;
  std::vector<std::string> *ComponentStack = nullptr;
  std::vector<std::string> *FunctionStack = nullptr;
  std::string DbmsName;
  bool FieldDefinitionLock = false;
};
TLispState &LispState();
double EqualityTolerance();
// The names of the variable lists being read from the buffer form, outermost first.
std::vector<std::string> &LoadNameStack();

// ---- scanners

// The scanner base: the state of a scan over a text and the current token.
class TScanner : public TObject {
  TL_CLASS(TScanner, TObject)
public:
  // Token codes: 1 "(", 2 ")", 3 number, 4 string, 5 comment, 6 keyword, 7 name, 8 boolean,
  // 9 quote, 10 unknown character, 11 unfinished string, 12 end of the text.
  void SetText(const std::string &Text);
  // Reads the next token; its code, or 12 at the end.
  int Next();
  std::string Token;      // the current token's text (a string's characters without quotes)
  int TokenCode = 0;
  int Line = 1, Column = 1; // where the current token starts
  size_t Position = 0;

protected:
  virtual void TokenFound(int Code) {}

private:
  std::string FText;
  int FLine = 1;
  size_t FLineStart = 0;
};

// Categories: 1 brackets, 2 numbers, 3 strings, 4 keywords, 5 names, 6 others, 8 comments.
using TLispTokenEvent = std::function<void(const std::string &Token, int Category)>;

class TLisp_Scanner : public TScanner {
  TL_CLASS(TLisp_Scanner, TScanner)
public:
  TLispTokenEvent OnToken;
  static int CategoryOf(int Code);

protected:
  void TokenFound(int Code) override;
};

class TInputScanner : public TLisp_Scanner {
  TL_CLASS(TInputScanner, TLisp_Scanner)
};

TLisp_Scanner *LispScanner();
TInputScanner *InputScanner();

// ---- start-up

// Registers the keywords (the general ones, those RegisterData adds, the field definitions),
// makes the scanners and resets the state; a second call does nothing.
void StartLispInterpreter(void (*RegisterData)() = nullptr);
bool LispInterpreterStarted();
void RegisterGeneralKeywords();
void RegisterFieldDefinitionKeywords();
// Registers "ADDCOMPONENT" when the registry exists and holds no keyword of that name.
void RegisterAddComponentKeyword();

} // namespace LispInterpeter
