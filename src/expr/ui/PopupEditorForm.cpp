#include "expr/ui/PopupEditorForm.h"

#include "expr/docExpression.h"
#include "expr/ui/vizExpressionEditor.h"
#include "expr/ui/vizExpressionMessages.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TPopupEditorForm, TForm)


void TPopupEditorForm::AfterConstruction() {
  TForm::AfterConstruction();
  // Its texts are written in English, as the expression editor's are: the translator of the
  // English texts gives them in the user's language.
  if (TdocCustomTranslate *translator = GetTranslator().GetModuleTranslate(miMsgEng))
    translator->Translate(this);
}

void TPopupEditorForm::CreateComponents() {
  TForm::CreateComponents();
  SetBorderIcons(biSystemMenu);
  SetKeyPreview(true);
  SetPosition(poOwnerFormCenter);
  SetClientWidth(420);
  SetHeight(340);
  Constraints()->SetMinWidth(340);
  Constraints()->SetMinHeight(304);

  lblName = new TLabel(this);
  lblName->SetName("lblName");
  lblName->SetParent(this);
  lblName->SetCaption("Name:");
  lblName->SetBounds(8, 12, 60, 16);
  teName = new TEdit(this);
  teName->SetName("teName");
  teName->SetParent(this);
  teName->SetBounds(72, 8, 330, 22);
  teName->SetAnchors(akLeft | akTop | akRight);
  teName->SetShowHint(true);
  teName->SetHint("The name must start with a letter or an underscore. The remainder of the name can only consist of "
                  "numbers, letters and underscores. Reserved keywords are not allowed as expression name.");
  chkHasExpression = new TCheckBox(this);
  chkHasExpression->SetName("chkHasExpression");
  chkHasExpression->SetParent(this);
  chkHasExpression->SetCaption("With expression");
  chkHasExpression->SetBounds(72, 36, 200, 19);
  chkHasExpression->SetChecked(true);
  chkHasExpression->OnClick = [this](TObject *s) { chkAddExpressionPropertiesChange(s); };
  lblExpression = new TLabel(this);
  lblExpression->SetName("lblExpression");
  lblExpression->SetParent(this);
  lblExpression->SetCaption("Expression");
  lblExpression->SetBounds(8, 60, 100, 16);

  alActions = new TActionList(this);
  actOk = new TAction(this);
  actOk->SetName("actOk");
  actOk->SetCaption("&Ok");
  actOk->SetShortCut(ShortCut(VK_RETURN, ssCtrl));
  actOk->SetActionList(alActions);
  actOk->OnExecute = [this](TObject *s) { actOkExecute(s); };
  actCancel = new TAction(this);
  actCancel->SetName("actCancel");
  actCancel->SetCaption("&Cancel");
  actCancel->SetActionList(alActions);
  actCancel->OnExecute = [](TObject *) {};

  const int bottom = ClientHeight();
  btnOk = new TButton(this);
  btnOk->SetName("btnOk");
  btnOk->SetParent(this);
  btnOk->SetAction(actOk);
  btnOk->SetBounds(246, bottom - 33, 75, 25);
  btnOk->SetAnchors(akRight | akBottom);
  btnCancel = new TButton(this);
  btnCancel->SetName("btnCancel");
  btnCancel->SetParent(this);
  btnCancel->SetAction(actCancel);
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(mrCancel);
  btnCancel->SetBounds(327, bottom - 33, 75, 25);
  btnCancel->SetAnchors(akRight | akBottom);

  vetAssociatedExpression = new TvizExpressionEditor(this);
  vetAssociatedExpression->SetName("vetAssociatedExpression");
  vetAssociatedExpression->SetParent(this);
  vetAssociatedExpression->Properties()->SetShowName(false);
  vetAssociatedExpression->SetBounds(0, 80, ClientWidth(), bottom - 80 - 40);
  vetAssociatedExpression->SetAnchors(akLeft | akTop | akRight | akBottom);

  FExpandedHeight = Height();
  OnShow = [this](TObject *s) { FormShow(s); };
  OnClose = [this](TObject *s, TCloseAction &a) { FormClose(s, a); };
  OnKeyDown = [this](TObject *s, WORD &k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

int TPopupEditorForm::Run() {
  const int result = ShowModal();
  return result;
}

int TPopupEditorForm::AddNode(TdocTreeItem *EditorItem, const std::string &ParentPath,
                              TdocExpressionEvaluator *Evaluator) {
  SetCaption(FAddCaption);
  teName->SetText("");
  FParentPath = ParentPath;
  FEvaluator = Evaluator;
  SetWithExpression(true);
  vetAssociatedExpression->SetEvaluator(Evaluator);
  vetAssociatedExpression->SetItem(EditorItem);
  FNameBefore.clear();
  FFocusExpression = false;
  vetAssociatedExpression->NotifyTree = false;
  return Run();
}

int TPopupEditorForm::EditNode(TdocTreeItem *EditorItem, bool WithExpression, TdocExpressionEvaluator *Evaluator,
                               bool EvaluateNow, const std::string &Name, const std::string &ParentPath) {
  SetCaption(FEditCaption);
  teName->SetText(Name);
  FParentPath = ParentPath;
  FEvaluator = Evaluator;
  SetWithExpression(WithExpression);
  vetAssociatedExpression->SetEvaluator(Evaluator);
  vetAssociatedExpression->SetItem(EditorItem);
  FNameBefore = Name;
  FFocusExpression = WithExpression;
  vetAssociatedExpression->NotifyTree = true;
  if (EvaluateNow) vetAssociatedExpression->Evaluate();
  return Run();
}

std::string TPopupEditorForm::GetName() const { return teName->Text(); }
void TPopupEditorForm::SetName(const std::string &Text) { teName->SetText(Text); }

void TPopupEditorForm::SetWithExpression(bool Value) {
  if (Value != FWithExpression) {
    if (Value) {
      Constraints()->SetMaxHeight(0);
      Constraints()->SetMinHeight(0);
      SetHeight(FExpandedHeight);
      Constraints()->SetMinHeight(255);
      vetAssociatedExpression->SetAnchors(vetAssociatedExpression->Anchors() | akBottom);
    } else {
      FExpandedHeight = Height();
      vetAssociatedExpression->SetAnchors(vetAssociatedExpression->Anchors() & ~akBottom);
      Constraints()->SetMinHeight(0);
      SetHeight(114);
      Constraints()->SetMinHeight(114);
      Constraints()->SetMaxHeight(114);
    }
  }
  vetAssociatedExpression->SetEnabled(Value);
  vetAssociatedExpression->SetVisible(Value);
  FWithExpression = Value;
  FSyncing = true;
  chkHasExpression->SetChecked(Value);
  FSyncing = false;
}

void TPopupEditorForm::chkAddExpressionPropertiesChange(TObject *) {
  if (FSyncing) return;
  SetWithExpression(chkHasExpression->Checked());
}

void TPopupEditorForm::ShowMatch(const std::string &Text, int Line, int Column) {
  vetAssociatedExpression->SelectText(Text, Line, Column);
}

void TPopupEditorForm::RefreshExpression() { vetAssociatedExpression->SetItem(vetAssociatedExpression->Item()); }

void TPopupEditorForm::FormShow(TObject *) {
  if (FFocusExpression) vetAssociatedExpression->FocusEditor();
  else if (teName->CanFocus()) teName->SetFocus();
}

void TPopupEditorForm::FormClose(TObject *, TCloseAction &) { vetAssociatedExpression->CloseAutoComplete(); }

void TPopupEditorForm::FormKeyDown(TObject *, WORD &Key, TShiftState) {
  if (Key == VK_ESCAPE && !vetAssociatedExpression->AutoCompleteShowing()) {
    Key = 0;
    SetModalResult(mrCancel);
  }
}

void TPopupEditorForm::actOkExecute(TObject *) {
  if (!Visible() && !Modal()) return;
  const std::string name = GetName();
  if (name == FNameBefore && !name.empty()) {
    SetModalResult(mrOk);
    return;
  }
  if (!TdocExpression::IsValidName(name)) {
    GetExpressionMessages()->ShowMessage(102, "ExpressionTreeViewEdited");
    return;
  }
  TdocTreeItem *context = FEvaluator ? FEvaluator->Context() : nullptr;
  if (context && context->FindItem(FParentPath + "." + name)) {
    GetExpressionMessages()->ShowMessage(100, "ExpressionTreeViewEdited");
    return;
  }
  SetModalResult(mrOk);
}

bool TPopupEditorForm::TranslateComponent(IdocTranslator *Translator, bool &TranslateOwned) {
  if (Translator) {
    for (TControl *c : std::initializer_list<TControl *>{lblName, chkHasExpression, lblExpression}) {
      std::string t;
      Translator->Translate(c->Caption(), t);
      c->SetCaption(t);
    }
    for (TAction *a : {actOk, actCancel}) {
      std::string t;
      Translator->Translate(a->Caption(), t);
      a->SetCaption(t);
    }
    Translator->Translate("Add new node", FAddCaption);
    Translator->Translate("Edit node", FEditCaption);
  }
  return vetAssociatedExpression->TranslateComponent(Translator, TranslateOwned);
}
