#pragma once
// A fresh administration (the creator has run this folder's schema scripts), a logged-on session
// of a user and fast password hashes.

#include <gtest/gtest.h>

#include "core/session/DM_ProgramSecurity.h"
#include "core/session/DM_Security.h"
#include "db/DBUtils.h"
#include "db/QVSession.h"
#include "db/testing/AdministrationFixture.h"

namespace tl::test {

class TSessionFixture : public TAdministrationFixture {
public:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    tl::session::SetPasswordHashLimits(tl::session::MinimalPasswordHashLimits());
  }
  static void TearDownTestSuite() {
    SetSessionList(nullptr);
    TAdministrationFixture::TearDownTestSuite();
  }

protected:
  void TearDown() override { SetSessionList(nullptr); }

  // A session list with one session for the user, its rights loaded; the security module is
  // owned by the test.
  TQVSession *LogOnSession(int userId) {
    SetSessionList(std::make_unique<TQVSessionList>());
    TQVSession *s = GetSessionList()->CreateSession(nullptr, nullptr, nullptr);
    s->SetAppDbName(DefaultDatabaseName);
    FSecurity = std::make_unique<TDMProgramSecurity>();
    FSecurity->UserId = userId;
    FSecurity->LoadRights();
    FSecurity->AttachTo(s);
    GetSessionList()->AddSession("AutoCreate", s);
    return s;
  }
  std::unique_ptr<TDMProgramSecurity> FSecurity;
};

} // namespace tl::test
