#pragma once
// Keeps the user messages the program shows (and answers its questions) instead of showing them.

#include <string>
#include <vector>

#include "core/objects/docMessage.h"
#include "core/objects/docUserMessaging.h"

namespace tl::test {

class TShownMessages : public IdocUserMessagePresenter {
public:
  TShownMessages() : FPrevious(GetUserMessagePresenter()) { SetUserMessagePresenter(this); }
  ~TShownMessages() override { SetUserMessagePresenter(FPrevious); }
  void Present(TdocMessage *message, const TdocMessageTypeConfig *, IdocTranslator *, uint8_t, bool) override {
    Texts.push_back(message->Text());
    if (auto *q = dynamic_cast<TdocQNUserMessage *>(message)) {
      q->Result = Answers.empty() ? awNone : Answers.front();
      if (!Answers.empty()) Answers.erase(Answers.begin());
    }
  }
  std::vector<TdocAnswer> Answers; // to the next questions, in order
  std::vector<std::string> Texts;

private:
  IdocUserMessagePresenter *FPrevious;
};

} // namespace tl::test
