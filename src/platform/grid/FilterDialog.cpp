// The filter dialog of the table views: one or more conditions, each checked before any is taken.

#include <algorithm>

#include "platform/grid/cxGrid.h"
#include "platform/grid/GridTexts.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

using tl::grid::GridText;

namespace {

class TcxFilterDialog : public TForm {
  TL_CLASS(TcxFilterDialog, TForm)
public:
  TcxFilterDialog(TComponent *owner, TcxGridTableView *view, TcxGridColumn *column)
      : TForm(owner), FView(view), FColumn(column) {}

  // One condition: the first row's controls are cbColumn, cbOperator and edtValue, the rows
  // added later carry their number (cbColumn2, cbOperator2, edtValue2 ...).
  struct Row {
    TComboBox *Column = nullptr, *Operator = nullptr;
    TEdit *Value = nullptr;
    Variant Checked;
  };
  TLabel *lblHeader = nullptr, *lblColumn = nullptr, *lblOperator = nullptr, *lblValue = nullptr;
  TComboBox *cbColumn = nullptr, *cbOperator = nullptr, *cbJoin = nullptr;
  TEdit *edtValue = nullptr;
  TButton *btnOk = nullptr, *btnCancel = nullptr, *btnAddCondition = nullptr;
  std::vector<TcxGridColumn *> Columns;
  std::vector<Row> Rows;

protected:
  void CreateComponents() override {
    const auto &t = FilterDialogTexts();
    SetCaption(GridText(t.Caption));
    auto label = [this](TLabel *&l, const char *name, const std::string &text, int x, int y) {
      l = new TLabel(this);
      l->SetName(name);
      l->SetParent(this);
      l->SetCaption(GridText(text));
      l->SetBounds(x, y, 120, 16);
    };
    label(lblHeader, "lblHeader", t.Header, 8, 8);
    label(lblColumn, "lblColumn", t.ColumnLabel, 8, 32);
    label(lblOperator, "lblOperator", t.OperatorLabel, 140, 32);
    label(lblValue, "lblValue", t.ValueLabel, 280, 32);
    for (auto *c : FView->VisibleColumns())
      if (c->Filtering()) Columns.push_back(c);
    AddRow();
    cbColumn = Rows[0].Column;
    cbOperator = Rows[0].Operator;
    edtValue = Rows[0].Value;
    auto it = std::find(Columns.begin(), Columns.end(), FColumn);
    if (it != Columns.end()) cbColumn->SetItemIndex(static_cast<int>(it - Columns.begin()));
    cbJoin = NewCombo("cbJoin", 8, 0, 125);
    cbJoin->Items()->Add(GridText("and"));
    cbJoin->Items()->Add(GridText("or"));
    cbJoin->SetItemIndex(FView->Filter()->BoolOperatorKind() == fboOr ? 1 : 0);
    btnAddCondition = NewButton("btnAddCondition", tl::TranslateCaption("Add condition"), 8);
    btnAddCondition->OnClick = [this](TObject *) {
      AddRow();
      Place();
    };
    btnOk = NewButton("btnOk", GridText("OK"), 250);
    btnOk->SetDefault(true);
    btnOk->OnClick = [this](TObject *) {
      if (Check()) SetModalResult(mrOk);
    };
    btnCancel = NewButton("btnCancel", GridText("Cancel"), 335);
    btnCancel->SetModalResult(mrCancel);
    btnCancel->SetCancel(true);
    Place();
  }

private:
  TComboBox *NewCombo(const std::string &name, int x, int y, int w) {
    auto *c = new TComboBox(this);
    c->SetName(name);
    c->SetParent(this);
    c->SetStyle(csDropDownList);
    c->SetBounds(x, y, w, 21);
    return c;
  }
  TButton *NewButton(const std::string &name, const std::string &caption, int x) {
    auto *b = new TButton(this);
    b->SetName(name);
    b->SetParent(this);
    b->SetCaption(caption);
    b->SetBounds(x, 0, name == "btnAddCondition" ? 120 : 75, 25);
    return b;
  }
  void AddRow() {
    const std::string n = Rows.empty() ? "" : IntToStr(static_cast<int>(Rows.size()) + 1);
    const int y = 50 + 28 * static_cast<int>(Rows.size());
    Row r;
    r.Column = NewCombo("cbColumn" + n, 8, y, 125);
    for (auto *c : Columns) r.Column->Items()->Add(c->Caption());
    r.Column->SetItemIndex(Columns.empty() ? -1 : 0);
    r.Operator = NewCombo("cbOperator" + n, 140, y, 132);
    for (const auto &op : FilterDialogTexts().Operators) r.Operator->Items()->Add(GridText(op));
    r.Operator->SetItemIndex(0);
    r.Value = new TEdit(this);
    r.Value->SetName("edtValue" + n);
    r.Value->SetParent(this);
    r.Value->SetBounds(280, y, 130, 21);
    Rows.push_back(r);
  }
  // The join choice and the buttons go under the last condition.
  void Place() {
    const int y = 50 + 28 * static_cast<int>(Rows.size()) + 12;
    cbJoin->SetTop(y);
    cbJoin->SetVisible(FView->Filter()->Count() > 0 || Rows.size() > 1);
    btnAddCondition->SetTop(y + 40);
    btnOk->SetTop(y + 40);
    btnCancel->SetTop(y + 40);
    SetBounds(Left(), Top(), 420, y + 110);
  }
  // Every typed value must suit its column's field; otherwise the dialog stays with a message.
  bool Check() {
    for (Row &r : Rows)
      if (!Check(r)) return false;
    return true;
  }
  bool Check(Row &r) {
    if (r.Column->ItemIndex() < 0) {
      MessageDlg(tl::TranslateCaption("Choose a column to filter on."), mtWarning, TMsgDlgButtons{mbOK});
      return false;
    }
    auto op = static_cast<TcxFilterOperatorKind>(r.Operator->ItemIndex());
    std::string text = Trim(r.Value->Text());
    if (op == foBlanks || op == foNonBlanks) {
      r.Checked = Variant::Null();
      return true;
    }
    TField *f = Columns[r.Column->ItemIndex()]->Field();
    bool isText = op == foLike || op == foNotLike || op == foContains || op == foBeginsWith;
    if (!isText && f && dynamic_cast<TNumericField *>(f)) {
      double d;
      if (!TryStrToFloat(text, d)) return Refuse(r, text);
      r.Checked = d;
    } else if (!isText && f && (f->DataType() == ftDate || f->DataType() == ftDateTime)) {
      TDateTime dt;
      if (!TryStrToDate(text, dt)) return Refuse(r, text);
      r.Checked = Variant::FromDate(dt);
    } else {
      r.Checked = text;
    }
    return true;
  }
  bool Refuse(Row &r, const std::string &text) {
    MessageDlg(Format(tl::TranslateCaption("'%s' is not a valid value for %s."), {text, r.Column->Text()}), mtWarning, TMsgDlgButtons{mbOK});
    return false;
  }
  TcxGridTableView *FView;
  TcxGridColumn *FColumn;
};

TL_IMPLEMENT_CLASS(TcxFilterDialog, TForm)

} // namespace

TcxFilterDialogTexts &FilterDialogTexts() {
  static TcxFilterDialogTexts t;
  return t;
}

bool ShowFilterDialog(TcxGridTableView *view, TcxGridColumn *column) {
  if (!view) return false;
  auto *dlg = TCustomForm::Create<TcxFilterDialog>(nullptr, view, column);
  bool ok = false;
  try {
    if (dlg->ShowModal() == mrOk && dlg->cbColumn->ItemIndex() >= 0) {
      auto *filter = view->Filter();
      filter->BeginUpdate();
      if (dlg->cbJoin->Visible()) filter->SetBoolOperatorKind(dlg->cbJoin->ItemIndex() == 1 ? fboOr : fboAnd);
      for (const auto &r : dlg->Rows)
        filter->AddItem(dlg->Columns[r.Column->ItemIndex()], static_cast<TcxFilterOperatorKind>(r.Operator->ItemIndex()),
                        r.Checked, Trim(r.Value->Text()));
      filter->SetActive(true);
      filter->EndUpdate();
      ok = true;
    }
  } catch (...) {
    dlg->Free();
    throw;
  }
  dlg->Free();
  return ok;
}
