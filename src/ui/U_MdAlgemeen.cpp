#include "ui/U_MdAlgemeen.h"

#include "core/session/Dm_Instellingen.h"
#include "core/session/Dm_Opties.h"
#include "db/DbLog.h"
#include "db/MachineConfig.h"
#include "db/QVSession.h"
#include "db/UniQv.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Registry.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TMardeluneAlgemeen, TFrmQuorvanel)
TL_FORM_RESOURCE(TMardeluneAlgemeen, U_MdAlgemeen)
TL_PUBLISHED(TMardeluneAlgemeen) {
  P.Method<TCloseQueryEvent>("FormCloseQuery", &TMardeluneAlgemeen::FormCloseQuery, "TCloseQueryEvent");
  P.Method<TNotifyEvent>("chkModuleIndicatieClick", &TMardeluneAlgemeen::chkModuleIndicatieClick);
  P.Method<TNotifyEvent>("chkNieuwsberichtenClick", &TMardeluneAlgemeen::chkNieuwsberichtenClick);
  P.Method<TNotifyEvent>("chkPrivateDirClick", &TMardeluneAlgemeen::chkPrivateDirClick);
  P.Method<TNotifyEvent>("chkSpeedLogClick", &TMardeluneAlgemeen::chkSpeedLogClick);
  P.Method<TNotifyEvent>("chkLogDbClick", &TMardeluneAlgemeen::chkLogDbClick);
  P.Method<TNotifyEvent>("actOverzichtenExecute", &TMardeluneAlgemeen::actOverzichtenExecute);
  P.Method<TNotifyEvent>("actRapportOntwerperExecute", &TMardeluneAlgemeen::actRapportOntwerperExecute);
}

namespace {

TMardeluneAlgemeen *gInstance = nullptr;
const char *const kMachineKey = "SOFTWARE\\Quorvanel";
const char *const kModuleIndicatie = "Module indicatie";

void Inform(const std::string &text) { MessageDlg(text, mtInformation, TMsgDlgButtons{mbOK}); }

bool MovePrivateDir() {
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!reg.OpenKeyReadOnly(kMachineKey) || !reg.ValueExists("MovePrivateDir")) return false;
  return reg.ReadBool("MovePrivateDir");
}

// A number typed in the edit within the bounds; empty text is no number and no error.
bool ValidNumber(const std::string &text, int low, int high, int &value) {
  return TryStrToInt(Trim(text), value) && value >= low && value <= high;
}

} // namespace

TMardeluneAlgemeen *TMardeluneAlgemeen::Instance() { return gInstance; }

TMardeluneAlgemeen::~TMardeluneAlgemeen() {
  if (gInstance == this) gInstance = nullptr;
}

void TMardeluneAlgemeen::CreateComponents() {
  TFrmQuorvanel::CreateComponents();
  TCustomForm *main = Application ? Application->MainForm() : nullptr;
  if (main && main->FormStyle() == fsMDIForm) {
    SetFormStyle(fsMDIChild);
    SetWindowState(wsMaximized);
  }
}

void TMardeluneAlgemeen::BindComponents() {
  Bind(Pgc_Md_Algemeen, "Pgc_Md_Algemeen");
  Bind(tsAlgemeen, "tsAlgemeen");
  Bind(tsLogging, "tsLogging");
  Bind(chkModuleIndicatie, "chkModuleIndicatie");
  Bind(chkNieuwsberichten, "chkNieuwsberichten");
  Bind(chkPrivateDir, "chkPrivateDir");
  Bind(chkSpeedLog, "chkSpeedLog");
  Bind(chkLogDb, "chkLogDb");
  Bind(lblNieuws, "lblNieuws");
  Bind(gbLocalDb, "gbLocalDb");
  Bind(edtLocalDbNumber, "edtLocalDbNumber");
  Bind(edtMaxRelationDigits, "edtMaxRelationDigits");
  Bind(tbAlgemeen, "tbAlgemeen");
  tbAlgemeen->SetShowCaptions(true);
  Bind(actOverzichten, "actOverzichten");
  Bind(actRapportOntwerper, "actRapportOntwerper");
}

int TMardeluneAlgemeen::UserCode() const { return Session() ? Session()->UserCode() : 0; }

void TMardeluneAlgemeen::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  gInstance = this;
  if (!Session())
    if (TQVSessionList *list = GetSessionList()) SetSession(list->CurrentSession());
  Pgc_Md_Algemeen->SetActivePage(tsAlgemeen);
  Settings = TDMQuorvanel::Create<TDmInstellingen>(this);

  // The log settings window, without its border, fills the Logging tab.
  try {
    LogSettings = CreateFormByClassName("TFrmLogSettings", this);
  } catch (const std::exception &) {
    LogSettings = nullptr;
  }
  if (LogSettings) {
    LogSettings->SetBorderStyle(bsNone);
    LogSettings->SetParent(tsLogging);
    LogSettings->SetAlign(alClient);
    LogSettings->Show();
  }

  TDateTime from = 0, until = 0;
  TDmInstellingen::GetNewYearWindow(from, until);
  lblNieuws->SetCaption(Format(TranslateText("(De nieuwsberichten ontvangst is verplicht van %s t/m %s)"),
                               {FormatDateTime(FormatSettings.ShortDateFormat, from),
                                FormatDateTime(FormatSettings.ShortDateFormat, until)}));

  actRapportOntwerper->SetVisible(Session() && Session()->HasActivity(950) == 1);
  chkPrivateDir->SetVisible(Session() && Session()->HasActivity(19401) == 1);
  chkSpeedLog->SetVisible(Session() && Session()->HasActivity(19403) == 1 && Session()->HasUserRight(19403) != 0);
}

void TMardeluneAlgemeen::FormShow(TObject *Sender) {
  TFrmQuorvanel::FormShow(Sender);
  if (!FLocalRead) {
    FLocalRead = true;
    // Local database settings of a consolidated administration.
    TdmGlobalDBSettings &db = GlobalDBSettings();
    const bool local = db.UseConsolidation && Session() && Session()->HasActivity(19400) == 1;
    gbLocalDb->SetVisible(local);
    if (local) {
      if (db.LocalDbNumber > 0) {
        edtLocalDbNumber->SetText(IntToStr(db.LocalDbNumber));
        edtLocalDbNumber->SetReadOnly(true);
      }
      if (db.MaxRelationDigits > 0) {
        edtMaxRelationDigits->SetText(IntToStr(db.MaxRelationDigits));
        edtMaxRelationDigits->SetReadOnly(true);
      }
    }
  }
  FShowing = true;
  chkNieuwsberichten->SetChecked(Settings->GetSetting(SettingKeys::ShowInformationScreen, "T", 0, UserCode()) == "T");
  chkModuleIndicatie->SetChecked(Settings->GetSetting(kModuleIndicatie, "F", 0, 0) == "T");
  chkPrivateDir->SetChecked(MovePrivateDir());
  chkSpeedLog->SetChecked(Settings->GetSetting(SettingKeys::SpeedLog, "F", 0, UserCode()) == "T");
  chkLogDb->SetChecked(false);
  FShowing = false;
}

void TMardeluneAlgemeen::chkModuleIndicatieClick(TObject *) {
  if (FShowing) return;
  Settings->SetSetting(kModuleIndicatie, chkModuleIndicatie->Checked() ? "T" : "F", 0, 0);
}

void TMardeluneAlgemeen::chkNieuwsberichtenClick(TObject *) {
  if (FShowing) return;
  Settings->SetSetting(SettingKeys::ShowInformationScreen, chkNieuwsberichten->Checked() ? "T" : "F", 0, UserCode());
}

void TMardeluneAlgemeen::chkSpeedLogClick(TObject *) {
  if (FShowing) return;
  const bool on = chkSpeedLog->Checked();
  Settings->SetSetting(SettingKeys::SpeedLog, on ? "T" : "F", 0, UserCode());
  if (!on) {
    StopLogThread();
  } else if (Session()) {
    if (auto *connection = dynamic_cast<TUniQvConnection *>(Session()->DbmsConnection()))
      StartLogThread(connection, true);
  }
}

void TMardeluneAlgemeen::chkPrivateDirClick(TObject *) {
  if (FShowing) return;
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  if (reg.OpenKey(kMachineKey, true)) reg.WriteBool("MovePrivateDir", chkPrivateDir->Checked());
}

void TMardeluneAlgemeen::chkLogDbClick(TObject *) {
  if (FShowing) return;
  // Logging stays on for the rest of the session once asked for.
  if (chkLogDb->Checked()) MachineConfiguration().DebugLevel = 1;
}

void TMardeluneAlgemeen::FormCloseQuery(TObject *, bool &CanClose) {
  if (!gbLocalDb->Visible()) return;
  int number = 0, digits = 0;
  const std::string numberText = Trim(edtLocalDbNumber->Text()), digitsText = Trim(edtMaxRelationDigits->Text());
  if (!numberText.empty() && !ValidNumber(numberText, 10, 99, number)) {
    Inform(TranslateText("Invalid local database number. Please choose an integer value from 10 to 99."));
    CanClose = false;
    return;
  }
  if (!digitsText.empty() && !ValidNumber(digitsText, 2, 5, digits)) {
    Inform(TranslateText("Invalid max relation digit number. Please choose an integer value from 2 to 5."));
    CanClose = false;
    return;
  }
  if (!numberText.empty()) Settings->SetSetting(SettingKeys::LocalDbNumber, IntToStr(number), 0, 0);
  if (!digitsText.empty()) Settings->SetSetting(SettingKeys::MaxRelationDigits, IntToStr(digits), 0, 0);
  // The next use of the database settings reads the new values.
  if (!numberText.empty() && !digitsText.empty()) ReleaseGlobalDBSettings();
}

void TMardeluneAlgemeen::FormClose(TObject *Sender, TCloseAction &Action) {
  TFrmQuorvanel::FormClose(Sender, Action);
  Action = caFree;
  if (gInstance == this) gInstance = nullptr;
}

void TMardeluneAlgemeen::actOverzichtenExecute(TObject *) { PrintRecord(false); }

void TMardeluneAlgemeen::actRapportOntwerperExecute(TObject *) {
  // The designer belongs to the report units above this library: reached by class name, then told
  // the kind first (its data module takes the kind when it is made), the data module and the
  // overview window.
  if (!GetClass("TfrmMainReportDesigner")) return;
  TCustomForm *designer = OpenFormByClassName("TfrmMainReportDesigner", true);
  if (!designer) return;
  static const char kModule[] = "TDMU_MdAlgemeenReports";
  static const char kOverview[] = "TFrm_U_MdAlgemeenReports";
  SendMessage(designer->Handle(), 32873, 0, 91);
  SendMessage(designer->Handle(), 32871, 0, reinterpret_cast<LPARAM>(kModule));
  SendMessage(designer->Handle(), 32872, 0, reinterpret_cast<LPARAM>(kOverview));
}

void TMardeluneAlgemeen::PrintRecord(bool) {
  // Both windows belong to the report units above this library: reached by class name.
  const bool design = Session() && Session()->HasActivity(950) == 1;
  const char *name = design ? "TFrm_U_MdAlgemeenReports" : "TMardeluneAlgemeenPrinten";
  if (!GetClass(name)) return;
  TCustomForm *f = CreateFormByClassName(name, design ? nullptr : this);
  try {
    f->ShowModal();
  } catch (...) {
    f->Free();
    throw;
  }
  f->Free();
}
