#pragma once
// The program's message window stand-in of these tests: it keeps the text of every message put
// before the user and answers questions from a script (else with their default answer).

#include <deque>
#include <string>
#include <vector>

#include "core/objects/docUserMessaging.h"

namespace tl::test {

struct TScriptedPresenter : IdocUserMessagePresenter {
  TScriptedPresenter() { SetUserMessagePresenter(this); }
  ~TScriptedPresenter() override { SetUserMessagePresenter(nullptr); }
  std::vector<std::string> Texts;
  std::deque<uint8_t> Answers;
  void Present(TdocMessage *message, const TdocMessageTypeConfig *, IdocTranslator *, uint8_t, bool) override {
    Texts.push_back(message->Text());
    if (auto *q = dynamic_cast<TdocQNUserMessage *>(message); q && !Answers.empty()) {
      q->Result = Answers.front();
      Answers.pop_front();
    }
  }
  std::string Last() const { return Texts.empty() ? "" : Texts.back(); }
};

} // namespace tl::test
