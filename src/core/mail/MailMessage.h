#pragma once
// One e-mail as it goes over the wire: the MIME writer of the program's outgoing mail.
//
// The message is multipart/mixed: first a multipart/alternative with the plain text and a
// multipart/related holding the HTML text and its inline pictures (content id = the file's
// name), then the attachments. Texts are UTF-8 in quoted-printable, files in base64, header
// texts outside US-ASCII as encoded words. Lines end in CRLF.

#include <string>
#include <vector>

namespace tl::mail {

struct TMailAddress {
  std::string Name;    // display name, may be empty
  std::string Address; // the bare address
};

// "Jan Jansen <jan@example.org>", "jan@example.org", or several of these separated by commas
// or semicolons; each address is trimmed and empty entries are dropped.
std::vector<TMailAddress> ParseAddressList(const std::string &text);

struct TMailFile {
  std::string FileName;    // the name the receiver sees (and the content id of an inline picture)
  std::string ContentType; // e.g. "image/png"; derived from the name when empty
  std::string Data;        // the file's bytes
};
// Reads a file from disk; raises EMailError when it cannot be read.
TMailFile LoadMailFile(const std::string &path);

struct TMailMessage {
  TMailAddress From;
  std::vector<TMailAddress> To, Cc, Bcc;
  std::string Subject;
  std::string PlainBody;
  std::string HtmlBody;
  std::vector<TMailFile> InlineFiles;
  std::vector<TMailFile> Attachments;
  // RFC 5322 date; now when empty.
  std::string Date;
  // Prefix of the part boundaries; random when empty. Each boundary is the prefix followed by
  // a level number.
  std::string Boundary;
  std::string MessageId;

  // Raises EMailError when a header value, an address or a file name holds a line break or a
  // NUL: such a value would add header lines or receivers of its own.
  void Validate() const;
  // Every receiver (To, CC and BCC), in that order, without repeats.
  std::vector<std::string> Recipients() const;
  // The whole message (BCC is not written into it); validated first.
  std::string Compose() const;
};

// Header value of a text: unchanged when it is plain printable US-ASCII, otherwise UTF-8
// encoded words (base64), none longer than 75 characters and none splitting a character.
std::string EncodeHeaderText(const std::string &text);
// Quoted-printable of UTF-8 text with CRLF line ends and lines of at most 76 characters.
std::string EncodeQuotedPrintable(const std::string &text);
// Base64 in lines of 76 characters, each ended by CRLF.
std::string EncodeBase64Lines(const std::string &data);

} // namespace tl::mail
