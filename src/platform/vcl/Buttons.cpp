#include "platform/vcl/Buttons.h"

#include <QWidget>
#include <QToolButton>

#include <QImage>
#include <QPixmap>
#include <QIcon>

#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/Forms.h"

using namespace tl::vcl;

TL_IMPLEMENT_COMPONENT(TSpeedButton, TGraphicControl)
TL_IMPLEMENT_COMPONENT(TBitBtn, TButton)

TSpeedButton::TSpeedButton(TComponent *AOwner) : TGraphicControl(AOwner) {
  FWidth = 23;
  FHeight = 22;
}
TSpeedButton::~TSpeedButton() { ReleaseNativeHooks(); }

void TSpeedButton::SetDown(bool v) {
  if (v == FDown) return;
  if (FGroupIndex == 0) v = false;
  if (!v && FDown && !FAllowAllUp) {
    // The last button down of a group stays down unless all may be up.
    bool otherDown = false;
    if (FParent)
      for (auto *c : FParent->ControlList())
        if (auto *sb = dynamic_cast<TSpeedButton *>(c); sb && sb != this && sb->FGroupIndex == FGroupIndex && sb->FDown)
          otherDown = true;
    if (!otherDown) return;
  }
  FDown = v;
  if (v && FParent)
    for (auto *c : FParent->ControlList())
      if (auto *sb = dynamic_cast<TSpeedButton *>(c); sb && sb != this && sb->FGroupIndex == FGroupIndex && sb->FDown) {
        sb->FDown = false;
        sb->Changed(chOther);
      }
  Changed(chOther);
}

void TSpeedButton::Click() {
  if (FGroupIndex > 0) {
    if (FDown && FAllowAllUp) {
      FDown = false;
      Changed(chOther);
    } else {
      SetDown(true);
    }
  }
  TGraphicControl::Click();
}

void *TSpeedButton::CreateWidget(void *parentWidget) {
  auto *b = new QToolButton(static_cast<QWidget *>(parentWidget));
  b->setFocusPolicy(Qt::NoFocus);
  QObject::connect(b, &QToolButton::clicked, NativeHooks(this), [this] {
    RunGuarded(this, [&] { Click(); });
    Changed(chOther);
  });
  return b;
}
void TSpeedButton::UpdateWidget(unsigned changes) {
  TGraphicControl::UpdateWidget(changes);
  auto *b = qobject_cast<QToolButton *>(ExistingWidget(this));
  if (!b) return;
  if (changes & chText) b->setText(QStr(DisplayText()));
  if (changes & chOther) {
    b->setCheckable(FGroupIndex > 0);
    b->setChecked(FDown);
    b->setAutoRaise(FFlat);
    if (!FGlyph.Empty()) b->setIcon(QIcon(QPixmap::fromImage(ImageOf(&FGlyph))));
    b->setToolButtonStyle(FGlyph.Empty() ? Qt::ToolButtonTextOnly
                                         : (FText.empty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon));
  }
}

TBitBtn::TBitBtn(TComponent *AOwner) : TButton(AOwner) {}
void TBitBtn::SetKind(TBitBtnKind k) {
  FKind = k;
  struct KindInfo {
    const char *Caption;
    TModalResult Result;
  };
  static const KindInfo infos[] = {{"", mrNone},        {"OK", mrOk},        {"Cancel", mrCancel}, {"&Help", mrNone},
                                   {"&Yes", mrYes},     {"&No", mrNo},       {"&Close", mrNone},   {"Abort", mrAbort},
                                   {"&Retry", mrRetry}, {"&Ignore", mrIgnore}, {"&All", mrAll}};
  if (k == bkCustom) return;
  SetCaption(infos[k].Caption);
  SetModalResult(infos[k].Result);
  if (k == bkOK || k == bkYes) SetDefault(true);
  if (k == bkCancel || k == bkNo) SetCancel(true);
}
