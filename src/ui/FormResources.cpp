#include "ui/FormResources.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"

namespace tl::ui {

namespace {

struct Entry {
  TFormResource Resource;
  std::unique_ptr<tl::stream::TStreamObject> Parsed; // parsed once, on first use
};

std::mutex &Lock() {
  static std::mutex m;
  return m;
}
std::map<std::string, Entry> &Registry() {
  static std::map<std::string, Entry> r;
  return r;
}

std::string Key(const std::string &className) { return UpperCase(className); }

const tl::stream::TStreamObject &Parsed(Entry &e) {
  if (!e.Parsed)
    e.Parsed = std::make_unique<tl::stream::TStreamObject>(
        tl::stream::ParseObjectText(e.Resource.Text, e.Resource.SourceName));
  return *e.Parsed;
}

} // namespace

bool RegisterFormResource(const char *className, const char *text, const char *sourceName) {
  std::lock_guard<std::mutex> g(Lock());
  Entry &e = Registry()[Key(className)];
  e.Resource = {className, sourceName, text};
  e.Parsed.reset();
  return true;
}

const TFormResource *FindFormResource(const std::string &className) {
  std::lock_guard<std::mutex> g(Lock());
  auto it = Registry().find(Key(className));
  return it == Registry().end() ? nullptr : &it->second.Resource;
}

std::vector<TFormResource> FormResources() {
  std::lock_guard<std::mutex> g(Lock());
  std::vector<TFormResource> r;
  for (auto &[k, e] : Registry()) r.push_back(e.Resource);
  return r;
}

bool LoadFormResources(TComponent *root) {
  EnsureFormStreaming();
  std::vector<std::pair<const tl::stream::TStreamObject *, std::string>> chain;
  {
    std::lock_guard<std::mutex> g(Lock());
    for (const TMetaClass *c = root->ClassType(); c; c = c->ClassParent()) {
      auto it = Registry().find(Key(c->ClassName()));
      if (it != Registry().end()) chain.emplace_back(&Parsed(it->second), it->second.Resource.SourceName);
    }
  }
  if (chain.empty()) return false;
  // Ancestors first; each resource is read and finished in turn, so that a descendant's
  // resource finds what its ancestors made, and an error names the resource it stands in.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    tl::stream::TComponentReader reader(root, it->second);
    reader.Read(*it->first);
    reader.Finish();
  }
  return true;
}

} // namespace tl::ui
