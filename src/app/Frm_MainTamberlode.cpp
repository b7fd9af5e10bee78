#include "app/Frm_MainTamberlode.h"

#include "ui/Dm_Skins.h"

#include <algorithm>

#include "app/Frm_ChangePassword.h"
#include "app/Frm_WindowSwitch.h"
#include "app/Frm_ZoekenVervang.h"
#include "app/frm_QuorvanelSplashScreen.h"
#include "ui/DM_Images.h"
#include "ui/ScriptRunGuard.h"
#include "app/MainDbTools.h"
#include "app/MainLayoutActions.h"
#include "app/dbtools/DM_ExportExcel.h"
#include "app/home/Frm_HomeScreen.h"
#include "app/home/frm_DashboardScreen.h"
#include "app/un_OpenForms.h"
#include "core/session/DM_ProgramSecurity.h"
#include "core/session/Dm_Instellingen.h"
#include "core/session/un_SelectionRegistry.h"
#include "core/session/Frm_Bedrijven.h"
#include "core/session/dm_wizAddEditOrgUnit.h"
#include "ui/script/ScriptRegistrations.h"
#include "ui/session/Frm_Bedrijven.h"
#include "ui/session/ProgramEnd.h"
#include "ui/session/U_Inlog.h"
#include "core/session/un_ApplicationSettings.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbLog.h"
#include "db/MachineConfig.h"
#include "db/QVSession.h"
#include "db/ScriptConnection.h"
#include "platform/grid/cxGrid.h"
#include "platform/grid/cxTL.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/Registry.h"
#include "db/DbTransaction.h"
#include "dbupdate/DM_VersionManagement.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "platform/win/VirtualKeys.h"
#include "core/objects/docLogger.h"
#include "ui/Frm_SmallDialogs.h"
#include "ui/docTranslate.h"
#include "ui/Dm_WizExportParamsDesc.h"
#include "ui/Frm_Translated.h"
#include "ui/un_Translate.h"
#include "ui/Frm_AttributeEditor.h"
#include "ui/U_MdAlgemeen.h"
#include "ui/session/frm_LogSettings.h"
#include "expr/lisp/ui/Frm_Inputlineeditor.h"
#include "ui/freefields/admin/Frm_VrijeVeldenEnSchermenBeheer.h"
#include "reports/docs/Frm_Preview.h"
#include "reports/overview/U_MdAlgemeenPrinten.h"
#include "reports/design/dm_U_MdAlgemeenReports.h"
#include "reports/design/ui/Frm_MainReportDesigner.h"
#include "reports/exchange/DM_ImportExportLayouts.h"
#include "reports/exchange/Frm_ImportExportReport.h"
#include "reports/exchange/Frm_SelecteerPrinter.h"

extern const char TL_FORM_Frm_MainTamberlode[];

TL_IMPLEMENT_FORM(TFrm_MainTamberlode, TFrmQuorvanel)

namespace {

enum TWorkKind { wkNone, wkOpen, wkModal, wkSpecial, wkNotBuilt };

struct TFollowUp {
  unsigned Msg;
  int WParam;
  int LParam;                 // -1: the main window's handle
  const char *Text = nullptr; // when set, LParam is the address of this zero-terminated text
};

struct TMainActionWork {
  const char *Name;
  TWorkKind Kind;
  const char *ClassName;
  bool Posted;
  const char *LogName;
  const char *Caption;
  std::vector<TFollowUp> Messages;
};

// Windows of the libraries that the work table opens only by class name: named here so that they
// are linked into the program and registered.
[[maybe_unused]] const TMetaClass *const kWindowsOpenedByName[] = {
    TFrmAttributeEditor::StaticClass(), TMardeluneAlgemeen::StaticClass(), TFrmLogSettings::StaticClass(),
    TFrmInputlineEditor::StaticClass(), TfrmVrijeVeldenEnSchermenBeheer::StaticClass(),
    TMardeluneAlgemeenPrinten::StaticClass(), TFrm_U_MdAlgemeenReports::StaticClass(), TFrmPreview::StaticClass(),
    TfrmMainReportDesigner::StaticClass(), TfrmImportExportReport::StaticClass()};

const std::vector<TMainActionWork> &MainActionWork() {
  static const std::vector<TMainActionWork> table = {
#include "app/MainActionWork.inc"
  };
  return table;
}

const TMainActionWork *WorkOf(const std::string &action) {
  static const std::map<std::string, const TMainActionWork *> index = [] {
    std::map<std::string, const TMainActionWork *> m;
    for (const auto &w : MainActionWork())
      m[w.Name] = &w;
    return m;
  }();
  auto it = index.find(action);
  return it == index.end() ? nullptr : it->second;
}

// The module numbers of message 0x826C and the buttons they highlight.
const std::map<int, const char *> &ModuleButtons() {
  static const std::map<int, const char *> m = {
      {1, "btnRelaties"}, {2, "btnContract"}, {3, "btnFacturering"}, {5, "btnBoekhouding"}, {9, "btnPlanning"},
      {10, "tbUitvoeringsplanningPersoneel"}, {11, "btnLonen"}, {12, "btnPersoneel"}, {13, "btnMateriaal"},
      {14, "btnZiekmeldingLonen"}, {15, "btnVoorraad"}, {16, "btnMIS"}, {17, "btnMeldingeLonen"},
      {18, "btnCommunicatieManager"}, {20, "btnVerlof"}, {23, "btnUren"}, {50, "btnFieldsAndForms"},
      {70, "btnOffers"}, {100, "btnHome"}, {108, "bShiftPlanning"}, {130, "btnCRM"}, {520, "btnApps"},
      {530, "btnApps"}, {540, "btnApps"}, {600, "btnIncidents"}, {660, "btnManHour"}, {37000, "btnHotelForecast"}};
  return m;
}

// Menu items with a click handler of their own whose work is not part of this program yet.
const char *const kOwnClickHandlers[] = {
    "ActInstellingenExecute", "mniActAttributeEditorExecute", "ActAttributeEditorExecute",
    "ActDagboekExecute", "Werksoortomschrijving1Click", "ActArtikelenExecute", "ActComponentenExecute",
    "ZeziRidistratieClick", "Projecten1Click", "ActBonnenExecute", "ActReportEditorExecute",
    "ActNettoBrutoExecute", "actOpnieuwOpbouwenCumulatieReserveringEindejaarExecute", "mniPexaSupportClick",
    "ActsetispgrootboekExecute", "mniExportYearStatisticsClick", "mniOpenSameAdministrationClick",
    "mniOtherAdministrationSameYearClick", "mniPreviousAdministrationClick", "mniNextAdministrationClick",
    "Debtors1Click", "Creditors1Click", "ContentofjournalInvoiceVerkoopboek1Click",
    "ContentofjournalWagesMemoriaallonen1Click", "mniModHome_DashboardClick"};

// The repair and conversion entries whose work lies in an area that comes in a later version:
// the area they wait for, as the message names it.
const std::map<std::string, const char *> &LaterAreas() {
  static const std::map<std::string, const char *> m = [] {
    std::map<std::string, const char *> a;
    auto put = [&a](std::initializer_list<const char *> names, const char *area) {
      for (const char *n : names)
        a[n] = area;
    };
    put({"ActverwijderContracten", "ActOpschonenContracten", "Actcleanupcontract", "actcleanuptaieven",
         "Actcleanuphandelngen", "Actcleanupfactuurschema", "actupdatetariefdatumfromcontractdatum",
         "ACtcreateadminkosten", "acttariefomschrijvinginvoer"},
        "de contracten");
    put({"ActVerwijderFacturen", "ActFacturenToAdmin"}, "de facturering");
    put({"ActVerwijderBoekingen", "actcreatedimensions", "actCreateEmptyBeginningBalance"}, "de boekhouding");
    put({"ActVerwijderbonnen", "Actupdatetarieveninbonnen", "Actverwijderbonnenzonderproject",
         "Actupdatedebiteurbonnenviaproject", "Actupdateadresseninbonnen", "actUpdateWrongAddressIdInWO",
         "Actcleanupprojectenincontractbonnen", "actupdatemateriaal"},
        "de werkbonnen");
    put({"ACtverwijderprojecten", "Actopschonendebiteuren", "Actverwijdereenmaligeprojecten", "ActHoofdletters",
         "Actupdatedebiteurreferentie", "Actcheckrelaties", "Actmaakprojectenvangebouwen", "Actcleanupcommunicatie",
         "actcreatevestgingsadres", "ActCopyDebiteurnaarProject"},
        "de relaties");
    put({"Actroosterconversie", "Actdumpzeziridistratie", "actdumpuren", "Actomnummerengebouwnummerinuren",
         "ACtsethandelingproject", "Actcontractinurenviaproject", "actHerstructureerTyddata", "actHourCorrection",
         "actDefaultFunctionToHoursWithoutFunctions"},
        "de urenregistratie");
    put({"actimportwerknemer"}, "de personeelsregistratie");
    put({"actInvoerActivitiesLonen"}, "de salarisadministratie");
    put({"ActexportwinRIS", "ActExportExactDebiteuren", "ActExportExactCrediteuren", "ActExportExactBoekstukken"},
        "de koppelingen met de boekhouding");
    put({"ActImportArtikelenStd"}, "de inkoop en voorraad");
    put({"actReimportSomeTbls"}, "de jaarovergang");
    return a;
  }();
  return m;
}

std::string RemoveQuotes(const std::string &s) {
  std::string r;
  for (char c : s)
    if (c != '"' && c != '\'')
      r += c;
  return r;
}

} // namespace

std::string ExportFileName(const std::string &chosen, const std::string &ending) {
  return chosen.find(ending) == std::string::npos ? chosen + ending : chosen;
}

namespace {
std::unique_ptr<TdocTranslate> paramsDescTranslator;
}

TdocTranslate *ParameterDescriptionTranslator() { return paramsDescTranslator.get(); }

std::string ProgramVersionText() { return GetApplicationSettings().VersionInfo.Version; }

TFrm_MainTamberlode::TFrm_MainTamberlode(TComponent *AOwner) : TFrmQuorvanel(AOwner) { InstallOpenForms(); }

TFrm_MainTamberlode::~TFrm_MainTamberlode() = default;

void TFrm_MainTamberlode::CreateComponents() {
  // The base window's resource binds the form's events to its handlers; this window's own
  // resource adds its components.
  TFrmQuorvanel::CreateComponents();
  FHandlers.CloseQuery = {{"FormCloseQuery", [this](TObject *s, bool &c) { FormCloseQuery(s, c); }}};
  for (const auto &w : MainActionWork()) {
    std::string name = w.Name;
    FHandlers.Notify[name + "Execute"] = [this](TObject *sender) { ActionExecute(static_cast<TAction *>(sender)); };
  }
  for (const char *h : kOwnClickHandlers) {
    std::string handler = h;
    FHandlers.Notify.emplace(handler, [this, handler](TObject *sender) {
      if (handler == "ActInstellingenExecute")
        DropDown("btnInstellingen");
      else if (RunMainDbMenu(this, handler)) {
      }
      else if (handler == "mniModHome_DashboardClick")
        OpenDashboard();
      else if (auto *item = dynamic_cast<TMenuItem *>(sender))
        NotBuilt(item->Caption());
    });
  }
  BuildFormFromResource(this, TL_FORM_Frm_MainTamberlode, "Frm_MainTamberlode.form", FHandlers.Binder());
  cbMainTamberlode = Find<TPanel>("cbMainTamberlode");
  tbMain = Find<TToolBar>("tbMain");
  AclMain = Find<TActionList>("AclMain");
  PM_Menu = Find<TPopupMenu>("PM_Menu");
  SaveDialog = Find<TSaveDialog>("SaveDialog");
  lblVersion = Find<TLabel>("lblVersion");
  lblSYSDBA = Find<TLabel>("lblSYSDBA");
  lblFirstIDisWrong = Find<TLabel>("lblFirstIDisWrong");
  lblSlogan = Find<TLabel>("lblSlogan");
  imgLogo = Find<TImage>("imgLogo");
  imgLogo->SetAnchors(akRight | akBottom);
  for (int i = 0; i < AclMain->ActionCount(); ++i)
    if (auto *a = dynamic_cast<TAction *>(AclMain->Actions(i)))
      FDutchCaptions[a->Name()] = a->Caption();
  TranslateCatalogue();
  if (TDmSkins *skins = DmSkins()) {
    skins->stModuleBarStyler->Attach(cbMainTamberlode);
    for (const char *name : {"MnuMod_Loonadmin", "MnuMod_Uren", "MnuMod_Stock", "MnuMod_ManagemenentInformatie",
                             "MnuMod_Help", "MnuMod_Instellingen", "MnuMod_Finance", "apmWEB", "apmApps", "mnumod_Home"})
      skins->stModuleBarDropDownMenuStyler->Attach(Find<TPopupMenu>(name));
    skins->stPopupMenuStyler->Attach(PM_Menu);
  }
  OnPaintMDIBackground = [this](TObject *, TCanvas *canvas, const TRect &rect) { PaintBackground(canvas, rect); };
}

std::vector<std::string> TFrm_MainTamberlode::NoticeLines() const {
  std::vector<std::string> lines;
  if (UsesMaintenanceAccount)
    lines.push_back(TranslateText(lblSYSDBA->Caption()));
  if (FirstIDWrong)
    lines.push_back(TranslateText(lblFirstIDisWrong->Caption()));
  if (!lines.empty())
    lines.push_back(std::string(9, ' ') + TranslateText("Maak a.u.b. een incident aan in de Quorvanel servicedesk."));
  return lines;
}

// A notice box at (25, 25): navy bold lines of 18 pixels on a light box with a shadow; the logo
// at the bottom right.
void TFrm_MainTamberlode::PaintBackground(TCanvas *canvas, const TRect &rect) {
  const std::vector<std::string> lines = NoticeLines();
  if (!lines.empty()) {
    canvas->Font()->SetStyle(fsBold);
    canvas->Font()->SetColor(static_cast<TColor>(0x800000));
    int widest = 0;
    for (const auto &l : lines)
      widest = std::max(widest, canvas->TextWidth(l));
    const int left = 25, top = 25;
    const int width = static_cast<int>(widest * 1.25);
    const int height = static_cast<int>(lines.size()) * 18 + 4;
    canvas->Brush()->SetColor(clGray);
    canvas->FillRect(TRect{left + 2, top + 2, left + width + 2, top + height + 2});
    canvas->Brush()->SetColor(static_cast<TColor>(16382457));
    canvas->Rectangle(left - 1, top - 1, left + width + 1, top + height + 1);
    canvas->Brush()->SetStyle(bsClear);
    for (size_t i = 0; i < lines.size(); ++i)
      canvas->TextOut(left + 2, top + static_cast<int>(i) * 18 + 2, lines[i]);
  }
  const TGraphic *logo = imgLogo->Picture()->Graphic();
  if (!logo || logo->Empty())
    return;
  const bool france = CountryCode == "FR";
  const int raise = france ? lblVersion->Height() + lblSlogan->Height() : 0;
  const int logoBottom = rect.Bottom - 25 - raise;
  canvas->Draw(rect.Right - 25 - logo->Width(), logoBottom - logo->Height(), logo);
  if (!france)
    return;
  canvas->Brush()->SetStyle(bsClear);
  canvas->Font()->Assign(lblSlogan->Font());
  canvas->TextOut(rect.Right - 25 - canvas->TextWidth(lblSlogan->Caption()), logoBottom, lblSlogan->Caption());
  canvas->Font()->Assign(lblVersion->Font());
  canvas->TextOut(rect.Right - 25 - canvas->TextWidth(lblVersion->Caption()), logoBottom + lblSlogan->Height(),
                  lblVersion->Caption());
}

// The logo of the background: the program's logo, for France the maker's logo in a taller box
// further right; drawn on the window colour and fitted to the image.
void TFrm_MainTamberlode::PrepareBackground() {
  TBitmap logo;
  if (CountryCode == "FR") {
    LoadProgramPicture(logo, "LOGO");
    imgLogo->SetWidth(140);
    imgLogo->SetHeight(92);
    imgLogo->SetLeft(imgLogo->Left() + 80);
  } else {
    LoadProgramPicture(logo, "MAINFORMLOGO");
  }
  imgLogo->Picture()->SetGraphic(ResizeBitmapOnColor(&logo, imgLogo->Width(), imgLogo->Height(), Color()).get());
  Invalidate();
}

TAction *TFrm_MainTamberlode::Action(const std::string &name) const { return Find<TAction>(name); }
TMenuItem *TFrm_MainTamberlode::MenuItem(const std::string &name) const { return Find<TMenuItem>(name); }
TToolButton *TFrm_MainTamberlode::ToolButton(const std::string &name) const { return Find<TToolButton>(name); }

// Captions stand in Dutch in the resource; the user's language shows them translated.
void TFrm_MainTamberlode::TranslateCatalogue() {
  for (const auto &[name, dutch] : FDutchCaptions)
    if (TAction *a = Action(name))
      a->SetCaption(dutch.empty() ? dutch : TranslateText(dutch));
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto *m = dynamic_cast<TMenuItem *>(Components(i)); m && !m->Action() && !m->IsLine()) {
      auto it = FDutchCaptions.find("menu:" + m->Name());
      if (it == FDutchCaptions.end())
        it = FDutchCaptions.emplace("menu:" + m->Name(), m->Caption()).first;
      m->SetCaption(TranslateText(it->second));
    }
}

void TFrm_MainTamberlode::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  // Report modules that the report screens create by their stored class name.
  (void)TDMU_MdAlgemeenReports::StaticClass();
  InstallLayoutEditing();
  UseOrgUnits = false;
  cbMainTamberlode->SetVisible(false);
  ReLogon = false;
  // Every administration opened from now on is brought up to the program's version. The rights of
  // the functions this window still offers are kept, also where their activity was retired.
  SetDatabaseVersionCheck(CheckOpenedAdministration);
  for (int i = 0; i < AclMain->ActionCount(); ++i)
    if (AclMain->Actions(i)->Tag() > 0)
      TDM_VersionManagement::ActivitiesInUse().insert(static_cast<int>(AclMain->Actions(i)->Tag()));
}

// "Invoeren activities en userrights lonen": the standard activity list, then the users of the old
// security table with their rights. One transaction: a failure leaves the administration as it was.
void TFrm_MainTamberlode::InsertActivitiesAndRights() {
  try {
    tl::db::TTransactionScope tx;
    TDM_VersionManagement vm(nullptr);
    vm.DataBaseName = DefaultDatabaseName;
    vm.InsertStandardActivities();
    vm.ConvertOldSecurity();
    tx.Commit();
  } catch (const std::exception &e) {
    MessageDlgTitled(tl::db::ApplicationTitle(), TranslateText(e.what()), mtInformation, mbOK, mbOK);
  }
}

// ---------------------------------------------------------------- command line and log-on

void TFrm_MainTamberlode::FormShow(TObject *Sender) {
  TFrmQuorvanel::FormShow(Sender);
  const auto &p = CommandLine;
  auto param = [&](size_t n) { return n <= p.size() ? p[n - 1] : std::string(); };
  const std::string first = param(1);
  if (first.empty()) {
    Application->OnIdle = [this](TObject *, bool &) {
      if (!TFrmBedrijven::StartWindow() && !tbMain->Visible())
        tbMain->SetVisible(true);
    };
    StartAdministrationWindow();
  } else if (first == "/ao") {
    ReLogon = true;
    UserName = RemoveQuotes(param(5));
    MachineConfiguration().AutoLogonUser = UserName;
    auto *adm = TForm::Create<TFrmBedrijven>(Application);
    adm->OnAdministrationOpened = [this](TFrmBedrijven *w) { ShowLogon(w); };
    adm->OpenAdministration(param(2));
    adm->Free();
  } else if (first == "/s") {
    AdministrationName = RemoveQuotes(param(2));
    std::string reference = RemoveQuotes(param(3));
    if (p.size() >= 6) {
      MachineConfiguration().AutoLogon = true;
      MachineConfiguration().AutoLogonUser = RemoveQuotes(param(5));
      UserName = MachineConfiguration().AutoLogonUser;
    }
    ConnectDirect(reference);
  } else if (first == "/h") {
    // The screen log is opened only for a user who logs on; the start opens nothing before.
    FOpenScreenlogAfterLogon = true;
    ConnectDirect(param(2));
  } else if (first == "/cfg") {
    StartConfiguration(RemoveQuotes(param(2)));
  }
  UpdateYearMenus();
  tbMain->Invalidate();
}

// The configuration start: a session of its own that logs on when the program is next idle,
// connected through the version manager with the installation's administrator log-on.
void TFrm_MainTamberlode::StartConfiguration(const std::string &reference) {
  SetSessionList(std::make_unique<TQVSessionList>());
  TQVSession *session = GetSessionList()->CreateSession(
      nullptr, [this](TQVSession *s) { ConfigurationSessionParams(s); },
      [](const std::string &, const std::string &) {
        // The first session's connection is the program's connection under the program's name.
        if (GetSessionList() && GetSessionList()->Count() == 1 && DM_VersionManagement &&
            !FindConnection(DefaultDatabaseName))
          RegisterConnection(DefaultDatabaseName, DM_VersionManagement->UniQuorvanel);
      });
  session->SetDatabasePath(reference.empty() ? MachineConfiguration().DatabaseFileName : reference);
  // This session checks no rights and loads no forms itself.
  session->SetSecurity(nullptr);
  session->SetProgramSecurity(nullptr);
  session->FormLoader = nullptr;
  GetSessionList()->AddSession("AutoCreate", session);
  Application->OnIdle = [session](TObject *, bool &) {
    TQVSession *s = session; // the handler is dropped here: only locals from now on
    Application->OnIdle = nullptr;
    ConfigurationLogOn(s);
  };
}

// The session's own log-on: its parameters (the connection), then the log-on's success.
void TFrm_MainTamberlode::ConfigurationLogOn(TQVSession *session) {
  {
    if (session->SetSessionParams)
      session->SetSessionParams(session);
    if (tl::session::HaltRequested())
      return;
    if (session->LogonSucceeded)
      session->LogonSucceeded(session->Username(), std::string());
  }
}

void TFrm_MainTamberlode::ConfigurationSessionParams(TQVSession *session) {
  try {
    session->SetAppDbName(DefaultDatabaseName);
    if (!DM_VersionManagement)
      DM_VersionManagement = new TDM_VersionManagement(Application);
    TDM_VersionManagement *vm = DM_VersionManagement;
    vm->Session = session;
    vm->WindowMode = false;
    vm->DatabaseName = session->DatabasePath();
    const TMachineConfiguration &mc = MachineConfiguration();
    // The installation's administrator log-on for every server kind: no log-on is built in.
    vm->ConnectAdministration("", "", session->DatabasePath(), DefaultDatabaseName, mc.DatabaseAdministratorUser,
                              mc.DatabaseAdministratorPassword, 2);
    session->SetAppDbName(vm->UniQuorvanel->DatabaseName());
    session->SetSessionName(vm->UniQuorvanel->SessionName());
    session->SetDbmsConnection(vm);
  } catch (const std::exception &e) {
    MessageDlgTitled(Application->Title(), TranslateText(e.what()), mtInformation, mbOK, mbOK);
    tl::session::HaltProgram(1);
  }
}

void TFrm_MainTamberlode::StartAdministrationWindow() {
  auto *adm = TForm::Create<TFrmBedrijven>(Application);
  adm->SetFormStyle(fsMDIChild);
  adm->OnAdministrationOpened = [this](TFrmBedrijven *w) { ShowLogon(w); };
  TFrmBedrijven::SetStartWindow(adm);
  adm->Show();
  adm->PlaceOnScreen();
}

void TFrm_MainTamberlode::ConnectDirect(const std::string &database) {
  auto opener = std::make_unique<TAdministrationOpener>();
  opener->ProgramYear = ProgramYear();
  try {
    opener->OpenAdministration(database);
  } catch (const std::exception &e) {
    MessageDlgTitled(tl::db::ApplicationTitle(), e.what(), mtInformation, mbOK, mbOK);
    tl::session::HaltProgram(1);
    return;
  }
  FOpener = std::move(opener);
  ShowLogon(nullptr);
}

void TFrm_MainTamberlode::ShowLogon(TFrmBedrijven *administrations) {
  if (administrations) {
    FOpener = administrations->ReleaseOpener();
    std::string line = administrations->SelectedLine();
    if (AdministrationName.empty() || !line.empty())
      AdministrationName = Trim(line.substr(0, line.find(' ')));
  }
  if (AdministrationName.empty())
    AdministrationName = MachineConfiguration().DatabaseFileName;
  if (FOpener && FOpener->Connection())
    AdministrationYear = TAdministrationOpener::ReadAdministrationYear(*FOpener->Connection());
  ReadEmployerCountryCode(CountryCode);
  if (TMenuItem *v = MenuItem("Versienummer"))
    v->SetCaption(Format("%s %s", {TranslateText("Versienummer"), ProgramVersionText()}));
  lblVersion->SetCaption(ProgramVersionText());
  SetCaption(Format("%s - %s", {AdministrationName, TranslateText("TAMBERLODE")}));
  Application->SetTitle(Caption());
  tl::db::SetApplicationTitle(Caption());

  auto *logon = TForm::Create<TFrmInlog>(Application);
  logon->OnLogon = [this](TFrmInlog *w) { OnLogon(w); };
  logon->SetUseOrgUnits(UseOrgUnits);
  logon->Show();
  const bool autoLogon = MachineConfiguration().AutoLogon;
  bool done = logon->AutomaticLogon(ReLogon ? UserName : std::string(), autoLogon);
  if (!done && autoLogon) {
    logon->Engine().FillFirstUser();
    logon->SetUsername(logon->Engine().Username);
  }
  PrepareBackground();
  LoadParameterDescriptionTranslator();
  if (CountryCode == "FR") {
    if (TMenuItem *m = MenuItem("mniOpnieuwOpbouwenCumulatieReserveringEindejaar")) m->SetVisible(false);
    if (TMenuItem *m = MenuItem("Magazijnen1")) m->SetVisible(false);
  }
  UpdateYearMenus();
}

void TFrm_MainTamberlode::OnLogon(TFrmInlog *logon) {
  if (!GetSessionList() || !FSession) {
    SetSessionList(std::make_unique<TQVSessionList>());
    LoadSessionConnectionDefinitions(CommandLine);
    SetSession(GetSessionList()->CreateSession(nullptr, nullptr, nullptr));
    FSession->SetAppDbName(DefaultDatabaseName);
    if (FOpener)
      FSession->SetDbmsConnection(FOpener->DbmsConnection());
    FSession->SetUsername(logon->Username());
    UserName = logon->Username();
    FSession->SetLanguageCode(logon->Languagecode());
    if (std::to_string(logon->Languagecode()) != MachineConfiguration().LanguageNumber) {
      ApplyUserLanguage(logon->Languagecode());
      TranslateCatalogue();
    }
    SetCaption(Caption() + " " + UserName);
    NoteLogOn(UserName);
    // The main window's place and size are its user's, as the other windows' are.
    RestorePlacement();
    FSecurity = new TDMProgramSecurity(Application);
    FSecurity->UserId = logon->UserCode();
    FSecurity->LoadRights();
    FSecurity->AttachTo(FSession);
    FSession->SetUserCode(logon->UserCode());
    UserCode = logon->UserCode();
    Application->SetTitle(Application->Title() + " " + UserName);
    GetSessionList()->AddSession("AutoCreate", FSession);
    ApplyRights();
  }
  if (TAction *a = Action("ActAlleOptiesVoorAlleWerknemersDoorvoeren")) {
    a->SetVisible(false);
    a->SetEnabled(false);
  }
  logon->Close();
  UsesMaintenanceAccount = logon->UsingSYSDBA();
  FirstIDWrong = logon->FirstIDisWrong();
  // The home screen opens by itself once the program has it; the Home button says so before.
  if (FSession->HasActivity(32000) && GetClass("TfrmHomeScreen"))
    PostWork([this] { actHomeExecute(); });
  if (FSession->HasActivity(32001))
    PostWork([this] { OpenDashboard(); });
  // The limits of script runs are the administration's.
  tl::ui::InstallScriptRunPolicy();
  ActionUpdateHandled = GetSetting("SetActionUpdateToHandled", "T", 0, UserCode) == "T";
  const int updateDelay = StrToIntDef(Trim(GetSetting("ActionUpdateDelay", "100", 0, UserCode)), 0);
  if (updateDelay > 0)
    Application->SetActionUpdateDelay(updateDelay);
  // While the setting is on, no action's own update runs in the idle work.
  Application->OnActionUpdate = [this](TBasicAction *, bool &Handled) {
    if (ActionUpdateHandled) Handled = true;
  };
  if (GetSetting("SpeedLog", "F", 0, UserCode) == "T")
    StartLogThread(FindConnection(DefaultDatabaseName), true);
  if (FOpenScreenlogAfterLogon) {
    FOpenScreenlogAfterLogon = false;
    PostWork([this] { OpenModuleWindow("TFrmScreenlog"); });
  }
  // The employer's colours, once per opened administration.
  ApplyEmployerColours(DmSkins());
  // The named selections of this administration, for every picker of the session; those of an
  // administration opened before go, with their queries on its connection.
  SelectionRegistry().ForgetAdministration();
  LoadSelectionRegistry(FSession);
}

void TFrm_MainTamberlode::LoadParameterDescriptionTranslator() {
  paramsDescTranslator.reset();
  const TApplicationSettings &settings = GetApplicationSettings();
  const std::string folder = IncludeTrailingPathDelimiter(settings.PathSettings.G11nPath);
  if (!FileExists(folder + "paramsdesc.tdb"))
    return;
  TLogger *logger = GetLogger();
  TdocLog *log = logger ? logger->GetActiveLog(miG11n) : nullptr;
  paramsDescTranslator = std::make_unique<TdocTranslate>(log, folder + "Quorvanel2005.rdb", folder + "paramsdesc.tdb");
  paramsDescTranslator->SetStringTransEnabled(false);
  paramsDescTranslator->SetIgnoreAmpersand(false);
  paramsDescTranslator->SetOnlyTranslateStatus("Final");
  paramsDescTranslator->SetMarkFallback(false);
  paramsDescTranslator->LoadRegion(settings.G11nSettings.LanguageStr, settings.G11nSettings.CountryStr);
}

void TFrm_MainTamberlode::UpdateYearMenus() {
  if (TMenuItem *m = MenuItem("mniPreviousAdministration"); m && AdministrationYear == 2023)
    m->SetVisible(false);
  if (TMenuItem *m = MenuItem("mniNextAdministration"))
    m->SetVisible(AdministrationYear != 0 &&
                  Application->ExeName().find(std::to_string(AdministrationYear)) != std::string::npos);
}

void TFrm_MainTamberlode::ShowToolbar(bool visible) { tbMain->SetVisible(visible); }

// ---------------------------------------------------------------- rights

void TFrm_MainTamberlode::ApplyRights() {
  if (!FSecurity || !FSession)
    return;
  FSecurity->LoadRights();
  FSecurity->BuildModuleList();
  auto module = [&](int m) { return FSecurity->ModulePresent(m); };
  auto show = [&](const char *name, bool v) {
    if (TAction *a = Action(name))
      a->SetVisible(v);
    else if (TMenuItem *mi = MenuItem(name))
      mi->SetVisible(v);
  };
  show("MnuMod_System", module(0));
  show("ActRelationEdit", module(1));
  show("ActBoekhouding", module(2));
  show("ActContracten", module(3));
  show("ActAfmeldenBonnen", module(3));
  show("ActFacturen", module(4));
  show("actModuleVoorraad", module(5));
  show("actModuleMIS", module(9));
  show("ActWerknemerLonen", module(21));
  show("ActFinancieelPrinten", module(25));

  TToolButton *uren = ToolButton("btnUren");
  const bool hours = module(23);
  if (hours && CountryCode == "BE") {
    uren->SetAction(Action("actUrenGrid"));
    for (const char *n : {"UrenInvoeren", "RoostersMaken", "RoostersKopieeren", "UrenOverzichten"})
      show(n, false);
  } else if (hours && CountryCode != "FR") {
    uren->SetAction(nullptr);
    uren->SetCaption(TranslateText("Uren"));
    const bool grid = FSecurity->HasRight(24107), entry = FSecurity->HasRight(24100);
    if (FSecurity->HasRight(29370))
      uren->SetAction(grid ? Action("actUrenGrid") : entry ? Action("ActUrenInvoerLonen") : nullptr);
    else
      uren->SetAction(entry ? Action("ActUrenInvoerLonen") : grid ? Action("actUrenGrid") : nullptr);
  } else if (hours) {
    uren->SetAction(Action("ActTimeSheet"));
    for (const char *n : {"UrenInvoeren", "RoostersMaken", "RoostersKopieeren", "UrenOverzichten",
                          "UreninvoerUrenverwerking1", "actHerstructureerTyddata"})
      show(n, false);
  }
  cbMainTamberlode->SetVisible(true);
  tbMain->SetVisible(true);
  LayoutToolBar();
  if (TToolButton *fake = ToolButton("btnFake"))
    fake->SetVisible(false);

  // The activity code in the tag is the whole of the actions' rights.
  for (int i = 0; i < AclMain->ActionCount(); ++i) {
    auto *a = dynamic_cast<TAction *>(AclMain->Actions(i));
    const bool held = FSecurity->HasRight(static_cast<int>(a->Tag()));
    a->SetVisible(held);
    a->SetEnabled(held);
  }
  if (!hours)
    show("ActUrenInvoerLonen", false);
  if (module(37)) {
    show("actHotelForecast", true);
    Action("actHotelForecast")->SetEnabled(true);
  }
  for (const char *menu : {"MnuMod_Loonadmin", "MnuMod_Uren", "MnuMod_Stock", "MnuMod_ManagemenentInformatie",
                           "MnuMod_Help", "MnuMod_Instellingen", "MnuMod_Finance"})
    if (auto *pm = Find<TPopupMenu>(menu))
      for (int i = 0; i < pm->Items()->Count(); ++i)
        HideEmptyMenus(pm->Items()->Items(i));
  for (const char *n : {"ActInstellingen", "ActExtra", "ActHelpInhoud", "ActHelp", "actAfsluiten"}) {
    Action(n)->SetVisible(true);
    Action(n)->SetEnabled(true);
  }
  ToolButton("btnHelp")->SetEnabled(true);
  const bool help = FSession->HasActivity(100);
  Action("actHelpAlgemeenHtml")->SetVisible(help);
  Action("actHelpAlgemeenHtml")->SetEnabled(help);
  if (TMenuItem *m = MenuItem("mniInlezenResEindejaarVorigJaar"))
    m->SetVisible(AdministrationYear == 2003);
  if (GetSetting("UseWebUPP", "F", 0, UserCode) == "T")
    ToolButton("tbUitvoeringsplanningPersoneel")->SetAction(Action("actUPPWeb"));
  if (TMenuItem *m = MenuItem("AdminOpenen1"))
    m->SetEnabled(FSession->HasActivity(2));
  LayoutToolBar();
}

// The buttons stand in the resource's order, the hidden ones leaving no gap.
void TFrm_MainTamberlode::LayoutToolBar() {
  for (int i = 0; i < tbMain->ButtonCount(); ++i)
    tbMain->Buttons(i)->SetLeft(i);
  tbMain->Realign();
}

namespace {
bool HasClick(const TMenuItem *item) {
  if (item->OnClick)
    return true;
  auto *a = dynamic_cast<TBasicAction *>(item->Action());
  return a && static_cast<bool>(a->OnExecute);
}
bool Usable(const TMenuItem *item) {
  auto *a = dynamic_cast<TCustomAction *>(item->Action());
  const bool enabled = a ? a->Enabled() : item->Enabled();
  const bool visible = a ? a->Visible() : item->Visible();
  return enabled && visible && HasClick(item);
}
} // namespace

void TFrm_MainTamberlode::HideEmptyMenus(TMenuItem *item) {
  if (!item->Visible() || item->IsLine())
    return;
  if (item->Count() == 0) {
    item->SetVisible(Usable(item));
    return;
  }
  bool any = false;
  for (int i = 0; i < item->Count(); ++i) {
    TMenuItem *child = item->Items(i);
    if (child->IsLine())
      continue;
    if (child->Count() > 0) {
      HideEmptyMenus(child);
      any = any || (child->Enabled() && child->Visible());
    } else {
      any = any || Usable(child);
    }
  }
  item->SetVisible(any);
}

void TFrm_MainTamberlode::SetActivityActions(int activity, bool on) {
  if (!FSession || !FSession->HasUserRight(activity))
    return;
  for (int i = 0; i < AclMain->ActionCount(); ++i) {
    auto *a = dynamic_cast<TAction *>(AclMain->Actions(i));
    if (a->Tag() == activity) {
      a->SetVisible(on);
      a->SetEnabled(on);
    }
  }
}

// ---------------------------------------------------------------- actions

void TFrm_MainTamberlode::PostWork(std::function<void()> work) {
  FPosted.push_back(std::move(work));
  PostMessage(Handle(), WM_POSTACTION, 0, 0);
}

void TFrm_MainTamberlode::ActionExecute(TAction *action) {
  const TMainActionWork *w = WorkOf(action->Name());
  if (!w || w->Kind == wkNone)
    return;
  if (w->Kind == wkSpecial) {
    std::string name = action->Name();
    if (name == "ActPopupMenu" || name == "ActHelp" || name == "actApps" || name.rfind("Act", 0) == 0 &&
        (name == "ActNew" || name == "ActEdit" || name == "ActDelete" || name == "ActPrint" || name == "ActPreview"))
      RunSpecial(name, action); // direct
    else
      PostWork([this, name, action] { RunSpecial(name, action); });
    return;
  }
  auto work = [this, w, action] {
    if (w->Kind == wkNotBuilt) {
      const std::string what = action->Caption().empty() ? action->Name() : action->Caption();
      auto later = LaterAreas().find(action->Name());
      if (later != LaterAreas().end())
        NotBuiltUntil(what, later->second);
      else
        NotBuilt(what);
      return;
    }
    if (w->Kind == wkModal) {
      if (!GetClass(w->ClassName)) {
        ClassNotBuilt(w->ClassName, action->Caption());
        return;
      }
      ShowModalFormByClassName(w->ClassName, true);
      return;
    }
    if (!GetClass(w->ClassName)) {
      ClassNotBuilt(w->ClassName, action->Caption());
      return;
    }
    TCustomForm *form = OpenModuleWindow(w->ClassName, w->LogName, w->Caption);
    if (!form)
      return;
    for (const auto &m : w->Messages) {
      TCustomForm *again = FindOpenForm(w->ClassName);
      if (!again)
        break;
      SendMessage(again->Handle(), m.Msg, static_cast<WPARAM>(m.WParam),
                  m.Text           ? reinterpret_cast<LPARAM>(m.Text)
                  : m.LParam == -1 ? static_cast<LPARAM>(Handle())
                                   : static_cast<LPARAM>(m.LParam));
    }
    if (action->Name() == "ActBestellingen" || action->Name() == "ActOntvangstGoederen")
      SendPeriodDivision(w->ClassName);
  };
  if (w->Posted)
    PostWork(work);
  else
    work();
}

bool TFrm_MainTamberlode::SpeedLogOn() {
  try {
    return GetSetting("SpeedLog", "F", 0, UserCode) == "T";
  } catch (const std::exception &) {
    return false;
  }
}

TCustomForm *TFrm_MainTamberlode::OpenModuleWindow(const std::string &className, const std::string &logName,
                                                   const std::string &caption) {
  const TMetaClass *meta = GetClass(className);
  if (!meta || !meta->InheritsFrom(TCustomForm::StaticClass())) {
    ClassNotBuilt(className, caption);
    return nullptr;
  }
  const bool log = !logName.empty() && SpeedLogOn();
  if (log)
    QueueLogLine("Thread:" + logName + " create - enter");
  TCustomForm *form = OpenFormByClassName(className, true);
  if (form && !caption.empty())
    form->SetCaption(TranslateText(caption));
  if (log)
    QueueLogLine("Thread:" + logName + " create - exit");
  return form;
}

void TFrm_MainTamberlode::NotBuilt(const std::string &what) {
  MessageDlgTitled(Application->Title(),
                   Format(TranslateText("De functie \"%s\" is in deze versie van het programma nog niet beschikbaar."),
                          {StringReplace(what, "&", "", rfReplaceAll)}),
                   mtInformation, mbOK, mbOK);
}

// A user knows a function by the caption of the command that opens it, never by the window's
// class: the first action whose work opens the class names it; without one the message names no
// function at all.
void TFrm_MainTamberlode::ClassNotBuilt(const std::string &className, const std::string &caption) {
  std::string what = caption;
  if (what.empty())
    for (const auto &w : MainActionWork())
      if (w.ClassName && SameText(w.ClassName, className))
        if (TAction *a = Action(w.Name); a && !a->Caption().empty()) {
          what = a->Caption();
          break;
        }
  if (what.empty()) {
    MessageDlgTitled(Application->Title(),
                     TranslateText("Deze functie is in deze versie van het programma nog niet beschikbaar."),
                     mtInformation, mbOK, mbOK);
    return;
  }
  NotBuilt(TranslateText(what));
}

void TFrm_MainTamberlode::NotBuiltUntil(const std::string &what, const std::string &area) {
  MessageDlgTitled(Application->Title(),
                   Format(TranslateText("De functie \"%s\" komt met %s en is in deze versie van het programma nog "
                                        "niet beschikbaar."),
                          {StringReplace(what, "&", "", rfReplaceAll), TranslateText(area)}),
                   mtInformation, mbOK, mbOK);
}

// The purchase-order and goods-receipt windows show the periods of the administration's period
// division: the main window tells them which division it is by the number of periods.
void TFrm_MainTamberlode::SendPeriodDivision(const std::string &className) {
  TCustomForm *form = FindOpenForm(className);
  if (!form)
    return;
  int count = 0;
  {
    auto q = NewQuery(DefaultDatabaseName);
    tl::db::OpenWith(*q, "select count(pi_periodenummer) as aant from tbl_admin_periode_indeling");
    count = q->FieldByName("aant")->AsInteger();
  }
  switch (count) {
  case 2: SendMessage(form->Handle(), 0x83EA, 0, 1); break;
  case 5: SendMessage(form->Handle(), 0x83EA, 0, 3); break;
  case 13: SendMessage(form->Handle(), 0x83EA, 0, 4); break;
  case 14:
  case 15:
    SendMessage(form->Handle(), 0x83ED, 0, count);
    SendMessage(form->Handle(), 0x83EA, 0, 5);
    break;
  default: break;
  }
  SendMessage(form->Handle(), 0x83E8, 0, 1);
  form->Show();
}

// Every window on the screen but the main window: the active one is closed and freed until none
// is left. A window whose closing fails is freed all the same, so the loop always advances.
void TFrm_MainTamberlode::CloseAllChildWindows() {
  for (;;) {
    TCustomForm *active = Screen->ActiveForm();
    if (!active || active == this)
      active = ActiveMDIChild();
    if ((!active || active == this) && MDIChildCount() > 0)
      active = MDIChildren(0);
    if (!active || active == this)
      return;
    try {
      active->Close();
    } catch (const std::exception &) {
      // A window that fails to close is freed all the same: the main window is going.
    }
    active->Free();
  }
}

// The administration's connection let go: an open transaction is rolled back first.
void TFrm_MainTamberlode::DisconnectDatabase() {
  if (TUniQvConnection *c = FindConnection(DefaultDatabaseName); c && c->Connected()) {
    if (c->InTransaction())
      c->Rollback();
    c->Disconnect();
  }
  // The version manager stays until the program ends: the session still refers to it.
  if (DM_VersionManagement)
    DM_VersionManagement->Close();
}

// Master data are changed only after the warning; the editor is shown modally.
void TFrm_MainTamberlode::ShowAttributeEditor() {
  MessageDlgTitled(Application->Title(),
                   Format(TranslateText("Het wijzigen van stamgegevens kan ernstige gevolgen hebben.%sGebruik deze "
                                        "functie alleen als u contact heeft gehad met de Quorvanel helpdesk.%sMaak "
                                        "eerst een backup van uw administratie."),
                          {std::string("\r\n"), std::string("\r\n")}),
                   mtInformation, mbOK, mbOK);
  ShowModalFormByClassName(TFrmAttributeEditor::StaticClass()->ClassName(), true);
}

void TFrm_MainTamberlode::DropDown(const std::string &buttonName) {
  if (TToolButton *b = ToolButton(buttonName))
    b->ClickDropDown();
}

void TFrm_MainTamberlode::RunSpecial(const std::string &name, TAction *action) {
  if (name == "ActNew") Insertrecord();
  else if (name == "ActEdit") Editrecord();
  else if (name == "ActDelete") Deleterecord();
  else if (name == "ActPrint") PrintRecord(false);
  else if (name == "ActPreview") PrintRecord(true);
  else if (name == "ActPopupMenu") PM_Menu->Popup(0, 0);
  else if (name == "ActHelp") DropDown("btnHelp");
  else if (name == "actApps") DropDown("btnApps");
  else if (name == "actAfsluiten") actAfsluitenExecute();
  else if (name == "ActOpenAdministratie") ActOpenAdministratieExecute();
  else if (name == "actHome") actHomeExecute();
  else if (name == "ActBonnen") return;
  else if (name == "actModuleMIS" || name == "actMIS") {
    if (FSession && FSession->HasActivity(9006)) {
      if (TCustomForm *f = OpenModuleWindow("TFrmProjectContract", "TFrmProjectContract", "Management Informatie")) {
        SendMessage(f->Handle(), 0x8069, 0, 1);
        SendMessage(f->Handle(), 0x8068, 0, 3);
      }
    } else if (FSession && FSession->HasActivity(9005)) {
      OpenModuleWindow("TFrm_Gebouw");
    } else if (FSession && FSession->HasActivity(3408)) {
      NotBuilt(Action("ActGebouwKosten")->Caption());
    }
  } else if (name == "actModuleVoorraad") {
    if (FSecurity && FSecurity->HasRight(5010))
      OpenModuleWindow("TFrmMainStock");
    else if (FSecurity && FSecurity->HasRight(5001))
      OpenModuleWindow("TFrmArtikelen");
  } else if (name == "ActBoekhouding") {
    GetSetting("DefaultDagboek", "1", 5, UserCode);
    ClassNotBuilt("TFrmDagboek", Action("ActBoekhouding") ? Action("ActBoekhouding")->Caption() : "");
  } else if (name == "actChangeLanguage") ChangeLanguage();
  else if (name == "actUpdateRegistryForQuorvanelHelp") UpdateRegistryForHelp();
  else if (name == "actActionUpdateDelay") AskActionUpdateDelay();
  else if (name == "ActWachtwoordWijzigen") ChangePassword();
  else if (name == "actInvoerActivitiesLonen") InsertActivitiesAndRights();
  else if (name == "actRemove0FromRowFilter") TDMOrgUnitUtils::RemoveOrphanRowFilters();
  else if (name == "actRemoveDoubleRowFilter") TDMOrgUnitUtils::RemoveDuplicateRowFilters();
  else if (name == "actTranslateForm") OpenTranslationMonitor();
  else if (name == "actRunScript") RunStoredScript("Test");
  else if (name == "ActImportLayout" || name == "ActExportLayout") RunLayoutFileAction(name == "ActImportLayout", 0);
  else if (name == "actImportSjabloon" || name == "actExportSjabloon") RunLayoutFileAction(name == "actImportSjabloon", 1);
  else if (name == "actStandaardPrinterInstellen") StandaardPrinterInstellen();
  else if (name == "actExportParamsDesc") TDMQuorvanel::Make<TDmWizExportParamsDesc>()->Execute();
  else if (name == "ActAttributeeditor") ShowAttributeEditor();
  else if (RunLayoutAction(this, name)) {
  } else if (RunMainDbTool(this, name, action)) {
  } else if (name == "ActHelpInhoud")
    tl::ShellOpen(IncludeTrailingPathDelimiter(GetApplicationSettings().PathSettings.InstallPath) + "HandleidingQvAdmin.html");
  else if (name == "actHelpAlgemeenHtml")
    tl::ShellOpen(IncludeTrailingPathDelimiter(GetApplicationSettings().PathSettings.InstallPath) + "QuorvanelHelp.chm");
  else
    NotBuilt(action->Caption());
}

// Compiled help on the network files folder is blocked by the machine unless the folder is on the
// help system's allow list (local machine); after the user agrees, the folder is added to it.
void TFrm_MainTamberlode::UpdateRegistryForHelp() {
  if (MessageDlg(Format(TranslateText("Weet u zeker dat u het register wilt aanpassen om de help weer toegankelijk te "
                                      "maken?%sAls u het niet zeker weet, kunt u de aanpassing ook door uw "
                                      "systeembeheerder uit laten voeren."),
                        {std::string("\r\n\r\n")}),
                 mtConfirmation, mbOKCancel, 0, mbOK) != mrOk)
    return;
  const std::string key = "Software\\Microsoft\\HTMLHelp\\1.x";
  auto *reg = new TRegistry(KEY_ALL_ACCESS);
  tl::ScopeExit free([reg] { delete reg; });
  bool opened = false;
  try {
    reg->SetRootKey(HKEY_LOCAL_MACHINE);
    opened = reg->OpenKey(key, false);
  } catch (const std::exception &) {
    opened = false;
  }
  if (!opened) {
    MessageDlg(Format(TranslateText("U heeft of niet de rechten om het register aan te passen, of u heeft geen Windows "
                                    "XP, of de benodigde sleutel bestaat niet in uw register.%sOm dit probleem op te "
                                    "lossen kunt u het beste contact opnemen met uw systeembeheerder."),
                      {std::string("\r\n\r\n")}),
               mtError, mbOK);
    return;
  }
  const std::string restrictions = key + "\\ItssRestrictions";
  reg->CloseKey();
  if (!reg->OpenKey(restrictions, false)) {
    reg->CreateKey(restrictions);
    if (!reg->OpenKey(restrictions, false)) {
      MessageDlg(Format(TranslateText("Er is een fout opgetreden tijdens het aanmaken van de sleutel "
                                      "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\HTMLHelp\\1.x\\ItssRestrictions%sNeem "
                                      "contact op met uw systeembeheerder."),
                        {std::string("\r\n\r\n")}),
                 mtError, mbOK);
      return;
    }
  }
  std::string folder = MachineConfiguration().FilesFolder;
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
    folder.pop_back();
  std::string list = reg->ReadString("UrlAllowList");
  if (!list.empty() && list.back() != ';')
    list += ";";
  list += folder + "\\" + ";file://" + folder;
  try {
    reg->WriteString("UrlAllowList", list);
  } catch (const std::exception &) {
    MessageDlg(Format(TranslateText("Er is een fout opgetreden tijdens het wegschrijven van de sleutel "
                                    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\HTMLHelp\\1.x\\ItssRestrictions\\"
                                    "UrlAllowList.%sNeem contact op met uw systeembeheerder."),
                      {std::string("\r\n\r\n")}),
               mtError, mbOK);
    return;
  }
  MessageDlg(TranslateText("De aanpassing in het register is gelukt."), mtInformation, mbOK);
}

// The translation monitor stands at the right edge of the screen and hears every translation;
// a wide main window makes room for it.
void TFrm_MainTamberlode::OpenTranslationMonitor() {
  // A window of its own, with its own title bar to close it by: embedded in the main window it
  // would lie over the tool bar without one.
  OpenTopLevelFormByClassName(TFrmTranslated::StaticClass()->ClassName(), true);
  TCustomForm *monitor = FindOpenForm("TFrmTransLated");
  if (!monitor)
    return;
  TranslationMonitorWindow = monitor->Handle();
  monitor->SetLeft(Screen->Width() - monitor->Width());
  monitor->SetTop(1);
  if (Width() > 1024)
    SetWidth(monitor->Left() - Left());
}

// The user's language for the rest of the session: the translators load the chosen language's
// regions and the main window is translated again. The list shows the translation database's
// regions; the session and the settings keep the program's language number of the region.
void TFrm_MainTamberlode::ChangeLanguage() {
  auto *selector = dynamic_cast<TfrmLanguageSelector *>(CreateFormByClassName("TfrmLanguageSelector", this));
  if (!selector)
    return;
  tl::ScopeExit free([selector] { selector->Free(); });
  selector->SetCaption(TranslateText("Aanpassen taal"));
  const int current = FSession ? FSession->LanguageCode() : GetApplicationSettings().LanguageNumber;
  std::string language, country;
  if (TApplicationSettings::LanguageCodesOf(current, language, country))
    selector->SetLanguageIndex(selector->IndexOfRegion(language, country));
  if (selector->ShowModal() != mrOk)
    return;
  if (!selector->RegionAt(selector->GetLanguageIndex(), language, country))
    return;
  const int chosen = TApplicationSettings::LanguageNumberOf(language, country);
  if (chosen < 0 || chosen == current)
    return;
  ApplyUserLanguage(chosen);
  TranslateCatalogue();
  if (FSession)
    FSession->SetLanguageCode(chosen);
  LogUserEvent("Language", "User " + UserName + " changed the language from " + std::to_string(current) + " to " +
                               std::to_string(chosen));
  StoreUserLanguage(current, chosen);
}

namespace {
std::string gLoggedOnUser;
} // namespace

void TFrm_MainTamberlode::NoteLogOn(const std::string &user) {
  gLoggedOnUser = user;
  LogUserEvent("Log-on", "User " + user + " logged on");
}

void TFrm_MainTamberlode::NoteLogOff() {
  if (gLoggedOnUser.empty())
    return;
  LogUserEvent("Log-off", "User " + gLoggedOnUser + " logged off");
  gLoggedOnUser.clear();
}

// The language is the user's own: it goes into the user's row, which the next log-on reads, so
// that it comes back at the next start on any machine. Only the language as read is replaced: an
// administrator's change made meanwhile stays, and this session alone speaks the chosen language.
void TFrm_MainTamberlode::StoreUserLanguage(int former, int chosen) {
  if (UserCode < 0)
    return;
  try {
    auto q = NewQuery(DefaultDatabaseName);
    q->SQL()->SetText("update TBL_USERS set US_LANGUAGE = :NEWLANG where US_ID = :ID and "
                      "coalesce(US_LANGUAGE, :MACHINELANG) = :OLDLANG");
    q->ParamByName("NEWLANG")->SetValue(Variant(chosen));
    q->ParamByName("ID")->SetValue(Variant(UserCode));
    q->ParamByName("MACHINELANG")->SetValue(Variant(StrToIntDef(Trim(MachineConfiguration().LanguageNumber), 0)));
    q->ParamByName("OLDLANG")->SetValue(Variant(former));
    q->ExecSQL();
    if (q->RowsAffected() == 0)
      ShowMessage(TranslateText("De taal van deze gebruiker is intussen door een andere gebruiker gewijzigd; de gekozen "
                                "taal geldt alleen voor deze sessie."));
  } catch (const std::exception &e) {
    ShowMessage(TranslateText("De gekozen taal kon niet voor de volgende keer worden bewaard.") + "\n" + e.what());
  }
}

// The pause between two rounds of the actions' updates, for this session only.
void TFrm_MainTamberlode::AskActionUpdateDelay() {
  std::string value;
  if (!InputQuery(TranslateText("Geef het aantal milliseconden op:"), TranslateText("Milliseconden"), value))
    return;
  int ms = 0;
  if (!TryStrToInt(Trim(value), ms)) {
    ShowMessage(TranslateText("Geen geldige integer waarde."));
    return;
  }
  Application->SetActionUpdateDelay(ms);
  ShowMessage(TranslateText("ActionUpdateDelay is ingesteld."));
}

// The password window is made on first use and kept; its fields are emptied before and after
// every use, so that no password stays in it.
void TFrm_MainTamberlode::ChangePassword() {
  if (!FPasswordWindow)
    FPasswordWindow = TForm::Create<TFrm_ChangePassword>(this);
  FPasswordWindow->ClearFields();
  const bool ok = FPasswordWindow->ShowModal() == mrOk;
  const std::string oldPw = FPasswordWindow->EdtOld->Text(), newPw = FPasswordWindow->EdtNew->Text(),
                    confirm = FPasswordWindow->EdtConfirm->Text();
  FPasswordWindow->ClearFields();
  if (!ok)
    return;
  const std::string refusal = ChangeOwnPassword(UserCode, oldPw, confirm, newPw);
  MessageDlgTitled(Application->Title(),
                   refusal.empty() ? TranslateText("Het wachtwoord is gewijzigd.") : refusal,
                   refusal.empty() ? mtInformation : mtWarning, mbOK, mbOK);
}

void TFrm_MainTamberlode::actHomeExecute() {
  if (TCustomForm *home = FindOpenForm("TfrmHomeScreen")) {
    home->Show();
    return;
  }
  if (!FSession || !FSession->HasActivity(32000))
    return;
  auto *home = dynamic_cast<TfrmHomeScreen *>(OpenModuleWindow("TfrmHomeScreen"));
  if (!home)
    return;
  home->StartHome();
  for (int i = 0; AclMain && i < AclMain->ActionCount(); ++i)
    if (auto *a = dynamic_cast<TCustomAction *>(AclMain->Actions(i)); a && a->Visible())
      home->AddAvailableAction(a->Name(), a->Category(), a->ImageIndex(), a->Caption());
}

void TFrm_MainTamberlode::OpenDashboard() {
  if (TfrmDashboardScreen *open = DashboardScreen()) {
    open->Show();
    return;
  }
  if (!FSession || !FSession->HasActivity(32001))
    return;
  const std::string address = TfrmDashboardScreen::DashboardAddressOf(UserCode);
  if (address.empty())
    return;
  auto *dashboard = TCustomForm::Create<TfrmDashboardScreen>(Application);
  dashboard->DashboardUrl = address;
  dashboard->Show();
  if (auto *home = Find<TToolButton>("btnHome")) {
    home->SetStyle(tbsDropDown);
    home->SetDropdownMenu(Find<TPopupMenu>("mnumod_Home"));
  }
}

void TFrm_MainTamberlode::actAfsluitenExecute() {
  TCustomForm *active = Screen->ActiveForm();
  if (active && active != this) {
    try {
      active->Close();
    } catch (const std::exception &) {
      active->Release();
    }
    return;
  }
  StopLogThread();
  Close();
}

void TFrm_MainTamberlode::ActOpenAdministratieExecute() {
  CloseAllOpenForms();
  tl::db::CloseScriptConnection();
  for (int i = MDIChildCount() - 1; i >= 0; --i)
    MDIChildren(i)->Release();
  SetSessionList(nullptr);
  SetSession(nullptr);
  if (FSecurity) {
    delete FSecurity;
    FSecurity = nullptr;
  }
  FOpener.reset();
  cbMainTamberlode->SetVisible(false);
  FormShow(this);
  ApplyRights();
}

// ---------------------------------------------------------------- record commands

namespace {
// The active module window when it is one of the system's windows; the main window itself and
// other windows are never asked.
TFrmQuorvanel *RecordTarget(TCustomForm *main) {
  TCustomForm *active = Screen->ActiveForm();
  if (!active || active == main)
    active = main->ActiveMDIChild();
  return active && active != main ? dynamic_cast<TFrmQuorvanel *>(active) : nullptr;
}
} // namespace

void TFrm_MainTamberlode::Insertrecord() {
  if (auto *f = RecordTarget(this)) f->Insertrecord();
}
void TFrm_MainTamberlode::Editrecord() {
  if (auto *f = RecordTarget(this)) f->Editrecord();
}
void TFrm_MainTamberlode::Deleterecord() {
  if (auto *f = RecordTarget(this)) f->Deleterecord();
}
void TFrm_MainTamberlode::Saverecord() {
  if (auto *f = RecordTarget(this)) f->Saverecord();
}
void TFrm_MainTamberlode::PrintRecord(bool preview) {
  if (auto *f = RecordTarget(this)) f->PrintRecord(preview);
}

// ---------------------------------------------------------------- closing

void TFrm_MainTamberlode::FormCloseQuery(TObject *, bool &CanClose) {
  TCustomForm *active = Screen->ActiveForm();
  if (MDIChildCount() > 0 && active && active != this) {
    int answer = MessageDlg(Format(TranslateText("Er staan nog schermen open.%sWeet u zeker dat u de applicatie af wilt sluiten?"),
                                   {std::string("\r\n\r\n")}),
                            mtConfirmation, mbOKCancel, 0, mbCancel);
    CanClose = answer == mrOk;
    if (CanClose)
      for (int i = MDIChildCount() - 1; i >= 0; --i)
        MDIChildren(i)->Release();
    return;
  }
  CanClose = MessageDlg(TranslateText("Weet u zeker dat u de applicatie af wilt sluiten?"), mtConfirmation, mbOKCancel, 0,
                        mbOK) == mrOk;
}

void TFrm_MainTamberlode::FormClose(TObject *Sender, TCloseAction &Action) { TFrmQuorvanel::FormClose(Sender, Action); }

void TFrm_MainTamberlode::FormDestroy(TObject *Sender) {
  TFrmQuorvanel::FormDestroy(Sender);
  Application->OnIdle = nullptr;
  Application->OnActionUpdate = nullptr;
  paramsDescTranslator.reset(); // it reports to the logger, which goes at the end
  // The scripts' attachment goes while the administration's connection still exists.
  tl::db::CloseScriptConnection();
  if (GetSessionList() && FSession)
    SetSessionList(nullptr);
  SetSession(nullptr);
}

void TFrm_MainTamberlode::FormKeyDown(TObject *Sender, WORD &Key, TShiftState Shift) {
  TFrmQuorvanel::FormKeyDown(Sender, Key, Shift);
  if (WindowSwitchKey(Key, Shift, true)) {
    Key = 0;
    return;
  }
  if (Key == VK_F12 && (Shift & ssCtrl))
    ApplyRights();
}

// ---------------------------------------------------------------- window messages

void TFrm_MainTamberlode::HighlightModule(int module) {
  TToolButton *target = nullptr;
  if (module != 0) {
    auto it = ModuleButtons().find(module);
    if (it == ModuleButtons().end() || !(target = ToolButton(it->second)))
      return; // a number without a button changes nothing
  }
  if (FHighlighted) {
    FHighlighted->Font()->SetStyle(0);
    FHighlighted->Invalidate();
  }
  FHighlighted = target;
  if (target) {
    target->Font()->SetStyle(fsBold | fsItalic);
    target->Invalidate();
  }
}

bool TFrm_MainTamberlode::ExportGrid(int filterIndex, const std::string &ending,
                                     const std::function<void(const std::string &)> &exportTo) {
  SaveDialog->SetFilterIndex(filterIndex);
  if (!SaveDialog->Execute())
    return false;
  const std::string file = ExportFileName(SaveDialog->FileName(), ending);
  exportTo(file);
  tl::ShellOpen(file);
  return true;
}

void TFrm_MainTamberlode::WndProc(TMessage &message) {
  const auto low = [](uintptr_t v) { return static_cast<int>(v & 0xFFFF); };
  switch (message.Msg) {
  case WM_POSTACTION: {
    if (message.LParam || FPosted.empty()) {
      TFrmQuorvanel::WndProc(message); // the base window's own record
      return;
    }
    auto work = std::move(FPosted.front());
    FPosted.pop_front();
    try {
      work();
    } catch (const std::exception &e) {
      Application->ShowException(e);
    }
    return;
  }
  case 0x8065:
  case 0x8066:
    // The path stays as the sender gives it: "/" is this platform's folder delimiter.
    if (message.LParam)
      tl::ShellOpen(reinterpret_cast<const char *>(message.LParam));
    return;
  case 0x8067:
  case 0x8068:
  case 0x8069: {
    const char *cls = message.Msg == 0x8067 ? "TFrmProjectContract" : message.Msg == 0x8068 ? "TFrmAfmeldenBonnen" : "TFrmFactuur";
    if (TCustomForm *f = OpenModuleWindow(cls)) {
      SendMessage(f->Handle(), message.Msg, 0, message.LParam);
      if (message.Msg == 0x8068)
        SendMessage(f->Handle(), 0x8065, 1, 0);
      f->Show();
    }
    return;
  }
  case 0x806B:
    if (auto *tree = reinterpret_cast<TcxDBTreeList *>(message.LParam)) {
      const bool expand = message.WParam == 0;
      ExportGrid(2, ".xls", [tree, expand](const std::string &f) { ExportTreeListToXLSX(f, tree, expand); });
    }
    return;
  case 0x806C:
    if (auto *grid = reinterpret_cast<TcxGrid *>(message.LParam))
      ExportGrid(3, ".html", [grid](const std::string &f) { ExportGridToHTML(f, grid); });
    return;
  case WM_EXPORTDATASET:
    if (auto *dataSet = reinterpret_cast<TDataSet *>(message.LParam)) {
      try {
        ExportDatasetToExcel(dataSet);
      } catch (const std::exception &e) {
        tl::db::Tell(Application->Title(), e.what(), 0);
      }
    }
    return;
  case WM_EXPORTEXCEL_RELEASE:
    ReleaseExportExcel();
    return;
  case 0x8070:
    if (auto *view = reinterpret_cast<TcxGridTableView *>(message.LParam))
      ExportGrid(2, ".xls", [view](const std::string &f) { ExportGridToXLSX(f, view); });
    return;
  case 0x8191:
    if (message.LParam) {
      SetCaption(std::string(reinterpret_cast<const char *>(message.LParam)) + " - " + TranslateText("TAMBERLODE"));
      Application->SetTitle(Caption());
    }
    return;
  case 0x8192:
    if (low(message.WParam) == 0 || low(message.WParam) == 1)
      UseOrgUnits = low(message.WParam) == 1;
    return;
  case 0x826C:
    HighlightModule(low(static_cast<uintptr_t>(message.LParam)));
    return;
  case 0x81F4:
    // The message window closed: every listed window takes the program's grid style again.
    for (TCustomForm *f : OpenFormsList())
      if (auto *q = dynamic_cast<TFrmQuorvanel *>(f))
        q->SetStyleName(DefaultGridStyleName());
    return;
  case 0x81F5:
  case 0x81F6:
    OpenTableViewerWith(this, message.Msg == 0x81F5, reinterpret_cast<const char *>(message.LParam));
    return;
  case 0x81F7:
    ApplyRights();
    return;
  case 0x81FA:
    OpenSearchReplace(low(message.WParam), reinterpret_cast<TDataSet *>(message.LParam));
    return;
  case 0x81F9:
    return; // the main window owns no speed buttons
  case 0x8258:
    SetActivityActions(static_cast<int>(message.LParam), low(message.WParam) == 1);
    return;
  case 0x83EB:
    ClassNotBuilt("TFrmDagboek", Action("ActBoekhouding") ? Action("ActBoekhouding")->Caption() : "");
    return;
  case 0x8262:
    // The administration's colours again, and the buttons lay themselves out anew.
    ApplyEmployerColours(DmSkins());
    for (int i = 0; i < tbMain->ButtonCount(); ++i) {
      TToolButton *b = tbMain->Buttons(i);
      const std::string caption = b->Caption();
      b->SetCaption("");
      b->SetCaption(caption);
    }
    tbMain->Realign();
    return;
  case 0x83E9:
    // Data were read again underneath every window: the program ends, and its next start reads them.
    CloseAllChildWindows();
    DisconnectDatabase();
    Application->Terminate();
    return;
  case 0x83EA:
    CloseAllChildWindows();
    return;
  default:
    TFrmQuorvanel::WndProc(message);
  }
}
