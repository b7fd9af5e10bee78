#pragma once
// What the tests of the list, search and overview windows share: a log-on session on the
// suite's administration, and the message window replaced by one that keeps what it was asked
// to show and answers questions from a script.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/docMessage.h"
#include "core/objects/docUserMessaging.h"
#include "db/QVSession.h"
#include "db/testing/AdministrationFixture.h"

namespace tl::test {

struct ShownMessage {
  std::string Title, Text;
  bool Question = false;
};

// Keeps every message; a question takes the next scripted answer, or its default answer.
struct ScriptedMessages : IdocUserMessagePresenter {
  std::vector<ShownMessage> Shown;
  std::deque<uint8_t> Answers;
  ScriptedMessages() { SetUserMessagePresenter(this); }
  ~ScriptedMessages() override { SetUserMessagePresenter(nullptr); }
  void Answer(uint8_t answer) { Answers.push_back(answer); }
  void Present(TdocMessage *message, const TdocMessageTypeConfig *, IdocTranslator *, uint8_t, bool) override {
    ShownMessage m{message->Title(), message->Text(), false};
    if (auto *q = dynamic_cast<TdocQNUserMessage *>(message)) {
      m.Question = true;
      if (!Answers.empty()) {
        q->Result = Answers.front();
        Answers.pop_front();
      }
    }
    Shown.push_back(m);
  }
  std::string LastText() const { return Shown.empty() ? std::string() : Shown.back().Text; }
};

// A suite on a fresh administration with a session bound to it, as windows expect at creation.
class TListWindowFixture : public TAdministrationFixture {
protected:
  void SetUp() override {
    SetSessionList(std::make_unique<TQVSessionList>());
    TQVSession *s = GetSessionList()->CreateSession(nullptr, nullptr, nullptr);
    s->SetAppDbName(DefaultDatabaseName);
    s->SetUserCode(1);
    GetSessionList()->AddSession("AutoCreate", s);
  }
  void TearDown() override { SetSessionList(nullptr); }
};

} // namespace tl::test
