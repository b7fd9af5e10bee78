#include "ui/script/ScriptRegistrations.h"

#include "core/objects/AlgUtils.h"
#include "core/objects/docUserMessaging.h"
#include "db/DBUtils.h"
#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "platform/script/fsScript.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Messages.h"
#include "ui/Frm_Quorvanel.h"
#include "ui/script/DM_Script.h"
#include "ui/script/Frm_ScriptIDE.h"
#include "ui/un_Translate.h"

using namespace tl::script;

TL_IMPLEMENT_CREATABLE(TQvDatasetNotifyEvents, TPersistent)
TL_REGISTER_CLASS(TQvDatasetNotifyEvents)

std::vector<const TMetaClass *> ScriptWindowClasses() { return {TfrmScriptIDE::StaticClass(), TdmScript::StaticClass()}; }

namespace {

template <class T> T *As(TObject *o) {
  auto *t = dynamic_cast<T *>(o);
  if (!t) throw EInvalidCast("Invalid class typecast");
  return t;
}

TfsValue Nothing() { return TfsValue(); }

// The controls and forms as scripts see them.
void FormsLibrary(TfsScript &u) {
  TfsClass *ctl = u.AddClass("TControl", "TComponent", TControl::StaticClass());
  auto intProp = [&](TfsClass *c, const char *name, int (TControl::*get)() const, void (TControl::*set)(int)) {
    c->AddProperty(
        name, "Integer", [get](TObject *o, const TfsClass *, const std::string &) { return TfsValue::Int((As<TControl>(o)->*get)()); },
        [set](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) {
          (As<TControl>(o)->*set)(static_cast<int>(v.AsInt()));
        });
  };
  intProp(ctl, "Left", &TControl::Left, &TControl::SetLeft);
  intProp(ctl, "Top", &TControl::Top, &TControl::SetTop);
  intProp(ctl, "Width", &TControl::Width, &TControl::SetWidth);
  intProp(ctl, "Height", &TControl::Height, &TControl::SetHeight);
  auto text = [](TObject *o, const TfsClass *, const std::string &) { return TfsValue::Str(As<TControl>(o)->Text()); };
  auto setText = [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) {
    As<TControl>(o)->SetText(v.AsString());
  };
  ctl->AddProperty("Caption", "String", text, setText);
  ctl->AddProperty("Text", "String", text, setText);
  ctl->AddProperty(
      "Visible", "Boolean", [](TObject *o, const TfsClass *, const std::string &) { return TfsValue::Bool(As<TControl>(o)->Visible()); },
      [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) { As<TControl>(o)->SetVisible(v.AsBool()); });
  ctl->AddProperty(
      "Enabled", "Boolean", [](TObject *o, const TfsClass *, const std::string &) { return TfsValue::Bool(As<TControl>(o)->Enabled()); },
      [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) { As<TControl>(o)->SetEnabled(v.AsBool()); });
  ctl->AddProperty(
      "Parent", "TWinControl",
      [](TObject *o, const TfsClass *, const std::string &) { return TfsValue::Obj(As<TControl>(o)->Parent()); },
      [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) {
        As<TControl>(o)->SetParent(dynamic_cast<TWinControl *>(v.AsObject()));
      });
  ctl->AddMethod("procedure Click", [](TObject *o, const TfsClass *, const std::string &, TfsArgs &) {
    As<TControl>(o)->Click();
    return Nothing();
  });
  ctl->AddEvent("OnClick", "TNotifyEvent", [](TObject *o, const std::string &, TfsHandler h) {
    if (!h) {
      As<TControl>(o)->OnClick = nullptr;
      return;
    }
    As<TControl>(o)->OnClick = [h](TObject *sender) {
      TfsArgs args{TfsValue::Obj(sender)};
      h(args);
    };
  });
  u.AddClass("TWinControl", "TControl", TWinControl::StaticClass());
  u.AddClass("TGraphicControl", "TControl", TGraphicControl::StaticClass());
  u.AddClass("TCustomEdit", "TWinControl", TCustomEdit::StaticClass());
  u.AddClass("TEdit", "TCustomEdit", TEdit::StaticClass());
  u.AddClass("TCustomMemo", "TCustomEdit", TCustomMemo::StaticClass());
  u.AddClass("TMemo", "TCustomMemo", TMemo::StaticClass());
  u.AddClass("TCustomLabel", "TGraphicControl", TCustomLabel::StaticClass());
  u.AddClass("TLabel", "TCustomLabel", TLabel::StaticClass());
  u.AddClass("TButtonControl", "TWinControl", TButtonControl::StaticClass());
  u.AddClass("TButton", "TButtonControl", TButton::StaticClass());
  TfsClass *cb = u.AddClass("TCustomCheckBox", "TButtonControl", TCustomCheckBox::StaticClass());
  cb->AddProperty(
      "Checked", "Boolean",
      [](TObject *o, const TfsClass *, const std::string &) { return TfsValue::Bool(As<TCustomCheckBox>(o)->Checked()); },
      [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) { As<TCustomCheckBox>(o)->SetChecked(v.AsBool()); });
  u.AddClass("TCheckBox", "TCustomCheckBox", TCheckBox::StaticClass());
  u.AddClass("TScrollingWinControl", "TWinControl", TScrollingWinControl::StaticClass());
  TfsClass *form = u.AddClass("TCustomForm", "TScrollingWinControl", TCustomForm::StaticClass());
  form->AddMethod("procedure Show", [](TObject *o, const TfsClass *, const std::string &, TfsArgs &) {
    As<TCustomForm>(o)->Show();
    return Nothing();
  });
  form->AddMethod("procedure Close", [](TObject *o, const TfsClass *, const std::string &, TfsArgs &) {
    As<TCustomForm>(o)->Close();
    return Nothing();
  });
  u.AddClass("TForm", "TCustomForm", TForm::StaticClass());
  TfsClass *act = u.AddClass("TBasicAction", "TComponent", TBasicAction::StaticClass());
  act->AddMethod("function Execute: Boolean", [](TObject *o, const TfsClass *, const std::string &, TfsArgs &) {
    return TfsValue::Bool(As<TBasicAction>(o)->Execute());
  });
  u.AddClass("TCustomAction", "TBasicAction", TCustomAction::StaticClass());
  u.AddClass("TAction", "TCustomAction", TAction::StaticClass());
}

// The dataset event kinds, the event holder and the general functions of the stored scripts.
void GeneralFunctions(TfsScript &u) {
  TfsClass *holder = u.AddClass("TQvDatasetNotifyEvents", "TObject", TQvDatasetNotifyEvents::StaticClass());
  using TSlot = std::function<void(TDataSet *)> TQvDatasetNotifyEvents::*;
  const std::pair<const char *, TSlot> events[] = {
      {"OnBeforeOpen", &TQvDatasetNotifyEvents::OnBeforeOpen},   {"OnAfterOpen", &TQvDatasetNotifyEvents::OnAfterOpen},
      {"OnBeforeScroll", &TQvDatasetNotifyEvents::OnBeforeScroll}, {"OnAfterScroll", &TQvDatasetNotifyEvents::OnAfterScroll},
      {"OnBeforClose", &TQvDatasetNotifyEvents::OnBeforClose},   {"OnAfterClose", &TQvDatasetNotifyEvents::OnAfterClose}};
  for (const auto &[name, slot] : events)
    holder->AddEvent(name, "TDataSetNotifyEvent", [slot = slot](TObject *o, const std::string &, TfsHandler h) {
      auto *e = As<TQvDatasetNotifyEvents>(o);
      if (!h) {
        e->*slot = nullptr;
        return;
      }
      e->*slot = [h](TDataSet *ds) {
        TfsArgs args{TfsValue::Obj(ds)};
        h(args);
      };
    });
  u.AddEnum("TQvEventKind", "evkBeforeScroll, evkAfterScroll, evkBeforeOpen, evkAfterOpen, evkBeforeClose, evkAfterClose");
  u.AddFunction("function TextToShortcut(Text: String): Word",
                [](TfsArgs &a) { return TfsValue::Int(TextToShortCut(a[0].AsString())); });
  u.AddFunction("procedure floatus", [](TfsArgs &) {
    SetEnglishSeparators();
    return Nothing();
  });
  u.AddFunction("procedure floateu", [](TfsArgs &) {
    SetDutchSeparators();
    return Nothing();
  });
  u.AddFunction("function StringReplace(S, OldPattern, NewPattern: string;ReplaceAll,IgnoreCase:Boolean):String",
                [](TfsArgs &a) {
                  int flags = (a[3].AsBool() ? rfReplaceAll : 0) | (a[4].AsBool() ? rfIgnoreCase : 0);
                  return TfsValue::Str(StringReplace(a[0].AsString(), a[1].AsString(), a[2].AsString(), flags));
                });
  u.AddFunction("function StartD5Form(formname: string;show:boolean):TForm",
                [](TfsArgs &a) { return TfsValue::Obj(OpenFormByClassName(a[0].AsString(), a[1].AsBool())); });
  u.AddFunction("function sendmessage1(HWND integer,UINT Integer,WPARAM word,LPARAM Integer):integer", [](TfsArgs &a) {
    return TfsValue::Int(SendMessage(static_cast<HWND>(a[0].AsInt()), static_cast<UINT>(a[1].AsInt()),
                                     static_cast<WPARAM>(a[2].AsInt()), static_cast<LPARAM>(a[3].AsInt())));
  });
  u.AddFunction("function VarIsClear(V:Variant):Boolean", [](TfsArgs &a) { return TfsValue::Bool(a[0].IsEmpty()); });
  u.AddFunction("function VarIsEmpty(V:Variant):Boolean", [](TfsArgs &a) { return TfsValue::Bool(a[0].IsEmpty()); });
}

[[maybe_unused]] const bool kRegistered = [] {
  fsAddRegistration(FormsLibrary);
  fsAddRegistration(GeneralFunctions);
  fsSetShowMessageHook([](const std::string &text) { ShowMessage(text); });
  return true;
}();

} // namespace

void RunStoredScript(const std::string &ModuleName) {
  // The main window's engine: what a script binds to the program stays valid until the next run.
  static TfsScript engine;
  auto warn = [](const std::string &text) {
    ShowUserMessage(GetUserMessaging(), TranslateText("Scripting"), text, 0, 0, awNone);
  };
  try {
    auto q = NewQuery("Quorvanel");
    q->SQL()->SetText("select scc_script from tbl_scripting where scc_name = :name");
    q->ParamByName("name")->SetAsString(ModuleName);
    q->Open();
    engine.Clear();
    engine.SetLines(q->Eof() ? std::string() : q->FieldByName("SCC_SCRIPT")->AsString());
    engine.SetParent(&fsGlobalUnit());
  } catch (const std::exception &e) {
    warn(TranslateText("Fout bij laden script ") + ModuleName + " " + e.what());
    return;
  }
  if (!engine.Compile()) {
    warn(TranslateText("Fout bij runnen script ") + ModuleName + " " + engine.ErrorMsg());
    return;
  }
  try {
    engine.Execute();
  } catch (const std::exception &e) {
    warn(TranslateText("Fout bij uitvoeren script ") + ModuleName + " " + e.what());
  }
}
