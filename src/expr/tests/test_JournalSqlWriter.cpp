// The journal writer reads journal items out of a wage-journal tree as it is serialized.

#include <gtest/gtest.h>

#include "expr/docExpression.h"
#include "expr/docJournalSqlWriter.h"

namespace {

// Journal > group > item > (ID, Debet, ...): every node holds an expression.
struct TJournalTree {
  tl::TExpressionTreePtr Tree{new TdocExpressionTree("Journal")};
  void Group(const std::string &g) { Tree->AddExpression(g, "0"); }
  void Item(const std::string &g, const std::string &i, std::vector<std::pair<std::string, std::string>> parts) {
    Tree->AddExpressionAt(g, i, "0");
    for (auto &[name, text] : parts) Tree->AddExpressionAt(g + "." + i, name, text);
  }
  TJournalItems Write() {
    TdocJournalSqlWriter w("ignored.xml", 32768, true, nullptr, "root");
    w.WriteObject("ExpressionTree", Tree.get());
    w.Flush();
    TJournalItems out;
    for (auto &[k, v] : w.Items()) out.emplace(k, std::make_unique<TJournalItem>(*v));
    return out;
  }
};

} // namespace

TEST(JournalSqlWriter, ItemsCarryTheExpressionTextsOfTheirParts) {
  TJournalTree j;
  j.Group("Wages");
  j.Item("Wages", "R100", {{"ID", "100"}, {"Debet", "Employee.Gross"}, {"Credit", " 0 "}, {"Hours", "8"},
                           {"Days", "1"}, {"Base", "Employee.Base"}, {"Percentage", "2.5"}});
  j.Item("Wages", "Group", {{"ID", "1"}});
  j.Item("Wages", "Costs", {{"ID", "2"}});
  j.Group("Taxes");
  j.Item("Taxes", "R200", {{"id", "200"}, {"debet", "ignored"}, {"Credit", "Employee.Tax"}});
  const TJournalItems items = j.Write();
  ASSERT_EQ(items.size(), 2u);
  const TJournalItem &r100 = *items.at("Wages.R100");
  EXPECT_EQ(r100.Group, "Wages");
  EXPECT_EQ(r100.ID, 100);
  EXPECT_EQ(r100.Debet, "Employee.Gross");
  EXPECT_EQ(r100.Credit, " 0 ");
  EXPECT_EQ(r100.Hours, "8");
  EXPECT_EQ(r100.Days, "1");
  EXPECT_EQ(r100.Base, "Employee.Base");
  EXPECT_EQ(r100.Percentage, "2.5");
  // The last item of the tree is taken in too; "id" counts as ID, "debet" is no debit.
  const TJournalItem &r200 = *items.at("taxes.r200");
  EXPECT_EQ(r200.ID, 200);
  EXPECT_EQ(r200.Debet, "");
  EXPECT_EQ(r200.Credit, "Employee.Tax");
}

TEST(JournalSqlWriter, AnIdThatIsNoNumberStopsTheExport) {
  TJournalTree j;
  j.Group("Wages");
  j.Item("Wages", "R1", {{"ID", "Employee.Id"}});
  EXPECT_THROW(j.Write(), EConvertError);
}
