#include "expr/ui/XMLExportImportForm.h"

#include <map>
#include <memory>

#include "core/objects/docSerializeText.h"
#include "core/objects/docSerializeTypedXML.h"
#include "core/objects/docSerializeXML.h"
#include "db/DbTransaction.h"
#include "expr/docExpression.h"
#include "expr/ui/vizExpressionMessages.h"
#include "platform/db/DB.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TXMLExportImportForm, TForm)

namespace {

const char *const kTexts[] = {
    "Import from an XML file",
    "Export to an XML file",
    "Fill out all details below. Press the 'Import' button to import the expression tree from the XML file into the "
    "currently selected node.",
    "Fill out all details below. Press the 'Export' button to export the currently selected node to an XML file.",
    "&Import",
    "&Export",
};

const char *const kKindNames[] = {"xmlTyped", "xmlUntyped", "xmlText", "xmlJournalSql"};

} // namespace


void TXMLExportImportForm::AfterConstruction() {
  TForm::AfterConstruction();
  // Its texts are written in English, as the expression editor's are: the translator of the
  // English texts gives them in the user's language.
  if (TdocCustomTranslate *translator = GetTranslator().GetModuleTranslate(miMsgEng))
    translator->Translate(this);
}

void TXMLExportImportForm::CreateComponents() {
  TForm::CreateComponents();
  SetBorderStyle(bsDialog);
  SetPosition(poOwnerFormCenter);
  SetShowHint(true);
  SetClientWidth(420);
  SetClientHeight(300);
  int top = 8;
  auto label = [this, &top](const char *name, const std::string &caption, int height = 16) {
    auto *l = new TLabel(this);
    l->SetName(name);
    l->SetParent(this);
    l->SetCaption(caption);
    l->SetBounds(8, top, 400, height);
    top += height + 2;
    return l;
  };
  auto edit = [this, &top](TCustomEdit *e, const char *name) {
    e->SetName(name);
    e->SetParent(this);
    e->SetBounds(8, top, 400, 22);
    top += 30;
    return e;
  };
  lblDescription = label("lblDescription", "", 44);
  lblDescription->SetWordWrap(true);
  lblExportName = label("lblExportName", "Possible exportname:");
  edtExportName = static_cast<TEdit *>(edit(new TEdit(this), "edtExportName"));
  lblFileName = label("lblFileName", "Filename:");
  beFileName = static_cast<TComboEdit *>(edit(new TComboEdit(this), "beFileName"));
  beFileName->OnButtonClick = [this](TObject *s, int) { beFileNamePropertiesButtonClick(s); };
  lblKind = label("lblKind", "Kind of XML file:");
  cbXMLKind = new TComboBox(this);
  cbXMLKind->SetName("cbXMLKind");
  cbXMLKind->SetParent(this);
  cbXMLKind->SetStyle(csDropDownList);
  cbXMLKind->SetBounds(8, top, 400, 22);
  top += 30;
  for (const char *k : {"Typed XML File", "Untyped XML File", "Text File", "Journal Sql File"})
    cbXMLKind->Items()->Add(k);
  cbXMLKind->SetItemIndex(0);
  lblRootName = label("lblRootName", "Root name in XML file:");
  teRootName = static_cast<TEdit *>(edit(new TEdit(this), "teRootName"));
  teRootName->SetText("ExpressionTree vizExpression");
  lblTreeName = label("lblTreeName", "Expression tree name:");
  teExpressionTreeName = static_cast<TEdit *>(edit(new TEdit(this), "teExpressionTreeName"));
  teExpressionTreeName->SetText("ExpressionTree");
  btnOK = new TButton(this);
  btnOK->SetName("btnOK");
  btnOK->SetParent(this);
  btnOK->SetBounds(252, top, 75, 25);
  btnOK->SetDefault(true);
  btnOK->OnClick = [this](TObject *s) { btnOKClick(s); };
  btnCancel = new TButton(this);
  btnCancel->SetName("btnCancel");
  btnCancel->SetParent(this);
  btnCancel->SetCaption("&Cancel");
  btnCancel->SetBounds(333, top, 75, 25);
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(mrCancel);
  SetClientHeight(top + 33);
  SetDefaultButton(btnOK);
  SetCancelButton(btnCancel);

  OpenDialog = new TOpenDialog(this);
  OpenDialog->SetTitle("Load expression tree from XML file");
  SaveDialog = new TSaveDialog(this);
  SaveDialog->SetTitle("Save expression tree to XML file");
  for (TOpenDialog *d : {OpenDialog, static_cast<TOpenDialog *>(SaveDialog)}) {
    d->SetDefaultExt("xml");
    d->SetFilter("XML Files|*.xml");
  }
  OpenDialog->SetOptions(ofHideReadOnly | ofEnableSizing | ofFileMustExist);
  SaveDialog->SetOptions(ofHideReadOnly | ofEnableSizing | ofOverwritePrompt);
  for (int i = 0; i < 6; ++i) FTexts[i] = kTexts[i];
  ShowMode(false);
}

void TXMLExportImportForm::ShowMode(bool Import) {
  FImport = Import;
  SetCaption(FTexts[Import ? txImportCaption : txExportCaption]);
  lblDescription->SetCaption(FTexts[Import ? txImportDescription : txExportDescription]);
  btnOK->SetCaption(FTexts[Import ? txImportButton : txExportButton]);
}

TXMLKind TXMLExportImportForm::GetKind() const {
  const int i = cbXMLKind->ItemIndex();
  return i >= 0 && i <= 3 ? static_cast<TXMLKind>(i) : xmlTyped;
}
std::string TXMLExportImportForm::GetKindName() const { return kKindNames[GetKind()]; }
std::string TXMLExportImportForm::GetRootName() const { return teRootName->Text(); }
std::string TXMLExportImportForm::GetFileName() const { return beFileName->Text(); }
std::string TXMLExportImportForm::GetTreeName() const { return teExpressionTreeName->Text(); }

bool TXMLExportImportForm::ExportTree(TdocExpressionTree *Tree) {
  ShowMode(false);
  edtExportName->SetText(FExportName);
  if (ShowModal() != mrOk) return false;
  std::unique_ptr<TdocUniformSerializationWriter> writer;
  switch (GetKind()) {
  case xmlTyped: writer = std::make_unique<TdocTypedXMLWriter>(GetFileName(), GetRootName(), nullptr, true); break;
  case xmlUntyped: writer = std::make_unique<TdocXMLWriter>(GetFileName(), GetRootName(), nullptr, true); break;
  case xmlText: writer = std::make_unique<TdocTxtWriter>(GetFileName(), GetRootName(), nullptr, true, 32768); break;
  case xmlJournalSql:
    writer = std::make_unique<TdocJournalSqlWriter>(GetFileName(), 32768, true, nullptr, GetRootName());
    break;
  }
  writer->WriteObject(GetTreeName(), Tree);
  writer->Flush();
  if (auto *journal = dynamic_cast<TdocJournalSqlWriter *>(writer.get())) StoreJournalItems(journal->Items());
  return true;
}

bool TXMLExportImportForm::ImportTree(TdocExpressionTree *&Tree) {
  Tree = nullptr;
  ShowMode(true);
  if (ShowModal() != mrOk) return false;
  TdocExpressionTree *read = nullptr;
  try {
    std::unique_ptr<TdocXMLReader> reader;
    if (GetKind() == xmlTyped) reader = std::make_unique<TdocTypedXMLReader>(GetFileName(), GetRootName(), nullptr);
    else if (GetKind() == xmlUntyped) reader = std::make_unique<TdocXMLReader>(GetFileName(), GetRootName(), nullptr);
    if (reader && reader->Loaded()) {
      TObject *object = reader->ReadObject(GetTreeName());
      read = dynamic_cast<TdocExpressionTree *>(object);
      if (object && !read) {
        TdocItem::FreeOrRelease(object);
        throw EInvalidCast("Invalid class typecast");
      }
    }
  } catch (const std::exception &) {
    TdocItem::FreeOrRelease(read);
    read = nullptr;
  }
  if (!read) {
    GetExpressionMessages()->ShowMessage(108, "actImportFromXMLExecute",
                                         {GetFileName(), GetKindName(), GetRootName(), GetTreeName()});
    return false;
  }
  Tree = read;
  return true;
}

void TXMLExportImportForm::beFileNamePropertiesButtonClick(TObject *) {
  TOpenDialog *dialog = FImport ? OpenDialog : SaveDialog;
  dialog->SetFileName(beFileName->Text());
  if (dialog->Execute()) beFileName->SetText(dialog->FileName());
}

void TXMLExportImportForm::btnOKClick(TObject *) {
  if (!GetFileName().empty() && !GetRootName().empty() && !GetTreeName().empty()) {
    SetModalResult(mrOk);
    return;
  }
  GetExpressionMessages()->ShowMessage(106, "btnOKClick");
}

void TXMLExportImportForm::StoreJournalItems(const TJournalItems &Items) {
  tl::db::TTransactionScope transaction;
  std::map<std::string, std::string> groups;
  {
    auto q = NewQuery();
    q->SQL()->Add("select cast(ds_value as integer) as number,ds_description as groupname from tbl_descriptions");
    q->SQL()->Add("where ds_group=:ds_group");
    q->SQL()->Add("order by ds_description");
    q->ParamByName("ds_group")->SetAsString("JGDATA");
    q->Open();
    for (; !q->Eof(); q->Next())
      groups.try_emplace(q->FieldByName("groupname")->AsString(), q->FieldByName("number")->AsString());
    q->Close();
  }
  {
    auto del = NewQuery();
    del->SQL()->SetText("delete from tbl_journal_expression");
    del->ExecSQL();
  }
  tl::db::TPreparedStatement insert(
      "Insert into tbl_journal_expression (je_template,je_id,je_group) values (:template, :id, :grp)");
  tl::db::TPreparedStatement update(
      "update tbl_journal_expression set je_debet=:debet,je_credit=:credit,je_percentage=:percentage,je_base=:base,"
      "je_hours=:hours,je_days=:days where je_id=:id and je_template=:template");
  for (const auto &[key, item] : Items) {
    if (item->ID == 0) continue;
    try {
      auto g = groups.find(item->Group);
      insert.Execute({{"template", Variant(1)},
                      {"id", Variant(item->ID)},
                      {"grp", Variant(g == groups.end() ? 0 : StrToIntDef(g->second, 0))}});
    } catch (const Exception &e) {
      ShowMessage(e.what());
    }
    try {
      update.Param("id").SetAsInteger(item->ID);
      update.Param("template").SetAsInteger(1);
      const std::pair<const char *, const std::string *> texts[] = {{"debet", &item->Debet},
                                                                    {"credit", &item->Credit},
                                                                    {"hours", &item->Hours},
                                                                    {"days", &item->Days},
                                                                    {"percentage", &item->Percentage},
                                                                    {"base", &item->Base}};
      for (const auto &[name, text] : texts) {
        TParam &p = update.Param(name);
        p.SetDataType(ftMemo);
        if (Trim(*text).empty()) p.Clear();
        else p.SetAsString(*text);
      }
      update.Execute();
    } catch (const Exception &e) {
      ShowMessage(std::string(" ") + e.what());
    }
  }
  transaction.Commit();
}

bool TXMLExportImportForm::TranslateComponent(IdocTranslator *Translator, bool &TranslateOwned) {
  if (Translator) {
    for (int i = 0; i < 6; ++i) Translator->Translate(kTexts[i], FTexts[i]);
    for (TControl *c : std::initializer_list<TControl *>{lblExportName, lblFileName, lblKind, lblRootName, lblTreeName,
                                                         btnCancel}) {
      std::string t;
      Translator->Translate(c->Caption(), t);
      c->SetCaption(t);
    }
    const int kind = cbXMLKind->ItemIndex();
    for (int i = 0; i < cbXMLKind->Items()->Count(); ++i) {
      std::string t;
      Translator->Translate(cbXMLKind->Items()->Get(i), t);
      cbXMLKind->Items()->Put(i, t);
    }
    cbXMLKind->SetItemIndex(kind);
  }
  ShowMode(FImport);
  TranslateOwned = false;
  return true;
}
