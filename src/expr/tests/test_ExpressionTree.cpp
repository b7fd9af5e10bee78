// Expressions kept in trees: names by path, caching and its invalidation, cycles, validation,
// the tree operations and the evaluator's settings.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "core/objects/docSerializeXML.h"
#include "expr/docExpression.h"
#include "expr/docExpressionMessages.h"

namespace {

TdocExpression *At(TdocTreeItem *tree, const std::string &path) {
  return dynamic_cast<TdocExpression *>(tree->GetDataByPath(path));
}

struct EmployeeTree {
  EmployeeTree() : Tree(new TdocExpressionTree("Employee")), Ev(&Sink) {
    Tree->AddExpression("Age", "42");
    Tree->AddExpression("Senior", "Employee.Age >= 40");
    Ev.SetContext(Tree.get());
  }
  tl::TExpressionTreePtr Tree;
  tl::TExpressionMessageList Sink;
  TdocExpressionEvaluator Ev;
};

} // namespace

TEST(ExpressionCaching, ChangedTextRecomputesDependents) {
  EmployeeTree t;
  TdocExpression *senior = At(t.Tree.get(), "Employee.Senior");
  EXPECT_EQ(t.Ev.Evaluate(senior), 1.0);
  At(t.Tree.get(), "Employee.Age")->SetExpressionText("30");
  EXPECT_EQ(t.Ev.Evaluate(senior), 0.0);
  // The dependent kept its parse tree; only its cache went.
  EXPECT_FALSE(senior->CurrentState()->NeedsParse());
}

// The values in the traces are written with the program's decimal separator (Dutch here).
TEST(ExpressionCaching, SecondEvaluationComesFromTheCache) {
  EmployeeTree t;
  TdocExpression *senior = At(t.Tree.get(), "Employee.Senior");
  t.Ev.Evaluate(senior);
  // The referenced expression reports before the one that refers to it.
  ASSERT_EQ(t.Sink.Count(), 2);
  EXPECT_EQ(t.Sink.Messages()[0].Text, "Expression 'Senior Employee.Age' evaluated to 42,00 (double)");
  EXPECT_EQ(t.Sink.Messages()[1].Text, "Expression 'Senior Employee.Senior' evaluated to 1,00 (Boolean)");
  EXPECT_EQ(t.Sink.Messages()[1].Source, "TdocExpressionState.Evaluate()");
  EXPECT_EQ(t.Sink.Messages()[1].Kind, mtdocDebug);
  t.Sink.Clear();
  t.Ev.Evaluate(senior);
  ASSERT_EQ(t.Sink.Count(), 1);
  EXPECT_EQ(t.Sink.Messages()[0].Number, 2);
  EXPECT_EQ(t.Sink.Messages()[0].Text, "Expression 'Senior Employee.Senior' evaluated to 1,00 (Boolean) using the cache.");
}

TEST(ExpressionCaching, ChangedDecimalsOrModeRecompute) {
  tl::TExpressionTreePtr tree(new TdocExpressionTree("W"));
  tree->AddExpression("Rate", "1 / 3");
  tree->AddExpression("Pay", "W.Rate * 3");
  tl::TExpressionMessageList sink;
  TdocExpressionEvaluator ev(&sink);
  ev.SetContext(tree.get());
  ev.SetRoundingMode(1);
  TdocExpression *pay = At(tree.get(), "W.Pay");
  EXPECT_DOUBLE_EQ(ev.Evaluate(pay), 0.99); // Rate arrives rounded: 0.33 * 3
  ev.SetDecimals(4);
  sink.Clear();
  EXPECT_DOUBLE_EQ(ev.Evaluate(pay), 0.9999);
  EXPECT_EQ(sink.CountOf(2), 0) << "answered from the cache after the decimals changed";
  EXPECT_EQ(sink.Last(1)->Text, "Expression 'Pay W.Pay' evaluated to 0,9999 (double)");
  ev.SetRoundingMode(3);
  ev.SetDecimals(2);
  EXPECT_DOUBLE_EQ(ev.Evaluate(pay), 0.99);
  ev.SetRoundingMode(0);
  EXPECT_DOUBLE_EQ(ev.Evaluate(pay), 1.0);
  // The cached value itself stays unrounded.
  EXPECT_DOUBLE_EQ(pay->CurrentState()->CachedValue(), 1.0);
}

TEST(ExpressionCaching, ResultDecimalsZeroShowsNoDecimals) {
  EmployeeTree t;
  t.Ev.SetDecimals(0);
  t.Ev.Evaluate(At(t.Tree.get(), "Employee.Age"));
  EXPECT_EQ(t.Sink.Last(1)->Text, "Expression 'Age Employee.Age' evaluated to 42 (double)");
  t.Ev.SetDecimals(2);
}

TEST(ExpressionPaths, ParentAndSelfWorkFromTheFormulasOwnNode) {
  EmployeeTree t;
  TdocExpression *senior = At(t.Tree.get(), "Employee.Senior");
  senior->SetExpressionText("Parent.Age >= 40");
  EXPECT_EQ(t.Ev.Evaluate(senior), 1.0);
  senior->SetExpressionText("Self.Age >= 40");
  try {
    t.Ev.Evaluate(senior);
    FAIL();
  } catch (const EInvalidExpressionReference &e) {
    EXPECT_EQ(e.Message(),
              "The referenced expression 'Employee.Senior.Age' was not found in the context of 'Employee.Senior'.");
  }
  // Self reaches the node's own children.
  t.Tree->AddExpressionAtPath("Employee.Senior", "Age", "70");
  EXPECT_EQ(t.Ev.Evaluate(senior), 1.0);
}

TEST(ExpressionPaths, MissingReferenceIsFoundOnceItIsAdded) {
  EmployeeTree t;
  t.Tree->AddExpression("Bonus", "Employee.Extra * 2");
  TdocExpression *bonus = At(t.Tree.get(), "Employee.Bonus");
  EXPECT_THROW(t.Ev.Evaluate(bonus), EInvalidExpressionReference);
  EXPECT_TRUE(bonus->CurrentState()->NeedsParse());
  t.Tree->AddExpression("Extra", "21");
  EXPECT_EQ(t.Ev.Evaluate(bonus), 42.0);
}

TEST(ExpressionPaths, NoContextResolvesNothing) {
  EmployeeTree t;
  TdocExpressionEvaluator ev(&t.Sink);
  TdocExpression *senior = At(t.Tree.get(), "Employee.Senior");
  // In the evaluator's own name space the expression is named after itself alone.
  try {
    ev.Evaluate(senior);
    FAIL();
  } catch (const EInvalidExpressionReference &e) {
    EXPECT_EQ(e.Message(), "The referenced expression 'Employee.Age' was not found in the context of 'Senior'.");
  }
  EXPECT_EQ(t.Sink.CountOf(992027), 1);
  EXPECT_EQ(senior->StateCount(), 2);
}

TEST(ExpressionCycles, MutualReferencesRaiseCircularReference) {
  tl::TExpressionTreePtr tree(new TdocExpressionTree("T"));
  tree->AddExpression("A", "T.B + 1");
  tree->AddExpression("B", "T.A + 1");
  tl::TExpressionMessageList sink;
  TdocExpressionEvaluator ev(&sink);
  ev.SetContext(tree.get());
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_THROW(ev.Evaluate(At(tree.get(), "T.A")), ECircularReference);
    EXPECT_EQ(sink.CountOf(992029), attempt + 1);
  }
  // The flags are cleared again: once the cycle is broken it evaluates.
  At(tree.get(), "T.B")->SetExpressionText("1");
  EXPECT_EQ(ev.Evaluate(At(tree.get(), "T.A")), 2.0);
}

TEST(ExpressionValidation, SyntaxErrorGivesFalseAndOneMessagePerAttempt) {
  tl::TExpressionTreePtr tree(new TdocExpressionTree("T"));
  tree->AddExpression("A", "1 + * 2");
  tree->AddExpression("B", "T.A + 1");
  tl::TExpressionMessageList sink;
  TdocExpressionEvaluator ev(&sink);
  ev.SetContext(tree.get());
  TdocExpression *a = At(tree.get(), "T.A");
  EXPECT_FALSE(ev.Validate(a));
  EXPECT_FALSE(ev.Validate(a));
  EXPECT_EQ(sink.CountOf(992001), 2);
  EXPECT_TRUE(a->IsChecked(tree.get()));
  EXPECT_THROW(ev.Evaluate(a), EInvalidExpression);
  EXPECT_EQ(sink.CountOf(992001), 3);
  EXPECT_TRUE(ev.Validate(At(tree.get(), "T.B"))) << "B itself parses";
  EXPECT_THROW(ev.GetExpressionType(At(tree.get(), "T.B")), EInvalidExpression) << "typing B parses A";
  a->SetExpressionText("2");
  EXPECT_FALSE(a->IsChecked(tree.get()));
  EXPECT_TRUE(ev.Validate(a));
  EXPECT_EQ(ev.Evaluate(At(tree.get(), "T.B")), 3.0);
}

TEST(ExpressionValidation, TypesOfExpressions) {
  tl::TExpressionTreePtr tree(new TdocExpressionTree("T"));
  tree->AddExpression("N", "1");
  tree->AddExpression("B", "T.N > 0");
  tree->AddExpression("Z", "nil");
  tree->AddExpression("C", "if 1 then 2 fi");
  TdocExpressionEvaluator ev;
  ev.SetContext(tree.get());
  EXPECT_EQ(ev.GetExpressionType(At(tree.get(), "T.N")), TDouble);
  EXPECT_EQ(ev.GetExpressionType(At(tree.get(), "T.B")), TBoolean);
  EXPECT_EQ(ev.GetExpressionType(At(tree.get(), "T.Z")), TNil);
  // Its guard is not a boolean, so typing passes it over; evaluation only asks for its truth.
  EXPECT_EQ(ev.GetExpressionType(At(tree.get(), "T.C")), TNil);
  EXPECT_EQ(ev.Evaluate(At(tree.get(), "T.C")), 2.0);
  EXPECT_EQ(TypeName(TUnknown), "unkown");
  EXPECT_EQ(TypeName(TReference), "reference");
}

TEST(ExpressionTreeOperations, AddFailsWithoutTouchingAnything) {
  EmployeeTree t;
  auto *spare = new TdocExpression("Age", "99");
  EXPECT_FALSE(t.Tree->AddExpressionObject(spare)) << "name taken";
  EXPECT_EQ(spare->StateCount(), 0);
  EXPECT_FALSE(t.Tree->AddExpressionObjectAtPath("Employee.Nowhere", spare));
  EXPECT_FALSE(t.Tree->AddExpressionAt("Nowhere", "X", "1"));
  EXPECT_FALSE(t.Tree->AddExpression("Age", "7"));
  EXPECT_EQ(At(t.Tree.get(), "Employee.Age")->ExpressionText(), "42");
  // Still the caller's, and intact.
  EXPECT_EQ(spare->ExpressionText(), "99");
  TdocItem::FreeOrRelease(spare);
}

TEST(ExpressionTreeOperations, StatesAreNamedByFullPath) {
  tl::TExpressionTreePtr tree(new TdocExpressionTree("Root", "Total", "Root.Part.A + 1"));
  ASSERT_TRUE(tree->AddChild("Part", nullptr));
  ASSERT_TRUE(tree->AddExpressionAt("Part", "A", "41"));
  ASSERT_TRUE(tree->AddExpressionObjectAtPath("Root.Part", new TdocExpression("B", "Parent.A")));
  EXPECT_EQ(At(tree.get(), "Root.Part.A")->CurrentState()->Name(), "Root.Part.A");
  EXPECT_EQ(At(tree.get(), "Root.Part.B")->CurrentState()->Name(), "Root.Part.B");
  auto *total = dynamic_cast<TdocExpression *>(tree->Data());
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->CurrentState()->Name(), "Root");
  TdocExpressionEvaluator ev;
  ev.SetContext(tree.get());
  EXPECT_EQ(ev.Evaluate(total), 42.0);
  EXPECT_EQ(ev.Evaluate(At(tree.get(), "Root.Part.B")), 41.0);
}

TEST(ExpressionTreeOperations, RemovingANodeResetsWhatReferredToIt) {
  EmployeeTree t;
  TdocExpression *senior = At(t.Tree.get(), "Employee.Senior");
  EXPECT_EQ(t.Ev.Evaluate(senior), 1.0);
  EXPECT_FALSE(t.Tree->RemoveAtPath("Employee")) << "the root never goes";
  EXPECT_TRUE(t.Tree->RemoveAtPath("Employee.Age"));
  EXPECT_EQ(t.Tree->FindItem("Employee.Age"), nullptr);
  EXPECT_TRUE(senior->CurrentState()->NeedsParse());
  EXPECT_THROW(t.Ev.Evaluate(senior), EInvalidExpressionReference);
  t.Tree->AddExpression("Age", "39");
  EXPECT_EQ(t.Ev.Evaluate(senior), 0.0);
}

TEST(ExpressionTreeOperations, ReplacedExpressionIsUsedByDependents) {
  EmployeeTree t;
  TdocExpression *senior = At(t.Tree.get(), "Employee.Senior");
  EXPECT_EQ(t.Ev.Evaluate(senior), 1.0);
  EXPECT_TRUE(t.Tree->ReplaceExpression("Employee.Age", new TdocExpression("Age", "12")));
  EXPECT_EQ(At(t.Tree.get(), "Employee.Age")->CurrentState()->Name(), "Employee.Age");
  EXPECT_EQ(t.Ev.Evaluate(senior), 0.0);
  EXPECT_FALSE(t.Tree->ReplaceExpression("Employee.None", nullptr));
}

TEST(ExpressionTreeOperations, InsertCopyMakesNewExpressions) {
  tl::TExpressionTreePtr source(new TdocExpressionTree("Period"));
  source->AddExpression("Days", "21");
  source->AddChild("Hours", nullptr);
  source->AddExpressionAt("Hours", "Normal", "Employee.Period.Days * 8");
  EmployeeTree t;
  ASSERT_TRUE(t.Tree->InsertCopy(source.get(), true, false));
  TdocExpression *copy = At(t.Tree.get(), "Employee.Period.Hours.Normal");
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, At(source.get(), "Period.Hours.Normal"));
  EXPECT_EQ(copy->CurrentState()->Name(), "Employee.Period.Hours.Normal");
  EXPECT_EQ(t.Ev.Evaluate(copy), 168.0);
  // Again: the names are taken.
  EXPECT_THROW(t.Tree->InsertCopy(source.get(), true, false), EDuplicateTreeItem);
  EXPECT_FALSE(t.Tree->InsertCopy(source.get(), true, true));
  // Without its root, the source's children land directly below the target.
  ASSERT_TRUE(t.Tree->InsertCopyAtRelativePath("Period.Hours", source.get(), false, false));
  EXPECT_NE(At(t.Tree.get(), "Employee.Period.Hours.Days"), nullptr);
  EXPECT_NE(At(t.Tree.get(), "Employee.Period.Hours.Hours.Normal"), nullptr);
}

// Each way of inserting a copy puts new expressions, named by their new paths, at its target.
TEST(ExpressionTreeOperations, EveryInsertCopyNameCopiesTheTree) {
  struct TCase {
    const char *Operation;
    std::function<bool(TdocExpressionTree *, TdocTreeItem *)> Insert;
    const char *CopiedPath;
  };
  const TCase cases[] = {
      {"InsertCopy", [](TdocExpressionTree *t, TdocTreeItem *s) { return t->InsertCopy(s, true, false); },
       "Employee.Period.Hours.Normal"},
      {"InsertCopyAtPath",
       [](TdocExpressionTree *t, TdocTreeItem *s) { return t->InsertCopyAtPath("Employee.Folder", s, true, false); },
       "Employee.Folder.Period.Hours.Normal"},
      {"InsertCopyAtRelativePath",
       [](TdocExpressionTree *t, TdocTreeItem *s) {
         return t->InsertCopyAtRelativePath("Folder", s, false, false);
       },
       "Employee.Folder.Hours.Normal"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Operation);
    tl::TExpressionTreePtr source(new TdocExpressionTree("Period"));
    source->AddExpression("Days", "21");
    source->AddChild("Hours", nullptr);
    source->AddExpressionAt("Hours", "Normal", "Parent.Parent.Days * 8");
    EmployeeTree t;
    ASSERT_TRUE(t.Tree->AddChild("Folder", nullptr));
    ASSERT_TRUE(c.Insert(t.Tree.get(), source.get()));
    TdocExpression *copy = At(t.Tree.get(), c.CopiedPath);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, At(source.get(), "Period.Hours.Normal"));
    EXPECT_EQ(copy->CurrentState()->Name(), c.CopiedPath);
    EXPECT_EQ(t.Ev.Evaluate(copy), 168.0);
    // A second copy finds its names taken.
    EXPECT_THROW(c.Insert(t.Tree.get(), source.get()), EDuplicateTreeItem);
  }
}

TEST(ExpressionTreeOperations, RemoveAtRelativePathResetsWhatReferredToIt) {
  EmployeeTree t;
  TdocExpression *senior = At(t.Tree.get(), "Employee.Senior");
  EXPECT_EQ(t.Ev.Evaluate(senior), 1.0);
  EXPECT_FALSE(t.Tree->RemoveAtRelativePath("None"));
  EXPECT_TRUE(t.Tree->RemoveAtRelativePath("Age"));
  EXPECT_EQ(t.Tree->FindItem("Employee.Age"), nullptr);
  EXPECT_THROW(t.Ev.Evaluate(senior), EInvalidExpressionReference);
}

TEST(ExpressionTreeOperations, CopyNodeToPathRefusesOtherObjects) {
  EmployeeTree t;
  TdocStringItem other("x");
  other.AddRef();
  EXPECT_THROW(t.Tree->CopyNodeToPath("Employee", "X", &other), EInvalidCast);
  EXPECT_TRUE(t.Tree->CopyNodeToPath("Employee", "Folder", nullptr));
  EXPECT_NE(t.Tree->FindItem("Employee.Folder"), nullptr);
}

// A tree parsed by one evaluator is evaluated by another after the first is gone.
TEST(ExpressionEvaluator, TreeOutlivesTheEvaluatorThatParsedIt) {
  EmployeeTree t;
  TdocExpression *senior = At(t.Tree.get(), "Employee.Senior");
  {
    TdocExpressionEvaluator first;
    first.SetContext(t.Tree.get());
    EXPECT_TRUE(first.Validate(senior));
  }
  TdocExpressionEvaluator second;
  second.SetContext(t.Tree.get());
  second.SetDecimals(1);
  EXPECT_EQ(second.Evaluate(senior), 1.0);
}

TEST(ExpressionEvaluator, NewEvaluatorDoesNotRoundButRoundStillDoes) {
  tl::TExpressionTreePtr tree(new TdocExpressionTree("T"));
  tree->AddExpression("A", "2.345");
  tree->AddExpression("B", "Round(T.A)");
  TdocExpressionEvaluator ev;
  ev.SetContext(tree.get());
  EXPECT_EQ(ev.RoundingMode(), 0);
  EXPECT_EQ(ev.Decimals(), 2);
  EXPECT_DOUBLE_EQ(ev.Evaluate(At(tree.get(), "T.A")), 2.345);
  EXPECT_DOUBLE_EQ(ev.Evaluate(At(tree.get(), "T.B")), 2.35);
}

TEST(ExpressionEvaluator, ApplyRoundingModes) {
  struct {
    uint8_t Mode;
    double In, Out;
  } const cases[] = {{0, 2.345, 2.345}, {1, 2.345, 2.35},  {1, -2.345, -2.35}, {2, 2.341, 2.35},
                     {2, -2.341, -2.35}, {3, 2.349, 2.34}, {3, -2.349, -2.34}, {7, 2.345, 2.345}};
  for (const auto &c : cases) EXPECT_DOUBLE_EQ(ApplyRounding(2, c.Mode, c.In), c.Out) << int(c.Mode) << " " << c.In;
}

TEST(ExpressionNames, ValidNames) {
  for (const char *bad : {"Round", "nil", "IF", "1a", "a-b", "", "___Temporary_Tree_Item2", "a.b"})
    EXPECT_FALSE(TdocExpression::IsValidName(bad)) << bad;
  for (const char *good : {"_a1", "Age", "x", "Rounded", "__temp"}) EXPECT_TRUE(TdocExpression::IsValidName(good)) << good;
}

TEST(ExpressionNames, MakeValidNameAlwaysGivesAValidName) {
  struct {
    const char *In, *Out;
  } const cases[] = {{"Round", "_Round"}, {"1a", "_1a"},      {"a-b", "ab"},        {"", "__no_name"},
                     {"-1a", "_1a"},      {"-round", "_round"}, {"---", "__no_name"}, {"Age", "Age"},
                     {"___temporary_tree_item", "____temporary_tree_item"}};
  for (const auto &c : cases) {
    EXPECT_EQ(TdocExpression::MakeValidName(c.In), c.Out) << c.In;
    EXPECT_TRUE(TdocExpression::IsValidName(TdocExpression::MakeValidName(c.In))) << c.In;
  }
  EXPECT_EQ(TdocExpression::TemporaryItemName(), "___temporary_tree_item");
}

TEST(ExpressionStates, OneStatePerContext) {
  EmployeeTree t;
  TdocExpression *age = At(t.Tree.get(), "Employee.Age");
  EXPECT_EQ(age->StateCount(), 1);
  EXPECT_EQ(age->GetContext(), t.Tree.get());
  TdocExpressionEvaluator elsewhere;
  EXPECT_EQ(elsewhere.Evaluate(age), 42.0);
  EXPECT_EQ(age->StateCount(), 2);
  EXPECT_EQ(age->GetContext(), nullptr);
  EXPECT_TRUE(age->IsCalculated(nullptr));
  EXPECT_FALSE(age->IsCalculated(t.Tree.get()));
  EXPECT_TRUE(age->RemoveState(nullptr));
  EXPECT_FALSE(age->RemoveState(nullptr));
  EXPECT_EQ(age->CurrentState(), nullptr);
  EXPECT_EQ(age->StateCount(), 1);
}

// The states are rebuilt by path when a tree was put together node by node, as a reader does.
TEST(ExpressionStates, AttachStatesNamesEveryExpressionByItsPath) {
  tl::TExpressionTreePtr tree(new TdocExpressionTree("E"));
  tree->AddChild("A", new TdocExpression("A", "E.B.C * 2"));
  tree->AddChild("B", nullptr);
  tree->AddChildAtPath("E.B", "C", new TdocExpression("C", "21"));
  tree->AttachStates();
  EXPECT_EQ(At(tree.get(), "E.B.C")->CurrentState()->Name(), "E.B.C");
  TdocExpressionEvaluator ev;
  ev.SetContext(tree.get());
  EXPECT_EQ(ev.Evaluate(At(tree.get(), "E.A")), 42.0);
}

// A tree written as XML and read back: only names and texts travel; reading gives every
// expression its state by full path, parsed on first use.
TEST(ExpressionTreeSerialization, XmlRoundTripResolvesReferencesByPath) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("expr_xml_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / "tree.xml").string();
  {
    tl::TExpressionTreePtr tree(new TdocExpressionTree("Employee"));
    tree->AddExpression("Age", "42");
    tree->AddChild("Rules", nullptr);
    tree->AddExpressionAt("Rules", "Senior", "Employee.Age >= 40 and Parent.Parent.Age < 65");
    TdocExpressionEvaluator ev;
    ev.SetContext(tree.get());
    ev.Evaluate(At(tree.get(), "Employee.Rules.Senior"));
    TdocXMLWriter w(file, "Trees", nullptr, true);
    w.WriteObject("Tree", tree.get());
    w.Flush();
  }
  TdocXMLReader r(file, "Trees", nullptr);
  ASSERT_TRUE(r.Loaded());
  TObject *read = r.ReadObject("Tree");
  tl::TExpressionTreePtr back(dynamic_cast<TdocExpressionTree *>(read));
  ASSERT_NE(back, nullptr) << (read ? read->ClassName() : "nil");
  EXPECT_EQ(back->Name(), "Employee");
  TdocExpression *senior = At(back.get(), "Employee.Rules.Senior");
  ASSERT_NE(senior, nullptr);
  EXPECT_EQ(senior->ExpressionText(), "Employee.Age >= 40 and Parent.Parent.Age < 65");
  ASSERT_NE(senior->CurrentState(), nullptr);
  EXPECT_EQ(senior->CurrentState()->Name(), "Employee.Rules.Senior");
  EXPECT_TRUE(senior->CurrentState()->NeedsParse());
  TdocExpressionEvaluator ev;
  ev.SetContext(back.get());
  EXPECT_EQ(ev.Evaluate(senior), 1.0);
  At(back.get(), "Employee.Age")->SetExpressionText("70");
  EXPECT_EQ(ev.Evaluate(senior), 0.0);
  fs::remove_all(dir);
}

TEST(ExpressionCaching, SharedInputsRecomputeEveryPath) {
  tl::TExpressionTreePtr tree(new TdocExpressionTree("T"));
  tree->AddExpression("A", "1");
  tree->AddExpression("B", "T.A + 1");
  tree->AddExpression("C", "T.A * 2");
  tree->AddExpression("D", "T.B + T.C + T.A");
  TdocExpressionEvaluator ev;
  ev.SetContext(tree.get());
  EXPECT_EQ(ev.Evaluate(At(tree.get(), "T.D")), 5.0);
  At(tree.get(), "T.A")->SetExpressionText("10");
  EXPECT_FALSE(At(tree.get(), "T.D")->IsCalculated(tree.get()));
  EXPECT_EQ(ev.Evaluate(At(tree.get(), "T.D")), 41.0);
  At(tree.get(), "T.A")->SetExpressionText("2");
  EXPECT_EQ(ev.Evaluate(At(tree.get(), "T.C")), 4.0);
  EXPECT_EQ(ev.Evaluate(At(tree.get(), "T.D")), 9.0);
}

// An expression kept outside the trees, evaluated per employee tree: each tree that goes takes
// its state along, so the next tree never gets an answer cached for the previous one.
TEST(ExpressionStates, ATreeTakesTheStatesOfItsNameSpaceAlong) {
  auto *journal = new TdocExpression("Journal", "Employee.Pay * 2");
  journal->AddRef();
  TdocExpressionEvaluator ev;
  for (int pay : {1, 5, 7}) {
    tl::TExpressionTreePtr tree(new TdocExpressionTree("Employee"));
    tree->AddExpression("Pay", std::to_string(pay));
    ev.SetContext(tree.get());
    EXPECT_EQ(ev.Evaluate(journal), 2.0 * pay);
    EXPECT_EQ(journal->StateCount(), 1);
    tree.reset();
    EXPECT_EQ(journal->StateCount(), 0);
  }
  journal->Release();
}

// A state outside the tree that refers into it is reset when the tree goes, not left with a
// link to a freed state.
TEST(ExpressionStates, ExpressionOutsideTheTreeLosesItsLinks) {
  tl::TExpressionTreePtr other(new TdocExpressionTree("Other"));
  other->AddExpression("X", "1");
  auto *outside = static_cast<TdocExpression *>(other->GetDataByPath("Other.X"));
  {
    tl::TExpressionTreePtr tree(new TdocExpressionTree("Employee"));
    tree->AddExpression("Pay", "3");
    TdocExpressionEvaluator ev;
    ev.SetContext(tree.get());
    outside->SetExpressionText("Employee.Pay + 1");
    EXPECT_EQ(ev.Evaluate(outside), 4.0);
  }
  TdocExpressionEvaluator ev;
  ev.SetContext(other.get());
  EXPECT_THROW(ev.Evaluate(outside), EInvalidExpressionReference);
}

namespace {

// Walks a parse tree through the visitor, writing down what it met; a reference shows as the
// root of the expression it refers to.
class TNodeRecorder : public tl::IExpressionNodeVisitor {
public:
  std::vector<std::string> Seen;
  void Walk(TExpressionNode *n) {
    for (int i = 0; i < n->ChildCount(); ++i) n->Child(i)->Accept(this);
  }
  void Note(const char *what, TExpressionNode *n) {
    Seen.push_back(what);
    Walk(n);
  }
  void VisitAnd(TAndNode *n) override { Note("and", n); }
  void VisitOr(TOrNode *n) override { Note("or", n); }
  void VisitConditional(TConditionalNode *n) override { Note("if", n); }
  void VisitAdd(TAddNode *n) override { Note("+", n); }
  void VisitDivide(TDivideNode *n) override { Note("/", n); }
  void VisitMultiply(TMultiplyNode *n) override { Note("*", n); }
  void VisitPercentage(TPercentageNode *n) override { Note("%", n); }
  void VisitSubtract(TSubtractNode *n) override { Note("-", n); }
  void VisitExists(TExistsFunctionNode *n) override { Note("Exists", n); }
  void VisitRound(TRoundFunctionNode *n) override { Note("Round", n); }
  void VisitRoundDown(TRoundDownFunctionNode *n) override { Note("RoundDown", n); }
  void VisitRoundUp(TRoundUpFunctionNode *n) override { Note("RoundUp", n); }
  void VisitPath(TExpressionPathNode *n) override { Seen.push_back("path " + n->FullPath()); }
  void VisitReference(TExpressionReferenceNode *n) override { Seen.push_back("reference"); }
  void VisitNil(TNilNode *n) override { Seen.push_back("nil"); }
  void VisitFalse(TFalseNode *n) override { Seen.push_back("false"); }
  void VisitNumber(TNumberNode *n) override { Seen.push_back(n->Text()); }
  void VisitTrue(TTrueNode *n) override { Seen.push_back("true"); }
  void VisitEqual(TEqualNode *n) override { Note("=", n); }
  void VisitGreaterThan(TGreaterThanNode *n) override { Note(">", n); }
  void VisitGreaterThanOrEqual(TGreaterThanOrEqualNode *n) override { Note(">=", n); }
  void VisitLessThan(TLessThanNode *n) override { Note("<", n); }
  void VisitLessThanOrEqual(TLessThanOrEqualNode *n) override { Note("<=", n); }
  void VisitNotEqual(TNotEqualNode *n) override { Note("<>", n); }
  void VisitNot(TNotNode *n) override { Note("not", n); }
  void VisitMinus(TMinusNode *n) override { Note("neg", n); }
  void VisitPlus(TPlusNode *n) override { Note("pos", n); }
};

} // namespace

TEST(ExpressionVisitor, ReferencesLeadIntoTheReferencedExpression) {
  tl::TExpressionTreePtr tree(new TdocExpressionTree("T"));
  tree->AddExpression("A", "1 * 3");
  tree->AddExpression("B", "T.A + Round(-2) - Exists(T.A)");
  TdocExpressionEvaluator ev;
  ev.SetContext(tree.get());
  TdocExpression *b = At(tree.get(), "T.B");
  ASSERT_TRUE(ev.Validate(b));
  TNodeRecorder r;
  b->CurrentState()->Root()->Accept(&r);
  EXPECT_EQ(r.Seen, (std::vector<std::string>{"-", "+", "*", "1", "3", "Round", "neg", "2", "2", "Exists",
                                              "path T.A"}));
}

TEST(ExpressionVisitor, CircularReferencesAreCaught) {
  tl::TExpressionTreePtr tree(new TdocExpressionTree("T"));
  tree->AddExpression("A", "T.B");
  tree->AddExpression("B", "T.A");
  tl::TExpressionMessageList sink;
  TdocExpressionEvaluator ev(&sink);
  ev.SetContext(tree.get());
  TdocExpression *a = At(tree.get(), "T.A");
  ASSERT_TRUE(ev.Validate(a));
  TNodeRecorder r;
  EXPECT_THROW(a->CurrentState()->Root()->Accept(&r), ECircularReference);
  EXPECT_EQ(sink.CountOf(992029), 1);
}

// A chain of references is followed to a depth no calculation reaches; beyond it the
// evaluation is refused instead of exhausting the stack.
TEST(ExpressionCycles, OverlongReferenceChainIsRefused) {
  for (int length : {900, 1500}) {
    SCOPED_TRACE(length);
    tl::TExpressionTreePtr tree(new TdocExpressionTree("T"));
    tree->AddExpression("A0", "1");
    for (int i = 1; i < length; ++i)
      tree->AddExpression("A" + std::to_string(i), "T.A" + std::to_string(i - 1) + " + 1");
    TdocExpressionEvaluator ev;
    ev.SetContext(tree.get());
    TdocExpression *last = At(tree.get(), "T.A" + std::to_string(length - 1));
    if (length < 1000)
      EXPECT_EQ(ev.Evaluate(last), length);
    else
      EXPECT_THROW(ev.Evaluate(last), tl::EExpressionTooDeep);
  }
}

namespace {

// Formulas C0..C(n-1) that all depend on input T.I0 (Ck = 2 * I0 + k) and formulas D1..Dm that
// depend on T.I1 alone (Dj = I1 * j).
struct TDependencyTree {
  TDependencyTree(int chained, int apart) : Tree(new TdocExpressionTree("T")), Ev(&Sink) {
    Tree->AddExpression("I0", "10");
    Tree->AddExpression("I1", "3");
    Tree->AddExpression("C0", "T.I0 * 2");
    for (int k = 1; k < chained; ++k)
      Tree->AddExpression("C" + std::to_string(k), "T.C" + std::to_string(k - 1) + " + 1");
    for (int j = 1; j <= apart; ++j) Tree->AddExpression("D" + std::to_string(j), "T.I1 * " + std::to_string(j));
    Ev.SetContext(Tree.get());
    for (int k = 0; k < chained; ++k) Chained.push_back(At(Tree.get(), "T.C" + std::to_string(k)));
    for (int j = 1; j <= apart; ++j) Apart.push_back(At(Tree.get(), "T.D" + std::to_string(j)));
  }
  TdocExpression *Input(int i) { return At(Tree.get(), "T.I" + std::to_string(i)); }
  // Every formula answers what its text says for inputs i0 and i1.
  void ExpectValues(double i0, double i1) {
    for (size_t k = 0; k < Chained.size(); ++k)
      ASSERT_EQ(Ev.Evaluate(Chained[k]), 2 * i0 + static_cast<double>(k)) << "C" << k;
    for (size_t j = 0; j < Apart.size(); ++j) ASSERT_EQ(Ev.Evaluate(Apart[j]), i1 * static_cast<double>(j + 1));
  }
  tl::TExpressionTreePtr Tree;
  tl::TExpressionMessageList Sink;
  TdocExpressionEvaluator Ev;
  std::vector<TdocExpression *> Chained, Apart;
};

} // namespace

// A change that most of the tree depends on does not walk the dependents again each time:
// over many changes the invalidations reach about as many states as one walk does.
TEST(ExpressionInvalidation, RepeatedChangeOfAnInputMostDependOnVisitsFewStates) {
  TDependencyTree t(200, 20);
  t.ExpectValues(10, 3);
  const uint64_t before = TdocExpressionState::InvalidationVisits();
  const int changes = 10;
  for (int c = 0; c < changes; ++c) {
    t.Input(0)->SetExpressionText(std::to_string(20 + c));
    t.ExpectValues(20 + c, 3);
  }
  const uint64_t visits = TdocExpressionState::InvalidationVisits() - before;
  EXPECT_GE(visits, 200u) << "the first change finds out how far it reaches";
  EXPECT_LT(visits, 2 * t.Chained.size()) << "later changes no longer visit each dependent";
}

// An input few formulas depend on keeps invalidating just those: the others answer from their
// caches.
TEST(ExpressionInvalidation, ChangeOfAnInputFewDependOnLeavesTheRestCached) {
  TDependencyTree t(20, 200);
  t.ExpectValues(10, 3);
  for (int c = 0; c < 3; ++c) {
    t.Input(0)->SetExpressionText(std::to_string(30 + c));
    for (TdocExpression *d : t.Apart) EXPECT_TRUE(d->IsCalculated(t.Tree.get()));
    for (TdocExpression *k : t.Chained) EXPECT_FALSE(k->IsCalculated(t.Tree.get()));
    t.ExpectValues(30 + c, 3);
  }
}

// After the whole tree was made to recompute, what it answers and reports is as after a walk:
// dependents are no longer calculated, a type that changed reaches them, and another tree keeps
// its caches.
TEST(ExpressionInvalidation, TreeWideRecomputationAnswersAsAWalkDoes) {
  TDependencyTree t(50, 5);
  TDependencyTree other(5, 5);
  t.ExpectValues(10, 3);
  other.ExpectValues(10, 3);
  t.Input(0)->SetExpressionText("11");
  t.ExpectValues(11, 3);
  // From here on the change of I0 goes tree-wide.
  t.Input(0)->SetExpressionText("12");
  for (TdocExpression *k : t.Chained) EXPECT_FALSE(k->IsCalculated(t.Tree.get()));
  EXPECT_FALSE(t.Chained.back()->CurrentState()->Calculated());
  t.ExpectValues(12, 3);
  for (TdocExpression *k : t.Chained) EXPECT_TRUE(k->IsCalculated(t.Tree.get()));

  t.Input(0)->SetExpressionText("1 > 0");
  EXPECT_THROW(t.Ev.Evaluate(t.Chained.back()), EInvalidOperandType);
  t.Input(0)->SetExpressionText("7");
  t.ExpectValues(7, 3);

  other.Sink.Clear();
  EXPECT_EQ(other.Ev.Evaluate(other.Chained.back()), 24.0);
  ASSERT_EQ(other.Sink.Count(), 1);
  EXPECT_EQ(other.Sink.Messages()[0].Number, 2) << "answered from the cache";
}
