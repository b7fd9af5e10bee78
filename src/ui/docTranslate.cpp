#include "ui/docTranslate.h"

#include "platform/win/Messages.h"

#include <algorithm>
#include <set>

HWND TranslationMonitorWindow = 0;

namespace {
std::set<std::string> gFoundTranslations;

TdocTranslationDB *OpenTranslationDB(const std::string &fileName, IdocMessageSink *logger) {
  if (fileName.empty())
    return nullptr;
  auto *db = new TdocTranslationDB(fileName, logger);
  db->AddRef();
  return db;
}

void ReleaseDB(TdocI18nDB *db) {
  if (db)
    TdocItem::FreeOrRelease(db);
}

std::string OnOff(bool v) { return v ? "" : "not "; }
} // namespace

std::string EscapeText(const std::string &text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
    case '\t': out += "\\t"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\\': out += "\\\\"; break;
    default: out += c;
    }
  }
  return out;
}

std::string UnescapeText(const std::string &text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\\' || i + 1 == text.size()) {
      out += c;
      continue;
    }
    char n = text[++i];
    switch (n) {
    case 'n': out += '\n'; break;
    case 'r': out += '\r'; break;
    case 't': out += '\t'; break;
    default: out += n; // "\\" gives one backslash; any other character is kept
    }
  }
  return out;
}

std::string StripAmpersands(const std::string &text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '&') {
      out += text[i++];
      continue;
    }
    size_t run = 0;
    while (i < text.size() && text[i] == '&') {
      ++run;
      ++i;
    }
    for (size_t k = 1; k < run; ++k)
      out += "&&";
  }
  return out;
}

// ---------------------------------------------------------------- TdocCustomTranslate

void TdocCustomTranslate::RegionDBRelease::operator()(TdocRegionDB *db) const { ReleaseDB(db); }

TdocCustomTranslate::TdocCustomTranslate(IdocMessageSink *logger, const std::string &regionDBFileName)
    : FLogger(logger) {
  if (!regionDBFileName.empty()) {
    auto *db = new TdocRegionDB(regionDBFileName, logger);
    db->AddRef();
    FRegionDB.reset(db);
  }
}

TdocCustomTranslate::~TdocCustomTranslate() = default;

void TdocCustomTranslate::ReportMessage(int number, const std::string &method, const std::vector<TVarRec> &args) {
  if (!FLogger)
    return;
  auto m = GetI18nMessage(number, ClassName() + "." + method + "()", args);
  if (m)
    FLogger->LogMessage(m.get());
}

void TdocCustomTranslate::SetStringTransEnabled(bool v) {
  FStringTransEnabled = v;
  ReportMessage(999982, "SetStringTransEnabled", {std::string(v ? "enabled" : "disabled")});
}
void TdocCustomTranslate::SetOnlyTranslateStatus(const std::string &v) {
  FOnlyTranslateStatus = v;
  ReportMessage(999983, "SetOnlyTranslateStatus", {v});
}
void TdocCustomTranslate::SetMarkUnfound(bool v) {
  FMarkUnfound = v;
  ReportMessage(999984, "SetMarkUnfound", {OnOff(v)});
}
void TdocCustomTranslate::SetMarkUntranslated(bool v) {
  FMarkUntranslated = v;
  ReportMessage(999985, "SetMarkUntranslated", {OnOff(v)});
}
void TdocCustomTranslate::SetMarkFallback(bool v) {
  FMarkFallback = v;
  ReportMessage(999986, "SetMarkFallback", {OnOff(v)});
}
void TdocCustomTranslate::SetIgnoreAmpersand(bool v) {
  FIgnoreAmpersand = v;
  ReportMessage(999987, "SetIgnoreAmpersand", {OnOff(v)});
}

void TdocCustomTranslate::LoadRegion(const std::string &language, const std::string &country) {
  if (!FRegionDB) {
    ReportMessage(999903, "LoadRegion");
    return;
  }
  FSelectedRegion = FRegionDB->FindRegion(language, country);
  if (FSelectedRegion)
    ReportMessage(999980, "LoadRegion", {FSelectedRegion->GetName()});
  else
    ReportMessage(999904, "LoadRegion", {language + "_" + country});
}

void TdocCustomTranslate::LoadFallbackRegion(const std::string &language, const std::string &country) {
  if (!FRegionDB) {
    ReportMessage(999903, "LoadFallbackRegion");
    return;
  }
  FFallbackRegion = FRegionDB->FindRegion(language, country);
  if (FFallbackRegion)
    ReportMessage(999981, "LoadFallbackRegion", {FFallbackRegion->GetName()});
  else
    ReportMessage(999904, "LoadFallbackRegion", {language + "_" + country});
}

void TdocCustomTranslate::PrepareKey(const std::string &text, std::string &key, std::string &result) const {
  key = EscapeText(text);
  if (FIgnoreAmpersand)
    key = StripAmpersands(key);
  result = UnescapeText(key);
}

void TdocCustomTranslate::ApplyMarks(const std::string &key, std::string &result, bool found, bool hasText,
                                     bool accepted, bool fallbackUsed) const {
  if (key.empty() || result.empty())
    return;
  if (FMarkFallback && fallbackUsed)
    result = "! " + result;
  else if (FMarkUnfound && !found)
    result = "# " + result;
  else if (FMarkUntranslated && (!hasText || !accepted))
    result = "? " + result;
}

// ---------------------------------------------------------------- TdocTranslate

TdocTranslate::TdocTranslate(IdocMessageSink *logger, const std::string &regionDBFileName,
                             const std::string &translationDBFileName)
    : TdocCustomTranslate(logger, regionDBFileName), FTranslationDB(OpenTranslationDB(translationDBFileName, logger)) {}

TdocTranslate::~TdocTranslate() { ReleaseDB(FTranslationDB); }

void TdocTranslate::LoadRegion(const std::string &language, const std::string &country) {
  TdocCustomTranslate::LoadRegion(language, country);
  if (!FTranslationDB || !FSelectedRegion)
    return;
  if (FTranslationDB->GetRegionIndex(*FSelectedRegion) >= 0)
    ReportMessage(999979, "LoadRegion", {std::string("Selected"), FSelectedRegion->GetName(), FTranslationDB->GetName()});
  else
    ReportMessage(999959, "LoadRegion", {std::string("Selected"), FSelectedRegion->GetName(), FTranslationDB->GetName()});
  if (FTranslationDB->GetRegionIndex(*FSelectedRegion) == 0)
    ReportMessage(999950, "LoadRegion", {FSelectedRegion->GetName(), FTranslationDB->GetName()});
}

void TdocTranslate::LoadFallbackRegion(const std::string &language, const std::string &country) {
  TdocCustomTranslate::LoadFallbackRegion(language, country);
  if (!FTranslationDB || !FFallbackRegion)
    return;
  ReportMessage(FTranslationDB->GetRegionIndex(*FFallbackRegion) >= 0 ? 999979 : 999959, "LoadFallbackRegion",
                {std::string("Fallback"), FFallbackRegion->GetName(), FTranslationDB->GetName()});
}

void TdocTranslate::Translate(const std::string &text, std::string &result) {
  std::string key;
  PrepareKey(text, key, result);
  bool found = false, hasText = false, accepted = false, fallbackUsed = false;
  if (!FTranslationDB) {
    ReportMessage(999902, "Translate");
  } else if (!FSelectedRegion) {
    ReportMessage(999901, "Translate");
  } else if (key.empty()) {
    return;
  } else {
    if (FTranslationDB->GetRegionIndex(*FSelectedRegion) == 0)
      return;
    TdocSentencesItem *entry = FTranslationDB->FindSentences(key);
    auto take = [&](TdocRegion *region, bool isFallback) {
      const int column = FTranslationDB->GetRegionIndex(*region);
      if (column < 0) {
        ReportMessage(999961, "Translate", {region->GetName()});
        return false;
      }
      TdocSentenceItem *s = entry->Translation(column);
      if (!s || s->Text().empty()) {
        ReportMessage(999962, "Translate", {region->GetName(), key});
        return false;
      }
      hasText = true;
      if (!FOnlyTranslateStatus.empty() && FOnlyTranslateStatus != s->Status()) {
        ReportMessage(999963, "Translate", {region->GetName(), key, FOnlyTranslateStatus});
        return false;
      }
      ReportMessage(999969, "Translate", {s->Text(), region->GetName(), key});
      accepted = true;
      fallbackUsed = isFallback;
      result = UnescapeText(s->Text());
      return true;
    };
    if (!entry) {
      ReportMessage(999960, "Translate", {key});
    } else {
      found = true;
      if (!take(FSelectedRegion, false) && FFallbackRegion) {
        ReportMessage(999951, "Translate", {FFallbackRegion->GetName()});
        take(FFallbackRegion, true);
      }
    }
  }
  ApplyMarks(key, result, found, hasText, accepted, fallbackUsed);
}

// ---------------------------------------------------------------- TdocMultiTranslate

TdocMultiTranslate::TdocMultiTranslate(IdocMessageSink *logger, const std::string &regionDBFileName,
                                       const std::vector<std::string> &fileNames)
    : TdocCustomTranslate(logger, regionDBFileName) {
  for (const std::string &f : fileNames)
    AddTranslationDB(f);
}

TdocMultiTranslate::~TdocMultiTranslate() {
  for (TdocTranslationDB *db : FDatabases)
    ReleaseDB(db);
}

void TdocMultiTranslate::SetMarkTranslationDBNr(bool v) {
  FMarkTranslationDBNr = v;
  ReportMessage(999907, "SetMarkTranslationDBNr", {OnOff(v)});
}

int TdocMultiTranslate::IndexOfDatabase(const std::string &name) const {
  for (size_t i = 0; i < FDatabases.size(); ++i)
    if (FDatabases[i]->GetName() == name)
      return static_cast<int>(i);
  return -1;
}

void TdocMultiTranslate::AddTranslationDB(const std::string &fileName) {
  if (IndexOfDatabase(fileName) >= 0) {
    ReportMessage(999908, "AddTranslationDB", {fileName});
    return;
  }
  TdocTranslationDB *db = OpenTranslationDB(fileName, FLogger);
  if (!db)
    return;
  FDatabases.push_back(db);
  if (FSelectedRegion) {
    const int idx = db->GetRegionIndex(*FSelectedRegion);
    if (idx == 0)
      ReportMessage(999950, "AddTranslationDB", {FSelectedRegion->GetName(), db->GetName()});
    if (idx >= 0) {
      ReportMessage(999979, "AddTranslationDB", {std::string("Selected"), FSelectedRegion->GetName(), db->GetName()});
      FSelectedDatabases.push_back(db);
      if (idx != 0)
        FBaseRegionSelected = false;
    } else {
      ReportMessage(999959, "AddTranslationDB", {std::string("Selected"), FSelectedRegion->GetName(), db->GetName()});
    }
  }
  if (FFallbackRegion) {
    if (db->GetRegionIndex(*FFallbackRegion) >= 0) {
      ReportMessage(999979, "AddTranslationDB", {std::string("Fallback"), FFallbackRegion->GetName(), db->GetName()});
      FFallbackDatabases.push_back(db);
    } else {
      ReportMessage(999959, "AddTranslationDB", {std::string("Fallback"), FFallbackRegion->GetName(), db->GetName()});
    }
  }
}

void TdocMultiTranslate::LoadRegion(const std::string &language, const std::string &country) {
  TdocCustomTranslate::LoadRegion(language, country);
  FSelectedDatabases.clear();
  FBaseRegionSelected = true;
  if (!FSelectedRegion)
    return;
  for (TdocTranslationDB *db : FDatabases) {
    const int idx = db->GetRegionIndex(*FSelectedRegion);
    if (idx == 0)
      ReportMessage(999950, "LoadRegion", {FSelectedRegion->GetName(), db->GetName()});
    if (idx >= 0) {
      ReportMessage(999979, "LoadRegion", {std::string("Selected"), FSelectedRegion->GetName(), db->GetName()});
      FSelectedDatabases.push_back(db);
      if (idx != 0)
        FBaseRegionSelected = false;
    } else {
      ReportMessage(999959, "LoadRegion", {std::string("Selected"), FSelectedRegion->GetName(), db->GetName()});
    }
  }
}

void TdocMultiTranslate::LoadFallbackRegion(const std::string &language, const std::string &country) {
  TdocCustomTranslate::LoadFallbackRegion(language, country);
  FFallbackDatabases.clear();
  if (!FFallbackRegion)
    return;
  for (TdocTranslationDB *db : FDatabases) {
    if (db->GetRegionIndex(*FFallbackRegion) >= 0) {
      ReportMessage(999979, "LoadFallbackRegion", {std::string("Fallback"), FFallbackRegion->GetName(), db->GetName()});
      FFallbackDatabases.push_back(db);
    } else {
      ReportMessage(999959, "LoadFallbackRegion", {std::string("Fallback"), FFallbackRegion->GetName(), db->GetName()});
    }
  }
}

void TdocMultiTranslate::VisitDatabases(const std::vector<TdocTranslationDB *> &dbs, TdocRegion *region,
                                        const std::string &key, std::string &result, Visit &v, bool fallback) {
  for (TdocTranslationDB *db : dbs) {
    TdocSentencesItem *entry = db->FindSentences(key);
    if (!entry)
      continue;
    v.Found = true;
    v.DbNr = IndexOfDatabase(db->GetName());
    TdocSentenceItem *s = entry->Translation(db->GetRegionIndex(*region));
    if (!s || s->Text().empty()) {
      ReportMessage(999972, "Translate", {region->GetName(), key, db->GetName()});
      continue;
    }
    v.HasText = true;
    v.Db = db;
    v.Entry = entry;
    v.Sentence = s;
    if (FOnlyTranslateStatus.empty() || FOnlyTranslateStatus == s->Status()) {
      v.Accepted = true;
      v.FallbackUsed = fallback;
      ReportMessage(999978, "Translate", {s->Text(), region->GetName(), key, db->GetName()});
      result = UnescapeText(s->Text());
      return;
    }
    ReportMessage(999973, "Translate", {region->GetName(), key, FOnlyTranslateStatus, db->GetName()});
  }
  if (!v.Found)
    ReportMessage(999970, "Translate", {key, region->GetName()});
  else if (!v.HasText)
    ReportMessage(999974, "Translate", {region->GetName(), key});
  else if (!v.Accepted)
    ReportMessage(999975, "Translate", {region->GetName(), key, FOnlyTranslateStatus});
}

void TdocMultiTranslate::Fallback(const std::string &key, std::string &result, Visit &v) {
  if (!FFallbackRegion)
    return;
  ReportMessage(999951, "Translate", {FFallbackRegion->GetName()});
  if (FFallbackDatabases.empty()) {
    ReportMessage(999971, "Translate", {FFallbackRegion->GetName()});
    return;
  }
  VisitDatabases(FFallbackDatabases, FFallbackRegion, key, result, v, true);
}

void TdocMultiTranslate::Translate(const std::string &text, std::string &result) {
  std::string key;
  PrepareKey(text, key, result);
  Visit v;
  if (FDatabases.empty()) {
    ReportMessage(999902, "Translate");
  } else if (!FSelectedRegion) {
    ReportMessage(999901, "Translate");
  } else if (key.empty()) {
    return;
  } else {
    if (!FSelectedDatabases.empty() && FBaseRegionSelected)
      return;
    if (FSelectedDatabases.empty()) {
      ReportMessage(999971, "Translate", {FSelectedRegion->GetName()});
      Fallback(key, result, v);
    } else {
      VisitDatabases(FSelectedDatabases, FSelectedRegion, key, result, v, false);
      if (v.Found && (!v.HasText || !v.Accepted))
        Fallback(key, result, v);
    }
  }
  if (!key.empty() && !result.empty() && v.Found && FMarkTranslationDBNr)
    result = "[" + std::to_string(v.DbNr) + "]" + result;
  ApplyMarks(key, result, v.Found, v.HasText, v.Accepted, v.FallbackUsed);
  NotifyMonitor(key, result, v);
}

bool IsFoundTranslation(const std::string &text) { return gFoundTranslations.count(text) > 0; }

void TdocMultiTranslate::NotifyMonitor(const std::string &key, const std::string &result, const Visit &v) {
  const HWND monitor = TranslationMonitorWindow;
  if (monitor == 0 || key.empty() || result.empty())
    return;
  auto send = [&](WPARAM what, LPARAM value) { SendMessage(monitor, WM_TRANSLATION_NOTIFY, what, value); };
  if (v.HasText && v.Sentence) {
    gFoundTranslations.insert(UnescapeText(v.Sentence->Text()));
    send(0, 1);
    send(2, reinterpret_cast<LPARAM>(result.c_str()));
    send(3, reinterpret_cast<LPARAM>(v.Db));
    send(4, reinterpret_cast<LPARAM>(v.Entry));
    send(5, reinterpret_cast<LPARAM>(v.Sentence));
  } else {
    // A text that is itself a translation handed out earlier is not a missing key.
    if (IsFoundTranslation(key) || IsFoundTranslation(UnescapeText(key)))
      return;
    send(0, 0);
    send(2, 0);
    send(3, 0);
    send(4, 0);
    send(5, 0);
  }
  send(1, reinterpret_cast<LPARAM>(key.c_str()));
  send(6, 0);
}

void TdocMultiTranslate::SetKeyRegion(const std::string &language, const std::string &country) {
  TdocRegionItem probe(language, country);
  for (TdocTranslationDB *db : FSelectedDatabases) {
    const int n = db->GetRegionIndex(probe);
    if (n <= 0)
      continue;
    db->Regions()->SwapRegionIndex(n);
    db->Sentences()->ReorderColumns(n);
  }
}
