#pragma once

#include "platform/rtl/SysUtils.h"

namespace tl::mail {
// A message that cannot be built or sent; the text is the one to show.
TL_DECLARE_EXCEPTION(EMailError, Exception)
} // namespace tl::mail
