#pragma once
// "Export to an XML file" / "Import from an XML file": the dialog with which the expression tree
// control writes the selected node with its subtree to a file, or reads a tree from a file to
// insert it under the selected node. Typed XML, untyped XML and text are files; the journal
// kind rewrites the wage journal's table instead.

#include <string>

#include "expr/docJournalSqlWriter.h"
#include "platform/vcl/Forms.h"
#include "ui/docTranslator.h"

class TdocExpressionTree;
class TLabel;
class TEdit;
class TComboEdit;
class TComboBox;
class TButton;
class TOpenDialog;
class TSaveDialog;

enum TXMLKind { xmlTyped = 0, xmlUntyped = 1, xmlText = 2, xmlJournalSql = 3 };

class TXMLExportImportForm : public TForm, public IdocTranslatableComponent {
  TL_CLASS(TXMLExportImportForm, TForm)
public:
  explicit TXMLExportImportForm(TComponent *AOwner) : TForm(AOwner) {}

  // False when the user cancels; a failing write reaches the caller.
  bool ExportTree(TdocExpressionTree *Tree);
  // True with the tree read (the caller releases it); false, with message 108 when reading
  // failed, and no tree. Nothing outside the dialog changes either way.
  bool ImportTree(TdocExpressionTree *&Tree);
  void SetExportName(const std::string &Text) { FExportName = Text; }

  TXMLKind GetKind() const;
  std::string GetKindName() const;
  std::string GetRootName() const;
  std::string GetFileName() const;
  std::string GetTreeName() const;
  bool Importing() const { return FImport; }

  // Replaces the journal table's rows by the items, in one transaction; a row that the
  // database refuses is shown and skipped.
  static void StoreJournalItems(const TJournalItems &Items);

  bool TranslateComponent(IdocTranslator *Translator, bool &TranslateOwned);
  bool TranslateWith(IdocTranslator *Translator, bool &TranslateOwned) override {
    return TranslateComponent(Translator, TranslateOwned);
  }

  void beFileNamePropertiesButtonClick(TObject *Sender);
  void btnOKClick(TObject *Sender);

  TLabel *lblDescription = nullptr, *lblExportName = nullptr, *lblFileName = nullptr, *lblKind = nullptr,
         *lblRootName = nullptr, *lblTreeName = nullptr;
  TEdit *edtExportName = nullptr;
  TComboEdit *beFileName = nullptr;
  TComboBox *cbXMLKind = nullptr;
  TEdit *teRootName = nullptr, *teExpressionTreeName = nullptr;
  TButton *btnOK = nullptr, *btnCancel = nullptr;
  TOpenDialog *OpenDialog = nullptr;
  TSaveDialog *SaveDialog = nullptr;

protected:
  void CreateComponents() override;
  // The dialog's texts in the user's language, once all its components are made.
  void AfterConstruction() override;

private:
  enum { txImportCaption, txExportCaption, txImportDescription, txExportDescription, txImportButton, txExportButton };
  void ShowMode(bool Import);
  bool FImport = false;
  std::string FExportName;
  std::string FTexts[6];
};
