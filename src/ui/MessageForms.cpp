#include "ui/MessageForms.h"

#include <algorithm>

#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/FormResources.h"
#include "ui/docTranslator.h"

TL_IMPLEMENT_CLASS(TMessageForm, TForm)
TL_IMPLEMENT_CLASS(TStdMessageForm, TMessageForm)
TL_IMPLEMENT_CLASS(TWinMessageForm, TMessageForm)
TL_IMPLEMENT_FORM(TFrmMessageWindow, TForm)
TL_FORM_RESOURCE(TMessageForm, MessageForm)
TL_FORM_RESOURCE(TStdMessageForm, StdMessageForm)
TL_FORM_RESOURCE(TWinMessageForm, WinMessageForm)
TL_FORM_RESOURCE(TFrmMessageWindow, FrmMessageWindow)

TL_PUBLISHED(TMessageForm) {
  P.Method<TNotifyEvent>("FormShow", &TMessageForm::FormShow);
  P.Method<TNotifyEvent>("memMessageEnter", &TMessageForm::memMessageEnter);
  P.Method<TNotifyEvent>("BtnClick", &TMessageForm::BtnClick);
  P.Method<TKeyEvent>("FormKeyDown", &TMessageForm::FormKeyDown, "TKeyEvent");
  P.Method<TCloseEvent>("FormClose", &TMessageForm::FormClose, "TCloseEvent");
}

TL_PUBLISHED(TFrmMessageWindow) {
  P.Method<TNotifyEvent>("BitBtn2Click", &TFrmMessageWindow::BitBtn2Click);
  P.Method<TNotifyEvent>("CloseButtonClick", &TFrmMessageWindow::CloseButtonClick);
  P.Method<TCloseEvent>("FormClose", &TFrmMessageWindow::FormClose, "TCloseEvent");
}

namespace {

using tl::ui::BindComponent;

const char *const kKindCaptions[] = {"", "Question", "Information", "Debug", "Warning", "Error", "Fatal error"};

// Button tag -> answer.
constexpr uint8_t kTagAnswer[] = {awYes, awNo, awOK, awCancel, awAbort, awRetry, awIgnore, awAll, awYesToAll, awNoToAll, awHelp};

int LineCount(const TMemo *m) { return std::max(1, m->Lines()->Count()); }

} // namespace

// ---------------------------------------------------------------- TMessageForm

TMessageForm::TMessageForm(TComponent *AOwner, TdocMessage *Message, const TdocMessageTypeConfig *KindEntry,
                           IdocTranslator *Translator)
    : TForm(AOwner), FMessage(Message), FKindEntry(KindEntry), FTranslator(Translator) {}

void TMessageForm::CreateComponents() {
  TForm::CreateComponents();
  tl::ui::LoadFormResources(this);
  BindComponent(this, imgIcon, "imgIcon");
  BindComponent(this, chkNeverShowAgain, "chkNeverShowAgain");
  BindComponent(this, memMessage, "memMessage");
  BindComponent(this, btnHelp, "btnHelp");
  BindComponent(this, btnNoToAll, "btnNoToAll");
  BindComponent(this, btnYesToAll, "btnYesToAll");
  BindComponent(this, btnAll, "btnAll");
  BindComponent(this, btnIgnore, "btnIgnore");
  BindComponent(this, btnRetry, "btnRetry");
  BindComponent(this, btnAbort, "btnAbort");
  BindComponent(this, btnCancel, "btnCancel");
  BindComponent(this, btnNo, "btnNo");
  BindComponent(this, btnYes, "btnYes");
  BindComponent(this, btnOK, "btnOK");
  BindComponent(this, chkAditionalOption, "chkAditionalOption");
}

bool TMessageForm::IsQuestion() const { return dynamic_cast<TdocQNUserMessage *>(FMessage) != nullptr; }

TButton *TMessageForm::AnswerButton(uint8_t answer) const {
  switch (answer) {
  case awYes: return btnYes;
  case awNo: return btnNo;
  case awOK: return btnOK;
  case awCancel: return btnCancel;
  case awAbort: return btnAbort;
  case awRetry: return btnRetry;
  case awIgnore: return btnIgnore;
  case awAll: return btnAll;
  case awNoToAll: return btnNoToAll;
  case awYesToAll: return btnYesToAll;
  case awHelp: return btnHelp;
  default: return nullptr;
  }
}

void TMessageForm::AfterConstruction() {
  const uint8_t kind = GetMessageType(FMessage);
  SetCaption(kind >= 1 && kind <= 6 ? kKindCaptions[kind] : "");
  if (FTranslator) FTranslator->Translate(this);
  // Callers pass the second box's caption translated already.
  chkAditionalOption->SetCaption(GetAdditionalOptionCaption(FMessage));
  for (TCheckBox *box : {chkNeverShowAgain, chkAditionalOption})
    box->SetWidth(Canvas()->TextWidth(box->Caption()) + 44);

  ButtonCount = 1;
  if (auto *q = dynamic_cast<TdocQNUserMessage *>(FMessage)) {
    ButtonCount = 0;
    btnOK->SetVisible(false);
    int x = btnOK->Left();
    for (uint8_t answer : {awHelp, awYesToAll, awNoToAll, awAll, awIgnore, awRetry, awAbort, awCancel, awOK, awNo, awYes}) {
      if (!(q->Buttons & AnswerBit(answer))) continue;
      TButton *b = AnswerButton(answer);
      b->SetLeft(x);
      b->SetVisible(true);
      x -= b->Width() + 8;
      ++ButtonCount;
    }
  }
  memMessage->SetText(FMessage->Text());
  TextWidth = 0;
  for (int i = 0; i < memMessage->Lines()->Count(); ++i)
    TextWidth = std::max(TextWidth, Canvas()->TextWidth(memMessage->Lines()->Get(i)));
  TextWidth += 8;
  FNeverOffered = GetNeverShowAgain(FMessage);
  FOptionOffered = GetAdditionalOption(FMessage);
  chkNeverShowAgain->SetVisible(FNeverOffered);
  chkNeverShowAgain->SetChecked(FNeverOffered && GetNeverShowAgainChecked(FMessage));
  chkAditionalOption->SetVisible(FOptionOffered);
  chkAditionalOption->SetChecked(FOptionOffered && GetAdditionalOptionChecked(FMessage));
  MeasureText();
  chkAditionalOption->SetTop(TextHeight + chkAditionalOption->Height() + 5);
  chkNeverShowAgain->SetTop(chkAditionalOption->Top() + chkNeverShowAgain->Height() + 5);
  Layout();
  TForm::AfterConstruction();
}

void TMessageForm::MeasureText() {
  TextHeight = LineCount(memMessage) * Canvas()->TextHeight("Wg");
  for (TCheckBox *box : {chkNeverShowAgain, chkAditionalOption})
    if (box->Visible()) TextHeight += box->Height();
}

void TMessageForm::ShowIcon() {
  // The six kinds (question .. fatal error) show the platform's picture of their kind; a debug
  // message shows the information picture and both errors the error picture.
  constexpr TMsgDlgType kKindPicture[] = {mtCustom, mtConfirmation, mtInformation, mtInformation, mtWarning, mtError, mtError};
  const int kind = GetMessageType(FMessage);
  const bool known = kind >= 1 && kind <= 6;
  StandardMessagePicture(known ? kKindPicture[kind] : mtCustom, 40, imgIcon->Picture());
  imgIcon->SetHint(known ? kKindCaptions[kind] : "");
}

int TMessageForm::ShowModal() {
  SetPopupMode(pmExplicit);
  if (Application->MainForm() && Application->MainForm() != this) SetPopupParent(Application->MainForm());
  return TForm::ShowModal();
}

void TMessageForm::FormShow(TObject *) {
  auto *q = dynamic_cast<TdocQNUserMessage *>(FMessage);
  if (!q) return;
  DefaultAnswer = q->Result;
  if (TButton *b = AnswerButton(DefaultAnswer); b && b->Visible()) FocusControl(b);
  q->Result = 0;
}

void TMessageForm::memMessageEnter(TObject *) {
  TButton *target = btnOK;
  if (IsQuestion()) target = DefaultAnswer == awOK ? btnOK : AnswerButton(DefaultAnswer);
  if (target && target->Visible()) FocusControl(target);
}

void TMessageForm::BtnClick(TObject *Sender) {
  if (auto *q = dynamic_cast<TdocQNUserMessage *>(FMessage)) {
    const auto tag = static_cast<size_t>(static_cast<TComponent *>(Sender)->Tag());
    if (tag < std::size(kTagAnswer)) q->Result = kTagAnswer[tag];
  }
  if (Modal())
    SetModalResult(mrOk);
  else
    Close();
}

void TMessageForm::FormKeyDown(TObject *, WORD &Key, TShiftState) {
  if (Key == VK_ESCAPE) {
    Key = 0;
    if (Modal())
      SetModalResult(mrCancel);
    else
      Close();
  }
}

void TMessageForm::FormClose(TObject *, TCloseAction &Action) {
  if (FMessage) {
    if (auto *q = dynamic_cast<TdocQNUserMessage *>(FMessage); q && q->Result == 0) q->Result = mrClosedWithoutButton;
    if (FNeverOffered) SetNeverShowAgain(FMessage, chkNeverShowAgain->Checked());
    if (FOptionOffered) SetAdditionalOption(FMessage, chkAditionalOption->Checked());
  }
  // A modal window is freed by whoever showed it, once ShowModal has returned.
  if (!Modal()) Action = caFree;
}

// ---------------------------------------------------------------- the two styles

void TStdMessageForm::CreateComponents() {
  TMessageForm::CreateComponents();
  BindComponent(this, bvlButtons, "bvlButtons");
  BindComponent(this, lblTitle, "lblTitle");
}

void TStdMessageForm::Layout() {
  int row = ButtonCount * (btnOK->Width() + 8) - 8;
  if (FNeverOffered) row += Canvas()->TextWidth(chkNeverShowAgain->Caption()) + 20;
  std::vector<TButton *> buttons = {btnHelp, btnNoToAll, btnYesToAll, btnAll, btnIgnore, btnRetry,
                                    btnAbort, btnCancel, btnNo, btnYes, btnOK};
  if (Width() < row + 24) {
    const int grow = row + 24 - Width();
    memMessage->SetWidth(memMessage->Width() + grow);
    bvlButtons->SetWidth(bvlButtons->Width() + grow);
    SetWidth(row + 24);
    for (TButton *b : buttons) b->SetLeft(b->Left() + grow);
  }
  MeasureText();
  TextHeight += 8;
  int down = TextHeight - memMessage->Height();
  memMessage->SetHeight(TextHeight);
  if (FMessage->Title().empty()) {
    if (imgIcon->Height() < memMessage->Height()) down += imgIcon->Top() - memMessage->Top();
    memMessage->SetTop(imgIcon->Top());
  }
  SetHeight(Height() + down);
  bvlButtons->SetTop(bvlButtons->Top() + down);
  for (TButton *b : buttons) b->SetTop(b->Top() + down);
  chkNeverShowAgain->SetTop(chkNeverShowAgain->Top() + down);
  ShowIcon();
  lblTitle->SetCaption(FMessage->Title());
}

void TWinMessageForm::Layout() {
  int shift = memMessage->Width() - TextWidth;
  SetWidth(Width() - shift);
  memMessage->SetWidth(TextWidth);
  const int row = ButtonCount * (btnOK->Width() + 8) - 8;
  if (Width() < row + 24) {
    memMessage->SetWidth(memMessage->Width() + row - Width() + 24);
    shift += Width() - row - 24;
    SetWidth(row + 24);
  }
  const int box = Canvas()->TextWidth(chkNeverShowAgain->Caption()) + 44;
  if (FNeverOffered && Width() < box) {
    shift += Width() - box;
    SetWidth(box);
  }
  shift = (Width() - row) / 2 + shift - 12;
  std::vector<TButton *> buttons = {btnHelp, btnNoToAll, btnYesToAll, btnAll, btnIgnore, btnRetry,
                                    btnAbort, btnCancel, btnNo, btnYes, btnOK};
  for (TButton *b : buttons) b->SetLeft(b->Left() - shift);
  MeasureText();
  int down = TextHeight - memMessage->Height();
  memMessage->SetHeight(TextHeight);
  down += imgIcon->Top() - memMessage->Top() + 4;
  memMessage->SetTop(imgIcon->Top() + 4);
  down = std::max(down, -32);
  if (FNeverOffered) {
    SetHeight(Height() + chkNeverShowAgain->Height() + 8);
    chkNeverShowAgain->SetTop(chkNeverShowAgain->Top() + down + chkNeverShowAgain->Height() + 12);
    chkNeverShowAgain->SetLeft(12 - (Width() - ClientWidth()) / 2);
  }
  SetHeight(Height() + down);
  for (TButton *b : buttons) b->SetTop(b->Top() + down);
  ShowIcon();
  std::string caption = Caption();
  if (!FMessage->Title().empty()) caption += " - " + FMessage->Title();
  SetCaption(caption);
}

// ---------------------------------------------------------------- status window

TFrmMessageWindow *StatusWindow = nullptr;

void TFrmMessageWindow::CreateComponents() {
  TForm::CreateComponents();
  tl::ui::LoadFormResources(this);
  BindComponent(this, StatusLog, "StatusLog");
  BindComponent(this, StatusError, "StatusError");
  BindComponent(this, pnlErrors, "pnlErrors");
  BindComponent(this, BitBtn2, "BitBtn2");
  BindComponent(this, SaveDialog, "SaveDialog");
}

void TFrmMessageWindow::AddLine(const std::string &Text) { StatusLog->Lines()->Add(Text); }

void TFrmMessageWindow::BitBtn2Click(TObject *) {
  SaveDialog->SetFileName("");
  if (SaveDialog->Execute()) StatusLog->Lines()->SaveToFile(SaveDialog->FileName());
}

void TFrmMessageWindow::CloseButtonClick(TObject *) { Close(); }

void TFrmMessageWindow::FormClose(TObject *, TCloseAction &Action) {
  if (Application->MainForm() && Application->MainForm() != this)
    SendMessage(Application->MainForm()->Handle(), WM_APP + 500, 0, 0);
  if (StatusWindow == this) StatusWindow = nullptr;
  Action = caFree;
}

void ShowStatusLine(const std::string &Text) {
  if (!StatusWindow) {
    StatusWindow = TCustomForm::Create<TFrmMessageWindow>(Application);
    if (TdocUserMessaging *m = GetUserMessaging(); m && m->Translator()) m->Translator()->Translate(StatusWindow);
    StatusWindow->Show();
  }
  StatusWindow->AddLine(Text);
}

// ---------------------------------------------------------------- presenter

namespace tl::ui {

namespace {

class TMessageWindowPresenter : public IdocUserMessagePresenter {
public:
  void Present(TdocMessage *message, const TdocMessageTypeConfig *config, IdocTranslator *translator,
               uint8_t windowStyle, bool modal) override {
    TMessageForm *form =
        windowStyle == 1
            ? static_cast<TMessageForm *>(TCustomForm::Create<TWinMessageForm>(Application, message, config, translator))
            : static_cast<TMessageForm *>(TCustomForm::Create<TStdMessageForm>(Application, message, config, translator));
    if (modal) {
      tl::ScopeExit freeForm([form] { form->Free(); });
      form->ShowModal();
    } else {
      form->ForgetMessage();
      form->Show();
    }
  }
};

TMessageWindowPresenter gPresenter;

} // namespace

void InstallMessageWindows() { SetUserMessagePresenter(&gPresenter); }

void RemoveMessageWindows() {
  if (GetUserMessagePresenter() == &gPresenter) SetUserMessagePresenter(nullptr);
}

} // namespace tl::ui
