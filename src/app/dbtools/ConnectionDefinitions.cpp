#include "app/dbtools/ConnectionDefinitions.h"

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/QVSession.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrmConnection, TForm)

std::vector<std::string> TDRVXConnections::Names() const {
  std::vector<std::string> names;
  for (const auto &[name, c] : FItems)
    names.push_back(name);
  return names;
}

const TDRVXConnection *TDRVXConnections::Find(const std::string &name) const {
  auto it = FItems.find(name);
  return it == FItems.end() ? nullptr : &it->second;
}

namespace {

// The field of a definition for a key of the command line or the file.
std::string *Field(TDRVXConnection &c, const std::string &key) {
  if (key == "LOC") return &c.LOC;
  if (key == "DBMS") return &c.DBMS;
  if (key == "DB") return &c.DB;
  if (key == "SV") return &c.SV;
  if (key == "PRJ") return &c.PRJ;
  if (key == "CFG") return &c.CFG;
  if (key == "ARCH") return &c.ARCH;
  if (key == "DRVX") return &c.DRVX;
  if (key == "MOD") return &c.MOD;
  if (key == "HELP") return &c.HELP;
  if (key == "DIAL") return &c.DIAL;
  if (key == "UPD") return &c.UPD;
  return nullptr;
}

} // namespace

void TDRVXConnections::ReadFile(const std::string &fileName) {
  TStringList lines;
  lines.LoadFromFile(fileName);
  FFileName = fileName;
  Clear();
  std::string currentName;
  bool inDefault = false;
  bool building = false;
  TDRVXConnection def;
  auto finish = [&] {
    if (building)
      Add(def);
    building = false;
  };
  auto startSection = [&](const std::string &line) {
    const size_t open = line.find('['), close = line.find(']', open + 1);
    const std::string name = Trim(line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
    if (name == "DEFAULT") {
      inDefault = true;
      return;
    }
    inDefault = false;
    finish();
    def = TDRVXConnection();
    def.Name = name;
    def.DB = def.ARCH = def.PRJ = def.MOD = def.DRVX = "";
    building = true;
  };
  static const char *const keys[] = {"LOC=", "DBMS=", "DB=", "SV=", "PRJ=", "CFG=", "ARCH=",
                                     "DRVX=", "MOD=", "HELP=", "DIAL=", "UPD=", "RUN="};
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string line = UpperCase(lines[i]);
    if (line.find('[') != std::string::npos) {
      startSection(line);
      continue;
    }
    if (inDefault) {
      if (size_t p = line.find("DC="); p != std::string::npos)
        currentName = Trim(line.substr(p + 3));
      else if (size_t q = line.find("CONDIA="); q != std::string::npos)
        UseConnectionDialog = Trim(line.substr(q + 7)) == "1";
      continue;
    }
    if (!building)
      continue;
    for (const char *k : keys) {
      const std::string key = k;
      const size_t p = line.find(key);
      if (p == std::string::npos)
        continue;
      const std::string value = Trim(line.substr(p + key.size()));
      if (key == "RUN=")
        def.RUN = StrToIntDef(value, 0);
      else if (std::string *f = Field(def, key.substr(0, key.size() - 1)))
        *f = value;
      break;
    }
  }
  finish();
  SetCurrent(currentName);
}

TDRVXConnections &ConnectionDefinitions() {
  static TDRVXConnections list;
  return list;
}

void LoadConnectionDefinitions(const std::vector<std::string> &parameters, const std::string &defaultServer) {
  TDRVXConnections &list = ConnectionDefinitions();
  list.Clear();
  TDRVXConnection first;
  first.SV = defaultServer;
  static const char *const keys[] = {"db=", "sv=", "arch=", "prj=", "cfg=", "mod=", "drvx=", "help=", "dbms="};
  for (const std::string &p : parameters)
    for (const char *k : keys) {
      const std::string key = k;
      const size_t at = p.find(key);
      if (at == std::string::npos)
        continue;
      // "db=" is also the end of "dbms="; the longer key wins there.
      if (key == "db=" && at >= 2 && p.compare(at - 2, 5, "dbms=") == 0)
        continue;
      if (std::string *f = Field(first, UpperCase(key.substr(0, key.size() - 1))))
        *f = p.substr(at + key.size());
    }
  list.Add(first);
  if (!first.CFG.empty())
    ReadConnectionDefinitionsFile(first.CFG);
}

void ReadConnectionDefinitionsFile(const std::string &fileName) { ConnectionDefinitions().ReadFile(fileName); }

bool TellDialUpUnsupported(const TDRVXConnection *connection) {
  if (!connection || Trim(connection->DIAL).empty())
    return false;
  MessageDlgTitled(tl::db::ApplicationTitle(),
                   Format(TranslateText("De verbinding %s vraagt om de inbelverbinding %s. Inbelverbindingen worden "
                                        "in deze versie van het programma niet ondersteund: er wordt niet ingebeld."),
                          {connection->Name, connection->DIAL}),
                   mtInformation, mbOK, mbOK);
  return true;
}

// ---------------------------------------------------------------- dialog

void TFrmConnection::CreateComponents() {
  SetCaption("");
  SetBorderStyle(bsNone);
  SetBorderIcons(0);
  SetClientWidth(193);
  SetClientHeight(257);
  LblCaption = new TLabel(this);
  LblCaption->SetName("LblCaption");
  LblCaption->SetParent(this);
  LblCaption->SetAlign(alTop);
  LblCaption->SetCaption("Selecteer een systeem");
  auto *buttons = new TPanel(this);
  buttons->SetParent(this);
  buttons->SetAlign(alBottom);
  buttons->SetHeight(32);
  buttons->SetCaption("");
  Btn_OK = new TButton(this);
  Btn_OK->SetName("Btn_OK");
  Btn_OK->SetParent(buttons);
  Btn_OK->SetBounds(8, 4, 80, 24);
  Btn_OK->SetCaption("Ok");
  Btn_OK->SetDefault(true);
  Btn_OK->OnClick = [this](TObject *) { Confirm(); };
  BitBtn1 = new TButton(this);
  BitBtn1->SetName("BitBtn1");
  BitBtn1->SetParent(buttons);
  BitBtn1->SetBounds(100, 4, 80, 24);
  BitBtn1->SetCaption("Cancel");
  BitBtn1->SetCancel(true);
  BitBtn1->OnClick = [this](TObject *) {
    if (FMode == 1 && (!GetSessionList() || GetSessionList()->Count() == 0))
      Application->Terminate();
    Close();
  };
  ConnectionBox = new TListBox(this);
  ConnectionBox->SetName("ConnectionBox");
  ConnectionBox->SetParent(this);
  ConnectionBox->SetAlign(alClient);
  ConnectionBox->OnDblClick = [this](TObject *) { Confirm(); };
  OnClose = [](TObject *, TCloseAction &action) { action = caFree; };
}

void TFrmConnection::SetMode(int mode) {
  FMode = mode;
  TStringList items;
  if (mode == 1) {
    for (const auto &n : ConnectionDefinitions().Names())
      items.Add(n);
    LblCaption->SetCaption(TranslateText("Selecteer een connectie"));
  } else {
    FSessions.clear();
    if (TQVSessionList *list = GetSessionList())
      for (int i = 0; i < Application->ComponentCount(); ++i)
        if (auto *s = dynamic_cast<TQVSession *>(Application->Components(i)); s && s->SessionList() == list) {
          FSessions.push_back(s);
          items.Add(s->SessionName());
        }
    LblCaption->SetCaption(TranslateText("Selecteer een sessie"));
  }
  ConnectionBox->Items()->Assign(&items);
}

void TFrmConnection::Confirm() {
  const int i = ConnectionBox->ItemIndex();
  const std::string chosen = i >= 0 ? ConnectionBox->Items()->Strings(i) : std::string();
  if (FMode == 1) {
    FChosen = true;
    FChosenConnection = ConnectionDefinitions().Find(chosen);
    TellDialUpUnsupported(FChosenConnection);
    if (OnChoice)
      OnChoice(this);
    else
      Close();
    return;
  }
  if (TQVSessionList *list = GetSessionList(); list && i >= 0 && i < static_cast<int>(FSessions.size()))
    list->SetCurrentSession(FSessions[i]);
  if (OnChoice)
    OnChoice(this);
  Close();
}
