#pragma once
// The program's outgoing mail: one e-mail with a plain and an HTML text, inline pictures and
// attachments, sent by SMTP under the server settings of a settings module.
//
// Server settings of a module (settings table, not per user): MailUitgaandeServer, MailPort
// (default 25), MailUseTLS, MailTLSVersion ("1", "1.1", "1.2"), MailVerificatie, MailAccountnaam,
// MailWachtwoord, and the sender MailNaam and MailEmailAdres. MailWachtwoord is kept encrypted
// (see ProtectMailPassword) and is never shown or written to a log.

#include <string>
#include <vector>

#include "core/mail/SmtpClient.h"

namespace tl::mail {

namespace Keys {
inline constexpr const char *MailNaam = "MailNaam";
inline constexpr const char *MailEmailAdres = "MailEmailAdres";
inline constexpr const char *MailUitgaandeServer = "MailUitgaandeServer";
inline constexpr const char *MailVerificatie = "MailVerificatie";
inline constexpr const char *MailAccountnaam = "MailAccountnaam";
inline constexpr const char *MailWachtwoord = "MailWachtwoord";
inline constexpr const char *MailPort = "MailPort";
inline constexpr const char *MailUseTLS = "MailUseTLS";
inline constexpr const char *MailTLSVersion = "MailTLSVersion";
} // namespace Keys

// The stored form of the account password: encrypted with the installation's mail key, a
// random key in the file mail.key of the machine configuration's folder (beside the machine
// registry file; made on first use by whoever may write there, readable by its owner and group:
// the program's users), so every user of the administration sends with the account one user set
// up. A value encrypted with an older per-user key is still read by that user.
std::string ProtectMailPassword(const std::string &password);
// The password back from its stored form; a value stored in the clear earlier passes as it is.
// An encrypted value that this installation's key cannot open reads as empty.
std::string UnprotectMailPassword(const std::string &stored);
// Writes the account password of a module in its protected form.
void StoreMailPassword(const std::string &password, int module);
// Where the mail key is kept; tests move it.
void SetMailKeyFile(const std::string &path);

// The server and sender of a settings module.
struct TMailServerSettings {
  TSmtpServer Server;
  TMailAddress Sender;
};
TMailServerSettings ReadMailServerSettings(int module);

struct TMailRequest {
  std::string Subject;
  std::string PlainBody;
  std::string HtmlBody;
  std::vector<std::string> InlineFiles; // paths; each part's content id is the file name
  std::vector<std::string> Attachments; // paths
  std::string To, Cc, Bcc;              // address lists as typed
};

// Every picture of the HTML that refers to a picture file (png, jpeg, gif, bmp) in the program's
// picture or template folders is made to refer to an inline part instead ("cid:" and the file's
// name); returns the files, each once. Any other path stays as it is in the HTML and is not
// attached: an HTML text is no way to mail a file of this machine.
std::vector<std::string> EmbedLocalImages(std::string &html);
// The folders pictures are embedded from: the program's "Pictures" and "Templates" folders in
// the data files folder unless set (an empty list sets them back). The inline files of a
// request must be pictures from these folders too.
void SetMailPictureFolders(const std::vector<std::string> &folders);
std::vector<std::string> MailPictureFolders();

// Test hook: the bytes of the last message handed to the server, and the boundary prefix that
// new messages get (random when empty).
void SetMailBoundaryForTests(const std::string &prefix);

// Sends one e-mail under the server settings of the module. ErrorCode 0 and an empty ErrorText
// on success. A reply error of the server gives ErrorCode 1 and "Errorcode: <code> <text>
// <enhanced code>", for 554 followed by a hint at the sender's address; any other failure
// gives its own text (ErrorCode 1 as well), "Unknown Error" when there is none.
void SendHtmlMail(const TMailRequest &request, int module, std::string &ErrorText, int &ErrorCode);

} // namespace tl::mail
