#include "ui/ScriptRegistration.h"

#include "platform/rtl/SysUtils.h"

namespace tl::script {

namespace {
std::vector<TAdapterFactory> &Factories() {
  static std::vector<TAdapterFactory> f;
  return f;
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

void AddAdapterModule(TAdapterFactory factory) { Factories().push_back(std::move(factory)); }

std::vector<std::unique_ptr<TScriptAdapterModule>> CreateAdapterModules() {
  std::vector<std::unique_ptr<TScriptAdapterModule>> r;
  for (const TAdapterFactory &f : Factories()) r.push_back(f());
  return r;
}

bool TScript::Compile() {
  FErrorMsg = "No script engine is available.";
  return false;
}

void TScript::Execute() { throw Exception("No script engine is available."); }

} // namespace tl::script
