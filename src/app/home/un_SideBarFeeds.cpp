#include "app/home/un_SideBarFeeds.h"

#include <curl/curl.h>
#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/tree.h>
#include <pugixml.hpp>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Threads.h"

TL_DECLARE_EXCEPTION(EFeedError, Exception)

namespace {

std::string ChildText(const pugi::xml_node &item, const char *name) {
  return item.child(name).text().get();
}

constexpr size_t kMaxBody = 4 * 1024 * 1024;

size_t Collect(char *data, size_t size, size_t count, void *user) {
  auto *body = static_cast<std::string *>(user);
  if (body->size() + size * count > kMaxBody) return 0; // too large: the transfer stops
  body->append(data, size * count);
  return size * count;
}

} // namespace

std::vector<TFeeds> ParseRssFeed(const std::string &xml) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed) throw EFeedError(std::string("The feed cannot be read: ") + parsed.description());
  pugi::xml_node channel = doc.document_element().first_child();
  while (channel && channel.type() != pugi::node_element) channel = channel.next_sibling();
  if (!channel) throw EFeedError("The feed has no channel.");
  std::vector<TFeeds> items;
  for (pugi::xml_node item = channel.child("item"); item; item = item.next_sibling()) {
    if (item.type() != pugi::node_element) continue;
    TFeeds f;
    f.Index = static_cast<int>(items.size()) + 1;
    f.Title = ChildText(item, "title");
    f.Link = ChildText(item, "link");
    f.Description = ChildText(item, "description");
    items.push_back(std::move(f));
  }
  return items;
}

namespace {

std::vector<xmlNode *> Children(xmlNode *node, const char *name) {
  std::vector<xmlNode *> out;
  for (xmlNode *c = node ? node->children : nullptr; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE && xmlStrcasecmp(c->name, BAD_CAST name) == 0) out.push_back(c);
  return out;
}

xmlNode *FirstTable(xmlNode *node) {
  for (xmlNode *c = node; c; c = c->next) {
    if (c->type == XML_ELEMENT_NODE && xmlStrcasecmp(c->name, BAD_CAST "table") == 0) return c;
    if (xmlNode *t = FirstTable(c->children)) return t;
  }
  return nullptr;
}

// The rows of a table, also those inside its body sections.
std::vector<xmlNode *> Rows(xmlNode *table) {
  std::vector<xmlNode *> rows;
  for (xmlNode *c = table->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    if (xmlStrcasecmp(c->name, BAD_CAST "tr") == 0)
      rows.push_back(c);
    else
      for (xmlNode *r : Children(c, "tr")) rows.push_back(r);
  }
  return rows;
}

std::string InnerHtml(xmlDoc *doc, xmlNode *node) {
  std::string out;
  xmlBuffer *buf = xmlBufferCreate();
  for (xmlNode *c = node->children; c; c = c->next) htmlNodeDump(buf, doc, c);
  out.assign(reinterpret_cast<const char *>(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
  xmlBufferFree(buf);
  return out;
}

std::string InnerText(xmlNode *node) {
  xmlChar *t = xmlNodeGetContent(node);
  std::string out = t ? reinterpret_cast<const char *>(t) : "";
  xmlFree(t);
  return Trim(out);
}

std::string After(const std::string &text, const std::string &marker) {
  const size_t p = text.find(marker);
  if (p == std::string::npos) return "";
  const size_t start = p + marker.size();
  const size_t end = text.find('<', start);
  return Trim(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

} // namespace

TWeatherReading ParseWeatherPage(const std::string &html) {
  xmlDoc *doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, nullptr,
                               HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  if (!doc) throw EFeedError("The weather page cannot be read.");
  struct Free {
    xmlDoc *d;
    ~Free() { xmlFreeDoc(d); }
  } freeDoc{doc};
  xmlNode *table = FirstTable(xmlDocGetRootElement(doc));
  if (!table) throw EFeedError("The weather page has no table.");
  const std::vector<xmlNode *> rows = Rows(table);
  auto cell = [&](size_t row, size_t col) -> xmlNode * {
    if (row >= rows.size()) return nullptr;
    std::vector<xmlNode *> cells = Children(rows[row], "td");
    if (cells.empty()) cells = Children(rows[row], "th");
    return col < cells.size() ? cells[col] : nullptr;
  };
  xmlNode *picture = cell(2, 3), *temperature = cell(3, 1), *range = cell(3, 3);
  if (!temperature || !range) throw EFeedError("The weather page has not the expected table.");
  TWeatherReading r;
  if (picture) {
    const std::string h = InnerHtml(doc, picture);
    const size_t from = h.find("http://"), to = h.find(".png");
    if (from != std::string::npos && to != std::string::npos && to > from) r.ConditionPicture = h.substr(from, to + 4 - from);
  }
  std::string t = InnerText(temperature);
  if (const size_t dot = t.find('.'); dot != std::string::npos) t = t.substr(0, dot);
  r.Temperature = t + "\xC2\xB0";
  const std::string upper = UpperCase(InnerHtml(doc, range));
  r.MinMax = After(upper, "TN>") + " - " + After(upper, "TX>");
  return r;
}

bool HttpGet(const std::string &url, std::string &body, std::string &error, long timeoutSeconds) {
  body.clear();
  const std::string lower = LowerCase(url);
  if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) {
    error = "Only http and https addresses are read.";
    return false;
  }
  CURL *curl = curl_easy_init();
  if (!curl) {
    error = "No HTTP client.";
    return false;
  }
  char message[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tamberlode");
  const CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  if (rc != CURLE_OK) {
    error = message[0] ? message : curl_easy_strerror(rc);
    return false;
  }
  if (status >= 400) {
    error = "HTTP " + std::to_string(status);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- background fetch

struct TBackgroundFetch::State {
  std::atomic<bool> Alive{true};
  std::atomic<int> Running{0};
  std::mutex Lock;
  std::vector<std::thread> Threads;
};

TBackgroundFetch::TBackgroundFetch() : FState(std::make_shared<State>()) {}

TBackgroundFetch::~TBackgroundFetch() {
  Cancel();
  std::lock_guard<std::mutex> guard(FState->Lock);
  for (std::thread &t : FState->Threads)
    if (t.joinable()) t.join();
}

void TBackgroundFetch::Cancel() { FState->Alive = false; }

bool TBackgroundFetch::Busy() const { return FState->Running > 0; }

void TBackgroundFetch::Start(const std::string &url, TDone done) {
  FState->Alive = true;
  ++FState->Running;
  std::shared_ptr<State> state = FState;
  std::lock_guard<std::mutex> guard(FState->Lock);
  FState->Threads.emplace_back([state, url, done = std::move(done)] {
    std::string body, error;
    const bool ok = HttpGet(url, body, error);
    TThread::Queue(nullptr, [state, ok, body = std::move(body), error = std::move(error), done] {
      --state->Running;
      if (state->Alive && done) done(ok, body, error);
    });
  });
}
