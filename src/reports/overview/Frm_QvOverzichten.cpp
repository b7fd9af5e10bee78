#include "reports/overview/Frm_QvOverzichten.h"

#include <algorithm>

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/QVSession.h"
#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolEdit.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Messages.h"
#include "platform/win/Shell.h"
#include "reports/QRP_Quorvanel.h"
#include "reports/Qrp_QvBase.h"
#include "reports/data/DM_QVReport.h"
#include "reports/data/DM_Reporting.h"
#include "reports/data/ui/Frm_ovzSelFilter.h"
#include "reports/data/ui/QvReportParams.h"
#include "db/QvkbmMemTable.h"
#include "db/DM_Quorvanel.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrmQvOverzichten, TFrmQuorvanel)

namespace {

void Inform(const std::string &text, const std::string &title = std::string()) {
  tl::db::Tell(title.empty() ? tl::db::ApplicationTitle() : title, text, 2);
}

std::vector<std::pair<const TMetaClass *, TReportModuleRunner>> &Runners() {
  static std::vector<std::pair<const TMetaClass *, TReportModuleRunner>> runners;
  return runners;
}

std::unique_ptr<TStringList> LinesOf(TField *f) {
  if (!f || f->IsNull()) return nullptr;
  auto l = std::make_unique<TStringList>();
  l->SetText(f->AsString());
  return l;
}

bool IsValidIdent(const std::string &s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// The colours of the selection grid, the period grid and the sort tree: light while the user
// works in them, the quiet blue otherwise.
constexpr TColor kFocusedColour = 6730751;
constexpr TColor kUnfocusedColour = 14340034;

} // namespace

void RegisterReportModuleRunner(const TMetaClass *Base, TReportModuleRunner Runner) {
  Runners().emplace_back(Base, std::move(Runner));
}

namespace {

TCheckBox *BoxOf(const TReportItem *item) { return dynamic_cast<TCheckBox *>(item->Control); }

// The entry's check box when it has one, else its stored state.
bool ReadChecked(const TReportItem *item) {
  TCheckBox *cb = BoxOf(item);
  return cb ? cb->Checked() : item->Checked;
}

void SetItemChecked(TReportItem *item, bool value) {
  item->SetChecked(value);
  if (TCheckBox *cb = BoxOf(item); cb && cb->Checked() != value) cb->SetChecked(value);
}

std::unique_ptr<TReportItem> ItemOf(TDataSet *q, const std::string &group) {
  auto item = std::make_unique<TReportItem>();
  item->ClassName = q->FieldByName("DOCUMENTCLASS")->AsString();
  item->Description = TranslateText(q->FieldByName("WFD_DESCRIPTION")->AsString());
  item->ReportId = q->FieldByName("WFD_ID")->AsInteger();
  item->Kind = q->FieldByName("WFD_KIND")->AsInteger();
  item->Group = group;
  item->FromValue = q->FieldByName("WFD_FROM")->AsInteger();
  item->ToValue = q->FieldByName("WFD_TO")->AsInteger();
  item->OrderLines = LinesOf(q->FieldByName("WFD_ORDER"));
  item->FilterLines = LinesOf(q->FieldByName("WFD_FILTER"));
  item->SubCode = q->FieldByName("WFD_SUBCODE")->AsInteger();
  if (TField *p = q->FindField("WFD_PARAMS"); p && !p->IsNull()) item->Params = TReportParamList::Parse(p->AsString());
  return item;
}

} // namespace


// ---------------------------------------------------------------- loading and placing a list

void TFrmQvOverzichten::LoadList(TReportList *List) {
  if (List->ReportKind == 0) return;
  auto q = NewQuery(List->DatabaseName);
  auto sub = NewQuery(List->DatabaseName);
  try {
    q->SQL()->SetText("select coalesce(ds_project,0) ds_project from tbl_descriptions where ds_group=\"RPGRP\" and ds_value=:KIND");
    q->ParamByName("KIND")->SetAsInteger(List->ReportKind);
    q->Open();
    List->PeriodKind = q->Eof() ? 0 : q->Fields()[0]->AsInteger();
    q->Close();
    PeriodKind = List->PeriodKind;
    if (PeriodKind >= 0) LoadPeriods(List);

    q->SQL()->SetText("select * from tbl_descriptions where ds_group=\"RPSUB\"");
    q->Open();
    for (; !q->Eof(); q->Next())
      List->SubGroups.Add(q->FieldByName("DS_VALUE")->AsString() + "=" + q->FieldByName("DS_DESCRIPTION")->AsString());
    q->Close();

    // The group and the ids come from the stored rows, never from typing: still parameters.
    const std::string kind = List->IncludeWorkOrderLayouts ? "(wfd_kind in (:KIND,3))" : "(wfd_kind=:KIND)";
    std::string sql = "select * from tbl_workflow_desc where " + kind;
    if (ReportIdFilter != -1) sql += " and wfd_id = :ID";
    const std::string group = CurrentGroup;
    sql += group == "NULL" ? " and WFD_GROUP is NULL" : " and WFD_GROUP = :GRP";
    sql += " and WFD_OWNED_BY is null order by WFD_REPORTORDER, WFD_GROUP, WFD_DESCRIPTION";
    q->SQL()->SetText(sql);
    q->ParamByName("KIND")->SetAsInteger(List->ReportKind);
    if (ReportIdFilter != -1) q->ParamByName("ID")->SetAsInteger(ReportIdFilter);
    if (group != "NULL") q->ParamByName("GRP")->SetAsString(group);
    q->Open();
    TQVSession *session = Session();
    for (; !q->Eof(); q->Next()) {
      TField *security = q->FieldByName("WFD_SECURITY");
      if (!security->IsNull() && !(session && session->HasUserRight(security->AsInteger()))) continue;
      auto item = ItemOf(q.get(), group);
      std::string subSql = "Select * from tbl_workflow_desc where " + kind;
      subSql += group == "NULL" ? " and WFD_GROUP is NULL" : " and WFD_GROUP = :GRP";
      subSql += " and WFD_OWNED_BY = :OWNER order by WFD_REPORTORDER";
      sub->SQL()->SetText(subSql);
      sub->ParamByName("KIND")->SetAsInteger(List->ReportKind);
      if (group != "NULL") sub->ParamByName("GRP")->SetAsString(group);
      sub->ParamByName("OWNER")->SetAsString(item->Description);
      sub->Open();
      for (; !sub->Eof(); sub->Next()) {
        if (!item->SubReports) item->SubReports = std::make_unique<TStringList>(true);
        item->HasSubReports = true;
        auto s = ItemOf(sub.get(), group);
        s->Owner = List;
        const std::string key = s->ClassName;
        item->SubReports->AddObject(key, s.release());
      }
      sub->Close();
      List->AddItem(std::move(item));
    }
    q->Close();
  } catch (Exception &e) {
    Inform(TranslateText(e.Message()));
  }
}

void TFrmQvOverzichten::PlaceControls(TReportList *List, TScrollBox *Box) {
  int top = 5;
  auto place = [this, &top, Box, List](int index) {
    TReportItem *item = List->Item(index);
    const std::string key = List->Strings(index);
    // Owned by the tab's box: the keys repeat on other tabs. A key that is no valid name (a
    // report without class) gets a letter in front.
    auto *cb = new TCheckBox(Box);
    cb->SetName(IsValidIdent(key) ? key : "cb" + key);
    cb->SetParent(Box);
    cb->SetCaption(item->Description);
    cb->SetHint(item->Description);
    cb->SetShowHint(true);
    cb->SetWordWrap(true);
    const int len = static_cast<int>(item->Description.size());
    int height = cb->Height();
    if (len >= 27 && len <= 51) {
      top += 30;
      height = 26;
    } else if (len >= 53) {
      top += 40;
      height = 35;
    } else {
      top += 20;
    }
    cb->SetBounds(8, top, Box->Width() - 8, height);
    cb->OnClick = [this](TObject *s) { ReportCheckClick(s); };
    item->Control = cb;
    if (item->Params) {
      // The parameters stand below the box and stay disabled until the report is checked.
      int paramTop = top + height + 2;
      MakeReportParamControls(
          item->Params.get(), Box, paramTop, [this](TObject *s) { UpdateParamFromCheckBox(s); },
          [this](TObject *s) { UpdateParamFromControl(s); });
      item->Params->SetEnabled(item->Checked);
      top = paramTop - 20;
    }
  };
  for (int i = 0; i < List->Count(); ++i)
    if (List->Item(i)->SubCode == 0) place(i);
  const std::string suffix = "_" + std::to_string(ReportLists.size());
  for (int g = 0; g < List->SubGroups.Count(); ++g) {
    const std::string value = List->SubGroups.Names(g);
    bool used = false;
    for (int i = 0; i < List->Count(); ++i) used = used || std::to_string(List->Item(i)->SubCode) == value;
    if (!used) continue;
    top += 10;
    auto *bevel = new TBevel(this);
    bevel->SetName("SubGroupBevel" + std::to_string(g) + suffix);
    bevel->SetParent(Box);
    bevel->SetBounds(2, top, Box->Width() - 4, 3);
    auto *lbl = new TLabel(this);
    lbl->SetName("lblBevel" + std::to_string(g) + suffix);
    lbl->SetParent(Box);
    lbl->SetCaption(" " + TranslateText(List->SubGroups.ValueFromIndex(g)));
    lbl->SetBounds(10, top - 6, lbl->Width() + 3, 15);
    top += 10;
    for (int i = 0; i < List->Count(); ++i)
      if (std::to_string(List->Item(i)->SubCode) == value) place(i);
  }
}

// ---------------------------------------------------------------- the form

TFrmQvOverzichten::TFrmQvOverzichten(TComponent *AOwner) : TFrmQuorvanel(AOwner) {
  TQVSessionList *list = GetSessionList();
  TQVSession *s = list ? list->CurrentSession() : nullptr;
  DatabaseName = s && !s->AppDbName().empty() ? s->AppDbName() : DefaultDatabaseName;
}

TFrmQvOverzichten::~TFrmQvOverzichten() {
  for (auto *l : ReportLists) delete l;
  ReportLists.clear();
  for (auto &[name, o] : HandedObjects) delete o;
  HandedObjects.clear();
}

void TFrmQvOverzichten::CreateComponents() {
  TFrmQuorvanel::CreateComponents();
  SetCaption(TranslateText("Overzichten"));
  SetClientWidth(900);
  SetClientHeight(560);
  auto panel = [this](TPanel *&p, const char *name, TWinControl *parent, TAlign align, int size) {
    p = new TPanel(this);
    p->SetName(name);
    p->SetParent(parent);
    p->SetAlign(align);
    if (align == alLeft || align == alRight) p->SetWidth(size);
    else if (align != alClient) p->SetHeight(size);
    p->SetCaption("");
    p->SetBevelOuter(bvNone);
  };
  panel(pnlReports, "pnlReports", this, alLeft, 360);
  panel(pnlFilterSelection, "pnlFilterSelection", this, alRight, 255);
  panel(pnlMiddle, "pnlMiddle", this, alClient, 0);
  PGReports = new TPageControl(this);
  PGReports->SetName("PGReports");
  PGReports->SetParent(pnlReports);
  PGReports->SetAlign(alClient);
  PGReports->OnChange = [this](TObject *s) { PGReportsChange(s); };

  panel(pnlButtons, "pnlButtons", pnlMiddle, alBottom, 40);
  panel(pnlAfdrukbereik, "pnlAfdrukbereik", pnlMiddle, alBottom, 110);
  panel(pnlSortorder, "pnlSortorder", pnlMiddle, alBottom, 120);
  panel(pnlFilter, "pnlFilter", pnlMiddle, alClient, 0);
  dxTrLstSorteerVolgorde = new TListBox(this);
  dxTrLstSorteerVolgorde->SetName("dxTrLstSorteerVolgorde");
  dxTrLstSorteerVolgorde->SetParent(pnlSortorder);
  dxTrLstSorteerVolgorde->SetAlign(alClient);
  dxTrLstSorteerVolgorde->SetHint(
      TranslateText("U kunt de sorteervolgorde wijzigen door items te verslepen \r\nnaar de gewenste plaats"));
  dxTrLstSorteerVolgorde->SetShowHint(true);

  auto radio = [this](TRadioButton *&r, const char *name, const std::string &caption, int top) {
    r = new TRadioButton(this);
    r->SetName(name);
    r->SetParent(pnlAfdrukbereik);
    r->SetCaption(TranslateText(caption));
    r->SetBounds(8, top, 150, 19);
  };
  radio(RdBttnAlles, "RdBttnAlles", "Geavanceerd filter", 6);
  radio(RdBttnSelectie, "RdBttnSelectie", "Geselecteerde items", 28);
  radio(RdBttnNummers, "RdBttnNummers", "Nummers", 50);
  RdBttnAlles->SetChecked(true);
  RdBttnAlles->OnClick = [this](TObject *s) { RdBttnAllesClick(s); };
  RdBttnSelectie->OnClick = [this](TObject *s) { RdBttnSelectieClick(s); };
  RdBttnNummers->OnClick = [this](TObject *s) { RdBttnNummersClick(s); };
  edtNummers = new TEdit(this);
  edtNummers->SetName("edtNummers");
  edtNummers->SetParent(pnlAfdrukbereik);
  edtNummers->SetBounds(160, 48, 120, 21);
  edtNummers->SetText("");
  lblNummers = new TLabel(this);
  lblNummers->SetName("lblNummers");
  lblNummers->SetParent(pnlAfdrukbereik);
  lblNummers->SetBounds(8, 76, 270, 30);
  lblNummers->SetWordWrap(true);
  lblNummers->SetCaption(TranslateText("Typ de nummers gescheiden door komma's, bijvoorbeeld 1,3,56,200"));

  ActionList1 = new TActionList(this);
  ActionList1->SetName("ActionList1");
  int left = 8;
  auto button = [this, &left](TAction *&a, TButton *&b, const char *action, const char *name, const std::string &caption,
                              TNotifyEvent handler) {
    a = new TAction(this);
    a->SetName(action);
    a->SetActionList(ActionList1);
    a->SetCaption(TranslateText(caption));
    a->OnExecute = std::move(handler);
    b = new TButton(this);
    b->SetName(name);
    b->SetParent(pnlButtons);
    // As wide as the caption needs in the user's language.
    TCanvas measure;
    measure.SetFont(pnlButtons->Font());
    const int width = std::max(100, measure.TextWidth(StripHotkey(a->Caption())) + 16);
    b->SetBounds(left, 8, width, 25);
    b->SetAction(a);
    left += width + 6;
  };
  button(ActPreview, btnPreview, "ActPreview", "btnPreview", "A&fdrukvoorbeeld", [this](TObject *s) { ActPreviewExecute(s); });
  button(ActPrint, btnPrint, "ActPrint", "btnPrint", "Af&drukken", [this](TObject *s) { ActPrintExecute(s); });
  button(ActPdfExport, btnPdf, "ActPdfExport", "btnPdf", "PDF", [this](TObject *s) { ActPdfExportExecute(s); });
  ActPdfExport->SetTag(910);
  button(ActCancel, btnCancel, "ActCancel", "btnCancel", "&Annuleren", [this](TObject *) { Close(); });
  Periods = new TReportPeriods(this);
  Periods->SetName("Periods");
  pnlPeriode = new TPanel(this);
  pnlPeriode->SetName("pnlPeriode");
  pnlPeriode->SetParent(pnlMiddle);
  pnlPeriode->SetAlign(alBottom);
  pnlPeriode->SetHeight(200);
  pnlPeriode->SetCaption("");
  pnlPeriode->SetBevelOuter(bvNone);
  pnlPeriode->SetVisible(false);
  auto *lblPeriode = new TLabel(this);
  lblPeriode->SetName("lblPeriode");
  lblPeriode->SetParent(pnlPeriode);
  lblPeriode->SetAlign(alTop);
  lblPeriode->SetCaption(TranslateText("Periodes"));
  vizDBGPeriode = new TCheckListBox(this);
  vizDBGPeriode->SetName("vizDBGPeriode");
  vizDBGPeriode->SetParent(pnlPeriode);
  vizDBGPeriode->SetAlign(alClient);
  vizDBGPeriode->OnClickCheck = [this](TObject *s) { vizDBGPeriodeClickCheck(s); };
  QvkbmSelection = new TQvkbmMemTable(this);
  QvkbmSelection->SetName("QvkbmSelection");
  dxDBGSelFilter = new TCheckListBox(this);
  dxDBGSelFilter->SetName("dxDBGSelFilter");
  dxDBGSelFilter->SetParent(pnlFilterSelection);
  dxDBGSelFilter->SetAlign(alClient);
  PnlOptions = new TPanel(this);
  PnlOptions->SetName("PnlOptions");
  PnlOptions->SetParent(pnlFilterSelection);
  PnlOptions->SetAlign(alClient);
  PnlOptions->SetCaption("");
  PnlOptions->SetBevelOuter(bvNone);
  PnlOptions->SetVisible(false);
  tbmGlobalOptions = new TUniQvQuery(this);
  tbmGlobalOptions->SetName("tbmGlobalOptions");

  // The period choice: all items of the chosen periods, or the rows between two dates.
  auto *pnlPeriodeKeuze = new TPanel(this);
  pnlPeriodeKeuze->SetName("pnlPeriodeKeuze");
  pnlPeriodeKeuze->SetParent(pnlPeriode);
  pnlPeriodeKeuze->SetAlign(alTop);
  pnlPeriodeKeuze->SetHeight(52);
  pnlPeriodeKeuze->SetCaption("");
  pnlPeriodeKeuze->SetBevelOuter(bvNone);
  RdBttnPeriode = new TRadioButton(this);
  RdBttnPeriode->SetName("RdBttnPeriode");
  RdBttnPeriode->SetParent(pnlPeriodeKeuze);
  RdBttnPeriode->SetBounds(4, 3, 150, 19);
  RdBttnPeriode->SetCaption(Format(TranslateText("Alle items in %s"), {std::string()}));
  RdBttnPeriode->SetChecked(true);
  RdBttnPeriode->OnClick = [this](TObject *) {
    if (RdBttnPeriode->Checked() && Periods) Periods->DateRange = false;
  };
  cmbPeriodeType = new TComboBox(this);
  cmbPeriodeType->SetName("cmbPeriodeType");
  cmbPeriodeType->SetParent(pnlPeriodeKeuze);
  cmbPeriodeType->SetBounds(158, 2, 120, 21);
  cmbPeriodeType->SetStyle(csDropDownList);
  cmbPeriodeType->OnEnter = [this](TObject *) { RdBttnPeriode->SetChecked(true); };
  cmbPeriodeType->OnSelect = [this](TObject *) {
    const int index = cmbPeriodeType->ItemIndex();
    TDataSet *types = QvkbmPeriodeSelectie;
    if (index < 0 || !types->Active()) return;
    types->First();
    types->MoveBy(index);
    PeriodType = types->FieldByName("id")->AsInteger();
    QvkbmPeriodeSelectedAfterPost(nullptr);
  };
  QvkbmPeriodeSelectie = new TQvkbmMemTable(this);
  QvkbmPeriodeSelectie->SetName("QvkbmPeriodeSelectie");
  RdBttnvanTot = new TRadioButton(this);
  RdBttnvanTot->SetName("RdBttnvanTot");
  RdBttnvanTot->SetParent(pnlPeriodeKeuze);
  RdBttnvanTot->SetBounds(4, 28, 90, 19);
  RdBttnvanTot->SetCaption(TranslateText("Datum vanaf"));
  RdBttnvanTot->OnClick = [this](TObject *) {
    if (RdBttnvanTot->Checked() && Periods) Periods->DateRange = true;
  };
  auto dateEdit = [this, pnlPeriodeKeuze](TDateEdit *&e, const char *name, int left, TDateTime TReportPeriods::*field) {
    e = new TDateEdit(this);
    e->SetName(name);
    e->SetParent(pnlPeriodeKeuze);
    e->SetBounds(left, 27, 92, 21);
    e->OnEnter = [this](TObject *) { RdBttnvanTot->SetChecked(true); };
    e->OnDateChange = [this, e, field](TObject *) {
      if (Periods) Periods->*field = e->Date();
    };
  };
  dateEdit(dtEdtVan, "dtEdtVan", 96, &TReportPeriods::FromDateEdit);
  dateEdit(dtEdtTot, "dtEdtTot", 192, &TReportPeriods::UntilDateEdit);

  // Marking the rows: a pop-up menu on each grid.
  auto mark = [this](TAction *&a, TPopupMenu *menu, const char *name, const std::string &caption, TNotifyEvent run) {
    a = new TAction(this);
    a->SetName(name);
    a->SetActionList(ActionList1);
    a->SetCaption(TranslateText(caption));
    a->OnExecute = std::move(run);
    auto *item = new TMenuItem(this);
    item->SetName(std::string("mi") + name);
    item->SetAction(a);
    menu->Items()->Add(item);
  };
  pmSelectie = new TPopupMenu(this);
  pmSelectie->SetName("pmSelectie");
  mark(ActSelAlles, pmSelectie, "ActSelAlles", "&Alles", [this](TObject *) { MarkSelection(mrkAll); });
  mark(ActSelGeen, pmSelectie, "ActSelGeen", "&Geen selectie", [this](TObject *) { MarkSelection(mrkNone); });
  mark(ActSelOmdraaien, pmSelectie, "ActSelOmdraaien", "&Selectie omdraaien", [this](TObject *) { MarkSelection(mrkInvert); });
  mark(ActSelAllesSelecteren, pmSelectie, "ActSelAllesSelecteren", "Alles selecteren", [this](TObject *) {
    dxDBGSelFilter->SetMultiSelect(true);
    for (int i = 0; i < dxDBGSelFilter->Items()->Count(); ++i) dxDBGSelFilter->SetSelected(i, true);
  });
  ActSelAllesSelecteren->SetVisible(false);
  dxDBGSelFilter->SetPopupMenu(pmSelectie);
  pmPeriode = new TPopupMenu(this);
  pmPeriode->SetName("pmPeriode");
  mark(ActPerAlles, pmPeriode, "ActPerAlles", "&Alles", [this](TObject *) { MarkPeriods(mrkAll); });
  mark(ActPerGeen, pmPeriode, "ActPerGeen", "&Geen selectie", [this](TObject *) { MarkPeriods(mrkNone); });
  mark(ActPerOmdraaien, pmPeriode, "ActPerOmdraaien", "&Selectie omdraaien", [this](TObject *) { MarkPeriods(mrkInvert); });
  mark(ActPerKleinerDan, pmPeriode, "ActPerKleinerDan", "&Kleiner dan", [this](TObject *) { MarkPeriodsUpTo(); });
  vizDBGPeriode->SetPopupMenu(pmPeriode);

  // The sort order changes by dragging a name onto the place it should take.
  dxTrLstSorteerVolgorde->SetDragMode(dmAutomatic);
  dxTrLstSorteerVolgorde->OnDragOver = [this](TObject *s, TObject *src, int x, int y, TDragState st, bool &accept) {
    dxTrLstSorteerVolgordeDragOver(s, src, x, y, st, accept);
  };
  dxTrLstSorteerVolgorde->OnDragDrop = [this](TObject *s, TObject *src, int x, int y) {
    dxTrLstSorteerVolgordeDragDrop(s, src, x, y);
  };
  FocusColours(dxDBGSelFilter);
  FocusColours(vizDBGPeriode);
  FocusColours(dxTrLstSorteerVolgorde);
  SaveDialog = new TSaveDialog(this);
  SaveDialog->SetName("SaveDialog");
  SaveDialog->SetFilter("Pdf document|*.pdf|All Files|*.*");
  SaveDialog->SetDefaultExt("*.pdf");
}

void TFrmQvOverzichten::FormCreate(TObject *Sender) {
  try {
    TFrmQuorvanel::FormCreate(Sender);
    SetSelectedItems("");
    pnlFilterSelection->SetVisible(false);
    SetClientWidth(ClientWidth() - 255);
    auto q = NewQuery(DatabaseName);
    q->SQL()->SetText("select WG_KODE_LAND from TBL_WERKGEVER_NAW");
    q->Open();
    CountryCode = q->Eof() ? std::string() : q->Fields()[0]->AsString();
    q->Close();
    ShowPayslipTypeFilter = Session() && Session()->HasActivity(25440);
  } catch (Exception &) {
    Inform(TranslateText("Error creating"));
  }
}

void TFrmQvOverzichten::FormShow(TObject *Sender) {
  TFrmQuorvanel::FormShow(Sender);
  if (!ItemsWord.empty()) {
    RdBttnAlles->SetCaption(Format(TranslateText("Alle %s"), {TranslateText(ItemsWord)}));
    RdBttnSelectie->SetCaption(Format(TranslateText("Geselecteerde %s"), {TranslateText(ItemsWord)}));
  }
  if (!NumbersCaption.empty()) {
    RdBttnNummers->SetCaption(NumbersCaption);
    RdBttnNummers->SetWidth(Canvas()->TextWidth(NumbersCaption) + 25);
    edtNummers->SetLeft(RdBttnNummers->Left() + RdBttnNummers->Width() + 5);
  }
  if (CheckAllPeriods && Periods && Periods->Active()) {
    Periods->CheckAll();
    ShowPeriods();
  }
  if (std::count(SelectedItems.begin(), SelectedItems.end(), ',') >= 1) RdBttnSelectie->SetChecked(true);
  btnPdf->SetVisible(Session() && Session()->HasActivity(910));
}

void TFrmQvOverzichten::FormClose(TObject *Sender, TCloseAction &Action) { TFrmQuorvanel::FormClose(Sender, Action); }

void TFrmQvOverzichten::FormDestroy(TObject *Sender) {
  for (auto &[name, o] : HandedObjects) delete o;
  HandedObjects.clear();
  LastHandedObject = nullptr;
  TFrmQuorvanel::FormDestroy(Sender);
}

void TFrmQvOverzichten::SetSelectedItems(const std::string &Text) {
  SelectedItems = Text;
  RdBttnSelectie->SetEnabled(!Text.empty());
  if (Text.empty() && RdBttnSelectie->Checked()) RdBttnAlles->SetChecked(true);
}

TReportList *TFrmQvOverzichten::ListOfTab(TTabSheet *Tab) const {
  auto it = FTabLists.find(Tab);
  return it == FTabLists.end() ? nullptr : it->second;
}

void TFrmQvOverzichten::MakeTab(const std::string &Name, const std::string &Caption) {
  auto *tab = new TTabSheet(this);
  tab->SetName(Name);
  tab->SetPageControl(PGReports);
  tab->SetCaption(Caption);
  auto *box = new TScrollBox(this);
  box->SetName("sb" + Name);
  box->SetParent(tab);
  box->SetAlign(alClient);
  box->SetBorderStyle(bsNone);
  auto *list = new TReportList();
  list->ScrollBox = box;
  list->OverviewForm = this;
  list->ReportKind = ReportKind;
  list->DatabaseName = DatabaseName;
  list->IncludeWorkOrderLayouts = IncludeWorkOrderLayouts;
  list->SortOrder = dxTrLstSorteerVolgorde->Items();
  list->GlobalOptions = GlobalOptions.get();
  if (!DatabaseName.empty()) {
    try {
      LoadList(list);
    } catch (Exception &) {
      Inform(TranslateText("Loading Items"));
    }
    ReportLists.push_back(list);
    FTabLists[tab] = list;
    PlaceControls(list, box);
  } else {
    delete list;
  }
  BuildFilterPanels();
}

void TFrmQvOverzichten::SetReportKind(int Kind) {
  if (Kind == ReportKind) return;
  ReportKind = Kind;
  auto q = NewQuery(DatabaseName);
  std::string sql = "select DS_VALUE, DS_DESCRIPTION, WFD_KIND, WFD_GROUP from TBL_WORKFLOW_DESC ";
  sql += IncludeWorkOrderLayouts ? "inner join " : "left join ";
  sql += "TBL_DESCRIPTIONS on WFD_GROUP = DS_VALUE and DS_GROUP = \"RPTAB\" ";
  sql += IncludeWorkOrderLayouts ? "where WFD_KIND in (:KIND,3) " : "where WFD_KIND = :KIND ";
  if (ReportIdFilter != -1) sql += "and wfd_id = :ID ";
  sql += " GROUP BY DS_VALUE, DS_DESCRIPTION, WFD_KIND, WFD_GROUP";
  q->SQL()->SetText(sql);
  q->ParamByName("KIND")->SetAsInteger(Kind);
  if (ReportIdFilter != -1) q->ParamByName("ID")->SetAsInteger(ReportIdFilter);
  q->Open();
  std::vector<std::pair<std::string, std::string>> tabs;
  for (; !q->Eof(); q->Next()) {
    TField *g = q->FieldByName("WFD_GROUP");
    const std::string group = g->IsNull() ? "NULL" : g->AsString();
    std::string caption;
    std::string name = StringReplace(group, " ", "", {rfReplaceAll});
    if (group != "NULL" && group != "0" && !Trim(group).empty()) {
      name = StringReplace(name, "ë", "e", {rfReplaceAll});
      caption = TranslateText(q->FieldByName("DS_DESCRIPTION")->AsString());
    } else {
      name = StringReplace(Trim(group), " ", "", {rfReplaceAll});
      caption = TranslateText("Rapporten");
    }
    // One tab per group: the grouping by kind can list a group twice.
    if (std::any_of(tabs.begin(), tabs.end(), [&](auto &t) { return t.first == group; })) continue;
    tabs.emplace_back(group, caption);
    CurrentGroup = group;
    MakeTab("tbs" + name, caption);
  }
  q->Close();
  if (!ReportLists.empty()) {
    if (!PGReports->ActivePage() && PGReports->PageCount() > 0) PGReports->SetActivePageIndex(0);
    ActiveList = ListOfTab(PGReports->ActivePage());
  }
}

void TFrmQvOverzichten::PGReportsChange(TObject *) { ActiveList = ListOfTab(PGReports->ActivePage()); }

void TFrmQvOverzichten::RdBttnAllesClick(TObject *) {
  if (RdBttnAlles->Checked()) pnlFilter->SetVisible(true);
}
void TFrmQvOverzichten::RdBttnSelectieClick(TObject *) {
  if (RdBttnSelectie->Checked()) pnlFilter->SetVisible(false);
}
void TFrmQvOverzichten::RdBttnNummersClick(TObject *) {
  if (RdBttnNummers->Checked()) pnlFilter->SetVisible(false);
}

void TFrmQvOverzichten::ReportCheckClick(TObject *Sender) {
  auto *cb = dynamic_cast<TCheckBox *>(Sender);
  if (!cb || !ActiveList) return;
  TReportItem *item = nullptr;
  for (int i = 0; i < ActiveList->Count() && !item; ++i)
    if (ActiveList->Item(i)->Control == cb) item = ActiveList->Item(i);
  if (!item) return;
  CurrentGroup = item->Group;
  if (item->OrderLines) {
    std::vector<std::string> names;
    for (int i = 0; i < item->OrderLines->Count(); ++i) names.push_back(item->OrderLines->Names(i));
    SortNamesChanged(names, cb->Checked());
  }
  if (item->FilterLines) {
    for (int i = 0; i < item->FilterLines->Count(); ++i) {
      auto *sel = dynamic_cast<TReportFilterSelection *>(item->FilterLines->Objects(i));
      auto *panel = sel ? dynamic_cast<TFrmovzSelFilter *>(sel->Panel) : nullptr;
      if (!panel) continue;
      if (cb->Checked()) {
        panel->SetUseCount(panel->UseCount() + 1);
        panel->SetVisible(true);
      } else {
        panel->SetUseCount(std::max(0, panel->UseCount() - 1));
        if (panel->UseCount() == 0) {
          if (panel->State() == 2) panel->BtnSelectieClick(panel);
          panel->SetVisible(false);
        }
      }
    }
  }
  SetItemChecked(item, cb->Checked());
}

// ---------------------------------------------------------------- filters

namespace {

bool IsPeriodFilter(const std::string &name) {
  for (const char *p : {"Periodes", "JaarPeriodes", "JaarPeriodesVanDatum"})
    if (SameText(name, TranslateText(p))) return true;
  return false;
}

} // namespace

TFilterContext TFrmQvOverzichten::FilterContext() const {
  TFilterContext c;
  if (TQVSession *s = const_cast<TFrmQvOverzichten *>(this)->Session()) {
    c.UserCode = s->UserCode();
    c.UseOrganizationUnits = s->GetUseOrganizationUnits();
    c.HasRight21480 = s->HasUserRight(21480);
    c.HasActivity21481 = s->HasActivity(21481);
    c.HasRight21482 = s->HasUserRight(21482);
  }
  c.CountryCode = CountryCode;
  c.CurrentGroup = CurrentGroup;
  c.ReportKind = ActiveList ? ActiveList->ReportKind : ReportKind;
  c.PeriodKind = ActiveList ? ActiveList->PeriodKind : PeriodKind;
  return c;
}

TFrmovzSelFilter *TFrmQvOverzichten::FilterPanel(const std::string &Name) {
  auto it = FilterPanels.find(Name);
  if (it != FilterPanels.end()) return it->second;
  auto *panel = TCustomForm::Create<TFrmovzSelFilter>(this);
  panel->SetCaption(Name);
  panel->SetBorderStyle(bsNone);
  panel->SetParent(pnlFilter);
  panel->SetAlign(alTop);
  panel->Selection()->FilterName = Name;
  std::string caption = Name;
  try {
    const TFilterSource source = FilterSourceOf(Name, FilterContext(), DatabaseName);
    if (!source.BandCaption.empty()) caption = source.BandCaption;
  } catch (Exception &) {
    // A filter without definition keeps its name as caption.
  }
  panel->SetFilterCaption(caption);
  panel->SetVisible(false);
  FilterPanels[Name] = panel;
  return panel;
}

void TFrmQvOverzichten::BuildFilterPanels() {
  if (!FGlobalOptionsLoaded) {
    FGlobalOptionsLoaded = true;
    LoadGlobalOptions();
  }
  for (TReportList *list : ReportLists)
    for (int i = 0; i < list->Count(); ++i) {
      TReportItem *item = list->Item(i);
      if (!item->FilterLines) continue;
      for (int l = item->FilterLines->Count() - 1; l >= 0; --l) {
        const std::string name = item->FilterLines->Names(l);
        if (SameText(name, "PSLIPSTYPE") && !ShowPayslipTypeFilter) {
          item->FilterLines->Delete(l);
          continue;
        }
        if (IsPeriodFilter(name) || item->FilterLines->Objects(l)) continue;
        item->FilterLines->PutObject(l, FilterPanel(name)->Selection());
      }
    }
}

void TFrmQvOverzichten::OpenFilter(const std::string &Name) {
  TFrmovzSelFilter *panel = FilterPanel(Name);
  CurrentFilterName = Name;
  for (auto &[n, p] : FilterPanels)
    if (p != panel) p->BtnSelectie->SetEnabled(false);
  if (Name == TranslateText("Opties")) {
    OpenOptions();
    return;
  }
  PnlOptions->SetVisible(false);
  dxDBGSelFilter->SetVisible(true);
  try {
    const TFilterSource source = FilterSourceOf(Name, FilterContext(), DatabaseName);
    if (source.Kind != TFilterSource::fsNone) {
      LoadFilterSelection(QvkbmSelection, source, DatabaseName);
      panel->Selection()->StringKeys = source.KeyType == ftString;
    }
  } catch (Exception &e) {
    Inform(TranslateText(e.Message()));
  }
  TStrings *items = dxDBGSelFilter->Items();
  items->Clear();
  if (!QvkbmSelection->Active()) return;
  const auto &keys = panel->Selection()->Keys();
  std::vector<bool> checks;
  TDataSet *t = QvkbmSelection;
  for (t->First(); !t->Eof(); t->Next()) {
    const std::string key = t->FieldByName("visNummer")->AsString();
    items->Add(key + "  " + t->FieldByName("visOmschrijving")->AsString());
    checks.push_back(keys.empty() || std::find(keys.begin(), keys.end(), key) != keys.end());
  }
  t->First();
  for (size_t i = 0; i < checks.size(); ++i) dxDBGSelFilter->SetChecked(static_cast<int>(i), checks[i]);
  if (!pnlFilterSelection->Visible()) {
    pnlFilterSelection->SetVisible(true);
    SetClientWidth(ClientWidth() + 230);
  }
}

void TFrmQvOverzichten::StoreSelection(const std::string &Name) {
  auto it = FilterPanels.find(Name);
  if (it == FilterPanels.end() || !QvkbmSelection->Active()) return;
  TDataSet *t = QvkbmSelection;
  int i = 0;
  for (t->First(); !t->Eof() && i < dxDBGSelFilter->Items()->Count(); t->Next(), ++i) {
    const std::string value = dxDBGSelFilter->Checked(i) ? "T" : "F";
    if (t->FieldByName("Checked")->AsString() != value) {
      t->Edit();
      t->FieldByName("Checked")->SetAsString(value);
      t->Post();
    }
  }
  const TFilterContext context = FilterContext();
  bool orgElement = false;
  try {
    orgElement = FilterSourceOf(Name, context, DatabaseName).Kind == TFilterSource::fsOrganisationElement;
  } catch (Exception &) {
    // a filter without a known source is no organisation element
  }
  bool all = false;
  std::vector<std::string> keys = CheckedKeys(t, "visNummer", all, context.UseOrganizationUnits, false, orgElement);
  TFrmovzSelFilter *panel = it->second;
  panel->Selection()->SetKeys(keys);
  panel->SetCustomized(!keys.empty());
  panel->SetFilterCaption(panel->FilterCaption());
}

void TFrmQvOverzichten::CloseFilter(const std::string &Name) {
  if (Name == TranslateText("Opties")) {
    // The options keep what the user set on their controls; there is no selection to store.
    if (auto it = FilterPanels.find(Name); it != FilterPanels.end()) {
      it->second->BtnSelectie->SetVisible(true);
      it->second->BtnSelectieAangepast->SetVisible(false);
    }
    PnlOptions->SetVisible(false);
    dxDBGSelFilter->SetVisible(true);
    if (Periods && Periods->Active()) pnlPeriode->SetVisible(true);
  } else {
    StoreSelection(Name);
  }
  for (auto &[n, p] : FilterPanels) p->BtnSelectie->SetEnabled(true);
  if (pnlFilterSelection->Visible()) {
    pnlFilterSelection->SetVisible(false);
    SetClientWidth(ClientWidth() - 230);
  }
}

void TFrmQvOverzichten::ActPreviewExecute(TObject *) { PrintReport(0); }
void TFrmQvOverzichten::ActPrintExecute(TObject *) { PrintReport(1); }
void TFrmQvOverzichten::ActPdfExportExecute(TObject *) { PrintReport(2); }

void TFrmQvOverzichten::PrintReport(int OutputKind) {
  if (!ActiveList) return;
  bool any = false;
  for (int i = 0; i < ActiveList->Count(); ++i) any = any || ReadChecked(ActiveList->Item(i));
  if (!any) {
    Inform(TranslateText("Er zijn geen overzichten geselecteerd. Selecteer een overzicht"), TranslateText("Overzichten"));
    return;
  }
  if (GetPeriodMode() == 2 && (GetFromDate() == 0 || GetUntilDate() == 0)) {
    Inform(TranslateText("Om een overzicht op datum te kunnen printen dient u de datum te selecteren."));
    return;
  }
  if (RdBttnNummers->Checked() && Trim(edtNummers->Text()).empty()) {
    Inform(TranslateText("Het filter voor nummers is geselecteerd, maar er is niets ingevuld.  Vul tenminste 1 nummer in."));
    return;
  }
  const std::string openFilter =
      pnlFilterSelection->Visible() && CurrentFilterName != TranslateText("Opties") ? CurrentFilterName : std::string();
  if (Session() && Session()->GetUseOrganizationUnits()) {
    // With organisation units a report is never run unrestricted: every filter the user left
    // alone gets all the rows he may see as its selection.
    if (!openFilter.empty()) StoreSelection(openFilter);
    for (auto &[name, panel] : FilterPanels) {
      if (name == openFilter || name == "Periods" || !panel->Selection()->Empty()) continue;
      try {
        const TFilterSource source = FilterSourceOf(name, FilterContext(), DatabaseName);
        if (source.Kind == TFilterSource::fsNone) continue;
        LoadFilterSelection(QvkbmSelection, source, DatabaseName);
        bool all = false;
        std::vector<std::string> keys =
            CheckedKeys(QvkbmSelection, "visNummer", all, true, false,
                        source.Kind == TFilterSource::fsOrganisationElement);
        panel->Selection()->StringKeys = source.KeyType == ftString;
        panel->Selection()->SetKeys(keys);
        panel->SetCustomized(!keys.empty());
        panel->SetFilterCaption(panel->FilterCaption());
      } catch (Exception &e) {
        Inform(TranslateText(e.Message()));
        return;
      }
    }
    if (!openFilter.empty()) OpenFilter(openFilter);
  }
  // What the user checked in the open selection counts for this run.
  if (!openFilter.empty()) StoreSelection(openFilter);
  if (PayslipRuleApplies()) {
    WarnUnevaluatedPayslips();
    if (CountryCode == "NL" && CurrentGroup == "1001") {
      bool jdUnchecked = false, plainChecked = false;
      for (int i = 0; i < ActiveList->Count(); ++i) {
        TReportItem *item = ActiveList->Item(i);
        const bool checked = ReadChecked(item);
        jdUnchecked = jdUnchecked || (item->Description == "Loonstrook JD" && !checked);
        plainChecked = plainChecked || (item->Description == "Loonstrook" && checked);
      }
      if (!jdUnchecked && !plainChecked) {
        PrintList(ActiveList, OutputKind);
        return;
      }
    }
    // One run per checked period, each knowing its period.
    const std::vector<int> periods = Periods ? Periods->CheckedPeriods() : std::vector<int>();
    for (int period : periods) {
      ActiveList->SinglePeriod = period;
      PrintList(ActiveList, OutputKind);
    }
    ActiveList->SinglePeriod = 0;
    return;
  }
  PrintList(ActiveList, OutputKind);
}

bool TFrmQvOverzichten::PayslipRuleApplies() const {
  const bool group = (CountryCode == "NL" && CurrentGroup == "1001") ||
                     (CountryCode == "FR" && (CurrentGroup == "150" || CurrentGroup == "130"));
  return group && ActiveList && ActiveList->ReportKind == 60 && ActiveList->PeriodKind == 9;
}

void TFrmQvOverzichten::WarnUnevaluatedPayslips() {
  const std::vector<int> periods = Periods ? Periods->CheckedPeriods() : std::vector<int>();
  if (periods.empty()) return;
  // Periods are numbers of the table; they stand as parameters all the same.
  std::string sql = "select count(*) from TBL_TAX_PERIODS tp "
                    "inner join TBL_TAX_YEARS ty on (ty.TY_ID = tp.TP_TAX_YEAR) "
                    "inner join TBL_WAGE_PERIODS wp on (wp.WP_ID = tp.TP_WAGE_PERIOD) "
                    "inner join TBL_WERKNEMER_LOONTECHNISCH l on (l.WE_REL_ID = ty.TY_EMPLOYEE) "
                    "where tp.TP_IS_EVALUATED = 'F' and l.WE_DATUM_UIT_DIENST is null "
                    "and l.WE_KODE_SOORT_LONER <> 3 and wp.WP_NR in (";
  for (size_t i = 0; i < periods.size(); ++i) sql += (i ? ",:P" : ":P") + std::to_string(i);
  sql += ")";
  try {
    auto q = NewQuery(DatabaseName);
    q->SQL()->SetText(sql);
    for (size_t i = 0; i < periods.size(); ++i) q->ParamByName("P" + std::to_string(i))->SetAsInteger(periods[i]);
    q->Open();
    const bool missing = !q->Eof() && q->Fields()[0]->AsInteger() > 0;
    q->Close();
    if (missing)
      Inform(TranslateText(
          "Voor een of meerdere geselecteerde werknemers is geen loonstrook aanwezig in de geselecteerde periode(s)"));
  } catch (Exception &) {
    // An administration without payroll tables has no payslips to miss.
  }
}

// ---------------------------------------------------------------- parameters and periods

void TFrmQvOverzichten::UpdateParamFromCheckBox(TObject *Sender) { ::UpdateParamFromCheckBox(Sender); }
void TFrmQvOverzichten::UpdateParamFromControl(TObject *Sender) { ::UpdateParamFromControl(Sender); }

void TFrmQvOverzichten::LoadPeriods(TReportList *List) {
  List->Periods = Periods;
  if (List->PeriodKind == 0 && !QvkbmPeriodeSelectie->Active()) {
    // The period types a user may choose; months to begin with.
    try {
      auto q = NewQuery(DatabaseName);
      for (auto &l : TReportPeriods::PeriodTypeSQL()) q->SQL()->Add(l);
      q->Open();
      QvkbmPeriodeSelectie->Close();
      QvkbmPeriodeSelectie->FieldDefs().Clear();
      QvkbmPeriodeSelectie->FieldDefs().Add("id", ftInteger);
      QvkbmPeriodeSelectie->FieldDefs().Add("periodetype", ftString, 60);
      QvkbmPeriodeSelectie->CreateTable();
      cmbPeriodeType->Items()->Clear();
      for (; !q->Eof(); q->Next()) {
        QvkbmPeriodeSelectie->AppendRecord({Variant(q->FieldByName("id")->AsInteger()), q->FieldByName("periodetype")->AsVariant()});
        cmbPeriodeType->Items()->Add(TranslateText(q->FieldByName("periodetype")->AsString()));
      }
      q->Close();
    } catch (Exception &) {
      QvkbmPeriodeSelectie->Close();
    }
  }
  try {
    Periods->Load(List->PeriodKind, PeriodType, List->ReportKind, Now());
    if (CheckAllPeriods) Periods->CheckAll();
  } catch (Exception &) {
    // No period division of this kind in the administration: the reports run without periods.
    Periods->QvkbmPeriode->Close();
  }
  ShowPeriods();
  ShowPeriodRange();
}

void TFrmQvOverzichten::ShowPeriodRange() {
  const int kind = PeriodKind;
  const bool range = kind == 0 || kind == 1 || kind == 2 || kind == 11 || kind == 12;
  RdBttnPeriode->SetVisible(range);
  RdBttnvanTot->SetVisible(range);
  dtEdtVan->SetVisible(range);
  dtEdtTot->SetVisible(range);
  cmbPeriodeType->SetVisible(kind == 0);
  if (!range) {
    RdBttnPeriode->SetChecked(true);
    if (Periods) Periods->DateRange = false;
  }
  std::string typeName;
  if (kind == 0 && QvkbmPeriodeSelectie->Active() &&
      QvkbmPeriodeSelectie->Locate("id", Variant(PeriodType))) {
    typeName = QvkbmPeriodeSelectie->FieldByName("periodetype")->AsString();
    cmbPeriodeType->SetItemIndex(QvkbmPeriodeSelectie->RecNo() - 1);
  }
  try {
    RdBttnPeriode->SetCaption(TReportPeriods::AllItemsCaption(kind, typeName));
  } catch (Exception &) {
    RdBttnPeriode->SetCaption(Format(TranslateText("Alle items in %s"), {TranslateText(typeName)}));
  }
}

void TFrmQvOverzichten::QvkbmPeriodeSelectedAfterPost(TDataSet *) {
  if (ActiveList && ActiveList->PeriodKind == 0) LoadPeriods(ActiveList);
}

void TFrmQvOverzichten::MarkSelection(TMarkRows How) {
  for (int i = 0; i < dxDBGSelFilter->Items()->Count(); ++i) {
    const bool now = How == mrkAll ? true : How == mrkNone ? false : !dxDBGSelFilter->Checked(i);
    dxDBGSelFilter->SetChecked(i, now);
  }
}

void TFrmQvOverzichten::MarkPeriods(TMarkRows How) {
  if (!Periods || !Periods->Active()) return;
  const int current = vizDBGPeriode->ItemIndex();
  MarkRows(Periods->QvkbmPeriode, How);
  ShowPeriods();
  vizDBGPeriode->SetItemIndex(current);
}

void TFrmQvOverzichten::MarkPeriodsUpTo() {
  if (!Periods || !Periods->Active()) return;
  const int current = vizDBGPeriode->ItemIndex();
  if (current < 0) return;
  TDataSet *t = Periods->QvkbmPeriode;
  t->First();
  t->MoveBy(current);
  Periods->CheckUpTo(t->FieldByName("pnum")->AsInteger());
  ShowPeriods();
  vizDBGPeriode->SetItemIndex(current);
}

void TFrmQvOverzichten::SortNamesChanged(const std::vector<std::string> &Names, bool Add) {
  // The names in the order the user gave them in the tree; new ones come last.
  TStrings *tree = dxTrLstSorteerVolgorde->Items();
  std::vector<std::string> order;
  for (int i = 0; i < tree->Count(); ++i) order.push_back(tree->Strings(i));
  for (const std::string &name : Names) {
    if (Add) {
      if (FSortUses[name]++ == 0 && std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    } else if (auto it = FSortUses.find(name); it != FSortUses.end() && --it->second <= 0) {
      FSortUses.erase(it);
      order.erase(std::remove(order.begin(), order.end(), name), order.end());
    }
  }
  tree->Clear();
  for (auto &name : order) tree->Add(name);
}

void TFrmQvOverzichten::dxTrLstSorteerVolgordeDragOver(TObject *, TObject *Source, int X, int Y, TDragState,
                                                        bool &Accept) {
  const int at = dxTrLstSorteerVolgorde->ItemAtPos(TPoint{X, Y}, true);
  Accept = Source == dxTrLstSorteerVolgorde && at >= 0 && at != dxTrLstSorteerVolgorde->ItemIndex();
}

void TFrmQvOverzichten::dxTrLstSorteerVolgordeDragDrop(TObject *, TObject *Source, int X, int Y) {
  const int from = dxTrLstSorteerVolgorde->ItemIndex();
  const int to = dxTrLstSorteerVolgorde->ItemAtPos(TPoint{X, Y}, true);
  if (Source != dxTrLstSorteerVolgorde || from < 0 || to < 0 || from == to) return;
  dxTrLstSorteerVolgorde->Items()->Move(from, to);
  dxTrLstSorteerVolgorde->SetItemIndex(to);
}

void TFrmQvOverzichten::FocusColours(TWinControl *Control) {
  Control->SetColor(kUnfocusedColour);
  Control->OnEnter = [Control](TObject *) { Control->SetColor(kFocusedColour); };
  Control->OnExit = [Control](TObject *) { Control->SetColor(kUnfocusedColour); };
}

void TFrmQvOverzichten::LoadGlobalOptions() {
  std::string lines;
  try {
    tbmGlobalOptions->SetDatabaseName(DatabaseName);
    tbmGlobalOptions->SQL()->SetText("select TM_MEMO from TBL_MEMO where TM_ORIGIN = 2 and TM_MASTER = :KIND");
    tbmGlobalOptions->ParamByName("KIND")->SetAsInteger(ReportKind);
    tbmGlobalOptions->Open();
    const bool found = !tbmGlobalOptions->Eof();
    if (found) lines = tbmGlobalOptions->Fields()[0]->AsString();
    tbmGlobalOptions->Close();
    if (!found) return;
  } catch (Exception &e) {
    Inform(TranslateText(e.Message()));
    return;
  }
  GlobalOptions = TReportParamList::Parse(lines);
  int top = 5;
  MakeReportParamControls(
      GlobalOptions.get(), PnlOptions, top, [this](TObject *s) { UpdateParamFromCheckBox(s); },
      [this](TObject *s) { UpdateParamFromControl(s); });
  GlobalOptions->SetEnabled(true);
  for (TReportList *list : ReportLists) list->GlobalOptions = GlobalOptions.get();
  TFrmovzSelFilter *panel = FilterPanel(TranslateText("Opties"));
  panel->SetFilterCaption(TranslateText("Opties"));
  panel->SetVisible(true);
}

void TFrmQvOverzichten::OpenOptions() {
  // The options take the whole selection area; the selection grid and the periods step aside.
  TFrmovzSelFilter *panel = FilterPanel(TranslateText("Opties"));
  panel->BtnSelectie->SetVisible(false);
  panel->BtnSelectieAangepast->SetVisible(true);
  dxDBGSelFilter->SetVisible(false);
  pnlPeriode->SetVisible(false);
  PnlOptions->SetVisible(true);
  if (!pnlFilterSelection->Visible()) {
    pnlFilterSelection->SetVisible(true);
    SetClientWidth(ClientWidth() + 230);
  }
}

void TFrmQvOverzichten::ShowPeriods() {
  TStrings *items = vizDBGPeriode->Items();
  items->Clear();
  if (!Periods->Active()) {
    pnlPeriode->SetVisible(false);
    return;
  }
  TDataSet *t = Periods->QvkbmPeriode;
  std::vector<bool> checks;
  for (t->First(); !t->Eof(); t->Next()) {
    items->Add(t->FieldByName("pnum")->AsString() + "  " + FormatDateTime("dd-mm-yyyy", t->FieldByName("van")->AsDateTime()) +
               " - " + FormatDateTime("dd-mm-yyyy", t->FieldByName("tot")->AsDateTime()));
    checks.push_back(t->FieldByName("Checked")->AsString() == "T");
  }
  t->First();
  for (size_t i = 0; i < checks.size(); ++i) vizDBGPeriode->SetChecked(static_cast<int>(i), checks[i]);
  pnlPeriode->SetVisible(true);
}

void TFrmQvOverzichten::vizDBGPeriodeClickCheck(TObject *) {
  TDataSet *t = Periods->QvkbmPeriode;
  if (!t->Active()) return;
  int i = 0;
  for (t->First(); !t->Eof() && i < vizDBGPeriode->Items()->Count(); t->Next(), ++i) {
    const std::string value = vizDBGPeriode->Checked(i) ? "T" : "F";
    if (t->FieldByName("Checked")->AsString() != value) {
      t->Edit();
      t->FieldByName("Checked")->SetAsString(value);
      t->Post();
    }
  }
  t->First();
}

int TFrmQvOverzichten::GetPeriodMode() const { return Periods ? Periods->GetPeriodMode() : 0; }
TDateTime TFrmQvOverzichten::GetFromDate() const { return Periods ? Periods->GetFromDate() : 0; }
TDateTime TFrmQvOverzichten::GetUntilDate() const { return Periods ? Periods->GetUntilDate() : 0; }

int TFrmQvOverzichten::GetPeriodFrom() {
  const int from = Periods ? Periods->GetPeriodFrom() : 0;
  SetPeriodFrom(from);
  return from;
}

int TFrmQvOverzichten::GetPeriodUntil() {
  const int until = Periods ? Periods->GetPeriodUntil() : 0;
  SetPeriodUntil(until);
  return until;
}

void TFrmQvOverzichten::SelectCurrentPeriod() {
  if (!Periods) return;
  Periods->SelectCurrentPeriod(Now());
  ShowPeriods();
}

void TFrmQvOverzichten::PrintList(TReportList *List, int OutputKind) {
  for (int i = 0; i < List->Count(); ++i) {
    TReportItem *item = List->Item(i);
    item->SinglePeriod = List->SinglePeriod;
    if (!ReadChecked(item)) continue;
    if (item->HasSubReports && item->SubReports) {
      for (int j = 0; j < item->SubReports->Count(); ++j) {
        auto *sub = static_cast<TReportItem *>(item->SubReports->Objects(j));
        sub->SinglePeriod = List->SinglePeriod;
        SetItemChecked(sub, true);
        PrintItem(sub, OutputKind);
      }
    } else {
      PrintItem(item, OutputKind);
    }
  }
}

void TFrmQvOverzichten::PrintItem(TReportItem *Item, int OutputKind) {
  if (!ReadChecked(Item)) return;
  if (Item->ClassName.empty()) {
    if (Item->OnPrint)
      Item->OnPrint(this);
    else
      Inform(Format(TranslateText("Print %s is niet geïmplementeerd"), {Item->Description}));
    return;
  }
  const TMetaClass *cls = GetClass(Item->ClassName);
  if (!cls) return; // a class that is not in the program prints nothing
  if (!cls->IsCreatable()) return;
  TObject *made = nullptr;
  if (cls->InheritsFrom(TCustomForm::StaticClass())) {
    made = CreateFormByClassName(Item->ClassName, Application);
  } else {
    made = cls->Create(Application);
    if (auto *dm = dynamic_cast<TDMQuorvanel *>(made)) TDMQuorvanel::FinishCreation(dm);
  }
  // The report object goes after its run, also when the run fails: a window the window's way.
  struct Release {
    TObject *Made;
    ~Release() {
      if (auto *c = dynamic_cast<TControl *>(Made))
        c->Free();
      else
        delete Made;
    }
  } release{made};
  if (auto *form = dynamic_cast<TFrmQuorvanel *>(made)) {
    const int periodMode = GetPeriodMode();
    form->SetModeValue(periodMode);
    if (auto *base = dynamic_cast<TQrp_QvBase *>(form)) {
      base->ReportItem = Item;
      base->OverviewForm = this;
    }
    if (periodMode == 1) {
      form->SetPeriodFrom(GetPeriodFrom());
      form->SetPeriodUntil(GetPeriodUntil());
    } else if (periodMode == 2) {
      form->SetPeriodFrom(static_cast<int>(GetFromDate()));
      form->SetPeriodUntil(static_cast<int>(GetUntilDate()));
    }
    const WPARAM from = static_cast<WPARAM>(Item->FromValue & 0xFFFF);
    const HWND wnd = form->Handle();
    if (LastHandedObject) SendMessage(wnd, WM_APP + 102, from, reinterpret_cast<LPARAM>(LastHandedObject));
    std::string description = Item->Description, info = InfoText;
    SendMessage(wnd, WM_APP + 100, from, reinterpret_cast<LPARAM>(&description));
    SendMessage(wnd, WM_APP + 101, from, reinterpret_cast<LPARAM>(&info));
    SendMessage(wnd, WM_APP + 99, 0, static_cast<LPARAM>(Item->ReportId));
    if (OutputKind == 0 || OutputKind == 1) {
      // The older forms print through their report component: their own print operation is
      // the base form's, which does nothing.
      if (auto *old = dynamic_cast<TQRP_Quorvanel *>(form)) {
        if (OutputKind == 0)
          old->QRP_Quorvanel->Preview();
        else
          old->QRP_Quorvanel->Print();
      } else {
        form->PrintRecord(OutputKind == 1);
      }
    } else if (OutputKind == 2) {
      if (SaveDialog->Execute() && !SaveDialog->FileName().empty()) {
        const std::string file = SaveDialog->FileName();
        if (auto *base = dynamic_cast<TQrp_QvBase *>(form))
          base->QrpQuorvanel->ExportToPdf(file);
        else if (auto *old = dynamic_cast<TQRP_Quorvanel *>(form))
          old->QRP_Quorvanel->ExportToPdf(file);
        ShellExecute(0, "open", file, "", "", SW_SHOWNORMAL);
      }
    }
    return;
  }
  if (auto *m = dynamic_cast<TDMReporting *>(made)) {
    m->OverviewForm = this;
    m->ReportItem = Item;
    // The module looks the number up among its stored reports: the list's kind is handed.
    m->RunReport(OutputKind == 0, Item->Owner ? Item->Owner->ReportKind : ReportKind);
    return;
  }
  if (auto *m = dynamic_cast<TDMQVReport *>(made)) {
    m->OverviewForm = this;
    m->ReportItem = Item;
    m->ReportId = Item->ReportId;
    m->ReportFrom = Item->FromValue;
    m->ReportTo = Item->ToValue;
    m->SinglePeriod = Item->SinglePeriod;
    m->SetReportGroup(Item->Kind);
    m->SetConcept(OutputKind == 0);
    m->Setup();
    if (TfrxReport *report = m->GetReport()) report->RemoveMissingDataSets();
    if (!m->Abort) {
      if (OutputKind == 5) {
        if (Item->OutputStream) m->ExportPdfToStream(1, Item->OutputStream.get());
      } else {
        m->OutputReport(OutputKind);
      }
    }
    m->Cleanup();
    return;
  }
  for (auto &[base, runner] : Runners())
    if (made->ClassType()->InheritsFrom(base)) {
      runner(made, Item, this, OutputKind);
      break;
    }
}

void TFrmQvOverzichten::WndProc(TMessage &message) {
  if (message.Msg == WM_FILTERPANEL) {
    const char *name = reinterpret_cast<const char *>(message.LParam);
    if (name) {
      if (message.WParam == 0)
        OpenFilter(name);
      else
        CloseFilter(name);
    }
    return;
  }
  if (message.Msg == WM_APP + 1001) {
    auto *o = reinterpret_cast<TObject *>(message.LParam);
    if (o) {
      const std::string name = o->ClassType()->ClassName();
      auto it = HandedObjects.find(name);
      if (it != HandedObjects.end() && it->second != o) delete it->second;
      HandedObjects[name] = o;
      LastHandedObject = o;
    }
    return;
  }
  TFrmQuorvanel::WndProc(message);
}

TL_PUBLISHED(TFrmQvOverzichten) {
  P.Method<TNotifyEvent>("ActPreviewExecute", &TFrmQvOverzichten::ActPreviewExecute);
  P.Method<TNotifyEvent>("ActPrintExecute", &TFrmQvOverzichten::ActPrintExecute);
  P.Method<TNotifyEvent>("ActPdfExportExecute", &TFrmQvOverzichten::ActPdfExportExecute);
  P.Method<TNotifyEvent>("PGReportsChange", &TFrmQvOverzichten::PGReportsChange);
}
