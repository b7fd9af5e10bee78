#include "expr/docExpressionResultSet.h"

#include <cmath>
#include <limits>

#include "platform/db/DB.h"

TL_IMPLEMENT_CLASS(TdocExpressionResult, TdocNameOrderedItem)
TL_IMPLEMENT_CLASS(TdocExpressionDoubleResult, TdocExpressionResult)
TL_IMPLEMENT_CLASS(TdocExpressionBooleanResult, TdocExpressionResult)
TL_IMPLEMENT_CLASS(TdocExpressionStringResult, TdocExpressionResult)
TL_IMPLEMENT_CLASS(TdocExpressionResults, TdocNameOrderedItem)
TL_IMPLEMENT_CLASS(TdocHorizontalExpressionResults, TdocExpressionResults)
TL_IMPLEMENT_CLASS(TdocWageJournalExpressionResults, TdocExpressionResults)
TL_IMPLEMENT_CLASS(TdocExpressionResultSetCalculator, TObject)
TL_IMPLEMENT_CLASS(TdocExpressionResultSetSumCalculator, TdocExpressionResultSetCalculator)
TL_IMPLEMENT_CLASS(TdocExpressionResultSetAverageCalculator, TdocExpressionResultSetCalculator)
TL_IMPLEMENT_CLASS(TdocExpressionResultSetMinCalculator, TdocExpressionResultSetCalculator)
TL_IMPLEMENT_CLASS(TdocExpressionResultSetMaxCalculator, TdocExpressionResultSetCalculator)
TL_IMPLEMENT_CLASS(TdocExpressionResultSetCountCalculator, TdocExpressionResultSetCalculator)
TL_IMPLEMENT_CLASS(TCollectionCalculatorItem, TdocNameOrderedItem)
TL_IMPLEMENT_CLASS(TdocExpressionResultSet, TObject)
TL_IMPLEMENT_CLASS(TdocHorizontalExpressionResultSet, TdocExpressionResultSet)
TL_IMPLEMENT_CLASS(TdocWageJournalExpressionResultSet, TdocExpressionResultSet)

namespace {

std::string FieldNameOf(std::string Path) {
  for (char &c : Path)
    if (c == '.') c = '_';
  return Path;
}

} // namespace

std::string TdocExpressionDoubleResult::AsString() const { return FloatToStr(FValue); }

// ---------------------------------------------------------------- lines

TdocExpressionResults::TdocExpressionResults(std::string Name, TdocExpressionResultSet *ResultSet)
    : FName(std::move(Name)), FResultSet(ResultSet), FResults(std::make_unique<TdocNameOrderedSet>()) {}

std::string TdocExpressionResults::ResultSetName() const { return FResultSet ? FResultSet->Name() : std::string(); }

TdocExpressionResult *TdocExpressionResults::FindResult(const std::string &Name) const {
  return static_cast<TdocExpressionResult *>(FResults->FindByName(Name));
}

// ---------------------------------------------------------------- calculators

template <class F>
bool TdocExpressionResultSetCalculator::EachDouble(const std::string &Path, TdocExpressionResultSet *ResultSet,
                                                   F &&Visit) {
  TdocExpressionResults *column = ResultSet->GetColumn(Path);
  for (TObject *o : column->Results()->Snapshot()) {
    auto *d = dynamic_cast<TdocExpressionDoubleResult *>(o);
    if (!d) return false;
    Visit(d->Value());
  }
  return true;
}

void TdocExpressionResultSetSumCalculator::Calculate(const std::string &Path, TdocExpressionResultSet *ResultSet) {
  double sum = 0;
  if (!EachDouble(Path, ResultSet, [&](double v) { sum += v; })) sum = 0;
  ResultSet->SetAggregateResult(Name(), Path, sum);
}

void TdocExpressionResultSetAverageCalculator::Calculate(const std::string &Path,
                                                        TdocExpressionResultSet *ResultSet) {
  double sum = 0;
  int count = 0;
  double value = 0;
  if (EachDouble(Path, ResultSet, [&](double v) {
        sum += v;
        ++count;
      }))
    value = count ? sum / count : 0;
  ResultSet->SetAggregateResult(Name(), Path, value);
}

void TdocExpressionResultSetMinCalculator::Calculate(const std::string &Path, TdocExpressionResultSet *ResultSet) {
  double current = std::numeric_limits<double>::infinity();
  if (!EachDouble(Path, ResultSet, [&](double v) {
        if (!(v >= current)) current = v;
      }))
    current = std::numeric_limits<double>::infinity();
  ResultSet->SetAggregateResult(Name(), Path, current);
}

void TdocExpressionResultSetMaxCalculator::Calculate(const std::string &Path, TdocExpressionResultSet *ResultSet) {
  double current = -std::numeric_limits<double>::infinity();
  if (!EachDouble(Path, ResultSet, [&](double v) {
        if (v > current) current = v;
      }))
    current = -std::numeric_limits<double>::infinity();
  ResultSet->SetAggregateResult(Name(), Path, current);
}

void TdocExpressionResultSetCountCalculator::Calculate(const std::string &Path, TdocExpressionResultSet *ResultSet) {
  int count = 0;
  if (!EachDouble(Path, ResultSet, [&](double) { ++count; })) count = 0;
  ResultSet->SetAggregateResult(Name(), Path, count);
}

// ---------------------------------------------------------------- result set

TdocExpressionResultSet::TdocExpressionResultSet(std::string Name)
    : FName(std::move(Name)), FRows(std::make_unique<TdocNameOrderedSet>()),
      FColumns(std::make_unique<TdocNameOrderedSet>()), FAggregateRows(std::make_unique<TdocNameOrderedSet>()),
      FAggregateColumns(std::make_unique<TdocNameOrderedSet>()), FCalculators(std::make_unique<TdocOrderedBag>()) {}

TdocExpressionResultSet::~TdocExpressionResultSet() {
  FCalculators->Clear();
  FAggregateColumns->Clear();
  FAggregateRows->Clear();
  FColumns->Clear();
  FRows->Clear();
}

void TdocExpressionResultSet::AddTree(TdocTreeItem *Tree, TdocExpressionEvaluator *Evaluator) {
  if (Tree) {
    const std::string row = Tree->Name();
    auto it = Tree->GetSubtreeIterator(true);
    while (it->HasNext()) {
      TdocTreeItem *item = it->NextNode();
      auto *expression = dynamic_cast<TdocExpression *>(item ? item->Data() : nullptr);
      if (!expression) continue;
      const double value = Evaluator->Evaluate(expression);
      const TExpressionType kind = Evaluator->GetExpressionType(expression);
      std::string path = item->GetRelativePath();
      if (path.empty()) path = expression->Name();
      switch (kind) {
      case TBoolean: SetBooleanResult(row, path, value == 1.0); break;
      case TDouble: SetDoubleResult(row, path, value); break;
      case TUnknown: SetStringResult(row, path, "Unknown"); break;
      default: SetStringResult(row, path, ""); break;
      }
    }
  }
  FFirstTreeAdded = true;
}

template <class R, class V>
void TdocExpressionResultSet::SetCell(TdocExpressionResults *Line, const std::string &Name, const std::string &Path,
                                      V Value, bool KeepExisting) {
  TdocExpressionResult *existing = Line->FindResult(Name);
  if (!existing) {
    Line->Results()->Add(new R(Name, Path, Value));
    return;
  }
  auto *typed = dynamic_cast<R *>(existing);
  if (!typed) throw EInvalidCast("Invalid class typecast");
  if constexpr (requires(R *r) { r->SetValue(Value); }) {
    if (!KeepExisting) typed->SetValue(Value);
  }
}

namespace {

// A cell keeps its kind: the check runs on both sides before either changes.
template <class R> void CheckKind(TdocExpressionResults *Line, const std::string &Name) {
  if (TdocExpressionResult *r = Line->FindResult(Name); r && !dynamic_cast<R *>(r))
    throw EInvalidCast("Invalid class typecast");
}

} // namespace

void TdocExpressionResultSet::SetDoubleResult(const std::string &Row, const std::string &Path, double Value) {
  TdocExpressionResults *row = GetRow(Row);
  CheckKind<TdocExpressionDoubleResult>(row, Path);
  SetCell<TdocExpressionDoubleResult>(row, Path, Path, Value, false);
  TdocExpressionResults *column = GetColumn(Path);
  SetCell<TdocExpressionDoubleResult>(column, Row, Path, Value, false);
}

void TdocExpressionResultSet::SetBooleanResult(const std::string &Row, const std::string &Path, bool Value) {
  TdocExpressionResults *column = GetColumn(Path);
  TdocExpressionResults *row = GetRow(Row);
  CheckKind<TdocExpressionBooleanResult>(row, Path);
  CheckKind<TdocExpressionBooleanResult>(column, Row);
  SetCell<TdocExpressionBooleanResult>(row, Path, Path, Value, false);
  SetCell<TdocExpressionBooleanResult>(column, Row, Path, Value, false);
}

void TdocExpressionResultSet::SetStringResult(const std::string &Row, const std::string &Path,
                                              const std::string &Value) {
  TdocExpressionResults *column = GetColumn(Path);
  TdocExpressionResults *row = GetRow(Row);
  CheckKind<TdocExpressionStringResult>(row, Path);
  CheckKind<TdocExpressionStringResult>(column, Row);
  SetCell<TdocExpressionStringResult>(row, Path, Path, Value, true);
  SetCell<TdocExpressionStringResult>(column, Row, Path, Value, true);
}

void TdocExpressionResultSet::SetAggregateResult(const std::string &Calculator, const std::string &Path,
                                                 double Value) {
  TdocExpressionResults *row = GetAggregateRow(Calculator);
  TdocExpressionResults *column = GetAggregateColumn(Path);
  CheckKind<TdocExpressionDoubleResult>(row, Path);
  CheckKind<TdocExpressionDoubleResult>(column, Calculator);
  SetCell<TdocExpressionDoubleResult>(row, Path, Path, Value, false);
  SetCell<TdocExpressionDoubleResult>(column, Calculator, Path, Value, false);
}

TdocExpressionResults *TdocExpressionResultSet::FindOrAdd(TdocNameOrderedSet *Lines, const std::string &Key,
                                                          TdocExpressionResultSet *Set) {
  if (auto *line = static_cast<TdocExpressionResults *>(Lines->FindByName(Key))) return line;
  TdocExpressionResults *line = Set->CreateResults(Key);
  Lines->Add(line);
  return line;
}

TdocExpressionResults *TdocExpressionResultSet::GetColumn(const std::string &Path) {
  if (auto *line = static_cast<TdocExpressionResults *>(FColumns->FindByName(Path))) return line;
  if (FFirstTreeAdded)
    throw EInvalidExpressionTreeStructure(Format(
        "The structure of the added expression tree differs from previously added expression trees for path '%s'.",
        {Path}));
  return FindOrAdd(FColumns.get(), Path, this);
}

TdocExpressionResults *TdocExpressionResultSet::GetRow(const std::string &TreeName) {
  return FindOrAdd(FRows.get(), TreeName, this);
}

TdocExpressionResults *TdocExpressionResultSet::GetAggregateRow(const std::string &Calculator) {
  return FindOrAdd(FAggregateRows.get(), Calculator, this);
}

TdocExpressionResults *TdocExpressionResultSet::GetAggregateColumn(const std::string &Path) {
  return FindOrAdd(FAggregateColumns.get(), Path, this);
}

void TdocExpressionResultSet::AddCalculator(const std::string &Path, TdocExpressionResultSetCalculator *Calculator) {
  FCalculators->Add(new TCollectionCalculatorItem(Path, Calculator));
}

void TdocExpressionResultSet::ApplyCalculators() {
  if (FCalculators->IsEmpty()) return;
  const TItemArray calculators = FCalculators->Snapshot();
  for (TObject *c : FColumns->Snapshot()) {
    auto *column = static_cast<TdocExpressionResults *>(c);
    for (TObject *o : calculators) {
      auto *item = static_cast<TCollectionCalculatorItem *>(o);
      if (item->GetName() == column->Name()) item->Calculator()->Calculate(column->Name(), this);
    }
  }
}

void TdocExpressionResultSet::FillDataSet(TDataSet *, bool, bool) {
  throw Exception("Abstract error");
}

void TdocExpressionResultSet::FillWageJournal(TdocTreeItem *, TDataSet *, int, int) {
  throw Exception("Abstract error");
}

// ---------------------------------------------------------------- horizontal

TdocExpressionResults *TdocHorizontalExpressionResultSet::CreateResults(const std::string &Name) {
  return new TdocHorizontalExpressionResults(Name, this);
}

void TdocHorizontalExpressionResultSet::FillDataSet(TDataSet *DataSet, bool WithRows, bool WithAggregates) {
  if (!WithRows && !WithAggregates) return;
  DataSet->Close();
  TComponent *owner = DataSet->Owner() ? DataSet->Owner() : DataSet;
  auto addField = [&](const std::string &fieldName, int size) {
    if (DataSet->FindField(fieldName)) return;
    auto *f = new TStringField(owner);
    f->SetName(DataSet->Name() + fieldName);
    f->SetFieldName(fieldName);
    f->SetSize(size);
    f->SetDataSet(DataSet);
  };
  addField("ResultSetName", 128);
  addField("Tree", 64);
  for (TObject *c : Columns()->Snapshot())
    addField(FieldNameOf(static_cast<TdocExpressionResults *>(c)->Name()), 256);
  DataSet->Open();
  auto append = [&](TdocNameOrderedSet *lines) {
    for (TObject *l : lines->Snapshot()) {
      auto *line = static_cast<TdocExpressionResults *>(l);
      DataSet->Append();
      DataSet->FieldByName("ResultSetName")->SetAsString(Name());
      DataSet->FieldByName("Tree")->SetAsString(line->Name());
      for (TObject *r : line->Results()->Snapshot()) {
        auto *result = static_cast<TdocExpressionResult *>(r);
        DataSet->FieldByName(FieldNameOf(result->Name()))->SetAsString(result->AsString());
      }
      DataSet->Post();
    }
  };
  if (WithRows) append(Rows());
  if (WithAggregates) append(AggregateRows());
}

// ---------------------------------------------------------------- wage journal

TdocExpressionResults *TdocWageJournalExpressionResultSet::CreateResults(const std::string &Name) {
  return new TdocWageJournalExpressionResults(Name, this);
}

void TdocWageJournalExpressionResultSet::FillWageJournal(TdocTreeItem *Tree, TDataSet *DataSet, int, int) {
  if (!Tree) return;
  TdocExpressionEvaluator evaluator(nullptr);
  evaluator.SetContext(Tree);
  DataSet->Close();
  DataSet->Open();
  static const char *const Parts[] = {".Debet", ".Credit", ".Hours",   ".Days",    ".ID",
                                      ".Base",  ".Percentage", ".MinBase", ".MaxBase", ".WageBase",
                                      ".CalculateWageBase"};
  enum { Debet, Credit, Hours, Days, ID, Base, Percentage, MinBase, MaxBase, WageBase, CalculateWageBase, Count };
  auto nodes = Tree->GetSubtreeIterator(true);
  while (nodes->HasNext()) {
    TdocTreeItem *n = nodes->NextNode();
    for (TObject *c : n->Children()->Snapshot()) {
      auto *child = static_cast<TdocTreeItem *>(c);
      try {
        for (TObject *g : child->Children()->Snapshot()) {
          auto *grandchild = static_cast<TdocTreeItem *>(g);
          const std::string path = grandchild->GetPath();
          double v[Count] = {};
          bool hasDebet = false;
          for (int i = 0; i < Count; ++i) {
            auto *e = dynamic_cast<TdocExpression *>(Tree->GetDataByPath(path + Parts[i]));
            if (!e) continue;
            if (i == Debet) hasDebet = true;
            v[i] = evaluator.Evaluate(e);
          }
          if (!hasDebet) continue;
          const int rubric = static_cast<int>(std::nearbyint(v[ID]));
          bool allZero = true;
          for (int i : {Debet, Credit, Hours, Days, Base, MinBase, MaxBase, WageBase, CalculateWageBase})
            if (std::fabs(v[i]) > 1e-7) allZero = false;
          if (allZero) continue;
          if (!DataSet->Locate("JD_RUBRIQUE", Variant(rubric))) continue;
          DataSet->Edit();
          DataSet->FieldByName("jd_hours")->SetAsFloat(v[Hours]);
          DataSet->FieldByName("jd_days")->SetAsFloat(v[Days]);
          DataSet->FieldByName("jd_debet")->SetAsFloat(v[Debet]);
          DataSet->FieldByName("jd_credit")->SetAsFloat(v[Credit]);
          DataSet->FieldByName("jd_base")->SetAsFloat(v[Base]);
          DataSet->FieldByName("jd_minbase")->SetAsFloat(v[MinBase]);
          DataSet->FieldByName("jd_maxbase")->SetAsFloat(v[MaxBase]);
          DataSet->FieldByName("jd_wagebase")->SetAsFloat(v[WageBase]);
          DataSet->FieldByName("jd_calculatewagebase")->SetAsFloat(v[CalculateWageBase]);
          DataSet->FieldByName("jd_percentage")->SetAsFloat(v[Percentage]);
          DataSet->Post();
        }
      } catch (const Exception &) {
        // A journal group whose formulas fail is left out; the other groups are still written.
        if (DataSet->State() == dsEdit) DataSet->Cancel();
      }
    }
  }
}
