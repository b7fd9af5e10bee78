#include "ui/Dm_WizExportParamsDesc.h"

#include <filesystem>

#include "core/objects/docI18nDB.h"
#include "core/objects/docUserMessaging.h"
#include "core/session/un_ApplicationSettings.h"
#include "core/session/un_SelectionRegistry.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"
#include "ui/docTranslate.h"
#include "ui/un_Translate.h"
#include "ui/Frm_WizExportParamsDesc.h"
#include "ui/vizWizard.h"

TL_IMPLEMENT_COMPONENT(TDmWizExportParamsDesc, TDMQuorvanel)

namespace {
// Language numbers as the program keeps them, for an employer row that stores a number.
std::string LanguageOfNumber(const std::string &code) {
  static const char *codes[] = {"nl", "", "en", "it", "de", "fr", "es", "pt"};
  if (code.empty() || code.find_first_not_of("0123456789") != std::string::npos) return code;
  const int n = std::stoi(code);
  return n >= 0 && n < 8 && *codes[n] ? codes[n] : code;
}

TkbmMemTable *MakeTable(TComponent *owner, const char *name, bool withExport) {
  auto *t = new TkbmMemTable(owner);
  t->SetName(name);
  if (withExport) t->FieldDefs().Add("Export", ftBoolean);
  t->FieldDefs().Add("Key", ftString, 50);
  t->FieldDefs().Add("Description", ftString, 100);
  t->CreateTable();
  t->Open();
  return t;
}
} // namespace

// ---------------------------------------------------------------- localisation of the administration

TDBLocalizationSettings::TDBLocalizationSettings() {
  auto q = NewQuery(DefaultDatabaseName);
  q->SQL()->SetText("select first 1 WG_KODE_LAND, WG_LANGUAGE_CODE from TBL_WERKGEVER_NAW order by WG_KODE");
  q->Open();
  if (q->IsEmpty()) return;
  CountryCode = UpperCase(q->FieldByName("WG_KODE_LAND")->AsString());
  LanguageCode = LowerCase(LanguageOfNumber(q->FieldByName("WG_LANGUAGE_CODE")->AsString()));
}

std::unique_ptr<TDBLocalizationSettings> TDBLocalizationSettingsHelper::Settings() {
  return std::make_unique<TDBLocalizationSettings>();
}

std::unique_ptr<TdocRegionItem> TDBLocalizationSettingsHelper::Region() {
  auto s = Settings();
  return std::make_unique<TdocRegionItem>(s->LanguageCode, s->CountryCode);
}

// ---------------------------------------------------------------- the data module

TDmWizExportParamsDesc::TDmWizExportParamsDesc(TComponent *owner) : TDMQuorvanel(owner) {
  kbmDescriptions = MakeTable(this, "kbmDescriptions", false);
  kbmNewDescriptions = MakeTable(this, "kbmNewDescriptions", true);
  kbmModifiedDescriptions = MakeTable(this, "kbmModifiedDescriptions", true);
  dsNewDescriptions = new TDataSource(this);
  dsNewDescriptions->SetName("dsNewDescriptions");
  dsNewDescriptions->SetDataSet(kbmNewDescriptions);
  dsModifiedDescriptions = new TDataSource(this);
  dsModifiedDescriptions->SetName("dsModifiedDescriptions");
  dsModifiedDescriptions->SetDataSet(kbmModifiedDescriptions);

  FTranslator = GetTranslator().GetModuleTranslate(miMsgEng);
  if (FTranslator) {
    FSavedIgnoreAmpersand = FTranslator->IgnoreAmpersand();
    FTranslator->SetIgnoreAmpersand(true);
  }

  wizExportParamsDesc = new TvizWizard(this);
  wizExportParamsDesc->SetName("wizExportParamsDesc");
  TvizWizard *w = wizExportParamsDesc;
  w->Title = "Translations";
  w->NextCaption = "Next &>";
  w->BackCaption = "&< Back";
  w->CancelCaption = "&Cancel";
  w->FinishCaption = "&Finish";
  w->NextShortCut = 13;
  w->FinishShortCut = 13;
  w->SetLeftPictureResourceString("WIZ_INSERT");
  w->LeftPictureStretch = true;
  w->HelpHint = "Klik hier voor hulp bij deze wizard stap.";
  w->ConfirmCancelText = "Are you sure you want to cancel?";
  w->LeftPanelWidth = 150;
  w->TopPanelHeight = 75;
  w->ShowProgressBar = false;
  w->ShowProgressInTitle = true;
  TvizWizardItem *first = w->Items()->AddItem();
  first->SetName("Export Parameters Descriptions");
  first->SetForm(TFrmWizExportParamsDesc10::StaticClass()->ClassName());
  first->HtmlDescription()->SetHtml("<BR><B>Export parameters descriptions</B><BR><BR><BR><BR>");
  TvizWizardItem *second = first->Children()->AddItem();
  second->SetName("Select Export Sentences");
  second->SetForm(TFrmWizExportParamsDesc20::StaticClass()->ClassName());
  second->HtmlDescription()->SetHtml(
      "<BR><B>Export parameters descriptions</B><BR><BR><IND x=\"40\">Select parameters descriptions to export<BR><BR>");
  first->HtmlDescription()->SetBackgroundImage("WIZ_INSERT");
  second->HtmlDescription()->SetBackgroundImage("WIZ_INSERT");
  w->AfterFinish = [this](TvizWizard *) {
    Export();
    ShowUserMessage(GetUserMessaging(), T(tl::db::ApplicationTitle()), T("Patameters descriptions succesfully exported!"), 2,
                    0, awNone);
  };
  OnCreate = [this](TObject *) {
    if (FTranslator) FTranslator->Translate(this);
  };
}

TDmWizExportParamsDesc::~TDmWizExportParamsDesc() {
  if (FTranslator) FTranslator->SetIgnoreAmpersand(FSavedIgnoreAmpersand);
  if (FDatabase) TdocItem::FreeOrRelease(FDatabase);
}

std::string TDmWizExportParamsDesc::T(const std::string &text) const {
  return FTranslator ? FTranslator->Translated(text) : text;
}

void TDmWizExportParamsDesc::Warn(const std::string &text) const {
  ShowUserMessage(GetUserMessaging(), T(tl::db::ApplicationTitle()), text, 0, 0, awNone);
}

bool TDmWizExportParamsDesc::Execute() { return wizExportParamsDesc->Execute(); }

bool TDmWizExportParamsDesc::OpenTranslationDatabase() {
  FPath = IncludeTrailingPathDelimiter(GetApplicationSettings().PathSettings.G11nPath) + "paramsdesc.tdb";
  if (!std::filesystem::exists(FPath)) {
    Warn(T("Translation database file not found!") + "\n" + T("Please contact Quorvanel support!"));
    return false;
  }
  if (FDatabase) TdocItem::FreeOrRelease(FDatabase);
  FDatabase = new TdocTranslationDB(FPath, nullptr);
  FDatabase->Parse();
  bool ok = false;
  try {
    FKeyRegion = std::make_unique<TdocRegionItem>("kc", "KC");
    FDatabaseRegion = TDBLocalizationSettingsHelper::Region();
    ok = CheckKeyRegion() && CheckDatabaseRegion();
  } catch (const std::exception &) {
    ok = false;
  }
  FFileChecked = ok;
  return ok;
}

bool TDmWizExportParamsDesc::CheckKeyRegion() {
  const bool present = FDatabase->GetRegionIndex(*FKeyRegion) >= 0;
  if (!present && FDatabase->Sentences()->GetCount() > 0) {
    Warn(T("Translation database is inconsistent!") + "\n" + T("It has sentences but the key language is not created!") +
         "\n" + T("Please contact Quorvanel support!"));
    return false;
  }
  try {
    if (!present) {
      FKeyRegionCreated = true;
      FDatabase->Regions()->AddRegion(FKeyRegion->Language(), FKeyRegion->Country());
    }
    const int index = FDatabase->GetRegionIndex(*FKeyRegion);
    if (index > 0) {
      FDatabase->Regions()->SwapRegionIndex(index);
      FDatabase->Sentences()->ReorderColumns(index);
    }
    FDatabase->Save(FPath);
  } catch (const std::exception &e) {
    // The key language could not be put first: the user is told why, and the export goes on
    // only when the language was there already.
    Warn(e.what());
    return present;
  }
  return true;
}

bool TDmWizExportParamsDesc::CheckDatabaseRegion() {
  FDatabaseColumn = FDatabase->GetRegionIndex(*FDatabaseRegion);
  if (FDatabaseColumn >= 0) return true;
  if (FDatabase->Sentences()->GetCount() > 0) {
    Warn(T("Translation database is inconsistent!") + "\n" +
         T("It has sentences but the database language is not created!") + "\n" + T("Please contact Quorvanel support!"));
    return false;
  }
  FDatabaseRegionCreated = true;
  FDatabase->Regions()->AddRegion(FDatabaseRegion->Language(), FDatabaseRegion->Country());
  FDatabase->Save(FPath);
  FDatabaseColumn = FDatabase->GetRegionIndex(*FDatabaseRegion);
  return FDatabaseColumn >= 0;
}

void TDmWizExportParamsDesc::CollectDescriptions() {
  auto q = NewQuery(DefaultDatabaseName);
  TSelectionRegistry &registry = SelectionRegistry();
  for (const std::string &name : registry.SelectionNames()) {
    const TSelectionObject *definition = registry.FindSelection(name);
    if (!definition || !definition->Translatable) continue;
    q->Close();
    q->SQL()->SetText(definition->SelectStatement);
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
      const std::string description = q->FieldByName("DS_DESCRIPTION")->AsString();
      if (description.empty()) continue;
      kbmDescriptions->Append();
      kbmDescriptions->FieldByName("Key")->SetAsString(
          (definition->TableExpression + "_" + name + "_" + q->FieldByName("DS_VALUE")->AsString()).substr(0, 50));
      kbmDescriptions->FieldByName("Description")->SetAsString(description.substr(0, 100));
      kbmDescriptions->Post();
    }
  }
  FDescriptionsCollected = true;
}

void TDmWizExportParamsDesc::Offer(TkbmMemTable *table, const std::string &key, const std::string &description) {
  table->Append();
  table->FieldByName("Export")->SetAsBoolean(true);
  table->FieldByName("Key")->SetAsString(key);
  table->FieldByName("Description")->SetAsString(description);
  table->Post();
}

bool TDmWizExportParamsDesc::Analyse() {
  // A second Next after going back keeps the lists of the first analysis.
  if (FFileChecked && FDescriptionsCollected) return true;
  if (!FFileChecked && !OpenTranslationDatabase()) return false;
  if (!FDescriptionsCollected) CollectDescriptions();
  const bool allNew = FKeyRegionCreated || FDatabaseRegionCreated;
  for (kbmDescriptions->First(); !kbmDescriptions->Eof(); kbmDescriptions->Next()) {
    const std::string key = kbmDescriptions->FieldByName("Key")->AsString();
    const std::string description = kbmDescriptions->FieldByName("Description")->AsString();
    if (allNew) {
      Offer(kbmNewDescriptions, key, description);
      continue;
    }
    TdocSentencesItem *row = FDatabase->FindSentences(EscapeText(key));
    if (!row) {
      Offer(kbmNewDescriptions, key, description);
    } else {
      TdocSentenceItem *sentence = row->Translation(FDatabaseColumn);
      if (!sentence || sentence->Text() != EscapeText(description)) Offer(kbmModifiedDescriptions, key, description);
    }
  }
  return true;
}

bool TDmWizExportParamsDesc::Export() {
  if (!FDatabase) return false;
  if (kbmNewDescriptions->IsEditing()) kbmNewDescriptions->Post();
  if (kbmModifiedDescriptions->IsEditing()) kbmModifiedDescriptions->Post();
  const int keyColumn = FDatabase->GetRegionIndex(*FKeyRegion);
  const int columns = FDatabase->Regions()->GetCount();
  for (kbmNewDescriptions->First(); !kbmNewDescriptions->Eof(); kbmNewDescriptions->Next()) {
    if (!kbmNewDescriptions->FieldByName("Export")->AsBoolean()) continue;
    auto *row = new TdocSentencesItem();
    for (int c = 0; c < columns; ++c) {
      if (c == keyColumn)
        row->Translations()->Add(new TdocSentenceItem(EscapeText(kbmNewDescriptions->FieldByName("Key")->AsString()), "Final"));
      else if (c == FDatabaseColumn)
        row->Translations()->Add(
            new TdocSentenceItem(EscapeText(kbmNewDescriptions->FieldByName("Description")->AsString()), "Final"));
      else
        row->Translations()->Add(new TdocSentenceItem("", ""));
    }
    if (!FDatabase->Sentences()->Add(row)) TdocItem::FreeOrRelease(row);
  }
  for (kbmModifiedDescriptions->First(); !kbmModifiedDescriptions->Eof(); kbmModifiedDescriptions->Next()) {
    if (!kbmModifiedDescriptions->FieldByName("Export")->AsBoolean()) continue;
    TdocSentencesItem *row = FDatabase->FindSentences(EscapeText(kbmModifiedDescriptions->FieldByName("Key")->AsString()));
    if (!row) continue;
    if (TdocSentenceItem *sentence = row->Translation(FDatabaseColumn)) {
      sentence->SetText(EscapeText(kbmModifiedDescriptions->FieldByName("Description")->AsString()));
      sentence->SetStatus("Final");
    }
  }
  FDatabase->Save(FPath);
  return true;
}
