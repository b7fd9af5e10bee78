#include "reports/docs/Frm_Preview.h"

#include <algorithm>
#include <cmath>

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "platform/db/DB.h"
#include "platform/print/Printers.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/VirtualKeys.h"
#include "reports/docs/QvDocument.h"
#include "ui/controls/QvFlowElement.h"
#include "ui/controls/ScaledPanel.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_COMPONENT(TQVPreviewControl, TCustomControl)
TL_IMPLEMENT_FORM(TFrmToolset, TFrmQuorvanel)
TL_IMPLEMENT_FORM(TFrmPreview, TFrmQuorvanel)

namespace {
void Tell(const std::string &text) { tl::db::Tell(tl::db::ApplicationTitle(), TranslateText(text), 2); }
} // namespace

void SetPageSize(TControl *Control, int Orientation) {
  if (Orientation == 0)
    Control->SetBounds(Control->Left(), Control->Top(), 850, 1220);
  else
    Control->SetBounds(Control->Left(), Control->Top(), 1220, 850);
}

// ---------------------------------------------------------------- TQVPreviewControl

TQVPreviewControl::TQVPreviewControl(TComponent *AOwner) : TCustomControl(AOwner) {}

TIfProjectDoc *TQVPreviewControl::Document() {
  if (ControlCount() == 0) return nullptr;
  return dynamic_cast<TIfProjectDoc *>(Controls(0));
}

void TQVPreviewControl::NextPage() {
  if (auto *d = Document()) {
    d->NextPage();
    if (Parent()) Parent()->Invalidate();
  }
}

void TQVPreviewControl::PreviousPage() {
  if (auto *d = Document()) {
    d->PreviousPage();
    if (Parent()) Parent()->Invalidate();
  }
}

void TQVPreviewControl::GoToPage(int Index) {
  if (auto *d = Document()) {
    d->GoToPage(Index);
    if (Parent()) Parent()->Invalidate();
  }
}

int TQVPreviewControl::CurrentPage() {
  auto *d = Document();
  return d ? d->CurrentPage : 0;
}

void TQVPreviewControl::ScaleChildren(int Numerator, int Denominator) {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl *c = Controls(i);
    c->SetBounds(c->Left() * Numerator / Denominator, c->Top() * Numerator / Denominator,
                 c->Width() * Numerator / Denominator, c->Height() * Numerator / Denominator);
  }
}

void TQVPreviewControl::ZoomIn() {
  Scale *= 1.2;
  const int h = Height(), w = Width();
  SetBounds(10, 10, w + static_cast<int>(std::lround(w / 10.0)), h + static_cast<int>(std::lround(h / 10.0)));
  ScaleChildren(110, 100);
  Invalidate();
}

void TQVPreviewControl::ZoomOut() {
  Scale /= 1.2;
  const int h = Height(), w = Width();
  SetBounds(10, 10, w - static_cast<int>(std::lround(w / 10.0)), h - static_cast<int>(std::lround(h / 10.0)));
  ScaleChildren(100, 110);
  Invalidate();
}

// ---------------------------------------------------------------- TFrmToolset

void TFrmToolset::CreateComponents() {
  TFrmQuorvanel::CreateComponents();
  SetCaption(TranslateText("Toolset"));
  SetClientWidth(153);
  SetClientHeight(240);
  TButton **buttons[] = {&Button1, &Button2, &Button3, &Button4, &Button5};
  const char *captions[] = {"Label", "DBLabel", "DBImage", "RichEdit", "Shape"};
  TNotifyEvent handlers[] = {[this](TObject *s) { Button1Click(s); }, [this](TObject *s) { Button2Click(s); },
                             [this](TObject *s) { Button3Click(s); }, [this](TObject *s) { Button4Click(s); },
                             [this](TObject *s) { Button5Click(s); }};
  for (int i = 0; i < 5; ++i) {
    auto *b = new TButton(this);
    b->SetName("Button" + std::to_string(i + 1));
    b->SetParent(this);
    b->SetBounds(8, 8 + i * 44, 137, 36);
    b->SetCaption(TranslateText(captions[i]));
    b->OnClick = handlers[i];
    *buttons[i] = b;
  }
}

void TFrmToolset::AttachTo(TScaledPanel *APanel) {
  Panel = APanel;
  TComponent *doc = Panel->Owner();
  if (!doc) return;
  for (int i = 0; i < doc->ComponentCount(); ++i) {
    auto *c = dynamic_cast<TControl *>(doc->Components(i));
    if (!c) continue;
    if ((c->ClassType() == TLabel::StaticClass()) || dynamic_cast<TQvFlowElement *>(c)) {
      c->OnMouseDown = [p = Panel](TObject *s, TMouseButton b, TShiftState sh, int x, int y) { p->ChildPress(s, b, sh, x, y); };
      c->OnMouseMove = [p = Panel](TObject *s, TShiftState sh, int x, int y) { p->ChildMove(s, sh, x, y); };
      c->OnMouseUp = [p = Panel](TObject *s, TMouseButton b, TShiftState sh, int x, int y) { p->ChildRelease(s, b, sh, x, y); };
    }
  }
}

void TFrmToolset::Place(TControl *Control) {
  if (!Panel) {
    Control->Free();
    return;
  }
  Panel->Owner()->InsertComponent(Control);
  Control->SetParent(Panel);
  Control->SetName("Qv" + std::to_string(Panel->ControlCount()));
  Control->OnMouseDown = [p = Panel](TObject *s, TMouseButton b, TShiftState sh, int x, int y) { p->ChildPress(s, b, sh, x, y); };
  Control->OnMouseMove = [p = Panel](TObject *s, TShiftState sh, int x, int y) { p->ChildMove(s, sh, x, y); };
  Control->OnMouseUp = [p = Panel](TObject *s, TMouseButton b, TShiftState sh, int x, int y) { p->ChildRelease(s, b, sh, x, y); };
}

void TFrmToolset::Button1Click(TObject *) {
  auto *l = new TLabel(nullptr);
  l->SetBounds(0, 0, l->Width(), l->Height());
  l->SetCaption("Dit is een label");
  Place(l);
}

void TFrmToolset::Button4Click(TObject *) {
  auto *r = new TRichEdit(nullptr);
  r->SetBounds(0, 0, 200, 200);
  Place(r);
}

void TFrmToolset::Button5Click(TObject *) {
  auto *f = new TQvFlowElement(nullptr);
  f->SetBounds(0, 0, f->Width(), f->Height());
  f->SetShape(TQvFlowType::stRuit);
  Place(f);
}

// ---------------------------------------------------------------- TFrmPreview

void TFrmPreview::CreateComponents() {
  TFrmQuorvanel::CreateComponents();
  SetCaption(TranslateText("Afdrukvoorbeeld"));
  SetClientWidth(900);
  SetClientHeight(700);
  ActionList1 = new TActionList(this);
  ActionList1->SetName("ActionList1");
  auto action = [this](TAction *&a, const char *name, const std::string &hint, TNotifyEvent h) {
    a = new TAction(this);
    a->SetName(name);
    a->SetActionList(ActionList1);
    a->SetCaption(hint);
    a->SetHint(TranslateText(hint));
    a->OnExecute = std::move(h);
  };
  action(ActPrintCurrent, "ActPrintCurrent", "Print geselecteerd document", [this](TObject *s) { ActPrintCurrentExecute(s); });
  action(ActSetupPrinter, "ActSetupPrinter", "Setup Printer", [this](TObject *s) { ActSetupPrinterExecute(s); });
  action(ActHtml, "ActHtml", "Html", [this](TObject *s) { ActHtmlExecute(s); });
  action(ActXLS, "ActXLS", "Excel", [this](TObject *s) { ActXLSExecute(s); });
  action(ActPrevPage, "ActPrevPage", "vorige pagina", [this](TObject *s) { ActPrevPageExecute(s); });
  action(ActNextPage, "ActNextPage", "volgende pagina", [this](TObject *s) { ActNextPageExecute(s); });
  action(ActScaleUp, "ActScaleUp", "Zoom in", [this](TObject *s) { ActScaleUpExecute(s); });
  action(ActScaleDown, "ActScaleDown", "zoom uit", [this](TObject *s) { ActScaleDownExecute(s); });

  ToolBar1 = new TToolBar(this);
  ToolBar1->SetName("ToolBar1");
  ToolBar1->SetParent(this);
  ToolBar1->SetAlign(alTop);
  ToolBar1->SetHeight(28);
  ToolBar1->SetButtonWidth(28);
  int left = 0;
  auto button = [this, &left](TToolButton *&b, const char *name, TAction *a) {
    b = new TToolButton(this);
    b->SetName(name);
    b->SetParent(ToolBar1);
    b->SetLeft(left += 28);
    if (a) b->SetAction(a);
  };
  button(ToolButton1, "ToolButton1", ActPrintCurrent);
  TToolButton *setup = nullptr, *html = nullptr, *xls = nullptr, *up = nullptr, *down = nullptr;
  button(setup, "ToolButton2", ActSetupPrinter);
  button(html, "ToolButton3", ActHtml);
  button(xls, "ToolButton4", ActXLS);
  button(ToolButton7, "ToolButton7", ActPrevPage);
  button(ToolButton6, "ToolButton6", ActNextPage);
  button(up, "ToolButton8", ActScaleUp);
  button(down, "ToolButton9", ActScaleDown);
  ToolButton6->OnMouseDown = [this](TObject *s, TMouseButton b, TShiftState sh, int x, int y) { ToolButton6MouseDown(s, b, sh, x, y); };
  ToolButton6->OnMouseUp = [this](TObject *s, TMouseButton b, TShiftState sh, int x, int y) { ToolButton6MouseUp(s, b, sh, x, y); };
  ToolButton7->OnMouseDown = [this](TObject *s, TMouseButton b, TShiftState sh, int x, int y) { ToolButton7MouseDown(s, b, sh, x, y); };
  ToolButton7->OnMouseUp = [this](TObject *s, TMouseButton b, TShiftState sh, int x, int y) { ToolButton7MouseUp(s, b, sh, x, y); };

  cmbFonts = new TComboBox(this);
  cmbFonts->SetName("cmbFonts");
  cmbFonts->SetParent(ToolBar1);
  cmbFonts->SetLeft(left += 28);
  cmbFonts->SetWidth(140);
  left += 140;
  cmbFonts->SetText("Arial");
  cmbFonts->OnChange = [this](TObject *s) { cmbFontsChange(s); };
  cmbFontHeight = new TComboBox(this);
  cmbFontHeight->SetName("cmbFontHeight");
  cmbFontHeight->SetParent(ToolBar1);
  cmbFontHeight->SetLeft(left += 4);
  cmbFontHeight->SetWidth(48);
  left += 48;
  for (const char *s : {"7", "8", "9", "10", "11", "12", "14", "16", "18"}) cmbFontHeight->Items()->Add(s);
  cmbFontHeight->SetText("10");
  cmbFontHeight->OnChange = [this](TObject *s) { cmbFontheightChange(s); };

  button(BoldButton, "BoldButton", nullptr);
  button(ItalicButton, "ItalicButton", nullptr);
  button(UnderlineButton, "UnderlineButton", nullptr);
  for (auto *b : {BoldButton, ItalicButton, UnderlineButton}) b->SetStyle(tbsCheck);
  BoldButton->OnClick = [this](TObject *s) { BoldButtonClick(s); };
  ItalicButton->OnClick = [this](TObject *s) { ItalicButtonClick(s); };
  UnderlineButton->OnClick = [this](TObject *s) { UnderlineButtonClick(s); };
  button(ToolButton15, "ToolButton15", nullptr);
  button(ToolButton17, "ToolButton17", nullptr);
  button(ToolButton16, "ToolButton16", nullptr);
  int tag = 0;
  for (auto *b : {ToolButton15, ToolButton17, ToolButton16}) {
    b->SetStyle(tbsCheck);
    b->SetGrouped(true);
    b->SetTag(tag++);
    b->OnClick = [this](TObject *s) { ToolButton15Click(s); };
  }
  button(ToolButton12, "ToolButton12", nullptr);
  ToolButton12->OnClick = [this](TObject *s) { ToolButton12Click(s); };
  button(ToolButton18, "ToolButton18", nullptr);
  ToolButton18->SetHint(TranslateText("Toolset"));
  ToolButton18->OnClick = [this](TObject *s) { ToolButton18Click(s); };

  Panel1 = new TPanel(this);
  Panel1->SetName("Panel1");
  Panel1->SetParent(ToolBar1);
  Panel1->SetLeft(left += 28);
  Panel1->SetWidth(110);
  Panel1->SetCaption(TranslateText("   Pagina"));
  Panel1->SetAlignment(taLeftJustify);
  MskPagenum = new TMaskEdit(this);
  MskPagenum->SetName("MskPagenum");
  MskPagenum->SetParent(Panel1);
  MskPagenum->SetBounds(60, 3, 40, 21);
  MskPagenum->OnKeyDown = [this](TObject *s, WORD &k, TShiftState sh) { MskPagenumKeyDown(s, k, sh); };

  ClientArea = new TScrollBox(this);
  ClientArea->SetName("ClientArea");
  ClientArea->SetParent(this);
  ClientArea->SetAlign(alClient);
  TmrNext = new TTimer(this);
  TmrNext->SetName("TmrNext");
  TmrNext->SetEnabled(false);
  TmrNext->SetInterval(500);
  TmrNext->OnTimer = [this](TObject *s) { TmrNextTimer(s); };
  TmrPrev = new TTimer(this);
  TmrPrev->SetName("TmrPrev");
  TmrPrev->SetEnabled(false);
  TmrPrev->SetInterval(500);
  TmrPrev->OnTimer = [this](TObject *s) { TmrPrevTimer(s); };
  SaveDialog = new TSaveDialog(this);
  SaveDialog->SetName("SaveDialog");

  PreviewControl = new TQVPreviewControl(this);
  PreviewControl->SetName("PreviewControl");
  PreviewControl->SetParent(ClientArea);
  PreviewControl->SetBounds(10, 10, 0, 0);
  SetPageSize(PreviewControl, 0);
  OnCloseQuery = [this](TObject *s, bool &c) { FormCloseQuery(s, c); };
}

void TFrmPreview::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  SetFormStyle(fsNormal);
  Document = nullptr;
  std::vector<std::string> fonts;
  for (int i = 0; i < Screen->Fonts()->Count(); ++i) fonts.push_back(Screen->Fonts()->Strings(i));
  std::sort(fonts.begin(), fonts.end());
  for (auto &f : fonts) cmbFonts->Items()->Add(f);
  if (Screen->Height() == 600) SetBounds(0, 0, 800, 570);
}

void TFrmPreview::BeforeDestruction() {
  TmrNext->SetEnabled(false);
  TmrPrev->SetEnabled(false);
  // Nothing may take the focus while the controls go.
  SetVisible(false);
  if (Document) {
    Document->SetParent(nullptr);
    Document->Free();
    Document = nullptr;
  }
  TFrmQuorvanel::BeforeDestruction();
}

void TFrmPreview::ShowDocument(TQvDocument *ADocument) {
  Document = ADocument;
  if (!Document) return;
  Document->SetBorderStyle(bsNone);
  Document->SetParent(PreviewControl);
  Document->SetBounds(1, 1, Document->Width(), Document->Height());
  if (auto *d = PageDocument()) SetPageSize(PreviewControl, d->GetOrientation());
  Document->SetVisible(true);
  ShowPageNumber();
}

TIfProjectDoc *TFrmPreview::PageDocument() const { return dynamic_cast<TIfProjectDoc *>(Document); }

void TFrmPreview::ShowPageNumber() {
  MskPagenum->SetText(std::to_string(PreviewControl->CurrentPage() + 1));
}

void TFrmPreview::FormCloseQuery(TObject *, bool &CanClose) {
  auto *d = PageDocument();
  if (d && d->Modified) {
    const int answer = tl::db::Tell(tl::db::ApplicationTitle(), TranslateText("Document is aangepast wilt U het opslaan"), 3);
    if (answer == awYes) d->SaveDocument();
  }
  CanClose = true;
}

void TFrmPreview::FormClose(TObject *Sender, TCloseAction &Action) {
  TFrmQuorvanel::FormClose(Sender, Action);
  Action = caFree;
}

void TFrmPreview::ActNextPageExecute(TObject *) {
  if (!Document) return;
  PreviewControl->NextPage();
  ShowPageNumber();
}

void TFrmPreview::ActPrevPageExecute(TObject *) {
  if (!Document) return;
  PreviewControl->PreviousPage();
  ShowPageNumber();
}

void TFrmPreview::ToolButton6MouseDown(TObject *, TMouseButton, TShiftState, int, int) { TmrNext->SetEnabled(true); }
void TFrmPreview::ToolButton6MouseUp(TObject *, TMouseButton, TShiftState, int, int) { TmrNext->SetEnabled(false); }
void TFrmPreview::ToolButton7MouseDown(TObject *, TMouseButton, TShiftState, int, int) { TmrPrev->SetEnabled(true); }
void TFrmPreview::ToolButton7MouseUp(TObject *, TMouseButton, TShiftState, int, int) { TmrPrev->SetEnabled(false); }
void TFrmPreview::TmrNextTimer(TObject *Sender) { ActNextPage->Execute(); }
void TFrmPreview::TmrPrevTimer(TObject *Sender) { ActPrevPage->Execute(); }

void TFrmPreview::MskPagenumKeyDown(TObject *, WORD &Key, TShiftState) {
  if (Key != VK_RETURN || !Document) return;
  int n = 0;
  if (!TryStrToInt(Trim(MskPagenum->Text()), n)) {
    Tell("niet een geldige pagina");
    return;
  }
  PreviewControl->GoToPage(std::max(n - 1, 0));
  ShowPageNumber();
}

void TFrmPreview::ActScaleUpExecute(TObject *) {
  if (Document) PreviewControl->ZoomIn();
}
void TFrmPreview::ActScaleDownExecute(TObject *) {
  if (Document) PreviewControl->ZoomOut();
}

void TFrmPreview::ActHtmlExecute(TObject *) {
  auto *d = PageDocument();
  if (!d || !SaveDialog->Execute()) return;
  d->ExportHtml(SaveDialog->FileName() + ".htm");
}

void TFrmPreview::ActXLSExecute(TObject *) {
  auto *d = PageDocument();
  if (!d || !SaveDialog->Execute()) return;
  const std::string name = SaveDialog->FileName() + ".xls";
  d->ExportExcel(name);
  if (Application->MainForm()) {
    static std::string pending;
    pending = name;
    SendMessage(Application->MainForm()->Handle(), 32870, 0, reinterpret_cast<LPARAM>(&pending));
  }
}

void TFrmPreview::ToolButton12Click(TObject *) {
  auto *d = PageDocument();
  if (!d) return;
  d->ExportGridHtml(d->DocumentName + std::to_string(d->DocumentNumber) + ".htm");
}

void TFrmPreview::ActSetupPrinterExecute(TObject *) { Printer()->ExecuteSetupDialog(); }

void TFrmPreview::ActPrintCurrentExecute(TObject *) {
  auto *shown = PageDocument();
  if (!shown) return;
  TCustomForm *made = CreateFormByClassName(shown->ClassType()->ClassName(), this);
  auto *copy = dynamic_cast<TIfProjectDoc *>(made);
  if (!copy) {
    if (made) made->Free();
    return;
  }
  copy->SetOrientation(shown->GetOrientation());
  if (shown->WorkflowRow) copy->WorkflowRow = shown->WorkflowRow;
  copy->DocumentNumber = shown->DocumentNumber;
  copy->DocumentName2 = shown->DocumentName2;
  copy->Flag1 = shown->Flag1;
  copy->Flag2 = shown->Flag2;
  copy->CopyNumber = shown->CopyNumber;
  copy->SetScaledPainting(false);
  copy->Printing = true;
  auto *shownLines = dynamic_cast<TIfBasicDoc *>(shown);
  auto *copyLines = dynamic_cast<TIfBasicDoc *>(copy);
  TDataSet *lines = nullptr;
  TBookmark mark;
  bool marked = false;
  TDataSource source(nullptr);
  if (shownLines && copyLines) {
    lines = shownLines->LinesDataSet();
    source.SetDataSet(lines);
    copyLines->SetLinesSource(&source);
    if (lines) {
      lines->DisableControls();
      try {
        mark = lines->GetBookmark();
        marked = true;
      } catch (Exception &) {
        marked = false;
      }
    }
  }
  try {
    copy->LoadDocument();
    copy->CopySettingsFrom(shown);
    copy->SetDocumentInfo(shown->DocumentKind, shown->DocumentNumber, shown->DocumentName);
    copy->PrintDocument();
  } catch (Exception &) {
    Tell("Fout tijdens printen");
  }
  if (copyLines) {
    // The copy lets go of the shown document's lines: they are as they were.
    copyLines->SetLinesSource(nullptr);
    if (lines) {
      if (marked) lines->GotoBookmark(mark);
      lines->EnableControls();
    }
  }
  copy->Free();
}

TTextAttributes *TFrmPreview::Target() {
  auto *d = PageDocument();
  if (!d) return nullptr;
  auto *re = dynamic_cast<TRichEdit *>(d->ActiveTextBlock);
  if (!re) return nullptr;
  return re->SelLength() > 0 ? re->SelAttributes() : re->DefAttributes();
}

void TFrmPreview::ToggleStyle(TToolButton *Button, int Style) {
  TTextAttributes *t = Target();
  if (!t) return;
  TFontStyles s = t->Style();
  if (Button->Down())
    s |= Style;
  else
    s &= ~static_cast<TFontStyles>(Style);
  t->SetStyle(s);
}

void TFrmPreview::BoldButtonClick(TObject *) { ToggleStyle(BoldButton, fsBold); }
void TFrmPreview::ItalicButtonClick(TObject *) { ToggleStyle(ItalicButton, fsItalic); }
void TFrmPreview::UnderlineButtonClick(TObject *) { ToggleStyle(UnderlineButton, fsUnderline); }

void TFrmPreview::ToolButton15Click(TObject *Sender) {
  auto *d = PageDocument();
  auto *b = dynamic_cast<TComponent *>(Sender);
  if (!d || !d->Modified || !b) return;
  auto *re = dynamic_cast<TRichEdit *>(d->ActiveTextBlock);
  if (!re) return;
  const TAlignment a[] = {taLeftJustify, taRightJustify, taCenter};
  re->Paragraph()->SetAlignment(a[std::clamp(static_cast<int>(b->Tag()), 0, 2)]);
}

void TFrmPreview::cmbFontsChange(TObject *) {
  if (Target()) PreviewControl->SetFontName(cmbFonts->Text());
}

void TFrmPreview::cmbFontheightChange(TObject *) {
  if (Target()) PreviewControl->SetFontHeight(StrToIntDef(cmbFontHeight->Text(), 10));
}

void TFrmPreview::ToolButton18Click(TObject *) {
  auto *d = PageDocument();
  if (!d) return;
  d->PnlMain->SetPickUpMode(false);
  if (!Toolset) Toolset = TCustomForm::Create<TFrmToolset>(this);
  Toolset->AttachTo(d->PnlMain);
  Toolset->Show();
}

TL_PUBLISHED(TFrmPreview) {
  P.Method<TNotifyEvent>("ActNextPageExecute", &TFrmPreview::ActNextPageExecute);
  P.Method<TNotifyEvent>("ActPrevPageExecute", &TFrmPreview::ActPrevPageExecute);
  P.Method<TNotifyEvent>("ActScaleUpExecute", &TFrmPreview::ActScaleUpExecute);
  P.Method<TNotifyEvent>("ActScaleDownExecute", &TFrmPreview::ActScaleDownExecute);
  P.Method<TNotifyEvent>("ActPrintCurrentExecute", &TFrmPreview::ActPrintCurrentExecute);
  P.Method<TNotifyEvent>("ToolButton18Click", &TFrmPreview::ToolButton18Click);
}
TL_PUBLISHED(TFrmToolset) {
  P.Method<TNotifyEvent>("Button1Click", &TFrmToolset::Button1Click);
  P.Method<TNotifyEvent>("Button4Click", &TFrmToolset::Button4Click);
  P.Method<TNotifyEvent>("Button5Click", &TFrmToolset::Button5Click);
}
