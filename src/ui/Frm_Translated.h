#pragma once
// TFrmTranslated ("Translations"): the tool window of translators and support staff. While it
// is the translator's monitor window, every text the program translates is reported to it and
// listed once with its translation, the translation database it came from and the sentence's
// status. A new translation typed in the list can be tried at once in the running program,
// written back to the translation files, or the sentence removed from its database; the tool
// bar switches the program's language.

#include <string>

#include "platform/win/WinTypes.h"
#include "ui/Frm_Quorvanel.h"

class TkbmMemTable;
class TDataSource;
class TvizDBGrid;
class TPanel;
class TButton;
class TPopupMenu;
class TActionList;
class TAction;
class TToolBar;
class TToolButton;
class TdocTranslationDB;
class TdocSentencesItem;
class TdocSentenceItem;

class TFrmTranslated : public TFrmQuorvanel {
  TL_CLASS(TFrmTranslated, TFrmQuorvanel)
public:
  explicit TFrmTranslated(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  ~TFrmTranslated() override;

  TkbmMemTable *kbmTranslated = nullptr;
  TDataSource *dsTranslated = nullptr;
  TvizDBGrid *vizDBGTranslation = nullptr;
  TPanel *pnlButtons = nullptr;
  TButton *btnLeegmaken = nullptr;
  TButton *btnDoorvoeren = nullptr;
  TButton *btnTestAanpassing = nullptr;
  TPopupMenu *pmTranslation = nullptr;
  TActionList *aclTranslation = nullptr;
  TAction *actLeegmaken = nullptr;
  TAction *actExport = nullptr;
  TAction *actTestAanpassing = nullptr;
  TAction *actAanpassingDoorvoeren = nullptr;
  TAction *actVerwijderUitDatabase = nullptr;
  TToolBar *tbLanguages = nullptr;
  TToolButton *tbDutch = nullptr;
  TToolButton *tbIntercompany = nullptr;
  TToolButton *tbEnglisch = nullptr;
  TToolButton *tbItalien = nullptr;
  TToolButton *tbGerman = nullptr;
  TToolButton *tbFrancais = nullptr;
  TToolButton *tbEspagnol = nullptr;
  TToolButton *tbPortugais = nullptr;

  // The current handles: those of the report being received, or of the row being removed.
  TdocTranslationDB *TranslationDB = nullptr;
  TdocSentencesItem *SentencesItem = nullptr;
  TdocSentenceItem *SentenceItem = nullptr;
  int ReportNumber = 0;

  void WndProc(TMessage &message) override;

  // ---- published handlers
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  virtual void actLeegmakenExecute(TObject *Sender);
  virtual void actExportExecute(TObject *Sender);
  virtual void actTestAanpassingExecute(TObject *Sender);
  virtual void actAanpassingDoorvoerenExecute(TObject *Sender);
  virtual void actVerwijderUitDatabaseExecute(TObject *Sender);
  virtual void tbLanguageClick(TObject *Sender);

protected:
  void CreateComponents() override;
  void BindComponents() override;

private:
  void AddReport();
  bool FFound = false;
  std::string FSource, FTranslation;
};
