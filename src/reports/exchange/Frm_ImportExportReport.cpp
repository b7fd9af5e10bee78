#include "reports/exchange/Frm_ImportExportReport.h"

#include "core/objects/docMessage.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/QVSession.h"
#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"
#include "platform/grid/dxDBGrid.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/TypInfo.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "reports/data/DM_QVReport.h"
#include "reports/exchange/ReportExchange.h"
#include "ui/FormResources.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TfrmImportExportReport, TfrmVRNOWizardForm)
TL_FORM_RESOURCE(TfrmImportExportReport, Frm_ImportExportReport)
TL_PUBLISHED(TfrmImportExportReport) {
  P.Method<TNotifyEvent>("FormCreate", &TfrmImportExportReport::FormCreate);
  P.Method<TNotifyEvent>("rgActionsClick", &TfrmImportExportReport::rgActionsClick);
  P.Method<TNotifyEvent>("edtFileNameChange", &TfrmImportExportReport::edtFileNameChange);
  P.Method<TNotifyEvent>("btnNextClick", &TfrmImportExportReport::btnNextClick);
  P.Method<TNotifyEvent>("btnPrevClick", &TfrmImportExportReport::btnPrevClick);
  P.Method<TNotifyEvent>("btnVooltoinenClick", &TfrmImportExportReport::btnVooltoinenClick);
  P.Method<TNotifyEvent>("Timer1Timer", &TfrmImportExportReport::Timer1Timer);
}

namespace {

void Inform(const std::string &text) { tl::db::Tell(tl::db::ApplicationTitle(), TranslateText(text), 2); }

// The report grid's columns: what a user chooses a report by; ids, blobs and planning columns stay hidden.
const std::pair<const char *, const char *> kReportColumns[] = {
    {"WFD_DESCRIPTION", "Omschrijving"}, {"DOCUMENTCLASS", "Documentklasse"}, {"WFD_FROM", "Van"},
    {"WFD_TO", "Tot"}, {"WFD_KIND", "Soort"}, {"WFD_OWNER_OF", "Eigenaar van"}, {"WFD_DOCREFNR", "Documentreferentie"},
    {"WFD_FILTER", "Filter"}, {"WFD_ORDER", "Sortering"}, {"WFD_SUBCODE", "Subcode"}, {"WFD_PARAMS", "Parameters"},
    {"WFD_REPORTORDER", "Volgorde"}, {"WFD_GROUP", "Groep"}, {"WFD_OWNED_BY", "Eigendom van"},
    {"WFD_DATE_INSERTED", "Ingevoegd"}, {"WFD_DATE_MODIFIED", "Gewijzigd"}};
const std::pair<const char *, const char *> kDescColumns[] = {
    {"DS_GROUP", "Groep"}, {"DS_VALUE", "Waarde"}, {"DS_DESCRIPTION", "Omschrijving"}, {"DS_PROJECT", "Project"},
    {"DS_PROJ_ID", "Project id"}, {"DS_SHORTDESCRIPTION", "Korte omschrijving"}, {"DS_FIELDNAME", "Veldnaam"},
    {"DS_OVERRULE", "Overrule"}};

template <size_t N>
TdxDBGrid *MakeGrid(TComponent *owner, TWinControl *parent, const std::string &name, TDataSource *source,
                    const std::pair<const char *, const char *> (&columns)[N]) {
  auto *grid = new TdxDBGrid(owner);
  grid->SetName(name);
  grid->SetParent(parent);
  grid->SetAlign(alClient);
  grid->SetDataSource(source);
  for (auto &[field, caption] : columns) {
    auto *c = grid->CreateColumn();
    c->SetFieldName(field);
    c->SetCaption(TranslateText(caption));
  }
  grid->View()->SetEditing(false);
  grid->View()->SetIncSearchOption(true);
  return grid;
}

} // namespace

TfrmImportExportReport::TfrmImportExportReport(TComponent *AOwner) : TfrmVRNOWizardForm(AOwner) {
  // The file name edit of the resource is read by its class name.
  RegisterClass(TFilenameEdit::StaticClass());
}

void TfrmImportExportReport::BindComponents() {
  TfrmVRNOWizardForm::BindComponents();
  Bind(pgcWizard, "pgcWizard");
  Bind(tsSelectAction, "tsSelectAction");
  Bind(tsSelectReports, "tsSelectReports");
  Bind(tsDesc, "tsDesc");
  Bind(rgActions, "rgActions");
  Bind(edtFileName, "edtFileName");
  Bind(pnlOverwrite, "pnlOverwrite");
  Bind(Label1, "Label1");
  Bind(lblReportName, "lblReportName");
  Bind(lblExists, "lblExists");
  Bind(lblNewName, "lblNewName");
  Bind(edNewName, "edNewName");
  Bind(cbOverwrite, "cbOverwrite");
  Bind(lblRepExists, "lblRepExists");
  Bind(memMessages, "memMessages");
  Bind(btnPrev, "btnPrev");
  Bind(btnNext, "btnNext");
  Bind(btnVooltoinen, "btnVooltoinen");
  Bind(btnAfsluiten, "btnAfsluiten");
  Bind(Timer1, "Timer1");
  Timer1->SetEnabled(false);
  Timer1->SetInterval(500);
  Timer1->OnTimer = [this](TObject *sender) { Timer1Timer(sender); };

  // The file dialog has no filter and no default extension: exchange files go by any name.
  edtFileName->SetFilter("");
  rgActions->Items()->Add(TranslateText("Exporteer rapport(en)"));
  rgActions->Items()->Add(TranslateText("Importeer rapport(en)"));

  tblWFD = new TUniQvQuery(this);
  tblWFD->SetName("tblWFD");
  tblWFD->SetDatabaseName(DefaultDatabaseName);
  tblWFD->SQL()->SetText("select * from TBL_WORKFLOW_DESC where upper(DOCUMENTCLASS) like 'TDM%'");
  kbmReports = new TkbmMemTable(this);
  kbmReports->SetName("kbmReports");
  dsReports = new TDataSource(this);
  dsReports->SetName("dsReports");
  dsReports->SetDataSet(kbmReports);
  tblDesc = new TUniQvQuery(this);
  tblDesc->SetName("tblDesc");
  tblDesc->SetDatabaseName(DefaultDatabaseName);
  tblDesc->SQL()->SetText("select * from TBL_DESCRIPTIONS where DS_VALUE = :V and DS_GROUP = 'RPGRP'");
  dsDesc = new TDataSource(this);
  dsDesc->SetName("dsDesc");
  dsDesc->SetDataSet(tblDesc);
  isQry = new TUniQvQuery(this);
  isQry->SetName("isQry");
  isQry->SetDatabaseName(DefaultDatabaseName);
  grdReports = MakeGrid(this, tsSelectReports, "grdReports", dsReports, kReportColumns);
  grdDesc = MakeGrid(this, tsDesc, "grdDesc", dsDesc, kDescColumns);
}

void TfrmImportExportReport::FormCreate(TObject *Sender) {
  frmWizardFormCreate(Sender);
  rgActions->SetItemIndex(0);
  rgActionsClick(rgActions);
}

void TfrmImportExportReport::SetButtons(bool back, bool next, bool finish) {
  btnPrev->SetEnabled(back);
  btnNext->SetEnabled(next);
  btnVooltoinen->SetEnabled(finish);
}

// ---------------------------------------------------------------- showing

void TfrmImportExportReport::Prepare() {
  pgcWizard->SetActivePage(tsSelectAction);
  SetButtons(false, rgActions->ItemIndex() != 1, rgActions->ItemIndex() == 1);
  tblWFD->Open();
  if (kbmReports->Active()) kbmReports->Close();
  kbmReports->CreateTableAs(tblWFD);
  kbmReports->Open();
  // Only reports of a registered report module can travel: the others have no module to run them.
  for (tblWFD->First(); !tblWFD->Eof(); tblWFD->Next()) {
    const TMetaClass *meta = GetClass(Trim(tblWFD->FieldByName("DOCUMENTCLASS")->AsString()));
    if (!meta || !meta->InheritsFrom(TDMQVReport::StaticClass()))
      continue;
    kbmReports->Append();
    for (int i = 0; i < tblWFD->FieldCount(); ++i) {
      TField *from = tblWFD->Fields()[i];
      if (from->IsNull()) continue;
      if (TField *to = kbmReports->FindField(from->FieldName())) to->SetValue(from->Value());
    }
    kbmReports->Post();
  }
  kbmReports->First();
  lblReportName->SetCaption("");
  lblExists->SetCaption("");
  FPrepared = true;
}

int TfrmImportExportReport::ShowWizard() { return ShowModal(); }

int TfrmImportExportReport::ShowModal() {
  Prepare();
  const int result = TfrmVRNOWizardForm::ShowModal();
  tblWFD->Close();
  return result;
}

// ---------------------------------------------------------------- the pages

void TfrmImportExportReport::rgActionsClick(TObject *) {
  if (rgActions->ItemIndex() == 0) {
    edtFileName->SetTop(80);
    edtFileName->SetVisible(true);
    SetButtons(btnPrev->Enabled(), true, false);
    pnlOverwrite->SetVisible(false);
  } else if (rgActions->ItemIndex() == 1) {
    edtFileName->SetTop(135);
    edtFileName->SetVisible(true);
    SetButtons(false, false, true);
    pnlOverwrite->SetVisible(true);
    const std::string file = edtFileName->FileName();
    if (!file.empty() && FileExists(file)) ShowFileInfo(file);
  }
}

void TfrmImportExportReport::edtFileNameChange(TObject *) {
  const std::string typed = edtFileName->Text();
  const std::string clean = StringReplace(typed, "\"", "", rfReplaceAll);
  if (clean != typed) {
    edtFileName->SetText(clean); // runs this handler again with the clean name
    return;
  }
  if (rgActions->ItemIndex() == 1 && !clean.empty() && FileExists(clean)) ShowFileInfo(clean);
}

void TfrmImportExportReport::btnNextClick(TObject *) {
  if (pgcWizard->ActivePage() == tsSelectAction) {
    if (edtFileName->FileName().empty()) {
      Inform("Een bestandsnaam moet worden verstrekt");
      return;
    }
    pgcWizard->SetActivePage(tsSelectReports);
    SetButtons(true, true, false);
  } else if (pgcWizard->ActivePage() == tsSelectReports) {
    pgcWizard->SetActivePage(tsDesc);
    SetButtons(true, false, true);
    const std::string kind = kbmReports->IsEmpty() ? std::string() : kbmReports->FieldByName("WFD_KIND")->AsString();
    tblDesc->Close();
    tblDesc->ParamByName("V")->SetAsString(kind);
    tblDesc->Open();
    tblDesc->Locate("DS_VALUE", Variant(kind));
  }
}

void TfrmImportExportReport::btnPrevClick(TObject *) {
  if (pgcWizard->ActivePage() == tsSelectReports) {
    pgcWizard->SetActivePage(tsSelectAction);
    SetButtons(false, true, false);
  } else if (pgcWizard->ActivePage() == tsDesc) {
    pgcWizard->SetActivePage(tsSelectReports);
    SetButtons(true, true, false);
  }
}

void TfrmImportExportReport::btnVooltoinenClick(TObject *) {
  Timer1->SetEnabled(true);
  if (rgActions->ItemIndex() == 0) {
    ExportReport();
    return;
  }
  if (!cbOverwrite->Checked() && ReportExistsFlag) {
    Inform("Het rapport bestaat reeds in de administratie. Geef een nieuwe naam op of klik op overschrijven.");
    return;
  }
  try {
    const long long id =
        ImportReportFile(edtFileName->FileName(), memMessages->Lines(), -1, cbOverwrite->Checked(), edNewName->Text());
    // An imported script runs only once a user with the right to design reports accepted it.
    if (memMessages->Lines()->IndexOf("The report's script awaits acceptance") >= 0) {
      TQVSessionList *sessions = GetSessionList();
      TQVSession *session = sessions ? sessions->CurrentSession() : nullptr;
      if (session && session->HasActivity(kReportDesignActivity)) {
        if (tl::db::Tell(tl::db::ApplicationTitle(),
                         TranslateText("Het rapport bevat een script. Het script wordt pas uitgevoerd als u de import "
                                       "accepteert. Wilt u het script accepteren?"),
                         3) == awYes) {
          tl::reports::AcceptImportedReportScript(id);
          memMessages->Lines()->Add("The report's script was accepted");
        }
      } else {
        Inform("Het rapport bevat een script. Een gebruiker met het recht om rapporten te ontwerpen moet de import "
               "accepteren voordat het script wordt uitgevoerd.");
      }
    }
  } catch (const std::exception &e) {
    // Nothing of the file was installed; the log and the message say why.
    memMessages->Lines()->Add(e.what());
    tl::db::Tell(tl::db::ApplicationTitle(), e.what(), 0);
  }
}

void TfrmImportExportReport::Timer1Timer(TObject *) {
  if (!edtFileName->FileName().empty()) {
    std::string name, group;
    ReadReportInfo(edtFileName->FileName(), name, group);
    const std::string stored = edNewName->Text().empty() ? name : edNewName->Text();
    ReportExistsFlag = ReportExists(stored, group);
    lblRepExists->SetVisible(ReportExistsFlag);
  }
  Timer1->SetEnabled(false);
}

// ---------------------------------------------------------------- the work

long long TfrmImportExportReport::ImportReportFile(const std::string &FileName, TStrings *Log, int ReportOrder,
                                                   bool Overwrite, const std::string &NewName) {
  return tl::reports::ImportReportFile(FileName, Log, ReportOrder, Overwrite, NewName);
}

void TfrmImportExportReport::ReadReportInfo(const std::string &FileName, std::string &Name, std::string &Group) {
  tl::reports::ReadReportInfo(FileName, Name, Group);
}

bool TfrmImportExportReport::ReportExists(const std::string &Name, const std::string &Group) {
  return tl::reports::ReportExists(Name, Group);
}

int TfrmImportExportReport::NextReportTabValue() { return tl::reports::NextReportTabValue(); }

void TfrmImportExportReport::ExportReport() {
  TStrings *log = memMessages->Lines();
  log->Clear();
  const std::string file = edtFileName->FileName();
  if (FileExists(file)) {
    const int answer = tl::db::Tell(tl::db::ApplicationTitle(),
                                    TranslateText("Het bestand bestaat. Wilt u het bestand overschrijven?"), 3);
    if (answer != awYes) {
      pgcWizard->SetActivePage(tsSelectAction);
      SetButtons(false, true, false);
      log->Add("Choose another file for export!");
      return;
    }
  }
  if (kbmReports->IsEmpty())
    return;
  // The old file is replaced only by a whole new one.
  tl::reports::ExportReportFile(file, kbmReports, tblDesc, log);
}

void TfrmImportExportReport::ShowFileInfo(const std::string &FileName) {
  try {
    std::string name, group;
    ReadReportInfo(FileName, name, group);
    lblReportName->SetHint(name);
    std::string caption = name;
    if (Canvas()->TextWidth(name) > 185) {
      while (!caption.empty() && Canvas()->TextWidth(caption + "...") >= 186) caption.pop_back();
      caption = Trim(caption) + "...";
    }
    lblReportName->SetCaption(caption);
    lblExists->SetLeft(lblReportName->Left() + lblReportName->Width() + 5);
    if (!name.empty()) {
      ReportExistsFlag = ReportExists(name, group);
      lblExists->SetCaption(TranslateText(ReportExistsFlag ? "bestaat in de administratie" : "bestaat niet in de administratie"));
      lblExists->Font()->SetColor(ReportExistsFlag ? clRed : clBlack);
    } else {
      lblExists->SetCaption("");
    }
    Label1->Font()->SetColor(clBlack);
    Label1->SetCaption(TranslateText("Rapport"));
    lblReportName->SetVisible(true);
    lblExists->SetVisible(true);
  } catch (const std::exception &) {
    Label1->Font()->SetColor(clRed);
    Label1->SetCaption("Error geting report name(Corrupted Report)");
    lblReportName->SetVisible(false);
    lblExists->SetVisible(false);
  }
}
