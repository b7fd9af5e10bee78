#pragma once
// The program's main window: an MDI frame with its menu, tool bar and status bar. The module
// windows open as MDI children inside it.

#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

class TFrm_MainTamberlode : public TForm {
  TL_CLASS(TFrm_MainTamberlode, TForm)
public:
  explicit TFrm_MainTamberlode(TComponent *AOwner) : TForm(AOwner) {}

  TActionList *alMain = nullptr;
  TAction *actAfsluiten = nullptr;
  TAction *actTrapsgewijs = nullptr;
  TAction *actNaastElkaar = nullptr;
  TMainMenu *mmMain = nullptr;
  TToolBar *tbMain = nullptr;
  TStatusBar *sbMain = nullptr;

protected:
  void CreateComponents() override;

private:
  TAction *NewAction(const char *name, const char *caption, const char *category);
  void AddMenuItem(TMenuItem *parent, TAction *action);
  void AddToolButton(TAction *action);
  void actAfsluitenExecute(TObject *Sender);
  void actTrapsgewijsExecute(TObject *Sender);
  void actNaastElkaarExecute(TObject *Sender);
};
