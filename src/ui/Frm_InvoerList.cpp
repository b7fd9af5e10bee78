#include "ui/Frm_InvoerList.h"

#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Messages.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_FORM(TFrmInvoerList, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmInvoerList, Frm_InvoerList)
TL_PUBLISHED(TFrmInvoerList) {
  P.Method<TNotifyEvent>("ActafdrukkenExecute", &TFrmInvoerList::ActafdrukkenExecute);
  P.Method<TNotifyEvent>("ActschermvoorbeeldExecute", &TFrmInvoerList::ActschermvoorbeeldExecute);
  P.Method<TNotifyEvent>("ActexporterenExecute", &TFrmInvoerList::ActexporterenExecute);
  P.Method<TNotifyEvent>("ActadditemExecute", &TFrmInvoerList::ActadditemExecute);
  P.Method<TNotifyEvent>("ACtdelitemExecute", &TFrmInvoerList::ACtdelitemExecute);
  P.Method<TNotifyEvent>("DBE_NummerEnter", &TFrmInvoerList::DBE_NummerEnter);
  P.Method<TNotifyEvent>("DBE_NummerExit", &TFrmInvoerList::DBE_NummerExit);
  P.Method<TNotifyEvent>("DBE_OmschrijvingEnter", &TFrmInvoerList::DBE_OmschrijvingEnter);
}

namespace {
// The main window's command to export a grid to a spreadsheet file.
constexpr UINT WM_EXPORTGRID = 32875;

void Inform(const std::string &text) { ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(), text, 2, 0, awNone); }
} // namespace

void TFrmInvoerList::CreateComponents() {
  TFrmQuorvanel::CreateComponents();
  // The queries and the data source are the window's own; a descendant brings its own query.
  qrylist = new TUniQvQuery(this);
  qrylist->SetName("qrylist");
  qrylist->SetDatabaseName(DefaultDatabaseName);
  qryselection = new TUniQvQuery(this);
  qryselection->SetName("qryselection");
  qryselection->SetDatabaseName(DefaultDatabaseName);
  dslist = new TDataSource(this);
  dslist->SetName("dslist");
  dslist->SetDataSet(qrylist);
  DBE_Nummer->SetDataSource(dslist);
  DBE_Omschrijving->SetDataSource(dslist);
  dxDBGList->SetDataSource(dslist);
  dxDBGFacturenColumn1 = dxDBGList->CreateColumn();
  dxDBGFacturenColumn1->SetName("dxDBGFacturenColumn1");
  dxDBGFacturenColumn1->SetCaption("Nummer");
  dxDBGFacturenColumn1->SetSortOrder(soAscending);
  dxDBGFacturenColumn2 = dxDBGList->CreateColumn();
  dxDBGFacturenColumn2->SetName("dxDBGFacturenColumn2");
  dxDBGFacturenColumn2->SetCaption("Omschrijving");
  dxDBGFacturenColumn3 = dxDBGList->CreateColumn();
  dxDBGFacturenColumn3->SetName("dxDBGFacturenColumn3");
  dxDBGFacturenColumn3->SetCaption("");
  dxDBGFacturenColumn3->SetKind(ckButton);
  dxDBGList->View()->SetEditing(true);
}

void TFrmInvoerList::BindComponents() {
  Bind(Panel1, "Panel1");
  Bind(L_Nummer, "L_Nummer");
  Bind(L_Omschrijving, "L_Omschrijving");
  Bind(DBE_Nummer, "DBE_Nummer");
  Bind(DBE_Omschrijving, "DBE_Omschrijving");
  Bind(Btn_Toevoegen, "Btn_Toevoegen");
  Bind(Btn_vervallen, "Btn_vervallen");
  Bind(dxDBGList, "dxDBGList");
  Bind(PopupMenu1, "PopupMenu1");
  Bind(Itemtoevoegen1, "Itemtoevoegen1");
  Bind(Verwijderitem1, "Verwijderitem1");
  Bind(Schermvoorbeeld1, "Schermvoorbeeld1");
  Bind(Exporteren1, "Exporteren1");
  Bind(Printen1, "Printen1");
  Bind(ActionList1, "ActionList1");
  Bind(Actafdrukken, "Actafdrukken");
  Bind(Actschermvoorbeeld, "Actschermvoorbeeld");
  Bind(Actexporteren, "Actexporteren");
  Bind(Actadditem, "Actadditem");
  Bind(ACtdelitem, "ACtdelitem");
}

void TFrmInvoerList::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  InsertDisabled = false;
  SeparateKey = false;
  NoNumber = false;
  RefGroup.clear();
  KeyGenerator.clear();
  NumberGenerator.clear();
  SkipUsageCheck = false;
}

void TFrmInvoerList::LinkListQuery() {
  if (!ListQuery) return;
  if (dslist->DataSet() != ListQuery) dslist->SetDataSet(ListQuery);
  if (DBE_Nummer->DataField().empty()) DBE_Nummer->SetDataField(NumberField);
  if (dxDBGFacturenColumn1->FieldName().empty()) dxDBGFacturenColumn1->SetFieldName(NumberField);
  if (dxDBGFacturenColumn2->FieldName().empty()) dxDBGFacturenColumn2->SetFieldName(DBE_Omschrijving->DataField());
}

void TFrmInvoerList::FormShow(TObject *Sender) {
  TFrmQuorvanel::FormShow(Sender);
  LinkListQuery();
  if (ListQuery && !ListQuery->Active()) ListQuery->Open();
}

void TFrmInvoerList::FormClose(TObject *Sender, TCloseAction &Action) {
  // A row still being typed is kept.
  if (ListQuery && ListQuery->IsEditing()) ListQuery->Post();
  TFrmQuorvanel::FormClose(Sender, Action);
}

void TFrmInvoerList::Insertrecord() {
  TFrmQuorvanel::Insertrecord();
  AddItem();
}

void TFrmInvoerList::Deleterecord() {
  TFrmQuorvanel::Deleterecord();
  DeleteItem();
}

void TFrmInvoerList::PrintRecord(bool) {}

void TFrmInvoerList::ActafdrukkenExecute(TObject *) { PrintRecord(false); }
void TFrmInvoerList::ActschermvoorbeeldExecute(TObject *) { PrintRecord(true); }

void TFrmInvoerList::ActexporterenExecute(TObject *) {
  if (Application && Application->MainForm())
    SendMessage(Application->MainForm()->Handle(), WM_EXPORTGRID, 0, reinterpret_cast<LPARAM>(dxDBGList));
}

void TFrmInvoerList::ActadditemExecute(TObject *) { AddItem(); }
void TFrmInvoerList::ACtdelitemExecute(TObject *) { DeleteItem(); }

int TFrmInvoerList::MaxPlusOne(const std::string &sql) {
  auto q = NewQuery(DefaultDatabaseName);
  q->SQL()->Add(sql);
  if (!DescriptionGroup.empty() || sql.find(":GRP") != std::string::npos) {
    if (q->FindParam("GRP")) q->ParamByName("GRP")->SetAsString(DescriptionGroup);
  }
  q->Open();
  const TField *f = q->FieldByName("Nieuw_Id");
  const int found = f->IsNull() ? 0 : f->AsInteger();
  return found > 0 ? found + 1 : 1;
}

int TFrmInvoerList::NewKey() {
  if (!KeyGenerator.empty())
    return static_cast<int>(NextGeneratorValue(DbKind, DefaultDatabaseName, KeyGenerator, 1));
  const std::string field = SeparateKey ? KeyField : NumberField;
  return MaxPlusOne("Select max(" + field + ") as Nieuw_Id from " + TableName);
}

int TFrmInvoerList::NewNumber() {
  if (!NumberGenerator.empty())
    return static_cast<int>(NextGeneratorValue(DbKind, DefaultDatabaseName, NumberGenerator, 1));
  // The group code is a value: it goes into the statement as a parameter.
  return MaxPlusOne("Select max(cast(" + NumberField + " as integer)) as Nieuw_Id from tbl_descriptions where DS_GROUP=:GRP");
}

void TFrmInvoerList::ApplyCachedUpdates() {
  if (ListQuery->CachedUpdates()) ApplyDataSetUpdates(ListQuery->DatabaseName(), ListQuery);
}

void TFrmInvoerList::ReopenAt(const std::string &field, int value) {
  ListQuery->Close();
  ListQuery->Open();
  ListQuery->Locate(field, Variant(value));
  FocusDescription();
}

void TFrmInvoerList::FocusDescription() {
  if (DBE_Omschrijving->CanFocus()) DBE_Omschrijving->SetFocus();
}

void TFrmInvoerList::AddItem() {
  if (!ListQuery) return;
  LinkListQuery();
  if (!ListQuery->Active()) ListQuery->Open();
  if (ListQuery->IsEditing()) ListQuery->Post();
  if (SeparateKey) {
    const int key = NewKey();
    int number = 0;
    ListQuery->Insert();
    try {
      ListQuery->FieldByName(KeyField)->SetAsInteger(key);
      if (!NoNumber) {
        number = NewNumber();
        ListQuery->FieldByName(NumberField)->SetAsInteger(number);
        if (!DescriptionGroup.empty()) ListQuery->FieldByName("DS_GROUP")->SetAsString(DescriptionGroup);
      }
      ListQuery->Post();
    } catch (...) {
      if (ListQuery->IsEditing()) ListQuery->Cancel();
      throw;
    }
    ApplyCachedUpdates();
    if (NoNumber)
      ReopenAt(KeyField, key);
    else
      ReopenAt(NumberField, number);
    return;
  }
  if (InsertDisabled) return;
  const int number = NewKey();
  ListQuery->Insert();
  try {
    ListQuery->FieldByName(NumberField)->SetAsInteger(number);
    ListQuery->Post();
  } catch (...) {
    if (ListQuery->IsEditing()) ListQuery->Cancel();
    throw;
  }
  ApplyCachedUpdates();
  ReopenAt(NumberField, number);
}

void TFrmInvoerList::DeleteItem() {
  if (!ListQuery || !ListQuery->Active() || ListQuery->IsEmpty()) return;
  if (!SkipUsageCheck && !RefColumn.empty()) {
    auto q = NewQuery(DefaultDatabaseName);
    q->SQL()->Add("Select * from " + RefTable + " where " + RefColumn + " = :NUMMER");
    if (!RefGroup.empty()) q->SQL()->Add(" and ds_group=:GRP");
    q->ParamByName("NUMMER")->SetAsInteger(ListQuery->FieldByName(NumberField)->AsInteger());
    if (!RefGroup.empty()) q->ParamByName("GRP")->SetAsString(RefGroup);
    q->Open();
    if (!q->IsEmpty()) {
      Inform(TranslateText(InUseMessage));
      return;
    }
  }
  ListQuery->Delete();
  ApplyCachedUpdates();
  ListQuery->Close();
  ListQuery->Open();
}

void TFrmInvoerList::DBE_NummerEnter(TObject *) {
  if (!ListQuery || !ListQuery->Active() || ListQuery->IsEmpty()) return;
  TField *f = ListQuery->FieldByName(NumberField);
  if (f->IsNull()) return;
  OldNumber = f->AsInteger();
  if (!ListQuery->IsEditing()) ListQuery->Edit();
}

void TFrmInvoerList::DBE_NummerExit(TObject *) {
  if (!ListQuery || !ListQuery->IsEditing()) return;
  try {
    ListQuery->Post();
  } catch (const std::exception &) {
    // The number belongs to another row: the old one comes back and the user tries again.
    Inform(TranslateText("Het door u ingevoerde nummer bestaat al, voer een andere in"));
    if (!ListQuery->IsEditing()) ListQuery->Edit();
    ListQuery->FieldByName(NumberField)->SetAsInteger(OldNumber);
    DBE_Nummer->SetText(std::to_string(OldNumber));
    if (DBE_Nummer->CanFocus()) DBE_Nummer->SetFocus();
  }
}

void TFrmInvoerList::DBE_OmschrijvingEnter(TObject *) {
  if (ListQuery && ListQuery->Active() && !ListQuery->IsEmpty() && !ListQuery->IsEditing()) ListQuery->Edit();
}
