#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>

#include "LocalSmtpServer.h"
#include "platform/win/RegistryTesting.h"
#include "core/mail/MailErrors.h"
#include "core/mail/MailService.h"
#include "core/session/Dm_Instellingen.h"
#include "db/testing/AdministrationFixture.h"

using namespace tl::mail;

namespace {

TMailMessage SampleMessage() {
  TMailMessage m;
  m.From = {"Schoonmaak Noord", "info@schoon.test"};
  m.To = ParseAddressList("Jan <jan@klant.test>; piet@klant.test ,");
  m.Cc = ParseAddressList("baas@schoon.test");
  m.Bcc = ParseAddressList("archief@schoon.test");
  m.Subject = "Wachtwoord één";
  m.PlainBody = "Regel één\nEinde = klaar \n";
  m.HtmlBody = "<p>Hoi</p>";
  m.InlineFiles.push_back({"logo.png", "", std::string("\x89PNG", 4)});
  m.Attachments.push_back({"notes.txt", "", "abc"});
  m.Date = "Thu, 17 Dec 2026 10:00:00 +0000";
  m.Boundary = "B";
  return m;
}

const char *const SampleWire =
    "From: Schoonmaak Noord <info@schoon.test>\r\n"
    "To: Jan <jan@klant.test>,\r\n piet@klant.test\r\n"
    "Cc: baas@schoon.test\r\n"
    "Subject: =?UTF-8?B?V2FjaHR3b29yZCDDqcOpbg==?=\r\n"
    "Date: Thu, 17 Dec 2026 10:00:00 +0000\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"B1\"\r\n"
    "\r\n"
    "--B1\r\n"
    "Content-Type: multipart/alternative; boundary=\"B2\"\r\n"
    "\r\n"
    "--B2\r\n"
    "Content-Type: text/plain; charset=UTF-8\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n"
    "\r\n"
    "Regel =C3=A9=C3=A9n\r\n"
    "Einde =3D klaar=20\r\n"
    "\r\n"
    "--B2\r\n"
    "Content-Type: multipart/related; boundary=\"B3\"\r\n"
    "\r\n"
    "--B3\r\n"
    "Content-Type: text/html; charset=UTF-8\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n"
    "\r\n"
    "<p>Hoi</p>\r\n"
    "--B3\r\n"
    "Content-Type: image/png\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "Content-ID: <logo.png>\r\n"
    "Content-Disposition: inline; filename=\"logo.png\"\r\n"
    "\r\n"
    "iVBORw==\r\n"
    "--B3--\r\n"
    "--B2--\r\n"
    "--B1\r\n"
    "Content-Type: text/plain\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "Content-Disposition: attachment; filename=\"notes.txt\"\r\n"
    "\r\n"
    "YWJj\r\n"
    "--B1--\r\n";

} // namespace

TEST(MimeWriter, WritesTheAlternativeRelatedAndMixedPartsByteForByte) {
  TMailMessage m = SampleMessage();
  EXPECT_EQ(m.Compose(), SampleWire);
  EXPECT_EQ(m.Recipients(), (std::vector<std::string>{"jan@klant.test", "piet@klant.test", "baas@schoon.test",
                                                       "archief@schoon.test"}));
}

TEST(MimeWriter, EncodesHeaderTextsAndBodyLinesWithinTheirLimits) {
  struct Case {
    std::string Text, Expected;
  } cases[] = {
      {"Inloggegevens webportaal", "Inloggegevens webportaal"},
      // 30 two-byte letters: the first word holds 22 of them (44 bytes), never half a letter
      {std::string(30 * 2, ' ').replace(0, 60, [] {
         std::string s;
         for (int i = 0; i < 30; ++i)
           s += "\xC3\x96";
         return s;
       }()),
       "=?UTF-8?B?w5bDlsOWw5bDlsOWw5bDlsOWw5bDlsOWw5bDlsOWw5bDlsOWw5bDlsOWw5Y=?=\r\n"
       " =?UTF-8?B?w5bDlsOWw5bDlsOWw5bDlg==?="},
      {"Tab\there", "=?UTF-8?B?VGFiCWhlcmU=?="},
  };
  for (const auto &c : cases)
    EXPECT_EQ(EncodeHeaderText(c.Text), c.Expected) << c.Text;

  const std::string longLine(100, 'a');
  const std::string qp = EncodeQuotedPrintable(longLine);
  EXPECT_EQ(qp, std::string(75, 'a') + "=\r\n" + std::string(25, 'a'));
  EXPECT_EQ(EncodeQuotedPrintable("a\r\nb\rc"), "a\r\nb\r\nc");
  const std::string b64 = EncodeBase64Lines(std::string(60, 'x'));
  EXPECT_EQ(b64.find("\r\n"), 76u);
  EXPECT_EQ(b64.size(), 80u + 2 + 2);
}

TEST(MimeWriter, ReadsAddressListsAsTyped) {
  auto list = ParseAddressList(" \"Jansen, Jan\" <jan@klant.test> ; ;piet@klant.test\n");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Name, "Jansen, Jan");
  EXPECT_EQ(list[0].Address, "jan@klant.test");
  EXPECT_EQ(list[1].Name, "");
  EXPECT_EQ(list[1].Address, "piet@klant.test");
  TMailMessage m;
  m.From = list[0];
  m.Boundary = "B";
  m.Date = "x";
  EXPECT_EQ(m.Compose().substr(0, 43), "From: \"Jansen, Jan\" <jan@klant.test>\r\nSubje");
}

class MailSending : public tl::test::TAdministrationFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_INSTELLINGEN");
    FKey = tl::test::TestFolder() + "/mail-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".key";
    std::filesystem::remove(FKey);
    SetMailKeyFile(FKey);
    SetMailBoundaryForTests("B");
    SetMailPictureFolders({tl::test::TestFolder()});
  }
  void TearDown() override {
    SetMailBoundaryForTests("");
    SetMailPictureFolders({});
    SetMailKeyFile("");
  }
  void Configure(int port, bool tls = false) {
    SetSetting(Keys::MailUitgaandeServer, "127.0.0.1", 500);
    SetSetting(Keys::MailPort, std::to_string(port), 500);
    SetSetting(Keys::MailUseTLS, tls ? "1" : "0", 500);
    SetSetting(Keys::MailNaam, "Schoonmaak Noord", 500);
    SetSetting(Keys::MailEmailAdres, "info@schoon.test", 500);
  }
  std::string FKey;
};

TEST_F(MailSending, TheServerReceivesTheComposedMessageAndEveryRecipient) {
  tl::test::TLocalSmtpServer server;
  Configure(server.Port());
  TMailRequest r;
  r.Subject = "Wachtwoord één";
  r.PlainBody = "Regel één\nEinde = klaar \n";
  r.HtmlBody = "<p>Hoi</p>";
  r.To = "  Jan <jan@klant.test>; piet@klant.test , ";
  r.Cc = " baas@schoon.test ";
  r.Bcc = "archief@schoon.test";
  const std::string folder = tl::test::TestFolder();
  std::ofstream(folder + "/logo.png", std::ios::binary) << std::string("\x89PNG", 4);
  std::ofstream(folder + "/notes.txt", std::ios::binary) << "abc";
  r.InlineFiles = {folder + "/logo.png"};
  r.Attachments = {folder + "/notes.txt"};
  std::string error;
  int code = -1;
  SendHtmlMail(r, 500, error, code);
  ASSERT_EQ(code, 0) << error;
  EXPECT_EQ(error, "");
  auto mails = server.Mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].MailFrom, "<info@schoon.test>");
  EXPECT_EQ(mails[0].RcptTo, (std::vector<std::string>{"<jan@klant.test>", "<piet@klant.test>", "<baas@schoon.test>",
                                                        "<archief@schoon.test>"}));
  // The date is the moment of sending; everything else must arrive exactly as written.
  const std::string &data = mails[0].Data;
  size_t d = data.find("Date: ");
  ASSERT_NE(d, std::string::npos);
  std::string wire = SampleWire;
  size_t wd = wire.find("Date: ");
  wire.replace(wd, wire.find("\r\n", wd) - wd, data.substr(d, data.find("\r\n", d) - d));
  EXPECT_EQ(data, wire);
  EXPECT_EQ(data.find("archief"), std::string::npos) << "BCC is never written into the message";
}

TEST_F(MailSending, AnEmptyPlainBodyGetsTheViewerNotice) {
  tl::test::TLocalSmtpServer server;
  Configure(server.Port());
  TMailRequest r;
  r.Subject = "s";
  r.HtmlBody = "<b>x</b>";
  r.To = "a@b.test";
  std::string error;
  int code = -1;
  SendHtmlMail(r, 500, error, code);
  ASSERT_EQ(code, 0) << error;
  ASSERT_EQ(server.Mails().size(), 1u);
  EXPECT_NE(server.Mails()[0].Data.find("\r\n\r\nAn HTML viewer is required to see this message\r\n--B2\r\n"),
            std::string::npos);
}

TEST_F(MailSending, FailuresComeBackAsTheirErrorTexts) {
  tl::test::TLocalSmtpServer server;
  Configure(server.Port());
  TMailRequest r;
  r.Subject = "s";
  r.PlainBody = "p";
  r.To = "a@b.test";
  std::string error;
  int code = -1;

  server.SetMailFromReply("554 5.7.1 Sender address rejected");
  SendHtmlMail(r, 500, error, code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(error, "Errorcode: 554 Sender address rejected 5.7.1 (Mogelijke oorzaak is onjuiste afzender email adres)");

  server.SetMailFromReply("451 4.3.0 Try again later");
  SendHtmlMail(r, 500, error, code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(error, "Errorcode: 451 Try again later 4.3.0");
  EXPECT_TRUE(server.Mails().empty());

  // TLS asked for, but the server does not offer it: nothing goes out in the clear
  server.SetMailFromReply("");
  Configure(server.Port(), true);
  SendHtmlMail(r, 500, error, code);
  EXPECT_EQ(code, 1);
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(server.Mails().empty());

  // no server listening at all
  int port = server.Port();
  {
    tl::test::TLocalSmtpServer other;
    port = other.Port();
  }
  Configure(port);
  SendHtmlMail(r, 500, error, code);
  EXPECT_EQ(code, 1);
  EXPECT_FALSE(error.empty());

  SetSetting(Keys::MailUitgaandeServer, "", 500);
  SendHtmlMail(r, 500, error, code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(error, "Er is geen uitgaande e-mail server ingesteld.");

  r.Attachments = {tl::test::TestFolder() + "/no-such-file.pdf"};
  Configure(server.Port());
  SendHtmlMail(r, 500, error, code);
  EXPECT_EQ(code, 1);
  EXPECT_NE(error.find("no-such-file.pdf"), std::string::npos);
  EXPECT_TRUE(server.Mails().empty());
}

TEST_F(MailSending, TheAccountPasswordIsStoredEncryptedAndUsedForTheLogOn) {
  tl::test::TLocalSmtpServer server;
  server.OfferAuth(true);
  Configure(server.Port());
  SetSetting(Keys::MailVerificatie, "1", 500);
  SetSetting(Keys::MailAccountnaam, "beheer", 500);
  StoreMailPassword("geheim!", 500);

  const std::string stored = GetSetting(Keys::MailWachtwoord, "", 500);
  EXPECT_EQ(stored.find("geheim"), std::string::npos);
  EXPECT_EQ(stored.rfind("enc1:", 0), 0u);
  EXPECT_NE(ProtectMailPassword("geheim!"), stored) << "every value has its own nonce";
  struct stat st {};
  ASSERT_EQ(::stat(FKey.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the program's users (the folder's group) read it, no one else";
  EXPECT_EQ(ReadMailServerSettings(500).Server.Password, "geheim!");

  TMailRequest r;
  r.Subject = "s";
  r.PlainBody = "p";
  r.To = "a@b.test";
  std::string error;
  int code = -1;
  SendHtmlMail(r, 500, error, code);
  ASSERT_EQ(code, 0) << error;
  ASSERT_EQ(server.Mails().size(), 1u);
  EXPECT_NE(server.Mails()[0].AuthLine.find("AGJlaGVlcgBnZWhlaW0h"), std::string::npos);

  // a value stored in the clear by an older version still works; a damaged one reads as empty
  SetSetting(Keys::MailWachtwoord, "oudwachtwoord", 500);
  EXPECT_EQ(ReadMailServerSettings(500).Server.Password, "oudwachtwoord");
  std::string damaged = stored;
  damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == 'A' ? 'B' : 'A';
  EXPECT_EQ(UnprotectMailPassword(damaged), "");
  std::filesystem::remove(FKey);
  EXPECT_EQ(UnprotectMailPassword(stored), "") << "another installation's key opens nothing";
}

TEST(MailImages, LocalPicturesBecomeInlineParts) {
  const std::string folder = tl::test::TestFolder();
  SetMailPictureFolders({folder});
  std::ofstream(folder + "/logo.png", std::ios::binary) << "png";
  std::string html = "<p><img src=\"" + folder + "/logo.png\" alt=x><IMG SRC='http://web.test/a.png'>" +
                     "<img src=\"cid:other.png\"><img src=\"" + folder + "/missing.png\"><img src=\"" + folder +
                     "/logo.png\"></p>";
  const auto files = EmbedLocalImages(html);
  EXPECT_EQ(files, std::vector<std::string>{folder + "/logo.png"});
  EXPECT_EQ(html, "<p><img src=\"cid:logo.png\" alt=x><IMG SRC='http://web.test/a.png'><img src=\"cid:other.png\"><img "
                  "src=\"" + folder + "/missing.png\"><img src=\"cid:logo.png\"></p>");
  SetMailPictureFolders({});
}

TEST(MailImages, OnlyPicturesInsideThePictureFoldersAreEmbedded) {
  const std::string root = tl::test::TestFolder() + "/beelden";
  const std::string pictures = root + "/Pictures";
  std::filesystem::create_directories(pictures);
  std::ofstream(pictures + "/logo.png", std::ios::binary) << "png";
  std::ofstream(root + "/buiten.png", std::ios::binary) << "png";
  std::ofstream(pictures + "/lijst.txt") << "geen beeld";
  std::error_code ec;
  std::filesystem::remove(pictures + "/wachtwoorden.png", ec);
  std::filesystem::create_symlink("/etc/passwd", pictures + "/wachtwoorden.png");
  SetMailPictureFolders({pictures});
  const std::string kept[] = {"/etc/passwd", "file:///etc/passwd", pictures + "/../buiten.png", root + "/buiten.png",
                              pictures + "/lijst.txt", pictures + "/wachtwoorden.png"};
  for (const std::string &src : kept) {
    SCOPED_TRACE(src);
    std::string html = "<img src=\"" + src + "\">";
    const std::string before = html;
    EXPECT_TRUE(EmbedLocalImages(html).empty());
    EXPECT_EQ(before, html);
  }
  std::string html = "<img src=\"" + pictures + "/logo.png\">";
  EXPECT_EQ(EmbedLocalImages(html), std::vector<std::string>{pictures + "/logo.png"});
  SetMailPictureFolders({});
}

TEST(MimeWriter, HeaderValuesWithLineBreaksOrNulAreRefused) {
  struct TCase {
    const char *Name;
    std::function<void(TMailMessage &)> Spoil;
  } cases[] = {
      {"subject", [](TMailMessage &m) { m.Subject = "Hallo\r\nBcc: boef@elders.test"; }},
      {"quoted name", [](TMailMessage &m) { m.To = ParseAddressList("\"Jan\r\nBcc: boef@elders.test\" <jan@klant.test>"); }},
      {"envelope", [](TMailMessage &m) { m.Cc = {{"", "baas@schoon.test>\r\nRCPT TO:<boef@elders.test"}}; }},
      {"nul", [](TMailMessage &m) { m.Bcc = {{"", std::string("a@b.test\0c", 10)}}; }},
      {"sender", [](TMailMessage &m) { m.From.Name = "Noord\n"; }},
      {"content id", [](TMailMessage &m) { m.InlineFiles[0].FileName = "logo.png>\r\nX-Extra: ja"; }},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    TMailMessage m = SampleMessage();
    c.Spoil(m);
    EXPECT_THROW(m.Compose(), EMailError);
  }
}

TEST(MimeWriter, EncodeHeaderTextEndsOnBytesThatAreNoCharacters) {
  for (size_t n : {46u, 1000u}) {
    const std::string bytes(n, '\x80');
    const std::string encoded = EncodeHeaderText(bytes);
    size_t words = 0;
    for (size_t p = 0; (p = encoded.find("=?UTF-8?B?", p)) != std::string::npos; ++p) ++words;
    EXPECT_EQ((n + 44) / 45, words);
    for (const std::string &line : SplitString(encoded, "\r\n")) EXPECT_LE(Trim(line).size(), 75u);
  }
}

TEST_F(MailSending, ARecipientWithALineBreakIsRefusedAndNothingIsSent) {
  tl::test::TLocalSmtpServer server;
  Configure(server.Port());
  TMailRequest r;
  r.Subject = "s";
  r.PlainBody = "p";
  r.To = "\"Jan\r\nBcc: boef@elders.test\" <jan@klant.test>";
  std::string error;
  int code = -1;
  SendHtmlMail(r, 500, error, code);
  EXPECT_EQ(1, code);
  EXPECT_NE(error.find("regeleinde"), std::string::npos) << error;
  EXPECT_TRUE(server.Mails().empty());
}

TEST_F(MailSending, AnHtmlBodyNamingAFileOfTheMachineAttachesNothing) {
  tl::test::TLocalSmtpServer server;
  Configure(server.Port());
  TMailRequest r;
  r.Subject = "s";
  r.HtmlBody = "<p><img src=\"/etc/passwd\"></p>";
  r.InlineFiles = EmbedLocalImages(r.HtmlBody);
  r.To = "a@b.test";
  std::string error;
  int code = -1;
  SendHtmlMail(r, 500, error, code);
  ASSERT_EQ(code, 0) << error;
  ASSERT_EQ(server.Mails().size(), 1u);
  EXPECT_EQ(server.Mails()[0].Data.find("root:"), std::string::npos);
  EXPECT_EQ(server.Mails()[0].Data.find("cm9vdD"), std::string::npos) << "nor in base64";
  // Named as an inline file directly, it is refused.
  r.InlineFiles = {"/etc/passwd"};
  SendHtmlMail(r, 500, error, code);
  EXPECT_EQ(1, code);
  EXPECT_EQ(server.Mails().size(), 1u);
}

TEST_F(MailSending, ASecondUserSendsWithTheAccountTheFirstSetUp) {
  tl::test::TScopedRegistryFiles registry; // the machine configuration's folder of this test
  SetMailKeyFile("");
  tl::test::TLocalSmtpServer server;
  server.OfferAuth(true);
  Configure(server.Port());
  SetSetting(Keys::MailVerificatie, "1", 500);
  SetSetting(Keys::MailAccountnaam, "beheer", 500);
  const std::string first = tl::test::TestFolder() + "/gebruiker1", second = tl::test::TestFolder() + "/gebruiker2";
  const char *old = std::getenv("XDG_CONFIG_HOME");
  const std::string kept = old ? old : "";
  ::setenv("XDG_CONFIG_HOME", first.c_str(), 1);
  StoreMailPassword("geheim!", 500);
  ::setenv("XDG_CONFIG_HOME", second.c_str(), 1);
  TMailRequest r;
  r.Subject = "s";
  r.PlainBody = "p";
  r.To = "a@b.test";
  std::string error;
  int code = -1;
  SendHtmlMail(r, 500, error, code);
  if (old) ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
  else ::unsetenv("XDG_CONFIG_HOME");
  ASSERT_EQ(code, 0) << error;
  ASSERT_EQ(server.Mails().size(), 1u);
  EXPECT_NE(server.Mails()[0].AuthLine.find("AGJlaGVlcgBnZWhlaW0h"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(registry.Folder() + "/mail.key"));
  EXPECT_FALSE(std::filesystem::exists(first + "/tamberlode/mail.key")) << "no key of the first user's own";
}
