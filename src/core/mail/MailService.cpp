#include "core/mail/MailService.h"

#include <sodium.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/mail/MailErrors.h"
#include "core/session/Dm_Instellingen.h"
#include "db/DBHooks.h"
#include "platform/rtl/SysUtils.h"
#include "db/MachineConfig.h"
#include "platform/rtl/FileUtils.h"
#include "platform/win/Folders.h"
#include "platform/win/Registry.h"

namespace tl::mail {

namespace {

const char *const ProtectedPrefix = "enc1:";
std::string gKeyFile;
std::string gBoundary;

std::vector<std::string> gPictureFolders;
bool gPictureFoldersSet = false;

std::string KeyFile() {
  if (!gKeyFile.empty())
    return gKeyFile;
  return (std::filesystem::path(RegistryFileName(HKEY_LOCAL_MACHINE)).parent_path() / "mail.key").string();
}

// The key of earlier versions: per user, so that no other user could read the password.
std::string UserKeyFile() { return (std::filesystem::path(GetUserConfigFolder()) / "mail.key").string(); }

bool ReadKeyFile(const std::string &path, unsigned char key[crypto_secretbox_KEYBYTES]) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  in.read(reinterpret_cast<char *>(key), crypto_secretbox_KEYBYTES);
  return in.gcount() == crypto_secretbox_KEYBYTES;
}

// The installation's key; made (readable by its owner and the folder's group, the program's
// users) when create is set and none exists.
bool LoadKey(unsigned char key[crypto_secretbox_KEYBYTES], bool create) {
  const std::string path = KeyFile();
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      in.read(reinterpret_cast<char *>(key), crypto_secretbox_KEYBYTES);
      if (in.gcount() == crypto_secretbox_KEYBYTES)
        return true;
    }
  }
  if (!create)
    return false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  crypto_secretbox_keygen(key);
  const std::string tmp = path + ".new";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out)
      throw EMailError("De sleutel voor het mailwachtwoord kan niet worden bewaard.");
    ::chmod(tmp.c_str(), 0640);
    struct stat folder {};
    if (::stat(std::filesystem::path(path).parent_path().c_str(), &folder) == 0)
      (void)::chown(tmp.c_str(), static_cast<uid_t>(-1), folder.st_gid);
    out.write(reinterpret_cast<const char *>(key), crypto_secretbox_KEYBYTES);
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec)
    throw EMailError("De sleutel voor het mailwachtwoord kan niet worden bewaard.");
  return true;
}

std::string ToBase64(const std::string &bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(std::strlen(out.c_str()));
  return out;
}

bool FromBase64(const std::string &text, std::string &bytes) {
  bytes.assign(text.size(), '\0');
  size_t len = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char *>(bytes.data()), bytes.size(), text.data(), text.size(),
                        nullptr, &len, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
    return false;
  bytes.resize(len);
  return true;
}

} // namespace

void SetMailKeyFile(const std::string &path) { gKeyFile = path; }
void SetMailBoundaryForTests(const std::string &prefix) { gBoundary = prefix; }

std::string ProtectMailPassword(const std::string &password) {
  if (sodium_init() < 0)
    throw EMailError("Unknown Error");
  if (password.empty())
    return "";
  unsigned char key[crypto_secretbox_KEYBYTES];
  LoadKey(key, true);
  std::string box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + password.size(), '\0');
  auto *nonce = reinterpret_cast<unsigned char *>(box.data());
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(password.data()),
                        password.size(), nonce, key);
  sodium_memzero(key, sizeof key);
  return ProtectedPrefix + ToBase64(box);
}

std::string UnprotectMailPassword(const std::string &stored) {
  if (stored.rfind(ProtectedPrefix, 0) != 0)
    return stored;
  if (sodium_init() < 0)
    return "";
  std::string box;
  unsigned char key[crypto_secretbox_KEYBYTES];
  if (!FromBase64(stored.substr(std::strlen(ProtectedPrefix)), box) ||
      box.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
    return "";
  const auto *nonce = reinterpret_cast<const unsigned char *>(box.data());
  const size_t cipherLength = box.size() - crypto_secretbox_NONCEBYTES;
  std::string plain(cipherLength - crypto_secretbox_MACBYTES, '\0');
  auto open = [&]() {
    return crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                      cipherLength, nonce, key) == 0;
  };
  bool ok = (LoadKey(key, false) && open()) || (gKeyFile.empty() && ReadKeyFile(UserKeyFile(), key) && open());
  sodium_memzero(key, sizeof key);
  return ok ? plain : "";
}

void StoreMailPassword(const std::string &password, int module) {
  SetSetting(Keys::MailWachtwoord, ProtectMailPassword(password), module, 0);
}

void SetMailPictureFolders(const std::vector<std::string> &folders) {
  gPictureFolders = folders;
  gPictureFoldersSet = !folders.empty();
}

std::vector<std::string> MailPictureFolders() {
  if (gPictureFoldersSet)
    return gPictureFolders;
  return {GetPicturesFolder(), (std::filesystem::path(GetDataFilesFolder()) / "Templates").string()};
}

namespace {

// A picture file inside one of the picture folders, links resolved first, so that neither
// "../" nor a link leads out of them.
bool IsEmbeddablePicture(const std::string &path) {
  static const char *const kPictures[] = {".png", ".jpg", ".jpeg", ".gif", ".bmp"};
  const std::string ext = LowerCase(ExtractFileExt(path));
  if (std::none_of(std::begin(kPictures), std::end(kPictures), [&](const char *e) { return ext == e; }))
    return false;
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(path, ec);
  if (ec || !std::filesystem::is_regular_file(real, ec))
    return false;
  for (const std::string &folder : MailPictureFolders()) {
    if (folder.empty())
      continue;
    const std::filesystem::path base = std::filesystem::canonical(folder, ec);
    if (ec)
      continue;
    auto [b, r] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    if (b == base.end())
      return true;
  }
  return false;
}

} // namespace

std::vector<std::string> EmbedLocalImages(std::string &html) {
  static const std::regex image(R"((<img\b[^>]*?\bsrc\s*=\s*["'])([^"']+)(["']))", std::regex::icase);
  std::vector<std::string> files;
  std::string out;
  auto begin = std::sregex_iterator(html.begin(), html.end(), image);
  size_t last = 0;
  for (auto it = begin; it != std::sregex_iterator(); ++it) {
    const std::smatch &m = *it;
    std::string src = m[2].str();
    std::string path = src.rfind("file://", 0) == 0 ? src.substr(7) : src;
    const std::string lower = LowerCase(src);
    bool local = lower.rfind("http:", 0) != 0 && lower.rfind("https:", 0) != 0 && lower.rfind("cid:", 0) != 0 &&
                 lower.rfind("data:", 0) != 0 && IsEmbeddablePicture(path);
    out += html.substr(last, m.position(0) - last);
    if (local) {
      out += m[1].str() + "cid:" + std::filesystem::path(path).filename().string() + m[3].str();
      if (std::find(files.begin(), files.end(), path) == files.end())
        files.push_back(path);
    } else {
      out += m[0].str();
    }
    last = m.position(0) + m.length(0);
  }
  out += html.substr(last);
  html = out;
  return files;
}

TMailServerSettings ReadMailServerSettings(int module) {
  TMailServerSettings s;
  TDmInstellingen dm;
  s.Server.Host = Trim(dm.GetSetting(Keys::MailUitgaandeServer, "", module, 0));
  s.Server.Port = StrToIntDef(Trim(dm.GetSetting(Keys::MailPort, "25", module, 0)), 25);
  s.Server.UseTLS = dm.GetSetting(Keys::MailUseTLS, "0", module, 0) == "1";
  s.Server.TLSVersion = dm.GetSetting(Keys::MailTLSVersion, "1", module, 0);
  s.Server.Authenticate = dm.GetSetting(Keys::MailVerificatie, "0", module, 0) == "1";
  s.Server.Account = dm.GetSetting(Keys::MailAccountnaam, "", module, 0);
  s.Server.Password = UnprotectMailPassword(dm.GetSetting(Keys::MailWachtwoord, "", module, 0));
  s.Sender.Name = dm.GetSetting(Keys::MailNaam, "", module, 0);
  s.Sender.Address = Trim(dm.GetSetting(Keys::MailEmailAdres, "", module, 0));
  return s;
}

void SendHtmlMail(const TMailRequest &request, int module, std::string &ErrorText, int &ErrorCode) {
  ErrorText.clear();
  ErrorCode = 0;
  try {
    TMailServerSettings settings = ReadMailServerSettings(module);
    TMailMessage m;
    m.From = settings.Sender;
    m.To = ParseAddressList(Trim(request.To));
    m.Cc = ParseAddressList(Trim(request.Cc));
    m.Bcc = ParseAddressList(Trim(request.Bcc));
    m.Subject = request.Subject;
    m.PlainBody = request.PlainBody.empty() ? "An HTML viewer is required to see this message" : request.PlainBody;
    m.HtmlBody = request.HtmlBody;
    m.Boundary = gBoundary;
    for (const auto &f : request.InlineFiles) {
      if (!IsEmbeddablePicture(f))
        throw EMailError(tl::db::TranslateUserMessageVia("Alleen afbeeldingen uit de map met afbeeldingen of sjablonen "
                                                         "worden in een bericht opgenomen:") +
                         " " + f);
      m.InlineFiles.push_back(LoadMailFile(f));
    }
    for (const auto &f : request.Attachments)
      m.Attachments.push_back(LoadMailFile(f));
    if (settings.Server.Host.empty())
      throw EMailError(tl::db::TranslateUserMessageVia("Er is geen uitgaande e-mail server ingesteld."));
    TSmtpResult r = SendSmtp(settings.Server, m);
    if (r.Ok)
      return;
    ErrorCode = 1;
    if (r.ReplyCode != 0) {
      ErrorText = "Errorcode: " + std::to_string(r.ReplyCode) + " " + r.ReplyText + " " + r.EnhancedCode;
      if (r.ReplyCode == 554)
        ErrorText += " " + tl::db::TranslateUserMessageVia("(Mogelijke oorzaak is onjuiste afzender email adres)");
    } else {
      ErrorText = r.TransportError.empty() ? "Unknown Error" : r.TransportError;
    }
  } catch (const std::exception &e) {
    ErrorCode = 1;
    ErrorText = e.what();
    if (ErrorText.empty())
      ErrorText = "Unknown Error";
  }
}

} // namespace tl::mail
