// The scanner's tokens and the message catalogue.

#include <gtest/gtest.h>

#include "expr/docExpressionMessages.h"
#include "expr/docExpressionScanner.h"

using namespace tl;

namespace {

std::vector<int> Kinds(const std::string &text) {
  TdocExpressionScanner s;
  s.SetText(text);
  std::vector<int> kinds;
  for (int guard = 0; guard < 100; ++guard) {
    int k = s.NextToken().Kind;
    kinds.push_back(k);
    if (k == tokEndOfString) break;
  }
  return kinds;
}

} // namespace

TEST(ExpressionScanner, TokenKinds) {
  struct {
    std::string Text;
    std::vector<int> Kinds;
  } const cases[] = {
      {"+-/*'%=(),.", {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 36}},
      {"< > <> <= >= => =<", {24, 25, 26, 27, 28, 28, 27, 36}},
      {"if then else elseif fi and or not true false", {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 36}},
      {"self parent Exists nil Round RoundDown RoundUp", {29, 30, 31, 32, 33, 34, 35, 36}},
      {"SELF rounddown _x1 x_2", {29, 34, 11, 11, 36}},
      {"1E+5", {1, 11, 2, 1, 36}},
      {"1E-x", {1, 3, 11, 36}},
      {"1.5.x", {1, 13, 11, 36}},
      {"3.", {1, 13, 36}},
      {"1e", {1, 11, 36}},
      {"#", {0, 36}},
      {"1 (* a (* b *) 2", {1, 1, 36}},
      {std::string("1\0 2", 4), {1, 36}}, // NUL ends the text wherever it stands
  };
  for (const auto &c : cases) EXPECT_EQ(Kinds(c.Text), c.Kinds) << c.Text;
}

TEST(ExpressionScanner, NumberTexts) {
  struct {
    const char *Text, *Number;
  } const cases[] = {{"1E5", "1E5"}, {"1e5", "1e5"}, {"2.5E-3", "2.5E-3"}, {"2.5e-3", "2.5E-3"},
                     {"1.2.3", "1.2.3"}, {"007", "007"}, {"1E-x", "1"}, {"12.x", "12"}};
  for (const auto &c : cases) {
    TdocExpressionScanner s;
    s.SetText(c.Text);
    TToken &t = s.NextToken();
    EXPECT_EQ(t.Kind, tokNumber) << c.Text;
    EXPECT_EQ(t.Text, c.Number) << c.Text;
  }
}

TEST(ExpressionScanner, KeywordsKeepTheirSpellingAndIgnoreCase) {
  TdocExpressionScanner s;
  s.SetText("ElseIf");
  TToken &t = s.NextToken();
  EXPECT_EQ(t.Kind, tokElseIf);
  EXPECT_EQ(t.Text, "ElseIf");
  EXPECT_TRUE(s.IsKeyword("EXISTS"));
  EXPECT_FALSE(s.IsKeyword("Exist"));
}

TEST(ExpressionScanner, CommentsCountLines) {
  TdocExpressionScanner s;
  s.SetText("(* one\ntwo\n*) x\n");
  EXPECT_EQ(s.NextToken().Kind, tokIdentifier);
  EXPECT_EQ(s.Line(), 3);
  EXPECT_EQ(s.NextToken().Kind, tokEndOfString);
  EXPECT_EQ(s.Line(), 4);
}

TEST(ExpressionScanner, TokenKindNames) {
  EXPECT_EQ(TokenKindName(0), "null symbol");
  EXPECT_EQ(TokenKindName(6), "'");
  EXPECT_EQ(TokenKindName(31), "Exists");
  EXPECT_EQ(TokenKindName(36), "end of string");
  EXPECT_EQ(TokenKindName(37), "unknown");
  EXPECT_EQ(TokenKindName(255), "unknown");
}

TEST(ExpressionMessages, CatalogueKindsTitlesAndSources) {
  struct {
    int Number;
    uint8_t Kind;
    const char *Title;
  } const rows[] = {{1, mtdocDebug, "Expression evaluated"},
                    {2, mtdocDebug, "Expression evaluated"},
                    {3, mtdocError, "Expression evaluated"},
                    {100001, mtdocWarning, "Expression evaluation warning"},
                    {100002, mtdocWarning, "Expression evaluation warning"},
                    {991001, mtdocError, "Scanner error"},
                    {992001, mtdocError, "Expression parse error"},
                    {992002, mtdocError, "Parser error"},
                    {992003, mtdocError, "Invalid expression reference"},
                    {992004, mtdocError, "Invalid expression type"},
                    {992010, mtdocError, "Invalid expression value"},
                    {992020, mtdocError, "Invalid operand type"},
                    {992027, mtdocError, "Expression reference not found"},
                    {992029, mtdocError, "Circular reference encountered"}};
  for (const auto &r : rows) {
    std::vector<TVarRec> args;
    if (r.Number == 1 || r.Number == 2) args = {"E", 1.5, "double"};
    else if (r.Number == 991001) args = {"x", 1};
    else if (r.Number == 992001) args = {"E", 2, "a", "b"};
    else if (r.Number == 992002) args = {"E", 2, "x"};
    else if (r.Number == 992020) args = {"+", "double", "x", "Boolean", "E"};
    else args = {"E", "F"};
    auto m = GetExpressionMessage(r.Number, "TSome.Method", args);
    EXPECT_EQ(GetMessageType(m.get()), r.Kind) << r.Number;
    EXPECT_EQ(m->Title(), r.Title) << r.Number;
    EXPECT_EQ(m->Number(), r.Number);
    EXPECT_EQ(m->Source(), "TSome.Method()");
    EXPECT_EQ(m->Text(), FormatExpressionMessage(r.Number, args)) << r.Number;
  }
  EXPECT_EQ(FormatExpressionMessage(992002, {"E", 2, "x"}), "Error in expression 'E(2): x': Identifier expected.");
  EXPECT_EQ(FormatExpressionMessage(992004, {"E", "x"}), "The expression 'E: x' has an invalid type.");
}

TEST(ExpressionMessages, UnknownNumbers) {
  auto m = GetExpressionMessage(999998, "TSome.Method", {});
  EXPECT_EQ(GetMessageType(m.get()), mtdocError);
  EXPECT_EQ(m->Number(), 999998);
  EXPECT_EQ(m->Source(), "GetMessage()");
  EXPECT_EQ(m->Title(), "No such message");
  EXPECT_EQ(m->Text(), "Message '999998' not found, not able to service caller 'TSome.Method()'.");
  EXPECT_EQ(FormatExpressionMessage(42, {}), "Message '000042' not found.");
}

TEST(ExpressionMessages, ResultDecimals) {
  int saved = ResultDecimals();
  SetResultDecimals(0);
  EXPECT_EQ(FormatExpressionMessage(1, {"E", 2.75, "double"}), "Expression 'E' evaluated to 3 (double)");
  SetResultDecimals(3);
  EXPECT_EQ(FormatExpressionMessage(2, {"E", 2.75, "double"}), "Expression 'E' evaluated to 2,750 (double) using the cache.");
  SetResultDecimals(-1);
  EXPECT_EQ(ResultDecimals(), 0) << "a negative count would break the format";
  SetResultDecimals(saved);
}

TEST(ExpressionMessages, PostWithoutSinkOnlyFormats) {
  EXPECT_EQ(PostExpressionMessage(nullptr, 3, "TDivideNode", "CalculateValue", {"X"}),
            "A division by zero was encountered when evaluating expression 'X'.");
  TExpressionMessageList sink;
  EXPECT_EQ(PostExpressionMessage(&sink, 3, "TDivideNode", "CalculateValue", {"X"}),
            "A division by zero was encountered when evaluating expression 'X'.");
  ASSERT_EQ(sink.Count(), 1);
  EXPECT_EQ(sink.Messages()[0].Source, "TDivideNode.CalculateValue()");
}
