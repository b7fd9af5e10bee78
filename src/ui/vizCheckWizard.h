#pragma once
// TvizCheckWizard: a wizard for consistency checks with optional repairs. Its three steps are
// fixed: an introduction, the choice of checks (and repairs), and a summary that runs them
// behind a progress window, lists the outcome in colour and writes a rich-text report, which
// it can show in a print window after finishing. The checks themselves are check items whose
// check and repair events the owning module supplies.

#include <memory>
#include <string>
#include <vector>

#include "core/objects/un_docCheckItems.h"
#include "ui/vizWizard.h"

class TPanel;
class THtmlPanel;
class TCheckBox;
class TProgressBar;
class TTimer;
class TRichEdit;
class TActionList;
class TAction;
class TButton;

// Colour ("#" and six hexadecimal digits: red, green, blue) and weight of a line.
struct TvizLineMarkup {
  std::string Color = "#000000";
  bool Bold = false;
};

// The text in a FONT element of the colour, in <B> when bold, and a line break.
std::string HtmlResultLine(const std::string &text, bool bold, const std::string &colour);
// "#RRGGBB" as a colour-table entry: \redR\greenG\blueB in decimal.
std::string HtmlColourToRtf(const std::string &colour);
// The report document as our HTML, for showing it: the groups, bold, colour switches and
// paragraph ends that the report uses.
std::string ReportRtfToHtml(const std::string &rtf);

class TvizCheckWizard : public TvizWizard, public IdocCheckWizard {
  TL_CLASS(TvizCheckWizard, TvizWizard)
public:
  explicit TvizCheckWizard(TComponent *AOwner);
  ~TvizCheckWizard() override;

  TvizHtml *Description() { return &FDescription; }
  TdocCheckItems *CheckItems() const { return FCheckItems.get(); }

  std::string IntroductionTitle() const;
  void SetIntroductionTitle(const std::string &v);
  TvizHtml *IntroductionHtmlDescription();
  TvizHtml *IntroductionHelpDescription();
  std::string ChecksTitle() const;
  void SetChecksTitle(const std::string &v);
  TvizHtml *ChecksHtmlDescription();
  TvizHtml *ChecksHelpDescription();
  // These read and write the texts of the checks step as well; the summary step's own texts
  // come from the step definitions.
  std::string SummaryTitle() const { return ChecksTitle(); }
  void SetSummaryTitle(const std::string &v) { SetChecksTitle(v); }
  TvizHtml *SummaryHtmlDescription() { return ChecksHtmlDescription(); }
  TvizHtml *SummaryHelpDescription() { return ChecksHelpDescription(); }

  std::string OpenCaption = "Open verslag na voltooien";
  std::string CheckOKCaption = "Controle %s is geslaagd";
  std::string CheckErrorCaption = "Controle %s bevat fouten";
  std::string RepairErrorCaption = "Reparatie van fouten in controle %s is NIET geslaagd";
  std::string RepairCaption = "Repareer";
  TvizLineMarkup FontCheckOK{"#00FF00", false};
  TvizLineMarkup FontCheckError{"#FF0000", true};
  TvizLineMarkup FontRepairOK{"#00FF00", false};
  TvizLineMarkup FontRepairError{"#FF0000", true};
  TvizLineMarkup FontReportMessage{"#000000", false};
  TvizLineMarkup FontReportWarning{"#FF0000", false};
  TvizLineMarkup FontReportError{"#FF0000", true};
  std::string FReportTitle = "Verslag";
  std::string ReportPrintCaption = "&Afdrukken";
  std::string ReportOpenCaption = "&Openen...";
  std::string ReportCloseCaption = "&Sluiten";
  TShortCut ReportPrintShortCut;

  // IdocCheckWizard
  std::string ReportTitle() const override { return FReportTitle; }
  bool ReportBold(int kind) const override;

  // ---- what the pages share
  // Runs every chosen check (and its repair when it failed and one is asked for) behind the
  // progress window.
  void RunChecks();
  // The summary lines of the chosen checks, from the outcomes kept on the items.
  std::string SummaryHtml() const;
  bool AnyCheckFailed() const;
  // The report document, one line per entry.
  std::vector<std::string> ReportLines() const;
  // Writes the report to ControleResults.rtf in the temporary folder, replacing an older one.
  void WriteReport() const;
  static std::string ReportFileName();
  bool OpenReport = false;
  // Shows the report in the print window (the wizard's AfterFinish when it is to be opened).
  void ShowReport();

private:
  TvizWizardItem *Step(int depth) const;
  TvizHtml FDescription;
  std::unique_ptr<TdocCheckItems> FCheckItems;
};

// ---------------------------------------------------------------- pages

class TfrmCheckWizardInfo : public TfrmWizardForm {
  TL_CLASS(TfrmCheckWizardInfo, TfrmWizardForm)
public:
  explicit TfrmCheckWizardInfo(TComponent *AOwner) : TfrmWizardForm(AOwner) {}
  THtmlPanel *pnlInfo = nullptr;
  void frmWizardFormLoadInformation(TfrmWizardForm *Sender);

protected:
  void BindComponents() override;
};

class TfrmCheckWizardChecks : public TfrmWizardForm {
  TL_CLASS(TfrmCheckWizardChecks, TfrmWizardForm)
public:
  explicit TfrmCheckWizardChecks(TComponent *AOwner) : TfrmWizardForm(AOwner) {}
  TPanel *pnlChecks = nullptr;
  // The check box of item i (tag i) and its repair box (tag i + 2000), or nullptr.
  TCheckBox *CheckBox(int index) const;
  TCheckBox *RepairBox(int index) const;
  void frmWizardFormLoadInformation(TfrmWizardForm *Sender);
  void frmWizardFormSaveInformation(TfrmWizardForm *Sender);

protected:
  void BindComponents() override;

private:
  void LoadChecks();
  void SaveChecks();
  void CheckClick(TObject *Sender);
  std::vector<TCheckBox *> FChecks, FRepairs;
};

class TfrmCheckWizardResult : public TfrmWizardForm {
  TL_CLASS(TfrmCheckWizardResult, TfrmWizardForm)
public:
  explicit TfrmCheckWizardResult(TComponent *AOwner) : TfrmWizardForm(AOwner) {}
  THtmlPanel *pnlResults = nullptr;
  TCheckBox *chkOpen = nullptr;
  void frmWizardFormLoadInformation(TfrmWizardForm *Sender);
  void frmWizardFormSaveInformation(TfrmWizardForm *Sender);

protected:
  void BindComponents() override;
};

// ---------------------------------------------------------------- windows

class TfrmCheckWizardProgress : public TForm {
  TL_CLASS(TfrmCheckWizardProgress, TForm)
public:
  explicit TfrmCheckWizardProgress(TComponent *AOwner) : TForm(AOwner) {}
  TProgressBar *prgProgress = nullptr;
  TTimer *trmProgress = nullptr;

protected:
  void CreateComponents() override;
};

class TfrmCheckWizardPrint : public TForm {
  TL_CLASS(TfrmCheckWizardPrint, TForm)
public:
  explicit TfrmCheckWizardPrint(TComponent *AOwner) : TForm(AOwner) {}
  TRichEdit *edtReport = nullptr;
  TActionList *alPrint = nullptr;
  TAction *actPrint = nullptr, *actOpen = nullptr;
  TButton *btnPrint = nullptr, *btnOpen = nullptr, *btnClose = nullptr;
  void LoadReport(const std::string &fileName);
  void actPrintExecute(TObject *Sender);
  void actOpenExecute(TObject *Sender);

protected:
  void CreateComponents() override;
};
