// The server information window tells the server kind, the version the server reports, the
// database location and the attachments it holds.

#include <gtest/gtest.h>

#include "DbToolsFixture.h"
#include "app/dbtools/Frm_DataBaseServersInfo.h"
#include "platform/vcl/HtmlCtrls.h"

using namespace tl::test;

namespace {

class ServerInfo : public TDbToolsFixture {};

TEST_F(ServerInfo, ShowsWhatTheFirebirdServerReports) {
  auto *f = TCustomForm::Create<TFrmDataBaseServersInfo>(Application);
  const std::string body = f->BodyText();
  EXPECT_NE(body.find("FIREBIRD"), std::string::npos) << body;
  EXPECT_NE(body.find("Firebird 3."), std::string::npos) << body;
  // This test's attachment at least; the location unbroken once the line breaks are taken out.
  EXPECT_NE(body.find("<b>Verbindingen met de database:</b> "), std::string::npos) << body;
  EXPECT_EQ(body.find("<b>Verbindingen met de database:</b> 0"), std::string::npos) << body;
  std::string joined = body;
  for (size_t p; (p = joined.find("<br><IND x=\"40\">")) != std::string::npos;)
    joined.erase(p, 16);
  EXPECT_NE(joined.find(DatabasePath()), std::string::npos) << body;
  EXPECT_NE(f->htmlLogo->HTMLText().find("firebird.jpg"), std::string::npos);
  f->Free();
}

TEST(ServerInfoTexts, KindAndLongLocations) {
  EXPECT_EQ(TFrmDataBaseServersInfo::Kind("intrbase", "WI-V3.0 firebird"), "FIREBIRD");
  EXPECT_EQ(TFrmDataBaseServersInfo::Kind("INTRBASE", "InterBase 7"), "INTRBASE");
  EXPECT_EQ(TFrmDataBaseServersInfo::LogoHtml("MSSQL"), "<P align=\"center\"><IMG src=\"sqlserver.gif\"></P>");
  const std::string location(45, 'x');
  const std::string body = TFrmDataBaseServersInfo::Body("FIREBIRD", "v", location, -1);
  EXPECT_NE(body.find("\"" + std::string(30, 'x') + "<br><IND x=\"40\">" + std::string(15, 'x') + "\""), std::string::npos)
      << body;
  EXPECT_EQ(body.find("Verbindingen"), std::string::npos);
}

} // namespace
