#pragma once
// The export of the descriptions of codes (the value lists of the selection definitions marked
// translatable) into the translation database of parameter descriptions, paramsdesc.tdb in the
// translation folder, where translators add the other languages. A wizard compares what the
// administration holds with what the file holds and offers the new and the changed
// descriptions, each with a check box; on finish the checked ones are written into the file.

#include <memory>
#include <string>

#include "db/DM_Quorvanel.h"

class TkbmMemTable;
class TDataSource;
class TvizWizard;
class TdocCustomTranslate;
class TdocTranslationDB;
class TdocRegionItem;

// The language and country of the administration's own texts: from the first employer row.
class TDBLocalizationSettings {
public:
  TDBLocalizationSettings();
  std::string LanguageCode; // lower case
  std::string CountryCode;  // upper case
};

class TDBLocalizationSettingsHelper {
public:
  TDBLocalizationSettingsHelper() = delete;
  static std::unique_ptr<TDBLocalizationSettings> Settings();
  static std::unique_ptr<TdocRegionItem> Region();
};

class TDmWizExportParamsDesc : public TDMQuorvanel {
  TL_CLASS(TDmWizExportParamsDesc, TDMQuorvanel)
public:
  explicit TDmWizExportParamsDesc(TComponent *owner);
  ~TDmWizExportParamsDesc() override;

  TkbmMemTable *kbmDescriptions = nullptr;
  TkbmMemTable *kbmNewDescriptions = nullptr;
  TkbmMemTable *kbmModifiedDescriptions = nullptr;
  TDataSource *dsNewDescriptions = nullptr;
  TDataSource *dsModifiedDescriptions = nullptr;
  TvizWizard *wizExportParamsDesc = nullptr;

  // Runs the wizard; true when it was finished.
  bool Execute();
  bool Analyse();
  bool Export();
  bool OpenTranslationDatabase();
  void CollectDescriptions();

  TdocCustomTranslate *Translator() const { return FTranslator; }
  TdocTranslationDB *TranslationDatabase() const { return FDatabase; }
  const std::string &FilePath() const { return FPath; }
  bool KeyRegionCreated() const { return FKeyRegionCreated; }
  bool DatabaseRegionCreated() const { return FDatabaseRegionCreated; }

private:
  std::string T(const std::string &text) const;
  void Warn(const std::string &text) const;
  bool CheckKeyRegion();
  bool CheckDatabaseRegion();
  void Offer(TkbmMemTable *table, const std::string &key, const std::string &description);

  TdocCustomTranslate *FTranslator = nullptr;
  bool FSavedIgnoreAmpersand = false;
  bool FDescriptionsCollected = false;
  bool FFileChecked = false;
  bool FKeyRegionCreated = false;
  bool FDatabaseRegionCreated = false;
  int FDatabaseColumn = -1;
  TdocTranslationDB *FDatabase = nullptr;
  std::unique_ptr<TdocRegionItem> FKeyRegion, FDatabaseRegion;
  std::string FPath;
};
