#pragma once
// The program's main window: the MDI frame in which every module window opens, with the module
// tool bar, the drop-down menus under its buttons and the main action list AclMain. Its
// components stand in Frm_MainTamberlode.form. It starts the choice of an administration from
// the command line, hands over to the log-on, builds the session, applies the user's rights to
// its actions and menus, forwards the record commands to the active module window and answers
// the window messages of the other windows.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/FormResource.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/Frm_Quorvanel.h"

class TAdministrationOpener;
class TDMProgramSecurity;
class TFrmBedrijven;
class TFrmInlog;
class TQVSession;

class TFrm_MainTamberlode : public TFrmQuorvanel {
  TL_CLASS(TFrm_MainTamberlode, TFrmQuorvanel)
public:
  explicit TFrm_MainTamberlode(TComponent *AOwner);
  ~TFrm_MainTamberlode() override;

  TPanel *cbMainTamberlode = nullptr;
  TToolBar *tbMain = nullptr;
  TActionList *AclMain = nullptr;
  TPopupMenu *PM_Menu = nullptr;
  TSaveDialog *SaveDialog = nullptr;
  TLabel *lblVersion = nullptr;
  TLabel *lblSYSDBA = nullptr;
  TLabel *lblFirstIDisWrong = nullptr;
  TLabel *lblSlogan = nullptr;
  // The background logo; its picture is painted on the client area, the control stays hidden.
  TImage *imgLogo = nullptr;

  TAction *Action(const std::string &name) const;
  TMenuItem *MenuItem(const std::string &name) const;
  TToolButton *ToolButton(const std::string &name) const;

  // The command line as the program received it, without the program's own name; read when
  // the window is shown.
  std::vector<std::string> CommandLine;

  std::string UserName;
  int UserCode = -1;
  std::string CountryCode;
  bool ReLogon = false;
  bool UseOrgUnits = false;
  bool UsesMaintenanceAccount = false;
  bool FirstIDWrong = false;
  bool ActionUpdateHandled = true;
  std::string AdministrationName;
  // The administration year shown in the year menus (0: unknown).
  int AdministrationYear = 0;

  TDMProgramSecurity *ProgramSecurity() const { return FSecurity; }
  TAdministrationOpener *Opener() const { return FOpener.get(); }

  void ShowLogon(TFrmBedrijven *administrations);
  void OnLogon(TFrmInlog *logon);
  void ApplyRights() override;
  void HideEmptyMenus(TMenuItem *item);
  void UpdateYearMenus();
  void ShowToolbar(bool visible);
  void LayoutToolBar();
  // The translator of the parameter descriptions, made after log-on when the translation folder
  // has paramsdesc.tdb.
  void LoadParameterDescriptionTranslator();

  // The post-action frame: the work runs when the window handles message 1724, after the menu
  // or button that asked for it has finished.
  void PostWork(std::function<void()> work);

  // Record commands, forwarded to the active module window.
  void Insertrecord() override;
  void Editrecord() override;
  void Deleterecord() override;
  void Saverecord() override;
  void PrintRecord(bool preview) override;

  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  void FormDestroy(TObject *Sender) override;
  void FormKeyDown(TObject *Sender, WORD &Key, TShiftState Shift) override;

  // Opens the module window by class name (with the opening log, caption and follow-up
  // messages); a class that is not part of this program yet is named in a message instead.
  TCustomForm *OpenModuleWindow(const std::string &className, const std::string &logName = "",
                                const std::string &caption = "");
  // The tool button that a module number highlights (0x826C), or nullptr.
  TToolButton *HighlightedButton() const { return FHighlighted; }

  // Closes and frees every window on the screen but the main window, the active one first.
  void CloseAllChildWindows();
  // Lets go of the administration's connection (an open transaction rolled back) and closes the
  // version manager's.
  void DisconnectDatabase();

  void WndProc(TMessage &message) override;
  // The notice lines drawn on the empty MDI background (maintenance account, wrong first id).
  std::vector<std::string> NoticeLines() const;

protected:
  void CreateComponents() override;

private:
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void ActionExecute(TAction *action);
  void InsertActivitiesAndRights();
  void RunSpecial(const std::string &name, TAction *action);
  void DropDown(const std::string &buttonName);
  void NotBuilt(const std::string &what);
  void ClassNotBuilt(const std::string &className, const std::string &caption = "");
  // A function whose work comes with another area of the program, named in the message.
  void NotBuiltUntil(const std::string &what, const std::string &area);
  void SendPeriodDivision(const std::string &className);
  void ShowAttributeEditor();
  void StoreUserLanguage(int former, int chosen);
  // The general log's lines of a user's log-on and log-off.
  static void NoteLogOn(const std::string &user);

public:
  static void NoteLogOff();

private:
  void actAfsluitenExecute();
  void ActOpenAdministratieExecute();
  void actHomeExecute();
  // The user's dashboard window: activated when open, else made when the user has one.
  void OpenDashboard();
  void ChangePassword();
  void OpenTranslationMonitor();
  void ChangeLanguage();
  void UpdateRegistryForHelp();
  void StartConfiguration(const std::string &reference);
  void ConfigurationSessionParams(TQVSession *session);
  static void ConfigurationLogOn(TQVSession *session);
  void AskActionUpdateDelay();
  void HighlightModule(int module);
  void PaintBackground(TCanvas *canvas, const TRect &rect);
  void PrepareBackground();
  // Asks the file (filter index of SaveDialog) and exports the grid to it; false when cancelled.
  bool ExportGrid(int filterIndex, const std::string &ending, const std::function<void(const std::string &)> &exportTo);
  void SetActivityActions(int activity, bool on);
  void StartAdministrationWindow();
  void ConnectDirect(const std::string &database);
  void TranslateCatalogue();
  bool SpeedLogOn();

  TFormHandlers FHandlers;
  std::map<std::string, std::string> FDutchCaptions;
  std::deque<std::function<void()>> FPosted;
  std::unique_ptr<TAdministrationOpener> FOpener;
  TDMProgramSecurity *FSecurity = nullptr;
  TToolButton *FHighlighted = nullptr;
  class TFrm_ChangePassword *FPasswordWindow = nullptr;
  bool FOpenScreenlogAfterLogon = false;
};

// The file name an export is saved under: the chosen name, with the ending added unless the
// name holds it somewhere already.
std::string ExportFileName(const std::string &chosen, const std::string &ending);

class TdocTranslate;
// The process-wide translator of parameter descriptions, or nullptr.
TdocTranslate *ParameterDescriptionTranslator();

// The translated version text of the program ("2023.52.2.50").
std::string ProgramVersionText();
