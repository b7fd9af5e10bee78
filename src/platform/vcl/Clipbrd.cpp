#include "platform/vcl/Clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/vcl/CanvasImpl.h"
#include "platform/vcl/Graphics.h"

namespace {
QClipboard *System() { return qApp ? QGuiApplication::clipboard() : nullptr; }
} // namespace

std::string TClipboard::AsText() const {
  QClipboard *cb = System();
  return cb ? cb->text().toStdString() : std::string();
}
void TClipboard::SetAsText(const std::string &text) {
  if (QClipboard *cb = System()) cb->setText(QString::fromStdString(text));
}
bool TClipboard::HasText() const {
  QClipboard *cb = System();
  return cb && !cb->text().isEmpty();
}
void TClipboard::Clear() {
  if (QClipboard *cb = System()) cb->clear();
}

TL_IMPLEMENT_CLASS(TClipboard, TPersistent)

namespace {
QImage ClipboardImage() {
  QClipboard *cb = System();
  const QMimeData *data = cb ? cb->mimeData() : nullptr;
  if (!data || !data->hasImage()) return QImage();
  return cb->image();
}
} // namespace

bool TClipboard::HasFormat(unsigned format) const {
  switch (format) {
  case CF_TEXT:
  case CF_UNICODETEXT: return HasText();
  case CF_BITMAP: return !ClipboardImage().isNull();
  default: return false;
  }
}

void TClipboard::Assign(const TPersistent *source) {
  const TGraphic *g = dynamic_cast<const TGraphic *>(source);
  if (auto *p = dynamic_cast<const TPicture *>(source)) g = p->Graphic();
  else if (!g) {
    TPersistent::Assign(source);
    return;
  }
  QClipboard *cb = System();
  if (!cb) return;
  if (!g || g->Empty()) cb->clear();
  else cb->setImage(tl::vcl::ImageOf(g));
}

void TClipboard::AssignTo(TPersistent *dest) const {
  auto *g = dynamic_cast<TGraphic *>(dest);
  auto *p = dynamic_cast<TPicture *>(dest);
  if (!g && !p) {
    TPersistent::AssignTo(dest);
    return;
  }
  const QImage image = ClipboardImage();
  if (image.isNull()) throw EConvertError("The clipboard holds no picture");
  TBitmap bitmap;
  tl::vcl::ImageOf(&bitmap) = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (g) g->Assign(&bitmap);
  else p->SetGraphic(&bitmap);
}

TClipboard *Clipboard() {
  static TClipboard clipboard;
  return &clipboard;
}

TShiftState CurrentShiftState() {
  if (!qApp) return 0;
  const Qt::KeyboardModifiers k = QGuiApplication::keyboardModifiers();
  const Qt::MouseButtons m = QGuiApplication::mouseButtons();
  TShiftState s = 0;
  if (k & Qt::ShiftModifier) s |= ssShift;
  if (k & Qt::ControlModifier) s |= ssCtrl;
  if (k & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::LeftButton) s |= ssLeft;
  if (m & Qt::RightButton) s |= ssRight;
  if (m & Qt::MiddleButton) s |= ssMiddle;
  return s;
}
