#include <gtest/gtest.h>

#include <thread>

#include "platform/rtl/Classes.h"
#include "platform/rtl/TypInfo.h"
#include "platform/script/fsScript.h"

using namespace tl::script;

namespace {

// A program class as a registration exposes it: a value, an operation with a var parameter, an
// array property and an event.
class TCounter : public TComponent {
  TL_CLASS(TCounter, TComponent)
public:
  explicit TCounter(TComponent *owner = nullptr) : TComponent(owner) {}
  int64_t Value = 0;
  std::vector<std::string> Items{"nul", "een", "twee"};
  TfsHandler OnChange;
  void Change() {
    if (OnChange) {
      TfsArgs args{TfsValue::Obj(this), TfsValue::Int(Value)};
      OnChange(args);
    }
  }
};

TL_IMPLEMENT_COMPONENT(TCounter, TComponent)

TCounter *Self(TObject *o) { return dynamic_cast<TCounter *>(o); }

void RegisterCounter(TfsScript &s) {
  TfsClass *c = s.AddClass("TCounter", "TComponent", TCounter::StaticClass());
  auto call = [](TObject *o, const TfsClass *, const std::string &m, TfsArgs &a) -> TfsValue {
    if (m == "CREATE") return TfsValue::Obj(new TCounter(dynamic_cast<TComponent *>(a[0].AsObject())));
    if (m == "ADD") {
      Self(o)->Value += a[0].AsInt();
      Self(o)->Change();
      return TfsValue();
    }
    if (m == "TAKE") { // function Take(var Into: Integer): Boolean
      a[0] = TfsValue::Int(Self(o)->Value);
      Self(o)->Value = 0;
      return TfsValue::Bool(true);
    }
    return TfsValue();
  };
  c->AddConstructor("constructor Create(AOwner: TComponent)", call);
  c->AddMethod("procedure Add(N: Integer = 1)", call);
  c->AddMethod("function Take(var Into: Integer): Boolean", call);
  c->AddProperty(
      "Value", "Integer", [](TObject *o, const TfsClass *, const std::string &) { return TfsValue::Int(Self(o)->Value); },
      [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) { Self(o)->Value = v.AsInt(); });
  c->AddIndexProperty(
      "Items", "Integer", "String",
      [](TObject *o, const TfsClass *, const std::string &, TfsArgs &a) {
        return TfsValue::Str(Self(o)->Items.at(static_cast<size_t>(a[0].AsInt())));
      },
      [](TObject *o, const TfsClass *, const std::string &, TfsArgs &a) {
        Self(o)->Items.at(static_cast<size_t>(a[0].AsInt())) = a[1].AsString();
        return TfsValue();
      },
      true);
  c->AddEvent("OnChange", "TChangeEvent",
              [](TObject *o, const std::string &, TfsHandler h) { Self(o)->OnChange = std::move(h); });
}

struct TEngine {
  TfsScript Script;
  std::string Log;
  TEngine() {
    Script.SetParent(&fsGlobalUnit());
    RegisterCounter(Script);
    Script.AddFunction("procedure Log(S: String)", [this](TfsArgs &a) {
      Log += a[0].AsString() + ";";
      return TfsValue();
    });
  }
  void Run(const std::string &src) {
    Script.SetLines(src);
    ASSERT_TRUE(Script.Compile()) << Script.ErrorPos() << " " << Script.ErrorMsg();
    Script.Execute();
  }
};

} // namespace

TEST(ScriptRegistration, ScriptsCallMethodsPropertiesAndEventsOfRegisteredObjects) {
  TCounter counter;
  counter.SetName("Teller");
  auto *child = new TCounter(&counter);
  child->SetName("Kind");
  TEngine e;
  e.Script.AddObject("Counter", &counter);
  e.Script.AddVariable("Total", "Integer", TfsValue::Int(5));
  e.Script.AddConst("Step", "Integer", TfsValue::Int(3));
  e.Run("procedure Changed(Sender: TCounter; NewValue: Integer);\n"
        "begin Log('changed ' + IntToStr(NewValue)); Total := Total + NewValue end;\n"
        "var got: Integer;\n"
        "begin\n"
        "  Counter.OnChange := @Changed;\n"
        "  Counter.Add(Step); Counter.Add;\n"
        "  Counter.Value := Counter.Value * 10;\n"
        "  if Counter.Take(got) then Log('took ' + IntToStr(got));\n"
        "  Counter[1] := Counter.Items[2] + '!';\n"
        "  Counter.Kind.Tag := 7;\n"                 // an owned component, a published property
        "  Log(Counter.Name + '/' + Counter.Kind.Name);\n"
        "  with Counter do Add(2);\n"
        "end.");
  EXPECT_EQ("changed 3;changed 4;took 40;Teller/Kind;changed 2;", e.Log);
  EXPECT_EQ("twee!", counter.Items[1]);
  EXPECT_EQ(7, child->Tag());
  EXPECT_EQ(2, counter.Value);
  EXPECT_EQ(5 + 3 + 4 + 2, e.Script.GetVariable("Total").AsInt()) << "a registered variable is shared";
  // The handler stays bound after the run: the program fires it and the script answers.
  counter.Change();
  EXPECT_EQ(5 + 3 + 4 + 2 + 2, e.Script.GetVariable("Total").AsInt());
  // Once the script is compiled again, the old handler does nothing instead of running freed code.
  e.Script.SetLines("begin end.");
  ASSERT_TRUE(e.Script.Compile());
  counter.Change();
  EXPECT_EQ(5 + 3 + 4 + 2 + 2, e.Script.GetVariable("Total").AsInt());
}

TEST(ScriptRegistration, ObjectsTheScriptCreatesAreFreedAndOthersAreNot) {
  TCounter owner;
  TEngine e;
  e.Script.AddObject("Owner", &owner);
  // One without owner is the script's to free (left over, the engine frees it); one with an owner
  // belongs to its owner.
  e.Run("var a, b, c: TCounter; begin a := TCounter.Create(nil); b := TCounter.Create(Owner); c := TCounter.Create(nil);"
        " c.Free; Log(IntToStr(Owner.ComponentCount)) end.");
  EXPECT_EQ("1;", e.Log);
  e.Script.SetLines("begin Owner.Free end.");
  ASSERT_TRUE(e.Script.Compile());
  try {
    e.Script.Execute();
    FAIL() << "a script frees only what it created";
  } catch (const EfsRuntimeError &x) {
    EXPECT_NE(std::string::npos, std::string(x.what()).find("Cannot free an object the script did not create"));
  }
  EXPECT_EQ(1, owner.ComponentCount());
}

TEST(ScriptRegistration, TheProgramCallsScriptFunctionsAndReadsTheirVarParameters) {
  TEngine e;
  e.Run("var Calls: Integer;\n"
        "function Price(Hours: Double; Rate: Double = 30): Double; begin Inc(Calls); Result := Hours * Rate end;\n"
        "procedure Split(S: string; var Head, Tail: string); begin Head := Copy(S, 1, 1); Tail := Copy(S, 2, 99) end;\n"
        "begin Calls := 0 end.");
  EXPECT_DOUBLE_EQ(45.0, e.Script.CallFunction("Price", {TfsValue::Float(1.5)}).AsFloat());
  EXPECT_DOUBLE_EQ(20.0, e.Script.CallFunction("price", {TfsValue::Int(2), TfsValue::Int(10)}).AsFloat());
  TfsArgs args{TfsValue::Str("abc"), TfsValue::Str(""), TfsValue::Str("")};
  e.Script.CallFunction("Split", args);
  EXPECT_EQ("a", args[1].AsString());
  EXPECT_EQ("bc", args[2].AsString());
  TfsValue calls;
  ASSERT_TRUE(e.Script.GetWatchValue("Calls", calls));
  EXPECT_EQ(2, calls.AsInt()) << "the globals live on between calls";
  EXPECT_THROW(e.Script.CallFunction("Nothing"), Exception);
  EXPECT_THROW(e.Script.CallFunction("Price"), Exception);
}

TEST(ScriptRegistration, DeclarationTextsAreReadAsTheProgramWritesThem) {
  struct TDecl {
    const char *Text;
    const char *Name;
    size_t Params;
    int MinArgs;
    const char *Result;
  };
  const TDecl decls[] = {
      {"function StringReplace(S, OldPattern, NewPattern: string;ReplaceAll,IgnoreCase:Boolean):String", "StringReplace", 5, 5,
       "String"},
      {"function CreateViewinTabsheet(Classname:string;APageControl:TPageControl;FormName:String;ADatamodule:"
       "TDatamodule;FormCaption:String=''):TForm;",
       "CreateViewinTabsheet", 5, 4, "TForm"},
      {"function sendmessage1(HWND integer,UINT Integer,WPARAM word,LPARAM Integer):integer", "sendmessage1", 4, 4,
       "integer"},
      {"procedure floatus", "floatus", 0, 0, ""},
      {"constructor Create(AOwner: TComponent)", "Create", 1, 1, ""},
  };
  for (const TDecl &d : decls) {
    TfsDeclaration p = ParseDeclaration(d.Text);
    EXPECT_EQ(d.Name, p.Name) << d.Text;
    EXPECT_EQ(d.Params, p.Params.size()) << d.Text;
    EXPECT_EQ(d.MinArgs, p.MinArgs()) << d.Text;
    EXPECT_EQ(d.Result, p.ResultType) << d.Text;
  }
  EXPECT_THROW(ParseDeclaration("function (x"), EfsCompileError);
}

TEST(ScriptRegistration, AScriptReachesNothingTheProgramDidNotRegister) {
  for (const char *src : {"begin AssignFile(f, '/etc/passwd') end.", "begin Exec('rm -rf /') end.",
                          "uses 'secret.pas'; begin end.", "begin CreateOleObject('Shell') end."}) {
    TfsScript s;
    s.SetParent(&fsGlobalUnit());
    s.SetLines(src);
    EXPECT_FALSE(s.Compile()) << src;
  }
}
