#include "ui/freefields/Frm_NewFieldGroupRecordAtItems.h"

#include <algorithm>

#include "db/DbTransaction.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "ui/FormResources.h"
#include "ui/freefields/DM_VrijeVeldenEnSchermenBeheer.h"
#include "ui/freefields/un_FreeFields.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TfrmNewFieldGroupRecordAtItems, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmNewFieldGroupRecordAtItems, frmNewFieldGroupRecordAtItems)

namespace {
constexpr int kRow = 26;
constexpr int kControlWidth = 305;

void FillLines(TStrings *target, const std::string &lines) {
  target->Clear();
  TStringList l;
  l.SetText(lines);
  for (int i = 0; i < l.Count(); ++i) target->Add(l[i]);
}
} // namespace

TfrmNewFieldGroupRecordAtItems::TfrmNewFieldGroupRecordAtItems(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
TfrmNewFieldGroupRecordAtItems::~TfrmNewFieldGroupRecordAtItems() = default;

void TfrmNewFieldGroupRecordAtItems::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(sbFields, "sbFields");
  OnCloseQuery = [this](TObject *s, bool &c) { FormCloseQuery(s, c); };
}

void TfrmNewFieldGroupRecordAtItems::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  SetHeader(TranslateText("Invoegen / Wijzigen record."),
            TranslateText("U kunt hier een nieuwe record maken of een bestaande record wijzigen."));
  FDM = TDMQuorvanel::Create<TdmVrijeVeldenEnSchermenBeheer>(nullptr);
}

void TfrmNewFieldGroupRecordAtItems::FormDestroy(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormDestroy(Sender);
  if (FDM) FDM->Free();
  FDM = nullptr;
}

void TfrmNewFieldGroupRecordAtItems::FormShow(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormShow(Sender);
  BuildControls();
  if (EditMode) LoadRecord();
}

TControl *TfrmNewFieldGroupRecordAtItems::FieldControl(int Index) const {
  return dynamic_cast<TControl *>(FindComponent("Comp" + std::to_string(Index)));
}

void TfrmNewFieldGroupRecordAtItems::BuildControls() {
  Controls.clear();
  FKinds.clear();
  const auto ids = tl::freefields::CommaEntries(FieldIds);
  std::vector<TFreeField> fields(ids.size());
  for (size_t i = 0; i < ids.size(); ++i) fields[i].Load(StrToInt(ids[i]));
  // Labels first: the widest decides where the controls start.
  int widest = 0, memosBefore = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    auto *l = new TLabel(this);
    l->SetParent(sbFields);
    l->SetCaption(fields[i].Name);
    l->SetLeft(40);
    l->SetTop(static_cast<int>(i) * kRow + 24 + memosBefore * kRow);
    widest = std::max(widest, l->Width());
    if (fields[i].Kind == ffkMemo) ++memosBefore;
  }
  memosBefore = 0;
  int bottom = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    const TFreeField &f = fields[i];
    const int top = static_cast<int>(i) * kRow + 20 + memosBefore * kRow;
    int extra = 0;
    TControl *c = nullptr;
    switch (f.Kind) {
    case ffkText:
    case ffkNumeric:
      c = new TEdit(this);
      break;
    case ffkBoolean: {
      auto *b = new TCheckBox(this);
      b->SetCaption("");
      c = b;
      extra = 2;
      break;
    }
    case ffkMemo: {
      auto *m = new TMemo(this);
      m->SetHeight(m->Height() - 47);
      m->SetScrollBars(ssVertical);
      c = m;
      break;
    }
    case ffkDate: {
      auto *d = new TDateTimePicker(this);
      d->SetDate(Date());
      c = d;
      break;
    }
    case ffkDocument:
      c = new TFilenameEdit(this);
      break;
    case ffkLookup:
    case ffkMasterList: {
      auto *cb = new TComboBox(this);
      cb->SetStyle(csDropDownList);
      FillLines(cb->Items(), f.Kind == ffkLookup ? FDM->StandardValueTexts(f.Id) : FDM->MasterListValues(f.Ident));
      c = cb;
      break;
    }
    default:
      c = new TPanel(this);
      break;
    }
    c->SetName("Comp" + std::to_string(i));
    if (auto *e = dynamic_cast<TCustomEdit *>(c)) e->SetText("");
    if (auto *p = dynamic_cast<TPanel *>(c)) p->SetCaption("");
    if (auto *w = dynamic_cast<TWinControl *>(c)) w->SetParent(sbFields);
    c->SetTop(top + extra);
    c->SetLeft(widest + 50);
    c->SetWidth(kControlWidth);
    Controls.push_back({c->Name(), f.Id, ""});
    FKinds.push_back(f.Kind);
    bottom = top + extra;
    if (f.Kind == ffkMemo) ++memosBefore;
  }
  SetWidth(widest + 395);
  const int height = pnlHeader->Height() + pnlButtons->Height() + bottom + 75;
  if (height < Height()) SetHeight(height);
  const int middle = pnlButtons->Width() / 2;
  btnOk->SetLeft(middle - 10 - btnOk->Width());
  btnCancel->SetLeft(middle + 10);
}

void TfrmNewFieldGroupRecordAtItems::LoadRecord() {
  for (size_t i = 0; i < Controls.size(); ++i) {
    TFreeFieldValue v;
    v.LoadFieldMasterGroup(Controls[i].FieldId, Master, RecordNumber);
    Controls[i].LoadedValue = v.Value;
    TControl *c = FieldControl(static_cast<int>(i));
    if (v.Id == 0) continue; // no value at this record: the control stays as built
    if (auto *m = dynamic_cast<TMemo *>(c)) {
      m->Lines()->Assign(&v.MemoLines);
      Controls[i].LoadedValue = v.MemoLines.Text();
    } else if (auto *cb = dynamic_cast<TComboBox *>(c)) {
      cb->SetItemIndex(cb->Items()->IndexOf(v.Value));
    } else if (auto *d = dynamic_cast<TDateTimePicker *>(c)) {
      if (!v.Value.empty()) d->SetDate(StrToDate(v.Value));
    } else if (auto *b = dynamic_cast<TCheckBox *>(c)) {
      b->SetChecked(v.Value == "T");
    } else if (auto *e = dynamic_cast<TCustomEdit *>(c)) {
      e->SetText(v.Value);
    }
  }
}

void TfrmNewFieldGroupRecordAtItems::FormCloseQuery(TObject *, bool &CanClose) {
  if (ModalResult() == mrOk) WriteRecord();
}

void TfrmNewFieldGroupRecordAtItems::WriteRecord() {
  // All values of the record are written together, or none when one fails.
  tl::db::TTransactionScope tx;
  const int next = FDM->MaxRecordNumber(Master, GroupId) + 1;
  for (size_t i = 0; i < Controls.size(); ++i) {
    TFreeFieldValue v;
    v.LoadFieldMasterGroup(Controls[i].FieldId, Master, RecordNumber);
    const bool loaded = v.Id != 0;
    v.Master = Master;
    v.FieldId = Controls[i].FieldId;
    v.Standard = false;
    v.InMemo = false;
    TControl *c = FieldControl(static_cast<int>(i));
    bool memo = false;
    std::string now;
    if (auto *m = dynamic_cast<TMemo *>(c)) {
      memo = true;
      v.InMemo = true;
      v.MemoLines.Assign(m->Lines());
      now = m->Lines()->Text();
    } else if (auto *cb = dynamic_cast<TComboBox *>(c)) {
      now = cb->Text();
    } else if (auto *d = dynamic_cast<TDateTimePicker *>(c)) {
      now = DateToStr(d->Date());
    } else if (auto *b = dynamic_cast<TCheckBox *>(c)) {
      now = b->Checked() ? "T" : "";
    } else if (auto *e = dynamic_cast<TCustomEdit *>(c)) {
      now = e->Text();
    }
    if (!memo) v.Value = now;
    const bool empty = memo ? v.MemoLines.Count() == 0 : now.empty();
    if (EditMode) {
      if (!loaded) {
        if (!empty) {
          v.GroupNumber = RecordNumber;
          v.Insert();
        }
      } else if (memo) {
        if (empty)
          v.Delete();
        else if (now != Controls[i].LoadedValue)
          v.Update();
      } else if (empty) {
        v.Delete();
      } else if (now != Controls[i].LoadedValue) {
        v.Update();
      }
    } else if (!empty) {
      v.GroupNumber = next;
      v.Insert();
    }
  }
  tx.Commit();
}
