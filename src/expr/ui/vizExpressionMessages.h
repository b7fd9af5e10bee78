#pragma once
// The numbered user messages of the expression tree and its dialogs (confirmations, search and
// replace prompts, error notes), and the pop-up that lists the names that may follow the word
// being typed in the expression editor. The interface through which the editor talks to its
// tree control is declared here too.

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "ui/docTranslator.h"

class TdocMessage;
class TdocUserMessaging;
class TdocTreeItem;
class TListBox;
class TvizExpressionEditor;

// What the expression editor asks of the tree control it is linked to.
class IvizExpressionTree {
public:
  virtual ~IvizExpressionTree() = default;
  virtual bool IsEditable() = 0;
  // True when the key is one of the tree's shortcuts; the tree then ran its command.
  virtual bool HandleShortCut(WORD Key, TShiftState Shift) = 0;
  virtual void Refresh() = 0;
};

class TvizExpressionMessages {
public:
  TvizExpressionMessages();
  ~TvizExpressionMessages();

  // A new message of the catalogue (the caller frees it); the source shown is Source + "()".
  std::unique_ptr<TdocMessage> CreateMessage(int Id, const std::string &Source,
                                             const std::vector<std::string> &Arguments);
  // Shows the message and answers: for a question the button chosen (1 Yes, 2 No, 4 Cancel,
  // 9 No to all, 10 Yes to all), 3 for every other message.
  int ShowMessage(int Id, const std::string &Source, const std::vector<std::string> &Arguments = {});
  // Translates the texts once; later calls change nothing. Answers true.
  bool Translate(IdocTranslator *Translator);
  bool Translated() const { return FTranslated; }
  TdocUserMessaging *Messaging() const { return FMessaging.get(); }

private:
  struct TEntry {
    int Id;
    int Kind; // 0 question Yes/No, 1 question with five answers, 2 note
    std::string Title;
    std::string Text;
  };
  std::unique_ptr<TdocUserMessaging> FMessaging;
  std::vector<TEntry> FEntries;
  bool FTranslated = false;
};

// The one catalogue of the program.
TvizExpressionMessages *GetExpressionMessages();

// The auto-complete pop-up: a list of identifiers, filtered by the part already typed.
class TAutoCompleteForm : public TForm {
  TL_CLASS(TAutoCompleteForm, TForm)
public:
  explicit TAutoCompleteForm(TComponent *AOwner) : TForm(AOwner) {}

  // Fills and places the list; true when it is to be shown. Root is the evaluator's context
  // (the tree), Point the caret on the screen, Prefix the word typed so far, Qualifier the
  // dotted path before it, Item the tree item of the expression being edited.
  bool OpenAt(TvizExpressionEditor *Editor, TdocTreeItem *Root, const TPoint &Point, const std::string &Prefix,
              const std::string &Qualifier, TdocTreeItem *Item);
  void ApplyPrefix(const std::string &Prefix);
  std::string GetSelectedIdentifier() const;
  // A navigation key from the editor (Up, Down, Page Up/Down, Home, End) for the list.
  void ForwardKey(WORD Key, TShiftState Shift);
  void Detach() { FEditor = nullptr; }
  // Has the editor insert the chosen identifier, and closes.
  void AutoComplete();

  // Every identifier offered, and those the prefix leaves.
  const std::vector<std::string> &Identifiers() const { return FIdentifiers; }
  std::vector<std::string> VisibleIdentifiers() const;
  bool ListVisible() const;
  TListBox *cxgIdentifiers = nullptr;

protected:
  void CreateComponents() override;

private:
  void FormKeyPress(TObject *Sender, char &Key);
  TvizExpressionEditor *FEditor = nullptr;
  std::vector<std::string> FIdentifiers;
  std::string FPrefix;
};
