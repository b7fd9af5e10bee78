#include "crm/Frm_Aantekeningen.h"

#include "platform/report/Report.h"

#include <algorithm>

#include "db/DBUtils.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtf/Rtf.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "ui/Frm_DescriptionSelection.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_FORM(TfrmAantekeningNewEdit, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmAantekeningNewEdit, Frm_AantekeningNewEdit)
TL_IMPLEMENT_FORM(TfrmAantekeningen, TFrmQuorvanel)
TL_FORM_RESOURCE(TfrmAantekeningen, Frm_Aantekeningen)

TL_PUBLISHED(TfrmAantekeningNewEdit) {
  P.Method<TNotifyEvent>("btnActieClick", &TfrmAantekeningNewEdit::btnActieClick);
  P.Method<TNotifyEvent>("btnDocumentToevoegenClick", &TfrmAantekeningNewEdit::btnDocumentToevoegenClick);
  P.Method<TNotifyEvent>("btnDocumentVerwijderenClick", &TfrmAantekeningNewEdit::btnDocumentVerwijderenClick);
  P.Method<TNotifyEvent>("lstDocumentenDblClick", &TfrmAantekeningNewEdit::lstDocumentenDblClick);
}

TL_PUBLISHED(TfrmAantekeningen) {
  P.Method<TNotifyEvent>("actNieuwExecute", &TfrmAantekeningen::actNieuwExecute);
  P.Method<TNotifyEvent>("actWijzigenExecute", &TfrmAantekeningen::actWijzigenExecute);
  P.Method<TNotifyEvent>("actVerwijderenExecute", &TfrmAantekeningen::actVerwijderenExecute);
  P.Method<TNotifyEvent>("rdbClick", &TfrmAantekeningen::rdbClick);
  P.Method<TNotifyEvent>("actPreviewExecute", &TfrmAantekeningen::actPreviewExecute);
}

namespace {

std::string Escape(const std::string &text) {
  std::string out;
  for (char c : text) {
    switch (c) {
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '&': out += "&amp;"; break;
    case '"': out += "&quot;"; break;
    case '\n': out += "<br>"; break;
    case '\r': break;
    default: out += c;
    }
  }
  return out;
}

// The label of the note template, padded where the translation is shorter than the Dutch text
// so that the colons stay roughly in line.
std::string PadTranslatedLabel(const std::string &label) {
  std::string t = TranslateText(label);
  for (size_t i = t.size(); i < label.size(); ++i)
    t += "&nbsp;&nbsp;";
  return t;
}

std::string DateTimeText(const Variant &v) {
  if (v.IsNullOrEmpty())
    return "";
  return FormatDateTime("dd-mm-yyyy hh:nn", v.AsDateTime());
}

} // namespace

// ---------------------------------------------------------------- note dialog

void TfrmAantekeningNewEdit::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(edtDatum, "edtDatum");
  Bind(edtGebruiker, "edtGebruiker");
  Bind(edtOnderwerp, "edtOnderwerp");
  Bind(edtActie, "edtActie");
  Bind(btnActie, "btnActie");
  Bind(drtAantekening, "drtAantekening");
  Bind(lstDocumenten, "lstDocumenten");
  Bind(btnDocumentToevoegen, "btnDocumentToevoegen");
  Bind(btnDocumentVerwijderen, "btnDocumentVerwijderen");
  Bind(chkEmail, "chkEmail");
}

void TfrmAantekeningNewEdit::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  SetHeader(TranslateText("Aantekeningen"),
            TranslateText("Voer hier nieuwe aantekeningen in of wijzig bestaande aantekeningen."));
  // OK closes only when the note may be saved.
  btnOk->SetModalResult(mrNone);
  btnOk->OnClick = [this](TObject *s) { btnOkClick(s); };
}

void TfrmAantekeningNewEdit::FormShow(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormShow(Sender);
  chkEmail->SetChecked(false);
  if (EditMode && drtAantekening->Text().find(HistoryMarker()) == std::string::npos)
    AddHistoryMarker();
  if (lstDocumenten->Items()->Count() > 0)
    lstDocumenten->SetItemIndex(0);
}

std::string TfrmAantekeningNewEdit::HistoryMarker() { return TranslateText("Hiistorie:"); }

void TfrmAantekeningNewEdit::AddHistoryMarker() {
  // New text typed at the top stands before the marker; what follows it is the note's history.
  drtAantekening->SetSelStart(static_cast<int>(drtAantekening->Text().size()));
  drtAantekening->SetSelLength(0);
  drtAantekening->SelAttributes()->SetName("Arial");
  drtAantekening->SelAttributes()->SetSize(9);
  drtAantekening->SetSelText("\n" + HistoryMarker());
  drtAantekening->SetSelStart(0);
}

void TfrmAantekeningNewEdit::btnOkClick(TObject *) {
  if (Trim(edtOnderwerp->Text()).empty()) {
    MessageDlgTitled(TranslateText("Aantekening"), TranslateText("U moet een onderwerp invullen."), mtInformation,
                     mbOK, mbOK);
    if (edtOnderwerp->CanFocus())
      edtOnderwerp->SetFocus();
    return;
  }
  if (EditMode) {
    drtAantekening->SetSelStart(static_cast<int>(drtAantekening->Text().size()));
    drtAantekening->SetSelLength(0);
    drtAantekening->SelAttributes()->SetName("Arial");
    drtAantekening->SelAttributes()->SetSize(9);
    drtAantekening->SetSelText("\n" + Format(TranslateText("Gewijzigd op %s door %s"),
                                             {FormatDateTime("dd-mm-yyyy hh:nn", Now()), edtGebruiker->Text()}));
  }
  SetModalResult(mrOk);
}

void TfrmAantekeningNewEdit::btnActieClick(TObject *) {
  std::string value = ActionValue >= 0 ? std::to_string(ActionValue) : "", description;
  if (SelectFromQuery("SELECT DS_VALUE, DS_DESCRIPTION FROM TBL_DESCRIPTIONS WHERE DS_GROUP = 'AA' ORDER BY DS_VALUE",
                      TranslateText("Selection"), false, TranslateText("Selection"), value, description) &&
      !value.empty()) {
    try {
      ActionValue = std::stoi(value);
      edtActie->SetText(TranslateText(description));
    } catch (...) {
      // The descriptions' values are numbers; one that is not leaves the action as it was.
    }
  }
}

std::vector<std::string> TfrmAantekeningNewEdit::Documents() const {
  std::vector<std::string> paths;
  for (int i = 0; i < lstDocumenten->Items()->Count(); ++i)
    paths.push_back(lstDocumenten->Items()->Strings(i));
  return paths;
}

void TfrmAantekeningNewEdit::SetDocuments(const std::vector<std::string> &paths) {
  lstDocumenten->Items()->Clear();
  for (const std::string &p : paths)
    lstDocumenten->Items()->Add(p);
}

void TfrmAantekeningNewEdit::btnDocumentToevoegenClick(TObject *) {
  TOpenDialog dlg(this);
  dlg.SetTitle(TranslateText("Document toevoegen"));
  dlg.SetFilter(TranslateText("Alle bestanden") + " (*.*)|*.*");
  if (dlg.Execute() && !dlg.FileName().empty()) {
    const auto current = Documents();
    if (std::find(current.begin(), current.end(), dlg.FileName()) == current.end())
      lstDocumenten->Items()->Add(dlg.FileName());
  }
}

void TfrmAantekeningNewEdit::btnDocumentVerwijderenClick(TObject *) {
  const int i = lstDocumenten->ItemIndex();
  if (i >= 0 && i < lstDocumenten->Items()->Count())
    lstDocumenten->Items()->Delete(i);
}

void TfrmAantekeningNewEdit::lstDocumentenDblClick(TObject *) {
  const int i = lstDocumenten->ItemIndex();
  if (i < 0)
    return;
  if (!tl::ShellOpen(lstDocumenten->Items()->Strings(i), "", "open"))
    MessageDlgTitled(TranslateText("Aantekening"),
                     Format(TranslateText("Er is geen programma om \"%s\" mee te openen."),
                            {lstDocumenten->Items()->Strings(i)}),
                     mtInformation, mbOK, mbOK);
}

// ---------------------------------------------------------------- notes panel

void TfrmAantekeningen::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(dbgAantekeningen, "dbgAantekeningen");
  Bind(pnlEnkel, "pnlEnkel");
  Bind(pnlAlle, "pnlAlle");
  Bind(drtAantekening, "drtAantekening");
  Bind(drtAlleAantekeningen, "drtAlleAantekeningen");
  Bind(rdbAlle, "rdbAlle");
  Bind(rdbSelectie, "rdbSelectie");
  Bind(actNieuw, "actNieuw");
  Bind(actWijzigen, "actWijzigen");
  Bind(actVerwijderen, "actVerwijderen");
  Bind(actPreview, "actPreview");
}

void TfrmAantekeningen::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  FNotes = TDMQuorvanel::Create<TdmAantekeningen>(this);
  UserName = Session() ? Session()->Username() : std::string();
  MailAllowed = Session() && Session()->HasUserRight(921);
  dbgAantekeningen->SetDataSource(FNotes->dsRemarks);
  dbgAantekeningen->SetKeyField("TM_ID");
  struct Column {
    const char *Field, *Caption;
    int Width;
  } columns[] = {{"TM_STARTDATE", "Datum / Tijd", 120},
                 {"TM_USER_ID", "Gebruiker", 110},
                 {"TM_SUBJECT", "Onderwerp", 220},
                 {"TM_SOORTACTIE_ID", "Actie", 120},
                 {"TM_ID", "", 24}};
  for (const Column &c : columns) {
    TcxGridColumn *column = dbgAantekeningen->CreateColumn();
    column->SetFieldName(c.Field);
    column->SetCaption(TranslateText(c.Caption));
    column->SetWidth(c.Width);
    column->SetEditing(false);
  }
  dbgAantekeningen->ColumnByFieldName("TM_USER_ID")->OnGetDisplayText = [this](TcxGridColumn *, int, std::string &t) {
    t = t.empty() ? t : FNotes->UserName(std::atoi(t.c_str()));
  };
  dbgAantekeningen->ColumnByFieldName("TM_SOORTACTIE_ID")->OnGetDisplayText = [this](TcxGridColumn *, int, std::string &t) {
    t = t.empty() ? t : FNotes->ActionName(std::atoi(t.c_str()));
  };
  // The icon column marks the notes that have documents.
  dbgAantekeningen->ColumnByFieldName("TM_ID")->OnGetDisplayText = [this](TcxGridColumn *, int, std::string &t) {
    t = !t.empty() && FNotes->HasDocuments(std::atoi(t.c_str())) ? "📎" : "";
  };
  dbgAantekeningen->ColumnByFieldName("TM_STARTDATE")->SetSortOrder(soDescending);
  dbgAantekeningen->View()->SetEditing(false);
  dbgAantekeningen->View()->SetGroupByBox(false);
  dbgAantekeningen->View()->SetHeaderColor(0xDACFC2);
  dbgAantekeningen->View()->OnFocusedRecordChanged = [this](TcxGridTableView *, int, int) {
    if (FNotes->qryRemarks->Active() && !FNotes->qryRemarks->IsEmpty())
      CurrentNoteId = FNotes->qryRemarks->FieldByName("TM_ID")->AsInteger();
    ShowCurrentNote();
  };
  dbgAantekeningen->OnDblClick = [this](TObject *s) { dbgAantekeningenDblClick(s); };
}

void TfrmAantekeningen::FormShow(TObject *Sender) {
  TFrmQuorvanel::FormShow(Sender);
  if (MasterId != -1 || !FNotes->qryRemarks->Active())
    SetMaster(MasterId);
}

void TfrmAantekeningen::SetMaster(int masterId) {
  MasterId = masterId;
  FNotes->OpenNotes(Origin, masterId, Session() ? Session()->UserCode() : -1);
  BuildAllNotesText();
  RelocateCurrentNote();
}

bool TfrmAantekeningen::HasNotes(int origin, int masterId) {
  if (origin + masterId == -2)
    return FNotes->qryRemarks->Active() && !FNotes->qryRemarks->IsEmpty();
  if (origin != FCountOrigin || masterId != FCountMaster) {
    FCountOrigin = origin;
    FCountMaster = masterId;
    FCount = SelectSingleValue("select count(*) from TBL_MEMO where TM_ORIGIN = :O and TM_MASTER = :M",
                               {{"O", origin}, {"M", masterId}})
                 .AsInteger();
  }
  return FCount > 0;
}

std::string TfrmAantekeningen::NoteHtml() {
  TDataSet *q = FNotes->qryRemarks;
  const std::string label = "<td style=\"font-family:Arial; font-size:9pt; font-style:italic\">";
  std::string html = "<table border=\"1\" cellpadding=\"2\" cellspacing=\"0\">";
  auto row = [&](const char *name, const std::string &value) {
    html += "<tr>" + label + PadTranslatedLabel(name) + "</td><td>: " + Escape(value) + "</td></tr>";
  };
  row("Datum / tijd", DateTimeText(q->FieldByName("TM_STARTDATE")->Value()));
  row("Gebruiker", FNotes->UserName(q->FieldByName("TM_USER_ID")->AsInteger()));
  row("Onderwerp", q->FieldByName("TM_SUBJECT")->AsString());
  row("Actie", FNotes->ActionName(q->FieldByName("TM_SOORTACTIE_ID")->AsInteger()));
  html += "</table><p style=\"font-family:Arial; font-size:11pt\">";
  const std::string memo = q->FieldByName("TM_MEMO")->AsString();
  html += Escape(tl::rtf::LooksLikeRtf(memo) ? tl::rtf::RtfToPlainText(memo) : memo);
  html += "</p><br>";
  return html;
}

void TfrmAantekeningen::PrintRecord(bool Preview) {
  TDataSet *q = FNotes->qryRemarks;
  if (!q->Active() || q->IsEmpty())
    return;
  // The texts are taken as they stand: a bracket in a note is no expression of the report.
  struct TNoteText {
    std::string Head, Body;
  };
  std::vector<TNoteText> notes;
  const auto take = [&] {
    const std::string memo = q->FieldByName("TM_MEMO")->AsString();
    notes.push_back({DateTimeText(q->FieldByName("TM_STARTDATE")->Value()) + "   " +
                         FNotes->UserName(q->FieldByName("TM_USER_ID")->AsInteger()) + "   " +
                         q->FieldByName("TM_SUBJECT")->AsString() + "   " +
                         FNotes->ActionName(q->FieldByName("TM_SOORTACTIE_ID")->AsInteger()),
                     Trim(tl::rtf::LooksLikeRtf(memo) ? tl::rtf::RtfToPlainText(memo) : memo)});
  };
  if (pnlEnkel->Visible()) {
    take();
  } else {
    const TBookmark mark = q->GetBookmark();
    for (q->Last(); !q->Bof(); q->Prior()) {
      take();
      if (q->RecNo() <= 1)
        break;
    }
    q->GotoBookmark(mark);
  }
  using namespace tl::report;
  TReport report;
  report.Title = TranslateText("Aantekeningen");
  TReportBand &header = report.AddBand(bkPageHeader, "Kop", 12);
  header.AddText(0, 0, 180, 8, "");
  header.Objects[0].Font.Size = 14;
  header.Objects[0].Font.Bold = true;
  const std::string title = Trim(TranslateText("Aantekeningen") + (RegardingText.empty() ? "" : " - " + RegardingText));
  header.Objects[0].OnPrint = [title](TReportObject &, std::string &text) { text = title; };
  TReportBand &band = report.AddBand(bkMasterData, "Aantekening", 20);
  band.AddText(0, 0, 180, 6, "");
  band.AddText(0, 7, 180, 10, "");
  band.Objects[0].Font.Bold = true;
  band.Objects[1].WordWrap = true;
  size_t at = 0;
  band.OnNeedData = [&] { return at < notes.size(); };
  band.Objects[0].OnPrint = [&](TReportObject &, std::string &text) { text = notes[at].Head; };
  band.Objects[1].OnPrint = [&](TReportObject &, std::string &text) { text = notes[at].Body; };
  band.BeforePrint = [&](TReportBand &b, bool &) {
    // Room for the whole text: a line per 95 characters and per line break.
    int lines = 1;
    int run = 0;
    for (char c : notes[at].Body) {
      if (c == '\n' || ++run > 95) {
        ++lines;
        run = 0;
      }
    }
    b.Objects[1].Height = lines * 4.6;
    b.Height = 7 + b.Objects[1].Height + 4;
  };
  band.AfterPrint = [&](TReportBand &, bool) { ++at; };
  if (Preview)
    report.ShowPreview();
  else
    report.Print();
}

void TfrmAantekeningen::ShowCurrentNote() {
  TDataSet *q = FNotes->qryRemarks;
  if (!q->Active() || q->IsEmpty()) {
    drtAantekening->SetHtml("");
    return;
  }
  drtAantekening->SetHtml(NoteHtml());
}

void TfrmAantekeningen::BuildAllNotesText() {
  TDataSet *q = FNotes->qryRemarks;
  if (!q->Active())
    return;
  // Newest first, each note in the template's layout.
  const TBookmark mark = q->GetBookmark();
  std::string html;
  for (q->Last(); !q->Bof(); q->Prior()) {
    html += NoteHtml();
    if (q->RecNo() <= 1)
      break;
  }
  drtAlleAantekeningen->SetHtml(html);
  if (!q->IsEmpty())
    q->GotoBookmark(mark);
  ShowCurrentNote();
}

void TfrmAantekeningen::RelocateCurrentNote() {
  if (!FNotes->qryRemarks->Active())
    FNotes->RefreshNotes();
  if (CurrentNoteId > 0)
    FNotes->qryRemarks->Locate("TM_ID", Variant(CurrentNoteId));
  ShowCurrentNote();
}

void TfrmAantekeningen::rdbClick(TObject *) {
  const bool all = rdbAlle->Checked();
  pnlAlle->SetVisible(all);
  pnlEnkel->SetVisible(!all);
  if (all)
    BuildAllNotesText();
  else
    ShowCurrentNote();
}

void TfrmAantekeningen::AddNote() {
  TDataSet *q = FNotes->qryRemarks;
  if (q->IsEditing())
    q->Post();
  if (MasterId < 0)
    return;
  auto *dlg = TForm::Create<TfrmAantekeningNewEdit>(this);
  dlg->chkEmail->SetVisible(MailAllowed);
  dlg->EditMode = false;
  dlg->edtDatum->SetDate(Now());
  dlg->edtGebruiker->SetText(UserName);
  dlg->SetDocuments({});
  if (dlg->ShowModal() == mrOk) {
    q->Append();
    q->FieldByName("TM_STARTDATE")->SetValue(Variant::FromDate(dlg->edtDatum->Date()));
    q->FieldByName("TM_SUBJECT")->SetAsString(Trim(dlg->edtOnderwerp->Text()));
    int dsId = -1;
    for (const auto &[id, action] : FNotes->Actions)
      if (action.first == dlg->ActionValue)
        dsId = id;
    if (dsId >= 0)
      q->FieldByName("TM_SOORTACTIE_ID")->SetAsInteger(dsId);
    q->FieldByName("TM_MEMO")->SetAsString(PlainText ? dlg->drtAantekening->Text() : dlg->drtAantekening->RichText());
    q->Post();
    const int id = FNotes->NewNoteId;
    for (const std::string &path : dlg->Documents())
      FNotes->InsertDocumentLink(id, path);
    Attachments = dlg->Documents();
    CurrentNoteId = id;
    MailNote(dlg);
  }
  dlg->Free();
  FNotes->RefreshNotes();
  BuildAllNotesText();
  RelocateCurrentNote();
}

void TfrmAantekeningen::EditNote() {
  TDataSet *q = FNotes->qryRemarks;
  if (q->IsEditing())
    q->Post();
  if (!q->Active() || q->IsEmpty()) {
    MessageDlgTitled(TranslateText("Aantekeningen"), TranslateText("Er zijn geen aantekeningen die gewijzigd kunnen worden."),
                     mtInformation, mbOK, mbOK);
    return;
  }
  const int id = q->FieldByName("TM_ID")->AsInteger();
  auto *dlg = TForm::Create<TfrmAantekeningNewEdit>(this);
  dlg->chkEmail->SetVisible(MailAllowed);
  const std::vector<std::string> oldLinks = FNotes->DocumentLinks(id);
  dlg->SetDocuments(oldLinks);
  const int dsId = q->FieldByName("TM_SOORTACTIE_ID")->IsNull() ? -1 : q->FieldByName("TM_SOORTACTIE_ID")->AsInteger();
  auto action = FNotes->Actions.find(dsId);
  dlg->ActionValue = action == FNotes->Actions.end() ? -1 : action->second.first;
  dlg->edtActie->SetText(action == FNotes->Actions.end() ? "" : action->second.second);
  dlg->EditMode = true;
  dlg->edtDatum->SetDate(q->FieldByName("TM_STARTDATE")->IsNull() ? Now() : q->FieldByName("TM_STARTDATE")->AsDateTime());
  dlg->edtGebruiker->SetText(UserName);
  dlg->edtOnderwerp->SetText(Trim(q->FieldByName("TM_SUBJECT")->AsString()));
  const std::string memo = q->FieldByName("TM_MEMO")->AsString();
  if (tl::rtf::LooksLikeRtf(memo))
    dlg->drtAantekening->SetRichText(memo);
  else
    dlg->drtAantekening->SetText(memo);
  if (dlg->ShowModal() == mrOk) {
    // The note is written only while it is as read: another user's change in between is refused
    // in the data layer's words, and nothing is overwritten.
    try {
      q->Edit();
      q->FieldByName("TM_STARTDATE")->SetValue(Variant::FromDate(dlg->edtDatum->Date()));
      q->FieldByName("TM_SUBJECT")->SetAsString(Trim(dlg->edtOnderwerp->Text()));
      int newDs = -1;
      for (const auto &[key, a] : FNotes->Actions)
        if (a.first == dlg->ActionValue)
          newDs = key;
      if (newDs >= 0)
        q->FieldByName("TM_SOORTACTIE_ID")->SetAsInteger(newDs);
      else
        q->FieldByName("TM_SOORTACTIE_ID")->Clear();
      q->FieldByName("TM_MEMO")->SetAsString(PlainText ? dlg->drtAantekening->Text() : dlg->drtAantekening->RichText());
      q->Post();
      const std::vector<std::string> newLinks = dlg->Documents();
      for (const std::string &p : newLinks)
        if (std::find(oldLinks.begin(), oldLinks.end(), p) == oldLinks.end())
          FNotes->InsertDocumentLink(id, p);
      for (const std::string &p : oldLinks)
        if (std::find(newLinks.begin(), newLinks.end(), p) == newLinks.end())
          FNotes->DeleteDocumentLink(id, p);
      Attachments = newLinks;
      MailNote(dlg);
    } catch (const Exception &e) {
      if (q->IsEditing())
        q->Cancel();
      MessageDlgTitled(TranslateText("Aantekening"), TranslateText(e.what()), mtWarning, mbOK, mbOK);
    }
  }
  dlg->Free();
  CurrentNoteId = id;
  FNotes->RefreshNotes();
  BuildAllNotesText();
  RelocateCurrentNote();
}

void TfrmAantekeningen::DeleteNote() {
  TDataSet *q = FNotes->qryRemarks;
  if (!q->Active() || q->IsEmpty()) {
    MessageDlgTitled(TranslateText("Aantekening"), TranslateText("Er zijn geen aantekeningen die verwijderd kunnen worden."),
                     mtInformation, mbOK, mbOK);
    return;
  }
  if (MessageDlgTitled(TranslateText("Aantekening"), TranslateText("Weet u zeker dat u deze aantekening wilt verwijderen?"),
                       mtConfirmation, mbYesNo, mbNo) != mrYes)
    return;
  FNotes->DeleteCurrentNote();
  BuildAllNotesText();
  RelocateCurrentNote();
}

void TfrmAantekeningen::MailNote(TfrmAantekeningNewEdit *dlg) {
  if (!dlg->chkEmail->Checked() || !dlg->chkEmail->Visible())
    return;
  std::string text = dlg->drtAantekening->Text();
  const size_t marker = text.find(TfrmAantekeningNewEdit::HistoryMarker());
  if (marker != std::string::npos)
    text = text.substr(0, marker);
  const std::string regarding = RegardingText.empty() ? TranslateText("Tamberlode") : RegardingText;
  std::string subject = Trim(dlg->edtOnderwerp->Text());
  if (Trim(dlg->edtActie->Text()).empty())
    subject = "Betr: " + regarding + "   " + TranslateText("Onderwerp: ") + subject;
  // The link is encoded: a note's text must not be read as further parts of the address.
  auto encode = [](const std::string &s) {
    static const char *hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
      if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
        out += static_cast<char>(c);
      else {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
    return out;
  };
  const std::string link = "mailto:?subject=" + encode(subject) + "&body=" + encode(text);
  if (!tl::ShellOpen(link, "", "open"))
    MessageDlgTitled(TranslateText("Aantekening"),
                     TranslateText("Er is geen e-mailprogramma ingesteld om deze aantekening mee te versturen."),
                     mtInformation, mbOK, mbOK);
}

namespace tl::crm {
void LinkNotesWindows() {
  (void)TfrmAantekeningen::StaticClass();
  (void)TfrmAantekeningNewEdit::StaticClass();
  Tdmmemotext::ShowRemarkDialog = [](Tdmmemotext *dm, std::string &text) {
    auto *dlg = TForm::Create<TFrmQuorvanelOkCancel>(Application);
    dlg->SetCaption(TranslateText(dm->Caption.empty() ? "Opmerkingen" : dm->Caption));
    dlg->SetHeader(TranslateText(dm->HeaderTitle), TranslateText(dm->HeaderText));
    auto *memo = new TMemo(dlg);
    memo->SetName("Mem_Opmerking");
    memo->SetParent(dlg);
    memo->SetAlign(alClient);
    memo->SetText(text);
    const bool ok = dlg->ShowModal() == mrOk;
    if (ok)
      text = memo->Text();
    dlg->Free();
    return ok;
  };
}
} // namespace tl::crm
