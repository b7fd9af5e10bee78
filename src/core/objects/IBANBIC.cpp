#include "core/objects/IBANBIC.h"
#include "platform/rtl/Encoding.h"

#include <curl/curl.h>

#include <mutex>

#include "platform/rtl/ScopeGuard.h"

TIBANBICServiceSettings &IBANBICServiceSettings() {
  static TIBANBICServiceSettings settings;
  return settings;
}

namespace {

void EnsureCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t Collect(char *data, size_t size, size_t count, void *target) {
  static_cast<std::string *>(target)->append(data, size * count);
  return size * count;
}

std::string XmlEscape(const std::string &s) {
  std::string r;
  for (char c : s) {
    switch (c) {
    case '&': r += "&amp;"; break;
    case '<': r += "&lt;"; break;
    case '>': r += "&gt;"; break;
    case '"': r += "&quot;"; break;
    default: r += c;
    }
  }
  return r;
}


std::string XmlUnescape(const std::string &s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      r += s[i];
      continue;
    }
    size_t semi = s.find(';', i);
    if (semi == std::string::npos) {
      r += s[i];
      continue;
    }
    std::string e = s.substr(i + 1, semi - i - 1);
    if (e == "amp") r += '&';
    else if (e == "lt") r += '<';
    else if (e == "gt") r += '>';
    else if (e == "quot") r += '"';
    else if (e == "apos") r += '\'';
    else if (!e.empty() && e[0] == '#') {
      unsigned cp = e.size() > 1 && (e[1] == 'x' || e[1] == 'X') ? std::stoul(e.substr(2), nullptr, 16)
                                                                   : std::stoul(e.substr(1), nullptr, 10);
      tl::AppendUtf8(r, cp);
    } else {
      r += s.substr(i, semi - i + 1);
    }
    i = semi;
  }
  return r;
}

// The text of the first element with that local name (any prefix); found tells whether it was there.
std::string ElementText(const std::string &xml, const std::string &localName, bool &found, bool raw = false) {
  found = false;
  size_t pos = 0;
  while ((pos = xml.find('<', pos)) != std::string::npos) {
    size_t nameStart = pos + 1;
    size_t nameEnd = xml.find_first_of(" />\t\r\n", nameStart);
    if (nameEnd == std::string::npos) return "";
    std::string name = xml.substr(nameStart, nameEnd - nameStart);
    size_t colon = name.find(':');
    std::string local = colon == std::string::npos ? name : name.substr(colon + 1);
    if (local == localName) {
      size_t close = xml.find('>', nameEnd);
      if (close == std::string::npos) return "";
      found = true;
      if (xml[close - 1] == '/') return "";
      std::string endTag = "</" + name + ">";
      size_t end = xml.find(endTag, close + 1);
      if (end == std::string::npos) return "";
      std::string text = xml.substr(close + 1, end - close - 1);
      return raw ? text : XmlUnescape(text);
    }
    pos = nameEnd;
  }
  return "";
}

std::string Perform(CURL *curl, long timeout, const std::string &url) {
  std::string response;
  char error[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeout);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  if (rc != CURLE_OK)
    throw ESOAPHTTPException(std::string("The IBAN/BIC service could not be reached: ") +
                             (error[0] ? error : curl_easy_strerror(rc)));
  if (status != 200) {
    bool isFault;
    std::string fault = ElementText(response, "faultstring", isFault);
    if (isFault) throw ESOAPHTTPException(fault);
    throw ESOAPHTTPException("The IBAN/BIC service answered with HTTP status " + std::to_string(status));
  }
  return response;
}

class TIBANBICSoapClient : public IBANBICSoap {
public:
  TIBANBICSoapClient(std::shared_ptr<THTTPRIO> rio, std::string ns) : FRIO(std::move(rio)), FNamespace(std::move(ns)) {}

  std::string About() override { return Call("About", {}); }
  std::string Version() override { return Call("Version", {}); }
  std::string getBelgianBBAN(const std::string &v) override { return Call("getBelgianBBAN", {{"Value", v}}); }
  std::string BBANtoIBANandBIC(const std::string &v) override { return Call("BBANtoIBANandBIC", {{"Value", v}}); }
  std::string BBANtoIBAN(const std::string &v) override { return Call("BBANtoIBAN", {{"Value", v}}); }
  std::string BBANtoBIC(const std::string &v) override { return Call("BBANtoBIC", {{"Value", v}}); }
  std::string BBANtoBANKNAME(const std::string &v) override { return Call("BBANtoBANKNAME", {{"Value", v}}); }
  bool CheckBBAN(const std::string &v) override { return SameText(Call("CheckBBAN", {{"Value", v}}), "true"); }
  getCountryListResult getCountryList() override {
    getCountryListResult r;
    r.Xml = Call("getCountryList", {}, true);
    return r;
  }
  std::string calculateIBAN1(const std::string &c, const std::string &a) override {
    return Call("calculateIBAN1", {{"ISOcountry", c}, {"account", a}});
  }
  std::string calculateIBAN2(const std::string &c, const std::string &b, const std::string &a) override {
    return Call("calculateIBAN2", {{"ISOcountry", c}, {"banknumber", b}, {"account", a}});
  }
  bool controleIBAN(const std::string &iban) override {
    return SameText(Call("controleIBAN", {{"iban", iban}}), "true");
  }
  std::string querySwiftBICcode(const std::string &i, const std::string &c, const std::string &co) override {
    return Call("querySwiftBICcode", {{"Institution", i}, {"City", c}, {"Country", co}});
  }
  std::string querySwiftBICcode1(const std::string &i, const std::string &co) override {
    return Call("querySwiftBICcode1", {{"Institution", i}, {"Country", co}});
  }
  std::string querySwiftBICcodeGetCountryList() override { return Call("querySwiftBICcodeGetCountryList", {}); }

private:
  std::string Call(const std::string &operation, const std::vector<std::pair<std::string, std::string>> &params,
                   bool raw = false) {
    std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                       "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body><" +
                       operation + " xmlns=\"" + XmlEscape(FNamespace) + "\">";
    for (const auto &p : params) body += "<" + p.first + ">" + XmlEscape(p.second) + "</" + p.first + ">";
    body += "</" + operation + "></soap:Body></soap:Envelope>";
    std::string response = FRIO->Post(FNamespace + operation, body);
    bool found;
    std::string fault = ElementText(response, "faultstring", found);
    if (found) throw ESOAPHTTPException(fault);
    std::string result = ElementText(response, operation + "Result", found, raw);
    if (!found) {
      ElementText(response, operation + "Response", found);
      if (!found) throw ESOAPHTTPException("The IBAN/BIC service gave no answer to " + operation);
    }
    return result;
  }

  std::shared_ptr<THTTPRIO> FRIO;
  std::string FNamespace;
};

} // namespace

std::string THTTPRIO::Post(const std::string &soapAction, const std::string &body) {
  EnsureCurl();
  CURL *curl = curl_easy_init();
  if (!curl) throw ESOAPHTTPException("The HTTP client could not be started");
  struct curl_slist *headers = nullptr;
  headers = curl_slist_append(headers, "Content-Type: text/xml; charset=utf-8");
  headers = curl_slist_append(headers, ("SOAPAction: \"" + soapAction + "\"").c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  auto cleanup = tl::ScopeExit([&] {
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
  });
  return Perform(curl, TimeoutSeconds, URL);
}

std::string THTTPRIO::Get(const std::string &url) {
  EnsureCurl();
  CURL *curl = curl_easy_init();
  if (!curl) throw ESOAPHTTPException("The HTTP client could not be started");
  auto cleanup = tl::ScopeExit([&] { curl_easy_cleanup(curl); });
  return Perform(curl, TimeoutSeconds, url);
}

std::shared_ptr<IBANBICSoap> GetIBANBICSoap(bool useWSDL, const std::string &address,
                                            std::shared_ptr<THTTPRIO> transport) {
  const TIBANBICServiceSettings &settings = IBANBICServiceSettings();
  std::string addr = address.empty() ? (useWSDL ? settings.WSDLAddress : settings.EndpointAddress) : address;
  // A transport made here lives as long as the interface, and goes with it when that fails.
  std::shared_ptr<THTTPRIO> rio = transport ? transport : std::make_shared<THTTPRIO>();
  rio->TimeoutSeconds = settings.TimeoutSeconds;
  if (useWSDL) {
    rio->WSDLLocation = addr;
    rio->Service = settings.Service;
    rio->Port = settings.Port;
    std::string wsdl = rio->Get(addr);
    size_t port = wsdl.find("name=\"" + settings.Port + "\"");
    size_t loc = port == std::string::npos ? std::string::npos : wsdl.find("location=\"", port);
    if (loc == std::string::npos)
      throw ESOAPHTTPException("The service description holds no address for the port " + settings.Port);
    loc += 10;
    rio->URL = XmlUnescape(wsdl.substr(loc, wsdl.find('"', loc) - loc));
  } else {
    rio->URL = addr;
  }
  return std::make_shared<TIBANBICSoapClient>(rio, settings.Namespace);
}
