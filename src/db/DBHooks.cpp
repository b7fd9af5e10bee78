#include "db/DBHooks.h"

#include <mutex>

namespace tl::db {

namespace {
std::mutex gLock;
TTextHook gTranslateText;
TTextHook gTranslateUserMessage;
TComponentHook gTranslateComponent;
std::string gTitle = "Tamberlode";
std::string gVersion = "24.1.0.0";
} // namespace

void SetTranslateTextHook(TTextHook hook) {
  std::lock_guard<std::mutex> g(gLock);
  gTranslateText = std::move(hook);
}

std::string TranslateTextVia(const std::string &text) {
  TTextHook h;
  {
    std::lock_guard<std::mutex> g(gLock);
    h = gTranslateText;
  }
  return h ? h(text) : text;
}

void SetTranslateUserMessageHook(TTextHook hook) {
  std::lock_guard<std::mutex> g(gLock);
  gTranslateUserMessage = std::move(hook);
}

std::string TranslateUserMessageVia(const std::string &text) {
  TTextHook h;
  {
    std::lock_guard<std::mutex> g(gLock);
    h = gTranslateUserMessage;
  }
  return h ? h(text) : text;
}

bool TranslatorInstalled() {
  std::lock_guard<std::mutex> g(gLock);
  return static_cast<bool>(gTranslateText);
}

void SetTranslateComponentHook(TComponentHook hook) {
  std::lock_guard<std::mutex> g(gLock);
  gTranslateComponent = std::move(hook);
}

void TranslateComponentVia(TComponent *component) {
  TComponentHook h;
  {
    std::lock_guard<std::mutex> g(gLock);
    h = gTranslateComponent;
  }
  if (h && component)
    h(component);
}

void SetApplicationTitle(const std::string &title) {
  std::lock_guard<std::mutex> g(gLock);
  gTitle = title;
}

std::string ApplicationTitle() {
  std::lock_guard<std::mutex> g(gLock);
  return gTitle;
}

void SetProgramVersion(const std::string &version) {
  std::lock_guard<std::mutex> g(gLock);
  gVersion = version;
}

std::string ProgramVersion() {
  std::lock_guard<std::mutex> g(gLock);
  return gVersion;
}

} // namespace tl::db
