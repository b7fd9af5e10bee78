#pragma once
// The input-line editor: one Lisp field edited as a line of text, with Ok and Annuleren. It edits
// fields only (LoadField, StoreField); it picks no value from a list.

#include "ui/Frm_DescriptionSelection.h"

class TLabel;
class TEdit;
class TPanel;
class TButton;
class TSelectionObject;

namespace LispInterpeter {
class TLispField;
}

class TFrmInputlineEditor : public TSelectionForm {
  TL_CLASS(TFrmInputlineEditor, TSelectionForm)
public:
  explicit TFrmInputlineEditor(TComponent *AOwner) : TSelectionForm(AOwner) {}
  TLabel *Lbl_Ident = nullptr;
  TEdit *Edt_Value = nullptr;
  TPanel *Panel1 = nullptr;
  TButton *Btn_Cancel = nullptr;
  TButton *Btn_Ok = nullptr;

  // Shows the field's name and value.
  void LoadField(LispInterpeter::TLispField *Field, TSelectionObject *Entry);
  // Stores the edited text into the field; a number field keeps its value when the text is no number.
  void StoreField(LispInterpeter::TLispField *Field);

  // Picking from a list is not what this editor does: both raise EAbstractError.
  void PrepareSelection(std::string &Value, TSelectionObject *Definition, const std::string &StartValue,
                        int Project) override;
  void GetSelection(std::string &Value, std::string &Description, std::string &Code) override;

  void Edt_ValueKeyUp(TObject *Sender, WORD &Key, TShiftState Shift);

protected:
  void BindComponents() override;
};
