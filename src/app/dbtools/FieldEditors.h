#pragma once
// The table viewer's editors of one large field of the current row: a text editor for memo
// fields, a hexadecimal viewer for binary fields and a picture editor. Each works directly on the
// data set, with buttons to move to the first, prior, next and last row.

#include <string>

#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TDataSet;
class TDataSource;

// Shows the editor modally; true when it was closed with "Ok".
bool EditMemoField(TDataSet *dataSet, const std::string &fieldName);
void ViewBlobField(TDataSet *dataSet, const std::string &fieldName);
bool EditPictureField(TDataSet *dataSet, const std::string &fieldName);

// The editor of a field by its type: memo fields the text editor, graphic fields the picture
// editor, other binary fields the hexadecimal viewer; false for any other field.
bool EditFieldByType(TDataSet *dataSet, TField *field);

// The lines of a hexadecimal dump: 16 bytes a line, with the address in front when asked.
std::vector<std::string> HexDumpLines(const std::string &bytes, bool showAddress);

// Base of the three dialogs: the data source on the data set and the navigator buttons.
class TFieldEditDialog : public TForm {
  TL_CLASS(TFieldEditDialog, TForm)
public:
  explicit TFieldEditDialog(TComponent *AOwner) : TForm(AOwner) {}
  void Bind(TDataSet *dataSet, const std::string &fieldName);
  TDataSource *DataSource = nullptr;
  TPanel *pnlNavigator = nullptr;
  TButton *btnFirst = nullptr, *btnPrior = nullptr, *btnNext = nullptr, *btnLast = nullptr;
  TDataSet *DataSet() const { return FDataSet; }
  TField *Field() const;
  const std::string &FieldName() const { return FFieldName; }

  // The dialog's texts in the user's language, once all its components are made.
  void AfterConstruction() override;
  // The buttons of the bottom row as wide as their captions in the user's language: the file
  // buttons from the left, the closing ones (Ok, Cancel) from the right; the dialog widens when
  // the row needs more room.
  void FitButtons();

protected:
  void CreateComponents() override;
  // The row or the field changed.
  virtual void RowChanged() {}
  // The field is known: the dialog's data control takes it.
  virtual void FieldChosen() {}
  TButton *AddButton(TWinControl *parent, const char *name, const char *caption, int left, int width);
  TDataSet *FDataSet = nullptr;
  std::string FFieldName;
  bool FStartedEdit = false;
};

class TStrEditDlg : public TFieldEditDialog {
  TL_CLASS(TStrEditDlg, TFieldEditDialog)
public:
  explicit TStrEditDlg(TComponent *AOwner) : TFieldEditDialog(AOwner) {}
  TDBMemo *Memo = nullptr;
  TCheckBox *chkTextOnly = nullptr;
  TLabel *LineCount = nullptr;
  TButton *btnLoad = nullptr, *btnSave = nullptr, *btnOk = nullptr, *btnCancel = nullptr;
  void UpdateLineCount();

protected:
  void CreateComponents() override;
  void RowChanged() override { UpdateLineCount(); }
  void FieldChosen() override { Memo->SetDataField(FFieldName); }
};

class TBlobViewDlg : public TFieldEditDialog {
  TL_CLASS(TBlobViewDlg, TFieldEditDialog)
public:
  explicit TBlobViewDlg(TComponent *AOwner) : TFieldEditDialog(AOwner) {}
  TMemo *HexDump = nullptr;
  TLabel *lblSize = nullptr;
  TCheckBox *chkShowAddress = nullptr;
  TButton *btnClear = nullptr, *btnClose = nullptr;
  const std::string &Bytes() const { return FBytes; }
  void ReadField();
  void ClearField();

protected:
  void CreateComponents() override;
  void RowChanged() override { ReadField(); }

private:
  std::string FBytes;
};

class TPictEditDlg : public TFieldEditDialog {
  TL_CLASS(TPictEditDlg, TFieldEditDialog)
public:
  explicit TPictEditDlg(TComponent *AOwner) : TFieldEditDialog(AOwner) {}
  void FieldChosen() override { Image->SetDataField(FFieldName); }
  TDBImage *Image = nullptr;
  TCheckBox *chkStretch = nullptr;
  TButton *btnLoad = nullptr, *btnSave = nullptr, *btnClearPicture = nullptr, *btnOk = nullptr, *btnCancel = nullptr;
  // Loads a picture file into the field as a bitmap.
  void LoadFile(const std::string &fileName);

protected:
  void CreateComponents() override;
};
