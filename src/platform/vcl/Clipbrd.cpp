#include "platform/vcl/Clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>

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
