#pragma once
// Named connection definitions beside the machine configuration: a first definition from the
// defaults and the command line, or the definitions of a file named by "cfg=", and the small
// dialog that lets the user choose a definition or one of the open sessions.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

class TQVSession;

struct TDRVXConnection {
  std::string Name = "default";
  std::string DB = "Drumelvox", SV, ARCH = "k:\\archief", PRJ = "k:\\project", CFG, MOD = "k:\\mod",
              DRVX = "k:\\drumelvox", HELP, LOC, DIAL, DBMS, UPD;
  int RUN = 0;
};

class TDRVXConnections {
public:
  // By name, in name order; a second definition of a name is ignored.
  const std::map<std::string, TDRVXConnection> &Items() const { return FItems; }
  std::vector<std::string> Names() const;
  void Add(const TDRVXConnection &c) { FItems.emplace(c.Name, c); }
  // A new set of definitions: nothing of the one before stays, the dialog switch neither.
  void Clear() {
    FItems.clear();
    FCurrent.clear();
    UseConnectionDialog = false;
  }
  const TDRVXConnection *Find(const std::string &name) const;
  const TDRVXConnection *Current() const { return Find(FCurrent); }
  void SetCurrent(const std::string &name) { FCurrent = FItems.count(name) ? name : std::string(); }
  // "CONDIA=1" of the file: every session made afterwards shows the connection dialog.
  bool UseConnectionDialog = false;
  const std::string &FileName() const { return FFileName; }

  // Reads a definitions file (values taken upper-cased); raises when it cannot be read.
  void ReadFile(const std::string &fileName);
  void AddSession(const std::string &) {}

private:
  std::map<std::string, TDRVXConnection> FItems;
  std::string FCurrent;
  std::string FFileName;
};

// The process-wide definitions.
TDRVXConnections &ConnectionDefinitions();
// Builds the definitions from the defaults (defaultServer for SV) and the command-line
// parameters; a "cfg=" file replaces them with its own.
void LoadConnectionDefinitions(const std::vector<std::string> &parameters, const std::string &defaultServer = "");
void ReadConnectionDefinitionsFile(const std::string &fileName);
// A definition that names a dial-up entry (DIAL=) is not dialled here: the user is told so,
// rather than the entry being passed over in silence. True when it was told.
bool TellDialUpUnsupported(const TDRVXConnection *connection);

class TFrmConnection : public TForm {
  TL_CLASS(TFrmConnection, TForm)
public:
  explicit TFrmConnection(TComponent *AOwner) : TForm(AOwner) {}
  TLabel *LblCaption = nullptr;
  TListBox *ConnectionBox = nullptr;
  TButton *Btn_OK = nullptr, *BitBtn1 = nullptr;

  // 1: the connection definitions; 2: the open sessions.
  void SetMode(int mode);
  int Mode() const { return FMode; }
  bool Chosen() const { return FChosen; }
  const TDRVXConnection *ChosenConnection() const { return FChosenConnection; }
  // Called with the dialog when the user confirms a choice.
  TNotifyEvent OnChoice;

protected:
  void CreateComponents() override;

private:
  void Confirm();
  int FMode = 1;
  bool FChosen = false;
  const TDRVXConnection *FChosenConnection = nullptr;
  std::vector<TQVSession *> FSessions; // the sessions of the list box's lines
};
