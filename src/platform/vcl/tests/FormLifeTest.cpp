#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"

namespace {

// A form as the windows of the program are written: components in CreateComponents, handlers
// bound there, OnCreate after everything exists.
class TFrmLife : public TForm {
  TL_CLASS(TFrmLife, TForm)
public:
  explicit TFrmLife(TComponent *AOwner) : TForm(AOwner) {}
  TEdit *edtName = nullptr;
  TButton *btnOk = nullptr;
  TButton *btnCancel = nullptr;
  std::vector<std::string> *Log = nullptr;
  std::string TextSeenInCreate;
  bool AllowClose = true;

protected:
  void CreateComponents() override {
    SetName("FrmLife");
    SetCaption("Levensloop");
    SetClientWidth(300);
    SetClientHeight(120);
    edtName = new TEdit(this);
    edtName->SetName("edtName");
    edtName->SetParent(this);
    edtName->SetText("begin");
    btnOk = new TButton(this);
    btnOk->SetName("btnOk");
    btnOk->SetParent(this);
    btnOk->SetCaption("OK");
    btnOk->SetModalResult(mrOk);
    btnOk->SetDefault(true);
    btnCancel = new TButton(this);
    btnCancel->SetName("btnCancel");
    btnCancel->SetParent(this);
    btnCancel->SetCaption("Annuleren");
    btnCancel->SetModalResult(mrCancel);
    btnCancel->SetCancel(true);
    OnCreate = [this](TObject *) { FormCreate(); };
    OnShow = [this](TObject *) { Note("show"); };
    OnActivate = [this](TObject *) { Note("activate"); };
    OnDeactivate = [this](TObject *) { Note("deactivate"); };
    OnCloseQuery = [this](TObject *, bool &can) {
      Note("closequery");
      can = AllowClose;
    };
    OnClose = [this](TObject *, TCloseAction &) { Note("close"); };
    OnDestroy = [this](TObject *) { Note("destroy"); };
  }
  void FormCreate() {
    TextSeenInCreate = edtName->Text();
    Note("create");
  }
  void Note(const std::string &s) {
    if (Log) Log->push_back(s);
  }
};

TL_IMPLEMENT_FORM(TFrmLife, TForm)

TEST(FormCreation, OnCreateRunsAfterTheComponentsExist) {
  auto *f = TForm::Create<TFrmLife>(Application);
  EXPECT_EQ(f->TextSeenInCreate, "begin");
  EXPECT_EQ(f->Find<TEdit>("edtName"), f->edtName);
  f->Free();
}

TEST(FormCreation, ByRegisteredClassNameRunsBothPhases) {
  TCustomForm *f = CreateFormByClassName("TFrmLife", Application);
  auto *life = dynamic_cast<TFrmLife *>(f);
  ASSERT_NE(life, nullptr);
  EXPECT_EQ(life->TextSeenInCreate, "begin");
  f->Free();
  EXPECT_THROW(CreateFormByClassName("TFrmDoesNotExist", Application), EClassNotFound);
}

TEST(FormCreation, AFormMadeWithoutCreateCannotBeShown) {
  auto *f = new TFrmLife(Application);
  EXPECT_THROW(f->Show(), EInvalidOperation);
  f->Free();
}

TEST(FormClose, CloseQueryVetoKeepsTheFormOpen) {
  std::vector<std::string> log;
  auto *f = TForm::Create<TFrmLife>(Application);
  f->Log = &log;
  f->Show();
  f->AllowClose = false;
  f->Close();
  EXPECT_TRUE(f->Visible());
  f->AllowClose = true;
  f->Close();
  EXPECT_FALSE(f->Visible());
  EXPECT_EQ(log, (std::vector<std::string>{"show", "activate", "closequery", "closequery", "close", "deactivate"}));
  f->Free();
  EXPECT_EQ(log.back(), "destroy");
}

TEST(FormClose, CloseActionFreeReleasesTheFormThroughThePostedQueue) {
  std::vector<std::string> log;
  auto *f = TForm::Create<TFrmLife>(Application);
  f->Log = &log;
  f->OnClose = [](TObject *, TCloseAction &action) { action = caFree; };
  f->Show();
  int before = Screen->FormCount();
  f->Close();
  // Released, not yet freed: the release waits in the message queue.
  EXPECT_EQ(Screen->FormCount(), before);
  tl::test::ProcessEvents();
  EXPECT_EQ(Screen->FormCount(), before - 1);
  EXPECT_EQ(log.back(), "destroy");
}

TEST(FormClose, APostedCloseArrivesThroughTheWindowProcedure) {
  auto *f = TForm::Create<TFrmLife>(Application);
  f->Show();
  ASSERT_TRUE(PostMessage(f->Handle(), WM_CLOSE, 0, 0));
  EXPECT_TRUE(f->Visible());
  tl::test::ProcessEvents();
  EXPECT_FALSE(f->Visible());
  f->Free();
}

TEST(ModalForms, ButtonModalResultEndsTheRunThroughTheDialogService) {
  tl::test::ScriptedDialogs dialogs;
  auto *f = TForm::Create<TFrmLife>(Application);
  dialogs.OnModal([](TCustomForm *form) {
    auto *frm = static_cast<TFrmLife *>(form);
    EXPECT_TRUE(form->Visible());
    tl::test::TypeText(frm->edtName, "x");
    tl::test::Click(frm->btnOk);
  });
  EXPECT_EQ(f->ShowModal(), mrOk);
  EXPECT_FALSE(f->Visible());
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Modal), 1);
  EXPECT_EQ(dialogs.Last().Form, f);
  f->Free();
}

TEST(ModalForms, EnterPressesTheDefaultAndEscTheCancelButton) {
  tl::test::ScriptedDialogs dialogs;
  auto *f = TForm::Create<TFrmLife>(Application);
  dialogs.OnModal([](TCustomForm *form) { tl::test::PressKey(static_cast<TFrmLife *>(form)->edtName, 0x0D); });
  EXPECT_EQ(f->ShowModal(), mrOk);
  dialogs.OnModal([](TCustomForm *form) { tl::test::PressKey(static_cast<TFrmLife *>(form)->edtName, 0x1B); });
  EXPECT_EQ(f->ShowModal(), mrCancel);
  f->Free();
}

TEST(ModalForms, CloseQueryVetoClearsTheModalResult) {
  tl::test::ScriptedDialogs dialogs;
  auto *f = TForm::Create<TFrmLife>(Application);
  f->AllowClose = false;
  dialogs.OnModal([](TCustomForm *form) { tl::test::Click(static_cast<TFrmLife *>(form)->btnOk); });
  EXPECT_EQ(f->ShowModal(), mrNone);
  f->Free();
}

TEST(ModalForms, AnUnscriptedModalFormFailsInsteadOfBlocking) {
  tl::test::ScriptedDialogs dialogs;
  auto *f = TForm::Create<TFrmLife>(Application);
  EXPECT_THROW(f->ShowModal(), tl::test::EUnexpectedDialog);
  EXPECT_FALSE(f->Visible());
  f->Free();
}

} // namespace
