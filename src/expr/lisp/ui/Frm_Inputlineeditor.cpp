#include "expr/lisp/ui/Frm_Inputlineeditor.h"

#include "expr/lisp/LispValues.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/Frm_DataList.h"

using namespace LispInterpeter;

TL_IMPLEMENT_FORM(TFrmInputlineEditor, TSelectionForm)
TL_FORM_RESOURCE(TFrmInputlineEditor, Frm_Inputlineeditor)
TL_PUBLISHED(TFrmInputlineEditor) {
  P.Method<TKeyEvent>("Edt_ValueKeyUp", &TFrmInputlineEditor::Edt_ValueKeyUp, "TKeyEvent");
}

void TFrmInputlineEditor::BindComponents() {
  Bind(Lbl_Ident, "Lbl_Ident");
  Bind(Edt_Value, "Edt_Value");
  Bind(Panel1, "Panel1");
  Bind(Btn_Cancel, "Btn_Cancel");
  Bind(Btn_Ok, "Btn_Ok");
}

void TFrmInputlineEditor::LoadField(TLispField *Field, TSelectionObject *) {
  if (!Field) return;
  Lbl_Ident->SetCaption(Field->Name);
  if (IsStringKind(Field->Kind()))
    Edt_Value->SetText(Field->Str());
  else if (Field->Kind() == lkNumber)
    // With "." as StoreField reads it back, whatever the program's separators.
    Edt_Value->SetText(FloatToStr(Field->Number(), TFormatSettings::English()));
  else if (Field->Kind() == lkBoolean)
    Edt_Value->SetText(Field->Bool() ? "T" : "F");
}

void TFrmInputlineEditor::StoreField(TLispField *Field) {
  if (!Field) return;
  const std::string text = Edt_Value->Text();
  if (IsStringKind(Field->Kind()) || Field->Kind() == lkBoolean) {
    SetValueFromText(Field, text);
    Field->Changed = true;
  } else if (Field->Kind() == lkNumber) {
    double d = 0;
    if (ReadDecimal(text, d)) {
      Field->SetNumber(d);
      Field->Changed = true;
    }
  }
}

void TFrmInputlineEditor::PrepareSelection(std::string &, TSelectionObject *, const std::string &, int) {
  throw EAbstractError("Abstract Error");
}

void TFrmInputlineEditor::GetSelection(std::string &, std::string &, std::string &) {
  throw EAbstractError("Abstract Error");
}

void TFrmInputlineEditor::Edt_ValueKeyUp(TObject *, WORD &, TShiftState) {}

// The interpreter starts with the program, before any administration fills the selection
// registry, so that the input-line editor's keys cannot be taken over.
#include "expr/lisp/ui/LispDataKeywords.h"
[[maybe_unused]] static const bool tl_LispInterpreterStarted =
    (LispInterpeter::StartLispInterpreterWithWindows(), true);
