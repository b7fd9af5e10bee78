#pragma once
// Several programs on one administration through a Firebird server, for the multi-user tests.
//
// The server is the private one of scripts/server; scripts/test starts it and exports
// TL_TEST_FB_SERVER ("host/port"), TL_TEST_FB_DATA (a folder the server writes in),
// TL_TEST_FB_USER and TL_TEST_FB_PASSWORD or TL_TEST_FB_PASSWORD_FILE. Without them the tests
// that need it are skipped, except under CI (CI=true), where a missing server is a failure.
//
//   tl::test::TServerAdministration admin;          // a fresh administration on the server
//   if (!admin.Ready()) GTEST_SKIP() << admin.Why(); // (RequireServer does this)
//   auto a = admin.Connect(), b = admin.Connect();   // two programs
//   admin.ActAs(*a);  ...data modules work through a...
//   admin.ActAs(*b);  ...and now through b
//
// A data module reaches the administration by the logical name DefaultDatabaseName; ActAs makes
// that name stand for one program's connection, so the modules of two programs take turns in one
// test, each with its own connection and transactions on the server.

#include <memory>
#include <string>

#include "db/UniQv.h"

namespace tl::test {

class TServerAdministration {
public:
  // Copies this test program's template administration onto the server.
  TServerAdministration();
  ~TServerAdministration();
  TServerAdministration(const TServerAdministration &) = delete;
  TServerAdministration &operator=(const TServerAdministration &) = delete;

  bool Ready() const { return FReady; }
  // Why there is no administration on the server (when not Ready).
  const std::string &Why() const { return FWhy; }
  // Whether a missing server is a failure here (a server was named, or under CI).
  bool Required() const { return FRequired; }
  // One program's connection, connected, with its own lock wait.
  std::unique_ptr<TUniQvConnection> Connect(int lockTimeoutSeconds = 10) const;
  // Makes DefaultDatabaseName stand for the connection (until the next ActAs or the end).
  void ActAs(TUniQvConnection &connection);

private:
  bool FReady = false, FRequired = false;
  std::string FWhy, FServer, FUser, FPassword, FFile;
  TUniQvConnection *FActing = nullptr;
};

} // namespace tl::test

// In a test: skips (or fails, where a server is required) when there is no administration on
// the server.
#define TL_REQUIRE_SERVER(admin)                                                                  \
  do {                                                                                            \
    if (!(admin).Ready()) {                                                                       \
      if ((admin).Required())                                                                     \
        FAIL() << (admin).Why();                                                                  \
      GTEST_SKIP() << (admin).Why();                                                              \
    }                                                                                             \
  } while (0)
