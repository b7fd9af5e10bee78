#pragma once
// The text translators: a text as the program holds it is looked up in one or more translation
// databases and handed back in the user's region, with a fallback region, a status filter,
// accelerator handling and the debug marks of the translators' tool.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/docI18nDB.h"
#include "core/objects/docRegionDB.h"
#include "platform/win/WinTypes.h"
#include "ui/docTranslator.h"

// Escapes TAB, line feed, carriage return and backslash as the databases store them.
std::string EscapeText(const std::string &text);
std::string UnescapeText(const std::string &text);
std::string StripAmpersands(const std::string &text);

// Handle of the translation monitor window; 0 when none is open. While it is set, every text
// the multi-database translator hands back is reported to it with WM_TRANSLATION_NOTIFY, one
// message per item (wParam), sent synchronously: 0 found (lParam 1/0), 1 the key and 2 the
// result with its marks (const char *, zero-terminated; 0 for no result), 3 the translation
// database, 4 the sentence entry, 5 the sentence (object references valid during the send,
// or 0), and 6 last: record the notification.
extern HWND TranslationMonitorWindow;
constexpr UINT WM_TRANSLATION_NOTIFY = 0x8000 + 2000;
// The translation texts handed out while a monitor was open; such a text is not reported
// again as a missing key when it is translated itself.
bool IsFoundTranslation(const std::string &text);

class TComponent;
class TBasicAction;
// True when the object's class or one of its ancestors has exactly that name.
bool InheritsFromClassName(const TObject *object, const std::string &className);
// The translation of caption and hint of a control that may show an action: a control without
// action has both translated (when not empty); with a TAction, each only when the action's own
// is empty; with any other action neither.
void TranslateCaptionAndHint(TBasicAction *action, std::string &caption, std::string &hint, IdocTranslator *translator);
// The names from the outermost named owner down to the component, joined by ".".
std::string ComponentPath(const TComponent *component);
using TComponentCallback = std::function<bool(TComponent *, IdocTranslator *, IdocMessageSink *, bool &)>;

class TdocCustomTranslate : public IdocTranslator {
public:
  TdocCustomTranslate(IdocMessageSink *logger, const std::string &regionDBFileName);
  ~TdocCustomTranslate() override;

  virtual void LoadRegion(const std::string &language, const std::string &country);
  virtual void LoadFallbackRegion(const std::string &language, const std::string &country);
  void Translate(const std::string &text, std::string &result) override = 0;
  // The component walk: the component and everything it owns, each translated by itself, by
  // the installed callback or by the table of the class library's controls. Reports, never
  // raises.
  void Translate(TComponent *component) override;
  // The callback, then the class table; true when the component was handled.
  bool TranslateKnownComponent(TComponent *component, bool &TranslateOwned);
  std::string Translated(const std::string &text) {
    std::string r;
    Translate(text, r);
    return r;
  }

  TdocRegion *SelectedRegion() const { return FSelectedRegion; }
  TdocRegion *FallbackRegion() const { return FFallbackRegion; }
  IdocMessageSink *Logger() const { return FLogger; }
  TdocRegionDB *RegionDB() const { return FRegionDB.get(); }
  TComponentCallback ComponentCallback;

  void SetStringTransEnabled(bool v);
  void SetOnlyTranslateStatus(const std::string &v);
  void SetMarkUnfound(bool v);
  void SetMarkUntranslated(bool v);
  void SetMarkFallback(bool v);
  void SetIgnoreAmpersand(bool v);
  bool IgnoreAmpersand() const { return FIgnoreAmpersand; }
  bool StringTransEnabled() const { return FStringTransEnabled; }
  const std::string &OnlyTranslateStatus() const { return FOnlyTranslateStatus; }

protected:
  void ReportMessage(int number, const std::string &method, const std::vector<TVarRec> &args = {});
  // Escaped key and the text handed back when nothing better is found.
  void PrepareKey(const std::string &text, std::string &key, std::string &result) const;
  void ApplyMarks(const std::string &key, std::string &result, bool found, bool hasText, bool accepted,
                  bool fallbackUsed) const;
  virtual std::string ClassName() const = 0;

  TdocRegion *FSelectedRegion = nullptr;
  TdocRegion *FFallbackRegion = nullptr;
  IdocMessageSink *FLogger;
  bool FStringTransEnabled = true;
  std::string FOnlyTranslateStatus;
  bool FMarkUnfound = false, FMarkUntranslated = false, FMarkFallback = false, FIgnoreAmpersand = false;
  struct RegionDBRelease {
    void operator()(TdocRegionDB *db) const;
  };
  std::unique_ptr<TdocRegionDB, RegionDBRelease> FRegionDB;
};

class TdocTranslate : public TdocCustomTranslate {
public:
  TdocTranslate(IdocMessageSink *logger, const std::string &regionDBFileName, const std::string &translationDBFileName);
  ~TdocTranslate() override;
  void LoadRegion(const std::string &language, const std::string &country) override;
  void LoadFallbackRegion(const std::string &language, const std::string &country) override;
  using TdocCustomTranslate::Translate;
  void Translate(const std::string &text, std::string &result) override;
  TdocTranslationDB *TranslationDB() const { return FTranslationDB; }

protected:
  std::string ClassName() const override { return "TdocTranslate"; }

private:
  TdocTranslationDB *FTranslationDB = nullptr;
};

class TdocMultiTranslate : public TdocCustomTranslate {
public:
  TdocMultiTranslate(IdocMessageSink *logger, const std::string &regionDBFileName,
                     const std::vector<std::string> &fileNames);
  ~TdocMultiTranslate() override;
  void LoadRegion(const std::string &language, const std::string &country) override;
  void LoadFallbackRegion(const std::string &language, const std::string &country) override;
  using TdocCustomTranslate::Translate;
  void Translate(const std::string &text, std::string &result) override;
  void AddTranslationDB(const std::string &fileName);
  void SetKeyRegion(const std::string &language, const std::string &country);
  int IndexOfDatabase(const std::string &name) const;
  void SetMarkTranslationDBNr(bool v);
  bool BaseRegionSelected() const { return FBaseRegionSelected; }
  int DatabaseCount() const { return static_cast<int>(FDatabases.size()); }
  TdocTranslationDB *Databases(int index) const { return FDatabases.at(static_cast<size_t>(index)); }

protected:
  std::string ClassName() const override { return "TdocMultiTranslate"; }

private:
  struct Visit {
    bool Found = false, HasText = false, Accepted = false, FallbackUsed = false;
    int DbNr = 0;
    // The last sentence with a text that the visit examined.
    TdocTranslationDB *Db = nullptr;
    TdocSentencesItem *Entry = nullptr;
    TdocSentenceItem *Sentence = nullptr;
  };
  void NotifyMonitor(const std::string &key, const std::string &result, const Visit &v);
  void VisitDatabases(const std::vector<TdocTranslationDB *> &dbs, TdocRegion *region, const std::string &key,
                      std::string &result, Visit &v, bool fallback);
  void Fallback(const std::string &key, std::string &result, Visit &v);
  std::vector<TdocTranslationDB *> FDatabases; // owned, reference-counted items
  std::vector<TdocTranslationDB *> FSelectedDatabases, FFallbackDatabases;
  bool FBaseRegionSelected = true;
  bool FMarkTranslationDBNr = false;
};
