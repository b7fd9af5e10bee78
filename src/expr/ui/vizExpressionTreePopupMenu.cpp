// The expression tree control's pop-up menu, the program's node clipboard behind Cut, Copy and
// Paste, the XML commands, and the search and replace that the find dialog drives.

#include <algorithm>
#include <cctype>

#include "expr/ui/PopupEditorForm.h"
#include "expr/ui/XMLExportImportForm.h"
#include "expr/ui/vizExpressionEditor.h"
#include "expr/ui/vizExpressionTree.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TreeView.h"

TL_IMPLEMENT_CLASS(TvizExpressionTreePopupMenuItem, TPersistent)
TL_IMPLEMENT_CLASS(TvizExpressionTreePopupMenu, TPersistent)

namespace {

std::string Lower(std::string s) {
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The position of Find in Text from Start, or npos.
size_t FindIn(const std::string &Text, const std::string &Find, size_t Start, bool MatchCase) {
  if (Start > Text.size()) return std::string::npos;
  return MatchCase ? Text.find(Find, Start) : Lower(Text).find(Lower(Find), Start);
}

std::string ReplaceEvery(const std::string &Text, const std::string &Find, const std::string &By, bool MatchCase) {
  return StringReplace(Text, Find, By, rfReplaceAll | (MatchCase ? 0 : rfIgnoreCase));
}

// Lines split at CR or LF; a CR LF or LF CR pair is one break; no trailing empty line.
std::vector<std::string> SplitLines(const std::string &Text) {
  std::vector<std::string> lines;
  std::string cur;
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      if (i + 1 < Text.size() && (Text[i + 1] == '\r' || Text[i + 1] == '\n') && Text[i + 1] != c) ++i;
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

std::string JoinLines(const std::vector<std::string> &Lines) {
  std::string out;
  for (size_t i = 0; i < Lines.size(); ++i) out += (i ? "\r\n" : "") + Lines[i];
  return out;
}

struct TCommandSpec {
  TvizExpressionTreePopupMenuItem *TvizExpressionTreePopupMenu::*Field;
  const char *Name, *Caption, *Hint, *ShortCut;
  int Place; // 0 main menu, 1 clipboard submenu
};

} // namespace

// ---------------------------------------------------------------- clipboard

TdocExpressionTree *TdocExpressionTreeClipboard::CopyOf(TdocTreeItem *Item, const std::string &Name) {
  TdocExpressionTree *copy = nullptr;
  if (TdocExpression *e = ExpressionOf(Item))
    copy = TdocExpressionTree::CreateWithText(Name, Name == Item->Name() ? e->Name() : Name, e->ExpressionText());
  else
    copy = new TdocExpressionTree(Name);
  copy->InsertCopy(Item, false, false);
  return copy;
}

void TdocExpressionTreeClipboard::Add(TdocTreeItem *Item) {
  FEntries.emplace_back(CopyOf(Item, Item->Name()));
}

TdocExpressionTreeClipboard *GetExpressionTreeClipboard() {
  static TdocExpressionTreeClipboard clipboard;
  return &clipboard;
}

// ---------------------------------------------------------------- menu items

void TvizExpressionTreePopupMenuItem::SetShortCut(TShortCut Value) {
  FShortCut = Value;
  if (FVisible) FAction->SetShortCut(Value);
}

void TvizExpressionTreePopupMenuItem::SetImageIndex(int Value) {
  FImageIndex = Value;
  FMenuItem->SetImageIndex(Value);
}

void TvizExpressionTreePopupMenuItem::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  FMenuItem->SetVisible(Value);
  FAction->SetShortCut(Value ? FShortCut : 0);
  FMenu->UpdateSeparators();
}

TvizExpressionTreePopupMenu::TvizExpressionTreePopupMenu(TvizExpressionTree *Tree) : FTree(Tree) {
  using M = TvizExpressionTreePopupMenu;
  static const TCommandSpec specs[] = {
      {&M::New, "New", "&New...", "Adds a new node to the expression tree.", "Ins", 0},
      {&M::Edit, "Edit", "&Edit...", "Edits the currently selected node.", "F4", 0},
      {&M::Delete, "Delete", "&Delete", "Deletes the selected node, including all its subnodes.", "Del", 0},
      {&M::ExportToXML, "ExportToXML", "E&xport to XML...", "Exports the currently selected node to an XML file.",
       "Ctrl+Shift+E", 0},
      {&M::ImportFromXML, "ImportFromXML", "I&mport from XML...",
       "Imports an expression tree from an XML file and adds it to the currently selected node.", "Ctrl+Shift+I", 0},
      {nullptr, "A", "-", "", "", 0},
      {&M::Rename, "Rename", "&Rename", "Renames the name of the selected node.", "F2", 0},
      {nullptr, "B", "-", "", "", 0},
      {&M::Find, "Find", "&Find", "Opens the find dialog to search for an expression.", "Ctrl+F", 0},
      {&M::Replace, "Replace", "&Replace", "Replaces the next node that matches the search criteria.", "Ctrl+H", 0},
      {&M::FindNext, "FindNext", "Find &Next", "Finds the next node that matches the search criteria.", "F3", 0},
      {nullptr, "C", "-", "", "", 0},
      {&M::Cut, "Cut", "Cu&t", "Cuts the selected nodes and all of their subnodes to the clipboard.", "Ctrl+X", 1},
      {&M::Copy, "Copy", "&Copy", "Copies the selected nodes and all of their subnodes to the clipboard.", "Ctrl+C", 1},
      {&M::Paste, "Paste", "&Paste", "Inserts the nodes from the clipboard in the selected node.", "Ctrl+V", 1},
      {&M::ClearClipboard, "ClearClipboard", "Clear", "Clears the contents of the clipboard.", "", 1},
      {nullptr, "D", "-", "", "", 1},
      {&M::CutAndAdd, "CutAndAdd", "Cut and Add Selected Nodes",
       "Cuts and adds the selected nodes and all of their subnodes to the clipboard.", "Ctrl+Alt+X", 1},
      {&M::CopyAndAdd, "CopyAndAdd", "Copy and Add Selected Nodes",
       "Copies and adds the selected nodes and all of their subnodes to the clipboard.", "Ctrl+Alt+C", 1},
      {nullptr, "E", "-", "", "", 1},
      {&M::CutSubNodes, "CutSubNodes", "Cut Subnodes", "Cuts the subnodes of the selected node to the clipboard.",
       "Ctrl+Shift+X", 1},
      {&M::CopySubNodes, "CopySubNodes", "Copy Subnodes", "Copies the subnodes of the selected node to the clipboard.",
       "Ctrl+Shift+C", 1},
      {nullptr, "F", "-", "", "", 1},
      {&M::CutAndAddSubNodes, "CutAndAddSubNodes", "Cut and Add Subnodes",
       "Cuts and adds the subnodes of the selected node to the clipboard.", "Ctrl+Shift+Alt+X", 1},
      {&M::CopyAndAddSubNodes, "CopyAndAddSubNodes", "Copy and Add Subnodes",
       "Copies and adds the subnodes of the selected node to the clipboard.", "Ctrl+Shift+Alt+C", 1},
      {nullptr, "G", "-", "", "", 0},
      {&M::ShowExpressionValues, "ShowExpressionValues", "&Show Expression Values",
       "Shows the values of the expressions within the expression tree.", "", 0},
      {nullptr, "H", "-", "", "", 0},
      {&M::ValidateSubTree, "ValidateSubTree", "&Validate Subtree",
       "Validates all expression in the subtree of the selected node.", "F7", 0},
      {&M::EvaluateSubTree, "EvaluateSubTree", "Eva&luate Subtree",
       "Evaluates all expression in the subtree of the selected node.", "F9", 0},
  };
  FMenu = new TPopupMenu(Tree);
  FMenu->OnPopup = [this](TObject *) { FTree->UpdateCommands(); };
  bool clipboardAdded = false;
  for (const TCommandSpec &s : specs) {
    TMenuItem *parent = FMenu->Items();
    if (s.Place == 1) {
      if (!clipboardAdded) {
        FClipboard = new TMenuItem(Tree);
        FClipboard->SetCaption(FClipboardCaption);
        FMenu->Items()->Add(FClipboard);
        clipboardAdded = true;
      }
      parent = FClipboard;
    }
    auto *mi = new TMenuItem(Tree);
    parent->Add(mi);
    if (!s.Field) {
      mi->SetCaption("-");
      FSeparators.push_back(mi);
      continue;
    }
    auto *action = new TAction(Tree);
    action->SetCaption(s.Caption);
    action->SetHint(s.Hint);
    mi->SetAction(action);
    auto *item = new TvizExpressionTreePopupMenuItem(this, action, mi);
    item->SetShortCut(*s.ShortCut ? TextToShortCut(s.ShortCut) : 0);
    this->*s.Field = item;
    FCommands.push_back(item);
    FTexts.push_back({s.Caption, s.Hint});
  }
  // The separators in the order A..H: A, B, C lie in the main menu before the submenu's D, E,
  // F; G and H follow after it.
  std::vector<TMenuItem *> ordered = {FSeparators[0], FSeparators[1], FSeparators[2], FSeparators[3],
                                      FSeparators[4], FSeparators[5], FSeparators[6], FSeparators[7]};
  FSeparators = ordered;

  TvizExpressionTree *t = Tree;
  New->Action()->OnExecute = [t](TObject *) { t->DoNew(); };
  Edit->Action()->OnExecute = [t](TObject *) { t->DoEdit(); };
  Delete->Action()->OnExecute = [t](TObject *) { t->DoDelete(); };
  Rename->Action()->OnExecute = [t](TObject *) {
    if (TTreeNode *n = t->View()->Selected()) n->EditText();
  };
  ExportToXML->Action()->OnExecute = [t](TObject *) { t->DoExport(); };
  ImportFromXML->Action()->OnExecute = [t](TObject *) { t->DoImport(); };
  Find->Action()->OnExecute = [t](TObject *) {
    t->FindDialog()->ShowFindTab();
    t->FindDialog()->Show();
  };
  Replace->Action()->OnExecute = [t](TObject *) {
    t->FindDialog()->ShowReplaceTab();
    t->FindDialog()->Show();
  };
  FindNext->Action()->OnExecute = [t](TObject *) { t->FindNextFromNode(t->View()->Selected(), true, false); };
  ClearClipboard->Action()->OnExecute = [](TObject *) { GetExpressionTreeClipboard()->Clear(); };
  auto chain = [t](TvizExpressionTreePopupMenuItem *first, TvizExpressionTreePopupMenuItem *then) {
    return [t, first, then](TObject *) {
      t->RunCommand(first);
      t->RunCommand(then);
    };
  };
  CutAndAdd->Action()->OnExecute = [t](TObject *) { t->DoCutAndAddSelected(); };
  CopyAndAdd->Action()->OnExecute = [t](TObject *) { t->DoCopyAndAddSelected(); };
  CutAndAddSubNodes->Action()->OnExecute = [t](TObject *) { t->DoCutAndAddSubNodes(); };
  CopyAndAddSubNodes->Action()->OnExecute = [t](TObject *) { t->DoCopyAndAddSubNodes(); };
  Cut->Action()->OnExecute = chain(ClearClipboard, CutAndAdd);
  Copy->Action()->OnExecute = chain(ClearClipboard, CopyAndAdd);
  CutSubNodes->Action()->OnExecute = chain(ClearClipboard, CutAndAddSubNodes);
  CopySubNodes->Action()->OnExecute = chain(ClearClipboard, CopyAndAddSubNodes);
  Paste->Action()->OnExecute = [t](TObject *) { t->DoPaste(); };
  ShowExpressionValues->Action()->OnExecute = [t](TObject *) { t->DoShowExpressionValues(); };
  ValidateSubTree->Action()->OnExecute = [t](TObject *) { t->DoValidateSubTree(); };
  EvaluateSubTree->Action()->OnExecute = [t](TObject *) { t->DoEvaluateSubTree(); };
  UpdateSeparators();
}

TvizExpressionTreePopupMenu::~TvizExpressionTreePopupMenu() {
  for (auto *c : FCommands) delete c;
}

void TvizExpressionTreePopupMenu::SetImages(TCustomImageList *Value) {
  FImages = Value;
  FMenu->SetImages(Value);
}

void TvizExpressionTreePopupMenu::UpdateSeparators() {
  auto any = [](std::initializer_list<TvizExpressionTreePopupMenuItem *> items) {
    return std::any_of(items.begin(), items.end(), [](auto *i) { return i && i->Visible(); });
  };
  const bool clipboard = any({Cut, Copy, Paste, ClearClipboard, CutAndAdd, CopyAndAdd, CutSubNodes, CopySubNodes,
                              CutAndAddSubNodes, CopyAndAddSubNodes});
  FClipboard->SetVisible(clipboard);
  const bool shown[] = {any({New, Edit, Delete, ExportToXML, ImportFromXML}),
                        any({Find, Replace, FindNext}),
                        clipboard,
                        any({Cut, Copy, Paste, ClearClipboard}),
                        any({CutAndAdd, CopyAndAdd}),
                        any({CutSubNodes, CopySubNodes}),
                        any({CutAndAddSubNodes, CopyAndAddSubNodes}),
                        any({ShowExpressionValues})};
  for (size_t i = 0; i < FSeparators.size(); ++i) FSeparators[i]->SetVisible(shown[i]);
}

bool TvizExpressionTreePopupMenu::TranslateTexts(IdocTranslator *Translator) {
  if (!Translator) return true;
  for (size_t i = 0; i < FCommands.size(); ++i) {
    std::string caption, hint;
    Translator->Translate(FTexts[i].Caption, caption);
    Translator->Translate(FTexts[i].Hint, hint);
    FCommands[i]->Action()->SetCaption(caption);
    FCommands[i]->Action()->SetHint(hint);
  }
  std::string c;
  Translator->Translate("Clipboard", c);
  FClipboard->SetCaption(c);
  return true;
}

// ---------------------------------------------------------------- clipboard commands

void TvizExpressionTree::DoCutAndAddSelected() {
  std::vector<TTreeNode *> selected = FView->Selections();
  FView->Items()->BeginUpdate();
  FBulkDeletion = true;
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    TdocTreeItem *item = ItemOf(*it);
    const std::string path = item->GetPath();
    GetExpressionTreeClipboard()->Add(item);
    (*it)->Delete();
    Tree()->RemoveAtPath(path);
  }
  FBulkDeletion = false;
  FView->Items()->EndUpdate();
  Modified = true;
  SyncEditor(FView->Selected());
}

void TvizExpressionTree::DoCopyAndAddSelected() {
  for (TTreeNode *n : FView->Selections()) GetExpressionTreeClipboard()->Add(ItemOf(n));
}

void TvizExpressionTree::DoCutAndAddSubNodes() {
  TTreeNode *node = FView->Selected();
  if (!node) return;
  FView->Items()->BeginUpdate();
  FBulkDeletion = true;
  for (int i = node->Count() - 1; i >= 0; --i) {
    TTreeNode *child = node->Item(i);
    TdocTreeItem *item = ItemOf(child);
    const std::string path = item->GetPath();
    GetExpressionTreeClipboard()->Add(item);
    child->Delete();
    Tree()->RemoveAtPath(path);
  }
  FBulkDeletion = false;
  FView->Items()->EndUpdate();
  Modified = true;
}

void TvizExpressionTree::DoCopyAndAddSubNodes() {
  TTreeNode *node = FView->Selected();
  if (!node) return;
  FView->Items()->BeginUpdate();
  for (int i = node->Count() - 1; i >= 0; --i) GetExpressionTreeClipboard()->Add(ItemOf(node->Item(i)));
  FView->Items()->EndUpdate();
  Modified = true;
}

bool TvizExpressionTree::InsertTreeUnder(TTreeNode *Node, TdocExpressionTree *Source) {
  TdocTreeItem *target = ItemOf(Node);
  if (!target || !Source) return false;
  std::string name = Source->Name();
  for (int n = 0; target->FindChild(name); ++n) name = Source->Name() + "Copy" + std::to_string(n);
  tl::TExpressionTreePtr renamed;
  TdocExpressionTree *insert = Source;
  if (name != Source->Name()) {
    renamed.reset(TdocExpressionTreeClipboard::CopyOf(Source, name));
    insert = renamed.get();
  }
  if (!Tree()->InsertCopyAtPath(target->GetPath(), insert, true, false)) return false;
  FView->Items()->BeginUpdate();
  AddSubtreeToView(Node, Tree()->FindItem(target->GetPath() + "." + name));
  FView->Items()->EndUpdate();
  Modified = true;
  return true;
}

void TvizExpressionTree::DoPaste() {
  TTreeNode *node = FView->FocusedNode();
  TdocExpressionTreeClipboard *clip = GetExpressionTreeClipboard();
  if (!node || !clip->HasContent()) return;
  for (int i = 0; i < clip->Count(); ++i) InsertTreeUnder(node, clip->Entry(i));
  node->Expand(false);
}

void TvizExpressionTree::DoExport() {
  TdocTreeItem *item = ItemOf(FView->Selected());
  if (!item) return;
  std::string path = item->Name();
  if (TdocTreeItem *a = item->Parent()) {
    path = a->Name() + "." + path;
    while (a->Parent() && a->Parent()->Name() != "DataTree") {
      a = a->Parent();
      path = a->Name() + "." + path;
    }
  }
  if (!path.empty()) Clipboard()->SetAsText(path);
  tl::TExpressionTreePtr copy(TdocExpressionTreeClipboard::CopyOf(item, item->Name()));
  FXMLDialog->SetExportName(path);
  FXMLDialog->ExportTree(copy.get());
}

void TvizExpressionTree::DoImport() {
  TTreeNode *node = FView->Selected();
  if (!ItemOf(node)) return;
  TdocExpressionTree *read = nullptr;
  if (!FXMLDialog->ImportTree(read)) return;
  tl::TExpressionTreePtr tree(read);
  InsertTreeUnder(node, tree.get());
}

// ---------------------------------------------------------------- search

bool TvizExpressionTree::MatchNode(TTreeNode *Node) {
  TdocExpressionSearchOptions *options = FFindDialog->GetSearchOptions();
  const std::string find = FFindDialog->GetFindText(), replace = FFindDialog->GetReplaceText();
  const bool here = FSearchResult.IsAt(Node);
  if (!FExpressionEditor && here) return false;
  TdocTreeItem *item = ItemOf(Node);
  if (!here) {
    FSearchResult.Clear();
    if (FindIn(item->Name(), find, 0, options->MatchCase) != std::string::npos) {
      FSearchResult.SetNameMatch(Node, find, replace, options);
      return true;
    }
  }
  TdocExpression *e = ExpressionOf(item);
  if (options->SearchInExpressionText && e) {
    const std::vector<std::string> lines = SplitLines(e->ExpressionText());
    int line = 0;
    size_t start = 0;
    if (here && FSearchResult.FoundInText) {
      line = FSearchResult.Line;
      start = static_cast<size_t>(FSearchResult.Column + 1);
    }
    for (; line < static_cast<int>(lines.size()); ++line, start = 0) {
      const size_t at = FindIn(lines[static_cast<size_t>(line)], find, start, options->MatchCase);
      if (at != std::string::npos) {
        FSearchResult.SetTextMatch(Node, find, replace, line, static_cast<int>(at), options);
        return true;
      }
    }
  }
  FSearchResult.Clear();
  return false;
}

bool TvizExpressionTree::FindNextFromNode(TTreeNode *Node, bool Show, bool SkipRoot) {
  if (!Node) {
    FSearchResult.Clear();
    return false;
  }
  TdocExpressionSearchOptions *options = FFindDialog->GetSearchOptions();
  const bool confined = options->OnlySelectedExpression || FNodeEditor->Visible();
  const bool down = options->Direction != 1;
  TTreeNode *from = Node;
  for (;;) {
    bool found = false;
    if (confined) {
      found = MatchNode(from);
    } else {
      for (TTreeNode *n = from; n && !found; n = down ? n->GetNext() : n->GetPrev()) {
        TdocTreeItemEx *d = DataOf(n);
        if (!d || d->AddedForEditing) continue;
        if (!MatchNode(n)) continue;
        if (SkipRoot && IsRoot(n)) continue;
        found = true;
      }
    }
    if (found) {
      if (Show) ShowMatch();
      return true;
    }
    if (confined) {
      if (GetExpressionMessages()->ShowMessage(5, "FindNextFromNode") != awYes) return false;
      FSearchResult.Clear();
      continue;
    }
    if (GetExpressionMessages()->ShowMessage(down ? 4 : 6, "FindNextFromNode") != awYes) return false;
    FSearchResult.Clear();
    from = FView->Items()->GetFirstNode();
    if (!down)
      while (from && from->GetNext()) from = from->GetNext();
  }
}

void TvizExpressionTree::ShowMatch() {
  TTreeNode *node = FSearchResult.Node;
  if (!node) return;
  const std::string find = FSearchResult.FindText;
  const bool inText = FSearchResult.FoundInText;
  const int line = FSearchResult.Line, column = FSearchResult.Column;
  FView->ClearSelection();
  FView->SetSelected(node);
  // Synchronising the editor reselects the node's text; the place found stays as it was.
  TdocExpressionTreeSearchResult kept = FSearchResult;
  SyncEditor(node);
  FSearchResult = kept;
  if (inText) {
    if (FExpressionEditor) FExpressionEditor->SelectText(find, line, column);
    if (FNodeEditor->Visible()) FNodeEditor->ShowMatch(find, line, column);
  }
}

bool TvizExpressionTree::FindNext() { return FindNextFromNode(FView->Selected(), true, false); }

bool TvizExpressionTree::ReplaceCurrent(bool AllOccurrences) {
  TdocExpressionTreeSearchResult &r = FSearchResult;
  TTreeNode *node = r.Node;
  if (!node) return false;
  const bool matchCase = r.Options && r.Options->MatchCase;
  TdocTreeItem *item = ItemOf(node);
  if (r.FoundInName) {
    const std::string newName = ReplaceEvery(item->Name(), r.FindText, r.ReplaceText, matchCase);
    if (!RenameNode(node, newName)) return false;
    node->SetText(newName);
    return true;
  }
  TdocExpression *e = ExpressionOf(item);
  if (!r.FoundInText || !e) return false;
  std::string text;
  if (AllOccurrences) {
    text = ReplaceEvery(e->ExpressionText(), r.FindText, r.ReplaceText, matchCase);
  } else {
    std::vector<std::string> lines = SplitLines(e->ExpressionText());
    if (r.Line < 0 || r.Line >= static_cast<int>(lines.size())) return false;
    std::string &l = lines[static_cast<size_t>(r.Line)];
    if (static_cast<size_t>(r.Column) + r.FindText.size() > l.size()) return false;
    const std::string there = l.substr(static_cast<size_t>(r.Column), r.FindText.size());
    if (matchCase ? there != r.FindText : Lower(there) != Lower(r.FindText)) return false;
    l.replace(static_cast<size_t>(r.Column), r.FindText.size(), r.ReplaceText);
    text = JoinLines(lines);
  }
  r.Column += static_cast<int>(r.ReplaceText.size()) - 1;
  e->SetExpressionText(text);
  Modified = true;
  return true;
}

bool TvizExpressionTree::Replace() {
  FFindDialog->Hide();
  TTreeNode *node = FView->Selected();
  if (!node || !FindNextFromNode(node, true, true)) return false;
  const std::vector<std::string> args = {FSearchResult.FindText, ItemOf(FSearchResult.Node)->Name(),
                                         FSearchResult.ReplaceText};
  if (FSearchResult.FoundInName) {
    if (GetExpressionMessages()->ShowMessage(8, "ReplaceClicked", args) == awYes) ReplaceCurrent(true);
    return true;
  }
  const bool withEditor = FExpressionEditor != nullptr;
  if (GetExpressionMessages()->ShowMessage(withEditor ? 16 : 12, "ReplaceClicked", args) == awYes)
    ReplaceCurrent(!withEditor);
  if (withEditor) SyncEditor(FSearchResult.Node);
  return true;
}

bool TvizExpressionTree::ReplaceAll() {
  FFindDialog->Hide();
  TTreeNode *node = FView->Selected();
  if (!node) return false;
  FView->SetSortType(stNone);
  FView->Items()->BeginUpdate();
  int nameAnswer = 0, textAnswer = 0;
  const bool withEditor = FExpressionEditor != nullptr;
  for (;;) {
    if (!FindNextFromNode(node, false, true)) break;
    node = FSearchResult.Node;
    const std::vector<std::string> args = {FSearchResult.FindText, ItemOf(node)->Name(), FSearchResult.ReplaceText};
    bool asked = false;
    if (FSearchResult.FoundInName) {
      if (nameAnswer != awYesToAll && nameAnswer != awNoToAll) {
        FView->Items()->EndUpdate();
        ShowMatch();
        nameAnswer = GetExpressionMessages()->ShowMessage(10, "ReplaceAllClicked", args);
        asked = true;
      }
      if (nameAnswer == awYes || nameAnswer == awYesToAll) ReplaceCurrent(true);
    } else {
      if (textAnswer != awYesToAll && textAnswer != awNoToAll) {
        FView->Items()->EndUpdate();
        ShowMatch();
        textAnswer = GetExpressionMessages()->ShowMessage(withEditor ? 18 : 14, "ReplaceAllClicked", args);
        asked = true;
      }
      if (textAnswer == awYes || textAnswer == awYesToAll) {
        ReplaceCurrent(!withEditor);
        if (asked && textAnswer == awYes) {
          if (withEditor) {
            TdocExpressionTreeSearchResult kept = FSearchResult;
            SyncEditor(node);
            FSearchResult = kept;
          }
          if (FNodeEditor->Visible()) FNodeEditor->RefreshExpression();
        }
      }
    }
    if (asked) {
      Application->ProcessMessages();
      FView->Items()->BeginUpdate();
    }
    if (nameAnswer == awCancel || nameAnswer == awNoToAll || textAnswer == awCancel || textAnswer == awNoToAll) break;
  }
  FView->Items()->EndUpdate();
  SyncEditor(FView->Selected());
  FView->SetSortType(stText);
  ShowMatch();
  return true;
}
