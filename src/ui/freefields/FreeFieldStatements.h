#pragma once
// The statements the free-field modules make for themselves: owned by the module, named as the
// module names them, on the administration.

#include <string>

#include "db/UniQv.h"

namespace tl::freefields {

// A statement of the module; live when the module also writes through it.
inline TUniQvQuery *NewStatement(TComponent *owner, const char *name, const std::string &sql, bool live = true) {
  auto *q = new TUniQvQuery(owner);
  q->SetName(name);
  q->SetDatabaseName(DefaultDatabaseName);
  if (!live)
    q->SetRequestLive(false);
  q->SQL()->SetText(sql);
  return q;
}

// A statement the module only reads through.
inline TUniQvQuery *Statement(TComponent *owner, const char *name, const std::string &sql) {
  return NewStatement(owner, name, sql, false);
}

} // namespace tl::freefields
