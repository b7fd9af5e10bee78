#pragma once
// The node dialog: the name of a tree node, whether it holds an expression, and the expression
// in an embedded expression editor. The expression tree control adds and edits its nodes here.

#include <string>

#include "platform/vcl/Forms.h"
#include "ui/docTranslator.h"

class TdocTreeItem;
class TdocExpressionEvaluator;
class TvizExpressionEditor;
class TLabel;
class TEdit;
class TCheckBox;
class TButton;
class TAction;
class TActionList;

class TPopupEditorForm : public TForm, public IdocTranslatableComponent {
  TL_CLASS(TPopupEditorForm, TForm)
public:
  explicit TPopupEditorForm(TComponent *AOwner) : TForm(AOwner) {}

  int AddNode(TdocTreeItem *EditorItem, const std::string &ParentPath, TdocExpressionEvaluator *Evaluator);
  int EditNode(TdocTreeItem *EditorItem, bool WithExpression, TdocExpressionEvaluator *Evaluator, bool EvaluateNow,
               const std::string &Name, const std::string &ParentPath);
  bool HasExpression() const { return FWithExpression; }
  bool NameChanged() const { return GetName() != FNameBefore; }
  std::string GetName() const;
  void SetName(const std::string &Text);
  void SetWithExpression(bool Value);
  void ShowMatch(const std::string &Text, int Line, int Column);
  void RefreshExpression();

  bool TranslateComponent(IdocTranslator *Translator, bool &TranslateOwned);
  bool TranslateWith(IdocTranslator *Translator, bool &TranslateOwned) override {
    return TranslateComponent(Translator, TranslateOwned);
  }

  void FormShow(TObject *Sender);
  void FormClose(TObject *Sender, TCloseAction &Action);
  void FormKeyDown(TObject *Sender, WORD &Key, TShiftState Shift);
  void actOkExecute(TObject *Sender);
  void chkAddExpressionPropertiesChange(TObject *Sender);

  TLabel *lblName = nullptr, *lblExpression = nullptr;
  TEdit *teName = nullptr;
  TCheckBox *chkHasExpression = nullptr;
  TvizExpressionEditor *vetAssociatedExpression = nullptr;
  TActionList *alActions = nullptr;
  TAction *actOk = nullptr, *actCancel = nullptr;
  TButton *btnOk = nullptr, *btnCancel = nullptr;

protected:
  void CreateComponents() override;
  // The dialog's texts in the user's language, once all its components are made.
  void AfterConstruction() override;

private:
  int Run();
  std::string FAddCaption = "Add new node";
  std::string FEditCaption = "Edit node";
  std::string FNameBefore;
  std::string FParentPath;
  TdocExpressionEvaluator *FEvaluator = nullptr;
  bool FWithExpression = true;
  int FExpandedHeight = 0;
  bool FFocusExpression = false;
  bool FSyncing = false;
};
