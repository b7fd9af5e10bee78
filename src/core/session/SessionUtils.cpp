#include "core/session/SessionUtils.h"

#include "db/DBUtils.h"

namespace tl::session {

TTransactionScope::TTransactionScope(const std::string &databaseName) : FConnection(FindConnection(databaseName)) {
  if (!FConnection)
    throw EDatabaseError("No connection is registered under the name " + databaseName);
  if (!FConnection->InTransaction()) {
    FConnection->StartTransaction();
    FOwn = true;
  }
}

TTransactionScope::~TTransactionScope() {
  if (FOwn && !FDone) {
    try {
      FConnection->Rollback();
    } catch (...) {
    }
  }
}

void TTransactionScope::Commit() {
  if (FOwn && !FDone)
    FConnection->Commit();
  FDone = true;
}

std::string ReadEmployerCountryCode(const std::string &databaseName) {
  auto q = NewQuery(databaseName);
  q->SQL()->SetText("select WG_KODE_LAND from TBL_WERKGEVER_NAW");
  q->Open();
  return q->IsEmpty() ? std::string() : q->Fields()[0]->AsString();
}

} // namespace tl::session
