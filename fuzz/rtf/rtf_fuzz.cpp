// Any bytes handed to the RTF reader must read without a crash, a hang or a leak, and what the
// writer makes of the result must read back to a document that writes the same bytes again.

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/rtf/Rtf.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication *app = new QGuiApplication(*argc, *argv);
  (void)app;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  // Not every input starts like RTF: give half of them the header.
  if (size > 0 && (data[0] & 1)) text = "{\\rtf1\\ansi " + text.substr(1);
  QTextDocument doc;
  if (!tl::rtf::ReadRtf(text, doc)) return 0;
  std::string once = tl::rtf::WriteRtf(doc);
  QTextDocument back;
  if (!tl::rtf::ReadRtf(once, back)) abort();
  std::string twice = tl::rtf::WriteRtf(back);
  QTextDocument third;
  tl::rtf::ReadRtf(twice, third);
  // The first pass may settle a list indent or an empty font table; from then on it is stable.
  if (tl::rtf::WriteRtf(third) != twice) abort();
  (void)tl::rtf::RtfToPlainText(text);
  return 0;
}
