#include "platform/vcl/CheckLst.h"

#include <QWidget>
#include <QListWidget>

#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/Forms.h"

using namespace tl::vcl;

TL_IMPLEMENT_COMPONENT(TCheckListBox, TCustomListBox)

TCheckListBox::TCheckListBox(TComponent *AOwner) : TCustomListBox(AOwner) {}
TCheckListBox::~TCheckListBox() { ReleaseNativeHooks(); }

TCheckBoxState TCheckListBox::State(int index) const {
  if (index < 0 || index >= FItems->Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return static_cast<size_t>(index) < FStates.size() ? FStates[static_cast<size_t>(index)] : cbUnchecked;
}
void TCheckListBox::SetState(int index, TCheckBoxState s) {
  if (index < 0 || index >= FItems->Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  FStates.resize(static_cast<size_t>(FItems->Count()), cbUnchecked);
  FStates[static_cast<size_t>(index)] = s;
  Changed(chOther);
}
bool TCheckListBox::ItemEnabled(int index) const {
  if (index < 0 || index >= FItems->Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return static_cast<size_t>(index) >= FItemEnabled.size() || FItemEnabled[static_cast<size_t>(index)];
}
void TCheckListBox::SetItemEnabled(int index, bool v) {
  if (index < 0 || index >= FItems->Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  FItemEnabled.resize(static_cast<size_t>(FItems->Count()), true);
  FItemEnabled[static_cast<size_t>(index)] = v;
  Changed(chOther);
}
void TCheckListBox::CheckAll(TCheckBoxState s) {
  FStates.assign(static_cast<size_t>(FItems->Count()), s);
  Changed(chOther);
}
void TCheckListBox::UserToggle(int index) {
  if (!FEnabled || !ItemEnabled(index)) return;
  TCheckBoxState s = State(index);
  s = s == cbUnchecked ? (FAllowGrayed ? cbGrayed : cbChecked) : s == cbGrayed ? cbChecked : cbUnchecked;
  SetState(index, s);
  if (OnClickCheck) OnClickCheck(this);
}
void TCheckListBox::ItemsChanged() {
  FStates.resize(static_cast<size_t>(FItems->Count()), cbUnchecked);
  FItemEnabled.resize(static_cast<size_t>(FItems->Count()), true);
  TCustomListBox::ItemsChanged();
}
void *TCheckListBox::CreateWidget(void *parentWidget) {
  auto *lw = static_cast<QListWidget *>(TCustomListBox::CreateWidget(parentWidget));
  QObject::connect(lw, &QListWidget::itemChanged, NativeHooks(this), [this, lw](QListWidgetItem *item) {
    if (FSyncing) return;
    int row = lw->row(item);
    Qt::CheckState want = State(row) == cbChecked ? Qt::Checked : State(row) == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked;
    if (item->checkState() == want) return;
    RunGuarded(this, [&] { UserToggle(row); });
  });
  return lw;
}
void TCheckListBox::UpdateWidget(unsigned changes) {
  TCustomListBox::UpdateWidget(changes);
  auto *lw = qobject_cast<QListWidget *>(ExistingWidget(this));
  if (!lw || !(changes & chOther)) return;
  FSyncing = true;
  for (int i = 0; i < lw->count() && i < FItems->Count(); ++i) {
    QListWidgetItem *it = lw->item(i);
    it->setFlags((it->flags() | Qt::ItemIsUserCheckable) & ~(ItemEnabled(i) ? Qt::NoItemFlags : Qt::ItemIsEnabled));
    TCheckBoxState s = State(i);
    it->setCheckState(s == cbChecked ? Qt::Checked : s == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
  }
  FSyncing = false;
}
