#pragma once
// The administrations window: the administrations of the machine's list; OK opens the chosen
// one (the opener of the session does the work) and hands over to the log-on.

#include <functional>
#include <memory>
#include <string>

#include "core/session/Frm_Bedrijven.h"
#include "ui/FormResource.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/Frm_Quorvanel.h"

// The program's year: the first part of its version ("2023.52.2.50").
int ProgramYear();

class TFrmBedrijven : public TFrmQuorvanel {
  TL_CLASS(TFrmBedrijven, TFrmQuorvanel)
public:
  explicit TFrmBedrijven(TComponent *AOwner);
  ~TFrmBedrijven() override;

  TLabel *lblInformation = nullptr;
  TListBox *Lst_Bedrijfsnamen = nullptr;
  TButton *Btn_Ok = nullptr;
  TButton *Btn_Cancel = nullptr;
  TAction *actOk = nullptr;
  TAction *actClose = nullptr;
  TAction *actSortList = nullptr;
  TOpenDialog *od = nullptr;

  bool ChooseOnly = false;
  bool StartUpMode = true;
  bool Silent = false;
  int FilterYear = 0;
  std::string TypedKeyword;
  // Raised after a successful open, before the window closes.
  std::function<void(TFrmBedrijven *)> OnAdministrationOpened;

  // The opener that holds the open administration's connection (the version manager's place);
  // it stays with the program after the window is gone (ReleaseOpener).
  TAdministrationOpener &Opener() { return *FOpener; }
  std::unique_ptr<TAdministrationOpener> ReleaseOpener() { return std::move(FOpener); }

  void OpenAdministration(const std::string &database);
  void ListAdministrationsOfYear();
  void PlaceOnScreen();
  // The line selected, as the list shows it; empty when none.
  std::string SelectedLine() const;

  // The window open as the program's start window, or nullptr.
  static TFrmBedrijven *StartWindow();
  static void SetStartWindow(TFrmBedrijven *w);

protected:
  void CreateComponents() override;

private:
  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  void FormKeyUp(TObject *Sender, WORD &Key, TShiftState Shift);
  void actOkExecute(TObject *Sender);
  void actCloseExecute(TObject *Sender);
  void actSortListExecute(TObject *Sender);
  void FillList();
  std::unique_ptr<TAdministrationOpener> FOpener;
  std::vector<std::string> FLines;
  TFormHandlers FHandlers;
};
