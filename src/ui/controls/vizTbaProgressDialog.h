#pragma once
// TvizTbaProgressDialog: the small progress window of long runs all over the program, a bar
// under a panel of HTML text. The window exists only while the component is visible; every
// update repaints it at once, so a run on the GUI thread still sees it advance.
//
//   TvizTbaProgressDialog dlg(nullptr);
//   dlg.SetMax(rows); dlg.SetCaption("Export"); dlg.HTMLText()->SetHtml("<B>Export uren</B>");
//   dlg.Show();  for (...) dlg.SetProgress(i);  dlg.Close();

#include <memory>
#include <string>

#include "platform/vcl/Forms.h"
#include "ui/vizHtml.h"

class THtmlPanel;
class TPanel;
class TProgressBar;
class TTimer;

class TProgressForm : public TForm {
  TL_CLASS(TProgressForm, TForm)
public:
  explicit TProgressForm(TComponent *AOwner) : TForm(AOwner) {}
  THtmlPanel *pnlText = nullptr;
  TPanel *Panel = nullptr;
  TProgressBar *Bar = nullptr;
  // The window's height follows the text panel and the bar panel.
  void FitHeight();

protected:
  void CreateComponents() override;
};

// The version text that own components publish as About; never stored.
class TvizAbout {
public:
  explicit TvizAbout(std::string version) : FVersion(std::move(version)) {}
  const std::string &Version() const { return FVersion; }

private:
  std::string FVersion;
};

class TvizTbaProgressDialog : public TComponent {
  TL_CLASS(TvizTbaProgressDialog, TComponent)
public:
  explicit TvizTbaProgressDialog(TComponent *AOwner);
  ~TvizTbaProgressDialog() override;

  const std::string &Caption() const { return FCaption; }
  void SetCaption(const std::string &v);
  TvizHtml *HTMLText() { return &FHTMLText; }
  void SetHTMLText(const TvizHtml &v) { FHTMLText.Assign(v); }
  int Min() const { return FMin; }
  void SetMin(int v) { FMin = v; }
  int Max() const { return FMax; }
  void SetMax(int v) { FMax = v; }
  int Progress() const { return FProgress; }
  void SetProgress(int Value);
  int Step() const { return FStep; }
  void SetStep(int v) { FStep = v; }
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition v) { FPosition = v; }
  int Left() const { return FLeft; }
  void SetLeft(int v) { FLeft = v; }
  int Top() const { return FTop; }
  void SetTop(int v) { FTop = v; }
  int Width() const { return FWidth; }
  void SetWidth(int v) { FWidth = v; }
  int Height() const { return FHeight; }
  void SetHeight(int v) { FHeight = v; }
  bool StayOnTop() const { return FStayOnTop; }
  void SetStayOnTop(bool v) { FStayOnTop = v; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool v) { FScaled = v; }
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor v);
  TColor Color() const { return FColor; }
  void SetColor(TColor v);
  const std::string &Hint() const { return FHint; }
  void SetHint(const std::string &v);
  bool Autorun() const { return FAutorun; }
  void SetAutorun(bool v) { FAutorun = v; }
  bool Visible() const { return FForm != nullptr; }
  void SetVisible(bool v);
  const TvizAbout &About() const { return FAbout; }

  void Show();
  void Close();
  // The window while visible, else none.
  TProgressForm *Form() const { return FForm; }

private:
  void TimerTick(TObject *Sender);
  void Repaint();
  std::string FCaption;
  TvizHtml FHTMLText;
  int FMin = 0, FMax = 100, FProgress = 0, FStep = 10;
  TPosition FPosition = poScreenCenter;
  int FLeft = 200, FTop = 180, FWidth = 500, FHeight = 0;
  bool FStayOnTop = true, FScaled = true;
  TCursor FCursor = crHourGlass;
  TColor FColor = clBlack;
  std::string FHint;
  bool FAutorun = false;
  bool FUp = true;
  TProgressForm *FForm = nullptr;
  std::unique_ptr<TTimer> FTimer;
  TvizAbout FAbout{"1.2"};
};
