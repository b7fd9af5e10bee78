#include "platform/unidac/SqlScript.h"

#include <cctype>

namespace tl::fb {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string UpperAscii(std::string_view s) {
  std::string r(s);
  for (char &c : r)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

std::string TrimBlanks(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b]))
    ++b;
  while (e > b && IsBlank(s[e - 1]))
    --e;
  return std::string(s.substr(b, e - b));
}

// The words of a statement, blanks collapsed, for recognising the client's own commands.
std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i]))
      ++i;
    size_t b = i;
    while (i < s.size() && !IsBlank(s[i]))
      ++i;
    if (i > b)
      out.push_back(UpperAscii(s.substr(b, i - b)));
  }
  return out;
}

ScriptKind Classify(const std::string &text) {
  std::vector<std::string> w = Words(text);
  if (w.empty())
    return ScriptKind::Sql;
  if ((w[0] == "COMMIT" || w[0] == "ROLLBACK") && (w.size() == 1 || (w.size() == 2 && w[1] == "WORK")))
    return w[0] == "COMMIT" ? ScriptKind::Commit : ScriptKind::Rollback;
  if (w[0] == "SET" && w.size() >= 2) {
    static const char *serverSets[] = {"GENERATOR", "STATISTICS", "TRANSACTION", "DEFAULT", "NULL"};
    for (const char *s : serverSets)
      if (w[1] == s)
        return ScriptKind::Sql;
    return ScriptKind::ClientSetting;
  }
  return ScriptKind::Sql;
}

} // namespace

std::vector<ScriptStatement> SplitScript(std::string_view script, std::string_view terminator) {
  std::vector<ScriptStatement> out;
  std::string term(terminator.empty() ? ";" : terminator);
  std::string cur;
  int line = 1;
  int startLine = 1;
  bool started = false; // a statement's first token has been seen

  auto flush = [&]() {
    std::string text = TrimBlanks(cur);
    cur.clear();
    started = false;
    if (text.empty())
      return;
    std::vector<std::string> w = Words(text);
    if (w.size() >= 2 && w[0] == "SET" && w[1] == "TERM") {
      // "SET TERM ^" read up to the old terminator: the rest is the new one
      size_t pos = UpperAscii(text).find("TERM") + 4;
      std::string next = TrimBlanks(std::string_view(text).substr(pos));
      if (!next.empty())
        term = next;
      return;
    }
    out.push_back({text, startLine, Classify(text)});
  };

  size_t i = 0;
  const size_t n = script.size();
  while (i < n) {
    char c = script[i];
    // comments: skipped before a statement, kept inside one (procedure sources keep theirs)
    if (c == '-' && i + 1 < n && script[i + 1] == '-') {
      size_t e = script.find('\n', i);
      if (e == std::string_view::npos)
        e = n;
      if (started)
        cur.append(script.substr(i, e - i));
      i = e;
      continue;
    }
    if (c == '/' && i + 1 < n && script[i + 1] == '*') {
      size_t e = script.find("*/", i + 2);
      e = (e == std::string_view::npos) ? n : e + 2;
      for (size_t k = i; k < e; ++k)
        if (script[k] == '\n')
          ++line;
      if (started)
        cur.append(script.substr(i, e - i));
      i = e;
      continue;
    }
    if (script.compare(i, term.size(), term) == 0) {
      i += term.size();
      flush();
      continue;
    }
    if (!started && !IsBlank(c)) {
      started = true;
      startLine = line;
    }
    if (c == '\'' || c == '"') {
      // a literal (or a quoted name) runs to its closing quote; a doubled quote stays inside
      size_t k = i + 1;
      while (k < n) {
        if (script[k] == c) {
          if (k + 1 < n && script[k + 1] == c) {
            k += 2;
            continue;
          }
          break;
        }
        if (script[k] == '\n')
          ++line;
        ++k;
      }
      size_t e = k < n ? k + 1 : n;
      cur.append(script.substr(i, e - i));
      i = e;
      continue;
    }
    if (c == '\n')
      ++line;
    if (started)
      cur.push_back(c);
    ++i;
  }
  flush();
  return out;
}

} // namespace tl::fb
