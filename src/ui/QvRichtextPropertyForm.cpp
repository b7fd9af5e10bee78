#include "ui/QvRichtextPropertyForm.h"

#include <memory>

#include "platform/db/DB.h"
#include "platform/print/Printers.h"
#include "platform/print/RichTextPrint.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/FormResources.h"
#include "ui/ResourceBinding.h"
#include "ui/un_Translate.h"

namespace {
// The ruler counts in screen pixels, the paragraph in points.
int PointsToPixels(int v) { return v * 4 / 3; }
int PixelsToPoints(int v) { return v * 3 / 4; }
} // namespace

void TQvRichtextPropertyForm::CreateComponents() {
  tl::ui::LoadFormResources(this);
  using tl::ui::BindComponent;
  BindComponent(this, pnlToolbar, "pnlToolbar");
  BindComponent(this, OpenButton, "OpenButton");
  BindComponent(this, SaveButton, "SaveButton");
  BindComponent(this, PrintButton, "PrintButton");
  BindComponent(this, UndoButton, "UndoButton");
  BindComponent(this, CutButton, "CutButton");
  BindComponent(this, CopyButton, "CopyButton");
  BindComponent(this, PasteButton, "PasteButton");
  BindComponent(this, BoldButton, "BoldButton");
  BindComponent(this, ItalicButton, "ItalicButton");
  BindComponent(this, UnderlineButton, "UnderlineButton");
  BindComponent(this, LeftAlign, "LeftAlign");
  BindComponent(this, CenterAlign, "CenterAlign");
  BindComponent(this, RightAlign, "RightAlign");
  BindComponent(this, BulletsButton, "BulletsButton");
  BindComponent(this, ExpressionSpeedButton, "ExpressionSpeedButton");
  BindComponent(this, RemoveLineButton, "RemoveLineButton");
  BindComponent(this, FontName, "FontName");
  BindComponent(this, FontSize, "FontSize");
  BindComponent(this, Ruler, "Ruler");
  BindComponent(this, FirstInd, "FirstInd");
  BindComponent(this, LeftInd, "LeftInd");
  BindComponent(this, RightInd, "RightInd");
  BindComponent(this, RulerLine, "RulerLine");
  BindComponent(this, RichEdit1, "RichEdit1");
  BindComponent(this, pnlBottom, "pnlBottom");
  BindComponent(this, StretchCheckbox, "StretchCheckbox");
  BindComponent(this, ColorBitBtn, "ColorBitBtn");
  BindComponent(this, OKButton, "OKButton");
  BindComponent(this, CancelButton, "CancelButton");
  BindComponent(this, MainMenu, "MainMenu");
  BindComponent(this, FileNewItem, "FileNewItem");
  BindComponent(this, FileOpenItem, "FileOpenItem");
  BindComponent(this, FileSaveItem, "FileSaveItem");
  BindComponent(this, FileSaveAsItem, "FileSaveAsItem");
  BindComponent(this, FilePrintItem, "FilePrintItem");
  BindComponent(this, FileExitItem, "FileExitItem");
  BindComponent(this, EditUndoItem, "EditUndoItem");
  BindComponent(this, EditCutItem, "EditCutItem");
  BindComponent(this, EditCopyItem, "EditCopyItem");
  BindComponent(this, EditPasteItem, "EditPasteItem");
  BindComponent(this, Addexpression1, "Addexpression1");
  BindComponent(this, miEditFont, "miEditFont");
  BindComponent(this, OpenDialog, "OpenDialog");
  BindComponent(this, SaveDialog, "SaveDialog");
  PrintDialog = new TPrintDialog(this);
  PrintDialog->SetName("PrintDialog");
  FontDialog1 = new TFontDialog(this);
  FontDialog1->SetName("FontDialog1");
  ColorDialog1 = new TColorDialog(this);
  ColorDialog1->SetName("ColorDialog1");
  FontSizeUpDown = new TUpDown(this);
  FontSizeUpDown->SetName("FontSizeUpDown");
  FontSizeUpDown->SetParent(pnlToolbar);
  FontSizeUpDown->SetBounds(FontSize->Left() + FontSize->Width(), FontSize->Top(), 13, FontSize->Height());
  FontSizeUpDown->SetMin(0);
  FontSizeUpDown->SetMax(1638);
  FontSizeUpDown->SetAssociate(FontSize);
  RichEdit1->OnSelectionChange = [this](TObject *Sender) { SelectionChange(Sender); };
  FontName->OnChange = [this](TObject *Sender) { FontNameChange(Sender); };
  // The style buttons toggle each on their own; the alignment buttons form one group.
  int group = 1;
  for (TSpeedButton *b : {BoldButton, ItalicButton, UnderlineButton, BulletsButton}) {
    b->SetGroupIndex(group++);
    b->SetAllowAllUp(true);
  }
  for (TSpeedButton *b : {LeftAlign, CenterAlign, RightAlign}) b->SetGroupIndex(group);
  LeftAlign->SetDown(true);
}

void TQvRichtextPropertyForm::FormCreate(TObject *) {
  std::string dir = ExtractFilePath(Application->ExeName());
  OpenDialog->SetInitialDir(dir);
  SaveDialog->SetInitialDir(dir);
  SetFileName("Untitled");
  FontName->SetSorted(true);
  FontName->Items()->Assign(Screen->Fonts());
  std::string ruler;
  for (int i = 0; i < 100; ++i) ruler += "\t|";
  Ruler->SetCaption(ruler);
  SelectionChange(this);
}

void TQvRichtextPropertyForm::FormResize(TObject *Sender) {
  RulerLine->SetWidth(Ruler->ClientWidth() - 2 * RulerLine->Left());
  SelectionChange(Sender);
}

void TQvRichtextPropertyForm::SetFileName(const std::string &name) { FFileName = name; }

TTextAttributes *TQvRichtextPropertyForm::CurrText() {
  return RichEdit1->SelLength() > 0 ? RichEdit1->SelAttributes() : RichEdit1->DefAttributes();
}

void TQvRichtextPropertyForm::SelectionChange(TObject *) {
  if (!RichEdit1 || FUpdating) return;
  FUpdating = true;
  auto done = tl::ScopeExit([this] { FUpdating = false; });
  TParaAttributes *p = RichEdit1->Paragraph();
  FirstInd->SetLeft(PointsToPixels(p->FirstIndent()) + 2);
  LeftInd->SetLeft(PointsToPixels(p->LeftIndent() + p->FirstIndent()) + 2);
  RightInd->SetLeft(Ruler->ClientWidth() - PointsToPixels(p->RightIndent() + 6) - 6);
  TTextAttributes *a = RichEdit1->SelAttributes();
  TFontStyles st = a->Style();
  BoldButton->SetDown(st & fsBold);
  ItalicButton->SetDown(st & fsItalic);
  UnderlineButton->SetDown(st & fsUnderline);
  BulletsButton->SetDown(p->Numbering() == nsBullet);
  FontSize->SetText(IntToStr(a->Size()));
  FontName->SetText(a->Name());
  switch (p->Alignment()) {
  case taLeftJustify: LeftAlign->SetDown(true); break;
  case taRightJustify: RightAlign->SetDown(true); break;
  case taCenter: CenterAlign->SetDown(true); break;
  }
}

void TQvRichtextPropertyForm::RichEditChange(TObject *) {}

void TQvRichtextPropertyForm::BoldButtonClick(TObject *) {
  if (FUpdating) return;
  TTextAttributes *t = CurrText();
  t->SetStyle(BoldButton->Down() ? (t->Style() | fsBold) : (t->Style() & ~fsBold));
}
void TQvRichtextPropertyForm::ItalicButtonClick(TObject *) {
  if (FUpdating) return;
  TTextAttributes *t = CurrText();
  t->SetStyle(ItalicButton->Down() ? (t->Style() | fsItalic) : (t->Style() & ~fsItalic));
}
void TQvRichtextPropertyForm::UnderlineButtonClick(TObject *) {
  if (FUpdating) return;
  TTextAttributes *t = CurrText();
  t->SetStyle(UnderlineButton->Down() ? (t->Style() | fsUnderline) : (t->Style() & ~fsUnderline));
}
void TQvRichtextPropertyForm::AlignButtonClick(TObject *Sender) {
  if (FUpdating) return;
  auto *b = dynamic_cast<TComponent *>(Sender);
  if (!b) return;
  RichEdit1->Paragraph()->SetAlignment(static_cast<TAlignment>(b->Tag()));
}
void TQvRichtextPropertyForm::BulletsButtonClick(TObject *) {
  if (FUpdating) return;
  RichEdit1->Paragraph()->SetNumbering(BulletsButton->Down() ? nsBullet : nsNone);
}
void TQvRichtextPropertyForm::FontNameChange(TObject *) {
  if (FUpdating) return;
  CurrText()->SetName(FontName->Text());
}
void TQvRichtextPropertyForm::FontSizeChange(TObject *) {
  if (FUpdating) return;
  std::string t = FontSize->Text();
  // An emptied box is a size still being typed.
  if (t.empty() || t == "0") return;
  CurrText()->SetSize(StrToInt(t));
}
void TQvRichtextPropertyForm::SelectFont(TObject *) {
  TTextAttributes *a = RichEdit1->SelAttributes();
  FontDialog1->Font()->SetName(a->Name());
  FontDialog1->Font()->SetSize(a->Size());
  FontDialog1->Font()->SetStyle(a->Style());
  FontDialog1->Font()->SetColor(a->Color());
  if (!FontDialog1->Execute()) return;
  TTextAttributes *t = CurrText();
  t->SetName(FontDialog1->Font()->Name());
  t->SetSize(FontDialog1->Font()->Size());
  t->SetStyle(FontDialog1->Font()->Style());
  t->SetColor(FontDialog1->Font()->Color());
  RichEdit1->SetFocus();
}

// ---- the ruler

void TQvRichtextPropertyForm::RulerItemMouseDown(TObject *Sender, TMouseButton, TShiftState, int X, int) {
  auto *mark = dynamic_cast<TControl *>(Sender);
  if (!mark) return;
  FDragOfs = mark->Width() / 2;
  mark->SetLeft(mark->Left() + X - FDragOfs);
  FDragging = true;
}
void TQvRichtextPropertyForm::RulerItemMouseMove(TObject *Sender, TShiftState, int X, int) {
  auto *mark = dynamic_cast<TControl *>(Sender);
  if (FDragging && mark) mark->SetLeft(mark->Left() + X - FDragOfs);
}
void TQvRichtextPropertyForm::FirstIndMouseUp(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  FDragging = false;
  RichEdit1->Paragraph()->SetFirstIndent(PixelsToPoints(FirstInd->Left() + FDragOfs - 6));
  LeftIndMouseUp(Sender, Button, Shift, X, Y);
}
void TQvRichtextPropertyForm::LeftIndMouseUp(TObject *, TMouseButton, TShiftState, int, int) {
  FDragging = false;
  TParaAttributes *p = RichEdit1->Paragraph();
  p->SetLeftIndent(PixelsToPoints(LeftInd->Left() + FDragOfs - 6) - p->FirstIndent());
  SelectionChange(this);
}
void TQvRichtextPropertyForm::RightIndMouseUp(TObject *, TMouseButton, TShiftState, int, int) {
  FDragging = false;
  RichEdit1->Paragraph()->SetRightIndent(PixelsToPoints(Ruler->ClientWidth() + FDragOfs - RightInd->Left() - 2) - 12);
  SelectionChange(this);
}

// ---- files

void TQvRichtextPropertyForm::FilePrint(TObject *) {
  TPrinter *printer = Printer();
  PrintDialog->SetCopies(printer->Copies());
  if (PrintDialog->PrinterName().empty()) PrintDialog->SetPrinterName(printer->PrinterName());
  if (!PrintDialog->Execute()) return;
  int index = printer->Printers()->IndexOf(PrintDialog->PrinterName());
  if (index >= 0) printer->SetPrinterIndex(index);
  printer->SetCopies(PrintDialog->Copies());
  tl::print::PrintRichText(printer, RichEdit1->RichText(), FFileName);
}

bool TQvRichtextPropertyForm::CheckFileSave() {
  if (!RichEdit1->Modified()) return true;
  int r = MessageDlg(Format(TranslateText("Save changes to %s?"), {FFileName}), mtConfirmation, mbYesNoCancel);
  if (r == mrYes) FileSave(this);
  return r != mrCancel;
}

void TQvRichtextPropertyForm::PerformFileOpen(const std::string &name) {
  RichEdit1->LoadFromFile(name);
  SetFileName(name);
  RichEdit1->SetFocus();
  RichEdit1->SetModified(false);
  RichEdit1->SetReadOnly(OpenDialog->Options() & ofReadOnly);
}

void TQvRichtextPropertyForm::FileNew(TObject *) {
  SetFileName("Untitled");
  RichEdit1->Clear();
  RichEdit1->SetModified(false);
}
void TQvRichtextPropertyForm::FileOpen(TObject *) {
  if (!CheckFileSave()) return;
  if (OpenDialog->Execute()) PerformFileOpen(OpenDialog->FileName());
}
void TQvRichtextPropertyForm::FileSave(TObject *Sender) {
  if (FFileName == "Untitled") {
    FileSaveAs(Sender);
    return;
  }
  RichEdit1->SaveToFile(FFileName);
  RichEdit1->SetModified(false);
}
void TQvRichtextPropertyForm::FileSaveAs(TObject *) {
  if (!SaveDialog->Execute()) return;
  std::string name = SaveDialog->FileName();
  if (FileExists(name) && MessageDlg(Format(TranslateText("OK to overwrite %s"), {name}), mtConfirmation, mbYesNoCancel) != mrYes) return;
  RichEdit1->SaveToFile(name);
  SetFileName(name);
  RichEdit1->SetModified(false);
}
void TQvRichtextPropertyForm::FileExit(TObject *) { SetModalResult(mrOk); }

// ---- edit

void TQvRichtextPropertyForm::EditUndo(TObject *) { RichEdit1->Undo(); }
void TQvRichtextPropertyForm::EditCut(TObject *) { RichEdit1->CutToClipboard(); }
void TQvRichtextPropertyForm::EditCopy(TObject *) { RichEdit1->CopyToClipboard(); }
void TQvRichtextPropertyForm::EditPaste(TObject *) { RichEdit1->PasteFromClipboard(); }
void TQvRichtextPropertyForm::Addexpression1Click(TObject *) {
  TRichEdit::ClearClipboard();
  RichEdit1->CopyToClipboard();
}
void TQvRichtextPropertyForm::RemoveLineButtonClick(TObject *) {
  // The report printing drops a line that holds only this marker.
  int pos = RichEdit1->SelStart(), start = 0;
  TStrings *lines = RichEdit1->Lines();
  for (int i = 0; i < lines->Count(); ++i) {
    int len = static_cast<int>(lines->Strings(i).size());
    if (pos <= start + len) break;
    start += len + 1;
  }
  RichEdit1->SetSelStart(start);
  RichEdit1->SetSelLength(0);
  TRichEdit::SetClipboardText("%DEL");
  RichEdit1->PasteFromClipboard();
}
void TQvRichtextPropertyForm::ColorBitBtnClick(TObject *) {
  ColorDialog1->SetColor(FColor);
  if (ColorDialog1->Execute()) FColor = ColorDialog1->Color();
  RichEdit1->SetColor(FColor);
}

// ---- editing a field

bool EditRichTextField(TComponent *Form, TField *Field) {
  TDataSet *ds = Field->DataSet();
  auto *dlg = TForm::Create<TQvRichtextPropertyForm>(Form);
  auto freeDialog = tl::ScopeExit([&dlg] { dlg->Free(); });
  bool ok = false;
  ds->Edit();
  try {
    std::unique_ptr<TStream> stream = ds->CreateBlobStream(Field, bmReadWrite);
    dlg->RichEdit1->LoadFromStream(*stream);
    dlg->SetChosenColor(clWhite);
    if (dlg->ShowModal() == mrOk) {
      std::string rtf = dlg->RichEdit1->RichText();
      stream->SetSize(0);
      stream->SetPosition(0);
      if (!rtf.empty()) stream->WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
      stream.reset(); // the field takes the bytes here
      if (Field->AsString() != rtf) DatabaseError(Format(TranslateText("Het veld %s kon niet worden geschreven"), {Field->FieldName()}));
      ds->Post();
      ok = true;
    } else {
      stream.reset();
      ds->Cancel();
    }
  } catch (...) {
    if (ds->State() == dsEdit || ds->State() == dsInsert) ds->Cancel();
    throw;
  }
  return ok;
}

TL_IMPLEMENT_FORM(TQvRichtextPropertyForm, TForm)
TL_FORM_RESOURCE(TQvRichtextPropertyForm, QvRichtextPropertyForm)
TL_PUBLISHED(TQvRichtextPropertyForm) {
  using F = TQvRichtextPropertyForm;
  P.Method<TNotifyEvent>("FormCreate", &F::FormCreate);
  P.Method<TNotifyEvent>("FormResize", &F::FormResize);
  P.Method<TNotifyEvent>("RichEditChange", &F::RichEditChange);
  P.Method<TNotifyEvent>("BoldButtonClick", &F::BoldButtonClick);
  P.Method<TNotifyEvent>("ItalicButtonClick", &F::ItalicButtonClick);
  P.Method<TNotifyEvent>("UnderlineButtonClick", &F::UnderlineButtonClick);
  P.Method<TNotifyEvent>("AlignButtonClick", &F::AlignButtonClick);
  P.Method<TNotifyEvent>("BulletsButtonClick", &F::BulletsButtonClick);
  P.Method<TNotifyEvent>("FontNameChange", &F::FontNameChange);
  P.Method<TNotifyEvent>("FontSizeChange", &F::FontSizeChange);
  P.Method<TNotifyEvent>("SelectFont", &F::SelectFont);
  P.Method<TMouseEvent>("RulerItemMouseDown", &F::RulerItemMouseDown);
  P.Method<TMouseMoveEvent>("RulerItemMouseMove", &F::RulerItemMouseMove);
  P.Method<TMouseEvent>("FirstIndMouseUp", &F::FirstIndMouseUp);
  P.Method<TMouseEvent>("LeftIndMouseUp", &F::LeftIndMouseUp);
  P.Method<TMouseEvent>("RightIndMouseUp", &F::RightIndMouseUp);
  P.Method<TNotifyEvent>("FileNew", &F::FileNew);
  P.Method<TNotifyEvent>("FileOpen", &F::FileOpen);
  P.Method<TNotifyEvent>("FileSave", &F::FileSave);
  P.Method<TNotifyEvent>("FileSaveAs", &F::FileSaveAs);
  P.Method<TNotifyEvent>("FilePrint", &F::FilePrint);
  P.Method<TNotifyEvent>("FileExit", &F::FileExit);
  P.Method<TNotifyEvent>("EditUndo", &F::EditUndo);
  P.Method<TNotifyEvent>("EditCut", &F::EditCut);
  P.Method<TNotifyEvent>("EditCopy", &F::EditCopy);
  P.Method<TNotifyEvent>("EditPaste", &F::EditPaste);
  P.Method<TNotifyEvent>("Addexpression1Click", &F::Addexpression1Click);
  P.Method<TNotifyEvent>("RemoveLineButtonClick", &F::RemoveLineButtonClick);
  P.Method<TNotifyEvent>("ColorBitBtnClick", &F::ColorBitBtnClick);
}
