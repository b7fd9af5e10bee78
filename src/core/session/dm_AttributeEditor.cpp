#include "core/session/dm_AttributeEditor.h"

#include "db/DBUtils.h"
#include "db/DbTransaction.h"

TL_IMPLEMENT_COMPONENT(TDMAttributeEditor, TDMQuorvanel)

namespace {
std::string Text(TDataSet *d, const char *field) {
  TField *f = d->FindField(field);
  return f && !f->IsNull() ? f->AsString() : std::string();
}
} // namespace

TDMAttributeEditor::TDMAttributeEditor(TComponent *owner) : TDMQuorvanel(owner) {
  QryDescription = new TUniQvQuery(this);
  QryDescription->SetName("QryDescription");
  QryDescription->SetDatabaseName(DefaultDatabaseName);
  QryDescription->SQL()->SetText("select * from tbl_desc_group order by dg_ident");
  QryDescription->SetRequestLive(true);
  QryDescription->SetUpdatingTable("TBL_DESC_GROUP");
  QryDescription->SetKeyFields("DG_ID");
  DsDescription = new TDataSource(this);
  DsDescription->SetName("DsDescription");
  DsDescription->SetDataSet(QryDescription);

  QryDescriptionDetail = new TUniQvQuery(this);
  QryDescriptionDetail->SetName("QryDescriptionDetail");
  QryDescriptionDetail->SetDatabaseName(DefaultDatabaseName);
  QryDescriptionDetail->SetRequestLive(true);
  DsDescriptionDetail = new TDataSource(this);
  DsDescriptionDetail->SetName("DsDescriptionDetail");
  DsDescriptionDetail->SetDataSet(QryDescriptionDetail);

  QryDelItems = new TUniQvQuery(this);
  QryDelItems->SetName("QryDelItems");
  QryDelItems->SetDatabaseName(DefaultDatabaseName);
  PointEntriesAt(false);

  // What was typed in an entry is written before the group changes.
  QryDescription->BeforeScroll = [this](TDataSet *) { ApplyEditorUpdates(QryDescriptionDetail); };
  QryDescription->BeforeClose = [this](TDataSet *) { ApplyEditorUpdates(QryDescriptionDetail); };
  QryDescription->AfterScroll = [this](TDataSet *) { GroupScrolled(); };
  QryDescription->AfterOpen = [this](TDataSet *) { GroupScrolled(); };
  QryDescription->AfterPost = [this](TDataSet *d) {
    // Reopened on the same group, so that it stands in its place in the order.
    if (FReopening) return;
    const std::string ident = Text(d, "DG_IDENT");
    const Variant id = d->FieldByName("DG_ID")->Value();
    FReopening = true;
    d->Close();
    d->Open();
    FReopening = false;
    if (!ident.empty() && d->Locate("DG_IDENT", Variant(ident), 0)) return;
    d->Locate("DG_ID", id, 0);
    GroupScrolled();
  };
  QryDescriptionDetail->BeforePost = [](TDataSet *d) {
    // A picture of fewer than two bytes is no picture.
    TField *image = d->FindField("DS_IMAGE");
    if (image && !image->IsNull() && image->AsBytes().size() < 2) image->Clear();
  };
  ProjectId = -1;
}

void TDMAttributeEditor::PointEntriesAt(bool stringGroup) {
  FEntryTable = stringGroup ? "TBL_STRING_DESCRIPTIONS" : "TBL_DESCRIPTIONS";
  const std::string lower = stringGroup ? "tbl_string_descriptions" : "tbl_descriptions";
  QryDescriptionDetail->SQL()->SetText("select * from " + lower + " where ds_group = :dg_ident order by ds_value");
  QryDescriptionDetail->SetUpdatingTable(FEntryTable);
  QryDescriptionDetail->SetKeyFields("DS_ID");
  QryDelItems->SQL()->SetText("delete from " + lower + " where ds_group=:value");
}

void TDMAttributeEditor::GroupScrolled() {
  if (FReopening) return;
  QryDescriptionDetail->Close();
  if (!QryDescription->Active()) return;
  TField *type = QryDescription->FindField("DG_TYPE");
  const bool stringGroup = type && !type->IsNull() && type->AsInteger() == -3;
  PointEntriesAt(stringGroup);
  QryDescriptionDetail->ParamByName("dg_ident")->SetValue(QryDescription->Eof() && QryDescription->Bof()
                                                              ? Variant()
                                                              : QryDescription->FieldByName("DG_IDENT")->Value());
  QryDescriptionDetail->Open();
}

void TDMAttributeEditor::OpenEditor() {
  if (ProjectId == -1) {
    QryDescriptionDetail->SetFiltered(false);
  } else {
    QryDescriptionDetail->SetFilter("(ds_project is null) or (ds_project=" + IntToStr(ProjectId) + ")");
    QryDescriptionDetail->SetFiltered(true);
  }
  QryDescription->Open();
}

bool TDMAttributeEditor::ApplyEditorUpdates(TDataSet *DataSet) {
  if (!DataSet || !DataSet->Active()) return false;
  if (DataSet->State() == dsEdit || DataSet->State() == dsInsert) {
    DataSet->Post();
    return true;
  }
  return false;
}

void TDMAttributeEditor::AddItem() {
  if (!QryDescription->Active() || QryDescription->RecordCount() == 0) return;
  ApplyEditorUpdates(QryDescription);
  ApplyEditorUpdates(QryDescriptionDetail);
  const std::string group = Text(QryDescription, "DG_IDENT");
  const int64_t id = NextGeneratorValue(dbkFirebird, DefaultDatabaseName, "GN_DESCRIPTOINS", 1);
  try {
    QryDescriptionDetail->Append();
    QryDescriptionDetail->FieldByName("DS_ID")->SetAsInteger(static_cast<int>(id));
    if (ProjectId != -1) QryDescriptionDetail->FieldByName("DS_PROJECT")->SetAsInteger(ProjectId);
    QryDescriptionDetail->FieldByName("DS_GROUP")->SetAsString(group);
    QryDescriptionDetail->Post();
    QryDescriptionDetail->Close();
    QryDescriptionDetail->Open();
    QryDescriptionDetail->Locate("DS_ID", Variant(static_cast<int>(id)), 0);
  } catch (...) {
    if (QryDescriptionDetail->State() == dsInsert) QryDescriptionDetail->Cancel();
    throw;
  }
}

void TDMAttributeEditor::DeleteItem() {
  if (!QryDescriptionDetail->Active() || QryDescriptionDetail->RecordCount() == 0) return;
  QryDescriptionDetail->Delete();
}

void TDMAttributeEditor::AddGroup() {
  ApplyEditorUpdates(QryDescription);
  const Variant max = SelectSingleValue("select max(DG_ID) from TBL_DESC_GROUP");
  const int id = max.IsNull() ? 1 : max.AsInteger() + 1;
  FReopening = true;
  try {
    QryDescription->Append();
    QryDescription->FieldByName("DG_ID")->SetAsInteger(id);
    QryDescription->FieldByName("DG_TYPE")->SetAsInteger(-3);
    QryDescription->Post();
  } catch (...) {
    FReopening = false;
    if (QryDescription->State() == dsInsert) QryDescription->Cancel();
    throw;
  }
  QryDescription->Close();
  QryDescription->Open();
  FReopening = false;
  QryDescription->Locate("DG_ID", Variant(id), 0);
  GroupScrolled();
}

void TDMAttributeEditor::DeleteGroup() {
  if (!QryDescription->Active() || QryDescription->RecordCount() == 0) return;
  const std::string group = Text(QryDescription, "DG_IDENT");
  QryDescriptionDetail->Close();
  // The entries and the group go together or not at all.
  tl::db::TTransactionScope tx(DefaultDatabaseName);
  QryDelItems->ParamByName("value")->SetValue(Variant(group));
  QryDelItems->ExecSQL();
  QryDescription->Delete();
  tx.Commit();
  GroupScrolled();
}
