#include <gtest/gtest.h>

#include <filesystem>

#include "../../../core/mail/tests/LocalSmtpServer.h"
#include "core/mail/MailService.h"
#include "core/session/Dm_Instellingen.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/rtl/Streams.h"
#include "reports/data/DM_QVReport.h"

// The export filters a report module owns write the report in their format, and the mail
// export sends it as an attachment through the program's mail settings.

namespace {

class ReportExportFilters : public tl::test::TAdministrationFixture {
protected:
  void SetUp() override {
    FKey = tl::test::TestFolder() + "/rptmail.key";
    std::filesystem::remove(FKey);
    tl::mail::SetMailKeyFile(FKey);
  }
  static auto Module() {
    auto m = TDMQuorvanel::Make<TDMQVReport>();
    auto *report = new TfrxReport(m.get());
    report->SetName("frxOmzet");
    tl::report::TReport &r = report->Engine();
    r.Title = "Omzet";
    r.AddBand(tl::report::bkTitle, "Title", 10).AddText(0, 0, 100, 6, "Omzet per regio");
    return m;
  }
  void Configure(int port) {
    using namespace tl::mail;
    SetSetting(Keys::MailUitgaandeServer, "127.0.0.1", 500);
    SetSetting(Keys::MailPort, std::to_string(port), 500);
    SetSetting(Keys::MailUseTLS, "0", 500);
    SetSetting(Keys::MailNaam, "Schoonmaak Noord", 500);
    SetSetting(Keys::MailEmailAdres, "info@schoon.test", 500);
    StoreMailPassword("Geheim-123", 500);
  }
  std::string FKey;
};

TEST_F(ReportExportFilters, EachFilterOfTheModuleWritesItsFormat) {
  auto m = Module();
  struct Case {
    TfrxCustomExportFilter *filter;
    std::string start;
  } const cases[] = {
      {m->frxRTFExport1, "{\\rtf1"},         {m->frxXMLExport1, "<?xml version=\"1.0\""},
      {m->frxCSVExport1, "Omzet per regio"}, {m->frxTIFFExport1, std::string("II*\0", 4)},
      {m->frxGIFExport1, "GIF89a"},
  };
  for (auto &c : cases) {
    TStringStream out;
    c.filter->Stream = &out;
    ASSERT_TRUE(m->GetReport()->Export(c.filter)) << c.filter->Name();
    c.filter->Stream = nullptr;
    EXPECT_EQ(out.DataString().substr(0, c.start.size()), c.start) << c.filter->Name();
  }
}

TEST_F(ReportExportFilters, TheMailExportSendsTheReportAsAnAttachment) {
  tl::test::TLocalSmtpServer server;
  Configure(server.Port());
  auto m = Module();
  TfrxMailExport *mail = m->frxMailExport1;
  mail->SettingsModule = 500;
  mail->Address = "Jan <jan@klant.test>";
  mail->Subject = "Omzet december";
  mail->Lines = "Hierbij het overzicht.";
  ASSERT_TRUE(m->GetReport()->Export(mail));
  const auto mails = server.Mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].RcptTo, (std::vector<std::string>{"<jan@klant.test>"}));
  const std::string &data = mails[0].Data;
  EXPECT_NE(data.find("Subject: Omzet december"), std::string::npos);
  EXPECT_NE(data.find("Hierbij het overzicht."), std::string::npos);
  // The report as a PDF named after it; base64 of "%PDF-" starts with "JVBERi0".
  const size_t part = data.find("filename=\"Omzet.pdf\"");
  ASSERT_NE(part, std::string::npos) << data.substr(0, 2000);
  EXPECT_NE(data.find("JVBERi0", part), std::string::npos);
  // The account's password went to the server only, never into the message.
  EXPECT_EQ(data.find("Geheim-123"), std::string::npos);

  // Another format chosen for the attachment.
  mail->ExportFilter = m->frxRTFExport1;
  m->frxRTFExport1->FileName = "omzet.rtf";
  ASSERT_TRUE(m->GetReport()->Export(mail));
  ASSERT_EQ(server.Mails().size(), 2u);
  EXPECT_NE(server.Mails()[1].Data.find("filename=\"Omzet.rtf\""), std::string::npos);
  EXPECT_EQ(m->frxRTFExport1->FileName, "omzet.rtf");
}

TEST_F(ReportExportFilters, AFailedSendingRaisesTheServersText) {
  tl::test::TLocalSmtpServer server;
  Configure(server.Port());
  server.SetMailFromReply("451 4.3.0 Try again later");
  auto m = Module();
  m->frxMailExport1->SettingsModule = 500;
  m->frxMailExport1->Address = "jan@klant.test";
  try {
    m->GetReport()->Export(m->frxMailExport1);
    ADD_FAILURE() << "no error";
  } catch (const Exception &e) {
    EXPECT_EQ(e.Message(), "Errorcode: 451 Try again later 4.3.0");
  }
  // Without an address nothing is sent.
  m->frxMailExport1->Address = " ";
  EXPECT_THROW(m->GetReport()->Export(m->frxMailExport1), Exception);
  EXPECT_TRUE(server.Mails().empty());
}

} // namespace
