#include "ui/Frm_Translated.h"

#include <map>
#include <vector>

#include "core/objects/docI18nDB.h"
#include "core/objects/docUserMessaging.h"
#include "core/session/un_ApplicationSettings.h"
#include "db/DBHooks.h"
#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"
#include "platform/rtl/DateUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Messages.h"
#include "ui/docTranslate.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_FORM(TFrmTranslated, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmTranslated, Frm_Translated)
TL_PUBLISHED(TFrmTranslated) {
  P.Method<TNotifyEvent>("actLeegmakenExecute", &TFrmTranslated::actLeegmakenExecute);
  P.Method<TNotifyEvent>("actExportExecute", &TFrmTranslated::actExportExecute);
  P.Method<TNotifyEvent>("actTestAanpassingExecute", &TFrmTranslated::actTestAanpassingExecute);
  P.Method<TNotifyEvent>("actAanpassingDoorvoerenExecute", &TFrmTranslated::actAanpassingDoorvoerenExecute);
  P.Method<TNotifyEvent>("actVerwijderUitDatabaseExecute", &TFrmTranslated::actVerwijderUitDatabaseExecute);
  P.Method<TNotifyEvent>("tbLanguageClick", &TFrmTranslated::tbLanguageClick);
}

namespace {
constexpr UINT WM_EXPORTGRID = 32875;

template <class T> T *HandleIn(TField *f) { return f->IsNull() ? nullptr : reinterpret_cast<T *>(f->AsLargeInt()); }
int64_t HandleValue(const void *p) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(p)); }

// A row's handles are used only while the program's translator still holds that database (its
// databases go when the translations are loaded anew), and the entry and sentence are still the
// ones of the row's text in it. Pointers are compared before anything is read through them.
bool DatabaseLoaded(const TdocTranslationDB *db) {
  if (!db) return false;
  if (!TextTranslator) return true;
  for (int i = 0; i < TextTranslator->DatabaseCount(); ++i)
    if (TextTranslator->Databases(i) == db) return true;
  return false;
}

bool RowHandlesLive(TkbmMemTable *table, TdocTranslationDB *db, TdocSentencesItem *entry, TdocSentenceItem *sentence) {
  if (!DatabaseLoaded(db) || !entry) return false;
  if (db->FindSentences(table->FieldByName("BaseLanguage")->AsString()) != entry) return false;
  if (!sentence) return true;
  for (int c = 0; c < entry->Translations()->GetCount(); ++c)
    if (entry->Translation(c) == sentence) return true;
  return false;
}
} // namespace

TFrmTranslated::~TFrmTranslated() {
  // No report may reach a window that is gone.
  if (TranslationMonitorWindow != 0 && TranslationMonitorWindow == Handle()) TranslationMonitorWindow = 0;
}

void TFrmTranslated::CreateComponents() {
  TFrmQuorvanel::CreateComponents();
  kbmTranslated = new TkbmMemTable(this);
  kbmTranslated->SetName("kbmTranslated");
  TFieldDefs &defs = kbmTranslated->FieldDefs();
  defs.Add("id", ftInteger);
  defs.Add("BaseLanguage", ftString, 255);
  defs.Add("Translated", ftString, 255);
  defs.Add("ModuleFile", ftString, 255);
  defs.Add("NewTranslation", ftString, 255);
  defs.Add("TranslationDB", ftLargeint);
  defs.Add("SentencesItem", ftLargeint);
  defs.Add("SentenceItem", ftLargeint);
  defs.Add("Status", ftString, 40);
  defs.Add("Module", ftString, 40);
  defs.Add("LogMoment", ftDateTime);
  kbmTranslated->CreateTable();
  dsTranslated = new TDataSource(this);
  dsTranslated->SetName("dsTranslated");
  dsTranslated->SetDataSet(kbmTranslated);
  vizDBGTranslation->SetDataSource(dsTranslated);
  struct Col {
    const char *Field, *Caption;
    bool Editing;
  };
  for (const Col &c : {Col{"BaseLanguage", "BaseLanguage", false}, Col{"Translated", "Translated", true},
                       Col{"NewTranslation", "New", true}, Col{"ModuleFile", "ModuleFile", true},
                       Col{"Status", "Status", true}}) {
    TcxGridColumn *column = vizDBGTranslation->CreateColumn();
    column->SetFieldName(c.Field);
    column->SetCaption(c.Caption);
    column->SetEditing(c.Editing);
  }
  vizDBGTranslation->View()->SetEditing(true);
}

void TFrmTranslated::BindComponents() {
  Bind(vizDBGTranslation, "vizDBGTranslation");
  Bind(pnlButtons, "pnlButtons");
  Bind(btnLeegmaken, "btnLeegmaken");
  Bind(btnDoorvoeren, "btnDoorvoeren");
  Bind(btnTestAanpassing, "btnTestAanpassing");
  Bind(pmTranslation, "pmTranslation");
  Bind(aclTranslation, "aclTranslation");
  Bind(actLeegmaken, "actLeegmaken");
  Bind(actExport, "actExport");
  Bind(actTestAanpassing, "actTestAanpassing");
  Bind(actAanpassingDoorvoeren, "actAanpassingDoorvoeren");
  Bind(actVerwijderUitDatabase, "actVerwijderUitDatabase");
  Bind(tbLanguages, "tbLanguages");
  Bind(tbDutch, "tbDutch");
  Bind(tbIntercompany, "tbIntercompany");
  Bind(tbEnglisch, "tbEnglisch");
  Bind(tbItalien, "tbItalien");
  Bind(tbGerman, "tbGerman");
  Bind(tbFrancais, "tbFrancais");
  Bind(tbEspagnol, "tbEspagnol");
  Bind(tbPortugais, "tbPortugais");
}

void TFrmTranslated::WndProc(TMessage &message) {
  if (message.Msg != WM_TRANSLATION_NOTIFY) {
    TFrmQuorvanel::WndProc(message);
    return;
  }
  const LPARAM value = message.LParam;
  switch (message.WParam) {
  case 0: FFound = value == 1; break;
  case 1: FSource = value ? reinterpret_cast<const char *>(value) : ""; break;
  case 2: FTranslation = value ? reinterpret_cast<const char *>(value) : ""; break;
  case 3: TranslationDB = reinterpret_cast<TdocTranslationDB *>(value); break;
  case 4: SentencesItem = reinterpret_cast<TdocSentencesItem *>(value); break;
  case 5: SentenceItem = reinterpret_cast<TdocSentenceItem *>(value); break;
  case 6: AddReport(); break;
  default: break;
  }
  message.Result = 0;
}

void TFrmTranslated::AddReport() {
  if (!kbmTranslated->Active()) kbmTranslated->Open();
  ++ReportNumber;
  if (!kbmTranslated->Lookup("BaseLanguage", Variant(FSource), "id").IsNull()) return;
  kbmTranslated->Append();
  kbmTranslated->FieldByName("id")->SetAsInteger(ReportNumber);
  kbmTranslated->FieldByName("BaseLanguage")->SetAsString(FSource);
  if (FTranslation != FSource) {
    kbmTranslated->FieldByName("Translated")->SetAsString(FTranslation);
    if (TranslationDB) kbmTranslated->FieldByName("ModuleFile")->SetAsString(TranslationDB->FileName());
  }
  if (FFound) {
    kbmTranslated->FieldByName("TranslationDB")->SetAsLargeInt(HandleValue(TranslationDB));
    kbmTranslated->FieldByName("SentenceItem")->SetAsLargeInt(HandleValue(SentenceItem));
    kbmTranslated->FieldByName("SentencesItem")->SetAsLargeInt(HandleValue(SentencesItem));
    if (SentenceItem) kbmTranslated->FieldByName("Status")->SetAsString(SentenceItem->Status());
    kbmTranslated->FieldByName("LogMoment")->SetAsDateTime(Now());
  }
  kbmTranslated->Post();
}

void TFrmTranslated::FormClose(TObject *Sender, TCloseAction &Action) {
  TFrmQuorvanel::FormClose(Sender, Action);
  // The list stays for the next opening; no more reports meanwhile.
  Action = caHide;
  TranslationMonitorWindow = 0;
}

void TFrmTranslated::actLeegmakenExecute(TObject *) {
  if (ShowUserMessage(GetUserMessaging(), TranslateText(tl::db::ApplicationTitle()),
                      TranslateText("Weet u zeker dat u de lijst leeg wilt maken ?"), 3,
                      AnswerBit(awYes) | AnswerBit(awNo), awNo) != awYes)
    return;
  kbmTranslated->Close();
  kbmTranslated->Open();
}

void TFrmTranslated::actExportExecute(TObject *) {
  const uint8_t answer = ShowUserMessage(GetUserMessaging(), TranslateText("Relaties"),
                                         TranslateText("Wilt u alle vertalingen exporteren of alleen de selectie?"), 3,
                                         AnswerBit(awYes) | AnswerBit(awNo), awYes);
  if (Application && Application->MainForm())
    SendMessage(Application->MainForm()->Handle(), WM_EXPORTGRID, answer == awYes ? 0 : 1,
                reinterpret_cast<LPARAM>(vizDBGTranslation));
}

void TFrmTranslated::actTestAanpassingExecute(TObject *) {
  if (!kbmTranslated->Active()) return;
  if (kbmTranslated->IsEditing()) kbmTranslated->Post();
  kbmTranslated->DisableControls();
  const TBookmark at = kbmTranslated->GetBookmark();
  for (kbmTranslated->First(); !kbmTranslated->Eof(); kbmTranslated->Next()) {
    const std::string text = kbmTranslated->FieldByName("NewTranslation")->AsString();
    auto *sentence = HandleIn<TdocSentenceItem>(kbmTranslated->FieldByName("SentenceItem"));
    if (text.empty() || !sentence) continue;
    if (!RowHandlesLive(kbmTranslated, HandleIn<TdocTranslationDB>(kbmTranslated->FieldByName("TranslationDB")),
                        HandleIn<TdocSentencesItem>(kbmTranslated->FieldByName("SentencesItem")), sentence))
      continue;
    sentence->SetStatus(kbmTranslated->FieldByName("Status")->AsString());
    sentence->SetText(EscapeText(text));
  }
  if (kbmTranslated->BookmarkValid(at)) kbmTranslated->GotoBookmark(at);
  kbmTranslated->EnableControls();
}

void TFrmTranslated::actAanpassingDoorvoerenExecute(TObject *) {
  if (!kbmTranslated->Active()) return;
  if (kbmTranslated->IsEditing()) kbmTranslated->Post();
  std::map<std::string, TdocTranslationDB *> databases;
  kbmTranslated->DisableControls();
  const TBookmark at = kbmTranslated->GetBookmark();
  for (kbmTranslated->First(); !kbmTranslated->Eof(); kbmTranslated->Next()) {
    auto *db = HandleIn<TdocTranslationDB>(kbmTranslated->FieldByName("TranslationDB"));
    if (DatabaseLoaded(db) && !kbmTranslated->FieldByName("NewTranslation")->AsString().empty())
      databases[db->FileName()] = db;
  }
  if (kbmTranslated->BookmarkValid(at)) kbmTranslated->GotoBookmark(at);
  kbmTranslated->EnableControls();
  for (const auto &[name, db] : databases) db->Save(name);
}

void TFrmTranslated::actVerwijderUitDatabaseExecute(TObject *) {
  if (!kbmTranslated->Active() || kbmTranslated->IsEmpty()) return;
  TranslationDB = HandleIn<TdocTranslationDB>(kbmTranslated->FieldByName("TranslationDB"));
  SentencesItem = HandleIn<TdocSentencesItem>(kbmTranslated->FieldByName("SentencesItem"));
  if (!RowHandlesLive(kbmTranslated, TranslationDB, SentencesItem, nullptr)) return;
  const int64_t removed = HandleValue(SentencesItem);
  TranslationDB->Sentences()->Remove(SentencesItem);
  // The row and its sentences are gone: no row may reach them again.
  kbmTranslated->DisableControls();
  const TBookmark at = kbmTranslated->GetBookmark();
  for (kbmTranslated->First(); !kbmTranslated->Eof(); kbmTranslated->Next()) {
    if (kbmTranslated->FieldByName("SentencesItem")->AsLargeInt() != removed) continue;
    kbmTranslated->Edit();
    kbmTranslated->FieldByName("TranslationDB")->Clear();
    kbmTranslated->FieldByName("SentencesItem")->Clear();
    kbmTranslated->FieldByName("SentenceItem")->Clear();
    kbmTranslated->Post();
  }
  if (kbmTranslated->BookmarkValid(at)) kbmTranslated->GotoBookmark(at);
  kbmTranslated->EnableControls();
  SentencesItem = nullptr;
  SentenceItem = nullptr;
}

void TFrmTranslated::tbLanguageClick(TObject *Sender) {
  auto *button = dynamic_cast<TComponent *>(Sender);
  if (!button) return;
  TG11nSettings &g = GetApplicationSettings().G11nSettings;
  static const std::pair<const char *, const char *> regions[] = {{"nl", "NL"}, {"", ""},   {"en", "US"}, {"it", "IT"},
                                                                  {"de", "DE"}, {"fr", "FR"}, {"es", "ES"}, {"pt", "PT"}};
  const auto tag = button->Tag();
  if (tag < 0 || tag > 7) return;
  if (tag == 0) {
    g.FallbackLanguageStr = "en";
    g.FallbackCountryStr = "US";
  }
  if (tag != 1) {
    g.LanguageStr = regions[tag].first;
    g.CountryStr = regions[tag].second;
  }
  if (TextTranslator) TextTranslator->LoadRegion(g.LanguageStr, g.CountryStr);
}
