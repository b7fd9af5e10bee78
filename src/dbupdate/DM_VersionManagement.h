#pragma once
// The version manager: the data module that owns the main connection of the open administration
// (UniQuorvanel, registered under the logical name "Quorvanel"). When it connects it checks the
// administration's year against the program year and brings the database up to the last version
// of the program year's schedule, one update step per transaction, one TBL_VERSION row per step.
// It also keeps the list of program activities (retired ones removed, the standard list, the
// conversion of the old security table).

#include <set>
#include <string>
#include <vector>

#include "db/QVSession.h"
#include "db/SchemaRegistry.h"
#include "db/UniQv.h"
#include "platform/rtl/Classes.h"

class TDM_VersionManagement : public TComponent {
  TL_CLASS(TDM_VersionManagement, TComponent)
public:
  enum TStepKind { skVersion, skSubVersion, skBuild };

  explicit TDM_VersionManagement(TComponent *owner = nullptr);
  ~TDM_VersionManagement() override;

  // The main connection; owned.
  TUniQvConnection *UniQuorvanel = nullptr;

  // ---- published state
  std::string DataBaseName;         // logical name of the administration's connection
  std::string LastProgrammedVersion; // the last triple of the program year's block, as text
  std::string Servername;           // the database text as the server sees it
  std::string Path;                 // the administration's data folder
  std::string DriverName = "INTRBASE";
  std::string ServerVersion;
  TQVSession *QVSession = nullptr;
  std::string Melding;              // the year-conversion notice
  bool UseMessage = true;
  bool Jaarovergang = false;        // year-transition mode: connect only
  std::string Version() const;      // the current triple as text

  int CurrentVersion = 0, CurrentSubVersion = 0, CurrentBuild = 0;
  int AdminYear = 0;
  std::string LastUpdateError;
  bool StepFailed = false;
  bool ReconnectAfterStep = false;
  std::string RememberedUserName;
  // The administration database name as the user chose it (the first value handed to the year
  // edition of the program).
  std::string AdministrationDatabaseName;

  // Kept for the configuration start: the window stays on top of the main window when on.
  bool WindowMode = true;
  TQVSession *Session = nullptr;
  std::string DatabaseName;
  std::string DatabaseLocation;

  // ---- virtual operations, in the order the system has them
  virtual void CheckDatabaseVersion();
  virtual void AddVersionRow(int version, int subVersion, int build);
  virtual int RunSubVersionStep(int &subVersion, int newSubVersion, int year, const std::string &stepName, int &build);
  virtual int RunBuildStep(int &build, int newBuild, int week, int year, const std::string &stepName);
  virtual int RunVersionScriptStep(int &version, int newVersion, const std::string &scriptName, int &subVersion,
                                   int &build);
  virtual int RunSubVersionScriptStep(int &subVersion, int newSubVersion, int year, const std::string &scriptName,
                                      int &build);
  virtual int RunBuildScriptStep(int &build, int newBuild, int week, int year, const std::string &scriptName);
  virtual std::string GetLastUpdateError() const { return LastUpdateError; }
  // The triple the schedule ends at: the last of the program year's block.
  virtual tl::db::TDatabaseVersion ScheduleEnd() const;
  // The schedule: every entry of the program year's block offered to its runner.
  virtual void RegisterUpdateSteps(int &version, int &subVersion, int &build, std::string &reachedVersion);
  // Connects UniQuorvanel to the database, registers it under the name and, unless in year
  // transition, checks the year and brings the version up to date. A failing connection raises.
  virtual void ConnectAdministration(const std::string &databasePath, const std::string &databaseName,
                                     const std::string &userName, const std::string &password);

  // The configuration start's connect: the two texts are kept and play no part in the log-on.
  void ConnectAdministration(const std::string &text1, const std::string &text2, const std::string &database,
                             const std::string &logicalName, const std::string &user, const std::string &password,
                             int mode);

  // ---- other operations
  void CheckProgramYear();
  bool RunProcedureStep(int number, const std::string &stepName, TStepKind kind);
  bool RunScriptStep(int number, const std::string &scriptName, TStepKind kind);
  bool RunUpdateStep(const std::string &stepName);
  void ExecuteUpdateScript(const std::string &scriptName);
  void ShowUpdateProgress(const std::string &tripleText, bool restartClock);
  void StartProgram(const std::string &fileName, const std::string &parameters);
  bool ConfirmDelete(const std::string &recordKind);
  bool YearConversionDone();
  // Disconnects and frees this instance (clears the process-wide one when it is this).
  void CloseAdministration();
  // Disconnects the main connection (the configuration start's end).
  void Close();

  // The program activities.
  void DeleteActivity(const std::string &activityId);
  void InsertStandardActivities();
  void ConvertOldSecurity();

  // The retired activities removed at every connect, less those a function of this program still
  // asks for (ActivitiesInUse): their users keep the right.
  static const std::vector<int> &RetiredActivities();
  static std::set<int> &ActivitiesInUse();

  // The configuration start's texts.
  const std::string &Text1() const { return FText1; }
  const std::string &Text2() const { return FText2; }
  int Mode() const { return FMode; }

  // How long a build step that asked for it waits between disconnect and connect (ms).
  int ReconnectPause = 2000;

  // Set while the administrations window opens a database through its own connection: a
  // refusal (a failed step, a database of a later version) is kept in RefusalText for the
  // window to show, instead of ending the program.
  bool Refusing = false;
  bool Refused = false;
  std::string RefusalText;

private:
  TUniQvConnection *AdministrationConnection() const;
  // A week opening, run as a procedure step or as a script step.
  int OpenWeek(int &subVersion, int newSubVersion, int year, const std::string &name, int &build, bool script);
  // "<step> is afgebroken met error: ..." for the step that failed.
  std::string StepFailureText(int number, TStepKind kind, bool committing, const std::string &message) const;
  // refusal: a text that precedes ending the program.
  void Inform(const std::string &text, bool refusal = false);
  void RequestTerminate(int exitCode);
  std::string FText1, FText2;
  int FMode = 0;
  bool FProgressShown = false;
};

// The process-wide version manager; nullptr until a start creates it.
extern TDM_VersionManagement *DM_VersionManagement;

// The check the administrations window runs on the connection it opened (registered under
// "Quorvanel"): the process-wide version manager brings the database up to date. A refusal
// raises EAdministrationOpenError with the text the user is to see.
void CheckOpenedAdministration(TUniQvConnection &connection);
