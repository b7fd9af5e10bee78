#pragma once
// The start-up of the translation system and the routines every caption and message passes
// through: TranslateText (the user interface, keys in Dutch), TranslateUserMessage and
// TranslateUserMessageFr (the message modules), and the language switch at log-on.

#include <memory>
#include <string>
#include <vector>

#include "core/objects/docLogger.h"
#include "platform/rtl/SysUtils.h"
#include "ui/docTranslate.h"

// A translation file is missing; the program does not start.
TL_DECLARE_EXCEPTION(EG11nException, Exception)

// The language number in force, as text ("0" Dutch).
extern std::string MachineLanguage;

extern TdocMultiTranslate *TextTranslator;
extern TdocTranslate *DocTranslator;
extern TdocTranslate *GridStringsTranslator;
extern TdocTranslate *BarStringsTranslator;
extern TdocTranslate *ParamsDescTranslator;

struct TG11nSettings;

class TTranslator {
public:
  TdocCustomTranslate *GetModuleTranslate(TModuleId module) const;
  // Creates the module's translator; the translator given is used for miVizDialog only.
  void AddModule(TModuleId module, TdocCustomTranslate *translator);
  bool HasModule(TModuleId module) const;
  void SetComponentCallback(const TComponentCallback &callback);
  // Every module translator loads the regions of the language now in force.
  void ReloadRegions(const TG11nSettings &g);
  ~TTranslator();

private:
  std::vector<std::pair<TModuleId, TdocCustomTranslate *>> FItems;
};

TTranslator &GetTranslator();

// Loads the translation folder (the application settings' G11nPath) in its roles and installs
// TranslateText and TranslateUserMessage in the hooks of the data-access layer and of the
// windows. Raises EG11nException naming the first missing file.
bool InitTranslations();
// Frees every translator and removes the hooks.
void DoneTranslations();
bool ReloadTranslationLanguages();
bool CheckTranslationFile(const std::string &fileName);

void TranslateText(const std::string &text, std::string &result);
std::string TranslateText(const std::string &text);
void TranslateForModule(const std::string &text, TModuleId module, std::string &result);
void TranslateUserMessage(const std::string &text, std::string &result);
std::string TranslateUserMessage(const std::string &text);
void TranslateUserMessageFr(const std::string &text, std::string &result);

// The log-on language switch: the user's language number becomes the machine language and the
// translators load its regions.
void ApplyUserLanguage(int languageNumber);

bool IsEmployerCountry(const std::string &code);
void ReadEmployerCountryCode(std::string &code);
