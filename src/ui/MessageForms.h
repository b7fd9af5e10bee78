#pragma once
// The message windows behind ShowUserMessage: TStdMessageForm (a title line under the icon) and
// TWinMessageForm (the title in the caption), both on TMessageForm with its buttons, text, the
// never-show-again box and the answer handling; and the status window TFrmMessageWindow in
// which long runs list what they did.

#include <string>

#include "core/objects/docUserMessaging.h"
#include "platform/vcl/Forms.h"

class TImage;
class TCheckBox;
class TMemo;
class TButton;
class TBevel;
class TLabel;
class TPanel;
class TSaveDialog;

class TMessageForm : public TForm {
  TL_CLASS(TMessageForm, TForm)
public:
  TMessageForm(TComponent *AOwner, TdocMessage *Message, const TdocMessageTypeConfig *KindEntry,
               IdocTranslator *Translator);
  TImage *imgIcon = nullptr;
  TCheckBox *chkNeverShowAgain = nullptr;
  TMemo *memMessage = nullptr;
  TButton *btnHelp = nullptr, *btnNoToAll = nullptr, *btnYesToAll = nullptr, *btnAll = nullptr,
          *btnIgnore = nullptr, *btnRetry = nullptr, *btnAbort = nullptr, *btnCancel = nullptr, *btnNo = nullptr,
          *btnYes = nullptr, *btnOK = nullptr;
  TCheckBox *chkAditionalOption = nullptr;

  int TextHeight = 0;
  int TextWidth = 0;
  int ButtonCount = 0;
  uint8_t DefaultAnswer = 0;

  int ShowModal() override;
  void MeasureText();
  // The button of an answer (1 Yes .. 11 Help), or none.
  TButton *AnswerButton(uint8_t answer) const;
  // A window that is not modal lets go of the message, which its caller frees at once.
  void ForgetMessage() { FMessage = nullptr; }

  void FormShow(TObject *Sender);
  void memMessageEnter(TObject *Sender);
  void BtnClick(TObject *Sender);
  void FormKeyDown(TObject *Sender, WORD &Key, TShiftState Shift);
  void FormClose(TObject *Sender, TCloseAction &Action);

protected:
  void CreateComponents() override;
  void AfterConstruction() override;
  virtual void Layout() {}
  void ShowIcon();
  bool IsQuestion() const;
  TdocMessage *FMessage;
  const TdocMessageTypeConfig *FKindEntry;
  IdocTranslator *FTranslator;
  bool FNeverOffered = false, FOptionOffered = false;
};

class TStdMessageForm : public TMessageForm {
  TL_CLASS(TStdMessageForm, TMessageForm)
public:
  using TMessageForm::TMessageForm;
  TBevel *bvlButtons = nullptr;
  TLabel *lblTitle = nullptr;

protected:
  void CreateComponents() override;
  void Layout() override;
};

class TWinMessageForm : public TMessageForm {
  TL_CLASS(TWinMessageForm, TMessageForm)
public:
  using TMessageForm::TMessageForm;

protected:
  void Layout() override;
};

// The status window: a log of lines a long run adds, with saving to a text file.
class TFrmMessageWindow : public TForm {
  TL_CLASS(TFrmMessageWindow, TForm)
public:
  explicit TFrmMessageWindow(TComponent *AOwner) : TForm(AOwner) {}
  TMemo *StatusLog = nullptr;
  TMemo *StatusError = nullptr;
  TPanel *pnlErrors = nullptr;
  TButton *BitBtn2 = nullptr;
  TSaveDialog *SaveDialog = nullptr;
  void AddLine(const std::string &Text);
  void BitBtn2Click(TObject *Sender);
  void CloseButtonClick(TObject *Sender);
  void FormClose(TObject *Sender, TCloseAction &Action);

protected:
  void CreateComponents() override;
};

// The program's one status window, or none.
extern TFrmMessageWindow *StatusWindow;
// Adds a line to the status window, creating and showing it on first use.
void ShowStatusLine(const std::string &Text);

namespace tl::ui {
// Installs the message windows as the presenter of every user message of the program.
void InstallMessageWindows();
void RemoveMessageWindows();
} // namespace tl::ui
