#pragma once
// TfrmAantekeningen: the notes panel that windows embed to show and edit the dated notes of their
// current record. The host sets Origin once and calls SetMaster whenever its record changes; the
// panel lists the notes, shows the selected one or all of them as formatted text, and adds,
// changes and deletes notes through the note dialog, with their document links.
// TfrmAantekeningNewEdit: the note dialog (date, user, subject, action kind, text, documents).

#include <string>
#include <vector>

#include "crm/Dm_Aantekeningen.h"
#include "ui/Frm_Quorvanel.h"
#include "ui/Frm_QuorvanelDialogs.h"

class TAction;
class TButtonEdit;
class TCheckBox;
class TDateEdit;
class TEdit;
class TListBox;
class TPanel;
class TRadioButton;
class TRichEdit;
class TButton;
class TvizDBGrid;

class TfrmAantekeningNewEdit : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmAantekeningNewEdit, TFrmQuorvanelOkCancel)
public:
  explicit TfrmAantekeningNewEdit(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TDateEdit *edtDatum = nullptr;
  TEdit *edtGebruiker = nullptr, *edtOnderwerp = nullptr;
  TEdit *edtActie = nullptr;
  TButton *btnActie = nullptr;
  TRichEdit *drtAantekening = nullptr;
  TListBox *lstDocumenten = nullptr;
  TButton *btnDocumentToevoegen = nullptr, *btnDocumentVerwijderen = nullptr;
  TCheckBox *chkEmail = nullptr;

  bool EditMode = false;
  int ActionValue = -1;
  // The full paths of the note's linked files.
  std::vector<std::string> Documents() const;
  void SetDocuments(const std::vector<std::string> &paths);

  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void btnOkClick(TObject *Sender);
  void btnActieClick(TObject *Sender);
  void btnDocumentToevoegenClick(TObject *Sender);
  void btnDocumentVerwijderenClick(TObject *Sender);
  void lstDocumentenDblClick(TObject *Sender);
  // The marker after which an edited note keeps its history.
  static std::string HistoryMarker();
  void AddHistoryMarker();

protected:
  void BindComponents() override;
};

class TfrmAantekeningen : public TFrmQuorvanel {
  TL_CLASS(TfrmAantekeningen, TFrmQuorvanel)
public:
  explicit TfrmAantekeningen(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TvizDBGrid *dbgAantekeningen = nullptr;
  TPanel *pnlEnkel = nullptr, *pnlAlle = nullptr;
  TRichEdit *drtAantekening = nullptr, *drtAlleAantekeningen = nullptr;
  TRadioButton *rdbAlle = nullptr, *rdbSelectie = nullptr;
  TAction *actNieuw = nullptr, *actWijzigen = nullptr, *actVerwijderen = nullptr, *actPreview = nullptr;

  int Origin = MemoOrigin::RelationNotes;
  int MasterId = -1;
  int CurrentNoteId = -1;
  bool MailAllowed = false;
  bool PlainText = false;
  std::string UserName;
  std::string RegardingText;
  std::vector<std::string> Attachments;
  TdmAantekeningen *Notes() const { return FNotes; }

  void SetMaster(int masterId);
  bool HasNotes(int origin, int masterId);
  void AddNote();
  void EditNote();
  void DeleteNote();
  void Insertrecord() override { AddNote(); }
  void Editrecord() override { EditNote(); }
  void Deleterecord() override { DeleteNote(); }
  // The notes shown (the selected one, or all of them newest first) as a document to preview or print.
  void PrintRecord(bool Preview) override;
  void actPreviewExecute(TObject *Sender) { PrintRecord(true); }

  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void actNieuwExecute(TObject *Sender) { AddNote(); }
  void actWijzigenExecute(TObject *Sender) { EditNote(); }
  void actVerwijderenExecute(TObject *Sender) { DeleteNote(); }
  void rdbClick(TObject *Sender);
  void dbgAantekeningenDblClick(TObject *Sender) { EditNote(); }

  // The text of one note in the template (labels, date, user, subject, action, text) as HTML.
  std::string NoteHtml();
  void ShowCurrentNote();
  void BuildAllNotesText();
  void RelocateCurrentNote();

protected:
  void BindComponents() override;

private:
  void MailNote(TfrmAantekeningNewEdit *dlg);
  TdmAantekeningen *FNotes = nullptr;
  int FCountOrigin = -2, FCountMaster = -2, FCount = 0;
};

namespace tl::crm {
// Makes the notes windows part of the program (they are created by class name).
void LinkNotesWindows();
} // namespace tl::crm
