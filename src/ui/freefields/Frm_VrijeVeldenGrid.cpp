#include "ui/freefields/Frm_VrijeVeldenGrid.h"

#include <sstream>

#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "platform/grid/cxGrid.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Messages.h"
#include "ui/FormResources.h"
#include "ui/freefields/DM_FreeFieldReport.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TfrmVrijeVeldenGrid, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmVrijeVeldenGrid, frmVrijeVeldenGrid)

TL_PUBLISHED(TfrmVrijeVeldenGrid) {
  P.Method<TNotifyEvent>("actIndelingOpslaanExecute", &TfrmVrijeVeldenGrid::actIndelingOpslaanExecute);
  P.Method<TNotifyEvent>("actIndelingLadenExecute", &TfrmVrijeVeldenGrid::actIndelingLadenExecute);
  P.Method<TNotifyEvent>("actIndelingDeleteExecute", &TfrmVrijeVeldenGrid::actIndelingDeleteExecute);
  P.Method<TNotifyEvent>("AdvToolBarButton1Click", &TfrmVrijeVeldenGrid::AdvToolBarButton1Click);
  P.Method<TNotifyEvent>("AdvToolBarButton2Click", &TfrmVrijeVeldenGrid::AdvToolBarButton2Click);
  P.Method<TNotifyEvent>("All1Click", &TfrmVrijeVeldenGrid::All1Click);
  P.Method<TNotifyEvent>("None1Click", &TfrmVrijeVeldenGrid::None1Click);
  P.Method<TNotifyEvent>("Invers1Click", &TfrmVrijeVeldenGrid::Invers1Click);
  P.Method<TNotifyEvent>("btnOkClick", &TfrmVrijeVeldenGrid::btnOkClick);
}

namespace {
IFreeFieldDocumentMerge *gMerge = nullptr;

// Merge data of the free-field table: template kind and document origin of the table.
constexpr int kTemplateKind = 22;
constexpr int kDocOrigin = 100;

bool EndsWithID(const std::string &name) { return name.size() >= 2 && UpperCase(name.substr(name.size() - 2)) == "ID"; }
} // namespace

void SetFreeFieldDocumentMerge(IFreeFieldDocumentMerge *merge) { gMerge = merge; }
IFreeFieldDocumentMerge *FreeFieldDocumentMerge() { return gMerge; }

TfrmVrijeVeldenGrid::TfrmVrijeVeldenGrid(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
TfrmVrijeVeldenGrid::~TfrmVrijeVeldenGrid() = default;

void TfrmVrijeVeldenGrid::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(tlbButtons, "tlbButtons");
  Bind(btnIndelingOpslaan, "btnIndelingOpslaan");
  Bind(btnIndelingLaden, "btnIndelingLaden");
  Bind(btnDelete, "btnDelete");
  Bind(AdvToolBarButton1, "AdvToolBarButton1");
  Bind(AdvToolBarButton2, "AdvToolBarButton2");
  Bind(cmbIndelingen, "cmbIndelingen");
  Bind(aclSelection, "aclSelection");
  Bind(actIndelingOpslaan, "actIndelingOpslaan");
  Bind(actIndelingLaden, "actIndelingLaden");
  Bind(actIndelingDelete, "actIndelingDelete");
  Bind(pmGrid, "pmGrid");

  cxgVrijeVelden = new TcxGrid(this);
  cxgVrijeVelden->SetName("cxgVrijeVelden");
  cxgVrijeVelden->SetParent(this);
  cxgVrijeVelden->SetAlign(alClient);
  cxgVrijeVelden->SetPopupMenu(pmGrid);
  cxgVrijeVelden->OnExit = [this](TObject *s) { cxgVrijeVeldenExit(s); };
  cxgDBTV = new TcxGridDBBandedTableView(this);
  cxgDBTV->SetName("cxgDBTV");
  cxgDBTV->AddBand("", fkLeft)->Width = 248;
  cxgDBTV->AddBand("")->Width = 501;
  cxgDBTV->SetGroupByBox(false);
  cxgVrijeVelden->AddLevel()->SetGridView(cxgDBTV);
  cxgDBTV->Filter()->OnChanged = [this](TObject *s) { cxgDBTVDataControllerFilterChanged(s); };
}

void TfrmVrijeVeldenGrid::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  ReportData = TDMQuorvanel::Create<TdmFreeFieldReportData>(this);
  FilterData = TDMQuorvanel::Create<TdmFreeFieldFilter>(this);
  cmbIndelingen->SetText("Standard");
  SetHeader(TranslateText("Vrije velden"),
            TranslateText("Alle vrije velden worden als kolommen getoond. De indeling van de kolommen kunt u opslaan "
                          "en weer ophalen, zodat u deze eigen indeling kunt exporteren."));
}

void TfrmVrijeVeldenGrid::FormDestroy(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormDestroy(Sender);
  if (cxgDBTV) cxgDBTV->SetDataSource(nullptr);
}

void TfrmVrijeVeldenGrid::SetOrigin(int Value) {
  FOrigin = Value;
  cmbIndelingen->Items()->SetText(FilterData->FilterNames(Value));
}

void TfrmVrijeVeldenGrid::FormShow(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormShow(Sender);
  cxgDBTV->BeginUpdate();
  tl::ScopeExit unlock([this] { cxgDBTV->EndUpdate(); });
  ReportData->Origin = FOrigin;
  ReportData->TypeId = TypeId;
  ReportData->Prepare();
  cxgDBTV->SetDataSource(ReportData->dsFreeFields);
  cxgDBTV->CreateAllItems();
  if (cxgDBTV->ColumnCount() > 0) cxgDBTV->Columns(0)->SetVisible(false);
  for (int i = 0; i < cxgDBTV->ColumnCount(); ++i) {
    TcxGridColumn *c = cxgDBTV->Columns(i);
    c->SetBandIndex(1);
    if (EndsWithID(c->FieldName())) c->SetVisible(false);
    c->SetEditing(false);
  }
  for (int i = 0; i < 3 && i < cxgDBTV->ColumnCount(); ++i) cxgDBTV->Columns(i)->SetBandIndex(0);
  TcxGridColumn *sel = cxgDBTV->CreateColumn();
  sel->SetFieldName("Sel");
  sel->SetCaption(TranslateText("Sel"));
  sel->SetKind(ckCheck);
  sel->SetEditing(true);
  sel->SetBandIndex(0);
  sel->SetIndex(0);
  TcxGridColumn *rel = cxgDBTV->CreateColumn();
  rel->SetFieldName("REL_ID");
  rel->SetCaption(TranslateText("Rel"));
  rel->SetEditing(false);
  rel->SetBandIndex(0);
  cxgDBTV->SetEditing(true);
}

std::string TfrmVrijeVeldenGrid::MarkedRelationIds() {
  std::string out;
  const int n = cxgDBTV->ColumnCount();
  if (n < 2) return out;
  // The first column is the mark, the last the relation.
  TcxGridColumn *sel = cxgDBTV->GetColumnByFieldName("Sel");
  TcxGridColumn *rel = cxgDBTV->Columns(n - 1);
  for (int i = 0; i < cxgDBTV->FilteredRecordCount(); ++i) {
    const int r = cxgDBTV->FilteredRecordIndex(i);
    const Variant mark = cxgDBTV->Values(r, sel);
    if (mark.IsNullOrEmpty() || mark.AsString() != "T") continue;
    if (!out.empty()) out += ",";
    out += cxgDBTV->Values(r, rel).AsString();
  }
  return out;
}

// ---------------------------------------------------------------- marks and filters

void TfrmVrijeVeldenGrid::All1Click(TObject *) { ReportData->SelectAll(); }
void TfrmVrijeVeldenGrid::None1Click(TObject *) { ReportData->SelectNone(); }
void TfrmVrijeVeldenGrid::Invers1Click(TObject *) { ReportData->InvertSelection(); }

// A table filtered anew starts without marks.
void TfrmVrijeVeldenGrid::cxgDBTVDataControllerFilterChanged(TObject *) { ReportData->SelectNone(); }

void TfrmVrijeVeldenGrid::cxgVrijeVeldenExit(TObject *) {
  TDataSet *t = ReportData->kbmFreeFields;
  if (t->Active() && t->IsEditing()) t->Post();
}

void TfrmVrijeVeldenGrid::actIndelingOpslaanExecute(TObject *) {
  // Only the filter lines of the view's layout make a saved filter.
  std::istringstream in(cxgDBTV->LayoutText(true));
  std::string line, text;
  while (std::getline(in, line))
    if (line.rfind("filter", 0) == 0) text += line + "\n";
  TStringStream stream(text);
  const std::string name = cmbIndelingen->Text();
  FilterData->SaveFilter(name, FOrigin, stream);
  if (cmbIndelingen->Items()->IndexOf(name) < 0) cmbIndelingen->Items()->Add(name);
}

void TfrmVrijeVeldenGrid::actIndelingLadenExecute(TObject *) {
  TStringStream stream("");
  FilterData->LoadFilter(cmbIndelingen->Text(), FOrigin, stream);
  if (stream.Size() > 0) {
    stream.SetPosition(0);
    cxgDBTV->ApplyLayoutText(stream.ReadRest(), true);
    cxgDBTV->Filter()->SetActive(true);
  }
  ReportData->SelectNone();
}

void TfrmVrijeVeldenGrid::actIndelingDeleteExecute(TObject *) {
  if (MessageDlg(TranslateUserMessage("Are you sure you delete?"), mtError, TMsgDlgButtons{mbYes, mbNo}) != mrYes)
    return;
  const std::string name = cmbIndelingen->Text();
  FilterData->DeleteFilter(name, FOrigin);
  const int i = cmbIndelingen->Items()->IndexOf(name);
  if (i >= 0) cmbIndelingen->Items()->Delete(i);
}

// ---------------------------------------------------------------- handing the marked relations on

void TfrmVrijeVeldenGrid::AdvToolBarButton1Click(TObject *) {
  const std::string ids = MarkedRelationIds();
  if (ids.empty()) {
    ShowMessage(TranslateUserMessage("Nothing selected. Please select something first"));
    return;
  }
  if (!gMerge) {
    ShowMessage(TranslateText("Document aanmaken is in deze installatie niet beschikbaar."));
    return;
  }
  gMerge->ExecuteMulti(ReportData->kbmFreeFields, ids, kTemplateKind, kDocOrigin, "REL_ID", "Relation_");
}

void TfrmVrijeVeldenGrid::AdvToolBarButton2Click(TObject *) {
  const std::string ids = MarkedRelationIds();
  if (ids.empty()) {
    ShowMessage(TranslateUserMessage("Nothing selected. Please select something first"));
    return;
  }
  if (!gMerge) {
    ShowMessage(TranslateText("Document aanmaken is in deze installatie niet beschikbaar."));
    return;
  }
  gMerge->ShowForRelations(ids, kDocOrigin, kTemplateKind);
  PostMessage(Handle(), WM_CLOSE, 0, 0);
}

void TfrmVrijeVeldenGrid::btnOkClick(TObject *) {
  if (!SelectionTarget) return;
  std::string ids = MarkedRelationIds();
  if (ids.empty()) {
    if (MessageDlg(TranslateUserMessage("There is nothing selected. \r\nWould you like to select all?"), mtConfirmation,
                   TMsgDlgButtons{mbYes, mbNo}) != mrYes) {
      SetModalResult(mrNone);
      return;
    }
    ReportData->SelectAll();
    ids = MarkedRelationIds();
  }
  tl::SendCopyDataText(SelectionTarget->Handle(), Handle(), 0, ids);
}
