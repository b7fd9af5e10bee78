#pragma once
// The expression editor: one named expression with its name, location, validity and value
// above a text area, and the Validate and Evaluate buttons below it. While the user types, the
// names reachable from the expression's place in its tree are offered for completion; a
// selected part of the text shows its value as a hint. Linked to an expression tree control,
// it follows the tree's current node and hands the tree its shortcuts.

#include <functional>
#include <memory>
#include <string>

#include "expr/docExpression.h"
#include "expr/ui/vizExpressionMessages.h"
#include "platform/vcl/Controls.h"
#include "ui/docTranslator.h"

class TMemo;
class TButton;
class TLabel;
class TvizcxLabel;
class TvizExpressionEditor;

using TValidateEvent = std::function<void(TObject *Sender, TdocExpression *Expression,
                                          TdocExpressionEvaluator *Evaluator, bool &AllowValidate)>;
using TValidatedEvent =
    std::function<void(TObject *Sender, TdocExpression *Expression, TdocExpressionEvaluator *Evaluator)>;
using TEvaluateEvent = std::function<void(TObject *Sender, TdocExpression *Expression,
                                          TdocExpressionEvaluator *Evaluator, bool &AllowEvaluate)>;
using TEvaluatedEvent = TValidatedEvent;

class TvizExpressionEditorProperties : public TPersistent {
  TL_CLASS(TvizExpressionEditorProperties, TPersistent)
public:
  explicit TvizExpressionEditorProperties(TvizExpressionEditor *Editor) : FEditor(Editor) {}
  bool IsEditable() const { return FIsEditable; }
  void SetIsEditable(bool Value);
  bool CanValidate() const { return FCanValidate; }
  void SetCanValidate(bool Value);
  bool CanEvaluate() const { return FCanEvaluate; }
  void SetCanEvaluate(bool Value);
  bool ShowName() const { return FShowName; }
  void SetShowName(bool Value);
  bool ShowPath() const { return FShowPath; }
  void SetShowPath(bool Value);
  bool ShowValidity() const { return FShowValidity; }
  void SetShowValidity(bool Value);
  bool ShowValue() const { return FShowValue; }
  void SetShowValue(bool Value);
  bool AutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool Value) { FAutoComplete = Value; }
  bool AutoCompleteOnDot() const { return FAutoCompleteOnDot; }
  void SetAutoCompleteOnDot(bool Value) { FAutoCompleteOnDot = Value; }

private:
  void Set(bool &Field, bool Value);
  TvizExpressionEditor *FEditor;
  bool FIsEditable = true, FCanValidate = true, FCanEvaluate = true, FShowName = true, FShowPath = true,
       FShowValidity = true, FShowValue = true, FAutoComplete = true, FAutoCompleteOnDot = true;
};

class TvizExpressionEditor : public TCustomControl, public IdocTranslatableComponent {
  TL_CLASS(TvizExpressionEditor, TCustomControl)
public:
  explicit TvizExpressionEditor(TComponent *AOwner);
  ~TvizExpressionEditor() override;

  TvizExpressionEditorProperties *Properties() const { return FProperties.get(); }

  // Nil shows the editor's own blank expression and disables the control.
  void SetExpression(TdocExpression *Expression);
  TdocExpression *Expression() const { return FExpression ? FExpression : FOwnExpression; }
  void SetItem(TdocTreeItem *Item);
  TdocTreeItem *Item() const { return FItem; }
  void SetEvaluator(TdocExpressionEvaluator *Evaluator) { FEvaluator = Evaluator; }
  TdocExpressionEvaluator *Evaluator() const { return FEvaluator ? FEvaluator : FOwnEvaluator.get(); }
  void SetExpressionTree(IvizExpressionTree *Tree);
  void ClearExpressionTree() { FTree = nullptr; }
  IvizExpressionTree *ExpressionTree() const { return FTree; }
  bool Validate();
  bool Evaluate();
  bool CanEdit() const;
  void CloseAutoComplete();
  bool AutoCompleteShowing() const;
  void FocusEditor();
  // Selects Text's length of characters at the 0-based column of the 0-based line.
  void SelectText(const std::string &Text, int Line, int Column);
  bool TranslateComponent(IdocTranslator *Translator, bool &TranslateOwned);
  bool TranslateWith(IdocTranslator *Translator, bool &TranslateOwned) override {
    return TranslateComponent(Translator, TranslateOwned);
  }

  // Replaces the identifier around the caret by the pop-up's choice, followed by Typed
  // (none for '\0').
  void InsertAutoComplete(char Typed);
  // The hint for the selected text: its value, or why it has none; empty when no hint shows.
  std::string SelectionHint();

  int MinHeight() const { return FMinHeight; }
  void SetBounds(int Left, int Top, int Width, int Height) override;
  void SetEnabled(bool Value) override;
  // Lays out the rows, the text area and the buttons for the shown parts.
  void UpdateLayout();
  void UpdateMinHeight();

  bool NotifyTree = true;
  TValidateEvent OnValidate;
  TValidatedEvent OnValidated;
  TEvaluateEvent OnEvaluate;
  TEvaluatedEvent OnEvaluated;

  // The parts, for the windows that place the editor and for tests.
  TMemo *Memo() const { return FMemo; }
  TButton *ValidateButton() const { return FBtnValidate; }
  TButton *EvaluateButton() const { return FBtnEvaluate; }
  TvizcxLabel *NameLabel() const { return FName; }
  TvizcxLabel *LocationLabel() const { return FLocation; }
  TLabel *ValidityLabel() const { return FValidity; }
  TLabel *ValueLabel() const { return FValue; }
  TAutoCompleteForm *AutoCompleteForm() const { return FAutoComplete; }
  // The caret as line and column, both from 0.
  void CaretPos(int &Line, int &Column) const;

  enum TText {
    txValidate, txValidateHint, txEvaluate, txEvaluateHint, txName, txLocation, txValid, txValue, txUnknown,
    txInvalid, txValidText, txUnable, txCount
  };
  const std::string &Text(TText Which) const { return FTexts[Which]; }

private:
  friend class TvizExpressionEditorProperties;
  void ApplyTexts();
  void ShowValidity();
  void EvaluateAndShowValue();
  void ShowUnknown();
  void RefreshTree();
  void MemoChange(TObject *Sender);
  void MemoKeyDown(TObject *Sender, WORD &Key, TShiftState Shift);
  void MemoKeyPress(TObject *Sender, char &Key);
  void MemoKeyUp(TObject *Sender, WORD &Key, TShiftState Shift);
  void ValidateClick(TObject *Sender);
  void EvaluateClick(TObject *Sender);
  void OpenAutoComplete(bool AfterDot);
  void ShowRow(TLabel *Caption, TLabel *Value, bool Show);
  // Character index of (line, column) in the memo text, and the reverse.
  int IndexOf(int Line, int Column) const;
  std::string LineText(int Line) const;
  int LineCount() const;
  void WordLeft(int &Line, int &Column) const;
  void WordRight(int &Line, int &Column) const;
  std::string IdentifierLeftOfCaret() const;

  std::unique_ptr<TvizExpressionEditorProperties> FProperties;
  TMemo *FMemo = nullptr;
  TButton *FBtnValidate = nullptr, *FBtnEvaluate = nullptr;
  TLabel *FCapName = nullptr, *FCapLocation = nullptr, *FCapValidity = nullptr, *FCapValue = nullptr;
  TvizcxLabel *FName = nullptr, *FLocation = nullptr;
  TLabel *FValidity = nullptr, *FValue = nullptr;
  std::string FTexts[txCount];
  IvizExpressionTree *FTree = nullptr;
  TAutoCompleteForm *FAutoComplete = nullptr;
  TdocExpression *FOwnExpression = nullptr;
  TdocExpression *FExpression = nullptr;
  std::unique_ptr<TdocExpressionEvaluator> FOwnEvaluator;
  TdocExpressionEvaluator *FEvaluator = nullptr;
  TdocTreeItem *FItem = nullptr;
  int FCaretLine = 0, FCaretColumn = 0;
  int FMinHeight = 171;
  bool FLoading = false;
};
