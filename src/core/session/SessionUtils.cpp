#include "core/session/SessionUtils.h"

#include "db/DBUtils.h"

namespace tl::session {

std::string ReadEmployerCountryCode(const std::string &databaseName) {
  auto q = NewQuery(databaseName);
  q->SQL()->SetText("select WG_KODE_LAND from TBL_WERKGEVER_NAW");
  q->Open();
  return q->IsEmpty() ? std::string() : q->Fields()[0]->AsString();
}

} // namespace tl::session
