#include "reports/data/ui/QvReportParams.h"

#include "platform/rtl/TypInfo.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_COMPONENT(TQvRPCheckBox, TCheckBox)
TL_IMPLEMENT_COMPONENT(TQvRICheckBox, TCheckBox)
TL_IMPLEMENT_COMPONENT(TQvRPRadioGroup, TRadioGroup)
TL_IMPLEMENT_COMPONENT(TQvRPEdit, TEdit)
TL_REGISTER_CLASS(TQvRPCheckBox)
TL_REGISTER_CLASS(TQvRICheckBox)
TL_REGISTER_CLASS(TQvRPRadioGroup)
TL_REGISTER_CLASS(TQvRPEdit)

namespace {

// A control that goes leaves its parameter without control.
void Forget(TReportParam *p, TControl *c) {
  if (p && p->Control == c) {
    p->Control = nullptr;
    p->OnChange = nullptr;
    p->OnDestroy = nullptr;
  }
}

} // namespace

TQvRPCheckBox::~TQvRPCheckBox() { Forget(ReportParam, this); }
TQvRPRadioGroup::~TQvRPRadioGroup() { Forget(ReportParam, this); }
TQvRPEdit::~TQvRPEdit() { Forget(ReportParam, this); }

namespace {

constexpr int kItemHeight = 17, kItemSpacing = 2, kMargins = 4;

// The control shows what its parameter holds.
void Show(TReportParam &p) {
  auto *c = dynamic_cast<TControl *>(p.Control);
  if (!c) return;
  c->SetEnabled(p.Enabled);
  if (auto *box = dynamic_cast<TQvRPCheckBox *>(c)) {
    if (box->Checked() != p.Checked) box->SetChecked(p.Checked);
  } else if (auto *group = dynamic_cast<TQvRPRadioGroup *>(c)) {
    // The group's buttons keep their own enabled state.
    for (int i = 0; i < group->ButtonCount(); ++i) group->Buttons(i)->SetEnabled(p.Enabled);
    if (group->ItemIndex() != p.Value) group->SetItemIndex(p.Value);
  } else if (auto *edit = dynamic_cast<TQvRPEdit *>(c)) {
    if (edit->Text() != p.Text) edit->SetText(p.Text);
  }
}

TControl *MakeControl(const std::string &className, TComponent *owner) {
  const TMetaClass *cls = GetClass(className);
  if (!cls || !cls->IsCreatable() || !cls->InheritsFrom(TControl::StaticClass())) return nullptr;
  return static_cast<TControl *>(cls->Create(owner));
}

} // namespace

void MakeReportParamControls(TReportParamList *list, TWinControl *parent, int &top, TNotifyEvent onCheckBoxClick,
                             TNotifyEvent onControlClick) {
  if (!list) return;
  TComponent *owner = parent->Owner();
  for (int i = 0; i < list->Count(); ++i) {
    TReportParam *p = list->Param(i);
    if (!p) continue;
    TControl *control = nullptr;
    try {
      control = MakeControl(p->ControlClass, owner);
    } catch (const Exception &) {
      control = nullptr; // a control that cannot be made leaves the parameter without one
    }
    if (!control) continue;
    const std::string name = p->ControlClass + "_RP" + std::to_string(top);
    if (!owner || !owner->FindComponent(name)) control->SetName(name);
    control->SetParent(parent);
    control->SetEnabled(false);
    control->SetBounds(25, top, parent->Width() - 25 - 2, control->Height());
    p->Control = control;
    if (auto *box = dynamic_cast<TQvRPCheckBox *>(control)) {
      box->ReportParam = p;
      box->SetCaption(p->Caption);
      box->SetHint(p->Caption);
      box->SetChecked(p->Checked);
      box->OnClick = onCheckBoxClick ? onCheckBoxClick : TNotifyEvent(UpdateParamFromCheckBox);
      top += 20;
    } else if (auto *group = dynamic_cast<TQvRPRadioGroup *>(control)) {
      group->ReportParam = p;
      group->SetCaption(p->ShowCaption ? p->Caption : "");
      for (auto &item : p->Items) group->Items()->Add(item);
      group->SetColumns(p->Columns);
      group->SetItemIndex(p->Value);
      group->OnClick = onControlClick ? onControlClick : TNotifyEvent(UpdateParamFromControl);
      const int columns = p->Columns > 0 ? p->Columns : 1;
      const int rows = (static_cast<int>(p->Items.size()) + columns - 1) / columns;
      int height = rows * (kItemHeight + kItemSpacing) + kMargins + 14;
      if (!p->ShowCaption) height -= 5;
      group->SetHeight(height);
      top = group->Top() + group->Height() + 7;
    } else if (auto *edit = dynamic_cast<TQvRPEdit *>(control)) {
      edit->ReportParam = p;
      auto *label = new TLabel(owner);
      if (!owner || !owner->FindComponent("lbl" + name)) label->SetName("lbl" + name);
      label->SetParent(parent);
      label->SetEnabled(false);
      label->SetAutoSize(true);
      label->SetCaption(p->Caption);
      label->SetLeft(25);
      label->SetTop(top + 3);
      edit->SetLeft(label->Left() + label->Width() + 5);
      edit->SetWidth(parent->Width() - edit->Left() + 2);
      edit->SetHeight(25);
      edit->SetText(p->Text);
      edit->OnChange = [edit](TObject *) {
        if (edit->ReportParam) edit->ReportParam->Text = edit->Text();
      };
      top += 25;
    } else {
      top += 20; // a combo box only takes its room
    }
    p->OnChange = [](TReportParam &param) { Show(param); };
    // A parameter that goes first leaves its control without parameter.
    p->OnDestroy = [](TReportParam &param) {
      if (auto *b = dynamic_cast<TQvRPCheckBox *>(param.Control)) b->ReportParam = nullptr;
      else if (auto *g = dynamic_cast<TQvRPRadioGroup *>(param.Control)) g->ReportParam = nullptr;
      else if (auto *e = dynamic_cast<TQvRPEdit *>(param.Control)) e->ReportParam = nullptr;
    };
  }
}

void UpdateParamFromCheckBox(TObject *Sender) {
  auto *box = dynamic_cast<TQvRPCheckBox *>(Sender);
  if (box && box->ReportParam) box->ReportParam->SetChecked(box->Checked());
}

void UpdateParamFromControl(TObject *Sender) {
  auto *group = dynamic_cast<TQvRPRadioGroup *>(Sender);
  if (group && group->ReportParam) group->ReportParam->Value = group->ItemIndex();
}
