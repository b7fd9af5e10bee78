#pragma once
// What the program registers with the script engine: adapter modules that declare classes
// (parent, constructor, methods and properties by their declaration texts) and dispatch the
// calls and property accesses that scripts make, and the script objects that hold a text to
// compile and run on the script engine under the global unit. Every adapter module is declared
// on the global unit, so every engine whose parent is the global unit reaches it.

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class TObject;
class TComponent;

namespace tl::script {

class TfsScript;

// A value passed between a script and the program.
using TScriptValue = std::variant<std::monostate, int64_t, std::string, TObject *>;

struct TScriptClassDecl {
  std::string ClassName;
  std::string ParentName;
  std::string Constructor;
  std::vector<std::string> Methods;                             // declaration texts
  std::vector<std::pair<std::string, std::string>> Properties; // name, type
};

// The declarations a script sees.
class TScriptRegistry {
public:
  TScriptClassDecl &AddClass(const std::string &className, const std::string &parentName);
  const TScriptClassDecl *FindClass(const std::string &className) const;
  const std::vector<TScriptClassDecl> &Classes() const { return FClasses; }

private:
  std::vector<TScriptClassDecl> FClasses;
};

// An adapter of program classes: registers declarations and dispatches calls by the method's
// name in upper case, the arguments in declaration order.
class TScriptAdapterModule {
public:
  virtual ~TScriptAdapterModule() = default;
  virtual void Register(TScriptRegistry &registry) = 0;
  // True when the adapter knows the class and method; Result holds the call's result.
  virtual bool CallMethod(TObject *Instance, const std::string &ClassName, const std::string &MethodName,
                          const std::vector<TScriptValue> &Args, TScriptValue &Result) = 0;
  virtual bool GetProperty(TObject *Instance, const std::string &ClassName, const std::string &PropName,
                           TScriptValue &Value) = 0;
  virtual bool SetProperty(TObject *Instance, const std::string &ClassName, const std::string &PropName,
                           const TScriptValue &Value) = 0;
};

using TAdapterFactory = std::function<std::unique_ptr<TScriptAdapterModule>()>;
// The engine's list of adapter modules; units add theirs when the program starts.
void AddAdapterModule(TAdapterFactory factory);
std::vector<std::unique_ptr<TScriptAdapterModule>> CreateAdapterModules();

// A script: a text with a parent (the engine's global unit), compiled and run. Errors of a run
// are raised (EfsRuntimeError, naming the line).
class TScript {
public:
  TScript();
  ~TScript();
  std::string Text;
  bool Compile();
  void Execute();
  const std::string &ErrorMsg() const;
  // "line:column" of the last error.
  const std::string &ErrorPos() const;
  // The engine, for what the caller adds before compiling (objects the script may reach).
  TfsScript &Engine() { return *FEngine; }

private:
  std::unique_ptr<TfsScript> FEngine;
};

} // namespace tl::script
