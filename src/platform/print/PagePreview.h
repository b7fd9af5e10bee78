#pragma once
// What every page preview window shares: a tool bar of buttons along the top, the page painted
// below it one at a time, paging and zoom kept within the pages there are, and the buttons that
// step through the pages enabled only where there is a page to step to. A preview adds its own
// buttons and says how many pages there are and how one is painted.

#include <functional>
#include <string>

#include "platform/vcl/Forms.h"

class TButton;
class TEdit;
class TLabel;
class TPaintBox;
class TPanel;

namespace tl::print {

class TPagePreviewForm : public TForm {
  TL_CLASS(TPagePreviewForm, TForm)
public:
  TPanel *pnlTools = nullptr;
  TButton *btnFirst = nullptr, *btnPrior = nullptr, *btnNext = nullptr, *btnLast = nullptr;
  TButton *btnZoomIn = nullptr, *btnZoomOut = nullptr, *btnPrint = nullptr, *btnClose = nullptr;
  TLabel *lblPage = nullptr;
  TPaintBox *pbPage = nullptr;

  int PageIndex() const { return FPage; }
  int Zoom() const { return FZoom; }
  // Within the pages there are (the first when there are none), then shown.
  void SetPage(int p);
  // Within 10 to 400 percent, then shown.
  void SetZoom(int z);

protected:
  TPagePreviewForm(TComponent *AOwner, int zoom) : TForm(AOwner), FZoom(zoom) {}
  virtual int PageCount() const = 0;
  virtual void PaintPage() = 0;
  // Shows the page number and enables the buttons; a preview adds its own after calling it.
  virtual void UpdateState();

  // The tool bar, then its buttons and edits from left to right with gap between them.
  void BeginToolBar(int gap);
  void AddButton(TButton *&b, const char *name, const std::string &caption, int width, std::function<void()> onClick,
                 bool withHint = false);
  void AddEdit(TEdit *&e, const char *name, int width);
  // The page label after the last button, and the painting area below the bar.
  void EndToolBar(int labelGap, int labelWidth);
  // The grey around the page; false when there is no page to paint.
  bool PaintBackground();

  int FPage = 0;
  int FZoom;

private:
  int FX = 4, FGap = 4;
};

} // namespace tl::print
