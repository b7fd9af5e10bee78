#include "platform/vcl/Icons.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <map>
#include <mutex>

#include "platform/vcl/CanvasImpl.h"
#include "platform/vcl/Graphics.h"


namespace tl::vcl {

namespace {
// The numbers the resources use. The record commands keep the numbers they had in the shared
// standard list (63, 64, 76); the module bar's pictures follow from 100 on.
const std::map<int, const char *> &Numbering() {
  static const std::map<int, const char *> names = {
      // record commands and editing
      {1, "document-save"},
      {2, "edit-cut"},
      {3, "edit-copy"},
      {4, "edit-paste"},
      {5, "document-print"},
      {6, "document-print-preview"},
      {7, "edit-undo"},
      {8, "view-refresh"},
      {9, "edit-find"},
      {10, "go-first"},
      {11, "go-previous"},
      {12, "go-next"},
      {13, "go-last"},
      {14, "window-new"},
      {15, "window-close"},
      {16, "document-open"},
      {17, "document-send"},
      {18, "edit-find-replace"},
      {19, "view-sort-ascending"},
      {20, "zoom-fit-best"},
      {63, "document-properties"},
      {64, "edit-delete"},
      {76, "document-new"},
      // the modules of the main window's bar
      {100, "go-home"},
      {101, "system-users"},
      {102, "emblem-documents"},
      {103, "task-due"},
      {104, "document-send"},
      {105, "user-info"},
      {106, "dialog-warning"},
      {107, "appointment-new"},
      {108, "face-sick"},
      {109, "appointment-soon"},
      {110, "task-past-due"},
      {111, "emblem-favorite"},
      {112, "media-playlist-repeat"},
      {113, "accessories-calculator"},
      {114, "applications-utilities"},
      {115, "emblem-package"},
      {116, "applications-office"},
      {117, "applications-science"},
      {118, "applications-accessories"},
      {119, "address-book-new"},
      {120, "mail-mark-important"},
      {121, "mail-send-receive"},
      {122, "preferences-desktop"},
      {123, "user-available"},
      {124, "preferences-system"},
      {125, "help-browser"},
      {126, "mail-message-new"},
      {127, "system-shutdown"},
  };
  return names;
}

const char *const kThemeRoot = "/usr/share/icons/Adwaita";
} // namespace

std::string StandardIconName(int index) {
  auto it = Numbering().find(index);
  return it == Numbering().end() ? std::string() : it->second;
}

std::string StandardIconFile(int index, int size) {
  // Tool bars ask for their buttons' files every time they are laid out: the answers are kept
  // (the icon set does not change while the program runs).
  static std::mutex lock;
  static std::map<std::pair<int, int>, std::string> known;
  std::lock_guard<std::mutex> guard(lock);
  if (auto it = known.find({index, size}); it != known.end()) return it->second;
  std::string found;
  const std::string name = StandardIconName(index);
  // The set's coloured pictures come at 24 and 48 pixels; the nearest larger one is scaled.
  for (int have : {24, 48, 256}) {
    if (name.empty()) break;
    if (have < size && have != 256) continue;
    const std::string file = std::string(kThemeRoot) + "/" + std::to_string(have) + "x" + std::to_string(have) + "/legacy/" + name + ".png";
    if (QFile::exists(QString::fromStdString(file))) {
      found = file;
      break;
    }
  }
  known.emplace(std::make_pair(index, size), found);
  return found;
}

void SetProgramIcon(const TGraphic *picture) {
  if (!picture || picture->Empty() || !qApp) return;
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(ImageOf(picture))));
}

} // namespace tl::vcl
