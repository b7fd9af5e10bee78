#include "ui/freefields/un_FreeForm.h"

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "platform/designer/Designer.h"
#include "platform/grid/dxDBGrid.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/FormResources.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_COMPONENT(TdmFreeForm, TDMQuorvanel)
TL_IMPLEMENT_FORM(TfrmFormDesign, TForm)

// The columns of a record grid stand in the grid in a stored form.
TL_PUBLISHED(TcxGridColumn) {
  P.String("Caption", &TcxGridColumn::Caption, &TcxGridColumn::SetCaption);
  P.String("FieldName", &TcxGridColumn::FieldName, &TcxGridColumn::SetFieldName);
  P.Integer("Width", &TcxGridColumn::Width, &TcxGridColumn::SetWidth).Default = Variant(64);
  P.Boolean("Visible", &TcxGridColumn::Visible, &TcxGridColumn::SetVisible).Default = Variant(true);
  P.Enum("Kind", &TcxGridColumn::Kind, &TcxGridColumn::SetKind,
         {"ckText", "ckCheck", "ckLookup", "ckDate", "ckMemo", "ckButton", "ckCurrency"}, "TcxColumnKind");
}

bool IsRecordGridName(const std::string &componentName) {
  return componentName.find(kRecordGridMark) != std::string::npos;
}

namespace {

TUniQvQuery *Statement(TDMQuorvanel *dm, const char *name, const char *sql) {
  auto *q = new TUniQvQuery(dm);
  q->SetName(name);
  q->SetDatabaseName(DefaultDatabaseName);
  q->SQL()->SetText(sql);
  return q;
}

int NextKey(const char *generator) {
  return static_cast<int>(NextGeneratorValue(dbkFirebird, DefaultDatabaseName, generator, 1));
}

} // namespace

TdmFreeForm::TdmFreeForm(TComponent *owner) : TDMQuorvanel(owner) {
  qryLoad = Statement(this, "qryLoad",
                      "select FF_ID, FF_TYPE, FF_ORIGIN, FF_FORM, FF_NAME from TBL_FREEFORMS "
                      "where FF_TYPE = :FF_TYPE and FF_ORIGIN = :FF_ORIGIN order by FF_ID");
  qryInsert = Statement(this, "qryInsert",
                        "insert into TBL_FREEFORMS (FF_ID, FF_TYPE, FF_ORIGIN, FF_FORM, FF_NAME) "
                        "values (:FF_ID, :FF_TYPE, :FF_ORIGIN, :FF_FORM, :FF_NAME)");
  qryDelete = Statement(this, "qryDelete", "delete from TBL_FREEFORMS where FF_ID = :FF_ID");
  qryInsertFieldComponent =
      Statement(this, "qryInsertFieldComponent",
                "insert into TBL_FREEFORMFIELDS (FFF_ID, FFF_FREEFORM_ID, FFF_FREEFIELD_ID, FFF_COMPONENT) "
                "values (:FFF_ID, :FFF_FREEFORM_ID, :FFF_FREEFIELD_ID, :FFF_COMPONENT)");
  qryDeleteFieldComponents = Statement(this, "qryDeleteFieldComponents",
                                       "delete from TBL_FREEFORMFIELDS where FFF_FREEFORM_ID = :FFF_FREEFORM_ID");
}

TFreeForm::TFreeForm() : FDM(TDMQuorvanel::Create<TdmFreeForm>(nullptr)) {}
TFreeForm::~TFreeForm() = default;

void TFreeForm::Load(int ATypeId, int AOrigin) {
  auto *q = FDM->qryLoad;
  q->Close();
  q->ParamByName("FF_TYPE")->SetAsInteger(ATypeId);
  q->ParamByName("FF_ORIGIN")->SetAsInteger(AOrigin);
  q->Open();
  if (q->Eof()) {
    Id = -1;
    q->Close();
    return;
  }
  TypeId = ATypeId;
  Origin = AOrigin;
  Id = q->FieldByName("FF_ID")->AsInteger();
  FormStream.Clear();
  FormStream.WriteString(q->FieldByName("FF_FORM")->AsString());
  FormStream.SetPosition(0);
  Name = q->FieldByName("FF_NAME")->AsString();
  q->Close();
}

void TFreeForm::Insert() {
  Id = NextKey("GN_FREEFORMS");
  FormStream.SetPosition(0);
  auto *q = FDM->qryInsert;
  q->ParamByName("FF_ID")->SetAsInteger(Id);
  q->ParamByName("FF_TYPE")->SetAsInteger(TypeId);
  q->ParamByName("FF_ORIGIN")->SetAsInteger(Origin);
  q->ParamByName("FF_FORM")->SetAsBlob(FormStream.ReadRest());
  q->ParamByName("FF_NAME")->SetAsString(Name);
  q->ExecSQL();
}

void TFreeForm::Delete() {
  if (Id == -1) return;
  tl::db::TTransactionScope tx;
  FDM->qryDelete->ParamByName("FF_ID")->SetAsInteger(Id);
  FDM->qryDelete->ExecSQL();
  FDM->qryDeleteFieldComponents->ParamByName("FFF_FREEFORM_ID")->SetAsInteger(Id);
  FDM->qryDeleteFieldComponents->ExecSQL();
  tx.Commit();
}

void TFreeForm::InsertFieldComponent(int FieldId, const std::string &ComponentName) {
  auto *q = FDM->qryInsertFieldComponent;
  q->ParamByName("FFF_ID")->SetAsInteger(NextKey("GN_FREEFORMFIELDS"));
  q->ParamByName("FFF_FREEFORM_ID")->SetAsInteger(Id);
  q->ParamByName("FFF_FREEFIELD_ID")->SetAsInteger(FieldId);
  q->ParamByName("FFF_COMPONENT")->SetAsString(ComponentName);
  q->ExecSQL();
}

bool AddFreeFormTab(int TypeId, int Origin, TPageControl *PageControl, TComponent *Owner) {
  TFreeForm form;
  form.Load(TypeId, Origin);
  if (form.Id == -1) return false;
  TTabSheet *tab = nullptr;
  for (int i = 0; i < PageControl->PageCount(); ++i)
    if (SameText(PageControl->Pages(i)->Name(), "tabForFreeForm")) tab = PageControl->Pages(i);
  if (!tab) {
    tab = new TTabSheet(Owner);
    tab->SetPageControl(PageControl);
    tab->SetName("tabForFreeForm");
  }
  tab->SetCaption(form.Name);
  tab->SetTabVisible(true);
  return true;
}

// ---------------------------------------------------------------- the surface

TfrmFormDesign::TfrmFormDesign(TComponent *AOwner) : TForm(AOwner) {}

void TfrmFormDesign::CreateComponents() {
  SetName("frmFormDesign");
  SetCaption("");
  DreamDesigner = new TDreamDesigner(this);
  DreamDesigner->SetName("DreamDesigner");
  DreamDesigner->SetAllowUndo(true);
  DreamDesigner->SetSnapToGrid(true);
  DreamDesigner->SetShowComponentCaptions(true);
  DreamDesigner->SetShowHints(true);
  OnActivate = [this](TObject *s) { FormActivate(s); };
  OnShow = [this](TObject *s) { FormActivate(s); };
  OnMouseMove = [this](TObject *s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
  DreamDesigner->OnMouseMove = [this](TObject *s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
}

void TfrmFormDesign::FormActivate(TObject *) {
  if (DesignMode) DreamDesigner->SetActive(true);
}

void TfrmFormDesign::FormMouseMove(TObject *, TShiftState, int, int) {
  if (DesignMode && CanFocus() && !Focused()) SetFocus();
}

void TfrmFormDesign::ReadForm(TStream &stream) { DreamDesigner->ReadFromStream(stream); }

std::string TfrmFormDesign::FormText() const { return DreamDesigner->SurfaceText(); }

namespace tl::freefields {

void RegisterFreeFormClasses() {
  static const bool done = [] {
    tl::ui::EnsureFormStreaming();
    RegisterComponentPage("Data", {TEdit::StaticClass(), TDateTimePicker::StaticClass(), TMemo::StaticClass(),
                                   TCheckBox::StaticClass(), TListBox::StaticClass(), TComboBox::StaticClass(),
                                   TRadioGroup::StaticClass(), TDCFileNameEdit::StaticClass()});
    RegisterComponentPage("Ontwerp", {TLabel::StaticClass(), TGroupBox::StaticClass(), TPanel::StaticClass(),
                                      TImage::StaticClass(), TShape::StaticClass(), TBevel::StaticClass(),
                                      TPageControl::StaticClass()});
    RegisterComponentPage("Record", {TvizDBGrid::StaticClass()});
    RegisterClass(TdxDBGridColumn::StaticClass());
    RegisterClass(TTabSheet::StaticClass());
    // A column stands in its grid.
    tl::stream::RegisterParentHook(
        TcxGridColumn::StaticClass(),
        {[](TComponent *child, TComponent *parent) {
           auto *grid = dynamic_cast<TdxDBGrid *>(parent);
           if (!grid) return false;
           static_cast<TcxGridColumn *>(child)->SetGridView(grid->View());
           return true;
         },
         [](const TComponent *child) -> TComponent * {
           auto *view = static_cast<const TcxGridColumn *>(child)->GridView();
           return view ? view->Grid() : nullptr;
         }});
    return true;
  }();
  (void)done;
}

TfrmFormDesign *NewFormSurface(TComponent *owner, bool designMode) {
  RegisterFreeFormClasses();
  auto *surface = TCustomForm::Create<TfrmFormDesign>(owner);
  surface->DesignMode = designMode;
  surface->SetVisible(false);
  return surface;
}

void FreeFormSurface(TfrmFormDesign *surface) {
  if (!surface) return;
  surface->Hide();
  surface->Free();
}

} // namespace tl::freefields
