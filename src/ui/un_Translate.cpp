#include "ui/un_Translate.h"
#include "ui/TranslateComponents.h"
#include "ui/cxResourceStrings.h"

#include "core/objects/docUserMessaging.h"
#include "core/session/SessionUtils.h"
#include "core/session/un_ApplicationSettings.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "platform/grid/GridTexts.h"
#include "platform/rtl/FileUtils.h"
#include "platform/vcl/Controls.h"

std::string MachineLanguage = "0";
TdocMultiTranslate *TextTranslator = nullptr;
TdocTranslate *DocTranslator = nullptr;
TdocTranslate *GridStringsTranslator = nullptr;
TdocTranslate *BarStringsTranslator = nullptr;
TdocTranslate *ParamsDescTranslator = nullptr;

namespace {

std::unique_ptr<TTranslator> gTranslator;
std::unique_ptr<TdocMultiTranslate> gText;
std::unique_ptr<TdocTranslate> gGrid, gBar, gParams;

std::string Folder() { return IncludeTrailingPathDelimiter(GetApplicationSettings().PathSettings.G11nPath); }

IdocMessageSink *G11nLog(bool &debug) {
  debug = false;
  TdocLog *log = nullptr;
  try {
    log = GetLogger()->GetActiveLog(miG11n);
  } catch (const std::exception &) {
    log = nullptr;
  }
  if (log) {
    auto *cfg = log->Configuration().GetConfig(mtdocDebug);
    debug = cfg && cfg->Enabled();
  }
  return log;
}

void Configure(TdocCustomTranslate &t, bool debug) {
  const TG11nSettings &g = GetApplicationSettings().G11nSettings;
  t.SetStringTransEnabled(false);
  t.SetIgnoreAmpersand(false);
  t.SetMarkUntranslated(debug);
  t.SetMarkFallback(debug);
  t.SetMarkUnfound(debug);
  if (auto *m = dynamic_cast<TdocMultiTranslate *>(&t))
    m->SetMarkTranslationDBNr(debug);
  t.LoadFallbackRegion(g.FallbackLanguageStr, g.FallbackCountryStr);
  t.LoadRegion(g.LanguageStr, g.CountryStr);
}

} // namespace

TTranslator &GetTranslator() {
  if (!gTranslator)
    gTranslator = std::make_unique<TTranslator>();
  return *gTranslator;
}

TTranslator::~TTranslator() {
  for (auto &[m, t] : FItems)
    delete t;
}

bool TTranslator::HasModule(TModuleId module) const {
  for (const auto &[m, t] : FItems)
    if (m == module)
      return true;
  return false;
}

TdocCustomTranslate *TTranslator::GetModuleTranslate(TModuleId module) const {
  for (const auto &[m, t] : FItems)
    if (m == module)
      return t;
  return TextTranslator;
}

void TTranslator::AddModule(TModuleId module, TdocCustomTranslate *translator) {
  bool debug;
  IdocMessageSink *log = G11nLog(debug);
  const std::string folder = Folder();
  if (HasModule(module))
    throw EG11nException("A translator already exists for module " + TQuorvanelModules::GetModuleName(module));
  std::unique_ptr<TdocCustomTranslate> t;
  switch (module) {
  case miMsgEng:
    CheckTranslationFile(folder + "English.tdb");
    CheckTranslationFile(folder + "vizexpression.tdb");
    t = std::make_unique<TdocMultiTranslate>(log, folder + "Quorvanel2005.rdb",
                                             std::vector<std::string>{folder + "English.tdb", folder + "vizexpression.tdb"});
    break;
  case miMsgFr:
    CheckTranslationFile(folder + "French.tdb");
    t = std::make_unique<TdocMultiTranslate>(log, folder + "Quorvanel2005.rdb",
                                             std::vector<std::string>{folder + "French.tdb"});
    break;
  case miVizDialog:
    if (translator) {
      t.reset(translator);
    } else {
      CheckTranslationFile(folder + "QuorvanelDocVRNO.tdb");
      t = std::make_unique<TdocTranslate>(log, folder + "Quorvanel2005.rdb", folder + "QuorvanelDocVRNO.tdb");
    }
    break;
  default:
    tl::db::Tell(tl::db::ApplicationTitle(),
                 "No translator available for module " + TQuorvanelModules::GetModuleName(module), 0);
    return;
  }
  Configure(*t, debug);
  FItems.emplace_back(module, t.release());
}

void TTranslator::ReloadRegions(const TG11nSettings &g) {
  for (auto &[m, t] : FItems) {
    if (t == TextTranslator || t == DocTranslator)
      continue; // reloaded with the others
    t->LoadFallbackRegion(g.FallbackLanguageStr, g.FallbackCountryStr);
    t->LoadRegion(g.LanguageStr, g.CountryStr);
  }
}

void TTranslator::SetComponentCallback(const TComponentCallback &callback) {
  for (auto &[m, t] : FItems)
    t->ComponentCallback = callback;
}

bool CheckTranslationFile(const std::string &fileName) {
  if (FileExists(fileName))
    return true;
  throw EG11nException("Quorvanel has failed to complete its initialization because one of the necessary translation "
                       "files is not found:\r\n\r\n" +
                       fileName);
}

bool InitTranslations() {
  DoneTranslations();
  bool debug;
  IdocMessageSink *log = G11nLog(debug);
  const std::string folder = Folder();
  for (const char *f : {"Dutch.tdb", "Quorvanel2005.rdb", "QuorvanelDocVRNO.tdb", "dxquantumgrid.tdb", "dxbars.tdb"})
    CheckTranslationFile(folder + f);
  const TG11nSettings &g = GetApplicationSettings().G11nSettings;
  gText = std::make_unique<TdocMultiTranslate>(log, folder + "Quorvanel2005.rdb",
                                               std::vector<std::string>{folder + "Dutch.tdb"});
  Configure(*gText, debug);
  TextTranslator = gText.get();
  auto *doc = new TdocTranslate(log, folder + "Quorvanel2005.rdb", folder + "QuorvanelDocVRNO.tdb");
  doc->SetStringTransEnabled(false);
  doc->LoadRegion(g.LanguageStr, g.CountryStr);
  gGrid = std::make_unique<TdocTranslate>(log, folder + "Quorvanel2005.rdb", folder + "dxquantumgrid.tdb");
  gGrid->SetStringTransEnabled(false);
  gGrid->LoadRegion(g.LanguageStr, g.CountryStr);
  gBar = std::make_unique<TdocTranslate>(log, folder + "Quorvanel2005.rdb", folder + "dxbars.tdb");
  gBar->SetStringTransEnabled(false);
  gBar->LoadRegion(g.LanguageStr, g.CountryStr);
  DocTranslator = doc;
  GridStringsTranslator = gGrid.get();
  BarStringsTranslator = gBar.get();
  GetTranslator().AddModule(miVizDialog, doc);
  GetTranslator().AddModule(miMsgEng, nullptr);
  GetTranslator().AddModule(miMsgFr, nullptr);
  // The user-message dispatcher translates its window through the document translator.
  if (TdocUserMessaging *messaging = GetUserMessaging())
    messaging->SetTranslator(DocTranslator);
  tl::db::SetTranslateTextHook([](const std::string &t) { return TranslateText(t); });
  tl::db::SetTranslateUserMessageHook([](const std::string &t) { return TranslateUserMessage(t); });
  tl::db::SetTranslateComponentHook([](TComponent *c) {
    if (TextTranslator)
      TextTranslator->Translate(c);
  });
  tl::SetTranslateHook([](const std::string &t) { return TranslateText(t); });
  tl::SetLanguageRegion(g.LanguageStr + "_" + g.CountryStr);
  // Windows created from here on have their components translated by class.
  InstallComponentTranslation();
  // The grid and bar packs' own texts, once, in the start-up language.
  TranslateGridResourceStrings(GridStringsTranslator);
  TranslateBarResourceStrings(BarStringsTranslator);
  tl::grid::SetGridTextHook([](const std::string &t) { return GridResourceString(t); });
  return true;
}

void DoneTranslations() {
  if (TdocUserMessaging *messaging = GetUserMessaging())
    if (messaging->Translator() == DocTranslator)
      messaging->SetTranslator(nullptr);
  tl::db::SetTranslateTextHook(nullptr);
  tl::db::SetTranslateUserMessageHook(nullptr);
  tl::db::SetTranslateComponentHook(nullptr);
  tl::SetTranslateHook(nullptr);
  tl::SetLanguageRegion("");
  tl::grid::SetGridTextHook(nullptr);
  TextTranslator = nullptr;
  DocTranslator = nullptr;
  GridStringsTranslator = BarStringsTranslator = nullptr;
  gText.reset();
  gTranslator.reset();
  gGrid.reset();
  gBar.reset();
  gParams.reset();
  ParamsDescTranslator = nullptr;
}

bool ReloadTranslationLanguages() {
  const TG11nSettings &g = GetApplicationSettings().G11nSettings;
  // The module translators (user messages, the home screen, the wizards) speak the user's
  // language as the rest does.
  if (gTranslator)
    gTranslator->ReloadRegions(g);
  if (TextTranslator) {
    TextTranslator->LoadFallbackRegion(g.FallbackLanguageStr, g.FallbackCountryStr);
    TextTranslator->LoadRegion(g.LanguageStr, g.CountryStr);
  }
  for (TdocTranslate *t : {DocTranslator, GridStringsTranslator, BarStringsTranslator})
    if (t) {
      t->SetStringTransEnabled(false);
      t->LoadRegion(g.LanguageStr, g.CountryStr);
    }
  // The texts translated once at start-up follow a language chosen later as well: the grids'
  // and bars' own texts, the date drop-down's buttons, the search prompts and the calendars.
  if (GridStringsTranslator)
    TranslateGridResourceStrings(GridStringsTranslator);
  if (BarStringsTranslator)
    TranslateBarResourceStrings(BarStringsTranslator);
  if (TextTranslator) {
    TranslateDatePopupTexts(TextTranslator);
    TranslateSearchGridPrompts(TextTranslator);
    TranslateGridVarstPrompts(TextTranslator);
  }
  if (TextTranslator)
    tl::SetLanguageRegion(g.LanguageStr + "_" + g.CountryStr);
  return true;
}

void TranslateText(const std::string &text, std::string &result) {
  result = text;
  if (MachineLanguage > "0" && TextTranslator)
    TextTranslator->Translate(text, result);
}

std::string TranslateText(const std::string &text) {
  std::string r;
  TranslateText(text, r);
  return r;
}

void TranslateForModule(const std::string &text, TModuleId module, std::string &result) {
  result = text;
  if (TdocCustomTranslate *t = GetTranslator().GetModuleTranslate(module))
    t->Translate(text, result);
}

void TranslateUserMessage(const std::string &text, std::string &result) { TranslateForModule(text, miMsgEng, result); }
std::string TranslateUserMessage(const std::string &text) {
  std::string r;
  TranslateUserMessage(text, r);
  return r;
}
void TranslateUserMessageFr(const std::string &text, std::string &result) { TranslateForModule(text, miMsgFr, result); }

void ApplyUserLanguage(int languageNumber) {
  if (IntToStr(languageNumber) == MachineLanguage)
    return;
  MachineLanguage = IntToStr(languageNumber);
  GetApplicationSettings().SetLanguage(languageNumber);
  ReloadTranslationLanguages();
}

bool IsEmployerCountry(const std::string &code) { return tl::session::ReadEmployerCountryCode() == code; }
void ReadEmployerCountryCode(std::string &code) { code = tl::session::ReadEmployerCountryCode(); }
