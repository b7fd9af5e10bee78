#include "expr/lisp/ui/LispDataKeywords.h"

#include <cctype>
#include <cstring>
#include <iostream>

#include "core/session/un_SelectionRegistry.h"
#include "db/DBUtils.h"
#include "db/UniQv.h"
#include "expr/lisp/LispKeywordKit.h"
#include "expr/lisp/ui/LispSelections.h"
#include "platform/grid/DBGrids.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/MessageForms.h"
#include "ui/un_Translate.h"

namespace LispInterpeter {

using namespace kit;

namespace {

// A dataset of a keyword: closed and freed with the last value that holds it.
TDataSetRef Hold(TDataSet *Data) {
  return TDataSetRef(Data, [](TDataSet *d) {
    try {
      if (d->Active()) d->Close();
    } catch (...) {
      // a data set that cannot close is let go all the same; there is nothing left to report it to
    }
    delete d;
  });
}

TParam *NoDataSet() {
  TDataSetRef none;
  return new TParam(lkDataSet, &none);
}

void Bind(TUniQvQuery &q) {
  TUniQvConnection *c = SelectionConnection();
  q.SetDatabaseName(c ? c->DatabaseName() : DefaultDatabaseName);
  if (c) q.SetSessionName(c->SessionName());
}

void Bind(TUniQvTable &t) {
  TUniQvConnection *c = SelectionConnection();
  t.SetDatabaseName(c ? c->DatabaseName() : DefaultDatabaseName);
  if (c) t.SetSessionName(c->SessionName());
}

// One statement that only reads: it starts with "select" or "with" and holds no ";" before its end.
bool IsSingleSelect(const std::string &Sql) {
  std::string s = Trim(Sql);
  while (!s.empty() && s.back() == ';') s = Trim(s.substr(0, s.size() - 1));
  if (s.find(';') != std::string::npos) return false;
  const std::string upper = UpperCase(s.substr(0, 7));
  auto startsWith = [&](const char *word) {
    const size_t n = std::strlen(word);
    return upper.compare(0, n, word) == 0 && (upper.size() == n || !std::isalnum(static_cast<unsigned char>(upper[n])));
  };
  return startsWith("SELECT") || startsWith("WITH");
}

// A table name: an identifier, or one in double quotes without a double quote inside.
bool IsTableName(const std::string &Name) {
  if (Name.size() >= 2 && Name.front() == '"' && Name.back() == '"')
    return Name.size() > 2 && Name.find('"', 1) == Name.size() - 1;
  if (Name.empty() || !std::isalpha(static_cast<unsigned char>(Name[0]))) return false;
  for (char c : Name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$') return false;
  return true;
}

TL_LISP_KEYWORD(L_Query)
TL_LISP_KEYWORD(L_Table)
TL_LISP_KEYWORD(L_CloseDS)
TL_LISP_KEYWORD(L_Find)
TL_LISP_KEYWORD(L_GetField)
TL_LISP_KEYWORD(L_ViewDbSet)
TL_LISP_KEYWORD(L_Next)
TL_LISP_KEYWORD(L_Prev)
TL_LISP_KEYWORD(L_DBMS)

TParam *L_Query::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 1) return NoDataSet();
  try {
    TArg sql = PopResolved(Args, Scopes);
    if (!IsString(sql.get())) {
      ReportLispError("geen string");
      return NoDataSet();
    }
    if (!IsSingleSelect(sql->Str())) {
      ReportLispError("Query : alleen een select is toegestaan");
      return NoDataSet();
    }
    TDataSetRef data = Hold(new TUniQvQuery(nullptr));
    auto *q = static_cast<TUniQvQuery *>(data.get());
    Bind(*q);
    q->SQL()->SetText(sql->Str());
    q->Open();
    return new TParam(lkDataSet, &data);
  } catch (const std::exception &e) {
    ReportLispError("Query : " + std::string(e.what()));
    return Void();
  }
}

TParam *L_Table::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 1) return NoDataSet();
  try {
    TArg name = PopResolved(Args, Scopes);
    if (!IsString(name.get())) {
      ReportLispError("Tablename geen string");
      return NoDataSet();
    }
    const std::string table = Trim(name->Str());
    if (!IsTableName(table)) {
      ReportLispError("Tablename ongeldig : " + table);
      return NoDataSet();
    }
    TDataSetRef data = Hold(new TUniQvTable(nullptr));
    auto *t = static_cast<TUniQvTable *>(data.get());
    t->SetTableName(table);
    Bind(*t);
    t->Open();
    return new TParam(lkDataSet, &data);
  } catch (const std::exception &e) {
    ReportLispError("Table : " + std::string(e.what()));
    return Void();
  }
}

TParam *L_CloseDS::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 1) return Boolean(false);
  TArg data = PopResolved(Args, Scopes);
  if (data->Kind() == lkDataSet && data->DataSet()) {
    try {
      data->DataSet()->Close();
    } catch (const std::exception &) {
      // a data set that cannot close is let go all the same; there is nothing left to report it to
    }
  }
  return Boolean(false);
}

TParam *L_Find::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 3) return nullptr;
  try {
    TArg field = Pop(Args), value = Pop(Args), data = Pop(Args);
    TDataSet *d = data->Kind() == lkDataSet ? data->DataSet() : nullptr;
    if (!d) return Boolean(false);
    Variant key;
    ValueToVariant(value.get(), key);
    if (auto *t = dynamic_cast<TUniQvTable *>(d)) {
      if (!IsString(field.get())) return Boolean(false);
      if (!t->Active()) t->Open();
      return Boolean(t->Locate(Trim(field->Str()), key));
    }
    if (auto *q = dynamic_cast<TUniQvQuery *>(d)) {
      if (!q->Active() || q->FieldCount() == 0) return Boolean(false);
      return Boolean(q->Locate(q->Fields()[0]->FieldName(), key));
    }
    return Boolean(false);
  } catch (const std::exception &) {
    return nullptr;
  }
}

TParam *L_GetField::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 2) return nullptr;
  try {
    TArg name = Pop(Args), data = Pop(Args);
    TDataSet *d = data->Kind() == lkDataSet ? data->DataSet() : nullptr;
    if (!IsString(name.get()) || !d) return nullptr;
    TField *f = d->FindField(Trim(name->Str()));
    if (!f) return Boolean(false);
    switch (f->DataType()) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
      return String(f->AsString());
    case ftSmallint:
    case ftInteger:
    case ftFloat:
      return Number(f->AsFloat());
    case ftBoolean:
      return Boolean(f->AsBoolean());
    default:
      return nullptr;
    }
  } catch (const std::exception &) {
    return Boolean(false);
  }
}

// Keeps the shown dataset alive as long as the viewer that shows it.
class TDataSetHolder : public TComponent {
  TL_CLASS(TDataSetHolder, TComponent)
public:
  explicit TDataSetHolder(TComponent *Owner, TDataSetRef Data) : TComponent(Owner), Data(std::move(Data)) {}
  TDataSetRef Data;
};
TL_IMPLEMENT_CLASS(TDataSetHolder, TComponent)

TParam *L_ViewDbSet::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  try {
    TArg data = Args.Count() > 0 ? Pop(Args) : nullptr;
    auto *form = TCustomForm::Create<TForm>(Application);
    auto *source = new TDataSource(form);
    auto *grid = new TDBGrid(form);
    grid->SetParent(form);
    grid->SetAlign(alClient);
    grid->SetDataSource(source);
    if (data && data->Kind() == lkDataSet && data->DataSet()) {
      new TDataSetHolder(form, data->DataSetRef());
      source->SetDataSet(data->DataSet());
      form->SetCaption(TranslateText("DataSet viewer"));
      form->Show();
    }
    void *raw = form;
    return new TParam(lkForm, &raw);
  } catch (const std::exception &) {
    return Void();
  }
}

// "NEXT"/"EOF" and "PREV"/"BOF": a table or query moves a record.
TParam *Move(TKeyWord &Keyword, TLispArgs &Args, TScopes &Scopes, bool Forward) {
  Trace(Keyword, Args, Scopes);
  if (Args.Count() != 1) return Boolean(false);
  TArg data = Pop(Args);
  TDataSet *d = data->Kind() == lkDataSet ? data->DataSet() : nullptr;
  if (!d) return Boolean(false);
  if (!dynamic_cast<TUniQvTable *>(d) && !dynamic_cast<TUniQvQuery *>(d)) return Boolean(true);
  try {
    if (Forward)
      d->Next();
    else
      d->Prior();
    return Boolean(true);
  } catch (const std::exception &) {
    return Boolean(false);
  }
}

TParam *L_Next::Execute(TLispArgs &Args, TScopes &Scopes) { return Move(*this, Args, Scopes, true); }
TParam *L_Prev::Execute(TLispArgs &Args, TScopes &Scopes) { return Move(*this, Args, Scopes, false); }

TParam *L_DBMS::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 1) return nullptr;
  TArg name = Pop(Args);
  if (!IsString(name.get())) return nullptr;
  LispState().DbmsName = name->Str();
  void *output = nullptr; // the interpreter has no output target of its own
  return new TParam(lkOutput, &output);
}

template <class K> void Reg(const char *Name) { RegisterKeyword(new K(Name, 1)); }

// ---------------------------------------------------------------- the host in the program

class TLispWindowHost : public TLispHost {
public:
  void StatusLine(const std::string &Text) override { ShowStatusLine(Text); }
  void Message(const std::string &Text) override { MessageDlg(Text, mtInformation, mbOK); }
  bool SelectionValueKind(const std::string &Ref, int &ValueKind) override {
    TSelectionObject *entry = SelectionRegistry().FindSelection(Ref);
    if (!entry) return false;
    ValueKind = entry->ValueKind;
    return true;
  }
  std::string ReadLine() override {
    std::string line;
    if (!std::getline(std::cin, line)) line.clear();
    return line;
  }
};

} // namespace

void RegisterDataKeywords() {
  Reg<L_Query>("QUERY");
  Reg<L_Table>("TABLE");
  Reg<L_Find>("FIND");
  Reg<L_CloseDS>("CLOSEDS");
  Reg<L_GetField>("GETFIELD");
  Reg<L_GetField>("FIELD");
  Reg<L_ViewDbSet>("VIEWDBSET");
  Reg<L_Next>("NEXT");
  Reg<L_Prev>("PREV");
  Reg<L_Next>("EOF");
  Reg<L_Prev>("BOF");
  Reg<L_DBMS>("DBMS");
}

void StartLispInterpreterWithWindows() {
  static bool done = false;
  if (done) return;
  done = true;
  StartLispInterpreter(&RegisterDataKeywords);
  RegisterInputLineEditors();
  static TLispWindowHost host;
  SetHost(&host);
  RegisterAddComponentKeyword();
}

} // namespace LispInterpeter
