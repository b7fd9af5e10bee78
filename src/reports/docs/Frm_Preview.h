#pragma once
// "Afdrukvoorbeeld": the preview of one printable document. The page stands in a preview
// control inside the scroll area; the user pages (the page buttons repeat while held), goes to
// a typed page, zooms, styles the active text block, exports the grid, edits the layout with
// the toolset, prints through a print copy of the document, and is asked to save changes when
// the window closes. TFrmToolset is the small palette that drops labels, rich-text blocks and
// shapes onto the document's main area.

#include <string>
#include <vector>

#include "platform/vcl/Controls.h"
#include "ui/Frm_Quorvanel.h"

class TQvDocument;
class TIfProjectDoc;
class TScaledPanel;
class TToolBar;
class TToolButton;
class TAction;
class TActionList;
class TComboBox;
class TPanel;
class TMaskEdit;
class TScrollBox;
class TTimer;
class TSaveDialog;
class TButton;
class TTextAttributes;

// Gives a control the size of a page: 0 portrait 850 x 1220, 1 landscape 1220 x 850.
void SetPageSize(TControl *Control, int Orientation);

class TQVPreviewControl : public TCustomControl {
  TL_CLASS(TQVPreviewControl, TCustomControl)
public:
  explicit TQVPreviewControl(TComponent *AOwner);
  double Scale = 1.0;
  std::vector<TControl *> Pages;
  void NextPage();
  void PreviousPage();
  void GoToPage(int Index);
  int CurrentPage();
  void ZoomIn();
  void ZoomOut();
  // The font boxes hand their choice here; nothing changes in the document.
  void SetFontName(const std::string &Name) {}
  void SetFontHeight(int Height) {}

private:
  TIfProjectDoc *Document();
  void ScaleChildren(int Numerator, int Denominator);
};

class TFrmToolset : public TFrmQuorvanel {
  TL_CLASS(TFrmToolset, TFrmQuorvanel)
public:
  explicit TFrmToolset(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr, *Button5 = nullptr;
  TScaledPanel *Panel = nullptr;
  void AttachTo(TScaledPanel *APanel);
  void Button1Click(TObject *Sender);
  void Button2Click(TObject *Sender) {}
  void Button3Click(TObject *Sender) {}
  void Button4Click(TObject *Sender);
  void Button5Click(TObject *Sender);

protected:
  void CreateComponents() override;

private:
  void Place(TControl *Control);
};

class TFrmPreview : public TFrmQuorvanel {
  TL_CLASS(TFrmPreview, TFrmQuorvanel)
public:
  explicit TFrmPreview(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

  TToolBar *ToolBar1 = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *ActPrintCurrent = nullptr, *ActSetupPrinter = nullptr, *ActHtml = nullptr, *ActXLS = nullptr;
  TAction *ActPrevPage = nullptr, *ActNextPage = nullptr, *ActScaleUp = nullptr, *ActScaleDown = nullptr;
  TToolButton *ToolButton1 = nullptr, *ToolButton6 = nullptr, *ToolButton7 = nullptr;
  TToolButton *BoldButton = nullptr, *ItalicButton = nullptr, *UnderlineButton = nullptr;
  TToolButton *ToolButton15 = nullptr, *ToolButton17 = nullptr, *ToolButton16 = nullptr;
  TToolButton *ToolButton12 = nullptr, *ToolButton18 = nullptr;
  TComboBox *cmbFonts = nullptr, *cmbFontHeight = nullptr;
  TPanel *Panel1 = nullptr;
  TMaskEdit *MskPagenum = nullptr;
  TScrollBox *ClientArea = nullptr;
  TTimer *TmrNext = nullptr, *TmrPrev = nullptr;
  TSaveDialog *SaveDialog = nullptr;

  TQvDocument *Document = nullptr;
  TQVPreviewControl *PreviewControl = nullptr;
  TFrmToolset *Toolset = nullptr;

  // Shows a document: parented into the preview control, sized as its page.
  void ShowDocument(TQvDocument *ADocument);

  void FormCreate(TObject *Sender) override;
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  void ActNextPageExecute(TObject *Sender);
  void ActPrevPageExecute(TObject *Sender);
  void ToolButton6MouseDown(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ToolButton6MouseUp(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ToolButton7MouseDown(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ToolButton7MouseUp(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void TmrNextTimer(TObject *Sender);
  void TmrPrevTimer(TObject *Sender);
  void MskPagenumKeyDown(TObject *Sender, WORD &Key, TShiftState Shift);
  void ActScaleUpExecute(TObject *Sender);
  void ActScaleDownExecute(TObject *Sender);
  void ActHtmlExecute(TObject *Sender);
  void ActXLSExecute(TObject *Sender);
  void ToolButton12Click(TObject *Sender);
  void ActSetupPrinterExecute(TObject *Sender);
  void ActPrintCurrentExecute(TObject *Sender);
  void BoldButtonClick(TObject *Sender);
  void ItalicButtonClick(TObject *Sender);
  void UnderlineButtonClick(TObject *Sender);
  void ToolButton15Click(TObject *Sender);
  void cmbFontsChange(TObject *Sender);
  void cmbFontheightChange(TObject *Sender);
  void ToolButton18Click(TObject *Sender);

protected:
  void CreateComponents() override;
  // The shown document goes with the window.
  void BeforeDestruction() override;

private:
  TIfProjectDoc *PageDocument() const;
  TTextAttributes *Target();
  void ToggleStyle(TToolButton *Button, int Style);
  void ShowPageNumber();
};
