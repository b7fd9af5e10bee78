#include "ui/Frm_DescriptionSelection.h"

#include "core/session/un_SelectionRegistry.h"
#include "db/DBUtils.h"
#include "db/UniQv.h"
#include "platform/db/kbmMemTable.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_CLASS(TSelectionForm, TFrmQuorvanel)
TL_IMPLEMENT_FORM(TFrm_DescriptionSelection, TSelectionForm)
TL_FORM_RESOURCE(TFrm_DescriptionSelection, Frm_DescriptionSelection)
TL_PUBLISHED(TFrm_DescriptionSelection) {
  P.Method<TNotifyEvent>("Btn_OkClick", &TFrm_DescriptionSelection::Btn_OkClick);
}

namespace {

const char *const kDesignStatement = "SELECT * FROM TBL_DESCRIPTIONS WHERE DS_GROUP=:DG_IDENT";

// The groups whose values are numbers and are listed in numeric order.
bool IsNumericGroup(const std::string &group) {
  for (const char *g : {"PDM", "FNC_CNTPRS", "PERIODE", "LAYOUTS", "SJABLOON", "CS", "PT", "PD2W", "PD4W"})
    if (group == g) return true;
  return false;
}

bool MentionsDescriptions(const std::string &statement) {
  return UpperCase(statement).find("TBL_DESCRIPTIONS") != std::string::npos;
}

std::string FieldText(TDataSet *data, const std::string &name) {
  TField *f = data ? data->FindField(name) : nullptr;
  return f && !f->IsNull() ? f->AsString() : std::string();
}

// Replaces every occurrence of what (any case) by with.
std::string ReplaceNoCase(const std::string &text, const std::string &what, const std::string &with) {
  return StringReplace(text, what, with, rfReplaceAll | rfIgnoreCase);
}

std::string FirstUpper(const std::string &name) {
  std::string s = LowerCase(name);
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

} // namespace

// ---------------------------------------------------------------- the window

TFrm_DescriptionSelection::TFrm_DescriptionSelection(TComponent *AOwner) : TSelectionForm(AOwner) {
  FOwnQuery = NewQuery(DefaultDatabaseName);
  FOwnQuery->SQL()->SetText(kDesignStatement);
  FQuery = FOwnQuery.get();
}

TFrm_DescriptionSelection::~TFrm_DescriptionSelection() {
  // A borrowed cached query stays open for the next picker; the own query is closed.
  if (dxDBSearch) dxDBSearch->SetDataSource(nullptr);
  if (FOwnQuery && FOwnQuery->Active()) FOwnQuery->Close();
}

void TFrm_DescriptionSelection::BindComponents() {
  Bind(pnlHeader, "pnlHeader");
  Bind(dxDBSearch, "dxDBSearch");
  Bind(pnlBottom, "pnlBottom");
  Bind(Btn_Ok, "Btn_Ok");
  Bind(Btn_Cancel, "Btn_Cancel");
  Bind(PnlOk, "PnlOk");
  Bind(PnlCancel, "PnlCancel");
  FSource = new TDataSource(this);
  dxDBSearch->SetDataSource(FSource);
  dxDBSearch->SetOptions(dxDBSearch->Options() | egoMultiSelect | egoAutoSearch | egoCaseInsensitive);
  dxDBSearch->SetOptionsView(dxDBSearch->OptionsView() | edgoAutoWidth | edgoRowSelect);
  dxDBSearch->View()->SetGroupByBox(false);
  dxDBSearch->View()->SetEditing(false);
  dxDBSearch->View()->OnDblClick = [this](TObject *) {
    if (Modal()) SetModalResult(mrOk);
  };
  PnlCancel->OnClick = [this](TObject *) { SetModalResult(mrCancel); };
  AddColumn("DS_VALUE", "Waarde", true, 80);
  AddColumn("DS_DESCRIPTION", "Omschrijving", true, 300);
  AddColumn("DS_EXTENDED_DESCRIPTION", "", false, 20);
}

void TFrm_DescriptionSelection::AddColumn(const std::string &field, const std::string &caption, bool visible,
                                          int width) {
  TdxDBGridColumn *c = dxDBSearch->CreateColumn();
  c->SetFieldName(field);
  c->SetCaption(caption.empty() ? caption : TranslateText(caption));
  if (width > 0) c->SetWidth(width);
  c->SetVisible(visible);
}

TDataSet *TFrm_DescriptionSelection::ShownDataSet() const {
  return FTranslated && FTranslated->Active() ? static_cast<TDataSet *>(FTranslated.get()) : FQuery;
}

void TFrm_DescriptionSelection::ShowData(TDataSet *data) {
  FSource->SetDataSet(data);
  FExtended = data && data->FindField("DS_EXTENDED_DESCRIPTION") != nullptr;
  if (TcxGridColumn *c = dxDBSearch->ColumnByFieldName("DS_EXTENDED_DESCRIPTION")) c->SetVisible(FExtended);
}

void TFrm_DescriptionSelection::SetMultiSelect(bool Flag) {
  TSelectionForm::SetMultiSelect(Flag);
  dxDBSearch->View()->SetMultiSelect(Flag);
}

void TFrm_DescriptionSelection::SetHeader(const std::string &Text) {
  if (Text.empty()) {
    pnlHeader->SetVisible(false);
    return;
  }
  pnlHeader->SetVisible(true);
  std::string html;
  if (HeaderStyle)
    html = "<BR><IND x=\"20\"><B>" + Format(TranslateText("%s selection"), {Text}) + "</B><BR><BR><IND x=\"40\">" +
           Format(TranslateText("Select %s from list."), {LowerCase(Text)}) + "<BR><BR>";
  else if (Text.find("<BR>") == std::string::npos)
    html = "<BR><IND x=\"40\"><B>" + Text + "</B><BR><BR>";
  else
    html = Text;
  pnlHeader->SetHTMLText(html);
}

void TFrm_DescriptionSelection::RunQuery(const std::string &Statement, const std::string &Caption) {
  if (FQuery->Active()) FQuery->Close();
  FQuery->SQL()->SetText(Statement);
  FQuery->Open();
  ShowData(FQuery);
  SetCaption(Caption);
}

void TFrm_DescriptionSelection::ShowAllColumns(const std::string &Statement, bool FilterRow,
                                               const std::string &KeyField, const std::string &Caption) {
  RunQuery(Statement, Caption);
  dxDBSearch->View()->SetFilterRow(FilterRow);
  int width = 459;
  for (int i = 0; i < FQuery->Fields().Count(); ++i) {
    TField *f = FQuery->Fields().Fields(i);
    const std::string name = UpperCase(f->FieldName());
    if (name == "DS_VALUE" || name == "DS_DESCRIPTION" || name == UpperCase(KeyField)) continue;
    if (name == "DS_EXTENDED_DESCRIPTION") continue; // already a column of its own
    const int w = std::max(100, f->DisplayWidth());
    AddColumn(f->FieldName(), FirstUpper(f->FieldName()), true, w);
    width += w;
  }
  SetClientWidth(width);
}

void TFrm_DescriptionSelection::PrepareSelection(std::string &, TSelectionObject *Definition,
                                                 const std::string &StartValue, int Project) {
  FDefinition = Definition;
  TDescriptionObject *descriptor = Definition ? Definition->Descriptor : nullptr;
  const bool projectColumn = descriptor && !descriptor->ProjectColumn.empty();
  if (Definition && Definition->Cached && Definition->CachedQuery) {
    // The cached query is borrowed: it outlives the window and serves the next picker too.
    FQuery = Definition->CachedQuery.get();
    FBorrowed = true;
    if (!FQuery->Active()) {
      std::string sql = FQuery->SQL()->Text();
      if (MentionsDescriptions(sql) && UpperCase(sql).find("ORDER BY") == std::string::npos)
        FQuery->SQL()->SetText(sql + " order by DS_ID");
      FQuery->Open();
    }
    if (Project != -1 && projectColumn) {
      FQuery->SetFilter("((DS_PROJECT is null) or (DS_PROJECT=" + IntToStr(Project) + "))");
      FQuery->SetFiltered(true);
    } else {
      FQuery->SetFiltered(false);
    }
  } else if (Definition) {
    std::string sql = Definition->SelectStatement;
    if (Project == -1 || !projectColumn) {
      if (UseExtraCondition && !ExtraCondition.empty())
        sql += (UpperCase(sql).find("WHERE") != std::string::npos ? " and " : " where ") + ExtraCondition;
    } else {
      const std::string col = descriptor->ProjectColumn;
      sql += " and ((" + col + " is null) or (" + col + "=" + IntToStr(Project) + "))";
    }
    if (IsNumericGroup(Definition->GroupValue)) {
      sql = ReplaceNoCase(sql, "DS_VALUE AS DS_VALUE", "cast(DS_VALUE as integer) as DS_VALUE");
      if (MentionsDescriptions(sql)) sql += " order by 1";
    } else if (MentionsDescriptions(sql) && !SameText(SelectionName, "KWARTALEN")) {
      sql += " order by DS_ID";
    } else if (SameText(SelectionName, "CON") || SameText(SelectionName, "PROJ")) {
      sql += " order by " + Definition->ValueExpression;
    } else {
      sql += " order by 1";
    }
    if (FQuery->Active()) FQuery->Close();
    FQuery->SQL()->SetText(sql);
  }
  if (Definition && !Definition->KeyColumn.empty()) {
    if (!dxDBSearch->ColumnByFieldName(Definition->KeyColumn)) AddColumn(Definition->KeyColumn, "", false);
    dxDBSearch->SetKeyField(Definition->KeyColumn);
  }
  if (!FQuery->Active()) FQuery->Open();

  // Translated descriptions: the key is the table, the selection's name and the value.
  FTranslated.reset();
  if (Definition && Definition->Translatable && TextTranslator) {
    FTranslated = std::make_unique<TkbmMemTable>(nullptr);
    FTranslated->CreateTableAs(FQuery, mtcpoStructure);
    FTranslated->Open();
    FTranslated->LoadFromDataSet(FQuery, 0);
    for (FTranslated->First(); !FTranslated->Eof(); FTranslated->Next()) {
      const std::string key = Definition->TableExpression + "_" + SelectionName + "_" +
                              FieldText(FTranslated.get(), "DS_VALUE");
      const std::string text = TranslateText(key);
      if (text != key) {
        FTranslated->Edit();
        FTranslated->FieldByName("DS_DESCRIPTION")->SetAsString(text);
        FTranslated->Post();
      }
    }
    FTranslated->First();
  }
  TDataSet *shown = ShownDataSet();
  shown->First();
  if (!StartValue.empty()) {
    try {
      if (!shown->Locate("DS_VALUE", Variant(StartValue), 0)) shown->First();
    } catch (const std::exception &) {
      shown->First();
    }
    FStartRecord = shown->RecordIndex();
  }
  // Bound after the start row is current, so the grid's focus starts there.
  ShowData(shown);

  // Caption: the definition's header, or the header column of its header statement.
  if (Definition && !Definition->Descriptor) {
    SetCaption(Definition->Header);
  } else if (Definition && Definition->HeaderIsQuery && !Definition->Header.empty()) {
    auto header = NewQuery(DefaultDatabaseName);
    header->SQL()->SetText(Definition->Header);
    header->Open();
    if (!header->Eof() && header->FindField("header")) SetCaption(header->FieldByName("header")->AsString());
  } else if (Definition && !Definition->Header.empty() && !Definition->HeaderIsQuery) {
    SetCaption(Definition->Header);
  }
}

void TFrm_DescriptionSelection::GetSelection(std::string &Value, std::string &Description, std::string &Code) {
  TDataSet *data = ShownDataSet();
  Description = FieldText(data, "DS_DESCRIPTION");
  if (!FDefinition || FDefinition->KeyColumn.empty()) {
    Value = FieldText(data, "DS_VALUE");
    Code = Value;
  } else {
    Value = FieldText(data, FDefinition->KeyColumn);
    Code = FieldText(data, "DS_VALUE");
  }
  // The query follows the row chosen in the translated rows.
  if (data != FQuery && FQuery->Active()) FQuery->Locate("DS_VALUE", Variant(Code), loCaseInsensitive);
}

void TFrm_DescriptionSelection::Btn_OkClick(TObject *) { SetModalResult(mrOk); }

void TFrm_DescriptionSelection::FormShow(TObject *Sender) {
  TSelectionForm::FormShow(Sender);
  // The grid takes the focus first: taking it makes its first row current.
  if (dxDBSearch->CanFocus()) FocusControl(dxDBSearch);
  if (FStartRecord > 0) {
    // Moving there anew puts the grid's current row on the start row.
    TDataSet *shown = ShownDataSet();
    shown->First();
    shown->SetRecordIndex(FStartRecord);
    dxDBSearch->View()->ClearSelection();
    dxDBSearch->View()->SelectRecord(FStartRecord);
  }
}

void TFrm_DescriptionSelection::FormKeyDown(TObject *Sender, WORD &Key, TShiftState Shift) {
  if (Key == VK_ESCAPE) {
    SetModalResult(mrCancel);
    Key = 0;
    return;
  }
  if (Key == VK_RETURN && ActiveControl() == dxDBSearch) {
    SetModalResult(mrOk);
    Key = 0;
    return;
  }
  TSelectionForm::FormKeyDown(Sender, Key, Shift);
}

// ---------------------------------------------------------------- the routines

namespace {

// The picker of a registered selection, made ready; nullptr for an unknown name.
struct TPicker {
  TSelectionForm *Form = nullptr;
  ~TPicker() {
    if (Form) Form->Free();
  }
};

// Shows the window when there is a choice to make; true when a row was taken.
bool TakeOrShow(TSelectionForm *form) {
  if (auto *d = dynamic_cast<TFrm_DescriptionSelection *>(form)) {
    TDataSet *data = d->ShownDataSet();
    const int rows = data && data->Active() ? data->RecordCount() : 0;
    if (rows == 0) return false;
    if (rows == 1) return true;
  }
  return form->ShowModal() == mrOk;
}

TSelectionForm *MakePicker(const std::string &name, TSelectionObject *definition) {
  TCustomForm *made = nullptr;
  try {
    made = CreateFormByClassName(definition->FormClass, Application);
  } catch (const std::exception &) {
    made = nullptr;
  }
  auto *form = dynamic_cast<TSelectionForm *>(made);
  if (!form) {
    if (made) made->Free();
    form = TCustomForm::Create<TFrm_DescriptionSelection>(Application);
  }
  (void)name;
  return form;
}

bool RunByName(const std::string &SelectionName, bool HeaderStyle, const std::string &HeaderText,
               const std::string &StartValue, int Project, bool where, const std::string &condition,
               TSelectionForm *&out, TPicker &holder) {
  TSelectionObject *definition = SelectionRegistry().FindSelection(SelectionName);
  if (!definition) return false;
  holder.Form = out = MakePicker(SelectionName, definition);
  if (auto *d = dynamic_cast<TFrm_DescriptionSelection *>(out)) {
    d->PnlOk->SetVisible(false);
    d->PnlCancel->SetVisible(false);
    d->Btn_Ok->SetVisible(true);
    d->Btn_Cancel->SetVisible(true);
    if (where) {
      d->UseExtraCondition = true;
      d->ExtraCondition = condition;
    } else {
      d->HeaderStyle = HeaderStyle;
      d->SetHeader(HeaderText);
    }
  }
  out->SelectionName = where ? std::string() : SelectionName;
  std::string value;
  out->PrepareSelection(value, definition, where ? std::string("0") : StartValue, Project);
  out->SetPosition(poOwnerFormCenter);
  out->SetCaption(TranslateText(out->Caption()));
  return TakeOrShow(out);
}

TFrm_DescriptionSelection *MakeStatementPicker(TPicker &holder) {
  auto *d = TCustomForm::Create<TFrm_DescriptionSelection>(Application);
  holder.Form = d;
  d->PnlOk->SetVisible(false);
  d->PnlCancel->SetVisible(false);
  d->Btn_Ok->SetVisible(true);
  d->Btn_Cancel->SetVisible(true);
  return d;
}

bool TakeOrShowStatement(TFrm_DescriptionSelection *d, bool TakeSingleRow, bool &none) {
  TDataSet *data = d->ShownDataSet();
  const int rows = data->RecordCount();
  none = rows == 0;
  if (none) return true;
  if (rows == 1 && TakeSingleRow) return true;
  d->SetPosition(poOwnerFormCenter);
  d->SetCaption(TranslateText(d->Caption()));
  return d->ShowModal() == mrOk;
}

} // namespace

bool SelectDescriptionEx(const std::string &SelectionName, std::string &Value, std::string &Description,
                         std::string &Code, const std::string &StartValue, int Project, bool HeaderStyle,
                         const std::string &HeaderText) {
  TPicker holder;
  TSelectionForm *form = nullptr;
  if (!RunByName(SelectionName, HeaderStyle, HeaderText, StartValue, Project, false, "", form, holder)) return false;
  form->GetSelection(Value, Description, Code);
  return true;
}

bool SelectDescription(const std::string &SelectionName, std::string &Value, std::string &Description,
                       std::string &Code, const std::string &StartValue, int Project) {
  return SelectDescriptionEx(SelectionName, Value, Description, Code, StartValue, Project, false, "");
}

bool SelectDescriptionWhere(const std::string &SelectionName, std::string &Value, std::string &Description,
                            int Project, const std::string &ExtraCondition) {
  TPicker holder;
  TSelectionForm *form = nullptr;
  if (!RunByName(SelectionName, false, "", "", Project, true, ExtraCondition, form, holder)) return false;
  std::string code;
  form->GetSelection(Value, Description, code);
  return true;
}

bool SelectDescriptionList(const std::string &SelectionName, bool HeaderStyle, const std::string &StartValue,
                           const std::string &HeaderText, int Project, TStrings *Lines) {
  TPicker holder;
  TSelectionForm *form = nullptr;
  if (!RunByName(SelectionName, HeaderStyle, HeaderText, StartValue, Project, false, "", form, holder)) return false;
  auto *d = dynamic_cast<TFrm_DescriptionSelection *>(form);
  if (!d) {
    std::string value, description, code;
    form->GetSelection(value, description, code);
    Lines->Add(code + "=" + description);
    return true;
  }
  TDataSet *data = d->ShownDataSet();
  auto line = [&] { return FieldText(data, "DS_VALUE") + "=" + FieldText(data, "DS_DESCRIPTION"); };
  TcxGridDBTableView *view = d->dxDBSearch->View();
  if (view->SelectedRecordCount() == 0) {
    Lines->Add(line());
    return true;
  }
  std::vector<int> records;
  for (int i = 0; i < view->SelectedRecordCount(); ++i) records.push_back(view->SelectedRecords(i));
  for (int r : records) {
    data->SetRecordIndex(r);
    Lines->Add(line());
  }
  return true;
}

bool SelectFromQuery(const std::string &Statement, const std::string &Caption, bool TakeSingleRow,
                     const std::string &HeaderText, std::string &Value, std::string &Description) {
  TPicker holder;
  TFrm_DescriptionSelection *d = MakeStatementPicker(holder);
  d->SetHeader(TranslateText(HeaderText));
  d->RunQuery(Statement, Caption);
  bool none = false;
  if (!TakeOrShowStatement(d, TakeSingleRow, none)) return false;
  if (none) return true;
  std::string code;
  d->GetSelection(Value, Description, code);
  return true;
}

namespace {
bool RecordFromQuery(const std::string &Statement, const std::string &Caption, bool headerStyle, bool FilterRow,
                     const std::string &KeyField, bool TakeSingleRow, const std::string &HeaderText, std::string &Key,
                     std::string &Description, std::string *Value) {
  TPicker holder;
  TFrm_DescriptionSelection *d = MakeStatementPicker(holder);
  d->HeaderStyle = headerStyle;
  d->SetHeader(TranslateText(HeaderText));
  d->ShowAllColumns(Statement, FilterRow, KeyField, Caption);
  bool none = false;
  if (!TakeOrShowStatement(d, TakeSingleRow, none)) return false;
  if (none) return true;
  TDataSet *data = d->ShownDataSet();
  Key = FieldText(data, KeyField.empty() ? std::string("DS_VALUE") : KeyField);
  Description = FieldText(data, "DS_DESCRIPTION");
  if (Value) *Value = FieldText(data, "DS_VALUE");
  return true;
}
} // namespace

bool SelectRecordFromQuery(const std::string &Statement, const std::string &Caption, const std::string &KeyField,
                           bool TakeSingleRow, const std::string &HeaderText, std::string &Key,
                           std::string &Description, std::string &Value) {
  return RecordFromQuery(Statement, Caption, false, false, KeyField, TakeSingleRow, HeaderText, Key, Description,
                         &Value);
}

bool SelectRecordFromQueryFiltered(const std::string &Statement, const std::string &Caption, bool FilterRow,
                                   const std::string &KeyField, bool TakeSingleRow, const std::string &HeaderText,
                                   std::string &Key, std::string &Description) {
  return RecordFromQuery(Statement, Caption, true, FilterRow, KeyField, TakeSingleRow, HeaderText, Key, Description,
                         nullptr);
}
