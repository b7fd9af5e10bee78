#pragma once
// The expression tree control: an expression tree shown as a tree view, one node per tree item,
// with its commands (new, edit, rename, delete, cut, copy, paste, export, import, find, replace,
// validate and evaluate a subtree) on a configurable pop-up menu with shortcuts. A linked
// expression editor follows the current node. The payroll settings windows hand it their tree
// (the tree stays theirs) and read Modified to decide about saving.

#include <memory>
#include <string>
#include <vector>

#include "expr/docExpression.h"
#include "expr/ui/FindReplaceForm.h"
#include "expr/ui/vizExpressionMessages.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "ui/docTranslator.h"

// The expression a tree item stands for; nullptr for a folder or no item.
inline TdocExpression *ExpressionOf(TdocTreeItem *Item) {
  return Item ? dynamic_cast<TdocExpression *>(Item->Data()) : nullptr;
}

class TTreeView;
class TTreeNode;
class TPopupMenu;
class TMenuItem;
class TAction;
class TCustomImageList;
class TvizExpressionEditor;
class TvizExpressionTree;
class TPopupEditorForm;
class TXMLExportImportForm;

// What a view node shows: its tree item, and whether its expression was only attached for the
// node dialog.
struct TdocTreeItemEx {
  TdocTreeItem *Item = nullptr;
  bool AddedForEditing = false;
};

// ---------------------------------------------------------------- clipboard

// One node clipboard for the whole program: nodes cut or copied in one tree control can be
// pasted in any other. Each entry is an independent copy.
class TdocExpressionTreeClipboard {
public:
  bool HasContent() const { return !FEntries.empty(); }
  // Appends a copy of the item with its subtree.
  void Add(TdocTreeItem *Item);
  void Clear() { FEntries.clear(); }
  int Count() const { return static_cast<int>(FEntries.size()); }
  TdocExpressionTree *Entry(int Index) const { return FEntries.at(static_cast<size_t>(Index)).get(); }
  // A new expression tree named Name holding a copy of the item's expression (renamed to
  // Name) and of its descendants; the caller releases it.
  static TdocExpressionTree *CopyOf(TdocTreeItem *Item, const std::string &Name);

private:
  std::vector<tl::TExpressionTreePtr> FEntries;
};

TdocExpressionTreeClipboard *GetExpressionTreeClipboard();

// ---------------------------------------------------------------- pop-up menu

class TvizExpressionTreePopupMenu;

class TvizExpressionTreePopupMenuItem : public TPersistent {
  TL_CLASS(TvizExpressionTreePopupMenuItem, TPersistent)
public:
  TvizExpressionTreePopupMenuItem(TvizExpressionTreePopupMenu *Menu, TAction *Action, TMenuItem *MenuItem)
      : FMenu(Menu), FAction(Action), FMenuItem(MenuItem) {}
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  bool Visible() const { return FVisible; }
  // A hidden command is reachable neither from the menu nor by its key.
  void SetVisible(bool Value);
  TAction *Action() const { return FAction; }
  TMenuItem *MenuItem() const { return FMenuItem; }

private:
  TvizExpressionTreePopupMenu *FMenu;
  TAction *FAction;
  TMenuItem *FMenuItem;
  TShortCut FShortCut = 0;
  int FImageIndex = -1;
  bool FVisible = true;
};

class TvizExpressionTreePopupMenu : public TPersistent {
  TL_CLASS(TvizExpressionTreePopupMenu, TPersistent)
public:
  explicit TvizExpressionTreePopupMenu(TvizExpressionTree *Tree);
  ~TvizExpressionTreePopupMenu() override;

  TPopupMenu *Menu() const { return FMenu; }
  TMenuItem *ClipboardMenu() const { return FClipboard; }
  TCustomImageList *Images() const { return FImages; }
  void SetImages(TCustomImageList *Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  void UpdateSeparators();
  // Every command, in menu order.
  const std::vector<TvizExpressionTreePopupMenuItem *> &Commands() const { return FCommands; }
  // Separators A to H (0 to 7) and the clipboard submenu.
  TMenuItem *Separator(int Index) const { return FSeparators[static_cast<size_t>(Index)]; }
  bool TranslateTexts(IdocTranslator *Translator);

  TvizExpressionTreePopupMenuItem *New = nullptr, *Edit = nullptr, *Delete = nullptr, *ExportToXML = nullptr,
                                  *ImportFromXML = nullptr, *Rename = nullptr, *Paste = nullptr,
                                  *ClearClipboard = nullptr, *Cut = nullptr, *Copy = nullptr, *CutAndAdd = nullptr,
                                  *CopyAndAdd = nullptr, *CutSubNodes = nullptr, *CopySubNodes = nullptr,
                                  *CutAndAddSubNodes = nullptr, *CopyAndAddSubNodes = nullptr,
                                  *ShowExpressionValues = nullptr, *Find = nullptr, *FindNext = nullptr,
                                  *Replace = nullptr, *ValidateSubTree = nullptr, *EvaluateSubTree = nullptr;

private:
  struct TText {
    std::string Caption, Hint;
  };
  TvizExpressionTree *FTree;
  TPopupMenu *FMenu = nullptr;
  TMenuItem *FClipboard = nullptr;
  std::string FClipboardCaption = "Clipboard";
  TCustomImageList *FImages = nullptr;
  bool FVisible = true;
  std::vector<TvizExpressionTreePopupMenuItem *> FCommands;
  std::vector<TText> FTexts;
  std::vector<TMenuItem *> FSeparators;
};

// ---------------------------------------------------------------- properties and styles

class TvizExpressionTreeProperties : public TPersistent {
  TL_CLASS(TvizExpressionTreeProperties, TPersistent)
public:
  explicit TvizExpressionTreeProperties(TvizExpressionTree *Tree);
  ~TvizExpressionTreeProperties() override;
  const std::string &DefaultRootName() const { return FDefaultRootName; }
  void SetDefaultRootName(const std::string &Value) { FDefaultRootName = Value; }
  bool ConfirmDelete() const { return FConfirmDelete; }
  void SetConfirmDelete(bool Value) { FConfirmDelete = Value; }
  bool IsEditable() const { return FIsEditable; }
  void SetIsEditable(bool Value);
  bool EvaluateOnSelect() const { return FEvaluateOnSelect; }
  void SetEvaluateOnSelect(bool Value) { FEvaluateOnSelect = Value; }
  bool ShowExpressionValues() const { return FShowExpressionValues; }
  void SetShowExpressionValues(bool Value);
  const std::string &ExpressionValueFormat() const { return FExpressionValueFormat; }
  void SetExpressionValueFormat(const std::string &Value);
  const std::string &ExpressionValueUnknown() const { return FExpressionValueUnknown; }
  void SetExpressionValueUnknown(const std::string &Value);
  TvizExpressionTreePopupMenu *PopupMenu() const { return FPopupMenu.get(); }

private:
  TvizExpressionTree *FTree;
  std::string FDefaultRootName = "Root";
  bool FConfirmDelete = true;
  bool FIsEditable = true;
  bool FEvaluateOnSelect = true;
  bool FShowExpressionValues = true;
  std::string FExpressionValueFormat = "[%s]";
  std::string FExpressionValueUnknown = "?";
  std::unique_ptr<TvizExpressionTreePopupMenu> FPopupMenu;
};

class TvizExpressionTreeStyles : public TPersistent {
  TL_CLASS(TvizExpressionTreeStyles, TPersistent)
public:
  explicit TvizExpressionTreeStyles(TvizExpressionTree *Tree);
  TFont *Standard() const;
  void SetStandard(const TFont *Font);
  TFont *NoExpression() const { return FNoExpression.get(); }
  TFont *ValidExpression() const { return FValidExpression.get(); }
  TFont *InvalidExpression() const { return FInvalidExpression.get(); }
  TFont *UnknownValidityExpression() const { return FUnknownValidity.get(); }
  TFont *UnknownValueExpression() const { return FUnknownValue.get(); }
  TFont *ExpressionValue() const { return FExpressionValue.get(); }

private:
  TvizExpressionTree *FTree;
  std::unique_ptr<TFont> FNoExpression, FValidExpression, FInvalidExpression, FUnknownValidity, FUnknownValue,
      FExpressionValue;
};

// ---------------------------------------------------------------- the control

class TvizExpressionTree : public TCustomControl,
                           public IvizExpressionTree,
                           public IdocFindReplaceDialog,
                           public IdocTranslatableComponent {
  TL_CLASS(TvizExpressionTree, TCustomControl)
public:
  explicit TvizExpressionTree(TComponent *AOwner);
  ~TvizExpressionTree() override;
  void BeforeDestruction() override;

  // A tree whose root holds an expression is refused with message 104; nil shows the
  // default tree.
  void SetTree(TdocExpressionTree *Tree);
  TdocExpressionTree *Tree() const { return FTree ? FTree : FDefaultTree.get(); }
  bool HasTree() const { return FTree != nullptr; }
  TdocExpressionEvaluator *Evaluator() const { return FEvaluator.get(); }
  TvizExpressionTreeProperties *Properties() const { return FProperties.get(); }
  TvizExpressionTreeStyles *Styles() const { return FStyles.get(); }
  TvizExpressionEditor *ExpressionEditor() const { return FExpressionEditor; }
  void SetExpressionEditor(TvizExpressionEditor *Editor);
  TTreeView *View() const { return FView; }
  TPopupEditorForm *NodeEditor() const { return FNodeEditor; }
  TFindReplaceForm *FindDialog() const { return FFindDialog; }
  TXMLExportImportForm *XMLDialog() const { return FXMLDialog; }
  TdocExpressionTreeSearchResult &SearchResult() { return FSearchResult; }

  bool Modified = false;

  void ExecuteNew();
  void ExecuteEdit();
  void ExecuteDelete();
  void ExecuteRename();
  void ExecuteFind();
  void ExecuteFindNext();
  void ExecuteReplace();
  void ExecuteEvaluateSubTree();
  void ExecuteValidateSubTree();
  void ExecuteClearClipboard();
  void ExecuteCut();
  void ExecuteCopy();
  void ExecutePaste();
  void ExecuteCutAndAdd();
  void ExecuteCopyAndAdd();
  void ExecuteCutAndAddSubNodes();
  void ExecuteCopyAndAddSubNodes();
  void ExecuteExportToXML();
  void ExecuteImportFromXML();

  // IvizExpressionTree
  bool IsEditable() override;
  bool HandleShortCut(WORD Key, TShiftState Shift) override;
  void Refresh() override;
  // IdocFindReplaceDialog
  bool FindNext() override;
  bool Replace() override;
  bool ReplaceAll() override;

  bool TranslateComponent(IdocTranslator *Translator, bool &TranslateOwned);
  bool TranslateWith(IdocTranslator *Translator, bool &TranslateOwned) override {
    return TranslateComponent(Translator, TranslateOwned);
  }

  void SetBounds(int Left, int Top, int Width, int Height) override;
  void SetEnabled(bool Value) override;

  // The commands' enabled states (run before a command and when the menu opens).
  void UpdateCommands();
  // The node of an item, or nil.
  TTreeNode *NodeOf(const TdocTreeItem *Item) const;
  TdocTreeItem *ItemOf(const TTreeNode *Node) const;
  // What a node is drawn with, and the value written after it ("" when none is written).
  TFont *NodeFont(TTreeNode *Node);
  std::string NodeValueText(TTreeNode *Node);
  // Renames a node's item (and its subtree) in the tree; messages 102 and 100 on refusal.
  bool RenameNode(TTreeNode *Node, const std::string &NewName);
  // Runs the pop-up menu's opening over the current node (what a right click does).
  void PopupAtCurrent();

protected:
  // A linked editor that goes is forgotten.
  void Notification(TComponent *Component, TOperation Operation) override;

private:
  friend class TvizExpressionTreePopupMenu;
  void BuildView();
  void AddSubtreeToView(TTreeNode *Node, TdocTreeItem *Item);
  TTreeNode *AddNode(TTreeNode *Parent, TdocTreeItem *Item);
  TdocTreeItemEx *DataOf(const TTreeNode *Node) const;
  void SyncEditor(TTreeNode *Node);
  void CurrentChanged(TTreeNode *Node);
  void RemoveExpression(TTreeNode *Node);
  bool InsertTreeUnder(TTreeNode *Node, TdocExpressionTree *Source);
  bool IsRoot(const TTreeNode *Node) const;
  void RunCommand(TvizExpressionTreePopupMenuItem *Command);

  // Commands.
  void DoNew();
  void DoEdit();
  void DoDelete();
  void DoCutAndAddSelected();
  void DoCopyAndAddSelected();
  void DoCutAndAddSubNodes();
  void DoCopyAndAddSubNodes();
  void DoPaste();
  void DoExport();
  void DoImport();
  void DoValidateSubTree();
  void DoEvaluateSubTree();
  void DoShowExpressionValues();

  // Search.
  bool FindNextFromNode(TTreeNode *Node, bool Show, bool SkipRoot);
  bool MatchNode(TTreeNode *Node);
  void ShowMatch();
  bool ReplaceCurrent(bool AllOccurrences);

  TTreeView *FView = nullptr;
  TPopupEditorForm *FNodeEditor = nullptr;
  TFindReplaceForm *FFindDialog = nullptr;
  TXMLExportImportForm *FXMLDialog = nullptr;
  TvizExpressionEditor *FExpressionEditor = nullptr;
  tl::TExpressionTreePtr FDefaultTree;
  TdocExpressionTree *FTree = nullptr;
  std::unique_ptr<TdocExpressionEvaluator> FEvaluator;
  std::unique_ptr<TvizExpressionTreeProperties> FProperties;
  std::unique_ptr<TvizExpressionTreeStyles> FStyles;
  TdocExpressionTreeSearchResult FSearchResult;
  bool FBulkDeletion = false;
  bool FDestroying = false;
};
