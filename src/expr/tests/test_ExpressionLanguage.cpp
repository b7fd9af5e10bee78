// The expression language at a glance: one table of expression texts, each evaluated as the
// node Employee.Test of the tree below through the evaluator, with the value it gives or the
// numbered message it fails with (the exception's text and the message posted to the sink).
//
//   Employee           (the tree root)
//     Age    = 42
//     Hours  = 38
//     Wage   = 12.5
//     Nothing = nil
//     Broken = 1 +
//     Car               (a folder without expression)
//       Value = 25000
//     Test   = <the case's text>
//
// The program runs with Dutch settings (decimal ","); numbers inside expression texts still
// use ".".

#include <gtest/gtest.h>

#include <cmath>

#include "expr/docExpression.h"
#include "expr/docExpressionMessages.h"

namespace {

constexpr int NoMessage = 0;

struct TLanguageCase {
  const char *Text;
  double Value;            // the value, when the case evaluates
  int Message;             // the message the case fails with or warns with; 0 for none
  const char *MessageText; // that message's text exactly
  int Decimals = 2;
  uint8_t Mode = 0;
};

// Errors fail the evaluation with the message's text as exception message; warnings (numbers
// from 100001 to 100002) are posted and the value still comes back.
bool IsWarning(int number) { return number >= 100001 && number <= 100002; }

const TLanguageCase Cases[] = {
    // ---- numbers, comments, white space
    {"42", 42, NoMessage, ""},
    {"(* note *) 2", 2, NoMessage, ""},
    {"1 (* one *) + (* two *) 2", 3, NoMessage, ""},
    {"1E5", 100000, NoMessage, ""},
    {"1e5", 100000, NoMessage, ""},
    {"2.5E-3", 0.0025, NoMessage, ""},
    {"  \t\r\n 7 \n", 7, NoMessage, ""},
    {"", 0, 992001,
     "Syntax error in expression 'Employee.Test(1)': 'a number, '(', or an identifier' expected, but 'end of string' "
     "found."},
    {"   \t ", 0, 992001,
     "Syntax error in expression 'Employee.Test(1)': 'a number, '(', or an identifier' expected, but 'end of string' "
     "found."},
    {"(* open", 0, 991001, "Error in expression '(* open(1)', comment not terminated."},
    {"(* a\n **) 2", 0, 991001, "Error in expression '(* a\n **) 2(2)', comment not terminated."},
    {"1E+5", 0, 992001, "Syntax error in expression 'Employee.Test(1)': 'end of string' expected, but 'identifier' found."},
    {"1E-x", 0, 992027, "The referenced expression 'x' was not found in the context of 'Employee.Test'."},
    {"1 # 2", 0, 992001,
     "Syntax error in expression 'Employee.Test(1)': 'end of string or operator' expected, but '#' found."},
    {"1 €", 0, 992001,
     "Syntax error in expression 'Employee.Test(1)': 'end of string or operator' expected, but '€' found."},
    {"1 +\n\n", 0, 992001,
     "Syntax error in expression 'Employee.Test(3)': 'a number, '(', or an identifier' expected, but 'end of string' "
     "found."},
    {"'a'", 0, 992001,
     "Syntax error in expression 'Employee.Test(1)': 'a number, '(', or an identifier' expected, but ''' found."},
    // ---- arithmetic and precedence
    {"2 + 3 * 4", 14, NoMessage, ""},
    {"(2 + 3) * 4", 20, NoMessage, ""},
    {"10 - 4 - 3", 3, NoMessage, ""},
    {"24 / 4 / 2", 3, NoMessage, ""},
    {"-2 * 3", -6, NoMessage, ""},
    {"+2 - -3", 5, NoMessage, ""},
    {"10 % 250", 25, NoMessage, ""},
    {"Employee.Wage * Employee.Hours", 475, NoMessage, ""},
    {"- -1", 0, 992001,
     "Syntax error in expression 'Employee.Test(1)': 'a number, '(', or an identifier' expected, but '-' found."},
    {"1 / 0", 0, 3, "A division by zero was encountered when evaluating expression 'Employee.Test'."},
    {"(1 / 0) + 1", 0, 3, "A division by zero was encountered when evaluating expression 'Employee.Test'."},
    // ---- comparisons and logic
    {"3 => 2", 1, NoMessage, ""},
    {"3 =< 2", 0, NoMessage, ""},
    {"3 <> 2", 1, NoMessage, ""},
    {"0.1 + 0.2 = 0.3", 0, NoMessage, ""},
    {"not 1 = 2", 1, NoMessage, ""},
    {"not Employee.Age > 40 or true", 1, NoMessage, ""},
    {"not not true", 0, 992001,
     "Syntax error in expression 'Employee.Test(1)': 'a number, '(', or an identifier' expected, but 'not' found."},
    {"true <> false", 1, NoMessage, ""},
    {"true = 1", 0, 992020,
     "The '=' operator expects a Boolean operand, but '1' is a double operand in expression 'Employee.Test'."},
    {"1 < 2 < 3", 0, 992020,
     "The '<' operator expects a double operand, but '1 < 2' is a Boolean operand in expression 'Employee.Test'."},
    {"true + 1", 0, 992020,
     "The '+' operator expects a double operand, but 'True' is a Boolean operand in expression 'Employee.Test'."},
    {"- (1 > 0)", 0, 992020,
     "The '-' operator expects a double operand, but '( 1 > 0 )' is a Boolean operand in expression 'Employee.Test'."},
    {"false and Employee.Missing > 0", 0, NoMessage, ""},
    {"true or 1 / 0 > 1", 1, NoMessage, ""},
    {"true and 1 / 0 > 1", 0, 3, "A division by zero was encountered when evaluating expression 'Employee.Test'."},
    // ---- keywords ignore case; names do not
    {"IF 1 > 0 THEN 1 FI", 1, NoMessage, ""},
    {"Employee.round", 0, 992001,
     "Syntax error in expression 'Employee.Test(1)': 'identifier' expected, but 'Round' found."},
    {"employee.Age", 0, 992027, "The referenced expression 'employee.Age' was not found in the context of 'Employee.Test'."},
    // ---- conditionals
    {"if Employee.Age < 18 then 1 elseif Employee.Age < 65 then 2 else 3 fi", 2, NoMessage, ""},
    {"if 1 then 2 fi", 2, NoMessage, ""},
    {"if false then 2 fi", 0, 100001,
     "None of the guards of the conditional expression in 'Employee.Test' evaluated to True, resulting in a Nil "
     "value."},
    {"if Employee.Age > 40 then 1", 0, 992001,
     "Syntax error in expression 'Employee.Test(1)': 'fi' expected, but 'end of string' found."},
    {"if true then 1 else 2 elseif false then 3 fi", 0, 992001,
     "Syntax error in expression 'Employee.Test(1)': 'fi' expected, but 'elseif' found."},
    // ---- references and paths
    {"Employee.Age >= 40", 1, NoMessage, ""},
    {"Parent.Age >= 40", 1, NoMessage, ""},
    {"Parent.Car.Value / 1000", 25, NoMessage, ""},
    {"Employee.Car.Value * 2", 50000, NoMessage, ""},
    {"Self.Age", 0, 992027, "The referenced expression 'Employee.Test.Age' was not found in the context of 'Employee.Test'."},
    {"Employee.Missing", 0, 992027,
     "The referenced expression 'Employee.Missing' was not found in the context of 'Employee.Test'."},
    {"Employee.Car", 0, 992003,
     "The referenced expression 'Employee.Car' was found in the context of 'Employee.Test' but is not a valid "
     "TdocExpression instance."},
    {"Employee.Nothing", 0, 100002, "The expression 'Employee.Test' evaluated to Nil."},
    {"Employee.Broken + 1", 0, 992001,
     "Syntax error in expression 'Employee.Broken(1)': 'a number, '(', or an identifier' expected, but 'end of string' "
     "found."},
    {"Employee.1", 0, 992001, "Syntax error in expression 'Employee.Test(1)': 'identifier' expected, but 'number' found."},
    {"Employee.Test", 0, 992029, "A circular reference to expression 'Employee.Test' was encountered."},
    {"Exists(Employee.Missing)", 0, NoMessage, ""},
    {"Exists(Employee.Age)", 1, NoMessage, ""},
    {"Exists(Employee.Car)", 1, NoMessage, ""},
    {"Exists(1)", 0, 992001, "Syntax error in expression 'Employee.Test(1)': 'identifier' expected, but 'number' found."},
    // ---- rounding functions
    {"Round(2.345)", 2.35, NoMessage, ""},
    {"Round(2.345)", 2.3, NoMessage, "", 1},
    {"Round(2.344999, 2)", 2.34, NoMessage, ""},
    {"Round(-2.5, 0)", -3, NoMessage, ""},
    {"Round(0.499995, 0)", 1, NoMessage, ""},
    {"Round(0.49998, 0)", 0, NoMessage, ""},
    {"Round(1234.5, -2)", 1200, NoMessage, ""},
    {"RoundDown(2.9999999999999, 0)", 3, NoMessage, ""},
    {"RoundDown(2.99, 1)", 2.9, NoMessage, ""},
    {"RoundDown(-2.9999999999999, 0)", -3, NoMessage, ""},
    {"RoundDown(-2.99, 1)", -2.9, NoMessage, ""},
    {"RoundUp(2.00000000001, 0)", 2, NoMessage, ""},
    {"RoundUp(2.01, 0)", 3, NoMessage, ""},
    {"RoundUp(-2.5, 0)", -3, NoMessage, ""},
    {"RoundUp(-2.00000000001, 0)", -2, NoMessage, ""},
    {"Round(1, 2, 3)", 0, 992001, "Syntax error in expression 'Employee.Test(1)': ')' expected, but ',' found."},
    {"Round()", 0, 992001,
     "Syntax error in expression 'Employee.Test(1)': 'a number, '(', or an identifier' expected, but ')' found."},
    // ---- the evaluator's rounding of results: mode 1 half away from zero, 2 up, 3 down
    {"2.345", 2.345, NoMessage, "", 2, 0},
    {"2.345", 2.35, NoMessage, "", 2, 1},
    {"-2.345", -2.35, NoMessage, "", 2, 1},
    {"2.345", 2.34, NoMessage, "", 2, 3},
    {"-2.345", -2.34, NoMessage, "", 2, 3},
    {"1.0000000000001", 1.0, NoMessage, "", 2, 2},
    {"1.001", 1.01, NoMessage, "", 2, 2},
    {"-1.001", -1.01, NoMessage, "", 2, 2},
    {"0.28999999999999", 0.29, NoMessage, "", 2, 3},
    {"0.2899", 0.28, NoMessage, "", 2, 3},
    {"-0.28999999999999", -0.29, NoMessage, "", 2, 3},
    {"Employee.Wage / 3", 4.17, NoMessage, "", 2, 1},
};

class LanguageTree {
public:
  LanguageTree() : Tree(new TdocExpressionTree("Employee")) {
    Tree->AddExpression("Age", "42");
    Tree->AddExpression("Hours", "38");
    Tree->AddExpression("Wage", "12.5");
    Tree->AddExpression("Nothing", "nil");
    Tree->AddExpression("Broken", "1 +");
    Tree->AddChild("Car", nullptr);
    Tree->AddExpressionAt("Car", "Value", "25000");
  }
  tl::TExpressionTreePtr Tree;
};

std::string Describe(const TLanguageCase &c) {
  return std::string("expression \"") + c.Text + "\" (decimals " + std::to_string(c.Decimals) + ", mode " +
         std::to_string(c.Mode) + ")";
}

} // namespace

TEST(ExpressionLanguage, CaseTable) {
  for (const TLanguageCase &c : Cases) {
    SCOPED_TRACE(Describe(c));
    LanguageTree t;
    ASSERT_TRUE(t.Tree->AddExpression("Test", c.Text));
    auto *test = static_cast<TdocExpression *>(t.Tree->GetDataByPath("Employee.Test"));
    tl::TExpressionMessageList sink;
    TdocExpressionEvaluator ev(&sink);
    ev.SetContext(t.Tree.get());
    ev.SetDecimals(c.Decimals);
    ev.SetRoundingMode(c.Mode);

    if (c.Message == NoMessage || IsWarning(c.Message)) {
      double v = 0;
      try {
        v = ev.Evaluate(test);
      } catch (const Exception &e) {
        ADD_FAILURE() << "raised: " << e.Message();
        continue;
      }
      EXPECT_NEAR(v, c.Value, 1e-12);
      EXPECT_EQ(sink.CountOf(3) + sink.CountOf(992001) + sink.CountOf(992020) + sink.CountOf(992027), 0);
      if (IsWarning(c.Message)) {
        const auto *m = sink.Last(c.Message);
        ASSERT_NE(m, nullptr) << "no warning " << c.Message;
        EXPECT_EQ(m->Text, c.MessageText);
        EXPECT_EQ(m->Kind, mtdocWarning);
      } else {
        EXPECT_EQ(sink.CountOf(100001) + sink.CountOf(100002), 0);
      }
      continue;
    }

    try {
      double v = ev.Evaluate(test);
      ADD_FAILURE() << "evaluated to " << v << " instead of failing with " << c.Message;
    } catch (const EdocExpressionException &e) {
      EXPECT_EQ(e.Message(), c.MessageText);
      if (c.Message == 991001) {
        // The scanner's message is formatted only, never posted.
        EXPECT_EQ(sink.Count(), 0);
      } else {
        const auto *m = sink.Last(c.Message);
        ASSERT_NE(m, nullptr) << "message " << c.Message << " not posted; exception: " << e.Message();
        EXPECT_EQ(m->Kind, mtdocError);
        EXPECT_EQ(m->Text, e.Message());
      }
    }
  }
}

// The same texts written back: the parse tree renders what it understood.
TEST(ExpressionLanguage, TextsRenderAsParsed) {
  struct {
    const char *Text;
    const char *Rendered;
  } const cases[] = {
      {"if a then 1 elseif b then 2 else 3 fi", "if a then 1 elseif b then 2 else 3 fi"},
      {"IF a THEN 1 FI", "if a then 1 fi"},
      {"-x", "- x"},
      {"Round(x)", "Round( x, 2 )"},
      {"RoundUp(x, 0)", "RoundUp( x, 0 )"},
      {"Exists(a.b)", "Exists( a.b )"},
      {"(1 + 2) * 3", "( 1 + 2 ) * 3"},
      {"not a = b", "not a = b"},
      {"true or FALSE and nil", "True or False and nil"},
      {"2.5E-3 + 1e5", "2.5E-3 + 1e5"},
      {"3 => 2", "3 >= 2"},
      {"3 =< 2", "3 <= 2"},
      {"self.Age", "Self.Age"},
      {"parent.PARENT.x", "Parent.Parent.x"},
      {"10 % 250", "10 % 250"},
      {"a (* comment *) / b", "a / b"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Text);
    tl::TExpressionTreePtr tree(new TdocExpressionTree("T"));
    ASSERT_TRUE(tree->AddExpression("E", c.Text));
    auto *e = static_cast<TdocExpression *>(tree->GetDataByPath("T.E"));
    TdocExpressionEvaluator ev;
    ev.SetContext(tree.get());
    ASSERT_TRUE(ev.Validate(e));
    EXPECT_EQ(e->CurrentState()->Root()->AsString(), c.Rendered);
  }
}

TEST(ExpressionLanguage, MultilineConditionalPutsBranchesOnTheirOwnLines) {
  tl::TExpressionTreePtr tree(new TdocExpressionTree("T"));
  tree->AddExpression("E", "if a then 1 else 2 fi");
  auto *e = static_cast<TdocExpression *>(tree->GetDataByPath("T.E"));
  TdocExpressionEvaluator ev;
  ev.SetContext(tree.get());
  ASSERT_TRUE(ev.Validate(e));
  EXPECT_EQ(e->CurrentState()->Root()->AsString(true), "if a then\r\n\t1\r\n\telse\r\n\t2\r\n\tfi");
}

// The argument check names the argument, its type, the declared type and the function.
TEST(ExpressionLanguage, ArgumentTypes) {
  tl::TExpressionTreePtr tree(new TdocExpressionTree("T"));
  tree->AddExpression("E", "Round(true, 1)");
  auto *e = static_cast<TdocExpression *>(tree->GetDataByPath("T.E"));
  TdocExpressionEvaluator ev;
  ev.SetContext(tree.get());
  try {
    ev.Evaluate(e);
    FAIL() << "no error";
  } catch (const EInvalidArgumentType &x) {
    EXPECT_EQ(x.ArgumentText, "True");
    EXPECT_EQ(x.ArgumentType, "Boolean");
    EXPECT_EQ(x.ExpectedType, "double");
    EXPECT_EQ(x.FunctionName, "Round");
  }
}

TEST(ExpressionLanguage, MalformedNumberFailsWithTheConversionError) {
  tl::TExpressionTreePtr tree(new TdocExpressionTree("T"));
  tree->AddExpression("E", "1.2.3 + 1");
  auto *e = static_cast<TdocExpression *>(tree->GetDataByPath("T.E"));
  TdocExpressionEvaluator ev;
  ev.SetContext(tree.get());
  EXPECT_THROW(ev.Evaluate(e), EConvertError);
  EXPECT_FALSE(ev.Validate(e));
}

// A division by zero leaves NaN in the node, so asking again without a change fails with the
// NaN message instead of answering a value.
TEST(ExpressionLanguage, FailedValueIsNotServedFromTheCache) {
  tl::TExpressionTreePtr tree(new TdocExpressionTree("T"));
  tree->AddExpression("Zero", "0");
  tree->AddExpression("E", "1 / T.Zero + 1");
  auto *e = static_cast<TdocExpression *>(tree->GetDataByPath("T.E"));
  tl::TExpressionMessageList sink;
  TdocExpressionEvaluator ev(&sink);
  ev.SetContext(tree.get());
  EXPECT_THROW(ev.Evaluate(e), EDivisionByZero);
  try {
    ev.Evaluate(e);
    FAIL() << "answered from the cache";
  } catch (const EInvalidNumber &x) {
    EXPECT_EQ(x.Message(),
              "The value of the current expression 'T.E' equals NaN preventing a proper to be performed with it.");
  }
  static_cast<TdocExpression *>(tree->GetDataByPath("T.Zero"))->SetExpressionText("4");
  EXPECT_DOUBLE_EQ(ev.Evaluate(e), 1.25);
}

TEST(ExpressionLanguage, DeepNestingIsRefusedNotOverflowed) {
  for (int depth : {200, 5000}) {
    std::string text = std::string(depth, '(') + "1" + std::string(depth, ')');
    std::string chain = "1";
    for (int i = 0; i < depth; ++i) chain += "+1";
    tl::TExpressionTreePtr tree(new TdocExpressionTree("T"));
    tree->AddExpression("Nested", text);
    tree->AddExpression("Chain", chain);
    TdocExpressionEvaluator ev;
    ev.SetContext(tree.get());
    for (const char *name : {"T.Nested", "T.Chain"}) {
      SCOPED_TRACE(std::string(name) + " depth " + std::to_string(depth));
      auto *e = static_cast<TdocExpression *>(tree->GetDataByPath(name));
      if (depth <= 200)
        EXPECT_EQ(ev.Evaluate(e), std::string(name) == "T.Nested" ? 1.0 : depth + 1.0);
      else
        EXPECT_THROW(ev.Evaluate(e), EInvalidExpression);
    }
  }
}
