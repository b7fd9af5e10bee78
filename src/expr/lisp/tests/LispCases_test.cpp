#include <gtest/gtest.h>

#include "expr/lisp/LispInterpeter.h"
#include "expr/lisp/LispReader.h"

// Lisp text evaluated through the registered keywords: the printed result, or the error that
// ends the run, and the report the status window receives.
using namespace LispInterpeter;

namespace {

struct TCase {
  const char *Source;
  const char *Expected; // the printed result, or "error: " and the message
  const char *Status;   // a line the status window must show ("" for none at all)
};

class LispCases : public ::testing::TestWithParam<TCase> {
protected:
  void SetUp() override {
    StartLispInterpreter();
    SetHost(&host);
  }
  void TearDown() override { SetHost(nullptr); }
  TMemoryLispHost host;
};

std::string Outcome(TLispReader &reader, const std::string &source) {
  try {
    auto result = reader.Evaluate(source);
    return TLispReader::Print(result.get());
  } catch (const ELispError &e) {
    return std::string("error: ") + e.what();
  }
}

TEST_P(LispCases, GivesItsResultAndReport) {
  const TCase &c = GetParam();
  TLispReader reader;
  host.Input = {"een regel"};
  EXPECT_EQ(Outcome(reader, c.Source), c.Expected) << c.Source;
  if (std::string(c.Status).empty()) {
    EXPECT_TRUE(host.StatusLines.empty()) << c.Source << ": " << (host.StatusLines.empty() ? "" : host.StatusLines[0]);
  } else {
    bool found = false;
    for (const auto &line : host.StatusLines) found = found || line == c.Status || line == "\n" + std::string(c.Status);
    EXPECT_TRUE(found) << c.Source << " should report " << c.Status;
  }
}

const TCase kArithmetic[] = {
    {"(+)", "0", ""},
    {"(*)", "1", ""},
    {"(+ 1 2.5 -0.5)", "3", ""},
    {"(+ 1 a 2)", "3", "Optellen : geen real2 String"},
    {"(+ 1 t)", "1", "Optellen : geen real2 String"},
    {"(- 10 3 2)", "5", ""},
    {"(- 5 a)", "5", "Aftrekken : geen real ,paramnum 1 String"},
    {"(- a 5)", "-5", "Aftrekken : geen realString"},
    {"(-)", "1", "Minus exception"},
    {"(* 2 3 x)", "6", "Vermenigvuldigen : geen real ,paramnum 3 String"},
    {"(/ 12 3 2)", "2", ""},
    {"(/ 12 0 2)", "6", "Delen door : is nul "},
    {"(/ 12 a 2)", "6", "Delen door : geen real "},
    {"(/ a 12 3)", "4", ""},
    {"(DIV 7 2)", "3", ""},
    {"(DIV -7 2)", "-3", ""},
    {"(DIV 7 a)", "0", "Divide : geen real"},
    {"(DIV 7 0)", "0", "Delen door : is nul "},
    {"(MOD 7 2)", "0.5", ""},
    {"(MOD 7 4)", "0.75", ""},
    {"(MOD 7 0)", "1", "Mod exception"},
    {"(MOD a 2)", "0", "Modu : geen real"},
    {"(TRUNC -2.7)", "-2", ""},
    {"(TRUNC a)", "0", "Trunc : geen realString"},
    {"(TRUNC 1e300)", "1", "Trunc exception"},
    {"(SQR 3)", "9", ""},
    {"(SQR T)", "0", "SQR : geen realBoolean"},
    {"(SQRT 16)", "4", ""},
    {"(SQRT -1)", "0", "SQRT : < als 0"},
    {"(SQRT a)", "0", "SQRT : geen realString"},
    {"(ABS -4.5)", "4.5", ""},
    {"(ABS T)", "0", "Absolute waarde : geen realBoolean"},
    {"(ABS 1 2)", "0", ""},
    {"(NEG 1)", "nil", ""},
};
INSTANTIATE_TEST_SUITE_P(Arithmetic, LispCases, ::testing::ValuesIn(kArithmetic));

const TCase kLogic[] = {
    {"(AND)", "T", ""},
    {"(OR)", "F", ""},
    {"(AND T F)", "F", ""},
    {"(OR F T)", "T", ""},
    {"(AND T 1)", "T", "AND : geen booleanGetal"},
    {"(OR F a)", "F", "Or : geen booleanString"},
    {"(NOT T)", "F", ""},
    {"(NOT 1)", "F", "NOT: geen booleanGetal"},
    {"(NOT T T)", "F", "NOT: TO MANY PARAMETERS"},
    {"(= \"a\" \"A\")", "F", ""},
    {"(= 2 2)", "T", ""},
    {"(= 1 \"1\")", "F", "= : niet van hetzelfde typeGetal <->String"},
    {"(<> 1 \"1\")", "T", ""},
    {"(<> a a)", "F", ""},
    {"(> 2 1)", "T", ""},
    {"(< \"a\" \"b\")", "T", ""},
    {"(>= 2 2)", "T", ""},
    {"(<= 3 2)", "F", ""},
    {"(> T F)", "F", ""},
    {"(> 1 a)", "F", "> : niet van hetzelfde typeGetal <->String"},
    {"(<= T 1)", "F", "<= : niet van hetzelfde typeBoolean <->Getal"},
    {"(TYPEOF 1.5 -12)", "T", ""},
    {"(TYPEOF \"x\" -12)", "F", ""},
    {"(TYPEOF \"x\" -13)", "T", ""},
    {"(COND F)", "F", ""},
    {"(PROGN (COND T) (EXIST COND))", "T", ""},
};
INSTANTIATE_TEST_SUITE_P(Logic, LispCases, ::testing::ValuesIn(kLogic));

const TCase kStrings[] = {
    {"(STRCAT \"ab\" \"cd\" e)", "\"abcde\"", ""},
    {"(STRCAT \"a\" 1)", "\"a\"", "Strcat : Real detected"},
    {"(STRCAT)", "void", ""},
    {"(STRCOPY \"abcdef\" 2 3)", "\"bcd\"", ""},
    {"(STRCOPY \"abcdef\" 5 9)", "\"ef\"", ""},
    {"(STRCOPY \"abc\" 1)", "\" \"", ""},
    {"(STRCOPY \"abc\" a 1)", "\"abc\"", ""},
    {"(STRDEL 2 3 \"abcdef\")", "\"aef\"", ""},
    {"(STRDEL 5 3 \"abcdef\")", "\"abcdef\"", "Kan gedeelte van string niet verwijderen -> string niet lang genoeg"},
    {"(TRIMLEFT \"   \")", "\" \"", ""},
    {"(TRIMLEFT \"  ab \")", "\"ab \"", ""},
    {"(TRIMRIGHT \" ab  \")", "\" ab\"", ""},
    {"(TRIMLEFT 1)", "nil", "Trimleft : Real detected"},
    {"(TRIMRIGHT 1)", "nil", "TrimRight : Real detected"},
    {"(TRIMLEFT)", "F", ""},
    {"(LOL \"ab\" 4 \"*\")", "\"ab**\"", ""},
    {"(LOR \"ab\" 4 \"*\")", "\"**ab\"", ""},
    {"(LOL \"abcdef\" 3 \"*\")", "\"abc\"", ""},
    {"(LOL 1 2 3)", "nil", "Line out left : verkeerde parameters"},
    {"(LOR 1 2 3)", "nil", "Lineout right : verkeerde parameters"},
    {"(LOL \"a\" 1e12 \"*\")", "nil", "Line out left : verkeerde parameters"},
    {"(MASK \"XX-X\" \"1234\")", "\"XX3X\"", ""},
    {"(MASK \"XX\" \"1234\")", "\"XX\"", ""},
    {"(ATOF \"12,5\")", "F", ""},
    {"(ATOF \"12.5\")", "12.5", ""},
    {"(FTOA 3.14159 8 2)", "\"    3.14\"", ""},
    {"(FTOA a 8 2)", "F", ""},
    {"(READLN)", "\"een regel\"", ""},
};
INSTANTIATE_TEST_SUITE_P(Strings, LispCases, ::testing::ValuesIn(kStrings));

const TCase kVariablesAndLists[] = {
    {"(SET HVH 2) (SET HVH 2) (+ HVH)", "4", ""},
    {"(SET AANT 3) (SET AANT 2) (+ AANT)", "6", ""},
    {"(SET X 2) (SET X 2) (+ X)", "2", ""},
    {"(SET a 1 b 2) (+ a b)", "3", ""},
    {"(SET a.b 5) (+ a.b 1)", "6", ""},
    {"(SET a)", "nil", "SETQ : aantal parameters klopt niet"},
    {"(SET 1 2)", "nil", "SETQ : variable naam is geen string"},
    {"(SETG 1 2)", "nil", "SETG : variable naam is geen string"},
    {"(SETG x 4) (* x x)", "16", ""},
    {"(EXIST nothing)", "F", ""},
    {"(SET y 1) (EXIST y)", "T", ""},
    {"(EXIST)", "F", "EXIST : aantal parameters klopt niet"},
    {"(LIST a 1 T)", "(\"a\" 1 T)", ""},
    {"(NTH 1 (LIST a b c))", "\"b\"", ""},
    {"(NTH 5 (LIST a))", "error: Fout bij NTH : List index out of bounds (5) (regel 1, kolom 2)", ""},
    {"(NTH a (LIST a))", "void", "Nth : par 1 is geen nummer"},
    {"(NTH 0 a)", "void", "Nth : par 2 is geen lijst"},
    {"(NTH 1)", "void", "Nth : Wrong number of parameters"},
    {"(LENGTH (LIST 1 2 3))", "3", ""},
    {"(LENGTH 1)", "void", "\nLength : parameter is geen lijst"},
    {"(LENGTH)", "void", "\nLength : wrong number of parameters"},
    {"(ASSOC a)", "error: Fout bij ASSOC : List index out of bounds (0) (regel 1, kolom 2)", ""},
    {"(ASSOC a b)", "1", "Assoc p2 is geen lijst"},
    {"(ASSOC)", "nil", ""},
    {"(SET l (LIST 1 2)) (LENGTH @l)", "2", ""},
    {"(SET l (LIST a b)) (NTH 1 @l)", "\"b\"", ""},
    {"(LENGTH @nergens)", "error: Onbekende variabele nergens (regel 1, kolom 9)", ""},
    {"(SET a.b 1) (SET a.c @a) (+ @a.c.b 1)", "2", ""},
    {"(SET a.b 1) (SET a.c @a) (EXIST a.c.c)", "F", ""},
    {"(SET a.b 1) (SET a.c (LIST @a)) (SET a.b 5) (NTH 0 @a.c)", "{b=1}", ""},
    {"(VARLISTFIRST 1 2 3)", "F", ""},
    {"(BOFVARLIST 1)", "F", ""},
};
INSTANTIATE_TEST_SUITE_P(VariablesAndLists, LispCases, ::testing::ValuesIn(kVariablesAndLists));

const TCase kControl[] = {
    {"(IF T 1 2)", "1", ""},
    {"(IF F 1 2)", "2", ""},
    {"(IF (> 2 1) \"ja\")", "\"ja\"", ""},
    {"(IF (> 1 2) \"ja\")", "nil", ""},
    {"(IF 5)", "5", ""},
    {"(WHILE F 1)", "nil", ""},
    {"(WHILE (NOT (EXIST klaar)) (SET klaar T) 7)", "7", ""},
    {"(PROGN 1 2 3)", "3", ""},
    {"(CASE 1 2)", "2", ""},
    {"(CASEINC)", "nil", ""},
    {"(PRINC \"a\" 1)", "T", ""},
    {"(SHOW \"hallo\")", "T", ""},
    {"(SHOW 1 2)", "F", ""},
    {"(DELAY 5)", "T", ""},
    {"(OPEN 1 2)", "nil", ""},
    {"(OPEN 1)", "F", ""},
    {"(CLOSE 1)", "T", ""},
    {"(BEEP)", "void", ""},
    {"; een opmerking\n(+ 1 ; nog een\n 2)", "3", ""},
    {"", "nil", ""},
};
INSTANTIATE_TEST_SUITE_P(Control, LispCases, ::testing::ValuesIn(kControl));

const TCase kFaults[] = {
    {"(+ 1 2", "error: Haakje sluiten ontbreekt (regel 1, kolom 1)", ""},
    {"(+ 1 2))", "error: Onverwacht haakje sluiten (regel 1, kolom 8)", ""},
    {"(STRCAT \"ab)", "error: String niet afgesloten (regel 1, kolom 9)", ""},
    {"(FOO 1)", "error: Onbekend sleutelwoord FOO (regel 1, kolom 2)", ""},
    {"(+ 1\n  (FOO))", "error: Onbekend sleutelwoord FOO (regel 2, kolom 4)", ""},
    {"(1 2)", "error: Lijst zonder sleutelwoord (regel 1, kolom 2)", ""},
    {"'(1 2)", "error: Onverwacht teken ' (regel 1, kolom 1)", ""},
    {"(IF T 1 2 3)", "error: IF : te veel delen (regel 1, kolom 2)", ""},
    {"(WHILE T 1)", "error: Te veel aanroepen (regel 1, kolom 2)", ""},
};
INSTANTIATE_TEST_SUITE_P(Faults, LispCases, ::testing::ValuesIn(kFaults));

TEST(LispReaderLimits, DeepNestingEndsInAnErrorNotACrash) {
  StartLispInterpreter();
  TMemoryLispHost host;
  SetHost(&host);
  TLispReader reader;
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "(+ ";
  EXPECT_EQ(Outcome(reader, deep), "error: Te diep genest (regel 1, kolom 301)");
  std::string closed;
  for (int i = 0; i < 60; ++i) closed += "(+ 1 ";
  closed += std::string(60, ')');
  EXPECT_EQ(Outcome(reader, closed), "60");
  SetHost(nullptr);
}

TEST(LispReaderLimits, AVariableNestsOnlySoDeep) {
  StartLispInterpreter();
  TMemoryLispHost host;
  SetHost(&host);
  TLispReader reader;
  std::string path = "a";
  for (int i = 0; i < 150; ++i) path += ".a";
  EXPECT_EQ(Outcome(reader, "(SET " + path + " 1)"), "nil");
  ASSERT_FALSE(host.StatusLines.empty());
  EXPECT_EQ(host.StatusLines.back(), "Set exception");
  SetHost(nullptr);
}

TEST(LispReaderLimits, PrincWritesOneLineToItsTarget) {
  StartLispInterpreter();
  struct TLines : TLispOutput {
    void AddLine(const std::string &t) override { Lines.push_back(t); }
    std::vector<std::string> Lines;
  } out;
  LispState().DefaultPrintOutput = &out;
  TLispReader reader;
  EXPECT_EQ(Outcome(reader, "(PRINC \"a\" 1 T (LIST 2 F))"), "T");
  EXPECT_EQ(Outcome(reader, "(PRINC)"), "T");
  LispState().DefaultPrintOutput = nullptr;
  ASSERT_EQ(out.Lines.size(), 1u);
  EXPECT_EQ(out.Lines[0], "a  1.00  T (  2.00  nil )\r\n");
}

} // namespace
