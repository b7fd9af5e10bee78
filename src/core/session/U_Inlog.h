#pragma once
// The log-on: the automatic attempts after an administration was opened, one attempt per OK
// with three tries, the maintenance-account notices and the facts about the administration
// that the main window shows. The window in front of it only passes the typed texts on and
// shows what this object leaves in FailureText and the messages.
//
// No password is ever filled in for the user: an automatic log-on without a typed password is
// made only for the one user the administrator marked trusted on this machine (machine value
// "TrustedLogonUser" of SOFTWARE\Quorvanel, a user name and nothing more), and only when the
// machine key lies in a file the user cannot change.

#include <functional>
#include <string>

class TLogonEngine {
public:
  TLogonEngine();

  std::string Username;
  std::string Password;
  int UserCode = -1;
  int Tries = 0;
  int LoginError = 0;
  // With LoginError 4 (too many failed attempts): seconds until the name may try again.
  int LockedSeconds = 0;
  int Languagecode = 0;
  bool UseOrgUnits = false;
  bool UsingSYSDBA = false;
  bool FirstIDisWrong = false;
  int UsersCount = 0, UsersInactiveCount = 0;
  std::string DebtorNumber, ClientName, BTWNummer;
  int WorkersCount = 0;
  std::string LowerBound, UpperBound;
  int Periods = 0;
  std::string DBVersion, DBYear, ConversionDate;

  // The failure label: its text and whether it shows.
  std::string FailureText;
  bool FailureVisible = false;
  // Set when the program is to end (third failure).
  bool Terminated = false;

  // Raised after a successful log-on; the main window builds the session.
  std::function<void(TLogonEngine &)> OnLogon;
  // An information message, already translated. Default: the program's user messaging.
  std::function<void(const std::string &)> OnMessage;
  // The program is to end. Default: nothing beyond Terminated.
  std::function<void()> OnTerminate;

  // One complete attempt with Username and Password; trusted skips the password (machine
  // trust for that user only, see above).
  bool TryLogon(bool trusted = false);
  // The OK button: checks, notices, facts and one counted attempt.
  bool OkPressed();
  // The automatic attempts after opening: the command-line user (trusted machine only), else
  // the maintenance account when it is the only user. Not counted as tries.
  bool AutomaticLogon(const std::string &commandLineUser, bool autoLogonSwitch);
  // Presets the user name (never the password): SUPER when exactly one, else the lowest id.
  void FillFirstUser();
  bool OnlyMaintenanceUser();
  void RecordUserConnection(const std::string &userName);
  void GatherAdministrationFacts();
  void CountUsers();

  // The user this machine trusts for a log-on without password; empty when none.
  static std::string TrustedLogonUser();

private:
  void Tell(const std::string &dutchText);
  void Show(const std::string &text);
  std::string FCreationFailureText;
};
