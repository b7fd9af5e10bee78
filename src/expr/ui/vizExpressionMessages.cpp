#include "expr/ui/vizExpressionMessages.h"

#include <algorithm>

#include "core/objects/docTree.h"
#include "core/objects/docUserMessaging.h"
#include "expr/docExpression.h"
#include "expr/ui/vizExpressionEditor.h"
#include "platform/vcl/StdCtrls.h"

TL_IMPLEMENT_FORM(TAutoCompleteForm, TForm)

namespace {

constexpr TdocAnswers kYesNo = AnswerBit(awYes) | AnswerBit(awNo);
constexpr TdocAnswers kFive =
    AnswerBit(awYes) | AnswerBit(awNo) | AnswerBit(awCancel) | AnswerBit(awNoToAll) | AnswerBit(awYesToAll);

std::string FormatArgs(const std::string &text, const std::vector<std::string> &args) {
  std::vector<TVarRec> v;
  for (const auto &a : args) v.emplace_back(a);
  try {
    return Format(text, v);
  } catch (const Exception &) {
    return text;
  }
}

bool StartsWithNoCase(const std::string &s, const std::string &prefix) {
  return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

} // namespace

// ---------------------------------------------------------------- catalogue

TvizExpressionMessages::TvizExpressionMessages()
    : FMessaging(std::make_unique<TdocUserMessaging>(nullptr, nullptr)) {
  const std::string replaceName = "Do you want to replace all occurrences of '%s' in the expression name '%s' with '%s'?";
  const std::string replaceAll =
      "Do you want to replace all occurrences of '%s' in the expression text of expression '%s' with '%s'?";
  const std::string replaceOne =
      "Do you want to replace the selected occurrence of '%s' in the expression text of expression '%s' with '%s'?";
  FEntries = {
      {2, 0, "Confirm delete",
       "Are you sure you want to delete the selected node in the expression tree, together with all its subnodes and "
       "the expressions in the nodes?"},
      {4, 0, "Search reached last node",
       "The search has reached the last node of the expression tree. Do you want to start searching from the first "
       "node in the expression tree?"},
      {5, 0, "Search reached end of node",
       "The search has reached the end of the selected node. Do you want to start searching again from the beginning "
       "of this node?"},
      {6, 0, "Search reached first node",
       "The search has reached the first node of the expression tree. Do you want to start searching from the last "
       "node in the expression tree?"},
      {8, 0, "Replace in expression name", replaceName},
      {10, 1, "Replace in expression name", replaceName},
      {12, 0, "Replace in expression text", replaceAll},
      {14, 1, "Replace in expression text", replaceAll},
      {16, 0, "Replace in expression text", replaceOne},
      {18, 1, "Replace in expression text", replaceOne},
      {100, 2, "Expression already exists",
       "The expression cannot be renamed, because an expression with the same name already exists at the this "
       "location."},
      {102, 2, "Invalid expression name",
       "The name of the expression is invalid. It should start with an underscore or a letter. The remainder of the "
       "name can only consists of underscores, letters and numbers. Reserved keywords are not allowed as expression "
       "name."},
      {104, 2, "Expression in root",
       "The expression tree cannot be loaded because the root of the tree has an expression. It is not allowed to "
       "store an expression in the root."},
      {106, 2, "Fill out all fields", "Not all fields on this form are filled out. Please fill out empty fields."},
      {108, 2, "Error importing from XML file",
       "Could not import from XML file '%s' of type '%s' with root name '%s' and expression tree name '%s'. Try "
       "again and verify that the supplied data are correct."},
  };
}

TvizExpressionMessages::~TvizExpressionMessages() = default;

std::unique_ptr<TdocMessage> TvizExpressionMessages::CreateMessage(int Id, const std::string &Source,
                                                                   const std::vector<std::string> &Arguments) {
  const std::string source = Source + "()";
  auto it = std::find_if(FEntries.begin(), FEntries.end(), [Id](const TEntry &e) { return e.Id == Id; });
  if (it == FEntries.end())
    return std::make_unique<TdocERMessage>(
        "GetMessage()", 999998,
        Format("Message '%.6d' not found, not able to service caller '%s'.", {Id, source}), "No such message");
  const std::string text = FormatArgs(it->Text, Arguments);
  if (it->Kind == 2) return std::make_unique<TdocIFUserMessage>(source, Id, text, it->Title);
  return std::make_unique<TdocQNUserMessage>(source, Id, text, it->Title, it->Kind == 0 ? kYesNo : kFive, awYes);
}

int TvizExpressionMessages::ShowMessage(int Id, const std::string &Source, const std::vector<std::string> &Arguments) {
  std::unique_ptr<TdocMessage> message = CreateMessage(Id, Source, Arguments);
  FMessaging->ShowMessage(message.get());
  if (auto *q = dynamic_cast<TdocQNUserMessage *>(message.get())) return q->Result;
  return awOK;
}

bool TvizExpressionMessages::Translate(IdocTranslator *Translator) {
  if (FTranslated) return true;
  FTranslated = true;
  if (!Translator) return true;
  for (TEntry &e : FEntries) {
    std::string t;
    Translator->Translate(e.Title, t);
    e.Title = t;
    Translator->Translate(e.Text, t);
    e.Text = t;
  }
  return true;
}

TvizExpressionMessages *GetExpressionMessages() {
  static TvizExpressionMessages messages;
  return &messages;
}

// ---------------------------------------------------------------- auto-complete

void TAutoCompleteForm::CreateComponents() {
  TForm::CreateComponents();
  SetBorderStyle(bsSizeToolWin);
  SetFormStyle(fsStayOnTop);
  SetKeyPreview(true);
  SetClientWidth(200);
  SetClientHeight(160);
  cxgIdentifiers = new TListBox(this);
  cxgIdentifiers->SetName("cxgIdentifiers");
  cxgIdentifiers->SetParent(this);
  cxgIdentifiers->SetAlign(alClient);
  cxgIdentifiers->SetColor(clWhite);
  cxgIdentifiers->OnDblClick = [this](TObject *) { AutoComplete(); };
  OnKeyPress = [this](TObject *s, char &k) { FormKeyPress(s, k); };
}

bool TAutoCompleteForm::OpenAt(TvizExpressionEditor *Editor, TdocTreeItem *Root, const TPoint &Point,
                               const std::string &Prefix, const std::string &Qualifier, TdocTreeItem *Item) {
  FEditor = Editor;
  FPrefix.clear();
  if (!Item) return false;
  FIdentifiers.clear();
  cxgIdentifiers->Items()->Clear();

  bool offerParent = false;
  TdocTreeItem *node = nullptr;
  if (Qualifier.empty()) {
    if (Item->Parent()) FIdentifiers.push_back("Parent");
    FIdentifiers.push_back("Self");
    if (Root) FIdentifiers.push_back(Root->Name());
  } else {
    std::vector<std::string> parts;
    {
      TStringList l;
      l.SetDelimiter('.');
      l.SetStrictDelimiter(true);
      l.SetDelimitedText(Qualifier);
      parts = l.ToVector();
    }
    size_t consumed = 0;
    TdocTreeItem *walk = Item;
    bool failed = false;
    bool startedWithSelf = false;
    for (size_t i = 0; i < parts.size(); ++i) {
      if (SameText(parts[i], "Self")) {
        if (i == 0) {
          consumed = 1;
          startedWithSelf = true;
          break;
        }
        failed = true;
        break;
      }
      if (SameText(parts[i], "Parent")) {
        walk = walk ? walk->Parent() : nullptr;
        consumed = i + 1;
        continue;
      }
      break;
    }
    if (!failed) {
      if (consumed == 0) {
        node = Root ? Root->FindItem(Qualifier) : nullptr;
      } else {
        node = walk;
        if (node && consumed < parts.size()) {
          std::string rest;
          for (size_t i = consumed; i < parts.size(); ++i) rest += (rest.empty() ? "" : ".") + parts[i];
          node = node->FindChild(rest);
        }
        if (consumed == parts.size() && !startedWithSelf && node && node->Parent()) offerParent = true;
      }
    }
    if (!node) return false;
    if (offerParent) FIdentifiers.push_back("Parent");
    if (node->Children()->GetCount() == 0) return false;
    for (TObject *c : node->Children()->Snapshot()) {
      auto *child = static_cast<TdocTreeItem *>(c);
      if (StartsWithNoCase(child->Name(), TdocExpression::TemporaryItemName())) continue;
      FIdentifiers.push_back(child->Name());
    }
  }
  std::sort(FIdentifiers.begin(), FIdentifiers.end());
  // Placed beside the caret, or to its left and above it near the work area's edges.
  const int workW = Screen->WorkAreaWidth(), workH = Screen->WorkAreaHeight();
  int left = Point.X + 4, top = Point.Y + 16;
  if (Point.X + Width() > workW) left = Point.X + 4 - Width();
  if (Point.Y + Height() > workH) top = Point.Y + 4 - Height();
  SetBounds(left, top, Width(), Height());
  Constraints()->SetMaxHeight(workH / 2);
  Constraints()->SetMaxWidth(workW / 2);
  ApplyPrefix(Prefix);
  return true;
}

std::vector<std::string> TAutoCompleteForm::VisibleIdentifiers() const {
  std::vector<std::string> out;
  for (const auto &s : FIdentifiers)
    if (StartsWithNoCase(s, FPrefix)) out.push_back(s);
  return out;
}

bool TAutoCompleteForm::ListVisible() const { return cxgIdentifiers->Visible(); }

void TAutoCompleteForm::ApplyPrefix(const std::string &Prefix) {
  FPrefix = Prefix;
  const std::string chosen = GetSelectedIdentifier();
  const std::vector<std::string> shown = VisibleIdentifiers();
  cxgIdentifiers->Items()->Clear();
  for (const auto &s : shown) cxgIdentifiers->Items()->Add(s);
  cxgIdentifiers->SetVisible(!shown.empty());
  if (shown.empty()) return;
  auto it = std::find(shown.begin(), shown.end(), chosen);
  cxgIdentifiers->SetItemIndex(it == shown.end() ? 0 : static_cast<int>(it - shown.begin()));
}

std::string TAutoCompleteForm::GetSelectedIdentifier() const {
  const int i = cxgIdentifiers->ItemIndex();
  if (i < 0 || i >= cxgIdentifiers->Items()->Count()) return {};
  return cxgIdentifiers->Items()->Get(i);
}

void TAutoCompleteForm::ForwardKey(WORD Key, TShiftState) {
  const int n = cxgIdentifiers->Items()->Count();
  if (n == 0) return;
  int i = cxgIdentifiers->ItemIndex();
  const int page = 8;
  switch (Key) {
  case VK_UP: i = std::max(0, i - 1); break;
  case VK_DOWN: i = std::min(n - 1, i + 1); break;
  case VK_PRIOR: i = std::max(0, i - page); break;
  case VK_NEXT: i = std::min(n - 1, i + page); break;
  case VK_HOME: i = 0; break;
  case VK_END: i = n - 1; break;
  default: return;
  }
  cxgIdentifiers->SetItemIndex(i);
}

void TAutoCompleteForm::AutoComplete() {
  if (FEditor) FEditor->InsertAutoComplete('\0');
  Close();
}

void TAutoCompleteForm::FormKeyPress(TObject *, char &Key) {
  if (Key == '\r') {
    Key = 0;
    AutoComplete();
  } else if (Key == 27) {
    Key = 0;
    Close();
  }
}
