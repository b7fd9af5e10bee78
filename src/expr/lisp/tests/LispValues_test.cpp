#include <gtest/gtest.h>

#include <cstring>

#include "expr/lisp/LispInterpeter.h"
#include "expr/lisp/LispReader.h"
#include "platform/rtl/SysUtils.h"

// The values of the interpreter: how they are made from text, written as text, XML and HTML,
// kept in variable lists, written to and read from the buffer form, and found in scopes.
using namespace LispInterpeter;

namespace {

class LispValues : public ::testing::Test {
protected:
  void SetUp() override {
    StartLispInterpreter();
    SetHost(&host);
  }
  void TearDown() override {
    SetHost(nullptr);
    FormatSettings = saved;
  }
  TMemoryLispHost host;
  TFormatSettings saved = FormatSettings;
};

std::unique_ptr<TParam> FromText(int16_t code, const std::string &text) {
  return std::make_unique<TParam>(code, &text);
}

TEST_F(LispValues, TextCodesMakeTheirKinds) {
  struct {
    int16_t Code;
    const char *Text;
    const char *Printed;
  } cases[] = {
      {lcBooleanText, "TRUE", "T"},  {lcBooleanText, "T", "T"},       {lcBooleanText, "FALSE", "F"},
      {lcBooleanText, "NIL", "F"},   {lcBooleanText, "true", "F"},    {lcNumberText, "12.5", "12.5"},
      {lcNumberText, "-3", "-3"},    {lcStringText, "", "\" \""},     {lcStringText, "ab", "\"ab\""},
      {lcTripleText, "1 2 ", "[1 2 0]"}, {lcTripleText, "1 2 3 4 ", "[1 2 3]"},
  };
  for (const auto &c : cases) EXPECT_EQ(TLispReader::Print(FromText(c.Code, c.Text).get()), c.Printed) << c.Text;
  EXPECT_EQ(FromText(lcNumberText, "1")->Kind(), lkNumber);
  EXPECT_EQ(FromText(lcTripleText, "1")->Kind(), lkTriple);
}

TEST_F(LispValues, AsTextAndKindNames) {
  const double n = 1.5;
  const bool t = true;
  const std::string empty;
  EXPECT_EQ(TParam(lkNumber, &n).AsText(), "1.50");
  EXPECT_EQ(TParam(lkBoolean, &t).AsText(), "1");
  EXPECT_EQ(TParam(lkString, &empty).Str(), " ") << "an empty string is stored as one blank";
  EXPECT_EQ(TParam(lkString, &empty).AsText(), "");
  std::unique_ptr<TAtom> list(TAtom::CreateList("l"));
  EXPECT_EQ(list->AsText(), "<lijst>");
  EXPECT_EQ(list->KindName(), "l Var lijst");
  EXPECT_EQ(TParam(lkNumber, &n).KindName(), "Getal");
  EXPECT_EQ(TParam(lkTriple, nullptr).KindName(), "");
}

TEST_F(LispValues, LispTextWritesNumbersTheSameWhateverTheSeparators) {
  for (const auto &settings : {TFormatSettings::Dutch(), TFormatSettings::English()}) {
    FormatSettings = settings;
    const double whole = 1234, part = -2.5, big = 1234567.25;
    EXPECT_EQ(TAtom("x", &whole, lkNumber).LispText(), "x 1234");
    EXPECT_EQ(TAtom("x", &part, lkNumber).LispText(), "x -2.500");
    EXPECT_EQ(TAtom("x", &big, lkNumber).LispText(), "x 1234567.250");
  }
  const std::string empty, spaced = "a b", plain = "ab", longText(1024, 'z');
  const bool f = false;
  EXPECT_EQ(TAtom("x", &empty, lkString).LispText(), "x  ") << "the value part of an empty string is one blank";
  EXPECT_EQ(TAtom("a b", &plain, lkString).LispText(), "\"a b\" ab");
  EXPECT_EQ(TAtom("x", &spaced, lkString).LispText(), "x \"a b\"");
  EXPECT_EQ(TAtom("x", &longText, lkString).LispText(), "x \"" + longText + "\"");
  EXPECT_EQ(TAtom("x", &f, lkBoolean).LispText(), "x F");
  TLispField field("veld", 0, "E", "tekst");
  EXPECT_EQ(field.LispText(), "veld tekst E");
}

TEST_F(LispValues, XmlAndHtmlForms) {
  const double n = 2;
  TAtom atom("x", &n, lkNumber);
  EXPECT_EQ(atom.AsXml(), "<Atom><Id>x</id><Param><Type>x Getal</type><Value>\x02</value></Param></Atom>");
  EXPECT_EQ(atom.HtmlRow(), "<tr><td>x</td><td>2.00</td></tr>");
  TLispField field("veld", 0, "E", "abc");
  field.Desc = "omschrijving";
  EXPECT_EQ(field.AsXml(), "<Field><Atom><Id>veld</id><Param><Type>veld String</type><Value>\x02</value></Param>"
                           "</Atom><Desc>omschrijving</desc><Ref>E</ref></Field>");
  EXPECT_EQ(field.HtmlRow(), "<tr><td>veld</td><td>abc</td><td>omschrijving</td><td>E</td></tr>");
  EXPECT_EQ(field.HtmlRowFull(), field.HtmlRow());
}

TEST_F(LispValues, FieldsTakeTheirSelectionsValueKind) {
  host.Selections = {{"BEDRAG", -12}, {"CODE", -3}, {"JN", -1}, {"C", -13}};
  struct {
    const char *Ref, *Text, *Printed, *StoredRef;
  } cases[] = {
      {"", " 12.5 ", "12.5", "0"},   {"0", "12,5", "\"12,5\"", "0"}, {"E", "42", "\"42\"", "E"},
      {"BEDRAG", "7.25", "7.25", "BEDRAG"}, {"CODE", "", "\" \"", "CODE"}, {"JN", "T", "T", "JN"},
      {"L", "x", "\"x\"", "C"},
  };
  for (const auto &c : cases) {
    TLispField field("f", 1, c.Ref, c.Text);
    EXPECT_EQ(TLispReader::Print(&field), c.Printed) << c.Ref;
    EXPECT_EQ(field.Ref, c.StoredRef);
    EXPECT_TRUE(field.Changed);
    EXPECT_EQ(field.Flag, 1);
  }
  EXPECT_TRUE(host.Messages.empty());
  TLispField unknown("f", 0, "ONBEKEND", "1");
  EXPECT_EQ(unknown.Kind(), lkVoid);
  ASSERT_EQ(host.Messages.size(), 1u);
  EXPECT_EQ(host.Messages[0], "Lijst not found ONBEKEND");
}

TEST_F(LispValues, SetPathBuildsNestedListsAndReplacesInPlace) {
  TVar_Col vars;
  const double one = 1, two = 2, three = 3;
  vars.SetPath("a.b", lkNumber, &one);
  vars.SetPath("a.c", lkNumber, &two);
  ASSERT_EQ(vars.Count(), 1);
  ASSERT_EQ(vars.Items(0)->Kind(), lkVarList);
  EXPECT_EQ(vars.Items(0)->Vars()->Count(), 2);
  std::unique_ptr<TParam> c(vars.GetPath("a.c"));
  EXPECT_EQ(TLispReader::Print(c.get()), "2");

  vars.SetPath("x", lkNumber, &one);
  vars.SetPath("z", lkNumber, &one);
  int index = -1;
  ASSERT_TRUE(vars.Find("x", index));
  TAtom *old = vars.Items(index);
  vars.SetPath("x", lkNumber, &three);
  int after = -1;
  ASSERT_TRUE(vars.Find("x", after));
  EXPECT_EQ(after, index);
  EXPECT_NE(vars.Items(after), old);
  EXPECT_EQ(vars.Items(after)->Number(), 3);
  EXPECT_EQ(vars.GetPath("nergens"), nullptr);
  // Names are kept in ordinal order: capitals before small letters.
  vars.SetPath("B", lkNumber, &one);
  EXPECT_EQ(vars.Items(0)->Name, "B");
}

TEST_F(LispValues, SameAsComparesNumbersWithinATolerance) {
  auto list = [](double v, int16_t kind = lkNumber) {
    auto vars = std::make_unique<TVar_Col>();
    const std::string text = "1";
    vars->SetPath("n", kind, kind == lkNumber ? static_cast<const void *>(&v) : &text);
    return vars;
  };
  EXPECT_TRUE(list(1.0)->SameAs(list(1.0005).get()));
  EXPECT_FALSE(list(1.0)->SameAs(list(1.002).get()));
  EXPECT_FALSE(list(1.0)->SameAs(list(1.0, lkString).get()));
  TVar_Col empty;
  EXPECT_FALSE(list(1.0)->SameAs(&empty));
}

TEST_F(LispValues, TheBufferFormOfOneNumber) {
  TVar_Col vars;
  const double v = 1.5;
  vars.SetPath("x", lkNumber, &v);
  EXPECT_EQ(vars.BufferSize(), 21);
  TLispBufferPos pos;
  ASSERT_EQ(vars.SaveToBuffer(pos, true), 21);
  const uint8_t expected[] = {1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 'x', 0xF4, 0xFF, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F};
  ASSERT_EQ(pos.Size, sizeof expected);
  EXPECT_EQ(std::memcmp(pos.Data, expected, sizeof expected), 0);
  EXPECT_EQ(pos.Pos, 0u);
}

TEST_F(LispValues, ABufferReadBackIsTheSameList) {
  TVar_Col vars;
  const double n = -7.25;
  const bool b = true;
  const std::string s = "een tekst", e;
  vars.SetPath("getal", lkNumber, &n);
  vars.SetPath("ja", lkBoolean, &b);
  vars.SetPath("r.tekst", lkString, &s);
  vars.SetPath("r.leeg", lkString, &e);
  vars.Put(new TLispField("veld", 3, "E", "waarde"));
  TLispBufferPos pos;
  const int size = vars.SaveToBuffer(pos, true);
  EXPECT_EQ(size, vars.BufferSize());
  TVar_Col back;
  back.CreateFromBuffer(pos);
  EXPECT_TRUE(vars.SameAs(&back));
  EXPECT_TRUE(back.SameAs(&vars));
  EXPECT_EQ(pos.Pos, static_cast<size_t>(size));
  int index = 0;
  ASSERT_TRUE(back.Find("veld", index));
  auto *field = dynamic_cast<TLispField *>(back.Items(index));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->Ref, "E");
  EXPECT_EQ(field->Flag, 3);
  EXPECT_EQ(field->Str(), "waarde");
  std::unique_ptr<TParam> nested(back.GetPath("r.tekst"));
  EXPECT_EQ(TLispReader::Print(nested.get()), "\"een tekst\"");
  EXPECT_TRUE(host.Messages.empty());
}

// A buffer of the given bytes.
TLispBufferPos Buffer(std::vector<uint8_t> bytes) {
  TLispBufferPos p;
  p.Owned = std::move(bytes);
  p.Data = p.Owned.data();
  p.Size = p.Owned.size();
  return p;
}

TEST_F(LispValues, DamagedBuffersAreReportedAndReadingStops) {
  struct {
    std::vector<uint8_t> Bytes;
    const char *Message;
    int Read;
  } cases[] = {
      // a name of length 0
      {{1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0xF4, 0xFF}, "Error loading parameter nr : 0", 0},
      // item kind 0 after one good atom
      {{2, 0, 0, 0, 1, 0, 1, 0, 0, 0, 'a', 0xF5, 0xFF, 1, 0, 0}, "Error loading list  a", 1},
      // a reference longer than 99
      {{1, 0, 0, 0, 2, 0, 1, 0, 0, 0, 'f', 0, 0, 0, 200, 0, 0, 0}, "Size reference", 0},
      // cut off in the middle of a number
      {{1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 'x', 0xF4, 0xFF, 0, 0}, "Error loading parameter nr : 0", 0},
      // too short to hold the count
      {{2, 4}, "Error loading parameter nr : 0", 0},
      // a string longer than the buffer
      {{1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 's', 0xF3, 0xFF, 0xFF, 0xFF, 0, 0x7F}, "Error loading parameter nr : 0", 0},
  };
  for (auto &c : cases) {
    host.Messages.clear();
    TLispBufferPos p = Buffer(c.Bytes);
    TVar_Col vars;
    vars.CreateFromBuffer(p);
    EXPECT_EQ(vars.Count(), c.Read) << c.Message;
    ASSERT_FALSE(host.Messages.empty()) << c.Message;
    EXPECT_EQ(host.Messages[0], c.Message);
  }
}

TEST_F(LispValues, DeeplyNestedBuffersEndInAReportNotACrash) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 5000; ++i) bytes.insert(bytes.end(), {1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 'n', 0x0C, 0xFE});
  TLispBufferPos p = Buffer(bytes);
  TVar_Col vars;
  vars.CreateFromBuffer(p);
  EXPECT_FALSE(host.Messages.empty());
  EXPECT_TRUE(LoadNameStack().empty());
}

TEST_F(LispValues, NamesAndReferencesThatCannotBeWrittenAreReported) {
  TVar_Col vars;
  const double n = 1;
  const std::string longName(300, 'n');
  vars.Put(new TAtom(longName, &n, lkNumber));
  auto *field = new TLispField("f", 0, "E", "x");
  field->Ref.clear();
  vars.Put(field);
  TLispBufferPos pos;
  vars.SaveToBuffer(pos, true);
  EXPECT_EQ(host.Messages, (std::vector<std::string>{"Length ref = 0", "300 " + longName}));
}

TEST_F(LispValues, ErrorReportsListTheStacksFirst) {
  std::vector<std::string> functions{"BEREKEN"}, components{"Knop1"};
  LispState().FunctionStack = &functions;
  LispState().ComponentStack = &components;
  ReportLispError("fout");
  LispState().FunctionStack = nullptr;
  LispState().ComponentStack = nullptr;
  EXPECT_EQ(host.StatusLines,
            (std::vector<std::string>{"Component Stack", "Knop1", "Function Stack", "BEREKEN", "\nfout"}));
}

TEST_F(LispValues, ConversionsToVariantsAndFromText) {
  TVar_Col vars;
  const double n = 2.5;
  const std::string s = "abc";
  vars.SetPath("a", lkNumber, &n);
  vars.SetPath("b", lkString, &s);
  Variant v;
  std::unique_ptr<TAtom> holder(TAtom::CreateList("l"));
  holder->Vars()->SetPath("a", lkNumber, &n);
  holder->Vars()->SetPath("b", lkString, &s);
  ValueToVariant(holder.get(), v);
  ASSERT_TRUE(v.IsArray());
  ASSERT_EQ(v.Elements().size(), 2u);
  EXPECT_EQ(static_cast<double>(v.Elements()[0]), 2.5);
  EXPECT_EQ(static_cast<std::string>(v.Elements()[1]), "abc");

  TParam number(lkNumber, &n), text(lkString, &s);
  const bool f = false;
  TParam flag(lkBoolean, &f);
  SetValueFromText(&number, "12,5");
  EXPECT_EQ(number.Number(), 2.5) << "a text that is no number leaves the number";
  SetValueFromText(&number, "12.5");
  EXPECT_EQ(number.Number(), 12.5);
  SetValueFromText(&text, "");
  EXPECT_EQ(text.Str(), " ");
  SetValueFromText(&flag, "t");
  EXPECT_TRUE(flag.Bool());
}

TEST_F(LispValues, AddFieldOnlyIntoAList) {
  const double n = 1;
  TAtom number("n", &n, lkNumber);
  auto field = std::make_unique<TLispField>("f", 0, "E", "x");
  EXPECT_FALSE(number.AddField(field.get()));
  EXPECT_EQ(host.Messages.back(), "Atom is geen lijst");
  std::unique_ptr<TLispField> list(TLispField::CreateList("lijst"));
  list->Changed = false;
  EXPECT_TRUE(list->AddField(field.release()));
  EXPECT_TRUE(list->Changed);
  EXPECT_EQ(list->Ref, "REF");
  EXPECT_EQ(list->ProjectId, -1);
  EXPECT_EQ(list->Vars()->Count(), 1);
}

TEST_F(LispValues, TreeAndClone) {
  struct TNodes : TLispTreeNodes {
    std::vector<std::string> Lines;
    void *AddChild(void *Parent, const std::string &Text) override {
      Lines.push_back((Parent ? "  " : "") + Text);
      return this;
    }
  } nodes;
  std::unique_ptr<TAtom> list(TAtom::CreateList("r"));
  const double n = 1;
  const std::string s = "x";
  list->Vars()->SetPath("n", lkNumber, &n);
  list->Vars()->SetPath("s", lkString, &s);
  list->AddToTree(nodes, nullptr);
  EXPECT_EQ(nodes.Lines, (std::vector<std::string>{"r", "  n : 1.00", "  s : x"}));
  std::unique_ptr<TAtom> copy(list->Vars()->Items(0)->Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name, "n");
  EXPECT_EQ(list->Clone(), nullptr);
}

// ---------------------------------------------------------------- scopes and the registry

TEST_F(LispValues, ScopesFindTheInnermostAndSetWhereDefined) {
  TVar_Col inner, outer;
  TScopes scopes{&inner, &outer};
  const double one = 1, two = 2, three = 3;
  inner.SetPath("x", lkNumber, &one);
  outer.SetPath("x", lkNumber, &two);
  outer.SetPath("y", lkNumber, &two);
  std::unique_ptr<TParam> x(FindVariable(scopes, "x"));
  EXPECT_EQ(x->Number(), 1);
  SetVariableWhereDefined(scopes, "y", lkNumber, &three);
  EXPECT_EQ(std::unique_ptr<TParam>(outer.GetPath("y"))->Number(), 3);
  EXPECT_EQ(inner.GetPath("y"), nullptr);
  SetVariableWhereDefined(scopes, "z", lkNumber, &three);
  EXPECT_NE(std::unique_ptr<TParam>(inner.GetPath("z")), nullptr);
  const std::string name = "nergens";
  TParam *arg = new TParam(lkString, &name);
  TParam *resolved = TKeyWord::Resolve(arg, scopes);
  EXPECT_EQ(resolved, arg) << "a name of no variable stays the string";
  delete resolved;
}

TEST_F(LispValues, TheFirstKeywordUnderANameStays) {
  TKeyWord *plus = FindKeyword("+");
  ASSERT_NE(plus, nullptr);
  EXPECT_FALSE(RegisterKeyword(new TKeyWord("+", 1)));
  EXPECT_EQ(FindKeyword("+"), plus);
  EXPECT_EQ(FindKeyword("progn"), FindKeyword("PROGN")) << "names compare without regard to case";
  EXPECT_EQ(FindKeyword("IF")->RegisteredKind, 2);
  EXPECT_EQ(FindKeyword("SETG")->RegisteredKind, 6);
  std::string text;
  FindKeyword("SHOW")->Explanation(text);
  EXPECT_EQ(text, "Laat windows messagebox op met p1 als bericht");
  FindKeyword("+")->ParamDefinition(text);
  EXPECT_EQ(text, "Hier komt de parameter definitie");
  RegisterAddComponentKeyword();
  EXPECT_NE(FindKeyword("ADDCOMPONENT"), nullptr);
}

TEST_F(LispValues, TheBaseExecuteTracesOnlyWhenAsked) {
  struct TLines : TLispOutput {
    void AddLine(const std::string &t) override { Lines.push_back(t); }
    std::vector<std::string> Lines;
  } trace;
  LispState().TraceOutput = &trace;
  TLispArgs args;
  const double n = 2;
  const std::string s = "a";
  args.Add(new TParam(lkNumber, &n));
  args.Add(new TParam(lkString, &s));
  TScopes scopes;
  TKeyWord progn("PROGN", 1);
  std::unique_ptr<TParam> r(progn.Execute(args, scopes));
  EXPECT_EQ(r->Kind(), lkArguments);
  EXPECT_EQ(r->Raw(), &args);
  EXPECT_TRUE(trace.Lines.empty());
  LispState().Trace = true;
  r.reset(progn.Execute(args, scopes));
  LispState().Trace = false;
  LispState().TraceOutput = nullptr;
  EXPECT_EQ(trace.Lines, (std::vector<std::string>{"\nPROGN ", "      2.00 ", "a "}));
}

TEST_F(LispValues, FieldDefinitionsGoIntoTheVardefList) {
  TLispReader reader;
  reader.Evaluate("(VARDEF naam \"Jan\" E bedrag 12.5 0)");
  TVar_Col *vardef = FindVariableList(reader.Scopes, "VARDEF");
  ASSERT_NE(vardef, nullptr);
  std::unique_ptr<TParam> value(FindVariable(reader.Scopes, "VARDEF"));
  EXPECT_EQ(TLispReader::Print(value.get()), "{bedrag=12.5, naam=\"Jan\"}");
  reader.Evaluate("(ADDVARDEF plaats \"Gent\" E) (LLVARDEF code 7 0 te weinig)");
  EXPECT_EQ(vardef->Count(), 3);
  reader.Evaluate("(SET r.a 1) (ADDVARDEF r extra \"x\" E)");
  std::unique_ptr<TParam> extra(reader.Globals.GetPath("r.extra"));
  EXPECT_EQ(TLispReader::Print(extra.get()), "\"x\"");
  auto *field = dynamic_cast<TLispField *>(vardef->Items(0));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->Name, "bedrag");
  EXPECT_EQ(field->Ref, "0");
  LispState().FieldDefinitionLock = true;
  reader.Evaluate("(LLVARDEF code 7 0)");
  LispState().FieldDefinitionLock = false;
  EXPECT_EQ(vardef->Count(), 3);
}

} // namespace
