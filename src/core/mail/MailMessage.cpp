#include "core/mail/MailMessage.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "core/mail/MailErrors.h"
#include "db/DBHooks.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"

namespace tl::mail {

namespace {

const char *const Crlf = "\r\n";

bool IsPlainHeaderText(const std::string &text) {
  for (unsigned char c : text)
    if (c < 32 || c > 126)
      return false;
  return true;
}

std::string Base64(const std::string &data) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < data.size(); i += 3) {
    unsigned v = (unsigned char)data[i] << 16 | (unsigned char)data[i + 1] << 8 | (unsigned char)data[i + 2];
    out += alphabet[v >> 18];
    out += alphabet[(v >> 12) & 63];
    out += alphabet[(v >> 6) & 63];
    out += alphabet[v & 63];
  }
  if (i < data.size()) {
    unsigned v = (unsigned char)data[i] << 16;
    if (i + 1 < data.size())
      v |= (unsigned char)data[i + 1] << 8;
    out += alphabet[v >> 18];
    out += alphabet[(v >> 12) & 63];
    out += i + 1 < data.size() ? alphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Hex2(unsigned char c) {
  static const char digits[] = "0123456789ABCDEF";
  return std::string{digits[c >> 4], digits[c & 15]};
}

std::string NormaliseLineEnds(const std::string &text) {
  std::string out;
  out.reserve(text.size() + text.size() / 40);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      out += Crlf;
      if (i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
    } else if (c == '\n') {
      out += Crlf;
    } else {
      out += c;
    }
  }
  return out;
}

// A display name that needs no encoding but holds specials is quoted.
std::string FormatAddress(const TMailAddress &a) {
  if (a.Name.empty())
    return a.Address;
  std::string name;
  if (IsPlainHeaderText(a.Name)) {
    bool special = a.Name.find_first_of("()<>[]:;@\\,.\"") != std::string::npos;
    if (special) {
      name = "\"";
      for (char c : a.Name) {
        if (c == '"' || c == '\\')
          name += '\\';
        name += c;
      }
      name += "\"";
    } else {
      name = a.Name;
    }
  } else {
    name = EncodeHeaderText(a.Name);
  }
  return name + " <" + a.Address + ">";
}

std::string FormatAddressList(const std::vector<TMailAddress> &list) {
  std::string out;
  for (const auto &a : list) {
    if (!out.empty())
      out += ",\r\n ";
    out += FormatAddress(a);
  }
  return out;
}

std::string FileNameParameter(const std::string &name) {
  if (IsPlainHeaderText(name) && name.find('"') == std::string::npos && name.find('\\') == std::string::npos)
    return "filename=\"" + name + "\"";
  std::string out = "filename*=UTF-8''";
  for (unsigned char c : name) {
    if (std::isalnum(c) || c == '.' || c == '-' || c == '_')
      out += static_cast<char>(c);
    else
      out += "%" + Hex2(c);
  }
  return out;
}

std::string GuessContentType(const std::string &fileName) {
  std::string ext = LowerCase(ExtractFileExt(fileName));
  static const std::pair<const char *, const char *> types[] = {
      {".png", "image/png"},        {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"}, {".gif", "image/gif"},
      {".bmp", "image/bmp"},        {".svg", "image/svg+xml"}, {".pdf", "application/pdf"},
      {".txt", "text/plain"},       {".htm", "text/html"},  {".html", "text/html"},  {".xml", "application/xml"},
      {".zip", "application/zip"},
  };
  for (const auto &t : types)
    if (ext == t.first)
      return t.second;
  return "application/octet-stream";
}

std::string RandomToken() {
  unsigned char bytes[12];
  randombytes_buf(bytes, sizeof bytes);
  std::string out;
  for (unsigned char b : bytes)
    out += Hex2(b);
  return out;
}

std::string NowRfc5322() {
  static const char *days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[tm.tm_wday], tm.tm_mday,
                months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

void WriteFilePart(std::string &out, const TMailFile &file, bool inlinePart) {
  std::string type = file.ContentType.empty() ? GuessContentType(file.FileName) : file.ContentType;
  out += "Content-Type: " + type + Crlf;
  out += std::string("Content-Transfer-Encoding: base64") + Crlf;
  if (inlinePart)
    out += "Content-ID: <" + file.FileName + ">" + Crlf;
  out += std::string("Content-Disposition: ") + (inlinePart ? "inline" : "attachment") + "; " +
         FileNameParameter(file.FileName) + Crlf;
  out += Crlf;
  out += EncodeBase64Lines(file.Data);
}

void WriteTextPart(std::string &out, const std::string &subtype, const std::string &text) {
  out += "Content-Type: text/" + subtype + "; charset=UTF-8" + Crlf;
  out += std::string("Content-Transfer-Encoding: quoted-printable") + Crlf;
  out += Crlf;
  out += EncodeQuotedPrintable(text);
  out += Crlf;
}

} // namespace

static void CheckHeaderValue(const std::string &value, const std::string &what) {
  if (value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
    throw EMailError(tl::db::TranslateUserMessageVia("Het bericht kan niet worden verstuurd: een regeleinde of nulteken in") +
                     " " + what);
}

void TMailMessage::Validate() const {
  CheckHeaderValue(Subject, "Subject");
  CheckHeaderValue(Date, "Date");
  CheckHeaderValue(Boundary, "Boundary");
  CheckHeaderValue(MessageId, "Message-ID");
  auto addresses = [](const std::vector<TMailAddress> &list, const char *what) {
    for (const TMailAddress &a : list) {
      CheckHeaderValue(a.Name, what);
      CheckHeaderValue(a.Address, what);
    }
  };
  addresses({From}, "From");
  addresses(To, "To");
  addresses(Cc, "Cc");
  addresses(Bcc, "Bcc");
  for (const auto *files : {&InlineFiles, &Attachments})
    for (const TMailFile &f : *files) {
      CheckHeaderValue(f.FileName, "Content-ID");
      CheckHeaderValue(f.ContentType, "Content-Type");
    }
}

std::vector<TMailAddress> ParseAddressList(const std::string &text) {
  std::vector<TMailAddress> out;
  std::string item;
  bool quoted = false;
  auto flush = [&]() {
    std::string t = Trim(item);
    item.clear();
    if (t.empty())
      return;
    TMailAddress a;
    size_t lt = t.rfind('<');
    size_t gt = t.rfind('>');
    if (lt != std::string::npos && gt != std::string::npos && gt > lt) {
      a.Address = Trim(t.substr(lt + 1, gt - lt - 1));
      std::string name = Trim(t.substr(0, lt));
      if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
      a.Name = name;
    } else {
      a.Address = t;
    }
    if (!a.Address.empty())
      out.push_back(a);
  };
  for (char c : text) {
    if (c == '"')
      quoted = !quoted;
    if (!quoted && (c == ',' || c == ';' || c == '\n' || c == '\r'))
      flush();
    else
      item += c;
  }
  flush();
  return out;
}

TMailFile LoadMailFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw EMailError("Het bestand " + path + " kan niet worden gelezen.");
  std::ostringstream data;
  data << in.rdbuf();
  TMailFile f;
  f.FileName = ExtractFileName(path);
  f.Data = data.str();
  return f;
}

std::string EncodeHeaderText(const std::string &text) {
  if (IsPlainHeaderText(text))
    return text;
  // 45 bytes make 60 base64 characters: with "=?UTF-8?B?" and "?=" a word stays within 75.
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t limit = std::min(text.size(), i + 45);
    size_t end = limit;
    // never split a character: step back over continuation bytes
    while (end < text.size() && end > i && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
      --end;
    // No character starts within reach (no UTF-8): the bytes are cut where they are, or the
    // loop would not move.
    if (end == i)
      end = limit;
    if (!out.empty())
      out += "\r\n ";
    out += "=?UTF-8?B?" + Base64(text.substr(i, end - i)) + "?=";
    i = end;
  }
  return out;
}

std::string EncodeQuotedPrintable(const std::string &text) {
  const std::string normal = NormaliseLineEnds(text);
  std::string out;
  size_t lineLength = 0;
  auto put = [&](const std::string &piece) {
    if (lineLength + piece.size() > 75) {
      out += "=\r\n";
      lineLength = 0;
    }
    out += piece;
    lineLength += piece.size();
  };
  for (size_t i = 0; i < normal.size(); ++i) {
    unsigned char c = normal[i];
    if (c == '\r' && i + 1 < normal.size() && normal[i + 1] == '\n') {
      out += Crlf;
      lineLength = 0;
      ++i;
      continue;
    }
    bool lineEndFollows = i + 1 == normal.size() || normal[i + 1] == '\r';
    if ((c == ' ' || c == '\t') && lineEndFollows)
      put("=" + Hex2(c));
    else if ((c >= 33 && c <= 126 && c != '=') || c == ' ' || c == '\t')
      put(std::string(1, static_cast<char>(c)));
    else
      put("=" + Hex2(c));
  }
  return out;
}

std::string EncodeBase64Lines(const std::string &data) {
  const std::string b = Base64(data);
  std::string out;
  for (size_t i = 0; i < b.size(); i += 76)
    out += b.substr(i, 76) + Crlf;
  return out;
}

std::vector<std::string> TMailMessage::Recipients() const {
  std::vector<std::string> out;
  for (const auto *list : {&To, &Cc, &Bcc})
    for (const auto &a : *list)
      if (std::find(out.begin(), out.end(), a.Address) == out.end())
        out.push_back(a.Address);
  return out;
}

std::string TMailMessage::Compose() const {
  Validate();
  const std::string prefix = Boundary.empty() ? "=_part_" + RandomToken() + "_" : Boundary;
  const std::string mixed = prefix + "1", alternative = prefix + "2", related = prefix + "3";
  std::string out;
  out += "From: " + FormatAddress(From) + Crlf;
  if (!To.empty())
    out += "To: " + FormatAddressList(To) + Crlf;
  if (!Cc.empty())
    out += "Cc: " + FormatAddressList(Cc) + Crlf;
  out += "Subject: " + EncodeHeaderText(Subject) + Crlf;
  out += "Date: " + (Date.empty() ? NowRfc5322() : Date) + Crlf;
  if (!MessageId.empty())
    out += "Message-ID: <" + MessageId + ">" + Crlf;
  out += std::string("MIME-Version: 1.0") + Crlf;
  out += "Content-Type: multipart/mixed; boundary=\"" + mixed + "\"" + Crlf;
  out += Crlf;

  out += "--" + mixed + Crlf;
  out += "Content-Type: multipart/alternative; boundary=\"" + alternative + "\"" + Crlf;
  out += Crlf;
  out += "--" + alternative + Crlf;
  WriteTextPart(out, "plain", PlainBody);
  out += "--" + alternative + Crlf;
  out += "Content-Type: multipart/related; boundary=\"" + related + "\"" + Crlf;
  out += Crlf;
  out += "--" + related + Crlf;
  WriteTextPart(out, "html", HtmlBody);
  for (const auto &f : InlineFiles) {
    out += "--" + related + Crlf;
    WriteFilePart(out, f, true);
  }
  out += "--" + related + "--" + Crlf;
  out += "--" + alternative + "--" + Crlf;
  for (const auto &f : Attachments) {
    out += "--" + mixed + Crlf;
    WriteFilePart(out, f, false);
  }
  out += "--" + mixed + "--" + Crlf;
  return out;
}

} // namespace tl::mail
