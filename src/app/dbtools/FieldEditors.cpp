#include "app/dbtools/FieldEditors.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Graphics.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_CLASS(TFieldEditDialog, TForm)
TL_IMPLEMENT_FORM(TStrEditDlg, TFieldEditDialog)
TL_IMPLEMENT_FORM(TBlobViewDlg, TFieldEditDialog)
TL_IMPLEMENT_FORM(TPictEditDlg, TFieldEditDialog)

std::vector<std::string> HexDumpLines(const std::string &bytes, bool showAddress) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < bytes.size(); at += 16) {
    std::string line;
    char buf[16];
    if (showAddress) {
      std::snprintf(buf, sizeof buf, "%08zX  ", at);
      line += buf;
    }
    std::string text;
    for (size_t i = at; i < at + 16; ++i) {
      if (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::snprintf(buf, sizeof buf, "%02X ", b);
        line += buf;
        text += (b >= 32 && b < 127) ? static_cast<char>(b) : '.';
      } else {
        line += "   ";
      }
    }
    lines.push_back(line + " " + text);
  }
  return lines;
}

// ---------------------------------------------------------------- base

TField *TFieldEditDialog::Field() const { return FDataSet ? FDataSet->FindField(FFieldName) : nullptr; }

TButton *TFieldEditDialog::AddButton(TWinControl *parent, const char *name, const char *caption, int left, int width) {
  auto *b = new TButton(this);
  b->SetName(name);
  b->SetParent(parent);
  b->SetBounds(left, 4, width, 24);
  b->SetCaption(caption);
  return b;
}

void TFieldEditDialog::AfterConstruction() {
  TForm::AfterConstruction();
  tl::db::TranslateComponentVia(this);
  FitButtons();
}

void TFieldEditDialog::FitButtons() {
  std::vector<TButton *> files, closing;
  for (TComponent *c : ComponentList())
    if (auto *b = dynamic_cast<TButton *>(c); b && b->Parent() != pnlNavigator)
      (b->ModalResult() == mrNone ? files : closing).push_back(b);
  auto byLeft = [](TButton *a, TButton *b) { return a->Left() < b->Left(); };
  std::sort(files.begin(), files.end(), byLeft);
  std::sort(closing.begin(), closing.end(), byLeft);
  int left = 4;
  for (TButton *b : files) {
    b->SetLeft(left);
    b->WidenToCaption();
    left += b->Width() + 4;
  }
  int closingWidth = 0;
  for (TButton *b : closing) {
    b->WidenToCaption();
    closingWidth += b->Width() + 4;
  }
  constexpr int margin = 16;
  if (left + margin + closingWidth > ClientWidth())
    SetClientWidth(left + margin + closingWidth);
  int right = ClientWidth() - margin;
  for (auto it = closing.rbegin(); it != closing.rend(); ++it) {
    right -= (*it)->Width();
    (*it)->SetLeft(right);
    right -= 4;
  }
}

void TFieldEditDialog::CreateComponents() {
  SetClientWidth(480);
  SetClientHeight(320);
  SetPosition(poScreenCenter);
  DataSource = new TDataSource(this);
  DataSource->SetName("DataSource");
  DataSource->OnDataChange = [this](TObject *, TField *) { RowChanged(); };
  pnlNavigator = new TPanel(this);
  pnlNavigator->SetName("pnlNavigator");
  pnlNavigator->SetParent(this);
  pnlNavigator->SetAlign(alTop);
  pnlNavigator->SetHeight(32);
  pnlNavigator->SetCaption("");
  btnFirst = AddButton(pnlNavigator, "btnFirst", "|<", 4, 30);
  btnPrior = AddButton(pnlNavigator, "btnPrior", "<", 36, 30);
  btnNext = AddButton(pnlNavigator, "btnNext", ">", 68, 30);
  btnLast = AddButton(pnlNavigator, "btnLast", ">|", 100, 30);
  auto move = [this](void (TDataSet::*step)()) {
    return [this, step](TObject *) {
      if (!FDataSet || !FDataSet->Active())
        return;
      if (FDataSet->State() == dsEdit || FDataSet->State() == dsInsert)
        FDataSet->Post();
      (FDataSet->*step)();
      RowChanged();
    };
  };
  btnFirst->OnClick = move(&TDataSet::First);
  btnPrior->OnClick = move(&TDataSet::Prior);
  btnNext->OnClick = move(&TDataSet::Next);
  btnLast->OnClick = move(&TDataSet::Last);
}

void TFieldEditDialog::Bind(TDataSet *dataSet, const std::string &fieldName) {
  FDataSet = dataSet;
  FFieldName = fieldName;
  SetCaption(Format(TranslateText("Field: %s"), {fieldName}));
  FStartedEdit = false;
  DataSource->SetDataSet(dataSet);
  FieldChosen();
  RowChanged();
}

// ---------------------------------------------------------------- text editor

void TStrEditDlg::CreateComponents() {
  TFieldEditDialog::CreateComponents();
  auto *bottom = new TPanel(this);
  bottom->SetParent(this);
  bottom->SetAlign(alBottom);
  bottom->SetHeight(32);
  bottom->SetCaption("");
  btnLoad = AddButton(bottom, "btnLoad", "&Load...", 4, 80);
  btnSave = AddButton(bottom, "btnSave", "&Save as...", 88, 80);
  btnOk = AddButton(bottom, "btnOk", "Ok", 300, 80);
  btnCancel = AddButton(bottom, "btnCancel", "Cancel", 384, 80);
  btnOk->SetModalResult(mrOk);
  btnCancel->SetModalResult(mrCancel);
  chkTextOnly = new TCheckBox(this);
  chkTextOnly->SetName("chkTextOnly");
  chkTextOnly->SetParent(pnlNavigator);
  chkTextOnly->SetBounds(150, 8, 100, 18);
  chkTextOnly->SetCaption("Text only");
  chkTextOnly->SetChecked(true);
  LineCount = new TLabel(this);
  LineCount->SetName("LineCount");
  LineCount->SetParent(pnlNavigator);
  LineCount->SetBounds(270, 8, 150, 16);
  Memo = new TDBMemo(this);
  Memo->SetName("Memo");
  Memo->SetParent(this);
  Memo->SetAlign(alClient);
  Memo->SetScrollBars(ssBoth);
  Memo->SetDataSource(DataSource);
  Memo->OnChange = [this](TObject *) { UpdateLineCount(); };
  Memo->OnKeyDown = [this](TObject *, WORD &key, TShiftState) {
    if (key == VK_ESCAPE)
      SetModalResult(mrCancel);
  };
  btnLoad->OnClick = [this](TObject *) {
    TOpenDialog dlg(this);
    dlg.SetTitle("Load text file");
    dlg.SetDefaultExt("TXT");
    dlg.SetFilter("Text files (*.TXT)|*.TXT|RichText files (*.*)|*.RTF|All files (*.*)|*.*");
    if (!dlg.Execute())
      return;
    TStringList l;
    l.LoadFromFile(dlg.FileName());
    Memo->UserTyped(l.Text());
  };
  btnSave->OnClick = [this](TObject *) {
    TSaveDialog dlg(this);
    dlg.SetTitle("Save as");
    dlg.SetDefaultExt("TXT");
    dlg.SetFilter("Text files (*.TXT)|*.TXT|RichText files (*.*)|*.RTF|All files (*.*)|*.*");
    if (dlg.Execute())
      Memo->Lines()->SaveToFile(dlg.FileName());
  };
}

void TStrEditDlg::UpdateLineCount() {
  if (!Memo || !LineCount)
    return;
  const int n = Memo->Lines()->Count();
  LineCount->SetCaption(Format("%d %s", {n, TranslateText(n == 1 ? "Line" : "Lines")}));
}

// ---------------------------------------------------------------- hexadecimal viewer

void TBlobViewDlg::CreateComponents() {
  TFieldEditDialog::CreateComponents();
  auto *bottom = new TPanel(this);
  bottom->SetParent(this);
  bottom->SetAlign(alBottom);
  bottom->SetHeight(32);
  bottom->SetCaption("");
  btnClear = AddButton(bottom, "btnClear", "&Clear", 4, 80);
  btnClose = AddButton(bottom, "btnClose", "Close", 384, 80);
  btnClose->SetModalResult(mrOk);
  lblSize = new TLabel(this);
  lblSize->SetName("lblSize");
  lblSize->SetParent(pnlNavigator);
  lblSize->SetBounds(150, 8, 180, 16);
  chkShowAddress = new TCheckBox(this);
  chkShowAddress->SetName("chkShowAddress");
  chkShowAddress->SetParent(pnlNavigator);
  chkShowAddress->SetBounds(340, 8, 120, 18);
  chkShowAddress->SetCaption("Show Address");
  chkShowAddress->SetChecked(true);
  chkShowAddress->OnClick = [this](TObject *) { ReadField(); };
  HexDump = new TMemo(this);
  HexDump->SetName("HexDump");
  HexDump->SetParent(this);
  HexDump->SetAlign(alClient);
  HexDump->SetReadOnly(true);
  HexDump->SetScrollBars(ssBoth);
  HexDump->Font()->SetName("Courier");
  btnClear->OnClick = [this](TObject *) { ClearField(); };
}

void TBlobViewDlg::ReadField() {
  if (!HexDump)
    return;
  TField *f = Field();
  FBytes = f && !f->IsNull() ? f->AsBytes() : std::string();
  lblSize->SetCaption(Format(TranslateText("Blob size: %s byte(s)"),
                             {FormatFloat(",0", static_cast<double>(FBytes.size()))}));
  TStringList lines;
  for (const auto &l : HexDumpLines(FBytes, chkShowAddress->Checked()))
    lines.Add(l);
  HexDump->SetLines(&lines);
  btnClear->SetEnabled(!FBytes.empty());
}

void TBlobViewDlg::ClearField() {
  TField *f = Field();
  if (!f)
    return;
  const int answer =
      ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(),
                      Format(TranslateText("Field %s will be emptied. All data will be lost. Continue?"), {FFieldName}),
                      3, AnswerBit(awOK) | AnswerBit(awCancel), awCancel);
  if (answer != awOK)
    return;
  const bool started = FDataSet->State() != dsEdit && FDataSet->State() != dsInsert;
  try {
    if (started)
      FDataSet->Edit();
    f->Clear();
    if (started)
      FDataSet->Post();
  } catch (...) {
    if (started && FDataSet->State() == dsEdit)
      FDataSet->Cancel();
    throw;
  }
  ReadField();
}

// ---------------------------------------------------------------- picture editor

void TPictEditDlg::CreateComponents() {
  TFieldEditDialog::CreateComponents();
  auto *bottom = new TPanel(this);
  bottom->SetParent(this);
  bottom->SetAlign(alBottom);
  bottom->SetHeight(32);
  bottom->SetCaption("");
  btnLoad = AddButton(bottom, "btnLoad", "&Load...", 4, 80);
  btnSave = AddButton(bottom, "btnSave", "&Save as...", 88, 80);
  btnClearPicture = AddButton(bottom, "btnClearPicture", "Clear", 172, 80);
  btnOk = AddButton(bottom, "btnOk", "Ok", 300, 80);
  btnCancel = AddButton(bottom, "btnCancel", "Cancel", 384, 80);
  btnOk->SetModalResult(mrOk);
  btnCancel->SetModalResult(mrCancel);
  chkStretch = new TCheckBox(this);
  chkStretch->SetName("chkStretch");
  chkStretch->SetParent(pnlNavigator);
  chkStretch->SetBounds(150, 8, 140, 18);
  chkStretch->SetCaption(" S&tretch bitmap");
  Image = new TDBImage(this);
  Image->SetName("Image");
  Image->SetParent(this);
  Image->SetAlign(alClient);
  Image->SetDataSource(DataSource);
  chkStretch->OnClick = [this](TObject *) { Image->SetStretch(chkStretch->Checked()); };
  btnLoad->OnClick = [this](TObject *) {
    TOpenDialog dlg(this);
    dlg.SetTitle("Load picture");
    dlg.SetDefaultExt("BMP");
    dlg.SetFilter("Pictures (*.bmp;*.png;*.jpg;*.jpeg;*.gif)|*.bmp;*.png;*.jpg;*.jpeg;*.gif|All files (*.*)|*.*");
    if (dlg.Execute())
      LoadFile(dlg.FileName());
  };
  btnSave->OnClick = [this](TObject *) {
    TSaveDialog dlg(this);
    dlg.SetTitle("Save picture as");
    dlg.SetDefaultExt("BMP");
    if (dlg.Execute())
      Image->Picture()->SaveToFile(dlg.FileName());
  };
  btnClearPicture->OnClick = [this](TObject *) {
    TBitmap empty;
    Image->LoadPicture(&empty);
  };
}

void TPictEditDlg::LoadFile(const std::string &fileName) {
  TPicture picture;
  picture.LoadFromFile(fileName);
  // The field always receives a bitmap.
  Image->LoadPicture(picture.Bitmap());
}

// ---------------------------------------------------------------- entries

namespace {

template <class D> int RunDialog(TDataSet *dataSet, const std::string &fieldName) {
  auto *dlg = TCustomForm::Create<D>(Application);
  dlg->Bind(dataSet, fieldName);
  const int result = dlg->ShowModal();
  if (dataSet->State() == dsEdit || dataSet->State() == dsInsert) {
    if (result == mrOk)
      dataSet->Post();
    else
      dataSet->Cancel();
  }
  dlg->Free();
  Screen->SetCursor(crDefault);
  return result;
}

} // namespace

bool EditMemoField(TDataSet *dataSet, const std::string &fieldName) {
  return RunDialog<TStrEditDlg>(dataSet, fieldName) == mrOk;
}

void ViewBlobField(TDataSet *dataSet, const std::string &fieldName) {
  TField *f = dataSet->FindField(fieldName);
  if (!f || !f->IsBlob())
    throw EDatabaseError(Format(TranslateText("Het veld %s bevat geen binaire gegevens."), {fieldName}));
  RunDialog<TBlobViewDlg>(dataSet, fieldName);
}

bool EditPictureField(TDataSet *dataSet, const std::string &fieldName) {
  return RunDialog<TPictEditDlg>(dataSet, fieldName) == mrOk;
}

bool EditFieldByType(TDataSet *dataSet, TField *field) {
  if (!field)
    return false;
  switch (field->DataType()) {
  case ftMemo:
  case ftWideMemo:
    EditMemoField(dataSet, field->FieldName());
    return true;
  case ftGraphic:
    EditPictureField(dataSet, field->FieldName());
    return true;
  case ftBlob:
  case ftFmtMemo:
  case ftBytes:
  case ftVarBytes:
    ViewBlobField(dataSet, field->FieldName());
    return true;
  default:
    return false;
  }
}
