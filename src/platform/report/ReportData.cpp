// The registry of data component classes and the report's own data components.

#include <mutex>

#include "platform/db/DB.h"
#include "platform/report/ReportImpl.h"
#include "platform/rtl/DateUtils.h"

namespace tl::report {

TReportDataComponent::~TReportDataComponent() = default;

namespace {

struct TRegistry {
  std::mutex Lock;
  std::vector<std::pair<std::string, TDataComponentFactory>> Classes;
};

TRegistry &Registry() {
  static TRegistry r;
  return r;
}

// Expressions outside a band: variables, data sets, functions and the plain system values.
class TCalcContext : public TEvalContext {
public:
  explicit TCalcContext(TReport &r) : R(r) {}
  Variant SystemValue(const std::string &n, bool &known) override {
    known = true;
    if (n == "DATE") return Variant(DateToStr(Now()));
    if (n == "TIME") return Variant(FormatDateTime("hh:nn", Now()));
    if (n == "DATETIME") return Variant(DateToStr(Now()) + " " + FormatDateTime("hh:nn", Now()));
    if (n == "REPORTTITLE") return Variant(R.Title);
    if (n == "PAGE" || n == "LINE") return Variant(0);
    known = false;
    return Variant();
  }
  bool UserFunction(const std::string &n, const std::vector<Variant> &args, Variant &result) override {
    return R.OnUserFunction && R.OnUserFunction(n, args, result);
  }

private:
  TReport &R;
};

} // namespace

void RegisterDataComponentClass(const std::string &className, TDataComponentFactory factory) {
  TRegistry &r = Registry();
  std::lock_guard<std::mutex> g(r.Lock);
  for (auto &[name, f] : r.Classes)
    if (SameText(name, className)) {
      f = std::move(factory);
      return;
    }
  r.Classes.emplace_back(className, std::move(factory));
}

std::unique_ptr<TReportDataComponent> CreateDataComponent(const std::string &className) {
  TDataComponentFactory f;
  {
    TRegistry &r = Registry();
    std::lock_guard<std::mutex> g(r.Lock);
    for (auto &[name, factory] : r.Classes)
      if (SameText(name, className)) f = factory;
  }
  return f ? f() : nullptr;
}

std::vector<std::string> RegisteredDataComponentClasses() {
  TRegistry &r = Registry();
  std::lock_guard<std::mutex> g(r.Lock);
  std::vector<std::string> out;
  for (auto &c : r.Classes) out.push_back(c.first);
  return out;
}

TReportDataComponent &TReport::AddDataComponent(std::unique_ptr<TReportDataComponent> component) {
  if (!component) throw EReportError("Geen datacomponent opgegeven");
  if (!component->Name().empty() && FindDataComponent(component->Name()))
    throw EReportError("Datacomponent '" + component->Name() + "' bestaat al");
  FDataComponents.push_back(std::move(component));
  TReportDataComponent &c = *FDataComponents.back();
  if (!c.Name().empty() && c.DataSet()) DataSets[c.Name()] = c.DataSet();
  FPrepared = false;
  return c;
}

TReportDataComponent *TReport::FindDataComponent(const std::string &name) {
  for (auto &c : FDataComponents)
    if (SameText(c->Name(), name)) return c.get();
  return nullptr;
}

Variant TReport::Calc(const std::string &expression) {
  TCompileScope scope;
  scope.Report = this;
  std::vector<std::unique_ptr<TAggregate>> aggregates;
  scope.Aggregates = &aggregates;
  scope.FindBand = [this](const std::string &n) { return FindBand(n); };
  TExprPtr e = CompileExpression(expression, scope);
  TCalcContext ctx(*this);
  return e->Eval(ctx);
}

} // namespace tl::report
