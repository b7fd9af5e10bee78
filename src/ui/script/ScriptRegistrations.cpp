#include "ui/script/ScriptRegistrations.h"

#include "core/objects/AlgUtils.h"
#include "core/objects/docLogger.h"
#include "core/objects/docUserMessaging.h"
#include "db/DBUtils.h"
#include "db/ScriptConnection.h"
#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/grid/DBGrids.h"
#include "platform/grid/dxDBGrid.h"
#include "platform/unidac/Uni.h"
#include "platform/vcl/DBCtrls.h"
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
#include "ui/vizDBGrid.h"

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

// The data sets, fields, data sources and queries as scripts see them: what a stored script
// needs to read and change the administration's rows through the program's own data layer
// (queries run with their values as parameters).
void DatabaseLibrary(TfsScript &u) {
  auto method = [](TfsClass *c, const char *decl, std::function<TfsValue(TDataSet *, TfsArgs &)> f) {
    c->AddMethod(decl, [f](TObject *o, const TfsClass *, const std::string &, TfsArgs &a) { return f(As<TDataSet>(o), a); });
  };
  TfsClass *field = u.AddClass("TField", "TComponent", TField::StaticClass());
  auto fieldProp = [&](const char *name, const char *type, std::function<TfsValue(TField *)> get,
                       std::function<void(TField *, const TfsValue &)> set) {
    TfsSetProp setter;
    if (set)
      setter = [set](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) { set(As<TField>(o), v); };
    field->AddProperty(
        name, type, [get](TObject *o, const TfsClass *, const std::string &) { return get(As<TField>(o)); }, setter);
  };
  fieldProp("AsString", "String", [](TField *f) { return TfsValue::Str(f->AsString()); },
            [](TField *f, const TfsValue &v) { f->SetAsString(v.AsString()); });
  fieldProp("AsInteger", "Integer", [](TField *f) { return TfsValue::Int(f->AsInteger()); },
            [](TField *f, const TfsValue &v) { f->SetAsInteger(static_cast<int>(v.AsInt())); });
  fieldProp("AsFloat", "Double", [](TField *f) { return TfsValue::Float(f->AsFloat()); },
            [](TField *f, const TfsValue &v) { f->SetAsFloat(v.AsFloat()); });
  fieldProp("AsBoolean", "Boolean", [](TField *f) { return TfsValue::Bool(f->AsBoolean()); },
            [](TField *f, const TfsValue &v) { f->SetAsBoolean(v.AsBool()); });
  fieldProp("Value", "Variant", [](TField *f) { return TfsValue::FromVariant(f->Value()); },
            [](TField *f, const TfsValue &v) { f->SetValue(v.ToVariant()); });
  fieldProp("IsNull", "Boolean", [](TField *f) { return TfsValue::Bool(f->IsNull()); }, nullptr);
  fieldProp("FieldName", "String", [](TField *f) { return TfsValue::Str(f->FieldName()); }, nullptr);
  field->AddMethod("procedure Clear", [](TObject *o, const TfsClass *, const std::string &, TfsArgs &) {
    As<TField>(o)->Clear();
    return Nothing();
  });

  TfsClass *ds = u.AddClass("TDataSet", "TComponent", TDataSet::StaticClass());
  auto simple = [&](const char *decl, void (TDataSet::*m)()) {
    method(ds, decl, [m](TDataSet *d, TfsArgs &) {
      (d->*m)();
      return Nothing();
    });
  };
  simple("procedure Open", &TDataSet::Open);
  simple("procedure Close", &TDataSet::Close);
  simple("procedure First", &TDataSet::First);
  simple("procedure Next", &TDataSet::Next);
  simple("procedure Prior", &TDataSet::Prior);
  simple("procedure Last", &TDataSet::Last);
  simple("procedure Edit", &TDataSet::Edit);
  simple("procedure Insert", &TDataSet::Insert);
  simple("procedure Append", &TDataSet::Append);
  simple("procedure Post", &TDataSet::Post);
  simple("procedure Cancel", &TDataSet::Cancel);
  simple("procedure Delete", &TDataSet::Delete);
  simple("procedure Refresh", &TDataSet::Refresh);
  method(ds, "function FieldByName(const FieldName: string): TField",
         [](TDataSet *d, TfsArgs &a) { return TfsValue::Obj(d->FieldByName(a[0].AsString())); });
  method(ds, "function FindField(const FieldName: string): TField",
         [](TDataSet *d, TfsArgs &a) { return TfsValue::Obj(d->FindField(a[0].AsString())); });
  method(ds, "function Locate(const KeyFields: string; const KeyValues: Variant; Options: Integer): Boolean",
         [](TDataSet *d, TfsArgs &a) { return TfsValue::Bool(d->Locate(a[0].AsString(), {a[1].ToVariant()}, {})); });
  method(ds, "function IsEmpty: Boolean", [](TDataSet *d, TfsArgs &) { return TfsValue::Bool(d->IsEmpty()); });
  auto dsProp = [&](const char *name, const char *type, std::function<TfsValue(TDataSet *)> get) {
    ds->AddProperty(name, type, [get](TObject *o, const TfsClass *, const std::string &) { return get(As<TDataSet>(o)); });
  };
  dsProp("Eof", "Boolean", [](TDataSet *d) { return TfsValue::Bool(d->Eof()); });
  dsProp("Bof", "Boolean", [](TDataSet *d) { return TfsValue::Bool(d->Bof()); });
  dsProp("RecordCount", "Integer", [](TDataSet *d) { return TfsValue::Int(d->RecordCount()); });
  dsProp("FieldCount", "Integer", [](TDataSet *d) { return TfsValue::Int(d->FieldCount()); });
  ds->AddProperty(
      "Active", "Boolean", [](TObject *o, const TfsClass *, const std::string &) { return TfsValue::Bool(As<TDataSet>(o)->Active()); },
      [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) { As<TDataSet>(o)->SetActive(v.AsBool()); });
  ds->AddIndexProperty("Fields", "Integer", "TField", [](TObject *o, const TfsClass *, const std::string &, TfsArgs &a) {
    return TfsValue::Obj(As<TDataSet>(o)->Fields().Fields(static_cast<int>(a[0].AsInt())));
  });

  // A statement parameter: what ParamByName of a query gives.
  TfsClass *param = u.AddClass("TParam", "TPersistent", TParam::StaticClass());
  param->AddProperty(
      "Value", "Variant", [](TObject *o, const TfsClass *, const std::string &) { return TfsValue::FromVariant(As<TParam>(o)->Value()); },
      [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) { As<TParam>(o)->SetValue(v.ToVariant()); });
  param->AddProperty(
      "AsString", "String", [](TObject *o, const TfsClass *, const std::string &) { return TfsValue::Str(As<TParam>(o)->AsString()); },
      [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) { As<TParam>(o)->SetAsString(v.AsString()); });

  TfsClass *src = u.AddClass("TDataSource", "TComponent", TDataSource::StaticClass());
  src->AddProperty(
      "DataSet", "TDataSet",
      [](TObject *o, const TfsClass *, const std::string &) { return TfsValue::Obj(As<TDataSource>(o)->DataSet()); },
      [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) {
        As<TDataSource>(o)->SetDataSet(dynamic_cast<TDataSet *>(v.AsObject()));
      });

  // A query on the open administration: statement text, and values that go in as parameters.
  u.AddClass("TCustomUniDataSet", "TDataSet", TCustomUniDataSet::StaticClass());
  u.AddClass("TUniQuery", "TCustomUniDataSet", TUniQuery::StaticClass());
  u.AddClass("TUniTable", "TCustomUniDataSet", TUniTable::StaticClass());
  TfsClass *query = u.AddClass("TUniQvQuery", "TUniQuery", TUniQvQuery::StaticClass());
  query->AddConstructor("constructor Create(AOwner: TComponent)", [](TObject *, const TfsClass *, const std::string &, TfsArgs &a) {
    // A script's statements run as the scripts' database user, never over the program's own
    // connection: the database refuses them the users, rights and secrets.
    tl::db::ScriptConnection();
    auto *q = new TUniQvQuery(dynamic_cast<TComponent *>(a[0].AsObject()));
    q->SetDatabaseName(tl::db::ScriptDatabaseName);
    return TfsValue::Obj(q);
  });
  query->AddProperty("SQL", "TStrings", [](TObject *o, const TfsClass *, const std::string &) {
    return TfsValue::Obj(As<TUniQvQuery>(o)->SQL());
  });
  query->AddMethod("procedure SetParam(const Name: string; const Value: Variant)",
                   [](TObject *o, const TfsClass *, const std::string &, TfsArgs &a) {
                     As<TUniQvQuery>(o)->ParamByName(a[0].AsString())->SetValue(a[1].ToVariant());
                     return Nothing();
                   });
  query->AddMethod("procedure ExecSQL", [](TObject *o, const TfsClass *, const std::string &, TfsArgs &) {
    As<TUniQvQuery>(o)->ExecSQL();
    return Nothing();
  });
}

// The data-aware controls: which data source and field they show.
void DataControlsLibrary(TfsScript &u) {
  auto sourceProp = [&](TfsClass *c, auto *tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    c->AddProperty(
        "DataSource", "TDataSource",
        [](TObject *o, const TfsClass *, const std::string &) { return TfsValue::Obj(As<T>(o)->DataSource()); },
        [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) {
          As<T>(o)->SetDataSource(dynamic_cast<TDataSource *>(v.AsObject()));
        });
  };
  auto fieldProp = [&](TfsClass *c, auto *tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    c->AddProperty(
        "DataField", "String",
        [](TObject *o, const TfsClass *, const std::string &) { return TfsValue::Str(As<T>(o)->DataField()); },
        [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) { As<T>(o)->SetDataField(v.AsString()); });
  };
  auto control = [&](const char *name, const char *parent, const TMetaClass *meta, auto *tag) {
    TfsClass *c = u.AddClass(name, parent, meta);
    sourceProp(c, tag);
    fieldProp(c, tag);
    return c;
  };
  control("TDBEdit", "TCustomEdit", TDBEdit::StaticClass(), static_cast<TDBEdit *>(nullptr));
  control("TDBMemo", "TCustomMemo", TDBMemo::StaticClass(), static_cast<TDBMemo *>(nullptr));
  control("TDBText", "TCustomLabel", TDBText::StaticClass(), static_cast<TDBText *>(nullptr));
  TfsClass *check = control("TDBCheckBox", "TCustomCheckBox", TDBCheckBox::StaticClass(), static_cast<TDBCheckBox *>(nullptr));
  check->AddProperty(
      "ValueChecked", "String",
      [](TObject *o, const TfsClass *, const std::string &) { return TfsValue::Str(As<TDBCheckBox>(o)->ValueChecked()); },
      [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) { As<TDBCheckBox>(o)->SetValueChecked(v.AsString()); });
  check->AddProperty(
      "ValueUnchecked", "String",
      [](TObject *o, const TfsClass *, const std::string &) { return TfsValue::Str(As<TDBCheckBox>(o)->ValueUnchecked()); },
      [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) {
        As<TDBCheckBox>(o)->SetValueUnchecked(v.AsString());
      });
  sourceProp(u.AddClass("TCustomDBGrid", "TWinControl", TCustomDBGrid::StaticClass()), static_cast<TCustomDBGrid *>(nullptr));
  u.AddClass("TDBGrid", "TCustomDBGrid", TDBGrid::StaticClass());
  sourceProp(u.AddClass("TdxDBGrid", "TWinControl", TdxDBGrid::StaticClass()), static_cast<TdxDBGrid *>(nullptr));
  u.AddClass("TvizDBGrid", "TdxDBGrid", TvizDBGrid::StaticClass());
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
  fsAddRegistration(DatabaseLibrary);
  fsAddRegistration(DataControlsLibrary);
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
  LogUserEvent("Scripts", "Script " + ModuleName + " run");
  try {
    engine.Execute();
  } catch (const std::exception &e) {
    warn(TranslateText("Fout bij uitvoeren script ") + ModuleName + " " + e.what());
  }
}
