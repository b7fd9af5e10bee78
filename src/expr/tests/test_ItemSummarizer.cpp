// Running totals and their publication into an expression tree.

#include <gtest/gtest.h>

#include "platform/rtl/tests/RtlTestSupport.h"

#include "expr/docExpression.h"
#include "expr/un_ItemSummarizer.h"

namespace {

using TSeparatorScope = tl::test::DecimalSeparatorScope;

// A payroll object that describes itself as a small subtree.
class TWagePeriod : public TObject, public ITaxExprTreeItem {
public:
  TdocTreeItem *GetExpressionTree() override {
    auto *tree = new TdocExpressionTree("Period");
    tree->AddExpression("Days", "21");
    return tree;
  }
};

} // namespace

TEST(ItemSummarizer, TotalsGrowPerName) {
  TItemSummarizer s;
  EXPECT_DOUBLE_EQ(s.AddValue("Hours", 1.5), 1.5);
  EXPECT_DOUBLE_EQ(s.AddValue("Hours", 2.25), 3.75);
  EXPECT_DOUBLE_EQ(s.AddValue("hours", 1), 1.0) << "names differing in case are different summaries";
  EXPECT_DOUBLE_EQ(s.GetValue("Hours"), 3.75);
  EXPECT_DOUBLE_EQ(s.GetValue("Unknown"), 0.0);
  EXPECT_EQ(s.Find("Unknown"), nullptr);
  s.Reset("Hours");
  s.Reset("Unknown");
  EXPECT_DOUBLE_EQ(s.GetValue("Hours"), 0.0);
  EXPECT_EQ(s.GetCount(), 2);
  EXPECT_EQ(s.FindOrCreate("Hours"), s.Find("Hours"));
}

TEST(ItemSummarizer, PublishedTotalsAreConstantExpressions) {
  TSeparatorScope point('.');
  TItemSummarizer s;
  s.AddValue("Hours", 3.75);
  tl::TExpressionTreePtr tree(new TdocExpressionTree("Employee"));
  tree->AddExpression("Pay", "Employee.Hours.Total * 10 + Employee.Hours");
  // With a name: a folder named after the summary is made; without: the summary's own name.
  TEmployeeIntf::AddSummaryToTree(tree.get(), s.Find("Hours"), "Total");
  auto *total = dynamic_cast<TdocExpression *>(tree->GetDataByPath("Employee.Hours.Total"));
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->ExpressionText(), "3.75");
  EXPECT_EQ(total->StateCount(), 0) << "no state until first evaluated or referenced";
  // The folder exists now, so the constant without a name cannot take the name "Hours".
  TEmployeeIntf::AddSummaryToTree(tree.get(), s.Find("Hours"), "");
  EXPECT_EQ(tree->GetDataByPath("Employee.Hours"), nullptr);
  s.AddValue("Days", 20);
  TEmployeeIntf::AddSummaryToTree(tree.get(), s.Find("Days"), "");
  auto *days = dynamic_cast<TdocExpression *>(tree->GetDataByPath("Employee.Days"));
  ASSERT_NE(days, nullptr);
  EXPECT_EQ(days->ExpressionText(), "20");
  // Publishing again keeps the first constant; changing the total later changes nothing.
  s.AddValue("Hours", 1);
  TEmployeeIntf::AddSummaryToTree(tree.get(), s.Find("Hours"), "Total");
  EXPECT_EQ(dynamic_cast<TdocExpression *>(tree->GetDataByPath("Employee.Hours.Total")), total);
  EXPECT_EQ(total->ExpressionText(), "3.75");
  TdocExpressionEvaluator ev;
  ev.SetContext(tree.get());
  tree->AddExpression("Worked", "Employee.Hours.Total * 8");
  EXPECT_DOUBLE_EQ(ev.Evaluate(dynamic_cast<TdocExpression *>(tree->GetDataByPath("Employee.Worked"))), 30.0);
}

TEST(ItemSummarizer, ObjectsDescribeThemselvesAsTrees) {
  TWagePeriod period;
  TdocTreeItem *sub = TEmployeeIntf::ExpressionTreeOf(&period);
  tl::TExpressionTreePtr tree(new TdocExpressionTree("Employee"));
  tree->InsertCopy(sub, true, false);
  sub->Release();
  TdocExpressionEvaluator ev;
  ev.SetContext(tree.get());
  EXPECT_EQ(ev.Evaluate(dynamic_cast<TdocExpression *>(tree->GetDataByPath("Employee.Period.Days"))), 21.0);

  TdocStringItem plain("x");
  try {
    TEmployeeIntf::AsTaxExprTreeItem(&plain);
    FAIL();
  } catch (const EIntfCastError &e) {
    EXPECT_EQ(e.Message(), "ITaxExprTreeItem interface not supported.");
  }
}
