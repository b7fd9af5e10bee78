// Result sets over the evaluated trees of many employees: rows, columns, the five calculators,
// the report data set and the wage journal.

#include <gtest/gtest.h>

#include "platform/rtl/tests/RtlTestSupport.h"

#include <cmath>
#include <limits>

#include "expr/docExpressionResultSet.h"
#include "platform/db/kbmMemTable.h"

namespace {

using TSeparatorScope = tl::test::DecimalSeparatorScope;

// One employee's tree: hours, a rate, the wage from both, a flag and a folder.
tl::TExpressionTreePtr Employee(const std::string &name, const std::string &hours, const std::string &rate) {
  tl::TExpressionTreePtr t(new TdocExpressionTree(name));
  t->AddExpression("Hours", hours);
  t->AddExpression("Rate", rate);
  t->AddExpression("Wage", name + ".Hours * " + name + ".Rate");
  t->AddChild("Totals", nullptr);
  t->AddExpressionAt("Totals", "Full", name + ".Hours >= 38");
  return t;
}

double Aggregate(TdocExpressionResultSet &set, const std::string &calc, const std::string &path) {
  auto *r = dynamic_cast<TdocExpressionDoubleResult *>(set.GetAggregateRow(calc)->FindResult(path));
  return r ? r->Value() : std::nan("");
}

void AddAllCalculators(TdocExpressionResultSet &set, const std::string &path) {
  set.AddCalculator(path, new TdocExpressionResultSetSumCalculator);
  set.AddCalculator(path, new TdocExpressionResultSetAverageCalculator);
  set.AddCalculator(path, new TdocExpressionResultSetMinCalculator);
  set.AddCalculator(path, new TdocExpressionResultSetMaxCalculator);
  set.AddCalculator(path, new TdocExpressionResultSetCountCalculator);
}

} // namespace

TEST(ExpressionResultSets, RowsAndColumnsHoldEveryValueOfEveryTree) {
  TdocHorizontalExpressionResultSet set("WageList");
  TdocExpressionEvaluator ev;
  auto a = Employee("Anna", "40", "12.5");
  auto b = Employee("Bert", "20", "15");
  ev.SetContext(a.get());
  set.AddTree(a.get(), &ev);
  ev.SetContext(b.get());
  set.AddTree(b.get(), &ev);

  ASSERT_EQ(set.Rows()->GetCount(), 2);
  ASSERT_EQ(set.Columns()->GetCount(), 4); // Hours, Rate, Totals.Full, Wage: folders have no column
  auto *wage = dynamic_cast<TdocExpressionDoubleResult *>(set.GetRow("Bert")->FindResult("Wage"));
  ASSERT_NE(wage, nullptr);
  EXPECT_DOUBLE_EQ(wage->Value(), 300.0);
  auto *full = dynamic_cast<TdocExpressionBooleanResult *>(set.GetColumn("Totals.Full")->FindResult("Anna"));
  ASSERT_NE(full, nullptr);
  EXPECT_TRUE(full->Value());
  EXPECT_EQ(full->Path(), "Totals.Full");
}

TEST(ExpressionResultSets, FiveCalculatorsAggregateANumericColumn) {
  TdocHorizontalExpressionResultSet set("WageList");
  TdocExpressionEvaluator ev;
  const struct {
    const char *Name, *Hours, *Rate;
  } staff[] = {{"Anna", "40", "12.5"}, {"Bert", "20", "15"}, {"Carla", "32", "10"}};
  for (const auto &s : staff) {
    auto t = Employee(s.Name, s.Hours, s.Rate);
    ev.SetContext(t.get());
    set.AddTree(t.get(), &ev);
  }
  AddAllCalculators(set, "Wage");
  set.AddCalculator("Hours", new TdocExpressionResultSetCountCalculator);
  set.ApplyCalculators();

  const struct {
    const char *Calculator;
    double Expected;
  } cases[] = {{"Sum", 500 + 300 + 320}, {"Average", 1120.0 / 3}, {"Min", 300}, {"Max", 500}, {"Count", 3}};
  for (const auto &c : cases) EXPECT_DOUBLE_EQ(Aggregate(set, c.Calculator, "Wage"), c.Expected) << c.Calculator;
  EXPECT_DOUBLE_EQ(Aggregate(set, "Count", "Hours"), 3);
  // Only the paths given a calculator are aggregated.
  EXPECT_EQ(set.GetAggregateColumn("Rate")->Results()->GetCount(), 0);
  EXPECT_EQ(set.GetAggregateColumn("Wage")->Results()->GetCount(), 5);
}

TEST(ExpressionResultSets, ABooleanAmongNumbersGivesTheFallbacks) {
  TdocHorizontalExpressionResultSet set("Mixed");
  set.SetDoubleResult("A", "X", 4);
  set.SetBooleanResult("B", "X", true);
  set.SetDoubleResult("C", "X", 1);
  AddAllCalculators(set, "X");
  set.ApplyCalculators();
  EXPECT_EQ(Aggregate(set, "Sum", "X"), 0);
  EXPECT_EQ(Aggregate(set, "Average", "X"), 0);
  EXPECT_EQ(Aggregate(set, "Count", "X"), 0);
  EXPECT_EQ(Aggregate(set, "Min", "X"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(Aggregate(set, "Max", "X"), -std::numeric_limits<double>::infinity());
}

TEST(ExpressionResultSets, ALaterTreeMayNotAddAPath) {
  TdocHorizontalExpressionResultSet set("S");
  TdocExpressionEvaluator ev;
  auto a = Employee("Anna", "40", "12.5");
  ev.SetContext(a.get());
  set.AddTree(a.get(), &ev);
  auto b = Employee("Bert", "20", "15");
  b->AddExpression("Bonus", "100");
  ev.SetContext(b.get());
  try {
    set.AddTree(b.get(), &ev);
    FAIL() << "a new path was accepted";
  } catch (const EInvalidExpressionTreeStructure &e) {
    EXPECT_STREQ(e.what(), "The structure of the added expression tree differs from previously added expression "
                           "trees for path 'Bonus'.");
  }
  // A tree lacking a path is fine.
  tl::TExpressionTreePtr c(new TdocExpressionTree("Carla"));
  c->AddExpression("Hours", "8");
  ev.SetContext(c.get());
  EXPECT_NO_THROW(set.AddTree(c.get(), &ev));
}

TEST(ExpressionResultSets, CellsKeepTheirKind) {
  TdocHorizontalExpressionResultSet set("S");
  set.SetStringResult("A", "P", "first");
  set.SetStringResult("A", "P", "second");
  EXPECT_EQ(set.GetRow("A")->FindResult("P")->AsString(), "first");
  set.SetDoubleResult("A", "Q", 1);
  set.SetDoubleResult("A", "Q", 2);
  EXPECT_DOUBLE_EQ(static_cast<TdocExpressionDoubleResult *>(set.GetColumn("Q")->FindResult("A"))->Value(), 2);
  EXPECT_THROW(set.SetDoubleResult("A", "P", 3), EInvalidCast);
  EXPECT_EQ(set.GetColumn("P")->FindResult("A")->AsString(), "first");
}

TEST(ExpressionResultSets, ReportDataSetsHoldRowsAndAggregates) {
  TSeparatorScope comma(',');
  TdocHorizontalExpressionResultSet set("Item");
  TdocExpressionEvaluator ev;
  for (auto [n, h] : {std::pair{"Anna", "40"}, std::pair{"Bert", "20.5"}}) {
    auto t = Employee(n, h, "10");
    ev.SetContext(t.get());
    set.AddTree(t.get(), &ev);
  }
  set.AddCalculator("Hours", new TdocExpressionResultSetSumCalculator);
  set.AddCalculator("Hours", new TdocExpressionResultSetMaxCalculator);
  set.ApplyCalculators();

  TComponent owner;
  auto *rows = new TkbmMemTable(&owner);
  rows->SetName("Item_Horizontal");
  set.FillDataSet(rows, true, false);
  EXPECT_EQ(rows->RecordCount(), 2);
  ASSERT_NE(rows->FindField("Totals_Full"), nullptr);
  EXPECT_NE(owner.FindComponent("Item_HorizontalTotals_Full"), nullptr);
  rows->First();
  EXPECT_EQ(rows->FieldByName("ResultSetName")->AsString(), "Item");
  EXPECT_EQ(rows->FieldByName("Tree")->AsString(), "Anna");
  EXPECT_EQ(rows->FieldByName("Totals_Full")->AsString(), "True");
  rows->Next();
  EXPECT_EQ(rows->FieldByName("Hours")->AsString(), "20,5");
  EXPECT_EQ(rows->FieldByName("Wage")->AsString(), "205");

  auto *aggregates = new TkbmMemTable(&owner);
  aggregates->SetName("Item_Horizontal_Aggregates");
  set.FillDataSet(aggregates, false, true);
  ASSERT_EQ(aggregates->RecordCount(), 2);
  aggregates->First();
  EXPECT_EQ(aggregates->FieldByName("Tree")->AsString(), "Max");
  EXPECT_EQ(aggregates->FieldByName("Hours")->AsString(), "40");
  aggregates->Next();
  EXPECT_EQ(aggregates->FieldByName("Tree")->AsString(), "Sum");
  EXPECT_EQ(aggregates->FieldByName("Hours")->AsString(), "60,5");
  EXPECT_EQ(aggregates->FieldByName("Wage")->AsString(), "");
}

TEST(ExpressionResultSets, UnknownAndNilExpressionsBecomeTexts) {
  TdocHorizontalExpressionResultSet set("S");
  TdocExpressionEvaluator ev;
  tl::TExpressionTreePtr t(new TdocExpressionTree("T"));
  t->AddExpression("Nothing", "nil");
  t->AddExpression("Maybe", "if 1 > 2 then 1 fi");
  ev.SetContext(t.get());
  set.AddTree(t.get(), &ev);
  EXPECT_EQ(set.GetRow("T")->FindResult("Nothing")->AsString(), "");
  EXPECT_NE(dynamic_cast<TdocExpressionStringResult *>(set.GetRow("T")->FindResult("Maybe")), nullptr);
}

TEST(ExpressionResultSets, TheHorizontalSetHasNoWageJournal) {
  TdocHorizontalExpressionResultSet set("S");
  TkbmMemTable table;
  tl::TExpressionTreePtr t(new TdocExpressionTree("T"));
  EXPECT_THROW(set.FillWageJournal(t.get(), &table, 0, 0), Exception);
  TdocWageJournalExpressionResultSet journal("J");
  EXPECT_THROW(journal.FillDataSet(&table, true, true), Exception);
}

namespace {

// Stands in for the journal query: each opening fetches the rubric rows afresh.
std::unique_ptr<TkbmMemTable> JournalTable(std::vector<int> rubrics) {
  auto t = std::make_unique<TkbmMemTable>();
  t->AfterOpen = [rubrics](TDataSet *ds) {
    for (int r : rubrics) ds->AppendRecord({Variant(r)});
  };
  t->FieldDefs().Add("JD_RUBRIQUE", ftInteger);
  for (const char *f : {"jd_hours", "jd_days", "jd_debet", "jd_credit", "jd_base", "jd_minbase", "jd_maxbase",
                        "jd_wagebase", "jd_calculatewagebase", "jd_percentage"})
    t->FieldDefs().Add(f, ftFloat);
  t->CreateTable();
  return t;
}

double JournalValue(TkbmMemTable &t, int rubric, const char *field) {
  EXPECT_TRUE(t.Locate("JD_RUBRIQUE", Variant(rubric)));
  return t.FieldByName(field)->AsFloat();
}

} // namespace

TEST(WageJournalResultSets, AmountsLandInTheRowOfTheirRubric) {
  tl::TExpressionTreePtr t(new TdocExpressionTree("Journal"));
  t->AddChild("Wages", nullptr);
  t->AddChildAt("Wages", "Salary", nullptr);
  t->AddExpressionAt("Wages.Salary", "ID", "12.5");
  t->AddExpressionAt("Wages.Salary", "Debet", "1000");
  t->AddExpressionAt("Wages.Salary", "Hours", "160");
  t->AddExpressionAt("Wages.Salary", "Percentage", "8");
  t->AddChildAt("Wages", "Bonus", nullptr);
  t->AddExpressionAt("Wages.Bonus", "ID", "13.5");
  t->AddExpressionAt("Wages.Bonus", "Debet", "0");
  t->AddExpressionAt("Wages.Bonus", "Percentage", "5");
  t->AddChildAt("Wages", "Gift", nullptr);
  t->AddExpressionAt("Wages.Gift", "ID", "17.5");
  t->AddExpressionAt("Wages.Gift", "Debet", "25");
  t->AddChildAt("Wages", "NoDebet", nullptr);
  t->AddExpressionAt("Wages.NoDebet", "ID", "15");
  t->AddExpressionAt("Wages.NoDebet", "Credit", "7");
  t->AddChild("Broken", nullptr);
  t->AddChildAt("Broken", "Item", nullptr);
  t->AddExpressionAt("Broken.Item", "ID", "15");
  t->AddExpressionAt("Broken.Item", "Debet", "Journal.Missing * 2");

  auto table = JournalTable({12, 14, 15, 18});
  TdocWageJournalExpressionResultSet set("Journal");
  set.FillWageJournal(t.get(), table.get(), 1, 2);
  // 12.5 rounds to the even 12.
  EXPECT_DOUBLE_EQ(JournalValue(*table, 12, "jd_debet"), 1000);
  EXPECT_DOUBLE_EQ(JournalValue(*table, 12, "jd_hours"), 160);
  EXPECT_DOUBLE_EQ(JournalValue(*table, 12, "jd_percentage"), 8);
  // 17.5 rounds to the even 18.
  EXPECT_DOUBLE_EQ(JournalValue(*table, 18, "jd_debet"), 25);
  // Only a percentage: the row stays as it was.
  EXPECT_TRUE(table->Locate("JD_RUBRIQUE", Variant(14)));
  EXPECT_TRUE(table->FieldByName("jd_percentage")->IsNull());
  // No debit expression: skipped; a failing formula: its group skipped silently.
  EXPECT_TRUE(table->Locate("JD_RUBRIQUE", Variant(15)));
  EXPECT_TRUE(table->FieldByName("jd_credit")->IsNull());
  EXPECT_TRUE(table->FieldByName("jd_debet")->IsNull());
}
