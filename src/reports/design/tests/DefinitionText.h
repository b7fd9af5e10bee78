#pragma once
// A report made in a test as the designer would store it: its definition's text.

#include <string>

#include "platform/rtl/Streams.h"
#include "reports/data/frxClass.h"

namespace tl::test {

inline std::string DefinitionText(TfrxReport &report) {
  TMemoryStream s;
  report.SaveToStream(&s);
  std::string out(static_cast<size_t>(s.Size()), '\0');
  s.SetPosition(0);
  s.ReadBuffer(out.data(), s.Size());
  return out;
}

} // namespace tl::test
