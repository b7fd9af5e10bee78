#pragma once
// A fresh administration with a logged-on session for the building tests, projects made as rows,
// and the messages the windows show, answered and kept.

#include <string>
#include <vector>

#include "core/session/tests/SessionFixture.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/MessageForms.h"

namespace tl::test {

class TBuildingsFixture : public TSessionFixture {
protected:
  void SetUp() override {
    LogOnSession(1);
    for (const char *t : {"CONVERSIE", "BONNEN", "TBL_MACHTIGING", "GEBOUWDATA", "ROOSTERGEBOUW", "TYDDATA",
                          "ROOSTERTYD", "TBL_GEBOUW_NAW", "TBL_ADRES_CONTACT", "TBL_ADR_CITY", "TBL_RELATIONS",
                          "TBL_CONTACTS"})
      Exec(std::string("delete from ") + t);
  }
  static int Count(const std::string &sql) { return Scalar(sql).AsInteger(); }
  // A relation row on its own name row; its REL_ID (= CN_ID).
  static int Relation(int id, int kind, int number, const std::string &name, int parent = -1) {
    Exec("insert into TBL_CONTACTS (CN_ID, CN_MORE_ID, CN_LASTNAME, CN_SEARCHNAME) values (" + std::to_string(id) +
         ", " + std::to_string(number) + ", '" + name + "', '" + name + "')");
    Exec("insert into TBL_RELATIONS (REL_ID, REL_NAME_ID, REL_KIND_ID, REL_PARENT_ID) values (" + std::to_string(id) +
         ", " + std::to_string(id) + ", " + std::to_string(kind) + ", " + std::to_string(parent) + ")");
    return id;
  }
  // A project with its building row and its two hour-store rows.
  static int Project(int id, int number, const std::string &name, int debtor) {
    Relation(id, 1, number, name, debtor);
    const std::string n = std::to_string(number);
    Exec("insert into TBL_GEBOUW_NAW (GB_GEBOUWNUMMER, GB_NAAM) values (" + n + ", '" + name + "')");
    Exec("insert into GEBOUWDATA (OBJ_NUM) values (" + n + ")");
    Exec("insert into ROOSTERGEBOUW (OBJ_NUM) values (" + n + ")");
    return id;
  }

  // The next modal window is a message: keep its text and press the button of the answer.
  void NextMessage(int answer = mrOk) {
    dialogs.OnModal([this, answer](TCustomForm *f) {
      auto *m = dynamic_cast<TMessageForm *>(f);
      if (!m) {
        f->SetModalResult(answer);
        return;
      }
      Texts.push_back(m->memMessage->Text());
      TButton *button = answer == mrYes ? m->btnYes : answer == mrNo ? m->btnNo : m->btnOK;
      if (button && button->Visible())
        Click(button);
      else
        f->SetModalResult(answer);
    });
  }
  // The last text shown, as a message window or a message box.
  std::string LastMessage() const {
    const auto &requests = dialogs.Requests();
    if (!requests.empty() && requests.back().kind == DialogRequest::Message)
      return requests.back().Text;
    return Texts.empty() ? std::string() : Texts.back();
  }
  ScriptedDialogs dialogs;
  std::vector<std::string> Texts;
};

} // namespace tl::test
