#include "core/objects/un_WhereFilter.h"

TL_IMPLEMENT_CREATABLE(TWhereFilter, TdocItem)
TL_IMPLEMENT_CREATABLE(TWhereFilterGroup, TdocItem)

std::string LogicalOperatorText(int op) {
  static const char *const words[] = {"=", "!=", ">", "<", ">=", "<=", "IN", "NOT IN", "BETWEEN", "LIKE"};
  if (op < 0 || op > 9) throw EConvertError(Format("TLogicalOperator with ordinal value %d is not supported.", {op}));
  return words[op];
}

std::string ConjunctionText(int conjunction) { return conjunction == fcOr ? "OR" : "AND"; }

std::string JoinFilterTexts(const TdocItemStructure &filters, TFilterConjunction conjunction) {
  std::string s;
  for (TObject *o : filters.Snapshot()) {
    auto *f = dynamic_cast<IWhereFilter *>(o);
    if (!f) continue;
    if (!s.empty()) s += " " + ConjunctionText(conjunction);
    s += " " + f->GetSQLText();
  }
  return s;
}

TWhereFilter::TWhereFilter(const std::string &fieldName, TLogicalOperator op, const std::string &valueText)
    : FieldName(fieldName.substr(0, 255)), ValueText(valueText), Operator(op) {}

std::string TWhereFilter::GetSQLText() const {
  std::string value = ValueText;
  if (QuoteValue) {
    if (Operator == loIn || Operator == loNotIn || Operator == loBetween)
      throw EConvertError(Format("The condition on %s takes a list or a range, which cannot be one quoted value.",
                                 {FieldName}));
    if (value.find('\0') != std::string::npos)
      throw EConvertError(Format("The value of the condition on %s holds a character that SQL text cannot hold.",
                                 {FieldName}));
    // A literal of dialect 1 between single quotes, each quote inside doubled.
    return "(" + FieldName + " " + LogicalOperatorText(Operator) + " '" + StringReplace(value, "'", "''") + "')";
  }
  if (Operator == loIn || Operator == loNotIn) value = "(" + value + ")";
  return "(" + FieldName + " " + LogicalOperatorText(Operator) + " " + value + ")";
}

void TWhereFilter::Assign(TObject *source) {
  auto *f = dynamic_cast<TWhereFilter *>(source);
  if (!f) throw EInvalidCast("Invalid typecast. TWhereFilter item expected");
  FieldName = f->FieldName;
  ValueText = f->ValueText;
  Operator = f->Operator;
  QuoteValue = f->QuoteValue;
}

namespace {
bool SameFilterText(const IWhereFilter *self, TObject *item) {
  auto *other = dynamic_cast<IWhereFilter *>(item);
  if (!other) throw EIntfCastError("IWhereFilter interface not supported.");
  return self->GetSQLText() == other->GetSQLText();
}
} // namespace

bool TWhereFilter::IsEqual(TObject *item) { return SameFilterText(this, item); }

TWhereFilterGroup::TWhereFilterGroup() : FFilters(new TdocSet()) { FFilters->AddRef(); }

TWhereFilterGroup::~TWhereFilterGroup() { FFilters->Release(); }

bool TWhereFilterGroup::AddFilter(TdocItem *filter) { return FFilters->Add(filter); }

std::string TWhereFilterGroup::GetSQLText() const {
  if (FFilters->IsEmpty()) throw ERangeError("No filters are defined in the filter group.");
  return "(" + JoinFilterTexts(*FFilters, Conjunction) + ")";
}

void TWhereFilterGroup::Assign(TObject *source) {
  auto *g = dynamic_cast<TWhereFilterGroup *>(source);
  if (!g) throw EInvalidCast("Invalid typecast. TWhereFilterGroup item expected");
  for (TObject *o : g->FFilters->Snapshot()) {
    TObject *copy = o->ClassType()->Create(nullptr);
    if (auto *f = dynamic_cast<IWhereFilter *>(copy)) f->Assign(o);
    if (!FFilters->Add(copy)) TdocItem::FreeOrRelease(copy);
  }
  Conjunction = g->Conjunction;
}

bool TWhereFilterGroup::IsEqual(TObject *item) { return SameFilterText(this, item); }

TWhereClause::TWhereClause() : FFilters(new TdocSet()) { FFilters->AddRef(); }

TWhereClause::~TWhereClause() { FFilters->Release(); }

std::string TWhereClause::GetSQLText() const {
  if (FFilters->IsEmpty()) throw ERangeError("No filters are defined in the where clause.");
  return "where " + JoinFilterTexts(*FFilters, FConjunction);
}
