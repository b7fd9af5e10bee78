#include "expr/lisp/ui/LispSelections.h"

#include <memory>

#include "core/session/un_SelectionRegistry.h"
#include "db/DBUtils.h"
#include "db/UniQv.h"
#include "expr/lisp/LispValues.h"
#include "platform/vcl/Forms.h"
#include "ui/Frm_DescriptionSelection.h"
#include "ui/docTranslator.h"

using namespace LispInterpeter;

namespace {
TUniQvConnection *TheSelectionConnection = nullptr;
} // namespace

TUniQvConnection *SelectionConnection() {
  return TheSelectionConnection ? TheSelectionConnection : FindConnection(DefaultDatabaseName);
}

void SetSelectionConnection(TUniQvConnection *Connection) { TheSelectionConnection = Connection; }

TSelectionForm *CreateTranslated(const std::string &FormClass, TComponent *Owner, IdocTranslator *Translator) {
  TCustomForm *made = CreateFormByClassName(FormClass, Owner);
  auto *form = dynamic_cast<TSelectionForm *>(made);
  if (!form) {
    if (made) made->Free();
    return nullptr;
  }
  if (Translator) Translator->Translate(form);
  return form;
}

void SetConnection(TSelectionForm *Form, TUniQvConnection *Connection) {
  if (!Form || !Connection) return;
  for (int i = 0; i < Form->ComponentCount(); ++i) {
    TComponent *c = Form->Components(i);
    if (auto *q = dynamic_cast<TUniQvQuery *>(c)) {
      if (q->Active()) q->Close();
      q->SetDatabaseName(Connection->DatabaseName());
      q->SetSessionName(Connection->SessionName());
    } else if (auto *t = dynamic_cast<TUniQvTable *>(c)) {
      if (t->Active()) t->Close();
      t->SetDatabaseName(Connection->DatabaseName());
      t->SetSessionName(Connection->SessionName());
    }
  }
}

bool ExecuteRegisteredSelection(const std::string &Key, std::string &Value, std::string &Description,
                                int ProjectId) {
  TSelectionObject *entry = SelectionRegistry().FindSelection(Key);
  if (!entry) return false;
  TCustomForm *made = CreateFormByClassName(entry->FormClass, Application);
  if (!made) return false;
  struct TFree {
    TCustomForm *Form;
    ~TFree() { Form->Free(); }
  } holder{made};
  auto *form = dynamic_cast<TSelectionForm *>(made);
  if (form) {
    SetConnection(form, SelectionConnection());
    form->SelectionName = Key;
    std::string current = Value;
    form->PrepareSelection(current, entry, Value, ProjectId);
  }
  made->SetPosition(poScreenCenter);
  if (made->ShowModal() != mrOk || !form) return false;
  std::string extra;
  form->GetSelection(Value, Description, extra);
  return true;
}

void RegisterInputLineEditors() {
  static const std::pair<const char *, int> kEntries[] = {{"0", -12}, {"1", -12}, {"E", -13}, {"DATE", -13}};
  for (const auto &[key, kind] : kEntries) {
    auto entry = std::make_unique<TSelectionObject>();
    entry->FormClass = "TFrmInputlineEditor";
    entry->ValueKind = kind;
    SelectionRegistry().AddSelection(key, std::move(entry));
  }
}

void LocateFieldValue(const TDescriptionObject &Entry, const TLispField &Field, TDataSet &Query) {
  if (Entry.Kind >= 2 || Entry.KeyFields.empty()) return;
  Variant value;
  ValueToVariant(&Field, value);
  Query.Locate(Entry.KeyFields.back(), value);
}
