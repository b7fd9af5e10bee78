#include "ui/ScriptRegistration.h"

#include "platform/rtl/SysUtils.h"
#include "platform/script/fsScript.h"

namespace tl::script {

namespace {
std::vector<TAdapterFactory> &Factories() {
  static std::vector<TAdapterFactory> f;
  return f;
}

TScriptValue ToAdapter(const TfsValue &v) {
  switch (v.Kind) {
  case TfsKind::Int:
  case TfsKind::Bool: return v.I;
  case TfsKind::Float: return v.AsInt();
  case TfsKind::Str: return v.S;
  case TfsKind::Obj: return v.O;
  case TfsKind::Ref: return ToAdapter(*v.P);
  default: return std::monostate();
  }
}

TfsValue FromAdapter(const TScriptValue &v) {
  if (std::holds_alternative<int64_t>(v)) return TfsValue::Int(std::get<int64_t>(v));
  if (std::holds_alternative<std::string>(v)) return TfsValue::Str(std::get<std::string>(v));
  if (std::holds_alternative<TObject *>(v)) return TfsValue::Obj(std::get<TObject *>(v));
  return TfsValue();
}

// Declares what an adapter module registers on the engine's unit; calls and property accesses go
// back to the module, which lives as long as the program.
void DeclareAdapter(TfsScript &unit, std::shared_ptr<TScriptAdapterModule> module) {
  TScriptRegistry registry;
  module->Register(registry);
  for (const TScriptClassDecl &decl : registry.Classes()) {
    TfsClass *cls = unit.AddClass(decl.ClassName, decl.ParentName);
    const std::string className = decl.ClassName;
    auto call = [module, className](TObject *Instance, const TfsClass *, const std::string &Method, TfsArgs &Args) {
      std::vector<TScriptValue> args;
      for (const TfsValue &a : Args) args.push_back(ToAdapter(a));
      TScriptValue result;
      if (!module->CallMethod(Instance, className, Method, args, result))
        throw Exception("Method " + Method + " of " + className + " is not available");
      return FromAdapter(result);
    };
    if (!decl.Constructor.empty()) cls->AddConstructor(decl.Constructor, call);
    for (const std::string &m : decl.Methods) cls->AddMethod(m, call);
    for (const auto &[name, type] : decl.Properties) {
      const std::string upper = UpperCase(name);
      cls->AddProperty(
          name, type,
          [module, className, upper](TObject *Instance, const TfsClass *, const std::string &) {
            TScriptValue v;
            if (!module->GetProperty(Instance, className, upper, v))
              throw Exception("Property " + upper + " of " + className + " is not available");
            return FromAdapter(v);
          },
          [module, className, upper](TObject *Instance, const TfsClass *, const std::string &, const TfsValue &v) {
            if (!module->SetProperty(Instance, className, upper, ToAdapter(v)))
              throw Exception("Property " + upper + " of " + className + " is not available");
          });
    }
  }
}

} // namespace

TScriptClassDecl &TScriptRegistry::AddClass(const std::string &className, const std::string &parentName) {
  FClasses.push_back({className, parentName, {}, {}, {}});
  return FClasses.back();
}

const TScriptClassDecl *TScriptRegistry::FindClass(const std::string &className) const {
  for (const TScriptClassDecl &c : FClasses)
    if (SameText(c.ClassName, className)) return &c;
  return nullptr;
}

void AddAdapterModule(TAdapterFactory factory) {
  Factories().push_back(factory);
  fsAddRegistration([factory](TfsScript &unit) { DeclareAdapter(unit, std::shared_ptr<TScriptAdapterModule>(factory())); });
}

std::vector<std::unique_ptr<TScriptAdapterModule>> CreateAdapterModules() {
  std::vector<std::unique_ptr<TScriptAdapterModule>> r;
  for (const TAdapterFactory &f : Factories()) r.push_back(f());
  return r;
}

TScript::TScript() : FEngine(std::make_unique<TfsScript>()) {}
TScript::~TScript() = default;

bool TScript::Compile() {
  FEngine->SetParent(&fsGlobalUnit());
  FEngine->SetLines(Text);
  return FEngine->Compile();
}

void TScript::Execute() { FEngine->Execute(); }

const std::string &TScript::ErrorMsg() const { return FEngine->ErrorMsg(); }
const std::string &TScript::ErrorPos() const { return FEngine->ErrorPos(); }

} // namespace tl::script
