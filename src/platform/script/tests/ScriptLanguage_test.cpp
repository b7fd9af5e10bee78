#include <gtest/gtest.h>

#include "platform/script/fsScript.h"

using namespace tl::script;

namespace {

// Runs a script under the global unit with a Print procedure that collects its output.
struct TRunResult {
  bool Compiled = false;
  std::string Output;
  std::string Error; // compile: "line:col message"; run: the exception text
  int ErrorLine = 0, ErrorCol = 0;
};

TRunResult RunSource(const std::string &source) {
  FormatSettings = TFormatSettings::English();
  FormatSettings.ShortDateFormat = "dd-mm-yyyy";
  FormatSettings.DateSeparator = '-';
  TRunResult r;
  TfsScript s;
  s.SetParent(&fsGlobalUnit());
  s.AddFunction("procedure Print(V: Variant)", [&r](TfsArgs &a) {
    r.Output += (r.Output.empty() ? "" : "|") + a[0].AsString();
    return TfsValue();
  });
  s.SetLines(source);
  r.Compiled = s.Compile();
  if (!r.Compiled) {
    r.Error = s.ErrorPos() + " " + s.ErrorMsg();
    r.ErrorLine = s.ErrorLine();
    r.ErrorCol = s.ErrorCol();
    return r;
  }
  try {
    s.Execute();
  } catch (const EfsRuntimeError &e) {
    r.Error = e.what();
    r.ErrorLine = e.Line;
  }
  return r;
}

struct TCase {
  const char *Name;
  const char *Source;
  const char *Output; // what Print wrote, joined by "|"
};

const TCase kRuns[] = {
    {"precedence", "begin Print(2 + 3 * 4); Print((2 + 3) * 4); Print(7 div 2); Print(7 mod 3); Print(-2 * -3) end.",
     "14|20|3|1|6"},
    {"float division", "begin Print(7 / 2); Print(1 shl 4); Print($FF shr 4); Print(6 xor 3) end.", "3.5|16|15|5"},
    {"boolean logic", "begin Print(not (1 > 2) and (3 >= 3)); Print((1 = 2) or (2 <> 2)); Print(True xor True) end.",
     "True|False|False"},
    {"strings", "var s: string; begin s := 'it''s'; s := s + #33 + #$41; Print(s); Print(Length(s)); Print(s[2]) end.",
     "it's!A|6|t"},
    {"string routines",
     "begin Print(Copy('abcdef', 2, 3)); Print(Pos('cd', 'abcdef')); Print(UpperCase('aB') + LowerCase('Cd'));"
     " Print(Trim('  x  ')); Print(IntToStr(42) + FloatToStr(1.5)); Print(StrToInt('12') + 1) end.",
     "bcd|3|ABcd|x|421.5|13"},
    {"format", "begin Print(Format('%d-%s-%.2f', [7, 'x', 2.5])) end.", "7-x-2.50"},
    {"var and const parameters",
     "procedure Swap(var a, b: Integer); var t: Integer; begin t := a; a := b; b := t end;\n"
     "function Twice(const x: Integer): Integer; begin Result := x * 2 end;\n"
     "var x, y: Integer; begin x := 1; y := 2; Swap(x, y); Print(x); Print(y); Print(Twice(21)) end.",
     "2|1|42"},
    {"function name as result and recursion",
     "function Fac(n: Integer): Integer; begin if n <= 1 then Fac := 1 else Fac := n * Fac(n - 1) end;\n"
     "begin Print(Fac(10)) end.",
     "3628800"},
    {"nested procedures see outer locals",
     "procedure Outer; var n: Integer; procedure Inner; begin n := n + 5 end; begin n := 1; Inner; Inner; Print(n) end;\n"
     "begin Outer end.",
     "11"},
    {"case with ranges and strings",
     "var i: Integer; begin for i := 1 to 4 do case i of 1: Print('one'); 2..3: Print('few'); else Print('many') end;\n"
     " case 'b' of 'a': Print('A'); 'b', 'c': Print('BC') end end.",
     "one|few|few|many|BC"},
    {"loops with break and continue",
     "var i, n: Integer; begin n := 0; for i := 10 downto 1 do begin if i = 8 then continue; if i = 5 then break; n := n + i end;"
     " Print(n); i := 0; while i < 3 do i := i + 1; Print(i); repeat i := i - 1 until i = 0; Print(i) end.",
     "32|3|0"},
    {"exit leaves the function with its value",
     "function F(x: Integer): string; begin Result := 'small'; if x > 10 then Exit('big'); Result := Result + '!' end;\n"
     "begin Print(F(1)); Print(F(20)) end.",
     "small!|big"},
    {"try except and finally",
     "var n: Integer; begin try n := 0; n := 10 div n except Print('caught ' + ExceptionMessage) end;\n"
     " try try raise Exception.Create('boom') finally Print('cleanup') end except on E: Exception do Print(E.Message) end end.",
     "caught Division by zero|cleanup|boom"},
    {"handlers by exception class",
     "begin try StrToInt('x') except on E: EDivByZero do Print('div'); on E: EConvertError do Print('conv') end end.",
     "conv"},
    {"static and dynamic arrays",
     "var a: array[1..3] of Integer; d: array of string; i: Integer; begin for i := Low(a) to High(a) do a[i] := i * i;"
     " SetLength(d, 2); d[0] := 'x'; d[1] := 'y'; Print(a[3]); Print(Length(d)); Print(d[0] + d[High(d)]) end.",
     "9|2|xy"},
    {"arrays are copied on assignment, also into themselves",
     "var a, b: array[0..1] of Integer; d, e: array of Variant; begin a[0] := 1; b := a; b[0] := 2; Print(a[0]);"
     " SetLength(d, 1); d[0] := 1; e := d; e[0] := 2; Print(d[0]);"
     " SetLength(e, 2); e[1] := e; Print(Length(e[1])) end.",
     "1|1|2"},
    {"records and with",
     "type TPoint = record X, Y: Integer; Name: string; end; var p, q: TPoint;\n"
     "begin p.X := 3; with p do begin Y := X + 1; Name := 'pt' end; q := p; q.X := 9; Print(p.X + p.Y); Print(q.Name + IntToStr(q.X)) end.",
     "7|pt9"},
    {"sets of ordinals", "var c: string; begin c := 'e'; Print(c in ['a'..'f']); Print(5 in [1, 3..4, 9]); Print(4 in [1, 3..4]) end.",
     "True|False|True"},
    {"constants and enumerations",
     "type TColor = (clRed, clGreen, clBlue); const Big = 10 * 10; Name = 'n' + 'm'; var c: TColor;\n"
     "begin c := clBlue; Print(Ord(c)); Print(Big); Print(Name); Print(Chr(65) + Chr(Ord('a') + 1)) end.",
     "2|100|nm|Ab"},
    {"variants change kind", "var v: Variant; begin v := 1; v := v + 1; Print(v); v := 'a'; Print(v + 'b'); Print(VarIsEmpty(Unassigned)) end.",
     "2|ab|True"},
    {"dates", "var d: TDateTime; y, m, dd: Word; begin d := EncodeDate(2024, 2, 29); Print(FormatDateTime('dd-mm-yyyy', d + 1));"
              " DecodeDate(d, y, m, dd); Print(y * 10000 + m * 100 + dd) end.",
     "01-03-2024|20240229"},
    {"inc and dec", "var i: Integer; begin i := 5; Inc(i); Inc(i, 10); Dec(i, 2); Print(i) end.", "14"},
    {"forward declarations",
     "function IsEven(n: Integer): Boolean; forward;\n"
     "function IsOdd(n: Integer): Boolean; begin if n = 0 then Result := False else Result := IsEven(n - 1) end;\n"
     "function IsEven(n: Integer): Boolean; begin if n = 0 then Result := True else Result := IsOdd(n - 1) end;\n"
     "begin Print(IsEven(10)); Print(IsOdd(7)) end.",
     "True|True"},
    {"program header, uses and comments",
     "program Test; uses Classes, SysUtils; { block } (* old *) // line\nbegin Print('ok') end.", "ok"},
    {"unit block runs its initialization",
     "unit U; interface procedure P; implementation procedure P; begin Print('p') end; initialization P; end.", "p"},
    {"string lists", "var l: TStringList; begin l := TStringList.Create; try l.Add('b'); l.Add('a'); l.Sorted := True;"
                     " Print(l.Count); Print(l[0] + l.Strings[1]); Print(l.IndexOf('b')) finally l.Free end end.",
     "2|ab|1"},
    {"strings are 1-based and assignable by character",
     "var s: string; begin s := 'abc'; s[2] := 'X'; Print(s); Delete(s, 1, 1); Insert('--', s, 2); Print(s) end.", "aXc|X--c"},
};

} // namespace

TEST(ScriptLanguage, SourcesGiveTheirOutput) {
  for (const TCase &c : kRuns) {
    TRunResult r = RunSource(c.Source);
    EXPECT_TRUE(r.Compiled) << c.Name << ": " << r.Error;
    EXPECT_EQ(c.Output, r.Output) << c.Name << ": " << r.Error;
    EXPECT_EQ("", r.Error) << c.Name;
  }
}

namespace {

// Integers, conditions, appending to a string and calls have quick ways of their own; each case
// gives what the language gives, including where a value is not what the quick way expects.
const TCase kQuickWays[] = {
    {"integers in variables and constants",
     "var a, b: Integer; begin a := 7; b := a * 3 - 2; Print(b); Print(a div 2 + b mod 4); Print(a - 10) end.",
     "19|6|-3"},
    {"integers mixed with floats and texts",
     "var a: Integer; v, f: Variant; begin a := 2; f := a + 0.5; Print(f); v := '40'; Print(v + a); Print(a * 1.5);"
     " v := a; v := v + 1; Print(v) end.",
     "2.5|42|3|3"},
    {"comparisons in conditions",
     "var i, n: Integer; v: Variant; begin n := 0; for i := 1 to 10 do if i mod 3 = 0 then n := n + i; Print(n);"
     " v := '5'; if v > 3 then Print('yes'); i := 0; while i < 5 do i := i + 2; Print(i);"
     " repeat i := i - 1 until i <= 2; Print(i) end.",
     "18|yes|6|2"},
    {"appending to a string",
     "var s: string; i: Integer; begin s := ''; for i := 1 to 3 do s := s + IntToStr(i) + ','; Print(s);"
     " s := s + s; Print(s); s := '5'; s := s + 1; Print(s) end.",
     "1,2,3,|1,2,3,1,2,3,|6"},
    {"a piece that changes the string is added to the string as read before it",
     "var s: string; function F: string; begin s := 'x'; Result := 'y' end;"
     " begin s := 'a'; s := s + F; Print(s) end.",
     "ay"},
    {"calls, results and var parameters",
     "function Fib(n: Integer): Integer; begin if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2) end;"
     " function Join(a, b: string): string; begin Result := a + '-' + b end;"
     " procedure Twice(var x: Integer); begin x := x * 2 end;"
     " var k: Integer; begin Print(Fib(15)); Print(Join(Join('a', 'b'), IntToStr(Fib(5)))); k := 21; Twice(k);"
     " Print(k) end.",
     "610|a-b-5|42"},
    {"a call that fails leaves the calls after it right",
     "function Quot(a, b: Integer): Integer; begin Result := a div b end;"
     " function Safe(a, b: Integer): Integer; begin try Result := Quot(a, b) except Result := -1 end end;"
     " var i, t: Integer; begin t := 0; for i := 0 to 3 do t := t + Safe(12, i); Print(t); Print(Quot(9, 3)) end.",
     "21|3"},
    {"deep calls with many texts",
     "function Depth(n: Integer; s: string): string; var a, b, c, d, e, f, g, h: string;"
     " begin a := s; if n = 0 then Result := a else Result := Depth(n - 1, s + 'x') end;"
     " begin Print(Length(Depth(150, ''))); Print(Length(Depth(3, 'ab'))) end.",
     "150|5"},
    {"frames that fill a block of slots and give it back, again and again",
     "function Depth(n: Integer; s: string): string; var a, b, c, d, e, f, g, h: string;"
     " begin a := s; if n = 0 then Result := a else Result := Depth(n - 1, s + 'x') end;"
     " function Sum(n: Integer): Integer; begin if n = 0 then Result := 0 else Result := n + Sum(n - 1) end;"
     " var k, t: Integer; begin t := 0; for k := 1 to 4 do t := t + Length(Depth(95 + k, '')) + Sum(k * 10);"
     " Print(t); Print(Sum(3)) end.",
     "1940|6"},
    {"each comparison on integers, floats and texts",
     "var a, b: Integer; f: Double; v: Variant; begin a := 3; b := 5; f := 3.0; v := '3';"
     " Print((a = b) or (a <> b) and (a < b) and (b > a) and (a <= 3) and (b >= 5));"
     " Print((a = f) and (a <= f) and (a >= f) and not (a < f) and not (a > f) and not (a <> f));"
     " Print(v = a); Print(2.5 < a); Print('b' > 'a'); Print(a < 3) end.",
     "True|True|True|True|True|False"},
    {"sums, differences and products of variables, constants and calls",
     "function Two: Integer; begin Result := 2 end; var a, b: Integer; f: Double; begin a := 6; b := -4;"
     " Print(a + b); Print(a - b); Print(a * b); Print(a * Two - Two); Print(Two + 1.5); f := a; Print(f - 0.5 * a);"
     " Print(a + '1') end.",
     "2|10|-24|10|3.5|3|7"},
};

} // namespace

TEST(ScriptLanguage, QuickWaysGiveWhatTheLanguageGives) {
  for (const TCase &c : kQuickWays) {
    TRunResult r = RunSource(c.Source);
    EXPECT_TRUE(r.Compiled) << c.Name << ": " << r.Error;
    EXPECT_EQ(c.Output, r.Output) << c.Name << ": " << r.Error;
    EXPECT_EQ("", r.Error) << c.Name;
  }
}

namespace {

struct TErrorCase {
  const char *Name;
  const char *Source;
  int Line, Col;
  const char *Message; // the start of the message
};

const TErrorCase kCompileErrors[] = {
    {"undeclared identifier", "begin\n  x := 1\nend.", 2, 3, "Undeclared identifier: 'x'"},
    {"missing semicolon between declarations", "var a: Integer\nbegin end.", 2, 1, "';' expected"},
    {"unterminated string", "begin\n  ShowMessage('abc\nend.", 2, 15, "Unterminated string"},
    {"unknown type", "var a: TNothing;\nbegin end.", 1, 8, "Undeclared identifier: 'TNothing'"},
    {"too many arguments", "procedure P(a: Integer); begin end;\nbegin P(1, 2) end.", 2, 7, "Too many actual parameters"},
    {"not enough arguments", "begin\n Copy('a')\nend.", 2, 2, "Not enough actual parameters"},
    {"break outside a loop", "begin\n  break\nend.", 2, 3, "break outside a loop"},
    {"var argument must be a variable", "begin Inc(3) end.", 1, 11, "Variable required"},
    {"missing end", "begin\n  if True then\n", 3, 1, "'END' expected but end of file found"},
    {"a file in uses is refused", "uses 'c:\\x.pas';\nbegin end.", 1, 6, "Unit 'c:\\x.pas' not found"},
    {"redeclared", "var a: Integer; a: string;\nbegin end.", 1, 17, "Identifier redeclared: 'a'"},
    {"illegal character", "begin\n  ? \nend.", 2, 3, "Illegal character"},
    {"forward never completed", "procedure P; forward;\nbegin end.", 1, 11, "Unsatisfied forward"},
    {"deep nesting is refused, not a crash", nullptr, 0, 0, "Too many nested"},
};

} // namespace

TEST(ScriptLanguage, CompileErrorsGiveLineAndColumn) {
  for (const TErrorCase &c : kCompileErrors) {
    std::string src = c.Source ? c.Source : "var x: Integer; begin x := " + std::string(5000, '(') + "1" + std::string(5000, ')') + " end.";
    TRunResult r = RunSource(src);
    EXPECT_FALSE(r.Compiled) << c.Name;
    if (c.Line) {
      EXPECT_EQ(c.Line, r.ErrorLine) << c.Name << ": " << r.Error;
      EXPECT_EQ(c.Col, r.ErrorCol) << c.Name << ": " << r.Error;
    }
    EXPECT_NE(std::string::npos, r.Error.find(c.Message)) << c.Name << ": " << r.Error;
  }
}

TEST(ScriptLanguage, RunTimeErrorsNameTheirLine) {
  const TErrorCase cases[] = {
      {"division by zero", "var a: Integer;\nbegin\n  a := 0;\n  a := 5 div a\nend.", 4, 0, "Division by zero at line 4"},
      {"index out of bounds", "var a: array[1..2] of Integer;\nbegin\n  a[3] := 1\nend.", 3, 0, "Index out of bounds: 3"},
      {"raised and not caught", "begin\n\n  raise Exception.Create('stop here')\nend.", 3, 0, "stop here at line 3"},
      {"conversion", "begin\n  StrToInt('zz')\nend.", 2, 0, "'zz' is not a valid integer value"},
      {"error inside a called procedure names its own line",
       "procedure P;\nbegin\n  raise Exception.Create('inner')\nend;\nbegin\n  P\nend.", 3, 0, "inner"},
      {"endless recursion stops", "procedure P; begin P end;\nbegin P end.", 1, 0, "Stack overflow"},
      {"integer overflow", "var i: Integer; begin i := 9223372036854775807; i := i + 1 end.", 1, 0, "Integer overflow"},
      {"overflow of a difference", "var i: Integer;\nbegin\n  i := -9223372036854775807;\n  i := i - 2\nend.", 4, 0,
       "Integer overflow"},
      {"overflow of a product", "var i: Integer;\nbegin\n  i := 4611686018427387904;\n  i := i * 2\nend.", 4, 0,
       "Integer overflow"},
      {"a failing until condition names the until line",
       "var i: Integer;\nbegin\n  i := 0;\n  repeat\n    i := i + 1;\n  until 5 div (i - 1) = 0\nend.", 6, 0,
       "Division by zero"},
  };
  for (const TErrorCase &c : cases) {
    TRunResult r = RunSource(c.Source);
    ASSERT_TRUE(r.Compiled) << c.Name << ": " << r.Error;
    EXPECT_EQ(c.Line, r.ErrorLine) << c.Name << ": " << r.Error;
    EXPECT_NE(std::string::npos, r.Error.find(c.Message)) << c.Name << ": " << r.Error;
  }
}
