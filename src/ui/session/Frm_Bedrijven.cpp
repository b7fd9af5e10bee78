#include "ui/session/Frm_Bedrijven.h"

#include <algorithm>

#include "ui/session/ProgramEnd.h"
#include "core/session/un_ApplicationSettings.h"
#include "db/DBHooks.h"
#include "db/MachineConfig.h"
#include "db/QVSession.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/VirtualKeys.h"
#include "ui/un_Translate.h"

extern const char TL_FORM_Frm_Bedrijven[];

TL_IMPLEMENT_FORM(TFrmBedrijven, TFrmQuorvanel)

namespace {
TFrmBedrijven *startWindow = nullptr;

struct Captions {
  const char *Window, *Ok, *Close;
};

Captions CaptionsOfLanguage(int language) {
  switch (language) {
  case 3: return {"Amministrazione", "Ok", "Cancellare"};
  case 4: return {"Verwaltungen", "Ok", "Cancel"};
  case 5: return {"Administrations", "Ok", "Annuler"};
  case 6: return {"Administraciones", "Ok", "Anulación"};
  case 7:
  case 10: return {"Administrações", "Ok", "Cancelar"};
  // 0 is this program's Dutch (the default machine, and a value that is not a number): it gets
  // the Dutch row, as the Flemish 8 does.
  case 0:
  case 8: return {"Administraties", "Ok", "Cancel"};
  default: return {"Administrations", "Ok", "Cancel"};
  }
}
} // namespace

TFrmBedrijven::TFrmBedrijven(TComponent *AOwner) : TFrmQuorvanel(AOwner), FOpener(std::make_unique<TAdministrationOpener>()) {}

TFrmBedrijven::~TFrmBedrijven() {
  if (startWindow == this)
    startWindow = nullptr;
}

TFrmBedrijven *TFrmBedrijven::StartWindow() { return startWindow; }
void TFrmBedrijven::SetStartWindow(TFrmBedrijven *w) { startWindow = w; }

void TFrmBedrijven::CreateComponents() {
  TFrmQuorvanel::CreateComponents();
  FHandlers.Notify = {{"FormCreate", [this](TObject *s) { FormCreate(s); }},
                      {"FormShow", [this](TObject *s) { FormShow(s); }},
                      {"actOkExecute", [this](TObject *s) { actOkExecute(s); }},
                      {"actCloseExecute", [this](TObject *s) { actCloseExecute(s); }},
                      {"actSortListExecute", [this](TObject *s) { actSortListExecute(s); }},
                      {"Lst_BedrijfsnamenDblClick", [this](TObject *) { actOk->Execute(); }}};
  FHandlers.Close = {{"FormClose", [this](TObject *s, TCloseAction &a) { FormClose(s, a); }}};
  FHandlers.Key = {{"FormKeyUp", [this](TObject *s, WORD &k, TShiftState sh) { FormKeyUp(s, k, sh); }}};
  BuildFormFromResource(this, TL_FORM_Frm_Bedrijven, "Frm_Bedrijven.form", FHandlers.Binder());
  lblInformation = Find<TLabel>("lblInformation");
  Lst_Bedrijfsnamen = Find<TListBox>("Lst_Bedrijfsnamen");
  Btn_Ok = Find<TButton>("Btn_Ok");
  Btn_Cancel = Find<TButton>("Btn_Cancel");
  actOk = Find<TAction>("actOk");
  actClose = Find<TAction>("actClose");
  actSortList = Find<TAction>("actSortList");
  od = Find<TOpenDialog>("od");
}

void TFrmBedrijven::FormCreate(TObject *) {
  ChooseOnly = false;
  FillList();
  StartUpMode = true;
  Silent = false;
  Captions c = CaptionsOfLanguage(StrToIntDef(MachineConfiguration().LanguageNumber, 0));
  SetCaption(c.Window);
  actOk->SetCaption(c.Ok);
  actClose->SetCaption(c.Close);
  lblInformation->SetCaption(Caption());
}

void TFrmBedrijven::FillList() {
  FLines = FOpener->ListLines();
  Lst_Bedrijfsnamen->Items()->Clear();
  for (const auto &l : FLines)
    Lst_Bedrijfsnamen->Items()->Add(l);
  if (!FLines.empty())
    Lst_Bedrijfsnamen->SetItemIndex(0);
}

void TFrmBedrijven::FormShow(TObject *) {
  GlobalSession().SetValue("LOADDB", Variant(std::string()));
  TypedKeyword.clear();
  PlaceOnScreen();
}

void TFrmBedrijven::PlaceOnScreen() {
  SetTop(Screen->Height() / 2 - Height() / 2 - 100);
  SetLeft(Screen->Width() / 2 - Width() / 2);
}

std::string TFrmBedrijven::SelectedLine() const {
  int i = Lst_Bedrijfsnamen->ItemIndex();
  if (i < 0 || i >= Lst_Bedrijfsnamen->Items()->Count())
    return {};
  return Lst_Bedrijfsnamen->Items()->Strings(i);
}

void TFrmBedrijven::ListAdministrationsOfYear() {
  FOpener->FilterYear = FilterYear;
  Lst_Bedrijfsnamen->Items()->Clear();
  for (const auto &l : FOpener->ListAdministrationsOfYear())
    Lst_Bedrijfsnamen->Items()->Add(l);
}

void TFrmBedrijven::actOkExecute(TObject *) {
  std::string line = Trim(SelectedLine());
  if (line.empty())
    return; // nothing chosen: nothing is opened and the window stays
  auto blank = line.find(' ');
  std::string rest = Trim(blank == std::string::npos ? line : line.substr(blank + 1));
  // A database this machine opens itself lives at a local path; a server's path has the
  // server's delimiter.
  const char delimiter = MachineConfiguration().NetworkMode ? ServerPathDelimiter() : PathDelim;
  std::string database = GetDatabaseFolder() + delimiter + rest;
  if (!ChooseOnly)
    OpenAdministration(database);
  if (!StartUpMode && !ChooseOnly)
    Close();
}

int ProgramYear() {
  const std::string &version = GetApplicationSettings().VersionInfo.Version;
  return StrToIntDef(version.substr(0, version.find('.')), 0);
}

void TFrmBedrijven::OpenAdministration(const std::string &database) {
  FOpener->ProgramYear = ProgramYear();
  FOpener->Silent = Silent;
  FOpener->StartUpMode = StartUpMode;
  try {
    FOpener->OpenAdministration(database);
  } catch (const EAdministrationOpenError &e) {
    MessageDlgTitled(tl::db::ApplicationTitle(), e.what(), mtInformation, mbOK, mbOK);
    tl::session::HaltProgram(0);
    return;
  } catch (const std::exception &e) {
    MessageDlgTitled(tl::db::ApplicationTitle(), TranslateText(e.what()), mtInformation, mbOK, mbOK);
    tl::session::HaltProgram(1);
    return;
  }
  if (FOpener->Connection() && OnAdministrationOpened)
    OnAdministrationOpened(this);
  Close();
}

void TFrmBedrijven::actCloseExecute(TObject *) {
  if (!StartUpMode || ChooseOnly) {
    Close();
    return;
  }
  if (Application->MainForm() && Application->MainForm() != this)
    Application->MainForm()->Hide();
  tl::session::HaltProgram(0);
}

void TFrmBedrijven::actSortListExecute(TObject *) {
  std::sort(FLines.begin(), FLines.end());
  Lst_Bedrijfsnamen->Items()->Clear();
  for (const auto &l : FLines)
    Lst_Bedrijfsnamen->Items()->Add(l);
  if (!FLines.empty())
    Lst_Bedrijfsnamen->SetItemIndex(0);
}

void TFrmBedrijven::FormClose(TObject *, TCloseAction &Action) {
  if (!ChooseOnly) {
    Action = caFree;
    if (startWindow == this)
      startWindow = nullptr;
  }
}

void TFrmBedrijven::FormKeyUp(TObject *, WORD &Key, TShiftState Shift) {
  bool ctrlShift = (Shift & ssCtrl) && (Shift & ssShift);
  if (ctrlShift) {
    if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9'))
      TypedKeyword += static_cast<char>(Key);
    Key = 0;
    return;
  }
  if (TypedKeyword == "LOADDB" && od->Execute()) {
    GlobalSession().SetValue("LOADDB", Variant(od->FileName()));
    OpenAdministration(od->FileName());
    if (!StartUpMode)
      Close();
  }
  TypedKeyword.clear();
}
