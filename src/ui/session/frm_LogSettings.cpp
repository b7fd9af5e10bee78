#include "ui/session/frm_LogSettings.h"

#include "core/objects/docLogger.h"
#include "core/session/un_ApplicationSettings.h"
#include "platform/vcl/Dialogs.h"

extern const char TL_FORM_frm_LogSettings[];

TL_IMPLEMENT_FORM(TFrmLogSettings, TFrmQuorvanel)

namespace {
// The list's order of the levels.
const TdocLogLevel kLevels[] = {llDebug, llInformational, llNormal, llErrors, llNone};
} // namespace

TFrmLogSettings::TFrmLogSettings(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

void TFrmLogSettings::CreateComponents() {
  TFrmQuorvanel::CreateComponents();
  FHandlers.Notify = {
      {"FormCreate", [this](TObject *s) { FormCreate(s); }},
      {"FormDestroy", [this](TObject *s) { FormDestroy(s); }},
      {"cxclModuleClick", [this](TObject *s) { cxclModuleClick(s); }},
      {"cxclModuleClickCheck", [this](TObject *s) { cxclModuleClickCheck(s); }},
      {"cbLogLevelChange", [this](TObject *s) { cbLogLevelChange(s); }},
      {"ContentClick", [this](TObject *s) { ContentClick(s); }},
      {"edtLogPathChange", [this](TObject *) { GetLogger()->SetLogFolder(edtLogPath->Text()); }},
      {"btnLogPathClick", [this](TObject *) { tl::ShellOpen(edtLogPath->Text(), "", "explore"); }},
      {"chkEmptyLogClick", [this](TObject *) { GetLogger()->SetClearOnStart(chkEmptyLog->Checked()); }}};
  BuildFormFromResource(this, TL_FORM_frm_LogSettings, "frm_LogSettings.form", FHandlers.Binder());
  cxclModule = Find<TCheckListBox>("cxclModule");
  cbLogLevel = Find<TComboBox>("cbLogLevel");
  chkLogDate = Find<TCheckBox>("chkLogDate");
  chkLogTime = Find<TCheckBox>("chkLogTime");
  chkLogAppName = Find<TCheckBox>("chkLogAppName");
  chkLogAppVersion = Find<TCheckBox>("chkLogAppVersion");
  chkLogUsername = Find<TCheckBox>("chkLogUsername");
  chkLogCode = Find<TCheckBox>("chkLogCode");
  chkLogOriginator = Find<TCheckBox>("chkLogOriginator");
  chkLogMessageType = Find<TCheckBox>("chkLogMessageType");
  chkLogMessage = Find<TCheckBox>("chkLogMessage");
  edtLogPath = Find<TEdit>("edtLogPath");
  btnLogPath = Find<TButton>("btnLogPath");
  chkEmptyLog = Find<TCheckBox>("chkEmptyLog");
}

void TFrmLogSettings::FormCreate(TObject *Sender) {
  // The window in the user's language; translating the level list is no choice of the user.
  FShowing = true;
  TFrmQuorvanel::FormCreate(Sender);
  TLogger *logger = GetLogger();
  for (int i = 0; i < logger->GetLogCount(); ++i) {
    TLogItem *item = logger->GetLogByIndex(i);
    cxclModule->Items()->Add(TQuorvanelModules::GetModuleName(item->Module()));
    cxclModule->SetChecked(i, item->Enabled());
  }
  edtLogPath->SetText(logger->LogFolder());
  chkEmptyLog->SetChecked(logger->ClearOnStart());
  FShowing = false;
  if (cxclModule->Items()->Count() > 0) {
    cxclModule->SetItemIndex(0);
    ShowModule();
  }
}

TLogItem *TFrmLogSettings::SelectedItem() const {
  const int i = cxclModule->ItemIndex();
  if (i < 0)
    return nullptr;
  return GetLogger()->GetLogItem(TQuorvanelModules::GetModuleId(cxclModule->Items()->Strings(i)));
}

void TFrmLogSettings::ShowModule() {
  TLogItem *item = SelectedItem();
  if (!item)
    return;
  FShowing = true;
  for (int i = 0; i < 5; ++i)
    if (kLevels[i] == item->Level())
      cbLogLevel->SetItemIndex(i); // llAll keeps the list's previous choice
  TdocLog *log = item->Log();
  chkLogDate->SetChecked(log->LogDate());
  chkLogTime->SetChecked(log->LogTime());
  chkLogAppName->SetChecked(log->LogAppName());
  chkLogAppVersion->SetChecked(log->LogAppVersion());
  chkLogUsername->SetChecked(log->LogUsername());
  chkLogCode->SetChecked(log->LogCode());
  chkLogOriginator->SetChecked(log->LogOriginator());
  chkLogMessageType->SetChecked(log->LogMessageType());
  chkLogMessage->SetChecked(log->LogMessage());
  FShowing = false;
}

void TFrmLogSettings::cxclModuleClick(TObject *) { ShowModule(); }

void TFrmLogSettings::cxclModuleClickCheck(TObject *) {
  const int i = cxclModule->ItemIndex();
  if (i < 0)
    return;
  if (TLogItem *item = GetLogger()->GetLogItem(TQuorvanelModules::GetModuleId(cxclModule->Items()->Strings(i))))
    item->SetEnabled(cxclModule->Checked(i));
}

void TFrmLogSettings::cbLogLevelChange(TObject *) {
  if (FShowing)
    return;
  const int i = cbLogLevel->ItemIndex();
  if (i < 0 || i > 4)
    throw ELogException("Log levels in FrmLogSettings.cbLogLevel corrupt.");
  if (TLogItem *item = SelectedItem())
    item->SetLevel(kLevels[i]);
}

void TFrmLogSettings::ContentClick(TObject *Sender) {
  TLogItem *item = SelectedItem();
  if (FShowing || !item)
    return;
  TdocLog *log = item->Log();
  auto *box = static_cast<TCheckBox *>(Sender);
  const bool v = box->Checked();
  if (box == chkLogDate) log->SetLogDate(v);
  else if (box == chkLogTime) log->SetLogTime(v);
  else if (box == chkLogAppName) log->SetLogAppName(v);
  else if (box == chkLogAppVersion) log->SetLogAppVersion(v);
  else if (box == chkLogUsername) log->SetLogUsername(v);
  else if (box == chkLogCode) log->SetLogCode(v);
  else if (box == chkLogOriginator) log->SetLogOriginator(v);
  else if (box == chkLogMessageType) log->SetLogMessageType(v);
  else if (box == chkLogMessage) log->SetLogMessage(v);
}

void TFrmLogSettings::FormDestroy(TObject *Sender) {
  TFrmQuorvanel::FormDestroy(Sender);
  TLogger *logger = GetLogger();
  TApplicationSettings &settings = GetApplicationSettings();
  for (int i = 0; i < logger->GetLogCount(); ++i) {
    TLogItem *item = logger->GetLogByIndex(i);
    TModuleLogSettings &m = settings.LogSettings.GetModule(item->Module());
    TdocLog *log = item->Log();
    m.Enabled = item->Enabled();
    m.Level = item->Level();
    m.LogDate = log->LogDate();
    m.LogTime = log->LogTime();
    m.LogAppName = log->LogAppName();
    m.LogAppVersion = log->LogAppVersion();
    m.LogUsername = log->LogUsername();
    m.LogCode = log->LogCode();
    m.LogOriginator = log->LogOriginator();
    m.LogMessageType = log->LogMessageType();
    m.LogMessage = log->LogMessage();
  }
  settings.PathSettings.LogPath = logger->LogFolder();
  settings.LogSettings.EmptyLog = logger->ClearOnStart();
  settings.SaveToFile();
}
