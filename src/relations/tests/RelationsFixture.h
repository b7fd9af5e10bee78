#pragma once
// A fresh administration with a logged-on session for the relation tests, and small helpers to
// make relations through the add/edit back end as the wizards do.

#include <string>

#include "core/session/tests/SessionFixture.h"
#include "db/DbTransaction.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestKit.h"
#include "platform/vcl/StdCtrls.h"
#include "relations/Dm_RelationAddEdit.h"
#include "ui/MessageForms.h"

namespace tl::test {

// Answers every message window with OK (or the given button) and keeps the texts shown.
struct TMessagesSeen {
  explicit TMessagesSeen(ScriptedDialogs &dialogs) : FDialogs(dialogs) {}
  // The next modal window is a message: answer it.
  void Next(int answer = mrOk) {
    FDialogs.OnModal([this, answer](TCustomForm *f) {
      auto *m = dynamic_cast<TMessageForm *>(f);
      if (!m) {
        f->SetModalResult(answer);
        return;
      }
      Texts.push_back(m->memMessage->Text());
      // The user presses the button of the answer.
      TButton *button = answer == mrYes ? m->btnYes : answer == mrNo ? m->btnNo : answer == mrCancel ? m->btnCancel : m->btnOK;
      if (button && button->Visible())
        Click(button);
      else
        f->SetModalResult(answer);
    });
  }
  ScriptedDialogs &FDialogs;
  // A window's message box (answered from the dialog service's queue).
  void Box(int answer = mrOk) { FDialogs.AnswerMessage(answer); }
  // The last message shown, whether as a message window or as a message box.
  std::string Last() const {
    const auto &requests = FDialogs.Requests();
    if (!requests.empty() && requests.back().kind == DialogRequest::Message)
      return requests.back().Text;
    return Texts.empty() ? std::string() : Texts.back();
  }
  std::vector<std::string> Texts;
};

class TRelationsFixture : public TSessionFixture {
protected:
  void SetUp() override {
    LogOnSession(1);
    TDmAddEditRelation::FailInsertInto.clear();
    // the relations module window is a child of the program's main window
    FMain = TCustomForm::Create<TForm>(Application);
    FMain->SetFormStyle(fsMDIForm);
    FPreviousMain = Application->MainForm();
    Application->SetMainForm(FMain);
  }
  void TearDown() override {
    Application->SetMainForm(FPreviousMain);
    FMain->Free();
    TDmAddEditRelation::FailInsertInto.clear();
    TSessionFixture::TearDown();
  }
  TForm *FMain = nullptr;
  TCustomForm *FPreviousMain = nullptr;
  static int Count(const std::string &sql) { return Scalar(sql).AsInteger(); }

  // A relation of a kind made through the back end in one transaction; its REL_ID.
  static int MakeRelation(int kind, const std::string &name, int parent = -1, int number = 0) {
    auto be = TDMQuorvanel::Make<TDmAddEditRelation>();
    be->RelationKind = kind;
    be->ParentId = parent;
    be->Name = name;
    be->SearchName = name.substr(0, 10);
    be->Street = "Dorpsstraat";
    be->HouseNumber = "1";
    be->ZipCode = "1234 AB";
    be->City = "ZWOLLE";
    be->Phone = "038-1234567";
    be->RelationNumber = number;
    be->AssignNewNumber();
    tl::db::TTransactionScope tx;
    be->Save();
    tx.Commit();
    return be->RelationId;
  }
  static int NumberOf(int relId) {
    return Scalar("select CN_MORE_ID from VW_RELATION where REL_ID = " + std::to_string(relId)).AsInteger();
  }
};

} // namespace tl::test
