#pragma once
// "Find Expression": the modeless dialog in which the user searches the expression tree control
// for a text in node names and expression texts, and replaces it. The dialog keeps the user's
// choices; the tree control, its search target, does the searching.

#include <string>

#include "platform/vcl/Forms.h"
#include "ui/docTranslator.h"

class TTreeNode;
class TPageControl;
class TLabel;
class TEdit;
class TButton;
class TComboBox;
class TCheckBox;
class TAction;
class TActionList;

class TdocSearchOptions {
public:
  virtual ~TdocSearchOptions() = default;
  int Direction = 2; // 1 up (earlier nodes), 2 down
  bool MatchCase = false;
};

class TdocExpressionSearchOptions : public TdocSearchOptions {
public:
  bool SearchInExpressionText = true;
  bool OnlySelectedExpression = false;
};

// The last place found.
class TdocExpressionTreeSearchResult {
public:
  TTreeNode *Node = nullptr;
  std::string FindText, ReplaceText;
  bool FoundInName = false, FoundInText = false;
  TdocExpressionSearchOptions *Options = nullptr; // not owned
  int Line = -1, Column = -1;

  void Clear();
  void SetNameMatch(TTreeNode *ANode, const std::string &AFindText, const std::string &AReplaceText,
                    TdocExpressionSearchOptions *AOptions);
  void SetTextMatch(TTreeNode *ANode, const std::string &AFindText, const std::string &AReplaceText, int ALine,
                    int AColumn, TdocExpressionSearchOptions *AOptions);
  bool IsAt(const TTreeNode *ANode) const { return Node && Node == ANode; }
};

class IdocFindDialog {
public:
  virtual ~IdocFindDialog() = default;
  virtual bool FindNext() = 0;
};

class IdocFindReplaceDialog : public IdocFindDialog {
public:
  virtual bool Replace() = 0;
  virtual bool ReplaceAll() = 0;
};

class TFindReplaceForm : public TForm, public IdocTranslatableComponent {
  TL_CLASS(TFindReplaceForm, TForm)
public:
  explicit TFindReplaceForm(TComponent *AOwner) : TForm(AOwner) {}
  ~TFindReplaceForm() override;

  void SetSearchTarget(IdocFindReplaceDialog *Target) { FTarget = Target; }
  std::string GetFindText() const;
  std::string GetReplaceText() const;
  // The dialog's options, brought up to date from its controls; the dialog keeps them.
  TdocExpressionSearchOptions *GetSearchOptions();
  void ShowOptions(bool Value);
  bool OptionsShown() const { return FOptionsShown; }
  void ShowReplaceControls(bool Value);
  void SetReplaceAllowed(bool Value);
  void ShowFindTab();
  void ShowReplaceTab();
  bool HasFindText() const;
  bool CanReplace() const;
  bool CanReplaceAll() const { return CanReplace(); }
  // The actions' enabled states from the texts (the idle update of the actions).
  void UpdateActions();

  bool TranslateComponent(IdocTranslator *Translator, bool &TranslateOwned);
  bool TranslateWith(IdocTranslator *Translator, bool &TranslateOwned) override {
    return TranslateComponent(Translator, TranslateOwned);
  }

  void FormCreate(TObject *Sender);
  void FormShow(TObject *Sender);
  void btnCancelClick(TObject *Sender);
  void btnOptionsClick(TObject *Sender);
  void tcTabsChange(TObject *Sender);

  TPageControl *tcTabs = nullptr;
  TLabel *lblFindText = nullptr, *lblReplaceText = nullptr, *lblOptions = nullptr, *lblSearch = nullptr;
  TEdit *edtFindText = nullptr, *edtReplaceText = nullptr;
  TButton *btnOptions = nullptr, *btnReplaceAll = nullptr, *btnReplace = nullptr, *btnFindNext = nullptr,
          *btnCancel = nullptr;
  TComboBox *cbSearch = nullptr;
  TCheckBox *chkMatchCase = nullptr, *chkExpressionText = nullptr, *chkOnlySelected = nullptr;
  TActionList *alActions = nullptr;
  TAction *actFindNext = nullptr, *actReplace = nullptr, *actReplaceAll = nullptr;

protected:
  void CreateComponents() override;
  // The dialog's texts in the user's language, once all its components are made.
  void AfterConstruction() override;

private:
  TdocExpressionSearchOptions *FOptions = nullptr;
  IdocFindReplaceDialog *FTarget = nullptr;
  bool FOptionsShown = false;
  bool FReplaceAllowed = true;
};
