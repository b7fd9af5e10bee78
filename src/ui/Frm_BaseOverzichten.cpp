#include "ui/Frm_BaseOverzichten.h"

#include <algorithm>

#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"
#include "platform/grid/GridHost.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_FORM(TFrmBaseOverzichten, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmBaseOverzichten, Frm_BaseOverzichten)
TL_PUBLISHED(TFrmBaseOverzichten) {
  P.Method<TKeyPressEvent>("FormKeyPress", &TFrmBaseOverzichten::FormKeyPress, "TKeyPressEvent");
  P.Method<TNotifyEvent>("BitBtnDebiteurenClick", &TFrmBaseOverzichten::BitBtnDebiteurenClick);
  P.Method<TNotifyEvent>("BitBtnDebiteuren2Click", &TFrmBaseOverzichten::BitBtnDebiteuren2Click);
  P.Method<TNotifyEvent>("BitBtnStatusClick", &TFrmBaseOverzichten::BitBtnStatusClick);
  P.Method<TNotifyEvent>("BitBtnStatus2Click", &TFrmBaseOverzichten::BitBtnStatus2Click);
  P.Method<TNotifyEvent>("BitBtnTypeClick", &TFrmBaseOverzichten::BitBtnTypeClick);
  P.Method<TNotifyEvent>("BitBtnType2Click", &TFrmBaseOverzichten::BitBtnType2Click);
  P.Method<TNotifyEvent>("ActVoorbeeldOpSchermExecute", &TFrmBaseOverzichten::ActVoorbeeldOpSchermExecute);
  P.Method<TNotifyEvent>("ActAfdrukkenExecute", &TFrmBaseOverzichten::ActAfdrukkenExecute);
  P.Method<TNotifyEvent>("ActAllesSelecterenExecute", &TFrmBaseOverzichten::ActAllesSelecterenExecute);
  P.Method<TNotifyEvent>("ActAllesSelectieExecute", &TFrmBaseOverzichten::ActAllesSelectieExecute);
  P.Method<TNotifyEvent>("ActGeenSelectieExecute", &TFrmBaseOverzichten::ActGeenSelectieExecute);
  P.Method<TNotifyEvent>("ActnSelectieOmdraaienExecute", &TFrmBaseOverzichten::ActnSelectieOmdraaienExecute);
  P.Method<TNotifyEvent>("dxDBGDebiteurenEnter", &TFrmBaseOverzichten::dxDBGDebiteurenEnter);
  P.Method<TNotifyEvent>("dxDBGDebiteurenExit", &TFrmBaseOverzichten::dxDBGDebiteurenExit);
  P.Method<TNotifyEvent>("edtNummersEnter", &TFrmBaseOverzichten::edtNummersEnter);
  P.Method<TNotifyEvent>("DBEUntilEnter", &TFrmBaseOverzichten::DBEUntilEnter);
}

namespace {
constexpr int kFoldOutWidth = 210;
constexpr TColor clGridFocused = 0x66B3FF;
constexpr TColor clGridUnfocused = 0xDACFC2;
constexpr char kEscape = 27;
} // namespace

TcxGridColumn *TFrmBaseOverzichten::AddColumn(TvizDBGrid *grid, const char *field, const char *caption, bool editing) {
  TcxGridColumn *c = grid->CreateColumn();
  c->SetFieldName(field);
  c->SetCaption(caption);
  c->SetEditing(editing);
  return c;
}

void TFrmBaseOverzichten::CreateComponents() {
  TFrmQuorvanel::CreateComponents();
  auto query = [this](const char *name, const std::string &sql) {
    auto *q = new TUniQvQuery(this);
    q->SetName(name);
    q->SetDatabaseName(DefaultDatabaseName);
    // The check marks are the user's choice for this window only.
    q->SetCachedUpdates(true);
    q->SQL()->SetText(sql);
    return q;
  };
  qryDebiteuren = query("qryDebiteuren",
                        "select 'T' as CHECKED, CN_MORE_ID, CN_LASTNAME, REL_ID from vw_debiteur order by cn_more_id");
  qryStatus = query("qryStatus", "select 'T' as CHECKED, ds_description, ds_value from tbl_descriptions "
                                 "where DS_GROUP = 'FS' order by ds_value");
  qryType = query("qryType", "select distinct ds_description, ds_value, 'T' as CHECKED from tbl_factuur "
                             "join tbl_descriptions on ds_value = fac_origin_ref where ds_group = 'FT'");
  kbmProjecten = new TkbmMemTable(this);
  kbmProjecten->SetName("kbmProjecten");
  auto source = [this](const char *name, TDataSet *ds) {
    auto *s = new TDataSource(this);
    s->SetName(name);
    s->SetDataSet(ds);
    return s;
  };
  dsDebiteuren = source("dsDebiteuren", qryDebiteuren);
  dsStatus = source("dsStatus", qryStatus);
  dsType = source("dsType", qryType);
  dsProjecten = source("dsProjecten", kbmProjecten);

  dxDBGDebiteuren->SetDataSource(dsDebiteuren);
  dxDBGDebiteuren->SetKeyField("CN_MORE_ID");
  dxDBGDebiteuren->SetSelectedStringField("CN_MORE_ID");
  AddColumn(dxDBGDebiteuren, "CHECKED", " ", true)->SetKind(ckCheck);
  AddColumn(dxDBGDebiteuren, "CN_MORE_ID", "Debiteurnummer", false);
  AddColumn(dxDBGDebiteuren, "CN_LASTNAME", "Debiteur", false);
  AddColumn(dxDBGDebiteuren, "REL_ID", "REL_ID", false)->SetVisible(false);
  dxDBGDebiteuren->View()->SetMultiSelect(true);
  dxDBGPeriode->SetDataSource(dsStatus);
  AddColumn(dxDBGPeriode, "CHECKED", " ", true)->SetKind(ckCheck);
  AddColumn(dxDBGPeriode, "DS_DESCRIPTION", "Factuurperiode", false);
  dxDBGrdType->SetDataSource(dsType);
  AddColumn(dxDBGrdType, "CHECKED", " ", true)->SetKind(ckCheck);
  AddColumn(dxDBGrdType, "DS_DESCRIPTION", "Factuurperiode", false);
  for (TvizDBGrid *grid : {dxDBGDebiteuren, dxDBGPeriode, dxDBGrdType}) {
    // A click in the check column turns the mark over in the grid's data set.
    grid->View()->SetEditing(true);
    grid->View()->SetContentColor(0xF9F9F9);
    grid->View()->SetHeaderColor(clGridUnfocused);
  }
  dxDBGDebiteuren->View()->OnDblClick = [this](TObject *s) { dxDBGDebiteurenDblClick(s); };
  dxDBGPeriode->View()->OnDblClick = [this](TObject *s) { dxDBGPeriodeDblClick(s); };
  dxDBGrdType->View()->OnDblClick = [this](TObject *s) { dxDBGrdTypeDblClick(s); };
  // A mark changed in the grid shows in the fold-out's filter label.
  qryDebiteuren->AfterPost = [this](TDataSet *) { dxDBGridCheckedToggleClick(dxDBGDebiteuren); };
  qryStatus->AfterPost = [this](TDataSet *) { dxDBGPeriodeColumn3ToggleClick(dxDBGPeriode); };
  qryType->AfterPost = [this](TDataSet *) { dxDBGridCheckColumn1ToggleClick(dxDBGrdType); };

  pnlCellHint = new TPanel(this);
  pnlCellHint->SetName("pnlCellHint");
  pnlCellHint->SetParent(this);
  pnlCellHint->SetVisible(false);
  pnlCellHint->SetCaption("");
  pnlCellHint->SetColor(0xF9F9F9);
  pnlCellHint->SetBevelOuter(bvNone);
  pnlCellHint->SetBorderStyle(bsSingle);
  dxDBGDebiteuren->OnMouseMove = [this](TObject *s, TShiftState sh, int x, int y) { dxDBGDebiteurenMouseMove(s, sh, x, y); };
  dxDBGDebiteuren->OnKeyDown = [this](TObject *s, WORD &k, TShiftState sh) { dxDBGDebiteurenKeyDown(s, k, sh); };
  dxDBGDebiteuren->OnMouseLeave = [this](TObject *s) { dxDBGDebiteurenMouseLeave(s); };

  dxTrLstSorteerVolgorde->SetDragMode(dmAutomatic);
  dxTrLstSorteerVolgorde->OnDragOver = [this](TObject *s, TObject *src, int x, int y, TDragState st, bool &a) {
    dxTrLstSorteerVolgordeDragOver(s, src, x, y, st, a);
  };
  dxTrLstSorteerVolgorde->OnDragDrop = [this](TObject *s, TObject *src, int x, int y) {
    dxTrLstSorteerVolgordeDragDrop(s, src, x, y);
  };
}

void TFrmBaseOverzichten::BindComponents() {
  Bind(GroupBox4, "GroupBox4");
  Bind(dxDBGDebiteuren, "dxDBGDebiteuren");
  Bind(grpStatus, "grpStatus");
  Bind(dxDBGPeriode, "dxDBGPeriode");
  Bind(GroupBox6, "GroupBox6");
  Bind(dxDBGrdType, "dxDBGrdType");
  Bind(grpFilter, "grpFilter");
  Bind(LblDebiteuren, "LblDebiteuren");
  Bind(LblStatus, "LblStatus");
  Bind(LblType, "LblType");
  Bind(BitBtnDebiteuren, "BitBtnDebiteuren");
  Bind(BitBtnDebiteuren2, "BitBtnDebiteuren2");
  Bind(BitBtnStatus, "BitBtnStatus");
  Bind(BitBtnStatus2, "BitBtnStatus2");
  Bind(BitBtnType, "BitBtnType");
  Bind(BitBtnType2, "BitBtnType2");
  Bind(grpAfdrukbereik, "grpAfdrukbereik");
  Bind(rbAlles, "rbAlles");
  Bind(rbGeselecteerdeItems, "rbGeselecteerdeItems");
  Bind(rbNummers, "rbNummers");
  Bind(rbAlleItemsIn, "rbAlleItemsIn");
  Bind(rbDatumVanaf, "rbDatumVanaf");
  Bind(DBEFrom, "DBEFrom");
  Bind(DBEUntil, "DBEUntil");
  Bind(edtNummers, "edtNummers");
  Bind(grpSorteervolgorde, "grpSorteervolgorde");
  Bind(dxTrLstSorteerVolgorde, "dxTrLstSorteerVolgorde");
  Bind(btnAfdrukvoorbeeld, "btnAfdrukvoorbeeld");
  Bind(btnAfdrukken, "btnAfdrukken");
  Bind(btnAnnuleren, "btnAnnuleren");
  Bind(pmDebiteuren, "pmDebiteuren");
  Bind(ActionList1, "ActionList1");
  Bind(ActVoorbeeldOpScherm, "ActVoorbeeldOpScherm");
  Bind(ActAfdrukken, "ActAfdrukken");
  Bind(ActAllesSelecteren, "ActAllesSelecteren");
  Bind(ActAllesSelectie, "ActAllesSelectie");
  Bind(ActGeenSelectie, "ActGeenSelectie");
  Bind(ActnSelectieOmdraaien, "ActnSelectieOmdraaien");
}

void TFrmBaseOverzichten::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  SetWidth(593);
}

void TFrmBaseOverzichten::FormShow(TObject *Sender) {
  TFrmQuorvanel::FormShow(Sender);
  if (!qryDebiteuren->Active()) qryDebiteuren->Open();
  DBEFrom->SetDate(Date());
  DBEUntil->SetDate(Date());
}

void TFrmBaseOverzichten::FormDestroy(TObject *Sender) { TFrmQuorvanel::FormDestroy(Sender); }
void TFrmBaseOverzichten::FormDeactivate(TObject *Sender) {
  TFrmQuorvanel::FormDeactivate(Sender);
  HideCellHint();
}

// ---------------------------------------------------------------- hint of truncated debtor cells

void TFrmBaseOverzichten::HideCellHint() {
  if (pnlCellHint) pnlCellHint->SetVisible(false);
}

void TFrmBaseOverzichten::dxDBGDebiteurenMouseMove(TObject *, TShiftState Shift, int X, int Y) {
  if (Shift & (ssLeft | ssRight | ssMiddle)) return;
  try {
    int row = -1;
    TcxGridColumn *column = nullptr;
    dxDBGDebiteuren->HitTest(X, Y, row, column);
    if (row == FHintRow && column == FHintColumn) return;
    FHintRow = row;
    FHintColumn = column;
    const int record = row >= 0 ? dxDBGDebiteuren->NodeRecord(row) : -1;
    if (!column || record < 0) {
      HideCellHint();
      return;
    }
    const std::string text = dxDBGDebiteuren->View()->DisplayTexts(record, column);
    const TRect cell = tl::grid::GridWidgetCellRect(dxDBGDebiteuren->TableWidget(), row, column->VisibleIndex());
    Canvas()->Font()->Assign(dxDBGDebiteuren->Font());
    if (Canvas()->TextWidth(text) <= cell.Width() - 5) {
      HideCellHint();
      return;
    }
    // The whole text, at most as wide as the grid, over the cell.
    const int width = std::min(Canvas()->TextWidth(text) + 8, dxDBGDebiteuren->Width());
    const TPoint at = ScreenToClient(dxDBGDebiteuren->ClientToScreen(TPoint{cell.Left, cell.Top}));
    pnlCellHint->SetCaption(text);
    pnlCellHint->SetBounds(at.X - 1, at.Y - 1, width, Canvas()->TextHeight(text) + 4);
    pnlCellHint->SetVisible(true);
    pnlCellHint->BringToFront();
  } catch (const std::exception &) {
    HideCellHint();
  }
}

void TFrmBaseOverzichten::dxDBGDebiteurenKeyDown(TObject *, WORD &, TShiftState) { HideCellHint(); }
void TFrmBaseOverzichten::dxDBGDebiteurenMouseLeave(TObject *) { HideCellHint(); }

void TFrmBaseOverzichten::FormKeyPress(TObject *, char &Key) {
  if (Key == kEscape) {
    Key = 0;
    btnAnnuleren->Click();
  }
}

// ---------------------------------------------------------------- print range

bool TFrmBaseOverzichten::CheckPrintRange() {
  if (rbNummers->Checked() && Trim(edtNummers->Text()).empty()) {
    ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(), TranslateText("U moet een nummer invullen."), 2, 0,
                    awNone);
    if (edtNummers->CanFocus()) edtNummers->SetFocus();
    return false;
  }
  return true;
}

void TFrmBaseOverzichten::PrintOverview(bool) { CollectDebtors(true); }

void TFrmBaseOverzichten::ActVoorbeeldOpSchermExecute(TObject *) {
  if (CheckPrintRange()) PrintOverview(false);
}

void TFrmBaseOverzichten::ActAfdrukkenExecute(TObject *) {
  if (CheckPrintRange()) PrintOverview(true);
}

void TFrmBaseOverzichten::edtNummersEnter(TObject *) { rbNummers->SetChecked(true); }
void TFrmBaseOverzichten::DBEUntilEnter(TObject *) { rbDatumVanaf->SetChecked(true); }

// ---------------------------------------------------------------- the checked items

void TFrmBaseOverzichten::CollectDebtors(bool ByNumber) {
  Debiteuren = "-1";
  if (!qryDebiteuren->Active()) qryDebiteuren->Open();
  bool all = true;
  const char *key = ByNumber ? "CN_MORE_ID" : "REL_ID";
  for (qryDebiteuren->First(); !qryDebiteuren->Eof(); qryDebiteuren->Next()) {
    if (qryDebiteuren->FieldByName("CHECKED")->AsString() == "T")
      Debiteuren += "," + qryDebiteuren->FieldByName(key)->AsString();
    else
      all = false;
  }
  if (all) Debiteuren.clear();
}

void TFrmBaseOverzichten::CollectProjects(bool ByNumber, std::string &List) {
  List.clear();
  const char *key = ByNumber ? "CN_MORE_ID" : "REL_ID";
  bool all = true;
  if (kbmProjecten->Active()) {
    for (kbmProjecten->First(); !kbmProjecten->Eof(); kbmProjecten->Next()) {
      if (kbmProjecten->FieldByName("CHECKED")->AsString() == "T")
        List = Format("%s, %s", {List, kbmProjecten->FieldByName(key)->AsString()});
      else
        all = false;
    }
  }
  if (all || !kbmProjecten->Active()) {
    List.clear();
    return;
  }
  if (!List.empty() && List[0] == ',') List[0] = ' ';
  List = Trim(List);
}

void TFrmBaseOverzichten::CheckAll(TDataSet *DataSet, bool Checked) {
  const std::string from = Checked ? "F" : "T", to = Checked ? "T" : "F";
  FCheckingAll = true;
  DataSet->DisableControls();
  try {
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
      TField *f = DataSet->FieldByName("CHECKED");
      if (f->AsString() != from) continue;
      DataSet->Edit();
      f->SetAsString(to);
      DataSet->Post();
    }
    DataSet->First();
  } catch (...) {
    FCheckingAll = false;
    DataSet->EnableControls();
    throw;
  }
  FCheckingAll = false;
  DataSet->EnableControls();
}

void TFrmBaseOverzichten::ToggleChecked(TDataSet *DataSet) {
  if (!DataSet->Active() || DataSet->IsEmpty()) return;
  TField *f = DataSet->FieldByName("CHECKED");
  const std::string next = f->AsString() == "F" ? "T" : "F";
  DataSet->Edit();
  f->SetAsString(next);
  DataSet->Post();
}

void TFrmBaseOverzichten::LoadProjects() {
  auto q = NewQuery(DefaultDatabaseName);
  q->SQL()->Add("select 'T' as Checked,rel_id,cn_more_id,cn_lastname");
  q->SQL()->Add("from vw_projecten order by cn_more_id");
  q->Open();
  kbmProjecten->Close();
  kbmProjecten->FieldDefs().Clear();
  kbmProjecten->CreateTableAs(q.get());
  kbmProjecten->Open();
  kbmProjecten->LoadFromDataSet(q.get());
  q->Close();
}

void TFrmBaseOverzichten::Toggled(TDataSet *, TLabel *Label) {
  if (!FCheckingAll) Label->SetCaption(TranslateText("Selectie aangepast"));
}

void TFrmBaseOverzichten::dxDBGridCheckedToggleClick(TObject *) { Toggled(qryDebiteuren, LblDebiteuren); }
void TFrmBaseOverzichten::dxDBGPeriodeColumn3ToggleClick(TObject *) { Toggled(qryStatus, LblStatus); }
void TFrmBaseOverzichten::dxDBGridCheckColumn1ToggleClick(TObject *) { Toggled(qryType, LblType); }
void TFrmBaseOverzichten::dxDBGDebiteurenDblClick(TObject *) { ToggleChecked(qryDebiteuren); }
void TFrmBaseOverzichten::dxDBGPeriodeDblClick(TObject *) { ToggleChecked(qryStatus); }
void TFrmBaseOverzichten::dxDBGrdTypeDblClick(TObject *) { ToggleChecked(qryType); }

void TFrmBaseOverzichten::ActAllesSelecterenExecute(TObject *) { dxDBGDebiteuren->SelectAll(); }

void TFrmBaseOverzichten::ActAllesSelectieExecute(TObject *) {
  Screen->SetCursor(crHourGlass);
  CheckAll(qryDebiteuren, true);
  LblDebiteuren->SetCaption(TranslateText("Alle debiteuren"));
  Screen->SetCursor(crDefault);
}

void TFrmBaseOverzichten::ActGeenSelectieExecute(TObject *) {
  Screen->SetCursor(crHourGlass);
  CheckAll(qryDebiteuren, false);
  LblDebiteuren->SetCaption(TranslateText("Geen debiteur"));
  Screen->SetCursor(crDefault);
}

void TFrmBaseOverzichten::ActnSelectieOmdraaienExecute(TObject *) {
  std::vector<int> numbers;
  TcxGridColumn *number = dxDBGDebiteuren->ColumnByFieldName("CN_MORE_ID");
  for (int i = 0; i < dxDBGDebiteuren->SelectedCount(); ++i)
    numbers.push_back(dxDBGDebiteuren->View()->Values(dxDBGDebiteuren->SelectedNodeRecord(i), number).AsInteger());
  qryDebiteuren->DisableControls();
  try {
    for (int n : numbers)
      if (qryDebiteuren->Locate("CN_MORE_ID", Variant(n))) ToggleChecked(qryDebiteuren);
  } catch (...) {
    qryDebiteuren->EnableControls();
    throw;
  }
  qryDebiteuren->EnableControls();
  LblDebiteuren->SetCaption(TranslateText("Selectie aangepast"));
}

// ---------------------------------------------------------------- fold-outs

void TFrmBaseOverzichten::Fold(TBitBtn *open, TBitBtn *close, TGroupBox *box, bool opening) {
  if (opening) {
    open->SetVisible(false);
    close->SetVisible(true);
    if (close->CanFocus()) close->SetFocus();
  } else {
    close->SetVisible(false);
    open->SetVisible(true);
    if (open->CanFocus()) open->SetFocus();
  }
  for (TBitBtn *other : {BitBtnDebiteuren, BitBtnStatus, BitBtnType})
    if (other != open) other->SetEnabled(!opening);
  box->SetVisible(opening);
  if (opening && box == grpStatus && !qryStatus->Active()) qryStatus->Open();
  if (opening && box == GroupBox6 && !qryType->Active()) qryType->Open();
  SetWidth(Width() + (opening ? kFoldOutWidth : -kFoldOutWidth));
}

void TFrmBaseOverzichten::BitBtnDebiteurenClick(TObject *) { Fold(BitBtnDebiteuren, BitBtnDebiteuren2, GroupBox4, true); }
void TFrmBaseOverzichten::BitBtnDebiteuren2Click(TObject *) { Fold(BitBtnDebiteuren, BitBtnDebiteuren2, GroupBox4, false); }
void TFrmBaseOverzichten::BitBtnStatusClick(TObject *) { Fold(BitBtnStatus, BitBtnStatus2, grpStatus, true); }
void TFrmBaseOverzichten::BitBtnStatus2Click(TObject *) { Fold(BitBtnStatus, BitBtnStatus2, grpStatus, false); }
void TFrmBaseOverzichten::BitBtnTypeClick(TObject *) { Fold(BitBtnType, BitBtnType2, GroupBox6, true); }
void TFrmBaseOverzichten::BitBtnType2Click(TObject *) { Fold(BitBtnType, BitBtnType2, GroupBox6, false); }

void TFrmBaseOverzichten::dxDBGDebiteurenEnter(TObject *Sender) {
  if (auto *grid = dynamic_cast<TvizDBGrid *>(Sender)) grid->View()->SetHeaderColor(clGridFocused);
}

void TFrmBaseOverzichten::dxDBGDebiteurenExit(TObject *Sender) {
  if (auto *grid = dynamic_cast<TvizDBGrid *>(Sender)) grid->View()->SetHeaderColor(clGridUnfocused);
}

// ---------------------------------------------------------------- sort order

void TFrmBaseOverzichten::dxTrLstSorteerVolgordeDragOver(TObject *, TObject *Source, int X, int Y, TDragState,
                                                          bool &Accept) {
  const int at = dxTrLstSorteerVolgorde->ItemAtPos(TPoint{X, Y}, true);
  Accept = Source == dxTrLstSorteerVolgorde && at >= 0 && at != dxTrLstSorteerVolgorde->ItemIndex();
}

void TFrmBaseOverzichten::dxTrLstSorteerVolgordeDragDrop(TObject *, TObject *Source, int X, int Y) {
  const int dragged = dxTrLstSorteerVolgorde->ItemIndex();
  const int at = dxTrLstSorteerVolgorde->ItemAtPos(TPoint{X, Y}, true);
  if (Source != dxTrLstSorteerVolgorde || dragged < 0 || at < 0 || at == dragged) return;
  TStrings *items = dxTrLstSorteerVolgorde->Items();
  const std::string text = items->Get(dragged);
  items->Delete(dragged);
  const int target = dragged < at ? at - 1 : at;
  items->Insert(target, text);
  dxTrLstSorteerVolgorde->SetItemIndex(target);
}
