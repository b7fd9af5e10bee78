#include "ui/vizCheckWizard.h"

#include <cstdlib>

#include "platform/print/Printers.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Folders.h"
#include "platform/win/VirtualKeys.h"
#include "ui/FormResources.h"
#include "ui/ResourceBinding.h"

TL_IMPLEMENT_COMPONENT(TvizCheckWizard, TvizWizard)
static const bool tl_checkwizard_registered = (RegisterClass(TvizCheckWizard::StaticClass()), true);
TL_PUBLISHED(TvizCheckWizard) {
  P.Object<TvizHtml>("Description", [](const TvizCheckWizard *w) { return const_cast<TvizCheckWizard *>(w)->Description(); });
  P.Object<TCollection>("CheckItems", [](const TvizCheckWizard *w) -> TCollection * { return w->CheckItems(); });
  P.String("IntroductionTitle", &TvizCheckWizard::IntroductionTitle, &TvizCheckWizard::SetIntroductionTitle);
  P.String("ChecksTitle", &TvizCheckWizard::ChecksTitle, &TvizCheckWizard::SetChecksTitle);
  P.String("SummaryTitle", &TvizCheckWizard::SummaryTitle, &TvizCheckWizard::SetSummaryTitle);
  P.String("OpenCaption", &TvizCheckWizard::OpenCaption, &TvizCheckWizard::OpenCaption);
  P.String("CheckOKCaption", &TvizCheckWizard::CheckOKCaption, &TvizCheckWizard::CheckOKCaption);
  P.String("CheckErrorCaption", &TvizCheckWizard::CheckErrorCaption, &TvizCheckWizard::CheckErrorCaption);
  P.String("RepairErrorCaption", &TvizCheckWizard::RepairErrorCaption, &TvizCheckWizard::RepairErrorCaption);
  P.String("RepairCaption", &TvizCheckWizard::RepairCaption, &TvizCheckWizard::RepairCaption);
  P.String("ReportTitle", &TvizCheckWizard::FReportTitle, &TvizCheckWizard::FReportTitle);
  P.String("ReportPrintCaption", &TvizCheckWizard::ReportPrintCaption, &TvizCheckWizard::ReportPrintCaption);
  P.String("ReportOpenCaption", &TvizCheckWizard::ReportOpenCaption, &TvizCheckWizard::ReportOpenCaption);
  P.String("ReportCloseCaption", &TvizCheckWizard::ReportCloseCaption, &TvizCheckWizard::ReportCloseCaption);
  P.Integer("ReportPrintShortCut", &TvizCheckWizard::ReportPrintShortCut, &TvizCheckWizard::ReportPrintShortCut)
      .TypeName = "TShortCut";
}
TL_IMPLEMENT_FORM(TfrmCheckWizardInfo, TfrmWizardForm)
TL_FORM_RESOURCE(TfrmCheckWizardInfo, frmCheckWizardInfo)
TL_PUBLISHED(TfrmCheckWizardInfo) {
  P.Method<TvizWizardFormEvent>("frmWizardFormLoadInformation", &TfrmCheckWizardInfo::frmWizardFormLoadInformation);
}
TL_IMPLEMENT_FORM(TfrmCheckWizardChecks, TfrmWizardForm)
TL_FORM_RESOURCE(TfrmCheckWizardChecks, frmCheckWizardChecks)
TL_PUBLISHED(TfrmCheckWizardChecks) {
  P.Method<TvizWizardFormEvent>("frmWizardFormLoadInformation", &TfrmCheckWizardChecks::frmWizardFormLoadInformation);
  P.Method<TvizWizardFormEvent>("frmWizardFormSaveInformation", &TfrmCheckWizardChecks::frmWizardFormSaveInformation);
}
TL_IMPLEMENT_FORM(TfrmCheckWizardResult, TfrmWizardForm)
TL_FORM_RESOURCE(TfrmCheckWizardResult, frmCheckWizardResult)
TL_PUBLISHED(TfrmCheckWizardResult) {
  P.Method<TvizWizardFormEvent>("frmWizardFormLoadInformation", &TfrmCheckWizardResult::frmWizardFormLoadInformation);
  P.Method<TvizWizardFormEvent>("frmWizardFormSaveInformation", &TfrmCheckWizardResult::frmWizardFormSaveInformation);
}
TL_IMPLEMENT_FORM(TfrmCheckWizardProgress, TForm)
TL_FORM_RESOURCE(TfrmCheckWizardProgress, frmCheckWizardProgress)
TL_IMPLEMENT_FORM(TfrmCheckWizardPrint, TForm)
TL_FORM_RESOURCE(TfrmCheckWizardPrint, frmCheckWizardPrint)
TL_PUBLISHED(TfrmCheckWizardPrint) {
  P.Method<TNotifyEvent>("actPrintExecute", &TfrmCheckWizardPrint::actPrintExecute);
  P.Method<TNotifyEvent>("actOpenExecute", &TfrmCheckWizardPrint::actOpenExecute);
}

namespace {
const char *const StepHeader = "<BR><IND x=\"20\"><B>Control</B><BR><BR>";
const char *const ReportFile = "ControleResults.rtf";

// The one progress window of a check run.
TfrmCheckWizardProgress *gProgress = nullptr;

TvizCheckWizard *CheckWizardOf(TfrmWizardForm *page) { return dynamic_cast<TvizCheckWizard *>(page->Wizard()); }

int HexByte(const std::string &colour, size_t at) {
  if (colour.size() < at + 2) return 0;
  return static_cast<int>(std::strtol(colour.substr(at, 2).c_str(), nullptr, 16));
}

std::string WithName(const std::string &format, const std::string &name) { return Format(format, {name}); }
} // namespace

// ---------------------------------------------------------------- markup

std::string HtmlResultLine(const std::string &text, bool bold, const std::string &colour) {
  std::string line = "<FONT COLOR=\"" + colour + "\">" + text + "</FONT>";
  if (bold) line = "<B>" + line + "</B>";
  return line + "<BR>";
}

std::string HtmlColourToRtf(const std::string &colour) {
  return "\\red" + std::to_string(HexByte(colour, 1)) + "\\green" + std::to_string(HexByte(colour, 3)) + "\\blue" +
         std::to_string(HexByte(colour, 5));
}

std::string ReportRtfToHtml(const std::string &rtf) {
  // Only what the report writes: groups, \b, \cfN, \par, the colour table and the header words.
  // Entry 0 of the table (before its first ";") is the automatic colour.
  std::vector<std::string> colours;
  struct State {
    bool Bold = false;
    int Colour = 0;
    bool Skip = false;
  };
  std::vector<State> stack{State{}};
  std::string html, run;
  auto flush = [&] {
    if (run.empty()) return;
    const State &s = stack.back();
    std::string piece = "<FONT COLOR=\"" + (static_cast<size_t>(s.Colour) < colours.size() ? colours[s.Colour] : std::string("#000000")) + "\">" + run + "</FONT>";
    if (s.Bold) piece = "<B>" + piece + "</B>";
    html += piece;
    run.clear();
  };
  int red = 0, green = 0, blue = 0;
  for (size_t i = 0; i < rtf.size();) {
    const char c = rtf[i];
    if (c == '{') {
      flush();
      stack.push_back(stack.back());
      ++i;
    } else if (c == '}') {
      flush();
      if (stack.size() > 1) stack.pop_back();
      ++i;
    } else if (c == '\\') {
      size_t j = i + 1;
      if (j < rtf.size() && !std::isalpha(static_cast<unsigned char>(rtf[j]))) {
        if (!stack.back().Skip) run += rtf[j];
        i = j + 1;
        continue;
      }
      std::string word;
      while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) word += rtf[j++];
      std::string num;
      if (j < rtf.size() && (rtf[j] == '-' || std::isdigit(static_cast<unsigned char>(rtf[j])))) {
        num += rtf[j++];
        while (j < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[j]))) num += rtf[j++];
      }
      if (j < rtf.size() && rtf[j] == ' ') ++j;
      const int n = num.empty() ? 0 : std::atoi(num.c_str());
      flush();
      if (word == "colortbl") stack.back().Skip = true;
      else if (word == "red") red = n;
      else if (word == "green") green = n;
      else if (word == "blue") blue = n;
      else if (word == "b") stack.back().Bold = num.empty() || n != 0;
      else if (word == "cf") stack.back().Colour = n;
      else if (word == "par") html += "<BR>";
      i = j;
    } else if (c == ';' && stack.back().Skip) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "#%02X%02X%02X", red & 0xFF, green & 0xFF, blue & 0xFF);
      colours.emplace_back(buf);
      red = green = blue = 0;
      ++i;
    } else if (c == '\r' || c == '\n') {
      ++i;
    } else {
      if (!stack.back().Skip) {
        if (c == '<') run += "&lt;";
        else if (c == '>') run += "&gt;";
        else if (c == '&') run += "&amp;";
        else run += c;
      }
      ++i;
    }
  }
  flush();
  return html;
}

// ---------------------------------------------------------------- the wizard

TvizCheckWizard::TvizCheckWizard(TComponent *AOwner)
    : TvizWizard(AOwner), FCheckItems(std::make_unique<TdocCheckItems>(this)) {
  ReportPrintShortCut = ShortCut('A', ssCtrl);
  TvizWizardItem *info = Items()->AddItem();
  info->SetName("Information");
  info->SetForm("TfrmCheckWizardInfo");
  TvizWizardItem *checks = info->Children()->AddItem();
  checks->SetName("Geef aan welke controles u wilt uitvoeren (en mogelijk ook welke reparaties)");
  checks->SetForm("TfrmCheckWizardChecks");
  TvizWizardItem *summary = checks->Children()->AddItem();
  summary->SetName("Samenvatting");
  summary->SetForm("TfrmCheckWizardResult");
  for (TvizWizardItem *step : {info, checks, summary}) step->HtmlDescription()->SetHtml(StepHeader);
  Restart = false;
  RestartShow = false;
  AfterFinish = [this](TvizWizard *) {
    if (OpenReport) ShowReport();
  };
}

TvizCheckWizard::~TvizCheckWizard() = default;

TvizWizardItem *TvizCheckWizard::Step(int depth) const {
  TvizWizardItem *step = Items()->Count() ? Items()->GetItem(0) : nullptr;
  for (int i = 0; i < depth && step; ++i) step = step->Children()->Count() ? step->Children()->GetItem(0) : nullptr;
  return step;
}

std::string TvizCheckWizard::IntroductionTitle() const { return Step(0) ? Step(0)->Name() : std::string(); }
void TvizCheckWizard::SetIntroductionTitle(const std::string &v) {
  if (Step(0)) Step(0)->SetName(v);
}
TvizHtml *TvizCheckWizard::IntroductionHtmlDescription() { return Step(0)->HtmlDescription(); }
TvizHtml *TvizCheckWizard::IntroductionHelpDescription() { return Step(0)->HelpDescription(); }
std::string TvizCheckWizard::ChecksTitle() const { return Step(1) ? Step(1)->Name() : std::string(); }
void TvizCheckWizard::SetChecksTitle(const std::string &v) {
  if (Step(1)) Step(1)->SetName(v);
}
TvizHtml *TvizCheckWizard::ChecksHtmlDescription() { return Step(1)->HtmlDescription(); }
TvizHtml *TvizCheckWizard::ChecksHelpDescription() { return Step(1)->HelpDescription(); }

bool TvizCheckWizard::ReportBold(int kind) const {
  switch (kind) {
  case 1: return FontReportMessage.Bold;
  case 2: return FontReportWarning.Bold;
  case 3: return FontReportError.Bold;
  default: return false;
  }
}

void TvizCheckWizard::RunChecks() {
  TfrmCheckWizardProgress *progress = gProgress;
  const bool own = progress == nullptr;
  if (own) {
    progress = TForm::Create<TfrmCheckWizardProgress>(nullptr);
    gProgress = progress;
  }
  auto close = [&] {
    if (!own) return;
    gProgress = nullptr;
    progress->trmProgress->SetEnabled(false);
    progress->Hide();
    progress->Free();
  };
  try {
    progress->Show();
    Application->ProcessMessages();
    for (int i = 0; i < FCheckItems->Count(); ++i) {
      TdocCheckItem *item = FCheckItems->GetItem(i);
      progress->SetCaption("Progressie - Controle: " + item->DisplayName());
      if (item->DoCheck()) {
        item->Repaired = false;
        item->CheckFailed = !item->RunCheck();
      }
      Application->ProcessMessages();
      progress->SetCaption("Progressie - Reparatie: " + item->DisplayName());
      if (item->DoCheck() && item->CheckFailed && item->DoRepair()) item->Repaired = item->RunRepair();
      Application->ProcessMessages();
    }
  } catch (...) {
    close();
    throw;
  }
  close();
}

std::string TvizCheckWizard::SummaryHtml() const {
  std::string html;
  for (int i = 0; i < FCheckItems->Count(); ++i) {
    const TdocCheckItem *item = FCheckItems->GetItem(i);
    if (!item->DoCheck()) continue;
    const std::string name = item->DisplayName();
    if (item->CheckFailed) {
      html += HtmlResultLine(WithName(CheckErrorCaption, name), FontCheckError.Bold, FontCheckError.Color);
      if (item->DoRepair()) {
        html += "<IND x=\"40\">";
        if (item->Repaired)
          html += HtmlResultLine("Fouten zijn gerepareerd", FontRepairOK.Bold, FontRepairOK.Color);
        else
          html += HtmlResultLine(WithName(RepairErrorCaption, name), FontRepairError.Bold, FontRepairError.Color);
      }
    } else {
      html += HtmlResultLine(WithName(CheckOKCaption, name), FontCheckOK.Bold, FontCheckOK.Color);
    }
    html += "<BR>";
  }
  return html;
}

bool TvizCheckWizard::AnyCheckFailed() const {
  for (int i = 0; i < FCheckItems->Count(); ++i) {
    const TdocCheckItem *item = FCheckItems->GetItem(i);
    if (item->DoCheck() && item->CheckFailed) return true;
  }
  return false;
}

std::vector<std::string> TvizCheckWizard::ReportLines() const {
  std::vector<std::string> lines{"{\\rtf\\ansi", "{\\colortbl;"};
  for (const TvizLineMarkup *m : {&FontReportMessage, &FontReportWarning, &FontReportError})
    lines.push_back(HtmlColourToRtf(m->Color) + ";");
  lines.emplace_back("}");
  for (int i = 0; i < FCheckItems->Count(); ++i) {
    const TdocCheckItem *item = FCheckItems->GetItem(i);
    if (!item->DoCheck()) continue;
    auto report = item->GetReport();
    for (int l = 0; l < report->Count(); ++l) lines.push_back(report->Strings(l));
  }
  lines.emplace_back("}");
  return lines;
}

std::string TvizCheckWizard::ReportFileName() { return IncludeTrailingPathDelimiter(tl::GetTempFolder()) + ReportFile; }

void TvizCheckWizard::WriteReport() const {
  TStringList doc;
  for (const std::string &line : ReportLines()) doc.Add(line);
  doc.SaveToFile(ReportFileName());
}

void TvizCheckWizard::ShowReport() {
  auto *frm = TForm::Create<TfrmCheckWizardPrint>(nullptr);
  try {
    frm->SetCaption(FReportTitle + " " + Title);
    frm->actPrint->SetCaption(ReportPrintCaption);
    frm->actPrint->SetShortCut(ReportPrintShortCut);
    frm->actOpen->SetCaption(ReportOpenCaption);
    frm->btnClose->SetCaption(ReportCloseCaption);
    frm->LoadReport(ReportFileName());
    frm->ShowModal();
  } catch (...) {
    frm->Free();
    throw;
  }
  frm->Free();
}

// ---------------------------------------------------------------- pages

void TfrmCheckWizardInfo::BindComponents() { Bind(pnlInfo, "pnlInfo"); }

void TfrmCheckWizardInfo::frmWizardFormLoadInformation(TfrmWizardForm *) {
  if (TvizCheckWizard *w = CheckWizardOf(this)) w->Description()->AssignTo(pnlInfo);
}

void TfrmCheckWizardChecks::BindComponents() { Bind(pnlChecks, "pnlChecks"); }

void TfrmCheckWizardChecks::frmWizardFormLoadInformation(TfrmWizardForm *) { LoadChecks(); }
void TfrmCheckWizardChecks::frmWizardFormSaveInformation(TfrmWizardForm *) { SaveChecks(); }

TCheckBox *TfrmCheckWizardChecks::CheckBox(int index) const {
  return index >= 0 && index < static_cast<int>(FChecks.size()) ? FChecks[index] : nullptr;
}
TCheckBox *TfrmCheckWizardChecks::RepairBox(int index) const {
  return index >= 0 && index < static_cast<int>(FRepairs.size()) ? FRepairs[index] : nullptr;
}

void TfrmCheckWizardChecks::LoadChecks() {
  TvizCheckWizard *w = CheckWizardOf(this);
  if (!w) return;
  TdocCheckItems *items = w->CheckItems();
  FChecks.assign(items->Count(), nullptr);
  FRepairs.assign(items->Count(), nullptr);
  int repairsAbove = 0, right = 0, bottom = 0;
  auto place = [&](TCheckBox *box, int left, int top) {
    const int width = Canvas()->TextWidth(box->Caption()) + 20;
    box->SetBounds(left, top, width, 17);
    right = std::max(right, left + width);
    bottom = std::max(bottom, top + 17);
  };
  for (int i = 0; i < items->Count(); ++i) {
    TdocCheckItem *item = items->GetItem(i);
    auto *box = new TCheckBox(this);
    box->SetParent(pnlChecks);
    box->SetCaption(item->DisplayName());
    box->SetChecked(item->DoCheck());
    box->SetTag(i);
    box->OnClick = [this](TObject *s) { CheckClick(s); };
    const int top = (repairsAbove + i) * 30 + 10;
    place(box, 10, top);
    FChecks[i] = box;
    if (item->CanRepair()) {
      auto *repair = new TCheckBox(this);
      repair->SetParent(pnlChecks);
      repair->SetCaption(w->RepairCaption);
      repair->SetEnabled(item->DoCheck());
      repair->SetChecked(item->DoRepair());
      repair->SetTag(i + 2000);
      place(repair, 30, top + 20);
      FRepairs[i] = repair;
      ++repairsAbove;
    }
  }
  pnlChecks->SetBounds(0, 0, right + 10, bottom + 10);
}

void TfrmCheckWizardChecks::CheckClick(TObject *Sender) {
  auto *box = dynamic_cast<TCheckBox *>(Sender);
  if (!box || box->Tag() >= 1000) return;
  if (TCheckBox *repair = RepairBox(static_cast<int>(box->Tag()))) {
    repair->SetEnabled(box->Checked());
    if (!box->Checked()) repair->SetChecked(false);
  }
}

void TfrmCheckWizardChecks::SaveChecks() {
  TvizCheckWizard *w = CheckWizardOf(this);
  if (!w) return;
  TdocCheckItems *items = w->CheckItems();
  for (int i = 0; i < items->Count() && i < static_cast<int>(FChecks.size()); ++i) {
    TdocCheckItem *item = items->GetItem(i);
    item->SetDoCheck(FChecks[i]->Checked());
    if (item->CanRepair() && FRepairs[i]) item->SetDoRepair(FRepairs[i]->Checked());
  }
}

void TfrmCheckWizardResult::BindComponents() {
  Bind(chkOpen, "chkOpen");
  Bind(pnlResults, "pnlResults");
}

void TfrmCheckWizardResult::frmWizardFormLoadInformation(TfrmWizardForm *) {
  TvizCheckWizard *w = CheckWizardOf(this);
  if (!w) return;
  // Reached by a direct move the checks do not run: the lines show the kept outcomes.
  if (w->NavigationState() == wnNext) w->RunChecks();
  chkOpen->SetCaption(w->OpenCaption);
  pnlResults->SetHTMLText(w->SummaryHtml());
  chkOpen->SetChecked(w->AnyCheckFailed());
}

void TfrmCheckWizardResult::frmWizardFormSaveInformation(TfrmWizardForm *) {
  TvizCheckWizard *w = CheckWizardOf(this);
  if (!w) return;
  w->OpenReport = chkOpen->Checked();
  w->WriteReport();
}

// ---------------------------------------------------------------- windows

void TfrmCheckWizardProgress::CreateComponents() {
  tl::ui::LoadFormResources(this);
  tl::ui::BindComponent(this, prgProgress, "prgProgress");
  tl::ui::BindComponent(this, trmProgress, "trmProgress");
  prgProgress->SetMin(0);
  prgProgress->SetMax(100);
  prgProgress->SetStep(1);
  trmProgress->SetInterval(100);
  trmProgress->OnTimer = [this](TObject *) {
    if (prgProgress->Position() >= prgProgress->Max())
      prgProgress->SetPosition(prgProgress->Min());
    else
      prgProgress->StepIt();
    Application->ProcessMessages();
  };
}

void TfrmCheckWizardPrint::CreateComponents() {
  tl::ui::LoadFormResources(this);
  tl::ui::BindComponent(this, edtReport, "edtReport");
  tl::ui::BindComponent(this, alPrint, "alPrint");
  tl::ui::BindComponent(this, actPrint, "actPrint");
  tl::ui::BindComponent(this, actOpen, "actOpen");
  tl::ui::BindComponent(this, btnPrint, "btnPrint");
  tl::ui::BindComponent(this, btnOpen, "btnOpen");
  tl::ui::BindComponent(this, btnClose, "btnClose");
}

void TfrmCheckWizardPrint::LoadReport(const std::string &fileName) {
  TStringList doc;
  doc.LoadFromFile(fileName);
  edtReport->SetHtml(ReportRtfToHtml(doc.Text()));
}

void TfrmCheckWizardPrint::actPrintExecute(TObject *) {
  TPrinter *printer = Printer();
  printer->SetTitle(Caption());
  printer->BeginDoc();
  TCanvas *c = printer->Canvas();
  const int lineHeight = c->TextHeight("Ag") + 4;
  int y = 0;
  for (int i = 0; i < edtReport->Lines()->Count(); ++i) {
    if (y + lineHeight > printer->PageHeight()) {
      printer->NewPage();
      y = 0;
    }
    c->TextOut(0, y, edtReport->Lines()->Strings(i));
    y += lineHeight;
  }
  printer->EndDoc();
}

void TfrmCheckWizardPrint::actOpenExecute(TObject *) {
  // The program registered for rich-text files shows it; its failure is not reported.
  tl::ShellOpen(TvizCheckWizard::ReportFileName(), "", "open");
}
