#pragma once
// Reads Lisp text and evaluates it through the registered keywords.
//
// Syntax: a form is a list "(KEYWORD argument ...)", a number ("12", "-2.5", "1e3", with "." as
// the decimal separator), a string in double quotes (a backslash takes the next character as it
// is), a boolean (T, TRUE, F, NIL, FALSE, in capitals) or a name, which is a string naming a variable or a
// keyword; a name written with "@" before it ("@ds") stands for the value of that variable, for
// the keywords that take a value without looking its name up; ";" starts a comment up to the end
// of the line. The arguments of a list are evaluated
// from left to right and handed to the keyword under its call contract; a call that gives no
// result hands on a void value. Besides: (IF test then [else]) evaluates only the branch the test
// chooses; (WHILE test form ...) repeats its forms while the test gives true; a keyword that
// answers with its own argument list (PROGN, CASE, CASEINC) gives its last argument.
//
// Faults in the text and errors a keyword raises end the run with ELispError; keyword reports on
// bad arguments go to the status window and the run goes on.

#include <memory>
#include <string>

#include "expr/lisp/LispInterpeter.h"
#include "platform/rtl/SysUtils.h"

namespace LispInterpeter {

TL_DECLARE_EXCEPTION(ELispError, Exception)

struct TLispNode;

class TLispReader {
public:
  TLispReader();
  ~TLispReader();

  // Evaluates every form of the text; the value of the last one (nullptr for no result).
  std::unique_ptr<TParam> Evaluate(const std::string &Text);
  // Checks the text without evaluating it (ELispError on a fault).
  void Check(const std::string &Text);

  // The global scope, and the scopes a run uses (the global one last).
  TVar_Col Globals;
  TScopes Scopes;
  // Guards against text that would never end: the deepest nesting and the number of calls.
  int MaxDepth = 100;
  long MaxCalls = 100000;

  // A value as the interpreter shows it: T/F, numbers in their shortest form, strings in double
  // quotes, lists in brackets, variable lists in braces; "nil" for no result.
  static std::string Print(const TParam *Value);

private:
  std::unique_ptr<TLispNode> Parse(const std::string &Text);
  TParam *Eval(const TLispNode &Node, int Depth);
  TParam *Call(const TLispNode &Node, int Depth);
  long FCalls = 0;
};

} // namespace LispInterpeter
