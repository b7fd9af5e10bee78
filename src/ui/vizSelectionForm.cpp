#include "ui/vizSelectionForm.h"

#include "platform/vcl/CheckLst.h"

#include <algorithm>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/docTranslator.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"
#include "ui/vizSelection.h"

TL_IMPLEMENT_FORM(TvizSelectionForm, TForm)

namespace {

TPanel *NewPanel(TComponent *owner, TWinControl *parent, const std::string &name, TAlign align, int height) {
  auto *p = new TPanel(owner);
  p->SetName(name);
  p->SetParent(parent);
  p->SetCaption("");
  p->SetBevelOuter(bvNone);
  p->SetHeight(height);
  p->SetAlign(align);
  return p;
}

bool IsNumericField(TField *f) {
  if (!f) return false;
  switch (f->DataType()) {
  case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftCurrency: case ftBCD: case ftLargeint:
  case ftFMTBcd: case ftAutoInc:
    return true;
  default:
    return false;
  }
}

} // namespace

TvizSelectionForm::~TvizSelectionForm() {
  if (FSelection) {
    TvizSelection *s = FSelection;
    FSelection = nullptr;
    s->FormGone(this);
  }
}

void TvizSelectionForm::CreateComponents() {
  SetCaption("Selection");
  SetClientWidth(500);
  SetClientHeight(560);
  SetKeyPreview(true);

  pnlDescription = new THtmlPanel(this);
  pnlDescription->SetName("pnlDescription");
  pnlDescription->SetParent(this);
  pnlDescription->SetAlign(alTop);
  pnlDescription->SetHeight(0);
  pnlDescription->SetVisible(false);

  pnlFilter = NewPanel(this, this, "pnlFilter", alTop, 50);
  pnlFilterCaption = NewPanel(this, pnlFilter, "pnlFilterCaption", alTop, 16);
  lblFilterText = new TLabel(this);
  lblFilterText->SetName("lblFilterText");
  lblFilterText->SetParent(pnlFilterCaption);
  lblFilterText->SetAlign(alRight);
  lblFilterText->SetAlignment(taRightJustify);
  lblFilterText->Font()->SetSize(7);
  btnShowFilter = new TButton(this);
  btnShowFilter->SetName("btnShowFilter");
  btnShowFilter->SetParent(pnlFilterCaption);
  btnShowFilter->SetBounds(2, 4, 17, 8);
  btnShowFilter->SetCaption("");
  pnlGroupBox = NewPanel(this, pnlFilter, "pnlGroupBox", alClient, 30);

  pnlButtons = NewPanel(this, this, "pnlButtons", alBottom, 41);
  btnOk = new TButton(this);
  btnOk->SetName("btnOk");
  btnOk->SetParent(pnlButtons);
  btnOk->SetBounds(5, 8, 75, 25);
  btnOk->SetModalResult(mrOk);
  btnCancel = new TButton(this);
  btnCancel->SetName("btnCancel");
  btnCancel->SetParent(pnlButtons);
  btnCancel->SetBounds(85, 8, 75, 25);
  btnCancel->SetModalResult(mrCancel);
  btnCancel->SetCancel(true);

  grdSelectionGrid = new TvizDBGrid(this);
  grdSelectionGrid->SetName("grdSelectionGrid");
  grdSelectionGrid->SetParent(this);
  grdSelectionGrid->SetAlign(alClient);
  grdSelectionGrid->SetOptionsView(grdSelectionGrid->OptionsView() | edgoAutoWidth | edgoRowSelect);
  grdSelectionGrid->View()->SetMultiSelect(true);
  grdSelectionGrid->View()->SetGroupByBox(false);
  grdSelectionGrid->View()->OnDblClick = [this](TObject *) { GridDblClick(); };
  grdSelectionGrid->View()->OnSelectionChanged = [this](TObject *) {
    if (FSelection) FSelection->GridSelectionChanged();
  };
  grdSelectionGrid->View()->OnFocusedRecordChanged = [this](TcxGridTableView *, int, int) {
    if (FSelection) FSelection->GridSelectionChanged();
  };
  grdSelectionGrid->OnEnter = [this](TObject *) {
    if (FSelection) grdSelectionGrid->View()->SetHeaderColor(FSelection->HeaderColorEnter);
  };
  grdSelectionGrid->OnExit = [this](TObject *) {
    if (FSelection) grdSelectionGrid->View()->SetHeaderColor(FSelection->HeaderColorExit);
  };

  alSelection = new TActionList(this);
  alSelection->SetName("alSelection");
  actShowHideFilter = new TAction(this);
  actShowHideFilter->SetName("actShowHideFilter");
  actShowHideFilter->SetActionList(alSelection);
  actShowHideFilter->SetHint("Klik hier om het filter te openen/sluiten.");
  actShowHideFilter->OnExecute = [this](TObject *) {
    if (FFilterOpen) CloseFilter();
    else OpenFilter();
  };
  btnShowFilter->SetAction(actShowHideFilter);
  btnShowFilter->SetCaption("");

  pmuGridOpties = new TPopupMenu(this);
  pmuGridOpties->SetName("pmuGridOpties");
  auto item = [this](const std::string &name, const std::string &caption, std::function<void()> run) {
    TMenuItem *mi = NewItem(this, caption, 0, [run = std::move(run)](TObject *) { run(); }, name);
    pmuGridOpties->Items()->Add(mi);
    return mi;
  };
  auto view = [this] { return grdSelectionGrid->View(); };
  mnuSortAsc = item("mnuSortAsc", "Oplopend sorteren", [this] {
    if (FMenuColumn) FMenuColumn->SetSortOrder(soAscending);
  });
  mnuSortDesc = item("mnuSortDesc", "Aflopend sorteren", [this] {
    if (FMenuColumn) FMenuColumn->SetSortOrder(soDescending);
  });
  pmuGridOpties->Items()->Add(NewLine(this));
  mnuGroupOn = item("mnuGroupOn", "Groeperen op deze kolom", [this, view] {
    if (!FMenuColumn) return;
    FMenuColumn->SetGroupIndex(view()->GroupedColumnCount());
    view()->SetGroupByBox(true);
    mnuGroupPanel->SetChecked(true);
  });
  mnuUngroup = item("mnuUngroup", "Groeperen opheffen", [this, view] {
    mnuGroupPanel->SetChecked(false);
    view()->ClearGrouping();
    view()->SetGroupByBox(false);
  });
  mnuGroupPanel = item("mnuGroupPanel", "Groepeer paneel", [this, view] {
    view()->SetGroupByBox(!view()->GroupByBox());
    mnuGroupPanel->SetChecked(view()->GroupByBox());
  });
  pmuGridOpties->Items()->Add(NewLine(this));
  mnuFieldChooser = item("mnuFieldChooser", "Veldkiezer", [this] { ShowFieldChooser(); });
  pmuGridOpties->Items()->Add(NewLine(this));
  mnuCollapse = item("mnuCollapse", "Volledig inklappen", [view] { view()->FullCollapse(); });
  mnuExpand = item("mnuExpand", "Volledig uitklappen", [view] { view()->FullExpand(); });
  pmuGridOpties->Items()->Add(NewLine(this));
  mnuAdvancedFilter = item("mnuAdvancedFilter", "Uitgebreid filter...", [this, view] {
    if (FMenuColumn) ShowFilterDialog(view(), FMenuColumn);
  });
}

void TvizSelectionForm::ShowFieldChooser() {
  // The grid's simple field chooser: every column with a tick when it is shown.
  TcxGridTableView *view = grdSelectionGrid->View();
  auto *chooser = TForm::Create<TForm>(nullptr);
  chooser->SetName("frmFieldChooser");
  chooser->SetCaption("Veldkiezer");
  chooser->SetBorderStyle(bsSizeToolWin);
  chooser->SetClientWidth(200);
  chooser->SetClientHeight(260);
  auto *bottom = new TPanel(chooser);
  bottom->SetParent(chooser);
  bottom->SetCaption("");
  bottom->SetBevelOuter(bvNone);
  bottom->SetHeight(36);
  bottom->SetAlign(alBottom);
  auto *ok = new TButton(chooser);
  ok->SetName("btnOk");
  ok->SetParent(bottom);
  ok->SetCaption("&Ok");
  ok->SetModalResult(mrOk);
  ok->SetBounds(8, 6, 75, 25);
  auto *list = new TCheckListBox(chooser);
  list->SetName("lstFields");
  list->SetParent(chooser);
  list->SetAlign(alClient);
  for (int i = 0; i < view->ColumnCount(); ++i) {
    TcxGridColumn *c = view->Columns(i);
    list->Items()->Add(c->Caption().empty() ? c->FieldName() : c->Caption());
    list->SetChecked(i, c->Visible());
  }
  try {
    if (chooser->ShowModal() == mrOk)
      for (int i = 0; i < view->ColumnCount() && i < list->Items()->Count(); ++i)
        view->Columns(i)->SetVisible(list->Checked(i));
  } catch (...) {
    chooser->Free();
    throw;
  }
  chooser->Free();
}

int TvizSelectionForm::OkButtonLeft(int alignment, int panelWidth, int okWidth, int cancelWidth) {
  switch (alignment) {
  case bhaCenter: return panelWidth / 2 - (okWidth + cancelWidth + 5) / 2;
  case bhaRight: return panelWidth - okWidth - cancelWidth - 15;
  default: return 5;
  }
}

void TvizSelectionForm::ApplySettings() {
  FSelection->FormSettings()->AssignTo(this);
  pnlFilterCaption->SetHeight(FSelection->FilterCaptionHeight);
  int left = OkButtonLeft(FSelection->OkCancelButtonHorizontalAlign, pnlButtons->Width(), btnOk->Width(), btnCancel->Width());
  btnOk->SetLeft(left);
  btnCancel->SetLeft(left + btnOk->Width() + 5);
}

void TvizSelectionForm::Prepare(TWinControl *host) {
  if (!FSelection) return;
  TvizSelection *s = FSelection;
  ApplySettings();
  s->SetActive(false);
  s->SetActive(true);
  SetCaption(s->Title);
  actShowHideFilter->SetShortCut(s->FilterShortCut);
  TvizDBGrid *grid = grdSelectionGrid;
  grid->SetDataSource(s->DataSource());
  grid->SetEnabled(s->Enabled());
  BuildColumns();
  if (!s->GridLayout.empty()) grid->View()->ApplyLayoutText(s->GridLayout);
  s->HtmlDescription()->AssignTo(pnlDescription);
  std::vector<TvizSelectionColumn *> grouped;
  for (int i = 0; i < s->Columns()->Count(); ++i)
    if (s->Columns()->GetColumn(i)->GroupedIndex >= 0) grouped.push_back(s->Columns()->GetColumn(i));
  std::stable_sort(grouped.begin(), grouped.end(), [](auto *a, auto *b) { return a->GroupedIndex < b->GroupedIndex; });
  int g = 0;
  for (auto *c : grouped)
    if (TcxGridColumn *gc = grid->ColumnByFieldName(c->ColumnName)) gc->SetGroupIndex(g++);
  FFilterOpen = !s->HideFilterOnShow;
  BuildFilterBox();
  btnOk->SetCaption(s->OkCaption);
  btnCancel->SetCaption(s->CancelCaption);
  btnOk->SetHint(s->OkHint);
  btnOk->SetShowHint(!s->OkHint.empty());
  btnCancel->SetHint(s->CancelHint);
  btnCancel->SetShowHint(!s->CancelHint.empty());
  if (host) {
    pnlButtons->SetVisible(false);
    SetBorderStyle(bsNone);
    SetParent(host);
    SetAlign(alClient);
  } else {
    pnlButtons->SetVisible(true);
    SetAlign(alNone);
    SetParent(nullptr);
  }
}

void TvizSelectionForm::BuildColumns() {
  TvizSelection *s = FSelection;
  TvizDBGrid *grid = grdSelectionGrid;
  TcxGridTableView *view = grid->View();
  if (view->ColumnCount() == 0) {
    view->CreateAllItems();
    if (s->EnableSelectionField) {
      FCheckColumn = view->CreateColumn();
      FCheckColumn->SetName(SelectionColumnName);
      FCheckColumn->SetCaption("");
      FCheckColumn->SetWidth(25);
      FCheckColumn->SetIndex(0);
      FCheckColumn->OnGetDisplayText = [this](TcxGridColumn *, int record, std::string &text) {
        text = CheckValue(record);
      };
    }
  }
  ResetChecks();
  for (int i = 0; i < s->Columns()->Count(); ++i) {
    TvizSelectionColumn *c = s->Columns()->GetColumn(i);
    TcxGridColumn *gc = grid->ColumnByFieldName(c->ColumnName);
    if (!gc) continue;
    gc->SetIndex(std::min(i + 1, view->ColumnCount() - 1));
    gc->SetVisible(c->Visible);
    if (c->Width > 0) gc->SetWidth(c->Width);
    gc->SetCaption(c->Caption);
    gc->SetHeaderAlignmentHorz(c->HeaderAlignment);
    if (c->Sorted) gc->SetSortOrder(soAscending);
    if (c->KeyField()) grid->SetKeyField(c->ColumnName);
    if (c->SelectionColumn) grid->SetSelectedStringField(c->ColumnName);
    if (!c->DisplayFormat.empty() && IsNumericField(gc->Field())) gc->Field()->SetDisplayFormat(c->DisplayFormat);
  }
  if (s->EnableSelectionField && view->ColumnCount() > 1) view->SetFocusedColumn(view->Columns(1));
}

void TvizSelectionForm::ResetChecks() {
  TDataSet *ds = grdSelectionGrid->View()->DataSet();
  FChecks.assign(ds && ds->Active() ? ds->RecordCount() : 0, "F");
}

std::string TvizSelectionForm::CheckValue(int record) const {
  return record >= 0 && record < static_cast<int>(FChecks.size()) ? FChecks[record] : "F";
}

void TvizSelectionForm::ToggleRow(int record) {
  if (record < 0 || record >= static_cast<int>(FChecks.size())) return;
  bool allow = true;
  if (FSelection && FSelection->OnSelectItem) FSelection->OnSelectItem(this, FChecks[record] == "T", allow);
  if (!allow) return;
  FChecks[record] = FChecks[record] == "T" ? "F" : "T";
  grdSelectionGrid->View()->Changed();
}

void TvizSelectionForm::ToggleSelectedRows() {
  std::vector<int> records;
  for (int i = 0; i < grdSelectionGrid->SelectedCount(); ++i) records.push_back(grdSelectionGrid->SelectedNodeRecord(i));
  for (int r : records) ToggleRow(r);
}

void TvizSelectionForm::ClearChecks() {
  std::fill(FChecks.begin(), FChecks.end(), "F");
  grdSelectionGrid->View()->Changed();
}

void TvizSelectionForm::ApplyPreset(const std::string &fieldName, const std::string &values) {
  TvizDBGrid *grid = grdSelectionGrid;
  if (!grid->ColumnByFieldName(fieldName)) {
    MessageDlg(TranslateText("Selection field '" + fieldName + "' is not found."), mtWarning, TMsgDlgButtons{mbOK});
    return;
  }
  std::string keep = grid->SelectedStringField();
  grid->SetSelectedStringField(fieldName);
  grid->SelectValues(values);
  grid->SetSelectedStringField(keep);
  if (FSelection && FSelection->EnableSelectionField) {
    ClearChecks();
    ToggleSelectedRows();
    grid->ClearSelection();
  }
}

void TvizSelectionForm::CollectValues(TStringList &values) {
  if (!FSelection) return;
  TvizDBGrid *grid = grdSelectionGrid;
  std::vector<std::string> names;
  for (int i = 0; i < FSelection->Columns()->Count(); ++i)
    if (FSelection->Columns()->GetColumn(i)->SelectionColumn) names.push_back(FSelection->Columns()->GetColumn(i)->ColumnName);
  if (names.empty()) return;
  auto keepNotify = grid->View()->OnSelectionChanged;
  grid->View()->OnSelectionChanged = nullptr;
  struct Restore {
    TvizDBGrid *g;
    std::function<void(TObject *)> n;
    ~Restore() { g->View()->OnSelectionChanged = n; }
  } restore{grid, keepNotify};
  if (FSelection->EnableSelectionField) {
    grid->ClearSelection();
    for (int r = 0; r < static_cast<int>(FChecks.size()); ++r)
      if (FChecks[r] == "T") grid->View()->SelectRecord(r, true);
    if (grid->SelectedCount() == 0) return;
  }
  const std::string keep = grid->SelectedStringField();
  for (const auto &name : names) {
    grid->SetSelectedStringField(name);
    std::string text = grid->GetSelectedValues();
    if (!text.empty()) values.Add(name + "=" + text);
  }
  grid->SetSelectedStringField(keep);
  if (FSelection->EnableSelectionField) grid->ClearSelection();
}

void TvizSelectionForm::Requery() {
  if (!FSelection) return;
  FSelection->SetActive(false);
  FSelection->SetActive(true);
  ResetChecks();
}

// ---------------------------------------------------------------- filter box

void TvizSelectionForm::FreeFilterControls() {
  for (auto &r : FRecords) {
    delete r.Editor;
    delete r.Box;
  }
  FRecords.clear();
  for (auto &[name, box] : FGroupBoxes) delete box;
  FGroupBoxes.clear();
}

TGroupBox *TvizSelectionForm::GroupBoxOf(const std::string &groupName) const {
  for (auto &[name, box] : FGroupBoxes)
    if (name == groupName) return box;
  return nullptr;
}

TvizSelectionFormFilterRecord *TvizSelectionForm::FindRecord(const std::string &displayName) {
  for (auto &r : FRecords)
    if (r.DisplayName == displayName) return &r;
  return nullptr;
}

void TvizSelectionForm::BuildFilterBox() {
  TvizSelection *s = FSelection;
  btnShowFilter->SetHint(s->FilterHint);
  btnShowFilter->SetShowHint(true);
  FreeFilterControls();
  const int groups = s->FilterGroups()->Count();
  for (int g = 0; g < groups; ++g) {
    TvizSelectionFilterGroup *group = s->FilterGroups()->GetGroup(g);
    auto *box = new TGroupBox(this);
    box->SetParent(pnlGroupBox);
    box->SetCaption(group->GroupName());
    box->SetVisible(false);
    if (s->FilterBoxMode == fbmTopToBottom) box->SetAlign(alTop);
    else box->SetAlign(g == groups - 1 ? alClient : alLeft);
    FGroupBoxes.emplace_back(group->GroupName(), box);
    for (int i = 0; i < s->Filter()->Count(); ++i) {
      TvizSelectionFilter *f = s->Filter()->GetFilter(i);
      if (f->FilterGroup() != group->GroupName() || !f->Visible()) continue;
      TvizSelectionFormFilterRecord rec;
      rec.Filter = f;
      rec.DisplayName = f->DisplayName();
      rec.GroupBox = box;
      TButtonControl *control = nullptr;
      if (group->FilterType() == ftCheck) {
        auto *cb = new TCheckBox(this);
        cb->SetParent(box);
        cb->SetCaption(f->DisplayName());
        cb->SetChecked(f->TurnedOn());
        control = cb;
      } else {
        auto *rb = new TRadioButton(this);
        rb->SetParent(box);
        rb->SetCaption(f->DisplayName());
        rb->SetChecked(f->TurnedOn());
        control = rb;
      }
      control->SetAnchors(akTop | akRight);
      control->OnClick = [this, control](TObject *) { FilterBoxClick(control); };
      rec.Box = control;
      box->SetVisible(true);
      if (f->CustomFilter()) {
        const TFieldType t = f->CustomFilterType();
        std::string allowed;
        bool editor = true;
        switch (t) {
        case ftString: case ftFixedChar: case ftWideString: break;
        case ftSmallint: case ftInteger: case ftLargeint: allowed = "0123456789"; break;
        case ftFloat: allowed = "0123456789,."; break;
        case ftDate: allowed = "0123456789-"; break;
        case ftTime: allowed = "0123456789:"; break;
        case ftDateTime: allowed = "0123456789-:"; break;
        default: editor = false;
        }
        if (editor) {
          auto *ed = new TEdit(this);
          ed->SetParent(box);
          ed->SetAnchors(akTop | akRight);
          if (!f->Value().IsNullOrEmpty()) ed->SetText(f->Value().AsString());
          const std::string name = f->DisplayName();
          const bool live = f->CustomFilterLive() || t == ftDate || t == ftDateTime;
          ed->OnKeyPress = [this, allowed, name](TObject *, char &key) {
            if (key == '\r') {
              key = 0;
              if (auto *r = FindRecord(name)) ApplyCustomFilter(*r);
              return;
            }
            if (!allowed.empty() && allowed.find(key) == std::string::npos) key = 0;
          };
          if (live)
            ed->OnChange = [this, name](TObject *) {
              if (auto *r = FindRecord(name)) ApplyCustomFilter(*r);
            };
          rec.Editor = ed;
        }
      }
      FRecords.push_back(rec);
    }
  }
  LayoutFilterBox();
}

void TvizSelectionForm::LayoutFilterBox() {
  if (!FSelection || FLayingOut) return;
  FLayingOut = true;
  TvizSelection *s = FSelection;
  // Group boxes that received no filter go.
  for (auto it = FGroupBoxes.begin(); it != FGroupBoxes.end();) {
    if (!it->second->Visible()) {
      TGroupBox *dead = it->second;
      for (auto &r : FRecords)
        if (r.GroupBox == dead) r.GroupBox = nullptr;
      delete dead;
      it = FGroupBoxes.erase(it);
    } else {
      ++it;
    }
  }
  int W = pnlFilter->Width() - 4;
  const int S = FGroupBoxes.empty() ? W : W / static_cast<int>(FGroupBoxes.size());
  std::map<TGroupBox *, int> placed;
  bool any = false;
  int groupPanelHeight = 0;
  for (auto &r : FRecords) {
    if (!r.Box || !r.GroupBox) continue;
    TGroupBox *G = r.GroupBox;
    const int k = ++placed[G];
    G->SetHeight(0);
    int n = s->FilterColumnCount;
    if (s->FilterBoxMode == fbmLeftToRight) {
      G->SetWidth(S);
      W = G->Width();
      TvizSelectionFilterGroup *group = s->FilterGroups()->FindByName(r.Filter->FilterGroup());
      n = group ? group->VisualColumnCount() : 2;
    }
    if (n < 1) n = 1;
    const int boxHeight = r.Box->Height();
    r.Box->SetLeft((W / n) * ((k - 1) % n) + s->SpacingAbove);
    r.Box->SetTop(((k - 1) / n) * (s->SpacingBelow + boxHeight) + s->SpacingAbove);
    r.Box->SetWidth(Canvas()->TextWidth(r.Box->Caption()) + 25);
    if (r.Editor) {
      r.Editor->SetLeft(r.Box->Left() + r.Box->Width());
      r.Editor->SetTop(r.Box->Top() - 3);
      r.Editor->SetWidth((W / n) * ((k - 1) % n + 1) - r.Editor->Left() - s->SpacingBelow);
    }
    const int h = (s->SpacingBelow + boxHeight) * ((k - 1) / n + 2);
    G->SetHeight(h);
    if (s->FilterBoxMode == fbmLeftToRight) groupPanelHeight = std::max(groupPanelHeight, h);
    any = true;
  }
  pnlFilter->SetVisible(any);
  if (FFilterOpen) {
    lblFilterText->SetCaption(actShowHideFilter->Hint());
    pnlFilterCaption->SetColor(clBtnFace);
  } else {
    std::string names;
    bool on = false;
    for (int i = 0; i < s->Filter()->Count(); ++i)
      if (s->Filter()->GetFilter(i)->TurnedOn()) on = true;
    for (auto &r : FRecords)
      if (r.Box && r.Filter->TurnedOn()) names += (names.empty() ? "" : ", ") + r.DisplayName;
    lblFilterText->SetCaption(on ? s->FilteredCaption + " (" + names + ")" : s->NotFilteredCaption);
    pnlFilterCaption->SetColor(s->FilteredColor);
  }
  if (s->FilterBoxMode == fbmTopToBottom) {
    groupPanelHeight = 0;
    for (auto &[name, box] : FGroupBoxes) groupPanelHeight += box->Height();
  }
  pnlGroupBox->SetHeight(groupPanelHeight);
  pnlFilter->SetHeight(pnlFilterCaption->Height() + (FFilterOpen ? groupPanelHeight : 0) + 4);
  pnlGroupBox->SetVisible(FFilterOpen);
  FLayingOut = false;
}

void TvizSelectionForm::OpenFilter() {
  FFilterOpen = true;
  LayoutFilterBox();
}
void TvizSelectionForm::CloseFilter() {
  FFilterOpen = false;
  LayoutFilterBox();
}

void TvizSelectionForm::Resized() {
  TForm::Resized();
  if (FSelection && pnlFilter) LayoutFilterBox();
}

void TvizSelectionForm::FilterBoxClick(TButtonControl *box) {
  if (!FSelection) return;
  std::string caption = box->Caption();
  TvizSelectionFilter *f = FSelection->Filter()->FindByDisplayName(caption);
  if (!f) {
    size_t blank = caption.rfind(' ');
    if (blank != std::string::npos) f = FSelection->Filter()->FindByDisplayName(caption.substr(0, blank));
  }
  if (!f) return;
  bool checked = false;
  if (auto *cb = dynamic_cast<TCheckBox *>(box)) checked = cb->Checked();
  else if (auto *rb = dynamic_cast<TRadioButton *>(box)) checked = rb->Checked();
  f->SetTurnedOn(checked);
  // Radio groups switch the others off: show that on their boxes.
  for (auto &r : FRecords)
    if (r.Box && r.Box != box) {
      if (auto *cb = dynamic_cast<TCheckBox *>(r.Box)) cb->SetChecked(r.Filter->TurnedOn());
      else if (auto *rb = dynamic_cast<TRadioButton *>(r.Box)) rb->SetChecked(r.Filter->TurnedOn());
    }
  Requery();
  LayoutFilterBox();
}

void TvizSelectionForm::ApplyCustomFilter(TvizSelectionFormFilterRecord &rec) {
  if (!rec.Editor || !rec.Filter) return;
  try {
    rec.Filter->SetValue(Variant(rec.Editor->Text()));
    Requery();
  } catch (const std::exception &) {
    MessageDlg(TranslateText("Error trying to reactivate the filter."), mtWarning, TMsgDlgButtons{mbOK});
  }
}

// ---------------------------------------------------------------- keys, mouse, closing

void TvizSelectionForm::GridDblClick() {
  if (!Modal()) return;
  if (FSelection && FSelection->EnableSelectionField) return;
  SetModalResult(mrOk);
}

bool TvizSelectionForm::KeyDown(WORD &key, TShiftState shift) {
  if (FSelection && FSelection->SelectKey && ShortCut(key, shift) == FSelection->SelectKey && FSelection->EnableSelectionField) {
    ToggleSelectedRows();
    key = 0;
    return true;
  }
  if (Modal() && ActiveControl() == grdSelectionGrid) {
    if (key == VK_RETURN) {
      SetModalResult(mrOk);
      key = 0;
      return true;
    }
    if (key == VK_ESCAPE) {
      SetModalResult(mrCancel);
      key = 0;
      return true;
    }
  }
  return TForm::KeyDown(key, shift);
}

void TvizSelectionForm::DoShow() {
  TForm::DoShow();
  if (!FSelection) return;
  grdSelectionGrid->View()->SetHeaderColor(FSelection->HeaderColorExit);
  if (Modal() && grdSelectionGrid->CanFocus()) FocusControl(grdSelectionGrid);
}

void TvizSelectionForm::DoClose(TCloseAction &action) {
  if (FModalResult == mrOk && grdSelectionGrid->View()->FocusedRecordIndex() < 0) FModalResult = mrCancel;
  TForm::DoClose(action);
}

void TvizSelectionForm::ColumnMenu(TcxGridColumn *column) {
  FMenuColumn = column;
  std::string caption = "Uitgebreid filter voor: %s";
  if (FTranslator) FTranslator->Translate(caption, caption);
  const size_t at = caption.find("%s");
  if (column && at != std::string::npos) caption.replace(at, 2, column->Caption());
  mnuAdvancedFilter->SetCaption(caption);
  for (TMenuItem *mi : {mnuSortAsc, mnuSortDesc, mnuGroupOn, mnuAdvancedFilter}) mi->SetEnabled(column != nullptr);
}
