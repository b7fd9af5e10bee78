#include "expr/ui/vizExpressionTree.h"

#include <map>

#include "expr/ui/PopupEditorForm.h"
#include "expr/ui/XMLExportImportForm.h"
#include "expr/ui/vizExpressionEditor.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TreeView.h"

TL_IMPLEMENT_CLASS(TvizExpressionTreeProperties, TPersistent)
TL_IMPLEMENT_CLASS(TvizExpressionTreeStyles, TPersistent)
TL_IMPLEMENT_COMPONENT(TvizExpressionTree, TCustomControl)

namespace {

std::string TemporaryName() {
  const TDateTime now = Now();
  return TdocExpression::TemporaryItemName() + "_" + FormatDateTime("hhnnss", now) +
         FormatDateTime("zzz", now).substr(0, 2);
}

std::string ParentPathOf(TdocTreeItem *Item) { return Item && Item->Parent() ? Item->Parent()->GetPath() : ""; }

} // namespace

// ---------------------------------------------------------------- properties and styles

TvizExpressionTreeProperties::TvizExpressionTreeProperties(TvizExpressionTree *Tree) : FTree(Tree) {
  FPopupMenu = std::make_unique<TvizExpressionTreePopupMenu>(Tree);
}

TvizExpressionTreeProperties::~TvizExpressionTreeProperties() = default;

void TvizExpressionTreeProperties::SetIsEditable(bool Value) {
  FIsEditable = Value;
  if (TvizExpressionEditor *e = FTree->ExpressionEditor()) e->SetExpressionTree(FTree);
  if (FTree->FindDialog()) FTree->FindDialog()->SetReplaceAllowed(Value);
}

void TvizExpressionTreeProperties::SetShowExpressionValues(bool Value) {
  if (Value == FShowExpressionValues) return;
  FShowExpressionValues = Value;
  FTree->Refresh();
}

void TvizExpressionTreeProperties::SetExpressionValueFormat(const std::string &Value) {
  if (Value == FExpressionValueFormat) return;
  FExpressionValueFormat = Value;
  FTree->Refresh();
}

void TvizExpressionTreeProperties::SetExpressionValueUnknown(const std::string &Value) {
  if (Value == FExpressionValueUnknown) return;
  FExpressionValueUnknown = Value;
  FTree->Refresh();
}

TvizExpressionTreeStyles::TvizExpressionTreeStyles(TvizExpressionTree *Tree) : FTree(Tree) {
  auto copy = [this] {
    auto f = std::make_unique<TFont>();
    f->Assign(FTree->Font());
    return f;
  };
  FNoExpression = copy();
  FNoExpression->SetStyle(fsBold);
  FValidExpression = copy();
  FValidExpression->SetColor(clGreen);
  FInvalidExpression = copy();
  FInvalidExpression->SetColor(clRed);
  FUnknownValidity = copy();
  FUnknownValidity->SetColor(clGray);
  FUnknownValue = copy();
  FUnknownValue->SetColor(static_cast<TColor>(0x3A83B8));
  FExpressionValue = copy();
  FExpressionValue->SetColor(clGrayText);
}

TFont *TvizExpressionTreeStyles::Standard() const { return FTree->Font(); }

void TvizExpressionTreeStyles::SetStandard(const TFont *Font) {
  FTree->SetFont(Font);
  FTree->View()->SetFont(Font);
}

// ---------------------------------------------------------------- creation

TvizExpressionTree::TvizExpressionTree(TComponent *AOwner)
    : TCustomControl(AOwner), FEvaluator(std::make_unique<TdocExpressionEvaluator>()) {
  FWidth = 200;
  FHeight = 200;
  FView = new TTreeView(this);
  FView->SetParent(this);
  FView->SetBounds(10, 10, FWidth - 20, FHeight - 20);
  FView->SetAnchors(akLeft | akTop | akRight | akBottom);
  FView->SetMultiSelect(true);
  FView->SetShowHint(true);
  FView->SetSortType(stText);
  FView->OnDeletion = [this](TObject *, TTreeNode *Node) {
    delete static_cast<TdocTreeItemEx *>(Node->Data());
    Node->SetData(nullptr);
  };
  FView->OnChange = [this](TObject *, TTreeNode *Node) { CurrentChanged(Node); };
  FView->OnEditing = [this](TObject *, TTreeNode *Node, bool &Allow) {
    Allow = Node->Level() > 0 && FProperties->IsEditable();
  };
  FView->OnEdited = [this](TObject *, TTreeNode *Node, std::string &S) {
    if (!RenameNode(Node, S)) S = Node->Text();
  };
  FView->OnDblClick = [this](TObject *) {
    if (FProperties->IsEditable() && FView->Selected() && !IsRoot(FView->Selected())) ExecuteEdit();
  };
  FView->OnKeyDown = [this](TObject *, WORD &Key, TShiftState Shift) {
    if (Key == VK_ESCAPE && FView->IsEditing()) {
      FView->EndEditing(true, "");
      Key = 0;
    } else if (Key == VK_DIVIDE) {
      if (FView->Selected()) FView->Selected()->Collapse(true);
      Key = 0;
    } else if (HandleShortCut(Key, Shift)) {
      Key = 0;
    } else {
      const TShortCut sc = ShortCut(Key, Shift);
      for (TvizExpressionTreePopupMenuItem *c : FProperties ? FProperties->PopupMenu()->Commands()
                                                              : std::vector<TvizExpressionTreePopupMenuItem *>{})
        if (c->Visible() && sc != 0 && c->ShortCut() == sc) {
          RunCommand(c);
          Key = 0;
          return;
        }
    }
  };
  FProperties = std::make_unique<TvizExpressionTreeProperties>(this);
  FStyles = std::make_unique<TvizExpressionTreeStyles>(this);
  FView->SetPopupMenu(FProperties->PopupMenu()->Menu());
  FNodeEditor = TForm::Create<TPopupEditorForm>(this);
  FFindDialog = TForm::Create<TFindReplaceForm>(this);
  FFindDialog->SetSearchTarget(this);
  FXMLDialog = TForm::Create<TXMLExportImportForm>(this);

  // What loading does for a control placed on a window.
  FDefaultTree.reset(TdocExpressionTree::CreateWithExpression(FProperties->DefaultRootName(), nullptr));
  FEvaluator->SetContext(Tree());
  FProperties->PopupMenu()->ShowExpressionValues->Action()->SetChecked(FProperties->ShowExpressionValues());
  BuildView();
  Modified = false;
}

TvizExpressionTree::~TvizExpressionTree() = default;

void TvizExpressionTree::BeforeDestruction() {
  FDestroying = true;
  if (FExpressionEditor) FExpressionEditor->ClearExpressionTree();
  for (TCustomForm *f : std::initializer_list<TCustomForm *>{FNodeEditor, FFindDialog, FXMLDialog})
    if (f && f->Visible()) f->Hide();
  FBulkDeletion = true;
  FView->Items()->Clear();
  TCustomControl::BeforeDestruction();
}

void TvizExpressionTree::SetExpressionEditor(TvizExpressionEditor *Editor) {
  if (FExpressionEditor && FExpressionEditor != Editor) FExpressionEditor->RemoveFreeNotification(this);
  FExpressionEditor = Editor;
  if (Editor) {
    Editor->FreeNotification(this);
    Editor->SetEvaluator(FEvaluator.get());
  }
}

void TvizExpressionTree::Notification(TComponent *Component, TOperation Operation) {
  TCustomControl::Notification(Component, Operation);
  if (Operation == opRemove && Component == FExpressionEditor) FExpressionEditor = nullptr;
}

void TvizExpressionTree::SetBounds(int Left, int Top, int Width, int Height) {
  if (Width < 200) {
    if (Left != FLeft) Left = FLeft + FWidth - 200;
    Width = 200;
  }
  if (Height < 200) {
    if (Top != FTop) Top = FTop + FHeight - 200;
    Height = 200;
  }
  TCustomControl::SetBounds(Left, Top, Width, Height);
  if (FView && (FView->Width() != Width - 20 || FView->Height() != Height - 20))
    FView->SetBounds(10, 10, Width - 20, Height - 20);
}

void TvizExpressionTree::SetEnabled(bool Value) {
  TCustomControl::SetEnabled(Value);
  if (FView) FView->SetEnabled(Value);
}

// ---------------------------------------------------------------- the tree and its view

void TvizExpressionTree::SetTree(TdocExpressionTree *Tree) {
  if (Tree && ExpressionOf(Tree)) {
    GetExpressionMessages()->ShowMessage(104, "SetExpressionTree");
    return;
  }
  FTree = Tree;
  FEvaluator->SetContext(this->Tree());
  if (FExpressionEditor) FExpressionEditor->SetEvaluator(FEvaluator.get());
  FSearchResult.Clear();
  FView->ClearSelection();
  BuildView();
  if (TTreeNode *first = FView->Items()->GetFirstNode()) {
    FView->ClearSelection();
    FView->SetSelected(first);
  }
  Modified = false;
}

TdocTreeItemEx *TvizExpressionTree::DataOf(const TTreeNode *Node) const {
  return Node ? static_cast<TdocTreeItemEx *>(Node->Data()) : nullptr;
}

TdocTreeItem *TvizExpressionTree::ItemOf(const TTreeNode *Node) const {
  TdocTreeItemEx *d = DataOf(Node);
  return d ? d->Item : nullptr;
}

TTreeNode *TvizExpressionTree::NodeOf(const TdocTreeItem *Item) const {
  for (TTreeNode *n = FView->Items()->GetFirstNode(); n; n = n->GetNext())
    if (ItemOf(n) == Item) return n;
  return nullptr;
}

bool TvizExpressionTree::IsRoot(const TTreeNode *Node) const {
  return Node && Node == FView->Items()->GetFirstNode();
}

TTreeNode *TvizExpressionTree::AddNode(TTreeNode *Parent, TdocTreeItem *Item) {
  auto *data = new TdocTreeItemEx{Item, false};
  return FView->Items()->AddChildObject(Parent, Item->Name(), data);
}

void TvizExpressionTree::BuildView() {
  if (FDestroying) return;
  FView->Items()->BeginUpdate();
  FBulkDeletion = true;
  FView->Items()->Clear();
  FBulkDeletion = false;
  std::map<std::string, TTreeNode *> byPath;
  auto it = Tree()->GetSubtreeIterator(true);
  bool first = true;
  while (it->HasNext()) {
    TdocTreeItem *item = it->NextNode();
    const std::string path = item->GetPath();
    if (first) {
      byPath[path] = AddNode(nullptr, item);
      first = false;
      continue;
    }
    const std::string parentPath = path.substr(0, path.rfind('.'));
    auto p = byPath.find(parentPath);
    if (parentPath.empty() || p == byPath.end()) {
      FView->Items()->EndUpdate();
      throw Exception(Format("Tree item not found: %s", {parentPath}));
    }
    byPath[path] = AddNode(p->second, item);
  }
  FView->AlphaSort();
  if (TTreeNode *top = FView->Items()->GetFirstNode()) top->Expand(false);
  FView->Items()->EndUpdate();
}

void TvizExpressionTree::AddSubtreeToView(TTreeNode *Node, TdocTreeItem *Item) {
  std::map<const TdocTreeItem *, TTreeNode *> byItem;
  auto it = Item->GetSubtreeIterator(true);
  while (it->HasNext()) {
    TdocTreeItem *i = it->NextNode();
    TTreeNode *parent = i == Item ? Node : nullptr;
    if (i != Item) {
      auto p = byItem.find(i->Parent());
      if (p == byItem.end()) throw Exception(Format("Tree item not found: %s", {ParentPathOf(i)}));
      parent = p->second;
    }
    byItem[i] = AddNode(parent, i);
  }
  FView->AlphaSort();
}

void TvizExpressionTree::Refresh() {
  if (!FDestroying) FView->Repaint();
}

void TvizExpressionTree::SyncEditor(TTreeNode *Node) {
  if (!FExpressionEditor) return;
  FExpressionEditor->SetEvaluator(FEvaluator.get());
  FExpressionEditor->SetExpressionTree(this);
  FExpressionEditor->SetItem(ItemOf(Node));
  if (ExpressionOf(ItemOf(Node)) && FProperties->EvaluateOnSelect()) FExpressionEditor->Evaluate();
}

void TvizExpressionTree::CurrentChanged(TTreeNode *Node) {
  if (FDestroying) return;
  TdocExpression *e = ExpressionOf(ItemOf(Node));
  if (FProperties && FProperties->EvaluateOnSelect() && e && !e->IsCalculated(Tree())) {
    try {
      FEvaluator->Evaluate(e);
    } catch (const EdocExpressionException &) {
      // an expression that cannot be evaluated yet shows without a value; the check marks it
    }
    Refresh();
  }
  SyncEditor(Node);
}

TFont *TvizExpressionTree::NodeFont(TTreeNode *Node) {
  TdocTreeItemEx *d = DataOf(Node);
  TdocExpression *e = ExpressionOf(d ? d->Item : nullptr);
  if (!e || d->AddedForEditing) return FStyles->NoExpression();
  if (!e->IsChecked(Tree())) return FStyles->UnknownValidityExpression();
  if (!FEvaluator->Validate(e)) return FStyles->InvalidExpression();
  bool known = false;
  if (e->IsCalculated(Tree())) {
    try {
      FEvaluator->Evaluate(e);
      const TExpressionType t = FEvaluator->GetExpressionType(e);
      known = t == TBoolean || t == TDouble || t == TNil;
    } catch (const EdocExpressionException &) {
      // an expression that cannot be evaluated yet shows without a value; the check marks it
    }
  }
  return known ? FStyles->ValidExpression() : FStyles->UnknownValueExpression();
}

std::string TvizExpressionTree::NodeValueText(TTreeNode *Node) {
  TdocExpression *e = ExpressionOf(ItemOf(Node));
  if (!e || !FProperties->ShowExpressionValues() || (Node->Selected() && FView->EditingNode() == Node)) return {};
  std::string value = FProperties->ExpressionValueUnknown();
  if (e->IsCalculated(Tree())) {
    try {
      const double v = FEvaluator->Evaluate(e);
      switch (FEvaluator->GetExpressionType(e)) {
      case TBoolean: value = v == 1.0 ? "True" : "False"; break;
      case TDouble: value = Format("%." + std::to_string(FEvaluator->Decimals()) + "f", {v}); break;
      case TUnknown: value = "unknown"; break;
      case TNil: value = "nil"; break;
      default: break;
      }
    } catch (const EDivisionByZero &) {
      value = "NaN";
    } catch (const EdocExpressionException &) {
      // an expression that cannot be evaluated yet shows without a value; the check marks it
    }
  }
  return Format(FProperties->ExpressionValueFormat(), {value});
}

// ---------------------------------------------------------------- commands

bool TvizExpressionTree::IsEditable() { return FProperties->IsEditable(); }

void TvizExpressionTree::UpdateCommands() {
  TvizExpressionTreePopupMenu *m = FProperties->PopupMenu();
  TTreeNode *n = FView->Selected();
  const int count = FView->SelectionCount();
  const bool root = IsRoot(n);
  const bool editable = FProperties->IsEditable();
  const bool children = n && n->HasChildren();
  const bool clip = GetExpressionTreeClipboard()->HasContent();
  auto set = [](TvizExpressionTreePopupMenuItem *c, bool v) { c->Action()->SetEnabled(v); };
  set(m->New, editable && n);
  set(m->Edit, editable && n && !root);
  set(m->Delete, editable && n && !root);
  set(m->Rename, editable && n && !root);
  set(m->ExportToXML, n != nullptr);
  set(m->ImportFromXML, editable && n);
  set(m->ShowExpressionValues, true);
  set(m->Paste, editable && count == 1 && clip && n);
  set(m->ClearClipboard, n && clip);
  set(m->Cut, editable && count > 0 && !root);
  set(m->CutAndAdd, editable && count > 0 && !root);
  set(m->Copy, count > 0);
  set(m->CopyAndAdd, count > 0);
  set(m->CutSubNodes, editable && count == 1 && children);
  set(m->CutAndAddSubNodes, editable && count == 1 && children);
  set(m->CopySubNodes, count == 1 && children);
  set(m->CopyAndAddSubNodes, count == 1 && children);
  set(m->ValidateSubTree, n != nullptr);
  set(m->EvaluateSubTree, n != nullptr);
  set(m->Find, true);
  set(m->Replace, editable);
  set(m->FindNext, FFindDialog->HasFindText());
}

void TvizExpressionTree::RunCommand(TvizExpressionTreePopupMenuItem *Command) {
  UpdateCommands();
  Command->Action()->Execute();
}

bool TvizExpressionTree::HandleShortCut(WORD Key, TShiftState Shift) {
  const TShortCut sc = ShortCut(Key, Shift);
  if (sc == 0) return false;
  TvizExpressionTreePopupMenu *m = FProperties->PopupMenu();
  for (TvizExpressionTreePopupMenuItem *c : {m->FindNext, m->Find, m->Replace, m->EvaluateSubTree, m->ValidateSubTree})
    if (c->Visible() && c->ShortCut() == sc) {
      RunCommand(c);
      return true;
    }
  return false;
}

void TvizExpressionTree::ExecuteNew() { RunCommand(FProperties->PopupMenu()->New); }
void TvizExpressionTree::ExecuteEdit() { RunCommand(FProperties->PopupMenu()->Edit); }
void TvizExpressionTree::ExecuteDelete() { RunCommand(FProperties->PopupMenu()->Delete); }
void TvizExpressionTree::ExecuteRename() { RunCommand(FProperties->PopupMenu()->Rename); }
void TvizExpressionTree::ExecuteFind() { RunCommand(FProperties->PopupMenu()->Find); }
void TvizExpressionTree::ExecuteFindNext() { RunCommand(FProperties->PopupMenu()->FindNext); }
void TvizExpressionTree::ExecuteReplace() { RunCommand(FProperties->PopupMenu()->Replace); }
void TvizExpressionTree::ExecuteEvaluateSubTree() { RunCommand(FProperties->PopupMenu()->EvaluateSubTree); }
void TvizExpressionTree::ExecuteValidateSubTree() { RunCommand(FProperties->PopupMenu()->ValidateSubTree); }
void TvizExpressionTree::ExecuteClearClipboard() { RunCommand(FProperties->PopupMenu()->ClearClipboard); }
void TvizExpressionTree::ExecuteCut() { RunCommand(FProperties->PopupMenu()->Cut); }
void TvizExpressionTree::ExecuteCopy() { RunCommand(FProperties->PopupMenu()->Copy); }
void TvizExpressionTree::ExecutePaste() { RunCommand(FProperties->PopupMenu()->Paste); }
void TvizExpressionTree::ExecuteCutAndAdd() { RunCommand(FProperties->PopupMenu()->CutAndAdd); }
void TvizExpressionTree::ExecuteCopyAndAdd() { RunCommand(FProperties->PopupMenu()->CopyAndAdd); }
void TvizExpressionTree::ExecuteCutAndAddSubNodes() { RunCommand(FProperties->PopupMenu()->CutAndAddSubNodes); }
void TvizExpressionTree::ExecuteCopyAndAddSubNodes() { RunCommand(FProperties->PopupMenu()->CopyAndAddSubNodes); }
void TvizExpressionTree::ExecuteExportToXML() { RunCommand(FProperties->PopupMenu()->ExportToXML); }
void TvizExpressionTree::ExecuteImportFromXML() { RunCommand(FProperties->PopupMenu()->ImportFromXML); }

void TvizExpressionTree::PopupAtCurrent() {
  if (!FProperties->PopupMenu()->Visible()) return;
  TTreeNode *n = FView->Selected();
  if (n && !n->Selected()) {
    FView->ClearSelection();
    FView->Select(n, false);
  }
  UpdateCommands();
  FProperties->PopupMenu()->Menu()->Popup(0, 0);
}

void TvizExpressionTree::DoNew() {
  TTreeNode *parentNode = FView->Selected();
  TdocTreeItem *parent = ItemOf(parentNode);
  if (!parent) return;
  const std::string parentPath = parent->GetPath();
  const std::string tmp = TemporaryName();
  TdocExpressionTree *tree = Tree();
  if (!tree->AddExpressionAtPath(parentPath, tmp, "")) return;
  TdocTreeItem *tmpItem = parent->FindChild(tmp);
  TdocExpression *tmpExpression = ExpressionOf(tmpItem);
  tmpExpression->SetName("");
  auto removeTemporary = tl::ScopeExit([&] { tree->RemoveAtPath(parentPath + "." + tmp); });
  FNodeEditor->vetAssociatedExpression->SetExpressionTree(this);
  if (FNodeEditor->AddNode(tmpItem, parentPath, FEvaluator.get()) != mrOk) return;
  const std::string name = FNodeEditor->GetName();
  FView->Items()->BeginUpdate();
  bool added;
  if (FNodeEditor->HasExpression()) {
    auto *e = new TdocExpression(name, tmpExpression->ExpressionText());
    added = tree->AddExpressionObjectAtPath(parentPath, e);
    if (!added) {
      TdocItem::FreeOrRelease(e);
    } else {
      if (tmpExpression->IsChecked(tree)) FEvaluator->Validate(e);
      if (tmpExpression->IsCalculated(tree)) {
        try {
          FEvaluator->Evaluate(e);
        } catch (const EdocExpressionException &) {
          // an expression that cannot be evaluated yet shows without a value; the check marks it
        }
      }
    }
  } else {
    added = tree->AddAtPath(parentPath, name, nullptr);
  }
  if (added) {
    TTreeNode *node = AddNode(parentNode, parent->FindChild(name));
    FView->ClearSelection();
    FView->SetSelected(FNodeEditor->HasExpression() ? parentNode : node);
    FView->AlphaSort();
    Modified = true;
  }
  FView->Items()->EndUpdate();
}

void TvizExpressionTree::RemoveExpression(TTreeNode *Node) {
  TdocTreeItem *item = ItemOf(Node);
  if (!ExpressionOf(item)) return;
  Tree()->ReplaceExpression(item->GetPath(), nullptr);
  SyncEditor(Node);
  Modified = true;
}

void TvizExpressionTree::DoEdit() {
  TTreeNode *node = FView->Selected();
  TdocTreeItemEx *data = DataOf(node);
  if (!data) return;
  TdocTreeItem *item = data->Item;
  const std::string parentPath = ParentPathOf(item);
  TdocExpression *e = ExpressionOf(item);
  const bool had = e != nullptr;
  const std::string oldText = had ? e->ExpressionText() : std::string();
  if (!had) {
    Tree()->ReplaceExpression(item->GetPath(), new TdocExpression(item->Name(), ""));
    data->AddedForEditing = true;
  }
  FNodeEditor->vetAssociatedExpression->SetExpressionTree(this);
  const int result = FNodeEditor->EditNode(item, had, FEvaluator.get(), FProperties->EvaluateOnSelect(),
                                           item->Name(), parentPath);
  data->AddedForEditing = false;
  if (result == mrOk) {
    if (FNodeEditor->HasExpression() != had) Modified = true;
    if (FNodeEditor->HasExpression()) {
      if (had && ExpressionOf(item)->ExpressionText() != oldText) Modified = true;
      SyncEditor(node);
    } else {
      RemoveExpression(node);
    }
    if (FNodeEditor->NameChanged() && RenameNode(node, FNodeEditor->GetName())) node->SetText(FNodeEditor->GetName());
  } else if (had) {
    ExpressionOf(item)->SetExpressionText(oldText);
  } else {
    Tree()->ReplaceExpression(item->GetPath(), nullptr);
  }
}

bool TvizExpressionTree::RenameNode(TTreeNode *Node, const std::string &NewName) {
  TdocTreeItem *old = ItemOf(Node);
  if (!old || NewName == old->Name()) return true;
  if (!TdocExpression::IsValidName(NewName)) {
    GetExpressionMessages()->ShowMessage(102, "RenameNode");
    return false;
  }
  const std::string parentPath = ParentPathOf(old);
  TdocExpressionTree *tree = Tree();
  if (tree->FindItem(parentPath + "." + NewName)) {
    GetExpressionMessages()->ShowMessage(100, "RenameNode");
    return false;
  }
  FView->Items()->BeginUpdate();
  auto copyTo = [tree](const std::string &path, const std::string &name, TdocTreeItem *source) {
    if (TdocExpression *e = ExpressionOf(source)) return tree->AddExpressionAtPath(path, name, e->ExpressionText());
    return tree->AddAtPath(path, name, nullptr);
  };
  copyTo(parentPath, NewName, old);
  TdocTreeItem *renamed = tree->FindItem(parentPath + "." + NewName);
  const std::string oldPath = old->GetPath(), newPath = renamed->GetPath();
  auto it = old->GetSubtreeIterator(false);
  while (it->HasNext()) {
    TdocTreeItem *d = it->NextNode();
    if (d == old) continue;
    const std::string rel = d->GetPath().substr(oldPath.size());
    const std::string target = newPath + rel.substr(0, rel.rfind('.'));
    copyTo(target, d->Name(), d);
  }
  // The view keeps its nodes; they now show the new items.
  DataOf(Node)->Item = renamed;
  for (TTreeNode *n = Node->GetNext(); n && n->Level() > Node->Level(); n = n->GetNext()) {
    const std::string rel = DataOf(n)->Item->GetPath().substr(oldPath.size() + 1);
    DataOf(n)->Item = renamed->FindChild(rel);
  }
  tree->RemoveAtPath(oldPath);
  FView->Items()->EndUpdate();
  SyncEditor(FView->Selected());
  Modified = true;
  return true;
}

void TvizExpressionTree::DoDelete() {
  if (FProperties->ConfirmDelete() && GetExpressionMessages()->ShowMessage(2, "actDeleteExecute") != awYes) return;
  std::vector<TTreeNode *> selected = FView->Selections();
  FView->Items()->BeginUpdate();
  FBulkDeletion = true;
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    const std::string path = ItemOf(*it)->GetPath();
    (*it)->Delete();
    Tree()->RemoveAtPath(path);
  }
  FBulkDeletion = false;
  FView->Items()->EndUpdate();
  Modified = true;
  SyncEditor(FView->Selected());
}

void TvizExpressionTree::DoValidateSubTree() {
  TdocTreeItem *item = ItemOf(FView->Selected());
  if (!item) return;
  auto it = item->GetSubtreeIterator(true);
  while (it->HasNext())
    if (TdocExpression *e = ExpressionOf(it->NextNode())) FEvaluator->Validate(e);
  SyncEditor(FView->Selected());
  Refresh();
}

void TvizExpressionTree::DoEvaluateSubTree() {
  TdocTreeItem *item = ItemOf(FView->Selected());
  if (!item) return;
  auto it = item->GetSubtreeIterator(true);
  while (it->HasNext()) {
    TdocExpression *e = ExpressionOf(it->NextNode());
    if (!e) continue;
    try {
      FEvaluator->Evaluate(e);
    } catch (const EDivisionByZero &ex) {
      ShowMessage(ex.what());
    } catch (const EdocExpressionException &) {
      // an expression that cannot be evaluated yet shows without a value; the check marks it
    }
  }
  SyncEditor(FView->Selected());
  Refresh();
}

void TvizExpressionTree::DoShowExpressionValues() {
  TAction *a = FProperties->PopupMenu()->ShowExpressionValues->Action();
  FProperties->SetShowExpressionValues(!a->Checked());
  a->SetChecked(FProperties->ShowExpressionValues());
}

bool TvizExpressionTree::TranslateComponent(IdocTranslator *Translator, bool &TranslateOwned) {
  TranslateOwned = false;
  bool owned = true;
  bool ok = GetExpressionMessages()->Translate(Translator);
  ok = ok && FProperties->PopupMenu()->TranslateTexts(Translator);
  ok = ok && FNodeEditor->TranslateComponent(Translator, owned);
  ok = ok && FFindDialog->TranslateComponent(Translator, owned);
  ok = ok && FXMLDialog->TranslateComponent(Translator, owned);
  return ok;
}
