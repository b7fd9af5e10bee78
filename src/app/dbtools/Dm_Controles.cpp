#include "app/dbtools/Dm_Controles.h"

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/MachineConfig.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Registry.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_CLASS(TdmControles, TDMQuorvanel)
TL_IMPLEMENT_FORM(TFrmBaseOpenDatabase, TFrmQuorvanel)

TdmControles::TdmControles(TComponent *owner) : TDMQuorvanel(owner) {
  db = new TUniQvConnection(this);
  db->SetName("db");
  db->SetDriverName("INTRBASE");
  db->SetLoginPrompt(false);
  db->SetSessionName("Default");
  qryPreviousYear = new TUniQvQuery(this);
  qryPreviousYear->SetName("qryPreviousYear");
  qryPreviousYear->SetConnection(db);
  // The previous year's connection is let go while the module's components still exist; once
  // they are freed there is nothing left to close.
  OnDestroy = [this](TObject *) { DisconnectPreviousYear(); };
}

TdmControles::~TdmControles() = default;

std::string TdmControles::GetDataLocation() {
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  FLocation.clear();
  FDataFilesFolder.clear();
  if (!reg.OpenKeyReadOnly("\\Software\\Quorvanel\\"))
    return FLocation;
  if (UpperCase(reg.ReadString("NetOfLocal")) != "NETWORK") {
    FDataFilesFolder = FLocation = reg.ReadString("Bestanden");
  } else {
    FLocation = reg.ReadString("Servernaam") + ":" + reg.ReadString("Localhost");
    FDataFilesFolder = reg.ReadString("Netbestanden");
  }
  reg.CloseKey();
  return FLocation;
}

std::string TdmControles::PreviousYearName(const std::string &databaseFileName, int year) {
  const std::string y = IntToStr(year), before = IntToStr(year - 1);
  std::string name = databaseFileName;
  if (year == 2004)
    name = StringReplace(name, y + ".IDB", before + ".GDB", rfReplaceAll | rfIgnoreCase);
  return StringReplace(name, y, before, rfReplaceAll | rfIgnoreCase);
}

std::string TdmControles::PreviousYearDatabaseName() const {
  return PreviousYearName(ExtractFileName(MachineConfiguration().DatabaseFileName), AdministrationYear);
}

bool TdmControles::ConnectPreviousYear(const std::string &databasePath) {
  try {
    DisconnectPreviousYear();
    const TMachineConfiguration &mc = MachineConfiguration();
    db->SetDatabase(databasePath);
    db->SetProviderName("Interbase");
    db->SetUsername(mc.DatabaseAdministratorUser);
    db->SetPassword(mc.DatabaseAdministratorPassword);
    TStringList params;
    params.Add("SERVER NAME=" + databasePath);
    params.Add("USER NAME=" + mc.DatabaseAdministratorUser);
    params.Add("PASSWORD=" + mc.DatabaseAdministratorPassword);
    db->SetParams(&params);
    db->SetDatabaseName(ExtractFileName(databasePath));
    qryPreviousYear->SetDatabaseName(ExtractFileName(databasePath));
    db->Connect();
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

bool TdmControles::CheckSameEmployerPreviousYear() {
  if (!db->Connected())
    return false;
  const std::string numberSql = "select WG_STAMNUMMER_LOONBELASTING from TBL_WERKGEVER_AANSLUIT";
  qryQv->Close();
  qryQv->SQL()->SetText(numberSql);
  qryQv->Open();
  const std::string current = Trim(qryQv->Fields()[0]->AsString());
  qryQv->Close();
  qryPreviousYear->Close();
  qryPreviousYear->SQL()->SetText("select JAARTAL from ZZZ_BIJSLUITTABEL");
  qryPreviousYear->Open();
  const int year = qryPreviousYear->Fields()[0]->AsInteger();
  qryPreviousYear->Close();
  if (AdministrationYear != year + 1)
    return false;
  qryPreviousYear->SQL()->SetText(numberSql);
  qryPreviousYear->Open();
  const std::string previous = Trim(qryPreviousYear->Fields()[0]->AsString());
  qryPreviousYear->Close();
  return current == previous;
}

void TdmControles::DisconnectPreviousYear() {
  qryPreviousYear->Close();
  if (db->Connected())
    db->Disconnect();
  db->SetDatabaseName("");
}

// ---------------------------------------------------------------- dialog

void TFrmBaseOpenDatabase::CreateComponents() {
  TFrmQuorvanel::CreateComponents();
  SetClientWidth(420);
  SetClientHeight(200);
  pnlHeader = new THtmlPanel(this);
  pnlHeader->SetName("pnlHeader");
  pnlHeader->SetParent(this);
  pnlHeader->SetAlign(alTop);
  pnlHeader->SetHeight(60);
  pnlHeader->SetHTMLText("<b>Titel</b><br><IND x=\"20\">Uitleg");
  lblZezirid = new TLabel(this);
  lblZezirid->SetName("lblZezirid");
  lblZezirid->SetParent(this);
  lblZezirid->SetBounds(12, 72, 380, 16);
  lblZezirid->SetCaption("Kies hier de administratie waarmee u wilt vergelijken");
  cmbZezirid = new TComboBox(this);
  cmbZezirid->SetName("cmbZezirid");
  cmbZezirid->SetParent(this);
  cmbZezirid->SetBounds(12, 92, 380, 22);
  cmbZezirid->SetStyle(csDropDownList);
  pnlButtons = new TPanel(this);
  pnlButtons->SetName("pnlButtons");
  pnlButtons->SetParent(this);
  pnlButtons->SetAlign(alBottom);
  pnlButtons->SetHeight(36);
  pnlButtons->SetCaption("");
  btnOk = new TButton(this);
  btnOk->SetName("btnOk");
  btnOk->SetParent(pnlButtons);
  btnOk->SetBounds(220, 6, 90, 24);
  btnOk->SetCaption("OK");
  btnOk->SetModalResult(mrOk);
  btnCancel = new TButton(this);
  btnCancel->SetName("btnCancel");
  btnCancel->SetParent(pnlButtons);
  btnCancel->SetBounds(316, 6, 90, 24);
  btnCancel->SetCaption("Annuleren");
  btnCancel->SetModalResult(mrCancel);
  OnShow = [this](TObject *s) { FormShow(s); };
  OnCloseQuery = [this](TObject *s, bool &can) { FormCloseQuery(s, can); };
}

void TFrmBaseOpenDatabase::FormShow(TObject *Sender) {
  TFrmQuorvanel::FormShow(Sender);
  cmbZezirid->Items()->Clear();
  try {
    if (!Controles)
      return;
    Controles->GetDataLocation();
    TStringList lines;
    lines.LoadFromFile(IncludeTrailingPathDelimiter(Controles->DataFilesFolder()) + "zezirid.ini");
    for (int i = 2; i < lines.Count(); ++i) {
      const std::string line = lines[i];
      cmbZezirid->Items()->Add(Trim(line.substr(0, line.find(' '))));
    }
    const std::string previous = ChangeFileExt(Controles->PreviousYearDatabaseName(), "");
    cmbZezirid->SetItemIndex(cmbZezirid->Items()->IndexOf(previous));
  } catch (const std::exception &) {
    tl::db::Tell(Application->Title(),
                 TranslateText("Er zijn problemen met het lezen van het register. NetOfLocal kan niet gedetecteerd worden."),
                 2);
  }
}

void TFrmBaseOpenDatabase::FormCloseQuery(TObject *, bool &CanClose) {
  if (ModalResult() != mrOk)
    return;
  if (cmbZezirid->ItemIndex() < 0) {
    tl::db::Tell(Caption(), TranslateText("Kies de administratie van vorig jaar."), 2);
    FocusControl(cmbZezirid);
    CanClose = false;
    return;
  }
  TStringList lines;
  lines.LoadFromFile(IncludeTrailingPathDelimiter(Controles->DataFilesFolder()) + "zezirid.ini");
  const int index = cmbZezirid->ItemIndex() + 2;
  if (index >= lines.Count()) {
    CanClose = false;
    return;
  }
  const std::string line = lines[index];
  const size_t blank = line.find(' ');
  const std::string file = blank == std::string::npos ? std::string() : Trim(line.substr(blank + 1));
  FChosenPath = Controles->GetDataLocation() + PathDelim + file;
}
