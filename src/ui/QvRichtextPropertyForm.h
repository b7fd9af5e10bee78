#pragma once
// TQvRichtextPropertyForm ("Richtext"): a small word processor for one rich-text memo field of
// a data set, with a formatting tool bar, a paragraph ruler with draggable indent marks, file
// and edit commands and OK/"Afbreken". EditRichTextField opens it on a field and, on OK, writes
// the text back into the field and posts the record.

#include <string>

#include "platform/vcl/Forms.h"

class TPanel;
class TSpeedButton;
class TComboBox;
class TEdit;
class TUpDown;
class TLabel;
class TBevel;
class TRichEdit;
class TCheckBox;
class TBitBtn;
class TButton;
class TMainMenu;
class TMenuItem;
class TOpenDialog;
class TSaveDialog;
class TPrintDialog;
class TFontDialog;
class TColorDialog;
class TField;
class TTextAttributes;

class TQvRichtextPropertyForm : public TForm {
  TL_CLASS(TQvRichtextPropertyForm, TForm)
public:
  explicit TQvRichtextPropertyForm(TComponent *AOwner) : TForm(AOwner) {}

  TPanel *pnlToolbar = nullptr;
  TSpeedButton *OpenButton = nullptr, *SaveButton = nullptr, *PrintButton = nullptr, *UndoButton = nullptr;
  TSpeedButton *CutButton = nullptr, *CopyButton = nullptr, *PasteButton = nullptr;
  TSpeedButton *BoldButton = nullptr, *ItalicButton = nullptr, *UnderlineButton = nullptr;
  TSpeedButton *LeftAlign = nullptr, *CenterAlign = nullptr, *RightAlign = nullptr, *BulletsButton = nullptr;
  TSpeedButton *ExpressionSpeedButton = nullptr, *RemoveLineButton = nullptr;
  TComboBox *FontName = nullptr;
  TEdit *FontSize = nullptr;
  TUpDown *FontSizeUpDown = nullptr; // steps FontSize
  TPanel *Ruler = nullptr;
  TLabel *FirstInd = nullptr, *LeftInd = nullptr, *RightInd = nullptr;
  TBevel *RulerLine = nullptr;
  TRichEdit *RichEdit1 = nullptr;
  TPanel *pnlBottom = nullptr;
  TCheckBox *StretchCheckbox = nullptr;
  TBitBtn *ColorBitBtn = nullptr;
  TButton *OKButton = nullptr, *CancelButton = nullptr;
  TMainMenu *MainMenu = nullptr;
  TMenuItem *FileNewItem = nullptr, *FileOpenItem = nullptr, *FileSaveItem = nullptr, *FileSaveAsItem = nullptr;
  TMenuItem *FilePrintItem = nullptr, *FileExitItem = nullptr, *EditUndoItem = nullptr, *EditCutItem = nullptr;
  TMenuItem *EditCopyItem = nullptr, *EditPasteItem = nullptr, *Addexpression1 = nullptr, *miEditFont = nullptr;
  TOpenDialog *OpenDialog = nullptr;
  TSaveDialog *SaveDialog = nullptr;
  TPrintDialog *PrintDialog = nullptr;
  TFontDialog *FontDialog1 = nullptr;
  TColorDialog *ColorDialog1 = nullptr;

  const std::string &FileName() const { return FFileName; }
  TColor ChosenColor() const { return FColor; }
  void SetChosenColor(TColor c) { FColor = c; }

  void FormCreate(TObject *Sender);
  void FormResize(TObject *Sender);
  void SelectionChange(TObject *Sender);
  void RichEditChange(TObject *Sender);
  void BoldButtonClick(TObject *Sender);
  void ItalicButtonClick(TObject *Sender);
  void UnderlineButtonClick(TObject *Sender);
  void AlignButtonClick(TObject *Sender);
  void BulletsButtonClick(TObject *Sender);
  void FontNameChange(TObject *Sender);
  void FontSizeChange(TObject *Sender);
  void SelectFont(TObject *Sender);
  void RulerItemMouseDown(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void RulerItemMouseMove(TObject *Sender, TShiftState Shift, int X, int Y);
  void FirstIndMouseUp(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void LeftIndMouseUp(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void RightIndMouseUp(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FileNew(TObject *Sender);
  void FileOpen(TObject *Sender);
  void FileSave(TObject *Sender);
  void FileSaveAs(TObject *Sender);
  void FilePrint(TObject *Sender);
  void FileExit(TObject *Sender);
  void EditUndo(TObject *Sender);
  void EditCut(TObject *Sender);
  void EditCopy(TObject *Sender);
  void EditPaste(TObject *Sender);
  void Addexpression1Click(TObject *Sender);
  void RemoveLineButtonClick(TObject *Sender);
  void ColorBitBtnClick(TObject *Sender);

protected:
  void CreateComponents() override;

private:
  TTextAttributes *CurrText();
  void SetFileName(const std::string &name);
  // Offers to save a changed text; false when the user cancelled.
  bool CheckFileSave();
  void PerformFileOpen(const std::string &name);
  std::string FFileName = "Untitled";
  TColor FColor = clWhite;
  int FDragOfs = 0;
  bool FDragging = false;
  bool FUpdating = false;
};

// Edits the rich-text memo field in the dialog (owned by Form): true when it ended with OK and
// the record was posted; otherwise the record's edit is cancelled. A failure on the way cancels
// the edit and passes on.
bool EditRichTextField(TComponent *Form, TField *Field);
