// The filter dialog of the table views: one condition at a time, checked before it is taken.

#include <algorithm>

#include "platform/grid/cxGrid.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace {

class TcxFilterDialog : public TForm {
  TL_CLASS(TcxFilterDialog, TForm)
public:
  TcxFilterDialog(TComponent *owner, TcxGridTableView *view, TcxGridColumn *column)
      : TForm(owner), FView(view), FColumn(column) {}

  TLabel *lblHeader = nullptr, *lblColumn = nullptr, *lblOperator = nullptr, *lblValue = nullptr;
  TComboBox *cbColumn = nullptr, *cbOperator = nullptr, *cbJoin = nullptr;
  TEdit *edtValue = nullptr;
  TButton *btnOk = nullptr, *btnCancel = nullptr;
  std::vector<TcxGridColumn *> Columns;
  Variant Value;

protected:
  void CreateComponents() override {
    const auto &t = FilterDialogTexts();
    SetCaption(t.Caption);
    SetBounds(0, 0, 420, 200);
    auto label = [this](TLabel *&l, const char *name, const std::string &text, int x, int y) {
      l = new TLabel(this);
      l->SetName(name);
      l->SetParent(this);
      l->SetCaption(text);
      l->SetBounds(x, y, 120, 16);
    };
    auto combo = [this](TComboBox *&c, const char *name, int x, int y, int w) {
      c = new TComboBox(this);
      c->SetName(name);
      c->SetParent(this);
      c->SetStyle(csDropDownList);
      c->SetBounds(x, y, w, 21);
    };
    label(lblHeader, "lblHeader", t.Header, 8, 8);
    label(lblColumn, "lblColumn", t.ColumnLabel, 8, 32);
    label(lblOperator, "lblOperator", t.OperatorLabel, 140, 32);
    label(lblValue, "lblValue", t.ValueLabel, 280, 32);
    combo(cbColumn, "cbColumn", 8, 50, 125);
    combo(cbOperator, "cbOperator", 140, 50, 132);
    edtValue = new TEdit(this);
    edtValue->SetName("edtValue");
    edtValue->SetParent(this);
    edtValue->SetBounds(280, 50, 130, 21);
    combo(cbJoin, "cbJoin", 8, 90, 125);
    cbJoin->Items()->Add("and");
    cbJoin->Items()->Add("or");
    cbJoin->SetItemIndex(FView->Filter()->BoolOperatorKind() == fboOr ? 1 : 0);
    cbJoin->SetVisible(FView->Filter()->Count() > 0);
    for (auto *c : FView->VisibleColumns())
      if (c->Filtering()) {
        Columns.push_back(c);
        cbColumn->Items()->Add(c->Caption());
      }
    auto it = std::find(Columns.begin(), Columns.end(), FColumn);
    cbColumn->SetItemIndex(it == Columns.end() ? (Columns.empty() ? -1 : 0) : static_cast<int>(it - Columns.begin()));
    for (const auto &op : t.Operators) cbOperator->Items()->Add(op);
    cbOperator->SetItemIndex(0);
    btnOk = new TButton(this);
    btnOk->SetName("btnOk");
    btnOk->SetParent(this);
    btnOk->SetCaption("OK");
    btnOk->SetBounds(250, 130, 75, 25);
    btnOk->SetDefault(true);
    btnOk->OnClick = [this](TObject *) {
      if (Check()) SetModalResult(mrOk);
    };
    btnCancel = new TButton(this);
    btnCancel->SetName("btnCancel");
    btnCancel->SetParent(this);
    btnCancel->SetCaption("Cancel");
    btnCancel->SetBounds(335, 130, 75, 25);
    btnCancel->SetModalResult(mrCancel);
    btnCancel->SetCancel(true);
  }

private:
  // The typed value must suit the column's field; otherwise the dialog stays with a message.
  bool Check() {
    if (cbColumn->ItemIndex() < 0) {
      MessageDlg(tl::TranslateCaption("Choose a column to filter on."), mtWarning, TMsgDlgButtons{mbOK});
      return false;
    }
    auto op = static_cast<TcxFilterOperatorKind>(cbOperator->ItemIndex());
    std::string text = Trim(edtValue->Text());
    if (op == foBlanks || op == foNonBlanks) {
      Value = Variant::Null();
      return true;
    }
    TField *f = Columns[cbColumn->ItemIndex()]->Field();
    bool isText = op == foLike || op == foNotLike || op == foContains || op == foBeginsWith;
    if (!isText && f && dynamic_cast<TNumericField *>(f)) {
      double d;
      if (!TryStrToFloat(text, d)) return Refuse(text);
      Value = d;
    } else if (!isText && f && (f->DataType() == ftDate || f->DataType() == ftDateTime)) {
      TDateTime dt;
      if (!TryStrToDate(text, dt)) return Refuse(text);
      Value = Variant::FromDate(dt);
    } else {
      Value = text;
    }
    return true;
  }
  bool Refuse(const std::string &text) {
    MessageDlg(Format(tl::TranslateCaption("'%s' is not a valid value for %s."), {text, cbColumn->Text()}), mtWarning, TMsgDlgButtons{mbOK});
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
      filter->AddItem(dlg->Columns[dlg->cbColumn->ItemIndex()], static_cast<TcxFilterOperatorKind>(dlg->cbOperator->ItemIndex()),
                      dlg->Value, Trim(dlg->edtValue->Text()));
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
